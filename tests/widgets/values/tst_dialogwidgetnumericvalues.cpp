/*
 * Checks a line edit that reads and shows numbers, Booleans and strings, as one value or as a list
 * split at commas, depending on kind and value rank. A value that was only set comes back as it
 * was given; once the user types, the value is read from the text. Invalid text is marked red,
 * explained by problem(), and value() falls back to the value set before. The tests rely on type()
 * to make this change from set to edited, and most are tables of kind, rank and text.
 */
#include "testmain.h"
#include "valuecomparison.h"

#include "widgets/values/dialogwidgetnumericvalues.h"
#include "redtext.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

UaValue int32Array(const QList<qint32>& values)
{
    UaValue value;
    value.setInt32Array(values);
    return value;
}

UaValue stringArray(const QStringList& values)
{
    UaValue value;
    value.setStringArray(values);
    return value;
}

UaValue doubleArray(const QList<double>& values)
{
    UaValue value;
    value.setDoubleArray(values);
    return value;
}

// What the user does: the text changes the way typing changes it.
void type(DialogWidgetNumericValues& field, const QString& text)
{
    // The extra character makes the second setText() a real change even when the text is already
    // shown; setting the same text again would signal nothing.
    field.setText(text + QLatin1Char('_'));
    field.setText(text);
    // setText() does not emit textEdited, the signal of a user's edit, so it is sent by hand.
    emit field.textEdited(text);
}

} // namespace

// Qt Test calls each slot once per row of the _data slot with the same name, and every row builds
// a field of its own.
class TestDialogWidgetNumericValues : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void problemNamesTheElementAndWhy_data();
    void problemNamesTheElementAndWhy();
    void roundTripUnedited_data();
    void roundTripUnedited();
    void retypedTextReadsBack_data();
    void retypedTextReadsBack();
    void kindAndRankChanges_data();
    void kindAndRankChanges();
    void arrayDimensions_data();
    void arrayDimensions();
    void shownText_data();
    void shownText();
};

