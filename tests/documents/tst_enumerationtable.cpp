/*
 * Tests the enumeration and option-set tables at model level, with text typed through the cell
 * editors as in a view. Table wraps a model and offers typing, icon clicks and copying, and reads
 * back names and values of all rows. The model always ends in an empty trailing row that already
 * carries the next value; typing a name there makes it a real row and adds a new trailing one.
 * Expected lists therefore hold one entry more than there are real rows. Ascending and Mask derive
 * the values from the row position, while Gaps keeps the value of each row.
 */
#include "documents/enumerateddatatypemodel.h"
#include "views/abstractnodedelegate.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "delegatetable.h"
#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace {

// Also takes an OptionSetModel, which can be used wherever the enumeration model is expected.
struct Table : DelegateTable<EnumeratedDataTypeModel>
{
    using DelegateTable::DelegateTable;
    void addNames(const QStringList& names)
    {
        // The row number is worked out anew for each name, because each one typed adds a trailing
        // row: the first goes to row 0, the second to row 1.
        for (const QString& name : names)
            type(model->childCount() - 1, 0, name);
    }
    QList<qint64> values() const
    {
        QList<qint64> result;
        for (const EnumeratedDataTypeModelNode* row : model->rows())
            result.append(row->value());
        return result;
    }
    QStringList names() const
    {
        QStringList result;
        for (const EnumeratedDataTypeModelNode* row : model->rows())
            result.append(row->name());
        return result;
    }
    // Does what a click on an icon cell does. A disabled cell is skipped first, so tests can click
    // an icon that is off and expect no change. Column 4 moves up, 5 moves down and 7 removes;
    // copying has its own method.
    void click(int r, int column)
    {
        const QModelIndex index = cell(r, column);
        if (!model->flags(index).testFlag(Qt::ItemIsEnabled))
            return;
        if (column == 4)
            model->moveRowUp(index);
        else if (column == 5)
            model->moveRowDown(index);
        else if (column == 7)
            model->removeValueRow(index);
    }
    // The add icon as the document handles it: the copy goes before the
    // trailing row.
    void copy(int r)
    {
        // The clone gets a name not yet used in the table, such as A2 for a copy of A.
        AbstractModelNode* row = model->itemFromIndex(cell(r));
        const QString name = row->uniqueName();
        QVERIFY(!name.isEmpty());
        model->insertRootChild(row->clone(name), -1);
    }
};

// Goes through the slots and not a setter, so rows that already exist are renumbered as well.
void setMode(EnumeratedDataTypeModel& model, int mode)
{
    if (mode == int(NumberingMode::Ascending))
        model.sltAscending();
    else if (mode == int(NumberingMode::Mask))
        model.sltMask();
    else
        model.sltGaps();
}

// The flags of all nine columns as plain numbers, made of selectable 1, editable 2 and enabled 32:
// 35 is an editable cell, 33 one that can only be selected, 32 an icon that can be clicked, 0 a
// dead cell.
QList<int> rowFlags(const EnumeratedDataTypeModel& model, int r)
{
    QList<int> flags;
    for (int column = 0; column < 9; ++column)
        flags.append(int(model.flags(model.index(r, column, model.rootIndex()))));
    return flags;
}

} // namespace

// The enumeration and option-set tables: numbering of new, moved, copied
// and removed rows in each mode, the cells, the red marks and the 64-bit
// values that a cell must never cut.
class TestEnumerationTable : public QObject
{
    Q_OBJECT
private slots:
    void newModelHasOnlyTheTrailingRow();
    void typingANameNumbersTheNextRow_data();
    void typingANameNumbersTheNextRow();
    void removingARow_data();
    void removingARow();
    void movingARow_data();
    void movingARow();
    void copyingARow_data();
    void copyingARow();
    void editedValueNeverMeetsTheTrailingRow();
    void duplicatesAreRed();
    void symbolicNameFollowsTheName();
    void wideValueSurvivesItsEditor();
    void wideValueIsTypedIn();
    void optionBitsBeyondTheWidth_data();
    void optionBitsBeyondTheWidth();
    void iconCellsOfTheTrailingRowDoNothing();
};

