/*
 * Turns the types of one namespace into Doxygen pages. exportDocumentation fixes the page labels
 * first, then writes the type pages, the namespace page that links them, the root page and the
 * Doxyfile. The root page comes after the namespace page because writeRoot finds its entries by
 * reading the folder. The labels in m_labels serve as page names and link targets, and referenceTo
 * adds those of another namespace when a page first mentions it. A page that cannot be written
 * does not stop the export but makes its result false.
 */
#include "documentation/io/documentationexporter.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/daenumvalue.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/savefilecommit.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "documentation/nodedocumentation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace {

const UaNodeId ModellingRuleTypeId(StandardNodeIds::ModellingRuleType, 0);

struct TypeClass
{
    int nodeClass;
    const char* heading;
};

// The groups of a namespace page, in this order.
const TypeClass TypeClasses[] = {
    {RoDidiNode::ObjectType, "ObjectTypes"},
    {RoDidiNode::VariableType, "VariableTypes"},
    {RoDidiNode::DataType, "DataTypes"},
    {RoDidiNode::ReferenceType, "ReferenceTypes"},
};

// The first line of a namespace page: the root page finds its namespaces by it.
const QLatin1String NamespacePageMark("// Namespace page: ");

bool isType(const RoDidiNode* node)
{
    switch (node->nodeClass()) {
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
    case RoDidiNode::DataType:
    case RoDidiNode::ReferenceType:
        return true;
    default:
        return false;
    }
}

QString nodeClassName(int nodeClass)
{
    switch (nodeClass) {
    case RoDidiNode::Object: return QStringLiteral("Object");
    case RoDidiNode::Variable: return QStringLiteral("Variable");
    case RoDidiNode::Method: return QStringLiteral("Method");
    case RoDidiNode::ObjectType: return QStringLiteral("ObjectType");
    case RoDidiNode::VariableType: return QStringLiteral("VariableType");
    case RoDidiNode::ReferenceType: return QStringLiteral("ReferenceType");
    case RoDidiNode::DataType: return QStringLiteral("DataType");
    case RoDidiNode::View: return QStringLiteral("View");
    default: return QString();
    }
}

// One line of a table cell: paragraphs joined by blanks.
QString cellText(const QString& text)
{
    QString line = text;
    // Line breaks go before escaping, because a Markdown table row ends at the first one.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return DocumentationExporter::escapeText(line.trimmed());
}

// The documentation's brief wins; the Description attribute steps in when there is no
// documentation or its brief is empty.
QString briefOf(const RoDidiNode* node)
{
    if (const NodeDocumentation* documentation = node->documentation()) {
        if (!documentation->brief().isEmpty())
            return documentation->brief();
    }
    return node->description().text();
}

// A null property, as for a method without that argument list, gives an empty list, and extension
// objects with another body are passed over.
QList<UaArgument> argumentsOf(RoDidiNode* property)
{
    QList<UaArgument> arguments;
    if (!property)
        return arguments;
    for (const UaExtensionObject& object : extensionObjectsOf(property->value())) {
        if (object.bodyType() == UaExtensionObject::ArgumentBody)
            arguments.append(object.toArgument());
    }
    return arguments;
}

// The declarations of the type, in reference-list order: the targets of its
// forward child references that it owns.
QList<RoDidiNode*> declarationsOf(RoDidiNode* type)
{
    QList<RoDidiNode*> result;
    for (const QPointer<UaReference>& reference : type->forwardReferences()) {
        // HasSubtype leads to a derived type and not to a member, so it is left out whatever
        // isChildReference says of it. The source test keeps out references that are stored at
        // another node.
        if (!reference || reference->storedSource() != type || !reference->isChildReference()
            || reference->referenceTypeId() == StandardIds::hasSubtype())
            continue;
        RoDidiNode* target = reference->storedTarget();
        // Two references may lead to the same target; it is listed once, at the place of the
        // first.
        if (target && target != type && !isType(target) && !result.contains(target))
            result.append(target);
    }
    return result;
}

// Falls back to the written id when the rule's node is not found, so that the table still tells
// which rule applies. A node without a rule gives an empty cell.
QString modellingRuleName(RoDidiNode* node)
{
    const UaNodeId rule = node->modellingRuleId();
    if (rule.isNull())
        return QString();
    RoDidiNode* ruleNode = findNode(rule);
    return ruleNode ? ruleNode->browseName().name() : rule.toString();
}

} // namespace

