#pragma once

#include "core/model/deletednodes.h"
#include "core/values/uanodeid.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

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

// What a deletion changes besides the node it was asked for, counted before
// anything changes.
struct DeletionEffects
{
    // Nodes that go with it: the children that only it holds and the model
    // children of every node that goes.
    int ownNodes = 0;
    // Nodes made from a declaration that goes (instance copies), with their
    // own children.
    int instanceNodes = 0;
    // Instances of a type that goes, given the type's supertype.
    int retypedInstances = 0;
    // Variables and VariableTypes whose Value is cleared.
    int clearedValues = 0;
    // Variables and VariableTypes given BaseDataType.
    int changedDataTypes = 0;
    // Method arguments given BaseDataType.
    int changedArguments = 0;
    // Structure and union fields given BaseDataType.
    int changedFields = 0;
    // References whose ReferenceType goes, held by nodes that stay.
    int referencesOfType = 0;
    // References between the nodes that go and nodes that stay, held by the
    // file of another model: by that model's namespace index.
    QMap<quint16, int> otherModelReferences;

    // Whether anything beyond the node and its own children changes.
    bool reachesBeyond() const;
};

// What a deletion will do, worked out before anything changes.
struct DeletionPlan
{
    // Not empty: the deletion is refused for this reason (it names the model
    // that may not change).
    QString refusal;
    // The node is the source of hierarchical references.
    bool hasChildren = false;
    DeletionEffects effects;
    // The namespaces that change, each once.
    QList<quint16> namespaces;

    // Whether the user is asked first: for children or for changes beyond.
    bool needsConfirmation() const { return hasChildren || effects.reachesBeyond(); }
    // One line per kind of change, with its count, for the question.
    QStringList changes() const;
};

// What deleteSubtree did.
struct SubtreeDeletion
{
    enum Outcome {
        Deleted,
        // A model that would change may not be changed (the base model, a
        // locked or fixed one): said on the trace output, nothing changed.
        Refused,
        // The confirmation was refused: nothing changed.
        Cancelled
    };
    Outcome outcome = Refused;
    // Why it was refused; empty otherwise.
    QString refusal;
    // The namespaces that changed, each once; they are marked modified.
    QList<quint16> namespaces;
    // The sources of the hierarchical references to the deleted nodes, each
    // once: the rows that show them need refreshing.
    QList<UaNodeId> parents;
};

// Whether the node's model may be changed: not the base namespace, a model
// that is neither locked nor of a fixed lock state (canEditNamespace), and,
// for a node that is part of another (a model child), the same for that
// node's model.
bool canDeleteNode(const RoDidiNode* node);

// What deleteSubtree would do with the node, without changing anything.
DeletionPlan planSubtreeDeletion(RoDidiNode* node);

// Deletes the node with its direct hierarchical children (the targets of its
// HasChild and Organizes references and their subtypes) that only it holds:
// a child goes when it has no model parent, its own model may be changed and
// no other node organizes or aggregates it. A DataType that goes takes its
// encodings along and leaves its users with BaseDataType; a ReferenceType
// that goes takes the references of its type along. Every model whose file
// holds something the deletion changes is marked modified; when one of them
// may not be changed, nothing is deleted. `confirm` is asked once, with the
// plan, before anything changes, when the node has hierarchical children or
// the deletion reaches beyond them.
SubtreeDeletion deleteSubtree(RoDidiNode* node, NodeDeletionObserver* observer = nullptr,
                              const std::function<bool(const DeletionPlan&)>& confirm =
                                  std::function<bool(const DeletionPlan&)>());

// What deleteNodes would do with the nodes, without changing anything.
DeletionPlan planNodesDeletion(const QList<QPointer<RoDidiNode>>& nodes);

// Deletes each of the nodes as one node (its model children and instance
// copies go with it, none of its hierarchical children), with the same
// clean-up, marks and refusal as deleteSubtree; nothing is asked.
SubtreeDeletion deleteNodes(const QList<QPointer<RoDidiNode>>& nodes, NodeDeletionObserver* observer = nullptr);

// Deletes one node after its caller's checks: the instances of a type get its
// supertype, those made from an instance declaration are brought in line, and
// the sources of the hierarchical references to the node (and to its
// instances, for a declaration) are added to `parents` unless it holds them.
void deleteNodeKeepingInstances(RoDidiNode* node, QList<UaNodeId>& parents,
                                NodeDeletionObserver* observer = nullptr);
