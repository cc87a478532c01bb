#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

// The parse events of a document (elements, attributes, text) as libxml2
// reported them while it validated the document. The reader walks them with
// NodeSetStream instead of parsing the bytes a second time. Comments and
// processing instructions are left out; adjacent text and CDATA are one text.
class NodeSetEvents
{
public:
    struct Name
    {
        QString namespaceUri;
        QString name;
        QString qualifiedName;
    };
    struct Attribute
    {
        int name;
        QString value;
    };
    enum Kind : quint8 { StartElement, EndElement, Characters };
    struct Event
    {
        Kind kind;
        bool whitespace;
        // Start: the element name and its attributes; End: the name;
        // Characters: the text.
        int name;
        int first;
        int count;
    };

    NodeSetEvents();
    ~NodeSetEvents();
    NodeSetEvents(const NodeSetEvents&) = delete;
    NodeSetEvents& operator=(const NodeSetEvents&) = delete;

    // Recording, from libxml2's SAX2 callbacks (UTF-8 texts; the names come
    // from the parser's dictionary, so equal names have equal pointers).
    // `attributes` holds five pointers per attribute: local name, prefix,
    // URI, value start, value end.
    using Text = unsigned char;
    void startElement(const Text* localName, const Text* prefix, const Text* uri, int attributeCount,
                      const Text** attributes);
    void endElement(const Text* localName, const Text* prefix, const Text* uri);
    void characters(const Text* text, int length, bool cdata = false);
    // Where a DOM parser would end a text inside the next one that
    // characters() brings (byte offsets into it): at a comment or
    // processing instruction, or between two CDATA sections.
    void splitNextText(const QList<qsizetype>& offsets);
    // Ends the recording: the last text is closed.
    void finish();

    const QList<Event>& events() const { return m_events; }
    const Name& name(int index) const { return m_names.at(index); }
    const Attribute& attribute(int index) const { return m_attributes.at(index); }
    const QString& text(int index) const { return m_texts.at(index); }
    // The text as a DOM parser keeps it, for the model hash: the pieces
    // between comments, processing instructions and CDATA sections are texts
    // of their own there, and those of white space only are dropped (so are
    // they here). The same as text() for nearly every text.
    QStringView domText(int index) const;

private:
    int nameIndex(const Text* localName, const Text* prefix, const Text* uri);
    void closeText();
    void keepDomText(int index);

    QList<Event> m_events;
    QList<Name> m_names;
    QList<Attribute> m_attributes;
    QList<QString> m_texts;
    // Name pointers of the parser's dictionary: valid while it records.
    struct NameKey
    {
        const Text* localName;
        const Text* prefix;
        const Text* uri;
        bool operator==(const NameKey& other) const
        {
            return localName == other.localName && prefix == other.prefix && uri == other.uri;
        }
    };
    friend size_t qHash(const NameKey& key, size_t seed);
    QHash<NameKey, int> m_nameIndex;
    QHash<QByteArray, int> m_whitespaceIndex;
    QByteArray m_pendingText;
    // Where each piece of the pending text ends: a piece is what one
    // characters() call brought, or a part of it that splitNextText marked.
    QList<qsizetype> m_pieceEnds;
    QList<qsizetype> m_nextSplits;
    // Text index -> domText, where it differs.
    QHash<int, QString> m_domTexts;
    bool m_hasPendingText = false;
    bool m_pendingCdata = false;
};

// The attributes of the current start element, in document order (namespace
// declarations are not among them), with the look-ups of QXmlStreamAttributes.
class NodeSetAttributes
{
public:
    class Entry
    {
    public:
        Entry(const NodeSetEvents* events, int index)
            : m_events(events)
            , m_index(index)
        {
        }
        QStringView name() const { return m_events->name(attribute().name).name; }
        QStringView namespaceUri() const { return m_events->name(attribute().name).namespaceUri; }
        QStringView qualifiedName() const { return m_events->name(attribute().name).qualifiedName; }
        QStringView value() const;

    private:
        const NodeSetEvents::Attribute& attribute() const { return m_events->attribute(m_index); }
        const NodeSetEvents* m_events;
        int m_index;
    };
    class Iterator
    {
    public:
        Iterator(const NodeSetEvents* events, int index)
            : m_events(events)
            , m_index(index)
        {
        }
        Entry operator*() const { return Entry(m_events, m_index); }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        const NodeSetEvents* m_events;
        int m_index;
    };

    NodeSetAttributes() = default;
    NodeSetAttributes(const NodeSetEvents* events, int first, int count)
        : m_events(events)
        , m_first(first)
        , m_count(count)
    {
    }
    // The value of the attribute with the qualified name; null when absent.
    QStringView value(QLatin1String qualifiedName) const;
    Iterator begin() const { return Iterator(m_events, m_first); }
    Iterator end() const { return Iterator(m_events, m_first + m_count); }

private:
    const NodeSetEvents* m_events = nullptr;
    int m_first = 0;
    int m_count = 0;
};

// A pull cursor over recorded events with the part of QXmlStreamReader's
// interface that the NodeSet reader uses, with its meaning: a validated
// document has no error, so there is none to report.
class NodeSetStream
{
public:
    enum TokenType { NoToken, StartElement, EndElement, Characters, EndDocument, Invalid };
    enum ReadElementTextBehaviour { ErrorOnUnexpectedElement, IncludeChildElements, SkipChildElements };

    void setEvents(std::shared_ptr<const NodeSetEvents> events);

    TokenType readNext();
    bool readNextStartElement();
    void skipCurrentElement();
    QString readElementText(ReadElementTextBehaviour behaviour = ErrorOnUnexpectedElement);

    TokenType tokenType() const { return m_token; }
    bool atEnd() const { return m_token == Invalid || m_token == EndDocument; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    qint64 lineNumber() const { return 0; }
    qint64 columnNumber() const { return 0; }

    QStringView name() const;
    QStringView namespaceUri() const;
    QStringView qualifiedName() const;
    NodeSetAttributes attributes() const;
    QStringView text() const;
    bool isWhitespace() const;

private:
    const NodeSetEvents::Event* current() const;

    std::shared_ptr<const NodeSetEvents> m_events;
    qsizetype m_next = 0;
    TokenType m_token = NoToken;
    QString m_error;
};
