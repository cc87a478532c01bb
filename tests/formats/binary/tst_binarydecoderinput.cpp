// Damaged and hostile input for every kind the binary decoder reads: cut
// short, single bits flipped and counts inflated. The decoder must not crash,
// must not allocate beyond the input and must end in a failed state where
// the input cannot be a value.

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
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <cstddef>
#include <functional>

// Largest single heap request while a decode runs. The sanitizer builds keep
// their own allocator; there the test checks the rest only.
#if !defined(__SANITIZE_ADDRESS__)
#define QUORVELLE_TRACK_ALLOCATIONS 1
namespace {
// Both atomics are constant-initialized, so they are usable in the malloc calls that run before
// any constructor of a static object.
std::atomic<bool> g_tracking {false};
std::atomic<size_t> g_largest {0};
// Runs inside malloc and therefore must not allocate itself. It keeps the largest single request
// and no sum, so many small blocks never add up to a failure.
void noteAllocation(size_t size)
{
    if (g_tracking.load(std::memory_order_relaxed) && size > g_largest.load(std::memory_order_relaxed))
        g_largest.store(size, std::memory_order_relaxed);
}
} // namespace
extern "C" {
// glibc's own entry points. The replacements below have to use them, since a call to malloc from
// within malloc would recurse without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
// With C linkage and this name it takes the place of the libc function for the whole process, so
// requests from the Qt libraries are seen too.
void* malloc(size_t size)
{
    noteAllocation(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    noteAllocation(count * size);
    return __libc_calloc(count, size);
}
// Notes the full new size and not the growth: a buffer that grows from 40,000 to 80,000 bytes
// counts as 80,000.
void* realloc(void* pointer, size_t size)
{
    noteAllocation(size);
    return __libc_realloc(pointer, size);
}
// Notes nothing, as the tests bound single requests and not the memory in use. It hands blocks
// back to the same heap that the three functions above take them from.
void free(void* pointer)
{
    __libc_free(pointer);
}
}
#endif

using Write = std::function<void(BinaryEncoder&)>;
// Decodes one field and answers the decoder's answer.
using Read = std::function<bool(BinaryDecoder&)>;
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Read)

namespace {

// Room for the decoder's own bookkeeping (time-zone data, XML reader buffers)
// beyond the bytes of the input.
const size_t AllocationSlack = 64 * 1024;

// Produces the valid bytes of a row with the encoder itself. The stream keeps QDataStream's
// default version and byte order, as the one in decode() does; both have to agree, and withCount()
// relies on the big-endian order.
QByteArray written(const Write& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0, 1});
    write(encoder);
    return bytes;
}

// Without allocation tracking largestAllocation stays 0, so the bounds in damaged() hold trivially
// and the other checks still run.
struct Outcome
{
    bool answer = false;
    QDataStream::Status status = QDataStream::Ok;
    size_t largestAllocation = 0;
};

// Runs one read on a fresh buffer, stream and decoder, so no error state carries over from one
// damaged input to the next.
Outcome decode(const QByteArray& input, const Read& read)
{
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    BinaryDecoder decoder(&stream);
    // Has to match the table that written() gives the encoder.
    decoder.setNamespaceTable({0, 1});
    Outcome outcome;
#ifdef QUORVELLE_TRACK_ALLOCATIONS
    // Reset before tracking starts and after the buffer is set up, so that nothing but the read
    // itself is measured.
    g_largest = 0;
    g_tracking = true;
#endif
    outcome.answer = read(decoder);
#ifdef QUORVELLE_TRACK_ALLOCATIONS
    g_tracking = false;
    outcome.largestAllocation = g_largest;
#endif
    // The decoder reports failure in two places, its answer and the stream's status. Both are kept
    // so that the tests can check that they agree.
    outcome.status = stream.status();
    return outcome;
}

