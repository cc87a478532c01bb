#include "core/model/hierarchyqueries.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddoptional.h"
#include "documents/addinstancedocument.h"
#include "documents/childoperations.h"
#include "documents/modifyinstancedocument.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "modaldriver.h"
#include "testmain.h"
#include "treefixture.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

UaQualifiedName userName(const QString& name)
{
    return UaQualifiedName(name, DocumentFixture::userNamespace());
}

void chooseType(AbstractNodeDocument& document, const UaNodeId& type)
{
    document.form().typeDefinition->setNodeId(type);
    if (document.form().typeDefinition->nodeId() != type)
        QMetaObject::invokeMethod(&document, "sltTypeDefinitionChanged", Q_ARG(UaNodeId, type));
}

} // namespace

// Changing an instance: its children follow the table, a new TypeDefinition
// brings the new type's children, and looking without editing changes
// nothing.
class TestModifyInstanceDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void typeDefinitionAwayAndBackChangesNothing();
    void newTypeDefinitionReplacesTheChildren();
    void clearedRowDeletesTheChild();
    void copiedRowCopiesTheChild();
    void optionalChoiceAppliedOnOk();
    void untouchedOrCancelledChangesNothing_data();
    void untouchedOrCancelledChangesNothing();

private:
    RoDidiNode* m_tankType = nullptr;
    RoDidiNode* m_valveType = nullptr;
    RoDidiNode* m_pumpType = nullptr;
    QPointer<RoDidiNode> m_tank;
};

void TestModifyInstanceDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load(true));
    m_tankType = DocumentFixture::type(RoDidiNode::ObjectType, 6001, QStringLiteral("TankType"),
                                       ns0(StandardNodeIds::BaseObjectType));
    for (const auto& [id, name] : {std::pair<quint32, const char*>{6002, "Level"}, {6003, "Volume"}})
        DocumentFixture::declaration(m_tankType, RoDidiNode::Variable, id, QLatin1String(name),
                                     ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    m_valveType = DocumentFixture::type(RoDidiNode::ObjectType, 6004, QStringLiteral("ValveType"),
                                        ns0(StandardNodeIds::BaseObjectType));
    DocumentFixture::declaration(m_valveType, RoDidiNode::Variable, 6005, QStringLiteral("Position"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
    // A pump with an Optional Filter and a Mandatory Motor that declares an
    // Optional Temperature.
    m_pumpType = DocumentFixture::type(RoDidiNode::ObjectType, 6010, QStringLiteral("PumpType"),
                                       ns0(StandardNodeIds::BaseObjectType));
    DocumentFixture::declaration(m_pumpType, RoDidiNode::Object, 6011, QStringLiteral("Filter"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType),
                                 ns0(StandardNodeIds::ModellingRule_Optional));
    RoDidiNode* motor = DocumentFixture::declaration(m_pumpType, RoDidiNode::Object, 6012, QStringLiteral("Motor"),
                                                     ns0(StandardNodeIds::HasComponent),
                                                     ns0(StandardNodeIds::BaseObjectType),
                                                     ns0(StandardNodeIds::ModellingRule_Mandatory));
    DocumentFixture::declaration(motor, RoDidiNode::Variable, 6013, QStringLiteral("Temperature"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseDataVariableType),
                                 ns0(StandardNodeIds::ModellingRule_Optional));
}

void TestModifyInstanceDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestModifyInstanceDocument::init()
{
    UserSettingsFile::remove();
    AddInstanceDocument add(findNode(ns0(StandardNodeIds::ObjectsFolder)));
    chooseType(add, m_tankType->nodeId());
    add.form().name->setText(QStringLiteral("Tank1"));
    DocumentSignals log(&add);
    add.form().ok->click();
    QCOMPARE(log.names, (QStringList{"instanceAdded", "ok"}));
    m_tank = guardOf(log.seconds.first());
    QVERIFY(findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))}));
    ModifiedNamespaces::instance()->takeModified();
}

void TestModifyInstanceDocument::cleanup()
{
    deleteNodeTree(m_tank.data());
}

void TestModifyInstanceDocument::typeDefinitionAwayAndBackChangesNothing()
{
    const QByteArray exported = DocumentDriver::exportedModels();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    ModifyInstanceDocument document(m_tank);
    QVERIFY(!document.isModified());
    QCOMPARE(document.childModel()->childNodes().size(), 3);
    chooseType(document, m_valveType->nodeId());
    QCOMPARE(DocumentDriver::childRow(document, QStringLiteral("Level")), -1);
    QVERIFY(DocumentDriver::childRow(document, QStringLiteral("Position")) >= 0);
    chooseType(document, m_tankType->nodeId());
    QVERIFY(DocumentDriver::childRow(document, QStringLiteral("Level")) >= 0);
    QVERIFY(!document.childModel()->isModified());
    DocumentSignals log(&document);
    AskRecorder recorder;
    document.form().ok->click();
    QCOMPARE(log.names.last(), QStringLiteral("ok"));
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY(DocumentDriver::exportedModels() == exported);
}

