// The modify-node dialog over the base model, DI, Machinery and a small user
// model, judged by the NodeSet2 export of the node's model: an Apply that
// changes nothing leaves it byte for byte as it was, a refused one too, and
// the changes the user made arrive.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogchangenode.h"
#include "dialogs/dialognodemanagement.h"
#include "nodesetexport.h"
#include "pickerfixture.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "testmain.h"
#include "treefixture.h"
#include "typemodels.h"
#include "usersettingsfile.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "windowrecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace PickerFixture;

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// A tree item of its own for the node, as the window's tree has one.
struct ChangeDialog
{
    // item and window are built before dialog and destroyed after it, because the dialog gets
    // pointers to both. The order of the members below decides this, not that of the initializer
    // list, so keep dialog last.
    explicit ChangeDialog(RoDidiNode* node) : item(node, nullptr), dialog(&item, &window) {}
    UaInformationModelNode item;
    WindowRecorder window;
    DialogChangeNode dialog;

    // Goes through the real button, so a disabled one would leave the result line as it was. The
    // returned text is the whole message, trailing spaces included.
    QString apply()
    {
        dialog.addButton()->click();
        return dialog.resultLine()->text();
    }
};

int forwardCount(const RoDidiNode* node, const UaNodeId& type)
{
    // A node's list holds references in which it is the target as well, so the source is compared.
    // Entries are guarded pointers and may be null once a reference was deleted; these are
    // skipped.
    int count = 0;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source().data() == node && reference->referenceTypeId() == type)
            ++count;
    }
    return count;
}

// The first node of the namespace whose BrowseName lies in another one.
RoDidiNode* foreignBrowseName(quint16 ns)
{
    for (RoDidiNode* node : plainNamespaceNodes(ns)) {
        if (node->browseName().namespaceIndex() != ns)
            return node;
    }
    return nullptr;
}

// Some nodes of a namespace of each class the dialog writes, those with a
// modelling rule first, and one named in another namespace.
QList<RoDidiNode*> sampleNodes(quint16 ns, int perClass)
{
    QList<RoDidiNode*> result;
    if (RoDidiNode* foreign = foreignBrowseName(ns))
        result.append(foreign);
    // Both passes share these counts per class. With perClass 4 and three ruled Variables, the
    // second pass adds one Variable without a rule. The foreign node is not counted and may come
    // up again, so it can be applied twice, which must change nothing either.
    QHash<int, int> counts;
    for (bool ruled : {true, false}) {
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            if (node->hasModellingRule() != ruled || counts.value(node->nodeClass()) >= perClass)
                continue;
            ++counts[node->nodeClass()];
            result.append(node);
        }
    }
    return result;
}

} // namespace

class TestDialogChangeNode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void unchangedApply_data();
    void unchangedApply();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void newNodeIdRekeys();
    void noModellingRuleRemovesTheRule();
    void formFromTheNode();
    void emptiedBrowseNameApplied();
    void nextAddDialogStartsLikeTheModify();
};

void TestDialogChangeNode::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogChangeNode::init()
{
    // Settings are emptied because the dialogs carry choices over to the next one, as
    // nextAddDialogStartsLikeTheModify() shows. Rebuilding the user model undoes what the previous
    // test or row edited.
    UserSettingsFile::write("");
    rebuildUserModel();
    // No project: every model may be edited, the companions too.
    ProjectModel::setCurrentProject(nullptr);
    ProjectModel::clearBaseModels();
    // Drops the lock that the locked model row of refusalsChangeNothing() sets; otherwise later
    // rows and tests would be refused.
    ModelLocking::deleteInstance();
    using TreeFixture::child;
    RoDidiNode* plant = userNode(5001);
    // Numbers that are hard to carry through a text field and back: a fraction, one that becomes
    // 1e+06, one with nine digits, a negative and a very small one. They go to the nodes 6100 to
    // 6105 in this order, so 6100 has 0.5.
    const QList<double> intervals{0.5, 62.5, 1000000.0, 1234567.25, -1.0, 1e-7};
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        RoDidiNode* variable = child(plant, RoDidiNode::Variable, user(6100 + quint32(i)),
                                     QStringLiteral("Rate%1").arg(i), ns0(StandardNodeIds::Organizes),
                                     ns0(StandardNodeIds::BaseDataVariableType));
        variable->setMinimumSamplingInterval(intervals.at(i));
        variable->setDataType(ns0(StandardNodeIds::Int32));
        variable->setValueRank(1);
        variable->setArrayDimensions({4});
        variable->setValue(UaValue(qint32(7)));
    }
    RoDidiNode* drives = child(findNode(ns0(StandardNodeIds::HierarchicalReferences)), RoDidiNode::ReferenceType,
                               user(4001), QStringLiteral("Drives"), ns0(StandardNodeIds::HasSubtype));
    drives->setInverseName(UaLocalizedText(QStringLiteral("DrivenBy"), QString()));
    drives->setSymmetric(true);
    userNode(5002)->setModellingRule(ns0(StandardNodeIds::ModellingRule_Optional));
}