void TestEnumerationTable::newModelHasOnlyTheTrailingRow()
{
    EnumeratedDataTypeModel model;
    Table table(&model);
    QCOMPARE(model.childCount(), 1);
    QVERIFY(!model.isModified());
    QCOMPARE(model.columnCount(), 9);
    QCOMPARE(model.data(table.cell(0, 0)).toString(), QStringLiteral("< Add EnumString >"));
    for (int column = 1; column < 9; ++column) {
        QVERIFY(!model.data(table.cell(0, column)).isValid());
        QVERIFY(!model.data(table.cell(0, column), Qt::DecorationRole).isValid());
    }
    // Only the name can be edited in the trailing row; its value and all its icons are off until
    // it has a name.
    QCOMPARE(rowFlags(model, 0), (QList<int>{35, 0, 0, 0, 0, 0, 0, 0, 33}));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("EnumString"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Value"));
    QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());
    // The option-set model has the same columns but its own headers, since its values are bit
    // numbers.
    OptionSetModel options(8);
    QCOMPARE(options.headerData(0, Qt::Horizontal).toString(), QStringLiteral("OptionName"));
    QCOMPARE(options.headerData(1, Qt::Horizontal).toString(), QStringLiteral("SymbolicName"));
    QCOMPARE(options.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Bit"));
}

void TestEnumerationTable::typingANameNumbersTheNextRow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<QList<int>>("valueFlags");
    // Three names typed into the trailing row, one after the other.
    QTest::newRow("Ascending") << int(NumberingMode::Ascending) << QList<qint64>{0, 1, 2, 3} << QList<int>{1, 1, 1, 0};
    // Each row is 2 to the power of its position: 1, 2, 4, and 8 waiting in the trailing row.
    QTest::newRow("Mask") << int(NumberingMode::Mask) << QList<qint64>{1, 2, 4, 8} << QList<int>{1, 1, 1, 0};
    // Only Gaps lets the value be edited (35); in the other modes the cell can be selected but is
    // not enabled (1), as the position decides the value.
    QTest::newRow("Gaps") << int(NumberingMode::Gaps) << QList<qint64>{0, 1, 2, 3} << QList<int>{35, 35, 35, 0};
}

void TestEnumerationTable::typingANameNumbersTheNextRow()
{
    QFETCH(int, mode);
    QFETCH(QList<qint64>, values);
    QFETCH(QList<int>, valueFlags);
    EnumeratedDataTypeModel model;
    Table table(&model);
    setMode(model, mode);
    table.addNames({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
    QCOMPARE(table.values(), values);
    QCOMPARE(table.names(), (QStringList{"Red", "Green", "Blue", QString()}));
    QVERIFY(model.isModified());
    // Row 3 is the trailing one, whose value cell is off in every mode.
    for (int r = 0; r < 4; ++r)
        QCOMPARE(int(model.flags(table.cell(r, 2))), valueFlags.at(r));
    QCOMPARE(model.data(table.cell(2, 2)).toLongLong(), values.at(2));
    // Renaming a real row adds no row.
    table.type(0, 0, QStringLiteral("Crimson"));
    // Three real rows and the trailing one: only a name typed into the trailing row may add
    // another.
    QCOMPARE(model.childCount(), 4);
}

void TestEnumerationTable::removingARow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<qint64>>("before");
    QTest::addColumn<QList<qint64>>("after");
    QTest::newRow("Ascending") << int(NumberingMode::Ascending) << QList<qint64>{0, 1, 2, 3, 4}
                               << QList<qint64>{0, 1, 2, 3};
    QTest::newRow("Mask") << int(NumberingMode::Mask) << QList<qint64>{1, 2, 4, 8, 16} << QList<qint64>{1, 2, 4, 8};
    // B goes and takes its 2 along; the rest keep 4, 8 and the trailing 16. The other two modes
    // close the hole by renumbering.
    QTest::newRow("Gaps") << int(NumberingMode::Gaps) << QList<qint64>{1, 2, 4, 8, 16} << QList<qint64>{1, 4, 8, 16};
}

void TestEnumerationTable::removingARow()
{
    QFETCH(int, mode);
    QFETCH(QList<qint64>, before);
    QFETCH(QList<qint64>, after);
    EnumeratedDataTypeModel model;
    Table table(&model);
    // Gaps keeps the values it was given: they come from Mask numbering.
    model.sltMask();
    // Typed in Mask for every case, giving 1, 2, 4, 8, 16. Switching to Ascending then renumbers
    // to 0 to 4, while switching to Gaps leaves the numbers alone.
    table.addNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    setMode(model, mode);
    QCOMPARE(table.values(), before);
    table.click(1, 7);
    QCOMPARE(table.names(), (QStringList{"A", "C", "D", QString()}));
    QCOMPARE(table.values(), after);
}

void TestEnumerationTable::movingARow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<qint64>>("up");
    QTest::addColumn<QList<qint64>>("down");
    QTest::newRow("Ascending") << int(NumberingMode::Ascending) << QList<qint64>{0, 1, 2, 3} << QList<qint64>{0, 1, 2, 3};
    QTest::newRow("Mask") << int(NumberingMode::Mask) << QList<qint64>{1, 2, 4, 8} << QList<qint64>{1, 2, 4, 8};
    // From A 0, B 1, C 2, moving C up gives 0, 2, 1; moving A down then gives 2, 0, 1. The 3 stays
    // with the trailing row.
    QTest::newRow("Gaps") << int(NumberingMode::Gaps) << QList<qint64>{0, 2, 1, 3} << QList<qint64>{2, 0, 1, 3};
}

