// The add-node dialog over the base model, DI, Machinery and a small user
// model: the input tests, what each node class gets written, the refusals
// that leave the address space as it was, the names proposed next, the
// couplings of the form and the settings it keeps.

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialognodemanagement.h"
#include "pickerfixture.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue.h"
#include "windowrecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace PickerFixture;

namespace {

// Namespace 0 holds the nodes of the OPC UA standard itself, so this turns a StandardNodeIds
// number into a full NodeId that can be set in a field or compared with an id read back from a
// node.
UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Where the tests add: the rows of the window's tree over Root.
const char* const PlantPath = "Objects/Plant";

// The dialog of the tests with its own tree and window.
struct AddDialog
{
    // The parent is looked up by path in this object's own tree, so the tree has to exist before
    // the dialog is built. The dialog also gets the address of the recorder, whose list of calls
    // the tests read afterwards.
    AddDialog(const QString& parentPath)
        : model(baseNode(StandardNodeIds::RootFolder)), dialog(itemAt(model, parentPath), &window)
    {
    }
    // Members are built in the order they are declared, whatever the initialiser list says. The
    // dialog must stay last: its constructor takes an item of the model and the address of the
    // window, and being last it is also destroyed before both.
    UaInformationModel model;
    WindowRecorder window;
    DialogNodeManagement dialog;

    QString result() const { return dialog.resultLine()->text(); }
    // The cast gives null when the row holds another kind of widget, and the callers use the
    // result unchecked. Field therefore has to match the row, for example QLineEdit for
    // ValueRankRow and QCheckBox for IsAbstractRow.
    template <class Field>
    Field* editor(int row) const
    {
        return qobject_cast<Field*>(dialog.classRowEditor(row));
    }
    // Takes an int because the test data carries the class in an int column; the cast back happens
    // only here.
    void choose(int nodeClass) { dialog.nodeClassField()->setNodeClass(RoDidiNode::NodeClass(nodeClass)); }
    // Both names are set, since text set by the program does not follow from one field into the
    // other as typed text does.
    void name(const QString& text)
    {
        dialog.browseNameField()->setName(text);
        dialog.displayNameField()->setText(text);
    }
    // The box has to be cleared as well: while it is checked the new node gets a generated id and
    // the one in the field is not used for it.
    void typedNodeId(const UaNodeId& id)
    {
        dialog.autoNodeIdBox()->setChecked(false);
        dialog.nodeIdField()->setNodeId(id);
    }
    // findText() gives -1 for a text that is not in the list, and setCurrentIndex(-1) then leaves
    // no entry current. A misspelt rule thus does not fail here but shows up later in the test.
    void rule(const QString& text)
    {
        dialog.modellingRuleField()->setCurrentIndex(dialog.modellingRuleField()->findText(text));
    }
};

// A copy of the keys, not a view, so a list taken before a click can be compared with one taken
// after it.
QList<UaNodeId> registryKeys()
{
    return nodeRegistry().keys();
}

// Collects the bare pointers so that two lists compare by identity and order: a reference swapped
// for an equal one counts as a change. The pointers are only compared, never followed, so an entry
// may be null.
QList<UaReference*> referencesOf(const RoDidiNode* node)
{
    QList<UaReference*> list;
    for (const QPointer<UaReference>& reference : node->references())
        list.append(reference.data());
    return list;
}

} // namespace

// The node registry, the modified marks, the current project and the settings file are shared by
// all tests here. init() therefore puts them back before each test function and, as Qt Test does,
// before each data row, so no row depends on the nodes an earlier one added.
class TestDialogNodeManagement : public QObject
{
    Q_OBJECT

private:
    // Owned here and replaced by each init(), so it stays open for exactly one test function or
    // data row.
    std::unique_ptr<ProjectModel> m_project;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void incrementName_data();
    void incrementName();
    void inputTests_data();
    void inputTests();
    void insertPerClass_data();
    void insertPerClass();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void typedNodeIdIgnoredWhenGenerated();
    void referenceTypePresets();
    void refusedTypeDefinitionStillAdvancesNames();
    void numbersAsTyped_data();
    void numbersAsTyped();
    void namesFollowEachOther();
    void settingsKeptOnCancel();
    void modellingRuleList();
};

// Runs once. A QVERIFY that fails here makes Qt Test skip all the test functions, so none of them
// runs against models that did not load.
void TestDialogNodeManagement::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogNodeManagement::init()
{
    // Emptied settings give every row the dialog's defaults; several tests rely on the boxes for a
    // generated NodeId and for equal names being checked at the start.
    UserSettingsFile::write("");
    rebuildUserModel();
    // The new project is opened before the assignment destroys the old one, so for a moment both
    // exist.
    m_project = openProject();
    // Comes last, so that marks set while the model is rebuilt or the project opened do not reach
    // the tests that ask isModified().
    resetModifiedNamespaces();
}

