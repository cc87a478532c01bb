/*
 * Pins the bytes that BinaryEncoder produces and how BinaryDecoder reads them back, using
 * hand-written hex, round trips and damaged input. Encoder calls travel through the test data as
 * function objects, so one row can run against an encoder on a QDataStream and against one that
 * collects its own bytes. NodeIds and qualified names carry a position in a per-file table, and
 * that table lists indices into the global namespace list, so these tests depend on both. A
 * decoder needs its table set before it reads such values. Failure tests look at the return value
 * or stream status and, where it matters, at the captured trace and at targets that must stay
 * untouched.
 */
#include "core/values/iencodeable.h"
#include "core/values/namespacetable.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDomDocument>
#include <QTemporaryFile>
#include <QTimeZone>
#include <QUuid>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

using Write = std::function<void(BinaryEncoder&)>;
// addColumn and QFETCH move values through the meta-type system, which is why the function type is
// declared to it. A row can then hold a call that runs later.
Q_DECLARE_METATYPE(Write)

namespace {

// Hand-written expectations: spaces are only for reading.
QByteArray hex(const char* text)
{
    // fromHex skips characters that are not hex digits, so a typing slip in an expectation gives
    // different bytes and shows up as a failed comparison, not as an error here.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The default table holds namespace 0 alone, so values of that namespace get index 0 and nothing
// is appended to the table. The stream status is not handed back: a caller that cares about
// failure has to build its own encoder, as the failure tests do.
QByteArray written(const Write& write, const QList<quint16>& table = {0})
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, table);
    write(encoder);
    return bytes;
}

// The encoder without a stream, as model files are written.
QByteArray writtenWithoutStream(const Write& write, const QList<quint16>& table = {0})
{
    BinaryEncoder encoder(table);
    write(encoder);
    // The collected bytes are fetched after the write has finished. Whether the encoder is still
    // good is not looked at here; variantWithoutStreamFormFails covers that.
    return encoder.takeBytes();
}

// The bytes ascend from 01 to 10, so a swapped byte order in the leading integer fields of the
// QUuid would be visible in the output.
const QUuid SomeGuid("{01020304-0506-0708-090a-0b0c0d0e0f10}");

// Rebuilds the global list so that the index in the name equals the index in the list. With a
// count of 6, indices 0 to 5 exist: urn:test:ns3 is index 3, while 9 and 42, used by the failure
// tests, are unknown.
void setUpNamespaces(int count)
{
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    for (int i = 1; i < count; ++i)
        addNamespace(QStringLiteral("urn:test:ns%1").arg(i));
}

} // namespace

// QtTest runs the private slots in the order of declaration. A slot ending in _data is not a test
// itself but fills the rows for the slot of the same name without the ending, so the two names
// must change together.
class TestBinaryEncoder : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so no row sees
    // namespaces left behind by another.
    void init() { setUpNamespaces(6); }

    void header();
    void bytes_data();
    void bytes();
    void roundTrip_data();
    void roundTrip();
    void readsQt48Forms_data();
    void readsQt48Forms();
    void variantWithoutStreamFormFails();
    void xmlElements();
    void qualifiedNameRefusesIndexBeyondTable();
    void stringNarrowings_data();
    void stringNarrowings();
    void namespaceAppendedOnce();
    void namespaceAboveModelAppended();
    void unknownNamespaceFailsExport();
    void nestedBodyMergesNamespaces();
    void decoderNamespaceIndex_data();
    void decoderNamespaceIndex();
    void readHeader_data();
    void readHeader();
    void wrongVersionOnFileIsReported();
    void nodeIdArrayStopsAtFailedElement();
    void failedStreamLeavesTargets();
    void mixedReadsKeepPosition_data();
    void mixedReadsKeepPosition();
    void doublesReadBitExact();
    void repeatedTextsReadExactly_data();
    void repeatedTextsReadExactly();
};

// Three big-endian 32-bit fields: magic, encoding version 4 and encoding type 0. readHeader_data
// varies the same fields one at a time for the reader.
void TestBinaryEncoder::header()
{
    QCOMPARE(written([](BinaryEncoder& e) { e.writeHeader(); }), hex("4B CD DC 62 00 00 00 04 00 00 00 00"));
}