void TestDialogChangeNode::cleanupTestCase()
{
    ModelLocking::deleteInstance();
}

void TestDialogChangeNode::unchangedApply_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("user model, every class") << "user";
    QTest::newRow("DI") << "DI";
    QTest::newRow("Machinery") << "Machinery";
}

void TestDialogChangeNode::unchangedApply()
{
    QFETCH(QString, model);
    QList<RoDidiNode*> nodes;
    quint16 ns = userNamespace();
    if (model == QLatin1String("user")) {
        // Variables 6100 to 6105 and the ReferenceType 4001 come from init(). An id without a node
        // is caught by the check in the loop below.
        for (quint32 id : {5002u, 6001u, 7001u, 7010u, 5010u, 1001u, 1002u, 2001u, 3001u, 3004u, 4001u, 8001u, 6100u,
                           6101u, 6102u, 6103u, 6104u, 6105u})
            nodes.append(userNode(id));
    } else {
        ns = model == QLatin1String("DI") ? TypeModels::diIndex() : TypeModels::machineryIndex();
        nodes = sampleNodes(ns, 4);
    }
    const QByteArray before = nodeSetExport(ns);
    // Without this, two empty exports would compare equal and the test would pass for nothing.
    QVERIFY(before.startsWith("<?xml"));
    for (RoDidiNode* node : std::as_const(nodes)) {
        QVERIFY(node);
        const QString name = node->nodeId().toShortString();
        const int typeDefinitions = forwardCount(node, ns0(StandardNodeIds::HasTypeDefinition));
        const int rules = forwardCount(node, ns0(StandardNodeIds::HasModellingRule));
        const double interval = node->minimumSamplingInterval();
        ChangeDialog change(node);
        QCOMPARE(change.dialog.windowTitle(), QStringLiteral("Modify Node"));
        QCOMPARE(change.apply(), QStringLiteral("Succeeded"));
        // Exactly one call is expected. arg() replaces both %1 with the id; newNodeIdRekeys()
        // shows that both places hold the new id after a change.
        QCOMPARE(change.window.calls, QStringList{QStringLiteral("nodeChanged %1 %1 1").arg(name)});
        QCOMPARE(forwardCount(node, ns0(StandardNodeIds::HasTypeDefinition)), typeDefinitions);
        QCOMPARE(forwardCount(node, ns0(StandardNodeIds::HasModellingRule)), rules);
        QCOMPARE(node->minimumSamplingInterval(), interval);
        // Comparing counts alone would accept none before and none after; an Object or Variable
        // must really have its single type definition.
        if (node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable)
            QVERIFY2(typeDefinitions == 1, qPrintable(name));
    }
    const QByteArray after = nodeSetExport(ns);
    // Finds the first line that differs, so that the failure shows both versions of it. The loop
    // stops at the shorter export; extra lines at the end are left to the comparison below.
    if (after != before) {
        const QList<QByteArray> a = before.split('\n');
        const QList<QByteArray> b = after.split('\n');
        for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
            QVERIFY2(a.at(i) == b.at(i), qPrintable(QString::fromUtf8(a.at(i) + "\n  became\n" + b.at(i))));
    }
    QCOMPARE(after, before);
}

void TestDialogChangeNode::refusalsChangeNothing_data()
{
    // The way column picks the one field, rule or lock that spoils the form in
    // refusalsChangeNothing(). The expected text is compared letter by letter, so spelling and
    // trailing spaces of these messages matter.
    QTest::addColumn<quint32>("node");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("expected");
    QTest::newRow("new NodeId in use") << 5002u << "used" << "New NodeId allready exists. ";
    QTest::newRow("type definition refused") << 5002u << "refused type"
                                             << "Failed: Reference type not allowed. Target has not nodeClass "
                                                "ObjectType. ";
    QTest::newRow("type definition names no node") << 6001u << "no type" << "Failed: Type definition not found.";
    QTest::newRow("modelling rule refused") << 5003u << "refused rule"
                                            << "Failed: Reference type not allowed. Target's typeDefinition is not "
                                               "(a subtype of) ModellingRule, but FolderType";
    QTest::newRow("ValueRank no number") << 6001u << "rank" << "Failed: Invalid ValueRank.";
    QTest::newRow("interval no number") << 6001u << "interval" << "Failed: Invalid MinimumSamplingInterval.";
    QTest::newRow("NodeId emptied") << 7001u << "empty" << "Failed: Missing parameter NodeId.";
    QTest::newRow("locked model") << 5002u << "locked" << "Failed: Model is locked.";
}