void TestDialogNodeManagement::cleanupTestCase()
{
    // The current project is unset before the object behind it is deleted; the other way round the
    // global pointer would dangle in between.
    ProjectModel::setCurrentProject(nullptr);
    m_project.reset();
}

// The digits at the end are counted up as one number and the text before them stays. Without
// digits a 1 is appended, so Sensor becomes Sensor1.
void TestDialogNodeManagement::incrementName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("next");
    QTest::newRow("no digit") << "Sensor" << "Sensor1";
    QTest::newRow("one digit") << "Sensor1" << "Sensor2";
    QTest::newRow("nine") << "Sensor9" << "Sensor10";
    QTest::newRow("leading zero") << "Tag09" << "Tag10";
    QTest::newRow("digits only") << "123" << "124";
    // An empty name stays empty instead of becoming "1", so the form proposes no name where none
    // was given.
    QTest::newRow("empty") << "" << "";
    // This number has more digits than a 64-bit integer can hold, so a conversion to an integer
    // and back would fail the row.
    QTest::newRow("longer than any integer") << "N99999999999999999999999" << "N100000000000000000000000";
    // The width is not kept: 000 counts as 0 and gives 1, not 001. Tag09 keeps two digits only
    // because 9 + 1 needs them.
    QTest::newRow("zeros") << "T000" << "T1";
}

void TestDialogNodeManagement::incrementName()
{
    QFETCH(QString, name);
    QFETCH(QString, next);
    QCOMPARE(DialogNodeManagement::incrementName(name), next);
}

// Rows with several mistakes fix which message is shown, as the result line has room for one. A
// missing browse name wins over a missing NodeId and a missing reference type, and a bad interval
// wins over a bad ValueRank and a missing browse name.
void TestDialogNodeManagement::inputTests_data()
{
    QTest::addColumn<bool>("generated");
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<bool>("referenceType");
    QTest::addColumn<QString>("browseName");
    QTest::addColumn<QString>("valueRank");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("expected");

    const QString ok = "Succeeded";
    QTest::newRow("all given") << true << "" << true << "Sensor" << "" << "" << ok;
    QTest::newRow("NodeId missing") << false << "" << true << "Sensor" << "" << ""
                                    << "Failed: Missing parameter NodeId.";
    // 5001 is the parent itself, the node Plant, so the new node would refer to its own id.
    QTest::newRow("parent's NodeId") << false << "5001" << true << "Sensor" << "" << ""
                                     << "Failed: Source and target identical.";
    // The id left in the field is compared with the parent's even while ids are generated. Other
    // ids there do no harm, as typedNodeIdIgnoredWhenGenerated() shows with 5002.
    QTest::newRow("parent's NodeId while generated") << true << "5001" << true << "Sensor" << "" << ""
                                                     << "Failed: Source and target identical.";
    QTest::newRow("no reference type") << true << "" << false << "Sensor" << "" << ""
                                       << "Failed: No reference type specified.";
    QTest::newRow("no browse name") << true << "" << true << "" << "" << "" << "Failed: No browse name specified.";
    QTest::newRow("NodeId missing and no browse name") << false << "" << true << "" << "" << ""
                                                       << "Failed: No browse name specified.";
    QTest::newRow("all four") << false << "" << false << "" << "" << "" << "Failed: No browse name specified.";
    QTest::newRow("ValueRank no number") << true << "" << true << "Sensor" << "abc" << ""
                                         << "Failed: Invalid ValueRank.";
    QTest::newRow("ValueRank a fraction") << true << "" << true << "Sensor" << "1.5" << ""
                                          << "Failed: Invalid ValueRank.";
    QTest::newRow("interval no number") << true << "" << true << "Sensor" << "" << "fast"
                                        << "Failed: Invalid MinimumSamplingInterval.";
    // Only the point separates decimals, whatever the locale: "0,5" is refused here while
    // numbersAsTyped() gets 0.5 from "0.5".
    QTest::newRow("interval in a comma locale") << true << "" << true << "Sensor" << "" << "0,5"
                                                << "Failed: Invalid MinimumSamplingInterval.";
    QTest::newRow("both numbers wrong, browse name missing") << true << "" << true << "" << "x" << "y"
                                                             << "Failed: Invalid MinimumSamplingInterval.";
}

