/*
 * Turns a DOM document into XML text with a stable attribute order and layout, as QDom itself
 * keeps attributes in no fixed order. A Writer walks the tree recursively, passing prefix bindings
 * down by value and noting the first name or character XML cannot hold; its buffer stays in memory
 * or spills to a device. A NodeElementDetacher writes node elements early, with their canonical
 * text for the model hash, and takes them out of the document. The overloads with a detached list
 * put those finished texts back unchanged, so both steps need the same indent.
 */
#include "formats/nodeset/nodesetserializer.h"

#include "formats/nodeset/nodesetnames.h"

#include <QDomDocument>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// A name's position in this list is its rank, so moving an entry changes the attribute order of
// the output. rank() also returns a literal 4, the position of "xmlns" here: inserting or removing
// an entry before it would make numbered prefixes sort at the wrong place.
const QStringList& knownOrder()
{
    static const QStringList order{
        QStringLiteral("xmlns:uax"), QStringLiteral("xmlns:xsi"), QStringLiteral("xmlns:xsd"),
        QStringLiteral("xmlns:ua"), QStringLiteral("xmlns"),
        // Node attributes, in the order the writer sets them.
        QStringLiteral("NodeId"), QStringLiteral("BrowseName"), QStringLiteral("SymbolicName"),
        QStringLiteral("WriteMask"), QStringLiteral("UserWriteMask"), QStringLiteral("ParentNodeId"),
        QStringLiteral("IsAbstract"), QStringLiteral("EventNotifier"), QStringLiteral("DataType"),
        QStringLiteral("ValueRank"), QStringLiteral("ArrayDimensions"), QStringLiteral("AccessLevel"),
        QStringLiteral("UserAccessLevel"), QStringLiteral("MinimumSamplingInterval"),
        QStringLiteral("Historizing"), QStringLiteral("Executable"), QStringLiteral("UserExecutable"),
        QStringLiteral("MethodDeclarationId"), QStringLiteral("Symmetric"), QStringLiteral("ContainsNoLoops"),
        // References, aliases, models, definitions and their fields.
        QStringLiteral("ReferenceType"), QStringLiteral("IsForward"), QStringLiteral("Alias"),
        QStringLiteral("ModelUri"), QStringLiteral("Version"), QStringLiteral("PublicationDate"),
        QStringLiteral("Name"), QStringLiteral("IsUnion"), QStringLiteral("IsOptionSet"), QStringLiteral("Value"),
        QStringLiteral("IsOptional"), QStringLiteral("MaxStringLength"), QStringLiteral("Locale"),
        QStringLiteral("Tool"), QStringLiteral("Hash")};
    return order;
}

// The positions are put into a hash once, because the sort asks for two ranks in every comparison.
// "NodeId" gives 5, for instance, as five declarations precede it.
int rank(const QString& name)
{
    static const QHash<QString, int> ranks = [] {
        QHash<QString, int> map;
        const QStringList& order = knownOrder();
        for (int i = 0; i < order.size(); ++i)
            map.insert(order.at(i), i);
        return map;
    }();
    const auto it = ranks.constFind(name);
    if (it != ranks.constEnd())
        return it.value();
    // "xmlns:s1" ... after the fixed declarations, by number.
    if (name.startsWith(QLatin1String("xmlns:")))
        return 4;
    // Larger than any listed position, so unlisted names come last. They share this rank and are
    // put in order by their text in attributeBefore().
    return 1000;
}

bool attributeBefore(const QString& a, const QString& b)
{
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb;
    // Rank 4 is shared by "xmlns" and the prefixes not listed. Comparing numbers puts "xmlns:s2"
    // before "xmlns:s10", which text order would reverse; the digits begin at offset 7, right
    // after "xmlns:s".
    if (ra == 4 && a.startsWith(QLatin1String("xmlns:s")) && b.startsWith(QLatin1String("xmlns:s"))) {
        bool okA = false;
        bool okB = false;
        const int na = a.mid(7).toInt(&okA);
        const int nb = b.mid(7).toInt(&okB);
        if (okA && okB)
            return na < nb;
    }
    // Text order settles the remaining ties. It also puts "xmlns" before "xmlns:s1", because a
    // string sorts ahead of a longer one that begins with it.
    return a < b;
}

// A name with at most one prefix, each part an XML name.
bool isQualifiedXmlName(QStringView name)
{
    // The cut is at the first colon. A second one, as in "a:b:c", stays in the right part "b:c",
    // which isXmlName() refuses.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return isXmlName(name);
    return isXmlName(name.left(colon)) && isXmlName(name.mid(colon + 1));
}