// A device that cannot tell how many bytes are left, as a pipe.
class SequentialReader : public QIODevice
{
public:
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own.
    explicit SequentialReader(const QByteArray& data) : m_data(data) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    // For a sequential device bytesAvailable() counts what is buffered, not what is still to come,
    // so a decoder cannot check a length against the rest of the input.
    bool isSequential() const override { return true; }

protected:
    // Hands out what is left, up to maxSize. With 7 bytes and requests of 4 each, the calls give
    // 4, then 3, then -1, which tells QIODevice that no more data will come.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 size = qMin<qint64>(maxSize, m_data.size() - m_position);
        if (size <= 0)
            return -1;
        memcpy(data, m_data.constData() + m_position, size_t(size));
        m_position += size;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};

// Overwrites four bytes with the count, highest byte first: 0x00100000 becomes 00 10 00 00. The
// array is taken by value, so the caller's valid bytes stay intact for the next case. All four
// bytes from the offset on must lie within the array.
QByteArray withCount(QByteArray bytes, int offset, quint32 count)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(count >> (24 - 8 * i));
    return bytes;
}

} // namespace

// Two sorts of input are tested: valid encodings damaged step by step, and hand-written bytes that
// no rule of the format allows. A sequential device then repeats a few cases where the remaining
// size is unknown.
class TestBinaryDecoderInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damaged_data();
    void damaged();
    void unknownKinds_data();
    void unknownKinds();
    void sequentialDevice();

private:
    TraceCapture* m_trace = nullptr;
};

void TestBinaryDecoderInput::initTestCase()
{
    // The rows use the namespace indexes 0 and 1, so two namespaces are registered on a cleared
    // table.
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:test"));
#ifdef QUORVELLE_TRACK_ALLOCATIONS
    // The tracker must see Qt's allocations, or the bounds below prove nothing.
    g_largest = 0;
    g_tracking = true;
    QByteArray probe(1 << 20, 'x');
    g_tracking = false;
    // One request of 1,048,576 bytes must have been noted. If the replaced malloc were not in
    // effect, g_largest would still be 0; the failure here keeps QTest from running the tests at
    // all.
    QVERIFY(g_largest >= size_t(1 << 20));
#endif
}