// Each row pairs one encoder call with its expected bytes. Numbers are big-endian throughout, and
// bytes() runs the call against both kinds of encoder.
void TestBinaryEncoder::bytes_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<QByteArray>("expected");
    // The field name that the encode calls ask for. It leaves no trace in the binary form. The
    // lambdas capture it by copy because they run in bytes(), after this function has returned.
    const QString n;
    auto row = [](const char* name, Write write, const char* bytes) {
        QTest::newRow(name) << write << hex(bytes);
    };
    row("Boolean", [=](BinaryEncoder& e) { e.encodeBoolean(n, true); }, "01");
    row("SByte", [=](BinaryEncoder& e) { e.encodeSByte(n, -2); }, "FE");
    row("Int16", [=](BinaryEncoder& e) { e.encodeInt16(n, -2); }, "FF FE");
    row("UInt16", [=](BinaryEncoder& e) { e.encodeUInt16(n, 0x1234); }, "12 34");
    row("Int32", [=](BinaryEncoder& e) { e.encodeInt32(n, 0x01020304); }, "01 02 03 04");
    // The NodeId of the enumeration type is not written; the value 5 takes four bytes like an
    // Int32.
    row("Enumeration", [=](BinaryEncoder& e) { e.encodeEnumeration(n, 5, UaNodeId(120, 0)); }, "00 00 00 05");
    row("UInt32", [=](BinaryEncoder& e) { e.encodeUInt32(n, 0xFFFFFFFE); }, "FF FF FF FE");
    row("Int64", [=](BinaryEncoder& e) { e.encodeInt64(n, -1); }, "FF FF FF FF FF FF FF FF");
    row("UInt64", [=](BinaryEncoder& e) { e.encodeUInt64(n, 0x0102030405060708ull); }, "01 02 03 04 05 06 07 08");
    row("Double", [=](BinaryEncoder& e) { e.encodeDouble(n, 1.5); }, "3F F8 00 00 00 00 00 00");
    // A float is widened to a double and takes eight bytes. 1.5 is exact in both types, so the
    // bytes equal those of the Double row.
    row("Float widened", [=](BinaryEncoder& e) { e.encodeFloat(n, 1.5f); }, "3F F8 00 00 00 00 00 00");
    // The length prefix counts UTF-8 bytes, not characters: three for "abc", but two for the
    // single character in the next row.
    row("String UTF-8", [=](BinaryEncoder& e) { e.encodeString(n, QStringLiteral("abc")); }, "00 00 00 03 61 62 63");
    row("String non-ASCII", [=](BinaryEncoder& e) { e.encodeString(n, QStringLiteral("\u00e9")); }, "00 00 00 02 C3 A9");
    // Null and empty differ in the file, with length FF FF FF FF against 0. decodeString turns
    // both into an empty string that is not null, see stringNarrowings.
    row("String null", [=](BinaryEncoder& e) { e.encodeString(n, QString()); }, "FF FF FF FF");
    row("String empty", [=](BinaryEncoder& e) { e.encodeString(n, QStringLiteral("")); }, "00 00 00 00");
    // ASCII letters followed by a wider character: two bytes for "ab" and two for the accented
    // letter make length 4. A length taken from the three characters would be short by one.
    row("String non-ASCII after ASCII", [=](BinaryEncoder& e) { e.encodeString(n, QStringLiteral("ab\u00e9")); },
        "00 00 00 04 61 62 C3 A9");
    // One code point held as two UTF-16 units. The pair has to be converted together to give four
    // UTF-8 bytes; converting each half by itself would give three bytes apiece.
    row("String beyond the BMP", [=](BinaryEncoder& e) { e.encodeString(n, QStringLiteral("\U0001F600")); },
        "00 00 00 04 F0 9F 98 80");
    // Strings inside an array use another form than a single string: UTF-16, with the length in
    // bytes. "abc" has three units of two bytes, so the prefix is 6. The two forms cannot share
    // one reader.
    row("String array UTF-16", [=](BinaryEncoder& e) { e.encodeStringArray(n, {QStringLiteral("abc")}); },
        "00 00 00 01  00 00 00 06 00 61 00 62 00 63");
    row("ByteString", [=](BinaryEncoder& e) { e.encodeByteString(n, QByteArray("\x01\x02", 2)); }, "00 00 00 02 01 02");
    row("ByteString null", [=](BinaryEncoder& e) { e.encodeByteString(n, QByteArray()); }, "FF FF FF FF");
    row("Guid", [=](BinaryEncoder& e) { e.encodeGuid(n, SomeGuid); }, "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10");
    row("StatusCode", [=](BinaryEncoder& e) { e.encodeStatusCode(n, UaStatusCode(0x80340000)); }, "80 34 00 00");
    // The order in the file is the reverse of the constructor's: the second argument "en" is
    // written first, then the text "ab".
    row("LocalizedText", [=](BinaryEncoder& e) { e.encodeLocalizedText(n, UaLocalizedText("ab", "en")); },
        "00 00 00 02 65 6E  00 00 00 02 61 62");
    // A NodeId is a 16-bit namespace position, a 32-bit identifier kind and the identifier. The
    // kind is 0 for numeric, 1 for string, 2 for guid and 3 for opaque, as this row and the next
    // three show; 85 is 0x55.
    row("NodeId numeric", [=](BinaryEncoder& e) { e.encodeNodeId(n, UaNodeId(85, 0)); },
        "00 00  00 00 00 00  00 00 00 55");
    // The identifier text is UTF-16, so "ab" has length 4. The QualifiedName row below has the
    // same text in UTF-8 with length 2.
    row("NodeId string", [=](BinaryEncoder& e) { e.encodeNodeId(n, UaNodeId(QStringLiteral("ab"), 0)); },
        "00 00  00 00 00 01  00 00 00 04 00 61 00 62");
    row("NodeId guid", [=](BinaryEncoder& e) { e.encodeNodeId(n, UaNodeId(SomeGuid, 0)); },
        "00 00  00 00 00 02  01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10");
    row("NodeId opaque", [=](BinaryEncoder& e) { e.encodeNodeId(n, UaNodeId(QByteArray("\xAB", 1), 0)); },
        "00 00  00 00 00 03  00 00 00 01 AB");
    row("QualifiedName", [=](BinaryEncoder& e) { e.encodeQualifiedName(n, UaQualifiedName(QStringLiteral("ab"), 0)); },
        "00 00  00 00 00 02 61 62");
    // A null node is written as a null length, the same four bytes as a null string or byte
    // string.
    row("XmlElement null", [=](BinaryEncoder& e) { e.encodeXmlElement(n, QDomNode()); }, "FF FF FF FF");
    row("Int32 array", [=](BinaryEncoder& e) { e.encodeInt32Array(n, {1, -1}); }, "00 00 00 02 00 00 00 01 FF FF FF FF");
    // Elements are one byte each after the count, so the result matches the ByteString row for the
    // same content.
    row("Byte array as numbers", [=](BinaryEncoder& e) { e.encodeByteArray(n, {1, 2}); }, "00 00 00 02 01 02");
    // Array elements are widened like a single float, so each one takes eight bytes.
    row("Float array", [=](BinaryEncoder& e) { e.encodeFloatArray(n, {1.5f}); }, "00 00 00 01 3F F8 00 00 00 00 00 00");
    // An empty list is written as count 0, not as the FF FF FF FF that marks null strings.
    row("empty array", [=](BinaryEncoder& e) { e.encodeNodeIdArray(n, {}); }, "00 00 00 00");

    // Qt 4.8 data-stream forms: Julian day, msecs since midnight, time-zone byte.
    const QDate day(2020, 1, 2); // Julian day 2458851 = 0x2584E3
    // 3 h, 4 min, 5 s and 6 ms add up as 10800000 + 240000 + 5000 + 6.
    const QTime time(3, 4, 5, 6); // 11045006 ms = 0xA8888E
    row("DateTime UTC", [=](BinaryEncoder& e) { e.encodeDateTime(n, QDateTime(day, time, Qt::UTC)); },
        "00 25 84 E3  00 A8 88 8E  02");
    // Differs from the UTC row in the last byte alone. The clock reading is stored as it is,
    // without conversion, so the expectation does not depend on the time zone of the machine.
    row("DateTime local", [=](BinaryEncoder& e) { e.encodeDateTime(n, QDateTime(day, time, Qt::LocalTime)); },
        "00 25 84 E3  00 A8 88 8E  FF");
    // Day 0, time FF FF FF FF and the local-time byte. The day and time fields mark the null
    // value, since the last byte is the same as for a valid local time.
    row("DateTime null", [=](BinaryEncoder& e) { e.encodeDateTime(n, QDateTime()); }, "00 00 00 00  FF FF FF FF  FF");
    // The form has no room for an offset: the instant is kept as UTC.
    row("DateTime offset as UTC",
        [=](BinaryEncoder& e) { e.encodeDateTime(n, QDateTime(day, time.addSecs(3600), QTimeZone(3600))); },
        "00 25 84 E3  00 A8 88 8E  02");

    // QVariant: Qt 4.8 type number, null flag, value.
    auto variant = [=](const QVariant& v) { return Write([=](BinaryEncoder& e) { e.encodeVariant(n, v); }); };
    // Even an invalid variant has a value part, four FF bytes as for a null string. A reader that
    // skipped it would misplace everything that follows.
    row("Variant invalid", variant(QVariant()), "00 00 00 00 01  FF FF FF FF");
    row("Variant bool", variant(true), "00 00 00 01 00  01");
    row("Variant int", variant(5), "00 00 00 02 00  00 00 00 05");
    row("Variant uint", variant(5u), "00 00 00 03 00  00 00 00 05");
    row("Variant long long", variant(qlonglong(-2)), "00 00 00 04 00  FF FF FF FF FF FF FF FE");
    // The top bit is set, a value that a signed 64-bit number cannot hold, so the row also shows
    // that the unsigned type keeps its own type number.
    row("Variant unsigned long long", variant(qulonglong(1) << 63), "00 00 00 05 00  80 00 00 00 00 00 00 00");
    row("Variant bool false", variant(false), "00 00 00 01 00  00");
    row("Variant double", variant(1.5), "00 00 00 06 00  3F F8 00 00 00 00 00 00");
    // The value bytes equal those of the double row. The type number alone tells the reader to
    // narrow the value back to float.
    row("Variant float", variant(1.5f), "00 00 00 87 00  3F F8 00 00 00 00 00 00");
    row("Variant short", variant(QVariant::fromValue<short>(3)), "00 00 00 82 00  00 03");
    row("Variant uchar", variant(QVariant::fromValue<uchar>(3)), "00 00 00 86 00  03");
    // Type 7F is followed by the name of the type. The length before the name counts its closing
    // zero: 11 characters of "signed char" and the zero make 0C. The uuid row follows the same
    // pattern.
    row("Variant signed char", variant(QVariant::fromValue<signed char>(-1)),
        "00 00 00 7F 00  00 00 00 0C 73 69 67 6E 65 64 20 63 68 61 72 00  FF");
    // Strings in a variant are UTF-16 with a byte length, unlike the UTF-8 that encodeString
    // writes.
    row("Variant string", variant(QStringLiteral("a")), "00 00 00 0A 00  00 00 00 02 00 61");
    // The null flag stays 0 for a null string; the null length in the value part carries the
    // information.
    row("Variant null string", variant(QString()), "00 00 00 0A 00  FF FF FF FF");
    row("Variant byte array", variant(QByteArray("a")), "00 00 00 0C 00  00 00 00 01 61");
    row("Variant date-time", variant(QDateTime(day, time, Qt::UTC)), "00 00 00 10 00  00 25 84 E3 00 A8 88 8E 02");
    row("Variant uuid", variant(SomeGuid),
        "00 00 00 7F 00  00 00 00 06 51 55 75 69 64 00  01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10");
    // Each element of a variant list is a complete variant with its own type number and null flag,
    // so types can be mixed.
    row("Variant list", variant(QVariantList {1, QStringLiteral("x")}),
        "00 00 00 09 00  00 00 00 02  00 00 00 02 00 00 00 00 01  00 00 00 0A 00 00 00 00 02 00 78");
    // Elements of a string list are bare strings with neither type number nor null flag, in
    // contrast to the variant list above.
    row("Variant string list", variant(QStringList {QStringLiteral("x")}),
        "00 00 00 0B 00  00 00 00 01  00 00 00 02 00 78");
    row("Variant list of uuid", variant(QVariantList {SomeGuid}),
        "00 00 00 09 00  00 00 00 01  00 00 00 7F 00  00 00 00 06 51 55 75 69 64 00  "
        "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10");
    // Qt 4.8 writes a map from its last key to its first.
    row("Variant map", variant(QVariantMap {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}),
        "00 00 00 08 00  00 00 00 02  00 00 00 02 00 62  00 00 00 02 00 00 00 00 02"
        "  00 00 00 02 00 61  00 00 00 02 00 00 00 00 01");

    // Far more than the first room of an encoder without a stream.
    QByteArray many = hex("00 00 10 00");
    // One field is 4 type bytes, 1 flag, 4 length bytes and 4 bytes of text, 13 in all. With the
    // leading count, 4096 fields come to 4 + 4096 * 13 = 53252 bytes.
    for (int i = 0; i < 4096; ++i)
        many += hex("00 00 00 0A 00  00 00 00 04 00 61 00 62");
    QTest::newRow("many fields") << Write([=](BinaryEncoder& e) {
        e.encodeUInt32(n, 4096);
        for (int i = 0; i < 4096; ++i)
            e.encodeVariant(n, QStringLiteral("ab"));
    }) << many;
}

