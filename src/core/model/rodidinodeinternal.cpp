// The internal-reference list of a node: model parent, instance declaration
// and override, and the walks over them.

#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/traceoutput.h"

#include <QHash>

// Keeps each node's links to its model parent, its instance declaration and the node it overrides,
// and answers queries in both directions. A link between two loaded nodes stands in the lists of
// both, so a walk compares the link's ends with this node to tell its direction.
// firstInternalTarget goes from source to target, and visitInternalSources goes back. A long list
// gets a hash index, made on first use, which appends and removals must keep in step or drop.
// Walks run over a copy of the list, because asking a link for a missing end may change the list.
struct InternalKey
{
    // Nodes are told apart by address here, not by NodeId; the pointers are compared and hashed
    // but not followed.
    const RoDidiNode* source;
    const RoDidiNode* target;
    int kind;
    bool operator==(const InternalKey& o) const
    {
        return source == o.source && target == o.target && kind == o.kind;
    }
};

static size_t qHash(const InternalKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.target, key.kind);
}

struct InternalSlot
{
    // The entry that opened the slot. It is null once that entry has been removed or deleted, and
    // a later entry with the same key does not take its place.
    QPointer<InternalReference> first;
    int count = 0;
};

// The hash of (source, target, kind) beside a long internal-reference list (a
// declaration with thousands of instances): the duplicate check of
// addInternalReference costs one look-up. Entries with an end not set yet
// make the check scan, since asking them for that end may find it.
struct InternalKeyIndex
{
    QHash<InternalKey, InternalSlot> entries;
    // Entries that have no key. While this is above 0, a missing key does not prove that a link is
    // new.
    int unresolved = 0;

    void add(InternalReference* r)
    {
        // The stored ends are read rather than source() and target(), so that filling the index
        // starts no look-up.
        const RoDidiNode* s = r->storedSource();
        const RoDidiNode* t = r->storedTarget();
        if (!s || !t) {
            ++unresolved;
            return;
        }
        InternalSlot& slot = entries[InternalKey{s, t, r->kind()}];
        if (slot.count == 0)
            slot.first = r;
        ++slot.count;
    }
    // False tells the caller that the index cannot account for this entry and must be dropped.
    // That includes an entry with a missing end: unresolved is not counted down here, and a
    // rebuild counts afresh.
    bool remove(const InternalReference* r)
    {
        const RoDidiNode* s = r->storedSource();
        const RoDidiNode* t = r->storedTarget();
        if (!s || !t)
            return false;
        const auto it = entries.find(InternalKey{s, t, r->kind()});
        if (it == entries.end())
            return false;
        // With two entries under one key, removing the first leaves count 1 and a null first.
        // addInternalReference then scans instead of trusting the slot.
        if (--it.value().count <= 0)
            entries.erase(it);
        else if (it.value().first.data() == r)
            it.value().first = nullptr;
        return true;
    }
};

// Null means that the caller has to scan: the node is being deleted, or the list is short and has
// no index yet. Once made, the index stays in use even if the list shrinks below the threshold.
InternalKeyIndex* RoDidiNode::internalIndex() const
{
    if (m_beingDeleted)
        return nullptr;
    if (!m_internalIndex) {
        if (m_internalReferences.rawSize() < GuardedList<InternalReference>::IndexThreshold)
            return nullptr;
        m_internalIndex = new InternalKeyIndex;
        for (const QPointer<InternalReference>& entry : m_internalReferences.rawItems()) {
            // The raw list may hold entries whose link is gone; they get no key.
            if (InternalReference* r = entry.data())
                m_internalIndex->add(r);
        }
    }
    return m_internalIndex;
}

// Always possible, since the index holds nothing that the list lacks: the next internalIndex()
// call rebuilds it if the list is long enough.
void RoDidiNode::invalidateInternalIndex() const
{
    delete m_internalIndex;
    m_internalIndex = nullptr;
}

void RoDidiNode::forgetInternalReference(const InternalReference* reference)
{
    if (m_beingDeleted)
        return;
    // The index is left as it is. A key that outlives its entry fails the checks on its first
    // entry in addInternalReference, which costs a scan but does not change the answer.
    m_internalReferences.forget(reference);
}

// Appends without a duplicate check, which is the caller's part. An existing index must learn of
// the entry, or the next check would miss it; none is made here, so short lists pay nothing.
void RoDidiNode::appendInternalEntry(InternalReference* reference)
{
    m_internalReferences.append(reference);
    if (m_internalIndex)
        m_internalIndex->add(reference);
}

