#pragma once

#include <QHash>
#include <QList>
#include <QPointer>

#include <algorithm>
#include <utility>

// A list of guarded pointers in a fixed order that stays cheap when it grows
// to thousands of entries (hub nodes such as PropertyType hold one entry per
// property of the address space).
//
// Long lists do not close the gap of a removed entry at once: the entry
// becomes null (every walk skips null entries anyway) and the gaps are closed
// together once they make up half of the list, or when the list is read
// through items(). A position index finds the first entry of an object
// without a scan; it is rebuilt lazily after an insert in the middle.
//
// items() answers the entries the plain list would hold, without null entries
// of objects deleted elsewhere once gaps were closed.
//
// Each object also remembers where the (at most two) lists that hold it last
// saw it. indexOf checks that hint before the position index, so taking a
// reference out of a hub's list touches the list near its place and no hash
// of the hub: that keeps deleting a large model from missing the cache at
// every step. The hint is only a guess: a wrong one falls back to the search.

// Kept in each object a GuardedList holds (T::m_listSlots).
struct GuardedListSlots
{
    const void* list[2] = {nullptr, nullptr};
    qint32 index[2] = {-1, -1};
    // The object may stand twice in one list, or was in more than two lists:
    // a hint could then name another than the first entry, so none is used.
    bool noHints = false;

    qsizetype find(const void* owner) const
    {
        if (list[0] == owner)
            return index[0];
        if (list[1] == owner)
            return index[1];
        return -1;
    }
    bool names(const void* owner) const { return list[0] == owner || list[1] == owner; }
    void set(const void* owner, qsizetype at)
    {
        const qint32 i = at <= qsizetype(0x7fffffff) ? qint32(at) : -1;
        if (list[0] == owner || (!list[0] && list[1] != owner)) {
            list[0] = owner;
            index[0] = i;
        } else if (list[1] == owner || !list[1]) {
            list[1] = owner;
            index[1] = i;
        } else {
            noHints = true;
        }
    }
    void drop(const void* owner)
    {
        for (int k = 0; k < 2; ++k) {
            if (list[k] == owner) {
                list[k] = nullptr;
                index[k] = -1;
            }
        }
    }
};

template <class T>
class GuardedList
{
public:
    // Below this length removals and searches are plain list operations.
    static constexpr qsizetype IndexThreshold = 32;

    // The entries in order, the gaps of removed entries closed.
    const QList<QPointer<T>>& items() const
    {
        if (m_gaps > 0)
            compact();
        return m_items;
    }

    // The entries in order, possibly with null gaps; for walks that skip nulls.
    const QList<QPointer<T>>& rawItems() const { return m_items; }
    qsizetype rawSize() const { return m_items.size(); }
    bool isEmpty() const { return m_items.size() == m_gaps; }

    void append(T* object)
    {
        noteEntered(object, m_items.size());
        makeFirstRoom();
        m_items.append(QPointer<T>(object));
        if (m_positionsValid)
            notePosition(object, m_items.size() - 1);
    }

    void insert(qsizetype index, T* object)
    {
        if (index >= m_items.size()) {
            append(object);
            return;
        }
        noteEntered(object, index);
        makeFirstRoom();
        // The room at the end is used, as QList's own insert in front of a
        // short list would allocate a new block instead.
        m_items.append(QPointer<T>());
        std::move_backward(m_items.begin() + index, m_items.end() - 1, m_items.end());
        m_items[index] = QPointer<T>(object);
        m_positionsValid = false;
        m_positions.clear();
        m_hintsFresh = false;
    }

    // Raw index of the first entry that is this object, -1 when none. The
    // object must be alive: its hints are read.
    qsizetype indexOf(const T* object) const { return search(object, true); }
    // The same for a pointer that is only compared (it may name an object
    // already gone).
    qsizetype indexOfStored(const T* object) const { return search(object, false); }

private:
    // Most lists hold a few entries: room for three at once spares the
    // list's growth its first two steps.
    void makeFirstRoom()
    {
        if (m_items.capacity() == 0)
            m_items.reserve(3);
    }

    qsizetype search(const T* object, bool alive) const
    {
        if (!object)
            return -1;
        GuardedListSlots* hints = alive ? &object->m_listSlots : nullptr;
        if (hints && !hints->noHints) {
            const qsizetype hint = hints->find(this);
            if (hint >= 0 && hint < m_items.size() && m_items.at(hint).data() == object)
                return hint;
        }
        if (m_items.size() < IndexThreshold) {
            for (qsizetype i = 0; i < m_items.size(); ++i) {
                if (m_items.at(i).data() == object) {
                    if (hints)
                        hints->set(this, i);
                    return i;
                }
            }
            return -1;
        }
        if (!m_positionsValid && hints && !hints->noHints && !m_hintsFresh) {
            // Entries moved since the hints were set (an insert in the
            // middle): setting them anew costs no memory, where the position
            // index would be built in the middle of deleting a model.
            refreshHints();
            const qsizetype hint = hints->find(this);
            if (hint >= 0 && hint < m_items.size() && m_items.at(hint).data() == object)
                return hint;
        }
        if (!m_positionsValid)
            rebuildPositions();
        const auto it = m_positions.constFind(object);
        if (it != m_positions.constEnd() && it.value() < m_items.size()
            && m_items.at(it.value()).data() == object) {
            if (hints)
                hints->set(this, it.value());
            return it.value();
        }
        if (!m_repeated && it == m_positions.constEnd())
            return -1;
        // A stale or repeated entry: fall back to the scan, then refresh.
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items.at(i).data() == object) {
                m_positions.insert(object, i);
                if (hints)
                    hints->set(this, i);
                return i;
            }
        }
        m_positions.remove(object);
        return -1;
    }

