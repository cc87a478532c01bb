#pragma once

#include "core/values/uanodeid.h"

#include <QPointer>

#include <vector>

class RoDidiNode;

// NodeId to guarded node by open addressing: an entry sits in the slot its
// hash names or in one of the next few, so that a look-up reads one cache
// line where a QHash reads three or four (bucket offsets, span, entry), and
// the slot of a NodeId about to be looked up can be fetched ahead.
class NodeLookupTable
{
public:
    // The entry stored under id; null when there is none.
    const QPointer<RoDidiNode>* find(const UaNodeId& id) const;
    // Enters the entry, or replaces the one stored under id. A guard made
    // from no node is not entered (such a guard marks a free slot).
    void insert(const UaNodeId& id, const QPointer<RoDidiNode>& node);
    bool remove(const UaNodeId& id);
    void reserve(qsizetype count);
    // Empties the table and gives its memory back.
    void clear();
    qsizetype size() const { return m_size; }
    void prefetch(const UaNodeId& id) const;

private:
    struct Slot
    {
        UaNodeId id;
        QPointer<RoDidiNode> node;
    };
    static bool isFree(const Slot& slot);
    size_t home(const UaNodeId& id) const { return size_t(qHash(id, 0)) & m_mask; }
    qsizetype slotIndex(const UaNodeId& id) const;
    void rehash(size_t capacity);

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    qsizetype m_size = 0;
};
