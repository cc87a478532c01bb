// The additional-references dialog over the base model, DI, Machinery and a
// small user family: OK turns the changed ticks of every reference type the
// user went through into references, an untouched or undone dialog rejects,
// and every way out without OK leaves the model's NodeSet2 export as it was.

#include "addressspacecomparison.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddadditionalreferences.h"
#include "instancedialogsfixture.h"
#include "modaldriver.h"
#include "nodesetexport.h"
#include "pickerfixture.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "views/uainformationmodeladditionalreference.h"
#include "widgets/fields/dialogwidgettypeitalicabstract.h"

#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeView>

using namespace InstanceDialogsFixture;

namespace {

// Looks node 5102 up again on each call, because init() sets the family up before every test and a
// pointer kept from an earlier test would not hold.
RoDidiNode* line()
{
    return userNode(5102);
}

// The forward references of the source of one type, as target names.
QStringList targets(const RoDidiNode* source, const UaNodeId& type)
{
    // A node's list holds the references that point at it as well as its own, so the loop compares
    // the source; without that, a parent's reference to the node would count as one of its
    // targets.
    QStringList names;
    for (const QPointer<UaReference>& reference : source->references()) {
        if (reference && reference->source().data() == source && reference->referenceTypeId() == type
            && reference->target())
            names.append(reference->target()->browseName().name());
    }
    // Sorted so that the result does not depend on the order in which references were added;
    // expected lists must therefore be written in alphabetical order.
    names.sort();
    return names;
}

// Changes a check box through the model, without a mouse. A QVERIFY that fails here marks the test
// as failed but returns from this helper only, so the calling test carries on.
void tick(DialogAddAdditionalReferences& dialog, const QString& path, bool ticked)
{
    const QModelIndex row = TreeFixture::pathRow(*dialog.model(), path);
    QVERIFY2(row.isValid(), qPrintable(path));
    // A successful setData alone would not show that the user can reach the box, so the flag is
    // checked first.
    QVERIFY(dialog.model()->flags(row) & Qt::ItemIsUserCheckable);
    QVERIFY(dialog.model()->setData(row, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

// Takes the numeric identifier of a namespace 0 type. The field is set before the signal goes out,
// so a slot that reads the field and one that uses the argument see the same type.
void chooseType(DialogAddAdditionalReferences& dialog, quint32 type)
{
    dialog.referenceTypeField()->setNodeId(ns0(type));
    // What the chooser emits when the user takes an entry.
    emit dialog.referenceTypeField()->sigNodeIdChanged(ns0(type));
}

// Tells about the current test only, since init() resets the marks.
bool isModified(quint16 ns)
{
    return ModifiedNamespaces::instance()->isModified(ns);
}

} // namespace

// Most tests call accept() directly and then read result(), which needs no event loop;
// waysOutChangeNothing runs the dialog modally. The expected lists depend on the node family from
// init(), so a change there has to be carried through to them.
class TestDialogAddAdditionalReferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void form();
    void untouchedRejects();
    void tickTwoSiblings();
    void untickAComponentOfAnotherParent();
    void changesUnderEveryTypeApply();
    void undoneChangesReject();
    void waysOutChangeNothing_data();
    void waysOutChangeNothing();
    void loops();
    void nodeGoneBeforeOk();
    void geometryIsKept();
};

void TestDialogAddAdditionalReferences::initTestCase()
{
    // Comes before any dialog is built, because the dialog keeps its size in the settings. If a
    // check fails here, Qt Test runs none of the test functions.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogAddAdditionalReferences::init()
{
    // The family is built before the marks are reset, so that a mark set by the building cannot
    // pass for one set by the dialog.
    buildReferenceFamily();
    PickerFixture::resetModifiedNamespaces();
}

void TestDialogAddAdditionalReferences::form()
{
    DialogAddAdditionalReferences dialog(line());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Browse Node"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.referenceTypeField()->nodeId(), StandardIds::organizes());
    // No type has been chosen yet, so field and model have to agree from construction on, without
    // help from the change signal.
    QCOMPARE(dialog.model()->referenceType(), StandardIds::organizes());
    // Reference types of models above the source's are not offered.
    QCOMPARE(dialog.referenceTypeField()->maximumNamespaceIndex(), userNamespace());
    QCOMPARE(dialog.view()->model(), dialog.model());
    QCOMPARE(dialog.view()->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("&OK"));
    // The default button is the one that Enter presses.
    QVERIFY(dialog.okButton()->isDefault());
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
}

void TestDialogAddAdditionalReferences::untouchedRejects()
{
    // Two measures are taken: the snapshot for the address space as a whole, and the export for
    // what would be written for the user namespace.
    const AddressSpaceSnapshot snapshot = snapshotWholeAddressSpace();
    const QByteArray before = nodeSetExport(userNamespace());
    DialogAddAdditionalReferences dialog(line());
    dialog.accept();
    // An OK without changes reports Rejected, so a caller that acts on Accepted has nothing to do.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(nodeSetExport(userNamespace()), before);
    QCOMPARE(compareSnapshots(snapshot, snapshotWholeAddressSpace()), QStringList());
    QVERIFY(!isModified(userNamespace()));
}

void TestDialogAddAdditionalReferences::tickTwoSiblings()
{
    DialogAddAdditionalReferences dialog(line());
    tick(dialog, QStringLiteral("Plant/Pump"), true);
    tick(dialog, QStringLiteral("Plant/Valve"), true);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Belt, Cover and Far are Organizes targets of the node from the start; Pump and Valve are the
    // two that the ticks add.
    QCOMPARE(targets(line(), StandardIds::organizes()), QStringList({"Belt", "Cover", "Far", "Pump", "Valve"}));
    QVERIFY(isModified(userNamespace()));
}

void TestDialogAddAdditionalReferences::untickAComponentOfAnotherParent()
{
    // Counted before the dialog opens, for the comparison at the end.
    const int pumpReferences = int(userNode(5103)->references().size());
    DialogAddAdditionalReferences dialog(line());
    chooseType(dialog, StandardNodeIds::HasComponent);
    // In the tree Pump stands below Plant, yet its box shows the HasComponent reference from the
    // edited node, and that one is taken away.
    tick(dialog, QStringLiteral("Plant/Pump"), false);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(targets(line(), StandardIds::hasComponent()), QStringList({"Belt", "Motor"}));
    // Only the reference goes. Pump itself stays, and its list is shorter by exactly one, so its
    // remaining references are untouched.
    QVERIFY(userNode(5103));
    QCOMPARE(int(userNode(5103)->references().size()), pumpReferences - 1);
}

void TestDialogAddAdditionalReferences::changesUnderEveryTypeApply()
{
    // Pending ticks are kept for each reference type: switching shows another set without dropping
    // the first, and OK applies them all.
    DialogAddAdditionalReferences dialog(line());
    tick(dialog, QStringLiteral("Plant/Valve"), true);
    chooseType(dialog, StandardNodeIds::HasProperty);
    // The other type shows its own references only.
    QCOMPARE(dialog.model()->data(TreeFixture::pathRow(*dialog.model(), QStringLiteral("Plant/Valve")),
                                  Qt::CheckStateRole)
                 .toInt(),
             int(Qt::Unchecked));
    tick(dialog, QStringLiteral("Plant/Pump"), true);
    // Back: the Organizes tick is still there.
    chooseType(dialog, StandardNodeIds::Organizes);
    QCOMPARE(dialog.model()->data(TreeFixture::pathRow(*dialog.model(), QStringLiteral("Plant/Valve")),
                                  Qt::CheckStateRole)
                 .toInt(),
             int(Qt::Checked));
    // Leaves HasProperty showing at the OK, so the Organizes change can only come from what the
    // dialog remembered.
    chooseType(dialog, StandardNodeIds::HasProperty);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Each tick lands under its own type: Valve is new here and Pump is not, while in the next
    // list it is the other way round.
    QCOMPARE(targets(line(), StandardIds::organizes()), QStringList({"Belt", "Cover", "Far", "Valve"}));
    QCOMPARE(targets(line(), StandardIds::hasProperty()), QStringList({"Pump", "Speed"}));
}

void TestDialogAddAdditionalReferences::undoneChangesReject()
{
    const AddressSpaceSnapshot snapshot = snapshotWholeAddressSpace();
    const QByteArray before = nodeSetExport(userNamespace());
    DialogAddAdditionalReferences dialog(line());
    // One addition and one removal under Organizes, then one removal under HasComponent, each
    // taken back further down. The net change is zero under both types, so OK has to compare with
    // the starting state and not count clicks.
    tick(dialog, QStringLiteral("Plant/Valve"), true);
    tick(dialog, QStringLiteral("Plant/Line/Belt"), false);
    chooseType(dialog, StandardNodeIds::HasComponent);
    tick(dialog, QStringLiteral("Plant/Pump"), false);
    chooseType(dialog, StandardNodeIds::Organizes);
    tick(dialog, QStringLiteral("Plant/Valve"), false);
    tick(dialog, QStringLiteral("Plant/Line/Belt"), true);
    chooseType(dialog, StandardNodeIds::HasComponent);
    tick(dialog, QStringLiteral("Plant/Pump"), true);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The export is compared byte by byte, which is stricter than comparing sets of targets.
    QCOMPARE(nodeSetExport(userNamespace()), before);
    QCOMPARE(compareSnapshots(snapshot, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogAddAdditionalReferences::waysOutChangeNothing_data()
{
    // Supplies the "way" column that the test fetches, one run of the test for each row.
    ModalDriver::wayOutRows();
}

void TestDialogAddAdditionalReferences::waysOutChangeNothing()
{
    QFETCH(int, way);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    DialogAddAdditionalReferences dialog(line());
    tick(dialog, QStringLiteral("Plant/Valve"), true);
    // Has to exist before exec(), which blocks in its own event loop until something closes the
    // dialog.
    ModalDriver driver(ModalDriver::leave(way));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // Shows that the driver did act, so the Rejected above is not the result of some other end of
    // exec().
    QVERIFY(driver.ran());
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogAddAdditionalReferences::loops()
{
    // X and Y each the other's model parent: the tree ends, and a tick on it
    // still becomes a reference.
    buildModelParentLoop();
    {
        // The inner scope destroys this dialog before the next loop is built into the model.
        DialogAddAdditionalReferences dialog(userNode(5911));
        tick(dialog, QStringLiteral("Y"), true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(targets(userNode(5911), StandardIds::organizes()), QStringList({"Y"}));
    }
    // An instance of a type in a HasSubtype loop.
    buildSubtypeLoop();
    DialogAddAdditionalReferences dialog(userNode(5903));
    // Reaching this line is half of the test: a tree that followed the loop without end would
    // never finish building or searching.
    QVERIFY(TreeFixture::pathRow(*dialog.model(), QStringLiteral("LoopThing/Alpha")).isValid());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogAddAdditionalReferences::nodeGoneBeforeOk()
{
    {
        DialogAddAdditionalReferences dialog(line());
        tick(dialog, QStringLiteral("Plant/Valve"), true);
        // The ticked node itself goes while its tick is pending; the dialog has to drop the entry
        // and not use the old pointer.
        delete userNode(5104);
        dialog.accept();
        // Nothing left to add.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    {
        DialogAddAdditionalReferences dialog(line());
        // Uses Pump because the block above has deleted Valve for the rest of this test.
        tick(dialog, QStringLiteral("Plant/Pump"), true);
        // This time the source of the references goes, so a valid tick remains but there is no
        // node to add it to.
        delete line();
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

void TestDialogAddAdditionalReferences::geometryIsKept()
{
    {
        // The dialog is never shown or accepted; leaving the scope is enough for its size to be
        // stored.
        DialogAddAdditionalReferences dialog(line());
        dialog.resize(420, 610);
    }
    DialogAddAdditionalReferences again(line());
    // Read before the dialog is shown, so the size has to be restored during construction.
    QCOMPARE(again.size(), QSize(420, 610));
    QVERIFY(PickerFixture::settingsText().contains(QLatin1String("[AddAdditionalReferences]")));
}

QUORVELLE_TEST_MAIN(TestDialogAddAdditionalReferences)
#include "tst_dialogaddadditionalreferences.moc"
