/*
 * Tests the editor for a node's access information by loading values with setNodeAccessInfo,
 * operating its boxes and choosers, and reading the result back with nodeAccessInfo. The mode
 * given to the constructor decides the form: 1 edits one user and one group, 0 edits two roles,
 * both kept in the group list. Values are built by accessInfo and compared as text from describe,
 * while rows are compared as sums of column numbers: 1 for the owner, 2 for the group, 4 for
 * others. Ids refer to the global name registers, which init refills before a test runs.
 */
#include "core/model/nodeaccessinfo.h"
#include "core/model/usermanagerment.h"
#include "testmain.h"
#include "tracecapture.h"
#include "widgets/fields/comboboxdisableitems.h"
#include "widgets/fields/dialogwidgetnodeaccessinfo.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

using Entries = QList<QPair<quint16, quint32>>;

// The pairs hold the id first and the mask second, whereas AssignedPermissions takes the mask
// first, hence the swapped arguments. Empty lists and a mask of 0 still give a value that is not
// null.
NodeAccessInfo accessInfo(const Entries& users, const Entries& groups, quint32 other, bool signing = false,
                          bool encryption = false)
{
    NodeAccessInfo info;
    QList<AssignedPermissions> userList;
    for (const auto& entry : users)
        userList.append(AssignedPermissions(entry.second, entry.first));
    QList<AssignedPermissions> groupList;
    for (const auto& entry : groups)
        groupList.append(AssignedPermissions(entry.second, entry.first));
    info.setUserPermissions(userList);
    info.setGroupPermissions(groupList);
    info.setOtherPermissions(Permissions(other));
    info.setSigningRequired(signing);
    info.setEncryptionRequired(encryption);
    return info;
}

// Every field, and whether the value is null, which equality leaves out.
QString describe(const NodeAccessInfo& info)
{
    if (info.isNull())
        return QStringLiteral("null");
    // Ids are decimal and masks hexadecimal, as in U[1:210a]. Entries keep their order, so a
    // comparison also fails when two roles change places.
    auto list = [](const QList<AssignedPermissions>& entries) {
        QStringList texts;
        for (const AssignedPermissions& entry : entries)
            texts.append(QStringLiteral("%1:%2").arg(entry.id()).arg(entry.permissions(), 0, 16));
        return texts.join(QLatin1Char(','));
    };
    return QStringLiteral("U[%1] G[%2] O%3%4%5")
        .arg(list(info.userPermissions()), list(info.groupPermissions()))
        .arg(info.otherPermissions().permissions(), 0, 16)
        .arg(info.signingRequired() ? QStringLiteral(" S") : QString(),
             info.encryptionRequired() ? QStringLiteral(" E") : QString());
}

QList<int> columnsOf(const DialogWidgetNodeAccessInfo& editor)
{
    QList<int> columns;
    for (const DialogWidgetNodeAccessInfoSinglePermission* row : editor.permissionRows())
        columns.append(row->checkedColumns());
    return columns;
}

// The chooser must be backed by a QStandardItemModel and the index must exist, because both
// pointers are used directly.
bool itemEnabled(const ComboBoxDisableItems* chooser, int index)
{
    const auto* model = qobject_cast<const QStandardItemModel*>(chooser->model());
    return model->item(index)->isEnabled();
}

// The row index of each permission bit.
int rowOf(quint32 bit)
{
    int row = 0;
    // The loop ends on an equal power of two, so the argument must have exactly one bit set. For
    // 0x100 it stops at row 8.
    while ((1u << row) != bit)
        ++row;
    return row;
}

} // namespace

class TestDialogWidgetNodeAccessInfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void form_data();
    void form();
    void loadStore_data();
    void loadStore();
    void effectiveMasksAfterOneClick();
    void readOnly_data();
    void readOnly();
    void specifyBox();
    void coupling_data();
    void coupling();
    void allBoxes_data();
    void allBoxes();
    void nodeClassLabels_data();
    void nodeClassLabels();
    void modifiedOncePerLoad();
    void rolesGreyEachOther();
    void deletedUser();
};

