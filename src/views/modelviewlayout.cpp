// The view's timers: the browse animation, fading, paging and the
// force-directed layout.

#include "views/modelview.h"

#include "core/model/rodidinode.h"
#include "views/graphicsmorereferences.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/modelscene.h"

#include <QSet>
#include <QTimerEvent>

void ModelView::startForceTimer()
{
    if (!m_forceTimer)
        m_forceTimer = startTimer(25);
}

void ModelView::stopForceTimer()
{
    if (m_forceTimer)
        killTimer(m_forceTimer);
    m_forceTimer = 0;
}

void ModelView::stopBrowseTimer()
{
    if (m_browseTimer)
        killTimer(m_browseTimer);
    m_browseTimer = 0;
}

void ModelView::itemMoved()
{
    startForceTimer();
}

int ModelView::layoutItemCount() const
{
    return m_roundItemCount >= 0 ? m_roundItemCount : int(m_scene->items().size());
}

void ModelView::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == 0 || (id != m_forceTimer && id != m_browseTimer && id != m_nextTimer && id != m_previousTimer)) {
        QGraphicsView::timerEvent(event);
        return;
    }
    m_layoutRunning = true;
    if (id == m_forceTimer)
        forceTick();
    else if (id == m_browseTimer)
        browseTick();
    else if (id == m_nextTimer)
        pagingTick(true);
    else if (id == m_previousTimer)
        pagingTick(false);
    // The layout came to rest: the labels come back.
    if (!m_layoutRunning)
        m_scene->update();
}

// --- browsing ------------------------------------------------------------------

bool ModelView::fadesOut(GraphicsNode* item) const
{
    const qsizetype trail = m_browseTrail.size();
    if (trail < 3 || m_browseTrail.contains(item))
        return false;
    const GraphicsNode* last = m_browseTrail.at(trail - 1);
    const GraphicsNode* beforeLast = m_browseTrail.at(trail - 2);
    for (GraphicsReference* reference : item->references()) {
        const GraphicsNode* other =
            reference->sourceNode() == item ? reference->targetNode() : reference->sourceNode();
        if (other == last || other == beforeLast)
            return false;
    }
    return true;
}

void ModelView::browseTick()
{
    stopForceTimer();
    ++m_browseStep;
    if (m_fadeIndex == -1) {
        const QList<GraphicsNode*> items = m_nodeItems;
        for (GraphicsNode* item : items) {
            if (isLive(item))
                item->moveBy(m_slideDelta.x(), m_slideDelta.y());
        }
    }
    if (m_browseStep >= m_stepCount) {
        ++m_fadeIndex;
        m_browseStep = 0;
    }
    if (m_fadeIndex >= 0) {
        ++m_fadeIndex;
        const bool forceWasRunning = m_forceTimer != 0;
        fadeStep();
        if (!forceWasRunning && m_forceTimer)
            stopForceTimer();
    }
    if (m_fadeIndex >= m_stepCount || (m_browseTrail.size() < 3 && m_browseStep == 0)) {
        stopBrowseTimer();
        m_fadeIndex = -1;
        m_browseStep = 0;
    }
    if (m_browseStep == 0 && m_fadeIndex == -1 && m_browseTarget) {
        m_browseTarget->setPos(0, 0);
        buildNeighbourhood(m_browseTarget, m_pendingInverse, m_pendingForward);
    }
}