void TestDialogNodeManagement::inputTests()
{
    QFETCH(bool, generated);
    QFETCH(QString, nodeId);
    QFETCH(bool, referenceType);
    QFETCH(QString, browseName);
    QFETCH(QString, valueRank);
    QFETCH(QString, interval);
    QFETCH(QString, expected);

    AddDialog add(PlantPath);
    // A Variable is the class that uses both number rows, ValueRank and MinimumSamplingInterval,
    // so each of the two can be refused.
    add.choose(RoDidiNode::Variable);
    add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
    add.dialog.typeDefinitionField()->setNodeId(ns0(StandardNodeIds::BaseDataVariableType));
    add.dialog.autoNodeIdBox()->setChecked(generated);
    add.dialog.nodeIdField()->setNamespaceIndex(userNamespace());
    // clear() leaves the id blank, which is the missing NodeId of the rows that do not generate
    // one.
    if (nodeId.isEmpty())
        add.dialog.nodeIdField()->clear();
    else
        add.dialog.nodeIdField()->setNodeId(user(nodeId.toUInt()));
    // The form is first filled with a valid reference type and then emptied with a null NodeId, so
    // the other fields are the same in all rows.
    if (!referenceType)
        add.dialog.referenceTypeField()->setNodeId(UaNodeId());
    add.dialog.browseNameField()->setName(browseName);
    add.editor<QLineEdit>(DialogNodeManagement::ValueRankRow)->setText(valueRank);
    add.editor<QLineEdit>(DialogNodeManagement::MinimumSamplingIntervalRow)->setText(interval);
    // Counted just before the click, so nodes that exist from the set-up do not matter.
    const qsizetype before = registryKeys().size();
    add.dialog.addButton()->click();
    QCOMPARE(add.result(), expected);
    // A success adds exactly one node and a refusal none, so a node that was created and then left
    // behind also fails the row.
    QCOMPARE(registryKeys().size(), before + (expected == QLatin1String("Succeeded") ? 1 : 0));
}

// A typeDefinition of 0 and an empty rule mean that the test leaves that field alone and expects
// the node to have none. The types are added below a parent of their own class through HasSubtype,
// the others through a reference that parent can carry.
void TestDialogNodeManagement::insertPerClass_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<quint32>("referenceType");
    QTest::addColumn<quint32>("typeDefinition");
    QTest::addColumn<QString>("rule");

    QTest::newRow("Object") << int(RoDidiNode::Object) << PlantPath << quint32(StandardNodeIds::Organizes)
                            << quint32(StandardNodeIds::FolderType) << "Optional";
    QTest::newRow("Variable") << int(RoDidiNode::Variable) << PlantPath << quint32(StandardNodeIds::Organizes)
                              << quint32(StandardNodeIds::BaseDataVariableType) << "Mandatory";
    QTest::newRow("Method") << int(RoDidiNode::Method) << "Objects/Plant/Motor"
                            << quint32(StandardNodeIds::HasComponent) << quint32(0) << "Mandatory";
    QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType) << "Types/ObjectTypes/BaseObjectType/MotorType"
                                << quint32(StandardNodeIds::HasSubtype) << quint32(0) << "";
    QTest::newRow("VariableType") << int(RoDidiNode::VariableType)
                                  << "Types/VariableTypes/BaseVariableType/BaseDataVariableType/SpeedType"
                                  << quint32(StandardNodeIds::HasSubtype) << quint32(0) << "";
    QTest::newRow("ReferenceType") << int(RoDidiNode::ReferenceType)
                                   << "Types/ReferenceTypes/References/HierarchicalReferences"
                                   << quint32(StandardNodeIds::HasSubtype) << quint32(0) << "";
    QTest::newRow("DataType") << int(RoDidiNode::DataType) << "Types/DataTypes/BaseDataType/Structure"
                              << quint32(StandardNodeIds::HasSubtype) << quint32(0) << "";
    QTest::newRow("View") << int(RoDidiNode::View) << "Views" << quint32(StandardNodeIds::Organizes) << quint32(0)
                          << "";
}

