#pragma once

#include "core/values/iencodeable.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "core/values/uaextensionobject.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class UaEUInformation;
class UaEnumValueType;
class UaRange;
class UaValuePrivate;

// The program's variant of the OPC UA built-in types: the Value attribute of
// variables and variable types and the field values of structures.
//
// An implicitly shared handle: copies share one record, a writer detaches
// first and then copies only the storage of the current kind. Numeric,
// string, byte-string and date-time content lives in one QVariant; GUIDs,
// NodeIds, texts, names, status codes and extension objects in typed lists
// (a scalar is a one-element list).
//
// A plain value class rather than a QObject: values are copied everywhere
// (item models, editors, nodes) and a copy must cost one reference only.
class UaValue : public IEncodeable
{
public:
    // The numbers are stored in model files and must not change.
    enum ValueType {
        Bool = 0,
        ByteString = 1,
        DataValue = 2,
        DateTime = 3,
        Double = 4,
        Float = 5,
        Guid = 6,
        Int8 = 7,
        Int16 = 8,
        Int32 = 9,
        Int64 = 10,
        ExtensionObject = 11,
        LocalizedText = 12,
        NodeId = 13,
        Null = 14,
        QualifiedName = 15,
        StatusCode = 16,
        String = 17,
        Byte = 18,
        UInt16 = 19,
        UInt32 = 20,
        UInt64 = 21,
        Enumeration = 22,
        XmlElement = 23,
        ExpandedNodeId = 24,
        DiagnosticInfo = 25,
        Variant = 26
    };

    enum ArrayType {
        Scalar = 0,
        Array = 1
    };

    UaValue();
    UaValue(const UaValue& other);
    UaValue& operator=(const UaValue& other);
    ~UaValue() override;

    explicit UaValue(bool value);
    explicit UaValue(const QByteArray& value);
    explicit UaValue(const QDateTime& value);
    explicit UaValue(double value);
    explicit UaValue(float value);
    explicit UaValue(qint8 value);
    explicit UaValue(qint16 value);
    explicit UaValue(qint32 value);
    explicit UaValue(qint64 value);
    explicit UaValue(const QString& value);
    explicit UaValue(quint8 value);
    explicit UaValue(quint16 value);
    explicit UaValue(quint32 value);
    explicit UaValue(quint64 value);
    explicit UaValue(const QUuid& value);
    explicit UaValue(const UaLocalizedText& value);
    explicit UaValue(const UaNodeId& value);
    explicit UaValue(const UaQualifiedName& value);
    explicit UaValue(UaStatusCode value);
    explicit UaValue(const QList<UaLocalizedText>& values);
    // One extension object holding the structure.
    explicit UaValue(const UaEUInformation& value);
    explicit UaValue(const UaRange& value);
    explicit UaValue(const QList<UaExtensionObject>& values);
    // One extension object per entry.
    explicit UaValue(const QList<UaEnumValueType>& values);

    // Gives up the record: the value becomes a Null scalar.
    void clear();

    int valueType() const;
    int arrayType() const;

    // "Int32", "ListOfNodeId", ... ; Float is named "Double".
    QString typeName() const;
    // The scalar's text, "Array" for arrays.
    QString toDisplayString() const;

    bool isNull() const;
    int arrayLength(bool* isArray = nullptr) const;

    bool operator==(const UaValue& other) const;
    bool operator!=(const UaValue& other) const { return !(*this == other); }

    // Scalars of the QVariant kinds: Qt's conversion of the stored QVariant,
    // whatever the kind.
    bool toBool() const;
    bool toBoolean() const { return toBool(); }
    QByteArray toByteString() const;
    QDateTime toDateTime() const;
    double toDouble() const;
    float toFloat() const;
    QString toString() const;
    int toInt() const;
    qint8 toInt8() const;
    qint16 toInt16() const;
    qint32 toInt32() const;
    qint64 toInt64() const;
    uint toUInt() const;
    quint8 toByte() const;
    quint16 toUInt16() const;
    quint32 toUInt32() const;
    quint64 toUInt64() const;

    // Scalars of the list kinds: the first element, or the default.
    QUuid toGuid() const;
    UaNodeId toNodeId() const;
    UaLocalizedText toLocalizedText() const;
    UaQualifiedName toQualifiedName() const;
    UaStatusCode toStatusCode() const;
    UaExtensionObject toExtensionObject() const;
    // The first extension object's body as that structure, or its default.
    UaEUInformation toEUInformation() const;
    UaRange toRange() const;

