// The reference list of a node: ordered insertion, look-ups, and the queries
// over the list (type definition, modelling rule, type hierarchy, children).

#include "core/model/noderegistry.h"
#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"

#include <QHash>
#include <QSet>

namespace {

struct NodeIdKey
{
    UaNodeId id;
    bool operator==(const NodeIdKey& other) const { return id == other.id; }
};

size_t qHash(const NodeIdKey& key, size_t seed = 0)
{
    return ::qHash(key.id, seed);
}

using NodeIdSet = QSet<NodeIdKey>;

// The sign of QString::compare(a, b, Qt::CaseInsensitive), without its
// table look-ups while both texts are ASCII (nearly every display name).
int compareNames(const QString& a, const QString& b)
{
    const qsizetype common = qMin(a.size(), b.size());
    // constData, not utf16: that one may reallocate a null or literal text.
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < common; ++i) {
        ushort c = x[i].unicode();
        ushort d = y[i].unicode();
        if (c >= 0x80 || d >= 0x80)
            return QString::compare(a, b, Qt::CaseInsensitive); // the prefix matched: same answer
        if (c >= 'A' && c <= 'Z')
            c = ushort(c + ('a' - 'A'));
        if (d >= 'A' && d <= 'Z')
            d = ushort(d + ('a' - 'A'));
        if (c != d)
            return c < d ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool isTypeNode(const RoDidiNode* node)
{
    const int c = node->nodeClass();
    return c == RoDidiNode::ObjectType || c == RoDidiNode::VariableType || c == RoDidiNode::ReferenceType
           || c == RoDidiNode::DataType;
}

// Whether two ends have the same NodeId; loaded ends are compared without
// copying their NodeIds.
bool sameEnd(const RoDidiNode* a, const RoDidiNode* b, const UaReference* first, const UaReference* second,
             UaNodeId (UaReference::*endId)() const)
{
    if (a && b)
        return a == b || a->nodeId() == b->nodeId();
    return (first->*endId)() == (second->*endId)();
}

bool sameIds(const UaReference* a, const UaReference* b)
{
    return a->referenceTypeId() == b->referenceTypeId()
           && sameEnd(a->storedSource(), b->storedSource(), a, b, &UaReference::sourceId)
           && sameEnd(a->storedTarget(), b->storedTarget(), a, b, &UaReference::targetId);
}

} // namespace

// The per-node hash of (source, target, type) beside a long reference list:
// the duplicate check of addReference and the search of find/takeReference
// cost one look-up instead of a scan. Only the hash of the three NodeIds is
// kept, with the first reference of that hash and their count; a candidate
// is always checked against the live NodeIds, and a count above one (or an
// unknown first) falls back to the scan, so the answers stay those of the
// scan. The index is dropped whenever the NodeIds of an end or a reference
// type change, and rebuilt on the next use.
struct ReferenceSlot
{
    const UaReference* first = nullptr; // only compared, never followed
    int count = 0;
};

struct ReferenceKeyIndex
{
    QHash<size_t, ReferenceSlot> entries;

    // Whether the entries stand in display-name order (see addReference).
    enum Order : quint8 { OrderUnknown, OrderSorted, OrderUnsorted };
    Order order = OrderUnknown;
    quint64 orderEpoch = 0;

    // Answers of the scans over the whole list, kept while the list, the
    // topology epoch and (for the supertype) the HasSubtype family stay.
    quint64 queryEpoch = 0;
    bool supertypeKnown = false;
    bool typeDefinitionKnown = false;
    RoDidiNode* supertype = nullptr;
    const UaReference* typeDefinition = nullptr;
    QList<UaNodeId> supertypeFamily;

    // Entries of the node's own relations, in list order: its forward
    // references and its inverse HasSubtype references (the few entries of
    // a hub type that are not inverse references of its instances).
    bool forwardKnown = false;
    bool inverseSubtypesKnown = false;
    QList<QPointer<UaReference>> forward;
    QList<QPointer<UaReference>> inverseSubtypes;

    static bool isInverseSubtype(const UaReference* r, const RoDidiNode* owner)
    {
        return r->storedTarget() == owner && r->referenceTypeId() == StandardIds::hasSubtype();
    }

    // An entry appended at the end changes only the answers it can be part of.
    void appended(UaReference* r, const RoDidiNode* owner)
    {
        const bool isForward = r->storedSource() == owner;
        if (forwardKnown && isForward)
            forward.append(QPointer<UaReference>(r));
        if (inverseSubtypesKnown && isInverseSubtype(r, owner))
            inverseSubtypes.append(QPointer<UaReference>(r));
        if (supertypeKnown && supertypeFamily.contains(r->referenceTypeId()))
            supertypeKnown = false;
        if (typeDefinitionKnown && (isForward || !r->storedSource())
            && r->referenceTypeId() == StandardIds::hasTypeDefinition()) {
            typeDefinitionKnown = false;
        }
    }

    void listChanged()
    {
        supertypeKnown = false;
        typeDefinitionKnown = false;
        forwardKnown = false;
        inverseSubtypesKnown = false;
        forward.clear();
        inverseSubtypes.clear();
    }

