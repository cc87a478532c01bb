// Byte layout of values in the binary form, checked against hand-written
// big-endian bytes, and the reading of damaged streams.

#include "core/values/uavalue.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include "testmain.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
// A count taken from the stream that reserves memory shows up as an
// allocation far beyond the few bytes of input.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=256:allocator_may_return_null=0";
}
#else
#include <sys/resource.h>
#include <fstream>
#endif

namespace {

// File index = position, process namespace index = entry.
const QList<quint16> Table{0, 2};

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

QByteArray encoded(const UaValue& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, Table);
    UaValue copy = value;
    encoder.encodeEncodeable(QString(), &copy);
    return bytes;
}

struct Decoded
{
    UaValue value;
    bool ok = false;
    qint64 left = 0;
};

Decoded decoded(const QByteArray& bytes, const UaValue& start = UaValue(qint32(77)))
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable(Table);
    Decoded result;
    result.value = start;
    const bool answer = decoder.decodeEncodeable(QString(), &result.value);
    result.ok = stream.status() == QDataStream::Ok;
    if (answer != result.ok)
        qWarning("decodeEncodeable answered %d with stream status %d", answer, int(stream.status()));
    result.left = buffer.size() - buffer.pos();
    return result;
}

UaValue kindOnly(int kind, int arrayType)
{
    UaValue v;
    v.setValueType(kind);
    v.setArrayType(arrayType);
    return v;
}

void compareValues(const UaValue& actual, const UaValue& expected)
{
    QCOMPARE(actual.valueType(), expected.valueType());
    QCOMPARE(actual.arrayType(), expected.arrayType());
    QCOMPARE(actual.arrayLength(), expected.arrayLength());
    QCOMPARE(actual.toDisplayString(), expected.toDisplayString());
    QVERIFY(actual == expected);
}

struct LayoutRow
{
    const char* name;
    UaValue value;
    QByteArray bytes;
    UaValue readBack;
    QByteArray rewritten;
    int countOffset;
};

