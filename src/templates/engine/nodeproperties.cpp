/*
 * Turns named properties of address space nodes and of browse records into text. nodeProperty
 * looks the name up in a table of small readers, while browseRecordProperty first answers the
 * record's own names, then uses a prefix to choose a related node and hands the rest of the name
 * to nodeProperty. An unknown name gives empty text, as does a node property without a node. The
 * other functions resolve built-in types and short node ids and take the extension objects out of
 * a record's target.
 */
#include "templates/engine/nodeproperties.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/usednodecache.h"
#include "core/values/daabstractencoding.h"
#include "core/values/standardnodeids.h"
#include "documentation/argumentdocumentationprinter.h"
#include "formats/nodeset/nodeidsexporter.h"
#include "templates/engine/browserecord.h"
#include "templates/engine/textescapes.h"

#include <QHash>

#include <functional>
#include <memory>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString shortId(const UaNodeId& id)
{
    return id.isNull() ? QString() : id.toShortString();
}

// The DataType a node stands for: itself when it is one, else the DataType
// of its Value.
UaDataType* dataTypeOf(RoDidiNode* node)
{
    // The class is tested first, so a DataType node answers for itself and its dataType() is not
    // asked. The result is null when there is no type or it is not registered.
    if (node->nodeClass() == RoDidiNode::DataType)
        return static_cast<UaDataType*>(node);
    if (node->dataType().isNull())
        return nullptr;
    RoDidiNode* type = findNode(node->dataType());
    return type && type->nodeClass() == RoDidiNode::DataType ? static_cast<UaDataType*>(type) : nullptr;
}

QString builtInTypeText(RoDidiNode* node)
{
    const int id = builtInTypeId(dataTypeOf(node));
    return id == 0 ? QString() : QString::number(id);
}

using Reader = std::function<QString(RoDidiNode*)>;

// Built on the first call and then shared. The readers use their node without a test; nodeProperty
// keeps null away from them.
const QHash<QString, Reader>& readers()
{
    static const QHash<QString, Reader> table{
        {QStringLiteral("NodeId"), [](RoDidiNode* n) { return n->nodeId().toShortString(); }},
        {QStringLiteral("Identifier"), [](RoDidiNode* n) { return n->nodeId().identifierToString(); }},
        {QStringLiteral("NsIdx"), [](RoDidiNode* n) { return QString::number(n->nodeId().namespaceIndex()); }},
        {QStringLiteral("NodeClass"), [](RoDidiNode* n) { return QString::number(int(n->nodeClass())); }},
        {QStringLiteral("BrowseName"), [](RoDidiNode* n) { return n->browseName().name(); }},
        {QStringLiteral("DisplayName"), [](RoDidiNode* n) { return n->displayName().text(); }},
        {QStringLiteral("SymbolicName"), [](RoDidiNode* n) { return n->symbolicName(); }},
        {QStringLiteral("Description"), [](RoDidiNode* n) { return escapeForCString(n->description().text()); }},
        {QStringLiteral("DescriptionComment"),
         [](RoDidiNode* n) { return escapeCommentEnd(n->description().text()); }},
        {QStringLiteral("Documentation"),
         [](RoDidiNode* n) {
             // The printer is owned here and collects the text, which is copied out before the
             // printer is deleted.
             std::unique_ptr<ArgumentDocumentationPrinter> printer(createArgumentDocumentationPrinter());
             printer->print(n->documentation());
             return printer->text();
         }},
        {QStringLiteral("IsAbstract"), [](RoDidiNode* n) { return boolText(n->isAbstract()); }},
        {QStringLiteral("DataTypeId"), [](RoDidiNode* n) { return shortId(n->dataType()); }},
        {QStringLiteral("ValueRank"), [](RoDidiNode* n) { return QString::number(n->valueRank()); }},
        {QStringLiteral("TypeDefinitionId"), [](RoDidiNode* n) { return shortId(n->typeDefinitionId()); }},
        {QStringLiteral("SupertypeId"),
         [](RoDidiNode* n) {
             RoDidiNode* supertype = n->supertype();
             return supertype ? supertype->nodeId().toShortString() : QString();
         }},
        {QStringLiteral("IsEnum"),
         [](RoDidiNode* n) {
             UaDataType* type = dataTypeOf(n);
             return boolText(type && type->isEnumeration());
         }},
        {QStringLiteral("IsStructure"),
         [](RoDidiNode* n) {
             UaDataType* type = dataTypeOf(n);
             return boolText(type && type->isStructure());
         }},
        {QStringLiteral("IsOptionSet"),
         [](RoDidiNode* n) {
             UaDataType* type = dataTypeOf(n);
             return boolText(type && type->isOptionSet());
         }},
        {QStringLiteral("IsUnion"),
         [](RoDidiNode* n) {
             UaDataType* type = dataTypeOf(n);
             // A type may have no definition, so the pointer is tested before its kind is read.
             return boolText(type && type->definition()
                             && type->definition()->definitionType() == DaAbstractEncoding::Union);
         }},
        {QStringLiteral("BuiltInType"), &builtInTypeText},
        {QStringLiteral("IdentifierType"), [](RoDidiNode* n) { return identifierTypeName(n->nodeId()); }},
        {QStringLiteral("SymbolicPath"), [](RoDidiNode* n) { return NodeIdsExporter().symbolicPath(n); }},
    };
    return table;
}

