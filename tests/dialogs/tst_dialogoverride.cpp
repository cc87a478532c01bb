// The override dialog over DI's DeviceType, a user type without declarations
// and the subtype loop: one row per BrowseName, own declarations first, the
// overridden ones checked, and what OK hands back.

#include "addressspacecomparison.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogoverride.h"
#include "instancedialogsfixture.h"
#include "modaldriver.h"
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

// The name label of each row, in row order.
QStringList rowNames(const DialogOverride& dialog)
{
    // The boxes come from the dialog in row order, but the names are only in its grid. Each box's
    // cell is looked up and the label read from column 1 of the same row. This needs the grid to
    // be the first item of the dialog's layout.
    QStringList names;
    for (QCheckBox* box : dialog.checkBoxes()) {
        auto* grid = static_cast<QGridLayout*>(dialog.layout()->itemAt(0)->layout());
        int row = 0;
        int column = 0;
        int span = 0;
        // Both spans go into one variable, as neither is used.
        grid->getItemPosition(grid->indexOf(box), &row, &column, &span, &span);
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 1)->widget());
        names.append(label ? label->text() : QStringLiteral("?"));
    }
    return names;
}

// Short ids instead of pointers, so that a failed comparison prints something readable.
QStringList ids(const QList<RoDidiNode*>& nodes)
{
    QStringList result;
    for (const RoDidiNode* node : nodes)
        result.append(node->nodeId().toShortString());
    return result;
}

QCheckBox* boxOf(const DialogOverride& dialog, const QString& name)
{
    // Relies on rowNames() having one entry for each box in the same order. An unknown name gives
    // null.
    const int at = int(rowNames(dialog).indexOf(name));
    return at < 0 ? nullptr : dialog.checkBoxes().at(at);
}

} // namespace

// The models are loaded once and shared. Tests that need their own types clear the user model
// first, while the others only read DeviceType from DI.
class TestDialogOverride : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void rowsOfDeviceType();
    void checkedRows();
    void noDeclarations();
    void subtypeLoop();
    void waysOut();
    void declarationGoneBeforeOk();
};

