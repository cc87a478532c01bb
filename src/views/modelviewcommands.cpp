// What the user does with the view besides browsing: zoom, springs, panning,
// keys, the visible-area frame, the menu commands and the updates after an
// edit of the model.

#include "views/modelview.h"

#include "core/model/noderegistry.h"
#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "views/graphicsmorereferences.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/hierarchyarea.h"
#include "views/modelscene.h"
#include "views/sinetable.h"

#include <QApplication>
#include <QHash>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>
#include <QtMath>

// --- the visible-area frame and zoom ------------------------------------------------

void ModelView::rebuildFrame()
{
    delete m_frame;
    // The picture's part of the view, below the hierarchy row.
    const QRect shown = viewport()->rect();
    const double s = m_frameScale;
    m_frame = new QGraphicsRectItem(shown.x() - 3, shown.y() - 3, shown.width() * s + 3, shown.height() * s + 3);
    m_scene->addItem(m_frame);
    m_frame->setPos(mapToScene(QPoint(0, 0)));
}

void ModelView::centerOnPoint(const QPointF& point, double factor)
{
    m_frameScale *= factor;
    centerOn(QPointF(int(point.x()), int(point.y())));
    rebuildFrame();
}

void ModelView::setZoomMode(bool on)
{
    m_zoomMode = on;
    m_scene->setZoomMode(on);
}

void ModelView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const QRect contents = contentsRect();
    m_hierarchy->setGeometry(contents.x(), contents.y(), contents.width(), hierarchyHeight());
    rebuildFrame();
}

void ModelView::scrollContentsBy(int dx, int dy)
{
    if (m_frame)
        m_frame->moveBy(-dx * m_frameScale, -dy * m_frameScale);
    QGraphicsView::scrollContentsBy(dx, dy);
}

void ModelView::wheelEvent(QWheelEvent* event)
{
    // The wheel says whether Ctrl is held: the key itself reaches the view
    // only while it has the focus, and a zoom turned into a change of the
    // springs shortens the lines between boxes that keep their size.
    if (m_zoomMode || (event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const double f = qPow(2.0, event->angleDelta().y() / 240.0);
    const double length = m_springLength;
    const double low = 250 / 2.1;
    if ((length < low && f > 1) || (length >= low && length < 525) || (length >= 525 && f < 1)) {
        m_springLength *= f;
        m_repulsion *= f * f;
        startForceTimer();
    }
    event->accept();
}

void ModelView::updateModelColours()
{
    for (GraphicsNode* item : std::as_const(m_nodeItems))
        item->updateModelColour();
}

// --- keys and mouse ---------------------------------------------------------------------

void ModelView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_zoomMode = true;
    QGraphicsItem* current = selectedGraphicsNode();
    if (!current)
        current = selectedGraphicsReference();
    RoDidiNode* node = nodeOfItem(current);
    const int key = event->key();
    if (!node || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_F5)) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_F5) {
        QList<QGraphicsItem*> candidates;
        for (QGraphicsItem* item : items()) {
            if (item->type() == GraphicsNode::Type || item->type() == GraphicsReference::Type)
                candidates.append(item);
        }
        const qsizetype at = candidates.indexOf(current);
        QGraphicsItem* next = candidates.at((at + 1) % candidates.size());
        current->setSelected(false);
        next->setSelected(true);
        emit sigSelected(nodeOfItem(next));
        return;
    }
    showNode(node, true, true);
}

void ModelView::keyReleaseEvent(QKeyEvent* event)
{
    m_zoomMode = false;
    QGraphicsView::keyReleaseEvent(event);
}

void ModelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        setDragMode(ScrollHandDrag);
        setInteractive(false);
        event->accept();
        QApplication::restoreOverrideCursor();
        QApplication::setOverrideCursor(QCursor(Qt::SizeAllCursor));
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                          event->globalPosition(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QGraphicsView::mousePressEvent(&press);
        return;
    }
    QGraphicsView::mousePressEvent(event);
    if (GraphicsNode* item = selectedGraphicsNode())
        emit sigSelected(item->node());
    else if (GraphicsReference* reference = selectedGraphicsReference())
        emit sigSelected(findNode(reference->referenceTypeId()));
}

void ModelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragMode() != ScrollHandDrag) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    QApplication::restoreOverrideCursor();
    QGraphicsView::mouseReleaseEvent(event);
    setInteractive(true);
    setDragMode(NoDrag);
}

// --- menu commands ---------------------------------------------------------------------

