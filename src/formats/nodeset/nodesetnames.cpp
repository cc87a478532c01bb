#include "formats/nodeset/nodesetnames.h"

#include "core/values/namespacetable.h"
#include "formats/nodeset/nodesetserializer.h"
#include "formats/nodeset/xmlschemas.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QDomNamedNodeMap>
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

QString expandedName(const QDomNode& node)
{
    const QString local = node.localName().isEmpty() ? node.nodeName() : node.localName();
    return QLatin1Char('{') + node.namespaceURI() + QLatin1Char('}') + local;
}

void appendCanonical(QString& out, const QDomNode& node)
{
    if (node.isText() || node.isCDATASection()) {
        appendCanonicalText(out, node.nodeValue());
        return;
    }
    if (!node.isElement())
        return;
    QStringList attributes;
    const QDomNamedNodeMap map = node.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomNode attribute = map.item(i);
        const QString name = attribute.nodeName();
        if (name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:")))
            continue;
        QString text = expandedName(attribute) + QLatin1String("=\"");
        appendCanonicalText(text, attribute.nodeValue());
        attributes.append(text + QLatin1Char('"'));
    }
    attributes.sort();
    out += QLatin1Char('<') + expandedName(node);
    for (const QString& attribute : attributes)
        out += QLatin1Char(' ') + attribute;
    out += QLatin1Char('>');
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        appendCanonical(out, child);
    out += QLatin1String("</>");
}

} // namespace

QString modelHash(const QDomDocument& parsedDocument)
{
    QString text;
    appendCanonical(text, parsedDocument.documentElement());
    QByteArray bytes = text.toUtf8();
    bytes.append(hashConstant, int(sizeof(hashConstant) - 1));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toBase64());
}

QString modelHashOfBuiltDocument(const QDomDocument& document)
{
    QDomDocument parsed;
    parsed.setContent(serializeNodeSetDocument(document, 1), true);
    return modelHash(parsed);
}