// A parser turns a bare carriage return into a line feed, and tabs and line feeds in attribute
// values into spaces. Written as character references they survive reading back. In element text a
// tab or line feed is kept by the parser, so it can stay plain.
void appendEscaped(QString& out, const QString& text, bool attribute)
{
    appendWithEscapes(out, text, [attribute](char16_t c) {
        switch (c) {
        case '&': return QLatin1String("&amp;");
        case '<': return QLatin1String("&lt;");
        case '>': return QLatin1String("&gt;");
        case '\r': return QLatin1String("&#xd;");
        case '"': return attribute ? QLatin1String("&quot;") : QLatin1String();
        case '\n': return attribute ? QLatin1String("&#xa;") : QLatin1String();
        case '\t': return attribute ? QLatin1String("&#x9;") : QLatin1String();
        default: return QLatin1String();
        }
    });
}

// Prefix -> namespace URI bindings in scope ("" is the default namespace).
using Scope = QHash<QString, QString>;

// A plain copy of one attribute, so that declarations can be added and names changed for the
// output without touching the document.
struct Attribute
{
    QString name;
    QString value;
};

class Writer
{
public:
    explicit Writer(int indent, QIODevice* device = nullptr)
        : m_indent(indent)
        , m_device(device)
    {
        // A node element's text mostly fits: it need not grow in steps.
        m_out.reserve(4096);
    }

    // With a device the text goes out in pieces, so that a large document
    // is never held whole as text; false once a write failed.
    bool spill(bool all)
    {
        // The threshold counts UTF-16 units, not bytes. Without a device nothing is converted
        // here, and the whole text stays in m_out for the caller to fetch.
        if (!m_device || (!all && m_out.size() < 65536))
            return m_ok;
        qsizetype size = m_out.size();
        // A surrogate pair is converted whole.
        if (!all && size > 0 && m_out.at(size - 1).isHighSurrogate())
            --size;
        const QByteArray bytes = QStringView(m_out).left(size).toUtf8();
        if (m_ok && m_device->write(bytes) != bytes.size())
            m_ok = false;
        // The text is dropped even after a failed write, so the buffer does not keep growing. m_ok
        // stays false from then on, which stops further writes and lets finish() report the
        // failure at the end.
        m_out.remove(0, size);
        return m_ok;
    }

