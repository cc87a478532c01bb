#pragma once

#include "core/values/abstractencoder.h"

#include <QDomElement>
#include <QList>
#include <QStringList>

// Writes values in the XML encoding of the OPC UA standard: each operation
// appends one element of the given name to the current element. Element
// namespaces follow a stack of URIs that the values push around their
// fields: an element carries "xmlns" unless its namespace is that of the
// level around it. An encoder lives for one body.
class XmlEncoder : public AbstractEncoder
{
public:
    explicit XmlEncoder(const QDomElement& parent);
    ~XmlEncoder() override;

    // A copy of the list: position = namespace index in the document, entry =
    // process namespace index. Namespaces met later are appended to the copy.
    void setDocumentNamespaces(const QList<quint16>& namespaces);
    // Works on the owner's list instead, so that a namespace first met in a
    // value reaches the document's NamespaceUris. The list must outlive the
    // encoder.
    void shareDocumentNamespaces(QList<quint16>* namespaces);
    QList<quint16> documentNamespaces() const { return *m_namespaces; }

    void pushNamespace(const QString& uri) override;
    void popNamespace() override;
    int encodingType() const override;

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
    void encodeEnumerationArray(const QString& name, const QList<qint32>& values,
                                const UaNodeId& dataTypeId) override;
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

    // The NodeId text with the document's namespace positions ("ns=2;i=5").
    QString nodeIdText(const UaNodeId& id);
    // The document position of a process namespace index, appended when new.
    int documentNamespaceIndex(quint16 namespaceIndex);

private:
    // A new element of the name with the namespace rule applied; not yet
    // appended.
    QDomElement createElement(const QString& name);
    QDomElement appendTextElement(const QString& name, const QString& text);
    template<typename T, typename Text>
    void encodeTextArray(const QString& name, const QString& itemName, const QList<T>& values, Text text);
    // Enters the element for nested content and leaves it again.
    void enter(const QDomElement& element);
    void leave();
    void writeExtensionObjectContent(const UaExtensionObject& value);
    // The enumeration's "%1_%2" text, empty when it has no such entry.
    QString enumerationText(qint32 value, const UaNodeId& dataTypeId, bool* found);

    QDomDocument m_document;
    QDomElement m_current;
    QList<quint16> m_ownNamespaces;
    QList<quint16>* m_namespaces;
    QStringList m_namespaceStack;
};
