/*
 * Checks the compiled table of 1827 units against the CSV list it is made from, then runs the
 * generator program itself on an intact copy and on damaged copies of that list. csvLines feeds
 * both parts. Each damaged copy differs from the intact list in one line, so a refusal points to
 * one rule. The generator must either succeed and write its output, or fail, give the reason on
 * standard error and leave no output file.
 */
#include "testmain.h"

#include "widgets/values/dialogwidgeteuinformation.h"
#include "widgets/values/euunittable.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// The compiled unit table and the build step that makes it from the UNECE list.
class TestEuUnitTable : public QObject
{
    Q_OBJECT

private slots:
    void compiledTable();
    void generator_data();
    void generator();

private:
    static QByteArrayList csvLines();
};

QByteArrayList TestEuUnitTable::csvLines()
{
    QFile file(QStringLiteral(QUORVELLE_UNIT_CSV));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The empty piece after a final newline is dropped, so that joining the lines and adding one
    // newline, as generator() does, gives the same bytes again.
    QByteArrayList lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TestEuUnitTable::compiledTable()
{
    QCOMPARE(euUnitTableRowCount, 1827);
    QCOMPARE(csvLines().size(), 1828);
    int two = 0;
    int three = 0;
    for (int i = 0; i < euUnitTableRowCount; ++i) {
        const EuUnitRow& row = euUnitTable[i];
        (std::strlen(row.code) == 2 ? two : three) += 1;
        QVERIFY2(QByteArray(row.name).size() > 0, row.code);
        // Strictly ascending order also rules out a code that occurs twice.
        if (i > 0)
            QVERIFY2(std::strcmp(euUnitTable[i - 1].code, row.code) < 0, row.code);
    }
    QCOMPARE(two, 264);
    QCOMPARE(three, 1563);
    // The array has one more readable element behind the counted rows, and its code is empty.
    QCOMPARE(QByteArray(euUnitTable[euUnitTableRowCount].code), QByteArray());

    const EuUnitLookups& lookups = euUnitLookups();
    QCOMPARE(lookups.unitSymbols.size(), 1827);
    // A lookup keyed by UnitId would be smaller than the table if two rows shared an id.
    QCOMPARE(lookups.unitsById.size(), 1827);
    // The id holds the code's characters as bytes, the first one highest: C, E and L are 67, 69
    // and 76, and 67 * 65536 + 69 * 256 + 76 = 4408652.
    QCOMPARE(unitIdFromCode("CEL"), 4408652);
    QCOMPARE(unitIdFromCode("P1"), 20529);
    QCOMPARE(lookups.unitsById.value(20529).first, QStringLiteral("% or pct"));
    QCOMPARE(lookups.unitsById.value(4408652), qMakePair(QStringLiteral("\u00b0C"), QStringLiteral("degree Celsius")));
    // The last of the three rows named "V" in code order wins.
    QCOMPARE(lookups.unitsBySymbol.value(QStringLiteral("V")), qMakePair(5655636, QStringLiteral("volt")));
    QVERIFY(!lookups.unitsBySymbol.contains(QString()));
    QCOMPARE(lookups.unitsById.value(unitIdFromCode("D62")).first, QStringLiteral("\""));
}

void TestEuUnitTable::generator_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");

    const QByteArrayList intact = csvLines();
    QTest::newRow("intact list") << intact << true << QString();

    QByteArrayList removed = intact;
    removed.removeAt(100);
    QTest::newRow("a row removed") << removed << false << "rows";

    QByteArrayList changed = intact;
    // The literal is split before the C because the hexadecimal escape would otherwise take it as
    // another digit. A line not found gives -1, which must not reach the index below.
    const int celsius = int(changed.indexOf(QByteArray("CEL,4408652,\"\xc2\xb0" "C\",\"degree Celsius\"")));
    QVERIFY(celsius > 0);
    changed[celsius] = "CEL,4408653,\"\xc2\xb0" "C\",\"degree Celsius\"";
    QTest::newRow("a UnitId changed") << changed << false << "UnitId \"4408653\"";

    QByteArrayList twice = intact;
    // Overwriting a line keeps the number of rows, so the repeated code is the only thing to
    // refuse.
    twice[101] = twice.at(100);
    QTest::newRow("a code twice") << twice << false << "appears twice";

    QByteArrayList longCode = intact;
    // The id is the right one for the four bytes of ABCD, which leaves the code's length as the
    // only error.
    longCode[5] = "ABCD,1094861636,\"x\",\"y\"";
    QTest::newRow("a four-character code") << longCode << false << "neither 2 nor 3";

    QByteArrayList unquoted = intact;
    unquoted[7] = "C81,4405297,\"rad";
    QTest::newRow("an open quote") << unquoted << false << "four CSV fields";
}

void TestEuUnitTable::generator()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(bool, accepted);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString csv = dir.filePath(QStringLiteral("units.csv"));
    const QString output = dir.filePath(QStringLiteral("table.cpp"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join('\n') + '\n');
    file.close();

    QStringList arguments{csv, output};
    arguments += QStringLiteral(QUORVELLE_UNIT_COUNTS).split(QLatin1Char(' '));
    QProcess process;
    process.start(QStringLiteral(QUORVELLE_UNITTABLE_GENERATOR), arguments);
    QVERIFY(process.waitForFinished(20000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // An exit code has a meaning only after a normal exit, so this comes before the code is
    // compared.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode() == 0, accepted);
    QCOMPARE(QFile::exists(output), accepted);
    if (!accepted)
        QVERIFY2(errors.contains(message), qPrintable(errors));
    else
        QVERIFY(QFile(output).size() > 50000);
}

QUORVELLE_TEST_MAIN(TestEuUnitTable)
#include "tst_euunittable.moc"
