/*
 * Previews and carries out the change of an instance's type definition. Both entry points collect
 * the new type's declarations through an Istantiator: childrenLeavingOnRetype only compares names,
 * while retypeInstance swaps the type reference, updates the children and then relinks them. The
 * preview has to be taken before the retype, since it reads the declaration each child still
 * points to.
 */
#include "documents/instanceretype.h"

#include "core/model/istantiator.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/visitednodes.h"
#include "core/values/uaqualifiedname.h"
#include "documents/childoperations.h"

#include <QPointer>

namespace {

QList<RoDidiNode*> declarationsOf(Istantiator& istantiator, const UaNodeId& typeId)
{
    QList<RoDidiNode*> declarations;
    QList<UaNodeId> referenceTypes;
    istantiator.collectDeclarations(typeId, declarations, referenceTypes);
    return declarations;
}

// Takes the first declaration that agrees in both BrowseName and node class, else null: a Variable
// "Speed" does not match a Method "Speed".
RoDidiNode* matching(const QList<RoDidiNode*>& declarations, const RoDidiNode* child)
{
    for (RoDidiNode* declaration : declarations) {
        if (declaration && declaration->browseName() == child->browseName()
            && declaration->nodeClass() == child->nodeClass())
            return declaration;
    }
    return nullptr;
}

// A kept child still names the old type's declaration: it is linked to the
// new one it matches, down its tree, as loading the saved model links it.
void linkToDeclarations(Istantiator& istantiator, RoDidiNode* parent, const QList<RoDidiNode*>& declarations,
                        VisitedNodes& visited)
{
    for (const QPointer<RoDidiNode>& child : istantiator.childrenOf(parent)) {
        // insertNew comes last because it also records the node: only children this parent owns
        // are marked, and a node met again through a reference loop is not entered twice.
        if (!child || child->modelParent().data() != parent || !visited.insertNew(child.data()))
            continue;
        RoDidiNode* declaration = matching(declarations, child.data());
        // A child without a match keeps its link, and nothing below it is visited either.
        if (!declaration)
            continue;
        if (child->instanceDeclaration().data() != declaration)
            child->setInstanceDeclaration(declaration);
        QList<RoDidiNode*> below;
        for (const QPointer<RoDidiNode>& declared : istantiator.childrenOf(declaration)) {
            if (declared)
                below.append(declared.data());
        }
        linkToDeclarations(istantiator, child.data(), below, visited);
    }
}

} // namespace

QList<RoDidiNode*> childrenLeavingOnRetype(RoDidiNode* instance, const UaNodeId& typeId)
{
    QList<RoDidiNode*> leaving;
    if (!instance || !findNode(typeId))
        return leaving;
    Istantiator istantiator;
    QList<UaQualifiedName> declared;
    for (RoDidiNode* declaration : declarationsOf(istantiator, typeId)) {
        if (declaration)
            declared.append(declaration->browseName());
    }
    // The rule of the instance update: a child goes when the declaration it
    // was made from has no namesake among the new type's declarations.
    for (const QPointer<RoDidiNode>& child : instance->modelChildren()) {
        // With children made from "Speed" and "Temp" and a new type that declares only "Speed",
        // "Temp" is listed; a child without a declaration never is.
        const QPointer<RoDidiNode> declaration = child ? child->instanceDeclaration() : QPointer<RoDidiNode>();
        if (declaration && !declared.contains(declaration->browseName()))
            leaving.append(child.data());
    }
    return leaving;
}

void retypeInstance(RoDidiNode* instance, const UaNodeId& typeId)
{
    if (!instance || !findNode(typeId))
        return;
    replaceTypeDefinition(instance, typeId);
    const QPointer<RoDidiNode> guard(instance);
    Istantiator istantiator;
    istantiator.setTypeDefinition(instance, typeId, false, {});
    // The guard is null if the instance was destroyed during the update; linking would then use a
    // deleted node.
    if (!guard)
        return;
    VisitedNodes visited{instance};
    linkToDeclarations(istantiator, instance, declarationsOf(istantiator, typeId), visited);
}
