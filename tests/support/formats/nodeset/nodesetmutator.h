#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QRandomGenerator;

// Seeded damage to a NodeSet2 text, for the reader's mutation loop: a cut at
// an element boundary, flipped characters, an element duplicated or
// dropped, a number made huge, or deep nesting where the schema lets
// anything in (extensions, value bodies).
class NodeSetMutator
{
public:
    explicit NodeSetMutator(const QByteArray& source);

    struct Mutation
    {
        QByteArray bytes;
        QString description; // what was done where, for the report
    };
    Mutation mutate(QRandomGenerator& random) const;

    // Byte offsets of every "<" that starts a tag, and the byte spans of
    // the elements (start tag to the end of the end tag), in document order.
    const QList<int>& boundaries() const { return m_boundaries; }
    const QList<QPair<int, int>>& elements() const { return m_elements; }

private:
    QByteArray m_source;
    QList<int> m_boundaries;
    QList<QPair<int, int>> m_elements;
    QList<QPair<int, int>> m_numbers;
    QList<int> m_openContainers; // just behind "<Extension>" and "<uax:Body>"
};
