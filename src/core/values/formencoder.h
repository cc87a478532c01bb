#pragma once

#include "core/values/abstractencoder.h"

#include <QList>
#include <QString>

// AbstractEncoder's value operations for one form of the encoding (binary,
// XML), so that the form writes each kind of value in one place and every
// list in one body. Form derives from FormEncoder<Form> and offers
//
//   template<typename T> void write(const QString& name, const T& value);
//   template<typename T> void writeArray(const QString& name, const QList<T>& values);
//   void writeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId);
//   void writeEnumerationArray(const QString& name, const QList<qint32>& values,
//                              const UaNodeId& dataTypeId);
//
// where T is the type that the interface gives the value (bool for Boolean,
// UaNodeId for NodeId, IEncodeable* for Encodeable).
//
// The operations are defined out of line: the form's header declares
// `extern template class FormEncoder<Form>` and its source instantiates the
// class once its templates are defined, so no other file needs them.
template<typename Form>
class FormEncoder : public AbstractEncoder
{
public:
    void encodeVariant(const QString& name, const QVariant& value) override;
    void encodeBoolean(const QString& name, bool value) override;
    void encodeSByte(const QString& name, qint8 value) override;
    void encodeInt16(const QString& name, qint16 value) override;
    void encodeInt32(const QString& name, qint32 value) override;
    void encodeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId) override;
    void encodeInt64(const QString& name, qint64 value) override;
    void encodeByte(const QString& name, quint8 value) override;
    void encodeUInt16(const QString& name, quint16 value) override;
    void encodeUInt32(const QString& name, quint32 value) override;
    void encodeUInt64(const QString& name, quint64 value) override;
    void encodeDouble(const QString& name, double value) override;
    void encodeFloat(const QString& name, float value) override;
    void encodeString(const QString& name, const QString& value) override;
    void encodeByteString(const QString& name, const QByteArray& value) override;
    void encodeEncodeable(const QString& name, IEncodeable* object) override;
    void encodeNodeId(const QString& name, const UaNodeId& value) override;
    void encodeQualifiedName(const QString& name, const UaQualifiedName& value) override;
    void encodeLocalizedText(const QString& name, const UaLocalizedText& value) override;
    void encodeGuid(const QString& name, const QUuid& value) override;
    void encodeXmlElement(const QString& name, const QDomNode& value) override;
    void encodeDateTime(const QString& name, const QDateTime& value) override;
    void encodeStatusCode(const QString& name, const UaStatusCode& value) override;
    void encodeExtensionObject(const QString& name, const UaExtensionObject& value) override;
    void encodeGenericValue(const QString& name, const UaGenericValue& value) override;
    void encodeUnion(const QString& name, const UaUnion& value) override;

    void encodeBooleanArray(const QString& name, const QList<bool>& values) override;
    void encodeByteStringArray(const QString& name, const QList<QByteArray>& values) override;
    void encodeDoubleArray(const QString& name, const QList<double>& values) override;
    void encodeFloatArray(const QString& name, const QList<float>& values) override;
    void encodeGuidArray(const QString& name, const QList<QUuid>& values) override;
    void encodeSByteArray(const QString& name, const QList<qint8>& values) override;
    void encodeInt16Array(const QString& name, const QList<qint16>& values) override;
    void encodeInt32Array(const QString& name, const QList<qint32>& values) override;
    void encodeEnumerationArray(const QString& name, const QList<qint32>& values, const UaNodeId& dataTypeId) override;
    void encodeInt64Array(const QString& name, const QList<qint64>& values) override;
    void encodeByteArray(const QString& name, const QList<quint8>& values) override;
    void encodeStringArray(const QString& name, const QList<QString>& values) override;
    void encodeUInt16Array(const QString& name, const QList<quint16>& values) override;
    void encodeUInt32Array(const QString& name, const QList<quint32>& values) override;
    void encodeUInt64Array(const QString& name, const QList<quint64>& values) override;
    void encodeNodeIdArray(const QString& name, const QList<UaNodeId>& values) override;
    void encodeQualifiedNameArray(const QString& name, const QList<UaQualifiedName>& values) override;
    void encodeLocalizedTextArray(const QString& name, const QList<UaLocalizedText>& values) override;
    void encodeEncodeableArray(const QString& name, const QList<IEncodeable*>& objects) override;
    void encodeXmlElementArray(const QString& name, const QList<QDomNode>& values) override;
    void encodeDateTimeArray(const QString& name, const QList<QDateTime>& values) override;
    void encodeStatusCodeArray(const QString& name, const QList<UaStatusCode>& values) override;
    void encodeExtensionObjectArray(const QString& name, const QList<UaExtensionObject>& values) override;
    void encodeGenericValueArray(const QString& name, const QList<UaGenericValue>& values) override;
    void encodeUnionArray(const QString& name, const QList<UaUnion>& values) override;

