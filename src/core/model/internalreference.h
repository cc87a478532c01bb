#pragma once

#include "core/model/guardedlist.h"
#include "core/values/iencodeable.h"
#include "core/values/uanodeid.h"

#include <QObject>
#include <QPointer>

class RoDidiNode;

// The editor's own relations between nodes; the source has the target as ...
enum InternalReferenceKind {
    ModelParent = 0,         // ... its model parent
    InstanceDeclaration = 1, // ... the declaration it was created from
    Override = 2             // ... the inherited declaration it overrides
};

// One such relation, held in the internal-reference lists of both ends.
class InternalReference : public QObject, public IEncodeable
{
    Q_OBJECT
public:
    // Ends null; the file reader makes one before decode.
    InternalReference();
    // Enters no list; the creator appends it to the ends' lists.
    InternalReference(QPointer<RoDidiNode> source, QPointer<RoDidiNode> target, int kind);
    ~InternalReference() override;

    int kind() const { return m_kind; }

    // The ends as stored, without looking up a missing one.
    RoDidiNode* storedSource() const { return m_source.data(); }
    RoDidiNode* storedTarget() const { return m_target.data(); }

    virtual QPointer<RoDidiNode> source() const;
    virtual QPointer<RoDidiNode> target() const;
    virtual UaNodeId sourceId() const;
    virtual UaNodeId targetId() const;

    // "Source", "Target" (NodeIds), "ReferenceType" (the kind as Int32).
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;


protected:
    mutable QPointer<RoDidiNode> m_source;
    mutable QPointer<RoDidiNode> m_target;
    int m_kind = ModelParent;

private:
    friend class RoDidiNode;
    template <class>
    friend class GuardedList;
    // Where the ends' lists last saw this object.
    mutable GuardedListSlots m_listSlots;
};

// An internal reference with one end known by NodeId only, because that node
// is not loaded yet: it finds the node when asked for that end and then enters
// the node's list. The end that is loaded holds it meanwhile.
class InternalDanglingReference : public InternalReference
{
public:
    InternalDanglingReference(QPointer<RoDidiNode> source, const UaNodeId& targetId, int kind);
    // The mirror case: a model file names the source of a relation that lies
    // in a model loaded later (a record is kept with the model of the higher
    // namespace, which can be the target's).
    InternalDanglingReference(const UaNodeId& sourceId, QPointer<RoDidiNode> target, int kind);
    ~InternalDanglingReference() override;

    QPointer<RoDidiNode> source() const override;
    QPointer<RoDidiNode> target() const override;
    UaNodeId sourceId() const override;
    UaNodeId targetId() const override;

private:
    UaNodeId m_sourceNodeId;
    UaNodeId m_targetNodeId;
};

// The relation between two ends of which either may not be loaded yet: a
// dangling reference keeps the NodeId of the missing end.
InternalReference* createInternalReference(RoDidiNode* source, const UaNodeId& sourceId, RoDidiNode* target,
                                           const UaNodeId& targetId, int kind);

// The first declaration of the chain of instance declarations the node was
// made from; null when it has none. A chain that closes into a loop stops at
// the last node before the repeat.
QPointer<RoDidiNode> lastInternalTarget(const RoDidiNode* node);