void TestDialogWidgetNumericValues::check_data()
{
    // Kinds are passed as int and cast back after QFETCH, because a column accepts only its
    // declared type; that is why the rows write int(UaValue::Int8).
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The value read back; for red text the last good value (Int32 7).
    QTest::addColumn<UaValue>("expected");

    // The fallback stays an Int32 even on a Byte or String field, so it is the value as set and
    // not one converted to the field's kind.
    const UaValue good(qint32(7));
    // The limits themselves belong to the range: 127 and -128 are read, while 128 and -129, one
    // step further, are refused.
    QTest::newRow("Int8 127") << int(UaValue::Int8) << -1 << 0 << "127" << true << UaValue(qint8(127));
    QTest::newRow("Int8 -128") << int(UaValue::Int8) << -1 << 0 << "-128" << true << UaValue(qint8(-128));
    QTest::newRow("Int8 128") << int(UaValue::Int8) << -1 << 0 << "128" << false << good;
    QTest::newRow("Int8 -129") << int(UaValue::Int8) << -1 << 0 << "-129" << false << good;
    QTest::newRow("Byte 255") << int(UaValue::Byte) << -1 << 0 << "255" << true << UaValue(quint8(255));
    QTest::newRow("Byte 256") << int(UaValue::Byte) << -1 << 0 << "256" << false << good;
    // A negative number must not wrap around to 255.
    QTest::newRow("Byte -1") << int(UaValue::Byte) << -1 << 0 << "-1" << false << good;
    QTest::newRow("UInt16 65536") << int(UaValue::UInt16) << -1 << 0 << "65536" << false << good;
    QTest::newRow("Int32 2147483648") << int(UaValue::Int32) << -1 << 0 << "2147483648" << false << good;
    QTest::newRow("UInt32 4294967295") << int(UaValue::UInt32) << -1 << 0 << "4294967295" << true
                                       << UaValue(quint32(4294967295u));
    // numeric_limits is used because C++ has no negative literals: the digits without the minus do
    // not fit a qint64.
    QTest::newRow("Int64 min") << int(UaValue::Int64) << -1 << 0 << "-9223372036854775808" << true
                               << UaValue(std::numeric_limits<qint64>::min());
    // This number is above the largest qint64, so reading it through a signed type would fail.
    QTest::newRow("UInt64 max") << int(UaValue::UInt64) << -1 << 0 << "18446744073709551615" << true
                                << UaValue(std::numeric_limits<quint64>::max());
    QTest::newRow("UInt64 -1") << int(UaValue::UInt64) << -1 << 0 << "-1" << false << good;
    // Only the exact lower-case words count as Boolean; "True" and "1" are both refused.
    QTest::newRow("Bool True") << int(UaValue::Bool) << -1 << 0 << "True" << false << good;
    QTest::newRow("Bool 1") << int(UaValue::Bool) << -1 << 0 << "1" << false << good;
    QTest::newRow("Bool true") << int(UaValue::Bool) << -1 << 0 << "true" << true << UaValue(true);
    QTest::newRow("Bool false") << int(UaValue::Bool) << -1 << 0 << "false" << true << UaValue(false);
    QTest::newRow("Double abc") << int(UaValue::Double) << -1 << 0 << "abc" << false << good;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the check has to be made
    // for the float range.
    QTest::newRow("Float 1e39") << int(UaValue::Float) << -1 << 0 << "1e39" << false << good;
    QTest::newRow("String 5 of 5") << int(UaValue::String) << -1 << 5 << "abcde" << true
                                   << UaValue(QStringLiteral("abcde"));
    QTest::newRow("String 6 of 5") << int(UaValue::String) << -1 << 5 << "abcdef" << false << good;
    QTest::newRow("String no maximum") << int(UaValue::String) << -1 << 0 << QString(300, QLatin1Char('x'))
                                       << true << UaValue(QString(300, QLatin1Char('x')));
    // The maximum applies to each element. The whole text has 11 characters and is still valid
    // with a maximum of 5.
    QTest::newRow("String list, each at most 5") << int(UaValue::String) << 1 << 5 << "abcde,fghij" << true
                                                 << stringArray({"abcde", "fghij"});
    // One element that is too long makes the whole field invalid; "abc" is not returned on its
    // own.
    QTest::newRow("String list, one of 6") << int(UaValue::String) << 1 << 5 << "abc,abcdef" << false << good;
    // An empty element is a proper string, but no number, as the Int32 row with "1,,3" shows.
    QTest::newRow("String list keeps empty elements") << int(UaValue::String) << 1 << 0 << "a,,b" << true
                                                      << stringArray({"a", "", "b"});
    QTest::newRow("Int32 list") << int(UaValue::Int32) << 1 << 0 << "1,2,3" << true << int32Array({1, 2, 3});
    QTest::newRow("Int32 list 1,,3") << int(UaValue::Int32) << 1 << 0 << "1,,3" << false << good;
    QTest::newRow("Int32 list 1,x,3") << int(UaValue::Int32) << 1 << 0 << "1,x,3" << false << good;
    // The trailing comma starts a third, empty element, which is no Int32.
    QTest::newRow("Int32 list trailing comma") << int(UaValue::Int32) << 1 << 0 << "1,2," << false << good;
    QTest::newRow("Int8 list 128") << int(UaValue::Int8) << 0 << 0 << "1,128" << false << good;
    // The dot is the decimal mark whatever the locale, which leaves the comma free to split
    // elements.
    QTest::newRow("Double list") << int(UaValue::Double) << 1 << 0 << "1.5,2.25" << true
                                 << doubleArray({1.5, 2.25});
    // With rank -2 the text is not split, and "1,2" as a whole is no Int32.
    QTest::newRow("Int32 rank -2 reads one element") << int(UaValue::Int32) << -2 << 0 << "1,2" << false << good;
}

