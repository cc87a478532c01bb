#pragma once

#include "core/values/uaqualifiedname.h"

#include <QList>
#include <QPointer>

class RoDidiNode;

// Replacing a declaration by a new one of the same BrowseName: deleting a
// declaration deletes what was made from it in every instance, so those
// nodes are taken off it first and given to the new one, which the instances
// are then brought in line with, NodeIds and values kept.

// A node made from a declaration of the subtree, with the BrowseName path of
// that declaration below the subtree's top (empty for the top itself).
struct DetachedInstance
{
    QPointer<RoDidiNode> node;
    QList<UaQualifiedName> path;
};

// Takes the nodes made from the declaration and from its model descendants
// off them: none of them goes when the declaration goes.
QList<DetachedInstance> detachInstances(RoDidiNode* declaration);

// Each node gets the declaration at its path below the replacement when that
// one has its NodeClass; the others are deleted with their model descendants,
// as they would have gone with the old declaration.
void reattachInstances(const QList<DetachedInstance>& instances, RoDidiNode* replacement);
