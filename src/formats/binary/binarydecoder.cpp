#include "formats/binary/binarydecoder.h"

#include "formats/binary/binarybodycoding.h"
#include "core/values/iencodeable.h"
#include "core/values/traceoutput.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "formats/binary/binaryencoder.h"
#include "formats/binary/extensionobjectbinary.h"
#include "formats/binary/datastreamforms.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDomDocument>
#include <QFileDevice>
#include <QUuid>
#include <QVariant>
#include <QtEndian>

#include <cstring>

#include <type_traits>

namespace {

// Whether the bytes are ASCII and spell exactly this text.
bool sameAscii(const QString& text, const char* bytes, qsizetype size)
{
    if (text.size() != size || size == 0)
        return false;
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 || chars[i].unicode() != byte)
            return false;
    }
    return true;
}

const qint32 Magic = qint32(0x4BCDDC62);

// Smallest stream form of one element, to cap counts read from the stream.
const int MinimumStringSize = 4;
const int MinimumNodeIdSize = 2 + 4 + 4;
const int MinimumQualifiedNameSize = 2 + 4;
const int MinimumLocalizedTextSize = 4 + 4;
const int GuidSize = 16;
const int DateTimeSize = 4 + 4 + 1;

template<typename T>
bool readScalar(QDataStream* stream, T& value)
{
    if (!stream || stream->status() != QDataStream::Ok)
        return false;
    T read {};
    *stream >> read;
    if (stream->status() != QDataStream::Ok)
        return false;
    value = read;
    return true;
}

QDomDocument parseXml(const QString& text, bool namespaceProcessing)
{
    QDomDocument document;
    // A text that does not parse (a null text included) leaves the document
    // empty; it is still a document node, not a null node.
    const bool parsed = bool(document.setContent(text, namespaceProcessing));
    Q_UNUSED(parsed);
    return document;
}

} // namespace

BinaryDecoder::BinaryDecoder(QDataStream* stream)
    : m_stream(stream)
{
    if (m_stream) {
        BinaryEncoder::setStreamConventions(m_stream);
        m_memory = qobject_cast<QBuffer*>(m_stream->device());
    }
}

bool BinaryDecoder::takeMemoryPosition()
{
    // Bytes in memory are taken directly: the device's read path costs more
    // than the few bytes of a number or a name.
    if (!m_memory || m_stream->status() != QDataStream::Ok || m_stream->device() != m_memory
        || !m_memory->isReadable())
        return false;
    const QByteArray& data = m_memory->data();
    m_data = data.constData();
    m_size = data.size();
    m_position = m_memory->pos();
    return m_position >= 0;
}

void BinaryDecoder::syncDevice()
{
    if (m_deviceBehind && m_position >= 0)
        m_memory->seek(m_position);
    m_deviceBehind = false;
    // Taken again at the next read: between batches the device may move.
    m_position = -1;
}

QDataStream* BinaryDecoder::stream()
{
    if (m_memory)
        syncDevice();
    return m_stream;
}

BinaryDecoder::ReadBatch::ReadBatch(BinaryDecoder* decoder)
    : m_decoder(decoder)
{
    ++m_decoder->m_batchDepth;
}

BinaryDecoder::ReadBatch::~ReadBatch()
{
    if (--m_decoder->m_batchDepth == 0 && m_decoder->m_memory)
        m_decoder->syncDevice();
}

qint64 BinaryDecoder::bytesLeft()
{
    if (!m_stream)
        return 0;
    if (peekMemory(0))
        return m_size - m_position;
    return streamBytesLeft(*stream());
}

bool BinaryDecoder::checkCount(quint64 count, int minimumSize)
{
    if (!isGood())
        return false;
    const qint64 left = bytesLeft();
    if (left >= 0 && count > quint64(left) / quint64(qMax(1, minimumSize)))
        return failCorrupt();
    return true;
}

