#pragma once

#include "core/model/deletednodes.h"
#include "core/values/uanodeid.h"

#include <QList>

#include <functional>

class RoDidiNode;

// What a deletion tells whoever shows the model while it runs: the model layer
// deletes, a window keeps its trees and views in step. Each default does
// nothing; a caller that shows nothing passes no observer.
class NodeDeletionObserver
{
public:
    virtual ~NodeDeletionObserver() = default;
    // A direct hierarchical child of the deleted node is handled next, whether
    // it goes or stays.
    virtual void childReached(const UaNodeId& child);
    // A type dictionary node changed: a structure's or option set's encodings
    // went.
    virtual void dictionaryChanged(RoDidiNode* dictionary);
    // An instance was brought in line with a type or declaration that goes.
    virtual void instanceChanged(RoDidiNode* instance);
    // Bringing the instances in line deleted these nodes (reported before
    // the instances that changed), or they went with a deleted node they
    // were made from (reported after it).
    virtual void instanceNodesDeleted(const QList<DeletedNode>& nodes);
    // The node goes next; it is still whole.
    virtual void nodeGoing(RoDidiNode* node);
};

// What deleteSubtree did.
struct SubtreeDeletion
{
    enum Outcome {
        Deleted,
        // The node's model may not be changed (the base model, a locked one):
        // said on the trace output, nothing changed.
        Refused,
        // The confirmation was refused: nothing changed.
        Cancelled
    };
    Outcome outcome = Refused;
    // The namespaces that changed, each once; they are marked modified.
    QList<quint16> namespaces;
    // The sources of the hierarchical references to the deleted nodes, each
    // once: the rows that show them need refreshing.
    QList<UaNodeId> parents;
};

// Whether the node's model may be changed: not the base namespace, and a model
// that is neither locked nor of a fixed lock state (canEditNamespace).
bool canDeleteNode(const RoDidiNode* node);

// Deletes the node with its direct hierarchical children (the targets of its
// HasChild and Organizes references and their subtypes) that only it holds:
// a child goes when it has no model parent, its own model may be changed and
// no other node organizes or aggregates it. A DataType that goes takes its
// encodings along and leaves its users with BaseDataType. `confirm` is asked
// once, before anything changes, when the node has hierarchical children.
SubtreeDeletion deleteSubtree(RoDidiNode* node, NodeDeletionObserver* observer = nullptr,
                              const std::function<bool()>& confirm = std::function<bool()>());

// Deletes one node after its caller's checks: the instances of a type get its
// supertype, those made from an instance declaration are brought in line, and
// the sources of the hierarchical references to the node (and to its
// instances, for a declaration) are added to `parents` unless it holds them.
void deleteNodeKeepingInstances(RoDidiNode* node, QList<UaNodeId>& parents,
                                NodeDeletionObserver* observer = nullptr);
