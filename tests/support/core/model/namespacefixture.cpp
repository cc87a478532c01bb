/*
 * Fills the global node registry and namespace table with a small address space for tests, and
 * empties them again. reset clears the shared state, buildBaseModel then registers namespace 0 and
 * its nodes, and a test can add its own nodes with the same helpers that buildBaseModel uses.
 * Nodes are made first and linked afterwards by NodeId. The node a reference starts from must
 * already exist, because the helpers call into it directly. The raw pointers handed out refer to
 * nodes in the registry.
 */
#include "namespacefixture.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uaqualifiedname.h"

namespace {

// DataType nodes come with their own class later; until the factory makes
// them, a plain node that answers the class stands in.
class FixtureDataType : public RoDidiNode
{
public:
    explicit FixtureDataType(const UaNodeId& id) : RoDidiNode(id) {}
    NodeClass nodeClass() const override { return DataType; }
};

} // namespace

namespace NamespaceFixture {

// Node pointers that a test kept from before this call dangle afterwards, so they have to be
// fetched or made anew.
void reset()
{
    clearInformationModel();
    clearNamespaces();
    ModifiedNamespaces::deleteInstance();
    ModelContentInformation::deleteInstance();
}

RoDidiNode* makeNode(int nodeClass, const UaNodeId& id, const QString& name)
{
    RoDidiNode* node = createNode(nodeClass, id);
    if (!node && nodeClass == RoDidiNode::DataType)
        node = new FixtureDataType(id);
    // Only DataType has a fallback. Any other class the factory can't make stops here in a debug
    // build.
    Q_ASSERT(node);
    node->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    node->setDisplayName(UaLocalizedText(name, QString()));
    return node;
}

void addSubtype(const UaNodeId& supertype, const UaNodeId& subtype)
{
    // The supertype is looked up and used at once, so it must be registered before the call. The
    // subtype is passed on by id only.
    findNode(supertype)->addForwardReference(subtype, StandardIds::hasSubtype());
}

RoDidiNode* addDeclaration(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                           const UaNodeId& referenceTypeId, const UaNodeId& typeDefinitionId,
                           const UaNodeId& modellingRuleId)
{
    // Three links can result: parent to node by referenceTypeId, node to its type definition, and
    // node to its modelling rule. The last one is left out when the rule's id is null.
    RoDidiNode* node = makeNode(nodeClass, id, name);
    parent->addForwardReference(id, referenceTypeId);
    node->addForwardReference(typeDefinitionId, StandardIds::hasTypeDefinition());
    if (!modellingRuleId.isNull())
        node->addForwardReference(modellingRuleId, StandardIds::hasModellingRule());
    // The model parent is set apart from the reference above; the reference alone is not relied on
    // to set it.
    node->setModelParent(parent);
    return node;
}

void buildBaseModel()
{
    // ns0 hard-codes index 0, so this URI has to be the first entry of the table. That is why the
    // table must be empty when this function starts.
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));

    // One row per reference type. A supertype of 0 marks the root, which gets no HasSubtype
    // reference.
    struct Type
    {
        quint32 id;
        const char* name;
        quint32 supertype;
    };
    const Type referenceTypes[] = {
        {31, "References", 0},
        {32, "NonHierarchicalReferences", 31},
        {33, "HierarchicalReferences", 31},
        {34, "HasChild", 33},
        {35, "Organizes", 33},
        {44, "Aggregates", 34},
        {45, "HasSubtype", 34},
        {46, "HasProperty", 44},
        {47, "HasComponent", 44},
        {37, "HasModellingRule", 32},
        {38, "HasEncoding", 32},
        {39, "HasDescription", 32},
        {40, "HasTypeDefinition", 32},
        {14936, "HasOrderedComponent", 47},
    };
    // All reference types are made before any is linked. The links are HasSubtype references
    // themselves, and in a single pass the row for 32 would need HasSubtype (45) before its node
    // exists.
    for (const Type& type : referenceTypes)
        makeNode(RoDidiNode::ReferenceType, ns0(type.id), QString::fromLatin1(type.name));
    // The row {47, "HasComponent", 44} becomes a reference from 44 to 47, so the hierarchy is
    // stored at the supertype.
    for (const Type& type : referenceTypes) {
        if (type.supertype)
            addSubtype(ns0(type.supertype), ns0(type.id));
    }

    makeNode(RoDidiNode::ObjectType, ns0(BaseObjectType), QStringLiteral("BaseObjectType"));
    makeNode(RoDidiNode::ObjectType, ns0(77), QStringLiteral("ModellingRuleType"));
    addSubtype(ns0(BaseObjectType), ns0(77));
    makeNode(RoDidiNode::VariableType, ns0(62), QStringLiteral("BaseVariableType"));
    makeNode(RoDidiNode::VariableType, ns0(PropertyType), QStringLiteral("PropertyType"));
    addSubtype(ns0(62), ns0(PropertyType));
    makeNode(RoDidiNode::VariableType, ns0(BaseDataVariableType), QStringLiteral("BaseDataVariableType"));
    addSubtype(ns0(62), ns0(BaseDataVariableType));
    // The name follows from the id: 78 gives "Mandatory", 80 gives "Optional" and everything else
    // "MandatoryPlaceholder". A further rule in this list therefore needs its own branch.
    for (quint32 rule : {Mandatory, Optional, MandatoryPlaceholder}) {
        RoDidiNode* node = makeNode(RoDidiNode::Object, ns0(rule),
                                    rule == Mandatory ? QStringLiteral("Mandatory")
                                    : rule == Optional ? QStringLiteral("Optional")
                                                       : QStringLiteral("MandatoryPlaceholder"));
        node->addForwardReference(ns0(77), StandardIds::hasTypeDefinition());
    }

    makeNode(RoDidiNode::DataType, ns0(24), QStringLiteral("BaseDataType"));
    makeNode(RoDidiNode::DataType, ns0(22), QStringLiteral("Structure"));
    addSubtype(ns0(24), ns0(22));

    // Server gets no parent here. It serves as the owner of Namespaces, which hangs below it by
    // HasComponent.
    RoDidiNode* server = makeNode(RoDidiNode::Object, ns0(2253), QStringLiteral("Server"));
    server->addForwardReference(ns0(BaseObjectType), StandardIds::hasTypeDefinition());
    RoDidiNode* namespaces = makeNode(RoDidiNode::Object, ns0(NamespacesObject), QStringLiteral("Namespaces"));
    server->addForwardReference(namespaces->nodeId(), StandardIds::hasComponent());
    namespaces->addForwardReference(ns0(BaseObjectType), StandardIds::hasTypeDefinition());

    RoDidiNode* metadataType = makeNode(RoDidiNode::ObjectType, ns0(NamespaceMetadataType),
                                        QStringLiteral("NamespaceMetadataType"));
    addSubtype(ns0(BaseObjectType), metadataType->nodeId());
    const struct
    {
        quint32 id;
        const char* name;
        quint32 rule;
    } properties[] = {
        {11617, "NamespaceUri", Mandatory},
        {11618, "NamespaceVersion", Mandatory},
        {11619, "NamespacePublicationDate", Mandatory},
        {11620, "IsNamespaceSubset", Mandatory},
        {11621, "StaticNodeIdTypes", Mandatory},
        {11622, "StaticNumericNodeIdRange", Mandatory},
        {11623, "StaticStringNodeIdPattern", Mandatory},
        {16139, "DefaultAccessRestrictions", Optional},
    };
    // Each row becomes a HasProperty child of NamespaceMetadataType, typed by PropertyType and
    // carrying the modelling rule of its row.
    for (const auto& property : properties) {
        RoDidiNode* node = addDeclaration(metadataType, RoDidiNode::Variable, ns0(property.id),
                                          QString::fromLatin1(property.name), StandardIds::hasProperty(),
                                          ns0(PropertyType), ns0(property.rule));
        // In OPC UA a ValueRank of 1 is a one-dimensional array and -1 a scalar, so 11621 and
        // 11622 become arrays. 11623 gets -1 here and is overwritten after the loop, so that later
        // line must stay behind it.
        node->setValueRank(property.id == 11621 || property.id == 11622 ? 1 : -1);
    }
    // As some importers leave it.
    findNode(ns0(11623))->setValueRank(0);
}

} // namespace NamespaceFixture
