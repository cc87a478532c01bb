#pragma once

#include "core/values/formdecoder.h"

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
class XmlDecoder : public FormDecoder<XmlDecoder>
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
    // The element's first children of the names in the Types namespace not
    // taken yet (null elements where there are none), all taken.
    template<typename... Names>
    auto takeTypesChildren(const QDomElement& element, const Names&... names);

    // The field's element.
    template<typename T>
    bool read(const QString& name, T& value);
    // The value held by one element: its text or its fixed children.
    template<typename T>
    bool readItem(const QDomElement& element, T& value);
    // The items in the field's list element, named after their built-in type
    // in the Types namespace (elements of any name for lists of XML elements).
    template<typename T>
    bool readArray(const QString& name, QList<T>& values);
    // Items of any name: the enumeration's or "Int32".
    bool readEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId& dataTypeId);
    // Items of any name (their structure's), each bound to the DataType
    // before it reads itself.
    template<typename T>
    bool readStructureArray(const QString& name, QList<T>& values, const UaNodeId& dataTypeId);
    // Every list: the items of the name (any name when empty) in the field's
    // list element, each read by readOne; the first that does not read ends
    // the list. Lists of numbers, strings and byte strings are emptied first,
    // the others are appended to.
    template<typename T, typename ReadOne>
    bool readList(const QString& name, const QString& itemName, QList<T>& values, ReadOne readOne);
    bool readEnumeration(const QString& name, qint32& value, const UaNodeId& dataTypeId);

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

    // FormDecoder implements the interface's operations with this form's
    // private templates.
    friend class FormDecoder<XmlDecoder>;
};

extern template class FormDecoder<XmlDecoder>;

// Lets the value layer read XML bodies with XmlDecoder. Calling it again does
// nothing; programs that read NodeSet files call it once at start-up.
void installXmlBodyDecoder();