void TestDialogWidgetNumericValues::check()
{
    QFETCH(int, kind);
    QFETCH(int, rank);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(UaValue, expected);

    DialogWidgetNumericValues field(UaValue::ValueType(kind), rank);
    field.setMaxStringLength(quint32(maxLength));
    // This gives the field a known value to fall back to when the text is refused.
    field.setValue(UaValue(qint32(7)));
    type(field, text);
    QCOMPARE(field.isValid(), valid);
    QCOMPARE(fieldShownInvalid(&field), !valid);
    QUORVELLE_COMPARE_VALUES(field.value(), expected);

    // Valid text again takes the red away.
    type(field, QString());
    // Empty text is valid for each kind and rank in the table, numbers included.
    QVERIFY(field.isValid());
    QVERIFY(!fieldShownInvalid(&field));
}

void TestDialogWidgetNumericValues::problemNamesTheElementAndWhy_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    // The text is a number but too large for a double, so the reason must be the range and not
    // "not a number" as for "abc".
    QTest::newRow("Double 1e400") << int(UaValue::Double) << -1 << 0 << "1e400"
                                  << "\"1e400\" lies outside the range of Double";
    QTest::newRow("Double -1e400") << int(UaValue::Double) << -1 << 0 << "-1e400"
                                   << "\"-1e400\" lies outside the range of Double";
    QTest::newRow("Double abc") << int(UaValue::Double) << -1 << 0 << "abc" << "\"abc\" is not a number";
    QTest::newRow("Float 1e39") << int(UaValue::Float) << -1 << 0 << "1e39"
                                << "\"1e39\" lies outside the range of Float";
    // Digits alone make a whole number, so the reason is the range, and the message gives both
    // limits.
    QTest::newRow("Int32 99999999999") << int(UaValue::Int32) << -1 << 0 << "99999999999"
                                       << "\"99999999999\" lies outside the range of Int32 (-2147483648 to 2147483647)";
    // The message uses the name SByte for the kind that the code calls Int8.
    QTest::newRow("SByte -129") << int(UaValue::Int8) << -1 << 0 << "-129"
                                << "\"-129\" lies outside the range of SByte (-128 to 127)";
    // 2^64 is one above the largest UInt64, so no built-in integer type here can hold it; it still
    // has to be recognised as a whole number.
    QTest::newRow("UInt64 2^64") << int(UaValue::UInt64) << -1 << 0 << "18446744073709551616"
                                 << "\"18446744073709551616\" lies outside the range of UInt64 (0 to "
                                    "18446744073709551615)";
    QTest::newRow("Byte -1") << int(UaValue::Byte) << -1 << 0 << "-1"
                             << "\"-1\" lies outside the range of Byte (0 to 255)";
    QTest::newRow("Int64 NaN") << int(UaValue::Int64) << -1 << 0 << "NaN" << "\"NaN\" is not a whole number";
    // For integer kinds a text with an exponent is no whole number at all, so the range is not
    // mentioned, unlike in the Double row with the same text.
    QTest::newRow("Int16 1e400") << int(UaValue::Int16) << -1 << 0 << "1e400" << "\"1e400\" is not a whole number";
    QTest::newRow("Bool True") << int(UaValue::Bool) << -1 << 0 << "True"
                               << "\"True\" is neither \"true\" nor \"false\"";
    QTest::newRow("String 6 of 5") << int(UaValue::String) << -1 << 5 << "abcdef"
                                   << "\"abcdef\" is longer than 5 characters";
    // Elements are counted from 1 in the message: "x" at index 1 is element 2.
    QTest::newRow("Int32 list 1,x,3") << int(UaValue::Int32) << 1 << 0 << "1,x,3"
                                      << "element 2 of the list: \"x\" is not a whole number";
    QTest::newRow("UInt16 list 70000") << int(UaValue::UInt16) << 1 << 0 << "1,2,70000"
                                       << "element 3 of the list: \"70000\" lies outside the range of UInt16 (0 to "
                                          "65535)";
    // "%1" has two characters and passes, "%2%3" has four and fails. Chained calls of
    // QString::arg() would take the typed marks for their own placeholders and garble the message.
    QTest::newRow("placeholders typed stay text") << int(UaValue::String) << 1 << 2 << "%1,%2%3"
                                                  << "element 2 of the list: \"%2%3\" is longer than 2 characters";
    // The quoted text is limited to 40 characters: 37 of the typed ones and three dots.
    QTest::newRow("a long text is cut short") << int(UaValue::Double) << -1 << 0 << QString(100, QLatin1Char('a'))
                                              << "\"" + QString(37, QLatin1Char('a')) + "...\" is not a number";
    QTest::newRow("valid text has none") << int(UaValue::Int32) << -1 << 0 << "12" << QString();
    QTest::newRow("empty text has none") << int(UaValue::Double) << 1 << 0 << "" << QString();
}