DocumentationExporter::DocumentationExporter(const QList<UaNodeId>& inheritingTypes)
    : m_inheritingTypes(inheritingTypes)
{
}

QString DocumentationExporter::labelText(const QString& text)
{
    QString label;
    label.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Tested by ASCII range because QChar::isLetterOrNumber would also let letters such as "é"
        // through. "Motor-Typ 2" becomes "Motor_Typ_2".
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        label.append(plain ? c : QLatin1Char('_'));
    }
    // Empty text still gives one character, since the result has to work as a label and a file
    // name.
    return label.isEmpty() ? QStringLiteral("_") : label;
}

// Walks the text once and looks one character ahead for comment delimiters. Apply it once per
// text: a second pass would escape the backslashes of the first and turn "a\_b" into "a\\\_b".
// Line breaks pass through unchanged; cellText replaces them for table cells.
QString DocumentationExporter::escapeText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\': case '@': case '&': case '<': case '>': case '#': case '%': case '$': case '"': case '|':
        case '_': case '`': case '[': case ']':
            escaped.append(QLatin1Char('\\')).append(c);
            break;
        case '*':
            escaped.append(QLatin1String("\\*"));
            // A comment block must not end inside a text.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('/'))
                escaped.append(QLatin1String("&zwj;"));
            break;
        case '/':
            // "/*" would open a nested comment.
            escaped.append(c);
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*'))
                escaped.append(QLatin1String("&zwj;"));
            break;
        default:
            escaped.append(c);
            break;
        }
    }
    return escaped;
}

QString DocumentationExporter::doxyfileName(const HtmlExportSettings& settings)
{
    QString base = settings.rootFileName;
    // The suffix goes before labelText runs, which would turn its point into "_": "model.dox"
    // gives "model.Doxyfile", not "model_dox.Doxyfile".
    if (base.endsWith(QLatin1String(".dox")))
        base.chop(4);
    return labelText(base) + QStringLiteral(".Doxyfile");
}

QMap<UaNodeId, QString> DocumentationExporter::typeLabels(quint16 namespaceIndex, const QString& prefix)
{
    QMap<UaNodeId, QString> labels;
    const QString base = labelText(prefix);
    // The namespace page uses the bare prefix as its label, and its sections the prefix with a
    // heading. Both are reserved before the types are named: with the prefix "ns2", a type called
    // "DataTypes" gets "ns2_DataTypes_1".
    QSet<QString> taken{base};
    for (const TypeClass& typeClass : TypeClasses)
        taken.insert(base + QLatin1Char('_') + QLatin1String(typeClass.heading));
    for (RoDidiNode* node : plainNamespaceNodes(namespaceIndex)) {
        if (!isType(node))
            continue;
        const QString wanted = base + QLatin1Char('_') + labelText(node->browseName().name());
        QString label = wanted;
        // Different names can give the same label: "A-B" and "A_B" both want "ns2_A_B", and the
        // one met second gets "ns2_A_B_1". The numbering follows the order of plainNamespaceNodes,
        // so links from another namespace's pages match only while that order gives the same
        // labels.
        for (int n = 1; taken.contains(label); ++n)
            label = wanted + QLatin1Char('_') + QString::number(n);
        taken.insert(label);
        labels.insert(node->nodeId(), label);
    }
    return labels;
}

QString DocumentationExporter::referenceTo(RoDidiNode* node, const HtmlExportSettings& settings)
{
    if (!node)
        return QString();
    const QString name = escapeText(node->browseName().name());
    const quint16 ns = node->nodeId().namespaceIndex();
    // Labels of another namespace are worked out from its configured prefix, without checking that
    // its pages exist. Without a prefix an empty map is stored, so the settings are not asked
    // again and the types of that namespace appear as plain names.
    if (!m_labels.contains(ns)) {
        const QString prefix = settings.namespacePrefixes.value(namespaceUri(ns));
        m_labels.insert(ns, prefix.isEmpty() ? QMap<UaNodeId, QString>() : typeLabels(ns, prefix));
    }
    // Nodes that are not types have no label either and come out as their escaped name.
    const QString label = m_labels.value(ns).value(node->nodeId());
    if (label.isEmpty())
        return name;
    // The name is escaped already, so a quote in it does not end the quoted link text.
    return QStringLiteral("\\ref %1 \"%2\"").arg(label, name);
}