// Every field is filled, shown or not: the node gets exactly its class's
// attributes and keeps the defaults of the others.
void TestDialogNodeManagement::insertPerClass()
{
    QFETCH(int, nodeClass);
    QFETCH(QString, parent);
    QFETCH(quint32, referenceType);
    QFETCH(quint32, typeDefinition);
    QFETCH(QString, rule);

    AddDialog add(parent);
    // The parent is found through the same path the dialog gets, so the reference and the recorded
    // call below are checked against the node the dialog really worked on.
    RoDidiNode* parentNode = add.model.itemFromIndex(TreeFixture::pathRow(add.model, parent))->node().data();
    QVERIFY(parentNode);
    add.choose(nodeClass);
    add.dialog.referenceTypeField()->setNodeId(ns0(referenceType));
    // The class chosen after the reference type's presets.
    add.choose(nodeClass);
    if (typeDefinition)
        add.dialog.typeDefinitionField()->setNodeId(ns0(typeDefinition));
    if (!rule.isEmpty())
        add.rule(rule);
    // A fixed id instead of a generated one, so the new node can be fetched again with findNode().
    add.typedNodeId(user(9001));
    add.dialog.browseNameField()->setQualifiedName(UaQualifiedName(QStringLiteral("Thing"), userNamespace()));
    add.dialog.displayNameField()->setLocalizedText(UaLocalizedText(QStringLiteral("The thing"), "en"));
    add.dialog.descriptionField()->setLocalizedText(UaLocalizedText(QStringLiteral("What it is"), "de"));
    // 0x21 sets two separate bits, 0x20 and 0x01, so a mask cut down to its lowest bit would not
    // pass.
    add.dialog.writeMaskField()->setMask(0x21);
    using D = DialogNodeManagement;
    // The editors are there for every row, also for those the chosen class hides. That makes it
    // possible to fill all of them and to see that the hidden ones are not written.
    add.editor<QCheckBox>(D::IsAbstractRow)->setChecked(true);
    add.editor<QCheckBox>(D::SymmetricRow)->setChecked(true);
    add.editor<DialogWidgetLocalizedText>(D::InverseNameRow)
        ->setLocalizedText(UaLocalizedText(QStringLiteral("IsThingOf"), QString()));
    add.editor<QCheckBox>(D::ContainsNoLoopsRow)->setChecked(true);
    add.editor<DialogWidgetEventNotifier>(D::EventNotifierRow)->setMask(1);
    add.editor<DialogWidgetValue>(D::ValueRow)->setValue(UaValue(2.5));
    add.editor<DialogWidgetType>(D::DataTypeRow)->setNodeId(ns0(StandardNodeIds::Double));
    add.editor<QLineEdit>(D::ValueRankRow)->setText("-1");
    add.editor<DialogWidgetArrayDimensions>(D::ArrayDimensionsRow)->lineEdit()->setText("");
    add.editor<DialogWidgetAccessLevel>(D::AccessLevelRow)->setMask(3);
    add.editor<QLineEdit>(D::MinimumSamplingIntervalRow)->setText("62.5");
    add.editor<QCheckBox>(D::HistorizingRow)->setChecked(true);
    add.editor<QCheckBox>(D::ExecutableRow)->setChecked(true);

    add.dialog.addButton()->click();
    QCOMPARE(add.result(), QStringLiteral("Succeeded"));
    RoDidiNode* node = findNode(user(9001));
    QVERIFY(node);
    QCOMPARE(int(node->nodeClass()), nodeClass);
    QCOMPARE(node->browseName(), UaQualifiedName(QStringLiteral("Thing"), userNamespace()));
    QCOMPARE(node->displayName(), UaLocalizedText(QStringLiteral("The thing"), "en"));
    QCOMPARE(node->description(), UaLocalizedText(QStringLiteral("What it is"), "de"));
    QCOMPARE(node->writeMask(), quint32(0x21));
    // The four type classes are the ones with IsAbstract. The box was checked for every class, so
    // a true value on an Object or a View would mean a hidden field was written.
    const bool isType = nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
        || nodeClass == RoDidiNode::ReferenceType || nodeClass == RoDidiNode::DataType;
    const bool valued = nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType;
    QCOMPARE(node->isAbstract(), isType);
    QCOMPARE(node->symmetric(), nodeClass == RoDidiNode::ReferenceType);
    QCOMPARE(node->inverseName().text(), nodeClass == RoDidiNode::ReferenceType ? "IsThingOf" : "");
    QCOMPARE(node->containsNoLoops(), nodeClass == RoDidiNode::View);
    // The bool becomes 1 or 0, and 1 is just the mask set above.
    QCOMPARE(node->eventNotifier(), quint8(nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::View));
    // Compares two bools: the value has to be 2.5 for a Variable or VariableType and must differ
    // from it for all the others.
    QCOMPARE(node->value() == UaValue(2.5), valued);
    QCOMPARE(node->dataType(), valued ? ns0(StandardNodeIds::Double) : UaNodeId());
    // -1 was typed for every class, so the 0 of the other classes is the untouched default and not
    // something read from the field.
    QCOMPARE(node->valueRank(), valued ? -1 : 0);
    QCOMPARE(node->accessLevel(), quint8(nodeClass == RoDidiNode::Variable ? 3 : 0));
    // QCOMPARE allows doubles a small relative error, but against 0.0 that leaves no room: the
    // default has to be exactly 0.
    QCOMPARE(node->minimumSamplingInterval(), nodeClass == RoDidiNode::Variable ? 62.5 : 0.0);
    QCOMPARE(node->historizing(), nodeClass == RoDidiNode::Variable);
    QCOMPARE(node->executable(), nodeClass == RoDidiNode::Method);
    QCOMPARE(node->typeDefinitionId(), typeDefinition ? ns0(typeDefinition) : UaNodeId());
    QCOMPARE(node->hasModellingRule(), !rule.isEmpty());
    // The link is looked up from the parent's side, since the dialog adds the node below it with
    // the chosen reference type.
    QVERIFY(parentNode->findReference(node->nodeId(), ns0(referenceType), false));
    QVERIFY(ModifiedNamespaces::instance()->isModified(userNamespace()));
    // The whole list is compared, so a second or missing notification fails too. The parent's id
    // comes first, then the id of the new node.
    QCOMPARE(add.window.calls, QStringList{QStringLiteral("nodeChanged %1 %2 1")
                                               .arg(parentNode->nodeId().toShortString(),
                                                    node->nodeId().toShortString())});
}

