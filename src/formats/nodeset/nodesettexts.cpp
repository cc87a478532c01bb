/*
 * Turns values into the text forms and small DOM elements that a NodeSet document holds, and
 * copies XML fragments from one document into another. The text functions keep no state and return
 * their result. The element builders create through the document they are given, then either
 * append the result to a parent or return it unattached. Placing an extension fragment takes two
 * passes: a deep copy that keeps the namespaces, then a walk over that copy which rebuilds the
 * elements whose namespace is already in scope where they stand.
 */
#include "formats/nodeset/nodesettexts.h"

#include "core/model/nodeaccessinfo.h"
#include "core/values/ualocalizedtext.h"
#include "formats/nodeset/nodesetnames.h"

#include <QDomNamedNodeMap>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Ties a code to its bits. Writing and reading go through the same table, so the two directions
// cannot drift apart.
struct PermissionCode
{
    const char* code;
    quint32 bits;
};

// Single codes in the order they are written, then the combinations that
// only files of others use.
const PermissionCode permissionCodes[] = {
    {"AR", Permissions::AttributeReadable}, {"R", Permissions::Readable},
    {"W", Permissions::Writable},           {"B", Permissions::Browseable},
    {"HR", Permissions::HistoryReadable},   {"HI", Permissions::HistoryInsert},
    {"HM", Permissions::HistoryModify},     {"HD", Permissions::HistoryDelete},
    {"E", Permissions::Events},             {"X", Permissions::Execute},
    {"AW", Permissions::AttributeWritable}, {"OB", Permissions::Observation},
    {"OP", Permissions::Operation},         {"A", Permissions::All},
};
// Covers the entries from AR to AW. Writing stops there, as OB, OP and A would repeat what the
// single codes have said; a new single code therefore goes before OB and raises this count.
const int singleCodeCount = 11;

// Gives an empty string for a finite value, which the callers take as the sign to format the
// digits themselves. Qt would spell the special values "nan" and "inf".
QString specialNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString();
}

} // namespace

QString dateTimeText(const QDateTime& value)
{
    if (!value.isValid())
        return QStringLiteral("1900-01-01T00:00:00Z");
    // Converted before it is split, because the date can change too: 00:30 on 1 May at +02:00 is
    // 22:30 on 30 April in UTC.
    const QDateTime utc = value.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(), date.day(),
                                     time.hour(), time.minute(), time.second());
    // The padding keeps the fraction right: 5 ms gives ".005", while ".5" would read as half a
    // second.
    if (time.msec() != 0)
        text += QString::asprintf(".%03d", time.msec());
    text += QLatin1Char('Z');
    return text;
}

QString numberText(double value)
{
    const QString special = specialNumberText(value);
    if (!special.isEmpty())
        return special;
    // The digits of the shortest exact form, laid out as %g lays them out
    // (exponent form below 1e-4 and from the number of digits up).
    const QString shortest = QString::number(value, 'e', QLocale::FloatingPointShortest);
    // Without the exponent, whose digits must not raise the precision: 1234.5 gives "1.2345e+03",
    // so five digits and the result "1234.5"; 100 gives "1e+02", so one digit, and stays "1e+02".
    const QString mantissa = shortest.left(shortest.indexOf(QLatin1Char('e')));
    int digits = 0;
    // The mantissa may also hold a sign and a decimal point, which are no digits of precision.
    for (QChar c : mantissa)
        digits += c.isDigit() ? 1 : 0;
    return QString::number(value, 'g', qMax(digits, 1));
}

QString floatText(float value)
{
    // Must come before the search below: NaN equals nothing, not even itself, so no precision
    // would match.
    const QString special = specialNumberText(double(value));
    if (!special.isEmpty())
        return special;
    // The widened double has digits that the float never held; take the
    // fewest digits that read back to the same float.
    for (int precision = 1; precision < std::numeric_limits<float>::max_digits10; ++precision) {
        const QString text = QString::number(double(value), 'g', precision);
        // 0.1f widens to about 0.10000000149, yet "0.1" already narrows back to the same float, so
        // the search ends at one digit.
        if (float(text.toDouble()) == value)
            return text;
    }
    // Reached when eight digits were too few; max_digits10 digits are enough for every finite
    // float.
    return QString::number(double(value), 'g', std::numeric_limits<float>::max_digits10);
}

QString permissionsText(const Permissions& permissions)
{
    QStringList codes;
    for (int i = 0; i < singleCodeCount; ++i) {
        if (permissions.hasPermission(permissionCodes[i].bits))
            codes.append(QLatin1String(permissionCodes[i].code));
    }
    return codes.join(QLatin1Char(';'));
}