// Both encoders must agree with the expectation byte for byte. The comparison is done on spaced
// hex so that a failure prints readable bytes.
void TestBinaryEncoder::bytes()
{
    QFETCH(Write, write);
    QFETCH(QByteArray, expected);
    QCOMPARE(written(write).toHex(' '), expected.toHex(' '));
    QCOMPARE(writtenWithoutStream(write).toHex(' '), expected.toHex(' '));
}

// These rows have no hand-written bytes: they check that type and value survive a write and a
// read. Byte layouts belong in bytes_data.
void TestBinaryEncoder::roundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    auto row = [](const char* name, const QVariant& v) { QTest::newRow(name) << v; };
    row("invalid", QVariant());
    row("bool", true);
    row("int", -7);
    row("uint", 7u);
    row("long long", qlonglong(-1));
    row("unsigned long long", qulonglong(1) << 63);
    row("double", 0.1);
    // 0.1f is not exact in decimal, but widening it to double loses nothing, so narrowing it again
    // gives the same float.
    row("float", 0.1f);
    row("short", QVariant::fromValue<short>(-3));
    row("ushort", QVariant::fromValue<ushort>(3));
    row("char", QVariant::fromValue<char>('c'));
    row("uchar", QVariant::fromValue<uchar>(255));
    row("signed char", QVariant::fromValue<signed char>(-5));
    row("QChar", QChar(0x20AC));
    row("string", QStringLiteral("Gr\u00f6\u00dfe"));
    // The length is given because the first byte is zero; without it the array would end before
    // its first byte.
    row("byte array", QByteArray("\0a", 2));
    row("date", QDate(1999, 12, 31));
    row("time", QTime(23, 59, 59, 999));
    row("date-time UTC", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 6), Qt::UTC));
    row("date-time local", QDateTime(QDate(2020, 7, 2), QTime(3, 4, 5, 6), Qt::LocalTime));
    row("uuid", SomeGuid);
    row("url", QUrl(QStringLiteral("http://example.org/a")));
    row("string list", QStringList {QStringLiteral("a"), QString()});
    row("nested list", QVariantList {1, QVariantList {2.5, QStringLiteral("x")}, QVariant()});
    row("map", QVariantMap {{QStringLiteral("a"), 1}, {QStringLiteral("b"), QVariantList {true}}});
    // With a single entry the written order does not depend on how the hash iterates.
    row("hash", QVariantHash {{QStringLiteral("k"), 1.5f}});
}

