// The aggregates dialog on the base model's AggregateFunctions folder of the
// history server capabilities (i=11201): one box per aggregate function, and
// OK changing exactly the Organizes references of the boxes changed.

#include "addressspacecomparison.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaggregates.h"
#include "instancedialogsfixture.h"
#include "modaldriver.h"
#include "nodesetexport.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace InstanceDialogsFixture;

namespace {

const quint32 AggregateFunctionsFolder = 11201;

// Looked up afresh on each call instead of being kept in a variable, so the helpers read the
// address space as it stands at that moment.
RoDidiNode* folder()
{
    return baseNode(AggregateFunctionsFolder);
}

// The Organizes targets of the folder, by NodeId, sorted.
QStringList organized()
{
    QStringList targets;
    // The node's list can also hold references that point at it. Without the source check, an
    // incoming Organizes reference would add the folder's own id to the targets.
    for (const QPointer<UaReference>& reference : folder()->references()) {
        if (reference && reference->source().data() == folder()
            && reference->referenceTypeId() == StandardIds::organizes())
            targets.append(reference->targetId().toShortString());
    }
    // Sorting makes the result independent of the order in which references were added. It sorts
    // as text, so "11201" comes before "2342".
    targets.sort();
    return targets;
}

// Compares the complete label, case included, and gives null when no box has it. A test that uses
// the result directly therefore needs a function name the base model really has.
QCheckBox* boxOf(const DialogAggregates& dialog, const QString& name)
{
    for (QCheckBox* box : dialog.checkBoxes()) {
        if (box->text() == name)
            return box;
    }
    return nullptr;
}

int functionCount()
{
    int count = 0;
    // Counts from the type's side: each instance of AggregateFunctionType appears as a
    // HasTypeDefinition reference whose target is the type. This gives form() a number that does
    // not come from the dialog.
    for (const QPointer<UaReference>& reference : baseNode(StandardNodeIds::AggregateFunctionType)->references()) {
        if (reference && reference->referenceTypeId() == StandardIds::hasTypeDefinition()
            && reference->target().data() == baseNode(StandardNodeIds::AggregateFunctionType))
            ++count;
    }
    return count;
}

} // namespace

class TestDialogAggregates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void addAndRemove();
    void unchangedOkChangesNothing();
    void waysOut_data();
    void waysOut();
    void folderGoneBeforeOk();
    void loops();
    // Qt Test runs the slots in the order they are declared here, not in the order of their
    // definitions. This one deletes a node that the other tests need for their check boxes and
    // nothing reloads the models, so new tests belong above it.
    void noAggregateFunctions();
};

void TestDialogAggregates::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
    QVERIFY(folder());
}

void TestDialogAggregates::form()
{
    DialogAggregates dialog(folder());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Aggregates"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("&Ok"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    // A lower bound, so that the next comparison cannot pass with zero boxes against zero
    // functions.
    QVERIFY(functionCount() > 30);
    QCOMPARE(int(dialog.checkBoxes().size()), functionCount());
    QCheckBox* average = boxOf(dialog, QStringLiteral("Average"));
    QVERIFY(average);
    // The box carries the function's identifier as a dynamic property; 2342 is the id that shows
    // up among the folder's targets once Average is added.
    QCOMPARE(average->property("NodeId").toString(), QStringLiteral("2342"));
    QVERIFY(!average->isChecked());
    QScrollArea* scroll = dialog.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QCOMPARE(scroll->frameShape(), QFrame::NoFrame);
    QVERIFY(!scroll->widgetResizable());
}

void TestDialogAggregates::addAndRemove()
{
    const QStringList before = organized();
    {
        DialogAggregates dialog(folder());
        boxOf(dialog, QStringLiteral("Average"))->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Appending matches the sorted list only while "2342" sorts after the targets already there,
    // which holds for a folder that starts empty.
    QCOMPARE(organized(), QStringList(before) << QStringLiteral("2342"));
    {
        // A new dialog reads its ticks from the references, so the checked box shows that the
        // first OK reached the model.
        DialogAggregates dialog(folder());
        QVERIFY(boxOf(dialog, QStringLiteral("Average"))->isChecked());
        boxOf(dialog, QStringLiteral("Average"))->setChecked(false);
        dialog.accept();
    }
    QCOMPARE(organized(), before);
    // The function itself stays, with its own references.
    QVERIFY(baseNode(2342));
    QCOMPARE(baseNode(2342)->typeDefinitionId(), ns0(StandardNodeIds::AggregateFunctionType));
}

void TestDialogAggregates::unchangedOkChangesNothing()
{
    {
        // Gives the folder one ticked function first, so that the unchanged OK has both kinds of
        // box to leave alone. The reference stays for later tests, which is why they take their
        // own baseline.
        DialogAggregates dialog(folder());
        boxOf(dialog, QStringLiteral("Minimum"))->setChecked(true);
        dialog.accept();
    }
    const AddressSpaceSnapshot snapshot = snapshotWholeAddressSpace();
    const QByteArray before = nodeSetExport(0);
    DialogAggregates dialog(folder());
    QVERIFY(boxOf(dialog, QStringLiteral("Minimum"))->isChecked());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(nodeSetExport(0), before);
    QCOMPARE(compareSnapshots(snapshot, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogAggregates::waysOut_data()
{
    ModalDriver::wayOutRows();
}

void TestDialogAggregates::waysOut()
{
    QFETCH(int, way);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    DialogAggregates dialog(folder());
    // Flips each box, so leaving the dialog by any of the listed ways would show in the snapshot
    // if it stored something.
    for (QCheckBox* box : dialog.checkBoxes())
        box->setChecked(!box->isChecked());
    // Has to exist before exec(), which blocks until the dialog closes. The ran() check proves
    // that the driver got its turn.
    ModalDriver driver(ModalDriver::leave(way));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(driver.ran());
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogAggregates::folderGoneBeforeOk()
{
    clearUserModel();
    RoDidiNode* own = TreeFixture::child(baseNode(StandardNodeIds::ObjectsFolder), RoDidiNode::Object, user(5701),
                                         QStringLiteral("AggregateFunctions"), StandardIds::organizes(),
                                         ns0(StandardNodeIds::FolderType));
    DialogAggregates dialog(own);
    boxOf(dialog, QStringLiteral("Count"))->setChecked(true);
    // The dialog is still open on this folder with a change pending. Its accept() has to notice
    // that the node is gone and end as Rejected instead of writing to it.
    delete own;
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Last: it takes the aggregate functions' type out of the address space.
void TestDialogAggregates::noAggregateFunctions()
{
    delete baseNode(StandardNodeIds::AggregateFunctionType);
    // Read after the type is deleted, so that whatever the deletion did to the folder is not
    // blamed on OK.
    const QStringList before = organized();
    DialogAggregates dialog(folder());
    QVERIFY(dialog.checkBoxes().isEmpty());
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(organized(), before);
}

void TestDialogAggregates::loops()
{
    // Nodes of a model-parent loop and of a type in a HasSubtype loop.
    buildModelParentLoop();
    buildSubtypeLoop();
    // One node from each kind of loop. Reaching the end of the pass is part of the check, because
    // a walk along parents or supertypes without a stop would never return.
    for (quint32 id : {5911u, 5903u}) {
        const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
        DialogAggregates dialog(userNode(id));
        QVERIFY(!dialog.checkBoxes().isEmpty());
        dialog.accept();
        QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
    }
}

QUORVELLE_TEST_MAIN(TestDialogAggregates)
#include "tst_dialogaggregates.moc"