bool DocumentationExporter::writePage(const QString& path, const QString& text)
{
    QSaveFile file(path);
    // QSaveFile collects the data in a temporary file and replaces the target only on commit. When
    // opening or writing fails, the commit is not reached and an earlier page of that name stays
    // as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !commitWhole(file)) {
        tracePrintLine(QStringLiteral("Could not write the documentation page %1").arg(path), 0);
        return false;
    }
    return true;
}

// Builds the text of one type's page in memory: brief, details, supertype, own members, inherited
// members, and last the values or fields of a data type. It writes no file, but the references it
// makes can add labels to m_labels.
QString DocumentationExporter::typePage(RoDidiNode* type, const QString& label, const HtmlExportSettings& settings)
{
    QString page = QStringLiteral("/**\n\\page %1 %2\n\n").arg(label, escapeText(type->browseName().name()));
    const NodeDocumentation* documentation = type->documentation();
    const QString brief = briefOf(type);
    if (!brief.isEmpty())
        page += QStringLiteral("\\brief %1\n\n").arg(cellText(brief));
    if (documentation) {
        for (const QString& paragraph : documentation->details())
            page += escapeText(paragraph) + QStringLiteral("\n\n");
    }
    if (RoDidiNode* supertype = type->supertype())
        page += QStringLiteral("Supertype: %1\n\n").arg(referenceTo(supertype, settings));

    // Serves the type itself and each supertype shown below it. An owner without declarations
    // gives an empty text, by which the callers know to leave out the heading as well.
    auto declarationTable = [this, &settings](RoDidiNode* owner) {
        QString table;
        QList<RoDidiNode*> methods;
        const QList<RoDidiNode*> declarations = declarationsOf(owner);
        if (declarations.isEmpty())
            return table;
        table += QStringLiteral("| BrowseName | NodeClass | Type | ModellingRule | Description |\n"
                                "|---|---|---|---|---|\n");
        for (RoDidiNode* declaration : declarations) {
            // A method has no type definition to look up; referenceTo turns the null pointer into
            // an empty cell.
            RoDidiNode* typeNode = declaration->nodeClass() == RoDidiNode::Method
                                       ? nullptr
                                       : findNode(declaration->typeDefinitionId());
            QString typeText = referenceTo(typeNode, settings);
            // A variable's cell holds its type and then its data type, such as "PropertyType
            // (String)", each as a link where a label is known.
            if (declaration->nodeClass() == RoDidiNode::Variable) {
                if (RoDidiNode* dataType = findNode(declaration->dataType()))
                    typeText += QStringLiteral(" (%1)").arg(referenceTo(dataType, settings));
            }
            // One arg call fills all five places in a single pass, so a "%1" inside a name is not
            // taken for a place to fill.
            table += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                         .arg(escapeText(declaration->browseName().name()), nodeClassName(declaration->nodeClass()),
                              typeText, escapeText(modellingRuleName(declaration)), cellText(briefOf(declaration)));
            // Methods are only collected here, because their argument tables would break up the
            // table whose rows are still being written.
            if (declaration->nodeClass() == RoDidiNode::Method)
                methods.append(declaration);
        }
        table += QLatin1Char('\n');
        for (RoDidiNode* method : std::as_const(methods)) {
            QString rows;
            for (const char* direction : {"InputArguments", "OutputArguments"}) {
                // A method holds its arguments in two properties of namespace 0 with these fixed
                // names. A missing property adds no rows, and the first letter of the name decides
                // between "In" and "Out" below.
                RoDidiNode* property = method->property(UaQualifiedName(QLatin1String(direction), 0)).data();
                for (const UaArgument& argument : argumentsOf(property)) {
                    QString text = argument.description().text();
                    // The same preference as in briefOf: a brief that is not empty replaces the
                    // argument's own description.
                    if (argument.documentation() && !argument.documentation()->brief().isEmpty())
                        text = argument.documentation()->brief();
                    rows += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                                .arg(escapeText(argument.name()),
                                     QLatin1String(direction).startsWith(QLatin1Char('I')) ? QStringLiteral("In")
                                                                                          : QStringLiteral("Out"),
                                     referenceTo(findNode(argument.dataTypeId()), settings), cellText(text));
                }
            }
            // A method without arguments gets no table, rather than a head with no rows.
            if (rows.isEmpty())
                continue;
            table += QStringLiteral("#### Arguments of %1\n\n| Argument | Direction | DataType | Description |\n"
                                    "|---|---|---|---|\n")
                         .arg(escapeText(method->browseName().name()))
                     + rows + QLatin1Char('\n');
        }
        return table;
    };

    const QString own = declarationTable(type);
    if (!own.isEmpty())
        page += QStringLiteral("### Instance Declarations\n\n") + own;

    // Below the listed types, what a type inherits matters as much as what it
    // adds: its supertypes' members are shown up to the listed type.
    bool inherits = false;
    // The listed type itself does not count, so its own page shows inherited members only when it
    // also lies below another listed type.
    for (const UaNodeId& listed : std::as_const(m_inheritingTypes)) {
        if (type->nodeId() != listed && type->isSubtypeOf(listed, false))
            inherits = true;
    }
    if (inherits) {
        // Walks from the nearest supertype upwards. The set ends the walk when the chain leads
        // back to a type already seen, which would otherwise go on forever.
        QSet<RoDidiNode*> passed{type};
        for (RoDidiNode* supertype = type->supertype(); supertype && !passed.contains(supertype);
             supertype = supertype->supertype()) {
            passed.insert(supertype);
            bool below = false;
            for (const UaNodeId& listed : std::as_const(m_inheritingTypes))
                below = below || supertype->isSubtypeOf(listed, true);
            // The first supertype that is neither listed nor below a listed type ends the walk. If
            // A is listed, B derives from A and C from B, the page of C shows the members of B,
            // then those of A, and stops at A's supertype.
            if (!below)
                break;
            const QString inherited = declarationTable(supertype);
            if (!inherited.isEmpty())
                page += QStringLiteral("### Inherited from %1\n\n").arg(referenceTo(supertype, settings)) + inherited;
        }
    }

    if (const UaDataType* dataType = asDataType(type)) {
        if (const DaAbstractEncoding* definition = dataType->definition()) {
            // The kind of definition decides what its children are. The casts below are unchecked
            // and rely on an enumeration holding DaEnumValue children and any other kind holding
            // DaField children.
            if (definition->definitionType() == DaAbstractEncoding::Enumeration) {
                page += QStringLiteral("### Values\n\n| Name | Value | Description |\n|---|---|---|\n");
                for (int i = 0; i < definition->childCount(); ++i) {
                    const auto* value = static_cast<const DaEnumValue*>(definition->child(i));
                    page += QStringLiteral("| %1 | %2 | %3 |\n")
                                .arg(escapeText(value->name()))
                                .arg(value->value())
                                .arg(cellText(value->description().text()));
                }
            } else {
                page += QStringLiteral("### Fields\n\n| Name | DataType | ValueRank | Optional | Description |\n"
                                       "|---|---|---|---|---|\n");
                for (int i = 0; i < definition->childCount(); ++i) {
                    const auto* field = static_cast<const DaField*>(definition->child(i));
                    page += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                                .arg(escapeText(field->name()), referenceTo(findNode(field->dataTypeId()), settings))
                                .arg(field->valueRank())
                                .arg(field->isOptional() ? QStringLiteral("yes") : QStringLiteral("no"),
                                     cellText(field->description().text()));
                }
            }
            page += QLatin1Char('\n');
        }
    }
    page += QStringLiteral("*/\n");
    return page;
}

