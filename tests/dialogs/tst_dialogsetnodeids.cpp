/*
 * Types into the number fields of the default NodeId dialog, calls accept() and checks the outcome
 * in the dialog and in the static ProjectModel. Fields are addressed by row, and two parallel
 * lists tie a row to its node class number and its label. The start values and the modified mark
 * are shared state, so init() resets them before each test and data row. Refused input must leave
 * that state untouched, while accepted input writes all rows at once.
 */
#include "dialogs/dialogsetnodeids.h"

#include "project/projectmodel.h"
#include "projectfixture.h"
#include "testmain.h"
#include "widgets/values/dialogwidgetnumber.h"

#include <QApplication>
#include <QLabel>

namespace {

using Texts = QMap<int, QString>;

// Node classes of the rows, in row order.
const QList<int> Classes{8, 16, 1, 2, 4, 64, 32, 128};
// Parallel to Classes: row 5 is "DataTypes" with class 64, row 3 "Variables" with class 2. A
// change of row order has to be made in both lists and in the row numbers of the data tables.
const QStringList Labels{"ObjectTypes", "VariableTypes", "Objects", "Variables",
                         "Methods",     "DataTypes",     "ReferenceTypes", "Views"};

QList<DialogWidgetNumber*> fieldsOf(const QDialog& dialog)
{
    // The fields come in child order, which the tests take as row order; defaults() would fail on
    // its value list if the two parted.
    return dialog.findChildren<DialogWidgetNumber*>();
}

} // namespace

// The first identifiers of new nodes: the default table, the checks before
// OK, and the project's modified mark.
class TestDialogSetNodeIds : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ProjectFixture::reset();
        // Cleared after the reset, so that a set mark can only come from what the test does next.
        ProjectModel::setModified(false);
    }

    void defaults()
    {
        DialogSetNodeIds dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Default NodeIds"));
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            labels.append(label->text());
        // Compares every QLabel in the dialog, so an extra label would fail here even with the row
        // labels unchanged.
        QCOMPARE(labels, Labels);
        QStringList values;
        for (DialogWidgetNumber* field : fieldsOf(dialog))
            values.append(field->text());
        QCOMPARE(values, (QStringList{"1001", "2001", "5001", "6001", "7001", "3001", "4001", "8001"}));
    }

    void storedStartsShown()
    {
        // Class 2 stands at position 3 of Classes, hence field 3 below. The value is stored before
        // the dialog is built, which has to show it from the start.
        ProjectModel::setDefaultNodeId(2, 60000);
        DialogSetNodeIds dialog;
        QCOMPARE(fieldsOf(dialog).at(3)->text(), QStringLiteral("60000"));
    }

    // Rows given texts; the row that gets the focus, -1 when OK goes through.
    void refused_data()
    {
        QTest::addColumn<Texts>("typed");
        QTest::addColumn<int>("focus");
        QTest::newRow("letters in Methods and Objects") << Texts{{4, "abc"}, {2, "x"}} << 2;
        QTest::newRow("letters in Methods only") << Texts{{4, "abc"}} << 4;
        // With two bad fields the focus goes to the one checked first. Row 7 wins over row 4 here,
        // so the checks do not simply run down the rows. An empty text is refused too.
        QTest::newRow("Views before Methods") << Texts{{4, "abc"}, {7, ""}} << 7;
        // "1e3" reads as a number but is refused: only the focus on row 0 is asserted, not the
        // fate of "-5".
        QTest::newRow("ObjectTypes before Variables") << Texts{{3, "-5"}, {0, "1e3"}} << 0;
        // One more than the largest 32-bit int; the last row takes 2147483647 itself, so the limit
        // is inclusive.
        QTest::newRow("2147483648 refused") << Texts{{5, "2147483648"}} << 5;
        QTest::newRow("0 refused") << Texts{{6, "0"}} << 6;
        QTest::newRow("2147483647 taken") << Texts{{5, "2147483647"}} << -1;
    }

    void refused()
    {
        // The alias also keeps the comma of QMap<int, QString> out of the macro's argument list,
        // where it would split the type in two.
        QFETCH(Texts, typed);
        QFETCH(int, focus);
        DialogSetNodeIds dialog;
        dialog.show();
        // focusWidget() reports a field only while the application has an active window, so the
        // focus check below depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QList<DialogWidgetNumber*> fields = fieldsOf(dialog);
        for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
            fields.at(it.key())->setText(it.value());
        dialog.accept();
        if (focus >= 0) {
            // A new QDialog's result() is already 0, the value of Rejected, so this proves that
            // accept() did not go through, not that reject() was called.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(QApplication::focusWidget(), fields.at(focus));
            // One bad field blocks the whole write, the valid rows included.
            QVERIFY(ProjectModel::defaultNodeIds().isEmpty());
            QVERIFY(!ProjectModel::isModified());
            QCOMPARE(fields.at(focus)->palette().color(QPalette::Text), QColor(Qt::red));
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // Tied to the one passing row, which types into field 5, class 64. Another passing row
            // would need its own expected value.
            QCOMPARE(ProjectModel::defaultNodeIdStart(64), 2147483647);
        }
    }

    void accepted_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("modified");
        // "1001" is what row 0 shows by default, so the dialog writes its values without setting
        // the modified mark.
        QTest::newRow("unchanged") << 0 << "1001" << false;
        QTest::newRow("Variables changed") << 3 << "16001" << true;
    }

    void accepted()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, modified);
        DialogSetNodeIds dialog;
        // The dialog is never shown here; accept() checks and writes without a visible window.
        fieldsOf(dialog).at(row)->setText(typed);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // All eight are written, changed or not.
        const QMap<int, int> map = ProjectModel::defaultNodeIds();
        QCOMPARE(map.size(), 8);
        QCOMPARE(map.value(Classes.at(row)), typed.toInt());
        // Holds for both rows: one retypes 1001 in row 0, the other changes only row 3.
        QCOMPARE(map.value(8), 1001);
        QCOMPARE(ProjectModel::isModified(), modified);
    }
};

QUORVELLE_TEST_MAIN(TestDialogSetNodeIds)
#include "tst_dialogsetnodeids.moc"
