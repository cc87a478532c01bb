#pragma once

#include "core/values/iencoderdecoder.h"

#include <QList>
#include <QtGlobal>

class IEncodeable;
class QByteArray;
class QDateTime;
class QDomNode;
class QString;
class QUuid;
class QVariant;
class UaExtensionObject;
class UaGenericValue;
class UaLocalizedText;
class UaNodeId;
class UaQualifiedName;
class UaStatusCode;
class UaUnion;

// Reading counterpart of AbstractEncoder. Every value operation answers
// whether the value was read; once the source has failed, every further
// operation reads nothing, leaves its target alone and answers false. The
// order of the virtual operations is fixed and differs from the encoder's.
class AbstractDecoder : public IEncoderDecoder
{
public:
    int version() const override;
    ~AbstractDecoder() override;

    // Version of the data being read (0 to 4); 0 until set.
    virtual int encodingVersion() const;
    virtual void setEncodingVersion(int version);
    virtual int encodingType() const = 0;
    virtual void pushNamespace(const QString& uri) = 0;
    virtual void popNamespace() = 0;

    virtual bool decodeVariant(const QString& name, QVariant& value) = 0;
    virtual bool decodeBoolean(const QString& name, bool& value) = 0;
    virtual bool decodeSByte(const QString& name, qint8& value) = 0;
    virtual bool decodeInt16(const QString& name, qint16& value) = 0;
    virtual bool decodeInt32(const QString& name, qint32& value) = 0;
    virtual bool decodeEnumeration(const QString& name, qint32& value, const UaNodeId& dataTypeId) = 0;
    virtual bool decodeInt64(const QString& name, qint64& value) = 0;
    virtual bool decodeByte(const QString& name, quint8& value) = 0;
    virtual bool decodeUInt16(const QString& name, quint16& value) = 0;
    virtual bool decodeUInt32(const QString& name, quint32& value) = 0;
    virtual bool decodeUInt64(const QString& name, quint64& value) = 0;
    virtual bool decodeDouble(const QString& name, double& value) = 0;
    virtual bool decodeFloat(const QString& name, float& value) = 0;
    virtual bool decodeString(const QString& name, QString& value) = 0;
    virtual bool decodeByteString(const QString& name, QByteArray& value) = 0;
    virtual bool decodeGuid(const QString& name, QUuid& value) = 0;
    virtual bool decodeExtensionObject(const QString& name, UaExtensionObject& value) = 0;
    // Lets the object read its own fields from this decoder.
    virtual bool decodeEncodeable(const QString& name, IEncodeable* object);
    // The value's data type is set before it reads itself.
    virtual bool decodeGenericValue(const QString& name, UaGenericValue& value) = 0;
    virtual bool decodeUnion(const QString& name, UaUnion& value) = 0;
    virtual bool decodeNodeId(const QString& name, UaNodeId& value) = 0;
    virtual bool decodeQualifiedName(const QString& name, UaQualifiedName& value) = 0;
    virtual bool decodeLocalizedText(const QString& name, UaLocalizedText& value) = 0;
    virtual bool decodeXmlElement(const QString& name, QDomNode& value) = 0;
    virtual bool decodeDateTime(const QString& name, QDateTime& value) = 0;
    virtual bool decodeStatusCode(const QString& name, UaStatusCode& value) = 0;

    virtual bool decodeBooleanArray(const QString& name, QList<bool>& values) = 0;
    virtual bool decodeSByteArray(const QString& name, QList<qint8>& values) = 0;
    virtual bool decodeInt16Array(const QString& name, QList<qint16>& values) = 0;
    virtual bool decodeInt32Array(const QString& name, QList<qint32>& values) = 0;
    virtual bool decodeEnumerationArray(const QString& name, QList<qint32>& values,
                                        const UaNodeId& dataTypeId) = 0;
    virtual bool decodeInt64Array(const QString& name, QList<qint64>& values) = 0;
    virtual bool decodeByteArray(const QString& name, QList<quint8>& values) = 0;
    virtual bool decodeUInt16Array(const QString& name, QList<quint16>& values) = 0;
    virtual bool decodeUInt32Array(const QString& name, QList<quint32>& values) = 0;
    virtual bool decodeUInt64Array(const QString& name, QList<quint64>& values) = 0;
    virtual bool decodeDoubleArray(const QString& name, QList<double>& values) = 0;
    virtual bool decodeFloatArray(const QString& name, QList<float>& values) = 0;
    virtual bool decodeStringArray(const QString& name, QList<QString>& values) = 0;
    virtual bool decodeByteStringArray(const QString& name, QList<QByteArray>& values) = 0;
    virtual bool decodeGuidArray(const QString& name, QList<QUuid>& values) = 0;
    virtual bool decodeExtensionObjectArray(const QString& name, QList<UaExtensionObject>& values) = 0;
    virtual bool decodeEncodeableArray(const QString& name, QList<IEncodeable*>& objects) = 0;
    virtual bool decodeGenericValueArray(const QString& name, QList<UaGenericValue>& values,
                                         const UaNodeId& dataTypeId) = 0;
    virtual bool decodeUnionArray(const QString& name, QList<UaUnion>& values,
                                  const UaNodeId& dataTypeId) = 0;
    virtual bool decodeNodeIdArray(const QString& name, QList<UaNodeId>& values) = 0;
    virtual bool decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values) = 0;
    virtual bool decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values) = 0;
    virtual bool decodeXmlElementArray(const QString& name, QList<QDomNode>& values) = 0;
    virtual bool decodeDateTimeArray(const QString& name, QList<QDateTime>& values) = 0;
    virtual bool decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values) = 0;

    // Position p: the program's id of the user (group) that the source calls p.
    virtual QList<quint16> userIndexMap() const;
    virtual QList<quint16> groupIndexMap() const;

    // Names under which the access information code asks for the maps.
    QList<quint16> userIdTable() const { return userIndexMap(); }
    QList<quint16> groupIdTable() const { return groupIndexMap(); }

    // Lets an object that reads something it cannot place (an unknown value
    // kind) fail the source, so that the reader of the section sees the
    // damage and every later read answers false. The base does nothing.
    virtual void setFailed();

private:
    int m_encodingVersion = 0;
};
