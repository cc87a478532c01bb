/*
 * Links two nodes by a typed reference and keeps both ends' lists in step with it, above all when
 * it is deleted. The ends are weak guards, so a node that goes away reads as null; the dangling
 * kind keeps the missing end's NodeId and, when asked for that end, finds the node and enters its
 * list. Questions about a type's family climb the HasSubtype references of the loaded type nodes.
 * Renaming a type walks the registry and retypes references from their source; while a batch
 * lives, the renames collect in one shared map instead.
 */
#include "core/model/uareference.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/visitednodes.h"
#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/retirednodeids.h"
#include "core/values/standardnodeids.h"

#include <QMap>

#include <utility>

namespace StandardIds {
UaNodeId references() { return UaNodeId(StandardNodeIds::References, 0); }
UaNodeId nonHierarchicalReferences() { return UaNodeId(StandardNodeIds::NonHierarchicalReferences, 0); }
UaNodeId hierarchicalReferences() { return UaNodeId(StandardNodeIds::HierarchicalReferences, 0); }
UaNodeId hasChild() { return UaNodeId(StandardNodeIds::HasChild, 0); }
UaNodeId organizes() { return UaNodeId(StandardNodeIds::Organizes, 0); }
UaNodeId hasModellingRule() { return UaNodeId(StandardNodeIds::HasModellingRule, 0); }
UaNodeId hasTypeDefinition() { return UaNodeId(StandardNodeIds::HasTypeDefinition, 0); }
UaNodeId aggregates() { return UaNodeId(StandardNodeIds::Aggregates, 0); }
UaNodeId hasSubtype() { return UaNodeId(StandardNodeIds::HasSubtype, 0); }
UaNodeId hasProperty() { return UaNodeId(StandardNodeIds::HasProperty, 0); }
UaNodeId hasComponent() { return UaNodeId(StandardNodeIds::HasComponent, 0); }
UaNodeId hasModelParent() { return UaNodeId(RetiredNodeIds::HasModelParent, 0); }

bool is(const UaNodeId& id, quint32 number)
{
    return id.namespaceIndex() == 0 && id.identifierType() == UaNodeId::Numeric
           && id.numericIdentifier() == number;
}
} // namespace StandardIds

namespace {

// Answer of the supertype walk for one node: 1 true, 0 false, -1 go on.
using Verdict = int (*)(const RoDidiNode* node);

// Climbs the HasSubtype chain of a reference type, as the hierarchy tests
// do: in each type's list the references that have the current type as
// target and HasSubtype as type give the next type; the first supertype with
// a verdict answers. A supertype that is not loaded answers true (the chain
// leaves the loaded models below a family root). A loop answers false.
bool climbReferenceType(RoDidiNode* type, Verdict verdict)
{
    const UaNodeId hasSubtype = StandardIds::hasSubtype();
    // The start counts as passed, so a chain A, B, A ends at the second A instead of running for
    // ever.
    VisitedNodes passed{type};
    QPointer<RoDidiNode> current(type);
    while (true) {
        bool found = false;
        // Held by value for the pass: asking a dangling reference for its source can add to a
        // node's list while this loop runs.
        const QList<QPointer<UaReference>> list = current->references();
        for (const QPointer<UaReference>& entry : list) {
            UaReference* reference = entry.data();
            if (!reference || !current)
                continue;
            if (reference->referenceTypeId() != hasSubtype || reference->target().data() != current.data())
                continue;
            current = reference->source();
            found = true;
            if (current) {
                const int answer = verdict(current.data());
                if (answer >= 0)
                    return answer == 1;
            }
        }
        if (!found)
            return false;
        if (!current)
            return true;
        if (passed.contains(current.data()))
            return false;
        passed.insert(current.data());
    }
}

// HasComponent climbs Aggregates (44) and HasChild (34) and gets 1 at HierarchicalReferences (33).
// References gives no verdict, so a chain ending there runs out of supertypes and answers false.
int hierarchicalVerdict(const RoDidiNode* node)
{
    const UaNodeId id = node->nodeId();
    if (StandardIds::is(id, StandardNodeIds::HierarchicalReferences))
        return 1;
    if (StandardIds::is(id, StandardNodeIds::NonHierarchicalReferences))
        return 0;
    return -1;
}

int childVerdict(const RoDidiNode* node)
{
    const UaNodeId id = node->nodeId();
    if (StandardIds::is(id, StandardNodeIds::HasChild) || StandardIds::is(id, StandardNodeIds::Organizes))
        return 1;
    if (StandardIds::is(id, StandardNodeIds::References))
        return 0;
    return -1;
}

} // namespace

UaReference::UaReference(QObject* parent)
    : QObject(parent)
{
}

UaReference::UaReference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
    : QObject(nullptr)
    , m_source(guardOf(source))
    , m_target(guardOf(target))
    , m_referenceTypeId(referenceTypeId)
{
    NodeRegistryAccess::noteContentChanged();
}

