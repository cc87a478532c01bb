#pragma once

#include "core/values/formencoder.h"

#include <QDomElement>
#include <QList>
#include <QStringList>

// Writes values in the XML encoding of the OPC UA standard: each operation
// appends one element of the given name to the current element. Element
// namespaces follow a stack of URIs that the values push around their
// fields: an element carries "xmlns" unless its namespace is that of the
// level around it. An encoder lives for one body.
class XmlEncoder : public FormEncoder<XmlEncoder>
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

    // The NodeId text with the document's namespace positions ("ns=2;i=5").
    QString nodeIdText(const UaNodeId& id);
    // The document position of a process namespace index, appended when new.
    int documentNamespaceIndex(quint16 namespaceIndex);

private:
    // One element of the name holding the value.
    template<typename T>
    void write(const QString& name, const T& value);
    // The list element of the name; inside, one item per value, named after
    // its built-in type in the Types namespace.
    template<typename T>
    void writeArray(const QString& name, const QList<T>& values);
    // An element of the name whose children, in the Types namespace, fill
    // writes.
    template<typename Fill>
    void writeInTypes(const QString& name, Fill fill);

    // A new element of the name with the namespace rule applied; not yet
    // appended.
    QDomElement createElement(const QString& name);
    QDomElement appendTextElement(const QString& name, const QString& text);
    // Enters the element for nested content and leaves it again.
    void enter(const QDomElement& element);
    void leave();
    void writeExtensionObjectContent(const UaExtensionObject& value);
    // The enumeration's "%1_%2" text, empty when it has no such entry.
    QString enumerationText(qint32 value, const UaNodeId& dataTypeId, bool* found);
    void writeEnumeration(const QString& name, qint32 value, const UaNodeId& dataTypeId);
    // Items named after the enumeration, in its namespace.
    void writeEnumerationArray(const QString& name, const QList<qint32>& values, const UaNodeId& dataTypeId);

    QDomDocument m_document;
    QDomElement m_current;
    QList<quint16> m_ownNamespaces;
    QList<quint16>* m_namespaces;
    QStringList m_namespaceStack;

    // FormEncoder implements the interface's operations with this form's
    // private templates.
    friend class FormEncoder<XmlEncoder>;
};

extern template class FormEncoder<XmlEncoder>;