// The column way picks the one thing the test spoils in a form that is otherwise valid. Messages
// passed on from the reference check end in a blank, which belongs to the expected text.
void TestDialogNodeManagement::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("expected");
    QTest::newRow("NodeId in use") << "used" << "Failed: NodeId already exists.";
    QTest::newRow("type definition refused") << "refused type"
                                             << "Failed: Reference type not allowed. Target has not nodeClass "
                                                "ObjectType. ";
    QTest::newRow("type definition names no node") << "no type" << "Failed: Type definition not found.";
    QTest::newRow("link to the parent refused") << "refused link"
                                                << "Failed: Reference type not allowed. SubscribeToEventsBit is not "
                                                   "set in source. ";
    QTest::newRow("locked model") << "locked" << "Failed: Model is locked.";
    QTest::newRow("abstract reference type") << "abstract" << "Failed: Selected reference type is abstract.";
}

void TestDialogNodeManagement::refusalsChangeNothing()
{
    QFETCH(QString, way);
    QFETCH(QString, expected);
    AddDialog add(PlantPath);
    // The node behind PlantPath, to which a successful click would add a reference.
    RoDidiNode* plant = userNode(5001);
    add.choose(RoDidiNode::Object);
    add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
    add.dialog.typeDefinitionField()->setNodeId(ns0(StandardNodeIds::BaseObjectType));
    add.rule("NoModellingRule");
    add.name(QStringLiteral("Sensor"));
    add.dialog.nodeIdField()->setNamespaceIndex(userNamespace());
    if (way == "used") {
        // 5002 belongs to Motor, so the id is taken.
        add.typedNodeId(user(5002));
    } else if (way == "refused type") {
        // An Object needs an ObjectType as its definition; BaseDataVariableType is a VariableType.
        add.dialog.typeDefinitionField()->setNodeId(ns0(StandardNodeIds::BaseDataVariableType));
    } else if (way == "no type") {
        add.dialog.typeDefinitionField()->setNodeId(user(4711));
    } else if (way == "refused link") {
        // HasNotifier needs a source that lets clients subscribe to its events. Plant does not
        // have that bit set, so here the type definition is fine and only the link to the parent
        // is refused.
        add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::HasNotifier));
    } else if (way == "locked") {
        QVERIFY(ModelLocking::instance()->lock(userNamespace()));
        // The namespace is chosen once more after the lock, so the form still names the locked
        // model when the button is clicked.
        add.dialog.nodeIdField()->setNamespaceIndex(userNamespace());
    } else if (way == "abstract") {
        // HierarchicalReferences only groups other reference types and is abstract, so no
        // reference can be of that type itself.
        add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::HierarchicalReferences));
    }
    // Both lists are taken after the form is filled and the model locked, so the comparison covers
    // the click alone.
    const QList<UaNodeId> keys = registryKeys();
    const QList<UaReference*> plantReferences = referencesOf(plant);
    add.dialog.addButton()->click();
    QCOMPARE(add.result(), expected);
    // Some refusals concern references that need the new node, so these two checks also catch a
    // node or a reference that was made on the way and not taken back.
    QCOMPARE(registryKeys(), keys);
    QCOMPARE(referencesOf(plant), plantReferences);
    QVERIFY(add.window.calls.isEmpty());
    QVERIFY(!ModifiedNamespaces::instance()->isModified(userNamespace()));
}