// One row per kind, scalar and array: the value written, its exact bytes, what
// reads back, and the bytes of writing that again when they differ (the
// narrowings of the form). countOffset marks the count or length field that
// the damaged-stream test inflates (-1: none).
QList<LayoutRow> layoutRows()
{
    QList<LayoutRow> rows;

    const QUuid guid("{12345678-9abc-def0-1234-56789abcdef0}");
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 14, 15), Qt::UTC);
    const QByteArray same;
    auto row = [&](const char* name, const UaValue& value, const char* bytes, int countOffset = -1) {
        rows.append({name, value, hex(bytes), value, same, countOffset});
    };
    auto narrowed = [&](const char* name, const UaValue& value, const char* bytes, const UaValue& readBack,
                        const char* rewritten, int countOffset) {
        rows.append({name, value, hex(bytes), readBack, rewritten ? hex(rewritten) : same, countOffset});
    };
    UaValue v;

    // Scalars. Kind, array flag, then the content.
    row("Bool", UaValue(true), "00000000 00000000  00000001 00 01");
    row("ByteString", UaValue(QByteArray("ab")), "00000001 00000000  0000000C 00 00000002 6162", 13);
    row("DataValue", kindOnly(UaValue::DataValue, 0), "00000002 00000000");
    row("DateTime", UaValue(when), "00000003 00000000  00000010 00 00258AD2 02D72858 02");
    row("Double", UaValue(0.5), "00000004 00000000  00000006 00 3FE0000000000000");
    // Float keeps its own type number but is written as a double.
    row("Float", UaValue(1.5f), "00000005 00000000  00000087 00 3FF8000000000000");
    row("Guid", UaValue(guid), "00000006 00000000  12345678 9ABC DEF0 1234 56789ABCDEF0");
    row("Int8", UaValue(qint8(-5)), "00000007 00000000  00000002 00 FFFFFFFB");
    row("Int16", UaValue(qint16(-300)), "00000008 00000000  00000002 00 FFFFFED4");
    row("Int32", UaValue(qint32(-70000)), "00000009 00000000  00000002 00 FFFEEE90");
    row("Int64", UaValue(qint64(-2)), "0000000A 00000000  00000004 00 FFFFFFFFFFFFFFFE");
    // The empty extension object: null TypeId, body type 0. A kind without
    // elements is written as the empty extension object and reads back
    // holding it.
    {
        UaValue holdingEmpty;
        holdingEmpty.setExtensionObject(UaExtensionObject());
        narrowed("ExtensionObject", kindOnly(UaValue::ExtensionObject, 0),
                 "0000000B 00000000  0000 00000000 00000000 00000000", holdingEmpty, nullptr, -1);
    }
    row("LocalizedText", UaValue(UaLocalizedText(QStringLiteral("Speed"), QStringLiteral("en"))),
        "0000000C 00000000  00000002 656E 00000005 5370656564", 8);
    // Process namespace 2 is file index 1.
    row("NodeId", UaValue(UaNodeId(QStringLiteral("Pump"), 2)),
        "0000000D 00000000  0001 00000001 00000008 0050 0075 006D 0070", 14);
    row("NodeId numeric", UaValue(UaNodeId(85, 0)), "0000000D 00000000  0000 00000000 00000055");
    row("Null", UaValue(), "0000000E 00000000");
    row("QualifiedName", UaValue(UaQualifiedName(QStringLiteral("Speed"), 2)),
        "0000000F 00000000  0001 00000005 5370656564", 10);
    // Status codes are not written.
    narrowed("StatusCode", UaValue(UaStatusCode(0x80000000u)), "00000010 00000000",
             kindOnly(UaValue::StatusCode, 0), nullptr, -1);
    row("String", UaValue(QStringLiteral("abc")), "00000011 00000000  0000000A 00 00000006 0061 0062 0063", 13);
    row("Byte", UaValue(quint8(255)), "00000012 00000000  00000002 00 000000FF");
    row("UInt16", UaValue(quint16(65535)), "00000013 00000000  00000002 00 0000FFFF");
    row("UInt32", UaValue(quint32(4294967295u)), "00000014 00000000  00000003 00 FFFFFFFF");
    row("UInt64", UaValue(quint64(0xFFFFFFFFFFFFFFFFull)), "00000015 00000000  00000005 00 FFFFFFFFFFFFFFFF");
    v.setEnumeration(3);
    row("Enumeration", v, "00000016 00000000  00000002 00 00000003");
    row("XmlElement", kindOnly(UaValue::XmlElement, 0), "00000017 00000000");
    row("ExpandedNodeId", kindOnly(UaValue::ExpandedNodeId, 0), "00000018 00000000");
    row("DiagnosticInfo", kindOnly(UaValue::DiagnosticInfo, 0), "00000019 00000000");
    row("Variant", kindOnly(UaValue::Variant, 0), "0000001A 00000000");

    // Arrays: the QVariant kinds write one list variant, the list kinds a
    // count and their elements.
    v.setBoolArray({true, false});
    row("Bool array", v, "00000000 00000001  00000009 00 00000002  00000001 00 01  00000001 00 00", 13);
    v.setByteStringArray({QByteArray("a"), QByteArray()});
    row("ByteString array", v,
        "00000001 00000001  00000009 00 00000002  0000000C 00 00000001 61  0000000C 00 FFFFFFFF", 13);
    row("DataValue array", kindOnly(UaValue::DataValue, 1), "00000002 00000001");
    v.setDateTimeArray({when});
    row("DateTime array", v, "00000003 00000001  00000009 00 00000001  00000010 00 00258AD2 02D72858 02", 13);
    v.setDoubleArray({0.5, 1.5});
    row("Double array", v,
        "00000004 00000001  00000009 00 00000002  00000006 00 3FE0000000000000  00000006 00 3FF8000000000000", 13);
    v.setFloatArray({1.5f});
    row("Float array", v, "00000005 00000001  00000009 00 00000001  00000087 00 3FF8000000000000", 13);
    v.setGuidArray({guid, QUuid()});
    row("Guid array", v,
        "00000006 00000001  00000002  123456789ABCDEF0123456789ABCDEF0  00000000000000000000000000000000", 8);
    v.setInt8Array({-1, 1});
    row("Int8 array", v, "00000007 00000001  00000009 00 00000002  00000002 00 FFFFFFFF  00000002 00 00000001", 13);
    v.setInt16Array({-2});
    row("Int16 array", v, "00000008 00000001  00000009 00 00000001  00000002 00 FFFFFFFE", 13);
    v.setInt32Array({1, -1});
    row("Int32 array", v, "00000009 00000001  00000009 00 00000002  00000002 00 00000001  00000002 00 FFFFFFFF", 13);
    v.setInt64Array({});
    row("Int64 array empty", v, "0000000A 00000001  00000009 00 00000000", 13);
    v.setInt64Array({1});
    row("Int64 array", v, "0000000A 00000001  00000009 00 00000001  00000004 00 0000000000000001", 13);
    row("ExtensionObject array empty", kindOnly(UaValue::ExtensionObject, 1), "0000000B 00000001  00000000");
    v.setLocalizedTextArray({UaLocalizedText(QStringLiteral("a"), QStringLiteral("en")),
                             UaLocalizedText(QStringLiteral("b"), QStringLiteral("de"))});
    row("LocalizedText array", v,
        "0000000C 00000001  00000002  00000002 656E 00000001 61  00000002 6465 00000001 62", 8);
    v.setNodeIdArray({UaNodeId(85, 0), UaNodeId(7, 2)});
    row("NodeId array", v, "0000000D 00000001  00000002  0000 00000000 00000055  0001 00000000 00000007", 8);
    row("Null array", kindOnly(UaValue::Null, 1), "0000000E 00000001");
    v.setQualifiedNameArray({UaQualifiedName(QStringLiteral("x"), 2)});
    row("QualifiedName array", v, "0000000F 00000001  00000001  0001 00000001 78", 8);
    v.setStatusCodeArray({UaStatusCode(1), UaStatusCode(2)});
    narrowed("StatusCode array", v, "00000010 00000001", kindOnly(UaValue::StatusCode, 1), nullptr, -1);
    // A string array holds UTF-16 strings in a string-list variant, against
    // the UTF-8 of texts and names.
    v.setStringArray({QStringLiteral("abc")});
    row("String array", v, "00000011 00000001  0000000B 00 00000001  00000006 0061 0062 0063", 13);
    v.setByteArray({0, 255});
    row("Byte array", v, "00000012 00000001  00000009 00 00000002  00000002 00 00000000  00000002 00 000000FF", 13);
    v.setUInt16Array({65535});
    row("UInt16 array", v, "00000013 00000001  00000009 00 00000001  00000002 00 0000FFFF", 13);
    v.setUInt32Array({4294967295u});
    row("UInt32 array", v, "00000014 00000001  00000009 00 00000001  00000003 00 FFFFFFFF", 13);
    v.setUInt64Array({1});
    row("UInt64 array", v, "00000015 00000001  00000009 00 00000001  00000005 00 0000000000000001", 13);
    v.setEnumerationArray({2});
    row("Enumeration array", v, "00000016 00000001  00000009 00 00000001  00000002 00 00000002", 13);
    row("XmlElement array", kindOnly(UaValue::XmlElement, 1), "00000017 00000001");
    row("Variant array", kindOnly(UaValue::Variant, 1), "0000001A 00000001");

    // A scalar turned into an array keeps its scalar variant: written as it
    // is and read back as an empty array.
    v = UaValue(qint32(5));
    v.setArrayType(UaValue::Array);
    row("Int32 scalar made array", v, "00000009 00000001  00000002 00 00000005");

    // Narrowings: texts and names go through UTF-8 strings, read back empty
    // for null and cut at the first zero character.
    // The empty text that a null string reads back as equals the null text
    // stored before, so the localized text keeps its null strings.
    row("LocalizedText null", UaValue(UaLocalizedText()), "0000000C 00000000  FFFFFFFF FFFFFFFF");
    narrowed("LocalizedText zero",
             UaValue(UaLocalizedText(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), QStringLiteral("en"))),
             "0000000C 00000000  00000002 656E 00000005 6162006364",
             UaValue(UaLocalizedText(QStringLiteral("ab"), QStringLiteral("en"))),
             "0000000C 00000000  00000002 656E 00000002 6162", 8);
    narrowed("QualifiedName zero", UaValue(UaQualifiedName(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 0)),
             "0000000F 00000000  0000 00000003 610062", UaValue(UaQualifiedName(QStringLiteral("a"), 0)),
             "0000000F 00000000  0000 00000001 61", 10);
    // A String value travels as a UTF-16 variant: the zero stays.
    row("String zero", UaValue(QStringLiteral("a") + QChar(0)), "00000011 00000000  0000000A 00 00000004 0061 0000", 13);
    return rows;
}

} // namespace