    // With canonicalScope (the declarations as the model hash sees them)
    // the element's canonical text goes to canonical() in the same pass.
    void element(const QDomElement& element, int level, Scope scope, const CanonicalScope* canonicalScope = nullptr)
    {
        // The scope parameter is a copy: declarations found or added here reach the children but
        // not the siblings. The element's own declarations are taken in first, so that declare()
        // below does not add one that is already there.
        QList<Attribute> attributes;
        const QList<QDomAttr> items = attributeItems(element);
        attributes.reserve(items.size());
        for (const QDomAttr& attribute : std::as_const(items)) {
            const QString name = attribute.name();
            if (name == QLatin1String("xmlns"))
                scope.insert(QString(), attribute.value());
            else if (name.startsWith(QLatin1String("xmlns:")))
                scope.insert(name.mid(6), attribute.value());
            attributes.append({name, attribute.value()});
        }
        // Adds a declaration for a namespace that the DOM node carries but no surrounding element
        // has bound. A prefix already bound to the same URI needs nothing. A prefix with no
        // binding at all raises the outside-scope flag, since the text made here would depend on
        // whether the root declares that prefix later.
        auto declare = [&](const QString& prefix, const QString& uri) {
            if (uri.isEmpty())
                return;
            if (m_outsideScope && !scope.contains(prefix))
                *m_outsideScope = true;
            if (scope.value(prefix) == uri)
                return;
            scope.insert(prefix, uri);
            attributes.append({prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix, uri});
        };
        // The element goes first, then its attributes. A binding added for the element is in scope
        // by the time the attributes are looked at, so a prefix they share with the same URI is
        // declared once.
        declare(element.prefix(), element.namespaceURI());
        for (const QDomAttr& attribute : std::as_const(items)) {
            if (!attribute.prefix().isEmpty() && attribute.prefix() != QLatin1String("xmlns"))
                declare(attribute.prefix(), attribute.namespaceURI());
        }
        // The canonical scope is kept apart from scope because the hash has its own view of the
        // declarations. The copy takes those of this element and is what the children get.
        CanonicalScope inner;
        if (canonicalScope) {
            inner = *canonicalScope;
            appendCanonicalStartTag(m_canonical, element, items, inner, m_outsideScope);
        }
        // Sorting comes before the prefixes are put back below, so a parsed attribute is ranked by
        // its local name: a prefixed "Hash" is found in the list as "Hash".
        std::sort(attributes.begin(), attributes.end(),
                  [](const Attribute& a, const Attribute& b) { return attributeBefore(a.name, b.name); });
        // Parsed attributes with a prefix keep it in their name.
        for (const QDomAttr& attribute : std::as_const(items)) {
            if (!attribute.prefix().isEmpty() && !attribute.name().contains(QLatin1Char(':'))) {
                for (Attribute& a : attributes) {
                    if (a.name == attribute.name())
                        a.name = attribute.prefix() + QLatin1Char(':') + attribute.name();
                }
            }
        }

        // Level 1 holds the root's children. The NodeId is remembered for problem reports from
        // anywhere below it, and becomes empty again at a child without one.
        if (level == 1)
            m_currentNode = element.attribute(QStringLiteral("NodeId"));
        indentTo(level);
        m_out += QLatin1Char('<');
        const QString tag = element.tagName().isEmpty() ? element.nodeName() : qualifiedName(element);
        checkName(tag);
        m_out += tag;
        for (const Attribute& attribute : attributes) {
            checkName(attribute.name);
            checkText(attribute.value);
            m_out += QLatin1Char(' ');
            m_out += attribute.name;
            m_out += QLatin1String("=\"");
            appendEscaped(m_out, attribute.value, true);
            m_out += QLatin1Char('"');
        }
        // Stops after the attributes, before the closing bracket, and leaves the scope for the
        // caller. The flag is cleared at once, so the next call writes its element in full.
        if (m_openOnly) {
            m_openOnly = false;
            m_openScope = scope;
            return;
        }

        // The children are looked through first because the layout depends on them: no content
        // gives a self-closing tag, text alone stays on one line, and child elements each start a
        // line. Text of white space counts as content here, while an empty text node does not.
        bool hasElements = false;
        bool hasText = false;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement())
                hasElements = true;
            else if ((child.isText() || child.isCDATASection()) && !child.nodeValue().isEmpty())
                hasText = true;
        }
        if (!hasElements && !hasText) {
            m_out += QLatin1String("/>");
            newline();
            if (canonicalScope)
                m_canonical += QLatin1String("</>");
            return;
        }
        m_out += QLatin1Char('>');
        // Nothing is added around the text, since a line break or indentation would become part of
        // the value.
        if (!hasElements) {
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isText() || child.isCDATASection()) {
                    const QString text = child.nodeValue();
                    checkText(text);
                    appendEscaped(m_out, text, false);
                    // A parser drops texts of white space only; so does the hash.
                    if (canonicalScope && !text.trimmed().isEmpty())
                        appendCanonicalText(m_canonical, text);
                }
            }
        } else {
            newline();
            // Beside child elements, texts of white space are taken as old indentation and left
            // out; other texts get a line of their own. Comments and other node kinds are not
            // written.
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
                if (child.isElement()) {
                    const QDomElement childElement = child.toElement();
                    // The rows replace the whole "References" child, so that a node with many
                    // references needs no DOM element for each. With an empty list the child is
                    // written like any other element.
                    if (level == 1 && m_references && !m_references->isEmpty()
                        && childElement.tagName() == QLatin1String("References"))
                        references(level + 1, canonicalScope ? &inner : nullptr);
                    else
                        this->element(childElement, level + 1, scope, canonicalScope ? &inner : nullptr);
                } else if ((child.isText() || child.isCDATASection()) && !child.nodeValue().trimmed().isEmpty()) {
                    const QString text = child.nodeValue();
                    indentTo(level + 1);
                    checkText(text);
                    appendEscaped(m_out, text, false);
                    newline();
                    if (canonicalScope)
                        appendCanonicalText(m_canonical, text);
                }
            }
            indentTo(level);
        }
        m_out += QLatin1String("</");
        m_out += qualifiedName(element);
        m_out += QLatin1Char('>');
        newline();
        if (canonicalScope)
            m_canonical += QLatin1String("</>");
        // The result can be ignored because m_ok keeps a failure. An element without content
        // returns earlier and leaves its text for an enclosing element to spill.
        spill(false);
    }

    QString& out() { return m_out; }
    QString& canonical() { return m_canonical; }
    // The rows that the node element's empty "References" child stands for.
    void setReferences(const QList<ReferenceRow>* rows) { m_references = rows; }
    void setOutsideScope(bool* flag) { m_outsideScope = flag; }
    // A problem met before this writer's text (in the root around it).
    void setProblem(const QString& problem) { m_problem = problem; }
    // The first thing met that no XML document can hold (a name that is none,
    // a character XML has no form for), with the NodeId text of the node
    // element it lies in; empty when the text is sound.
    const QString& problem() const { return m_problem; }
    const QString& problemNode() const { return m_problemNode; }

    // The root with detached children: its start tag, the children still in
    // it up to the first kept one, then the detached ones in order.
    void root(const QDomElement& root, const QList<DetachedElement>& detached)
    {
        // Writes the root's start tag without its closing bracket and yields the scope that the
        // children are written in.
        m_openOnly = true;
        element(root, 0, Scope());
        const Scope scope = m_openScope;
        m_out += QLatin1Char('>');
        newline();
        // A kept element is still a child of the root, but must be written at its place among the
        // detached ones. The loop over the root's children therefore stops at the first kept one,
        // or it would appear twice. If none was kept, this stays null and the loop runs to the
        // last child.
        QDomElement firstKept;
        for (const DetachedElement& entry : detached) {
            if (!entry.element.isNull()) {
                firstKept = entry.element;
                break;
            }
        }
        for (QDomNode child = root.firstChild(); !child.isNull() && child != firstKept; child = child.nextSibling()) {
            if (child.isElement())
                element(child.toElement(), 1, scope);
        }
        for (const DetachedElement& entry : detached) {
            if (!entry.element.isNull()) {
                element(entry.element, 1, scope);
                continue;
            }
            // The finished bytes go straight to the device, past m_out, so the buffer must be
            // emptied completely first to keep the order.
            spill(true);
            if (m_device) {
                if (m_ok && m_device->write(entry.text) != entry.text.size())
                    m_ok = false;
            } else {
                m_out += QString::fromUtf8(entry.text);
            }
        }
        indentTo(0);
        m_out += QLatin1String("</");
        m_out += qualifiedName(root);
        m_out += QLatin1Char('>');
        newline();
    }

    // The declarations in force inside the root.
    Scope rootScope(const QDomElement& root)
    {
        // The start tag is written just for its side effects: the scope, any problem found and the
        // outside-scope flag. Its text goes into an empty buffer that is thrown away, and the
        // earlier text is put back.
        QString saved;
        saved.swap(m_out);
        m_openOnly = true;
        element(root, 0, Scope());
        m_out.swap(saved);
        return m_openScope;
    }