    // 32 bits, as each reference keeps its own.
    static size_t keyOf(const UaNodeId& source, const UaNodeId& target, const UaNodeId& type)
    {
        return quint32(::qHash(target, ::qHash(source, ::qHash(type, 0))));
    }
    static size_t keyOf(const UaReference* r)
    {
        if (!r->m_keyHashKnown) {
            r->m_keyHash = quint32(keyOf(r->sourceId(), r->targetId(), r->referenceTypeId()));
            r->m_keyHashKnown = true;
        }
        return r->m_keyHash;
    }
    // The hash is made on first use by a look-up; the rest of the record
    // serves lists that are never searched by key.
    bool keysBuilt = false;

    void add(const UaReference* r)
    {
        if (!keysBuilt)
            return;
        ReferenceSlot& slot = entries[keyOf(r)];
        slot.first = slot.count == 0 ? r : nullptr;
        ++slot.count;
    }
    // False when the index did not know the reference (it is then stale).
    bool remove(const UaReference* r)
    {
        if (!keysBuilt)
            return true;
        const auto it = entries.find(keyOf(r));
        if (it == entries.end())
            return false;
        if (--it.value().count <= 0)
            entries.erase(it);
        else if (it.value().first == r)
            it.value().first = nullptr;
        return true;
    }
};

// The key hash of one reference, made once for both ends' checks.
struct ReferenceKeyHash
{
    explicit ReferenceKeyHash(const UaReference* r) : reference(r) {}
    size_t value()
    {
        if (!made) {
            hash = ReferenceKeyIndex::keyOf(reference);
            made = true;
        }
        return hash;
    }

    const UaReference* reference;
    size_t hash = 0;
    bool made = false;
};

namespace {

quint64& orderEpoch()
{
    static quint64 epoch = 1;
    return epoch;
}

quint64& topologyEpoch()
{
    static quint64 epoch = 1;
    return epoch;
}

} // namespace

void RoDidiNode::noteTopologyChange()
{
    ++topologyEpoch();
}

void RoDidiNode::noteDisplayNameStored()
{
    if (m_orderKey)
        ++orderEpoch();
}

// A target's DisplayName text prepared for the case-insensitive order: for
// ASCII text the lower-case form compared code unit by code unit gives the
// same order as the case-insensitive compare, without folding each time.
// The key is refreshed whenever the DisplayName is no longer the one it was
// made from (a changed name has another shared record or other fields).
struct DisplayNameSortKey
{
    UaLocalizedText source;
    QString text;
    QString lower;
    bool ascii = false;
};

static int compareSortKeys(const DisplayNameSortKey& a, const DisplayNameSortKey& b)
{
    if (a.ascii && b.ascii)
        return QString::compare(a.lower, b.lower, Qt::CaseSensitive);
    return compareNames(a.text, b.text);
}

const DisplayNameSortKey& RoDidiNode::sortKey() const
{
    if (!m_sortKey) {
        m_sortKey = new DisplayNameSortKey;
    } else if (m_sortKey->source == m_displayName) {
        return *m_sortKey;
    }
    m_sortKey->source = m_displayName;
    m_sortKey->text = m_displayName.text();
    bool ascii = true;
    for (const QChar c : std::as_const(m_sortKey->text)) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    m_sortKey->ascii = ascii;
    m_sortKey->lower = ascii ? m_sortKey->text.toLower() : QString();
    return *m_sortKey;
}

void RoDidiNode::releaseSortKey()
{
    delete m_sortKey;
    m_sortKey = nullptr;
}

ReferenceKeyIndex* RoDidiNode::listState() const
{
    if (m_beingDeleted)
        return nullptr;
    if (!m_referenceIndex) {
        if (m_references.rawSize() < GuardedList<UaReference>::IndexThreshold)
            return nullptr;
        m_referenceIndex = new ReferenceKeyIndex;
    }
    return m_referenceIndex;
}

ReferenceKeyIndex* RoDidiNode::referenceIndex() const
{
    ReferenceKeyIndex* index = listState();
    if (index && !index->keysBuilt) {
        index->keysBuilt = true;
        index->entries.reserve(m_references.rawSize());
        for (const QPointer<UaReference>& entry : m_references.rawItems()) {
            if (UaReference* r = entry.data())
                index->add(r);
        }
    }
    return index;
}

void RoDidiNode::invalidateReferenceIndex() const
{
    delete m_referenceIndex;
    m_referenceIndex = nullptr;
    m_keyMaskKnown = false;
}

void RoDidiNode::invalidateNeighbourIndexes() const
{
    invalidateReferenceIndex();
    m_keysChanged = true;
    for (const QPointer<UaReference>& entry : m_references.rawItems()) {
        UaReference* r = entry.data();
        if (!r)
            continue;
        r->m_keyHashKnown = false;
        if (RoDidiNode* s = r->storedSource(); s && s != this) {
            s->invalidateReferenceIndex();
            s->m_keysChanged = true;
        }
        if (RoDidiNode* t = r->storedTarget(); t && t != this) {
            t->invalidateReferenceIndex();
            t->m_keysChanged = true;
        }
    }
}

void RoDidiNode::forgetReference(const UaReference* reference)
{
    if (m_beingDeleted)
        return;
    m_references.forget(reference);
}

// The order the ordered insert keeps: the valid entries (those with a stored
// target; for an inverse entry that is this node) stand in case-insensitive
// order of their targets' display names. Checked once per order epoch;
// entries whose target is still to be looked up leave the order unknown,
// since the scan asks them and the answer may change.
bool RoDidiNode::isInDisplayNameOrder(ReferenceKeyIndex* index) const
{
    if (index->order != ReferenceKeyIndex::OrderUnknown && index->orderEpoch != orderEpoch())
        index->order = ReferenceKeyIndex::OrderUnknown;
    if (index->order == ReferenceKeyIndex::OrderUnknown) {
        index->orderEpoch = orderEpoch();
        index->order = ReferenceKeyIndex::OrderSorted;
        const RoDidiNode* previous = nullptr;
        for (const QPointer<UaReference>& entry : m_references.rawItems()) {
            const UaReference* r = entry.data();
            if (!r)
                continue;
            const RoDidiNode* target = r->storedTarget();
            if (!target) {
                if (dynamic_cast<const UaDanglingReference*>(r)) {
                    index->order = ReferenceKeyIndex::OrderUnsorted;
                    break;
                }
                continue; // a target deleted for good: passed over by every walk
            }
            target->m_orderKey = true;
            if (previous && previous != target
                && compareNames(previous->m_displayName.text(), target->m_displayName.text()) > 0) {
                index->order = ReferenceKeyIndex::OrderUnsorted;
                break;
            }
            previous = target;
        }
    }
    return index->order == ReferenceKeyIndex::OrderSorted;
}

// An appended entry keeps a known order when it sorts behind the last one.
void RoDidiNode::noteOrderOfAppend(UaReference* reference)
{
    ReferenceKeyIndex* index = m_referenceIndex;
    if (!index || index->order != ReferenceKeyIndex::OrderSorted || index->orderEpoch != orderEpoch())
        return;
    RoDidiNode* target = reference->storedTarget();
    if (!target) {
        index->order = ReferenceKeyIndex::OrderUnknown;
        return;
    }
    const QList<QPointer<UaReference>>& list = m_references.rawItems();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const UaReference* r = list.at(i).data();
        const RoDidiNode* last = r ? r->storedTarget() : nullptr;
        if (!last)
            continue;
        if (last != target
            && compareNames(last->m_displayName.text(), target->m_displayName.text()) > 0) {
            index->order = ReferenceKeyIndex::OrderUnsorted;
            return;
        }
        break;
    }
    target->m_orderKey = true;
}