quint32 permissionsFromText(const QString& text, bool* ok)
{
    quint32 bits = 0;
    bool allKnown = true;
    // An empty text or a trailing ";" is no error. A part made of blanks only is kept here, trims
    // to nothing and counts as unknown.
    const QStringList codes = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& raw : codes) {
        const QString code = raw.trimmed();
        bool found = false;
        for (const PermissionCode& entry : permissionCodes) {
            if (code == QLatin1String(entry.code)) {
                // Combined by OR, so repeated codes and a combined code next to its single ones do
                // no harm.
                bits |= entry.bits;
                found = true;
                break;
            }
        }
        // One unknown code marks the whole text, but the other codes still count: "AR;ZZ;W"
        // returns the bits of AR and W with ok set to false.
        allKnown = allKnown && found;
    }
    if (ok)
        *ok = allKnown;
    return bits;
}

QString byteStringText(const QByteArray& bytes)
{
    // The lines of the files written so far: 81 characters, then 72 each.
    // Built by appending: inserting the breaks into the whole text moved the
    // rest of a dictionary's bytes once per line.
    const QByteArray base64 = bytes.toBase64();
    const QLatin1String lineBreak("\n        ");
    const qsizetype size = base64.size();
    QString text;
    // Room for at least as many breaks as will follow: 200 characters reserve 200 / 72 + 1 = 3
    // breaks and use two, after 81 and 153 characters.
    text.reserve(size + (size / 72 + 1) * lineBreak.size());
    qsizetype from = 0;
    qsizetype line = 81;
    while (true) {
        const qsizetype to = qMin(size, from + line);
        text += QLatin1String(base64.constData() + from, to - from);
        from = to;
        // Tested before a break is added, so none trails the last line: exactly 81 characters stay
        // on one line, and empty bytes give an empty text after one pass.
        if (from >= size)
            break;
        text += lineBreak;
        line = 72;
    }
    return text;
}

QString guidText(const QUuid& guid)
{
    return guid.toString(QUuid::WithoutBraces).toLower();
}

void appendLocalizedTextElement(QDomElement& parent, QDomDocument& document, const QString& elementName,
                                const UaLocalizedText& text)
{
    QDomElement element = document.createElement(elementName);
    if (!text.locale().isEmpty())
        element.setAttribute(QStringLiteral("Locale"), text.locale());
    element.appendChild(document.createTextNode(text.text()));
    parent.appendChild(element);
}

void appendDisplayName(QDomElement& parent, QDomDocument& document, const UaLocalizedText& text)
{
    appendLocalizedTextElement(parent, document, QStringLiteral("DisplayName"), text);
}

void appendDescription(QDomElement& parent, QDomDocument& document, const UaLocalizedText& text)
{
    appendLocalizedTextElement(parent, document, QStringLiteral("Description"), text);
}

void appendTextElement(QDomElement& parent, QDomDocument& document, const QString& elementName,
                       const QString& text)
{
    QDomElement element = document.createElement(elementName);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}

QDomElement createLocalizedTextValue(QDomDocument& document, const QString& elementName,
                                     const UaLocalizedText& text)
{
    // Here the locale is a child element, not an attribute. With neither locale nor text the
    // element comes back empty.
    QDomElement element = document.createElement(elementName);
    if (!text.locale().isEmpty())
        appendTextElement(element, document, QStringLiteral("uax:Locale"), text.locale());
    if (!text.text().isEmpty())
        appendTextElement(element, document, QStringLiteral("uax:Text"), text.text());
    return element;
}

void appendLocalizedTextValue(QDomElement& parent, QDomDocument& document, const QString& elementName,
                              const UaLocalizedText& text)
{
    parent.appendChild(createLocalizedTextValue(document, elementName, text));
}

QDomElement createGuidElement(QDomDocument& document, const QString& elementName, const QUuid& guid)
{
    QDomElement element = document.createElement(elementName);
    appendTextElement(element, document, QStringLiteral("uax:String"), guidText(guid));
    return element;
}

void appendByteStringElement(QDomElement& parent, QDomDocument& document, const QByteArray& bytes)
{
    appendTextElement(parent, document, QStringLiteral("uax:ByteString"), QString::fromLatin1(bytes.toBase64()));
}

