#include "core/model/nodelookuptable.h"

#include "core/model/guardedlist.h"

namespace {

// At most three entries in four slots: a miss reads a few slots, a hit most
// often its first.
size_t capacityFor(qsizetype count)
{
    size_t capacity = 16;
    while (capacity * 3 < size_t(count) * 4)
        capacity *= 2;
    return capacity;
}

} // namespace

bool NodeLookupTable::isFree(const Slot& slot)
{
    // An entry's guard was made from a node and keeps its block, dead node
    // or not.
    return guardBlock(slot.node) == nullptr;
}

qsizetype NodeLookupTable::slotIndex(const UaNodeId& id) const
{
    if (m_size == 0)
        return -1;
    for (size_t i = home(id);; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (isFree(slot))
            return -1;
        if (slot.id == id)
            return qsizetype(i);
    }
}

const QPointer<RoDidiNode>* NodeLookupTable::find(const UaNodeId& id) const
{
    const qsizetype i = slotIndex(id);
    return i < 0 ? nullptr : &m_slots[size_t(i)].node;
}

void NodeLookupTable::insert(const UaNodeId& id, const QPointer<RoDidiNode>& node)
{
    if (guardBlock(node) == nullptr)
        return; // names no node: stored, it would read as a free slot
    if (size_t(m_size + 1) * 4 > m_slots.size() * 3)
        rehash(capacityFor(m_size + 1));
    for (size_t i = home(id);; i = (i + 1) & m_mask) {
        Slot& slot = m_slots[i];
        if (isFree(slot)) {
            slot.id = id;
            slot.node = node;
            ++m_size;
            return;
        }
        if (slot.id == id) {
            slot.node = node;
            return;
        }
    }
}

bool NodeLookupTable::remove(const UaNodeId& id)
{
    qsizetype found = slotIndex(id);
    if (found < 0)
        return false;
    // Backward shift: each later entry of the run moves into the gap when
    // the gap lies between its home and where it stands, so that no search
    // ever stops at a hole before its entry.
    size_t gap = size_t(found);
    for (size_t j = (gap + 1) & m_mask;; j = (j + 1) & m_mask) {
        Slot& slot = m_slots[j];
        if (isFree(slot))
            break;
        const size_t k = home(slot.id);
        if (((j - k) & m_mask) >= ((j - gap) & m_mask)) {
            m_slots[gap] = std::move(slot);
            gap = j;
        }
    }
    m_slots[gap] = Slot();
    --m_size;
    return true;
}

void NodeLookupTable::reserve(qsizetype count)
{
    const size_t capacity = capacityFor(count);
    if (capacity > m_slots.size())
        rehash(capacity);
}

void NodeLookupTable::clear()
{
    std::vector<Slot>().swap(m_slots);
    m_mask = 0;
    m_size = 0;
}

void NodeLookupTable::prefetch(const UaNodeId& id) const
{
    if (m_size != 0)
        __builtin_prefetch(&m_slots[home(id)]);
}

void NodeLookupTable::rehash(size_t capacity)
{
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    m_mask = capacity - 1;
    m_size = 0;
    for (Slot& slot : old) {
        if (isFree(slot))
            continue;
        for (size_t i = home(slot.id);; i = (i + 1) & m_mask) {
            if (isFree(m_slots[i])) {
                m_slots[i] = std::move(slot);
                ++m_size;
                break;
            }
        }
    }
}
