/*
 * Answers questions about placeholder and optional declarations by walking a node's model children
 * and its supertypes. placeholderRuleIs settles which modelling rule a node stands for, and the
 * placeholder tests and collectDeclarationChildren build on it. The search for optional
 * declarations recurses between hasOptionalDeclarations and childDeclaresOptional, which share one
 * Walk per query so that loops end and a node is not searched twice. The plain climbs along the
 * supertypes guard themselves with a VisitedNodes set instead.
 */
#include "core/model/placeholderqueries.h"

#include "core/model/declarationlookups.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <QPair>
#include <QSet>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool isObjectOrVariable(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable;
}

// Nodes on the current path of a recursive walk (meeting one again is a loop
// in a foreign model) and nodes already answered.
struct Walk
{
    VisitedNodes onPath;
    VisitedNodes done;
    bool loopReported = false;

    bool enter(const RoDidiNode* node)
    {
        // Refusing an answered node reads as "nothing optional here". That holds because a yes
        // ends the whole search at once, so a node met again after it was left had found nothing.
        if (done.contains(node))
            return false;
        if (onPath.contains(node)) {
            if (!loopReported)
                tracePrintLine(QStringLiteral("Loop of declarations found at %1").arg(node->nodeId().toString()), 0);
            loopReported = true;
            return false;
        }
        onPath.insert(node);
        return true;
    }
    void leave(const RoDidiNode* node)
    {
        onPath.remove(node);
        done.insert(node);
    }
};

bool childDeclaresOptional(RoDidiNode* child, Walk& walk);

bool hasOptionalDeclarations(RoDidiNode* node, Walk& walk)
{
    if (!node || !walk.enter(node))
        return false;
    bool found = false;
    for (const QPointer<RoDidiNode>& child : node->modelChildren()) {
        if (child && childDeclaresOptional(child.data(), walk)) {
            found = true;
            break;
        }
    }
    // The supertypes are asked only when the children found nothing; the climb ends where
    // supertypeOf gives null.
    if (!found)
        found = hasOptionalDeclarations(supertypeOf(node), walk);
    walk.leave(node);
    return found;
}

bool childDeclaresOptional(RoDidiNode* child, Walk& walk)
{
    if (isOptional(child))
        return true;
    // A Method placeholder counts as something optional by itself, while an Object or Variable
    // that isOptional does not accept counts only through what is declared below it.
    if (child->nodeClass() == RoDidiNode::Method && isOptionalPlaceholder(child))
        return true;
    return hasOptionalDeclarations(child, walk);
}

bool childrenDeclareOptional(RoDidiNode* type, Walk& walk)
{
    for (const QPointer<RoDidiNode>& child : type->modelChildren()) {
        if (child && childDeclaresOptional(child.data(), walk))
            return true;
    }
    return false;
}

void traceSupertypeLoop(const RoDidiNode* node)
{
    tracePrintLine(QStringLiteral("Loop of supertypes found at %1").arg(node->nodeId().toString()), 0);
}

} // namespace

PlaceholderDeclaration::PlaceholderDeclaration(RoDidiNode* node, const UaNodeId& rule)
    : declaration(node), modellingRule(rule), address(reinterpret_cast<quintptr>(node))
{
}

bool PlaceholderDeclaration::operator<(const PlaceholderDeclaration& other) const
{
    // QMap takes two keys as equal when neither is less, so a declaration has one entry per rule.
    // Ordering by address means that the order of a map can differ from run to run.
    if (address != other.address)
        return address < other.address;
    return modellingRule < other.modellingRule;
}

bool placeholderRuleIs(RoDidiNode* node, const UaNodeId& rule)
{
    if (!node)
        return false;
    const int nodeClass = node->nodeClass();
    if (nodeClass != RoDidiNode::Method && nodeClass != RoDidiNode::Object && nodeClass != RoDidiNode::Variable)
        return false;
    if (isInstanceDeclaration(node))
        return node->modellingRuleId() == rule;
    // A linked declaration settles the answer either way; the matching by type further down is
    // only for nodes without that link.
    if (RoDidiNode* declaration = node->instanceDeclaration().data())
        return declaration->modellingRuleId() == rule;
    // The matching below compares TypeDefinitions, which Methods do not have.
    if (nodeClass == RoDidiNode::Method)
        return false;

    // An instance child that lost the link to its declaration: look for a
    // placeholder of its parent's type that it can stand for.
    RoDidiNode* parent = node->modelParent().data();
    if (!parent || !isObjectOrVariable(parent))
        return false;
    RoDidiNode* parentType = findNode(parent->typeDefinitionId());
    if (!parentType)
        return false;
    const UaNodeId ownTypeId = node->typeDefinitionId();
    RoDidiNode* ownType = findNode(ownTypeId);
    const QMap<UaQualifiedName, RoDidiNode*> declarations = collectAggregatedChildren(parentType);
    for (RoDidiNode* entry : declarations) {
        if (!entry || !isObjectOrVariable(entry) || entry->modellingRuleId() != rule)
            continue;
        const UaNodeId entryTypeId = entry->typeDefinitionId();
        // Equal ids are enough even when the type node is not loaded. Otherwise a subtype will do:
        // a FolderType child can stand for a placeholder declared with BaseObjectType.
        if (entryTypeId == ownTypeId)
            return true;
        if (ownType && isSubtypeNode(ownType, findNode(entryTypeId)))
            return true;
    }
    return false;
}

