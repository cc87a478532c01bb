/*
 * Keeps a chain of recorders on one static pointer: the constructor puts itself innermost, the
 * destructor restores the outer one, and noteDeleted() writes to the innermost only. Recorders
 * must therefore end in the reverse order of their start, as locals do.
 */
#include "core/model/deletednodes.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

#include <utility>

namespace {

DeletedNodesRecorder*& innermost()
{
    static DeletedNodesRecorder* recorder = nullptr;
    return recorder;
}

} // namespace

DeletedNodesRecorder::DeletedNodesRecorder()
    : m_outer(innermost())
{
    innermost() = this;
}

DeletedNodesRecorder::~DeletedNodesRecorder()
{
    innermost() = m_outer;
    // The inner entries follow what the outer one had before; those removed by take() or forget()
    // do not arrive there.
    if (m_outer)
        m_outer->m_nodes += m_nodes;
}

QList<DeletedNode> DeletedNodesRecorder::take()
{
    return std::exchange(m_nodes, {});
}

void DeletedNodesRecorder::forget(const UaNodeId& nodeId)
{
    // From the end, as a NodeId can occur twice when a node was made again and deleted again.
    for (qsizetype i = m_nodes.size() - 1; i >= 0; --i) {
        if (m_nodes.at(i).nodeId == nodeId) {
            m_nodes.remove(i);
            return;
        }
    }
}

DeletedNodesRecorder* DeletedNodesRecorder::active()
{
    return innermost();
}

void DeletedNodesRecorder::noteDeleted(const RoDidiNode* node)
{
    DeletedNodesRecorder* recorder = innermost();
    if (!recorder || !node)
        return;
    DeletedNode entry{node->nodeId(), node->browseName(), UaNodeId()};
    if (const QPointer<RoDidiNode> parent = node->modelParent()) {
        entry.parentId = parent->nodeId();
    } else {
        for (const QPointer<UaReference>& reference : node->references()) {
            if (reference && reference->target().data() == node && reference->isHierarchical()) {
                entry.parentId = reference->sourceId();
                break;
            }
        }
    }
    recorder->m_nodes.append(entry);
}
