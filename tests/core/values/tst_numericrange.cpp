/*
 * Checks NumericRange through its public interface: parsing from text, printing, and changing the
 * bounds. Each table row pairs a text with the bounds and the printed form it must give. Text that
 * is not accepted must give the null range, with both bounds 0 and "0" as its printed form.
 */
#include "core/values/numericrange.h"

#include "testmain.h"

#include <QtTest>

class TstNumericRange : public QObject
{
    Q_OBJECT
private slots:
    void fromString_data();
    void fromString();
    void setRange();
};

void TstNumericRange::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("printed");

    QTest::newRow("band") << "1:1000" << 1 << 1000 << "1:1000";
    QTest::newRow("single value") << "5" << 5 << 5 << "5";
    QTest::newRow("negative low") << "-5:3" << -5 << 3 << "-5:3";
    QTest::newRow("negative single") << "-7" << -7 << -7 << "-7";
    // A single value is written without a colon: "5" gives 5 and 5, while "5:5" is refused and
    // gives 0 and 0.
    QTest::newRow("equal bounds") << "5:5" << 0 << 0 << "0";
    QTest::newRow("reversed") << "10:1" << 0 << 0 << "0";
    QTest::newRow("three parts") << "1:2:3" << 0 << 0 << "0";
    QTest::newRow("letters") << "a:b" << 0 << 0 << "0";
    QTest::newRow("one bound missing") << "1:" << 0 << 0 << "0";
    QTest::newRow("empty") << "" << 0 << 0 << "0";
    QTest::newRow("word") << "abc" << 0 << 0 << "0";
    // 2147483648 is one above the largest 32-bit int, so the whole text is refused; the valid
    // lower bound 1 is dropped too.
    QTest::newRow("beyond int") << "1:2147483648" << 0 << 0 << "0";
}

void TstNumericRange::fromString()
{
    QFETCH(QString, text);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, printed);

    const NumericRange range = NumericRange::fromString(text);
    QCOMPARE(range.low(), low);
    QCOMPARE(range.high(), high);
    QCOMPARE(range.isNull(), low == 0 && high == 0);
    QCOMPARE(range.toString(), printed);
}

void TstNumericRange::setRange()
{
    NumericRange range(3, 1);
    QVERIFY(range.isNull());

    range = NumericRange(-10, 20);
    // A refused setRange() returns false and keeps the old bounds, here -10 and 20.
    QVERIFY(!range.setRange(20, 20));
    QVERIFY(!range.setRange(21, 20));
    QCOMPARE(range.low(), -10);
    QCOMPARE(range.high(), 20);

    range.setValue(0);
    QVERIFY(range.isNull());
    range.setValue(9);
    QCOMPARE(range.toString(), QStringLiteral("9"));
}

QUORVELLE_TEST_MAIN(TstNumericRange)
#include "tst_numericrange.moc"
