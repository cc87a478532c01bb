/*
 * Walks a DOM tree for the value classes: a read takes a matching child of the current element,
 * then parses its text or goes inside it. Entering an element records its children with a flag for
 * each, and the path of entered elements says where the next read looks. Leaving shortens the path
 * but keeps the record, from which the elements that nobody took can be listed afterwards.
 * Namespace indices pass through the table, which therefore has to be set before the first read. A
 * failure flagged by a nested value is kept, and ends all further reading.
 */
#include "formats/nodeset/xmldecoder.h"

#include "core/values/genericvaluehooks.h"
#include "core/values/iencodeable.h"
#include "core/values/namespacetable.h"
#include "core/values/structurebodycodec.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "core/values/uaunion.h"
#include "formats/nodeset/nodesetnames.h"

#include <QDateTime>
#include <QUuid>
#include <QVariant>

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

QString typesNamespace()
{
    return typesSchemaNamespace(0);
}

// Elements parsed without namespace processing have no local name; their
// tag name then carries an optional prefix.
QString localNameOf(const QDomElement& element)
{
    // A tag "uax:Identifier" without a local name gives "Identifier"; a tag without a colon is
    // returned whole.
    const QString local = element.localName();
    if (!local.isEmpty())
        return local;
    const QString tag = element.tagName();
    const int colon = tag.indexOf(QLatin1Char(':'));
    return colon < 0 ? tag : tag.mid(colon + 1);
}

bool inNamespace(const QDomElement& element, const QString& uri)
{
    // Without namespace processing the namespace is unknown: take the
    // element by its name alone.
    if (element.localName().isEmpty())
        return true;
    return element.namespaceURI() == uri;
}

// Takes the four spellings of XML Schema; "True" or an empty text is refused. Like the other parse
// functions here, it writes the target only when it succeeds.
bool parseBoolean(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

// Parses in 64 bits and then checks the range of the target, so that a number too large is refused
// instead of wrapped: "200" for a qint8 answers false and does not become -56.
template<typename T>
bool parseSigned(const QString& text, T& value)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok || number < qlonglong(std::numeric_limits<T>::min()) || number > qlonglong(std::numeric_limits<T>::max()))
        return false;
    value = T(number);
    return true;
}

// The counterpart for unsigned targets. A leading minus is refused before the conversion, so even
// "-0" does not read; "300" fails for a quint8 by the range check.
template<typename T>
bool parseUnsigned(const QString& text, T& value)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        return false;
    const qulonglong number = t.toULongLong(&ok);
    if (!ok || number > qulonglong(std::numeric_limits<T>::max()))
        return false;
    value = T(number);
    return true;
}

// The three special values are compared in the exact spelling of XML Schema before the general
// conversion gets the text.
bool parseDouble(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("INF")) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("-INF")) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("NaN")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok)
        return false;
    value = number;
    return true;
}

// Goes through parseDouble so that INF, -INF and NaN read the same way for both widths.
bool parseFloat(const QString& text, float& value)
{
    double number = 0;
    if (!parseDouble(text, number))
        return false;
    value = float(number);
    return true;
}

// "Name_5" as the XML encoder writes entries, or the plain number.
bool parseEnumeration(const QString& text, qint32& value)
{
    // The last underscore counts, since the name may hold some itself: "Out_Of_Range_3" gives 3,
    // and "3" alone gives 3 too. A name without a number, such as "Running", fails in parseSigned.
    const QString t = text.trimmed();
    const int underscore = t.lastIndexOf(QLatin1Char('_'));
    return parseSigned(underscore < 0 ? t : t.mid(underscore + 1), value);
}

bool parseByteString(const QString& text, QByteArray& value)
{
    // Base64 in XML is often wrapped and indented. The strict decoding below would stop at a blank
    // or a line break, so these are removed first.
    QByteArray bytes = text.toLatin1();
    bytes.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray()).replace('\t', QByteArray());
    // An empty element gives an empty array that is not null, which keeps it apart from a
    // default-constructed QByteArray.
    if (bytes.isEmpty()) {
        value = QByteArray("");
        return true;
    }
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    value = *result;
    return true;
}

bool parseDateTime(const QString& text, QDateTime& value)
{
    const QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        return false;
    value = time;
    return true;
}