private:
    Form& form() { return static_cast<Form&>(*this); }
};

// Each operation hands its value to the form's template for its kind.
template<typename Form>
void FormEncoder<Form>::encodeVariant(const QString& name, const QVariant& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeBoolean(const QString& name, bool value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeSByte(const QString& name, qint8 value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeInt16(const QString& name, qint16 value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeInt32(const QString& name, qint32 value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId) { form().writeEnumeration(name, value, dataTypeId); }
template<typename Form>
void FormEncoder<Form>::encodeInt64(const QString& name, qint64 value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeByte(const QString& name, quint8 value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeUInt16(const QString& name, quint16 value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeUInt32(const QString& name, quint32 value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeUInt64(const QString& name, quint64 value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeDouble(const QString& name, double value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeFloat(const QString& name, float value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeString(const QString& name, const QString& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeByteString(const QString& name, const QByteArray& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeEncodeable(const QString& name, IEncodeable* object) { form().write(name, object); }
template<typename Form>
void FormEncoder<Form>::encodeNodeId(const QString& name, const UaNodeId& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeQualifiedName(const QString& name, const UaQualifiedName& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeLocalizedText(const QString& name, const UaLocalizedText& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeGuid(const QString& name, const QUuid& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeXmlElement(const QString& name, const QDomNode& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeDateTime(const QString& name, const QDateTime& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeStatusCode(const QString& name, const UaStatusCode& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeExtensionObject(const QString& name, const UaExtensionObject& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeGenericValue(const QString& name, const UaGenericValue& value) { form().write(name, value); }
template<typename Form>
void FormEncoder<Form>::encodeUnion(const QString& name, const UaUnion& value) { form().write(name, value); }

template<typename Form>
void FormEncoder<Form>::encodeBooleanArray(const QString& name, const QList<bool>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeByteStringArray(const QString& name, const QList<QByteArray>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeDoubleArray(const QString& name, const QList<double>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeFloatArray(const QString& name, const QList<float>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeGuidArray(const QString& name, const QList<QUuid>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeSByteArray(const QString& name, const QList<qint8>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeInt16Array(const QString& name, const QList<qint16>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeInt32Array(const QString& name, const QList<qint32>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeEnumerationArray(const QString& name, const QList<qint32>& values, const UaNodeId& dataTypeId) { form().writeEnumerationArray(name, values, dataTypeId); }
template<typename Form>
void FormEncoder<Form>::encodeInt64Array(const QString& name, const QList<qint64>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeByteArray(const QString& name, const QList<quint8>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeStringArray(const QString& name, const QList<QString>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeUInt16Array(const QString& name, const QList<quint16>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeUInt32Array(const QString& name, const QList<quint32>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeUInt64Array(const QString& name, const QList<quint64>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeNodeIdArray(const QString& name, const QList<UaNodeId>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeQualifiedNameArray(const QString& name, const QList<UaQualifiedName>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeLocalizedTextArray(const QString& name, const QList<UaLocalizedText>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeEncodeableArray(const QString& name, const QList<IEncodeable*>& objects) { form().writeArray(name, objects); }
template<typename Form>
void FormEncoder<Form>::encodeXmlElementArray(const QString& name, const QList<QDomNode>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeDateTimeArray(const QString& name, const QList<QDateTime>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeStatusCodeArray(const QString& name, const QList<UaStatusCode>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeExtensionObjectArray(const QString& name, const QList<UaExtensionObject>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeGenericValueArray(const QString& name, const QList<UaGenericValue>& values) { form().writeArray(name, values); }
template<typename Form>
void FormEncoder<Form>::encodeUnionArray(const QString& name, const QList<UaUnion>& values) { form().writeArray(name, values); }