void ModelView::sltAllReferencesOfSelected()
{
    if (GraphicsNode* item = selectedGraphicsNode())
        showNode(item->node(), true, true);
}

void ModelView::sltAllReferencesToSelected()
{
    if (GraphicsNode* item = selectedGraphicsNode())
        showNode(item->node(), true, false);
}

void ModelView::sltAllReferencesFromSelected()
{
    if (GraphicsNode* item = selectedGraphicsNode())
        showNode(item->node(), false, true);
}

void ModelView::sltRemoveNode()
{
    if (GraphicsNode* item = selectedGraphicsNode())
        removeGraphicsItem(item);
}

void ModelView::sltReferenceAdded()
{
    if (GraphicsNode* item = selectedGraphicsNode())
        buildNeighbourhood(item, true, true);
}

void ModelView::sltNodeDeleted(const UaNodeId&) {}

void ModelView::sltCollapseNode()
{
    GraphicsNode* centre = selectedGraphicsNode();
    if (!centre)
        return;
    const bool forceWasRunning = m_forceTimer != 0;
    const bool browseWasRunning = m_browseTimer != 0;
    stopForceTimer();
    stopBrowseTimer();
    const QList<GraphicsReference*> references = centre->references();
    for (GraphicsReference* reference : references) {
        const bool centreIsTarget = reference->targetNode() == centre;
        GraphicsNode* other = centreIsTarget ? reference->sourceNode() : reference->targetNode();
        if (m_browseTrail.contains(other))
            continue;
        UaNodeId id;
        if (UaReference* shown = reference->reference())
            id = centreIsTarget ? shown->sourceId() : shown->targetId();
        centre->removeReference(reference);
        const bool only = other->references().size() == 1 && other->references().first() == reference;
        if (only && other != centre && graphicsNode(id)) {
            other->removeReference(reference);
            m_scene->removeItem(reference);
            delete reference;
            destroyNodeItem(other);
            continue;
        }
        other->removeReference(reference);
        m_scene->removeItem(reference);
        delete reference;
    }
    if (forceWasRunning)
        startForceTimer();
    if (browseWasRunning)
        m_browseTimer = startTimer(25);
    if (isLive(centre))
        centre->setExpanded(false);
}

void ModelView::sltBrwoseRecursive()
{
    GraphicsReference* selected = selectedGraphicsReference();
    if (!selected || !selected->sourceNode()->node())
        return;
    const UaNodeId type = selected->referenceTypeId();
    RoDidiNode* start = selected->sourceNode()->node();

    // Depth first in reference order, each node once; every reference of the
    // type between two listed nodes is drawn.
    QList<UaNodeId> ids{start->nodeId()};
    QSet<UaNodeId> listed{start->nodeId()};
    QList<QPointer<UaReference>> references;
    ReferenceWalk walk(WalkedReferences::ofTypes({type}, WalkedReferences::ExactTypes));
    // A target that is not loaded is placed by its NodeId.
    walk.setOffersMissingEnds(true);
    walk.setRevisitHandler([&references](const WalkStep& step, bool) { references.append(step.reference); });
    walk.run(start, [&](const WalkStep& step) {
        references.append(step.reference);
        const UaNodeId targetId = step.reference->targetId();
        if (listed.contains(targetId))
            return WalkAnswer::Prune;
        listed.insert(targetId);
        ids.append(targetId);
        return WalkAnswer::Enter;
    });

    clear();
    const int n = int(ids.size()) - 1;
    createNodeItem(ids.takeFirst(), QPointF(0, 0));
    // With no further node there is nothing to spread around the start.
    if (n > 0) {
        const double step = 360.0 / n;
        const double radius = n + 60;
        double angle = 0;
        for (const UaNodeId& id : std::as_const(ids)) {
            const int a = int(angle);
            createNodeItem(id, QPointF(-radius * tableSin(a), radius * tableCos(a)));
            angle += step;
        }
    }
    RoDidiNode* typeNode = findNode(type);
    for (const QPointer<UaReference>& entry : std::as_const(references)) {
        UaReference* reference = entry.data();
        if (!reference)
            continue;
        GraphicsNode* source = graphicsNode(reference->sourceId());
        GraphicsNode* target = graphicsNode(reference->targetId());
        if (source && target && source != target)
            new GraphicsReference(m_scene, source, target, typeNode, entry, 0, 1, m_referenceMenu, false);
    }
    startForceTimer();
}

// --- keeping the picture in step with the model ----------------------------------------