void RoDidiNode::appendReferenceEntry(UaReference* reference, ReferenceKeyHash* key, bool checked)
{
    if (m_referenceIndex) {
        noteOrderOfAppend(reference);
        m_referenceIndex->add(reference);
        m_referenceIndex->appended(reference, this);
    }
    const bool wasEmpty = m_references.isEmpty();
    m_references.append(reference);
    noteEntry(reference, key, wasEmpty, checked);
}

void RoDidiNode::insertReferenceEntry(qsizetype index, UaReference* reference, ReferenceKeyHash* key,
                                      bool checked, bool keepsOrder)
{
    if (index >= m_references.rawSize()) {
        appendReferenceEntry(reference, key, checked);
        return;
    }
    const bool wasEmpty = m_references.isEmpty();
    m_references.insert(index, reference);
    if (m_referenceIndex) {
        m_referenceIndex->add(reference);
        m_referenceIndex->listChanged();
        if (!keepsOrder)
            m_referenceIndex->order = ReferenceKeyIndex::OrderUnknown;
    }
    noteEntry(reference, key, wasEmpty, checked);
}

namespace {

quint64 maskBit(size_t key)
{
    return quint64(1) << ((quint64(key) * 0x9E3779B97F4A7C15ull) >> 58);
}

// The bit of a reference's checked flags that stands for this node's list.
quint8 checkedBit(const UaReference* reference, const RoDidiNode* holder)
{
    return reference->storedSource() == holder ? 1 : 2;
}

} // namespace

// From this length on, a duplicate check asks the key mask before it scans.
static constexpr qsizetype KeyMaskFrom = 4;

bool RoDidiNode::mayHoldKey(ReferenceKeyHash& key) const
{
    if (!m_keyMaskKnown) {
        m_keyMask = 0;
        for (const QPointer<UaReference>& entry : m_references.rawItems()) {
            if (const UaReference* r = entry.data())
                m_keyMask |= maskBit(ReferenceKeyIndex::keyOf(r));
        }
        m_keyMaskKnown = true;
    }
    return m_keyMask & maskBit(key.value());
}

// Keeps the checked flag, the key mask and the names bound of the list with
// a new entry.
void RoDidiNode::noteEntry(UaReference* reference, ReferenceKeyHash* key, bool wasEmpty, bool checked)
{
    if (checked)
        reference->m_checkedIn |= checkedBit(reference, this);
    else
        reference->m_checkedIn &= quint8(~checkedBit(reference, this));
    if (!reference->storedSource() || !reference->storedTarget())
        m_mayHoldStrays = true;
    if (m_keyMaskKnown) {
        if (m_references.rawSize() >= GuardedList<UaReference>::IndexThreshold)
            m_keyMaskKnown = false; // the key index answers from here on
        else
            m_keyMask |= maskBit(key ? key->value() : ReferenceKeyIndex::keyOf(reference));
    }
    // The entry's name is its stored target's (for an inverse entry, this
    // node's); an entry still without one may gain any name.
    RoDidiNode* named = reference->storedTarget();
    if (wasEmpty) {
        if (named) {
            named->m_orderKey = true;
            setNameBound(named->m_displayName.text());
        } else {
            m_nameBoundEpoch = 0;
        }
        return;
    }
    if (m_nameBoundEpoch == 0)
        return;
    if (m_nameBoundEpoch != orderEpoch() || !named) {
        m_nameBoundEpoch = 0;
        return;
    }
    named->m_orderKey = true;
    const QString& name = named->m_displayName.text();
    if (compareNames(m_nameBound, name) < 0)
        m_nameBound = name;
}

