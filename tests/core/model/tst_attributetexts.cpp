/*
 * Checks, by tables, the functions that turn numeric node attributes into text, and the one that
 * turns a value handling text back into its number. texts_data() already calls the functions while
 * it fills its rows, so texts() has just two strings to compare.
 */
#include "core/model/attributetexts.h"

#include "testmain.h"

#include <QtTest>

class TestAttributeTexts : public QObject
{
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void valueHandlingFromText_data();
    void valueHandlingFromText();
};

void TestAttributeTexts::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    QTest::newRow("access level 3") << accessLevelText(3) << "3 (CurrentRead|CurrentWrite)";
    QTest::newRow("access level 0") << accessLevelText(0) << "0 (None)";
    // Bit 0x80 has no name but the value is not 0, so the brackets stay empty instead of holding
    // "None".
    QTest::newRow("access level 0x80") << accessLevelText(0x80) << "128 ()";
    QTest::newRow("access level all")
        << accessLevelText(0xFF)
        << "255 (CurrentRead|CurrentWrite|HistoryRead|HistoryWrite|SemanticChange|StatusWrite|TimestampWrite)";
    QTest::newRow("access level ex 1") << accessLevelExText(1) << "None";
    // Unlike accessLevelText(), this form writes no number, and bits 0 to 7 do not count: 0xFF
    // leaves nothing to name.
    QTest::newRow("access level ex low byte ignored") << accessLevelExText(0xFF) << "None";
    // 0x701 is 0x400, 0x200, 0x100 and 1; the 1 is dropped and three names remain, lowest bit
    // first.
    QTest::newRow("access level ex bits") << accessLevelExText(0x701)
                                          << "NonatomicRead|NonatomicWrite|WriteFullArrayOnly";
    QTest::newRow("access level ex write") << accessLevelExText(0x200) << "NonatomicWrite";
    QTest::newRow("event notifier 0") << eventNotifierText(0) << "0 (None)";
    QTest::newRow("event notifier 5")
        << eventNotifierText(5) << "5 (EventNotifierSubscribeToEvents|EventNotifierHistoryRead)";
    QTest::newRow("event notifier unnamed bit") << eventNotifierText(2) << "2 ()";
    QTest::newRow("node class 0") << nodeClassText(0) << "";
    // A node class is one value, not a set of flags: 3 is not read as 1 and 2 but gives an empty
    // text.
    QTest::newRow("node class 3") << nodeClassText(3) << "";
    QTest::newRow("node class 1") << nodeClassText(1) << "Object";
    QTest::newRow("node class 32") << nodeClassText(32) << "ReferenceType";
    QTest::newRow("node class 128") << nodeClassText(128) << "View";
    QTest::newRow("value rank -3") << valueRankText(-3) << "ScalarOrOneDimension";
    QTest::newRow("value rank -2") << valueRankText(-2) << "Any";
    QTest::newRow("value rank -1") << valueRankText(-1) << "Scalar";
    QTest::newRow("value rank 0") << valueRankText(0) << "OneOrMoreDimensions";
    QTest::newRow("value rank 1") << valueRankText(1) << "OneDimension";
    QTest::newRow("value rank 2") << valueRankText(2) << "2 Dimensions";
    // Ranks outside -3 to 1 are written as a number, negative ones included.
    QTest::newRow("value rank -4") << valueRankText(-4) << "-4 Dimensions";
    QTest::newRow("value handling 0") << valueHandlingText(0) << "ABC";
    QTest::newRow("value handling 1") << valueHandlingText(1) << "asb";
    // An unknown number gives an empty text, which valueHandlingFromText() would read as 0.
    QTest::newRow("value handling 2") << valueHandlingText(2) << "";
}

void TestAttributeTexts::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestAttributeTexts::valueHandlingFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("asb") << "asb" << 1;
    QTest::newRow("ABC") << "ABC" << 0;
    // Case matters: "asb" gives 1, while "ASB" falls back to 0 like the empty text.
    QTest::newRow("ASB") << "ASB" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestAttributeTexts::valueHandlingFromText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(::valueHandlingFromText(text), value);
}

QUORVELLE_TEST_MAIN(TestAttributeTexts)
#include "tst_attributetexts.moc"