void TestEnumerationTable::movingARow()
{
    QFETCH(int, mode);
    QFETCH(QList<qint64>, up);
    QFETCH(QList<qint64>, down);
    EnumeratedDataTypeModel model;
    Table table(&model);
    setMode(model, mode);
    table.addNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The last real row goes up: names travel, values only in Gaps.
    table.click(2, 4);
    QCOMPARE(table.names(), (QStringList{"A", "C", "B", QString()}));
    QCOMPARE(table.values(), up);
    // The first row goes down.
    table.click(0, 5);
    QCOMPARE(table.names(), (QStringList{"C", "A", "B", QString()}));
    QCOMPARE(table.values(), down);
    // The trailing row stays where it is: its up icon and the last real
    // row's down icon are off, and so is the first row's up icon.
    table.click(3, 4);
    // These clicks hit disabled cells, so Table::click() returns before it calls the model.
    table.click(2, 5);
    table.click(0, 4);
    QCOMPARE(table.names(), (QStringList{"C", "A", "B", QString()}));
}

void TestEnumerationTable::copyingARow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<QList<qint64>>("after");
    QTest::newRow("Ascending") << int(NumberingMode::Ascending) << QList<qint64>{0, 1, 2}
                               << QList<qint64>{0, 1, 2, 3};
    QTest::newRow("Mask") << int(NumberingMode::Mask) << QList<qint64>{1, 2, 4} << QList<qint64>{1, 2, 4, 8};
    // The trailing row already holds 10, one more than 9; the copy takes that 10 and the trailing
    // row goes on to 11.
    QTest::newRow("Gaps") << int(NumberingMode::Gaps) << QList<qint64>{5, 9, 10} << QList<qint64>{5, 9, 10, 11};
}

void TestEnumerationTable::copyingARow()
{
    QFETCH(int, mode);
    QFETCH(QList<qint64>, values);
    QFETCH(QList<qint64>, after);
    EnumeratedDataTypeModel model;
    Table table(&model);
    setMode(model, mode);
    table.addNames({QStringLiteral("A"), QStringLiteral("B")});
    if (mode == int(NumberingMode::Gaps)) {
        // Typing 5 and then 9 over the values 0 and 1 pushes the trailing value up to 10.
        table.type(0, 2, QStringLiteral("5"));
        table.type(1, 2, QStringLiteral("9"));
    }
    QCOMPARE(table.values(), values);
    table.copy(0);
    QCOMPARE(table.names(), (QStringList{"A", "B", "A2", QString()}));
    QCOMPARE(table.values(), after);
    QVERIFY(model.rowAt(2)->description().isNull());
    // The copy has to be in the numbering mode of the table, or it would not be numbered like its
    // neighbours.
    QCOMPARE(model.rowAt(2)->mode(), NumberingMode(mode));
}