// Every name of the list was the bound or below it when it was set; those
// names are marked as order keys, so renaming one moves the epoch on.
void RoDidiNode::setNameBound(const QString& name) const
{
    m_nameBound = name;
    m_nameBoundEpoch = orderEpoch();
}

// True when no entry's name compares greater than the target's: the ordered
// insert then appends, whatever the list's order.
bool RoDidiNode::appendKeepsNameOrder(const RoDidiNode* target) const
{
    return m_nameBoundEpoch == orderEpoch() && compareNames(m_nameBound, target->m_displayName.text()) <= 0;
}

void RoDidiNode::noteOtherEndMayHoldAlone(const UaReference* reference) const
{
    RoDidiNode* other = reference->storedSource() == this ? reference->storedTarget() : reference->storedSource();
    if (other && other != this)
        other->m_mayHoldStrays = true;
}

void RoDidiNode::removeReferenceAt(qsizetype index, bool leavesOtherEnd)
{
    UaReference* r = m_references.rawItems().at(index).data();
    if (r && leavesOtherEnd && !r->m_unlinking && !r->m_heldByDeletedNode)
        noteOtherEndMayHoldAlone(r);
    if (m_referenceIndex && r && !m_referenceIndex->remove(r)) {
        invalidateReferenceIndex();
    } else if (m_referenceIndex) {
        m_referenceIndex->listChanged();
        // Taking an entry out keeps a known order; an unordered list may
        // have lost what broke its order.
        if (m_referenceIndex->order == ReferenceKeyIndex::OrderUnsorted)
            m_referenceIndex->order = ReferenceKeyIndex::OrderUnknown;
    }
    m_references.removeAt(index);
    // A list that was long and is short again keeps no record beside it.
    if (m_referenceIndex && m_references.rawSize() < GuardedList<UaReference>::IndexThreshold / 2)
        invalidateReferenceIndex();
    if (m_references.isEmpty()) {
        m_keyMask = 0;
        m_keyMaskKnown = true;
        setNameBound(QString());
        m_mayHoldStrays = false;
        m_keysChanged = false;
    }
}

qsizetype RoDidiNode::findDuplicateIndex(const UaReference* reference, ReferenceKeyHash& key) const
{
    const QList<QPointer<UaReference>>& list = m_references.rawItems();
    if (ReferenceKeyIndex* index = referenceIndex()) {
        const auto it = index->entries.constFind(key.value());
        if (it == index->entries.constEnd())
            return -1;
        if (it.value().count == 1 && it.value().first) {
            const qsizetype i = m_references.indexOfStored(it.value().first);
            if (i >= 0 && sameIds(list.at(i).data(), reference))
                return i;
        }
    } else if (list.size() >= KeyMaskFrom && !mayHoldKey(key)) {
        return -1;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        const UaReference* r = list.at(i).data();
        if (r && sameIds(r, reference))
            return i;
    }
    return -1;
}

qsizetype RoDidiNode::findReferenceIndex(const UaNodeId& otherId, const UaNodeId& referenceTypeId,
                                         bool inverse, const UaReference* alive) const
{
    const QList<QPointer<UaReference>>& list = m_references.rawItems();
    // An end that is stored is what source() and target() answer: an entry
    // whose stored end is another node fails without reading its NodeIds.
    auto matches = [&](const UaReference* r) {
        const RoDidiNode* own = inverse ? r->storedTarget() : r->storedSource();
        if (own && own != this)
            return false;
        if (r->m_referenceTypeId != referenceTypeId)
            return false;
        if (inverse)
            return r->sourceId() == otherId && (own || r->target().data() == this);
        return r->targetId() == otherId && (own || r->source().data() == this);
    };
    // A reference taking itself out that entered this list after a
    // duplicate check is the first entry with its ends and type: later
    // entries with that key were refused or appended behind it.
    if (alive && !m_keysChanged && (alive->m_checkedIn & checkedBit(alive, this))) {
        const qsizetype at = m_references.indexOf(alive);
        if (at >= 0 && matches(alive))
            return at;
    }
    if (ReferenceKeyIndex* index = referenceIndex()) {
        const size_t key = inverse ? ReferenceKeyIndex::keyOf(otherId, m_nodeId, referenceTypeId)
                                   : ReferenceKeyIndex::keyOf(m_nodeId, otherId, referenceTypeId);
        const auto it = index->entries.constFind(key);
        if (it == index->entries.constEnd())
            return -1;
        if (it.value().count == 1 && it.value().first) {
            // Only a live reference's own hints may be read.
            const UaReference* first = it.value().first;
            const qsizetype i = first == alive ? m_references.indexOf(alive) : m_references.indexOfStored(first);
            if (i >= 0 && matches(list.at(i).data()))
                return i;
        }
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        const UaReference* r = list.at(i).data();
        if (r && matches(r))
            return i;
    }
    return -1;
}

