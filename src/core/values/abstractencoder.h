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

// Every persistent object writes its fields through these operations, one
// call per field, in a fixed order. The binary form ignores the names, so the
// order of the calls is the file format; the XML form names elements by them.
// The order of the virtual operations is fixed as well.
class AbstractEncoder : public IEncoderDecoder
{
public:
    int version() const override;
    ~AbstractEncoder() override;

    virtual void pushNamespace(const QString& uri) = 0;
    virtual void popNamespace() = 0;
    virtual int encodingType() const = 0;

    virtual void encodeVariant(const QString& name, const QVariant& value) = 0;
    virtual void encodeBoolean(const QString& name, bool value) = 0;
    virtual void encodeSByte(const QString& name, qint8 value) = 0;
    virtual void encodeInt16(const QString& name, qint16 value) = 0;
    virtual void encodeInt32(const QString& name, qint32 value) = 0;
    virtual void encodeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId) = 0;
    virtual void encodeInt64(const QString& name, qint64 value) = 0;
    virtual void encodeByte(const QString& name, quint8 value) = 0;
    virtual void encodeUInt16(const QString& name, quint16 value) = 0;
    virtual void encodeUInt32(const QString& name, quint32 value) = 0;
    virtual void encodeUInt64(const QString& name, quint64 value) = 0;
    virtual void encodeDouble(const QString& name, double value) = 0;
    virtual void encodeFloat(const QString& name, float value) = 0;
    virtual void encodeString(const QString& name, const QString& value) = 0;
    virtual void encodeByteString(const QString& name, const QByteArray& value) = 0;
    virtual void encodeEncodeable(const QString& name, IEncodeable* object) = 0;
    virtual void encodeNodeId(const QString& name, const UaNodeId& value) = 0;
    virtual void encodeQualifiedName(const QString& name, const UaQualifiedName& value) = 0;
    virtual void encodeLocalizedText(const QString& name, const UaLocalizedText& value) = 0;
    virtual void encodeGuid(const QString& name, const QUuid& value) = 0;
    virtual void encodeXmlElement(const QString& name, const QDomNode& value) = 0;
    virtual void encodeDateTime(const QString& name, const QDateTime& value) = 0;
    virtual void encodeStatusCode(const QString& name, const UaStatusCode& value) = 0;
    virtual void encodeExtensionObject(const QString& name, const UaExtensionObject& value) = 0;
    virtual void encodeGenericValue(const QString& name, const UaGenericValue& value) = 0;
    virtual void encodeUnion(const QString& name, const UaUnion& value) = 0;

    virtual void encodeBooleanArray(const QString& name, const QList<bool>& values) = 0;
    virtual void encodeByteStringArray(const QString& name, const QList<QByteArray>& values) = 0;
    virtual void encodeDoubleArray(const QString& name, const QList<double>& values) = 0;
    virtual void encodeFloatArray(const QString& name, const QList<float>& values) = 0;
    virtual void encodeGuidArray(const QString& name, const QList<QUuid>& values) = 0;
    virtual void encodeSByteArray(const QString& name, const QList<qint8>& values) = 0;
    virtual void encodeInt16Array(const QString& name, const QList<qint16>& values) = 0;
    virtual void encodeInt32Array(const QString& name, const QList<qint32>& values) = 0;
    virtual void encodeEnumerationArray(const QString& name, const QList<qint32>& values,
                                        const UaNodeId& dataTypeId) = 0;
    virtual void encodeInt64Array(const QString& name, const QList<qint64>& values) = 0;
    // Single numbers per element, not a byte string.
    virtual void encodeByteArray(const QString& name, const QList<quint8>& values) = 0;
    virtual void encodeStringArray(const QString& name, const QList<QString>& values) = 0;
    virtual void encodeUInt16Array(const QString& name, const QList<quint16>& values) = 0;
    virtual void encodeUInt32Array(const QString& name, const QList<quint32>& values) = 0;
    virtual void encodeUInt64Array(const QString& name, const QList<quint64>& values) = 0;
    virtual void encodeNodeIdArray(const QString& name, const QList<UaNodeId>& values) = 0;
    virtual void encodeQualifiedNameArray(const QString& name, const QList<UaQualifiedName>& values) = 0;
    virtual void encodeLocalizedTextArray(const QString& name, const QList<UaLocalizedText>& values) = 0;
    virtual void encodeEncodeableArray(const QString& name, const QList<IEncodeable*>& objects) = 0;
    virtual void encodeXmlElementArray(const QString& name, const QList<QDomNode>& values) = 0;
    virtual void encodeDateTimeArray(const QString& name, const QList<QDateTime>& values) = 0;
    virtual void encodeStatusCodeArray(const QString& name, const QList<UaStatusCode>& values) = 0;
    virtual void encodeExtensionObjectArray(const QString& name, const QList<UaExtensionObject>& values) = 0;
    virtual void encodeGenericValueArray(const QString& name, const QList<UaGenericValue>& values) = 0;
    virtual void encodeUnionArray(const QString& name, const QList<UaUnion>& values) = 0;

    // Position p: the id under which the program's user (group) p is written.
    virtual QList<quint16> userIndexMap() const;
    virtual QList<quint16> groupIndexMap() const;

    // Names under which the access information code asks for the maps.
    QList<quint16> userIdTable() const { return userIndexMap(); }
    QList<quint16> groupIdTable() const { return groupIndexMap(); }
};
