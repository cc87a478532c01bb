/*
 * Checks how VersionNumber is read from text, written, ordered and compared with the newest
 * supported version. Table rows supply texts or version objects, and the test slots with matching
 * names evaluate them. Parsing, validity and ordering are tested apart, since a version can be
 * parsed and compared and still count as invalid.
 */
#include "core/values/versionnumber.h"

#include "testmain.h"

#include <QtTest>

// Lets QCOMPARE print both versions when a check fails. The returned buffer is allocated by
// QTest::toString, and the test library frees it.
char* toString(const VersionNumber& v)
{
    return QTest::toString(v.toString());
}

class TstVersionNumber : public QObject
{
    Q_OBJECT
private slots:
    void fromString_data();
    void fromString();
    void roundTrip();
    void ordering_data();
    void ordering();
    void newerThanSupported_data();
    void newerThanSupported();
};

void TstVersionNumber::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<VersionNumber>("expected");
    QTest::addColumn<bool>("invalid");

    QTest::newRow("three parts") << "1.6.1" << VersionNumber(1, 6, 1) << false;
    // Exactly three parts are needed; with two or four the result is the default 0.0.0, which is
    // invalid.
    QTest::newRow("two parts") << "1.6" << VersionNumber() << true;
    QTest::newRow("four parts") << "1.6.1.0" << VersionNumber() << true;
    // A part that is no number becomes 0 without making the version invalid: 1.x.2 reads as 1.0.2.
    QTest::newRow("non-number part") << "1.x.2" << VersionNumber(1, 0, 2) << false;
    QTest::newRow("negative major") << "-1.0.0" << VersionNumber(-1, 0, 0) << true;
    // Validity hangs on the major part: 0 and -1 are invalid even though the parts are kept as
    // read.
    QTest::newRow("zero major") << "0.9.9" << VersionNumber(0, 9, 9) << true;
    // Two dots give three empty parts, which read as zeros.
    QTest::newRow("empty parts") << ".." << VersionNumber() << true;
    QTest::newRow("empty") << "" << VersionNumber() << true;
    // 2147483647 is the largest 32-bit signed integer.
    QTest::newRow("large") << "2147483647.10.0" << VersionNumber(2147483647, 10, 0) << false;
}

void TstVersionNumber::fromString()
{
    QFETCH(QString, text);
    QFETCH(VersionNumber, expected);
    QFETCH(bool, invalid);
    const VersionNumber v = VersionNumber::fromString(text);
    QCOMPARE(v, expected);
    QCOMPARE(v.isInvalid(), invalid);
}

void TstVersionNumber::roundTrip()
{
    QCOMPARE(VersionNumber().toString(), QStringLiteral("0.0.0"));
    QCOMPARE(VersionNumber(-1, 2, -3).toString(), QStringLiteral("-1.2.-3"));
    // Includes 0.0.1, since an invalid version must survive the round trip too.
    const QList<VersionNumber> versions = {VersionNumber(1, 6, 3), VersionNumber(0, 0, 1),
                                           VersionNumber(10, 200, 3000),
                                           VersionNumber(2147483647, 2147483647, 2147483647)};
    for (const VersionNumber& v : versions)
        QCOMPARE(VersionNumber::fromString(v.toString()), v);
}

void TstVersionNumber::ordering_data()
{
    QTest::addColumn<VersionNumber>("a");
    QTest::addColumn<VersionNumber>("b");

    // Ascending pairs; parts compare as numbers.
    QTest::newRow("patch") << VersionNumber(1, 6, 1) << VersionNumber(1, 6, 2);
    QTest::newRow("minor beats patch") << VersionNumber(1, 6, 9) << VersionNumber(1, 7, 0);
    QTest::newRow("numbers not text") << VersionNumber(1, 9, 9) << VersionNumber(1, 10, 0);
    QTest::newRow("major beats all") << VersionNumber(1, 99, 99) << VersionNumber(2, 0, 0);
    QTest::newRow("signed") << VersionNumber(-1, 0, 0) << VersionNumber(0, 0, 0);
}

// Checks a strict order: a precedes b, b does not precede a, and nothing precedes itself.
void TstVersionNumber::ordering()
{
    QFETCH(VersionNumber, a);
    QFETCH(VersionNumber, b);
    QVERIFY(a < b);
    QVERIFY(!(b < a));
    QVERIFY(!(a < a));
    QVERIFY(!(a == b));
}

// The limit lies between 1.6.1, which is still supported, and 1.6.2. The default 0.0.0 is invalid
// but not newer.
void TstVersionNumber::newerThanSupported_data()
{
    QTest::addColumn<VersionNumber>("version");
    QTest::addColumn<bool>("newer");

    QTest::newRow("1.6.1") << VersionNumber(1, 6, 1) << false;
    QTest::newRow("1.5.9") << VersionNumber(1, 5, 9) << false;
    QTest::newRow("1.6.2") << VersionNumber(1, 6, 2) << true;
    QTest::newRow("2.0.0") << VersionNumber(2, 0, 0) << true;
    QTest::newRow("1.10.0") << VersionNumber(1, 10, 0) << true;
    QTest::newRow("0.0.0") << VersionNumber() << false;
}

void TstVersionNumber::newerThanSupported()
{
    QFETCH(VersionNumber, version);
    QFETCH(bool, newer);
    QCOMPARE(isNewerThanSupportedVersion(version), newer);
}

QUORVELLE_TEST_MAIN(TstVersionNumber)
#include "tst_versionnumber.moc"