// Searches by object, not by key, which tells a refused duplicate from the stored twin with the
// same ends and type.
bool UaReference::isHeld() const
{
    const RoDidiNode* s = m_source.data();
    const RoDidiNode* t = m_target.data();
    return (s && s->m_references.indexOf(this) >= 0) || (t && t->m_references.indexOf(this) >= 0);
}

UaReference::~UaReference()
{
    RoDidiNode::noteTopologyChange();
    NodeRegistryAccess::noteContentChanged();
    // A reference that no list holds (a refused duplicate) must not take its
    // stored twin out of the ends' lists.
    if (!m_unlinking && (m_heldByDeletedNode || isHeld())) {
        // Set before the lists are touched: a twin deleted below runs this same destructor and may
        // be handed this object, which it then leaves alone instead of deleting it a second time.
        m_unlinking = true;
        RoDidiNode* s = m_source.data();
        RoDidiNode* t = m_target.data();
        if (s && t) {
            // A node being deleted gives nothing out (takeReference answers
            // null), so its side is not asked.
            QPointer<UaReference> taken;
            if (!s->isBeingDeleted())
                taken = s->takeReferenceFor(this, t->nodeId(), m_referenceTypeId, false);
            // The entry given out may be another object with the same ends and type; it is deleted
            // here unless its own destructor is already running.
            if (taken && taken.data() != this && !taken->m_unlinking)
                delete taken.data();
            // The source may have gone with that reference.
            s = m_source.data();
            t = m_target.data();
            if (s && t && !t->isBeingDeleted()) {
                taken = t->takeReferenceFor(this, s->nodeId(), m_referenceTypeId, true);
                if (taken && taken.data() != this && !taken->m_unlinking)
                    delete taken.data();
            }
        } else if (s) {
            s->removeReference(this);
        } else if (t) {
            t->removeReference(this);
        }
    }
    forgetInEnds();
}

void UaReference::forgetInEnds()
{
    if (RoDidiNode* s = m_source.data())
        s->forgetReference(this);
    if (RoDidiNode* t = m_target.data())
        t->forgetReference(this);
}

QPointer<RoDidiNode> UaReference::source() const
{
    return m_source;
}

QPointer<RoDidiNode> UaReference::target() const
{
    return m_target;
}

UaNodeId UaReference::sourceId() const
{
    return m_source ? m_source->nodeId() : UaNodeId();
}

UaNodeId UaReference::targetId() const
{
    return m_target ? m_target->nodeId() : UaNodeId();
}

// Works on the stored ends, so retyping a dangling reference looks up no node. The hash is dropped
// because the type is one of its inputs; a kept one would file the reference under its old key.
void UaReference::setReferenceTypeId(const UaNodeId& id)
{
    // The ends index their references by type.
    if (RoDidiNode* s = m_source.data()) {
        s->invalidateReferenceIndex();
        s->m_keysChanged = true;
    }
    if (RoDidiNode* t = m_target.data()) {
        t->invalidateReferenceIndex();
        t->m_keysChanged = true;
    }
    RoDidiNode::noteTopologyChange();
    NodeRegistryAccess::noteContentChanged();
    m_referenceTypeId = id;
    m_keyHashKnown = false;
}

bool UaReference::isHierarchical() const
{
    RoDidiNode* type = findNode(m_referenceTypeId);
    if (!type)
        return false;
    return climbReferenceType(type, &hierarchicalVerdict);
}

bool UaReference::isChildReference() const
{
    RoDidiNode* type = findNode(m_referenceTypeId);
    if (!type)
        return false;
    // The climb asks supertypes only, so the type itself comes first: above Organizes (35) lie
    // HierarchicalReferences (33), without a verdict, and References (31), which answers 0.
    const int own = childVerdict(type);
    if (own >= 0)
        return own == 1;
    return climbReferenceType(type, &childVerdict);
}

void UaReference::encode(AbstractEncoder* encoder)
{
    encoder->encodeNodeId(QStringLiteral("Source"), sourceId());
    encoder->encodeNodeId(QStringLiteral("Target"), targetId());
    encoder->encodeNodeId(QStringLiteral("ReferenceType"), m_referenceTypeId);
}

void UaReference::decode(AbstractDecoder* decoder)
{
    UaNodeId sourceNodeId;
    UaNodeId targetNodeId;
    decoder->decodeNodeId(QStringLiteral("Source"), sourceNodeId);
    decoder->decodeNodeId(QStringLiteral("Target"), targetNodeId);
    decoder->decodeNodeId(QStringLiteral("ReferenceType"), m_referenceTypeId);
    // The end nodes must already be in the registry: the NodeIds read are not kept, so an end not
    // found stays null.
    m_source = findNode(sourceNodeId);
    m_target = findNode(targetNodeId);
    m_keyHashKnown = false;
    RoDidiNode::noteTopologyChange();
    NodeRegistryAccess::noteContentChanged();
}

UaDanglingReference::UaDanglingReference(RoDidiNode* source, const UaNodeId& targetId,
                                         const UaNodeId& referenceTypeId)
    : UaReference(source, nullptr, referenceTypeId)
    , m_targetNodeId(targetId)
{
}