// The order of adding fixes the ids, which count from 1: 1 is alice or operators, 2 is bob or
// engineers, 3 is carol or auditors.
void TestDialogWidgetNodeAccessInfo::init()
{
    UserManagerment::deleteInstances();
    // The group register may start with the default roles.
    for (UserManagerment* names : {UserManagerment::users(), UserManagerment::groups()}) {
        // A mismatch returns from init, and Qt Test then does not run the test function, so no
        // test starts with leftover names that would shift the ids.
        for (const QString& name : names->names())
            QCOMPARE(names->remove(name), 0);
    }
    for (const char* name : {"alice", "bob", "carol"})
        UserManagerment::users()->add(QString::fromLatin1(name));
    for (const char* name : {"operators", "engineers", "auditors"})
        UserManagerment::groups()->add(QString::fromLatin1(name));
}

void TestDialogWidgetNodeAccessInfo::cleanupTestCase()
{
    UserManagerment::deleteInstances();
}

// With roles, both choosers draw on the group register; mode 1 takes the owner from the user
// register instead. Mode 7 is an unhandled number: its first chooser lists the groups without an
// entry for nobody, and the column headings read INVALID.
void TestDialogWidgetNodeAccessInfo::form_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("owners");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("headings");

    QTest::newRow("roles") << 0 << QStringList{"No Role", "operators", "engineers", "auditors"}
                           << QStringList{"No Role", "operators", "engineers", "auditors"}
                           << QStringList{"Roles", "Role1", "Role2"};
    QTest::newRow("users and groups") << 1 << QStringList{"No User", "alice", "bob", "carol"}
                                      << QStringList{"No Group", "operators", "engineers", "auditors"}
                                      << QStringList{"Users / Groups", "User", "Group"};
    QTest::newRow("unknown mode") << 7 << QStringList{"operators", "engineers", "auditors"}
                                  << QStringList{"No Group", "operators", "engineers", "auditors"}
                                  << QStringList{"Users / Groups", "INVALID", "INVALID"};
}

void TestDialogWidgetNodeAccessInfo::form()
{
    QFETCH(int, mode);
    DialogWidgetNodeAccessInfo editor(mode);
    auto items = [](const QComboBox* chooser) {
        QStringList texts;
        for (int i = 0; i < chooser->count(); ++i)
            texts.append(chooser->itemText(i));
        return texts;
    };
    QTEST(items(editor.ownerChooser()), "owners");
    QTEST(items(editor.groupChooser()), "groups");
    QStringList labels;
    // Headings are looked up among the texts of all child labels, so the check does not depend on
    // their place in the form.
    for (const QLabel* label : editor.findChildren<QLabel*>())
        labels.append(label->text());
    QFETCH(QStringList, headings);
    for (const QString& heading : headings)
        QVERIFY2(labels.contains(heading), qPrintable(heading));
    QCOMPARE(editor.encryptionBox()->text(), QStringLiteral("Encryption Required"));
    QCOMPARE(editor.signingBox()->text(), QStringLiteral("Signing Required"));
    QCOMPARE(editor.permissionRows().size(), 11);
    // A new editor holds no access information and lets only the box be used.
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("null"));
    QVERIFY(!editor.specifyBox()->isChecked());
    QVERIFY(editor.specifyBox()->isEnabled());
    QVERIFY(!editor.ownerChooser()->isEnabled());
    QVERIFY(!editor.permissionRows().first()->otherBox()->isEnabled());
}

// An edit writes effective masks and drops entries of id 0. The eleven rows cover the bits up to
// 0x400; higher bits have no box and must survive the edit all the same.
void TestDialogWidgetNodeAccessInfo::loadStore_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<NodeAccessInfo>("loaded");
    QTest::addColumn<QString>("edited"); // stored after an edit that changes nothing shown

    QTest::newRow("mode 1 null") << 1 << NodeAccessInfo() << "null";
    QTest::newRow("mode 1 others above 1024")
        << 1 << accessInfo({}, {}, 0x1100) << "U[] G[] O1100";
    // User 1 gets 0x2002 plus 0x8 from the group and 0x100 from others, which makes 0x210a. Group
    // 2 gets 0x10008 plus 0x100, which makes 0x10108. The group's 0x10000 has no row, so it is not
    // passed on to the user.
    QTest::newRow("mode 1 masks not effective, both flags")
        << 1 << accessInfo({{1, 0x2002}}, {{2, 0x10008}}, 0x100, true, true) << "U[1:210a] G[2:10108] O100 S E";
    QTest::newRow("mode 1 group only") << 1 << accessInfo({}, {{3, 0x1}}, 0) << "U[] G[3:1] O0";
    QTest::newRow("mode 1 nobody's entries") << 1 << accessInfo({{0, 0x4}}, {{0, 0x8}}, 0x2) << "U[] G[] O2";
    QTest::newRow("mode 0 null") << 0 << NodeAccessInfo() << "null";
    // Roles inherit from others but not from each other: role 1 becomes 0x4004 | 0x8 = 0x400c, and
    // role 2 becomes 0x1 | 0x8 = 0x9.
    QTest::newRow("mode 0 two roles, above 1024")
        << 0 << accessInfo({}, {{1, 0x4004}, {2, 0x1}}, 0x8, true) << "U[] G[1:400c,2:9] O8 S";
    QTest::newRow("mode 0 one role") << 0 << accessInfo({}, {{2, 0x20}}, 0, false, true) << "U[] G[2:20] O0 E";
    QTest::newRow("mode 0 every bit for others")
        << 0 << accessInfo({}, {}, 0xFFFFFFFF) << "U[] G[] Offffffff";
}