// Builds the same identifier again in another namespace. Numeric ids take the default branch, and
// so does a null id, which becomes numeric.
UaNodeId withNamespace(const UaNodeId& id, quint16 ns)
{
    switch (id.identifierType()) {
    case UaNodeId::String: return UaNodeId(id.stringIdentifier(), ns);
    case UaNodeId::Guid: return UaNodeId(id.guidIdentifier(), ns);
    case UaNodeId::Opaque: return UaNodeId(id.opaqueIdentifier(), ns);
    default: return UaNodeId(id.numericIdentifier(), ns);
    }
}

} // namespace

// A document stands for its root element. That element is not a field itself: the reads look among
// its children. A node that is neither a document nor an element gives an empty level, in which no
// field is found.
XmlDecoder::XmlDecoder(const QDomNode& element)
{
    QDomElement root = element.isDocument() ? element.toDocument().documentElement() : element.toElement();
    enter(root);
}

XmlDecoder::~XmlDecoder() = default;

void XmlDecoder::setNamespaceTable(const QList<quint16>& table)
{
    m_namespaceTable = table;
}

bool XmlDecoder::readHeader()
{
    return true;
}

// Looks at the levels ever entered, not just at those on the current path, so it also works after
// all reads are done. An untaken element is listed alone, without its descendants, because nobody
// entered it.
QStringList XmlDecoder::unreadElements() const
{
    QStringList names;
    for (const Level& level : m_levels) {
        for (int i = 0; i < level.children.size(); ++i) {
            if (level.taken.at(i))
                continue;
            const QDomElement& child = level.children.at(i);
            const QString prefix = child.prefix();
            // Without namespace processing the prefix is empty and the tag name still contains it
            // as written.
            names.append(prefix.isEmpty() ? child.tagName()
                                          : prefix + QLatin1Char(':') + localNameOf(child));
        }
    }
    return names;
}

int XmlDecoder::encodingType() const
{
    return 2;
}

void XmlDecoder::pushNamespace(const QString& uri)
{
    m_namespaces.append(uri);
}

void XmlDecoder::popNamespace()
{
    if (!m_namespaces.isEmpty())
        m_namespaces.removeLast();
}

// Nothing resets the flag. From here on takeMatching finds no element, so later field reads answer
// false and running list loops come to their end.
void XmlDecoder::setFailed()
{
    m_failed = true;
}

// Each call makes a new level with all children untaken, and puts its position on the path.
// Positions are stored instead of pointers because appending to m_levels may move the levels
// already there.
void XmlDecoder::enter(const QDomElement& element)
{
    Level level;
    level.element = element;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        level.children.append(child);
        level.taken.append(false);
    }
    m_levels.append(level);
    m_path.append(int(m_levels.size()) - 1);
}

// Only the path gets shorter; the level stays in m_levels for unreadElements. The root is never
// removed, so a surplus call does no harm to later reads.
void XmlDecoder::leave()
{
    if (m_path.size() > 1)
        m_path.removeLast();
}

QDomElement XmlDecoder::take(const QString& name)
{
    if (m_namespaces.isEmpty())
        return takeMatching(name, nullptr);
    const QString top = m_namespaces.last();
    return takeMatching(name, &top);
}

// All choosing of elements goes through here, in document order. With two "Int32" children, the
// first call returns the first, the second call the second, and the third a null element. Children
// that do not match are passed over and stay available for a later read.
QDomElement XmlDecoder::takeMatching(const QString& name, const QString* namespaceUri)
{
    if (m_failed || m_path.isEmpty())
        return QDomElement();
    Level& level = m_levels[m_path.last()];
    for (int i = 0; i < level.children.size(); ++i) {
        if (level.taken.at(i))
            continue;
        const QDomElement& child = level.children.at(i);
        if (!name.isEmpty() && localNameOf(child) != name)
            continue;
        if (namespaceUri && !inNamespace(child, *namespaceUri))
            continue;
        // The mark is what lets the loops over list items advance; without it the same item would
        // be found again and again.
        level.taken[i] = true;
        return child;
    }
    return QDomElement();
}

