#include "core/values/checkingdecoder.h"

CheckingDecoder::CheckingDecoder(AbstractDecoder* inner)
    : m_inner(inner)
{
}

CheckingDecoder::~CheckingDecoder() = default;

int CheckingDecoder::version() const { return m_inner->version(); }
int CheckingDecoder::encodingVersion() const { return m_inner->encodingVersion(); }
void CheckingDecoder::setEncodingVersion(int version) { m_inner->setEncodingVersion(version); }
int CheckingDecoder::encodingType() const { return m_inner->encodingType(); }
void CheckingDecoder::pushNamespace(const QString& uri) { m_inner->pushNamespace(uri); }
void CheckingDecoder::popNamespace() { m_inner->popNamespace(); }
QList<quint16> CheckingDecoder::userIndexMap() const { return m_inner->userIndexMap(); }
QList<quint16> CheckingDecoder::groupIndexMap() const { return m_inner->groupIndexMap(); }
void CheckingDecoder::setFailed() { m_inner->setFailed(); }

bool CheckingDecoder::note(const QString& name, bool ok)
{
    if (!ok)
        m_failed.append(name);
    return ok;
}

bool CheckingDecoder::decodeVariant(const QString& name, QVariant& value)
{
    return note(name, m_inner->decodeVariant(name, value));
}

bool CheckingDecoder::decodeBoolean(const QString& name, bool& value)
{
    return note(name, m_inner->decodeBoolean(name, value));
}

bool CheckingDecoder::decodeSByte(const QString& name, qint8& value)
{
    return note(name, m_inner->decodeSByte(name, value));
}

bool CheckingDecoder::decodeInt16(const QString& name, qint16& value)
{
    return note(name, m_inner->decodeInt16(name, value));
}

bool CheckingDecoder::decodeInt32(const QString& name, qint32& value)
{
    return note(name, m_inner->decodeInt32(name, value));
}

bool CheckingDecoder::decodeEnumeration(const QString& name, qint32& value, const UaNodeId& dataTypeId)
{
    return note(name, m_inner->decodeEnumeration(name, value, dataTypeId));
}

bool CheckingDecoder::decodeInt64(const QString& name, qint64& value)
{
    return note(name, m_inner->decodeInt64(name, value));
}

bool CheckingDecoder::decodeByte(const QString& name, quint8& value)
{
    return note(name, m_inner->decodeByte(name, value));
}

bool CheckingDecoder::decodeUInt16(const QString& name, quint16& value)
{
    return note(name, m_inner->decodeUInt16(name, value));
}

bool CheckingDecoder::decodeUInt32(const QString& name, quint32& value)
{
    return note(name, m_inner->decodeUInt32(name, value));
}

bool CheckingDecoder::decodeUInt64(const QString& name, quint64& value)
{
    return note(name, m_inner->decodeUInt64(name, value));
}

bool CheckingDecoder::decodeDouble(const QString& name, double& value)
{
    return note(name, m_inner->decodeDouble(name, value));
}

bool CheckingDecoder::decodeFloat(const QString& name, float& value)
{
    return note(name, m_inner->decodeFloat(name, value));
}

bool CheckingDecoder::decodeString(const QString& name, QString& value)
{
    return note(name, m_inner->decodeString(name, value));
}

bool CheckingDecoder::decodeByteString(const QString& name, QByteArray& value)
{
    return note(name, m_inner->decodeByteString(name, value));
}

bool CheckingDecoder::decodeGuid(const QString& name, QUuid& value)
{
    return note(name, m_inner->decodeGuid(name, value));
}

bool CheckingDecoder::decodeExtensionObject(const QString& name, UaExtensionObject& value)
{
    return note(name, m_inner->decodeExtensionObject(name, value));
}

bool CheckingDecoder::decodeEncodeable(const QString& name, IEncodeable* object)
{
    return note(name, m_inner->decodeEncodeable(name, object));
}

bool CheckingDecoder::decodeGenericValue(const QString& name, UaGenericValue& value)
{
    return note(name, m_inner->decodeGenericValue(name, value));
}

bool CheckingDecoder::decodeUnion(const QString& name, UaUnion& value)
{
    return note(name, m_inner->decodeUnion(name, value));
}

bool CheckingDecoder::decodeNodeId(const QString& name, UaNodeId& value)
{
    return note(name, m_inner->decodeNodeId(name, value));
}

bool CheckingDecoder::decodeQualifiedName(const QString& name, UaQualifiedName& value)
{
    return note(name, m_inner->decodeQualifiedName(name, value));
}

bool CheckingDecoder::decodeLocalizedText(const QString& name, UaLocalizedText& value)
{
    return note(name, m_inner->decodeLocalizedText(name, value));
}