void TestModifyInstanceDocument::newTypeDefinitionReplacesTheChildren()
{
    const QPointer<RoDidiNode> level = findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))});
    ModifyInstanceDocument document(m_tank);
    chooseType(document, m_valveType->nodeId());
    DocumentSignals log(&document);
    document.form().ok->click();
    QCOMPARE(log.names, (QStringList{"instanceModified", "ok"}));
    QCOMPARE(m_tank->typeDefinitionId(), m_valveType->nodeId());
    QVERIFY(!level);
    RoDidiNode* position = findModelChildByPath(m_tank, {userName(QStringLiteral("Position"))});
    QVERIFY(position);
    QCOMPARE(position->instanceDeclaration()->modelParent().data(), m_valveType);
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
}

void TestModifyInstanceDocument::clearedRowDeletesTheChild()
{
    const QPointer<RoDidiNode> volume = findModelChildByPath(m_tank, {userName(QStringLiteral("Volume"))});
    QVERIFY(volume);
    ModifyInstanceDocument document(m_tank);
    const int row = DocumentDriver::childRow(document, QStringLiteral("Volume"));
    AbstractNodeDocumentModel* model = document.childModel();
    model->removeNode(model->index(row, 0, model->rootIndex()));
    document.form().ok->click();
    QVERIFY(!volume);
    QVERIFY(findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))}));
}

void TestModifyInstanceDocument::copiedRowCopiesTheChild()
{
    // The tank's Level holds a Unit of its own and its own access information.
    RoDidiNode* level = findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))});
    QVERIFY(level);
    RoDidiNode* unit = TreeFixture::child(level, RoDidiNode::Variable, user(6101), QStringLiteral("Unit"),
                                          ns0(StandardNodeIds::HasProperty), ns0(StandardNodeIds::PropertyType));
    unit->setModelParent(level);
    NodeAccessInfo access;
    access.setSigningRequired(true);
    level->setNodeAccessInfo(access);
    ModifyInstanceDocument document(m_tank);
    const int row = DocumentDriver::childRow(document, QStringLiteral("Level"));
    QVERIFY(row >= 0);
    const int rows = document.childModel()->childNodes().size();
    AbstractNodeDocumentModel* model = document.childModel();
    QMetaObject::invokeMethod(&document, "sltClicked", Q_ARG(QModelIndex, model->index(row, 5, model->rootIndex())));
    QCOMPARE(document.childModel()->childNodes().size(), rows + 1);
    DocumentSignals log(&document);
    document.form().ok->click();
    QCOMPARE(log.names.last(), QStringLiteral("ok"));
    QVERIFY(findModelChildByPath(m_tank, {userName(QStringLiteral("Level"))}) == level);
    RoDidiNode* copy = nullptr;
    for (const QPointer<UaReference>& reference : m_tank->forwardReferences()) {
        RoDidiNode* child = reference ? reference->target().data() : nullptr;
        if (child && child != level && child->browseName().name().startsWith(QLatin1String("Level")))
            copy = child;
    }
    QVERIFY(copy);
    QCOMPARE(copy->typeDefinitionId(), level->typeDefinitionId());
    QCOMPARE(copy->nodeAccessInfo(), access);
    RoDidiNode* copiedUnit = findModelChildByPath(copy, {userName(QStringLiteral("Unit"))});
    QVERIFY(copiedUnit);
    QVERIFY(copiedUnit != unit);
    QCOMPARE(copiedUnit->modelParent().data(), copy);
}