QList<QPointer<UaReference>> RoDidiNode::references() const
{
    return m_references.items();
}

QList<QPointer<UaReference>> RoDidiNode::forwardReferences() const
{
    ReferenceKeyIndex* index = listState();
    if (index && index->forwardKnown)
        return index->forward;
    QList<QPointer<UaReference>> result;
    for (const QPointer<UaReference>& entry : m_references.rawItems()) {
        UaReference* r = entry.data();
        if (r && r->storedSource() == this)
            result.append(entry);
    }
    if (index) {
        index->forward = result;
        index->forwardKnown = true;
    }
    return result;
}

QList<QPointer<UaReference>> RoDidiNode::inverseSubtypeReferences() const
{
    ReferenceKeyIndex* index = listState();
    if (index && index->inverseSubtypesKnown)
        return index->inverseSubtypes;
    QList<QPointer<UaReference>> result;
    for (const QPointer<UaReference>& entry : m_references.rawItems()) {
        UaReference* r = entry.data();
        if (r && ReferenceKeyIndex::isInverseSubtype(r, this))
            result.append(entry);
    }
    if (index) {
        index->inverseSubtypes = result;
        index->inverseSubtypesKnown = true;
    }
    return result;
}

bool RoDidiNode::addReference(UaReference* reference)
{
    if (!reference)
        return false;
    ReferenceKeyHash key(reference);
    auto insertOrdered = [this, &key](UaReference* r, bool checked) {
        RoDidiNode* target = r->target().data();
        if (!target) {
            insertReferenceEntry(0, r, &key, checked);
            return;
        }
        // No entry compares greater: every walk below would append.
        if (appendKeepsNameOrder(target)) {
            target->m_orderKey = true;
            appendReferenceEntry(r, &key, checked);
            return;
        }
        // A walk that passes every entry, each with its name, finds the new
        // name the greatest of the list: it becomes the bound.
        auto appendAsGreatest = [&](bool everyEntryNamed) {
            appendReferenceEntry(r, &key, checked);
            if (everyEntryNamed) {
                target->m_orderKey = true;
                setNameBound(target->m_displayName.text());
            }
        };
        ReferenceKeyIndex* index = listState();
        if (index && isInDisplayNameOrder(index)) {
            // The list is in order: the first entry whose target's name
            // compares greater is found by halving. Entries without a
            // stored target are passed over, as the scan passes them.
            m_references.closeGapsIfSparse();
            const QList<QPointer<UaReference>>& list = m_references.rawItems();
            const QString text = target->m_displayName.text();
            auto keyAt = [&](qsizetype i) -> const RoDidiNode* {
                const UaReference* e = list.at(i).data();
                return e ? e->storedTarget() : nullptr;
            };
            auto nextValid = [&](qsizetype i, qsizetype end) {
                while (i < end && !keyAt(i))
                    ++i;
                return i;
            };
            const qsizetype size = list.size();
            qsizetype lo = 0;
            qsizetype hi = size;
            while (lo < hi) {
                const qsizetype mid = lo + (hi - lo) / 2;
                const qsizetype v = nextValid(mid, hi);
                if (v == hi
                    || compareNames(keyAt(v)->m_displayName.text(), text) > 0)
                    hi = mid;
                else
                    lo = v + 1;
            }
            const qsizetype at = nextValid(lo, size);
            target->m_orderKey = true;
            if (at >= size) {
                // A known order holds no entry that can still gain a name.
                appendAsGreatest(true);
                return;
            }
            insertReferenceEntry(at, r, &key, checked, true);
            return;
        }
        const QList<QPointer<UaReference>>& list = m_references.rawItems();
        bool everyEntryNamed = true;
        if (list.size() >= GuardedList<UaReference>::IndexThreshold) {
            // Long lists: the same scan over prepared keys.
            const DisplayNameSortKey& sortKey = target->sortKey();
            for (qsizetype i = 0; i < list.size(); ++i) {
                UaReference* entry = list.at(i).data();
                if (!entry)
                    continue;
                RoDidiNode* entryTarget = entry->storedTarget();
                if (!entryTarget)
                    entryTarget = entry->target().data();
                if (!entryTarget) {
                    everyEntryNamed = false;
                    continue;
                }
                if (compareSortKeys(entryTarget->sortKey(), sortKey) > 0) {
                    insertReferenceEntry(i, r, &key, checked);
                    return;
                }
                entryTarget->m_orderKey = true;
            }
            appendAsGreatest(everyEntryNamed);
            return;
        }
        const QString& text = target->m_displayName.text();
        // Inverse entries all name this node, entries to the same target
        // the same name: their answer is the same each time.
        int ownIsGreater = -1;
        for (qsizetype i = 0; i < list.size(); ++i) {
            UaReference* entry = list.at(i).data();
            if (!entry)
                continue;
            RoDidiNode* entryTarget = entry->storedTarget();
            if (!entryTarget)
                entryTarget = entry->target().data(); // a dangling end may have arrived
            if (!entryTarget) {
                everyEntryNamed = false;
                continue;
            }
            if (entryTarget == target)
                continue; // an equal name is never greater
            bool greater = false;
            if (entryTarget == this) {
                if (ownIsGreater < 0)
                    ownIsGreater = compareNames(m_displayName.text(), text) > 0 ? 1 : 0;
                greater = ownIsGreater == 1;
            } else {
                greater = compareNames(entryTarget->m_displayName.text(), text) > 0;
            }
            if (greater) {
                insertReferenceEntry(i, r, &key, checked);
                return;
            }
            entryTarget->m_orderKey = true;
        }
        appendAsGreatest(everyEntryNamed);
    };

    const qsizetype duplicate = findDuplicateIndex(reference, key);
    if (duplicate >= 0) {
        UaReference* stored = m_references.rawItems().at(duplicate).data();
        if (reference->source().data() == this && reference->target()) {
            // A target whose DisplayName changed moves to its new place.
            // It may now stand behind a twin that plain appends made.
            removeReferenceAt(duplicate, false);
            insertOrdered(stored, false);
        }
        // The other end may take it: it would stand there alone.
        if (stored != reference)
            noteOtherEndMayHoldAlone(reference);
        return stored == reference;
    }
    if (reference->source().data() == this)
        insertOrdered(reference, true);
    else
        appendReferenceEntry(reference, &key, true);
    return true;
}

