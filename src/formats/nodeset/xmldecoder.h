#pragma once

#include "core/values/abstractdecoder.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

// Reads field values from the child elements of a DOM element, the XML form
// of values in NodeSet files. A field is the first child element of the
// field's name in the namespace on top of the namespace stack (any namespace
// while the stack is empty) that no read has taken yet; so a list of items of
// one name reads item by item. Elements parsed without namespace processing
// are found by their name alone. Nested
// values (encodeables, structures, extension objects) are read from inside
// their element. A field without its element answers false and leaves its
// target alone; so does a text that is not of the field's kind.
class XmlDecoder : public AbstractDecoder
{
public:
    explicit XmlDecoder(const QDomNode& element);
    ~XmlDecoder() override;

    // Position = namespace index in the document, entry = process namespace
    // index; applied to NodeIds and qualified names. Empty: indices as read.
    void setNamespaceTable(const QList<quint16>& table);
    QList<quint16> namespaceTable() const { return m_namespaceTable; }

    virtual bool readHeader();

    // The child elements of the elements this decoder read from that no
    // read took ("Name" or "prefix:Name" as written), element by element in
    // the order the reads entered them.
    QStringList unreadElements() const;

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
    bool decodeGenericValueArray(const QString& name, QList<UaGenericValue>& values,
                                 const UaNodeId& dataTypeId) override;
    bool decodeUnionArray(const QString& name, QList<UaUnion>& values, const UaNodeId& dataTypeId) override;
    bool decodeNodeIdArray(const QString& name, QList<UaNodeId>& values) override;
    bool decodeQualifiedNameArray(const QString& name, QList<UaQualifiedName>& values) override;
    bool decodeLocalizedTextArray(const QString& name, QList<UaLocalizedText>& values) override;
    bool decodeXmlElementArray(const QString& name, QList<QDomNode>& values) override;
    bool decodeDateTimeArray(const QString& name, QList<QDateTime>& values) override;
    bool decodeStatusCodeArray(const QString& name, QList<UaStatusCode>& values) override;

    void setFailed() override;

private:
    // The first child element of the current element with the local name in
    // the namespace on top of the stack that is not taken yet; it is taken.
    QDomElement take(const QString& name);
    // Any name when empty, any namespace when null.
    QDomElement takeMatching(const QString& name, const QString* namespaceUri);
    // Reads continue inside the element; its children join the ones that
    // unreadElements looks at.
    void enter(const QDomElement& element);
    void leave();
    bool mapNamespace(int documentIndex, quint16& processIndex) const;
    bool readNodeId(const QDomElement& element, UaNodeId& value);
    bool readQualifiedName(const QDomElement& element, UaQualifiedName& value);
    bool readLocalizedText(const QDomElement& element, UaLocalizedText& value);
    bool readGuid(const QDomElement& element, QUuid& value);
    bool readStatusCode(const QDomElement& element, UaStatusCode& value);
    bool readExtensionObject(const QDomElement& element, UaExtensionObject& value);

    template<typename T, typename Parse>
    bool readScalar(const QString& name, T& value, Parse parse);
    template<typename T, typename Parse>
    bool readArray(const QString& name, const QString& itemName, QList<T>& values, bool clear, Parse parse);

    // An element reads were made in, with its child elements and which of
    // them a read took.
    struct Level
    {
        QDomElement element;
        QList<QDomElement> children;
        QList<bool> taken;
    };
    QList<Level> m_levels;
    // Positions in m_levels from the root to the current element.
    QList<int> m_path;
    QStringList m_namespaces;
    QList<quint16> m_namespaceTable;
    bool m_failed = false;
};

// Lets the value layer read XML bodies with XmlDecoder. Calling it again does
// nothing; programs that read NodeSet files call it once at start-up.
void installXmlBodyDecoder();