bool isMandatoryPlaceholder(RoDidiNode* node)
{
    return placeholderRuleIs(node, ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder));
}

bool isOptionalPlaceholder(RoDidiNode* node)
{
    return placeholderRuleIs(node, ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder));
}

bool hasInheritedDeclaration(RoDidiNode* type, const UaQualifiedName& browseName)
{
    return !inheritedDeclaration(QPointer<RoDidiNode>(type), browseName, QList<UaNodeId>()).isNull();
}

bool typeHasOptionalDeclarations(RoDidiNode* node)
{
    // The node's own modelling rule is not looked at, only what lies below it and its supertypes.
    Walk walk;
    return hasOptionalDeclarations(node, walk);
}

bool typeAddsOptionalDeclarations(RoDidiNode* type, RoDidiNode* stopType)
{
    if (!type)
        return false;
    Walk walk;
    // childrenDeclareOptional does not enter the type itself, so it is put on the path by hand; a
    // child or supertype leading back to it then ends there as a loop.
    walk.onPath.insert(type);
    if (childrenDeclareOptional(type, walk))
        return true;
    RoDidiNode* super = supertypeOf(type);
    // Only the direct supertype is compared. With A below B below C, stop type B leaves just A's
    // children to decide, while stop type C still has both B and C searched.
    if (!super || super == stopType)
        return false;
    return hasOptionalDeclarations(super, walk);
}

bool checkInstanceChildren(RoDidiNode* type)
{
    VisitedNodes passed;
    for (RoDidiNode* current = type; current; current = supertypeOf(current)) {
        // Coming back to a passed type means that each type of the loop was already tested without
        // success, so false is the full answer.
        if (passed.contains(current)) {
            traceSupertypeLoop(current);
            return false;
        }
        passed.insert(current);
        if (declaresPlaceholderChild(current))
            return true;
    }
    return false;
}

bool declaresPlaceholderChild(RoDidiNode* type)
{
    // The type must not be null here, unlike in checkInstanceChildren, whose loop simply does not
    // start on null.
    for (const QPointer<RoDidiNode>& entry : type->modelChildren()) {
        RoDidiNode* child = entry.data();
        if (!child || child->nodeClass() == RoDidiNode::Method || !isChildReferenceFrom(type, child))
            continue;
        if (isOptionalPlaceholder(child) || isMandatoryPlaceholder(child))
            return true;
    }
    return false;
}

DeclarationMap collectDeclarationChildren(RoDidiNode* type)
{
    // The climb from the type upwards decides which declaration is kept for a name; walking the
    // finished map follows the key order instead, not the distance from the type.
    DeclarationMap map;
    QSet<QPair<quint16, QString>> names;
    VisitedNodes passed;
    for (RoDidiNode* current = type; current; current = supertypeOf(current)) {
        if (passed.contains(current)) {
            // What was collected before the loop closed is kept and returned.
            traceSupertypeLoop(current);
            break;
        }
        passed.insert(current);
        for (const QPointer<RoDidiNode>& entry : current->modelChildren()) {
            RoDidiNode* child = entry.data();
            if (!child || !isObjectOrVariable(child) || !isChildReferenceFrom(current, child))
                continue;
            UaNodeId rule;
            if (isOptionalPlaceholder(child))
                rule = ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
            else if (isMandatoryPlaceholder(child))
                rule = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
            else
                continue;
            // The namespace is part of the name: a supertype's placeholder "Item" of namespace 2
            // is hidden by a nearer placeholder "Item" of namespace 2, but not by one of namespace
            // 3.
            const QPair<quint16, QString> name(child->browseName().namespaceIndex(), child->browseName().name());
            if (names.contains(name))
                continue;
            names.insert(name);
            map.insert(PlaceholderDeclaration(child, rule), QPointer<RoDidiNode>(findNode(child->typeDefinitionId())));
        }
    }
    return map;
}