void RoDidiNode::removeReference(UaReference* reference)
{
    // A node being deleted empties its list at the end.
    if (m_beingDeleted)
        return;
    const qsizetype i = m_references.indexOf(reference);
    if (i >= 0)
        removeReferenceAt(i);
}

void RoDidiNode::addForwardReference(const UaNodeId& targetId, const UaNodeId& referenceTypeId)
{
    if (targetId == m_nodeId)
        return;
    RoDidiNode* target = findNode(targetId);
    if (!target) {
        auto* dangling = new UaDanglingReference(this, targetId, referenceTypeId);
        if (!addReference(dangling))
            delete dangling;
        return;
    }
    auto* reference = new UaReference(this, target, referenceTypeId);
    const bool here = addReference(reference);
    const bool there = target->addReference(reference);
    if (!here && !there)
        delete reference;
}

void RoDidiNode::addInverseReference(const UaNodeId& sourceId, const UaNodeId& referenceTypeId)
{
    if (sourceId == m_nodeId)
        return;
    RoDidiNode* source = findNode(sourceId);
    if (!source) {
        auto* dangling = new UaDanglingReference(sourceId, this, referenceTypeId);
        if (!addReference(dangling))
            delete dangling;
        return;
    }
    auto* reference = new UaReference(source, this, referenceTypeId);
    const bool here = addReference(reference);
    const bool there = source->addReference(reference);
    if (!here && !there)
        delete reference;
}

QPointer<UaReference> RoDidiNode::takeReference(const UaNodeId& otherId, const UaNodeId& referenceTypeId,
                                                bool inverse)
{
    return takeReferenceFor(nullptr, otherId, referenceTypeId, inverse);
}

QPointer<UaReference> RoDidiNode::takeReferenceFor(const UaReference* dying, const UaNodeId& otherId,
                                                   const UaNodeId& referenceTypeId, bool inverse)
{
    if (m_beingDeleted)
        return {};
    const qsizetype i = findReferenceIndex(otherId, referenceTypeId, inverse, dying);
    if (i < 0)
        return {};
    QPointer<UaReference> taken = m_references.rawItems().at(i);
    removeReferenceAt(i);
    return taken;
}

QPointer<UaReference> RoDidiNode::findReference(const UaNodeId& otherId, const UaNodeId& referenceTypeId,
                                                bool inverse) const
{
    const qsizetype i = findReferenceIndex(otherId, referenceTypeId, inverse);
    if (i < 0)
        return {};
    return m_references.rawItems().at(i);
}

void RoDidiNode::detachReferences()
{
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (!r)
            continue;
        if (r->source().data() == this) {
            if (RoDidiNode* target = r->target().data(); target && target != this)
                target->takeReference(m_nodeId, r->m_referenceTypeId, true);
        } else if (RoDidiNode* source = r->source().data()) {
            source->takeReference(m_nodeId, r->m_referenceTypeId, false);
        }
    }
}

QList<RoDidiNode*> RoDidiNode::referencedNodes() const
{
    QList<RoDidiNode*> result;
    VisitedNodes listed;
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (!r)
            continue;
        RoDidiNode* other = r->source().data() == this ? r->target().data() : r->source().data();
        if (listed.contains(other))
            continue;
        listed.insert(other);
        result.append(other);
    }
    return result;
}

bool RoDidiNode::hasHierarchicalChildren() const
{
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (r && r->source().data() == this && r->isHierarchical())
            return true;
    }
    return false;
}

bool RoDidiNode::hasHierarchicalParent() const
{
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (r && r->target().data() == this && r->isHierarchical())
            return true;
    }
    return false;
}

bool RoDidiNode::isProperty() const
{
    const UaNodeId hasProperty = StandardIds::hasProperty();
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (r && r->m_referenceTypeId == hasProperty && r->target().data() == this)
            return true;
    }
    return false;
}

bool RoDidiNode::isDataVariable() const
{
    if (nodeClass() != Variable)
        return false;
    const UaNodeId hasComponent = StandardIds::hasComponent();
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (r && r->m_referenceTypeId == hasComponent && r->target().data() == this)
            return true;
    }
    return false;
}