// With the table {0, 3} document index 1 gives process index 3, while index 2 is traced and
// refused. Without a table the index is kept and has only to fit 16 bits. The result may be used
// only when the answer is true.
bool XmlDecoder::mapNamespace(int documentIndex, quint16& processIndex) const
{
    if (m_namespaceTable.isEmpty()) {
        processIndex = quint16(documentIndex);
        return documentIndex >= 0 && documentIndex <= 0xffff;
    }
    if (documentIndex < 0 || documentIndex >= m_namespaceTable.size()) {
        tracePrintLine(QStringLiteral("Reading invalid namespace index"), 1);
        return false;
    }
    processIndex = m_namespaceTable.at(documentIndex);
    return true;
}

// Works in the Types namespace whatever is on the namespace stack. The braces of the initialiser
// guarantee evaluation from left to right, so the children are taken in the order of the names and
// the results line up with the caller's structured binding.
template<typename... Names>
auto XmlDecoder::takeTypesChildren(const QDomElement& element, const Names&... names)
{
    enter(element);
    const QString types = typesNamespace();
    std::array<QDomElement, sizeof...(Names)> children {takeMatching(names, &types)...};
    leave();
    return children;
}

// ---- one element --------------------------------------------------------------

// The kinds written as text; those of fixed child elements are specialised
// below.
template<typename T>
bool XmlDecoder::readItem(const QDomElement& element, T& value)
{
    const QString text = element.text();
    // The order of the tests matters: bool would otherwise fall to parseUnsigned, which refuses
    // "true", and is_signed_v also holds for double and float, which parseSigned could not read.
    if constexpr (std::is_same_v<T, QString>) {
        value = text;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        return parseBoolean(text, value);
    } else if constexpr (std::is_same_v<T, double>) {
        return parseDouble(text, value);
    } else if constexpr (std::is_same_v<T, float>) {
        return parseFloat(text, value);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return parseByteString(text, value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return parseDateTime(text, value);
    } else if constexpr (std::is_signed_v<T>) {
        return parseSigned(text, value);
    } else {
        return parseUnsigned(text, value);
    }
}

// Reads "i=85", "ns=1;i=85" and "nsu=<uri>;i=85". A missing or empty Identifier is a null id and
// counts as read, whereas a text that cannot be parsed answers false.
template<>
bool XmlDecoder::readItem(const QDomElement& element, UaNodeId& value)
{
    const auto [identifier] = takeTypesChildren(element, QStringLiteral("Identifier"));
    QString text = identifier.isNull() ? QString() : identifier.text().trimmed();
    if (text.isEmpty()) {
        value = UaNodeId();
        return true;
    }
    int documentIndex = 0;
    if (text.startsWith(QLatin1String("ns="))) {
        const int semicolon = text.indexOf(QLatin1Char(';'));
        bool ok = false;
        // For "ns=2;s=Pump" the semicolon is at 4, so one character from position 3 gives the
        // index 2, and "s=Pump" remains. Without a semicolon ok stays false and the text is
        // refused.
        documentIndex = semicolon < 0 ? -1 : text.mid(3, semicolon - 3).toInt(&ok);
        if (!ok)
            return false;
        text = text.mid(semicolon + 1);
    } else if (text.startsWith(QLatin1String("nsu="))) {
        const int semicolon = text.indexOf(QLatin1Char(';'));
        if (semicolon < 0)
            return false;
        // The URI leads straight to an index of the process, so this branch returns without
        // mapNamespace; mapping the index again would give a wrong namespace.
        const int index = namespaceIndex(text.mid(4, semicolon - 4));
        if (index < 0)
            return false;
        const QString rest = text.mid(semicolon + 1);
        const UaNodeId id = UaNodeId::fromString(rest);
        if (id.isNull() && rest != QLatin1String("i=0"))
            return false;
        value = withNamespace(id, quint16(index));
        return true;
    }
    // fromString answers a null id both for bad text and for the genuine null id, so the text
    // itself has to tell the two apart.
    const UaNodeId id = UaNodeId::fromString(text);
    if (id.isNull() && text != QLatin1String("i=0"))
        return false;
    // An id without a prefix has document index 0 and goes through the table as well, so it ends
    // up in the namespace of the table's first entry.
    quint16 ns = 0;
    if (!mapNamespace(documentIndex, ns))
        return false;
    value = withNamespace(id, ns);
    return true;
}

// A missing NamespaceIndex counts as 0 and is mapped like a written one; a missing Name gives an
// empty name. Only an index that does not parse or map makes the read fail.
template<>
bool XmlDecoder::readItem(const QDomElement& element, UaQualifiedName& value)
{
    const auto [index, name] = takeTypesChildren(element, QStringLiteral("NamespaceIndex"), QStringLiteral("Name"));
    quint16 documentIndex = 0;
    if (!index.isNull() && !parseUnsigned(index.text(), documentIndex))
        return false;
    quint16 ns = 0;
    if (!mapNamespace(documentIndex, ns))
        return false;
    value = UaQualifiedName(name.isNull() ? QString() : name.text(), ns);
    return true;
}

// Both children are optional, so this read always succeeds; an absent one gives an empty string.
template<>
bool XmlDecoder::readItem(const QDomElement& element, UaLocalizedText& value)
{
    const auto [locale, text] = takeTypesChildren(element, QStringLiteral("Locale"), QStringLiteral("Text"));
    value = UaLocalizedText(text.isNull() ? QString() : text.text(), locale.isNull() ? QString() : locale.text());
    return true;
}

// Takes the text from the String child or, when there is none, from the element itself. QUuid
// reports bad text as the null GUID, so a null result is accepted only when the text spells it
// out.
template<>
bool XmlDecoder::readItem(const QDomElement& element, QUuid& value)
{
    const auto [string] = takeTypesChildren(element, QStringLiteral("String"));
    const QString text = (string.isNull() ? element.text() : string.text()).trimmed();
    const QUuid guid = QUuid::fromString(text);
    if (guid.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return false;
    value = guid;
    return true;
}

// Without a Code child the number stays 0, and the read succeeds.
template<>
bool XmlDecoder::readItem(const QDomElement& element, UaStatusCode& value)
{
    const auto [code] = takeTypesChildren(element, QStringLiteral("Code"));
    quint32 number = 0;
    if (!code.isNull() && !parseUnsigned(code.text(), number))
        return false;
    value = UaStatusCode(number);
    return true;
}

// TypeId is required, Body is not: an element with a type alone gives an object without a body.
// The type id is read as a nested element, so its namespace is mapped like that of any other
// NodeId.
template<>
bool XmlDecoder::readItem(const QDomElement& element, UaExtensionObject& value)
{
    const auto [typeElement, body] = takeTypesChildren(element, QStringLiteral("TypeId"), QStringLiteral("Body"));
    UaNodeId typeId;
    if (typeElement.isNull() || !readItem(typeElement, typeId))
        return false;
    UaExtensionObject object;
    object.setTypeId(typeId);
    const QDomElement content = body.firstChildElement();
    if (!content.isNull()) {
        QByteArray bytes;
        // A ByteString that decodes is stored as bytes. Any other content is kept as XML,
        // including a ByteString whose text is not valid Base64.
        if (localNameOf(content) == QLatin1String("ByteString") && inNamespace(content, typesNamespace())
            && parseByteString(content.text(), bytes))
            object.setByteStringBody(bytes);
        else
            object.setXmlBody(content);
    }
    value = object;
    return true;
}

// ---- fields ------------------------------------------------------------------

template<typename T>
bool XmlDecoder::read(const QString& name, T& value)
{
    // The element is taken before its content is looked at. If the content does not parse, the
    // element stays taken, and another read of the same name moves on to the next one.
    const QDomElement element = take(name);
    if (element.isNull())
        return false;
    if constexpr (std::is_same_v<T, QVariant>) {
        return true; // nothing in a NodeSet is read as a variant
    } else if constexpr (std::is_same_v<T, QDomNode>) {
        // The value is the first element inside the field, not the field's own element; a field
        // without child elements gives a null node.
        value = element.firstChildElement();
        return true;
    } else if constexpr (std::is_same_v<T, IEncodeable*> || std::is_same_v<T, UaGenericValue>
                         || std::is_same_v<T, UaUnion>) {
        // Values that read their own fields, inside the element.
        enter(element);
        // A null pointer skips the decoding, yet the field still counts as read. Its children then
        // show up in unreadElements, since the element was entered.
        if constexpr (std::is_same_v<T, IEncodeable*>) {
            if (value)
                value->decode(this);
        } else {
            value.decode(this);
        }
        leave();
        // decode hands back no result here; a nested value reports trouble through setFailed, so
        // the flag is the answer.
        return !m_failed;
    } else {
        return readItem(element, value);
    }
}

bool XmlDecoder::readEnumeration(const QString& name, qint32& value, const UaNodeId& /*dataTypeId*/)
{
    const QDomElement element = take(name);
    return !element.isNull() && parseEnumeration(element.text(), value);
}

// ---- lists -------------------------------------------------------------------

template<typename T, typename ReadOne>
bool XmlDecoder::readList(const QString& name, const QString& itemName, QList<T>& values, ReadOne readOne)
{
    const QDomElement list = take(name);
    if (list.isNull())
        return false;
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>)
        values.clear();
    enter(list);
    const QString types = typesNamespace();
    // An empty item name lifts the namespace condition too, because items named after their own
    // type live in that type's namespace.
    const QString* itemNamespace = itemName.isEmpty() ? nullptr : &types;
    bool ok = true;
    // For the items "1", "x", "2" of an Int32 list, the list ends up with 1 alone and the answer
    // is false. Children of another name do not stop the loop; they are passed over and stay
    // unread.
    for (QDomElement item = takeMatching(itemName, itemNamespace); !item.isNull();
         item = takeMatching(itemName, itemNamespace)) {
        T value {};
        if (!readOne(item, value)) {
            ok = false;
            break;
        }
        values.append(value);
    }
    leave();
    return ok && !m_failed;
}

template<typename T>
bool XmlDecoder::readArray(const QString& name, QList<T>& values)
{
    if constexpr (std::is_same_v<T, QDomNode>) {
        // The elements themselves, of any name.
        return readList(name, QString(), values, [](const QDomElement& item, QDomNode& value) {
            value = item;
            return true;
        });
    } else {
        return readList(name, NodeSetNames::builtInTypeName<T>(), values,
                        [this](const QDomElement& item, T& value) { return readItem(item, value); });
    }
}

// The caller's list decides how many items are read. With three objects and two items, the first
// two objects are filled and the answer is false; with more items than objects, the rest stay
// unread. A null object uses up its item all the same.
template<>
bool XmlDecoder::readArray(const QString& name, QList<IEncodeable*>& objects)
{
    // The elements' classes are not stored: each given object reads the
    // next item.
    const QDomElement list = take(name);
    if (list.isNull())
        return false;
    enter(list);
    bool ok = true;
    for (IEncodeable* object : objects) {
        const QDomElement item = takeMatching(QString(), nullptr);
        if (item.isNull()) {
            ok = false;
            break;
        }
        enter(item);
        if (object)
            object->decode(this);
        leave();
    }
    leave();
    return ok && !m_failed;
}

bool XmlDecoder::readEnumerationArray(const QString& name, QList<qint32>& values, const UaNodeId& /*dataTypeId*/)
{
    return readList(name, QString(), values,
                    [](const QDomElement& item, qint32& value) { return parseEnumeration(item.text(), value); });
}

// The lambda always answers true, because a failure inside decode sets m_failed. The loop then
// finds no further item and readList answers false, although the item that failed has already been
// appended.
template<typename T>
bool XmlDecoder::readStructureArray(const QString& name, QList<T>& values, const UaNodeId& dataTypeId)
{
    return readList(name, QString(), values, [&](const QDomElement& item, T& value) {
        value.setDataTypeId(dataTypeId);
        enter(item);
        value.decode(this);
        leave();
        return true;
    });
}

// The one place where FormDecoder is instantiated for this class. It has to come after the
// templates and their specialisations above, which it uses; other units rely on the extern
// declaration in the header.
template class FormDecoder<XmlDecoder>;

// Fills only hooks that are still empty, so a factory or function installed earlier stays in
// place. The factory sets the namespace table before it hands the decoder over, so that the first
// id read is already mapped.
void installXmlBodyDecoder()
{
    if (!xmlBodyDecoderFactory()) {
        setXmlBodyDecoderFactory([](const QDomElement& element, const QList<quint16>& namespaceTable) {
            auto* decoder = new XmlDecoder(element);
            decoder->setNamespaceTable(namespaceTable);
            return std::unique_ptr<AbstractDecoder>(decoder);
        });
    }
    GenericValueHooks& hooks = genericValueHooks();
    if (!hooks.unreadElements) {
        hooks.unreadElements = [](const AbstractDecoder* decoder) {
            // The hook may be called with a decoder of another form, for which the list is empty.
            const auto* xml = dynamic_cast<const XmlDecoder*>(decoder);
            return xml ? xml->unreadElements() : QStringList();
        };
    }
}