// 5002 is in use by Motor and would be refused if it were taken from the field, as the "used" row
// of refusalsChangeNothing() shows. With generated ids the click succeeds all the same.
void TestDialogNodeManagement::typedNodeIdIgnoredWhenGenerated()
{
    AddDialog add(PlantPath);
    add.choose(RoDidiNode::Object);
    add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
    add.dialog.typeDefinitionField()->setNodeId(ns0(StandardNodeIds::BaseObjectType));
    add.name(QStringLiteral("Sensor"));
    add.dialog.nodeIdField()->setNodeId(user(5002));
    QVERIFY(add.dialog.autoNodeIdBox()->isChecked());
    // Asked before the click, while the id is still free; afterwards the same call could no longer
    // name the node just added.
    const UaNodeId generated = uniqueNodeId(RoDidiNode::Object, userNamespace());
    add.dialog.addButton()->click();
    QCOMPARE(add.result(), QStringLiteral("Succeeded"));
    // Motor still has its name, so the typed id neither replaced nor changed the node that owns
    // it.
    QCOMPARE(findNode(user(5002))->displayName().text(), QStringLiteral("Motor"));
    QVERIFY(findNode(generated));
    QCOMPARE(findNode(generated)->displayName().text(), QStringLiteral("Sensor"));
    QCOMPARE(add.window.calls.size(), 1);
    QVERIFY(add.window.calls.first().startsWith(QStringLiteral("nodeChanged ") + user(5001).toShortString()));
}

void TestDialogNodeManagement::referenceTypePresets()
{
    {
        AddDialog add(PlantPath);
        add.choose(RoDidiNode::Object);
        add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
        QVERIFY(!add.dialog.isModelParentShown());
        // HasProperty turns the chosen Object into a Variable without a call to choose(). This is
        // why insertPerClass() chooses the class again after the reference type.
        add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::HasProperty));
        QCOMPARE(add.dialog.nodeClassField()->nodeClass(), int(RoDidiNode::Variable));
        QVERIFY(add.dialog.isModelParentShown());
        QVERIFY(add.dialog.isTypeDefinitionShown());
        add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::HasComponent));
        QVERIFY(add.dialog.isModelParentShown());
    }
    RoDidiNode* speedType = userNode(2001);
    // Set before the dialog opens. Float and rank 1 are then expected in the form, which shows
    // that a new subtype starts from the values of its parent type.
    speedType->setDataType(ns0(StandardNodeIds::Float));
    speedType->setValueRank(1);
    AddDialog add("Types/VariableTypes/BaseVariableType/BaseDataVariableType/SpeedType");
    add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::HasSubtype));
    QCOMPARE(add.dialog.nodeClassField()->nodeClass(), int(RoDidiNode::VariableType));
    QCOMPARE(add.editor<DialogWidgetType>(DialogNodeManagement::DataTypeRow)->nodeId(), ns0(StandardNodeIds::Float));
    QCOMPARE(add.editor<QLineEdit>(DialogNodeManagement::ValueRankRow)->text(), QStringLiteral("1"));
    QVERIFY(!add.dialog.isTypeDefinitionShown());
    QVERIFY(!add.dialog.isModellingRuleShown());
    // The dialog is never shown, so isVisible() would be false for every field. isVisibleTo()
    // tells whether the field would appear if the dialog did.
    QVERIFY(add.dialog.classRowEditor(DialogNodeManagement::IsAbstractRow)->isVisibleTo(&add.dialog));

    // Below a ReferenceType the dialog opens for a subtype.
    AddDialog below("Types/ReferenceTypes/References/HierarchicalReferences");
    QCOMPARE(below.dialog.nodeClassField()->nodeClass(), int(RoDidiNode::ReferenceType));
    QCOMPARE(below.dialog.referenceTypeField()->nodeId(), ns0(StandardNodeIds::HasSubtype));
}

void TestDialogNodeManagement::refusedTypeDefinitionStillAdvancesNames()
{
    AddDialog add(PlantPath);
    add.choose(RoDidiNode::Object);
    add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
    // PropertyType is a VariableType and so cannot define an Object. The node is refused, yet both
    // names move on as they do after a success.
    add.dialog.typeDefinitionField()->setNodeId(ns0(StandardNodeIds::PropertyType));
    add.name(QStringLiteral("Sensor"));
    const qsizetype before = registryKeys().size();
    add.dialog.addButton()->click();
    QVERIFY(add.result().startsWith(QStringLiteral("Failed: Reference type not allowed. ")));
    QCOMPARE(registryKeys().size(), before);
    QCOMPARE(add.dialog.browseNameField()->name(), QStringLiteral("Sensor1"));
    QCOMPARE(add.dialog.displayNameField()->text(), QStringLiteral("Sensor1"));
}

