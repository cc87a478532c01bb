/*
 * Walks the whole node registry from start to end, either to find one node by name or to list ids
 * that resolve to no node.
 */
#include "registryqueries.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

namespace RegistryQueries {

RoDidiNode* nodeNamed(quint16 ns, const QString& name)
{
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        // The namespace compared is that of the NodeId, not of the BrowseName. If several nodes
        // match, the first in registry order is returned.
        if (node && it.key().namespaceIndex() == ns && node->browseName().name() == name)
            return node;
    }
    return nullptr;
}

QStringList danglingReferences()
{
    QStringList dangling;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        if (!node)
            continue;
        for (const QPointer<UaReference>& reference : node->references()) {
            // A QPointer turns null when its reference is deleted, so such entries are skipped.
            if (!reference)
                continue;
            // A reference gives one entry even if several of its three ids are missing. The entry
            // doesn't name the reference type, so a missing type shows only as source and target.
            if (!findNode(reference->sourceId()) || !findNode(reference->targetId())
                || !findNode(reference->referenceTypeId()))
                dangling.append(reference->sourceId().toShortString() + QStringLiteral("->")
                                + reference->targetId().toShortString());
        }
        // A null DataType means the node names none, which is not dangling.
        if (!node->dataType().isNull() && !findNode(node->dataType()))
            dangling.append(node->nodeId().toShortString() + QStringLiteral(" DataType ")
                            + node->dataType().toShortString());
    }
    return dangling;
}

} // namespace RegistryQueries