void TestBinaryEncoder::roundTrip()
{
    QFETCH(QVariant, value);
    const Write write = [&](BinaryEncoder& e) { e.encodeVariant(QString(), value); };
    const QByteArray bytes = written(write);
    QCOMPARE(writtenWithoutStream(write).toHex(' '), bytes.toHex(' '));
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    // Starts as a valid string so that the row with the invalid variant passes only if the decoder
    // really overwrites the target.
    QVariant read(QStringLiteral("unchanged"));
    QVERIFY(decoder.decodeVariant(QString(), read));
    // Checked before the value because QVariant compares numbers across types: a short 3 equals an
    // int 3, and a lost type would go unnoticed.
    QCOMPARE(read.metaType(), value.metaType());
    QCOMPARE(read, value);
    // A reader that leaves bytes behind could still return the right value here but would break
    // the next read in a real file.
    QVERIFY(in.atEnd());
}

void TestBinaryEncoder::readsQt48Forms_data()
{
    // Forms that Qt 4.8 wrote and this encoder does not.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("expected");
    const QDate day(2020, 1, 2);
    const QTime time(3, 4, 5, 6);
    // Time-zone bytes 0 and 1 both give local time with the clock reading unchanged; the
    // difference between standard and daylight time is dropped.
    QTest::newRow("date-time standard time") << hex("00 00 00 10 00  00 25 84 E3 00 A8 88 8E 00")
                                             << QVariant(QDateTime(day, time, Qt::LocalTime));
    QTest::newRow("date-time daylight time") << hex("00 00 00 10 00  00 25 84 E3 00 A8 88 8E 01")
                                             << QVariant(QDateTime(day, time, Qt::LocalTime));
    // Byte 3 is taken as UTC, with day and time as stored.
    QTest::newRow("date-time with offset") << hex("00 00 00 10 00  00 25 84 E3 00 A8 88 8E 03")
                                           << QVariant(QDateTime(day, time, Qt::UTC));
    // The writer puts the last key first, but the reader must accept entries in either order.
    QTest::newRow("map in ascending order")
        << hex("00 00 00 08 00  00 00 00 02  00 00 00 02 00 61 00 00 00 02 00 00 00 00 01"
               "  00 00 00 02 00 62 00 00 00 02 00 00 00 00 02")
        << QVariant(QVariantMap {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}});
    QTest::newRow("char") << hex("00 00 00 83 00  41") << QVariant::fromValue<char>('A');
    // Stored in eight bytes, whatever size the platform gives long. The value -2 fits either way.
    QTest::newRow("long") << hex("00 00 00 81 00  FF FF FF FF FF FF FF FE") << QVariant::fromValue<long>(-2);
    QTest::newRow("ulong") << hex("00 00 00 84 00  00 00 00 00 00 00 00 02") << QVariant::fromValue<ulong>(2);
    // The value bytes are present even when the flag is set, so they have to be consumed. The
    // result equals a plain int 0.
    QTest::newRow("null flag set") << hex("00 00 00 02 01  00 00 00 00") << QVariant(0);
}

// Reads fixed bytes, so a matching mistake in writer and reader cannot hide. The type is compared
// separately for the same reason as in roundTrip.
void TestBinaryEncoder::readsQt48Forms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, expected);
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    QVariant read;
    QVERIFY(decoder.decodeVariant(QString(), read));
    QCOMPARE(read.metaType(), expected.metaType());
    QCOMPARE(read, expected);
    QVERIFY(in.atEnd());
}

// Covers a type of the value classes, a Qt type and an unsupported type inside a list. In the last
// case the refusal of an element has to reach the outer call.
void TestBinaryEncoder::variantWithoutStreamFormFails()
{
    // A type the reader does not take back is refused when written.
    for (const QVariant& value : {QVariant::fromValue(UaNodeId(1, 0)), QVariant(QRect(1, 2, 3, 4)),
                                  QVariant(QVariantList {QVariant(QSize(1, 1))})}) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        BinaryEncoder encoder(&stream, {0});
        encoder.encodeVariant(QString(), value);
        // With a stream, the failure must show both in the stream status and in isGood(), since
        // callers may hold either object.
        QCOMPARE(stream.status(), QDataStream::WriteFailed);
        QVERIFY(!encoder.isGood());
        // There is no stream whose status could be asked, so isGood() is what reveals the failure.
        BinaryEncoder withoutStream{QList<quint16>{0}};
        withoutStream.encodeVariant(QString(), value);
        QVERIFY(!withoutStream.isGood());
    }
}

