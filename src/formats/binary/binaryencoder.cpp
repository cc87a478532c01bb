/*
 * Writes fields by position as big-endian bytes, either to a caller's QDataStream or into a byte
 * array of its own. With its own array, most fields are placed directly at the end of the used
 * part, and only the forms that need Qt's stream operators pass through a stream over the same
 * array. Namespace indexes are replaced by positions in a file table that can grow while fields
 * are written, so the table is final only after the last field. Failures are kept in the stream's
 * status instead of being returned, so callers check it when they are done.
 */
#include "formats/binary/binaryencoder.h"
#include "formats/binary/extensionobjectbinary.h"

#include "formats/binary/binarybodycoding.h"
#include "core/values/iencodeable.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "core/values/uaunion.h"
#include "formats/binary/datastreamforms.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDomNode>
#include <QIODevice>
#include <QTextStream>
#include <QUuid>
#include <QVariant>
#include <QtEndian>

#include <cstring>
#include <type_traits>

namespace {

// BinaryDecoder's readHeader compares against the same number, so both constants have to change
// together.
const qint32 Magic = qint32(0x4BCDDC62);
// Length prefix of a null text or byte string; an empty one has the prefix 0. No data follows
// either.
const quint32 NullLength = 0xFFFFFFFFu;

// A null node gives a null text, which writeUtf16 stores as the null length. Starting from ""
// keeps the result non-null for every other node.
QString xmlText(const QDomNode& node)
{
    if (node.isNull())
        return QString();
    QString text("");
    QTextStream out(&text);
    node.save(out, 1);
    out.flush();
    return text;
}

} // namespace

// The stream stays the caller's: it has to outlive the encoder, and its version, byte order and
// precision are changed here for good.
BinaryEncoder::BinaryEncoder(QDataStream* stream, const QList<quint16>& namespaceTable)
    : m_stream(stream)
{
    setNamespaceTable(namespaceTable);
    if (m_stream)
        setStreamConventions(m_stream);
}

// m_stream points to the encoder's own stream here, so the null checks and the status work alike
// in both modes. The QBuffer keeps the address of m_bytes, which is why later code may replace
// that array's contents but not the member itself.
BinaryEncoder::BinaryEncoder(const QList<quint16>& namespaceTable)
    : m_ownBytes(true)
    , m_buffer(std::make_unique<QBuffer>(&m_bytes))
{
    setNamespaceTable(namespaceTable);
    m_buffer->open(QIODevice::WriteOnly);
    m_ownStream = std::make_unique<QDataStream>(m_buffer.get());
    m_stream = m_ownStream.get();
    setStreamConventions(m_stream);
}

BinaryEncoder::~BinaryEncoder() = default;

// BinaryDecoder's constructor applies these settings too, so a change here alters what both sides
// expect. Qt_4_8 fixes the layout of the types written with Qt's own operators.
void BinaryEncoder::setStreamConventions(QDataStream* stream)
{
    stream->setVersion(QDataStream::Qt_4_8);
    stream->setByteOrder(QDataStream::BigEndian);
    stream->setFloatingPointPrecision(QDataStream::DoublePrecision);
}

// Direct writes into the own array do not consult the status, so bytes can still be added after a
// failure; they are only worth using when this returns true at the end.
bool BinaryEncoder::isGood() const
{
    return m_stream && m_stream->status() == QDataStream::Ok;
}

// readHeader accepts 0 to 4; a higher number here would make that reader refuse the file.
int BinaryEncoder::version() const
{
    return 4;
}

void BinaryEncoder::pushNamespace(const QString& /*uri*/)
{
}

void BinaryEncoder::popNamespace()
{
}

int BinaryEncoder::encodingType() const
{
    return 0;
}

// The reader takes these three numbers in the same order, and the names passed along are not
// stored.
void BinaryEncoder::writeHeader()
{
    if (!m_stream)
        return;
    m_stream->setVersion(QDataStream::Qt_4_8);
    encodeInt32(QStringLiteral("Magic"), Magic);
    encodeInt32(QStringLiteral("EncoderVersion"), version());
    encodeInt32(QStringLiteral("EncodingType"), encodingType());
}

QList<quint16> BinaryEncoder::namespaceTable() const
{
    return m_namespaceTable;
}

// m_filePositions is the reverse of the table: indexed by process namespace index, it holds the
// file position plus one, and 0 means not in the table.
void BinaryEncoder::setNamespaceTable(const QList<quint16>& table)
{
    m_namespaceTable = table;
    m_filePositions.clear();
    // Going backwards lets the first of several equal entries win. For the table 0, 3, 3 entry 3
    // is set to 3 and then to 2, so namespace 3 is written as file index 1; entries 1 and 2 stay
    // 0.
    for (qsizetype position = table.size() - 1; position >= 0; --position) {
        const quint16 index = table.at(position);
        if (index >= m_filePositions.size())
            m_filePositions.resize(size_t(index) + 1, 0);
        m_filePositions[index] = quint16(position + 1);
    }
}

