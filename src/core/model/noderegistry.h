#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

class RoDidiNode;

// The one process-wide index of the address space: every node of every loaded
// namespace by its NodeId, in NodeId order (the nodes of one namespace form
// one run). Entries are guarded: a node deleted behind the registry's back
// reads as null.
using NodeRegistry = QMap<UaNodeId, QPointer<RoDidiNode>>;

// The map itself, for walks in key order. Walkers must not delete nodes while
// they iterate it; take a copy of the keys for that.
const NodeRegistry& nodeRegistry();

// The node stored under exactly this NodeId; null when there is none.
RoDidiNode* findNode(const UaNodeId& id);

// The live nodes of one namespace in NodeId order. The answer is kept while
// no entry is added or removed, so that the many walks over one model that
// an import makes walk the map once. The plain form is for walks that delete
// no node.
QList<QPointer<RoDidiNode>> namespaceNodes(quint16 ns);
QList<RoDidiNode*> plainNamespaceNodes(quint16 ns);

// Moved on by every change of the registry's entries, of a reference (made,
// deleted, given another type) and of a node's DataType, so that a cache of
// what the address space holds knows when to build itself again.
quint64 addressSpaceGeneration();

// Removes the entry stored under this NodeId, whatever node it names.
void removeNodeFromRegistry(const UaNodeId& id);

// The first free numeric NodeId of the namespace for a new node of the class,
// counting up from defaultNodeIdStart(nodeClass). A gap left by a deleted node
// above the start is reused.
UaNodeId uniqueNodeId(int nodeClass, quint16 namespaceIndex);

// Deletes every node of the registry and empties it, behind the progress
// reporter when one is registered.
void clearInformationModel();

// Held while many nodes are deleted at once (clearing the address space,
// removing a model). glibc's fast bins keep freed small blocks apart and merge
// them all at the next large request, long after they left the cache; meanwhile
// a freed block is merged at once, while its neighbours (the rest of the same
// node) are still in the cache. Loading wants the fast bins back afterwards.
class BulkNodeDeletion
{
public:
    BulkNodeDeletion();
    ~BulkNodeDeletion();
    BulkNodeDeletion(const BulkNodeDeletion&) = delete;
    BulkNodeDeletion& operator=(const BulkNodeDeletion&) = delete;
};

// First numeric identifier of new nodes of a node class. The project layer
// registers its configured values; unset, the built-in starts apply.
using NodeIdStartHook = std::function<int(int nodeClass)>;
void setDefaultNodeIdStartHook(NodeIdStartHook hook);
int defaultNodeIdStart(int nodeClass);
// ObjectType 1001, VariableType 2001, DataType 3001, ReferenceType 4001,
// Object 5001, Variable 6001, Method 7001, View 8001, otherwise 1.
int builtInNodeIdStart(int nodeClass);

// Progress of clearInformationModel. The GUI registers a factory that shows a
// "Clearing InformationModel" progress dialog; headless runs register none and
// the progress is skipped.
class ClearProgress
{
public:
    virtual ~ClearProgress() = default;
    virtual void setValue(int value) = 0;
};
using ClearProgressFactory = std::function<std::unique_ptr<ClearProgress>(int maximum)>;
void setClearProgressFactory(ClearProgressFactory factory);

// Used by RoDidiNode only: entering refuses an id held by another live node
// (with an error line) and removal takes out only the entry naming the node.
namespace NodeRegistryAccess {
// References and DataTypes changing: see addressSpaceGeneration.
void noteContentChanged();
bool isTakenByOther(const UaNodeId& id, const RoDidiNode* node);
bool enter(const UaNodeId& id, RoDidiNode* node);
// nodeDying: called from the node's destructor.
void leave(const UaNodeId& id, const RoDidiNode* node, bool nodeDying = false);
}