// Writes a node, an array holding the same node and a null node into one stream. They are read
// back in that order, since nothing in the bytes names the fields.
void TestBinaryEncoder::xmlElements()
{
    QDomDocument source;
    // The second argument turns on namespace processing, which gives the source element its
    // namespace URI for the comparison with the decoded nodes.
    QVERIFY(bool(source.setContent(QStringLiteral("<a xmlns=\"urn:x\"><b>t</b></a>"), true)));
    const QDomNode element = source.documentElement();
    const QByteArray bytes = written([&](BinaryEncoder& e) {
        e.encodeXmlElement(QString(), element);
        e.encodeXmlElementArray(QString(), {element});
        e.encodeXmlElement(QString(), QDomNode());
    });
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    QDomNode scalar;
    QList<QDomNode> list;
    QDomNode null;
    QVERIFY(decoder.decodeXmlElement(QString(), scalar));
    QVERIFY(decoder.decodeXmlElementArray(QString(), list));
    QVERIFY(decoder.decodeXmlElement(QString(), null));
    QVERIFY(in.atEnd());

    // A decoded node is a whole document, so the element is reached through its root.
    const QDomElement scalarRoot = scalar.toDocument().documentElement();
    QCOMPARE(scalarRoot.tagName(), QStringLiteral("a"));
    QCOMPARE(scalarRoot.firstChildElement().text(), QStringLiteral("t"));
    // Only the array is parsed with namespace processing.
    QVERIFY(scalarRoot.namespaceURI().isEmpty());
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().toDocument().documentElement().namespaceURI(), QStringLiteral("urn:x"));
    // A null node does not come back as a null node but as a document without a root. To detect
    // the null case, test documentElement(), not the node.
    QVERIFY(null.isDocument());
    QVERIFY(null.toDocument().documentElement().isNull());
}

void TestBinaryEncoder::qualifiedNameRefusesIndexBeyondTable()
{
    // As NodeIds: an index the file's table does not hold names no model.
    QDataStream in(hex("00 01 00 00 00 01 61  00 07 00 00 00 01 62"));
    BinaryDecoder decoder(&in);
    // File index 1 is the second entry, so the first name ends up in namespace 4. Index 7 lies
    // past the two entries and has to fail.
    decoder.setNamespaceTable({0, 4});
    UaQualifiedName mapped;
    UaQualifiedName beyond;
    QVERIFY(decoder.decodeQualifiedName(QString(), mapped));
    QCOMPARE(mapped, UaQualifiedName(QStringLiteral("a"), 4));
    QVERIFY(!decoder.decodeQualifiedName(QString(), beyond));
    QCOMPARE(in.status(), QDataStream::ReadCorruptData);
}

// Texts that do not come back exactly as given, with a non-ASCII text as the contrast. The rows
// fix the outcome of a write followed by a read, not which of the two drops the characters after
// U+0000.
void TestBinaryEncoder::stringNarrowings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("null reads back empty") << QString() << QStringLiteral("");
    QTest::newRow("cut at U+0000") << QStringLiteral("ab\u0000cd") << QStringLiteral("ab");
    QTest::newRow("non-ASCII") << QStringLiteral("caf\u00e9 \u00e9lan") << QStringLiteral("caf\u00e9 \u00e9lan");
}

void TestBinaryEncoder::stringNarrowings()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    const QByteArray bytes = written([&](BinaryEncoder& e) { e.encodeString(QString(), text); });
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    QString read;
    QVERIFY(decoder.decodeString(QString(), read));
    QCOMPARE(read, readBack);
    // Needed besides the comparison above, because QString treats null and empty as equal.
    QVERIFY(!read.isNull());
}

// Namespace 3 is missing from the table {0, 5}, so its first use appends it at position 2 and
// traces a warning. The bytes then carry the position: 2 for namespace 3 and 1 for namespace 5.
void TestBinaryEncoder::namespaceAppendedOnce()
{
    TraceCapture trace;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0, 5});
    encoder.encodeNodeId(QString(), UaNodeId(1, 3));
    QCOMPARE(encoder.namespaceTable(), QList<quint16>({0, 5, 3}));
    QCOMPARE(trace.lines(1), QStringList {QStringLiteral("Performance warning: Added namespace urn:test:ns3 during export.")});
    encoder.encodeNodeId(QString(), UaNodeId(2, 3));
    encoder.encodeQualifiedName(QString(), UaQualifiedName(QStringLiteral("q"), 3));
    encoder.encodeNodeId(QString(), UaNodeId(3, 5));
    // Two more uses of namespace 3, one through a qualified name, and one of namespace 5 add no
    // further message.
    QCOMPARE(trace.lines().size(), 1);
    // Compared while the encoder still exists, so an encode call must have passed its bytes on to
    // the stream by the time it returns.
    QCOMPARE(bytes.toHex(' '), hex("00 02 00 00 00 00 00 00 00 01"
                                   "00 02 00 00 00 00 00 00 00 02"
                                   "00 02 00 00 00 01 71"
                                   "00 01 00 00 00 00 00 00 00 03").toHex(' '));
    QCOMPARE(stream.status(), QDataStream::Ok);
}

// Here the new namespace 4 is larger than each entry in the table, where the previous test had one
// in between. It is appended the same way, at position 2, and this time a qualified name triggers
// it.
void TestBinaryEncoder::namespaceAboveModelAppended()
{
    TraceCapture trace;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0, 2});
    encoder.encodeQualifiedName(QString(), UaQualifiedName(QStringLiteral("q"), 4));
    QCOMPARE(encoder.namespaceTable(), QList<quint16>({0, 2, 4}));
    QCOMPARE(bytes.left(2), hex("00 02"));
    QCOMPARE(trace.lines(1).size(), 1);
    QCOMPARE(stream.status(), QDataStream::Ok);
}