class TestUaValuePersistence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void narrowings();
    void decodeReplacesOnlyThisHandle();
    void unknownKind_data();
    void unknownKind();
    void damaged_data();
    void damaged();
    void bitFlips_data();
    void bitFlips();
};

void TestUaValuePersistence::initTestCase()
{
#if !defined(__SANITIZE_ADDRESS__)
    // Without the sanitizer, cap the address space a little above what the
    // process uses, so that a count that reserves memory fails loudly.
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    if (statm >> pages) {
        const rlim_t limit = rlim_t(pages) * 4096u + (rlim_t(1) << 30);
        rlimit r{limit, limit};
        setrlimit(RLIMIT_AS, &r);
    }
#endif
}

void TestUaValuePersistence::layout_data()
{
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<UaValue>("readBack");
    QTest::addColumn<QByteArray>("rewritten");
    for (const LayoutRow& row : layoutRows())
        QTest::newRow(row.name) << row.value << row.bytes << row.readBack << row.rewritten;
}

void TestUaValuePersistence::layout()
{
    QFETCH(UaValue, value);
    QFETCH(QByteArray, bytes);
    QFETCH(UaValue, readBack);
    QFETCH(QByteArray, rewritten);

    QCOMPARE(encoded(value).toHex(' '), bytes.toHex(' '));

    const Decoded back = decoded(bytes);
    QVERIFY(back.ok);
    QCOMPARE(back.left, qint64(0));
    compareValues(back.value, readBack);
    // Writing what was read gives the same bytes (or the narrowed ones): the
    // stored QVariant types survive the trip too.
    QCOMPARE(encoded(back.value).toHex(' '), (rewritten.isEmpty() ? bytes : rewritten).toHex(' '));
}