private:
    // The same text as the References element with one Reference element
    // per row would give (attribute order, checks, canonical text). Its
    // element and attribute names are XML names: only the texts are checked.
    void references(int level, const CanonicalScope* canonicalScope)
    {
        static const QString list = QStringLiteral("References");
        static const QString item = QStringLiteral("Reference");
        QString canonicalList;
        QString canonicalItem;
        if (canonicalScope) {
            // Names without a prefix take the default namespace around them.
            if (m_outsideScope && !canonicalScope->contains(QString()))
                *m_outsideScope = true;
            // Canonical names carry the namespace URI in braces. Both names are made once, before
            // the loop, as they are the same for all rows.
            const QString uri = canonicalScope->value(QString());
            canonicalList = QLatin1Char('{') + uri + QLatin1Char('}') + list;
            canonicalItem = QLatin1Char('{') + uri + QLatin1Char('}') + item;
            m_canonical += QLatin1Char('<');
            m_canonical += canonicalList;
            m_canonical += QLatin1Char('>');
        }
        indentTo(level);
        m_out += QLatin1Char('<');
        m_out += list;
        m_out += QLatin1Char('>');
        newline();
        for (const ReferenceRow& row : *m_references) {
            indentTo(level + 1);
            m_out += QLatin1Char('<');
            m_out += item;
            checkText(row.type);
            m_out += QLatin1String(" ReferenceType=\"");
            appendEscaped(m_out, row.type, true);
            m_out += QLatin1Char('"');
            if (!row.forward)
                m_out += QLatin1String(" IsForward=\"false\"");
            // The canonical text sorts attributes by name, so "IsForward" precedes
            // "ReferenceType", the reverse of the file text above. The empty braces are there
            // because an attribute without a prefix belongs to no namespace, whatever the default
            // is.
            if (canonicalScope) {
                m_canonical += QLatin1Char('<');
                m_canonical += canonicalItem;
                if (!row.forward)
                    m_canonical += QLatin1String(" {}IsForward=\"false\"");
                m_canonical += QLatin1String(" {}ReferenceType=\"");
                appendCanonicalText(m_canonical, row.type);
                m_canonical += QLatin1String("\">");
                // White space alone is left out of the hash but still written to the file, just as
                // element() treats such a text.
                if (!row.target.trimmed().isEmpty())
                    appendCanonicalText(m_canonical, row.target);
                m_canonical += QLatin1String("</>");
            }
            if (row.target.isEmpty()) {
                m_out += QLatin1String("/>");
                newline();
                continue;
            }
            m_out += QLatin1Char('>');
            checkText(row.target);
            appendEscaped(m_out, row.target, false);
            m_out += QLatin1String("</");
            m_out += item;
            m_out += QLatin1Char('>');
            newline();
        }
        indentTo(level);
        m_out += QLatin1String("</");
        m_out += list;
        m_out += QLatin1Char('>');
        newline();
        if (canonicalScope)
            m_canonical += QLatin1String("</>");
    }

    // An element built with a name such as "ua:ModelInfo" already has its prefix in the tag name,
    // while a parsed one keeps the two apart. Testing for the colon avoids writing the prefix
    // twice.
    static QString qualifiedName(const QDomElement& element)
    {
        const QString name = element.tagName();
        if (element.prefix().isEmpty() || name.contains(QLatin1Char(':')))
            return name;
        return element.prefix() + QLatin1Char(':') + name;
    }

    // With an indent of 2, level 3 gets 6 spaces. An indent of 0 gives line breaks without spaces,
    // and a negative one gives neither, as newline() tests for zero or more.
    void indentTo(int level)
    {
        if (m_indent > 0)
            m_out.resize(m_out.size() + level * m_indent, QLatin1Char(' '));
    }

    void newline()
    {
        if (m_indent >= 0)
            m_out += QLatin1Char('\n');
    }

    void checkName(const QString& name)
    {
        // The first problem is kept and ends further checking. Names that passed are remembered,
        // since a document repeats a few names very often.
        if (!m_problem.isEmpty() || m_checkedNames.contains(name))
            return;
        if (!isQualifiedXmlName(name)) {
            m_problem = QStringLiteral("\"%1\" is not an XML name").arg(name);
            m_problemNode = m_currentNode;
            return;
        }
        m_checkedNames.insert(name);
    }
    void checkText(const QString& text)
    {
        if (!m_problem.isEmpty())
            return;
        const int bad = firstNonXmlCharacter(text);
        if (bad >= 0) {
            // The code point is shown with at least four digits: 11 becomes "U+000B".
            m_problem = QStringLiteral("the character U+%1 cannot be written in XML")
                            .arg(QString::number(bad, 16).toUpper().rightJustified(4, QLatin1Char('0')));
            m_problemNode = m_currentNode;
        }
    }

    int m_indent;
    // Borrowed, like the rows and the outside-scope flag: all three must outlive the writer's use
    // of them.
    QIODevice* m_device;
    QString m_problem;
    QString m_problemNode;
    QString m_currentNode;
    QSet<QString> m_checkedNames;
    bool m_ok = true;
    bool* m_outsideScope = nullptr;
    bool m_openOnly = false;
    Scope m_openScope;
    QString m_out;
    // Never spilled, so it grows with the element it is made for.
    QString m_canonical;
    const QList<ReferenceRow>* m_references = nullptr;
};