// Namespace 9 is not in the global list, so there is nothing to append. The export fails, the
// table stays as it was, and the message is traced at level 0 instead of the warning at level 1.
void TestBinaryEncoder::unknownNamespaceFailsExport()
{
    TraceCapture trace;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0, 5});
    encoder.encodeNodeId(QString(), UaNodeId(1, 9));
    QCOMPARE(stream.status(), QDataStream::WriteFailed);
    QCOMPARE(encoder.namespaceTable(), QList<quint16>({0, 5}));
    QCOMPARE(trace.lines(0).size(), 1);
    QVERIFY(trace.lines(1).isEmpty());
}

// A nested body is encoded apart and returned as bytes, yet its namespace positions must hold in
// the outer file. Additions made inside therefore have to reach the outer table.
void TestBinaryEncoder::nestedBodyMergesNamespaces()
{
    TraceCapture trace;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0, 5});
    // Set on the outer encoder so that the check inside the callback can show that the nested
    // encoder starts without it.
    encoder.setUserIndexMap({1, 2});
    const QByteArray body = encoder.encodeNestedBody([](BinaryEncoder& nested) {
        QVERIFY(nested.userIndexMap().isEmpty());
        nested.encodeNodeId(QString(), UaNodeId(7, 3));
    });
    // Position 2 is where the outer table holds namespace 3 afterwards, as the next check
    // confirms.
    QCOMPARE(body.toHex(' '), hex("00 02 00 00 00 00 00 00 00 07").toHex(' '));
    QCOMPARE(encoder.namespaceTable(), QList<quint16>({0, 5, 3}));
    QCOMPARE(trace.lines(1).size(), 1);
    // The outer encoder finds the merged entry and reuses it, so the number of warnings stays at
    // one.
    encoder.encodeNodeId(QString(), UaNodeId(8, 3));
    QCOMPARE(trace.lines(1).size(), 1);
    QVERIFY(bytes.startsWith(hex("00 02")));

    // Namespace 42 is unknown. The failure happens in the nested encoder but must mark the outer
    // stream, which the caller checks at the end.
    encoder.encodeNestedBody([](BinaryEncoder& nested) { nested.encodeNodeId(QString(), UaNodeId(1, 42)); });
    QCOMPARE(stream.status(), QDataStream::WriteFailed);
}

// For rows that fail, the last column is a filler: decoderNamespaceIndex compares it only when ok
// is true.
void TestBinaryEncoder::decoderNamespaceIndex_data()
{
    QTest::addColumn<QList<quint16>>("table");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint16>("namespaceIndex");
    const QByteArray ns2 = hex("00 02 00 00 00 00 00 00 00 55");
    // File index 2 selects the third entry, so the decoded NodeId is in namespace 3.
    QTest::newRow("mapped") << QList<quint16> {0, 5, 3} << ns2 << true << quint16(3);
    QTest::newRow("outside table") << QList<quint16> {0, 5} << ns2 << false << quint16(0);
    // Without a table even index 0 is refused; there is no silent fallback to the base namespace.
    QTest::newRow("no table") << QList<quint16> {} << hex("00 00 00 00 00 00 00 00 00 55") << false << quint16(0);
    QTest::newRow("negative index") << QList<quint16> {0, 5} << hex("FF FF 00 00 00 00 00 00 00 55") << false
                                    << quint16(0);
}

void TestBinaryEncoder::decoderNamespaceIndex()
{
    QFETCH(QList<quint16>, table);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(quint16, namespaceIndex);
    TraceCapture trace;
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    decoder.setNamespaceTable(table);
    // A string id in another namespace, so that even a partly overwritten target would differ from
    // it.
    const UaNodeId before(QStringLiteral("before"), 1);
    UaNodeId id = before;
    QCOMPARE(decoder.decodeNodeId(QString(), id), ok);
    if (ok) {
        QCOMPARE(id, UaNodeId(85, namespaceIndex));
        QVERIFY(trace.lines().isEmpty());
    } else {
        QCOMPARE(id, before);
        // All bytes were there, but a bad index marks the stream as corrupt, so later reads on it
        // fail as well.
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
        QCOMPARE(trace.lines(1), QStringList {QStringLiteral("Reading invalid namespace index")});
    }
}

void TestBinaryEncoder::readHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("encodingVersion");
    // Versions 0 to 4 are accepted. Byte 7 is the lowest byte of the big-endian version field, so
    // replacing it sets the version.
    for (int v = 0; v <= 4; ++v) {
        QTest::addRow("version %d", v) << hex("4B CD DC 62 00 00 00 00 00 00 00 00").replace(7, 1, QByteArray(1, char(v)))
                                       << true << v;
    }
    // A refused version is still recorded, which lets the caller report it.
    QTest::newRow("version 5") << hex("4B CD DC 62 00 00 00 05 00 00 00 00") << false << 5;
    // The version is read even after a wrong magic, hence the 4 in the last column.
    QTest::newRow("wrong magic") << hex("4B CD DC 63 00 00 00 04 00 00 00 00") << false << 4;
    QTest::newRow("XML encoding type") << hex("4B CD DC 62 00 00 00 04 00 00 00 02") << false << 4;
    // Ten bytes: magic and version are complete, but the third field has two of its four bytes.
    QTest::newRow("truncated") << hex("4B CD DC 62 00 00 00 04 00 00") << false << 4;
}

void TestBinaryEncoder::readHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(int, encodingVersion);
    TraceCapture trace;
    QDataStream in(bytes);
    // Set to another version on purpose. Otherwise the check for Qt_4_8 below could pass without
    // the decoder having changed anything. It applies to refused headers too.
    in.setVersion(QDataStream::Qt_6_0);
    BinaryDecoder decoder(&in);
    QCOMPARE(decoder.encodingVersion(), 0);
    QCOMPARE(decoder.readHeader(), accepted);
    QCOMPARE(decoder.encodingVersion(), encodingVersion);
    QCOMPARE(in.version(), int(QDataStream::Qt_4_8));
    // Only a file gets messages.
    QVERIFY(trace.lines().isEmpty());
}