UaDanglingReference::UaDanglingReference(const UaNodeId& sourceId, RoDidiNode* target,
                                         const UaNodeId& referenceTypeId)
    : UaReference(nullptr, target, referenceTypeId)
    , m_sourceNodeId(sourceId)
{
}

// Handles the case of one known end; with both known the base destructor unlinks. It reads the
// stored guards, because source() or target() would look the missing node up and enter this dying
// object in its list.
UaDanglingReference::~UaDanglingReference()
{
    if (!m_heldByDeletedNode && !isHeld())
        return;
    RoDidiNode* s = m_source.data();
    RoDidiNode* t = m_target.data();
    if (s && !t) {
        s->takeReference(m_targetNodeId, m_referenceTypeId, false);
        // The missing node may have been loaded since without this reference being asked for it,
        // so the opposite entry is taken from its list too.
        if (RoDidiNode* loaded = findNode(m_targetNodeId)) {
            if (RoDidiNode* source = m_source.data())
                loaded->takeReference(source->nodeId(), m_referenceTypeId, true);
        }
    } else if (t && !s) {
        t->takeReference(m_sourceNodeId, m_referenceTypeId, true);
        if (RoDidiNode* loaded = findNode(m_sourceNodeId)) {
            if (RoDidiNode* target = m_target.data())
                loaded->takeReference(target->nodeId(), m_referenceTypeId, false);
        }
    }
}

QPointer<RoDidiNode> UaDanglingReference::source() const
{
    if (m_source)
        return m_source;
    // Stored before the list is entered, so that a call of source() made while the reference is
    // being added returns at once. Until the node is found, each call repeats the lookup.
    m_source = findNode(m_sourceNodeId);
    if (RoDidiNode* node = m_source.data())
        node->addReference(const_cast<UaDanglingReference*>(this));
    return m_source;
}

QPointer<RoDidiNode> UaDanglingReference::target() const
{
    if (m_target)
        return m_target;
    m_target = findNode(m_targetNodeId);
    if (RoDidiNode* node = m_target.data())
        node->addReference(const_cast<UaDanglingReference*>(this));
    return m_target;
}

// The live node's NodeId wins, so a renumbered node is reported under its new one; the stored one
// serves only while the end is null.
UaNodeId UaDanglingReference::sourceId() const
{
    return m_source ? m_source->nodeId() : m_sourceNodeId;
}

UaNodeId UaDanglingReference::targetId() const
{
    return m_target ? m_target->nodeId() : m_targetNodeId;
}

namespace {

struct PendingRenames
{
    int depth = 0;
    // Old type to the type it ends as, a chain of renames folded into one.
    QMap<UaNodeId, UaNodeId> renamed;
};

PendingRenames& pendingRenames()
{
    static PendingRenames pending;
    return pending;
}

void carryRenames(const QMap<UaNodeId, UaNodeId>& renamed)
{
    if (renamed.isEmpty())
        return;
    // Retyping references changes no registry entry, so the walk needs no
    // copy of it (copying every guard would touch every node once more).
    const NodeRegistry& registry = nodeRegistry();
    for (auto entry = registry.cbegin(); entry != registry.cend(); ++entry) {
        RoDidiNode* node = entry.value().data();
        if (!node)
            continue;
        const QList<QPointer<UaReference>> list = node->references();
        for (const QPointer<UaReference>& r : list) {
            // Both ends may list the reference; taking it from its source alone retypes it once.
            // With B to C and A to B noted, a reference of type A becomes B and is not carried on
            // to C.
            if (!r || r->source().data() != node)
                continue;
            const auto it = renamed.constFind(r->referenceTypeId());
            if (it != renamed.constEnd())
                r->setReferenceTypeId(it.value());
        }
    }
}

} // namespace

void renameReferenceType(const UaNodeId& from, const UaNodeId& to)
{
    PendingRenames& pending = pendingRenames();
    if (pending.depth == 0) {
        carryRenames({{from, to}});
        return;
    }
    // Earlier renames that end in the type now renamed are carried on: 1 to 5 followed by 5 to 9
    // leaves 1 to 9 and 5 to 9, so references still typed 1 reach 9 in a single lookup.
    for (UaNodeId& target : pending.renamed) {
        if (target == from)
            target = to;
    }
    // An entry already there stays. After A to B, X to A and A to C, the map holds A to B and X to
    // C: references still typed A were the first type's and must end as B.
    if (!pending.renamed.contains(from))
        pending.renamed.insert(from, to);
}

ReferenceTypeRenameBatch::ReferenceTypeRenameBatch()
{
    ++pendingRenames().depth;
}

ReferenceTypeRenameBatch::~ReferenceTypeRenameBatch()
{
    PendingRenames& pending = pendingRenames();
    if (--pending.depth > 0)
        return;
    // The map is emptied before the walk, so the next batch starts without these renames, and a
    // rename made during the walk, with the depth back at 0, is carried by itself.
    carryRenames(std::exchange(pending.renamed, {}));
}
