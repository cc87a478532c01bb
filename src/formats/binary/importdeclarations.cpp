/*
 * Rebuilds model parents from references and finds the instance declarations that a type offers
 * for a node. collectAncestorPath climbs model parents and findDeclaration climbs supertypes, both
 * reading only, while the two adopt functions descend along aggregating references and set parents
 * through assignModelParent. Since imported models may contain loops, the two climbs keep a
 * VisitedNodes set, adoptAggregatedChildren takes only targets that have no parent yet, and
 * adoptChildrenLikeType records the types it entered in the caller's list.
 */
#include "formats/binary/importdeclarations.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <QPointer>

namespace {

bool isInstanceClass(const RoDidiNode* node)
{
    const int nodeClass = node->nodeClass();
    return nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::Method;
}

bool isPlaceholderRule(const UaNodeId& rule)
{
    return rule == UaNodeId(StandardNodeIds::ModellingRule_OptionalPlaceholder, 0)
           || rule == UaNodeId(StandardNodeIds::ModellingRule_MandatoryPlaceholder, 0);
}

} // namespace

void assignModelParent(RoDidiNode* child, RoDidiNode* parent)
{
    // A different parent is replaced without question, so a caller that must keep it checks first,
    // as adoptAggregatedChildren does.
    if (!child || !parent || child->modelParent().data() == parent)
        return;
    child->setModelParent(parent);
    tracePrintLine(QStringLiteral("Set ModelParent of %1 (%2) to %3 (%4)")
                       .arg(child->browseName().name(), child->nodeId().toShortString(), parent->browseName().name(),
                            parent->nodeId().toShortString()),
                   1);
}

RoDidiNode* findChildByBrowseName(RoDidiNode* parent, const UaQualifiedName& browseName)
{
    if (!parent)
        return nullptr;
    const QList<QPointer<RoDidiNode>> children = parent->modelChildren();
    for (const QPointer<RoDidiNode>& child : children) {
        if (child && child->browseName() == browseName)
            return child.data();
    }
    return nullptr;
}

// At each level an exact BrowseName beats a placeholder, but a placeholder of the subtype beats an
// exact name higher up, because the supertype is looked at only after both searches failed.
RoDidiNode* findDeclaration(RoDidiNode* type, const UaQualifiedName& browseName, const UaNodeId& typeDefinitionId)
{
    // Loops in the supertype chain of a foreign file end the search.
    VisitedNodes passed;
    // Stays null when the TypeDefinition is not loaded; then a placeholder matches only by equal
    // id.
    RoDidiNode* wanted = typeDefinitionId.isNull() ? nullptr : findNode(typeDefinitionId);
    for (RoDidiNode* current = type; current && !passed.contains(current); current = current->supertype()) {
        passed.insert(current);
        if (RoDidiNode* child = findChildByBrowseName(current, browseName))
            return child;
        if (typeDefinitionId.isNull())
            continue;
        const QList<QPointer<RoDidiNode>> children = current->modelChildren();
        for (const QPointer<RoDidiNode>& child : children) {
            if (!child || !isPlaceholderRule(child->modellingRuleId()))
                continue;
            if (child->typeDefinitionId() == typeDefinitionId)
                return child.data();
            RoDidiNode* declared = findNode(child->typeDefinitionId());
            if (wanted && declared && isSubtypeNode(wanted, declared))
                return child.data();
        }
    }
    return nullptr;
}

// Both lists grow in step and start with the parent, not with the node itself. For B below A below
// the type T the names become A, T, the TypeDefinitions A's and a null id, and T is returned. The
// node must not be null.
RoDidiNode* collectAncestorPath(RoDidiNode* node, QList<UaQualifiedName>& names, QList<UaNodeId>& typeDefinitions)
{
    VisitedNodes passed{node};
    RoDidiNode* current = node;
    for (;;) {
        RoDidiNode* parent = current->modelParent().data();
        // A model-parent loop ends the path where it closes.
        if (!parent || passed.contains(parent))
            return current;
        passed.insert(parent);
        names.append(parent->browseName());
        typeDefinitions.append(isInstanceClass(parent) ? parent->typeDefinitionId() : UaNodeId());
        if (!isInstanceClass(parent))
            return parent;
        current = parent;
    }
}

void adoptAggregatedChildren(RoDidiNode* node, const QList<UaNodeId>& aggregates)
{
    if (!node)
        return;
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        // Only references that start at this node lead down; one that ends here would make the
        // node's own parent a candidate.
        if (!reference || reference->sourceId() != node->nodeId() || !aggregates.contains(reference->referenceTypeId()))
            continue;
        RoDidiNode* target = reference->target().data();
        // Skipping targets that already have a parent keeps parents set earlier and ends the
        // recursion in a loop of references.
        if (!target || target == node || target->hasModelParent() || target->modellingRuleId().isNull())
            continue;
        assignModelParent(target, node);
        adoptAggregatedChildren(target, aggregates);
    }
}

// Walks the type and the instance in parallel: a matched child is handled next with its
// declaration in the role of the type. The visited list holds types and declarations alike and is
// not shortened on the way back, so each of them is entered once per list.
void adoptChildrenLikeType(RoDidiNode* type, RoDidiNode* instance, const QList<UaNodeId>& aggregates,
                           QList<RoDidiNode*>& visited)
{
    if (!type || !instance)
        return;
    if (visited.contains(type)) {
        tracePrintLine(QStringLiteral("Error when adding model parent. Super types of TypeDefinition of %1 (%2) are "
                                      "loop.")
                           .arg(instance->browseName().name(), instance->nodeId().toShortString()),
                       0);
        return;
    }
    visited.append(type);
    const QList<QPointer<RoDidiNode>> declarations = type->modelChildren();
    const QList<QPointer<UaReference>> references = instance->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->sourceId() != instance->nodeId()
            || !aggregates.contains(reference->referenceTypeId()))
            continue;
        const QPointer<RoDidiNode> target = reference->target();
        if (!target || target.data() == instance)
            continue;
        for (const QPointer<RoDidiNode>& declaration : declarations) {
            if (!declaration || !target || declaration->browseName() != target->browseName())
                continue;
            assignModelParent(target.data(), instance);
            adoptChildrenLikeType(declaration.data(), target.data(), aggregates, visited);
        }
    }
    // The supertype's declarations are matched against the same instance, after those of the type
    // itself.
    if (RoDidiNode* supertype = type->supertype())
        adoptChildrenLikeType(supertype, instance, aggregates, visited);
}

RoDidiNode* enumerationProperty(RoDidiNode* dataType)
{
    if (!dataType)
        return nullptr;
    for (const char* name : {"EnumStrings", "EnumValues", "OptionSetValues"}) {
        if (const QPointer<RoDidiNode> property = dataType->property(UaQualifiedName(QString::fromLatin1(name), 0)))
            return property.data();
    }
    return nullptr;
}
