#pragma once

#include "core/values/abstractdecoder.h"

#include <QList>
#include <QString>

// AbstractDecoder's value operations for one form of the encoding (binary,
// XML), so that the form reads each kind of value in one place and every
// list in one body. Form derives from FormDecoder<Form> and offers
//
//   template<typename T> bool read(const QString& name, T& value);
//   template<typename T> bool readArray(const QString& name, QList<T>& values);
//   bool readEnumeration(const QString& name, qint32& value, const UaNodeId& dataTypeId);
//   bool readEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId& dataTypeId);
//   template<typename T> bool readStructureArray(const QString& name, QList<T>& values,
//                                                const UaNodeId& dataTypeId);
//
// where T is the type that the interface gives the value (bool for Boolean,
// UaNodeId for NodeId, IEncodeable* for Encodeable); the structure arrays
// are those of UaGenericValue and UaUnion, whose elements take the DataType.
//
// The operations are defined out of line: the form's header declares
// `extern template class FormDecoder<Form>` and its source instantiates the
// class once its templates are defined, so no other file needs them.
template<typename Form>
class FormDecoder : public AbstractDecoder
{
public:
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
    bool decodeEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId& dataTypeId) override;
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
    bool decodeGenericValueArray(const QString& name, QList<UaGenericValue>& values, const UaNodeId& dataTypeId) override;
    bool decodeUnionArray(const QString& name, QList<UaUnion>& values, const UaNodeId& dataTypeId) override;
    bool decodeNodeIdArray(const QString& name, QList<UaNodeId>& values) override;
    bool decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values) override;
    bool decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values) override;
    bool decodeXmlElementArray(const QString& name, QList<QDomNode>& values) override;
    bool decodeDateTimeArray(const QString& name, QList<QDateTime>& values) override;
    bool decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values) override;

private:
    Form& form() { return static_cast<Form&>(*this); }
};

// Each operation hands its target to the form's template for its kind.
template<typename Form>
bool FormDecoder<Form>::decodeVariant(const QString& name, QVariant& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeBoolean(const QString& name, bool& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeSByte(const QString& name, qint8& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeInt16(const QString& name, qint16& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeInt32(const QString& name, qint32& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeEnumeration(const QString& name, qint32& value, const UaNodeId& dataTypeId) { return form().readEnumeration(name, value, dataTypeId); }
template<typename Form>
bool FormDecoder<Form>::decodeInt64(const QString& name, qint64& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeByte(const QString& name, quint8& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeUInt16(const QString& name, quint16& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeUInt32(const QString& name, quint32& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeUInt64(const QString& name, quint64& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeDouble(const QString& name, double& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeFloat(const QString& name, float& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeString(const QString& name, QString& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeByteString(const QString& name, QByteArray& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeGuid(const QString& name, QUuid& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeExtensionObject(const QString& name, UaExtensionObject& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeEncodeable(const QString& name, IEncodeable* object) { return form().read(name, object); }
template<typename Form>
bool FormDecoder<Form>::decodeGenericValue(const QString& name, UaGenericValue& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeUnion(const QString& name, UaUnion& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeNodeId(const QString& name, UaNodeId& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeQualifiedName(const QString& name, UaQualifiedName& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeLocalizedText(const QString& name, UaLocalizedText& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeXmlElement(const QString& name, QDomNode& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeDateTime(const QString& name, QDateTime& value) { return form().read(name, value); }
template<typename Form>
bool FormDecoder<Form>::decodeStatusCode(const QString& name, UaStatusCode& value) { return form().read(name, value); }

template<typename Form>
bool FormDecoder<Form>::decodeBooleanArray(const QString& name, QList<bool>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeSByteArray(const QString& name, QList<qint8>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeInt16Array(const QString& name, QList<qint16>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeInt32Array(const QString& name, QList<qint32>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId& dataTypeId) { return form().readEnumerationArray(name, values, dataTypeId); }
template<typename Form>
bool FormDecoder<Form>::decodeInt64Array(const QString& name, QList<qint64>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeByteArray(const QString& name, QList<quint8>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeUInt16Array(const QString& name, QList<quint16>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeUInt32Array(const QString& name, QList<quint32>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeUInt64Array(const QString& name, QList<quint64>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeDoubleArray(const QString& name, QList<double>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeFloatArray(const QString& name, QList<float>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeStringArray(const QString& name, QList<QString>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeByteStringArray(const QString& name, QList<QByteArray>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeGuidArray(const QString& name, QList<QUuid>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeExtensionObjectArray(const QString& name, QList<UaExtensionObject>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeEncodeableArray(const QString& name, QList<IEncodeable*>& objects) { return form().readArray(name, objects); }
template<typename Form>
bool FormDecoder<Form>::decodeGenericValueArray(const QString& name, QList<UaGenericValue>& values, const UaNodeId& dataTypeId) { return form().readStructureArray(name, values, dataTypeId); }
template<typename Form>
bool FormDecoder<Form>::decodeUnionArray(const QString& name, QList<UaUnion>& values, const UaNodeId& dataTypeId) { return form().readStructureArray(name, values, dataTypeId); }
template<typename Form>
bool FormDecoder<Form>::decodeNodeIdArray(const QString& name, QList<UaNodeId>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeXmlElementArray(const QString& name, QList<QDomNode>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeDateTimeArray(const QString& name, QList<QDateTime>& values) { return form().readArray(name, values); }
template<typename Form>
bool FormDecoder<Form>::decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values) { return form().readArray(name, values); }