// Reads the value back before and after an edit. Before it, the loaded masks must return even if
// they are not effective; after it, the value is put together from the form.
void TestDialogWidgetNodeAccessInfo::loadStore()
{
    QFETCH(int, mode);
    QFETCH(NodeAccessInfo, loaded);
    DialogWidgetNodeAccessInfo editor(mode);
    QSignalSpy modified(&editor, &DialogWidgetNodeAccessInfo::modified);
    editor.setNodeAccessInfo(loaded);
    QVERIFY(modified.isEmpty());
    QVERIFY(!editor.isReadOnly());

    // Unedited, the value comes back as it was loaded, bit for bit.
    QCOMPARE(describe(editor.nodeAccessInfo()), describe(loaded));

    // An edit stores what the form shows, plus what it could not show.
    if (loaded.isNull()) {
        // With a null value the rest of the form is disabled, so this box is the one to edit with.
        // Two clicks lead back to the loaded state but still count as an edit.
        editor.specifyBox()->click();
        editor.specifyBox()->click();
    } else {
        editor.signingBox()->click();
        editor.signingBox()->click();
    }
    QCOMPARE(modified.size(), 1);
    QTEST(describe(editor.nodeAccessInfo()), "edited");
}

// A right of others also holds for the group and the owner, and a right of the group also holds
// for the owner. Masks with one bit each therefore show up as 1, 3 and 7 in their rows.
void TestDialogWidgetNodeAccessInfo::effectiveMasksAfterOneClick()
{
    DialogWidgetNodeAccessInfo editor(1);
    editor.setNodeAccessInfo(accessInfo({{1, Permissions::Readable}}, {{2, Permissions::Browseable}}, Permissions::Events));
    const int read = rowOf(Permissions::Readable);
    const int browse = rowOf(Permissions::Browseable);
    const int events = rowOf(Permissions::Events);
    QList<int> expected(11, 0);
    expected[read] = 1;
    expected[browse] = 3;
    expected[events] = 7;
    QCOMPARE(columnsOf(editor), expected);
    QCOMPARE(editor.ownerChooser()->currentText(), QStringLiteral("alice"));
    QCOMPARE(editor.groupChooser()->currentText(), QStringLiteral("engineers"));

    // This click touches no permission, yet the effective masks are now stored: 0x2 | 0x8 | 0x100
    // = 0x10a for the owner and 0x8 | 0x100 = 0x108 for the group.
    editor.signingBox()->click();
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("U[1:10a] G[2:108] O100 S"));
}

