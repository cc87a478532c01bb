#include "formats/binary/binarydecoder.h"

#include "formats/binary/binarybodycoding.h"
#include "core/values/iencodeable.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "core/values/uaunion.h"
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

bool BinaryDecoder::readNamespaceIndex(quint16& namespaceIndex)
{
    qint16 raw = 0;
    if (!readValue(raw))
        return false;
    const quint16 fileIndex = quint16(raw);
    if (fileIndex >= m_namespaceTable.size()) {
        // Kept as it stands, the index would put a damaged record onto
        // another loaded model's nodes (namespace 0: the base model's), or
        // onto none, and the model could not be saved again.
        tracePrintLine(QStringLiteral("Reading invalid namespace index"), 1);
        return failCorrupt();
    }
    namespaceIndex = m_namespaceTable.at(fileIndex);
    return true;
}

// ---- the field forms ---------------------------------------------------------

namespace {

// What a number is stored as: a bool as a byte, a float in double precision,
// a status code as its code; the others as themselves.
template<typename T>
auto storedForm()
{
    if constexpr (std::is_same_v<T, bool>)
        return quint8();
    else if constexpr (std::is_same_v<T, float>)
        return double();
    else if constexpr (std::is_same_v<T, UaStatusCode>)
        return quint32();
    else
        return T();
}

} // namespace

// The forms of a line or two; the longer ones are specialised below.
template<typename T>
bool BinaryDecoder::read(const QString&, T& value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return readUtf8(value);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return isGood() && readStreamBytes(*stream(), value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return isGood() && readStreamDateTime(*stream(), value);
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return isGood() && readStreamVariant(*stream(), value);
    } else if constexpr (std::is_same_v<T, UaExtensionObject>) {
        return isGood() && decodeExtensionObjectBinary(this, value);
    } else if constexpr (std::is_same_v<T, UaGenericValue>) {
        return decodeGenericValueBinary(this, value);
    } else if constexpr (std::is_same_v<T, UaUnion>) {
        return decodeUnionBinary(this, value);
    } else {
        // Numbers, GUIDs and status codes, in the width they are stored in.
        decltype(storedForm<T>()) stored {};
        if (!readValue(stored))
            return false;
        value = T(stored);
        return true;
    }
}

template<>
bool BinaryDecoder::read(const QString&, IEncodeable*& object)
{
    if (!isGood())
        return false;
    ReadBatch batch(this);
    if (object)
        object->decode(this);
    return isGood();
}

template<>
bool BinaryDecoder::read(const QString&, UaNodeId& value)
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
    quint16 namespaceIndex = 0;
    if (!readNamespaceIndex(namespaceIndex))
        return false;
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

template<>
bool BinaryDecoder::read(const QString&, UaQualifiedName& value)
{
    ReadBatch batch(this);
    quint16 namespaceIndex = 0;
    if (!readNamespaceIndex(namespaceIndex))
        return false;
    QString name;
    if (!readUtf8(name))
        return false;
    value = UaQualifiedName(name, namespaceIndex);
    return true;
}

template<>
bool BinaryDecoder::read(const QString&, UaLocalizedText& value)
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

template<>
bool BinaryDecoder::read(const QString&, QDomNode& value)
{
    QString text;
    if (!isGood() || !readStreamString(*stream(), text))
        return false;
    value = parseXml(text, false);
    return true;
}

bool BinaryDecoder::readEnumeration(const QString& name, qint32& value, const UaNodeId&)
{
    return read(name, value);
}

namespace {

// The smallest stream form of a list element, to cap counts read from the
// stream.
template<typename T>
constexpr int minimumSize()
{
    if constexpr (std::is_same_v<T, float>)
        return 8; // written as a double
    else if constexpr (std::is_arithmetic_v<T>)
        return int(sizeof(T));
    else if constexpr (std::is_same_v<T, QUuid>)
        return GuidSize;
    else if constexpr (std::is_same_v<T, UaNodeId>)
        return MinimumNodeIdSize;
    else if constexpr (std::is_same_v<T, UaQualifiedName>)
        return MinimumQualifiedNameSize;
    else if constexpr (std::is_same_v<T, UaLocalizedText>)
        return MinimumLocalizedTextSize;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return DateTimeSize;
    else if constexpr (std::is_same_v<T, UaStatusCode>)
        return 4;
    else if constexpr (std::is_same_v<T, UaExtensionObject>)
        return MinimumExtensionObjectSize;
    else
        return MinimumStringSize; // strings, byte strings, XML texts
}

} // namespace

template<typename T>
bool BinaryDecoder::readArray(const QString& name, QList<T>& values)
{
    constexpr bool numbers = std::is_arithmetic_v<T>;
    constexpr bool emptied = numbers || std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>;
    if (!isGood())
        return false;
    ReadBatch batch(this);
    if (emptied)
        values.clear();
    quint32 count = 0;
    if (!read(QString(), count) || !checkCount(count, minimumSize<T>()))
        return false;
    // Room only for the count the remaining bytes can hold.
    if (numbers && bytesLeft() >= 0)
        values.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        T value {};
        if constexpr (std::is_same_v<T, QString>) {
            // QStrings (UTF-16), unlike the scalar.
            if (!readStreamString(*stream(), value))
                return false;
        } else if constexpr (std::is_same_v<T, QDomNode>) {
            // Unlike the scalar, the elements are parsed with namespace
            // processing.
            QString text;
            if (!readStreamString(*stream(), text))
                return false;
            value = parseXml(text, true);
        } else if (!read(name, value)) {
            return false;
        }
        values.append(value);
    }
    return true;
}

template<>
bool BinaryDecoder::readArray(const QString&, QList<IEncodeable*>&)
{
    // Nothing in the program reads such a list: the elements' class is not
    // stored, so there is nothing to create them from.
    return isGood();
}

bool BinaryDecoder::readEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId&)
{
    return readArray(name, values);
}

template<typename T>
bool BinaryDecoder::readStructureArray(const QString&, QList<T>& values, const UaNodeId& dataTypeId)
{
    if constexpr (std::is_same_v<T, UaGenericValue>)
        return decodeGenericValueArrayBinary(this, values, dataTypeId);
    else
        return decodeUnionArrayBinary(this, values, dataTypeId);
}

template class FormDecoder<BinaryDecoder>;
