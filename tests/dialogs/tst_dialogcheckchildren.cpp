// The children check over DI's TopologyElementType and a user type below it
// with an instance: the rows and their states, the children a newly checked
// row creates and an unchecked row deletes (exactly those), an unchanged OK,
// the ways out and the loop fixtures.

#include "addressspacecomparison.h"
#include "core/model/istantiator.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogcheckchildren.h"
#include "instancedialogsfixture.h"
#include "instancefixture.h"
#include "modaldriver.h"
#include "nodesetexport.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace InstanceDialogsFixture;

namespace {

const quint32 SensorType = 1501;

// SensorType (1501) below DI's TopologyElementType: the Mandatory Range
// (6501), the Optional Filter (5501) with the Mandatory Mesh (6502) and the
// Optional Coating (6503), and its own Mandatory Identification (5502),
// which hides DI's Optional one. Sensor1 (5510), made from it with Filter
// and DI's ParameterSet, also has a ParameterSet of the user model's own
// (5511).
void buildSensor()
{
    // Clearing the user model first frees the fixed identifiers below, so init() can rebuild the
    // same nodes before every test.
    clearUserModel();
    const UaNodeId component = StandardIds::hasComponent();
    const UaNodeId object = ns0(StandardNodeIds::BaseObjectType);
    const UaNodeId variable = ns0(StandardNodeIds::BaseDataVariableType);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    const UaNodeId optional = ns0(StandardNodeIds::ModellingRule_Optional);
    RoDidiNode* type = TreeFixture::node(RoDidiNode::ObjectType, user(SensorType), QStringLiteral("SensorType"));
    // The type has to sit below DI's type before the instance is made, because DI's children reach
    // the sensor's rows only through this subtype link.
    TreeFixture::subtype(di(1001), type);
    TreeFixture::declaration(type, RoDidiNode::Variable, user(6501), QStringLiteral("Range"), component, variable,
                             mandatory);
    RoDidiNode* filter = TreeFixture::declaration(type, RoDidiNode::Object, user(5501), QStringLiteral("Filter"),
                                                  component, object, optional);
    TreeFixture::declaration(filter, RoDidiNode::Variable, user(6502), QStringLiteral("Mesh"), component, variable,
                             mandatory);
    TreeFixture::declaration(filter, RoDidiNode::Variable, user(6503), QStringLiteral("Coating"), component,
                             variable, optional);
    RoDidiNode* identification = TreeFixture::declaration(type, RoDidiNode::Object, user(5502),
                                                          QStringLiteral("Identification"), component,
                                                          di(1005), mandatory);
    // A declaration hides an inherited one when both have the same BrowseName, namespace included.
    // Moving this name into DI's namespace makes it equal to DI's Identification; in the user
    // namespace it would be a different name and the dialog would have to show two rows.
    identification->setBrowseName(UaQualifiedName(QStringLiteral("Identification"), diNamespace()));

    Istantiator creator;
    RoDidiNode* sensor = creator.createInstance(baseNode(StandardNodeIds::ObjectsFolder), user(SensorType),
                                                userNamespace(), false, StandardIds::organizes());
    Q_ASSERT(sensor);
    // A fixed identifier makes the instance reachable through sensor(), whatever NodeId the
    // creation gave it.
    sensor->setNodeId(user(5510));
    // Optional children are not made along with the instance, so Filter and DI's ParameterSet are
    // added one by one. Filter brings its Mandatory Mesh but not its Optional Coating, which
    // rowsOfAChild() relies on.
    creator.createChild(sensor, filter, component, false, false);
    creator.createChild(sensor, diNode(5002), component, false, false);
    // This child shares only the text of its name with DI's ParameterSet. The two differ in
    // namespace, so a lookup by qualified name tells them apart.
    RoDidiNode* own = TreeFixture::child(sensor, RoDidiNode::Object, user(5511), QStringLiteral("ParameterSet"),
                                         component, object);
    own->setModelParent(sensor);
}

// Looked up anew at each call instead of being kept in a pointer, since the node is rebuilt before
// every test and one test deletes it.
RoDidiNode* sensor()
{
    return userNode(5510);
}

// A node's reference list also holds references that point at it, so the source is compared to
// keep parents and other referrers out. The whole qualified name has to match: a user ParameterSet
// is not found when DI's is asked for. Gives nullptr when there is no such child; the parent
// itself must not be null.
RoDidiNode* childNamed(const RoDidiNode* parent, const UaQualifiedName& name)
{
    for (const QPointer<UaReference>& reference : parent->references()) {
        if (reference && reference->source().data() == parent && reference->target()
            && reference->target()->browseName() == name)
            return reference->target().data();
    }
    return nullptr;
}

UaQualifiedName userName(const char* name)
{
    return UaQualifiedName(QString::fromLatin1(name), userNamespace());
}

UaQualifiedName diName(const char* name)
{
    return UaQualifiedName(QString::fromLatin1(name), diNamespace());
}

// "name" per row; "x" checked or "o" not, "!" in front of a disabled box.
QStringList rows(const DialogCheckChildren& dialog)
{
    // Box i belongs to declaration i, so both lists need the same length and order. A declaration
    // that no longer exists is written as "-" and keeps its place, for example "o -", so the rows
    // after it do not shift.
    QStringList lines;
    const QList<RoDidiNode*> declarations = dialog.declarations();
    for (int i = 0; i < declarations.size(); ++i) {
        const QCheckBox* box = dialog.checkBoxes().at(i);
        lines.append(QStringLiteral("%1%2 %3")
                         .arg(box->isEnabled() ? "" : "!", box->isChecked() ? "x" : "o",
                              declarations.at(i) ? declarations.at(i)->browseName().name() : QStringLiteral("-")));
    }
    return lines;
}

// Compares the plain name without its namespace and returns the first hit, which is enough because
// the sensor's rows have distinct names. Rows without a declaration are stepped over. The callers
// use the result unchecked, so a misspelt name ends in a null pointer access, not in a failed
// comparison.
QCheckBox* boxOf(const DialogCheckChildren& dialog, const QString& name)
{
    const QList<RoDidiNode*> declarations = dialog.declarations();
    for (int i = 0; i < declarations.size(); ++i) {
        if (declarations.at(i) && declarations.at(i)->browseName().name() == name)
            return dialog.checkBoxes().at(i);
    }
    return nullptr;
}

} // namespace

