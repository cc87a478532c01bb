/*
 * Reads documentation blocks from a UTF-8 text file and attaches them to nodes of the loaded
 * model. importFile decodes the text, lets parseBlocks cut it into blocks through BlockParser and
 * checks the prefixes, and only then changes nodes, so a file it refuses leaves the model as it
 * was. Each block's node is found by resolve, using a NameIndex that lives for one import. From
 * there on, a missing node or argument is reported with its line and passed over, and the result
 * stays true.
 */
#include "documentation/io/documentationimporter.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <memory>

namespace {

struct Parameter
{
    QString argument;
    QString text;
    // Kept for the message about a method that has no such argument.
    int line = 0;
};

// One "/** ... */" block as read.
struct Block
{
    // Where the block opens, for messages about a block without a node; nodeLine is where its
    // \node command stands, for messages about the prefix or path.
    int line = 0;
    int nodeLine = 0;
    QString prefix;
    QString path;
    QString category;
    QString brief;
    QStringList paragraphs;
    QList<Parameter> parameters;
};

bool isTypeClass(int nodeClass)
{
    return nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
           || nodeClass == RoDidiNode::DataType || nodeClass == RoDidiNode::ReferenceType;
}

// The text of a block line without its leading " * ".
QString contentOf(QString line)
{
    line = line.trimmed();
    // Only one star is taken off, so the line " * * item" keeps "* item" as its text.
    if (line.startsWith(QLatin1Char('*')))
        line.remove(0, 1);
    if (line.startsWith(QLatin1Char(' ')))
        line.remove(0, 1);
    return line.trimmed();
}

// Fills the given Block line by line, so the block must outlive the parser. m_target tells where a
// line without a command goes: into the brief, the last parameter or a paragraph of the details.
// Each command closes what came before it, and so does an empty line, after which plain text
// starts a new paragraph.
class BlockParser
{
public:
    explicit BlockParser(Block& block) : m_block(block) {}

    void add(const QString& text, int line)
    {
        if (text.isEmpty()) {
            closeParagraph();
            return;
        }
        if (text.startsWith(QLatin1String("\\node "))) {
            closeParagraph();
            const QString target = text.mid(6).trimmed();
            const qsizetype colon = target.indexOf(QLatin1Char(':'));
            // Only the first colon divides, so later ones stay in the path: "di:Pump.Speed" gives
            // the prefix "di" and the path "Pump.Speed". Without a colon the prefix is empty. A
            // second \node in the block replaces the first.
            m_block.prefix = colon < 0 ? QString() : target.left(colon);
            m_block.path = colon < 0 ? target : target.mid(colon + 1);
            m_block.nodeLine = line;
            return;
        }
        if (text.startsWith(QLatin1String("\\category "))) {
            closeParagraph();
            m_block.category = text.mid(10).trimmed();
            return;
        }
        if (text.startsWith(QLatin1String("\\brief"))) {
            closeParagraph();
            // Set after closeParagraph, which resets the target. The brief then runs on over the
            // following lines until an empty line or the next command, so its text may also start
            // on the line below \brief.
            m_target = Brief;
            append(text.mid(6).trimmed());
            return;
        }
        if (text.startsWith(QLatin1String("\\param "))) {
            closeParagraph();
            const QString rest = text.mid(7).trimmed();
            // The first blank ends the name: "\param speed in rpm" gives the argument "speed" with
            // the text "in rpm". A name alone is kept with an empty text, which the next lines can
            // fill.
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            Parameter parameter;
            parameter.argument = blank < 0 ? rest : rest.left(blank);
            parameter.text = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
            parameter.line = line;
            m_block.parameters.append(parameter);
            // From here on append writes into the last entry of the parameters, so the new one has
            // to be in the list already.
            m_target = Param;
            return;
        }
        if (m_target == None)
            m_target = Paragraph;
        append(text);
    }

    void closeParagraph()
    {
        // Brief and parameter texts went straight into the block; only a paragraph of the details
        // is still waiting to be stored.
        if (m_target == Paragraph && !m_paragraph.isEmpty())
            m_block.paragraphs.append(m_paragraph);
        m_paragraph.clear();
        m_target = None;
    }

private:
    enum Target { None, Paragraph, Brief, Param };

    void append(const QString& text)
    {
        if (text.isEmpty())
            return;
        QString* into = &m_paragraph;
        if (m_target == Brief)
            into = &m_block.brief;
        else if (m_target == Param)
            into = &m_block.parameters.last().text;
        if (!into->isEmpty())
            into->append(QLatin1Char(' '));
        into->append(text);
    }