// Counterpart to readHeader, which reads from memory and must stay silent. With a file as the
// device, the same refusal is reported with the file name.
void TestBinaryEncoder::wrongVersionOnFileIsReported()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(hex("4B CD DC 62 00 00 00 05 00 00 00 00"));
    // The stream reads from the current position of the file, which is at the end after writing.
    file.seek(0);
    TraceCapture trace;
    QDataStream in(&file);
    BinaryDecoder decoder(&in);
    QVERIFY(!decoder.readHeader());
    QCOMPARE(trace.lines(0), QStringList {QStringLiteral("Encodingversion 5 of file %1 not valid for this version of Quorvelle.")
                                              .arg(file.fileName())});
    QCOMPARE(trace.lines(1), QStringList {QStringLiteral("Please update Quorvelle or import the model as XML file.")});
    // The error at level 0 has to come before the advice at level 1.
    QCOMPARE(trace.entries().first().level, 0);
}

void TestBinaryEncoder::nodeIdArrayStopsAtFailedElement()
{
    // Count 3: two whole NodeIds, then a string NodeId whose text runs past
    // the end. The broken one is not appended.
    const QByteArray bytes = hex("00 00 00 03  00 00 00 00 00 00 00 00 00 01  00 00 00 00 00 00 00 00 00 02"
                                 "00 00 00 00 00 01 00 00 01 00 00 61");
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    decoder.setNamespaceTable({0});
    // Starts with one entry to show that decoding appends to the list and does not replace it.
    QList<UaNodeId> ids {UaNodeId(9, 0)};
    QVERIFY(!decoder.decodeNodeIdArray(QString(), ids));
    QCOMPARE(ids, QList<UaNodeId>({UaNodeId(9, 0), UaNodeId(1, 0), UaNodeId(2, 0)}));
    // Any failure status will do here; the kind of error is not part of the expectation.
    QVERIFY(in.status() != QDataStream::Ok);

    // A count that the remaining bytes cannot hold reads no element at all.
    QDataStream inflated(bytes.left(4 + 10 + 10 + 5));
    // After the count, 25 bytes remain, while three NodeIds of ten bytes, the size of the numeric
    // ones here, need 30. The first stream had 32 bytes left, so it got as far as the broken
    // element.
    BinaryDecoder second(&inflated);
    second.setNamespaceTable({0});
    QList<UaNodeId> none;
    QVERIFY(!second.decodeNodeIdArray(QString(), none));
    QVERIFY(none.isEmpty());
    QCOMPARE(inflated.status(), QDataStream::ReadCorruptData);
}

// Once a read has failed, later decode calls return false and leave their targets alone. Code that
// decodes many fields can therefore check once at the end.
void TestBinaryEncoder::failedStreamLeavesTargets()
{
    QDataStream in(hex("00"));
    BinaryDecoder decoder(&in);
    // One byte is available where four are needed; the target must keep 42 and not take a partial
    // value.
    qint32 number = 42;
    QVERIFY(!decoder.decodeInt32(QString(), number));
    QCOMPARE(number, 42);
    // Even a byte that is there is not read once the stream has failed.
    quint8 byte = 7;
    QVERIFY(!decoder.decodeByte(QString(), byte));
    QCOMPARE(byte, quint8(7));
    QList<qint32> list {1};
    QVERIFY(!decoder.decodeInt32Array(QString(), list));
    QCOMPARE(list, QList<qint32>({1}));

    // Records whether decodeEncodeable hands control to the object. On a failed stream it must
    // not, so an object's decode is not entered with nothing to read.
    struct Probe : IEncodeable {
        bool called = false;
        void encode(AbstractEncoder*) override {}
        void decode(AbstractDecoder*) override { called = true; }
    } probe;
    QVERIFY(!decoder.decodeEncodeable(QString(), &probe));
    QVERIFY(!probe.called);
}