// These values do not fit the form of their mode. Mode 1 takes at most one user and one group,
// mode 0 at most two roles and no user, and the ids must be known to the registers, which end at
// 3.
void TestDialogWidgetNodeAccessInfo::readOnly_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<NodeAccessInfo>("loaded");
    QTest::addColumn<QString>("line");

    const QString roles = QStringLiteral("Cannot edit NodeAccessInfo in specified mode. Editing not possible.");
    QTest::newRow("two users") << 1 << accessInfo({{1, 2}, {2, 4}}, {{1, 8}}, 0)
                               << "NodeAccessInfo has multiple users. Editing not possible.";
    // Both lists have two entries, but one message is expected, so the group count takes
    // precedence over the user count.
    QTest::newRow("two groups") << 1 << accessInfo({{1, 2}, {2, 4}}, {{1, 8}, {2, 8}}, 0, true)
                                << "NodeAccessInfo has multiple groups. Editing not possible.";
    QTest::newRow("three roles") << 0 << accessInfo({}, {{1, 1}, {2, 2}, {3, 4}}, 0) << roles;
    QTest::newRow("a user in mode 0") << 0 << accessInfo({{1, 1}}, {}, 0) << roles;
    QTest::newRow("unknown user") << 1 << accessInfo({{9, 0x1002}}, {{1, 1}}, 0)
                                  << "NodeAccessInfo names the unknown user 9. Editing not possible.";
    QTest::newRow("unknown group") << 1 << accessInfo({{1, 1}}, {{4, 1}}, 0)
                                   << "NodeAccessInfo names the unknown group 4. Editing not possible.";
    QTest::newRow("unknown role") << 0 << accessInfo({}, {{1, 1}, {4, 1}}, 0)
                                  << "NodeAccessInfo names the unknown role 4. Editing not possible.";
    // A single known group, which mode 1 would accept, already makes the value read-only in mode
    // 5.
    QTest::newRow("owner in a mode without owners") << 5 << accessInfo({}, {{1, 1}}, 0) << roles;
}

// A value that cannot be edited disables the form but is still handed back unchanged, so loading
// and storing it loses nothing.
void TestDialogWidgetNodeAccessInfo::readOnly()
{
    QFETCH(int, mode);
    QFETCH(NodeAccessInfo, loaded);
    QFETCH(QString, line);
    DialogWidgetNodeAccessInfo editor(mode);
    // The capture starts after the editor is built, so it holds just what the load reports.
    TraceCapture trace;
    editor.setNodeAccessInfo(loaded);
    QCOMPARE(trace.entries(), (QList<TraceCapture::Line>{{line + QLatin1Char('\n'), 1}}));
    QVERIFY(editor.isReadOnly());
    QVERIFY(!editor.specifyBox()->isEnabled());
    QVERIFY(!editor.signingBox()->isEnabled());
    QVERIFY(!editor.ownerChooser()->isEnabled());
    for (const DialogWidgetNodeAccessInfoSinglePermission* row : editor.permissionRows())
        QVERIFY(!row->otherBox()->isEnabled() && !row->ownerBox()->isEnabled() && !row->groupBox()->isEnabled());
    QCOMPARE(describe(editor.nodeAccessInfo()), describe(loaded));

    // Only the next load leaves the state, quietly.
    trace.clear();
    editor.setNodeAccessInfo(accessInfo({}, {}, 1));
    QVERIFY(trace.entries().isEmpty());
    QVERIFY(!editor.isReadOnly());
    QVERIFY(editor.specifyBox()->isEnabled());
    QVERIFY(editor.permissionRows().first()->otherBox()->isEnabled());
}

// Ticking the box turns null into a real value and frees the column for others. The owner and
// group columns stay disabled until their chooser names somebody.
void TestDialogWidgetNodeAccessInfo::specifyBox()
{
    DialogWidgetNodeAccessInfo editor(1);
    editor.specifyBox()->click();
    const DialogWidgetNodeAccessInfoSinglePermission* row = editor.permissionRows().first();
    QVERIFY(row->otherBox()->isEnabled());
    QVERIFY(!row->ownerBox()->isEnabled());
    QVERIFY(!row->groupBox()->isEnabled());
    QVERIFY(editor.allOtherBox()->isEnabled());
    QVERIFY(!editor.allOwnerBox()->isEnabled());
    QVERIFY(editor.signingBox()->isEnabled());
    QVERIFY(editor.ownerChooser()->isEnabled());
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("U[] G[] O0"));

    // Row 1 is bit 0x2. It is ticked for others while nobody is chosen, and it applies to bob as
    // soon as he is, hence U[2:2].
    editor.permissionRows().at(1)->otherBox()->click();
    editor.ownerChooser()->setCurrentIndex(2);
    QVERIFY(row->ownerBox()->isEnabled());
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("U[2:2] G[] O2"));

    // Unticking gives null but leaves the choices in the form, so ticking again brings bob and his
    // mask back.
    editor.specifyBox()->click();
    QVERIFY(!row->ownerBox()->isEnabled());
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("null"));
    editor.specifyBox()->click();
    QVERIFY(row->ownerBox()->isEnabled());
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("U[2:2] G[] O2"));
}