    Block& m_block;
    Target m_target = None;
    QString m_paragraph;
};

// XML 1.0 holds no other control characters and neither U+FFFE nor U+FFFF:
// a node documented with one could not be exported.
bool xmlCanHold(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == 0x09 || u == 0x0A || u == 0x0D;
    return u != 0xFFFE && u != 0xFFFF;
}

// The line without the characters XML cannot hold; true when it had any.
bool dropUnwritableCharacters(QString& line)
{
    const auto unwritable = [](QChar c) { return !xmlCanHold(c); };
    if (std::none_of(line.cbegin(), line.cend(), unwritable))
        return false;
    line.removeIf(unwritable);
    return true;
}

// False when a block is not closed; `openLine` names where it began.
// `cleanedLines` gets the numbers of the block lines that lost characters.
bool parseBlocks(const QString& text, QList<Block>& blocks, int& openLine, QList<int>& cleanedLines)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inBlock = false;
    Block block;
    std::unique_ptr<BlockParser> parser;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        line.remove(QLatin1Char('\r'));
        const int number = i + 1;
        if (!inBlock) {
            const qsizetype start = line.indexOf(QLatin1String("/**"));
            if (start < 0)
                continue;
            inBlock = true;
            // The parser keeps a reference to this one variable, so the block is emptied before a
            // new parser is made for it; the new parser brings no target over from the block
            // before.
            block = Block();
            block.line = number;
            parser = std::make_unique<BlockParser>(block);
            line = line.mid(start + 3);
        }
        const qsizetype end = line.indexOf(QLatin1String("*/"));
        if (end >= 0)
            line = line.left(end);
        if (dropUnwritableCharacters(line))
            cleanedLines.append(number);
        const QString content = contentOf(line);
        parser->add(content, number);
        if (end >= 0) {
            // The last paragraph may still be held by the parser; without this call it would be
            // missing from the copy put into the list.
            parser->closeParagraph();
            blocks.append(block);
            inBlock = false;
        }
    }
    openLine = block.line;
    return !inBlock;
}

// The nodes of one namespace by BrowseName name, a type before any other.
class NameIndex
{
public:
    RoDidiNode* find(quint16 ns, const QString& name) { return names(ns).byName.value(name); }
    // The length of the longest BrowseName name of the namespace.
    qsizetype longestName(quint16 ns) { return names(ns).longest; }

private:
    struct Names
    {
        QHash<QString, RoDidiNode*> byName;
        qsizetype longest = 0;
    };

    // Builds the index of a namespace on the first request and keeps it, so later changes of names
    // are not seen. The reference points into the hash and may turn stale when another namespace
    // is added; the callers use it at once.
    const Names& names(quint16 ns)
    {
        auto it = m_byNamespace.find(ns);
        if (it == m_byNamespace.end()) {
            Names names;
            for (RoDidiNode* node : plainNamespaceNodes(ns)) {
                const QString key = node->browseName().name();
                names.longest = qMax(names.longest, key.size());
                // A new name starts with a null entry, and assigning to the reference changes the
                // entry itself. The first node of a name stays unless it is not a type and a type
                // comes later.
                RoDidiNode*& held = names.byName[key];
                if (!held || (!isTypeClass(held->nodeClass()) && isTypeClass(node->nodeClass())))
                    held = node;
            }
            it = m_byNamespace.insert(ns, names);
        }
        return *it;
    }

    QHash<quint16, Names> m_byNamespace;
};

// Compares the name alone, so a child whose BrowseName belongs to another namespace is found too.
// The first match wins.
RoDidiNode* modelChildNamed(RoDidiNode* parent, const QString& name)
{
    for (const QPointer<RoDidiNode>& child : parent->modelChildren()) {
        if (child && child->browseName().name() == name)
            return child.data();
    }
    return nullptr;
}

RoDidiNode* resolve(const QString& path, quint16 ns, NameIndex& names)
{
    if (path.startsWith(QLatin1String("i=")) || path.startsWith(QLatin1String("s="))) {
        // The path is a node id without its namespace: "i=1001" is looked up in namespace 2 as
        // "ns=2;i=1001".
        const UaNodeId id = UaNodeId::fromString(QStringLiteral("ns=%1;").arg(ns) + path);
        return id.isNull() ? nullptr : findNode(id);
    }
    // The longest front of the dotted path that names a node, then model
    // children, so that a BrowseName holding a point is still found. A front
    // longer than every name is passed over without being made: a path of
    // many steps is resolved in time linear in its length.
    const QStringList steps = path.split(QLatin1Char('.'));
    QList<qsizetype> ends;
    ends.reserve(steps.size());
    // Starts at -1 because no point stands before the first step: for "A.Bc.D" the front lengths
    // come out as 1, 4 and 6.
    qsizetype end = -1;
    for (const QString& step : steps) {
        end += step.size() + 1;
        ends.append(end);
    }
    const qsizetype longest = names.longestName(ns);
    // For "A.Bc.D" this tries the whole text as a name, then "A.Bc" with the child "D", then "A"
    // with "Bc" and "D" below it. A front that names a node but whose children do not lead to the
    // end is given up for the next shorter one.
    for (qsizetype taken = steps.size(); taken > 0; --taken) {
        const qsizetype length = ends.at(taken - 1);
        if (length > longest)
            continue;
        RoDidiNode* node = names.find(ns, path.left(length));
        for (qsizetype i = taken; node && i < steps.size(); ++i)
            node = modelChildNamed(node, steps.at(i));
        if (node)
            return node;
    }
    return nullptr;
}

