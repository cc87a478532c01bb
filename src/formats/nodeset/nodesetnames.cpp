#include "formats/nodeset/nodesetnames.h"

#include "core/values/namespacetable.h"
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

int nodeClassOfElement(const QString& localName)
{
    for (int nodeClass = 1; nodeClass <= 128; nodeClass <<= 1) {
        if (nodeElementName(nodeClass) == localName)
            return nodeClass;
    }
    return 0;
}

} // namespace NodeSetNames

QString encodedNamespaceUri(quint16 namespaceIndex)
{
    return encodedNamespaceUriText(namespaceUri(namespaceIndex));
}

QString encodedNamespaceUriText(const QString& uri)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(uri, QByteArrayLiteral(":/")));
}

QString decodedNamespaceUri(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

namespace {

void appendCanonicalText(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c; break;
        }
    }
}

// Prefix -> namespace URI in scope ("" the default namespace).
using Scope = QHash<QString, QString>;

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

// A parsed node knows its namespace; a node built with plain names takes it
// from the "xmlns" attributes around it.
QString expandedName(const QDomNode& node, const Scope& scope, bool attribute)
{
    const QString name = node.nodeName();
    QString uri = node.namespaceURI();
    if (uri.isEmpty() && (!attribute || name.contains(QLatin1Char(':'))))
        uri = scope.value(prefixPart(name));
    return QLatin1Char('{') + uri + QLatin1Char('}') + localPart(name);
}

// The canonical text goes into the digest piece by piece: a whole large
// document's text would be held twice (UTF-16 and UTF-8) only to be hashed.
struct CanonicalDigest
{
    QString text;
    QCryptographicHash md5{QCryptographicHash::Md5};

    void spill(bool all)
    {
        if (!all && text.size() < 65536)
            return;
        qsizetype size = text.size();
        // A surrogate pair is converted whole.
        if (!all && size > 0 && text.at(size - 1).isHighSurrogate())
            --size;
        md5.addData(QStringView(text).left(size).toUtf8());
        text.remove(0, size);
    }
};

void appendCanonical(CanonicalDigest& digest, const QDomNode& node, Scope scope)
{
    QString& out = digest.text;
    if (node.isText() || node.isCDATASection()) {
        // A parser drops texts of white space only; so does the hash.
        if (!node.nodeValue().trimmed().isEmpty())
            appendCanonicalText(out, node.nodeValue());
        return;
    }
    if (!node.isElement())
        return;
    const QDomNamedNodeMap map = node.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomNode attribute = map.item(i);
        const QString name = attribute.nodeName();
        if (name == QLatin1String("xmlns"))
            scope.insert(QString(), attribute.nodeValue());
        else if (name.startsWith(QLatin1String("xmlns:")))
            scope.insert(name.mid(6), attribute.nodeValue());
    }
    if (!node.namespaceURI().isEmpty())
        scope.insert(node.prefix(), node.namespaceURI());
    QStringList attributes;
    for (int i = 0; i < map.count(); ++i) {
        const QDomNode attribute = map.item(i);
        const QString name = attribute.nodeName();
        if (name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:")))
            continue;
        QString text = expandedName(attribute, scope, true) + QLatin1String("=\"");
        appendCanonicalText(text, attribute.nodeValue());
        attributes.append(text + QLatin1Char('"'));
    }
    attributes.sort();
    out += QLatin1Char('<') + expandedName(node, scope, false);
    for (const QString& attribute : attributes)
        out += QLatin1Char(' ') + attribute;
    out += QLatin1Char('>');
    digest.spill(false);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        appendCanonical(digest, child, scope);
    out += QLatin1String("</>");
}

QString hashOfCanonicalText(const QDomDocument& document)
{
    CanonicalDigest digest;
    appendCanonical(digest, document.documentElement(), Scope());
    digest.spill(true);
    digest.md5.addData(QByteArrayView(hashConstant, qsizetype(sizeof(hashConstant) - 1)));
    return QString::fromLatin1(digest.md5.result().toBase64());
}

} // namespace

QString modelHash(const QDomDocument& parsedDocument)
{
    return hashOfCanonicalText(parsedDocument);
}

QString modelHashOfBuiltDocument(const QDomDocument& document)
{
    // The same canonical text as of the parsed file, without parsing it:
    // names are resolved through the document's own "xmlns" attributes.
    return hashOfCanonicalText(document);
}