// Qt Test calls initTestCase() once and init() before each test function and each data row, so a
// test may create and delete nodes freely without the next one noticing.
class TestDialogCheckChildren : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void form();
    void rowsOfAnInstance();
    void rowsOfAChild();
    void checkingCreates();
    void uncheckingDeletesTheSubtree();
    void anotherModelsChildStays();
    void unchangedOkRejects();
    void waysOut_data();
    void waysOut();
    void loops();
    void nodesGoneBeforeOk();
};

void TestDialogCheckChildren::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogCheckChildren::init()
{
    buildSensor();
}

void TestDialogCheckChildren::form()
{
    DialogCheckChildren dialog(sensor());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add/Remove Children"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("&Ok"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    // Names such as <GroupIdentifier> look like markup. A label left at Qt's default of guessing
    // the format could swallow them, so each label has to be set to plain text.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestDialogCheckChildren::rowsOfAnInstance()
{
    DialogCheckChildren dialog(sensor());
    // For an instance the rows start at its type; for a child made from a declaration they start
    // at that declaration, as rowsOfAChild() shows with 5501.
    QCOMPARE(DialogCheckChildren::startNode(sensor()), userNode(SensorType));
    // The type's own first; its Identification hides DI's, its Mandatory
    // ones that are there cannot go.
    QCOMPARE(rows(dialog), QStringList({"x Filter", "!x Identification", "!x Range", "o <GroupIdentifier>", "o Lock",
                                        "o MethodSet", "x ParameterSet"}));
    // The row named Identification could come from either model. Index 1 being 5502 proves that it
    // is the user type's declaration and not DI's 1005-typed one.
    QCOMPARE(dialog.declarations().at(1), userNode(5502));
}

void TestDialogCheckChildren::rowsOfAChild()
{
    RoDidiNode* filter = childNamed(sensor(), userName("Filter"));
    QVERIFY(filter);
    QCOMPARE(DialogCheckChildren::startNode(filter), userNode(5501));
    DialogCheckChildren dialog(filter);
    // Coating is Optional and was never created, so it is open and enabled. Mesh is Mandatory and
    // present, so its box is ticked but locked.
    QCOMPARE(rows(dialog), QStringList({"o Coating", "!x Mesh"}));
}

void TestDialogCheckChildren::checkingCreates()
{
    // The child is its own dialog's subject here: its rows come from the Filter declaration, and
    // the new node has to land below this instance, not below the declaration.
    RoDidiNode* filter = childNamed(sensor(), userName("Filter"));
    {
        DialogCheckChildren dialog(filter);
        boxOf(dialog, QStringLiteral("Coating"))->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(childNamed(filter, userName("Coating")));
    }
    // Lock comes with its Mandatory children.
    DialogCheckChildren dialog(sensor());
    boxOf(dialog, QStringLiteral("Lock"))->setChecked(true);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    RoDidiNode* lock = childNamed(sensor(), diName("Lock"));
    QVERIFY(lock);
    // The new node must point back to DI's declaration 6161, which shows that it was made from the
    // checked row and not merely given the right name.
    QCOMPARE(lock->instanceDeclaration().data(), diNode(6161));
    for (const char* name : {"Locked", "LockingClient", "LockingUser", "RemainingLockTime", "InitLock"})
        QVERIFY2(childNamed(lock, diName(name)), name);
}

void TestDialogCheckChildren::uncheckingDeletesTheSubtree()
{
    RoDidiNode* filter = childNamed(sensor(), userName("Filter"));
    // The guarded pointer becomes null when the node is destroyed. That is how the test tells a
    // deleted Mesh from one that only lost its reference and is still in memory.
    const QPointer<RoDidiNode> mesh = guardOf(childNamed(filter, userName("Mesh")));
    QVERIFY(mesh);
    const int before = InstanceFixture::nodeCount();
    DialogCheckChildren dialog(sensor());
    boxOf(dialog, QStringLiteral("Filter"))->setChecked(false);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!childNamed(sensor(), userName("Filter")));
    QVERIFY(!mesh);
    // Exactly two nodes go: Filter and its Mesh. Coating was never created for this instance and
    // the declarations in the type stay, so a larger difference would mean that too much was
    // deleted.
    QCOMPARE(InstanceFixture::nodeCount(), before - 2);
}