void TestDialogWidgetNumericValues::problemNamesTheElementAndWhy()
{
    QFETCH(int, kind);
    QFETCH(int, rank);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(QString, problem);

    DialogWidgetNumericValues field(UaValue::ValueType(kind), rank);
    field.setMaxStringLength(quint32(maxLength));
    field.setValue(UaValue(qint32(7)));
    type(field, text);
    // Validity and message must agree: a field is valid exactly when problem() is empty.
    QCOMPARE(field.isValid(), problem.isEmpty());
    QCOMPARE(field.problem(), problem);
}

void TestDialogWidgetNumericValues::roundTripUnedited_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rank");
    QTest::addColumn<UaValue>("value");

    // The text would be "a,b,,c" and read back as four elements instead of three, so the value
    // must come from the array that was set.
    QTest::newRow("String elements holding commas")
        << int(UaValue::String) << 1 << stringArray({"a,b", "", "c"});
    // One empty string and an empty list both look like empty text. Only the kept value can tell
    // them apart.
    QTest::newRow("String array of one empty element") << int(UaValue::String) << 1 << stringArray({""});
    QTest::newRow("empty Int32 array") << int(UaValue::Int32) << 1 << int32Array({});
    // 300 lies outside the range of Int8, yet nobody has edited it, so it comes back as Int32 300
    // and is neither cut nor replaced.
    QTest::newRow("Int32 300 on an Int8 field") << int(UaValue::Int8) << -1 << UaValue(qint32(300));
    QTest::newRow("Int32 array on rank -2") << int(UaValue::Int32) << -2 << int32Array({1, 2});
    QTest::newRow("String array on rank -3") << int(UaValue::String) << -3 << stringArray({"x", "y"});
    QTest::newRow("Null") << int(UaValue::Double) << -1 << UaValue();
    // Neither a change from scalar to array nor a dropped value is allowed before the first edit.
    QTest::newRow("scalar on a list field") << int(UaValue::Double) << 1 << UaValue(2.5);
}

void TestDialogWidgetNumericValues::roundTripUnedited()
{
    QFETCH(int, kind);
    QFETCH(int, rank);
    QFETCH(UaValue, value);
    DialogWidgetNumericValues field(UaValue::ValueType(kind), rank);
    field.setValue(value);
    QUORVELLE_COMPARE_VALUES(field.value(), value);
}