// In mode 1 others imply the group, and the group implies the owner. Ticking a column ticks those
// it implies, and unticking it unticks those that imply it. In mode 0 the two roles are
// independent, while others still imply both.
void TestDialogWidgetNodeAccessInfo::coupling_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("clicked"); // the column whose box is clicked
    QTest::addColumn<int>("columns");

    const int owner = 1;
    const int group = 2;
    const int other = 4;
    QTest::newRow("mode 1 owner off") << 1 << 7 << owner << 0;
    QTest::newRow("mode 1 owner on") << 1 << 0 << owner << 1;
    QTest::newRow("mode 1 group on") << 1 << 0 << group << 3;
    QTest::newRow("mode 1 group off") << 1 << 7 << group << 1;
    QTest::newRow("mode 1 other on") << 1 << 0 << other << 7;
    QTest::newRow("mode 1 other off") << 1 << 7 << other << 3;
    // Others would give role 1 its right back, so they are unticked with it and role 2 stays: 7 -
    // 1 - 4 = 2.
    QTest::newRow("mode 0 role1 off") << 0 << 7 << owner << 2;
    QTest::newRow("mode 0 role2 off") << 0 << 7 << group << 1;
    QTest::newRow("mode 0 role2 on") << 0 << 0 << group << 2;
    QTest::newRow("mode 0 other on") << 0 << 0 << other << 7;
    QTest::newRow("mode 0 other off") << 0 << 7 << other << 3;
}

void TestDialogWidgetNodeAccessInfo::coupling()
{
    QFETCH(int, mode);
    QFETCH(int, start);
    QFETCH(int, clicked);
    DialogWidgetNodeAccessInfo editor(mode);
    const Entries owner{{1, 0}};
    const Entries group{{2, 0}};
    // Entries with mask 0 fill both choosers without ticking anything. With nobody chosen the
    // owner and group boxes would be disabled, and click() has no effect on a disabled box.
    editor.setNodeAccessInfo(mode == 1 ? accessInfo(owner, group, 0) : accessInfo({}, {{1, 0}, {2, 0}}, 0));
    DialogWidgetNodeAccessInfoSinglePermission* row = editor.permissionRows().at(3);
    row->setCheckedColumns(start);
    QCheckBox* box = clicked == 1 ? row->ownerBox() : clicked == 2 ? row->groupBox() : row->otherBox();
    QVERIFY(box->isEnabled());
    box->click();
    QTEST(row->checkedColumns(), "columns");
}

// A click on an unticked or partly ticked "all" box sets its column in the eleven rows, and a
// click on a ticked one clears it. The coupling of the mode applies as well: from 7, clearing the
// group in mode 1 leaves 1, and clearing role 1 in mode 0 leaves 2.
void TestDialogWidgetNodeAccessInfo::allBoxes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("first"); // columns of the first row
    QTest::addColumn<int>("rest");  // columns of the other ten
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("before"); // Qt::CheckState of the clicked box
    QTest::addColumn<int>("columns"); // of every row afterwards

    QTest::newRow("mode 1 owner partly, checked") << 1 << 1 << 0 << 1 << int(Qt::PartiallyChecked) << 1;
    QTest::newRow("mode 1 owner unchecked") << 1 << 7 << 7 << 1 << int(Qt::Checked) << 0;
    QTest::newRow("mode 1 group partly, checked") << 1 << 3 << 0 << 2 << int(Qt::PartiallyChecked) << 3;
    QTest::newRow("mode 1 group unchecked") << 1 << 7 << 7 << 2 << int(Qt::Checked) << 1;
    QTest::newRow("mode 0 role1 unchecked") << 0 << 7 << 7 << 1 << int(Qt::Checked) << 2;
    QTest::newRow("mode 0 role2 partly, checked") << 0 << 2 << 0 << 2 << int(Qt::PartiallyChecked) << 2;
    QTest::newRow("other partly, checked") << 1 << 7 << 0 << 4 << int(Qt::PartiallyChecked) << 7;
    QTest::newRow("other none, checked") << 0 << 0 << 0 << 4 << int(Qt::Unchecked) << 7;
    QTest::newRow("other unchecked") << 1 << 7 << 7 << 4 << int(Qt::Checked) << 3;
}

