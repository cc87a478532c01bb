#include "testmain.h"
#include "genericvaluefixture.h"
#include "valuecomparison.h"
#include "valueeditorfixture.h"

#include "core/values/uaoptionset.h"
#include "widgets/values/dialogwidgetbitfield.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

using namespace ValueEditorFixture;

namespace {

QStringList bitNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("Bit%1").arg(i));
    return names;
}

} // namespace

class TestDialogWidgetBitfield : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset(); }
    void integerMasks_data();
    void integerMasks();
    void summaryAndSignals();
    void optionSetBytes_data();
    void optionSetBytes();
    void bitsWithoutRowSurvive();
    void noDefinition();
};

void TestDialogWidgetBitfield::integerMasks_data()
{
    QTest::addColumn<quint32>("integerType");
    QTest::addColumn<int>("rows");
    QTest::addColumn<UaValue>("given");
    QTest::addColumn<QList<int>>("checkedRows");
    QTest::addColumn<UaValue>("value");

    QTest::newRow("Byte with 10 rows, UInt16 1023") << 3u << 10 << UaValue(quint16(1023))
                                                    << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << UaValue(quint8(255));
    QTest::newRow("UInt32 on 40 rows, all 32 bits") << 7u << 40 << UaValue(quint32(0xffffffffu))
                                                    << [] {
                                                           QList<int> rows;
                                                           for (int i = 0; i < 32; ++i)
                                                               rows.append(i);
                                                           return rows;
                                                       }()
                                                    << UaValue(quint32(0xffffffffu));
    QTest::newRow("Byte rows 0 and 2") << 3u << 4 << UaValue(quint8(5)) << QList<int>{0, 2} << UaValue(quint8(5));
    QTest::newRow("UInt64 top bit") << 9u << 64 << UaValue(quint64(1) << 63) << QList<int>{63}
                                    << UaValue(quint64(1) << 63);
    QTest::newRow("Null unchecks every row") << 7u << 8 << UaValue() << QList<int>{} << UaValue(quint32(0));
}

void TestDialogWidgetBitfield::integerMasks()
{
    QFETCH(quint32, integerType);
    QFETCH(int, rows);
    QFETCH(UaValue, given);
    QFETCH(QList<int>, checkedRows);
    QFETCH(UaValue, value);

    integerOptionSet(ns1(5000), QStringLiteral("Flags"), integerType, bitNames(rows));
    DialogWidgetBitfield editor(ns1(5000));
    QCOMPARE(editor.rowCount(), rows);
    for (int i = 0; i < rows; ++i)
        editor.setRowChecked(i, true);
    editor.setValue(given);
    QList<int> checked;
    for (int i = 0; i < rows; ++i) {
        if (editor.isRowChecked(i))
            checked.append(i);
    }
    QCOMPARE(checked, checkedRows);
    QUORVELLE_COMPARE_VALUES(editor.value(), value);

    // A row beyond the integer's width carries no bit.
    if (rows > 8 && integerType == 3u) {
        editor.setRowChecked(9, true);
        QUORVELLE_COMPARE_VALUES(editor.value(), value);
    }
}

void TestDialogWidgetBitfield::summaryAndSignals()
{
    integerOptionSet(ns1(5000), QStringLiteral("Access"), 3, {QStringLiteral("Read"), QStringLiteral("Write"),
                                                               QStringLiteral("Execute")});
    DialogWidgetBitfield editor(ns1(5000));
    QCOMPARE(editor.summaryText(), QStringLiteral("(None)"));
    QSignalSpy changed(&editor, &DialogWidgetBitfield::bitfieldChanged);
    editor.setValue(UaValue(quint8(5)));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(editor.summaryText(), QStringLiteral("(Read|Execute)"));
    // Choosing an entry leaves the summary in the box.
    editor.comboBox()->setCurrentIndex(1);
    QCOMPARE(editor.summaryText(), QStringLiteral("(Read|Execute)"));
}

void TestDialogWidgetBitfield::optionSetBytes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("checkedRows");
    QTest::addColumn<QString>("bytes");

    QTest::newRow("8 rows, one byte") << 8 << QList<int>{1} << "02";
    QTest::newRow("9 rows, rows 0 and 8") << 9 << QList<int>{0, 8} << "01 01";
    QTest::newRow("12 rows, none") << 12 << QList<int>{} << "00 00";
}

void TestDialogWidgetBitfield::optionSetBytes()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, checkedRows);
    QFETCH(QString, bytes);

    GenericValueFixture::optionSet(ns1(5000), QStringLiteral("Options"), bitNames(rows));
    DialogWidgetBitfield editor(ns1(5000));
    for (int row : checkedRows)
        editor.setRowChecked(row, true);
    QCOMPARE(GenericValueFixture::hex(editor.optionSet().value()), bytes);

    const UaValue value = editor.value();
    QCOMPARE(value.valueType(), int(UaValue::ExtensionObject));
    QCOMPARE(GenericValueFixture::hex(value.toExtensionObject().toOptionSet().value()), bytes);

    // Read back into a fresh editor, row for row.
    DialogWidgetBitfield other(ns1(5000));
    other.setValue(value);
    for (int i = 0; i < rows; ++i)
        QCOMPARE(other.isRowChecked(i), checkedRows.contains(i));

    // One byte given to twelve rows leaves rows 8 to 11 unchecked.
    other.setOptionSet(UaOptionSet(GenericValueFixture::fromHex(QStringLiteral("ff")), ns1(5000)));
    for (int i = 8; i < rows; ++i)
        QVERIFY(!other.isRowChecked(i));
}

void TestDialogWidgetBitfield::bitsWithoutRowSurvive()
{
    integerOptionSet(ns1(5000), QStringLiteral("Two"), 3, bitNames(2));
    DialogWidgetBitfield editor(ns1(5000));
    editor.setValue(UaValue(quint8(0xf0)));
    editor.setRowChecked(0, true);
    QUORVELLE_COMPARE_VALUES(editor.value(), UaValue(quint8(0xf1)));

    GenericValueFixture::optionSet(ns1(5010), QStringLiteral("Three"), bitNames(3));
    DialogWidgetBitfield options(ns1(5010));
    options.setOptionSet(UaOptionSet(GenericValueFixture::fromHex(QStringLiteral("f8 01")), ns1(5010)));
    options.setRowChecked(1, true);
    QCOMPARE(GenericValueFixture::hex(options.optionSet().value()), QStringLiteral("fa 01"));
}

void TestDialogWidgetBitfield::noDefinition()
{
    DialogWidgetBitfield editor(ns1(4242));
    QCOMPARE(editor.rowCount(), 0);
    QCOMPARE(editor.summaryText(), QStringLiteral("(None)"));
    QUORVELLE_COMPARE_VALUES(editor.value(), UaValue());
}

QUORVELLE_TEST_MAIN(TestDialogWidgetBitfield)
#include "tst_dialogwidgetbitfield.moc"