void TestDialogChangeNode::refusalsChangeNothing()
{
    QFETCH(quint32, node);
    QFETCH(QString, way);
    QFETCH(QString, expected);
    RoDidiNode* changed = userNode(node);
    // Done before the export and the copy of the list, so the wrong rule belongs to the state that
    // must be kept. Plant (5001) is a folder, hence FolderType at the end of the expected message.
    if (way == QLatin1String("refused rule")) {
        // A rule that is no rule object: the form shows it, the rules refuse it.
        TreeFixture::reference(changed, userNode(5001), ns0(StandardNodeIds::HasModellingRule));
    }
    const QByteArray before = nodeSetExport(userNamespace());
    // Stricter than the export: a reference deleted and made anew could look the same in the XML,
    // but its pointer in this copy would be null.
    const QList<QPointer<UaReference>> references = changed->references();
    ChangeDialog change(changed);
    // A valid edit next to the bad one. If Apply wrote fields before it had checked the rest, this
    // name would reach the node.
    change.dialog.displayNameField()->setText(QStringLiteral("Renamed"));
    if (way == QLatin1String("used"))
        change.dialog.nodeIdField()->setNodeId(user(5001));
    else if (way == QLatin1String("refused type"))
        change.dialog.typeDefinitionField()->setNodeId(user(2001));
    else if (way == QLatin1String("no type"))
        change.dialog.typeDefinitionField()->setNodeId(user(4711));
    if (way == QLatin1String("rank"))
        qobject_cast<QLineEdit*>(change.dialog.classRowEditor(DialogNodeManagement::ValueRankRow))->setText("one");
    if (way == QLatin1String("interval"))
        qobject_cast<QLineEdit*>(change.dialog.classRowEditor(DialogNodeManagement::MinimumSamplingIntervalRow))
            ->setText("1,5");
    if (way == QLatin1String("empty"))
        change.dialog.nodeIdField()->clear();
    // The lock comes after the dialog was built and filled, so the refusal has to happen at Apply.
    if (way == QLatin1String("locked"))
        QVERIFY(ModelLocking::instance()->lock(userNamespace()));
    QCOMPARE(change.apply(), expected);
    QVERIFY(change.window.calls.isEmpty());
    QCOMPARE(changed->references(), references);
    QCOMPARE(changed->displayName().text() == QLatin1String("Renamed"), false);
    QCOMPARE(nodeSetExport(userNamespace()), before);
}

void TestDialogChangeNode::newNodeIdRekeys()
{
    RoDidiNode* motor = userNode(5002);
    ChangeDialog change(motor);
    change.dialog.nodeIdField()->setNodeId(user(5999));
    QCOMPARE(change.apply(), QStringLiteral("Succeeded"));
    // The node object stays the same and is found under the new id: 5999 leads to Motor and 5002
    // to nothing. The last check of this test shows that Plant's component reference goes by the
    // new id too.
    QCOMPARE(findNode(user(5999)), motor);
    QVERIFY(!findNode(user(5002)));
    QCOMPARE(motor->typeDefinitionId(), user(1001));
    QCOMPARE(change.window.calls, QStringList{QStringLiteral("nodeChanged %1 %1 1").arg(user(5999).toShortString())});
    QVERIFY(userNode(5001)->findReference(user(5999), ns0(StandardNodeIds::HasComponent), false));
}

void TestDialogChangeNode::noModellingRuleRemovesTheRule()
{
    RoDidiNode* start = userNode(7010);
    QVERIFY(start->hasModellingRule());
    ChangeDialog change(start);
    QCOMPARE(change.dialog.modellingRuleField()->currentText(), QStringLiteral("Mandatory"));
    change.dialog.modellingRuleField()->setCurrentIndex(0);
    QCOMPARE(change.apply(), QStringLiteral("Succeeded"));
    QVERIFY(!start->hasModellingRule());
    // The rule object at the other end must lose its entry as well, not just the node. Null
    // entries are accepted, since a deleted reference can leave one.
    for (const QPointer<UaReference>& reference : findNode(ns0(StandardNodeIds::ModellingRule_Mandatory))->references())
        QVERIFY(!reference || reference->sourceId() != start->nodeId());
    // And a rule chosen again is one reference at both ends.
    change.dialog.modellingRuleField()->setCurrentIndex(change.dialog.modellingRuleField()->findText("Optional"));
    // Second Apply from the same open dialog: it has to work with the node as the first one left
    // it, and end with one rule, not two.
    QCOMPARE(change.apply(), QStringLiteral("Succeeded"));
    QCOMPARE(forwardCount(start, ns0(StandardNodeIds::HasModellingRule)), 1);
    QCOMPARE(start->modellingRuleId(), ns0(StandardNodeIds::ModellingRule_Optional));
}

