#pragma once

#include "core/values/refcounted.h"
#include "core/values/rodidistructure.h"
#include "core/values/uanodeid.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomNode>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>

class UaArgument;
class UaEUInformation;
class UaEnumValueType;
class UaGenericValue;
class UaOptionSet;
class UaRange;
class UaUnion;

class UaExtensionObjectPrivate : public RefCounted
{
public:
    UaExtensionObjectPrivate();
    // Copies only the body of the current encoding.
    UaExtensionObjectPrivate(const UaExtensionObjectPrivate& other);
    ~UaExtensionObjectPrivate() override;

    UaNodeId typeId;
    // Cache of the DataType node found for typeId; guarded, so a deleted
    // node reads as null and a renamed one answers its new NodeId.
    mutable QPointer<QObject> dataTypeNode;
    int encoding = 3;
    QByteArray bytes;
    // A DOM node does not keep its document alive, and a node whose document
    // is gone dangles: the body holds its owner document. Declared first so
    // that the node goes first.
    QDomDocument xmlDocument;
    QDomNode xmlBody;
    RoDidiStructure body;
};

// An OPC UA ExtensionObject: a type NodeId and a body, which is a decoded
// structure or, until it can be decoded, raw bytes or an XML element.
class UaExtensionObject
{
public:
    // How the body is held.
    enum Encoding {
        BinaryEncoding = 0,     // bytes in the program's binary form
        XmlEncoding = 1,        // an XML element
        DecodedEncoding = 2,    // a structure
        NoBodyEncoding = 3,     // the empty extension object
        ByteStringEncoding = 4  // bytes given as a ByteString body
    };

    // The kind of body; model files store these numbers. 4 and 5 are unused.
    enum BodyType {
        NoBody = 0,
        ArgumentBody = 1,
        RangeBody = 2,
        EUInformationBody = 3,
        EnumValueTypeBody = 6,
        GenericValueBody = 7,
        UnionBody = 8,
        BinaryBody = 9,
        XmlBody = 10,
        OptionSetBody = 11,
        ByteStringBody = 12
    };

    UaExtensionObject();
    explicit UaExtensionObject(const UaArgument& argument);
    explicit UaExtensionObject(const UaRange& range);
    explicit UaExtensionObject(const UaEUInformation& information);
    explicit UaExtensionObject(const UaEnumValueType& entry);
    explicit UaExtensionObject(const UaOptionSet& optionSet);
    UaExtensionObject(const UaExtensionObject& other);
    UaExtensionObject& operator=(const UaExtensionObject& other);
    ~UaExtensionObject();

    int encoding() const;
    // The NodeId of the cached DataType node, else the stored type NodeId.
    UaNodeId dataTypeId() const;
    // The type NodeId as stored.
    UaNodeId typeId() const;
    int bodyType() const;
    const RoDidiStructure& body() const;

    // The decoded body as that structure, sharing its record; the default of
    // the structure for a body of another kind.
    UaArgument toArgument() const;
    UaRange toRange() const;
    UaEUInformation toEUInformation() const;
    UaEnumValueType toEnumValueType() const;
    UaOptionSet toOptionSet() const;
    // Defined with the generic structure and union values.
    UaGenericValue toGenericValue() const;
    UaUnion toUnion() const;

    QByteArray binaryBody() const;
    QByteArray byteStringBody() const;
    QDomNode xmlBody() const;

    // Template properties: "typeId"/"id", "type", else the body's own.
    QString property(const QString& name) const;

    // XML bodies are equal only when they are the same DOM node.
    bool operator==(const UaExtensionObject& other) const;
    bool operator!=(const UaExtensionObject& other) const { return !(*this == other); }

    // Stores the NodeId and caches the DataType node it names.
    void setTypeId(const UaNodeId& id);
    void setArgument(const UaArgument& argument);
    void setRange(const UaRange& range);
    void setEUInformation(const UaEUInformation& information);
    void setEnumValueType(const UaEnumValueType& entry);
    void setOptionSet(const UaOptionSet& optionSet);
    // Defined with the generic structure and union values.
    void setGenericValue(const UaGenericValue& value);
    void setUnion(const UaUnion& value);
    // The raw bodies leave the type NodeId as it is.
    void setBinaryBody(const QByteArray& bytes);
    // The body keeps the node's document alive, so the caller may drop it.
    void setXmlBody(const QDomNode& node);
    void setByteStringBody(const QByteArray& bytes);

    // Turns a raw body into a typed one once the DataTypes are loaded; the
    // namespace table is that of the file the body came from. A body that
    // cannot be decoded completely stays raw, with an error line saying why.
    // Answers whether the body changed.
    bool decodeBody(const QList<quint16>& namespaceTable);

    // Makes a decoded structure the body (used by the structure values).
    void setStructureBody(const RoDidiStructure& body, const UaNodeId& typeId);

private:
    void detach();
    QObject* cachedDataTypeNode() const;
    bool decodeBinaryBody(const QList<quint16>& namespaceTable);
    bool decodeXmlBody(const QList<quint16>& namespaceTable);
    bool decodeStandardXmlBody(quint32 encodingId, const QDomElement& element,
                               const QList<quint16>& namespaceTable, const UaNodeId& optionSetType = UaNodeId());
    bool decodeOptionSetBinaryBody(const QByteArray& bytes, const QList<quint16>& namespaceTable,
                                   const UaNodeId& dataType);
    bool decodeOptionSetByteStringBody(const UaNodeId& dataType);

    UaExtensionObjectPrivate* d;
};

Q_DECLARE_METATYPE(UaExtensionObject)