void BinaryEncoder::setUserIndexMap(const QList<quint16>& map)
{
    m_userIndexMap = map;
}

void BinaryEncoder::setGroupIndexMap(const QList<quint16>& map)
{
    m_groupIndexMap = map;
}

QList<quint16> BinaryEncoder::userIndexMap() const
{
    return m_userIndexMap;
}

QList<quint16> BinaryEncoder::groupIndexMap() const
{
    return m_groupIndexMap;
}

// Adds a namespace known to the process to the end of the file table. With the table 0, 2, adding
// namespace 5 makes its file index 2 and its reverse entry 3. An index unknown to the process
// fails the stream and leaves fileIndex as it was. m_stream must not be null here.
bool BinaryEncoder::appendFileNamespace(quint16 namespaceIndex, quint16& fileIndex)
{
    if (int(namespaceIndex) < namespaceCount()) {
        // Also for a namespace above the model's own: the writer compares the
        // tables and rewrites the file with the longer one.
        m_namespaceTable.append(namespaceIndex);
        if (namespaceIndex >= m_filePositions.size())
            m_filePositions.resize(size_t(namespaceIndex) + 1, 0);
        m_filePositions[namespaceIndex] = quint16(m_namespaceTable.size());
        if (m_warnsOfAddedNamespaces) {
            tracePrintLine(QStringLiteral("Performance warning: Added namespace %1 during export.")
                               .arg(namespaceUri(namespaceIndex)),
                           1);
        }
        fileIndex = quint16(m_namespaceTable.size() - 1);
        return true;
    }
    // Writing the raw index would make a reader take it for another
    // namespace's index.
    tracePrintLine(QStringLiteral("Namespace index %1 is not in the namespace table.").arg(namespaceIndex), 0);
    m_stream->setStatus(QDataStream::WriteFailed);
    return false;
}

// Enlarges the array ahead of time without changing m_used, which marks where the written bytes
// end. Resizing can move the array, so m_data is fetched again.
void BinaryEncoder::reserve(qsizetype size)
{
    if (m_ownBytes && size > m_bytes.size()) {
        m_bytes.resize(size);
        m_data = m_bytes.data();
    }
}

// Cuts off the unused room before handing the bytes over, then resets the write position so that
// the encoder can start a new body. The namespace table is kept.
QByteArray BinaryEncoder::takeBytes()
{
    m_bytes.resize(m_used);
    QByteArray bytes = std::move(m_bytes);
    m_bytes = QByteArray();
    m_data = nullptr;
    m_used = 0;
    return bytes;
}

// Doubling keeps the number of moves low over many small writes: from an empty array, 10000 needed
// bytes lead to 4096, 8192, then 16384. Pointers into the array taken earlier are no longer valid
// afterwards.
void BinaryEncoder::growBytes(qsizetype needed)
{
    qsizetype length = qMax<qsizetype>(m_bytes.capacity(), 4096);
    while (length < needed)
        length *= 2;
    m_bytes.resize(length);
    m_data = m_bytes.data();
}

void BinaryEncoder::writeRaw(const char* data, qsizetype size)
{
    if (m_ownBytes) {
        if (size > 0)
            memcpy(appendSpace(size), data, size_t(size));
    } else {
        m_stream->writeRawData(data, int(size));
    }
}

// The type of the argument decides how many bytes are stored, so the casts at the calls are part
// of the format. Raw writes bypass the stream's byte order, hence the conversion here.
template<typename T>
void BinaryEncoder::writeNumber(T value)
{
    if (m_ownBytes) {
        qToBigEndian(value, appendSpace(sizeof(T)));
        return;
    }
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    m_stream->writeRawData(bytes, int(sizeof(T)));
}

void BinaryEncoder::writeUtf8(const QString& text)
{
    if (text.isNull()) {
        writeNumber(NullLength);
        return;
    }
    // An empty text is the length 0, never the null length.
    const qsizetype length = text.size();
    if (m_ownBytes) {
        // Names are nearly always ASCII: copied without a converted copy.
        const qsizetype start = m_used;
        // Room for one byte per character, which is enough only if the whole text is ASCII.
        char* out = appendSpace(4 + length);
        const ushort* in = text.utf16();
        qsizetype i = 0;
        while (i < length && in[i] < 0x80) {
            out[4 + i] = char(in[i]);
            ++i;
        }
        if (i == length) {
            qToBigEndian(quint32(length), out);
            return;
        }
        // A character outside ASCII gives the room back, and the text is written again from the
        // same place. "aé" takes 6 bytes at first, stops at the second character, and ends up as 4
        // + 3 bytes.
        m_used = start;
    }
    const QByteArray utf8 = text.toUtf8();
    writeNumber(quint32(utf8.size()));
    writeRaw(utf8.constData(), utf8.size());
}