void TestEnumerationTable::editedValueNeverMeetsTheTrailingRow()
{
    EnumeratedDataTypeModel model;
    Table table(&model);
    model.sltGaps();
    table.addNames({QStringLiteral("A"), QStringLiteral("B")});
    QCOMPARE(table.values(), (QList<qint64>{0, 1, 2}));
    table.type(0, 2, QStringLiteral("2"));
    // The trailing row took one more than the largest value.
    QCOMPARE(table.values(), (QList<qint64>{2, 1, 3}));
    // A repeated value is accepted and marked, not refused. Both rows turn red in the value column
    // only, and the trailing row stays at 3.
    table.type(1, 2, QStringLiteral("2"));
    QCOMPARE(table.values(), (QList<qint64>{2, 2, 3}));
    QVERIFY(table.red(0, 2));
    QVERIFY(table.red(1, 2));
    QVERIFY(!table.red(2, 2));
    QVERIFY(!table.red(0, 0));
}

void TestEnumerationTable::duplicatesAreRed()
{
    EnumeratedDataTypeModel model;
    Table table(&model);
    // Both rows named A are marked, not just the later one; B between them stays plain.
    table.addNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
    QVERIFY(table.red(0, 0));
    QVERIFY(!table.red(1, 0));
    QVERIFY(table.red(2, 0));
    // The symbolic names follow the names.
    QVERIFY(table.red(0, 1));
    QVERIFY(!table.red(1, 1));
    // A symbolic name of its own that another row has as its name.
    table.type(2, 0, QStringLiteral("C"));
    QVERIFY(!table.red(0, 0));
    // Row 1 has no symbolic name of its own, so B is taken from its name; the clash shows in
    // column 1 of both rows and leaves the names unmarked.
    table.type(2, 1, QStringLiteral("B"));
    QVERIFY(!table.red(2, 0));
    QVERIFY(table.red(1, 1));
    QVERIFY(table.red(2, 1));
    // A symbolic name that is no identifier is red on its own.
    table.type(2, 1, QStringLiteral("not valid"));
    QVERIFY(!table.red(1, 1));
    QVERIFY(table.red(2, 1));
    // Values are red only where they repeat.
    QVERIFY(!table.red(0, 2));
    QVERIFY(!table.red(3, 2));
}

void TestEnumerationTable::symbolicNameFollowsTheName()
{
    EnumeratedDataTypeModel model;
    Table table(&model);
    table.addNames({QStringLiteral("Open Valve")});
    EnumeratedDataTypeModelNode* row = model.rowAt(0);
    // The name may hold a space, a symbolic name may not, so the space becomes an underscore.
    QCOMPARE(row->symbolicName(), QStringLiteral("Open_Valve"));
    // Typed equal to the name: nothing stored, the coupling stays.
    table.type(0, 0, QStringLiteral("Close"));
    table.type(0, 1, QStringLiteral("Close"));
    // The symbolic name is stored only if it differs from the name; otherwise the next rename, to
    // Shut, would leave Close behind.
    QVERIFY(!row->hasOwnSymbolicName());
    table.type(0, 0, QStringLiteral("Shut"));
    QCOMPARE(row->symbolicName(), QStringLiteral("Shut"));
    // One of its own stays through a rename.
    table.type(0, 1, QStringLiteral("ShutNow"));
    table.type(0, 0, QStringLiteral("Shut2"));
    QCOMPARE(row->symbolicName(), QStringLiteral("ShutNow"));
    // A reserved word is its own symbolic name, in red.
    table.addNames({QStringLiteral("class")});
    QCOMPARE(model.rowAt(1)->symbolicName(), QStringLiteral("class"));
    QVERIFY(table.red(1, 1));
}

void TestEnumerationTable::wideValueSurvivesItsEditor()
{
    EnumeratedDataTypeModel model;
    Table table(&model);
    model.sltGaps();
    table.addNames({QStringLiteral("Big")});
    const qint64 big = qint64(1) << 40;
    // Set directly on the row, past the editor, so the test sees only what opening and leaving the
    // editor does to it.
    model.rowAt(0)->setValue(big);
    // Typing the name marked the model as modified; the mark is cleared so that a new one could
    // come only from the editor.
    model.setModified(false);
    // Selected and left without a change: the value and the flag stay.
    table.edit<QLineEdit>(0, 2, [&](QLineEdit* e) { QCOMPARE(e->text(), QString::number(big)); });
    QCOMPARE(model.rowAt(0)->value(), big);
    QVERIFY(!model.isModified());
    // The same for the description.
    table.edit<DialogWidgetLocalizedText>(0, 3, [](DialogWidgetLocalizedText*) {});
    QVERIFY(!model.isModified());
}