void TestDialogChangeNode::formFromTheNode()
{
    RoDidiNode* speed = userNode(6100);
    // The blank makes the display name differ from Rate0, so the form has to open with the
    // same-name box unchecked.
    speed->setDisplayName(UaLocalizedText(QStringLiteral("Rate 0"), QStringLiteral("en")));
    {
        ChangeDialog change(speed);
        QVERIFY(!change.dialog.sameNameBox()->isChecked());
        QVERIFY(!change.dialog.nodeClassField()->isEnabled());
        QVERIFY(!change.dialog.autoNodeIdBox()->isChecked() && !change.dialog.autoNodeIdBox()->isEnabled());
        // The dialog is not shown here, so isVisible() would be false for each field.
        // isVisibleTo() tells whether the field would appear once the dialog does.
        QVERIFY(!change.dialog.referenceTypeField()->isVisibleTo(&change.dialog));
        QVERIFY(!change.dialog.isModelParentShown());
        QCOMPARE(change.dialog.addButton()->text(), QStringLiteral("Apply"));
        QCOMPARE(change.dialog.nodeIdField()->nodeId(), user(6100));
        QCOMPARE(change.dialog.typeDefinitionField()->nodeId(), ns0(StandardNodeIds::BaseDataVariableType));
        QCOMPARE(qobject_cast<QLineEdit*>(change.dialog.classRowEditor(DialogNodeManagement::ValueRankRow))->text(),
                 QStringLiteral("1"));
        QCOMPARE(change.dialog.classRowEditor(DialogNodeManagement::ArrayDimensionsRow)->findChild<QLineEdit*>()->text(),
                 QStringLiteral("4"));
        QCOMPARE(qobject_cast<QLineEdit*>(
                     change.dialog.classRowEditor(DialogNodeManagement::MinimumSamplingIntervalRow))
                     ->text(),
                 QStringLiteral("0.5"));
    }
    // A node whose names agree opens with the box checked; the names then
    // follow each other as the user types.
    ChangeDialog motor(userNode(5002));
    QVERIFY(motor.dialog.sameNameBox()->isChecked());
    QCOMPARE(motor.dialog.modellingRuleField()->currentText(), QStringLiteral("Optional"));
    // The X is typed behind the loaded text, so Motor becomes MotorX, and the display name has to
    // follow.
    QTest::keyClicks(motor.dialog.browseNameField()->findChild<QLineEdit*>(), QStringLiteral("X"));
    QCOMPARE(motor.dialog.displayNameField()->text(), QStringLiteral("MotorX"));
    // Loading did not move the NodeId to the browse name's namespace.
    RoDidiNode* foreign = foreignBrowseName(TypeModels::machineryIndex());
    QVERIFY(foreign);
    ChangeDialog declaration(foreign);
    QCOMPARE(declaration.dialog.nodeIdField()->nodeId(), foreign->nodeId());
    QCOMPARE(declaration.dialog.browseNameField()->qualifiedName(), foreign->browseName());
    // Six significant digits are enough for 1000000, but they would turn 1234567.25 into
    // 1.23457e+06, and an Apply without changes would then write 1234570 to the node.
    QCOMPARE(DialogNodeManagement::samplingIntervalText(1000000.0), QStringLiteral("1e+06"));
    QCOMPARE(DialogNodeManagement::samplingIntervalText(1234567.25), QStringLiteral("1234567.25"));
}

void TestDialogChangeNode::emptiedBrowseNameApplied()
{
    RoDidiNode* sub = userNode(5003);
    ChangeDialog change(sub);
    // An empty BrowseName is accepted, unlike an empty NodeId, which refusalsChangeNothing()
    // expects to be refused as missing.
    change.dialog.browseNameField()->setName(QString());
    QCOMPARE(change.apply(), QStringLiteral("Succeeded"));
    QVERIFY(sub->browseName().name().isEmpty());
}

void TestDialogChangeNode::nextAddDialogStartsLikeTheModify()
{
    {
        // This dialog has to be applied and gone before the add dialog is made. Node 6001 is a
        // Variable, which explains the class expected below; the automatic NodeId starts unchecked
        // but, unlike in the modify dialog, can be switched on.
        ChangeDialog change(userNode(6001));
        QCOMPARE(change.apply(), QStringLiteral("Succeeded"));
    }
    UaInformationModel model(baseNode(StandardNodeIds::RootFolder));
    WindowRecorder window;
    DialogNodeManagement add(itemAt(model, QStringLiteral("Objects/Plant")), &window);
    QCOMPARE(add.nodeClassField()->nodeClass(), int(RoDidiNode::Variable));
    QVERIFY(!add.autoNodeIdBox()->isChecked());
    QVERIFY(add.autoNodeIdBox()->isEnabled());
}

QUORVELLE_TEST_MAIN(TestDialogChangeNode)
#include "tst_dialogchangenode.moc"
