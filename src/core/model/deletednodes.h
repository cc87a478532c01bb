#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QList>

class RoDidiNode;

// A node that went, as it was just before: enough to name it and to find the
// row that showed it.
struct DeletedNode
{
    UaNodeId nodeId;
    UaQualifiedName browseName;
    // The model parent, else the source of the first hierarchical reference
    // to the node; null when it had neither.
    UaNodeId parentId;
};

// Records every node deleted while it lives, in the order they went, so that
// deletions that follow from others (a node's model descendants, the
// instances of a declaration) can be named. Recorders nest: what an inner one
// recorded is passed on to the one outside it when it ends.
class DeletedNodesRecorder
{
public:
    DeletedNodesRecorder();
    ~DeletedNodesRecorder();
    DeletedNodesRecorder(const DeletedNodesRecorder&) = delete;
    DeletedNodesRecorder& operator=(const DeletedNodesRecorder&) = delete;

    const QList<DeletedNode>& nodes() const { return m_nodes; }
    // Takes the entries out; the recorder goes on recording.
    QList<DeletedNode> take();
    // Drops the last entry of the NodeId: a node made again under it.
    void forget(const UaNodeId& nodeId);

    // The innermost living recorder; null when none lives.
    static DeletedNodesRecorder* active();
    // Called by a node's destructor while the node is still whole.
    static void noteDeleted(const RoDidiNode* node);

private:
    QList<DeletedNode> m_nodes;
    DeletedNodesRecorder* m_outer = nullptr;
};
