#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

class RoDidiNode;

// NodeIds of children derived from their parent's NodeId, so that the
// children of a string node get readable string NodeIds.

// A free NodeId in the namespace for a child named name of the parent: by the
// identifier type of the parent's NodeId a numeric id (uniqueNodeId for the
// node class), "<parent>.<name>" with a counter while taken, a new GUID, or
// the parent's bytes with a child count byte and counter bytes while taken.
UaNodeId childNodeId(const UaNodeId& parentId, quint16 namespaceIndex, int nodeClass, const QString& name);

// Gives the children the node owns, recursively, NodeIds by the rule of their
// parent's identifier type; the node's own NodeId never changes. A wanted
// string NodeId that another node holds is refused with an error line.
void recalculateNodeIds(RoDidiNode* node);

// References of the node whose target is the node, whose source is loaded and
// whose type is hierarchical.
int hierarchicalParentCount(RoDidiNode* node);

// Whether every upward chain of child references inside the node's namespace
// ends at a node of the visited list (false when a node on the way hangs from
// no parent in its own namespace).
bool isOwnedBySubtree(RoDidiNode* node, const QList<RoDidiNode*>& visited);
