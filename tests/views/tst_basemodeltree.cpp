/*
 * Checks the row tree over the full shipped node set: which references become rows, which
 * questions leave a row's children uncreated, and which flags a row gets. The node set is loaded
 * once into the shared registry, and each test then builds its own model over the root node i=84.
 * Fetched rows and filters therefore end with the test that made them, while nodes added to the
 * registry stay until a test deletes them.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "shippedmodels.h"
#include "treefixture.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace TreeFixture;

// The tree over the standard base model as the program ships it.
class TestBaseModelTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void topRowsAreRootsChildren();
    void questionsCreateNoItems();
    void onlyChildReferencesGiveRows();
    void dictionaryRowFlags_data();
    void dictionaryRowFlags();
    void modelTesterOverTheBaseModel();
};

void TestBaseModelTree::initTestCase()
{
    reset();
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QVERIFY(findNode(ns0(84)));
}

void TestBaseModelTree::topRowsAreRootsChildren()
{
    UaInformationModel model(findNode(ns0(84)));
    QCOMPARE(rowTexts(model, QModelIndex()), (QStringList{"Objects", "Types", "Views"}));
    // The root node has no row of its own: it answers to the invalid index, so its three children
    // are top rows whose parent is invalid. Row 3 and column 1 are both just out of range.
    QVERIFY(model.hasChildren(QModelIndex()));
    QVERIFY(!model.parent(model.index(0, 0)).isValid());
    QVERIFY(!model.index(0, 1).isValid());
    QVERIFY(!model.index(3, 0).isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Displayname"));
}

void TestBaseModelTree::questionsCreateNoItems()
{
    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex objectTypes = pathRow(model, QStringLiteral("Types/ObjectTypes/BaseObjectType"));
    QVERIFY(model.rowCount(objectTypes) > 20);
    // Taken after the walk to BaseObjectType has made that node's child rows, so the later
    // comparisons count only items created by the questions themselves.
    const int created = itemCount(model);
    int expandable = 0;
    for (int row = 0; row < model.rowCount(objectTypes); ++row) {
        const QModelIndex index = model.index(row, 0, objectTypes);
        // hasChildren may say yes while rowCount is still 0, so a view can draw an expander before
        // anything is fetched.
        expandable += model.hasChildren(index) ? 1 : 0;
        QCOMPARE(model.rowCount(index), 0);
        QVERIFY(model.canFetchMore(index));
        index.data();
        index.data(Qt::DecorationRole);
        model.flags(index);
    }
    QVERIFY(expandable > 10);
    QCOMPARE(itemCount(model), created);
    // findItems looks among items that already exist. ServerType has one as a child of
    // BaseObjectType. A child of ServerType has none until that row is fetched, and looking for it
    // must not create it.
    QCOMPARE(model.findItems(ns0(2004)).size(), 1); // ServerType
    QVERIFY(model.findItems(ns0(2005)).isEmpty()); // its ServerArray, not fetched
    QCOMPARE(itemCount(model), created);
}

void TestBaseModelTree::onlyChildReferencesGiveRows()
{
    ensureNamespace(1);
    RoDidiNode* machine = child(findNode(ns0(85)), 1, UaNodeId(5001, 1), QStringLiteral("Machine"),
                                StandardIds::organizes(), ns0(58));
    child(machine, 1, UaNodeId(5002, 1), QStringLiteral("Motor"), StandardIds::hasComponent(), ns0(58));
    // Alarms and Notifier differ from Motor in their reference type (i=36 and i=48 instead of
    // HasComponent), and that alone keeps them out of the rows.
    child(machine, 1, UaNodeId(5003, 1), QStringLiteral("Alarms"), ns0(36), ns0(58));
    child(machine, 1, UaNodeId(5004, 1), QStringLiteral("Notifier"), ns0(48), ns0(58));

    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex row = pathRow(model, QStringLiteral("Objects/Machine"));
    QVERIFY(row.isValid());
    QCOMPARE(rowTexts(model, row), QStringList{"Motor"});
    // The registry is not rebuilt between tests, so the added nodes must go before the next one
    // runs. Deleting a null pointer does nothing, so an id that is no longer found does no harm in
    // the loop.
    delete machine;
    for (quint32 id : {5002u, 5003u, 5004u})
        delete findNode(UaNodeId(id, 1));
}

void TestBaseModelTree::dictionaryRowFlags_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("type system object i=93") << "Types/DataTypes/OPC Binary" << false;
    QTest::newRow("dictionary variable") << "Types/DataTypes/OPC Binary/Opc.Ua" << true;
    QTest::newRow("description variable") << "Types/DataTypes/OPC Binary/Opc.Ua/Argument" << false;
    QTest::newRow("dictionary NamespaceUri") << "Types/DataTypes/OPC Binary/Opc.Ua/NamespaceUri" << false;
    QTest::newRow("plain folder") << "Types/DataTypes" << true;
}

void TestBaseModelTree::dictionaryRowFlags()
{
    QFETCH(QString, path);
    QFETCH(bool, enabled);
    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex row = pathRow(model, path);
    QVERIFY2(row.isValid(), qPrintable(path));
    // ItemIsSelectable is expected in both cases; the enabled column decides only about
    // ItemIsEnabled.
    QCOMPARE(model.flags(row), enabled ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsSelectable);
}

void TestBaseModelTree::modelTesterOverTheBaseModel()
{
    UaInformationModel model(findNode(ns0(84)));
    // In Fatal mode the tester aborts the run as soon as the model breaks an item model rule,
    // which is why the steps below carry no comparisons of their own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    expandAll(model, pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure")), 3);
    expandAll(model, pathRow(model, QStringLiteral("Objects/Server")), 3);
    // The update, the filter change and the rebuild each come after rows were expanded, so the
    // tester sees them act on a filled tree rather than an empty one.
    model.updateNode(ns0(2253));
    model.setNamespaceFilter(true, {0});
    expandAll(model, pathRow(model, QStringLiteral("Types/ObjectTypes")), 3);
    model.rebuild();
}

QUORVELLE_TEST_MAIN(TestBaseModelTree)
#include "tst_basemodeltree.moc"