// The prefix counts bytes, not characters: "ab" is stored as the length 4 and then 00 61 00 62.
// This has to match QDataStream's form of a QString, which the other mode uses and the decoder
// reads.
void BinaryEncoder::writeUtf16(const QString& text)
{
    if (!m_ownBytes) {
        writeStreamString(*m_stream, text);
        return;
    }
    if (text.isNull()) {
        writeNumber(NullLength);
        return;
    }
    char* out = appendSpace(4 + text.size() * 2);
    qToBigEndian(quint32(text.size() * 2), out);
    qToBigEndian<quint16>(text.utf16(), text.size(), out + 4);
}

void BinaryEncoder::writeBytes(const QByteArray& bytes)
{
    if (bytes.isNull()) {
        writeNumber(NullLength);
        return;
    }
    writeNumber(quint32(bytes.size()));
    writeRaw(bytes.constData(), bytes.size());
}

// Runs a stream operation at the end of the own bytes. The array is first cut to the used part,
// since its size is taken as the new end afterwards and spare room would otherwise count as
// written data. The buffer may have moved the array while growing it, so m_data is renewed last.
template<typename Write>
void BinaryEncoder::throughStream(Write write)
{
    if (!m_ownBytes) {
        write(*m_stream);
        return;
    }
    m_bytes.resize(m_used);
    m_buffer->seek(m_used);
    write(*m_stream);
    m_used = m_bytes.size();
    m_data = m_bytes.data();
}

// The nested encoder starts with this table, and its additions are copied back, because the body
// already contains their file indexes. If this table has 3 entries and the body adds one, the body
// uses index 3, which must mean the same here. A nested failure also fails this stream, though the
// bytes are still returned.
QByteArray BinaryEncoder::encodeNestedBody(const std::function<void(BinaryEncoder& nested)>& write)
{
    BinaryEncoder nested(m_namespaceTable);
    nested.setWarnsOfAddedNamespaces(m_warnsOfAddedNamespaces);
    write(nested);
    setNamespaceTable(nested.namespaceTable());
    if (!nested.isGood() && m_stream)
        m_stream->setStatus(QDataStream::WriteFailed);
    return nested.takeBytes();
}

void BinaryEncoder::failUnsupported()
{
    // The structured value types are not part of the program yet; a record
    // without them would be unreadable.
    if (m_stream)
        m_stream->setStatus(QDataStream::WriteFailed);
}

// Returns false before writing anything, so the caller can fall back to the general variant form.
// An int 7 takes nine bytes: 00 00 00 02 for the type, 00 for the flag, 00 00 00 07 for the value.
bool BinaryEncoder::writePlainVariant(const QVariant& value)
{
    // Qt 4.8's type number and a clear null flag, then the value in its stream
    // form; the numbers of these kinds are the same in Qt 6.
    const int type = value.metaType().id();
    const void* data = value.constData();
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        break;
    default:
        return false;
    }
    // The flag written below is always clear, so a null variant has to take the other path.
    if (value.isNull())
        return false;
    writeNumber(quint32(type));
    writeNumber(quint8(0));
    switch (type) {
    case QMetaType::Bool:
        writeNumber(quint8(*static_cast<const bool*>(data) ? 1 : 0));
        break;
    case QMetaType::Int:
        writeNumber(*static_cast<const qint32*>(data));
        break;
    case QMetaType::UInt:
        writeNumber(*static_cast<const quint32*>(data));
        break;
    case QMetaType::LongLong:
        writeNumber(*static_cast<const qint64*>(data));
        break;
    case QMetaType::ULongLong:
        writeNumber(*static_cast<const quint64*>(data));
        break;
    case QMetaType::Double:
        writeNumber(*static_cast<const double*>(data));
        break;
    // Only QString is left here, as the first switch lets no other kind through.
    default:
        writeUtf16(*static_cast<const QString*>(data));
        break;
    }
    return true;
}

// ---- the field forms ---------------------------------------------------------

