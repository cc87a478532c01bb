/*
 * Checks the tables that edit user, group and role names against the shared registries, where each
 * name stands under a number counted from 1. Registries and settings outlive a test, so init()
 * refills both. The mode in the settings decides between two tables and one, and is written before
 * a dialog is built. The tests then type into cells, accept or reject, and compare names, numbers
 * and deletion signals.
 */
#include "dialogs/dialognodeaccessinfonames.h"

#include "core/model/usermanagerment.h"
#include "core/values/settingsaccessors.h"
#include "modaldriver.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>

namespace {

// Empties the registry before adding, so the numbers follow the order of the list: anna 1, ben 2,
// carl 3. applied() relies on this.
void setNames(UserManagerment* registry, const QStringList& names)
{
    for (const QString& name : registry->names())
        registry->remove(name);
    for (const QString& name : names)
        registry->add(name);
}

// The table's rows: a cell's text, "<none>" for a row without a cell.
QStringList rows(const QTableWidget* table)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(table->item(row, 0) ? table->item(row, 0)->text() : QStringLiteral("<none>"));
    return texts;
}

// A row beyond the table is first made as typing into the last one would.
void type(QTableWidget* table, int row, const QString& text)
{
    // Asking for row 3 in a table of four rows adds nothing, while row 5 in a table of five adds
    // one.
    while (table->rowCount() <= row)
        table->insertRow(table->rowCount());
    // A trailing row has no item yet, so one is created and handed over to the table. Both
    // branches make the table signal a change, just as typing would, and the dialog can react at
    // once.
    if (QTableWidgetItem* item = table->item(row, 0))
        item->setText(text);
    else
        table->setItem(row, 0, new QTableWidgetItem(text));
}

// Users come at index 0 and groups at index 1, as form() checks; the other tests rely on that
// order. Hidden tables are included.
QList<QTableWidget*> tablesOf(const QDialog& dialog)
{
    return dialog.findChildren<QTableWidget*>();
}

} // namespace

