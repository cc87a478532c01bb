#pragma once

#include <QSet>

#include <initializer_list>

class RoDidiNode;

// The nodes a walk has passed, so that it stops at a loop. Most walks pass a
// handful of nodes (a supertype chain, a model-parent chain): those are kept
// in place and cost no allocation; a longer walk moves them into a hash.
class VisitedNodes
{
public:
    VisitedNodes() = default;
    VisitedNodes(std::initializer_list<const RoDidiNode*> nodes)
    {
        for (const RoDidiNode* node : nodes)
            insert(node);
    }

    bool contains(const RoDidiNode* node) const
    {
        if (m_spilled)
            return m_set.contains(node);
        for (int i = 0; i < m_count; ++i) {
            if (m_inPlace[i] == node)
                return true;
        }
        return false;
    }

    void insert(const RoDidiNode* node) { insertNew(node); }

    // Inserts the node; false when it was there already. One look-up where
    // contains() and insert() take two.
    bool insertNew(const RoDidiNode* node)
    {
        if (m_spilled) {
            const qsizetype before = m_set.size();
            m_set.insert(node);
            return m_set.size() != before;
        }
        if (contains(node))
            return false;
        if (m_count < InPlace) {
            m_inPlace[m_count++] = node;
            return true;
        }
        m_set.reserve(2 * InPlace);
        for (int i = 0; i < m_count; ++i)
            m_set.insert(m_inPlace[i]);
        m_set.insert(node);
        m_spilled = true;
        return true;
    }

    void remove(const RoDidiNode* node)
    {
        if (m_spilled) {
            m_set.remove(node);
            return;
        }
        for (int i = 0; i < m_count; ++i) {
            if (m_inPlace[i] == node) {
                m_inPlace[i] = m_inPlace[--m_count];
                return;
            }
        }
    }

private:
    static constexpr int InPlace = 12;
    const RoDidiNode* m_inPlace[InPlace] = {};
    int m_count = 0;
    bool m_spilled = false;
    QSet<const RoDidiNode*> m_set;
};