// Handles the nodes at the top of the document: processing instructions, which include the XML
// declaration, and the root. Other kinds found there are left out. With an empty detached list the
// root is written as an ordinary element.
void writeDocument(Writer& writer, const QDomDocument& document, int indent,
                   const QList<DetachedElement>& detached = {})
{
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isProcessingInstruction()) {
            const QDomProcessingInstruction instruction = node.toProcessingInstruction();
            writer.out() += QStringLiteral("<?%1 %2?>").arg(instruction.target(), instruction.data());
            if (indent >= 0)
                writer.out() += QLatin1Char('\n');
        } else if (node.isElement() && !detached.isEmpty() && node == document.documentElement()) {
            writer.root(node.toElement(), detached);
        } else if (node.isElement()) {
            writer.element(node.toElement(), 0, Scope());
        }
    }
}

} // namespace

QByteArray serializeNodeSetDocument(const QDomDocument& document, int indent)
{
    // No device is given, so the whole text is built in memory before it is converted.
    Writer writer(indent);
    writeDocument(writer, document, indent);
    return writer.out().toUtf8();
}

namespace {

// Sends what is left in the buffer, then judges the outcome. A problem in the content wins over a
// failed write. If only the write failed, the result is false and the problem text is left
// untouched, so a caller can tell the two apart.
bool finish(Writer& writer, QString* problem)
{
    const bool written = writer.spill(true);
    if (writer.problem().isEmpty())
        return written;
    if (problem)
        *problem = writer.problemNode().isEmpty()
            ? writer.problem()
            : QStringLiteral("%1 (in the element of node %2)").arg(writer.problem(), writer.problemNode());
    return false;
}

} // namespace