void TestDialogWidgetNumericValues::retypedTextReadsBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rank");
    QTest::addColumn<UaValue>("value");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A third has no exact decimal form; it takes up to 17 significant digits for the text to read
    // back as the same double.
    QTest::newRow("Double 1/3") << int(UaValue::Double) << -1 << UaValue(1.0 / 3.0);
    // This is below the smallest normal double, so reading must not take it for an underflow and
    // refuse it.
    QTest::newRow("Double 1e-310") << int(UaValue::Double) << -1 << UaValue(1e-310);
    // Under == a double -0.0 equals 0.0 and NaN differs even from itself, so a plain comparison
    // would not do for these rows.
    QTest::newRow("Double -0.0") << int(UaValue::Double) << -1 << UaValue(-0.0);
    QTest::newRow("Double NaN") << int(UaValue::Double) << -1 << UaValue(nan);
    QTest::newRow("Double +INF") << int(UaValue::Double) << -1 << UaValue(inf);
    QTest::newRow("Double -INF") << int(UaValue::Double) << -1 << UaValue(-inf);
    QTest::newRow("Double 1e20") << int(UaValue::Double) << -1 << UaValue(1e20);
    // Were the shown digits rounded up, the text would lie above the largest double and be
    // refused.
    QTest::newRow("Double largest") << int(UaValue::Double) << -1 << UaValue(std::numeric_limits<double>::max());
    // The text has to be enough for a float only; read back it must give the same float, not the
    // nearest double to 0.1.
    QTest::newRow("Float 0.1") << int(UaValue::Float) << -1 << UaValue(0.1f);
    QTest::newRow("Float -0.0") << int(UaValue::Float) << -1 << UaValue(-0.0f);
    QTest::newRow("Float largest") << int(UaValue::Float) << -1 << UaValue(std::numeric_limits<float>::max());
    QTest::newRow("Int64 min") << int(UaValue::Int64) << -1 << UaValue(std::numeric_limits<qint64>::min());
    QTest::newRow("UInt64 max") << int(UaValue::UInt64) << -1 << UaValue(std::numeric_limits<quint64>::max());
    QTest::newRow("Double array") << int(UaValue::Double) << 1 << doubleArray({1.0 / 3.0, -0.0, nan, -inf, 1e-310});
    QTest::newRow("Int32 array") << int(UaValue::Int32) << 1
                                 << int32Array({std::numeric_limits<qint32>::min(), 0, 2147483647});
    // Longer as text than a line edit holds by default.
    QList<qint32> many;
    // 40000 numbers of six digits and 39999 commas make 279999 characters, while QLineEdit stops
    // at 32767 unless told otherwise. A cut text would lose elements.
    for (int i = 0; i < 40000; ++i)
        many.append(100000 + i);
    QTest::newRow("Int32 array of 40000") << int(UaValue::Int32) << 1 << int32Array(many);
}

void TestDialogWidgetNumericValues::retypedTextReadsBack()
{
    QFETCH(int, kind);
    QFETCH(int, rank);
    QFETCH(UaValue, value);
    DialogWidgetNumericValues field(UaValue::ValueType(kind), rank);
    field.setValue(value);
    const QString shown = field.text();
    // Touched but typed back as it was: the value now comes from the text.
    type(field, shown + QLatin1Char('1'));
    // The step before can be invalid, as the largest UInt64 with another digit is out of range.
    // That state must leave nothing behind once the old text is back.
    type(field, shown);
    QVERIFY(field.isValid());
    QUORVELLE_COMPARE_VALUES(field.value(), value);
}

void TestDialogWidgetNumericValues::kindAndRankChanges_data()
{
    QTest::addColumn<int>("fromKind");
    QTest::addColumn<int>("toKind");
    QTest::addColumn<int>("toRank");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textAfter");

    // A change of kind keeps the text only if the new kind can read it; "abc" is no Int32, "12"
    // is.
    QTest::newRow("String abc to Int32 clears") << int(UaValue::String) << int(UaValue::Int32) << -1 << "abc" << "";
    QTest::newRow("String 12 to Int32 keeps") << int(UaValue::String) << int(UaValue::Int32) << -1 << "12" << "12";
    // The kind stays the same here, so it is the change of rank that clears the text: "1,2" is a
    // list but not one number.
    QTest::newRow("list text to scalar Int32 clears") << int(UaValue::Int32) << int(UaValue::Int32) << -1 << "1,2"
                                                      << "";
    // A single number is also a list of one element and can stay.
    QTest::newRow("scalar to list keeps") << int(UaValue::Int32) << int(UaValue::Int32) << 1 << "5" << "5";
}

void TestDialogWidgetNumericValues::kindAndRankChanges()
{
    QFETCH(int, fromKind);
    QFETCH(int, toKind);
    QFETCH(int, toRank);
    QFETCH(QString, text);
    QFETCH(QString, textAfter);
    // The field starts as a list with rank 1. Kind and rank are then changed one after the other,
    // as two calls.
    DialogWidgetNumericValues field(UaValue::ValueType(fromKind), 1);
    type(field, text);
    field.setType(UaValue::ValueType(toKind));
    field.setValueRank(toRank);
    QCOMPARE(field.text(), textAfter);
    // Clearing leaves the field valid, because empty text is; text of the old kind must not stay
    // behind in red.
    QVERIFY(field.isValid());
}