void TestBinaryDecoderInput::damaged_data()
{
    QTest::addColumn<QByteArray>("valid");
    QTest::addColumn<Read>("read");
    // Offsets of the 32-bit counts and lengths in the valid bytes.
    QTest::addColumn<QList<int>>("counts");
    // Passed as the field name in every call. The lambdas capture by value, because the Read ones
    // are stored in the table and run after this function has returned.
    const QString n;
    // Encodes at once, so the table holds finished bytes, the matching read and the offsets. A row
    // without offsets skips the inflated counts in damaged() but is still cut and flipped.
    auto row = [](const char* name, const Write& write, const Read& read, QList<int> counts = {}) {
        QTest::newRow(name) << written(write) << read << counts;
    };
    const QUuid guid("{01020304-0506-0708-090a-0b0c0d0e0f10}");
    const QDateTime dateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);

    // The decoded value lands in a local and is dropped; these rows test whether decoding
    // succeeds, not what it yields.
    row("Boolean", [=](BinaryEncoder& e) { e.encodeBoolean(n, true); },
        [=](BinaryDecoder& d) { bool v; return d.decodeBoolean(n, v); });
    row("SByte", [=](BinaryEncoder& e) { e.encodeSByte(n, -1); },
        [=](BinaryDecoder& d) { qint8 v; return d.decodeSByte(n, v); });
    row("Int16", [=](BinaryEncoder& e) { e.encodeInt16(n, -1); },
        [=](BinaryDecoder& d) { qint16 v; return d.decodeInt16(n, v); });
    row("UInt32", [=](BinaryEncoder& e) { e.encodeUInt32(n, 7); },
        [=](BinaryDecoder& d) { quint32 v; return d.decodeUInt32(n, v); });
    row("Int64", [=](BinaryEncoder& e) { e.encodeInt64(n, 7); },
        [=](BinaryDecoder& d) { qint64 v; return d.decodeInt64(n, v); });
    row("Double", [=](BinaryEncoder& e) { e.encodeDouble(n, 1.5); },
        [=](BinaryDecoder& d) { double v; return d.decodeDouble(n, v); });
    row("Float", [=](BinaryEncoder& e) { e.encodeFloat(n, 1.5f); },
        [=](BinaryDecoder& d) { float v; return d.decodeFloat(n, v); });
    row("StatusCode", [=](BinaryEncoder& e) { e.encodeStatusCode(n, UaStatusCode(5)); },
        [=](BinaryDecoder& d) { UaStatusCode v; return d.decodeStatusCode(n, v); });
    row("Guid", [=](BinaryEncoder& e) { e.encodeGuid(n, guid); },
        [=](BinaryDecoder& d) { QUuid v; return d.decodeGuid(n, v); });
    row("DateTime", [=](BinaryEncoder& e) { e.encodeDateTime(n, dateTime); },
        [=](BinaryDecoder& d) { QDateTime v; return d.decodeDateTime(n, v); });
    row("String", [=](BinaryEncoder& e) { e.encodeString(n, QStringLiteral("Gr\u00f6\u00dfe")); },
        [=](BinaryDecoder& d) { QString v; return d.decodeString(n, v); }, {0});
    row("ByteString", [=](BinaryEncoder& e) { e.encodeByteString(n, QByteArray("abcdef")); },
        [=](BinaryDecoder& d) { QByteArray v; return d.decodeByteString(n, v); }, {0});
    row("NodeId numeric", [=](BinaryEncoder& e) { e.encodeNodeId(n, UaNodeId(85, 1)); },
        [=](BinaryDecoder& d) { UaNodeId v; return d.decodeNodeId(n, v); });
    // The length follows two bytes of namespace index and four bytes of identifier type, hence
    // offset 6.
    row("NodeId string", [=](BinaryEncoder& e) { e.encodeNodeId(n, UaNodeId(QStringLiteral("abc"), 1)); },
        [=](BinaryDecoder& d) { UaNodeId v; return d.decodeNodeId(n, v); }, {6});
    row("NodeId guid", [=](BinaryEncoder& e) { e.encodeNodeId(n, UaNodeId(guid, 0)); },
        [=](BinaryDecoder& d) { UaNodeId v; return d.decodeNodeId(n, v); });
    row("NodeId opaque", [=](BinaryEncoder& e) { e.encodeNodeId(n, UaNodeId(QByteArray("xyz"), 0)); },
        [=](BinaryDecoder& d) { UaNodeId v; return d.decodeNodeId(n, v); }, {6});
    row("QualifiedName", [=](BinaryEncoder& e) { e.encodeQualifiedName(n, UaQualifiedName(QStringLiteral("q"), 1)); },
        [=](BinaryDecoder& d) { UaQualifiedName v; return d.decodeQualifiedName(n, v); }, {2});
    // The locale is written first: its length is at 0, its two bytes \"en\" at 4 and 5, and the
    // length of the text at 6.
    row("LocalizedText", [=](BinaryEncoder& e) { e.encodeLocalizedText(n, UaLocalizedText("text", "en")); },
        [=](BinaryDecoder& d) { UaLocalizedText v; return d.decodeLocalizedText(n, v); }, {0, 6});
    row("XmlElement", [=](BinaryEncoder& e) {
            QDomDocument doc;
            doc.setContent(QStringLiteral("<a><b/></a>"));
            e.encodeXmlElement(n, doc.documentElement());
        },
        [=](BinaryDecoder& d) { QDomNode v; return d.decodeXmlElement(n, v); }, {0});

    row("Boolean array", [=](BinaryEncoder& e) { e.encodeBooleanArray(n, {true, false, true}); },
        [=](BinaryDecoder& d) { QList<bool> v; return d.decodeBooleanArray(n, v); }, {0});
    row("Int32 array", [=](BinaryEncoder& e) { e.encodeInt32Array(n, {1, 2, 3}); },
        [=](BinaryDecoder& d) { QList<qint32> v; return d.decodeInt32Array(n, v); }, {0});
    row("UInt64 array", [=](BinaryEncoder& e) { e.encodeUInt64Array(n, {1, 2}); },
        [=](BinaryDecoder& d) { QList<quint64> v; return d.decodeUInt64Array(n, v); }, {0});
    row("Double array", [=](BinaryEncoder& e) { e.encodeDoubleArray(n, {1.5, 2.5}); },
        [=](BinaryDecoder& d) { QList<double> v; return d.decodeDoubleArray(n, v); }, {0});
    row("Float array", [=](BinaryEncoder& e) { e.encodeFloatArray(n, {1.5f}); },
        [=](BinaryDecoder& d) { QList<float> v; return d.decodeFloatArray(n, v); }, {0});
    row("Byte array", [=](BinaryEncoder& e) { e.encodeByteArray(n, {1, 2, 3, 4}); },
        [=](BinaryDecoder& d) { QList<quint8> v; return d.decodeByteArray(n, v); }, {0});
    // The count is at 0 and the first length at 4. \"ab\" takes two bytes per character here, 8 to
    // 11, so the second length is at 12. In the ByteString array below, the same letters take one
    // byte each and it is at 10.
    row("String array", [=](BinaryEncoder& e) { e.encodeStringArray(n, {QStringLiteral("ab"), QStringLiteral("c")}); },
        [=](BinaryDecoder& d) { QList<QString> v; return d.decodeStringArray(n, v); }, {0, 4, 12});
    row("ByteString array", [=](BinaryEncoder& e) { e.encodeByteStringArray(n, {QByteArray("ab"), QByteArray("c")}); },
        [=](BinaryDecoder& d) { QList<QByteArray> v; return d.decodeByteStringArray(n, v); }, {0, 4, 10});
    row("Guid array", [=](BinaryEncoder& e) { e.encodeGuidArray(n, {guid, guid}); },
        [=](BinaryDecoder& d) { QList<QUuid> v; return d.decodeGuidArray(n, v); }, {0});
    // The numeric id takes 2 + 4 + 4 bytes after the count and ends at 14; the index and type of
    // the second id take six more, which puts its string length at 20.
    row("NodeId array", [=](BinaryEncoder& e) { e.encodeNodeIdArray(n, {UaNodeId(1, 0), UaNodeId(QStringLiteral("s"), 1)}); },
        [=](BinaryDecoder& d) { QList<UaNodeId> v; return d.decodeNodeIdArray(n, v); }, {0, 20});
    row("QualifiedName array", [=](BinaryEncoder& e) { e.encodeQualifiedNameArray(n, {UaQualifiedName(QStringLiteral("a"), 0)}); },
        [=](BinaryDecoder& d) { QList<UaQualifiedName> v; return d.decodeQualifiedNameArray(n, v); }, {0, 6});
    row("LocalizedText array", [=](BinaryEncoder& e) { e.encodeLocalizedTextArray(n, {UaLocalizedText("a", "b")}); },
        [=](BinaryDecoder& d) { QList<UaLocalizedText> v; return d.decodeLocalizedTextArray(n, v); }, {0, 4, 9});
    row("DateTime array", [=](BinaryEncoder& e) { e.encodeDateTimeArray(n, {dateTime, QDateTime()}); },
        [=](BinaryDecoder& d) { QList<QDateTime> v; return d.decodeDateTimeArray(n, v); }, {0});
    row("StatusCode array", [=](BinaryEncoder& e) { e.encodeStatusCodeArray(n, {UaStatusCode(1)}); },
        [=](BinaryDecoder& d) { QList<UaStatusCode> v; return d.decodeStatusCodeArray(n, v); }, {0});
    row("XmlElement array", [=](BinaryEncoder& e) {
            QDomDocument doc;
            doc.setContent(QStringLiteral("<a xmlns=\"urn:x\"/>"), true);
            e.encodeXmlElementArray(n, {doc.documentElement()});
        },
        [=](BinaryDecoder& d) { QList<QDomNode> v; return d.decodeXmlElementArray(n, v); }, {0, 4});

    // A variant starts with four bytes of type and one flag byte, so the first count or length
    // inside it is at offset 5.
    auto variant = [=](const char* name, const QVariant& value, QList<int> counts) {
        row(name, [=](BinaryEncoder& e) { e.encodeVariant(n, value); },
            [=](BinaryDecoder& d) { QVariant v; return d.decodeVariant(n, v); }, counts);
    };
    variant("Variant int", 5, {});
    variant("Variant string", QStringLiteral("abc"), {5});
    variant("Variant byte array", QByteArray("abc"), {5});
    variant("Variant uuid", guid, {5});
    variant("Variant date-time", dateTime, {});
    // The count is at 5 and the first element at 9. That element takes 4 + 1 + 4 bytes and ends at
    // 18; five bytes of type and flag later comes the string length, at 23.
    variant("Variant list", QVariantList {1, QStringLiteral("x")}, {5, 23});
    variant("Variant string list", QStringList {QStringLiteral("x"), QStringLiteral("yz")}, {5, 9, 15});
    variant("Variant map", QVariantMap {{QStringLiteral("k"), 1.5}}, {5, 9});
    // Each level adds nine bytes, a count of four and the next variant's type and flag of five: 5,
    // 14, 23.
    variant("Variant nested list", QVariantList {QVariantList {QVariantList {true}}}, {5, 14, 23});
}

