#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "hierarchyfixture.h"
#include "namespacefixture.h"
#include "testmain.h"
#include "typemodels.h"
#include "widgets/fields/typecompletermodel.h"

#include <QFont>
#include <QSet>
#include <QTest>

using TypeModels::ns0;

namespace {

RoDidiNode* rowNode(const TypeCompleterModel& model, int row)
{
    return static_cast<TypeCompleterItem*>(model.index(row, 0).internalPointer())->node();
}

QStringList rowNames(const TypeCompleterModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(rowNode(model, row)->browseName().name());
    return names;
}

} // namespace

class TestTypeCompleterModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void depthFirstBelowBaseDataType();
    void namespaceLimit();
    void italicAbstractTypes();
    void itemModelShape();
    void rootsAndReferences();
    void typeOfTwoSupertypes();
};

void TestTypeCompleterModel::initTestCase()
{
    QVERIFY(TypeModels::loadStandardModels());
}

void TestTypeCompleterModel::depthFirstBelowBaseDataType()
{
    TypeCompleterModel model;
    model.setRootNodes(findNode(ns0(24)), nullptr);
    const QList<UaNodeId> tree = RoDidiNode::subtypeIds(ns0(24), true);
    QCOMPARE(model.rowCount(), int(tree.size()));
    QCOMPARE(rowNode(model, 0)->nodeId(), ns0(24));

    // Each type once; its supertype stands above it and everything between
    // the two lies in the supertype's tree (depth first); siblings follow
    // the supertype's reference order.
    QHash<const RoDidiNode*, int> rowOf;
    for (int row = 0; row < model.rowCount(); ++row) {
        RoDidiNode* node = rowNode(model, row);
        QVERIFY(!rowOf.contains(node));
        rowOf.insert(node, row);
    }
    for (int row = 1; row < model.rowCount(); ++row) {
        RoDidiNode* node = rowNode(model, row);
        RoDidiNode* supertype = node->supertype();
        QVERIFY(rowOf.contains(supertype));
        const int above = rowOf.value(supertype);
        QVERIFY(above < row);
        for (int between = above + 1; between < row; ++between)
            QVERIFY(rowNode(model, between)->isSubtypeOf(supertype->nodeId(), false));
    }
    const QStringList names = rowNames(model);
    const qsizetype integer = names.indexOf(QStringLiteral("Integer"));
    QCOMPARE(names.mid(integer, 5), (QStringList{"Integer", "Int16", "Int32", "Int64", "SByte"}));
    QCOMPARE(names.mid(0, 3), (QStringList{"BaseDataType", "Boolean", "ByteString"}));
}

void TestTypeCompleterModel::namespaceLimit()
{
    TypeCompleterModel model;
    QCOMPARE(model.maximumNamespaceIndex(), quint16(namespaceCount() - 1));
    model.setRootNodes(findNode(ns0(58)), nullptr);
    const int rows = model.rowCount();
    const quint16 di = TypeModels::diIndex();
    int diRow = -1;
    for (int row = 0; row < rows && diRow < 0; ++row) {
        if (rowNode(model, row)->nodeId().namespaceIndex() == di && rowNode(model, row)->isAbstract())
            diRow = row;
    }
    QVERIFY(diRow > 0);
    const QString name = rowNode(model, diRow)->browseName().name();
    QCOMPARE(model.data(model.index(diRow, 0), Qt::EditRole).toString(), name);
    QVERIFY(model.data(model.index(diRow, 0), Qt::FontRole).isValid());

    model.setMaximumNamespaceIndex(0);
    QCOMPARE(model.rowCount(), rows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model.index(row, 0);
        const bool hidden = rowNode(model, row)->nodeId().namespaceIndex() > 0;
        for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::FontRole)}) {
            if (hidden)
                QVERIFY(!model.data(index, role).isValid());
        }
        if (!hidden)
            QVERIFY(model.data(index, Qt::DisplayRole).isValid());
    }
    QCOMPARE(model.nodeByName(name), rowNode(model, diRow));
}

void TestTypeCompleterModel::italicAbstractTypes()
{
    TypeCompleterModel model;
    model.setRootNodes(findNode(ns0(24)), nullptr);
    int abstractRows = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant font = model.data(model.index(row, 0), Qt::FontRole);
        const bool italic = font.isValid() && font.value<QFont>().italic();
        QCOMPARE(italic, rowNode(model, row)->isAbstract());
        abstractRows += italic ? 1 : 0;
    }
    QVERIFY(abstractRows >= 3); // BaseDataType, Number, Integer at least
}