QPointer<RoDidiNode> RoDidiNode::property(const UaQualifiedName& name) const
{
    const UaNodeId hasProperty = StandardIds::hasProperty();
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (!r || r->m_referenceTypeId != hasProperty || r->source().data() != this)
            continue;
        RoDidiNode* target = r->target().data();
        if (target && target->m_browseName == name)
            return QPointer<RoDidiNode>(target);
    }
    return {};
}

UaNodeId RoDidiNode::firstForwardTargetId(const UaNodeId& referenceTypeId) const
{
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (r && r->m_referenceTypeId == referenceTypeId && r->source().data() == this)
            return r->targetId();
    }
    return UaNodeId();
}

UaNodeId RoDidiNode::typeDefinitionId() const
{
    const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
    ReferenceKeyIndex* index = listState();
    if (!index)
        return firstForwardTargetId(hasTypeDefinition);
    if (index->typeDefinitionKnown && index->queryEpoch == topologyEpoch())
        return index->typeDefinition ? index->typeDefinition->targetId() : UaNodeId();
    // The scan of firstForwardTargetId, remembering the reference it found;
    // asking a missing source for itself may find it later, so such an
    // answer is not kept.
    const UaReference* found = nullptr;
    bool keep = true;
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (!r || r->m_referenceTypeId != hasTypeDefinition)
            continue;
        if (!r->storedSource())
            keep = false;
        if (r->source().data() == this) {
            found = r;
            break;
        }
    }
    const UaNodeId answer = found ? found->targetId() : UaNodeId();
    index = listState();
    if (index && keep) {
        if (index->queryEpoch != topologyEpoch()) {
            index->supertypeKnown = false;
            index->queryEpoch = topologyEpoch();
        }
        index->typeDefinitionKnown = true;
        index->typeDefinition = found;
    }
    return answer;
}

UaNodeId RoDidiNode::modellingRuleId() const
{
    return firstForwardTargetId(StandardIds::hasModellingRule());
}

bool RoDidiNode::hasModellingRule() const
{
    const UaNodeId hasModellingRule = StandardIds::hasModellingRule();
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (r && r->m_referenceTypeId == hasModellingRule && r->source().data() == this)
            return true;
    }
    return false;
}

void RoDidiNode::replaceSingleReference(const UaNodeId& targetId, const UaNodeId& referenceTypeId)
{
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (!r || r->m_referenceTypeId != referenceTypeId || r->source().data() != this)
            continue;
        if (r->targetId() == targetId)
            return;
        delete r;
    }
    if (targetId.isNull())
        return;
    if (RoDidiNode* target = findNode(targetId)) {
        auto* reference = new UaReference(this, target, referenceTypeId);
        // Made while both ends are at hand: a type's list holds one such
        // entry per instance, and its key index is built from these.
        ReferenceKeyIndex::keyOf(reference);
        // This list holds no forward entry of the type any more. The
        // target's can hold one with this node's NodeId only as an entry
        // that this node's list does not hold.
        appendReferenceEntry(reference, nullptr, true);
        if (target != this)
            target->appendReferenceEntry(reference, nullptr, !target->m_mayHoldStrays);
    } else {
        // Resolves, and enters the target's list, once the node is loaded.
        appendReferenceEntry(new UaDanglingReference(this, targetId, referenceTypeId), nullptr, true);
    }
}

void RoDidiNode::setTypeDefinitionId(const UaNodeId& typeId)
{
    replaceSingleReference(typeId, StandardIds::hasTypeDefinition());
}

void RoDidiNode::setModellingRule(const UaNodeId& ruleId)
{
    replaceSingleReference(ruleId, StandardIds::hasModellingRule());
}

RoDidiNode* RoDidiNode::supertype() const
{
    const QList<UaNodeId> subtypeTypes = subtypeIds(StandardIds::hasSubtype(), true);
    // A hub type (one with an inverse reference from each of its instances)
    // keeps the answer of its long scan.
    ReferenceKeyIndex* index = listState();
    if (index && index->supertypeKnown && index->queryEpoch == topologyEpoch()
        && index->supertypeFamily == subtypeTypes) {
        return index->supertype;
    }
    RoDidiNode* result = nullptr;
    // Only an answer made without looking up a missing end is kept: such a
    // look-up may find a node later.
    bool keep = true;
    const QList<QPointer<UaReference>> list = m_references.rawItems();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (!r || !subtypeTypes.contains(r->m_referenceTypeId))
            continue;
        if (!r->storedSource() || !r->storedTarget())
            keep = false;
        if (r->target().data() != this)
            continue;
        RoDidiNode* source = r->source().data();
        if (source == this)
            continue;
        result = source;
    }
    index = listState();
    if (index && keep) {
        if (index->queryEpoch != topologyEpoch()) {
            index->typeDefinitionKnown = false;
            index->queryEpoch = topologyEpoch();
        }
        index->supertypeKnown = true;
        index->supertype = result;
        index->supertypeFamily = subtypeTypes;
    }
    return result;
}