bool DocumentationExporter::exportDocumentation(const HtmlExportSettings& settings, quint16 namespaceIndex)
{
    const QString folder = QDir::cleanPath(settings.location);
    // mkpath also succeeds for a folder that is already there, so exporting again into the same
    // folder works. An empty location is refused.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        tracePrintLine(QStringLiteral("Could not create the documentation folder %1").arg(folder), 0);
        return false;
    }
    // Labels from an earlier call may rest on other prefixes or another state of the model, so
    // they are dropped before a page asks for them.
    m_labels.clear();
    // The prefix is used as it is in the page command, the section labels and the file name, so it
    // has to pass labelText first. Without a setting, namespace 2 gets "ns2".
    const QString prefix = labelText(settings.subpagePrefix.isEmpty() ? QStringLiteral("ns%1").arg(namespaceIndex)
                                                                     : settings.subpagePrefix);
    const QMap<UaNodeId, QString> labels = typeLabels(namespaceIndex, prefix);
    // Stored before the first page is built, so that links within the namespace use the prefix of
    // this export and not the one in settings.namespacePrefixes.
    m_labels.insert(namespaceIndex, labels);

    bool ok = true;
    // The mark has to open the first line, as writeRoot looks nowhere else. Line feeds are taken
    // out of the URI so that the comment stays on that line.
    QString index = NamespacePageMark + escapeText(namespaceUri(namespaceIndex)).remove(QLatin1Char('\n'))
                    + QStringLiteral("\n/**\n\\page %1 %2\n\n").arg(prefix, escapeText(namespaceUri(namespaceIndex)));
    for (const TypeClass& typeClass : TypeClasses) {
        QString entries;
        // Each heading goes through the whole map and picks the types of its node class. The map
        // is sorted by node id, so the entries are not in the order of their names.
        for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
            RoDidiNode* type = findNode(it.key());
            if (!type || type->nodeClass() != typeClass.nodeClass)
                continue;
            entries += QStringLiteral("- \\subpage %1\n").arg(it.value());
            // The call stands to the left of "&& ok" so that it runs even after an earlier
            // failure; the other way round, one failed page would keep all later ones from being
            // written.
            ok = writePage(folder + QLatin1Char('/') + it.value() + QStringLiteral(".dox"),
                           typePage(type, it.value(), settings))
                 && ok;
        }
        if (!entries.isEmpty()) {
            // This section label is one of those typeLabels reserved, so no type page can have the
            // same one.
            index += QStringLiteral("\\section %1_%2 %2\n\n").arg(prefix, QLatin1String(typeClass.heading));
            index += entries + QLatin1Char('\n');
        }
    }
    index += QStringLiteral("*/\n");
    ok = writePage(folder + QLatin1Char('/') + prefix + QStringLiteral(".dox"), index) && ok;
    ok = writeRoot(settings) && ok;
    ok = writeDoxyfile(settings) && ok;
    return ok;
}

