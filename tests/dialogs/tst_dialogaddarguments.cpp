// The method-arguments dialog over the base model, DI, Machinery and a small
// user type with a Method: the property it creates with its attributes and
// references, lists left untouched by an OK, the removal that instances of
// the owning type follow, and the naming of new lines.

#include "addressspacecomparison.h"
#include "core/model/istantiator.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uarange.h"
#include "dialogs/dialogaddarguments.h"
#include "documentation/nodedocumentation.h"
#include "instancedialogsfixture.h"
#include "modaldriver.h"
#include "nodesetexport.h"
#include "testmain.h"
#include "tracecapture.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "widgets/values/dialogwidgetargument.h"
#include "windowrecorder.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace InstanceDialogsFixture;

namespace {

// MotorType (1201) with the Mandatory Method Start (7201) and Stop (7202),
// whose InputArguments (6202) holds a Range body only.
void buildMethods()
{
    // Runs before every test through init(); the same identifiers are used each time, so the
    // earlier nodes have to go first.
    clearUserModel();
    RoDidiNode* type = TreeFixture::node(RoDidiNode::ObjectType, user(1201), QStringLiteral("MotorType"));
    TreeFixture::subtype(ns0(StandardNodeIds::BaseObjectType), type);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    TreeFixture::declaration(type, RoDidiNode::Method, user(7201), QStringLiteral("Start"), StandardIds::hasComponent(), UaNodeId(),
                mandatory);
    RoDidiNode* stop = TreeFixture::declaration(type, RoDidiNode::Method, user(7202), QStringLiteral("Stop"),
                                   StandardIds::hasComponent(), UaNodeId(), mandatory);
    RoDidiNode* odd = TreeFixture::declaration(stop, RoDidiNode::Variable, user(6202), QStringLiteral("InputArguments"),
                                  StandardIds::hasProperty(), ns0(StandardNodeIds::PropertyType), mandatory);
    // propertyOf() compares the whole qualified name, namespace index 0 included, so the name is
    // set here with that index.
    odd->setBrowseName(UaQualifiedName(QStringLiteral("InputArguments"), 0));
    // An array of one extension object that is not an Argument: there is a value, but no argument
    // in it that a line could show.
    odd->setValue(UaValue(QList<UaExtensionObject>{UaExtensionObject(UaRange(1, 2))}));
}

// Looked up on each call, so a test that has deleted the method does not hold on to an old pointer
// through this helper.
RoDidiNode* start()
{
    return userNode(7201);
}

// Follows the method's own HasProperty references and returns the first target with that name in
// namespace 0, or nullptr. The tests use the null result as proof that no such property is
// attached.
RoDidiNode* propertyOf(const RoDidiNode* method, const QString& name)
{
    for (const QPointer<UaReference>& reference : method->references()) {
        if (reference && reference->source().data() == method
            && reference->referenceTypeId() == StandardIds::hasProperty() && reference->target()
            && reference->target()->browseName() == UaQualifiedName(name, 0))
            return reference->target().data();
    }
    return nullptr;
}

// "type target" of the node's forward references, sorted.
QStringList forward(const RoDidiNode* node)
{
    // For example "40 68" is a HasTypeDefinition reference to PropertyType, both in namespace 0.
    // Target identifiers are part of each line, so a property replaced by a new node shows up even
    // when its name is the same.
    QStringList lines;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source().data() == node)
            lines.append(reference->referenceTypeId().toShortString() + QLatin1Char(' ')
                         + reference->targetId().toShortString());
    }
    lines.sort();
    return lines;
}

// Keeps the order of the value, since the order of arguments is part of a method's signature. The
// property must not be null.
QStringList argumentNames(const RoDidiNode* property)
{
    QStringList names;
    for (const UaExtensionObject& object : property->value().extensionObjects())
        names.append(object.toArgument().name());
    return names;
}

// Holds a dialog together with the recorder it reports to. The order of the members matters:
// window is built first because the dialog receives its address, and it is destroyed last, so the
// dialog never outlives it.
struct ArgumentsDialog
{
    explicit ArgumentsDialog(RoDidiNode* method) : dialog(method, &window) {}
    WindowRecorder window;
    DialogAddArguments dialog;

