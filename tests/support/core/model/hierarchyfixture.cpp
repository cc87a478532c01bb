/*
 * Builds a compact namespace 0 and provides the helpers with which tests extend and inspect it.
 * build resets the shared state, then creates reference types, object and variable types,
 * modelling rules, DataTypes and finally the Root and Objects folders, so that each link joins
 * nodes that already exist. Nodes come from NamespaceFixture::makeNode, and the links made here go
 * through link, which puts one reference object into the lists of both ends. declare combines
 * these steps for a child with a type and a modelling rule.
 */
#include "hierarchyfixture.h"

#include "namespacefixture.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"

#include <QHash>

namespace HierarchyFixture {

namespace {

struct Type
{
    quint32 id;
    const char* name;
    quint32 supertype;
};

// Used twice: build creates a node for each row, and referenceType searches the names. A row added
// here therefore reaches both. A supertype of 0 marks the root.
const Type referenceTypes[] = {
    {31, "References", 0},
    {32, "NonHierarchicalReferences", 31},
    {33, "HierarchicalReferences", 31},
    {34, "HasChild", 33},
    {35, "Organizes", 33},
    {36, "HasEventSource", 33},
    {37, "HasModellingRule", 32},
    {38, "HasEncoding", 32},
    {40, "HasTypeDefinition", 32},
    {44, "Aggregates", 34},
    {45, "HasSubtype", 34},
    {46, "HasProperty", 44},
    {47, "HasComponent", 44},
    {48, "HasNotifier", 36},
    {49, "HasOrderedComponent", 47},
    {50, "HasModelParent", 32},
    {56, "HasHistoricalConfiguration", 44},
};

} // namespace

void build()
{
    NamespaceFixture::reset();
    // The first URI after the reset gets index 0, which ns0 assumes.
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));

    for (const Type& type : referenceTypes)
        node(RoDidiNode::ReferenceType, ns0(type.id), QString::fromLatin1(type.name));
    // A second pass, because addSubtype needs both nodes as pointers and they are looked up in the
    // registry.
    for (const Type& type : referenceTypes) {
        if (type.supertype)
            addSubtype(findNode(ns0(type.supertype)), findNode(ns0(type.id)));
    }

    RoDidiNode* baseObjectType = node(RoDidiNode::ObjectType, ns0(BaseObjectType), QStringLiteral("BaseObjectType"));
    RoDidiNode* folderType = node(RoDidiNode::ObjectType, ns0(FolderType), QStringLiteral("FolderType"));
    addSubtype(baseObjectType, folderType);
    RoDidiNode* ruleType = node(RoDidiNode::ObjectType, ns0(77), QStringLiteral("ModellingRuleType"));
    addSubtype(baseObjectType, ruleType);
    RoDidiNode* historyType = node(RoDidiNode::ObjectType, ns0(HistoricalDataConfigurationType),
                                   QStringLiteral("HistoricalDataConfigurationType"));
    addSubtype(baseObjectType, historyType);

    RoDidiNode* baseVariableType = node(RoDidiNode::VariableType, ns0(BaseVariableType), QStringLiteral("BaseVariableType"));
    addSubtype(baseVariableType, node(RoDidiNode::VariableType, ns0(PropertyType), QStringLiteral("PropertyType")));
    addSubtype(baseVariableType,
               node(RoDidiNode::VariableType, ns0(BaseDataVariableType), QStringLiteral("BaseDataVariableType")));

    const struct
    {
        quint32 id;
        const char* name;
    } rules[] = {{Mandatory, "Mandatory"},
                 {Optional, "Optional"},
                 {OptionalPlaceholder, "OptionalPlaceholder"},
                 {MandatoryPlaceholder, "MandatoryPlaceholder"}};
    // Each rule is an Object whose HasTypeDefinition link points to ModellingRuleType, so ruleType
    // has to be created before this loop.
    for (const auto& rule : rules)
        link(node(RoDidiNode::Object, ns0(rule.id), QString::fromLatin1(rule.name)), ruleType,
             StandardIds::hasTypeDefinition());

    RoDidiNode* baseDataType = node(RoDidiNode::DataType, ns0(BaseDataType), QStringLiteral("BaseDataType"));
    RoDidiNode* structure = node(RoDidiNode::DataType, ns0(Structure), QStringLiteral("Structure"));
    addSubtype(baseDataType, structure);
    addSubtype(baseDataType, node(RoDidiNode::DataType, ns0(Enumeration), QStringLiteral("Enumeration")));
    // Int32 hangs directly below Number here, giving the chain 6, 26, 24 with no Integer type
    // between them.
    RoDidiNode* number = node(RoDidiNode::DataType, ns0(26), QStringLiteral("Number"));
    addSubtype(baseDataType, number);
    addSubtype(number, node(RoDidiNode::DataType, ns0(Int32), QStringLiteral("Int32")));
    addSubtype(structure, node(RoDidiNode::DataType, ns0(Argument), QStringLiteral("Argument")));

    // Root and Objects are both typed as FolderType, and Organizes runs from Root to Objects, so
    // walking down from 84 reaches 85.
    RoDidiNode* root = node(RoDidiNode::Object, ns0(Root), QStringLiteral("Root"));
    link(root, folderType, StandardIds::hasTypeDefinition());
    RoDidiNode* objects = node(RoDidiNode::Object, ns0(Objects), QStringLiteral("Objects"));
    link(objects, folderType, StandardIds::hasTypeDefinition());
    link(root, objects, StandardIds::organizes());
}