// A record whose reference type is not known counts as not hierarchical.
bool isHierarchical(RoDidiNode* referenceType)
{
    return referenceType && referenceType->isSubtypeOf(UaNodeId(StandardNodeIds::HierarchicalReferences, 0), true);
}

} // namespace

// Climbs from the type through its supertypes to the nearest one in namespace 0 whose numeric id
// lies between Boolean and Enumeration, and returns that id. A type of another namespace derived
// from Int32 fails the test itself, then its supertype matches and gives 6. An enumeration type
// ends at Enumeration in the same way. Null, or a chain without a match, gives 0.
int builtInTypeId(RoDidiNode* dataType)
{
    // A HasSubtype loop must not hold the walk: no chain is longer than the
    // registry, and a few hundred steps are far beyond any real one.
    int steps = 0;
    for (RoDidiNode* type = dataType; type && steps < 1000; type = type->supertype(), ++steps) {
        const UaNodeId id = type->nodeId();
        // All three tests are needed: the same number in another namespace is an unrelated node,
        // and only a numeric identifier can be compared with the range.
        if (id.namespaceIndex() == 0 && id.identifierType() == UaNodeId::Numeric
            && id.numericIdentifier() >= StandardNodeIds::Boolean
            && id.numericIdentifier() <= StandardNodeIds::Enumeration)
            return int(id.numericIdentifier());
    }
    return 0;
}

QString identifierTypeName(const UaNodeId& id)
{
    switch (id.identifierType()) {
    case UaNodeId::Numeric:
        return QStringLiteral("Numeric");
    case UaNodeId::String:
        return QStringLiteral("String");
    case UaNodeId::Guid:
        return QStringLiteral("Guid");
    default:
        return QStringLiteral("Opaque");
    }
}

QString nodeProperty(RoDidiNode* node, const QString& name)
{
    if (!node)
        return QString();
    // The name has to match a key exactly, case included.
    const auto reader = readers().constFind(name);
    return reader == readers().constEnd() ? QString() : reader.value()(node);
}

// Gives one list for both shapes of value: an array gives its elements, any other shape a list of
// one object. It is empty without a target node or when the value holds something else, which
// "hasExtensionObjects" relies on.
QList<UaExtensionObject> browseRecordExtensionObjects(const BrowseRecord& record)
{
    RoDidiNode* node = record.targetNode();
    if (!node)
        return {};
    const UaValue value = node->value();
    if (value.valueType() != UaValue::ExtensionObject)
        return {};
    if (value.arrayType() == UaValue::Array)
        return value.extensionObjects();
    return {value.toExtensionObject()};
}

