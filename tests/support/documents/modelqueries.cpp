/*
 * Answers questions about the address space by walking a node's references, without changing
 * anything. The walks skip references that have already been destroyed, and those over forward
 * references also check that the node really is the source. A null starting node gives a null or
 * empty answer, except in supertypes(), which needs a node.
 */
#include "modelqueries.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"

#include <QStringList>

namespace ModelQueries {

RoDidiNode* child(RoDidiNode* node, const QString& name)
{
    if (!node)
        return nullptr;
    for (const QPointer<UaReference>& reference : node->forwardReferences()) {
        if (!reference || reference->source().data() != node)
            continue;
        RoDidiNode* target = reference->target().data();
        if (target && target->browseName().name() == name)
            return target;
    }
    return nullptr;
}

RoDidiNode* path(RoDidiNode* node, const QString& names)
{
    // A step that finds nothing makes the node null, and child() passes null through to the end.
    // Empty parts are skipped, so "A//B" is the same as "A/B", and an empty path returns the
    // starting node.
    for (const QString& name : names.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        node = child(node, name);
    return node;
}

QList<UaNodeId> referenceTypes(RoDidiNode* source, RoDidiNode* target)
{
    QList<UaNodeId> types;
    if (!source)
        return types;
    for (const QPointer<UaReference>& reference : source->forwardReferences()) {
        // Parallel references are all kept: two references between the same nodes give two
        // entries, in the order of the source's list.
        if (reference && reference->source().data() == source && reference->target().data() == target)
            types.append(reference->referenceTypeId());
    }
    return types;
}

QList<RoDidiNode*> targets(RoDidiNode* node, const UaNodeId& referenceType)
{
    QList<RoDidiNode*> result;
    if (!node)
        return result;
    for (const QPointer<UaReference>& reference : node->forwardReferences()) {
        if (reference && reference->source().data() == node && reference->referenceTypeId() == referenceType
            && reference->target())
            result.append(reference->target().data());
    }
    return result;
}

QStringList childNames(RoDidiNode* node)
{
    QStringList names;
    if (!node)
        return names;
    for (const QPointer<UaReference>& reference : node->forwardReferences()) {
        if (reference && reference->source().data() == node && reference->isChildReference() && reference->target())
            names.append(reference->target()->browseName().name());
    }
    // Sorting makes the result independent of the order in which references were added; equal
    // names stay as separate entries.
    names.sort();
    return names;
}

QList<RoDidiNode*> supertypes(RoDidiNode* node)
{
    const UaNodeId hasSubtype(StandardNodeIds::HasSubtype, 0);
    QList<RoDidiNode*> result;
    // HasSubtype runs from the supertype to the subtype, so the node is the target here and its
    // forward references would not show its supertype.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->target().data() == node && reference->referenceTypeId() == hasSubtype)
            result.append(reference->source().data());
    }
    return result;
}

} // namespace ModelQueries