void TestModifyInstanceDocument::optionalChoiceAppliedOnOk()
{
    AddInstanceDocument add(findNode(ns0(StandardNodeIds::ObjectsFolder)));
    chooseType(add, m_pumpType->nodeId());
    add.form().name->setText(QStringLiteral("Pump1"));
    DocumentSignals added(&add);
    add.form().ok->click();
    QCOMPARE(added.names, (QStringList{"instanceAdded", "ok"}));
    RoDidiNode* pump = added.seconds.first();
    const QList<UaQualifiedName> filterPath{userName(QStringLiteral("Filter"))};
    const QList<UaQualifiedName> temperaturePath{userName(QStringLiteral("Motor")),
                                                 userName(QStringLiteral("Temperature"))};
    RoDidiNode* motor = findModelChildByPath(pump, {userName(QStringLiteral("Motor"))});
    QVERIFY(motor);
    QVERIFY(!findModelChildByPath(pump, filterPath));
    QVERIFY(!findModelChildByPath(pump, temperaturePath));
    ModifiedNamespaces::instance()->takeModified();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();

    ModifyInstanceDocument document(pump);
    // Both ticked in the real dialog, then the document's own OK.
    ModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddOptional*>(modal);
        QVERIFY(dialog);
        for (const QString& path : {QStringLiteral("PumpType/Filter"), QStringLiteral("PumpType/Motor/Temperature")})
            QVERIFY(dialog->model()->setData(TreeFixture::pathRow(*dialog->model(), path), Qt::Checked,
                                             Qt::CheckStateRole));
        dialog->okButton()->click();
    });
    QVERIFY(!document.form().selectOptional->isHidden());
    document.form().selectOptional->click();
    QVERIFY(driver.ran());
    DocumentSignals log(&document);
    AskRecorder ask;
    document.form().ok->click();
    QVERIFY(ask.asked.isEmpty());
    QCOMPARE(log.names.last(), QStringLiteral("ok"));
    QVERIFY(log.names.contains(QStringLiteral("instanceModified")));

    RoDidiNode* filter = findModelChildByPath(pump, filterPath);
    RoDidiNode* temperature = findModelChildByPath(pump, temperaturePath);
    QVERIFY(filter && temperature);
    QCOMPARE(filter->instanceDeclaration()->modelParent().data(), m_pumpType);
    QCOMPARE(temperature->instanceDeclaration()->browseName().name(), QStringLiteral("Temperature"));
    QCOMPARE(temperature->modelParent().data(), motor);
    QCOMPARE(findModelChildByPath(pump, {userName(QStringLiteral("Motor"))}), motor);
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));

    // Nothing else: every difference is one of the two new nodes, their
    // references, the registry's size or the modified flag.
    const AddressSpaceSnapshot after = snapshotWholeAddressSpace();
    QStringList made;
    for (auto it = after.nodes.cbegin(); it != after.nodes.cend(); ++it) {
        if (!before.nodes.contains(it.key()))
            made.append(it.key());
    }
    QCOMPARE(made.size(), 2);
    for (const QString& line : compareSnapshots(before, after)) {
        const bool ours = line.contains(made.first()) || line.contains(made.last());
        const bool state = line.startsWith(QLatin1String("process"))
                           && (line.contains(QLatin1String("registry size")) || line.contains(QLatin1String("modified")));
        QVERIFY2(state || (ours && !line.contains(QLatin1String("only in first"))), qPrintable(line));
    }
    deleteNodeTree(pump);
}

void TestModifyInstanceDocument::untouchedOrCancelledChangesNothing_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<bool>("edited");
    QTest::newRow("Object, OK") << int(RoDidiNode::Object) << false;
    QTest::newRow("Variable, OK") << int(RoDidiNode::Variable) << false;
    QTest::newRow("Object, edited and cancelled") << int(RoDidiNode::Object) << true;
}

void TestModifyInstanceDocument::untouchedOrCancelledChangesNothing()
{
    QFETCH(int, nodeClass);
    QFETCH(bool, edited);
    QList<RoDidiNode*> nodes;
    for (const quint16 ns : {quint16(0), DocumentFixture::diNamespace(), DocumentFixture::userNamespace()}) {
        QList<RoDidiNode*> candidates;
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            const RoDidiNode* type = findNode(node->typeDefinitionId());
            if (node->nodeClass() == nodeClass && !node->hasModelParent() && !node->instanceDeclaration()
                && !(type && type->isSubtypeOf(ns0(StandardNodeIds::HistoricalDataConfigurationType), true)))
                candidates.append(node);
        }
        // Of the base model's many, a spread of forty.
        const qsizetype step = ns == 0 ? qMax<qsizetype>(1, candidates.size() / 40) : 1;
        for (qsizetype i = 0; i < candidates.size(); i += step)
            nodes.append(candidates.at(i));
    }
    QVERIFY(nodes.size() > 5);
    ModifyInstanceDocument document(nodes.first());
    DocumentDriver::leaveEachUnchanged(document, nodes, edited);
}

QUORVELLE_TEST_MAIN(TestModifyInstanceDocument)
#include "tst_modifyinstancedocument.moc"
