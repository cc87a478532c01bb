/*
 * Turns a placeholder declaration and a chosen type into a new child row, and gives the
 * placeholder dialog access to child rows through a set of callbacks. The callbacks take
 * AbstractModelNode pointers and cast them to ModelNode, so a row of another class reads as empty
 * and ignores changes. The makeInstanceRow callback goes through makePlaceholderInstance, which
 * fills the row from the type first and then adjusts it to the declaration.
 */
#include "documents/placeholderrows.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "documents/modelnodeinstance.h"
#include "views/placeholderrowhooks.h"

namespace {

const ModelNode* rowOf(const AbstractModelNode* row)
{
    return dynamic_cast<const ModelNode*>(row);
}

// The reference type from the declaration's model parent to it; HasComponent
// when none is found.
UaNodeId parentReferenceType(RoDidiNode* declaration)
{
    QList<UaNodeId> types = RoDidiNode::subtypeIds(StandardIds::hasChild(), true);
    types += RoDidiNode::subtypeIds(StandardIds::organizes(), true);
    const QPointer<RoDidiNode> parent = declaration->modelParent();
    // Both ends must match, because a node's reference list can also hold links to other nodes;
    // the first match wins. Without a model parent nothing matches.
    for (const QPointer<UaReference>& reference : declaration->references()) {
        if (reference && reference->target().data() == declaration && parent
            && reference->source().data() == parent.data() && types.contains(reference->referenceTypeId()))
            return reference->referenceTypeId();
    }
    return StandardIds::hasComponent();
}

} // namespace

ModelNodeInstance* makePlaceholderInstance(RoDidiNode* declaration, const UaNodeId& modellingRule,
                                           RoDidiNode* typeDefinition, const QString& name)
{
    if (!declaration || !typeDefinition)
        return nullptr;
    const int nodeClass =
        typeDefinition->nodeClass() == RoDidiNode::VariableType ? RoDidiNode::Variable : RoDidiNode::Object;
    auto* row = new ModelNodeInstance(nodeClass, 0, false);
    // The type is loaded first; the class, name and other setters follow so that the instance's
    // own data stands over what the type supplied.
    row->loadFromNode(typeDefinition);
    row->setNodeClass(nodeClass);
    row->setName(name, nullptr);
    row->setSelected(true);
    row->setModellingRule(modellingRule);
    row->setTypeDefinition(typeDefinition->nodeId());
    row->setInstanceNode(declaration);
    row->setReferenceType(parentReferenceType(declaration));
    if (nodeClass == RoDidiNode::Variable) {
        RoDidiNode* declared = findNode(declaration->dataType());
        RoDidiNode* current = findNode(row->dataType());
        if (declared && current && isSubtypeNode(declared, current)) {
            row->setDataType(declaration->dataType());
            // Only an open rank gives way to the declared one: a row rank of 0 takes a declared 2
            // but ignores a declared -1, and a row rank of 1 stays as it is.
            const int rank = row->valueRank();
            const int declaredRank = declaration->valueRank();
            if (rank == -2 || (rank == -3 && (declaredRank == -1 || declaredRank == 1))
                || (rank == 0 && declaredRank > 0))
                row->setValueRank(declaredRank);
        }
    }
    return row;
}

PlaceholderRowHooks documentPlaceholderRowHooks()
{
    PlaceholderRowHooks hooks;
    hooks.name = [](const AbstractModelNode* row) {
        const ModelNode* child = rowOf(row);
        return child ? child->name() : QString();
    };
    hooks.browseName = [](const AbstractModelNode* row) {
        const ModelNode* child = rowOf(row);
        return child ? child->browseName() : UaQualifiedName();
    };
    hooks.typeDefinition = [](const AbstractModelNode* row) {
        const ModelNode* child = rowOf(row);
        return child ? child->typeDefinition() : UaNodeId();
    };
    hooks.rename = [](AbstractModelNode* row, const QString& name) {
        if (auto* child = dynamic_cast<ModelNode*>(row))
            child->setName(name, nullptr);
    };
    hooks.retype = [](AbstractModelNode* row, const UaNodeId& typeDefinition) {
        if (auto* child = dynamic_cast<ModelNode*>(row))
            child->setTypeDefinition(typeDefinition);
    };
    // Ownership passes to whoever calls the hook; null comes back when the declaration or the type
    // is null.
    hooks.makeInstanceRow = [](RoDidiNode* declaration, const UaNodeId& rule, RoDidiNode* type,
                               const QString& name) -> AbstractModelNode* {
        return makePlaceholderInstance(declaration, rule, type, name);
    };
    return hooks;
}