void TestBinaryDecoderInput::damaged()
{
    QFETCH(QByteArray, valid);
    QFETCH(Read, read);
    QFETCH(QList<int>, counts);

    // The undamaged bytes must decode first; otherwise the failures expected below would prove
    // nothing.
    const Outcome whole = decode(valid, read);
    QVERIFY(whole.answer);
    QCOMPARE(whole.status, QDataStream::Ok);

    // Cut short anywhere: never a value.
    for (int length = 0; length < valid.size(); ++length) {
        // Runs from no bytes at all up to one byte short. The ByteString row has 4 + 6 bytes and
        // so gives ten cuts, of 0 to 9 bytes.
        const Outcome cut = decode(valid.left(length), read);
        QVERIFY2(!cut.answer && cut.status != QDataStream::Ok, qPrintable(QStringLiteral("cut at %1").arg(length)));
        QVERIFY(cut.largestAllocation <= size_t(length) + AllocationSlack);
    }

    // Any single bit flipped: no crash, no allocation beyond the input. A
    // flip inside a number still gives a value, so the answer is free.
    for (int byte = 0; byte < valid.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray flipped = valid;
            // Flips that hit a count matter most: the top bit of 00 00 00 06 makes it 80 00 00 06,
            // far more than the input can hold.
            flipped[byte] = char(flipped[byte] ^ (1 << bit));
            const Outcome outcome = decode(flipped, read);
            QVERIFY2(outcome.largestAllocation <= size_t(valid.size()) + AllocationSlack,
                     qPrintable(QStringLiteral("byte %1 bit %2: %3 bytes").arg(byte).arg(bit).arg(outcome.largestAllocation)));
            // A refusal must also show in the stream's status, so that a caller who checks the
            // stream alone notices it.
            if (!outcome.answer)
                QVERIFY(outcome.status != QDataStream::Ok);
        }
    }

    // Counts and lengths larger than the rest of the input: failed before any
    // allocation of that size.
    for (int offset : counts) {
        // The first value is negative as a signed number, the second close to the signed maximum,
        // where adding or multiplying overflows. The third, 1,048,576, exceeds the slack of
        // 65,536, so an allocation made up front would be noticed. The last is the size of the
        // whole input, just too large because the count itself takes up part of it.
        for (quint32 count : {0xFFFFFFF0u, 0x7FFFFFFEu, 0x00100000u, quint32(valid.size())}) {
            const Outcome outcome = decode(withCount(valid, offset, count), read);
            QVERIFY2(!outcome.answer && outcome.status != QDataStream::Ok,
                     qPrintable(QStringLiteral("count %1 at %2").arg(count).arg(offset)));
            QVERIFY2(outcome.largestAllocation <= size_t(valid.size()) + AllocationSlack,
                     qPrintable(QStringLiteral("count %1 at %2: %3 bytes").arg(count).arg(offset).arg(outcome.largestAllocation)));
        }
    }
}

