/*
 * Supplies the names, character checks and URI encoding that NodeSet XML needs, and computes the
 * model hash: an MD5 digest over a canonical text in which prefixes, attribute order and
 * white-space-only text do not count. That text is made either by walking a DOM tree with a
 * namespace scope or in one pass over recorded parse events. Both routes share the helpers that
 * write attributes and start tags, but a change to the text's form must reach both.
 */
#include "formats/nodeset/nodesetnames.h"

#include "core/model/rodidinode.h"
#include "core/values/daabstractencoding.h"
#include "core/values/namespacetable.h"
#include "formats/nodeset/nodesetevents.h"
#include "formats/nodeset/xmlschemas.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QHash>
#include <QStringList>
#include <QUrl>

namespace {

// Mixed into the digest; the reader appends the same bytes.
const char hashConstant[] = "qv-nodeset-2026";
// sizeof counts the terminating zero, so 16 means 15 characters; the digest takes sizeof - 1 bytes
// and leaves the zero out.
static_assert(sizeof(hashConstant) == 16, "the hash constant has 15 characters");

} // namespace

namespace NodeSetNames {

QString uaNodeSetNamespace()
{
    return uaNodeSetNamespaceUri();
}

QString typesNamespace()
{
    return typesSchemaNamespace(0);
}

QString xsiNamespace()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}

QString xsdNamespace()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema");
}

QString vendorNamespace()
{
    return vendorExtensionNamespaceUri();
}

QString nodeElementName(int nodeClass)
{
    switch (nodeClass) {
    case 1: return QStringLiteral("UAObject");
    case 2: return QStringLiteral("UAVariable");
    case 4: return QStringLiteral("UAMethod");
    case 8: return QStringLiteral("UAObjectType");
    case 16: return QStringLiteral("UAVariableType");
    case 32: return QStringLiteral("UAReferenceType");
    case 64: return QStringLiteral("UADataType");
    case 128: return QStringLiteral("UAView");
    default: return QString();
    }
}

// Inverts nodeElementName by trying the bits in turn: "UAMethod" fails at 1 and 2 and returns 4.
// An unknown name, or one with a prefix, gives 0.
int nodeClassOfElement(const QString& localName)
{
    for (int nodeClass = 1; nodeClass <= 128; nodeClass <<= 1) {
        if (nodeElementName(nodeClass) == localName)
            return nodeClass;
    }
    return 0;
}

} // namespace NodeSetNames

namespace {

// The start characters of an XML 1.0 name without the colon, so a name that passes can serve as a
// local part.
bool isNameStart(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameCharacter(char32_t c)
{
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

} // namespace

// Tests code points, not UTF-16 units: the pair D835 DC00 is checked as 0x1D400 and accepted. A
// lone surrogate or an empty name fails; "2nd" is refused for its first digit, while "n2" passes.
bool isXmlName(QStringView name)
{
    if (name.isEmpty())
        return false;
    bool first = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        else if (QChar::isSurrogate(c))
            return false;
        if (first ? !isNameStart(c) : !isNameCharacter(c))
            return false;
        first = false;
    }
    return true;
}

// Returns the offending UTF-16 unit, or -1 if there is none. A zero character yields 0, so callers
// must compare with -1. Valid surrogate pairs are stepped over; a lone half is reported.
int firstNonXmlCharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0xE000 && c <= 0xFFFD))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        return int(c);
    }
    return -1;
}

// Either pointer may be null. The first valid XML name wins: with a definition named "3DPoint" and
// a browse name "Point", the leading digit rules out the former and "Point" is returned. A null
// string means that none fits.
QString xmlTypeName(const DaAbstractEncoding* definition, const RoDidiNode* dataType)
{
    // Symbolic names that nobody set are made from the name; the node's
    // (read from the file's SymbolicName) is asked before the definition's.
    QStringList candidates;
    if (definition)
        candidates << definition->name().name();
    if (dataType)
        candidates << dataType->browseName().name() << dataType->symbolicName();
    if (definition)
        candidates << definition->symbolicName();
    for (const QString& candidate : std::as_const(candidates)) {
        if (isXmlName(candidate))
            return candidate;
    }
    return QString();
}

QString encodedNamespaceUri(quint16 namespaceIndex)
{
    return encodedNamespaceUriText(namespaceUri(namespaceIndex));
}