bool CheckingDecoder::decodeXmlElement(const QString& name, QDomNode& value)
{
    return note(name, m_inner->decodeXmlElement(name, value));
}

bool CheckingDecoder::decodeDateTime(const QString& name, QDateTime& value)
{
    return note(name, m_inner->decodeDateTime(name, value));
}

bool CheckingDecoder::decodeStatusCode(const QString& name, UaStatusCode& value)
{
    return note(name, m_inner->decodeStatusCode(name, value));
}

bool CheckingDecoder::decodeBooleanArray(const QString& name, QList<bool>& values)
{
    return note(name, m_inner->decodeBooleanArray(name, values));
}

bool CheckingDecoder::decodeSByteArray(const QString& name, QList<qint8>& values)
{
    return note(name, m_inner->decodeSByteArray(name, values));
}

bool CheckingDecoder::decodeInt16Array(const QString& name, QList<qint16>& values)
{
    return note(name, m_inner->decodeInt16Array(name, values));
}

bool CheckingDecoder::decodeInt32Array(const QString& name, QList<qint32>& values)
{
    return note(name, m_inner->decodeInt32Array(name, values));
}

bool CheckingDecoder::decodeEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId& dataTypeId)
{
    return note(name, m_inner->decodeEnumerationArray(name, values, dataTypeId));
}

bool CheckingDecoder::decodeInt64Array(const QString& name, QList<qint64>& values)
{
    return note(name, m_inner->decodeInt64Array(name, values));
}

bool CheckingDecoder::decodeByteArray(const QString& name, QList<quint8>& values)
{
    return note(name, m_inner->decodeByteArray(name, values));
}

bool CheckingDecoder::decodeUInt16Array(const QString& name, QList<quint16>& values)
{
    return note(name, m_inner->decodeUInt16Array(name, values));
}

bool CheckingDecoder::decodeUInt32Array(const QString& name, QList<quint32>& values)
{
    return note(name, m_inner->decodeUInt32Array(name, values));
}

bool CheckingDecoder::decodeUInt64Array(const QString& name, QList<quint64>& values)
{
    return note(name, m_inner->decodeUInt64Array(name, values));
}

bool CheckingDecoder::decodeDoubleArray(const QString& name, QList<double>& values)
{
    return note(name, m_inner->decodeDoubleArray(name, values));
}

bool CheckingDecoder::decodeFloatArray(const QString& name, QList<float>& values)
{
    return note(name, m_inner->decodeFloatArray(name, values));
}

bool CheckingDecoder::decodeStringArray(const QString& name, QList<QString>& values)
{
    return note(name, m_inner->decodeStringArray(name, values));
}

bool CheckingDecoder::decodeByteStringArray(const QString& name, QList<QByteArray>& values)
{
    return note(name, m_inner->decodeByteStringArray(name, values));
}

bool CheckingDecoder::decodeGuidArray(const QString& name, QList<QUuid>& values)
{
    return note(name, m_inner->decodeGuidArray(name, values));
}

bool CheckingDecoder::decodeExtensionObjectArray(const QString& name, QList<UaExtensionObject>& values)
{
    return note(name, m_inner->decodeExtensionObjectArray(name, values));
}

bool CheckingDecoder::decodeEncodeableArray(const QString& name, QList<IEncodeable*>& objects)
{
    return note(name, m_inner->decodeEncodeableArray(name, objects));
}

bool CheckingDecoder::decodeGenericValueArray(const QString& name, QList<UaGenericValue>& values, const UaNodeId& dataTypeId)
{
    return note(name, m_inner->decodeGenericValueArray(name, values, dataTypeId));
}

bool CheckingDecoder::decodeUnionArray(const QString& name, QList<UaUnion>& values, const UaNodeId& dataTypeId)
{
    return note(name, m_inner->decodeUnionArray(name, values, dataTypeId));
}

bool CheckingDecoder::decodeNodeIdArray(const QString& name, QList<UaNodeId>& values)
{
    return note(name, m_inner->decodeNodeIdArray(name, values));
}

bool CheckingDecoder::decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values)
{
    return note(name, m_inner->decodeQualifiedNameArray(name, values));
}

bool CheckingDecoder::decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values)
{
    return note(name, m_inner->decodeLocalizedTextArray(name, values));
}

bool CheckingDecoder::decodeXmlElementArray(const QString& name, QList<QDomNode>& values)
{
    return note(name, m_inner->decodeXmlElementArray(name, values));
}

bool CheckingDecoder::decodeDateTimeArray(const QString& name, QList<QDateTime>& values)
{
    return note(name, m_inner->decodeDateTimeArray(name, values));
}

bool CheckingDecoder::decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values)
{
    return note(name, m_inner->decodeStatusCodeArray(name, values));
}