template<typename T>
bool BinaryDecoder::readValue(T& value)
{
    if constexpr (std::is_integral_v<T>) {
        if (const char* bytes = takeMemory(qint64(sizeof(T)))) {
            if constexpr (sizeof(T) == 1)
                value = T(*bytes);
            else
                value = qFromBigEndian<T>(bytes);
            return true;
        }
    } else if constexpr (std::is_same_v<T, double>) {
        // Written in double precision, big-endian, like the integers.
        if (m_stream->floatingPointPrecision() == QDataStream::DoublePrecision) {
            if (const char* bytes = takeMemory(qint64(sizeof(double)))) {
                const quint64 bits = qFromBigEndian<quint64>(bytes);
                std::memcpy(&value, &bits, sizeof(double));
                return true;
            }
        }
    }
    return readScalar(stream(), value);
}

BinaryDecoder::~BinaryDecoder() = default;

int BinaryDecoder::encodingType() const
{
    return 0;
}

void BinaryDecoder::pushNamespace(const QString& /*uri*/)
{
}

void BinaryDecoder::popNamespace()
{
}

bool BinaryDecoder::streamIsGood() const
{
    return m_stream && m_stream->device() && m_stream->status() == QDataStream::Ok;
}

void BinaryDecoder::setFailed()
{
    failCorrupt();
}

bool BinaryDecoder::failCorrupt()
{
    if (m_memory)
        syncDevice(); // no read position is held on a failed stream
    if (m_stream)
        m_stream->setStatus(QDataStream::ReadCorruptData);
    return false;
}

void BinaryDecoder::setSourceName(const QString& name)
{
    m_sourceName = name;
}

void BinaryDecoder::setNamespaceTable(const QList<quint16>& table)
{
    m_namespaceTable = table;
}

void BinaryDecoder::setUserIndexMap(const QList<quint16>& map)
{
    m_userIndexMap = map;
}

void BinaryDecoder::setGroupIndexMap(const QList<quint16>& map)
{
    m_groupIndexMap = map;
}

QList<quint16> BinaryDecoder::userIndexMap() const
{
    return m_userIndexMap;
}

QList<quint16> BinaryDecoder::groupIndexMap() const
{
    return m_groupIndexMap;
}

bool BinaryDecoder::readHeader()
{
    if (!m_stream)
        return false;
    qint32 magic = 0;
    decodeInt32(QStringLiteral("Magic"), magic);
    qint32 version = 0;
    decodeInt32(QStringLiteral("Encodingversion"), version);
    setEncodingVersion(version);
    const bool accepted = version >= 0 && version <= 4;
    if (accepted) {
        m_stream->setVersion(QDataStream::Qt_4_8);
    } else if (auto* file = qobject_cast<QFileDevice*>(m_stream->device()); file || !m_sourceName.isEmpty()) {
        tracePrintLine(QStringLiteral("Encodingversion %1 of file %2 not valid for this version of Quorvelle.")
                           .arg(version)
                           .arg(m_sourceName.isEmpty() ? file->fileName() : m_sourceName),
                       0);
        tracePrintLine(QStringLiteral("Please update Quorvelle or import the model as XML file."), 1);
    }
    qint32 type = -1;
    decodeInt32(QStringLiteral("EncodingType"), type);
    return magic == Magic && accepted && type == 0 && isGood();
}

bool BinaryDecoder::decodeVariant(const QString&, QVariant& value)
{
    return isGood() && readStreamVariant(*stream(), value);
}

bool BinaryDecoder::decodeBoolean(const QString&, bool& value)
{
    quint8 byte = 0;
    if (!readValue(byte))
        return false;
    value = byte != 0;
    return true;
}