UaNodeId referenceType(const QString& name)
{
    // Searches the table and not the registry, so it also works before build. The match is exact
    // and case-sensitive: "HasComponent" gives 47, "hasComponent" gives the null NodeId.
    for (const Type& type : referenceTypes) {
        if (name == QLatin1String(type.name))
            return ns0(type.id);
    }
    return UaNodeId();
}

RoDidiNode* node(int nodeClass, const UaNodeId& id, const QString& name)
{
    return NamespaceFixture::makeNode(nodeClass, id, name);
}

void link(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    auto* reference = new UaReference(source, target, referenceTypeId);
    // Both calls are made before the results are tested, so that the second end is offered the
    // reference even when the first accepts it.
    const bool bySource = source->addReference(reference);
    const bool byTarget = target->addReference(reference);
    // When neither end accepts the reference, no list holds it and it is deleted here. If even one
    // end took it, it must stay alive.
    if (!bySource && !byTarget)
        delete reference;
}

void addSubtype(RoDidiNode* supertype, RoDidiNode* subtype)
{
    link(supertype, subtype, StandardIds::hasSubtype());
}

RoDidiNode* declare(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                    const UaNodeId& referenceTypeId, const UaNodeId& typeDefinitionId,
                    const UaNodeId& modellingRuleId)
{
    RoDidiNode* child = node(nodeClass, id, name);
    link(parent, child, referenceTypeId);
    // A loaded type gets a real reference in both lists. A type that is not loaded is only
    // recorded by its NodeId on the child, and a null id leaves the child untyped.
    if (RoDidiNode* type = findNode(typeDefinitionId))
        link(child, type, StandardIds::hasTypeDefinition());
    else if (!typeDefinitionId.isNull())
        child->setTypeDefinitionId(typeDefinitionId);
    // The rule is linked only when its node is loaded; a null id finds none and leaves the child
    // without a rule.
    if (RoDidiNode* rule = findNode(modellingRuleId))
        link(child, rule, StandardIds::hasModellingRule());
    child->setModelParent(parent);
    return child;
}

QStringList names(const QList<RoDidiNode*>& nodes)
{
    QStringList result;
    // Null entries keep their place as "-", so the result has the same length and order as the
    // input.
    for (const RoDidiNode* n : nodes)
        result.append(n ? n->browseName().name() : QStringLiteral("-"));
    return result;
}

} // namespace HierarchyFixture