// The columns valueRank and interval hold the typed text, rank and written the numbers the node
// must have afterwards.
void TestDialogNodeManagement::numbersAsTyped_data()
{
    QTest::addColumn<QString>("valueRank");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<int>("rank");
    QTest::addColumn<double>("written");
    // Empty fields are no mistake: both numbers are written as 0. For ValueRank that is not the
    // same as -1, which has to be typed.
    QTest::newRow("empty") << "" << "" << 0 << 0.0;
    QTest::newRow("whole") << "-1" << "250" << -1 << 250.0;
    QTest::newRow("fraction") << "1" << "0.5" << 1 << 0.5;
    QTest::newRow("exponent") << "2" << "1e+06" << 2 << 1000000.0;
    // Blanks around a number are dropped, so " -2 " gives -2.
    QTest::newRow("blanks") << " -2 " << " 62.5 " << -2 << 62.5;
}

void TestDialogNodeManagement::numbersAsTyped()
{
    QFETCH(QString, valueRank);
    QFETCH(QString, interval);
    QFETCH(int, rank);
    QFETCH(double, written);
    AddDialog add(PlantPath);
    add.choose(RoDidiNode::Variable);
    add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
    add.dialog.typeDefinitionField()->setNodeId(ns0(StandardNodeIds::BaseDataVariableType));
    // A known id lets the node be fetched after the click to read the numbers back.
    add.typedNodeId(user(9100));
    add.name(QStringLiteral("Level"));
    add.editor<QLineEdit>(DialogNodeManagement::ValueRankRow)->setText(valueRank);
    add.editor<QLineEdit>(DialogNodeManagement::MinimumSamplingIntervalRow)->setText(interval);
    add.dialog.addButton()->click();
    QCOMPARE(add.result(), QStringLiteral("Succeeded"));
    QCOMPARE(findNode(user(9100))->valueRank(), rank);
    QCOMPARE(findNode(user(9100))->minimumSamplingInterval(), written);
}

// Follows one dialog through three additions, since the names proposed after each click are the
// input of the next one.
void TestDialogNodeManagement::namesFollowEachOther()
{
    AddDialog add(PlantPath);
    add.choose(RoDidiNode::Object);
    add.dialog.referenceTypeField()->setNodeId(ns0(StandardNodeIds::Organizes));
    add.dialog.typeDefinitionField()->setNodeId(ns0(StandardNodeIds::BaseObjectType));
    QVERIFY(add.dialog.sameNameBox()->isChecked());
    // Typed text follows into the other name; text the program sets does not.
    QTest::keyClicks(add.dialog.browseNameField()->findChild<QLineEdit*>(), QStringLiteral("Sensor"));
    QCOMPARE(add.dialog.displayNameField()->text(), QStringLiteral("Sensor"));
    add.dialog.addButton()->click();
    QCOMPARE(add.result(), QStringLiteral("Succeeded"));
    QCOMPARE(add.dialog.browseNameField()->name(), QStringLiteral("Sensor1"));
    QCOMPARE(add.dialog.displayNameField()->text(), QStringLiteral("Sensor1"));
    // The name proposed before, Sensor1, is used unchanged for the second node, so the next
    // proposal is Sensor2.
    add.dialog.addButton()->click();
    QCOMPARE(add.dialog.browseNameField()->name(), QStringLiteral("Sensor2"));

    // With the box cleared the names are independent, and the next click counts each up from its
    // own number: Sensor2 gives Sensor3 and Probe7 gives Probe8.
    add.dialog.sameNameBox()->setChecked(false);
    add.dialog.displayNameField()->setText(QStringLiteral("Probe7"));
    QCOMPARE(add.dialog.browseNameField()->name(), QStringLiteral("Sensor2"));
    add.dialog.addButton()->click();
    QCOMPARE(add.result(), QStringLiteral("Succeeded"));
    QCOMPARE(add.dialog.browseNameField()->name(), QStringLiteral("Sensor3"));
    QCOMPARE(add.dialog.displayNameField()->text(), QStringLiteral("Probe8"));
    // One notification for each of the three clicks, so the one whose result line was not checked
    // did add its node as well.
    QCOMPARE(add.window.calls.size(), 3);
}