// The text is sent while the checks run, so after a false result the device may already hold part
// or all of the output.
bool serializeNodeSetDocument(const QDomDocument& document, int indent, QIODevice& device, QString* problem)
{
    Writer writer(indent, &device);
    writeDocument(writer, document, indent);
    return finish(writer, problem);
}

// Finished texts are copied without being checked again. A problem recorded in a detached entry is
// not looked at here, so the caller has to read that field itself.
bool serializeNodeSetDocument(const QDomDocument& document, int indent, const QList<DetachedElement>& detached,
                              QIODevice& device, QString* problem)
{
    Writer writer(indent, &device);
    writeDocument(writer, document, indent, detached);
    return finish(writer, problem);
}

QByteArray serializeNodeSetDocument(const QDomDocument& document, int indent, const QList<DetachedElement>& detached)
{
    Writer writer(indent);
    writeDocument(writer, document, indent, detached);
    return writer.out().toUtf8();
}

// The counterpart of Writer::references() for rows that must live in the document. Both have to
// give the same text, so a change to one needs the same change in the other.
void appendReferenceElements(QDomElement& list, const QList<ReferenceRow>& rows)
{
    QDomDocument document = list.ownerDocument();
    for (const ReferenceRow& row : rows) {
        QDomElement item = document.createElement(QStringLiteral("Reference"));
        item.setAttribute(QStringLiteral("ReferenceType"), row.type);
        if (!row.forward)
            item.setAttribute(QStringLiteral("IsForward"), QStringLiteral("false"));
        // An empty target gives an empty text node, which element() does not count as content: the
        // tag closes itself, as it does for a row.
        item.appendChild(document.createTextNode(row.target));
        list.appendChild(item);
    }
}

// The root's declarations are read once, here. Declarations added to the root afterwards are not
// seen, which is why detach() keeps an element that uses a prefix unknown at this point.
NodeElementDetacher::NodeElementDetacher(const QDomElement& root, int indent)
    : m_root(root)
    , m_indent(indent)
{
    Writer rootWriter(indent);
    rootWriter.setOutsideScope(&m_rootOutsideScope);
    m_scope = rootWriter.rootScope(root);
    m_problem = rootWriter.problem();
    m_canonicalScope = canonicalRootScope(root);
}

NodeElementDetacher::~NodeElementDetacher() = default;

DetachedElement NodeElementDetacher::detach(const QDomElement& element)
{
    DetachedElement detached;
    // Starts from the root's own state: if the root itself uses an undeclared prefix, every
    // element is kept in the document.
    bool outsideScope = m_rootOutsideScope;
    Writer writer(m_indent);
    writer.setOutsideScope(&outsideScope);
    // A problem in the root is handed on, so it shows up in each detached element's result,
    // without a node name.
    writer.setProblem(m_problem);
    writer.setReferences(&m_references);
    writer.element(element, 1, m_scope, &m_canonicalScope);
    // The writer reads the rows through a pointer to this member, so they are taken out only after
    // the element is written. The next element then starts with an empty list.
    const QList<ReferenceRow> references = std::exchange(m_references, {});
    detached.problem = writer.problem();
    // The text just made is dropped in this case. The rows become real elements, because the
    // element is written again later by a writer that has no rows.
    if (outsideScope) {
        // Declarations the root gets later could change its text: it stays,
        // with its references as elements.
        QDomElement list = element.firstChildElement(QStringLiteral("References"));
        appendReferenceElements(list, references);
        detached.element = element;
        return detached;
    }
    detached.text = writer.out().toUtf8();
    detached.canonical = writer.canonical().toUtf8();
    // Removed only after both texts were taken. The result's element stays null, which is how
    // root() tells a finished text from a kept element.
    m_root.removeChild(element);
    return detached;
}