QList<UaNodeId> RoDidiNode::subtypeIds(const UaNodeId& typeId, bool includeSelf)
{
    QList<UaNodeId> result;
    if (includeSelf)
        result.append(typeId);
    RoDidiNode* type = findNode(typeId);
    if (!type)
        return result;
    const UaNodeId& hasSubtype = StandardIds::hasSubtype();
    // Most types asked about have no subtypes: the set against repeats is
    // only made once there is a second level to walk.
    NodeIdSet listed;
    auto forwardSubtypes = [&](RoDidiNode* node, bool checkRepeats, QList<RoDidiNode*>& level) {
        const QList<QPointer<UaReference>> list = node->m_references.rawItems();
        for (const QPointer<UaReference>& entry : list) {
            UaReference* r = entry.data();
            if (!r || r->m_referenceTypeId != hasSubtype || r->source().data() != node)
                continue;
            RoDidiNode* target = r->target().data();
            if (!target)
                continue;
            const NodeIdKey key{target->m_nodeId};
            if (checkRepeats && listed.contains(key))
                continue;
            result.append(key.id);
            if (checkRepeats)
                listed.insert(key);
            level.append(target);
        }
    };
    QList<RoDidiNode*> level;
    forwardSubtypes(type, false, level);
    if (level.isEmpty())
        return result;
    for (const UaNodeId& id : std::as_const(result))
        listed.insert(NodeIdKey{id});
    while (!level.isEmpty()) {
        QList<RoDidiNode*> next;
        for (RoDidiNode* node : std::as_const(level))
            forwardSubtypes(node, true, next);
        level = next;
    }
    return result;
}

bool RoDidiNode::isSubtypeOf(const UaNodeId& typeId, bool includeSelf) const
{
    const RoDidiNode* type = findNode(typeId);
    if (!type)
        return false;
    if (includeSelf && type == this)
        return true;
    VisitedNodes passed{this};
    for (const RoDidiNode* node = supertype(); node; node = node->supertype()) {
        if (node == type)
            return true;
        if (passed.contains(node))
            return false;
        passed.insert(node);
    }
    return false;
}

QList<RoDidiNode*> RoDidiNode::hierarchicalDescendants() const
{
    QList<RoDidiNode*> result;
    // A loop back to this node lists it too.
    ReferenceWalk walk(WalkedReferences::hierarchical());
    walk.setStartReachable(true);
    walk.run(const_cast<RoDidiNode*>(this), [&result](const WalkStep& step) {
        result.append(step.node);
        return WalkAnswer::Enter;
    });
    return result;
}

void collectChildren(RoDidiNode* node, QList<UaNodeId>& result, const QList<UaNodeId>& referenceTypes)
{
    if (!node)
        return;
    const UaNodeId organizes = StandardIds::organizes();
    // Depth first: a child's own children come before its next sibling. The
    // node itself is listed when a loop leads back to it; what the result
    // holds already is not listed again.
    ReferenceWalk walk(WalkedReferences::ofTypes(referenceTypes, WalkedReferences::ExactTypes));
    walk.setStartReachable(true);
    for (const UaNodeId& id : std::as_const(result)) {
        if (const RoDidiNode* listed = findNode(id))
            walk.markReached(listed);
    }
    walk.run(node, [&](const WalkStep& step) {
        RoDidiNode* child = step.node;
        const QPointer<RoDidiNode> parent = child->modelParent();
        if (parent.data() != step.from) {
            if (parent)
                return WalkAnswer::Prune;
            if (isTypeNode(child) && step.reference->referenceTypeId() == organizes)
                return WalkAnswer::Prune;
        }
        result.append(child->nodeId());
        return WalkAnswer::Enter;
    });
}

QList<UaNodeId> RoDidiNode::childNodes() const
{
    QList<UaNodeId> types = subtypeIds(StandardIds::hasChild(), true);
    types += subtypeIds(StandardIds::organizes(), true);
    QList<UaNodeId> result;
    collectChildren(const_cast<RoDidiNode*>(this), result, types);
    return result;
}

QList<RoDidiNode*> RoDidiNode::aggregatedChildren() const
{
    QList<UaNodeId> types = subtypeIds(StandardIds::aggregates(), true);
    types += subtypeIds(StandardIds::organizes(), true);
    QList<UaNodeId> ids;
    collectChildren(const_cast<RoDidiNode*>(this), ids, types);
    QList<RoDidiNode*> result;
    result.reserve(ids.size());
    for (const UaNodeId& id : std::as_const(ids))
        result.append(findNode(id));
    return result;
}

void moveReferences(RoDidiNode* from, RoDidiNode* to)
{
    if (!from || !to)
        return;
    const QList<QPointer<UaReference>> list = from->references();
    for (const QPointer<UaReference>& entry : list) {
        UaReference* r = entry.data();
        if (!r)
            continue;
        const UaNodeId type = r->referenceTypeId();
        if (r->source().data() == from) {
            if (RoDidiNode* target = r->target().data()) {
                auto* moved = new UaReference(to, target, type);
                target->removeReference(r);
                const bool here = to->addReference(moved);
                const bool there = target->addReference(moved);
                if (!here && !there)
                    delete moved;
            } else {
                auto* moved = new UaDanglingReference(to, r->targetId(), type);
                if (!to->addReference(moved))
                    delete moved;
            }
        } else {
            if (RoDidiNode* source = r->source().data()) {
                auto* moved = new UaReference(source, to, type);
                source->removeReference(r);
                const bool here = to->addReference(moved);
                const bool there = source->addReference(moved);
                if (!here && !there)
                    delete moved;
            } else {
                auto* moved = new UaDanglingReference(r->sourceId(), to, type);
                if (!to->addReference(moved))
                    delete moved;
            }
        }
    }
}