void ModelView::fadeStep()
{
    if (m_browseTrail.size() <= 2)
        return;
    const int n = m_stepCount;
    const bool last = m_fadeIndex == m_stepCount;
    const GraphicsNode* lastTrail = m_browseTrail.at(m_browseTrail.size() - 1);
    const GraphicsNode* beforeLastTrail = m_browseTrail.at(m_browseTrail.size() - 2);

    QSet<GraphicsNode*> fading;
    QList<GraphicsNode*> goingNodes;
    for (GraphicsNode* item : std::as_const(m_nodeItems)) {
        if (!fadesOut(item))
            continue;
        fading.insert(item);
        item->fade(n);
        if (last)
            goingNodes.append(item);
    }

    QList<GraphicsReference*> goingReferences;
    QList<GraphicsMoreReferences*> goingMore;
    const QList<QGraphicsItem*> items = m_scene->items();
    for (QGraphicsItem* item : items) {
        if (item->type() == GraphicsReference::Type) {
            auto* reference = static_cast<GraphicsReference*>(item);
            const bool sourceFades = fading.contains(reference->sourceNode());
            if (!sourceFades && !fading.contains(reference->targetNode()))
                continue;
            reference->fade(n);
            if (!last)
                continue;
            m_scene->removeItem(reference);
            GraphicsNode* stays = sourceFades ? reference->targetNode() : reference->sourceNode();
            GraphicsNode* goes = sourceFades ? reference->sourceNode() : reference->targetNode();
            stays->removeReference(reference);
            stays->setExpanded(false);
            // The fading end is deleted below; it must not keep the item.
            goes->removeReference(reference);
            goingReferences.append(reference);
        } else if (item->type() == GraphicsMoreReferences::Type) {
            auto* more = static_cast<GraphicsMoreReferences*>(item);
            GraphicsNode* parent = more->parentNode();
            if (parent == lastTrail || parent == beforeLastTrail)
                continue;
            more->fade(n);
            if (!last)
                continue;
            if (more->back())
                parent->setBackMoreItem(nullptr);
            else
                parent->setForwardMoreItem(nullptr);
            if (!fading.contains(parent))
                goingMore.append(more);
        }
    }
    if (!last)
        return;
    qDeleteAll(goingReferences);
    qDeleteAll(goingMore);
    for (GraphicsNode* item : std::as_const(goingNodes))
        destroyNodeItem(item);
}

// --- the force-directed layout ------------------------------------------------------

void ModelView::forceTick()
{
    ++m_forceTicks;
    m_pinnedThisRound = false;
    int rounds = m_forceTicks / 3 + 2;
    const qint64 now = m_clock();
    if (m_forceTicks >= 3 && m_lastForceTick >= 0) {
        const qint64 gap = now - m_lastForceTick;
        if (gap >= 26 && gap <= 49)
            rounds = int(rounds * 0.75);
        else if (gap >= 76)
            rounds = int(rounds / (gap / 25) + 1);
    }
    m_lastRounds = rounds;
    m_roundItemCount = int(m_scene->items().size());
    bool moved = false;
    for (int round = 0; round < rounds; ++round) {
        const QList<GraphicsNode*> items = m_nodeItems;
        // Every item reads every other's position: read each once, side by
        // side, instead of through each item's private data.
        m_roundPositions.resize(items.size());
        for (qsizetype i = 0; i < items.size(); ++i)
            m_roundPositions[i] = items.at(i)->pos();
        for (GraphicsNode* item : items)
            item->calculateForces(true);
        m_roundPositions.clear();
        for (GraphicsNode* item : items)
            moved = item->advance() || moved;
        m_pinnedThisRound = false;
    }
    m_roundItemCount = -1;
    m_lastForceTick = m_clock();
    if (moved) {
        viewport()->update();
        return;
    }
    stopForceTimer();
    m_forceTicks = 0;
    m_layoutRunning = false;
}

// --- paging ----------------------------------------------------------------------

QList<UaNodeId> ModelView::leafNeighbourIds(GraphicsNode* item) const
{
    QList<UaNodeId> ids;
    for (GraphicsNode* neighbour : item->neighbours()) {
        if (neighbour->neighbourCount() == 1)
            ids.append(neighbour->nodeId());
    }
    return ids;
}

void ModelView::showNextReferences(GraphicsNode* item)
{
    startPaging(item, true);
}

void ModelView::showPreviousReferences(GraphicsNode* item)
{
    startPaging(item, false);
}

void ModelView::startPaging(GraphicsNode* item, bool next)
{
    if (!item || !isLive(item) || m_nextTimer || m_previousTimer)
        return;
    m_pagingStep = 0;
    m_pagingSteps = 12;
    m_browseTarget = item;
    m_pagingIds = leafNeighbourIds(item);
    stopForceTimer();
    (next ? m_nextTimer : m_previousTimer) = startTimer(25);
}