public:
    void removeAt(qsizetype index)
    {
        if (index < 0 || index >= m_items.size())
            return;
        T* object = m_items.at(index).data();
        if (object)
            object->m_listSlots.drop(this);
        if (m_items.size() < IndexThreshold) {
            m_items.removeAt(index);
            m_positionsValid = false;
            m_positions.clear();
            m_hintsFresh = false;
            return;
        }
        if (m_positionsValid && object) {
            m_positions.remove(object);
            if (m_repeated)
                m_positionsValid = false; // a later entry of the same object may now be first
        }
        m_items[index] = QPointer<T>();
        ++m_gaps;
        if (m_gaps * 2 > m_items.size())
            compact();
    }

    // Closes the gaps once they make up an eighth of the list, so that walks
    // that pass over gaps one by one (the halving search of the ordered
    // insert) meet few of them.
    void closeGapsIfSparse() const
    {
        if (m_gaps * 8 > m_items.size())
            compact();
    }

    // Takes out the first entry that is this object; false when there is none.
    bool removeOne(const T* object)
    {
        const qsizetype index = indexOf(object);
        if (index < 0)
            return false;
        removeAt(index);
        return true;
    }

    // The object is being destroyed: drop it from the position index so that
    // a new object at the same address is not mistaken for it.
    void forget(const T* object)
    {
        if (m_positionsValid)
            m_positions.remove(object);
    }

    // Lets the storage go: QList::clear() on a list still shared with a copy
    // would allocate a fresh buffer of the same capacity.
    void clear()
    {
        m_items = QList<QPointer<T>>();
        m_positions.clear();
        m_positionsValid = false;
        m_repeated = false;
        m_hintsFresh = false;
        m_gaps = 0;
    }

private:
    // An object entering a list that its hints already name may now stand
    // there twice.
    void noteEntered(T* object, qsizetype index)
    {
        if (!object)
            return;
        GuardedListSlots& hints = object->m_listSlots;
        if (hints.names(this))
            hints.noHints = true;
        hints.set(this, index);
    }

    void notePosition(const T* object, qsizetype index) const
    {
        if (!object)
            return;
        const auto it = m_positions.constFind(object);
        if (it != m_positions.constEnd() && it.value() < m_items.size()
            && m_items.at(it.value()).data() == object && it.value() != index) {
            m_repeated = true; // keep the first position
            return;
        }
        m_positions.insert(object, index);
    }

    // Every entry's hint names its place (objects standing twice or in more
    // than two lists use none).
    void refreshHints() const
    {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (T* object = m_items.at(i).data(); object && !object->m_listSlots.noHints)
                object->m_listSlots.set(this, i);
        }
        m_hintsFresh = true;
    }

    void rebuildPositions() const
    {
        m_positions.clear();
        m_repeated = false;
        m_positions.reserve(m_items.size());
        for (qsizetype i = 0; i < m_items.size(); ++i)
            notePosition(m_items.at(i).data(), i);
        m_positionsValid = true;
    }

    // Closes every null gap; entries whose object was deleted elsewhere go
    // with them (they read as null either way and every walk skips them).
    // The entries move down in place: a hub's list is compacted in the middle
    // of deleting a large model, and a request for a new block there makes
    // the heap sort every block freed since its last request. A copy held by
    // a walk keeps its entries (the list detaches first).
    void compact() const
    {
        QPointer<T>* entries = m_items.data();
        const qsizetype size = m_items.size();
        qsizetype kept = 0;
        for (qsizetype i = 0; i < size; ++i) {
            T* object = entries[i].data();
            if (!object)
                continue;
            object->m_listSlots.set(this, kept);
            if (kept != i)
                entries[kept] = std::move(entries[i]);
            ++kept;
        }
        // The room stays, as a plain list's does.
        m_items.resize(kept);
        m_hintsFresh = true;
        m_gaps = 0;
        m_positionsValid = false;
        m_positions.clear();
    }

    // Small fields last and packed: every node holds two of these lists.
    mutable QList<QPointer<T>> m_items;
    mutable QHash<const T*, qsizetype> m_positions;
    mutable int m_gaps = 0;
    mutable bool m_positionsValid = false;
    mutable bool m_repeated = false;
    // No entry moved since every hint was set.
    mutable bool m_hintsFresh = false;
};