void TestDialogWidgetNodeAccessInfo::allBoxes()
{
    QFETCH(int, mode);
    QFETCH(int, first);
    QFETCH(int, rest);
    QFETCH(int, clicked);
    DialogWidgetNodeAccessInfo editor(mode);
    // Loaded through the value, so the "all" boxes show the loaded rows.
    NodeAccessInfo loaded;
    // Collects one column of the wanted grid into a permission mask. With first 3 and rest 0,
    // columns 1 and 2 give 0x1 and column 4 gives 0; with 7 in all rows, each column gives 0x7ff.
    auto mask = [&](int column) {
        quint32 bits = 0;
        for (int i = 0; i < 11; ++i) {
            if (((i == 0 ? first : rest) & column) != 0)
                bits |= 1u << i;
        }
        return bits;
    };
    if (mode == 1)
        loaded = accessInfo({{1, mask(1)}}, {{2, mask(2)}}, mask(4));
    else
        loaded = accessInfo({}, {{1, mask(1)}, {2, mask(2)}}, mask(4));
    editor.setNodeAccessInfo(loaded);
    QList<int> expectedStart(11, rest);
    expectedStart[0] = first;
    QCOMPARE(columnsOf(editor), expectedStart);

    QCheckBox* box = clicked == 1 ? editor.allOwnerBox() : clicked == 2 ? editor.allGroupBox() : editor.allOtherBox();
    QTEST(int(box->checkState()), "before");
    // The box may be tristate just while it is partly ticked. Otherwise a click on an unticked box
    // would lead to the partly ticked state instead of the ticked one.
    QCOMPARE(box->isTristate(), box->checkState() == Qt::PartiallyChecked);
    QSignalSpy modified(&editor, &DialogWidgetNodeAccessInfo::modified);
    box->click();
    QFETCH(int, columns);
    QCOMPARE(columnsOf(editor), QList<int>(11, columns));
    // Up to eleven rows change, but it was one click, so one signal is expected.
    QCOMPARE(modified.size(), 1);
    // Every "all" box follows the rows, and none is left partly checked.
    const QList<QCheckBox*> all{editor.allOwnerBox(), editor.allGroupBox(), editor.allOtherBox()};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(all.at(i)->checkState(), (columns & (1 << i)) ? Qt::Checked : Qt::Unchecked);
        QVERIFY(!all.at(i)->isTristate());
    }
}

// Parentheses mark permissions that do not apply to the node class, given here by its number. All
// eight are marked for an ObjectType, while a Method leaves Executable plain.
void TestDialogWidgetNodeAccessInfo::nodeClassLabels_data()
{
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("ObjectType") << 8
                                << QStringList{"(Read)", "(Write)", "(Read History)", "(Insert History)",
                                               "(Modify History)", "(Delete History)", "(Subscribe Events)",
                                               "(Executable)"};
    QTest::newRow("Variable") << 2
                              << QStringList{"Read", "Write", "Read History", "Insert History", "Modify History",
                                             "Delete History", "(Subscribe Events)", "(Executable)"};
    QTest::newRow("Method") << 4
                            << QStringList{"(Read)", "(Write)", "(Read History)", "(Insert History)",
                                           "(Modify History)", "(Delete History)", "(Subscribe Events)",
                                           "Executable"};
    QTest::newRow("Object") << 1
                            << QStringList{"(Read)", "(Write)", "Read History", "Insert History", "Modify History",
                                           "Delete History", "Subscribe Events", "(Executable)"};
}

void TestDialogWidgetNodeAccessInfo::nodeClassLabels()
{
    QFETCH(int, nodeClass);
    DialogWidgetNodeAccessInfo editor(1);
    editor.setNodeAccessInfo(accessInfo({}, {}, 0));
    editor.setNodeClass(nodeClass);
    QStringList labels;
    for (const QLabel* label : editor.classLabels())
        labels.append(label->text());
    QTEST(labels, "labels");
    // A parenthesised row is still edited and stored.
    editor.permissionRows().at(rowOf(Permissions::Execute))->otherBox()->click();
    // Execute is row 9, so 0x200 is stored whatever the class. Nobody is chosen, so no user or
    // group entry is written.
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("U[] G[] O200"));
}