// Colons and slashes stay readable while other reserved characters are escaped: "urn:my types"
// becomes "urn:my%20types". A percent sign turns into %25, so decodedNamespaceUri gets the exact
// URI back.
QString encodedNamespaceUriText(const QString& uri)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(uri, QByteArrayLiteral(":/")));
}

QString decodedNamespaceUri(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// Used for text and attribute values alike. With the delimiters escaped, content cannot pass for
// markup, so the text "<a>" and an element a hash differently.
void appendCanonicalText(QString& out, QStringView text)
{
    appendWithEscapes(out, text, [](char16_t c) {
        switch (c) {
        case '&': return QLatin1String("&amp;");
        case '<': return QLatin1String("&lt;");
        case '>': return QLatin1String("&gt;");
        case '"': return QLatin1String("&quot;");
        default: return QLatin1String();
        }
    });
}

namespace {

using Scope = CanonicalScope;

QString localPart(const QString& qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

QString prefixPart(const QString& qualifiedName)
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : qualifiedName.left(colon);
}

// The canonical text goes into the digest piece by piece: a whole large
// document's text would be held twice (UTF-16 and UTF-8) only to be hashed.
// Without a digest it collects the UTF-8 text instead.
struct CanonicalDigest
{
    QString text;
    QCryptographicHash* md5 = nullptr;
    QByteArray* bytes = nullptr;
    // Set to true by namespaceOf when a prefix is not in the scope; it is not reset here, so the
    // caller must clear it first.
    bool* outsideScope = nullptr;

    // Passes the text on once it has 65536 UTF-16 units, or at any size when `all` is set. A high
    // surrogate at the end waits for its other half in the next call. With neither sink set the
    // text is dropped.
    void spill(bool all)
    {
        if (!all && text.size() < 65536)
            return;
        qsizetype size = text.size();
        // A surrogate pair is converted whole.
        if (!all && size > 0 && text.at(size - 1).isHighSurrogate())
            --size;
        const QByteArray piece = QStringView(text).left(size).toUtf8();
        if (md5)
            md5->addData(piece);
        else if (bytes)
            bytes->append(piece);
        text.remove(0, size);
    }
};

// A parsed node knows its namespace; a node built with plain names takes it
// from the "xmlns" attributes around it.
QString namespaceOf(const QDomNode& node, const QString& name, const Scope& scope, bool attribute, bool* outsideScope)
{
    const QString uri = node.namespaceURI();
    // An unprefixed attribute is in no namespace, since XML's default namespace applies to
    // elements; it must not fall through to the scope look-up.
    if (!uri.isEmpty() || (attribute && !name.contains(QLatin1Char(':'))))
        return uri;
    const QString prefix = prefixPart(name);
    if (outsideScope && !scope.contains(prefix))
        *outsideScope = true;
    return scope.value(prefix);
}

// The canonical text of an attribute: {namespace}name="value".
QString canonicalAttribute(QStringView uri, QStringView local, QStringView value)
{
    QString text;
    text.reserve(uri.size() + local.size() + value.size() + 5);
    text += QLatin1Char('{');
    text += uri;
    text += QLatin1Char('}');
    text += local;
    text += QLatin1String("=\"");
    appendCanonicalText(text, value);
    text += QLatin1Char('"');
    return text;
}

// <{namespace}name a b ...> with the attributes in sorted order (their order
// in a start tag is the library's, and differs from process to process).
void appendCanonicalTag(QString& out, QStringView uri, QStringView local, QStringList& attributes)
{
    attributes.sort();
    out += QLatin1String("<{");
    out += uri;
    out += QLatin1Char('}');
    out += local;
    for (const QString& attribute : std::as_const(attributes)) {
        out += QLatin1Char(' ');
        out += attribute;
    }
    out += QLatin1Char('>');
}

} // namespace

QList<QDomAttr> attributeItems(const QDomNode& element)
{
    const QDomNamedNodeMap map = element.attributes();
    const int count = map.count();
    QList<QDomAttr> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(map.item(i).toAttr());
    return items;
}

void appendCanonicalStartTag(QString& out, const QDomNode& node, const QList<QDomAttr>& items, CanonicalScope& scope,
                             bool* outsideScope)
{
    // Declarations are collected in a pass of their own, because an attribute may come before the
    // declaration of its prefix in the list.
    for (const QDomAttr& attribute : items) {
        const QString name = attribute.nodeName();
        if (name == QLatin1String("xmlns"))
            scope.insert(QString(), attribute.nodeValue());
        else if (name.startsWith(QLatin1String("xmlns:")))
            scope.insert(name.mid(6), attribute.nodeValue());
    }
    // A parsed node can carry its namespace without an "xmlns" attribute in the list; noting it
    // here lets descendants with plain names inherit it.
    if (!node.namespaceURI().isEmpty())
        scope.insert(node.prefix(), node.namespaceURI());
    QStringList attributes;
    attributes.reserve(items.size());
    for (const QDomAttr& attribute : items) {
        const QString name = attribute.nodeName();
        // Declarations are not hashed: names carry their resolved namespace, so moving a
        // declaration or renaming a prefix leaves the text unchanged.
        if (name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:")))
            continue;
        attributes.append(canonicalAttribute(namespaceOf(attribute, name, scope, true, outsideScope), localPart(name),
                                             attribute.nodeValue()));
    }
    const QString name = node.nodeName();
    appendCanonicalTag(out, namespaceOf(node, name, scope, false, outsideScope), localPart(name), attributes);
}

namespace {

// The start of an element; scope gets its declarations.
void openCanonical(CanonicalDigest& digest, const QDomNode& node, Scope& scope)
{
    appendCanonicalStartTag(digest.text, node, attributeItems(node), scope, digest.outsideScope);
    digest.spill(false);
}

// The scope comes by value: what this element declares reaches its descendants through the copies,
// but not its siblings. Comments and processing instructions add nothing.
void appendCanonical(CanonicalDigest& digest, const QDomNode& node, Scope scope)
{
    if (node.isText() || node.isCDATASection()) {
        // A parser drops texts of white space only; so does the hash.
        if (!node.nodeValue().trimmed().isEmpty())
            appendCanonicalText(digest.text, node.nodeValue());
        return;
    }
    if (!node.isElement())
        return;
    openCanonical(digest, node, scope);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        appendCanonical(digest, child, scope);
    digest.text += QLatin1String("</>");
}

// Hashes the root's tag, its children before the first kept entry, then the entries in list order.
// From that entry on the tree's child list is no longer followed, so the entries must cover the
// later children too. If no entry keeps its element, the children still in the tree come first and
// the prepared bytes follow.
QString hashOfCanonicalText(const QDomDocument& document, const QList<DetachedElement>& detached)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    CanonicalDigest digest;
    digest.md5 = &md5;
    const QDomElement root = document.documentElement();
    Scope scope;
    openCanonical(digest, root, scope);
    QDomElement firstKept;
    for (const DetachedElement& entry : detached) {
        if (!entry.element.isNull()) {
            firstKept = entry.element;
            break;
        }
    }
    for (QDomNode child = root.firstChild(); !child.isNull() && child != firstKept; child = child.nextSibling())
        appendCanonical(digest, child, scope);
    for (const DetachedElement& entry : detached) {
        if (!entry.element.isNull()) {
            appendCanonical(digest, entry.element, scope);
        } else {
            // Text still waiting must enter the digest before these bytes, or the order would
            // change. They go in unaltered, so they must already be canonical text in UTF-8.
            digest.spill(true);
            md5.addData(entry.canonical);
        }
    }
    digest.text += QLatin1String("</>");
    digest.spill(true);
    md5.addData(QByteArrayView(hashConstant, qsizetype(sizeof(hashConstant) - 1)));
    return QString::fromLatin1(md5.result().toBase64());
}

} // namespace

QString modelHash(const QDomDocument& parsedDocument)
{
    return hashOfCanonicalText(parsedDocument, {});
}

// Builds the text straight from the events and has to match hashOfCanonicalText character by
// character. The exception is the "Hash" attribute of the first matching model-info element,
// skipped here because a hash cannot cover itself. The DOM route has no such skip, so the results
// agree if its tree lacks that attribute.
QString modelHash(const NodeSetEvents& events)
{
    const QString vendor = NodeSetNames::vendorNamespace();
    const QString extensions = NodeSetNames::extensionsElement();
    const QString modelInfo = NodeSetNames::modelInfoElement();
    QCryptographicHash md5(QCryptographicHash::Md5);
    CanonicalDigest digest;
    digest.md5 = &md5;
    // The namespace an element of no namespace is hashed in: the parsed
    // document's hash takes it from the nearest enclosing element that has
    // no prefix, as its scope holds it.
    QList<QStringView> defaults;
    QStringList attributes;
    // Where the "ua:ModelInfo" whose "Hash" is left out may stand: the first
    // element child of an element of the root's first "Extensions".
    int depth = 0;
    bool sectionSeen = false;
    bool inSection = false;
    bool awaitingFirstChild = false;
    bool infoFound = false;
    for (const NodeSetEvents::Event& event : events.events()) {
        switch (event.kind) {
        case NodeSetEvents::StartElement: {
            const NodeSetEvents::Name& name = events.name(event.name);
            ++depth;
            bool isInfo = false;
            // Depth 1 is the root, 2 the section, 3 an entry in it and 4 that entry's first
            // element child. sectionSeen stays set, so a second section of the same name is
            // ignored.
            if (depth == 2 && !sectionSeen && name.name == extensions) {
                sectionSeen = true;
                inSection = true;
            } else if (depth == 3 && inSection) {
                awaitingFirstChild = true;
            } else if (depth == 4 && awaitingFirstChild) {
                // Whatever element comes first uses up the chance, so a model-info element that is
                // a second child keeps its "Hash" in the text.
                awaitingFirstChild = false;
                isInfo = !infoFound && name.name == modelInfo && name.namespaceUri == vendor;
                infoFound = infoFound || isInfo;
            }
            const QStringView inherited = defaults.isEmpty() ? QStringView() : defaults.last();
            // A prefix makes the qualified name longer: "ua:ModelInfo" has 12 characters,
            // "ModelInfo" 9.
            const bool prefixed = name.qualifiedName.size() != name.name.size();
            // One entry per open element, popped at its end tag. The views point into the names
            // held by `events`, which stay unchanged during the pass.
            defaults.append(!name.namespaceUri.isEmpty() && !prefixed ? QStringView(name.namespaceUri) : inherited);

            attributes.clear();
            for (int i = event.first; i < event.first + event.count; ++i) {
                const NodeSetEvents::Attribute& attribute = events.attribute(i);
                const NodeSetEvents::Name& attributeName = events.name(attribute.name);
                if (isInfo && attributeName.qualifiedName == QLatin1String("Hash"))
                    continue;
                attributes.append(canonicalAttribute(attributeName.namespaceUri, attributeName.name, attribute.value));
            }
            appendCanonicalTag(digest.text, name.namespaceUri.isEmpty() ? inherited : QStringView(name.namespaceUri),
                               name.name, attributes);
            digest.spill(false);
            break;
        }
        case NodeSetEvents::EndElement:
            // `depth` still belongs to the element being closed, so these tests must come before
            // the decrement.
            if (depth == 2)
                inSection = false;
            else if (depth == 3)
                awaitingFirstChild = false;
            --depth;
            if (!defaults.isEmpty())
                defaults.removeLast();
            digest.text += QLatin1String("</>");
            break;
        case NodeSetEvents::Characters: {
            if (event.whitespace)
                break;
            const QStringView text = events.domText(event.first);
            if (!text.trimmed().isEmpty()) {
                appendCanonicalText(digest.text, text);
                digest.spill(false);
            }
            break;
        }
        }
    }
    digest.spill(true);
    // These closing steps repeat those of hashOfCanonicalText and must stay equal to them.
    md5.addData(QByteArrayView(hashConstant, qsizetype(sizeof(hashConstant) - 1)));
    return QString::fromLatin1(md5.result().toBase64());
}

QString modelHashOfBuiltDocument(const QDomDocument& document)
{
    // The same canonical text as of the parsed file, without parsing it:
    // names are resolved through the document's own "xmlns" attributes.
    return hashOfCanonicalText(document, {});
}

// For a document whose children have partly been turned into canonical bytes already; the result
// equals the hash of the whole tree if the entries follow its order.
QString modelHashOfBuiltDocument(const QDomDocument& document, const QList<DetachedElement>& detached)
{
    return hashOfCanonicalText(document, detached);
}

// Opens the root into a digest with no sink and keeps just the scope, which a child of the root
// needs to be written canonically apart from the rest.
CanonicalScope canonicalRootScope(const QDomElement& root)
{
    Scope scope;
    CanonicalDigest ignored;
    openCanonical(ignored, root, scope);
    return scope;
}