    // Valid while the value is unchanged.
    const QList<UaNodeId>& nodeIds() const;
    const QList<UaLocalizedText>& localizedTexts() const;
    const QList<UaQualifiedName>& qualifiedNames() const;
    const QList<UaStatusCode>& statusCodes() const;
    const QList<QUuid>& guids() const;
    const QList<UaExtensionObject>& extensionObjects() const;

    // Arrays of the QVariant kinds; a value that holds no list gives an empty
    // result.
    QList<bool> toBoolArray() const;
    QList<QByteArray> toByteStringArray() const;
    QList<quint8> toByteArray() const;
    QList<quint16> toUInt16Array() const;
    QList<quint32> toUInt32Array() const;
    QList<quint64> toUInt64Array() const;
    QList<qint8> toInt8Array() const;
    QList<qint16> toInt16Array() const;
    QList<qint32> toInt32Array() const;
    QList<qint64> toInt64Array() const;
    QList<float> toFloatArray() const;
    QList<double> toDoubleArray() const;
    QList<QDateTime> toDateTimeArray() const;
    QStringList toStringArray() const;
    // Each extension object read as an EnumValueType.
    QList<UaEnumValueType> toEnumValueTypeArray() const;

    // A scalar reset to the kind's default; an array keeps its elements.
    void setValueType(int kind);
    void setArrayType(int arrayType);

    void setBool(bool value);
    void setByteString(const QByteArray& value);
    void setDateTime(const QDateTime& value);
    void setDouble(double value);
    void setFloat(float value);
    void setInt8(qint8 value);
    void setInt16(qint16 value);
    void setInt32(qint32 value);
    void setInt64(qint64 value);
    void setString(const QString& value);
    void setByte(quint8 value);
    void setUInt16(quint16 value);
    void setUInt32(quint32 value);
    void setUInt64(quint64 value);
    void setEnumeration(int value);
    void setGuid(const QUuid& value);
    void setNodeId(const UaNodeId& value);
    void setLocalizedText(const UaLocalizedText& value);
    void setQualifiedName(const UaQualifiedName& value);
    void setStatusCode(UaStatusCode value);
    void setExtensionObject(const UaExtensionObject& value);

    void setGuidArray(const QList<QUuid>& values);
    void setNodeIdArray(const QList<UaNodeId>& values);
    void setLocalizedTextArray(const QList<UaLocalizedText>& values);
    void setQualifiedNameArray(const QList<UaQualifiedName>& values);
    void setStatusCodeArray(const QList<UaStatusCode>& values);
    void setExtensionObjectArray(const QList<UaExtensionObject>& values);
    void setStringArray(const QStringList& values);
    void setBoolArray(const QList<bool>& values);
    void setByteStringArray(const QList<QByteArray>& values);
    void setByteArray(const QList<quint8>& values);
    void setUInt16Array(const QList<quint16>& values);
    void setUInt32Array(const QList<quint32>& values);
    void setUInt64Array(const QList<quint64>& values);
    void setInt8Array(const QList<qint8>& values);
    void setInt16Array(const QList<qint16>& values);
    void setInt32Array(const QList<qint32>& values);
    void setInt64Array(const QList<qint64>& values);
    void setFloatArray(const QList<float>& values);
    void setDoubleArray(const QList<double>& values);
    void setDateTimeArray(const QList<QDateTime>& values);
    void setEnumerationArray(const QList<qint32>& values);

    // Kind, array flag, then the content of the kind. Decoding replaces the
    // record; on a damaged stream the value is left a Null scalar and the
    // decoder is left failed.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    // Whether the kind number is one of ValueType.
    static bool isKnownValueType(int kind);

private:
    explicit UaValue(UaValuePrivate* record);
    void detach();
    // Detaches and sets the kind and the array type; the record to fill.
    UaValuePrivate* reshape(int kind, int arrayType);
    void setScalarVariant(int kind, const QVariant& value);
    void setArrayVariant(int kind, const QVariant& value);

    UaValuePrivate* d;
};

Q_DECLARE_METATYPE(UaValue)
