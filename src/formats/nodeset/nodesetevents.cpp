/*
 * Records the SAX callbacks of libxml2 as a flat list of events and plays them back through a pull
 * reader. Events hold indexes into shared tables of names, attributes and texts, so repeated names
 * and indentation are stored once. Text is gathered until the next element boundary, and finish()
 * must close the last run before the recording is read. NodeSetStream only moves its own position
 * over a constant recording, so several streams can read the same one independently.
 */
#include "formats/nodeset/nodesetevents.h"

#include <cstring>

namespace {

bool isXmlWhitespace(const QByteArray& text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

QString utf8(const unsigned char* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

} // namespace

// Hashes the pointers, not the characters: libxml2 keeps each name once in its dictionary, so an
// equal address means an equal name while the parser lives.
size_t qHash(const NodeSetEvents::NameKey& key, size_t seed)
{
    return qHashMulti(seed, key.localName, key.prefix, key.uri);
}

NodeSetEvents::NodeSetEvents() = default;

NodeSetEvents::~NodeSetEvents() = default;

// Converts a name to QString only when first met and answers its position in the name table: two
// new names get 0 and 1, and meeting the first again gives 0.
int NodeSetEvents::nameIndex(const Text* localName, const Text* prefix, const Text* uri)
{
    const NameKey key{localName, prefix, uri};
    const auto found = m_nameIndex.constFind(key);
    if (found != m_nameIndex.constEnd())
        return found.value();
    Name name;
    name.name = utf8(localName);
    name.namespaceUri = utf8(uri);
    name.qualifiedName = prefix && *prefix ? utf8(prefix) + QLatin1Char(':') + name.name : name.name;
    const int index = int(m_names.size());
    m_names.append(name);
    m_nameIndex.insert(key, index);
    return index;
}

void NodeSetEvents::closeText()
{
    // The flag is tested, not the length, so an empty CDATA section still becomes an event.
    if (!m_hasPendingText)
        return;
    m_hasPendingText = false;
    // CDATA is content even when it is white space only.
    const bool whitespace = !m_pendingCdata && isXmlWhitespace(m_pendingText);
    m_pendingCdata = false;
    // Indentation repeats all through a document: kept once.
    if (whitespace) {
        const auto known = m_whitespaceIndex.constFind(m_pendingText);
        if (known != m_whitespaceIndex.constEnd()) {
            m_events.append(Event{Characters, true, 0, known.value(), 0});
            m_pieceEnds.clear();
            m_pendingText.truncate(0);
            return;
        }
        // The text is appended further down, so the present size is the index it will get.
        m_whitespaceIndex.insert(m_pendingText, int(m_texts.size()));
    }
    const int index = int(m_texts.size());
    m_events.append(Event{Characters, whitespace, 0, index, 0});
    m_texts.append(QString::fromUtf8(m_pendingText));
    if (!whitespace && m_pieceEnds.size() > 1)
        keepDomText(index);
    m_pieceEnds.clear();
    m_pendingText.truncate(0);
}

// Keeps a second form of a text, without its blank pieces, only when it differs. "ab", " " and
// "cd" end at 2, 3 and 5: the full text is "ab cd", the DOM form "abcd".
void NodeSetEvents::keepDomText(int index)
{
    QString kept;
    bool dropped = false;
    qsizetype start = 0;
    for (const qsizetype end : std::as_const(m_pieceEnds)) {
        // A split at the very start or end of a chunk repeats an offset and gives an empty piece.
        if (end <= start)
            continue;
        const QString piece = QString::fromUtf8(m_pendingText.constData() + start, end - start);
        start = end;
        // The DOM parser's test: QString's idea of white space, wider than XML's.
        if (piece.trimmed().isEmpty())
            dropped = true;
        else
            kept += piece;
    }
    if (dropped)
        m_domTexts.insert(index, kept);
}

// Attributes of all elements lie in one list, and the event keeps the first index and the count.
// With 7 attributes recorded so far, an element with 2 gets first 7 and count 2.
void NodeSetEvents::startElement(const Text* localName, const Text* prefix, const Text* uri, int attributeCount,
                                 const Text** attributes)
{
    closeText();
    const int first = int(m_attributes.size());
    for (int i = 0; i < attributeCount; ++i) {
        // libxml2 passes five pointers per attribute: local name, prefix, namespace, and begin and
        // end of the value, which is not null-terminated.
        const Text** entry = attributes + 5 * i;
        const auto* begin = reinterpret_cast<const char*>(entry[3]);
        const auto* end = reinterpret_cast<const char*>(entry[4]);
        QString value = QString::fromUtf8(begin, end - begin);
        // Without entity substitution libxml2 hands an escaped ampersand of
        // an attribute value on as "&#38;" for its tree builder to decode;
        // every "&" of the value starts such a reference.
        if (value.contains(QLatin1Char('&')))
            value.replace(QLatin1String("&#38;"), QLatin1String("&"));
        // Keeps an empty value non-null, so that it stays distinct from an absent one.
        if (value.isNull())
            value = QString(0, QChar());
        m_attributes.append(Attribute{nameIndex(entry[0], entry[1], entry[2]), value});
    }
    m_events.append(Event{StartElement, false, nameIndex(localName, prefix, uri), first, attributeCount});
}

void NodeSetEvents::endElement(const Text* localName, const Text* prefix, const Text* uri)
{
    closeText();
    m_events.append(Event{EndElement, false, nameIndex(localName, prefix, uri), 0, 0});
}

// Offsets count from the start of this chunk: with 10 bytes pending, a split at 3 and a length of
// 5, pieces end at 13 and 15. One CDATA chunk makes the whole run content.
void NodeSetEvents::characters(const Text* text, int length, bool cdata)
{
    const qsizetype start = m_pendingText.size();
    m_pendingText.append(reinterpret_cast<const char*>(text), length);
    for (const qsizetype offset : std::as_const(m_nextSplits))
        m_pieceEnds.append(start + offset);
    m_nextSplits.clear();
    m_pieceEnds.append(m_pendingText.size());
    m_hasPendingText = true;
    m_pendingCdata = m_pendingCdata || cdata;
}

// Byte offsets for the next characters() call only; they must be set before it, and a second call
// replaces them.
void NodeSetEvents::splitNextText(const QList<qsizetype>& offsets)
{
    m_nextSplits = offsets;
}

void NodeSetEvents::finish()
{
    closeText();
    // The dictionary that the keys point into goes with the parser.
    m_nameIndex.clear();
    m_whitespaceIndex.clear();
    m_events.squeeze();
    m_attributes.squeeze();
    m_texts.squeeze();
}

// The view points into the recording and is valid only as long as that lives.
QStringView NodeSetEvents::domText(int index) const
{
    const auto found = m_domTexts.constFind(index);
    return found == m_domTexts.constEnd() ? QStringView(m_texts.at(index)) : QStringView(found.value());
}

QStringView NodeSetAttributes::Entry::value() const
{
    const QString& text = attribute().value;
    // Present but empty is not absent.
    return text.isEmpty() ? QStringView(u"", 0) : QStringView(text);
}

// Answers a null view for an absent attribute and an empty, non-null one for an empty value.
QStringView NodeSetAttributes::value(QLatin1String qualifiedName) const
{
    for (int i = m_first; i < m_first + m_count; ++i) {
        const NodeSetEvents::Attribute& attribute = m_events->attribute(i);
        if (m_events->name(attribute.name).qualifiedName == qualifiedName)
            return attribute.value.isEmpty() ? QStringView(u"", 0) : QStringView(attribute.value);
    }
    return QStringView();
}

void NodeSetStream::setEvents(std::shared_ptr<const NodeSetEvents> events)
{
    m_events = std::move(events);
    m_next = 0;
    m_token = NoToken;
    m_error.clear();
}

// m_next is one past the event being read, so 0 means nothing read yet and size + 1 the end of the
// document.
const NodeSetEvents::Event* NodeSetStream::current() const
{
    if (!m_events || m_next == 0 || m_next > m_events->events().size())
        return nullptr;
    return &m_events->events().at(m_next - 1);
}

NodeSetStream::TokenType NodeSetStream::readNext()
{
    if (m_token == Invalid || !m_events)
        return m_token = Invalid;
    // A call after the end or after an error gives Invalid, which then stays until setEvents().
    if (m_token == EndDocument || !m_error.isEmpty())
        return m_token = Invalid;
    if (m_next >= m_events->events().size()) {
        m_next = m_events->events().size() + 1;
        return m_token = EndDocument;
    }
    const NodeSetEvents::Event& event = m_events->events().at(m_next++);
    switch (event.kind) {
    case NodeSetEvents::StartElement:
        return m_token = StartElement;
    case NodeSetEvents::EndElement:
        return m_token = EndElement;
    case NodeSetEvents::Characters:
        return m_token = Characters;
    }
    return m_token = Invalid;
}

// False at the parent's end tag ends a loop over children. The caller must consume each child
// first, or the next call goes down into it.
bool NodeSetStream::readNextStartElement()
{
    while (readNext() != Invalid) {
        if (m_token == EndElement || m_token == EndDocument)
            return false;
        if (m_token == StartElement)
            return true;
    }
    return false;
}

void NodeSetStream::skipCurrentElement()
{
    // Counts the element whose start was just read: for a holding one empty b, depth runs 1, 2, 1,
    // 0 and the stream stands on a's end tag.
    int depth = 1;
    while (depth && readNext() != Invalid) {
        if (m_token == EndElement)
            --depth;
        else if (m_token == StartElement)
            ++depth;
    }
}

QString NodeSetStream::readElementText(ReadElementTextBehaviour behaviour)
{
    if (m_token != StartElement)
        return QString();
    QString result;
    for (;;) {
        switch (readNext()) {
        case Characters:
            result += text();
            break;
        case EndElement:
            return result;
        case StartElement:
            if (behaviour == SkipChildElements) {
                skipCurrentElement();
                break;
            }
            if (behaviour == IncludeChildElements) {
                // The nested call consumes the child's end tag, so the next EndElement seen here
                // is this element's own.
                result += readElementText(behaviour);
                break;
            }
            m_error = QStringLiteral("Expected character data.");
            return result;
        default:
            // An error set by a nested call is kept, as it names the first cause.
            if (m_error.isEmpty())
                m_error = QStringLiteral("Premature end of document.");
            return result;
        }
    }
}

QStringView NodeSetStream::name() const
{
    const NodeSetEvents::Event* event = current();
    if (!event || (m_token != StartElement && m_token != EndElement))
        return QStringView();
    return m_events->name(event->name).name;
}

QStringView NodeSetStream::namespaceUri() const
{
    const NodeSetEvents::Event* event = current();
    if (!event || (m_token != StartElement && m_token != EndElement))
        return QStringView();
    return m_events->name(event->name).namespaceUri;
}

QStringView NodeSetStream::qualifiedName() const
{
    const NodeSetEvents::Event* event = current();
    if (!event || (m_token != StartElement && m_token != EndElement))
        return QStringView();
    return m_events->name(event->name).qualifiedName;
}

// The result refers to the recording without owning it, so the recording must outlive it.
NodeSetAttributes NodeSetStream::attributes() const
{
    const NodeSetEvents::Event* event = current();
    if (!event || m_token != StartElement)
        return NodeSetAttributes();
    return NodeSetAttributes(m_events.get(), event->first, event->count);
}

QStringView NodeSetStream::text() const
{
    const NodeSetEvents::Event* event = current();
    if (!event || m_token != Characters)
        return QStringView();
    return m_events->text(event->first);
}

// Decided while recording: a CDATA section of blanks answers false, although its text is white
// space.
bool NodeSetStream::isWhitespace() const
{
    const NodeSetEvents::Event* event = current();
    return event && m_token == Characters && event->whitespace;
}