bool DocumentationExporter::writeRoot(const HtmlExportSettings& settings)
{
    const QDir folder(settings.location);
    // Formed as the file name is formed for writing, so that the comparison below finds the root
    // page of an earlier export and leaves it out.
    const QString rootName = labelText(QString(settings.rootFileName).remove(QRegularExpression(QStringLiteral("\\.dox$"))))
                             + QStringLiteral(".dox");
    QString root = QStringLiteral("/**\n\\mainpage %1\n\n").arg(escapeText(settings.title));
    // The list comes from the folder and not from this export, so namespace pages written earlier
    // stay linked. Sorting by name keeps the order the same from one export to the next.
    const QStringList pages = folder.entryList({QStringLiteral("*.dox")}, QDir::Files, QDir::Name);
    for (const QString& name : pages) {
        if (name == rootName)
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (!file.readLine(4096).startsWith(NamespacePageMark.data()))
            continue;
        // A namespace page's file is named after its label, so cutting the four characters of
        // ".dox" gives the label back: "ns2.dox" is linked as "ns2".
        root += QStringLiteral("- \\subpage %1\n").arg(name.chopped(4));
    }
    root += QStringLiteral("*/\n");
    return writePage(folder.filePath(rootName), root);
}

bool DocumentationExporter::writeDoxyfile(const HtmlExportSettings& settings)
{
    // Made absolute so that Doxygen finds the pages whatever directory it is started from.
    const QString folder = QDir::cleanPath(QDir(settings.location).absolutePath());
    // The quotes keep blanks in a path or title together; a quote inside the value is removed
    // because it would end the value early.
    auto quoted = [](QString path) { return QLatin1Char('"') + path.remove(QLatin1Char('"')) + QLatin1Char('"'); };
    QString base = doxyfileName(settings);
    // Cuts the nine characters of ".Doxyfile", so the log beside "model.Doxyfile" is called
    // "model.warnings.log".
    base.chop(9);
    QString text;
    text += QStringLiteral("PROJECT_NAME = %1\n").arg(quoted(settings.title));
    text += QStringLiteral("INPUT = %1\n").arg(quoted(folder));
    // The pattern takes in every page in the folder, those of earlier exports too, which the root
    // page links; subfolders are not searched.
    text += QStringLiteral("FILE_PATTERNS = *.dox\nRECURSIVE = NO\n");
    text += QStringLiteral("OUTPUT_DIRECTORY = %1\n").arg(quoted(folder));
    text += QStringLiteral("GENERATE_HTML = YES\nGENERATE_LATEX = NO\nGENERATE_RTF = NO\nGENERATE_MAN = NO\n"
                           "GENERATE_XML = NO\nHAVE_DOT = NO\nQUIET = YES\nMARKDOWN_SUPPORT = YES\n");
    text += QStringLiteral("WARN_LOGFILE = %1\n").arg(quoted(folder + QLatin1Char('/') + base + QStringLiteral(".warnings.log")));
    return writePage(folder + QLatin1Char('/') + doxyfileName(settings), text);
}