// The forms of a line or two; the longer ones are specialised below.
template<typename T>
void BinaryEncoder::write(const QString&, const T& value)
{
    if constexpr (std::is_same_v<T, UaExtensionObject>) {
        encodeExtensionObjectBinary(this, value);
    } else if constexpr (std::is_same_v<T, UaGenericValue>) {
        encodeGenericValueBinary(this, value);
    } else if constexpr (std::is_same_v<T, UaUnion>) {
        encodeUnionBinary(this, value);
    } else if (m_stream) {
        // The decoder's storedForm mirrors these widths: a bool takes one byte, a float eight.
        // Changing one side alone would shift every field that follows.
        if constexpr (std::is_same_v<T, bool>)
            writeNumber(quint8(value ? 1 : 0));
        else if constexpr (std::is_same_v<T, float>)
            writeNumber(double(value)); // as the stream of version 12 writes a float
        else if constexpr (std::is_same_v<T, QString>)
            writeUtf8(value);
        else if constexpr (std::is_same_v<T, QByteArray>)
            writeBytes(value);
        else if constexpr (std::is_same_v<T, QDomNode>)
            writeUtf16(xmlText(value));
        else if constexpr (std::is_same_v<T, UaStatusCode>)
            writeNumber(value.code());
        else if constexpr (std::is_same_v<T, QUuid>)
            throughStream([&](QDataStream& stream) { stream << value; });
        else if constexpr (std::is_same_v<T, QDateTime>)
            throughStream([&](QDataStream& stream) { writeStreamDateTime(stream, value); });
        else
            writeNumber(value); // the integers and doubles, big-endian in their own width
    }
}

// Both paths have to give the same bytes, because the decoder reads each variant in one way only.
template<>
void BinaryEncoder::write(const QString&, const QVariant& value)
{
    if (!m_stream)
        return;
    // Nearly every value is one of a few scalar kinds.
    if (m_ownBytes && writePlainVariant(value))
        return;
    throughStream([&](QDataStream& stream) { writeStreamVariant(stream, value); });
}

// A null object leaves no mark in the stream. The decoder also reads nothing for a null pointer,
// so both sides must agree on which objects exist.
template<>
void BinaryEncoder::write(const QString&, IEncodeable* const& object)
{
    if (object)
        object->encode(this);
}

template<>
void BinaryEncoder::write(const QString&, const UaNodeId& value)
{
    if (!m_stream)
        return;
    quint16 fileIndex = 0;
    // Mapped before the first byte, so an unknown namespace leaves no half-written NodeId.
    if (!fileNamespaceIndex(value.namespaceIndex(), fileIndex))
        return;
    const int type = value.identifierType();
    if (type == UaNodeId::Numeric) {
        // The most frequent field of a model file, in one step.
        char local[10];
        // Two bytes of index, four of type and four of identifier: the ten bytes the decoder looks
        // at in one step for a numeric NodeId.
        char* out = m_ownBytes ? appendSpace(sizeof(local)) : local;
        qToBigEndian(qint16(fileIndex), out);
        qToBigEndian(qint32(type), out + 2);
        qToBigEndian(value.numericIdentifier(), out + 6);
        if (!m_ownBytes)
            m_stream->writeRawData(local, int(sizeof(local)));
        return;
    }
    writeNumber(qint16(fileIndex));
    writeNumber(qint32(type));
    switch (type) {
    case UaNodeId::String:
        // UTF-16, unlike encodeString.
        writeUtf16(value.stringIdentifier());
        break;
    case UaNodeId::Guid:
        throughStream([&](QDataStream& stream) { stream << value.guidIdentifier(); });
        break;
    case UaNodeId::Opaque:
        writeBytes(value.opaqueIdentifier());
        break;
    default:
        break;
    }
}

template<>
void BinaryEncoder::write(const QString&, const UaQualifiedName& value)
{
    if (!m_stream)
        return;
    quint16 fileIndex = 0;
    if (!fileNamespaceIndex(value.namespaceIndex(), fileIndex))
        return;
    writeNumber(qint16(fileIndex));
    writeUtf8(value.name());
}

// The locale comes first, as the decoder expects; a null one still takes its four-byte length.
template<>
void BinaryEncoder::write(const QString&, const UaLocalizedText& value)
{
    if (!m_stream)
        return;
    writeUtf8(value.locale());
    writeUtf8(value.text());
}

// Stored as a plain 32-bit number; the DataType is not recorded, so the reader has to know it.
void BinaryEncoder::writeEnumeration(const QString& name, qint32 value, const UaNodeId&)
{
    write(name, value);
}

template<typename T>
void BinaryEncoder::writeArray(const QString& name, const QList<T>& values)
{
    // Nothing at all without a stream, not even the elements' own calls.
    if (!m_stream)
        return;
    // An empty list is just four zero bytes. The qint16 values 1 and 2 become 00 00 00 02 00 01 00
    // 02.
    writeNumber(quint32(values.size()));
    for (const T& value : values) {
        if constexpr (std::is_same_v<T, QString>)
            writeUtf16(value); // QStrings, unlike the scalar
        else
            write(name, value);
    }
}

void BinaryEncoder::writeEnumerationArray(const QString& name, const QList<qint32>& values, const UaNodeId&)
{
    writeArray(name, values);
}

// Instantiated here because the template bodies exist only in this file, and at the end because
// the specialisations of write must be declared before they are first used.
template class FormEncoder<BinaryEncoder>;