QList<QPointer<InternalReference>> RoDidiNode::internalReferences() const
{
    return m_internalReferences.items();
}

// Lists the link unless one with the same source, target and kind is there. A refused link is
// neither listed nor deleted, and the caller is not told; holdsInternalReference answers that.
void RoDidiNode::addInternalReference(InternalReference* reference)
{
    if (!reference)
        return;
    InternalKeyIndex* index = internalIndex();
    // The index can decide only when every entry has a key and the new link has both ends.
    if (index && index->unresolved == 0 && reference->storedSource() && reference->storedTarget()) {
        const auto it = index->entries.constFind(
            InternalKey{reference->storedSource(), reference->storedTarget(), reference->kind()});
        // No entry has this key, so there is no duplicate and no scan is needed.
        if (it == index->entries.constEnd()) {
            appendInternalEntry(reference);
            return;
        }
        // A key that is found is only a hint, as it was made when the entry was added. The link
        // counts as a duplicate at once only if the slot's sole entry is alive, still listed and
        // still has these ends and this kind; otherwise the scan decides.
        const InternalReference* first = it.value().first.data();
        if (it.value().count == 1 && first && m_internalReferences.indexOf(first) >= 0
            && first->storedSource() == reference->storedSource()
            && first->storedTarget() == reference->storedTarget() && first->kind() == reference->kind()) {
            return;
        }
    }
    // Unlike the stored ends above, these calls may look up a missing node, so they run once,
    // ahead of the copy and the loop.
    const RoDidiNode* source = reference->source().data();
    const RoDidiNode* target = reference->target().data();
    {
        // A copy: looking up an unresolved end may add to this list. It goes
        // before the append, which would otherwise copy the whole list.
        const QList<QPointer<InternalReference>> list = m_internalReferences.rawItems();
        for (const QPointer<InternalReference>& entry : list) {
            const InternalReference* r = entry.data();
            if (r && r->kind() == reference->kind() && r->source().data() == source
                && r->target().data() == target) {
                return;
            }
        }
    }
    appendInternalEntry(reference);
}

bool RoDidiNode::holdsInternalReference(const InternalReference* reference) const
{
    // The object's own hints find it without a scan.
    return m_internalReferences.indexOf(reference) >= 0;
}

void RoDidiNode::removeInternalReference(InternalReference* reference)
{
    if (m_beingDeleted)
        return;
    const qsizetype i = m_internalReferences.indexOf(reference);
    if (i < 0)
        return;
    // The key goes along with the entry. If the index does not know it, the whole index is dropped
    // and later rebuilt from the shortened list.
    if (m_internalIndex && !m_internalIndex->remove(reference))
        invalidateInternalIndex();
    m_internalReferences.removeAt(i);
}

// Replaces this node's outgoing link of the given kind. A link that already leads to the target
// ends the call, links to other nodes met before it are deleted, and a null target only clears.
// Links in which this node is the target are left alone.
void RoDidiNode::setModelParentOrKind(RoDidiNode* target, int kind)
{
    const QList<QPointer<InternalReference>> list = m_internalReferences.rawItems();
    for (const QPointer<InternalReference>& entry : list) {
        InternalReference* r = entry.data();
        // The copy holds guarded pointers, so a link deleted in the meantime reads as null.
        if (!r || r->kind() != kind || r->source().data() != this)
            continue;
        if (target && r->target().data() == target)
            return;
        delete r;
    }
    if (!target)
        return;
    // Compares NodeIds, so another object with the same NodeId is refused too. The former parent
    // link is already deleted here, which leaves the node without an internal model parent. Other
    // kinds may point to the node itself.
    if (kind == ModelParent && target->m_nodeId == m_nodeId) {
        tracePrintLine(QStringLiteral("Ignoring ModelParent of %1 (%2)")
                           .arg(m_displayName.text(), m_nodeId.toShortString()),
                       1);
        return;
    }
    auto* reference = new InternalReference(QPointer<RoDidiNode>(this), QPointer<RoDidiNode>(target), kind);
    // Needs no duplicate check: the loop above left no outgoing link of this kind to the target.
    appendInternalEntry(reference);
    if (target != this) // a node that is its own declaration holds the link once
        target->appendInternalEntry(reference);
}