// The signal tells that a loaded value has become edited, not that one more edit was made. Loading
// sends nothing but arms the signal again, also when the loaded value is null.
void TestDialogWidgetNodeAccessInfo::modifiedOncePerLoad()
{
    DialogWidgetNodeAccessInfo editor(1);
    QSignalSpy modified(&editor, &DialogWidgetNodeAccessInfo::modified);
    editor.setNodeAccessInfo(accessInfo({{1, 1}}, {{1, 1}}, 0));
    editor.permissionRows().at(2)->otherBox()->click();
    editor.encryptionBox()->click();
    editor.groupChooser()->setCurrentIndex(3);
    editor.allOtherBox()->click();
    QCOMPARE(modified.size(), 1);
    editor.setNodeAccessInfo(accessInfo({{1, 1}}, {{1, 1}}, 0));
    editor.setNodeAccessInfo(NodeAccessInfo());
    QCOMPARE(modified.size(), 1);
    editor.specifyBox()->click();
    QCOMPARE(modified.size(), 2);
}

// "No Role" takes index 0, so index and id agree in these choosers. A role chosen in one is
// disabled in the other, which keeps one role from being named twice.
void TestDialogWidgetNodeAccessInfo::rolesGreyEachOther()
{
    DialogWidgetNodeAccessInfo editor(0);
    editor.setNodeAccessInfo(accessInfo({}, {{1, 2}, {3, 4}}, 0));
    QCOMPARE(editor.ownerChooser()->currentText(), QStringLiteral("operators"));
    QCOMPARE(editor.groupChooser()->currentText(), QStringLiteral("auditors"));
    QVERIFY(!itemEnabled(editor.groupChooser(), 1));
    QVERIFY(!itemEnabled(editor.ownerChooser(), 3));
    QVERIFY(itemEnabled(editor.ownerChooser(), 2));

    editor.ownerChooser()->setCurrentIndex(0);
    QVERIFY(itemEnabled(editor.groupChooser(), 1));
    // The role set back to "No Role" is left out; the other keeps its place.
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("U[] G[3:4] O0"));

    // A new role keeps the greying of both choosers.
    UserManagerment::groups()->add(QStringLiteral("guests"));
    QCOMPARE(editor.groupChooser()->count(), 5);
    // guests came into the list later, while auditors was chosen before the list grew. Both must
    // be grey in the opposite chooser, so refilling must not lose the earlier choice.
    editor.ownerChooser()->setCurrentIndex(4);
    QVERIFY(!itemEnabled(editor.groupChooser(), 4));
    QVERIFY(!itemEnabled(editor.ownerChooser(), 3));
}

// Ids follow the position in the register, so removing a name shifts those behind it. The editor
// must follow the name rather than the number.
void TestDialogWidgetNodeAccessInfo::deletedUser()
{
    DialogWidgetNodeAccessInfo editor(1);
    editor.setNodeAccessInfo(accessInfo({{2, 0x1002}}, {}, 0));
    QCOMPARE(editor.ownerChooser()->currentText(), QStringLiteral("bob"));
    QSignalSpy modified(&editor, &DialogWidgetNodeAccessInfo::modified);

    // Another user goes: bob stays chosen at his new place.
    QCOMPARE(UserManagerment::users()->remove(QStringLiteral("alice")), 0);
    QCOMPARE(editor.ownerChooser()->currentText(), QStringLiteral("bob"));
    QCOMPARE(editor.ownerChooser()->currentIndex(), 1);
    // The id to store went from 2 to 1, so the removal counts as an edit. Bit 0x1000, which has no
    // row, moves along with bob.
    QCOMPARE(modified.size(), 1);
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("U[1:1002] G[] O0"));

    // The chosen user goes: "No User".
    QCOMPARE(UserManagerment::users()->remove(QStringLiteral("bob")), 0);
    QCOMPARE(editor.ownerChooser()->currentText(), QStringLiteral("No User"));
    // Without an owner the column is disabled, and bob's whole mask goes with him, including the
    // bit that had no box.
    QVERIFY(!editor.permissionRows().first()->ownerBox()->isEnabled());
    QCOMPARE(describe(editor.nodeAccessInfo()), QStringLiteral("U[] G[] O0"));
}

QUORVELLE_TEST_MAIN(TestDialogWidgetNodeAccessInfo)
#include "tst_dialogwidgetnodeaccessinfo.moc"