// The names behind the numbers of access information: edited in tables,
// applied by number on OK, refused while a table repeats a name.
class TestDialogNodeAccessInfoNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UserSettingsFile::isolate()); }

    void init()
    {
        ProjectFixture::reset();
        // Mode 1 gives the two tables for users and groups; rolesMode() overwrites it with 0.
        UserSettingsFile::write("[NodeAccessInfo]\nMode=1\n");
        setNames(UserManagerment::users(), {"anna", "ben", "carl"});
        setNames(UserManagerment::groups(), {"operators", "admins"});
    }

    void form()
    {
        DialogNodeAccessInfoNames dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Users and Groups for NodeAccessInfo"));
        const QList<QTableWidget*> tables = tablesOf(dialog);
        QCOMPARE(tables.size(), 2);
        // Three names give four rows: the last one is the empty row for a new name and has no
        // item.
        QCOMPARE(rows(tables.at(0)), (QStringList{"anna", "ben", "carl", "<none>"}));
        QCOMPARE(rows(tables.at(1)), (QStringList{"operators", "admins", "<none>"}));
        QCOMPARE(tables.at(0)->horizontalHeaderItem(0)->text(), QStringLiteral("User Name"));
        QCOMPARE(tables.at(1)->horizontalHeaderItem(0)->text(), QStringLiteral("Group Name"));
        QVERIFY(tables.at(0)->isVisible() && tables.at(1)->isVisible());
    }

    void rolesMode()
    {
        UserSettingsFile::write("[NodeAccessInfo]\nMode=0\n");
        {
            // The scope ends this dialog before the registries and the settings are examined.
            DialogNodeAccessInfoNames dialog;
            dialog.show();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Roles for NodeAccessInfo"));
            QList<QTableWidget*> shown;
            // The search also returns tables that are not displayed in this mode, so they are
            // filtered by visibility, which in turn needs the show() above.
            for (QTableWidget* table : tablesOf(dialog)) {
                if (table->isVisible())
                    shown.append(table);
            }
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first()->horizontalHeaderItem(0)->text(), QStringLiteral("Role Name"));
            QStringList labels;
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label->isVisible())
                    labels.append(label->text());
            }
            QVERIFY(labels.isEmpty());
            type(shown.first(), 0, QStringLiteral("observers"));
            dialog.accept();
        }
        // Roles are kept in the groups registry: typing over row 0 renames "operators" there, and
        // the users stay as they were.
        QCOMPARE(UserManagerment::groups()->names(), (QStringList{"observers", "admins"}));
        QCOMPARE(UserManagerment::users()->names(), (QStringList{"anna", "ben", "carl"}));
        // The roles form stores its geometry under a key of its own; cancelled() checks the one
        // used for users and groups.
        QVERIFY(openUserSettings()->contains(QStringLiteral("DialogNodeAccessInfoRoles/Geometry")));
    }

    void trailingRow()
    {
        DialogNodeAccessInfoNames dialog;
        QTableWidget* users = tablesOf(dialog).at(0);
        // Row 3 is the empty last row. Filling it makes the dialog append another, so the table
        // grows from four rows to five.
        type(users, 3, QStringLiteral("dora"));
        QCOMPARE(rows(users), (QStringList{"anna", "ben", "carl", "dora", "<none>"}));
        // Above an empty row: no further row.
        type(users, 1, QStringLiteral("bert"));
        QCOMPARE(users->rowCount(), 5);
    }

    void applied_data()
    {
        QTest::addColumn<QStringList>("typed"); // one text per row; "<keep>" leaves a row
        QTest::addColumn<QStringList>("names");
        QTest::newRow("rename keeps the number") << QStringList{"<keep>", "bert"} << QStringList{"anna", "bert", "carl"};
        // Emptying row 0 removes anna, and the names behind it move up: ben becomes 1 and carl 2.
        QTest::newRow("emptied row removes") << QStringList{"", "<keep>"} << QStringList{"ben", "carl"};
        QTest::newRow("new names, an empty row skipped")
            << QStringList{"<keep>", "<keep>", "<keep>", "dora", "", "emil"} << QStringList{"anna", "ben", "carl",
                                                                                            "dora", "emil"};
        // Row 0 is already "ben" while row 1 still is, so the table repeats a name for a moment.
        // What counts is the state at OK, and the names then trade numbers.
        QTest::newRow("swap") << QStringList{"ben", "anna"} << QStringList{"ben", "anna", "carl"};
        // Number 1 takes the name "ben" while the old ben, number 2, is removed. Removal has to go
        // by number, since going by name could hit the renamed entry.
        QTest::newRow("renamed onto a removed name") << QStringList{"ben", ""} << QStringList{"ben", "carl"};
        QTest::newRow("rotate and remove") << QStringList{"carl", "anna", ""} << QStringList{"carl", "anna"};
    }

    void applied()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, names);
        QList<quint16> deleted;
        connect(UserManagerment::users(), &UserManagerment::userDeleted, this,
                [&deleted](quint16 number) { deleted.append(number); });
        {
            DialogNodeAccessInfoNames dialog;
            QTableWidget* users = tablesOf(dialog).at(0);
            for (int row = 0; row < typed.size(); ++row) {
                // Rows marked "<keep>", and rows beyond the end of the list, are left as the
                // dialog filled them.
                if (typed.at(row) != QLatin1String("<keep>"))
                    type(users, row, typed.at(row));
            }
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // The registry and this object both outlive the function, but the connected function holds
        // a reference to the local list, so the connection must end here.
        disconnect(UserManagerment::users(), nullptr, this, nullptr);
        QCOMPARE(UserManagerment::users()->names(), names);
        QCOMPARE(UserManagerment::groups()->names(), (QStringList{"operators", "admins"}));
        // Each name is found under its number.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(UserManagerment::users()->id(names.at(i)), quint16(i + 1));
        // Only emptied rows go, each by its own number.
        QList<quint16> emptied;
        // Builds the expected signals from the highest number down, because removing a lower one
        // first would shift those behind it. For "ben", "" this gives just number 2. The loop
        // covers the three starting rows alone: the empty row 4 among the new names never had a
        // number.
        for (int row = 2; row >= 0; --row) {
            if (row < typed.size() && typed.at(row).isEmpty())
                emptied.append(quint16(row + 1));
        }
        QCOMPARE(deleted, emptied);
    }

    void duplicatesRefused()
    {
        DialogNodeAccessInfoNames dialog;
        dialog.show();
        // The focus check further down needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTableWidget* users = tablesOf(dialog).at(0);
        type(users, 2, QStringLiteral("anna"));
        QCOMPARE(users->item(0, 0)->foreground().color(), QColor(Qt::red));
        QCOMPARE(users->item(2, 0)->foreground().color(), QColor(Qt::red));
        // An invalid value means that no colour was ever set on ben's row, not that it was set to
        // the normal one.
        QVERIFY(!users->item(1, 0)->data(Qt::ForegroundRole).isValid());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isVisible());
        // The refusal leads the user to the problem: the table gets the focus, and the first of
        // the repeated rows, row 0, becomes current.
        QCOMPARE(QApplication::focusWidget(), users);
        QCOMPARE(users->currentRow(), 0);
        QCOMPARE(UserManagerment::users()->names(), (QStringList{"anna", "ben", "carl"}));
        // Told apart again, the row is no longer marked and OK goes through.
        type(users, 2, QStringLiteral("cora"));
        // The mark is taken off by clearing the role, also on row 0, which was not itself edited.
        QVERIFY(!users->item(0, 0)->data(Qt::ForegroundRole).isValid());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(UserManagerment::users()->names(), (QStringList{"anna", "ben", "cora"}));
    }

    void cancelled()
    {
        {
            DialogNodeAccessInfoNames dialog;
            // Empties anna's row in one table and fills the trailing row of the other, so a
            // removal and an addition are both pending when the dialog is rejected.
            type(tablesOf(dialog).at(0), 0, QString());
            type(tablesOf(dialog).at(1), 2, QStringLiteral("guests"));
            // Created before exec(), which would otherwise block with nobody to end the dialog.
            ModalDriver driver(ModalDriver::reject());
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        }
        QCOMPARE(UserManagerment::users()->names(), (QStringList{"anna", "ben", "carl"}));
        QCOMPARE(UserManagerment::groups()->names(), (QStringList{"operators", "admins"}));
        // The geometry is stored on rejection as well, unlike the names.
        QVERIFY(openUserSettings()->contains(QStringLiteral("DialogNodeAccessInfoGroups/Geometry")));
    }
};

QUORVELLE_TEST_MAIN(TestDialogNodeAccessInfoNames)
#include "tst_dialognodeaccessinfonames.moc"