// The argument lists of a method, each changed in place; false when no
// argument has the name.
bool documentArgument(RoDidiNode* method, const Parameter& parameter)
{
    // Input arguments come first and the search ends at the first match, so a name found in both
    // lists documents the input argument.
    for (const char* list : {"InputArguments", "OutputArguments"}) {
        RoDidiNode* property = method->property(UaQualifiedName(QLatin1String(list), 0)).data();
        if (!property)
            continue;
        QList<UaExtensionObject> objects = extensionObjectsOf(property->value());
        for (UaExtensionObject& object : objects) {
            if (object.bodyType() != UaExtensionObject::ArgumentBody)
                continue;
            UaArgument argument = object.toArgument();
            if (argument.name() != parameter.argument)
                continue;
            auto* documentation = new NodeDocumentation;
            documentation->setBrief(parameter.text);
            argument.setDocumentation(documentation);
            // The list is local, so the changed argument is wrapped again and the whole array set
            // as the property's value; without that the new text would be lost.
            object = UaExtensionObject(argument);
            property->setValue(extensionObjectArrayValue(objects));
            return true;
        }
    }
    return false;
}

} // namespace

bool NodeDocumentation::Importer::importFile(const QString& fileName, const QMap<QString, quint16>& prefixes)
{
    tracePrintLine(QStringLiteral("Importing documentation %1...").arg(fileName), 1);
    // Reports the reason at level 0 and the failed import at level 1, and gives false for the
    // caller to return.
    auto fail = [&fileName](const QString& why) {
        tracePrintLine(why, 0);
        tracePrintLine(QStringLiteral("Importing documentation %1 failed.").arg(fileName), 1);
        return false;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The file is decoded in one call, so a sequence cut off at its end has to count as an error
    // and not wait for more data; Stateless does that. The decoding happens when the result
    // becomes a QString, which is why hasError is asked after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return fail(QStringLiteral("%1 is not UTF-8 text").arg(fileName));

    QList<Block> blocks;
    int openLine = 0;
    QList<int> cleanedLines;
    if (!parseBlocks(text, blocks, openLine, cleanedLines))
        return fail(QStringLiteral("Line %1 of %2: the documentation block is not closed").arg(openLine).arg(fileName));
    for (int line : std::as_const(cleanedLines))
        tracePrintLine(QStringLiteral("Line %1 of %2: characters that XML cannot hold were dropped")
                           .arg(line)
                           .arg(fileName),
                       1);
    // A separate pass before any change, so that an unknown prefix in the last block still refuses
    // the file with the model untouched. An empty prefix has to be in the map as well. Blocks
    // without a path are let through and reported below.
    for (const Block& block : std::as_const(blocks)) {
        if (!block.path.isEmpty() && !prefixes.contains(block.prefix))
            return fail(QStringLiteral("Line %1 of %2: unknown prefix \"%3\"").arg(block.nodeLine).arg(fileName,
                                                                                                      block.prefix));
    }

    NameIndex names;
    for (const Block& block : std::as_const(blocks)) {
        if (block.path.isEmpty()) {
            tracePrintLine(QStringLiteral("Line %1 of %2: the documentation block names no node").arg(block.line).arg(fileName),
                           0);
            continue;
        }
        RoDidiNode* node = resolve(block.path, prefixes.value(block.prefix), names);
        if (!node) {
            tracePrintLine(QStringLiteral("Line %1 of %2: no node %3:%4")
                               .arg(block.nodeLine)
                               .arg(fileName, block.prefix, block.path),
                           0);
            continue;
        }
        auto* documentation = new NodeDocumentation;
        QStringList paragraphs = block.paragraphs;
        QString brief = block.brief;
        // Without a \brief the first paragraph takes its place and leaves the details, so that it
        // does not appear twice.
        if (brief.isEmpty() && !paragraphs.isEmpty())
            brief = paragraphs.takeFirst();
        documentation->setBrief(brief);
        documentation->setDetails(paragraphs);
        if (!block.category.isEmpty())
            documentation->setName(UaQualifiedName(block.category, node->nodeId().namespaceIndex()));
        // Fetched before it is replaced and deleted afterwards, so the node does not point to a
        // deleted object in between. A second block for the same node replaces the first one
        // whole.
        NodeDocumentation* previous = node->documentation();
        node->setDocumentation(documentation);
        delete previous;
        for (const Parameter& parameter : block.parameters) {
            // A parameter that finds no argument is only reported; the documentation set on the
            // node above stays.
            if (node->nodeClass() != RoDidiNode::Method || !documentArgument(node, parameter))
                tracePrintLine(QStringLiteral("Line %1 of %2: %3 has no argument %4")
                                   .arg(parameter.line)
                                   .arg(fileName, block.path, parameter.argument),
                               0);
        }
    }
    tracePrintLine(QStringLiteral("Documentation %1 imported").arg(fileName), 1);
    return true;
}
