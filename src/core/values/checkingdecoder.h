#pragma once

#include "core/values/abstractdecoder.h"

#include <QString>
#include <QStringList>

// Passes every read to another decoder and notes the names of the fields
// whose read answered false. Objects do not look at the answers of their
// reads; whoever must know whether a body was read completely wraps the
// decoder in one of these.
class CheckingDecoder : public AbstractDecoder
{
public:
    // The inner decoder is not owned.
    explicit CheckingDecoder(AbstractDecoder* inner);
    ~CheckingDecoder() override;

    QStringList failedFields() const { return m_failed; }

    int version() const override;
    int encodingVersion() const override;
    void setEncodingVersion(int version) override;
    int encodingType() const override;
    void pushNamespace(const QString& uri) override;
    void popNamespace() override;

    bool decodeVariant(const QString& name, QVariant& value) override;
    bool decodeBoolean(const QString& name, bool& value) override;
    bool decodeSByte(const QString& name, qint8& value) override;
    bool decodeInt16(const QString& name, qint16& value) override;
    bool decodeInt32(const QString& name, qint32& value) override;
    bool decodeEnumeration(const QString& name, qint32& value, const UaNodeId& dataTypeId) override;
    bool decodeInt64(const QString& name, qint64& value) override;
    bool decodeByte(const QString& name, quint8& value) override;
    bool decodeUInt16(const QString& name, quint16& value) override;
    bool decodeUInt32(const QString& name, quint32& value) override;
    bool decodeUInt64(const QString& name, quint64& value) override;
    bool decodeDouble(const QString& name, double& value) override;
    bool decodeFloat(const QString& name, float& value) override;
    bool decodeString(const QString& name, QString& value) override;
    bool decodeByteString(const QString& name, QByteArray& value) override;
    bool decodeGuid(const QString& name, QUuid& value) override;
    bool decodeExtensionObject(const QString& name, UaExtensionObject& value) override;
    bool decodeEncodeable(const QString& name, IEncodeable* object) override;
    bool decodeGenericValue(const QString& name, UaGenericValue& value) override;
    bool decodeUnion(const QString& name, UaUnion& value) override;
    bool decodeNodeId(const QString& name, UaNodeId& value) override;
    bool decodeQualifiedName(const QString& name, UaQualifiedName& value) override;
    bool decodeLocalizedText(const QString& name, UaLocalizedText& value) override;
    bool decodeXmlElement(const QString& name, QDomNode& value) override;
    bool decodeDateTime(const QString& name, QDateTime& value) override;
    bool decodeStatusCode(const QString& name, UaStatusCode& value) override;

    bool decodeBooleanArray(const QString& name, QList<bool>& values) override;
    bool decodeSByteArray(const QString& name, QList<qint8>& values) override;
    bool decodeInt16Array(const QString& name, QList<qint16>& values) override;
    bool decodeInt32Array(const QString& name, QList<qint32>& values) override;
    bool decodeEnumerationArray(const QString& name, QList<qint32>& values,
                                const UaNodeId& dataTypeId) override;
    bool decodeInt64Array(const QString& name, QList<qint64>& values) override;
    bool decodeByteArray(const QString& name, QList<quint8>& values) override;
    bool decodeUInt16Array(const QString& name, QList<quint16>& values) override;
    bool decodeUInt32Array(const QString& name, QList<quint32>& values) override;
    bool decodeUInt64Array(const QString& name, QList<quint64>& values) override;
    bool decodeDoubleArray(const QString& name, QList<double>& values) override;
    bool decodeFloatArray(const QString& name, QList<float>& values) override;
    bool decodeStringArray(const QString& name, QList<QString>& values) override;
    bool decodeByteStringArray(const QString& name, QList<QByteArray>& values) override;
    bool decodeGuidArray(const QString& name, QList<QUuid>& values) override;
    bool decodeExtensionObjectArray(const QString& name, QList<UaExtensionObject>& values) override;
    bool decodeEncodeableArray(const QString& name, QList<IEncodeable*>& objects) override;
    bool decodeGenericValueArray(const QString& name, QList<UaGenericValue>& values,
                                 const UaNodeId& dataTypeId) override;
    bool decodeUnionArray(const QString& name, QList<UaUnion>& values, const UaNodeId& dataTypeId) override;
    bool decodeNodeIdArray(const QString& name, QList<UaNodeId>& values) override;
    bool decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values) override;
    bool decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values) override;
    bool decodeXmlElementArray(const QString& name, QList<QDomNode>& values) override;
    bool decodeDateTimeArray(const QString& name, QList<QDateTime>& values) override;
    bool decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values) override;

    QList<quint16> userIndexMap() const override;
    QList<quint16> groupIndexMap() const override;
    void setFailed() override;

private:
    bool note(const QString& name, bool ok);

    AbstractDecoder* m_inner;
    QStringList m_failed;
};