    // Asks the dialog for its lines on each call, so lines added or removed in the meantime are
    // taken into account. The index must be within the list.
    DialogWidgetArgumentLine* input(int i) const { return dialog.inputLines().at(i); }
    DialogWidgetArgumentLine* output(int i) const { return dialog.outputLines().at(i); }
    // Clicks the button instead of calling accept(), so the button's connection is tested too.
    void ok() { QTest::mouseClick(dialog.okButton(), Qt::LeftButton); }
};

// A line without a name gives an empty string, so a list with one blank line reads {""} and not
// {}.
QStringList lineNames(const QList<DialogWidgetArgumentLine*>& lines)
{
    QStringList names;
    for (const DialogWidgetArgumentLine* line : lines)
        names.append(line->name());
    return names;
}

// The cast is not checked at run time, so field must be the index of a push button: NextButton or
// RemoveButton.
void clickButton(DialogWidgetArgumentLine* line, int field)
{
    QTest::mouseClick(static_cast<QPushButton*>(line->fields().at(field)), Qt::LeftButton);
}

// Positions in the list that fields() returns. They have to follow if the fields of a line are
// reordered.
const int NextButton = 5;
const int RemoveButton = 6;

} // namespace

// init() rebuilds the user model only, while the base models are loaded once for all tests. A test
// that changes base nodes therefore affects every test after it, and Qt Test runs the slots in the
// order declared here.
class TestDialogAddArguments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void form();
    void untouchedCreatesNothing();
    void createdProperty();
    void reacceptingChangesNothing_data();
    void reacceptingChangesNothing();
    void removedPropertyAndInstances();
    void nextNames_data();
    void nextNames();
    void nextCopiesTheLine();
    void editedLineKeepsDocumentation();
    void removeLines();
    void valueWithoutArgumentBodies();
    void waysOutChangeNothing();
    void loops();
    void methodGoneBeforeOk();
    void missingPropertyType();
};

void TestDialogAddArguments::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogAddArguments::init()
{
    buildMethods();
}