void TestTypeCompleterModel::itemModelShape()
{
    TypeCompleterModel model;
    model.setRootNodes(findNode(ns0(6)), nullptr); // Int32 has no subtypes
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 1);
    const QModelIndex only = model.index(0, 0);
    QVERIFY(only.isValid());
    QCOMPARE(model.data(only, Qt::DisplayRole).toString(), QStringLiteral("Int32"));
    QVERIFY(!model.parent(only).isValid());
    QCOMPARE(model.rowCount(only), 0);
    QVERIFY(!model.index(1, 0).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.index(0, 0, only).isValid());
    QVERIFY(!model.data(only, Qt::ToolTipRole).isValid());
    QCOMPARE(model.nodeByName(QStringLiteral("int32")), nullptr);
    QCOMPARE(model.nodeByName(QStringLiteral("Int32")), findNode(ns0(6)));
}

void TestTypeCompleterModel::rootsAndReferences()
{
    // A type with a component that is a type of another supertype: the
    // component does not lead on.
    const quint16 ns = TypeModels::addNamespace(QStringLiteral("urn:test:completer"));
    RoDidiNode* owner = TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(1, ns), QStringLiteral("Owner"), ns0(58));
    TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(2, ns), QStringLiteral("OwnSub"), UaNodeId(1, ns));
    TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(3, ns), QStringLiteral("Elsewhere"), ns0(61));
    owner->addForwardReference(UaNodeId(3, ns), ns0(47));
    // The subtype is also referenced by a second reference type.
    owner->addForwardReference(UaNodeId(2, ns), ns0(47));

    TypeCompleterModel single;
    single.setRootNodes(owner, nullptr);
    QCOMPARE(rowNames(single), (QStringList{"Owner", "OwnSub"}));

    TypeCompleterModel both;
    both.setRootNodes(owner, findNode(ns0(61)));
    const QStringList names = rowNames(both);
    QCOMPARE(names.mid(0, 3), (QStringList{"Owner", "OwnSub", "FolderType"}));
    QVERIFY(names.contains(QStringLiteral("Elsewhere")));
    QCOMPARE(int(names.size()), int(RoDidiNode::subtypeIds(ns0(61), true).size()) + 2);

    delete findNode(UaNodeId(3, ns));
    delete findNode(UaNodeId(2, ns));
    delete owner;
}

// A type below two supertypes stands below the one reached first depth
// first, even where the other is nearer the root, and its subtypes follow it.
void TestTypeCompleterModel::typeOfTwoSupertypes()
{
    const quint16 ns = TypeModels::addNamespace(QStringLiteral("urn:test:twosupertypes"));
    RoDidiNode* root = TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(1, ns), QStringLiteral("Root"), ns0(58));
    TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(2, ns), QStringLiteral("Alpha"), UaNodeId(1, ns));
    TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(3, ns), QStringLiteral("Beta"), UaNodeId(1, ns));
    TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(4, ns), QStringLiteral("Gamma"), UaNodeId(2, ns));
    TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(5, ns), QStringLiteral("Delta"), UaNodeId(4, ns));
    TypeModels::addType(RoDidiNode::ObjectType, UaNodeId(6, ns), QStringLiteral("Epsilon"), UaNodeId(5, ns));
    NamespaceFixture::addSubtype(UaNodeId(3, ns), UaNodeId(5, ns));
    // One that leads back to the root, and a type that is its own subtype.
    NamespaceFixture::addSubtype(UaNodeId(6, ns), UaNodeId(1, ns));
    RoDidiNode* gamma = findNode(UaNodeId(4, ns));
    HierarchyFixture::link(gamma, gamma, ns0(45));
    const QList<QPointer<UaReference>> gammaReferences = gamma->references();
    QVERIFY(std::any_of(gammaReferences.begin(), gammaReferences.end(), [gamma](const QPointer<UaReference>& r) {
        return r && r->storedSource() == gamma && r->storedTarget() == gamma;
    }));

    TypeCompleterModel model;
    model.setRootNodes(root, nullptr);
    QCOMPARE(rowNames(model), (QStringList{"Root", "Alpha", "Gamma", "Delta", "Epsilon", "Beta"}));

    // Listed by the first root already, the shared types stay there.
    TypeCompleterModel both;
    both.setRootNodes(findNode(UaNodeId(3, ns)), root);
    QCOMPARE(rowNames(both), (QStringList{"Beta", "Delta", "Epsilon", "Root", "Alpha", "Gamma"}));

    for (quint32 id = 6; id >= 1; --id)
        delete findNode(UaNodeId(id, ns));
}

QUORVELLE_TEST_MAIN(TestTypeCompleterModel)
#include "tst_typecompletermodel.moc"