void TestDialogNodeManagement::settingsKeptOnCancel()
{
    {
        // This dialog lives in its own block and is gone before the settings are read, and each
        // value chosen here differs from the default.
        AddDialog add(PlantPath);
        add.choose(RoDidiNode::Method);
        add.dialog.sameNameBox()->setChecked(false);
        add.dialog.autoNodeIdBox()->setChecked(false);
        add.dialog.modelParentBox()->setChecked(false);
        add.rule("Optional");
        add.dialog.cancelButton()->click();
        QCOMPARE(add.dialog.result(), int(QDialog::Rejected));
    }
    const QString ini = settingsText();
    // The rule is stored by its NodeId and not by its place in the list: 80 is the id that the
    // entry Optional carries. On a failure the whole settings text is printed, as a missing line
    // alone would say little.
    for (const char* line : {"NodeManagementCombo=4", "NodeManagementSameName=false", "NodeManagementAutoNodeId=false",
                             "NodeManagementModellingRule=80", "NodeManagementModelParent=false"})
        QVERIFY2(ini.contains(QLatin1String(line)), qPrintable(ini));
    // A second dialog has to come up with the same choices, which tests the reading as well as the
    // writing.
    AddDialog next(PlantPath);
    QCOMPARE(next.dialog.nodeClassField()->nodeClass(), int(RoDidiNode::Method));
    QVERIFY(!next.dialog.sameNameBox()->isChecked());
    QVERIFY(!next.dialog.autoNodeIdBox()->isChecked());
    QVERIFY(!next.dialog.modelParentBox()->isChecked());
    QCOMPARE(next.dialog.modellingRuleField()->currentText(), QStringLiteral("Optional"));

    // A rule no entry carries leaves none current; "0:0" is no rule.
    UserSettingsFile::write("[NodeManagement]\nNodeManagementModellingRule=4711\n");
    // With 4711 the list has no match, so the index is -1 and not that of the first entry.
    AddDialog unknown(PlantPath);
    QCOMPARE(unknown.dialog.modellingRuleField()->currentIndex(), -1);
    UserSettingsFile::write("[NodeManagement]\nNodeManagementModellingRule=0:0\n");
    AddDialog none(PlantPath);
    QCOMPARE(none.dialog.modellingRuleField()->currentText(), QStringLiteral("NoModellingRule"));
}

// Each entry is written as its text, an equals sign and the NodeId it carries, so one comparison
// covers both parts and the order.
void TestDialogNodeManagement::modellingRuleList()
{
    AddDialog add(PlantPath);
    QComboBox* rules = add.dialog.modellingRuleField();
    QStringList entries;
    for (int i = 0; i < rules->count(); ++i)
        entries.append(rules->itemText(i) + QLatin1Char('=') + rules->itemData(i).toString());
    QCOMPARE(entries.first(), QStringLiteral("NoModellingRule=0:0"));
    // These fixed entries come before the computed list. Without them the comparison at the end
    // would also pass if the model held no rules and both lists had only their first entry.
    QVERIFY(entries.contains(QStringLiteral("Mandatory=78")));
    QVERIFY(entries.contains(QStringLiteral("Optional=80")));
    QVERIFY(entries.contains(QStringLiteral("ExposesItsArray=83")));
    QVERIFY(entries.contains(QStringLiteral("OptionalPlaceholder=11508")));
    QVERIFY(entries.contains(QStringLiteral("MandatoryPlaceholder=11510")));
    // One entry per rule object, in the order ModellingRuleType holds them.
    QStringList expected{QStringLiteral("NoModellingRule=0:0")};
    for (const QPointer<UaReference>& reference : baseNode(StandardNodeIds::ModellingRuleType)->references()) {
        // The type also holds references that have nothing to do with rules. A HasTypeDefinition
        // reference whose target is ModellingRuleType comes from an object of that type, so its
        // source is a rule. The test for null comes first, as the list holds guarded pointers.
        if (reference && reference->targetId() == ns0(StandardNodeIds::ModellingRuleType)
            && reference->referenceTypeId() == ns0(StandardNodeIds::HasTypeDefinition)) {
            RoDidiNode* rule = reference->source().data();
            expected.append(rule->displayName().text() + QLatin1Char('=') + rule->nodeId().toShortString());
        }
    }
    QCOMPARE(entries, expected);
}

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included after
// it; otherwise its meta-object code would be missing at link time.
QUORVELLE_TEST_MAIN(TestDialogNodeManagement)
#include "tst_dialognodemanagement.moc"
