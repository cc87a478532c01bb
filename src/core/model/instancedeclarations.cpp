/*
 * Climbs model-parent, supertype and declaration links to find a node's type, name path and
 * modelling rule. The model-parent walks step through nextModelParent and share a VisitedNodes set
 * with it, which the caller has to seed with the start node. A loop then ends a walk as if the
 * chain stopped there. The rule queries rest on owningType: whether a node lies in a type decides
 * where its rule is read.
 */
#include "core/model/instancedeclarations.h"

#include "core/model/rodidinode.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

namespace {

// The class values are combined as bits, so one & test covers all three type classes.
const int TypeMask = RoDidiNode::ObjectType | RoDidiNode::VariableType | RoDidiNode::DataType;

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

void traceModelParentLoop(const RoDidiNode* node)
{
    tracePrintLine(QStringLiteral("Loop of model parents found at %1").arg(node->nodeId().toString()), 0);
}

// The model parent of the node, or null when the chain ends or would come
// back to a node already passed (a loop, reported once).
RoDidiNode* nextModelParent(RoDidiNode* node, VisitedNodes& passed)
{
    if (!node->hasModelParent())
        return nullptr;
    RoDidiNode* parent = node->modelParent().data();
    // A model parent that is recorded but has no node behind it ends the chain like a missing one.
    if (!parent)
        return nullptr;
    // For A -> B -> A started at A, the set holds A, then B; the step back to A gives null, so
    // topModelParent(A) is B.
    if (passed.contains(parent)) {
        traceModelParentLoop(parent);
        return nullptr;
    }
    passed.insert(parent);
    return parent;
}

} // namespace

RoDidiNode* owningType(RoDidiNode* node)
{
    if (!node)
        return nullptr;
    VisitedNodes passed{node};
    for (RoDidiNode* current = node; current; current = nextModelParent(current, passed)) {
        if (current->nodeClass() & TypeMask)
            return current;
    }
    return nullptr;
}

bool isInstanceDeclaration(RoDidiNode* node)
{
    return owningType(node) != nullptr;
}

RoDidiNode* instanceDeclarationOf(RoDidiNode* node)
{
    return node ? node->instanceDeclaration().data() : nullptr;
}

bool hasModelParent(RoDidiNode* node)
{
    return node && node->hasModelParent();
}

RoDidiNode* topModelParent(RoDidiNode* node)
{
    if (!node)
        return nullptr;
    VisitedNodes passed{node};
    RoDidiNode* current = node;
    while (RoDidiNode* parent = nextModelParent(current, passed))
        current = parent;
    return current;
}

RoDidiNode* modelParentBrowsePath(RoDidiNode* node, QList<UaQualifiedName>& path)
{
    if (!node)
        return nullptr;
    QList<UaQualifiedName> names;
    VisitedNodes passed{node};
    RoDidiNode* current = node;
    while (RoDidiNode* parent = nextModelParent(current, passed)) {
        // The name is taken before moving up, so the outermost ancestor's own name is left out.
        // For Top/Mid/Leaf and a path holding X, the result is Mid, Leaf, X and Top is returned.
        names.prepend(current->browseName());
        current = parent;
    }
    path = names + path;
    return current;
}

QList<UaQualifiedName> modelParentNamePath(RoDidiNode* node)
{
    QList<UaQualifiedName> path;
    modelParentBrowsePath(node, path);
    return path;
}

QList<UaQualifiedName> namePathBelow(RoDidiNode* node, RoDidiNode* ancestor)
{
    QList<UaQualifiedName> path;
    if (!node)
        return path;
    VisitedNodes passed{node};
    RoDidiNode* current = node;
    // A node equal to the ancestor gives an empty path. A null ancestor is never met, so the names
    // then run up to the end of the chain.
    while (current != ancestor) {
        RoDidiNode* parent = nextModelParent(current, passed);
        if (!parent)
            break;
        path.prepend(current->browseName());
        current = parent;
    }
    return path;
}

bool isSubtypeNode(RoDidiNode* type, RoDidiNode* ancestor)
{
    if (!type || !ancestor)
        return false;
    VisitedNodes passed{type};
    // Starting at the supertype keeps a type from counting as its own subtype when the chain has
    // no loop.
    for (RoDidiNode* super = type->supertype(); super; super = super->supertype()) {
        if (super == ancestor)
            return true;
        if (passed.contains(super)) {
            tracePrintLine(QStringLiteral("Loop of supertypes found at %1").arg(super->nodeId().toString()), 0);
            return false;
        }
        passed.insert(super);
    }
    return false;
}

UaNodeId modellingRuleOf(RoDidiNode* node)
{
    if (!node)
        return UaNodeId();
    // The order matters: a node inside a type answers with its own rule even if it has a
    // declaration too. For other nodes the declaration's rule is read directly, one step up and no
    // further.
    if (isInstanceDeclaration(node))
        return node->modellingRuleId();
    if (RoDidiNode* declaration = node->instanceDeclaration().data())
        return declaration->modellingRuleId();
    return UaNodeId();
}

UaNodeId effectiveModellingRule(RoDidiNode* node)
{
    const UaNodeId rule = modellingRuleOf(node);
    if (node && node->nodeClass() == RoDidiNode::Method) {
        if (rule == ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder))
            return ns0(StandardNodeIds::ModellingRule_Mandatory);
        if (rule == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder))
            return ns0(StandardNodeIds::ModellingRule_Optional);
    }
    return rule;
}

bool modellingRuleIs(RoDidiNode* node, const UaNodeId& rule)
{
    // The node test is needed because a null node has a null rule, which would otherwise equal a
    // null rule asked for.
    return node && modellingRuleOf(node) == rule;
}

bool isMandatory(RoDidiNode* node)
{
    return modellingRuleIs(node, ns0(StandardNodeIds::ModellingRule_Mandatory));
}

bool isOptional(RoDidiNode* node)
{
    const UaNodeId rule = modellingRuleOf(node);
    if (rule == ns0(StandardNodeIds::ModellingRule_Optional))
        return true;
    // Compares the unconverted rule, so the placeholder has to be accepted here explicitly, and
    // for Methods only.
    return node && node->nodeClass() == RoDidiNode::Method
           && rule == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
}
