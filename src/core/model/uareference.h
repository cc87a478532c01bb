#pragma once

#include "core/model/guardedlist.h"
#include "core/values/iencodeable.h"
#include "core/values/uanodeid.h"

#include <QObject>
#include <QPointer>

class RoDidiNode;
struct ReferenceKeyIndex;

// One OPC UA reference, held by both end nodes: the source holds it as a
// forward reference, the target as an inverse one. Deleting it takes it out
// of both lists.
class UaReference : public QObject, public IEncodeable
{
    Q_OBJECT
public:
    // Ends and type null; the file reader makes one before decode.
    explicit UaReference(QObject* parent = nullptr);
    // In no list yet: the creator hands it to both ends (addReference).
    UaReference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);
    ~UaReference() override;

    virtual QPointer<RoDidiNode> source() const;
    virtual QPointer<RoDidiNode> target() const;
    // Whether the reference type lies below HierarchicalReferences.
    virtual bool isHierarchical() const;
    // Whether the type is HasChild or Organizes or a subtype of either.
    virtual bool isChildReference() const;
    virtual UaNodeId sourceId() const;
    virtual UaNodeId targetId() const;

    const UaNodeId& referenceTypeId() const { return m_referenceTypeId; }
    void setReferenceTypeId(const UaNodeId& id);

    // The ends as stored, without looking up a missing one.
    RoDidiNode* storedSource() const { return m_source.data(); }
    RoDidiNode* storedTarget() const { return m_target.data(); }

    // "Source", "Target", "ReferenceType" (three NodeIds).
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;


protected:
    mutable QPointer<RoDidiNode> m_source;
    mutable QPointer<RoDidiNode> m_target;
    UaNodeId m_referenceTypeId;
    bool m_unlinking = false;
    // Set by a node that deletes the references of its own list: the
    // destructor need not search the lists for this object.
    bool m_heldByDeletedNode = false;
    // The hash of (source, target, type) that the ends' key indexes file
    // this object under, made once: an index built over a hub's list then
    // reads no far node. Forgotten when an end's NodeId or the type changes.
    mutable bool m_keyHashKnown = false;
    // Entered the source's (bit 1) or the target's (bit 2) list after a
    // duplicate check found no entry with its ends and type there.
    quint8 m_checkedIn = 0;
    mutable quint32 m_keyHash = 0;

protected:
    friend class RoDidiNode;
    friend struct ReferenceKeyIndex;
    template <class>
    friend class GuardedList;
    // Where the ends' lists last saw this object.
    mutable GuardedListSlots m_listSlots;
    // Whether the list of a loaded end holds this object.
    bool isHeld() const;
    // Both ends may keep an index entry for this object; it is dropped at
    // the end of the destructor.
    void forgetInEnds();
};

// A reference one of whose ends is not loaded: it keeps that end's NodeId,
// looks the node up whenever it is asked for that end and enters the node's
// list once the node is there.
class UaDanglingReference : public UaReference
{
public:
    UaDanglingReference(RoDidiNode* source, const UaNodeId& targetId, const UaNodeId& referenceTypeId);
    UaDanglingReference(const UaNodeId& sourceId, RoDidiNode* target, const UaNodeId& referenceTypeId);
    ~UaDanglingReference() override;

    QPointer<RoDidiNode> source() const override;
    QPointer<RoDidiNode> target() const override;
    UaNodeId sourceId() const override;
    UaNodeId targetId() const override;

private:
    UaNodeId m_sourceNodeId;
    UaNodeId m_targetNodeId;
};

// Standard reference types, always compared by their whole NodeId (a model's
// own types in another namespace may carry the same numbers).
namespace StandardIds {
UaNodeId references();               // i=31
UaNodeId nonHierarchicalReferences(); // i=32
UaNodeId hierarchicalReferences();    // i=33
UaNodeId hasChild();                  // i=34
UaNodeId organizes();                 // i=35
UaNodeId hasModellingRule();          // i=37
UaNodeId hasTypeDefinition();         // i=40
UaNodeId aggregates();                // i=44
UaNodeId hasSubtype();                // i=45
UaNodeId hasProperty();               // i=46
UaNodeId hasComponent();              // i=47
UaNodeId hasModelParent();            // i=50
bool is(const UaNodeId& id, quint32 number);
}

// Step 1 of giving a reference type a new NodeId: every reference of the old
// type, visited once from its loaded source, gets the new type. The reference
// type's setNodeId checks the new NodeId first and re-keys afterwards.
void renameReferenceType(const UaNodeId& from, const UaNodeId& to);

// Renumbering many reference types at once: while the outermost batch lives,
// renaming only notes the change; when it ends, all noted changes are carried
// in one walk over the registry. A walk per reference type would make
// renumbering a model grow with nodes times reference types.
class ReferenceTypeRenameBatch
{
public:
    ReferenceTypeRenameBatch();
    ~ReferenceTypeRenameBatch();
    ReferenceTypeRenameBatch(const ReferenceTypeRenameBatch&) = delete;
    ReferenceTypeRenameBatch& operator=(const ReferenceTypeRenameBatch&) = delete;
};
