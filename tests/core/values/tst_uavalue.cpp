/*
 * Checks UaValue, a value that carries a kind number, an array flag and a payload behind an
 * implicitly shared record. Table-driven tests build values in a _data function and hand them row
 * by row to the test function of the same name, which reads them back through the accessors.
 * Further tests follow copies, to show when a write separates two values and what the separated
 * copy still holds. The expectations fix the kind numbers, the display texts and the defaults that
 * readers answer when nothing fitting is stored. No test depends on state left by another.
 */
#include "core/values/uavalue.h"

#include "testmain.h"

#include <QtTest>

#include <limits>

// Qt Test runs the private slots in the order declared and pairs each test with its _data slot by
// name, so both must be renamed together. Q_OBJECT in a .cpp file also needs the moc include at
// the end of the file.
class TestUaValue : public QObject
{
    Q_OBJECT

private slots:
    void defaultValue();
    void kinds_data();
    void kinds();
    void constructorsMatchSetters_data();
    void constructorsMatchSetters();
    void scalarReaders();
    void wrongAccessor();
    void arraysRoundTrip();
    void changeKind_data();
    void changeKind();
    void equality_data();
    void equality();
    void sharing();
    void detachCopiesOnlyCurrentKind();
    void metaType();
};

// A default value is a scalar of kind Null. Setting its array flag leaves the kind and the null
// answer alone, but empties the display text and drops the length from 1 to 0.
void TestUaValue::defaultValue()
{
    UaValue a;
    UaValue b;
    QCOMPARE(a.valueType(), int(UaValue::Null));
    QCOMPARE(a.arrayType(), 0);
    // Starts as true so that the check below proves arrayLength wrote false, rather than left the
    // variable untouched.
    bool isArray = true;
    // A scalar counts as length 1, even when its kind is Null.
    QCOMPARE(a.arrayLength(&isArray), 1);
    QVERIFY(!isArray);
    QVERIFY(a.isNull());
    QVERIFY(a == b);
    QCOMPARE(a.typeName(), QStringLiteral("Null"));
    QCOMPARE(a.toDisplayString(), QStringLiteral("Null"));

    a.setArrayType(UaValue::Array);
    QCOMPARE(a.typeName(), QStringLiteral("Null"));
    QCOMPARE(a.toDisplayString(), QString());
    QCOMPARE(a.arrayLength(), 0);
    QVERIFY(a.isNull());
    // Both values started as equal defaults; the change to a must not show in b.
    QVERIFY(b.arrayType() == 0);
}