// A loaded target gets a normal link. For an unknown NodeId a dangling link keeps the id, so the
// relation is not lost while the target is absent.
void RoDidiNode::setKindId(const UaNodeId& targetId, int kind)
{
    if (RoDidiNode* target = findNode(targetId)) {
        setModelParentOrKind(target, kind);
        return;
    }
    // Clears as setModelParentOrKind does, but without looking for a match: setting the same
    // absent id twice replaces the dangling link with a new one.
    const QList<QPointer<InternalReference>> list = m_internalReferences.rawItems();
    for (const QPointer<InternalReference>& entry : list) {
        InternalReference* r = entry.data();
        if (r && r->kind() == kind && r->source().data() == this)
            delete r;
    }
    // Entered in this list alone, since there is no target node whose list could take it.
    appendInternalEntry(new InternalDanglingReference(QPointer<RoDidiNode>(this), targetId, kind));
}

void RoDidiNode::setModelParent(RoDidiNode* parent)
{
    setModelParentOrKind(parent, ModelParent);
}

void RoDidiNode::setModelParentId(const UaNodeId& parentId)
{
    setKindId(parentId, ModelParent);
}

void RoDidiNode::setInstanceDeclaration(RoDidiNode* declaration)
{
    setModelParentOrKind(declaration, InstanceDeclaration);
}

void RoDidiNode::setInstanceDeclarationId(const UaNodeId& declarationId)
{
    setKindId(declarationId, InstanceDeclaration);
}

void RoDidiNode::setOverriddenNode(RoDidiNode* overridden)
{
    setModelParentOrKind(overridden, Override);
}

// The first outgoing link of the kind decides. If its target is missing the result is null, and
// later entries are not tried.
QPointer<RoDidiNode> RoDidiNode::firstInternalTarget(int kind) const
{
    const QList<QPointer<InternalReference>> list = m_internalReferences.rawItems();
    for (const QPointer<InternalReference>& entry : list) {
        const InternalReference* r = entry.data();
        if (!r || r->kind() != kind)
            continue;
        // Only an unresolved source needs the look-up (which may resolve it).
        const RoDidiNode* source = r->storedSource();
        if (!source)
            source = r->source().data();
        if (source == this)
            return r->target();
    }
    return {};
}

QList<QPointer<RoDidiNode>> RoDidiNode::internalSources(int kind) const
{
    QList<QPointer<RoDidiNode>> result;
    // A declaration lists thousands of instances: one allocation, not a
    // growing list (the reallocations are what a model's deletion pays for).
    if (m_internalReferences.rawSize() >= GuardedList<InternalReference>::IndexThreshold)
        result.reserve(m_internalReferences.rawSize());
    // Guarded pointers let a caller keep the result while nodes are deleted; such entries turn
    // null.
    visitInternalSources(kind, [&result](RoDidiNode* source) { result.append(guardOf(source)); });
    return result;
}

void RoDidiNode::visitInternalSources(int kind, const std::function<void(RoDidiNode*)>& visit) const
{
    // A copy: a visit may change the list.
    const QList<QPointer<InternalReference>> list = m_internalReferences.rawItems();
    for (const QPointer<InternalReference>& entry : list) {
        const InternalReference* r = entry.data();
        if (!r || r->kind() != kind)
            continue;
        // A stored target that is this node settles the direction. Otherwise the node's own
        // outgoing links are dropped first, and only then is the link asked for its target, which
        // may turn out to be this node. A node that is its own declaration passes the first test
        // and so appears among its own instances.
        if (r->storedTarget() != this) {
            // An unresolved target of this node's own relation is not this node.
            if (r->storedSource() == this || r->target().data() != this)
                continue;
        }
        if (RoDidiNode* source = r->source().data())
            visit(source);
    }
}

bool RoDidiNode::hasModelParent() const
{
    const QList<QPointer<InternalReference>> list = m_internalReferences.rawItems();
    for (const QPointer<InternalReference>& entry : list) {
        const InternalReference* r = entry.data();
        // An outgoing ModelParent link settles the answer: if its target is missing the result is
        // false, and the HasModelParent references below are not read.
        if (r && r->kind() == ModelParent && r->source().data() == this)
            return !r->target().isNull();
    }
    const UaNodeId hasModelParent = StandardIds::hasModelParent();
    const QList<QPointer<UaReference>> references = m_references.rawItems();
    for (const QPointer<UaReference>& entry : references) {
        const UaReference* r = entry.data();
        if (r && r->m_referenceTypeId == hasModelParent && r->source().data() == this)
            return !r->target().isNull();
    }
    return false;
}

