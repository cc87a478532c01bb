#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class AbstractModelView;
class RoDidiNode;

// The node search of "Find Node...": a new text collects every node whose
// NodeId, BrowseName or identifier matches it; the same text again moves on
// to the next match. Matches are guarded, so a node deleted in between is
// skipped instead of shown.
class FindNodeHelper
{
public:
    // False when no live node matches: nothing is shown then.
    bool find(const QString& text, AbstractModelView* view);
    void reset();

    QString lastText() const { return m_lastText; }
    // The live matches, in the order found.
    QList<RoDidiNode*> matches() const;
    // The match shown last, or null.
    RoDidiNode* current() const;

private:
    void collect(const QString& text);

    QString m_lastText;
    QList<QPointer<RoDidiNode>> m_matches;
    qsizetype m_position = -1;
};