namespace {

// The DOM gives only the local name of a node made with a namespace; a copy
// that dropped the prefix would no longer say which namespace it is in.
QString qualifiedName(const QDomNode& node)
{
    // The colon test keeps a prefix from being added twice: with the prefix "uax", both "String"
    // and "uax:String" give "uax:String".
    const QString name = node.isAttr() ? node.toAttr().name() : node.toElement().tagName();
    return node.prefix().isEmpty() || name.contains(QLatin1Char(':')) ? name
                                                                    : node.prefix() + QLatin1Char(':') + name;
}

void copyAttributes(QDomElement& copy, const QDomElement& element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        // Kept apart because setAttribute would copy the name and value but lose the namespace
        // URI.
        if (attribute.namespaceURI().isEmpty())
            copy.setAttribute(attribute.name(), attribute.value());
        else
            copy.setAttributeNS(attribute.namespaceURI(), qualifiedName(attribute), attribute.value());
    }
}

} // namespace

QDomNode deepCopyNode(QDomDocument& document, const QDomNode& source)
{
    // Fragments read from model files are held as documents of their own.
    if (source.isDocument())
        return deepCopyNode(document, source.toDocument().documentElement());
    if (source.isText())
        return document.createTextNode(source.nodeValue());
    if (source.isCDATASection())
        return document.createCDATASection(source.nodeValue());
    // Comments and processing instructions, among others, end here; the loop below leaves such
    // null nodes out of the parent's copy.
    if (!source.isElement())
        return QDomNode();
    const QDomElement element = source.toElement();
    const QString qualified = qualifiedName(element);
    // Without a URI the copy is made by createElement, so its localName() is null; Qt sets that
    // name only on nodes made with a namespace.
    QDomElement copy = element.namespaceURI().isEmpty() ? document.createElement(qualified)
                                                        : document.createElementNS(element.namespaceURI(), qualified);
    copyAttributes(copy, element);
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomNode childCopy = deepCopyNode(document, child);
        if (!childCopy.isNull())
            copy.appendChild(childCopy);
    }
    return copy;
}

QDomDocument keptFragmentsDocument()
{
    // Never deleted: fragments may outlive any static holder. Made with a
    // name, since a default document only gets its content when first used,
    // and then in the copy that uses it, not in the one kept here.
    static QDomDocument* document = new QDomDocument(QStringLiteral("fragments"));
    // Copies of a QDomDocument share one tree, so what a caller creates through the returned
    // handle belongs to the kept document.
    return *document;
}

QDomNode copyXmlNode(QDomDocument& document, const QDomNode& source, const QString& parentNamespaceUri)
{
    if (source.isText())
        return document.createTextNode(source.nodeValue());
    if (!source.isElement())
        return QDomNode();
    const QDomElement element = source.toElement();
    // Only an element without a prefix takes the default namespace in scope.
    const bool unprefixed = element.prefix().isEmpty();
    // Bare when the default namespace around it already says the same. In scope N1, an unprefixed
    // element of N2 is made with its URI, while an unprefixed child of N2 inside it is made bare.
    QDomElement copy = unprefixed && element.namespaceURI() == parentNamespaceUri
                           ? document.createElement(element.tagName())
                           : document.createElementNS(element.namespaceURI(), qualifiedName(element));
    copyAttributes(copy, element);
    const QString inScope = unprefixed ? element.namespaceURI() : parentNamespaceUri;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomNode childCopy = copyXmlNode(document, child, inScope);
        if (!childCopy.isNull())
            copy.appendChild(childCopy);
    }
    return copy;
}

namespace {

// Edits in place a tree that the document already owns. The answer is the node itself when it can
// stay, or a rebuilt one that the caller must put where the old one was.
QDomNode placeFragment(QDomDocument& document, QDomNode node, const QString& scope)
{
    // A DOM element's namespace is fixed when it is made, so the element has to be rebuilt.
    // copyXmlNode takes the whole subtree along, which ends the descent here.
    if (node.isElement() && node.toElement().namespaceURI() == scope)
        return copyXmlNode(document, node, scope);
    // A prefixed element leaves the default namespace as it was.
    const QString own = node.prefix().isEmpty() ? node.namespaceURI() : scope;
    // Listed before any change, since a replaced child leaves the sibling chain that this walk
    // follows.
    QList<QDomNode> children;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        children.append(child);
    for (const QDomNode& child : children) {
        // Comparing QDomNodes tests identity, so a child that was returned unchanged is left where
        // it is.
        const QDomNode placed = placeFragment(document, child, own);
        if (placed.isNull())
            node.removeChild(child);
        else if (placed != child)
            node.replaceChild(placed, child);
    }
    return node;
}

} // namespace

QDomNode cloneIntoNodeSetNamespace(QDomDocument& document, const QDomNode& node)
{
    // The deep copy has to come first: placeFragment changes the tree it is given, and the source
    // fragment must stay as it was.
    return placeFragment(document, deepCopyNode(document, node), NodeSetNames::uaNodeSetNamespace());
}