void TestDialogCheckChildren::anotherModelsChildStays()
{
    const QPointer<RoDidiNode> diSet = guardOf(childNamed(sensor(), diName("ParameterSet")));
    QVERIFY(diSet);
    // Makes sure there is a grandchild to delete; without it the count at the end would differ by
    // one only.
    QVERIFY(childNamed(diSet, diName("<ParameterIdentifier>")));
    const int before = InstanceFixture::nodeCount();
    DialogCheckChildren dialog(sensor());
    boxOf(dialog, QStringLiteral("ParameterSet"))->setChecked(false);
    dialog.accept();
    QVERIFY(!diSet);
    // The user's own child has the same plain name and the same parent, yet it is not the node the
    // unchecked row stands for, so it has to survive.
    QCOMPARE(childNamed(sensor(), userName("ParameterSet")), userNode(5511));
    // DI's ParameterSet with the child made for its MandatoryPlaceholder.
    QCOMPARE(InstanceFixture::nodeCount(), before - 2);
}

void TestDialogCheckChildren::unchangedOkRejects()
{
    // The snapshot covers every namespace while the export covers the user model in detail. Both
    // are taken before the dialog exists, so a change made by merely opening it would show up too.
    const AddressSpaceSnapshot snapshot = snapshotWholeAddressSpace();
    const QByteArray before = nodeSetExport(userNamespace());
    DialogCheckChildren dialog(sensor());
    boxOf(dialog, QStringLiteral("Lock"))->setChecked(true);
    // Ticking and unticking brings the box back to where it started. OK has to compare the final
    // state with the initial one; counting clicks would report a change here.
    boxOf(dialog, QStringLiteral("Lock"))->setChecked(false);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(nodeSetExport(userNamespace()), before);
    QCOMPARE(compareSnapshots(snapshot, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogCheckChildren::waysOut_data()
{
    ModalDriver::wayOutRows();
}

void TestDialogCheckChildren::waysOut()
{
    QFETCH(int, way);
    // One pending creation and one pending deletion are left behind on purpose, so that either
    // kind being carried out before OK would alter the snapshot.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    DialogCheckChildren dialog(sensor());
    boxOf(dialog, QStringLiteral("Lock"))->setChecked(true);
    boxOf(dialog, QStringLiteral("Filter"))->setChecked(false);
    // exec() blocks until the dialog closes, so the driver has to be in place beforehand. ran()
    // then confirms that the driver closed the dialog.
    ModalDriver driver(ModalDriver::leave(way));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(driver.ran());
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogCheckChildren::loops()
{
    // The sensor model is replaced by fixtures whose subtype and model parent chains run in
    // circles. Collecting rows has to end all the same, and a hang here means that a walk no
    // longer remembers where it has been.
    clearUserModel();
    buildSubtypeLoop();
    buildModelParentLoop();
    DialogCheckChildren thing(userNode(5903));
    QCOMPARE(rows(thing), QStringList({"x Alpha", "o Beta"}));
    DialogCheckChildren alpha(userNode(5904));
    QCOMPARE(rows(alpha), QStringList({"o Value"}));
    // Nothing is offered for these two nodes, so OK has nothing to change and ends as a rejection.
    for (quint32 id : {5911u, 5912u}) {
        DialogCheckChildren dialog(userNode(id));
        QVERIFY(dialog.checkBoxes().isEmpty());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

void TestDialogCheckChildren::nodesGoneBeforeOk()
{
    {
        DialogCheckChildren dialog(sensor());
        boxOf(dialog, QStringLiteral("Lock"))->setChecked(true);
        // Deletes the declaration behind the Filter row while the dialog is open. The remaining
        // rows must keep their pairing, and OK must still create Lock.
        delete userNode(5501);
        boxOf(dialog, QStringLiteral("MethodSet"))->setChecked(true);
        dialog.accept();
        QVERIFY(childNamed(sensor(), diName("Lock")));
    }
    DialogCheckChildren dialog(sensor());
    boxOf(dialog, QStringLiteral("MethodSet"))->setChecked(false);
    // Now the node being edited goes itself. OK has nothing left to work on and must reject
    // instead of touching the deleted node.
    delete sensor();
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after it.
QUORVELLE_TEST_MAIN(TestDialogCheckChildren)
#include "tst_dialogcheckchildren.moc"