void TestDialogAddArguments::form()
{
    ArgumentsDialog run(start());
    QCOMPARE(run.dialog.windowTitle(), QStringLiteral("Add Method Arguments"));
    QCOMPARE(run.dialog.okButton()->text(), QStringLiteral("&Ok"));
    QCOMPARE(run.dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    // Start has neither property, yet both lists offer one blank line to type into.
    QCOMPARE(lineNames(run.dialog.inputLines()), QStringList({""}));
    QCOMPARE(lineNames(run.dialog.outputLines()), QStringList({""}));

    // A method of the base model: one line per argument.
    ArgumentsDialog base(baseNode(11492));
    // With arguments present there is no extra blank line: one input gives one line, two outputs
    // give two.
    QCOMPARE(lineNames(base.dialog.inputLines()), QStringList({"SubscriptionId"}));
    QCOMPARE(lineNames(base.dialog.outputLines()), QStringList({"ServerHandles", "ClientHandles"}));
}

void TestDialogAddArguments::untouchedCreatesNothing()
{
    const QByteArray before = nodeSetExport(userNamespace());
    ArgumentsDialog run(start());
    run.ok();
    // Unlike the additional-references dialog, an OK without changes counts as Accepted here; the
    // unchanged export shows that nothing was written.
    QCOMPARE(run.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!propertyOf(start(), QStringLiteral("InputArguments")));
    QVERIFY(!propertyOf(start(), QStringLiteral("OutputArguments")));
    QCOMPARE(nodeSetExport(userNamespace()), before);
    // One nodeChanged for each of the two lists, with "-" where a property identifier would stand,
    // then a single update of the tree.
    QCOMPARE(run.window.calls, QStringList({QStringLiteral("nodeChanged %1 - 1").arg(start()->nodeId().toShortString()),
                                            QStringLiteral("nodeChanged %1 - 1").arg(start()->nodeId().toShortString()),
                                            QStringLiteral("updateNodeInTree ") + start()->nodeId().toShortString()}));
}

void TestDialogAddArguments::createdProperty()
{
    ArgumentsDialog run(start());
    // The name is what turns the blank line into an argument; a line left without one creates
    // nothing.
    run.input(0)->setName(QStringLiteral("Speed"));
    run.input(0)->setDataType(ns0(StandardNodeIds::Double));
    run.ok();
    QCOMPARE(run.dialog.result(), int(QDialog::Accepted));
    // Lists what an OK took away, so it stays empty when a property is only created.
    QVERIFY(run.dialog.removedProperties().isEmpty());
    RoDidiNode* property = propertyOf(start(), QStringLiteral("InputArguments"));
    QVERIFY(property);
    QVERIFY(!propertyOf(start(), QStringLiteral("OutputArguments")));
    QCOMPARE(property->nodeClass(), RoDidiNode::Variable);
    // The node gets an identifier in the user's namespace, while its browse name below is in
    // namespace 0, where OPC UA defines InputArguments.
    QCOMPARE(property->nodeId().namespaceIndex(), userNamespace());
    QCOMPARE(property->nodeId().identifierType(), UaNodeId::Numeric);
    QCOMPARE(property->browseName(), UaQualifiedName(QStringLiteral("InputArguments"), 0));
    QCOMPARE(property->displayName(), UaLocalizedText(QStringLiteral("InputArguments"), QString()));
    QCOMPARE(property->dataType(), ns0(StandardNodeIds::Argument));
    // Rank 1 is a one-dimensional array, and access level 1 below has only the bit for reading the
    // current value set.
    QCOMPARE(property->valueRank(), 1);
    QCOMPARE(property->writeMask(), 0u);
    QCOMPARE(property->accessLevel(), quint8(1));
    QCOMPARE(property->minimumSamplingInterval(), 0.0);
    QVERIFY(!property->historizing());
    // A single argument is still stored as an array of one, in keeping with the value rank.
    QCOMPARE(property->value().arrayType(), int(UaValue::Array));
    QCOMPARE(property->value().extensionObjects().size(), 1);
    const UaArgument argument = property->value().extensionObjects().first().toArgument();
    QCOMPARE(argument.name(), QStringLiteral("Speed"));
    QCOMPARE(argument.dataTypeId(), ns0(StandardNodeIds::Double));
    // Reference 37 to 78 is HasModellingRule to Mandatory, and 40 to 68 is HasTypeDefinition to
    // PropertyType. The incoming HasProperty is not in this list and is checked from the method's
    // side next.
    QCOMPARE(forward(property), QStringList({"37 78", "40 68"}));
    QVERIFY(start()->findReference(property->nodeId(), StandardIds::hasProperty(), false));
    QCOMPARE(property->modelParent().data(), start());
    // The same call as in the untouched case, now with the new property's identifier in place of
    // "-".
    QCOMPARE(run.window.calls.first(), QStringLiteral("nodeChanged %1 %2 1")
                                           .arg(start()->nodeId().toShortString(), property->nodeId().toShortString()));
}

void TestDialogAddArguments::reacceptingChangesNothing_data()
{
    // The text selects where the method comes from: "i=" for the base model, "di " for DI, and
    // "user" for one that the test fills in itself.
    QTest::addColumn<QString>("method");
    QTest::newRow("base instance") << "i=11492";
    QTest::newRow("base declaration") << "i=11489";
    QTest::newRow("DI") << "di 6166";
    QTest::newRow("user") << "user";
}

void TestDialogAddArguments::reacceptingChangesNothing()
{
    QFETCH(QString, method);
    RoDidiNode* node = nullptr;
    if (method == QLatin1String("user")) {
        // Gives Start both properties through a first dialog, which is gone at the end of this
        // branch, before the second one opens.
        ArgumentsDialog first(start());
        first.input(0)->setName(QStringLiteral("Speed"));
        first.output(0)->setName(QStringLiteral("Done"));
        first.ok();
        node = start();
    } else if (method.startsWith(QLatin1String("di "))) {
        // Cuts off the three characters of the prefix, so "di 6166" gives 6166; the branch below
        // cuts two, so "i=11492" gives 11492.
        node = diNode(method.mid(3).toUInt());
    } else {
        node = baseNode(method.mid(2).toUInt());
    }
    QVERIFY(node);
    // The export is taken for the method's own namespace, so a row with a base method compares the
    // base model's export.
    const quint16 ns = node->nodeId().namespaceIndex();
    const QByteArray before = nodeSetExport(ns);
    const QStringList references = forward(node);
    ArgumentsDialog again(node);
    again.ok();
    QCOMPARE(again.dialog.result(), int(QDialog::Accepted));
    // Fails if the OK replaced a property by an equal one with a new identifier.
    QCOMPARE(forward(node), references);
    QCOMPARE(nodeSetExport(ns), before);
}

void TestDialogAddArguments::removedPropertyAndInstances()
{
    {
        // The property has to exist before the instance is created, otherwise the instance has
        // nothing to copy.
        ArgumentsDialog run(start());
        run.input(0)->setName(QStringLiteral("Speed"));
        run.ok();
    }
    Istantiator creator;
    RoDidiNode* motor = creator.createInstance(baseNode(StandardNodeIds::ObjectsFolder), user(1201), userNamespace(),
                                               false, StandardIds::organizes());
    QVERIFY(motor);
    // Guarded, so that the check after the update can tell whether the instance's method survived.
    // It is found by name because the test does not know the identifier it was given.
    QPointer<RoDidiNode> motorStart;
    for (const QPointer<UaReference>& reference : motor->references()) {
        if (reference && reference->source().data() == motor && reference->target()
            && reference->target()->browseName().name() == QLatin1String("Start"))
            motorStart = reference->target();
    }
    QVERIFY(motorStart);
    QVERIFY(propertyOf(motorStart, QStringLiteral("InputArguments")));

    // Turns null when the node is destroyed, which shows that the property was deleted and not
    // merely detached from the method.
    const QPointer<RoDidiNode> declared = guardOf(propertyOf(start(), QStringLiteral("InputArguments")));
    ArgumentsDialog run(start());
    // Clearing the name of the only line leaves the list without arguments, and the OK then
    // removes the whole property.
    run.input(0)->setName(QString());
    run.ok();
    QCOMPARE(run.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!declared);
    QVERIFY(!propertyOf(start(), QStringLiteral("InputArguments")));
    // The property is reported by browse name, as the node no longer exists to be asked.
    QCOMPARE(run.dialog.removedProperties(),
             QList<UaQualifiedName>{UaQualifiedName(QStringLiteral("InputArguments"), 0)});
    QCOMPARE(run.window.calls.first(), QStringLiteral("nodeChanged %1 - 1").arg(start()->nodeId().toShortString()));

    // What the window does with them.
    Istantiator follow;
    // Takes the property of that name off the motor's copy of Start, while the copy itself stays.
    follow.updateInstancesOfOwningType(start(), run.dialog.removedProperties());
    QVERIFY(motorStart);
    QVERIFY(!propertyOf(motorStart, QStringLiteral("InputArguments")));
}

void TestDialogAddArguments::nextNames_data()
{
    QTest::addColumn<QStringList>("names");
    // Index of the line whose Next button is clicked last; the click before the result is read.
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QString>("expected");

    // Arg would continue as Arg1, but that name is taken, so the count goes on to Arg2.
    QTest::newRow("Arg with Arg1 present") << QStringList{"Arg", "Arg1"} << 0 << "Arg2";
    QTest::newRow("9") << QStringList{"9"} << 0 << "10";
    // Without a name to continue, the new line is called Arg with no number; the row below shows
    // it becoming Arg1 once Arg is in use.
    QTest::newRow("empty") << QStringList{""} << 0 << "Arg";
    QTest::newRow("empty with Arg present") << QStringList{"", "Arg"} << 0 << "Arg1";
    QTest::newRow("no digits") << QStringList{"Speed"} << 0 << "Speed1";
    // The digits 09 count on to 10 and replace both places, so the result is not Value010.
    QTest::newRow("leading zero") << QStringList{"Value09"} << 0 << "Value10";
    // 99 continues as 100 with one more digit; Axis100 is taken, which leads to Axis101.
    QTest::newRow("nines") << QStringList{"Axis99", "Axis100"} << 0 << "Axis101";
    // The number is too large for a signed 64-bit integer, so a conversion to one would overflow.
    QTest::newRow("long run") << QStringList{"A99999999999999999999"} << 0 << "A100000000000000000000";
}

void TestDialogAddArguments::nextNames()
{
    QFETCH(QStringList, names);
    QFETCH(int, pressed);
    QFETCH(QString, expected);
    ArgumentsDialog run(start());
    run.input(0)->setName(names.first());
    for (int i = 1; i < names.size(); ++i) {
        // Each click appends a line with a suggested name, which is then overwritten by the name
        // that the row asks for.
        clickButton(run.input(i - 1), NextButton);
        run.input(i)->setName(names.at(i));
    }
    clickButton(run.input(pressed), NextButton);
    // One line for each given name and one from the last click. The output list keeps its single
    // line, so the two lists grow separately.
    QCOMPARE(run.dialog.inputLines().size(), names.size() + 1);
    QCOMPARE(run.dialog.inputLines().last()->name(), expected);
    QCOMPARE(run.dialog.outputLines().size(), 1);
}

void TestDialogAddArguments::nextCopiesTheLine()
{
    ArgumentsDialog run(start());
    DialogWidgetArgumentLine* line = run.output(0);
    line->setName(QStringLiteral("Level"));
    line->setDataType(ns0(StandardNodeIds::Int32));
    line->setValueRank(1);
    line->setArrayDimensions(QStringLiteral("4"));
    // The description, which is the one value that a new line must not take over.
    line->fields().at(1)->findChild<QLineEdit*>()->setText(QStringLiteral("Not copied"));
    clickButton(line, NextButton);
    DialogWidgetArgumentLine* added = run.output(1);
    // The name is counted on from Level, while data type, value rank and dimensions are taken over
    // as they are.
    QCOMPARE(added->name(), QStringLiteral("Level1"));
    QCOMPARE(added->dataType(), ns0(StandardNodeIds::Int32));
    QCOMPARE(added->valueRank(), 1);
    QCOMPARE(added->arrayDimensions(), QStringLiteral("4"));
    QCOMPARE(added->argument().description().text(), QString());
    // A larger grid row places the new line below the one it was made from.
    QVERIFY(added->gridRow() > line->gridRow());
}

void TestDialogAddArguments::editedLineKeepsDocumentation()
{
    // Tests a line by itself, in a grid of its own and without a dialog around it.
    QWidget owner;
    auto* grid = new QGridLayout(&owner);
    UaArgument documented(QStringLiteral("Speed"), UaLocalizedText(), ns0(StandardNodeIds::Double), -1, {});
    auto* documentation = new NodeDocumentation();
    documentation->setBrief(QStringLiteral("How fast it turns"));
    documented.setDocumentation(documentation);
    auto* line = new DialogWidgetArgumentLine(grid, documented, &owner);
    line->setName(QStringLiteral("Tempo"));
    // Only the name was edited, so the argument read back has to carry the documentation of the
    // one the line was built from; otherwise renaming an argument would lose its text.
    const UaArgument edited = line->argument();
    QCOMPARE(edited.name(), QStringLiteral("Tempo"));
    QVERIFY(edited.documentation());
    QCOMPARE(edited.documentation()->brief(), QStringLiteral("How fast it turns"));
}

void TestDialogAddArguments::removeLines()
{
    ArgumentsDialog run(start());
    DialogWidgetArgumentLine* only = run.input(0);
    only->setName(QStringLiteral("Speed"));
    only->setDataType(ns0(StandardNodeIds::Double));
    // The last line of a list is never taken away: Remove only clears its name and leaves the data
    // type, so there is always a line to type into.
    clickButton(only, RemoveButton);
    QCOMPARE(run.dialog.inputLines(), QList<DialogWidgetArgumentLine*>{only});
    QCOMPARE(only->name(), QString());
    QCOMPARE(only->dataType(), ns0(StandardNodeIds::Double));

    only->setName(QStringLiteral("A"));
    clickButton(only, NextButton);
    // Guarded, to observe the line's destruction below.
    QPointer<DialogWidgetArgumentLine> second = run.input(1);
    const QList<QWidget*> fields = second->fields();
    clickButton(second, RemoveButton);
    QCOMPARE(run.dialog.inputLines(), QList<DialogWidgetArgumentLine*>{only});
    QTest::qWait(0);
    // The click comes from a button of the line being removed, so the line cannot be destroyed
    // while that click is still handled. Sending the deferred deletions here makes it happen
    // before the guard is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
    run.ok();
    // The removed line leaves no trace in the value that the OK writes.
    QCOMPARE(argumentNames(propertyOf(start(), QStringLiteral("InputArguments"))), QStringList({"A"}));
}

void TestDialogAddArguments::valueWithoutArgumentBodies()
{
    RoDidiNode* stop = userNode(7202);
    const QByteArray before = nodeSetExport(userNamespace());
    {
        // Opened on an empty line and left so: the Range body stays.
        ArgumentsDialog run(stop);
        QCOMPARE(lineNames(run.dialog.inputLines()), QStringList({""}));
        run.ok();
        // A blank line that was blank from the start is no request to remove the property, unlike
        // a name that the user cleared. Treating both alike would delete the Range value.
        QVERIFY(run.dialog.removedProperties().isEmpty());
        QCOMPARE(nodeSetExport(userNamespace()), before);
    }
    ArgumentsDialog run(stop);
    run.input(0)->setName(QStringLiteral("Reason"));
    run.ok();
    RoDidiNode* property = propertyOf(stop, QStringLiteral("InputArguments"));
    // The existing node is kept and only its value changes: the Range is gone and Reason is the
    // one argument.
    QCOMPARE(property, userNode(6202));
    QCOMPARE(argumentNames(property), QStringList({"Reason"}));
}

void TestDialogAddArguments::waysOutChangeNothing()
{
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    // Each way starts with a new dialog and a pending name, so there is something that could be
    // written by mistake.
    for (int way = 0; way < 3; ++way) {
        ArgumentsDialog run(start());
        run.input(0)->setName(QStringLiteral("Speed"));
        // Created before exec(), which does not return until the dialog is closed.
        ModalDriver driver(ModalDriver::leave(way));
        QCOMPARE(run.dialog.exec(), int(QDialog::Rejected));
        QVERIFY(driver.ran());
        // Without an OK the window is not told anything either.
        QVERIFY(run.window.calls.isEmpty());
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogAddArguments::loops()
{
    // A Method of a type in a HasSubtype loop, and one of an Object in a
    // model-parent loop: the property comes and goes, and bringing the
    // instances in line ends.
    buildSubtypeLoop();
    // Both loops are in the model at the same time, so each pass of the loop below runs with the
    // two of them present.
    buildModelParentLoop();
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    for (RoDidiNode* owner : {userNode(1901), userNode(5911)}) {
        // The identifier is derived from the owner's to keep the two methods apart: 1901 gives
        // 11901 and 5911 gives 15911.
        RoDidiNode* method = TreeFixture::declaration(owner, RoDidiNode::Method, user(owner->nodeId().numericIdentifier() + 10000),
                                                      QStringLiteral("Turn"), StandardIds::hasComponent(), UaNodeId(),
                                                      mandatory);
        {
            ArgumentsDialog run(method);
            run.input(0)->setName(QStringLiteral("Angle"));
            run.ok();
        }
        QVERIFY(propertyOf(method, QStringLiteral("InputArguments")));
        ArgumentsDialog run(method);
        // The second dialog clears what the first one named, so the property is removed again and
        // its name is listed for the update.
        run.input(0)->setName(QString());
        run.ok();
        QVERIFY(!propertyOf(method, QStringLiteral("InputArguments")));
        Istantiator follow;
        // Nothing is compared afterwards: the call returning is the result, since a walk that went
        // round the loop would not end.
        follow.updateInstancesOfOwningType(method, run.dialog.removedProperties());
    }
}

void TestDialogAddArguments::methodGoneBeforeOk()
{
    ArgumentsDialog run(start());
    run.input(0)->setName(QStringLiteral("Speed"));
    // The dialog is already open with a pending name, so its OK finds the method gone.
    delete start();
    run.ok();
    // An OK normally ends in Accepted, even without changes; only the lost method turns it into
    // Rejected, and no call reaches the window.
    QCOMPARE(run.dialog.result(), int(QDialog::Rejected));
    QVERIFY(run.window.calls.isEmpty());
}

// Last: it takes PropertyType out of the address space.
void TestDialogAddArguments::missingPropertyType()
{
    delete baseNode(StandardNodeIds::PropertyType);
    // Started after the deletion, so that only messages from the dialog's own work are counted.
    TraceCapture trace;
    ArgumentsDialog run(start());
    run.input(0)->setName(QStringLiteral("Speed"));
    run.ok();
    RoDidiNode* property = propertyOf(start(), QStringLiteral("InputArguments"));
    QVERIFY(property);
    // The property is created all the same, with its modelling rule but without the "40 68"
    // reference, whose target no longer exists.
    QCOMPARE(forward(property), QStringList({"37 78"}));
    // The skipped type definition is reported once, and the message names the node that could not
    // be found.
    QCOMPARE(trace.lines(0).size(), 1);
    QVERIFY(trace.lines(0).first().contains(QLatin1String("i=68")));
}

QUORVELLE_TEST_MAIN(TestDialogAddArguments)
#include "tst_dialogaddarguments.moc"