bool BinaryDecoder::decodeSByte(const QString&, qint8& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeInt16(const QString&, qint16& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeInt32(const QString&, qint32& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeEnumeration(const QString& name, qint32& value, const UaNodeId&)
{
    return decodeInt32(name, value);
}

bool BinaryDecoder::decodeInt64(const QString&, qint64& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeByte(const QString&, quint8& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeUInt16(const QString&, quint16& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeUInt32(const QString&, quint32& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeUInt64(const QString&, quint64& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeDouble(const QString&, double& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeFloat(const QString&, float& value)
{
    // Written in double precision.
    double read = 0;
    if (!readValue(read))
        return false;
    value = float(read);
    return true;
}

bool BinaryDecoder::readUtf8(QString& value)
{
    if (!isGood())
        return false;
    ReadBatch batch(this);
    QString text;
    const qint64 start = peekMemory(0) ? m_position : -1;
    quint32 length = 0;
    const char* bytes = nullptr;
    if (start >= 0 && readValue(length) && (length == 0xFFFFFFFFu || length == 0)) {
        // A null text (most locales) has no bytes to take; an empty one
        // needs no conversion.
    } else if (start >= 0 && isGood() && (bytes = takeMemory(qint64(length)))) {
        const auto end = static_cast<const char*>(std::memchr(bytes, 0, length));
        const qsizetype size = end ? qsizetype(end - bytes) : qsizetype(length);
        if (sameAscii(m_lastText, bytes, size)) {
            text = m_lastText;
        } else {
            text = QString::fromUtf8(bytes, size);
            m_lastText = text;
        }
    } else {
        if (start >= 0 && isGood()) {
            // The stream's own read takes it from the start.
            m_position = start;
            m_deviceBehind = true;
        }
        QByteArray read;
        if (!isGood() || !readStreamBytes(*stream(), read))
            return false;
        const qsizetype zero = read.indexOf('\0');
        if (zero >= 0)
            read.truncate(zero);
        text = QString::fromUtf8(read);
    }
    // A null byte string reads back as an empty, not a null, text.
    if (text.isNull())
        text = QStringLiteral("");
    value = text;
    return true;
}

bool BinaryDecoder::decodeString(const QString&, QString& value)
{
    return readUtf8(value);
}

bool BinaryDecoder::decodeByteString(const QString&, QByteArray& value)
{
    return isGood() && readStreamBytes(*stream(), value);
}

bool BinaryDecoder::decodeGuid(const QString&, QUuid& value)
{
    return readValue(value);
}

bool BinaryDecoder::decodeExtensionObject(const QString&, UaExtensionObject& value)
{
    return isGood() && decodeExtensionObjectBinary(this, value);
}

bool BinaryDecoder::decodeEncodeable(const QString&, IEncodeable* object)
{
    if (!isGood())
        return false;
    ReadBatch batch(this);
    if (object)
        object->decode(this);
    return isGood();
}

bool BinaryDecoder::decodeGenericValue(const QString&, UaGenericValue& value)
{
    return decodeGenericValueBinary(this, value);
}

bool BinaryDecoder::decodeUnion(const QString&, UaUnion& value)
{
    return decodeUnionBinary(this, value);
}

bool BinaryDecoder::readNamespaceIndex(quint16& fileIndex)
{
    qint16 raw = 0;
    if (!readValue(raw))
        return false;
    fileIndex = quint16(raw);
    return true;
}

bool BinaryDecoder::decodeNodeId(const QString&, UaNodeId& value)
{
    // The common form at once: namespace index, type, numeric identifier.
    if (const char* bytes = peekMemory(2 + 4 + 4)) {
        const quint16 index = qFromBigEndian<quint16>(bytes);
        if (qFromBigEndian<qint32>(bytes + 2) == UaNodeId::Numeric && index < m_namespaceTable.size()) {
            value = UaNodeId(qFromBigEndian<quint32>(bytes + 6), m_namespaceTable.at(index));
            takeMemory(2 + 4 + 4);
            return true;
        }
    }
    ReadBatch batch(this);
    quint16 fileIndex = 0;
    if (!readNamespaceIndex(fileIndex))
        return false;
    if (fileIndex >= m_namespaceTable.size()) {
        // Keeping namespace 0 would put a damaged record onto the base
        // model's nodes.
        tracePrintLine(QStringLiteral("Reading invalid namespace index"), 1);
        return failCorrupt();
    }
    const quint16 namespaceIndex = m_namespaceTable.at(fileIndex);
    qint32 type = -1;
    if (!readValue(type))
        return false;
    switch (type) {
    case UaNodeId::Numeric: {
        quint32 id = 0;
        if (!readValue(id))
            return false;
        value = UaNodeId(id, namespaceIndex);
        return true;
    }
    case UaNodeId::String: {
        QString id;
        if (!readStreamString(*stream(), id))
            return false;
        value = UaNodeId(id, namespaceIndex);
        return true;
    }
    case UaNodeId::Guid: {
        QUuid id;
        if (!readValue(id))
            return false;
        value = UaNodeId(id, namespaceIndex);
        return true;
    }
    case UaNodeId::Opaque: {
        QByteArray id;
        if (!readStreamBytes(*stream(), id))
            return false;
        value = UaNodeId(id, namespaceIndex);
        return true;
    }
    default:
        // Reading on would take the identifier for the next field.
        return failCorrupt();
    }
}

bool BinaryDecoder::decodeQualifiedName(const QString&, UaQualifiedName& value)
{
    ReadBatch batch(this);
    quint16 fileIndex = 0;
    if (!readNamespaceIndex(fileIndex))
        return false;
    if (fileIndex >= m_namespaceTable.size()) {
        // Kept as it stands, the index would name another loaded model, or
        // none, and the model could not be saved again.
        tracePrintLine(QStringLiteral("Reading invalid namespace index"), 1);
        return failCorrupt();
    }
    const quint16 namespaceIndex = m_namespaceTable.at(fileIndex);
    QString name;
    if (!readUtf8(name))
        return false;
    value = UaQualifiedName(name, namespaceIndex);
    return true;
}

bool BinaryDecoder::decodeLocalizedText(const QString&, UaLocalizedText& value)
{
    ReadBatch batch(this);
    QString locale;
    QString text;
    if (!readUtf8(locale) || !readUtf8(text))
        return false;
    value.setLocale(locale);
    value.setText(text);
    return true;
}

bool BinaryDecoder::decodeXmlElement(const QString&, QDomNode& value)
{
    QString text;
    if (!isGood() || !readStreamString(*stream(), text))
        return false;
    value = parseXml(text, false);
    return true;
}

bool BinaryDecoder::decodeDateTime(const QString&, QDateTime& value)
{
    return isGood() && readStreamDateTime(*stream(), value);
}

bool BinaryDecoder::decodeStatusCode(const QString&, UaStatusCode& value)
{
    quint32 code = 0;
    if (!readValue(code))
        return false;
    value = UaStatusCode(code);
    return true;
}

namespace {

// Lists of numbers, strings and byte strings: emptied first, room reserved
// only for the count the remaining bytes can hold.
template<typename T, typename Read>
bool readEmptiedList(BinaryDecoder* decoder, QList<T>& values, int minimumSize, bool reserve, Read read)
{
    if (!decoder->isGood())
        return false;
    BinaryDecoder::ReadBatch batch(decoder);
    values.clear();
    quint32 count = 0;
    if (!decoder->decodeUInt32(QString(), count) || !decoder->checkCount(count, minimumSize))
        return false;
    if (reserve && decoder->bytesLeft() >= 0)
        values.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        T value {};
        if (!read(value))
            return false;
        values.append(value);
    }
    return true;
}

// Lists of structured elements: appended to what the list holds; a failed
// element is not appended.
template<typename T, typename Read>
bool readAppendedList(BinaryDecoder* decoder, QList<T>& values, int minimumSize, Read read)
{
    if (!decoder->isGood())
        return false;
    BinaryDecoder::ReadBatch batch(decoder);
    quint32 count = 0;
    if (!decoder->decodeUInt32(QString(), count) || !decoder->checkCount(count, minimumSize))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        T value;
        if (!read(value))
            return false;
        values.append(value);
    }
    return true;
}

} // namespace

bool BinaryDecoder::decodeBooleanArray(const QString& name, QList<bool>& values)
{
    return readEmptiedList(this, values, 1, true, [&](bool& v) { return decodeBoolean(name, v); });
}

bool BinaryDecoder::decodeSByteArray(const QString& name, QList<qint8>& values)
{
    return readEmptiedList(this, values, 1, true, [&](qint8& v) { return decodeSByte(name, v); });
}

bool BinaryDecoder::decodeInt16Array(const QString& name, QList<qint16>& values)
{
    return readEmptiedList(this, values, 2, true, [&](qint16& v) { return decodeInt16(name, v); });
}

bool BinaryDecoder::decodeInt32Array(const QString& name, QList<qint32>& values)
{
    return readEmptiedList(this, values, 4, true, [&](qint32& v) { return decodeInt32(name, v); });
}

bool BinaryDecoder::decodeEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId&)
{
    return decodeInt32Array(name, values);
}

bool BinaryDecoder::decodeInt64Array(const QString& name, QList<qint64>& values)
{
    return readEmptiedList(this, values, 8, true, [&](qint64& v) { return decodeInt64(name, v); });
}

bool BinaryDecoder::decodeByteArray(const QString& name, QList<quint8>& values)
{
    return readEmptiedList(this, values, 1, true, [&](quint8& v) { return decodeByte(name, v); });
}

bool BinaryDecoder::decodeUInt16Array(const QString& name, QList<quint16>& values)
{
    return readEmptiedList(this, values, 2, true, [&](quint16& v) { return decodeUInt16(name, v); });
}

bool BinaryDecoder::decodeUInt32Array(const QString& name, QList<quint32>& values)
{
    return readEmptiedList(this, values, 4, true, [&](quint32& v) { return decodeUInt32(name, v); });
}

bool BinaryDecoder::decodeUInt64Array(const QString& name, QList<quint64>& values)
{
    return readEmptiedList(this, values, 8, true, [&](quint64& v) { return decodeUInt64(name, v); });
}

bool BinaryDecoder::decodeDoubleArray(const QString& name, QList<double>& values)
{
    return readEmptiedList(this, values, 8, true, [&](double& v) { return decodeDouble(name, v); });
}

bool BinaryDecoder::decodeFloatArray(const QString& name, QList<float>& values)
{
    return readEmptiedList(this, values, 8, true, [&](float& v) { return decodeFloat(name, v); });
}

bool BinaryDecoder::decodeStringArray(const QString&, QList<QString>& values)
{
    // QStrings (UTF-16), unlike the scalar.
    return readEmptiedList(this, values, MinimumStringSize, false,
                           [&](QString& v) { return readStreamString(*stream(), v); });
}

bool BinaryDecoder::decodeByteStringArray(const QString& name, QList<QByteArray>& values)
{
    return readEmptiedList(this, values, MinimumStringSize, false,
                           [&](QByteArray& v) { return decodeByteString(name, v); });
}

bool BinaryDecoder::decodeGuidArray(const QString& name, QList<QUuid>& values)
{
    return readAppendedList(this, values, GuidSize, [&](QUuid& v) { return decodeGuid(name, v); });
}

bool BinaryDecoder::decodeExtensionObjectArray(const QString&, QList<UaExtensionObject>& values)
{
    return isGood() && decodeExtensionObjectArrayBinary(this, values);
}

bool BinaryDecoder::decodeEncodeableArray(const QString&, QList<IEncodeable*>&)
{
    // Nothing in the program reads such a list: the elements' class is not
    // stored, so there is nothing to create them from.
    return isGood();
}

bool BinaryDecoder::decodeGenericValueArray(const QString&, QList<UaGenericValue>& values,
                                            const UaNodeId& dataTypeId)
{
    return decodeGenericValueArrayBinary(this, values, dataTypeId);
}

bool BinaryDecoder::decodeUnionArray(const QString&, QList<UaUnion>& values, const UaNodeId& dataTypeId)
{
    return decodeUnionArrayBinary(this, values, dataTypeId);
}

bool BinaryDecoder::decodeNodeIdArray(const QString& name, QList<UaNodeId>& values)
{
    return readAppendedList(this, values, MinimumNodeIdSize,
                            [&](UaNodeId& v) { return decodeNodeId(name, v); });
}

bool BinaryDecoder::decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values)
{
    return readAppendedList(this, values, MinimumQualifiedNameSize,
                            [&](UaQualifiedName& v) { return decodeQualifiedName(name, v); });
}

bool BinaryDecoder::decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values)
{
    return readAppendedList(this, values, MinimumLocalizedTextSize,
                            [&](UaLocalizedText& v) { return decodeLocalizedText(name, v); });
}

bool BinaryDecoder::decodeXmlElementArray(const QString&, QList<QDomNode>& values)
{
    // Unlike the scalar, the elements are parsed with namespace processing.
    return readAppendedList(this, values, MinimumStringSize, [&](QDomNode& v) {
        QString text;
        if (!readStreamString(*stream(), text))
            return false;
        v = parseXml(text, true);
        return true;
    });
}

bool BinaryDecoder::decodeDateTimeArray(const QString& name, QList<QDateTime>& values)
{
    return readAppendedList(this, values, DateTimeSize,
                            [&](QDateTime& v) { return decodeDateTime(name, v); });
}

bool BinaryDecoder::decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values)
{
    return readAppendedList(this, values, 4, [&](UaStatusCode& v) { return decodeStatusCode(name, v); });
}