void TestEnumerationTable::wideValueIsTypedIn()
{
    EnumeratedDataTypeModel model;
    Table table(&model);
    model.sltGaps();
    table.addNames({QStringLiteral("Big")});
    // The lowest 64-bit number, to show that the whole range can be typed and the sign is kept.
    table.type(0, 2, QStringLiteral("-9223372036854775808"));
    QCOMPARE(model.rowAt(0)->value(), std::numeric_limits<qint64>::min());
    QVERIFY(model.isModified());
    table.type(0, 2, QStringLiteral("1099511627776"));
    QCOMPARE(model.rowAt(0)->value(), qint64(1) << 40);
    // The trailing row follows beyond 32 bits too: 1099511627776 + 1.
    QCOMPARE(model.rowAt(1)->value(), (qint64(1) << 40) + 1);
    // A text that is no 64-bit number is ignored.
    table.type(0, 2, QStringLiteral("99999999999999999999"));
    // The text is above the largest qint64, 9223372036854775807, so the earlier value stays.
    QCOMPARE(model.rowAt(0)->value(), qint64(1) << 40);

    // A 64-bit option set with the 40 bits 0 to 39: copying gives bit 40.
    OptionSetModel options(64);
    Table bits(&options);
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names.append(QStringLiteral("Bit%1").arg(i));
    bits.addNames(names);
    // The copy lands in row 40 behind the rows 0 to 39 and gets bit 40; the trailing row moves to
    // 41.
    bits.copy(39);
    QCOMPARE(options.rowAt(40)->value(), qint64(40));
    QCOMPARE(options.rowAt(41)->value(), qint64(41));
    // In Mask numbering the copy in a table of 41 real rows is 2 to the 41.
    options.sltMask();
    bits.copy(0);
    // Switching to Mask makes each row 2 to its position, so the copy in row 41 needs a 64-bit
    // shift; a 32-bit one could not hold it.
    QCOMPARE(options.rowAt(41)->value(), qint64(1) << 41);
    QCOMPARE(options.rowAt(42)->value(), qint64(1) << 42);
}

void TestEnumerationTable::optionBitsBeyondTheWidth_data()
{
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("firstRed");
    QTest::newRow("8") << 8 << 8;
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("32") << 32 << 32;
    // No width is set, so no row is out of range; -1 as the first red row stands for none.
    QTest::newRow("any") << -1 << -1;
}

void TestEnumerationTable::optionBitsBeyondTheWidth()
{
    QFETCH(int, bitCount);
    QFETCH(int, firstRed);
    OptionSetModel model(bitCount);
    Table table(&model);
    QStringList names;
    // 34 names and the trailing row make rows 0 to 34, so even the width of 32 has rows beyond it.
    for (int i = 0; i < 34; ++i)
        names.append(QStringLiteral("B%1").arg(i));
    table.addNames(names);
    for (int r = 0; r < model.childCount(); ++r) {
        // A width of 8 allows the bits 0 to 7, so red starts at row 8. The trailing row is checked
        // as well, as its bit would be out of range too.
        const bool expected = firstRed >= 0 && r >= firstRed;
        for (int column : {0, 1, 2, 3})
            QCOMPARE(table.red(r, column), expected);
    }
    // The width follows the base type.
    model.setBitCount(64);
    // Row 33 was red at 8, 16 and 32 bits; the marks must follow the new width without the rows
    // being typed again.
    QVERIFY(!table.red(33, 0));
}

void TestEnumerationTable::iconCellsOfTheTrailingRowDoNothing()
{
    EnumeratedDataTypeModel model;
    Table table(&model);
    table.addNames({QStringLiteral("A")});
    model.setModified(false);
    for (int column : {4, 5, 6, 7})
        QVERIFY(!model.flags(table.cell(1, column)).testFlag(Qt::ItemIsEnabled));
    // Called directly, removing the trailing row is refused as well.
    model.removeValueRow(table.cell(1, 7));
    // Still A and the trailing row.
    QCOMPARE(model.childCount(), 2);
    // A is the only real row, so both move icons are off (0), while copy and remove can be clicked
    // (32). Its value cell is 1 because a new model numbers in Ascending.
    QCOMPARE(rowFlags(model, 0), (QList<int>{35, 35, 1, 35, 0, 0, 32, 32, 33}));
}

QUORVELLE_TEST_MAIN(TestEnumerationTable)
#include "tst_enumerationtable.moc"