// One row per kind, scalar and array: kind, type name, display text, length
// and null answer.
void TestUaValue::kinds_data()
{
    // A column of this type needs UaValue to be known to Qt's meta-type system, which metaType()
    // checks directly.
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("isNull");

    // Gives a value a kind and a shape but no payload, for kinds that are tested without content.
    auto kindOnly = [](int kind, int arrayType) {
        UaValue v;
        v.setValueType(kind);
        v.setArrayType(arrayType);
        return v;
    };
    // The same GUID feeds the scalar row and the array row further down, and its braced lower-case
    // form is also the expected display text.
    const QUuid guid("{12345678-9abc-def0-1234-56789abcdef0}");
    // A leap day in UTC; the time zone is what gives the expected text its trailing Z.
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 14, 15), Qt::UTC);

    // The kind column mostly holds plain numbers instead of enumerators, so inserting or
    // reordering enumerators makes these rows fail.
    QTest::newRow("Bool") << UaValue(true) << 0 << "Bool" << "true" << 1 << false;
    QTest::newRow("Bool false") << UaValue(false) << 0 << "Bool" << "false" << 1 << false;
    // The literal is split because \xff would otherwise take the following a and b as further hex
    // digits. The length 4 is explicit since the first byte is zero and would end a C string. The
    // display is base64: four bytes give eight characters, two of them padding.
    QTest::newRow("ByteString") << UaValue(QByteArray("\x00\xff" "ab", 4)) << 1 << "ByteString"
                                << "AP9hYg==" << 1 << false;
    // A DataValue without content has neither a type name nor a display text, yet it does not
    // count as null.
    QTest::newRow("DataValue") << kindOnly(UaValue::DataValue, 0) << 2 << "" << "" << 1 << false;
    QTest::newRow("DateTime") << UaValue(when) << 3 << "DateTime" << "2024-02-29T13:14:15Z" << 1 << false;
    // An invalid date gives an empty text, but the value is still of kind DateTime and so not
    // null.
    QTest::newRow("DateTime null") << UaValue(QDateTime()) << 3 << "DateTime" << "" << 1 << false;
    // Doubles are shown with six significant digits, so 1234567 is rounded to 1.23457e+06.
    QTest::newRow("Double big") << UaValue(1234567.0) << 4 << "Double" << "1.23457e+06" << 1 << false;
    QTest::newRow("Double 0") << UaValue(0.0) << 4 << "Double" << "0" << 1 << false;
    QTest::newRow("Float") << UaValue(2.5f) << 5 << "Double" << "2.5" << 1 << false;
    QTest::newRow("Guid") << UaValue(guid) << 6 << "Guid" << "{12345678-9abc-def0-1234-56789abcdef0}" << 1
                          << false;
    // The cast picks the constructor for the 8-bit type. The display must be the number -128, not
    // a character.
    QTest::newRow("Int8 min") << UaValue(qint8(-128)) << 7 << "Int8" << "-128" << 1 << false;
    QTest::newRow("Int16") << UaValue(qint16(-300)) << 8 << "Int16" << "-300" << 1 << false;
    QTest::newRow("Int32") << UaValue(qint32(-70000)) << 9 << "Int32" << "-70000" << 1 << false;
    // The smallest value comes from numeric_limits because C++ has no negative literals:
    // 9223372036854775808 alone does not fit a signed 64-bit integer.
    QTest::newRow("Int64") << UaValue(std::numeric_limits<qint64>::min()) << 10 << "Int64"
                           << "-9223372036854775808" << 1 << false;
    // This kind answers null while it has no content, in contrast to DataValue above; the array
    // row below expects the same.
    QTest::newRow("ExtensionObject") << kindOnly(UaValue::ExtensionObject, 0) << 11 << "ExtensionObject"
                                     << "" << 1 << true;
    QTest::newRow("LocalizedText") << UaValue(UaLocalizedText(QStringLiteral("Speed"), QString())) << 12
                                   << "LocalizedText" << "Speed" << 1 << false;
    // A locale is put before the text with a semicolon; without one, as in the row before, the
    // text stands alone.
    QTest::newRow("LocalizedText locale") << UaValue(UaLocalizedText(QStringLiteral("Speed"), QStringLiteral("en")))
                                          << 12 << "LocalizedText" << "en;Speed" << 1 << false;
    // Namespace 0 is left out of the text, so this id reads 85, while namespace 2 in the next row
    // gives the prefix 2:. The QualifiedName rows follow the same rule.
    QTest::newRow("NodeId") << UaValue(UaNodeId(85, 0)) << 13 << "NodeId" << "85" << 1 << false;
    QTest::newRow("NodeId ns2") << UaValue(UaNodeId(QStringLiteral("Pump"), 2)) << 13 << "NodeId" << "2:Pump" << 1
                                << false;
    QTest::newRow("Null") << UaValue() << 14 << "Null" << "Null" << 1 << true;
    QTest::newRow("QualifiedName") << UaValue(UaQualifiedName(QStringLiteral("Speed"), 2)) << 15
                                   << "QualifiedName" << "2:Speed" << 1 << false;
    QTest::newRow("QualifiedName ns0") << UaValue(UaQualifiedName(QStringLiteral("Speed"), 0)) << 15
                                       << "QualifiedName" << "Speed" << 1 << false;
    // The display is the type name; the code itself does not appear in it.
    QTest::newRow("StatusCode") << UaValue(UaStatusCode(0x80000000u)) << 16 << "StatusCode" << "StatusCode" << 1
                                << false;
    // Characters outside ASCII must come through unchanged, which also means this source has to be
    // read as UTF-8.
    QTest::newRow("String") << UaValue(QStringLiteral("Größe")) << 17 << "String" << "Größe" << 1 << false;
    QTest::newRow("Byte") << UaValue(quint8(255)) << 18 << "Byte" << "255" << 1 << false;
    QTest::newRow("UInt16") << UaValue(quint16(65535)) << 19 << "UInt16" << "65535" << 1 << false;
    QTest::newRow("UInt32") << UaValue(quint32(4294967295u)) << 20 << "UInt32" << "4294967295" << 1 << false;
    QTest::newRow("UInt64") << UaValue(std::numeric_limits<quint64>::max()) << 21 << "UInt64"
                            << "18446744073709551615" << 1 << false;
    // Built with the setter because a plain 32-bit integer handed to the constructor makes an
    // Int32 value.
    UaValue enumeration;
    enumeration.setEnumeration(-3);
    QTest::newRow("Enumeration") << enumeration << 22 << "Enumeration" << "-3" << 1 << false;
    // Walks the enumerators from XmlElement to Variant, which must therefore stay consecutive.
    // These kinds have no type name, so the array form is the bare prefix ListOf. Here the
    // expected kind comes from the loop itself, so these rows do not fix its number.
    for (int kind = UaValue::XmlElement; kind <= UaValue::Variant; ++kind) {
        QTest::addRow("kind %d", kind) << kindOnly(kind, 0) << kind << "" << "" << 1 << false;
        QTest::addRow("kind %d array", kind) << kindOnly(kind, 1) << kind << "ListOf" << "Array" << 0 << false;
    }

    // Arrays.
    UaValue v;
    // The variable v is reused for the array rows. Streaming it into a row stores a copy, so the
    // next setter leaves the earlier rows as they were.
    v.setBoolArray({true, false});
    QTest::newRow("Bool array") << v << 0 << "ListOfBool" << "Array" << 2 << false;
    // An empty byte string is still an element, so the length is 2.
    v.setByteStringArray({QByteArray("a"), QByteArray()});
    QTest::newRow("ByteString array") << v << 1 << "ListOfByteString" << "Array" << 2 << false;
    QTest::newRow("DataValue array") << kindOnly(UaValue::DataValue, 1) << 2 << "ListOf" << "Array" << 0 << false;
    v.setDateTimeArray({when});
    QTest::newRow("DateTime array") << v << 3 << "ListOfDateTime" << "Array" << 1 << false;
    v.setDoubleArray({1.0, 2.0, 3.0});
    QTest::newRow("Double array") << v << 4 << "ListOfDouble" << "Array" << 3 << false;
    v.setFloatArray({1.5f});
    QTest::newRow("Float array") << v << 5 << "ListOfDouble" << "Array" << 1 << false;
    v.setGuidArray({guid, QUuid()});
    QTest::newRow("Guid array") << v << 6 << "ListOfGuid" << "Array" << 2 << false;
    v.setInt8Array({-1, 2});
    QTest::newRow("Int8 array") << v << 7 << "ListOfInt8" << "Array" << 2 << false;
    v.setInt16Array({-1});
    QTest::newRow("Int16 array") << v << 8 << "ListOfInt16" << "Array" << 1 << false;
    v.setInt32Array({1, 2, 3, 4});
    QTest::newRow("Int32 array") << v << 9 << "ListOfInt32" << "Array" << 4 << false;
    // An empty array is neither null nor without display: it reads Array with length 0.
    v.setInt64Array({});
    QTest::newRow("Int64 array empty") << v << 10 << "ListOfInt64" << "Array" << 0 << false;
    QTest::newRow("ExtensionObject array") << kindOnly(UaValue::ExtensionObject, 1) << 11
                                           << "ListOfExtensionObject" << "Array" << 0 << true;
    QTest::newRow("LocalizedText array")
        << UaValue(QList<UaLocalizedText>{UaLocalizedText("a"), UaLocalizedText("b")}) << 12
        << "ListOfLocalizedText" << "Array" << 2 << false;
    v.setNodeIdArray({UaNodeId(1, 0)});
    QTest::newRow("NodeId array") << v << 13 << "ListOfNodeId" << "Array" << 1 << false;
    // Null is the exception among the arrays: its name gets no ListOf prefix and its display is
    // empty.
    QTest::newRow("Null array") << kindOnly(UaValue::Null, 1) << 14 << "Null" << "" << 0 << true;
    v.setQualifiedNameArray({UaQualifiedName(), UaQualifiedName(QStringLiteral("x"), 1)});
    QTest::newRow("QualifiedName array") << v << 15 << "ListOfQualifiedName" << "Array" << 2 << false;
    v.setStatusCodeArray({UaStatusCode(1), UaStatusCode(2), UaStatusCode(3)});
    QTest::newRow("StatusCode array") << v << 16 << "ListOfStatusCode" << "Array" << 3 << false;
    v.setStringArray({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QTest::newRow("String array") << v << 17 << "ListOfString" << "Array" << 3 << false;
    v.setByteArray({0, 255});
    QTest::newRow("Byte array") << v << 18 << "ListOfByte" << "Array" << 2 << false;
    v.setUInt16Array({65535});
    QTest::newRow("UInt16 array") << v << 19 << "ListOfUInt16" << "Array" << 1 << false;
    v.setUInt32Array({1, 2});
    QTest::newRow("UInt32 array") << v << 20 << "ListOfUInt32" << "Array" << 2 << false;
    v.setUInt64Array({1});
    QTest::newRow("UInt64 array") << v << 21 << "ListOfUInt64" << "Array" << 1 << false;
    v.setEnumerationArray({0, 1, 2});
    QTest::newRow("Enumeration array") << v << 22 << "ListOfEnumeration" << "Array" << 3 << false;
    // A scalar made an array keeps its scalar, which holds no list.
    v = UaValue(QStringLiteral("abc"));
    v.setArrayType(UaValue::Array);
    QTest::newRow("String made array") << v << 17 << "ListOfString" << "Array" << 0 << false;
    // The stored 5 must not be counted as an element: the length is 0, not 1.
    v = UaValue(qint32(5));
    v.setArrayType(UaValue::Array);
    QTest::newRow("Int32 made array") << v << 9 << "ListOfInt32" << "Array" << 0 << false;
}

// Runs once per row of kinds_data() and compares the value's answers with the columns.
void TestUaValue::kinds()
{
    QFETCH(UaValue, value);
    QFETCH(int, kind);
    QFETCH(QString, typeName);
    QFETCH(QString, display);
    QFETCH(int, length);
    QFETCH(bool, isNull);

    QCOMPARE(value.valueType(), kind);
    QCOMPARE(value.typeName(), typeName);
    QCOMPARE(value.toDisplayString(), display);
    bool isArray = false;
    QCOMPARE(value.arrayLength(&isArray), length);
    // The table has no column for the shape. The flag written by arrayLength is compared with
    // arrayType instead, so the two answers cannot drift apart.
    QCOMPARE(isArray, value.arrayType() == UaValue::Array);
    QCOMPARE(value.isNull(), isNull);
}

// Pairs a value made by a constructor with one made by the setter for the same type.
void TestUaValue::constructorsMatchSetters_data()
{
    QTest::addColumn<UaValue>("constructed");
    QTest::addColumn<UaValue>("set");

    // Setters start from a value of another kind and shape, so that a setter
    // that forgets the kind or the array flag shows.
    auto from = [] {
        UaValue v;
        v.setStringArray({QStringLiteral("old")});
        return v;
    };
    UaValue v;
    // v is filled from from() again before each setter; otherwise a setter would start from the
    // previous row's scalar and a forgotten array flag would go unnoticed.
    v = from(); v.setBool(true);
    QTest::newRow("Bool") << UaValue(true) << v;
    v = from(); v.setByteString("xy");
    QTest::newRow("ByteString") << UaValue(QByteArray("xy")) << v;
    const QDateTime when(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    v = from(); v.setDateTime(when);
    QTest::newRow("DateTime") << UaValue(when) << v;
    v = from(); v.setDouble(0.25);
    QTest::newRow("Double") << UaValue(0.25) << v;
    v = from(); v.setFloat(0.25f);
    QTest::newRow("Float") << UaValue(0.25f) << v;
    v = from(); v.setInt8(-1);
    QTest::newRow("Int8") << UaValue(qint8(-1)) << v;
    v = from(); v.setInt16(-2);
    QTest::newRow("Int16") << UaValue(qint16(-2)) << v;
    v = from(); v.setInt32(-3);
    QTest::newRow("Int32") << UaValue(qint32(-3)) << v;
    v = from(); v.setInt64(-4);
    QTest::newRow("Int64") << UaValue(qint64(-4)) << v;
    v = from(); v.setString(QStringLiteral("s"));
    QTest::newRow("String") << UaValue(QStringLiteral("s")) << v;
    // 200 lies above 127, so storing it as a signed byte would turn it into -56. The UInt16 and
    // UInt32 rows likewise use numbers beyond the signed range of their width.
    v = from(); v.setByte(200);
    QTest::newRow("Byte") << UaValue(quint8(200)) << v;
    v = from(); v.setUInt16(60000);
    QTest::newRow("UInt16") << UaValue(quint16(60000)) << v;
    v = from(); v.setUInt32(4000000000u);
    QTest::newRow("UInt32") << UaValue(quint32(4000000000u)) << v;
    // Sets just the top bit, a number one above the largest signed 64-bit value.
    v = from(); v.setUInt64(1ull << 63);
    QTest::newRow("UInt64") << UaValue(quint64(1ull << 63)) << v;
    // The GUID differs from run to run, but both sides of the row use the same one.
    const QUuid guid = QUuid::createUuid();
    v = from(); v.setGuid(guid);
    QTest::newRow("Guid") << UaValue(guid) << v;
    v = from(); v.setNodeId(UaNodeId(7, 3));
    QTest::newRow("NodeId") << UaValue(UaNodeId(7, 3)) << v;
    v = from(); v.setLocalizedText(UaLocalizedText(QStringLiteral("t"), QStringLiteral("de")));
    QTest::newRow("LocalizedText") << UaValue(UaLocalizedText(QStringLiteral("t"), QStringLiteral("de"))) << v;
    v = from(); v.setQualifiedName(UaQualifiedName(QStringLiteral("q"), 4));
    QTest::newRow("QualifiedName") << UaValue(UaQualifiedName(QStringLiteral("q"), 4)) << v;
    v = from(); v.setStatusCode(UaStatusCode(5));
    QTest::newRow("StatusCode") << UaValue(UaStatusCode(5)) << v;
    const QList<UaLocalizedText> texts{UaLocalizedText("a"), UaLocalizedText("b")};
    v = from(); v.setLocalizedTextArray(texts);
    QTest::newRow("LocalizedText array") << UaValue(texts) << v;
}

// Kind and shape are compared before equality, so that a failure tells which part differs and not
// merely that the values are unequal.
void TestUaValue::constructorsMatchSetters()
{
    QFETCH(UaValue, constructed);
    QFETCH(UaValue, set);
    QCOMPARE(set.valueType(), constructed.valueType());
    QCOMPARE(set.arrayType(), constructed.arrayType());
    QVERIFY(set == constructed);
    QCOMPARE(set.toDisplayString(), constructed.toDisplayString());
}

// Readers that match the stored kind give back the exact number, also at the limits. toInt widens
// smaller kinds by value: quint8 255 gives 255, not -1.
void TestUaValue::scalarReaders()
{
    QCOMPARE(UaValue(qint8(-1)).toInt8(), qint8(-1));
    QCOMPARE(UaValue(qint8(-1)).toInt(), -1);
    QCOMPARE(UaValue(quint8(255)).toInt(), 255);
    QCOMPARE(UaValue(quint8(255)).toByte(), quint8(255));
    QCOMPARE(UaValue(qint16(-32768)).toInt16(), qint16(-32768));
    QCOMPARE(UaValue(quint16(65535)).toInt(), 65535);
    QCOMPARE(UaValue(quint32(4294967295u)).toUInt32(), 4294967295u);
    QCOMPARE(UaValue(std::numeric_limits<qint64>::min()).toInt64(), std::numeric_limits<qint64>::min());
    // The 64-bit pattern survives the signed conversion.
    QCOMPARE(UaValue(std::numeric_limits<quint64>::max()).toUInt64(), std::numeric_limits<quint64>::max());
    QCOMPARE(UaValue(1.5f).toFloat(), 1.5f);
    QCOMPARE(UaValue(true).toBoolean(), true);
    // An enumeration has no reader of its own here; toInt reads its number.
    UaValue e;
    e.setEnumeration(7);
    QCOMPARE(e.toInt(), 7);

    // The list kinds answer their first element, or the default.
    UaValue ids;
    ids.setNodeIdArray({UaNodeId(1, 1), UaNodeId(2, 2)});
    QCOMPARE(ids.toNodeId(), UaNodeId(1, 1));
    // With the list emptied, the scalar reader falls back to a null NodeId, while the display
    // still follows the array flag.
    ids.setNodeIdArray({});
    QVERIFY(ids.toNodeId().isNull());
    QCOMPARE(ids.toDisplayString(), QStringLiteral("Array"));
    // A value of kind Null holds no list, so these readers answer their type's default.
    UaValue none;
    QVERIFY(none.toGuid().isNull());
    QVERIFY(none.toLocalizedText().isNull());
    QCOMPARE(none.toQualifiedName(), UaQualifiedName());
    QCOMPARE(none.toStatusCode().code(), 0u);
}

// Pins down what a caller gets when the reader does not fit the kind: a converted value where Qt
// can convert, otherwise the default. The text 12 reads as 12, the text x as 0, and an integer
// read as a NodeId is null.
void TestUaValue::wrongAccessor()
{
    // Readers convert whatever is stored; no kind check.
    QCOMPARE(UaValue(QStringLiteral("12")).toInt(), 12);
    QCOMPARE(UaValue(qint32(3)).toDouble(), 3.0);
    QCOMPARE(UaValue(QStringLiteral("x")).toInt(), 0);
    QVERIFY(UaValue(qint32(3)).toNodeId().isNull());
    // A scalar read as an array is empty.
    QVERIFY(UaValue(qint32(3)).toInt32Array().isEmpty());
    QVERIFY(UaValue(true).toBoolArray().isEmpty());
    QVERIFY(UaValue(QStringLiteral("abc")).toStringArray().isEmpty());
    QVERIFY(UaValue(QByteArray("abc")).toByteStringArray().isEmpty());
}

// One variable passes through the array setters in turn, so each setter must also replace the kind
// and the content left by the one before.
void TestUaValue::arraysRoundTrip()
{
    UaValue v;
    // The empty string in the middle must be kept, or the length would be 2. QString compares null
    // and empty as equal, so this does not tell the two apart.
    v.setStringArray({QStringLiteral("a"), QString(), QStringLiteral("c")});
    QCOMPARE(v.arrayLength(), 3);
    // The outer parentheses are needed: the preprocessor would otherwise take the commas between
    // the braces as separators of macro arguments.
    QCOMPARE(v.toStringArray(), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));

    v.setBoolArray({true, false, true});
    QCOMPARE(v.toBoolArray(), (QList<bool>{true, false, true}));
    v.setByteStringArray({"a", "bc"});
    QCOMPARE(v.toByteStringArray(), (QList<QByteArray>{"a", "bc"}));
    v.setByteArray({0, 128, 255});
    QCOMPARE(v.toByteArray(), (QList<quint8>{0, 128, 255}));
    v.setUInt16Array({0, 65535});
    QCOMPARE(v.toUInt16Array(), (QList<quint16>{0, 65535}));
    v.setUInt32Array({0, 4294967295u});
    QCOMPARE(v.toUInt32Array(), (QList<quint32>{0, 4294967295u}));
    // The largest unsigned value has its top bit set, so a lossy step through a signed or floating
    // type would show here.
    v.setUInt64Array({0, std::numeric_limits<quint64>::max()});
    QCOMPARE(v.toUInt64Array(), (QList<quint64>{0, std::numeric_limits<quint64>::max()}));
    v.setInt8Array({-128, 127});
    QCOMPARE(v.toInt8Array(), (QList<qint8>{-128, 127}));
    v.setInt16Array({-32768, 32767});
    QCOMPARE(v.toInt16Array(), (QList<qint16>{-32768, 32767}));
    v.setInt32Array({std::numeric_limits<qint32>::min(), 1});
    QCOMPARE(v.toInt32Array(), (QList<qint32>{std::numeric_limits<qint32>::min(), 1}));
    v.setInt64Array({std::numeric_limits<qint64>::min()});
    QCOMPARE(v.toInt64Array(), (QList<qint64>{std::numeric_limits<qint64>::min()}));
    v.setFloatArray({0.5f, -1.25f});
    QCOMPARE(v.toFloatArray(), (QList<float>{0.5f, -1.25f}));
    // Neither number survives a detour through float: 0.1 would lose digits and 1e300 is beyond
    // its range.
    v.setDoubleArray({0.1, 1e300});
    QCOMPARE(v.toDoubleArray(), (QList<double>{0.1, 1e300}));
    // The 999 milliseconds show that fractions of a second are kept in an array; the second
    // element checks an invalid date.
    const QDateTime when(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    v.setDateTimeArray({when, QDateTime()});
    QCOMPARE(v.toDateTimeArray(), (QList<QDateTime>{when, QDateTime()}));
    // Enumeration arrays are read as 32-bit integers, signs included, while the kind stays
    // Enumeration.
    v.setEnumerationArray({3, -1});
    QCOMPARE(v.valueType(), int(UaValue::Enumeration));
    QCOMPARE(v.toInt32Array(), (QList<qint32>{3, -1}));

    const QList<QUuid> guids{QUuid::createUuid(), QUuid()};
    // GUID and status code lists are read back whole through guids() and statusCodes().
    v.setGuidArray(guids);
    QCOMPARE(v.guids(), guids);
    v.setStatusCodeArray({UaStatusCode(9)});
    QCOMPARE(v.statusCodes(), (QList<UaStatusCode>{UaStatusCode(9)}));
}

// setValueType and setArrayType: a scalar is reset to the kind's default, an
// array keeps its elements, which are then read with the new conversion.
void TestUaValue::changeKind_data()
{
    QTest::addColumn<UaValue>("start");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("arrayType");
    QTest::addColumn<UaValue>("expected");

    // The 5 is not converted: a change of kind gives 0.0, not 5.0. The text true turned into a
    // Bool likewise becomes false.
    QTest::newRow("Int32 to Double") << UaValue(qint32(5)) << int(UaValue::Double) << 0 << UaValue(0.0);
    // Setting the kind a value already has is no change, so the 5 stays.
    QTest::newRow("Int32 to Int32") << UaValue(qint32(5)) << int(UaValue::Int32) << 0 << UaValue(qint32(5));
    QTest::newRow("String to Bool") << UaValue(QStringLiteral("true")) << int(UaValue::Bool) << 0 << UaValue(false);
    QTest::newRow("Bool to String") << UaValue(true) << int(UaValue::String) << 0 << UaValue(QString());
    QTest::newRow("Double to UInt64") << UaValue(2.0) << int(UaValue::UInt64) << 0 << UaValue(quint64(0));
    QTest::newRow("Int8 to Int64") << UaValue(qint8(3)) << int(UaValue::Int64) << 0 << UaValue(qint64(0));
    QTest::newRow("Int8 to UInt32") << UaValue(qint8(3)) << int(UaValue::UInt32) << 0 << UaValue(quint32(0));
    QTest::newRow("Int32 to Null") << UaValue(qint32(3)) << int(UaValue::Null) << 0 << UaValue();
    UaValue arr;
    arr.setInt32Array({1, 2});
    UaValue zero(qint32(0));
    // Going from the array {1, 2} to a scalar gives 0, not the first element.
    QTest::newRow("array to scalar") << arr << int(UaValue::Int32) << 0 << zero;
    UaValue emptyArray(qint32(5));
    // The expected value goes through setArrayType as well. The row therefore shows that setting
    // the same kind once more on the resulting array changes nothing.
    emptyArray.setArrayType(UaValue::Array);
    QTest::newRow("scalar to array") << UaValue(qint32(5)) << int(UaValue::Int32) << 1 << emptyArray;
}

void TestUaValue::changeKind()
{
    QFETCH(UaValue, start);
    QFETCH(int, kind);
    QFETCH(int, arrayType);
    QFETCH(UaValue, expected);

    UaValue v = start;
    // The shape is set first, so the change of kind already meets the final shape; scalars and
    // arrays are treated differently there.
    v.setArrayType(arrayType);
    v.setValueType(kind);
    QCOMPARE(v.valueType(), expected.valueType());
    QCOMPARE(v.arrayType(), expected.arrayType());
    QVERIFY(v == expected);
    QCOMPARE(v.toDisplayString(), expected.toDisplayString());
    QCOMPARE(v.arrayLength(), expected.arrayLength());
}

void TestUaValue::equality_data()
{
    QTest::addColumn<UaValue>("a");
    QTest::addColumn<UaValue>("b");
    QTest::addColumn<bool>("equal");

    // Equality does not convert: the same number under two kinds is unequal.
    QTest::newRow("Int32 vs UInt32") << UaValue(qint32(5)) << UaValue(quint32(5)) << false;
    UaValue one;
    one.setInt32Array({5});
    // The shape counts too, so 5 differs from an array that holds one 5.
    QTest::newRow("scalar vs array") << UaValue(qint32(5)) << one << false;
    QTest::newRow("same Int32") << UaValue(qint32(5)) << UaValue(qint32(5)) << true;
    QTest::newRow("other Int32") << UaValue(qint32(5)) << UaValue(qint32(6)) << false;
    QTest::newRow("NodeIds") << UaValue(UaNodeId(5, 1)) << UaValue(UaNodeId(5, 1)) << true;
    QTest::newRow("NodeIds differ") << UaValue(UaNodeId(5, 1)) << UaValue(UaNodeId(5, 2)) << false;
    QTest::newRow("StatusCodes differ") << UaValue(UaStatusCode(1)) << UaValue(UaStatusCode(2)) << false;
    UaValue texts1(QList<UaLocalizedText>{UaLocalizedText("a"), UaLocalizedText("b")});
    UaValue texts2(QList<UaLocalizedText>{UaLocalizedText("b"), UaLocalizedText("a")});
    QTest::newRow("text order") << texts1 << texts2 << false;
    // A stale QVariant left by a list kind does not take part.
    UaValue stale(qint32(9));
    // The value began as Int32 9; only the NodeId may count after this call.
    stale.setNodeId(UaNodeId(1, 0));
    QTest::newRow("list kind ignores QVariant") << stale << UaValue(UaNodeId(1, 0)) << true;
    UaValue dv1, dv2;
    // Two values of a kind without content are equal to each other.
    dv1.setValueType(UaValue::DataValue);
    dv2.setValueType(UaValue::DataValue);
    QTest::newRow("DataValue") << dv1 << dv2 << true;

    // Values compare as they read. A kind given by setValueType holds no
    // element or no list until one is set; a decoded value holds them.
    const auto ofKind = [](int kind, int arrayType) {
        UaValue value;
        value.setValueType(kind);
        value.setArrayType(arrayType);
        return value;
    };
    // With no element stored, the kind reads as code 0. It therefore equals an explicit 0 and
    // differs from 1 in the next row.
    QTest::newRow("StatusCode kind vs code 0") << ofKind(UaValue::StatusCode, UaValue::Scalar) << UaValue(UaStatusCode(0)) << true;
    QTest::newRow("StatusCode kind vs code 1") << ofKind(UaValue::StatusCode, UaValue::Scalar) << UaValue(UaStatusCode(1)) << false;
    QTest::newRow("NodeId kind vs null NodeId") << ofKind(UaValue::NodeId, UaValue::Scalar) << UaValue(UaNodeId()) << true;
    QTest::newRow("NodeId kind vs i=5") << ofKind(UaValue::NodeId, UaValue::Scalar) << UaValue(UaNodeId(5, 0)) << false;
    QTest::newRow("Guid kind vs null GUID") << ofKind(UaValue::Guid, UaValue::Scalar) << UaValue(QUuid()) << true;
    QTest::newRow("LocalizedText kind vs empty text")
        << ofKind(UaValue::LocalizedText, UaValue::Scalar) << UaValue(UaLocalizedText()) << true;
    QTest::newRow("QualifiedName kind vs empty name")
        << ofKind(UaValue::QualifiedName, UaValue::Scalar) << UaValue(UaQualifiedName()) << true;
    UaValue nodeIds;
    nodeIds.setNodeIdArray({UaNodeId(5, 0), UaNodeId(6, 0)});
    UaValue firstOfTwo = nodeIds;
    // Both ids stay stored, but as a scalar the value reads as the first, 5, and equals a value
    // made from that id alone.
    firstOfTwo.setArrayType(UaValue::Scalar);
    QTest::newRow("scalar keeping a list reads its first") << firstOfTwo << UaValue(UaNodeId(5, 0)) << true;
    QTest::newRow("NodeId arrays of other lengths") << ofKind(UaValue::NodeId, UaValue::Array) << nodeIds << false;
    UaValue noStrings;
    noStrings.setStringArray({});
    UaValue oneString;
    // A list with one empty string has length 1 and must differ from an empty list, although an
    // empty scalar text could be mistaken for either.
    oneString.setStringArray({QStringLiteral("")});
    QTest::newRow("String array from a scalar vs empty list") << ofKind(UaValue::String, UaValue::Array) << noStrings << true;
    QTest::newRow("String array from a scalar vs one empty string")
        << ofKind(UaValue::String, UaValue::Array) << oneString << false;
    // One side still keeps a 5 and the other a default underneath. Read as arrays both are empty,
    // hence equal.
    UaValue fromFive(qint32(5));
    fromFive.setArrayType(UaValue::Array);
    QTest::newRow("Int32 arrays from other scalars") << fromFive << ofKind(UaValue::Int32, UaValue::Array) << true;
    UaValue noDoubles;
    noDoubles.setDoubleArray({});
    UaValue oneDouble;
    oneDouble.setDoubleArray({0.0});
    QTest::newRow("Double arrays, empty vs one") << noDoubles << oneDouble << false;
}

// Compares in both directions and with !=, so that the operators cannot contradict each other.
void TestUaValue::equality()
{
    QFETCH(UaValue, a);
    QFETCH(UaValue, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
}

// Copies may share a record, but a write through one of them must not be seen through another. The
// blocks try this with a setter, a change of kind, a change of shape, an assignment and clear().
void TestUaValue::sharing()
{
    UaValue a(QStringLiteral("one"));
    UaValue b = a;
    b.setString(QStringLiteral("two"));
    QCOMPARE(a.toString(), QStringLiteral("one"));
    QCOMPARE(b.toString(), QStringLiteral("two"));

    UaValue c;
    c = a;
    // Changing the kind is a write as well: c becomes an Int32 with 0 while a stays a String.
    c.setValueType(UaValue::Int32);
    QCOMPARE(a.valueType(), int(UaValue::String));
    QCOMPARE(c.toInt32(), 0);

    UaValue d;
    d.setNodeIdArray({UaNodeId(1, 1)});
    UaValue e = d;
    e.setArrayType(UaValue::Scalar);
    QCOMPARE(d.arrayType(), int(UaValue::Array));

    // Assigning to itself keeps the value.
    UaValue& self = a;
    a = self;
    QCOMPARE(a.toString(), QStringLiteral("one"));

    // Clearing shares the empty record and leaves other copies alone.
    UaValue f = a;
    f.clear();
    QVERIFY(f.isNull());
    QVERIFY(f == UaValue());
    QCOMPARE(a.toString(), QStringLiteral("one"));

    // Writing to a default value must not change the shared empty record.
    UaValue g;
    // The next check makes a fresh default value, which would report Int32 if this write had
    // reached the shared record.
    g.setInt32(1);
    QCOMPARE(UaValue().valueType(), int(UaValue::Null));
}

// Shows what a value keeps of an earlier kind. An unshared value changes kind in place and leaves
// the old list behind; a shared one first gets its own record, with just the list of the kind it
// has at that moment. Whether an old list comes back thus depends on when a copy existed.
void TestUaValue::detachCopiesOnlyCurrentKind()
{
    const UaNodeId id(42, 1);
    const UaLocalizedText text(QStringLiteral("t"), QString());

    // Unshared: the old list shows again.
    UaValue alone(id);
    // No other copy exists, so the NodeId list stays in the record while the kind is
    // LocalizedText.
    alone.setValueType(UaValue::LocalizedText);
    alone.setValueType(UaValue::NodeId);
    QCOMPARE(alone.toNodeId(), id);

    // Shared at the first change: the copy holds only the NodeId list, so the
    // NodeId is still there after coming back.
    UaValue first(id);
    {
        // This copy makes the record shared, so the following change of kind has to separate first
        // from it. The kind is still NodeId then, so the id goes along into the new record.
        UaValue keep = first;
        first.setValueType(UaValue::LocalizedText);
        first.setLocalizedText(text);
        first.setValueType(UaValue::NodeId);
        QCOMPARE(first.toNodeId(), id);
        QCOMPARE(keep.toNodeId(), id);
    }

    // Shared at the second change: the copy holds only the texts, so the
    // NodeId is lost.
    UaValue second(id);
    // Happens before any copy exists, so the record now holds the texts as current and the NodeId
    // as a leftover.
    second.setValueType(UaValue::LocalizedText);
    UaValue keep = second;
    second.setValueType(UaValue::NodeId);
    QVERIFY(second.toNodeId().isNull());
    // The id is gone, but a scalar still counts as length 1.
    QCOMPARE(second.arrayLength(), 1);
    QCOMPARE(keep.valueType(), int(UaValue::LocalizedText));
    // The older record stayed with keep, including the leftover NodeId, and nothing else shares it
    // any more. Changing the kind back in place brings the id out again.
    keep.setValueType(UaValue::NodeId);
    QCOMPARE(keep.toNodeId(), id);
}

// Values must travel inside a QVariant, and the type must be found by its name at run time.
void TestUaValue::metaType()
{
    QVERIFY(QMetaType::fromName("UaValue").isValid());
    const QVariant carried = QVariant::fromValue(UaValue(qint16(-7)));
    // QCOMPARE compares two C strings by their text, not by their addresses.
    QCOMPARE(carried.typeName(), "UaValue");
    const UaValue back = carried.value<UaValue>();
    QCOMPARE(back.valueType(), int(UaValue::Int16));
    QCOMPARE(back.toInt16(), qint16(-7));
}

QUORVELLE_TEST_MAIN(TestUaValue)
#include "tst_uavalue.moc"