void ModelView::pagingTick(bool next)
{
    if (m_browseTimer)
        return;
    if (m_pagingStep >= m_pagingSteps || !m_browseTarget) {
        int& timer = next ? m_nextTimer : m_previousTimer;
        killTimer(timer);
        timer = 0;
        m_pagingStep = 0;
        startForceTimer();
        return;
    }
    pagingStepRun(next);
    ++m_pagingStep;
}

GraphicsNode* ModelView::leavingItem(GraphicsNode* target, const UaNodeId& id)
{
    if (GraphicsNode* item = graphicsNode(id))
        return item;
    // An item whose node went meanwhile still leaves, named by its NodeId.
    for (GraphicsNode* neighbour : target->neighbours()) {
        if (neighbour->nodeId() == id && !neighbour->node())
            return neighbour;
    }
    return nullptr;
}

void ModelView::pagingStepRun(bool next)
{
    GraphicsNode* target = m_browseTarget;
    const int s = m_pagingStep;
    const QPointF goal = target->pos() + QPointF(next ? -120 : 120, 0);
    const bool forceWasRunning = m_forceTimer != 0;

    QList<GraphicsNode*> moving;
    QSet<GraphicsNode*> movingSet;
    for (const UaNodeId& id : std::as_const(m_pagingIds)) {
        GraphicsNode* item = leavingItem(target, id);
        if (!item || item == target || movingSet.contains(item))
            continue;
        moving.append(item);
        movingSet.insert(item);
        item->fade(12);
        item->moveBy((goal.x() - item->pos().x()) / (12 - s), (goal.y() - item->pos().y()) / (12 - s));
    }
    QList<GraphicsReference*> fadingReferences;
    for (GraphicsReference* reference : target->references()) {
        if (movingSet.contains(reference->sourceNode()) || movingSet.contains(reference->targetNode())) {
            reference->fade(12);
            fadingReferences.append(reference);
        }
    }

    if (s == 11) {
        QList<UaNodeId> ids;
        ReferenceGroups groups;
        QHash<UaNodeId, int> positions;
        for (GraphicsNode* item : std::as_const(moving)) {
            if (positions.contains(item->nodeId()))
                continue;
            positions.insert(item->nodeId(), int(ids.size()));
            ids.append(item->nodeId());
            groups.append(QList<QPointer<UaReference>>());
        }
        for (GraphicsReference* reference : std::as_const(fadingReferences)) {
            GraphicsNode* other = reference->sourceNode() == target ? reference->targetNode() : reference->sourceNode();
            const auto at = positions.constFind(other->nodeId());
            if (at != positions.constEnd() && reference->reference())
                groups[*at].append(QPointer<UaReference>(reference->reference()));
        }
        if (next)
            target->prependBack(ids, groups);
        else
            target->prependForward(ids, groups);
        for (GraphicsReference* reference : std::as_const(fadingReferences))
            destroyReferenceItem(reference);
        for (GraphicsNode* item : std::as_const(moving))
            destroyNodeItem(item);

        QList<UaNodeId> takenIds;
        ReferenceGroups taken;
        const int room = 8 - target->neighbourCount();
        const bool remain = next ? target->takeForward(room, takenIds, taken) : target->takeBack(room, takenIds, taken);
        if (!remain) {
            GraphicsMoreReferences* item = next ? target->forwardMoreItem() : target->backMoreItem();
            if (item) {
                m_scene->removeItem(item);
                delete item;
            }
            if (next)
                target->setForwardMoreItem(nullptr);
            else
                target->setBackMoreItem(nullptr);
        }
        placeNeighbours(target, takenIds, taken);
        if (next && !target->backMoreItem())
            target->setBackMoreItem(new GraphicsMoreReferences(target, true));
        if (!next && !target->forwardMoreItem())
            target->setForwardMoreItem(new GraphicsMoreReferences(target, false));
    }
    if (!forceWasRunning && m_forceTimer)
        stopForceTimer();
}