void TestUaValuePersistence::narrowings()
{
    // A null text reads back empty.
    Decoded back = decoded(hex("0000000C 00000000  FFFFFFFF FFFFFFFF"));
    QVERIFY(back.ok);
    QVERIFY(back.value.toLocalizedText().text().isEmpty());
    QVERIFY(back.value.toLocalizedText().isNull());

    // A null String value reads back as an empty text.
    back = decoded(encoded(UaValue(QString())));
    QVERIFY(back.ok);
    QCOMPARE(back.value.valueType(), int(UaValue::String));
    QVERIFY(back.value.toString().isEmpty());

    // A StatusCode comes back with no code at all.
    back = decoded(encoded(UaValue(UaStatusCode(0x80340000u))));
    QVERIFY(back.ok);
    QCOMPARE(back.value.valueType(), int(UaValue::StatusCode));
    QCOMPARE(back.value.toStatusCode().code(), 0u);
    QVERIFY(back.value.statusCodes().isEmpty());

    // Float: read back as a float, not as the double of the stream.
    back = decoded(encoded(UaValue(0.1f)));
    QVERIFY(back.ok);
    QCOMPARE(back.value.valueType(), int(UaValue::Float));
    QCOMPARE(back.value.toFloat(), 0.1f);
    QCOMPARE(back.value.toDouble(), double(0.1f));

    // Int8 -5 and the array flag stored as read ("anything else" is an array).
    back = decoded(hex("00000007 00000000  00000002 00 FFFFFFFB"));
    QCOMPARE(back.value.toInt8(), qint8(-5));
    back = decoded(hex("00000009 00000002  00000009 00 00000001  00000002 00 00000007"));
    QVERIFY(back.ok);
    QCOMPARE(back.value.arrayType(), 2);
    QCOMPARE(back.value.toInt32Array(), (QList<qint32>{7}));
}