void TestDialogOverride::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestDialogOverride::form()
{
    DialogOverride dialog(diNode(1002), {});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Override Instance Declarations"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.okButton()->text(), QStringLiteral("&Ok"));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    QVERIFY(!dialog.okButton()->isDefault());
    // BrowseNames such as <CPIdentifier> look like markup. With automatic detection a label might
    // treat them as tags and show nothing, so the format has to be plain text.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestDialogOverride::rowsOfDeviceType()
{
    DialogOverride dialog(diNode(1002), {});
    const QStringList names = rowNames(dialog);
    // DeviceType's own first: its SerialNumber, the Mandatory redefinition,
    // is the only one.
    QCOMPARE(names.count(QStringLiteral("SerialNumber")), 1);
    QCOMPARE(names.count(QStringLiteral("Manufacturer")), 1);
    QCOMPARE(names.first(), QStringLiteral("<CPIdentifier>"));
    // One name stands for each level of the type hierarchy, so the two checks together fix the
    // order from the type itself up through its supertypes.
    QVERIFY(names.indexOf(QStringLiteral("DeviceHealth")) < names.indexOf(QStringLiteral("AssetId")));
    QVERIFY(names.indexOf(QStringLiteral("AssetId")) < names.indexOf(QStringLiteral("Lock")));
    // With every box checked, the result must have as many nodes as there are rows, so no row is
    // left without its declaration.
    for (QCheckBox* box : dialog.checkBoxes())
        box->setChecked(true);
    dialog.accept();
    const QList<RoDidiNode*> checked = dialog.checkedDeclarations();
    QCOMPARE(checked.size(), names.size());
    QVERIFY(ids(checked).contains(di(6001).toShortString()));
    QVERIFY(!ids(checked).contains(di(15095).toShortString()));
    // ComponentType's own, TopologyElementType's and the <CPIdentifier>
    // placeholder are among them.
    QVERIFY(ids(checked).contains(di(15098).toShortString()));
    QVERIFY(names.contains(QStringLiteral("<GroupIdentifier>")));
    QVERIFY(names.contains(QStringLiteral("<CPIdentifier>")));
}

void TestDialogOverride::checkedRows()
{
    const UaQualifiedName serial(QStringLiteral("SerialNumber"), diNamespace());
    const UaQualifiedName lock(QStringLiteral("Lock"), diNamespace());
    // Only the whole qualified name counts.
    const UaQualifiedName otherModel(QStringLiteral("Model"), userNamespace());
    DialogOverride dialog(diNode(1002), {serial, lock, otherModel});
    QVERIFY(boxOf(dialog, QStringLiteral("SerialNumber"))->isChecked());
    QVERIFY(boxOf(dialog, QStringLiteral("Lock"))->isChecked());
    QVERIFY(!boxOf(dialog, QStringLiteral("Model"))->isChecked());
    // The names passed in are already checked and are reported before OK: 6001 is SerialNumber and
    // 6161 is Lock.
    QCOMPARE(ids(dialog.checkedDeclarations()), QStringList({di(6001).toShortString(), di(6161).toShortString()}));
    boxOf(dialog, QStringLiteral("Lock"))->setChecked(false);
    boxOf(dialog, QStringLiteral("ProductCode"))->setChecked(true);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The result follows the rows and not the order of the clicks: ProductCode, 15101, was checked
    // last but stands first.
    QCOMPARE(ids(dialog.checkedDeclarations()), QStringList({di(15101).toShortString(), di(6001).toShortString()}));
}

void TestDialogOverride::noDeclarations()
{
    clearUserModel();
    // A type with no declarations of its own, directly below BaseObjectType, so there is nothing
    // to inherit either. The dialog must still open and accept with an empty list.
    RoDidiNode* bare = TreeFixture::node(RoDidiNode::ObjectType, user(1601), QStringLiteral("BareType"));
    TreeFixture::subtype(ns0(StandardNodeIds::BaseObjectType), bare);
    DialogOverride dialog(bare, {});
    QVERIFY(dialog.checkBoxes().isEmpty());
    dialog.accept();
    QVERIFY(dialog.checkedDeclarations().isEmpty());
}

void TestDialogOverride::subtypeLoop()
{
    clearUserModel();
    buildSubtypeLoop();
    // The supertypes of this type lead back to it. The walk has to end, and each declaration may
    // appear only once, so just two rows are expected.
    DialogOverride dialog(userNode(1901), {UaQualifiedName(QStringLiteral("Beta"), userNamespace())});
    QCOMPARE(rowNames(dialog), QStringList({"Alpha", "Beta"}));
    QCOMPARE(ids(dialog.checkedDeclarations()), QStringList({user(5902).toShortString()}));
}

void TestDialogOverride::waysOut()
{
    // Taken once before the loop, so a change made by any of the three ways of leaving shows up in
    // the comparison at the end.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    for (int way = 0; way < 3; ++way) {
        DialogOverride dialog(diNode(1002), {});
        // A checked box makes sure there is a choice to drop when the dialog is left.
        dialog.checkBoxes().first()->setChecked(true);
        ModalDriver driver(ModalDriver::leave(way));
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(driver.ran());
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestDialogOverride::declarationGoneBeforeOk()
{
    clearUserModel();
    buildSubtypeLoop();
    DialogOverride dialog(userNode(1901), {UaQualifiedName(QStringLiteral("Alpha"), userNamespace()),
                                           UaQualifiedName(QStringLiteral("Beta"), userNamespace())});
    // Deletes the declaration of Alpha while its row is still checked. The result must leave it
    // out and hand back only Beta, 5902, since a pointer to the deleted node would be read by
    // ids().
    delete userNode(5901);
    dialog.accept();
    QCOMPARE(ids(dialog.checkedDeclarations()), QStringList({user(5902).toShortString()}));
}

QUORVELLE_TEST_MAIN(TestDialogOverride)
#include "tst_dialogoverride.moc"