QPointer<RoDidiNode> RoDidiNode::modelParent() const
{
    // Only a parent that is present ends the search. With no internal link, or one whose target is
    // missing, the HasModelParent references are tried.
    if (QPointer<RoDidiNode> parent = firstInternalTarget(ModelParent))
        return parent;
    const UaNodeId hasModelParent = StandardIds::hasModelParent();
    const QList<QPointer<UaReference>> references = m_references.rawItems();
    for (const QPointer<UaReference>& entry : references) {
        const UaReference* r = entry.data();
        if (r && r->m_referenceTypeId == hasModelParent && r->source().data() == this)
            return r->target();
    }
    return {};
}

QList<QPointer<RoDidiNode>> RoDidiNode::modelChildren() const
{
    // Covers internal links only; a child tied to this node just by a HasModelParent reference is
    // not listed.
    return internalSources(ModelParent);
}

void RoDidiNode::visitModelChildren(const std::function<void(RoDidiNode*)>& visit) const
{
    visitInternalSources(ModelParent, visit);
}

QList<QPointer<RoDidiNode>> RoDidiNode::modelDescendants() const
{
    QList<QPointer<RoDidiNode>> result;
    // Follows ModelParent links from target to source, that is from a parent down to its children.
    // Entering at each step goes on to all levels.
    ReferenceWalk walk(WalkedReferences::internal(ModelParent, WalkedReferences::Inverse));
    walk.run(const_cast<RoDidiNode*>(this), [&result](const WalkStep& step) {
        result.append(guardOf(step.node));
        return WalkAnswer::Enter;
    });
    return result;
}

bool RoDidiNode::isModelAncestorOf(RoDidiNode* node) const
{
    if (!node)
        return false;
    // Whether this node is reached from `node` going up through HasModelParent
    // references and internal model parents; each node is passed once.
    const UaNodeId hasModelParent = StandardIds::hasModelParent();
    // The start counts as passed, so a loop among the parents ends. The test against this node
    // comes before the passed test, so a node is its own ancestor only when a loop leads back to
    // it.
    VisitedNodes passed{node};
    QList<RoDidiNode*> stack{node};
    while (!stack.isEmpty()) {
        RoDidiNode* current = stack.takeLast();
        QList<RoDidiNode*> parents;
        const QList<QPointer<UaReference>> references = current->m_references.rawItems();
        for (const QPointer<UaReference>& entry : references) {
            const UaReference* r = entry.data();
            if (r && r->m_referenceTypeId == hasModelParent && r->source().data() == current) {
                if (RoDidiNode* parent = r->target().data())
                    parents.append(parent);
            }
        }
        const QList<QPointer<InternalReference>> internals = current->m_internalReferences.rawItems();
        for (const QPointer<InternalReference>& entry : internals) {
            const InternalReference* r = entry.data();
            if (r && r->kind() == ModelParent && r->source().data() == current) {
                if (RoDidiNode* parent = r->target().data())
                    parents.append(parent);
                // Only the first outgoing internal link counts, as in firstInternalTarget, while
                // every HasModelParent reference is followed.
                break;
            }
        }
        // Pushed backwards because takeLast takes from the end: for parents P and Q, Q is pushed
        // first and P is walked next.
        for (qsizetype i = parents.size() - 1; i >= 0; --i) {
            RoDidiNode* parent = parents.at(i);
            if (parent == this)
                return true;
            if (!passed.contains(parent)) {
                passed.insert(parent);
                stack.append(parent);
            }
        }
    }
    return false;
}

bool RoDidiNode::hasInstanceDeclaration() const
{
    const QList<QPointer<InternalReference>> list = m_internalReferences.rawItems();
    for (const QPointer<InternalReference>& entry : list) {
        const InternalReference* r = entry.data();
        if (r && r->kind() == InstanceDeclaration && r->source().data() == this)
            return !r->target().isNull();
    }
    return false;
}

QPointer<RoDidiNode> RoDidiNode::instanceDeclaration() const
{
    return firstInternalTarget(InstanceDeclaration);
}

QList<QPointer<RoDidiNode>> RoDidiNode::instances() const
{
    return internalSources(InstanceDeclaration);
}

QPointer<RoDidiNode> RoDidiNode::overriddenNode() const
{
    return firstInternalTarget(Override);
}

QList<QPointer<RoDidiNode>> RoDidiNode::overridingNodes() const
{
    // Direct overriders only: if B overrides A and C overrides B, asking A gives B.
    return internalSources(Override);
}