void ModelView::sltNodeAdded(const UaNodeId& id, double angle, GraphicsNode* item)
{
    if (!item)
        item = selectedGraphicsNode();
    if (!item || !isLive(item))
        return;
    RoDidiNode* centreNode = item->node();
    GraphicsNode* added = graphicsNode(id);
    if (!added) {
        added = new GraphicsNode(id, this, m_nodeMenu);
        m_scene->addItem(added);
    }
    const int a = int(angle);
    added->setPos(item->pos() + QPointF(60 * tableCos(a), 60 * tableSin(a)));
    RoDidiNode* node = added->node();
    if (!node || !centreNode)
        return;
    QList<UaReference*> joining;
    for (const QPointer<UaReference>& entry : node->references()) {
        UaReference* reference = entry.data();
        if (!reference)
            continue;
        RoDidiNode* source = reference->source().data();
        RoDidiNode* target = reference->target().data();
        if (source == target || (source != centreNode && target != centreNode))
            continue;
        joining.append(reference);
    }
    const int count = int(joining.size());
    for (int i = 0; i < count; ++i) {
        UaReference* reference = joining.at(i);
        if (reference->source().data() == centreNode)
            createReferenceItem(item, added, reference, i, count, false);
        else
            createReferenceItem(added, item, reference, -i, count, true);
    }
}

void ModelView::updateNode(RoDidiNode* node)
{
    if (!node)
        return;
    GraphicsNode* centre = graphicsNode(node->nodeId());
    if (!centre)
        return;
    const int shownBefore = centre->neighbourCount();
    QList<GraphicsNode*> leaving;
    const QList<GraphicsReference*> references = centre->references();
    for (GraphicsReference* reference : references) {
        GraphicsNode* other = reference->sourceNode() == centre ? reference->targetNode() : reference->sourceNode();
        if (other != centre && other->neighbourCount() < 2) {
            if (!leaving.contains(other))
                leaving.append(other);
        } else {
            destroyReferenceItem(reference);
        }
    }
    for (GraphicsNode* leaf : std::as_const(leaving)) {
        if (!isLive(leaf))
            continue;
        detachNodeItem(leaf, centre);
        destroyNodeItem(leaf);
    }

    QList<QPointer<UaReference>> list = node->references();
    list.removeAll(QPointer<UaReference>());
    if (list.isEmpty())
        return;
    const double step = 360.0 / double(list.size());
    double angle = 90;
    // A hub (a type with thousands of instances) is paged as browsing pages
    // it: items only while the page has room (or for as many neighbours as
    // were shown), the others behind the "more" item. Thousands of items
    // would keep the force layout busy for minutes.
    const int pageRoom = qMax(8, shownBefore);
    QList<UaNodeId> queuedIds;
    ReferenceGroups queuedReferences;
    QHash<UaNodeId, qsizetype> queuedAt;
    for (const QPointer<UaReference>& entry : std::as_const(list)) {
        UaReference* reference = entry.data();
        if (!reference)
            continue;
        const UaNodeId far = reference->source().data() == node ? reference->targetId() : reference->sourceId();
        if (!graphicsNode(far) && isLive(centre)) {
            const auto queued = queuedAt.constFind(far);
            if (queued != queuedAt.constEnd()) {
                queuedReferences[*queued].append(entry);
            } else if (centre->neighbourCount() < pageRoom) {
                sltNodeAdded(far, angle, centre);
            } else {
                queuedAt.insert(far, queuedIds.size());
                queuedIds.append(far);
                queuedReferences.append({entry});
            }
        }
        angle += step;
    }
    if (queuedIds.isEmpty() || !isLive(centre))
        return;
    // What the item's pages hold already stays where it is.
    QSet<UaNodeId> paged(centre->forwardQueue().ids.cbegin(), centre->forwardQueue().ids.cend());
    paged.unite(QSet<UaNodeId>(centre->backQueue().ids.cbegin(), centre->backQueue().ids.cend()));
    QList<UaNodeId> ids;
    ReferenceGroups groups;
    for (qsizetype i = 0; i < queuedIds.size(); ++i) {
        if (paged.contains(queuedIds.at(i)))
            continue;
        ids.append(queuedIds.at(i));
        groups.append(queuedReferences.at(i));
    }
    if (ids.isEmpty())
        return;
    centre->prependForward(ids, groups);
    if (!centre->forwardMoreItem())
        centre->setForwardMoreItem(new GraphicsMoreReferences(centre, false));
}
