#include "formats/binary/binaryencoder.h"
#include "formats/binary/extensionobjectbinary.h"

#include "formats/binary/binarybodycoding.h"
#include "core/values/iencodeable.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "formats/binary/datastreamforms.h"

#include <QDataStream>
#include <QDateTime>
#include <QDomNode>
#include <QIODevice>
#include <QTextStream>
#include <QUuid>
#include <QVariant>

namespace {

const qint32 Magic = qint32(0x4BCDDC62);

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

BinaryEncoder::BinaryEncoder(QDataStream* stream, const QList<quint16>& namespaceTable)
    : m_stream(stream)
    , m_namespaceTable(namespaceTable)
{
    if (m_stream)
        setStreamConventions(m_stream);
}

BinaryEncoder::~BinaryEncoder() = default;

void BinaryEncoder::setStreamConventions(QDataStream* stream)
{
    stream->setVersion(QDataStream::Qt_4_8);
    stream->setByteOrder(QDataStream::BigEndian);
    stream->setFloatingPointPrecision(QDataStream::DoublePrecision);
}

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

bool BinaryEncoder::fileNamespaceIndex(quint16 namespaceIndex, quint16& fileIndex)
{
    const qsizetype position = m_namespaceTable.indexOf(namespaceIndex);
    if (position >= 0) {
        fileIndex = quint16(position);
        return true;
    }
    if (int(namespaceIndex) < namespaceCount()) {
        // Also for a namespace above the model's own: the writer compares the
        // tables and rewrites the file with the longer one.
        m_namespaceTable.append(namespaceIndex);
        tracePrintLine(QStringLiteral("Performance warning: Added namespace %1 during export.")
                           .arg(namespaceUri(namespaceIndex)),
                       1);
        fileIndex = quint16(m_namespaceTable.size() - 1);
        return true;
    }
    // Writing the raw index would make a reader take it for another
    // namespace's index.
    tracePrintLine(QStringLiteral("Namespace index %1 is not in the namespace table.").arg(namespaceIndex), 0);
    m_stream->setStatus(QDataStream::WriteFailed);
    return false;
}

void BinaryEncoder::writeNamespaceIndex(quint16 namespaceIndex)
{
    quint16 fileIndex = 0;
    if (!fileNamespaceIndex(namespaceIndex, fileIndex))
        return;
    *m_stream << qint16(fileIndex);
}

QByteArray BinaryEncoder::encodeNestedBody(const std::function<void(BinaryEncoder& nested)>& write)
{
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    BinaryEncoder nested(&stream, m_namespaceTable);
    write(nested);
    m_namespaceTable = nested.namespaceTable();
    if (stream.status() != QDataStream::Ok && m_stream)
        m_stream->setStatus(QDataStream::WriteFailed);
    return body;
}

void BinaryEncoder::failUnsupported()
{
    // The structured value types are not part of the program yet; a record
    // without them would be unreadable.
    if (m_stream)
        m_stream->setStatus(QDataStream::WriteFailed);
}

void BinaryEncoder::encodeVariant(const QString&, const QVariant& value)
{
    if (m_stream)
        writeStreamVariant(*m_stream, value);
}

void BinaryEncoder::encodeBoolean(const QString&, bool value)
{
    if (m_stream)
        *m_stream << quint8(value ? 1 : 0);
}

void BinaryEncoder::encodeSByte(const QString&, qint8 value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeInt16(const QString&, qint16 value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeInt32(const QString&, qint32 value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeEnumeration(const QString& name, qint32 value, const UaNodeId&)
{
    encodeInt32(name, value);
}

void BinaryEncoder::encodeInt64(const QString&, qint64 value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeByte(const QString&, quint8 value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeUInt16(const QString&, quint16 value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeUInt32(const QString&, quint32 value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeUInt64(const QString&, quint64 value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeDouble(const QString&, double value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeFloat(const QString&, float value)
{
    // Double precision, as the stream of version 12 writes a float.
    if (m_stream)
        *m_stream << double(value);
}

void BinaryEncoder::encodeString(const QString&, const QString& value)
{
    if (!m_stream)
        return;
    if (value.isNull()) {
        writeStreamBytes(*m_stream, QByteArray());
        return;
    }
    // An empty text is the length 0, never the null length.
    const QByteArray utf8 = value.toUtf8();
    *m_stream << quint32(utf8.size());
    m_stream->writeRawData(utf8.constData(), int(utf8.size()));
}

void BinaryEncoder::encodeByteString(const QString&, const QByteArray& value)
{
    if (m_stream)
        writeStreamBytes(*m_stream, value);
}

void BinaryEncoder::encodeEncodeable(const QString&, IEncodeable* object)
{
    if (object)
        object->encode(this);
}

void BinaryEncoder::encodeNodeId(const QString&, const UaNodeId& value)
{
    if (!m_stream)
        return;
    quint16 fileIndex = 0;
    if (!fileNamespaceIndex(value.namespaceIndex(), fileIndex))
        return;
    *m_stream << qint16(fileIndex) << qint32(value.identifierType());
    switch (value.identifierType()) {
    case UaNodeId::Numeric:
        *m_stream << value.numericIdentifier();
        break;
    case UaNodeId::String:
        // UTF-16, unlike encodeString.
        writeStreamString(*m_stream, value.stringIdentifier());
        break;
    case UaNodeId::Guid:
        *m_stream << value.guidIdentifier();
        break;
    case UaNodeId::Opaque:
        writeStreamBytes(*m_stream, value.opaqueIdentifier());
        break;
    default:
        break;
    }
}

void BinaryEncoder::encodeQualifiedName(const QString& name, const UaQualifiedName& value)
{
    if (!m_stream)
        return;
    quint16 fileIndex = 0;
    if (!fileNamespaceIndex(value.namespaceIndex(), fileIndex))
        return;
    *m_stream << qint16(fileIndex);
    encodeString(name, value.name());
}

void BinaryEncoder::encodeLocalizedText(const QString& name, const UaLocalizedText& value)
{
    encodeString(name, value.locale());
    encodeString(name, value.text());
}

void BinaryEncoder::encodeGuid(const QString&, const QUuid& value)
{
    if (m_stream)
        *m_stream << value;
}

void BinaryEncoder::encodeXmlElement(const QString&, const QDomNode& value)
{
    if (m_stream)
        writeStreamString(*m_stream, xmlText(value));
}

void BinaryEncoder::encodeDateTime(const QString&, const QDateTime& value)
{
    if (m_stream)
        writeStreamDateTime(*m_stream, value);
}

void BinaryEncoder::encodeStatusCode(const QString&, const UaStatusCode& value)
{
    if (m_stream)
        *m_stream << value.code();
}

void BinaryEncoder::encodeExtensionObject(const QString&, const UaExtensionObject& value)
{
    encodeExtensionObjectBinary(this, value);
}

void BinaryEncoder::encodeGenericValue(const QString&, const UaGenericValue& value)
{
    encodeGenericValueBinary(this, value);
}

void BinaryEncoder::encodeUnion(const QString&, const UaUnion& value)
{
    encodeUnionBinary(this, value);
}

namespace {

template<typename List, typename Write>
void writeArray(QDataStream* stream, const List& values, Write write)
{
    if (!stream)
        return;
    *stream << quint32(values.size());
    for (const auto& value : values)
        write(value);
}

} // namespace

void BinaryEncoder::encodeBooleanArray(const QString& name, const QList<bool>& values)
{
    writeArray(m_stream, values, [&](bool v) { encodeBoolean(name, v); });
}

void BinaryEncoder::encodeByteStringArray(const QString& name, const QList<QByteArray>& values)
{
    writeArray(m_stream, values, [&](const QByteArray& v) { encodeByteString(name, v); });
}

void BinaryEncoder::encodeDoubleArray(const QString& name, const QList<double>& values)
{
    writeArray(m_stream, values, [&](double v) { encodeDouble(name, v); });
}

void BinaryEncoder::encodeFloatArray(const QString& name, const QList<float>& values)
{
    writeArray(m_stream, values, [&](float v) { encodeFloat(name, v); });
}

void BinaryEncoder::encodeGuidArray(const QString& name, const QList<QUuid>& values)
{
    writeArray(m_stream, values, [&](const QUuid& v) { encodeGuid(name, v); });
}

void BinaryEncoder::encodeSByteArray(const QString& name, const QList<qint8>& values)
{
    writeArray(m_stream, values, [&](qint8 v) { encodeSByte(name, v); });
}

void BinaryEncoder::encodeInt16Array(const QString& name, const QList<qint16>& values)
{
    writeArray(m_stream, values, [&](qint16 v) { encodeInt16(name, v); });
}

void BinaryEncoder::encodeInt32Array(const QString& name, const QList<qint32>& values)
{
    writeArray(m_stream, values, [&](qint32 v) { encodeInt32(name, v); });
}

void BinaryEncoder::encodeEnumerationArray(const QString& name, const QList<qint32>& values, const UaNodeId&)
{
    encodeInt32Array(name, values);
}

void BinaryEncoder::encodeInt64Array(const QString& name, const QList<qint64>& values)
{
    writeArray(m_stream, values, [&](qint64 v) { encodeInt64(name, v); });
}

void BinaryEncoder::encodeByteArray(const QString& name, const QList<quint8>& values)
{
    writeArray(m_stream, values, [&](quint8 v) { encodeByte(name, v); });
}

void BinaryEncoder::encodeStringArray(const QString&, const QList<QString>& values)
{
    // QStrings (UTF-16), unlike the scalar.
    writeArray(m_stream, values, [&](const QString& v) { writeStreamString(*m_stream, v); });
}

void BinaryEncoder::encodeUInt16Array(const QString& name, const QList<quint16>& values)
{
    writeArray(m_stream, values, [&](quint16 v) { encodeUInt16(name, v); });
}

void BinaryEncoder::encodeUInt32Array(const QString& name, const QList<quint32>& values)
{
    writeArray(m_stream, values, [&](quint32 v) { encodeUInt32(name, v); });
}

void BinaryEncoder::encodeUInt64Array(const QString& name, const QList<quint64>& values)
{
    writeArray(m_stream, values, [&](quint64 v) { encodeUInt64(name, v); });
}

void BinaryEncoder::encodeNodeIdArray(const QString& name, const QList<UaNodeId>& values)
{
    writeArray(m_stream, values, [&](const UaNodeId& v) { encodeNodeId(name, v); });
}

void BinaryEncoder::encodeQualifiedNameArray(const QString& name, const QList<UaQualifiedName>& values)
{
    writeArray(m_stream, values, [&](const UaQualifiedName& v) { encodeQualifiedName(name, v); });
}

void BinaryEncoder::encodeLocalizedTextArray(const QString& name, const QList<UaLocalizedText>& values)
{
    writeArray(m_stream, values, [&](const UaLocalizedText& v) { encodeLocalizedText(name, v); });
}

void BinaryEncoder::encodeEncodeableArray(const QString& name, const QList<IEncodeable*>& objects)
{
    writeArray(m_stream, objects, [&](IEncodeable* v) { encodeEncodeable(name, v); });
}

void BinaryEncoder::encodeXmlElementArray(const QString& name, const QList<QDomNode>& values)
{
    writeArray(m_stream, values, [&](const QDomNode& v) { encodeXmlElement(name, v); });
}

void BinaryEncoder::encodeDateTimeArray(const QString& name, const QList<QDateTime>& values)
{
    writeArray(m_stream, values, [&](const QDateTime& v) { encodeDateTime(name, v); });
}

void BinaryEncoder::encodeStatusCodeArray(const QString& name, const QList<UaStatusCode>& values)
{
    writeArray(m_stream, values, [&](const UaStatusCode& v) { encodeStatusCode(name, v); });
}

void BinaryEncoder::encodeExtensionObjectArray(const QString&, const QList<UaExtensionObject>& values)
{
    encodeExtensionObjectArrayBinary(this, values);
}

void BinaryEncoder::encodeGenericValueArray(const QString&, const QList<UaGenericValue>& values)
{
    encodeGenericValueArrayBinary(this, values);
}

void BinaryEncoder::encodeUnionArray(const QString&, const QList<UaUnion>& values)
{
    encodeUnionArrayBinary(this, values);
}