void TestBinaryDecoderInput::unknownKinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Read>("read");
    const QString n;
    const Read nodeId = [=](BinaryDecoder& d) { UaNodeId v; return d.decodeNodeId(n, v); };
    const Read variant = [=](BinaryDecoder& d) { QVariant v; return d.decodeVariant(n, v); };
    // The spaces in the rows separate fields for the reader and are removed before conversion.
    auto hex = [](const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); };
    // Two bytes of namespace index, four of identifier type and four of value: the input is
    // complete, and the type alone is wrong.
    QTest::newRow("identifier type 4") << hex("00 00 00 00 00 04 00 00 00 01") << nodeId;
    QTest::newRow("identifier type -1") << hex("00 00 FF FF FF FF 00 00 00 01") << nodeId;
    QTest::newRow("variant type 99") << hex("00 00 00 63 00 00 00 00 01") << variant;
    QTest::newRow("variant unknown user type") << hex("00 00 00 7F 00 00 00 00 02 58 00 01") << variant;
    QTest::newRow("variant type name without end") << hex("00 00 00 7F 00 FF FF FF FF 58") << variant;
    // The length of 3 bytes cannot be a whole number of two-byte characters.
    QTest::newRow("odd string length") << hex("00 00 00 0A 00 00 00 00 03 00 61 00") << variant;
    // 0x05265C00 is 86,400,000 milliseconds, exactly one day; the last valid time of day is one
    // less.
    QTest::newRow("time beyond a day") << hex("00 00 00 0F 00 05 26 5C 00") << variant;
}