QStringList browseRecordValueTexts(const BrowseRecord& record)
{
    RoDidiNode* node = record.targetNode();
    if (!node)
        return {};
    // One text for the whole value, so an array does not become several entries here.
    return {node->value().toDisplayString()};
}

// The first letter decides: "BrowseName" reads the target directly, "isForward" the record, and
// "typeDefinitionBrowseName" the BrowseName of the type definition. An empty name passes the first
// test unread and ends in empty text.
QString browseRecordProperty(const BrowseRecord& record, const QString& name)
{
    // The record's own names and prefixes start in lower case, the node
    // properties in upper case.
    if (!name.isEmpty() && name.at(0).unicode() >= u'A' && name.at(0).unicode() <= u'Z')
        return nodeProperty(record.targetNode(), name);
    if (name == QLatin1String("isForward"))
        return boolText(record.isForward());
    if (name == QLatin1String("userData"))
        return record.userData();
    RoDidiNode* target = record.targetNode();
    // The target can be missing, so the yes-or-no answers test it first and then say false.
    if (name == QLatin1String("instanceDeclaration"))
        return boolText(target && isInstanceDeclaration(target));
    if (name == QLatin1String("needsImport"))
        return boolText(target && needsImport(target));
    if (name == QLatin1String("hasExtensionObjects"))
        return boolText(!browseRecordExtensionObjects(record).isEmpty());
    if (name == QLatin1String("createsAddressSpace")) {
        // The child end of a hierarchical reference decides: the target when
        // the reference was followed forward, else the start node.
        if (!isHierarchical(record.referenceTypeNode()))
            return boolText(false);
        // For a reference followed inversely the start node is the child, so its namespace counts,
        // and the target may be missing. Forward without a target leaves a null id, which answers
        // false.
        const UaNodeId child = record.isForward() ? (target ? target->nodeId() : UaNodeId()) : record.startNodeId();
        return boolText(!child.isNull() && child.namespaceIndex() == generatedNamespace());
    }

    struct Prefix
    {
        QLatin1String prefix;
        int which;
    };
    // No prefix is the beginning of another one, so their order does not matter; a new one has to
    // keep to that or stand before the shorter one.
    static const Prefix prefixes[] = {
        {QLatin1String("target"), 0},
        {QLatin1String("referenceType"), 1},
        {QLatin1String("typeDefinition"), 2},
        {QLatin1String("dataType"), 3},
    };
    for (const Prefix& prefix : prefixes) {
        if (!name.startsWith(prefix.prefix))
            continue;
        RoDidiNode* node = nullptr;
        switch (prefix.which) {
        case 0:
            node = target;
            break;
        case 1:
            node = record.referenceTypeNode();
            break;
        case 2:
            node = record.typeDefinitionNode();
            break;
        default:
            // The target's DataType is known by id only and has to be found in the registry; an
            // unregistered one leaves node null.
            node = target && !target->dataType().isNull() ? findNode(target->dataType()) : nullptr;
            break;
        }
        // The prefix alone stands for the node's id, so "target" and "targetNodeId" give the same
        // text: the latter leaves "NodeId" for the table.
        const QString rest = name.mid(prefix.prefix.size());
        if (rest.isEmpty())
            return node ? node->nodeId().toShortString() : QString();
        return nodeProperty(node, rest);
    }
    // Reached by names without a known prefix; since the table's keys start in upper case, these
    // give empty text.
    return nodeProperty(target, name);
}

// The exact id wins. If a numeric id is not found, the same digits are tried as a string
// identifier: 15 in namespace 2 is looked up again as "15" in namespace 2. Null means that neither
// is registered.
RoDidiNode* findNodeByShortNodeId(const QString& text)
{
    const UaNodeId id = UaNodeId::fromShortString(text);
    if (RoDidiNode* node = findNode(id))
        return node;
    if (id.identifierType() == UaNodeId::Numeric)
        return findNode(UaNodeId(QString::number(id.numericIdentifier()), id.namespaceIndex()));
    return nullptr;
}