namespace {

// Values read straight from memory and values read through the stream, in
// turn: the writer's position after each one is where the reader must be.
struct MixedRecord
{
    QByteArray bytes;
    // Entry i is the position after value i and belongs to the call check(i) in readMixed.
    QList<qint64> ends;
};

// Writes eleven values of fixed and variable size. The order is repeated in readMixed, so a change
// here needs the same change there.
MixedRecord mixedRecord()
{
    MixedRecord record;
    QBuffer buffer(&record.bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    BinaryEncoder encoder(&stream, {0, 1});
    // Relies on the encoder writing through to the buffer. The first ends are 4, 15, 23 and 32:
    // four bytes, then a length with seven UTF-8 bytes, then eight, then nine for the date-time.
    auto mark = [&] { record.ends.append(buffer.pos()); };
    encoder.encodeUInt32(QString(), 7);
    mark();
    encoder.encodeString(QString(), QStringLiteral("Gr\u00f6\u00dfe"));
    mark();
    encoder.encodeDouble(QString(), -2.5);
    mark();
    encoder.encodeDateTime(QString(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
    mark();
    encoder.encodeStringArray(QString(), {QStringLiteral("a"), QString(), QStringLiteral("bc")});
    mark();
    encoder.encodeNodeId(QString(), UaNodeId(85u, 1));
    mark();
    encoder.encodeNodeId(QString(), UaNodeId(QStringLiteral("s"), 1));
    mark();
    encoder.encodeLocalizedText(QString(), UaLocalizedText(QStringLiteral("t"), QString()));
    mark();
    encoder.encodeByteString(QString(), QByteArray("\0x", 2));
    mark();
    encoder.encodeInt16Array(QString(), {1, -2});
    mark();
    encoder.encodeString(QString(), QString());
    mark();
    return record;
}

// Reads the record back; after each value the position is compared when
// `check` is given.
bool readMixed(BinaryDecoder& decoder, const std::function<void(int)>& check)
{
    quint32 number = 0;
    QString text;
    double real = 0;
    QDateTime time;
    QList<QString> texts;
    UaNodeId numericId;
    UaNodeId stringId;
    UaLocalizedText localized;
    QByteArray bytes;
    QList<qint16> shorts;
    // Filled beforehand so that the null string written last has to overwrite it to pass.
    QString empty(QStringLiteral("unchanged"));
    // After a failure the remaining decodes are skipped, but check still runs for each step, so
    // the list of positions keeps its full length. check must hold a callable, since calling an
    // empty std::function throws.
    bool ok = decoder.decodeUInt32(QString(), number);
    check(0);
    ok = ok && decoder.decodeString(QString(), text);
    check(1);
    ok = ok && decoder.decodeDouble(QString(), real);
    check(2);
    ok = ok && decoder.decodeDateTime(QString(), time);
    check(3);
    ok = ok && decoder.decodeStringArray(QString(), texts);
    check(4);
    ok = ok && decoder.decodeNodeId(QString(), numericId);
    check(5);
    ok = ok && decoder.decodeNodeId(QString(), stringId);
    check(6);
    ok = ok && decoder.decodeLocalizedText(QString(), localized);
    check(7);
    ok = ok && decoder.decodeByteString(QString(), bytes);
    check(8);
    ok = ok && decoder.decodeInt16Array(QString(), shorts);
    check(9);
    ok = ok && decoder.decodeString(QString(), empty);
    check(10);
    return ok && number == 7 && text == QStringLiteral("Gr\u00f6\u00dfe") && real == -2.5
           && time == QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC)
           && texts == QList<QString>{QStringLiteral("a"), QString(), QStringLiteral("bc")}
           && numericId == UaNodeId(85u, 1) && stringId == UaNodeId(QStringLiteral("s"), 1)
           && localized.text() == QStringLiteral("t") && bytes == QByteArray("\0x", 2)
           && shorts == QList<qint16>{1, -2} && empty.isEmpty();
}

} // namespace

void TestBinaryEncoder::mixedReadsKeepPosition_data()
{
    QTest::addColumn<bool>("batched");
    QTest::newRow("each read on its own") << false;
    QTest::newRow("inside one batch") << true;
}

// Compares the reader's position after each value with the writer's, so a value that consumes too
// much or too little is found at once and not at the end.
void TestBinaryEncoder::mixedReadsKeepPosition()
{
    QFETCH(bool, batched);
    const MixedRecord record = mixedRecord();
    QByteArray bytes = record.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable({0, 1});
    QList<qint64> positions;
    bool ok = false;
    {
        // A pointer because the batch exists in one of the two rows only. The enclosing block ends
        // the batch before the final checks.
        std::unique_ptr<BinaryDecoder::ReadBatch> batch;
        if (batched)
            batch = std::make_unique<BinaryDecoder::ReadBatch>(&decoder);
        // Outside a batch the device follows every read; inside, what is
        // left is still counted from where the reads got.
        ok = readMixed(decoder, [&](int) {
            // Inside a batch the device position is not consulted; the position is the total size
            // less what the decoder says is left. After the first value both ways must give 4.
            positions.append(batched ? qint64(bytes.size()) - decoder.bytesLeft() : buffer.pos());
        });
    }
    QVERIFY(ok);
    QVERIFY(decoder.isGood());
    QCOMPARE(positions, record.ends);
    // Checked after the batch is gone: by then the device itself must have caught up with what was
    // read.
    QCOMPARE(buffer.pos(), qint64(bytes.size()));
    QVERIFY(stream.atEnd());
}

// Covers signed zeros, infinities, NaN and the extremes of the range, where an ordinary comparison
// is too weak or fails.
void TestBinaryEncoder::doublesReadBitExact()
{
    const QList<double> values{0.0, -0.0, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), 1.0 / 3};
    const QByteArray bytes = written([&](BinaryEncoder& e) {
        for (double value : values)
            e.encodeDouble(QString(), value);
    });
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    for (double expected : values) {
        // Not among the values, so a target that was left untouched cannot pass.
        double read = 1.5;
        QVERIFY(decoder.decodeDouble(QString(), read));
        // Compares memory because NaN is not equal to itself and -0.0 equals 0.0.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&read), sizeof read),
                 QByteArray(reinterpret_cast<const char*>(&expected), sizeof expected));
    }
    QVERIFY(in.atEnd());
}

// Pairs chosen so that a sloppy match between texts would return the earlier one: same length with
// another last letter, another case, or one being a prefix of the other.
void TestBinaryEncoder::repeatedTextsReadExactly_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondRead");
    QTest::newRow("same ASCII") << "Name" << "Name" << "Name";
    QTest::newRow("last letter differs") << "Name" << "Namf" << "Namf";
    QTest::newRow("case differs") << "name" << "Name" << "Name";
    QTest::newRow("prefix") << "Nam" << "Name" << "Name";
    QTest::newRow("longer before") << "Name" << "Nam" << "Nam";
    QTest::newRow("non-ASCII repeated") << QString::fromUtf8("Größe") << QString::fromUtf8("Größe")
                                        << QString::fromUtf8("Größe");
    QTest::newRow("non-ASCII after ASCII") << "Grosse" << QString::fromUtf8("Größe") << QString::fromUtf8("Größe");
    // The second text is longer when written but reads back equal to the first, as the text stops
    // at the zero character.
    QTest::newRow("cut at zero, then equal") << "Name" << (QStringLiteral("Name") + QChar(0) + QStringLiteral("x")) << "Name";
    QTest::newRow("empty after text") << "Name" << "" << "";
}

// Repeated texts may share one string; each must still read back as written.
void TestBinaryEncoder::repeatedTextsReadExactly()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, secondRead);
    const QByteArray bytes = written([&](BinaryEncoder& e) {
        e.encodeString(QString(), first);
        e.encodeString(QString(), second);
        // Written a third time to show that reading a different text in between does not disturb
        // what the first one reads as.
        e.encodeString(QString(), first);
    });
    QDataStream in(bytes);
    BinaryDecoder decoder(&in);
    QString a, b, c;
    QVERIFY(decoder.decodeString(QString(), a));
    QVERIFY(decoder.decodeString(QString(), b));
    QVERIFY(decoder.decodeString(QString(), c));
    QCOMPARE(a, first);
    QCOMPARE(b, secondRead);
    QCOMPARE(c, first);
    // Should a and b share storage, appending to b must detach it and leave a as it was.
    b.append(QLatin1Char('!'));
    QCOMPARE(a, first);
    QVERIFY(in.atEnd());
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below,
// after the class definition.
QUORVELLE_TEST_MAIN(TestBinaryEncoder)
#include "tst_binaryencoder.moc"