void TestBinaryDecoderInput::unknownKinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Read, read);
    // Whatever follows must not be read as the next field.
    const Outcome outcome = decode(bytes + QByteArray(16, '\0'), read);
    QVERIFY(!outcome.answer);
    // The 16 zero bytes behind the input leave enough to read, so the status has to be
    // ReadCorruptData: the decoder must refuse the value itself, not merely run out of bytes.
    QCOMPARE(outcome.status, QDataStream::ReadCorruptData);
}

void TestBinaryDecoderInput::sequentialDevice()
{
    const QString n;
    // With ok set, the answer must be true and the stream in order; otherwise the answer must be
    // false and the stream in error.
    struct Case
    {
        QByteArray bytes;
        bool ok;
        std::function<bool(BinaryDecoder&)> read;
    };
    const QByteArray abc = QByteArray::fromHex("00000003616263");
    // One intact string shows that the device works. The others promise far more than arrives,
    // such as 1,048,576 integers followed by the four bytes of one. As the device cannot tell the
    // remaining size, the decoder finds out by reading to the end.
    const QList<Case> cases {
        {abc, true, [=](BinaryDecoder& d) { QString v; return d.decodeString(n, v) && v == QStringLiteral("abc"); }},
        {withCount(abc, 0, 0x7FFFFFFE), false, [=](BinaryDecoder& d) { QByteArray v; return d.decodeByteString(n, v); }},
        {QByteArray::fromHex("00100000 00000001"), false,
         [=](BinaryDecoder& d) { QList<qint32> v; return d.decodeInt32Array(n, v); }},
        {QByteArray::fromHex("00000009 00 00100000 00000001 00 01"), false,
         [=](BinaryDecoder& d) { QVariant v; return d.decodeVariant(n, v); }},
    };
    for (const Case& c : cases) {
        SequentialReader device(c.bytes);
        QDataStream stream(&device);
        BinaryDecoder decoder(&stream);
#ifdef QUORVELLE_TRACK_ALLOCATIONS
        g_largest = 0;
        g_tracking = true;
#endif
        const bool answer = c.read(decoder);
#ifdef QUORVELLE_TRACK_ALLOCATIONS
        // Turned off before the checks, whose own allocations would otherwise be counted.
        g_tracking = false;
        // Buffers grow only with the bytes that arrive.
        QVERIFY(g_largest <= size_t(c.bytes.size()) + AllocationSlack + 64 * 1024);
#endif
        QCOMPARE(answer, c.ok);
        QCOMPARE(stream.status() == QDataStream::Ok, c.ok);
    }
}

QUORVELLE_TEST_MAIN(TestBinaryDecoderInput)
#include "tst_binarydecoderinput.moc"
