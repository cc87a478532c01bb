#include "documents/childoperations.h"

#include "core/model/checkedreferences.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "documents/argumentnode.h"

#include <QDebug>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Whether a model child of the node, or (with the rule) a Mandatory one of
// its supertypes too, answers the test.
template <class Test>
bool someModelChild(RoDidiNode* node, bool upTheSupertypes, Test test)
{
    VisitedNodes visited;
    for (; node && !visited.contains(node); node = upTheSupertypes ? node->supertype() : nullptr) {
        visited.insert(node);
        for (const QPointer<RoDidiNode>& child : node->modelChildren()) {
            if (child && test(child.data()))
                return true;
        }
    }
    return false;
}

} // namespace

QList<ChildLink> childLinks(RoDidiNode* node, const QList<UaNodeId>& referenceTypes)
{
    QList<ChildLink> links;
    if (!node)
        return links;
    for (const QPointer<UaReference>& reference : node->forwardReferences()) {
        if (!reference || reference->source().data() != node || !referenceTypes.contains(reference->referenceTypeId()))
            continue;
        if (RoDidiNode* target = reference->target().data())
            links.append({target, reference->referenceTypeId()});
    }
    return links;
}

QList<UaExtensionObject> namedArguments(const ArgumentsNode* group)
{
    QList<UaExtensionObject> arguments;
    if (!group)
        return arguments;
    for (AbstractModelNode* line : group->children()) {
        const auto* argument = dynamic_cast<const ArgumentNode*>(line);
        if (argument && !argument->name().isEmpty())
            arguments.append(UaExtensionObject(argument->argument()));
    }
    return arguments;
}

bool isChildReference(const QPointer<UaReference>& reference)
{
    if (!reference)
        return false;
    const UaNodeId type = reference->referenceTypeId();
    static const UaNodeId hasChildId = ns0(StandardNodeIds::HasChild);
    const QList<UaNodeId> hasChild = RoDidiNode::subtypeIds(hasChildId, true);
    if (hasChild.contains(type))
        return true;
    if (!RoDidiNode::subtypeIds(ns0(StandardNodeIds::Organizes), true).contains(type))
        return false;
    RoDidiNode* target = reference->target().data();
    if (!target)
        return true;
    for (const QPointer<UaReference>& other : target->references()) {
        if (other && other->target().data() == target && hasChild.contains(other->referenceTypeId()))
            return false;
    }
    return true;
}

bool placeholderNeedsInstance(RoDidiNode* node, RoDidiNode* source, RoDidiNode* declaration)
{
    if (!node || !declaration)
        return false;
    const QList<UaNodeId> types = RoDidiNode::subtypeIds(declaration->typeDefinitionId(), true);
    const auto typed = [&](RoDidiNode* child) { return types.contains(child->typeDefinitionId()); };
    if (someModelChild(node, false, typed))
        return false;
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    return !someModelChild(source, true,
                           [&](RoDidiNode* child) { return child->modellingRuleId() == mandatory && typed(child); });
}

bool methodPlaceholderNeedsInstance(RoDidiNode* node, RoDidiNode* source, RoDidiNode* declaration)
{
    if (!node || !declaration)
        return false;
    const UaQualifiedName name = declaration->browseName();
    const auto named = [&](RoDidiNode* child) { return child->browseName() == name; };
    if (someModelChild(node, false, named))
        return false;
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    return !someModelChild(source, true,
                           [&](RoDidiNode* child) { return child->modellingRuleId() == mandatory && named(child); });
}

void replaceTypeDefinition(RoDidiNode* node, const UaNodeId& typeId)
{
    if (!node)
        return;
    RoDidiNode* type = findNode(typeId);
    if (!type) {
        tracePrintLine(QStringLiteral("Type definition %1 of %2 is not loaded: the node keeps its type definition")
                           .arg(typeId.toString(), node->browseName().name()),
                       0);
        return;
    }
    const UaNodeId hasTypeDefinition = ns0(StandardNodeIds::HasTypeDefinition);
    for (const QPointer<UaReference>& reference : node->forwardReferences()) {
        if (reference && reference->source().data() == node && reference->referenceTypeId() == hasTypeDefinition) {
            delete reference.data();
            break;
        }
    }
    addReferenceChecked(node, type, hasTypeDefinition);
}

void deleteNodeTree(RoDidiNode* node)
{
    if (!node)
        return;
    QList<UaNodeId> ids{node->nodeId()};
    for (RoDidiNode* owned : ownedHierarchicalDescendants(node))
        ids.append(owned->nodeId());
    for (const UaNodeId& id : ids) {
        RoDidiNode* doomed = findNode(id);
        if (!doomed) {
            qDebug().noquote() << QStringLiteral("Node %1 already deleted").arg(id.toShortString());
            continue;
        }
        delete doomed;
    }
}