void TestUaValuePersistence::decodeReplacesOnlyThisHandle()
{
    UaValue a(QStringLiteral("kept"));
    UaValue b = a;
    QBuffer buffer;
    buffer.setData(encoded(UaValue(qint32(9))));
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    BinaryDecoder decoder(&stream);
    QVERIFY(decoder.decodeEncodeable(QString(), &b));
    QCOMPARE(b.toInt32(), 9);
    QCOMPARE(a.toString(), QStringLiteral("kept"));

    // Decoding into the shared empty record leaves it empty for everybody.
    UaValue c;
    buffer.seek(0);
    QVERIFY(decoder.decodeEncodeable(QString(), &c));
    QCOMPARE(c.valueType(), int(UaValue::Int32));
    QCOMPARE(UaValue().valueType(), int(UaValue::Null));
}

void TestUaValuePersistence::unknownKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each is followed by a well-formed Int32 scalar that must not be read as
    // the unknown kind's content.
    const QByteArray next = hex("00000009 00000000 00000002 00 00000001");
    QTest::newRow("27") << hex("0000001B 00000000") + next;
    QTest::newRow("-1") << hex("FFFFFFFF 00000000") + next;
    QTest::newRow("max") << hex("7FFFFFFF 00000001") + next;
}

void TestUaValuePersistence::unknownKind()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    BinaryDecoder decoder(&stream);
    UaValue first(qint32(77));
    QVERIFY(!decoder.decodeEncodeable(QString(), &first));
    QVERIFY(stream.status() != QDataStream::Ok);
    QCOMPARE(first.valueType(), int(UaValue::Null));
    // Once failed, nothing more is read.
    UaValue second(qint32(78));
    QVERIFY(!decoder.decodeEncodeable(QString(), &second));
    QCOMPARE(second.toInt32(), 78);
}

// Every layout row cut short at every length, and with its count or length
// field inflated: the decoder fails and the value holds nothing.
void TestUaValuePersistence::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (const LayoutRow& row : layoutRows()) {
        for (int length = 0; length < row.bytes.size(); ++length)
            QTest::addRow("%s cut %d", row.name, length) << row.bytes.left(length);
        if (row.countOffset >= 0) {
            QByteArray inflated = row.bytes;
            for (quint32 count : {0x7FFFFFF0u, 0x00010000u}) {
                qToBigEndian(count, inflated.data() + row.countOffset);
                QTest::addRow("%s count %x", row.name, count) << inflated;
            }
        }
    }
}

void TestUaValuePersistence::damaged()
{
    QFETCH(QByteArray, bytes);
    const Decoded back = decoded(bytes);
    QVERIFY(!back.ok);
    QCOMPARE(back.value.valueType(), int(UaValue::Null));
    QCOMPARE(back.value.arrayType(), 0);
}

// Every single-bit flip of every layout row: no crash and no runaway
// allocation; a flip that makes the kind unknown fails the stream.
void TestUaValuePersistence::bitFlips_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (const LayoutRow& row : layoutRows())
        QTest::newRow(row.name) << row.bytes;
}

void TestUaValuePersistence::bitFlips()
{
    QFETCH(QByteArray, bytes);
    for (int bit = 0; bit < bytes.size() * 8; ++bit) {
        QByteArray flipped = bytes;
        flipped[bit / 8] = char(flipped.at(bit / 8) ^ (0x80 >> (bit % 8)));
        const Decoded back = decoded(flipped);
        const qint32 kind = qFromBigEndian<qint32>(flipped.constData());
        if (!UaValue::isKnownValueType(kind))
            QVERIFY2(!back.ok, qPrintable(QStringLiteral("bit %1").arg(bit)));
        if (!back.ok) {
            QCOMPARE(back.value.valueType(), int(UaValue::Null));
        } else {
            // Whatever was read can be written again.
            QVERIFY(!encoded(back.value).isNull());
        }
    }
}

QUORVELLE_TEST_MAIN(TestUaValuePersistence)
#include "tst_uavaluepersistence.moc"