void TestDialogWidgetNumericValues::arrayDimensions_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<quint32>>("dimensions");

    QTest::newRow("three elements") << 1 << "1,2,3" << QList<quint32>{3};
    // An empty list still has a dimension, of length 0. That differs from reporting none, which is
    // an empty result.
    QTest::newRow("empty list") << 1 << "" << QList<quint32>{0};
    // Rank 0 does not fix the number of dimensions, so none is reported although the text has two
    // elements.
    QTest::newRow("rank 0 reports none") << 0 << "1,2" << QList<quint32>{};
    // The elements of invalid text are not counted, since value() does not return them either.
    QTest::newRow("invalid text reports none") << 1 << "1,,3" << QList<quint32>{};
    QTest::newRow("scalar reports none") << -1 << "4" << QList<quint32>{};
}

void TestDialogWidgetNumericValues::arrayDimensions()
{
    QFETCH(int, rank);
    QFETCH(QString, text);
    QFETCH(QList<quint32>, dimensions);
    DialogWidgetNumericValues field(UaValue::Int32, rank);
    type(field, text);
    QCOMPARE(field.arrayDimensions(), dimensions);
    const UaValue value = field.value();
    // Reported length and returned value must agree, or a server could be given dimensions that do
    // not fit the array. Other ranks report no dimensions, so there is nothing to compare.
    if (field.isValid() && rank > 0)
        QCOMPARE(quint32(value.arrayLength()), dimensions.value(0));

    // The elements of a String array holding commas are counted as given.
    DialogWidgetNumericValues strings(UaValue::String, 1);
    strings.setValue(stringArray({"a,b", "c"}));
    // Counting commas in "a,b,c" would give 3. The value was not edited, so its own two elements
    // count.
    QCOMPARE(strings.arrayDimensions(), QList<quint32>{2});
}

void TestDialogWidgetNumericValues::shownText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rank");
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<QString>("text");

    // Large doubles are shown with an exponent instead of 21 digits.
    QTest::newRow("1e20") << int(UaValue::Double) << -1 << UaValue(1e20) << "1e+20";
    QTest::newRow("Double array") << int(UaValue::Double) << 1 << doubleArray({1.5, 2.25}) << "1.5,2.25";
    // The sign has to be in the text, or typing the same text again would turn -0.0 into 0.0.
    QTest::newRow("-0.0 keeps its sign") << int(UaValue::Double) << -1 << UaValue(-0.0) << "-0";
    // 2^40 is 1099511627776; a conversion through 32 bits would show 0.
    QTest::newRow("Int64 beyond 32 bits") << int(UaValue::Int64) << -1 << UaValue(qint64(1) << 40)
                                          << "1099511627776";
    QTest::newRow("UInt64 max") << int(UaValue::UInt64) << -1 << UaValue(std::numeric_limits<quint64>::max())
                                << "18446744073709551615";
    // A value that does not fit the field is still shown as it is, so the user can see what has to
    // be corrected.
    QTest::newRow("Int32 300 on Int8 is red") << int(UaValue::Int8) << -1 << UaValue(qint32(300)) << "300";
    // The lambda is called on the spot because setBoolArray() needs a named object, and a row
    // takes a single expression.
    QTest::newRow("Bool array") << int(UaValue::Bool) << 1 << [] {
        UaValue v;
        v.setBoolArray({true, false});
        return v;
    }() << "true,false";
}

void TestDialogWidgetNumericValues::shownText()
{
    QFETCH(int, kind);
    QFETCH(int, rank);
    QFETCH(UaValue, value);
    QFETCH(QString, text);
    DialogWidgetNumericValues field(UaValue::ValueType(kind), rank);
    field.setValue(value);
    QCOMPARE(field.text(), text);
}

QUORVELLE_TEST_MAIN(TestDialogWidgetNumericValues)
#include "tst_dialogwidgetnumericvalues.moc"
