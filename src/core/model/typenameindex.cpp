/*
 * Keeps type nodes findable by browse name and by symbolic name through two multi-hashes, brought
 * up to date lazily. A question goes through current(), which builds everything from the registry
 * the first time and afterwards works off the nodes noted by noteNodeChanged. Notes only queue a
 * node, so a burst of changes costs nothing until somebody asks. All state sits in one static
 * Index without locking.
 */
#include "core/model/typenameindex.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"

#include <QHash>
#include <QPointer>

#include <vector>

namespace {

// The names a node was filed under. They are kept because after a rename the node no longer knows
// its old names, which drop needs as hash keys.
struct Entry
{
    QString name;
    QString symbolicName;
    QPointer<RoDidiNode> node;
};

struct Index
{
    bool live = false;
    QMultiHash<QString, const RoDidiNode*> byName;
    QMultiHash<QString, const RoDidiNode*> bySymbolicName;
    // The raw pointers serve as keys only; a node is reached through the guard in its entry, which
    // turns null when the node is gone.
    QHash<const RoDidiNode*, Entry> entries;
    // Nodes noted since the last question: the pointer names the entry to
    // drop, the guard the node to take in again (null once it is gone).
    std::vector<std::pair<const RoDidiNode*, QPointer<RoDidiNode>>> pending;
};

Index& index()
{
    static Index value;
    return value;
}

bool isTypeClass(int nodeClass)
{
    return nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
           || nodeClass == RoDidiNode::ReferenceType || nodeClass == RoDidiNode::DataType;
}

void drop(Index& idx, const RoDidiNode* node)
{
    const auto it = idx.entries.constFind(node);
    if (it == idx.entries.cend())
        return;
    idx.byName.remove(it->name, node);
    idx.bySymbolicName.remove(it->symbolicName, node);
    idx.entries.erase(it);
}

void take(Index& idx, RoDidiNode* node)
{
    if (!isTypeClass(node->nodeClass()) || node->isBeingDeleted())
        return;
    Entry entry{node->browseName().name(), node->symbolicName(), node->selfGuard()};
    idx.byName.insert(entry.name, node);
    idx.bySymbolicName.insert(entry.symbolicName, node);
    idx.entries.insert(node, entry);
}

Index& current()
{
    Index& idx = index();
    if (!idx.live) {
        idx = Index();
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
            if (RoDidiNode* node = it.value().data())
                take(idx, node);
        }
        idx.live = true;
        return idx;
    }
    // A node noted twice is taken in once, as it stands now.
    const auto pending = std::move(idx.pending);
    idx.pending.clear();
    for (const auto& [raw, guard] : pending)
        drop(idx, raw);
    // All drops come before the first take. A node renamed from A to B to C between two questions
    // is noted twice: its entry under A is dropped once, the first pass files it under C, and the
    // second finds it in entries and skips it. A node that findNode no longer returns for its
    // NodeId stays out.
    for (const auto& [raw, guard] : pending) {
        RoDidiNode* node = guard.data();
        if (node && node == raw && !idx.entries.contains(node) && findNode(node->nodeId()) == node)
            take(idx, node);
    }
    return idx;
}

QList<RoDidiNode*> liveNodes(const Index& idx, const QList<const RoDidiNode*>& nodes)
{
    QList<RoDidiNode*> result;
    for (const RoDidiNode* node : nodes) {
        const auto it = idx.entries.constFind(node);
        if (it != idx.entries.cend() && it->node)
            result.append(it->node.data());
    }
    return result;
}

} // namespace

namespace TypeNameIndex {

QList<RoDidiNode*> typesWithName(const QString& name)
{
    const Index& idx = current();
    return liveNodes(idx, idx.byName.values(name));
}

QList<RoDidiNode*> typesWithSymbolicName(const QString& symbolicName)
{
    const Index& idx = current();
    return liveNodes(idx, idx.bySymbolicName.values(symbolicName));
}

QList<RoDidiNode*> typeNodes()
{
    const Index& idx = current();
    QList<RoDidiNode*> result;
    result.reserve(idx.entries.size());
    for (const Entry& entry : idx.entries) {
        if (entry.node)
            result.append(entry.node.data());
    }
    return result;
}

void noteNodeChanged(const RoDidiNode* node)
{
    Index& idx = index();
    // Before the index is built a note would be pointless, as the build reads the registry as it
    // then stands.
    if (!idx.live || !node)
        return;
    idx.pending.emplace_back(node, node->selfGuard());
}

void reset()
{
    index() = Index();
}

} // namespace TypeNameIndex
