/*
 * Draws a selected node and its neighbours as scene items and browses from node to node. A model
 * index, a hierarchy button or a history step leads to jumpToNode, which empties the scene and
 * lets buildNeighbourhood sort the node's references into shown and hidden groups; placeNeighbours
 * then creates the items that are missing. showNode instead keeps a target already on view and
 * starts a timer for its way to the origin. Lookup tables, browse trail and browse target hold
 * plain item pointers, so a destroyed item has to be struck from all of them.
 */
#include "views/modelview.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "project/projectupdate.h"
#include "views/graphicsmorereferences.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/hierarchyarea.h"
#include "views/modelscene.h"
#include "views/sinetable.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QMenu>

#include <algorithm>

namespace {

// Counts from the first call, which starts the clock, so only differences between two readings
// mean anything.
qint64 steadyMilliseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// Far-end groups of a neighbourhood, in order of first appearance.
struct NeighbourGroups
{
    // ids and references run in parallel, and positions maps an id to its index in both.
    // References to A, B and A again give the ids A, B with groups of two and one.
    QList<UaNodeId> ids;
    ModelView::ReferenceGroups references;
    QHash<UaNodeId, int> positions;

    int size() const { return int(ids.size()); }
    bool has(const UaNodeId& id) const { return positions.contains(id); }
    void add(const UaNodeId& id, const QPointer<UaReference>& reference)
    {
        auto it = positions.find(id);
        if (it == positions.end()) {
            it = positions.insert(id, int(ids.size()));
            ids.append(id);
            references.append(QList<QPointer<UaReference>>());
        }
        references[*it].append(reference);
    }
    bool holds(const UaNodeId& id, const QPointer<UaReference>& reference) const
    {
        const auto it = positions.constFind(id);
        return it != positions.constEnd() && references.at(*it).contains(reference);
    }
};

} // namespace

size_t qHash(const ModelView::ReferenceKey& key, size_t seed)
{
    return qHashMulti(seed, key.type, key.source, key.target);
}

ModelView::ModelView(QWidget* parent) : QGraphicsView(parent)
{
    m_scene = new ModelScene(this);
    m_scene->setSceneRect(-3000, -3000, 6000, 6000);
    // Items are moved about while browsing; without an index the scene has none to update at each
    // move.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(m_scene);
    setCacheMode(CacheBackground);
    setViewportUpdateMode(BoundingRectViewportUpdate);
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(AnchorUnderMouse);
    setResizeAnchor(AnchorViewCenter);
    createMenus();
    m_clock = steadyMilliseconds;
    createHierarchy();
    emit forwardEnabledChanged(false);
    emit backEnabledChanged(false);
    rebuildFrame();
    setWhatsThis(QStringLiteral(
        "This view shows the current selected node and its referenced nodes.\nThe shape of the shown nodes "
        "represents their UA nodeclass. The reference types are specified by their arrow head.\nFurthermore "
        "this view supports graphical browsing by doubleclicking a node."));
    connect(ProjectUpdate::instance(), &ProjectUpdate::modelRemoved, this, &ModelView::sltModelRemoved);
}

ModelView::~ModelView()
{
    // The items report their end to the view: let them go while it lives.
    m_destroying = true;
    // The clear below deletes the items in the scene, so the pointer is dropped before it can
    // dangle.
    m_frame = nullptr;
    m_scene->clear();
}

void ModelView::createMenus()
{
    m_nodeMenu = new QMenu(tr("Node Menu"), this);
    m_referenceMenu = new QMenu(tr("Reference Menu"), this);
    // Builds one action, owned by the view, and hands it back so that it can be kept in a member
    // as well as in its menu.
    auto add = [this](QMenu* menu, const QString& text, const char* whatsThis, void (ModelView::*slot)()) {
        auto* action = new QAction(text, this);
        action->setWhatsThis(QString::fromLatin1(whatsThis));
        connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
        return action;
    };
    m_actAllReferences = add(m_nodeMenu, tr("All References"), "Shows all referenced nodes.",
                             &ModelView::sltAllReferencesOfSelected);
    m_actReferencesFrom = add(m_nodeMenu, tr("All References From this Node"),
                              "Shows all nodes that are referenced by this node",
                              &ModelView::sltAllReferencesFromSelected);
    m_actReferencesTo = add(m_nodeMenu, tr("All References To this Node"),
                            "Shows all nodes thathave references to this node",
                            &ModelView::sltAllReferencesToSelected);
    m_nodeMenu->addSeparator();
    m_actRemoveNode = add(m_nodeMenu, tr("Remove Node"),
                          "Removes this node from the view.nThe node is not deleted from the model.",
                          &ModelView::sltRemoveNode);
    m_actCollapse = add(m_nodeMenu, tr("Collapse"), "Removes the referenced nodes from the view.",
                        &ModelView::sltCollapseNode);
    m_actBrowseRecursive = add(m_referenceMenu, tr("Browse Recursive"),
                               "Shows all nodes that are referenced by the source node of the selected reference "
                               "recursively with the same reference type.",
                               &ModelView::sltBrwoseRecursive);
}

QList<QAction*> ModelView::menuActions() const
{
    return {m_actAllReferences, m_actReferencesFrom, m_actReferencesTo,
            m_actRemoveNode,    m_actCollapse,       m_actBrowseRecursive};
}

void ModelView::createHierarchy()
{
    m_hierarchy = new HierarchyArea(this);
    // The row has the top of the view to itself: laid over the picture, it
    // hid the nodes at the top of what is shown.
    setViewportMargins(0, hierarchyHeight(), 0, 0);
    // These two connections close a circle: a click on a button jumps to its node, the jump emits
    // sigSelected, and that rebuilds the row while the clicked button is still handling its click.
    connect(m_hierarchy, &HierarchyArea::sigBaseToView, this, &ModelView::sltReceivedBaseNode);
    connect(this, &ModelView::sigSelected, m_hierarchy, &HierarchyArea::sltBaseNode);
}

void ModelView::clearHierarchy()
{
    m_hierarchy->clear();
}

void ModelView::setClock(Clock clock)
{
    // An empty function brings back the default clock, so m_clock can be called without a check.
    m_clock = clock ? std::move(clock) : Clock(steadyMilliseconds);
}

// --- the items' own bookkeeping ----------------------------------------------

void ModelView::nodeItemCreated(GraphicsNode* item)
{
    // The list keeps the order of creation, which refreshLookups relies on. An item without a node
    // is listed but not filed by id; of two items with the same id, the newer is the one found.
    m_liveNodeItems.insert(item);
    m_nodeItems.append(item);
    if (RoDidiNode* node = item->node())
        m_nodeItemsById.insert(node->nodeId(), item);
}

void ModelView::nodeItemDestroyed(GraphicsNode* item)
{
    if (m_destroying)
        return;
    m_liveNodeItems.remove(item);
    // The quick way: the entry under the item's own id is erased only if it is this item, because
    // a newer one with the same id may have taken its place. Otherwise the whole table is searched
    // for the pointer.
    const auto filed = m_nodeItemsById.constFind(item->nodeId());
    if (filed != m_nodeItemsById.constEnd() && filed.value() == item) {
        m_nodeItemsById.erase(filed);
    } else {
        // Filed under a NodeId that changed: file everything again.
        for (auto it = m_nodeItemsById.begin(); it != m_nodeItemsById.end();) {
            if (it.value() == item)
                it = m_nodeItemsById.erase(it);
            else
                ++it;
        }
    }
    m_nodeItems.removeOne(item);
    m_browseTrail.removeAll(item);
    // The browse timers work towards this item and must not fire once it is gone.
    if (m_browseTarget == item)
        endStepsOf(item);
}

// Files the item twice, by reference object and by type, source and target. The values used as
// keys are also noted on the item, since unfiling needs exactly these even if the reference has
// changed or gone by then.
void ModelView::fileReferenceItem(GraphicsReference* item)
{
    UaReference* reference = item->reference();
    item->m_indexedObject = reference;
    item->m_indexedByKey = reference != nullptr;
    if (!reference)
        return;
    item->m_indexedType = reference->referenceTypeId();
    item->m_indexedSource = reference->sourceId();
    item->m_indexedTarget = reference->targetId();
    m_referenceItemsByObject.insert(reference, item);
    m_referenceItemsByKey.insert({item->m_indexedType, item->m_indexedSource, item->m_indexedTarget}, item);
}

// Uses the keys noted at filing instead of asking the reference again. Resetting the notes makes a
// second call do nothing.
void ModelView::unfileReferenceItem(GraphicsReference* item)
{
    if (item->m_indexedObject)
        m_referenceItemsByObject.remove(item->m_indexedObject, item);
    if (item->m_indexedByKey)
        m_referenceItemsByKey.remove({item->m_indexedType, item->m_indexedSource, item->m_indexedTarget}, item);
    item->m_indexedObject = nullptr;
    item->m_indexedByKey = false;
}

void ModelView::referenceItemCreated(GraphicsReference* item)
{
    m_referenceItems.insert(item);
    fileReferenceItem(item);
}

void ModelView::referenceItemDestroyed(GraphicsReference* item)
{
    if (m_destroying)
        return;
    m_referenceItems.remove(item);
    unfileReferenceItem(item);
}

// Rebuilds the lookup tables when the address space has moved to another generation, since nodes
// may then have gone or ids may mean something else. With an unchanged generation the call costs
// one comparison, so each lookup can begin with it.
void ModelView::refreshLookups()
{
    const quint64 generation = addressSpaceGeneration();
    if (generation == m_lookupGeneration)
        return;
    m_lookupGeneration = generation;
    m_nodeItemsById.clear();
    // Newest first, as the scene lists items of one stacking level.
    for (auto it = m_nodeItems.crbegin(); it != m_nodeItems.crend(); ++it) {
        if (RoDidiNode* node = (*it)->node()) {
            // The walk runs from newest to oldest, so the first item filed under an id is the
            // newest and older ones must not replace it.
            if (!m_nodeItemsById.contains(node->nodeId()))
                m_nodeItemsById.insert(node->nodeId(), *it);
        }
    }
    m_referenceItemsByObject.clear();
    m_referenceItemsByKey.clear();
    for (GraphicsReference* item : std::as_const(m_referenceItems)) {
        // The tables were just emptied, so the old notes are dropped without unfiling and the item
        // is filed under its present values.
        item->m_indexedObject = nullptr;
        item->m_indexedByKey = false;
        fileReferenceItem(item);
    }
}

// --- lookups -------------------------------------------------------------------

GraphicsNode* ModelView::graphicsNode(const UaNodeId& id)
{
    refreshLookups();
    GraphicsNode* item = m_nodeItemsById.value(id);
    if (!item)
        return nullptr;
    // An item can outlast its node. A hit whose node has gone or now has another id counts as not
    // on view, and the caller gets null.
    RoDidiNode* node = item->node();
    return node && node->nodeId() == id ? item : nullptr;
}

GraphicsReference* ModelView::graphicsReference(UaReference* reference)
{
    if (!reference)
        return nullptr;
    refreshLookups();
    // Several items may be filed under one object, so the run of equal keys is walked, and each
    // item is asked whether it still shows this reference.
    for (auto it = m_referenceItemsByObject.constFind(reference);
         it != m_referenceItemsByObject.constEnd() && it.key() == reference; ++it) {
        if (it.value()->reference() == reference)
            return it.value();
    }
    // No item for this very object: one that shows an equal reference, with the same type, source
    // and target, serves as well. This keeps placeNeighbours from drawing the same line twice when
    // the model holds the reference as two objects.
    const ReferenceKey key{reference->referenceTypeId(), reference->sourceId(), reference->targetId()};
    for (auto it = m_referenceItemsByKey.constFind(key); it != m_referenceItemsByKey.constEnd() && it.key() == key;
         ++it) {
        UaReference* shown = it.value()->reference();
        if (shown && shown->referenceTypeId() == key.type && shown->sourceId() == key.source
            && shown->targetId() == key.target)
            return it.value();
    }
    return nullptr;
}

// The cast relies on the item's type number, so each item class in the scene needs a number of its
// own. With nothing fitting selected the result is null.
GraphicsNode* ModelView::selectedGraphicsNode() const
{
    for (QGraphicsItem* item : m_scene->selectedItems()) {
        if (item->type() == GraphicsNode::Type)
            return static_cast<GraphicsNode*>(item);
    }
    return nullptr;
}

GraphicsReference* ModelView::selectedGraphicsReference() const
{
    for (QGraphicsItem* item : m_scene->selectedItems()) {
        if (item->type() == GraphicsReference::Type)
            return static_cast<GraphicsReference*>(item);
    }
    return nullptr;
}

// A line stands for the node of its reference type, not for either of its ends; other items give
// null.
RoDidiNode* ModelView::nodeOfItem(QGraphicsItem* item) const
{
    if (!item)
        return nullptr;
    if (item->type() == GraphicsNode::Type)
        return static_cast<GraphicsNode*>(item)->node();
    if (item->type() == GraphicsReference::Type)
        return findNode(static_cast<GraphicsReference*>(item)->referenceTypeId());
    return nullptr;
}

// --- making and removing items ---------------------------------------------------

GraphicsNode* ModelView::createNodeItem(const UaNodeId& id, const QPointF& position)
{
    auto* item = new GraphicsNode(id, this, m_nodeMenu);
    m_scene->addItem(item);
    item->setPos(position);
    return item;
}

// index and count place the line among the parallel ones between the same two nodes.
// placeNeighbours passes a negative index for lines that run towards the centre.
GraphicsReference* ModelView::createReferenceItem(GraphicsNode* source, GraphicsNode* target,
                                                  UaReference* reference, int index, int count, bool inverse)
{
    RoDidiNode* type = findNode(reference->referenceTypeId());
    return new GraphicsReference(m_scene, source, target, type, QPointer<UaReference>(reference), index, count,
                                 m_referenceMenu, inverse);
}

// Both end nodes keep the line in their lists, so it is taken out of them before the delete;
// otherwise their neighbours would be read through a dangling pointer. Taking it out of the scene
// first leaves the delete to this method.
void ModelView::destroyReferenceItem(GraphicsReference* reference)
{
    m_scene->removeItem(reference);
    reference->sourceNode()->removeReference(reference);
    reference->targetNode()->removeReference(reference);
    delete reference;
}

void ModelView::destroyNodeItem(GraphicsNode* item)
{
    // A copy, because destroyReferenceItem shortens the item's own list during the loop. The lines
    // go before the node, as they still need both ends to unhook themselves.
    const QList<GraphicsReference*> references = item->references();
    for (GraphicsReference* reference : references)
        destroyReferenceItem(reference);
    m_scene->removeItem(item);
    m_nodeItems.removeOne(item);
    delete item;
}

void ModelView::clear()
{
    // Emptied ahead of the scene, so that the items reporting their end need not be searched for
    // in these lists one by one. The same reports clear the id table and, if the browse target is
    // among the items, stop its timers.
    m_nodeItems.clear();
    m_browseTrail.clear();
    m_frame = nullptr;
    m_scene->clear();
    rebuildFrame();
}

void ModelView::removeGraphicsItem(GraphicsNode* item)
{
    // Null and items already destroyed are ignored, so a caller may work through a list taken
    // before earlier removals.
    if (!item || !isLive(item))
        return;
    m_browseTrail.removeOne(item);
    detachNodeItem(item, nullptr);
    destroyNodeItem(item);
}

void ModelView::detachNodeItem(GraphicsNode* item, GraphicsNode* keep)
{
    // Leaves go first: they are recognised by their one link to this item, which the loop below
    // destroys. The list of references is read only afterwards, since removing a leaf deletes its
    // lines too.
    removeLeafNeighbours(item, keep);
    const QList<GraphicsReference*> references = item->references();
    for (GraphicsReference* reference : references) {
        // Both ends lose a neighbour here, so neither counts as expanded any longer. The line to
        // keep is destroyed like the others; keep only saves that node from being removed as a
        // leaf.
        reference->sourceNode()->setExpanded(false);
        reference->targetNode()->setExpanded(false);
        destroyReferenceItem(reference);
    }
}

// Removes the neighbours that hang on this item alone. If A is linked only to the item and B also
// to C, A goes and B stays. Nodes on the browse trail stay even as leaves, and so does keep.
void ModelView::removeLeafNeighbours(GraphicsNode* item, GraphicsNode* keep)
{
    const QList<GraphicsNode*> neighbours = item->neighbours();
    for (GraphicsNode* leaf : neighbours) {
        if (leaf == item || leaf == keep || !isLive(leaf) || m_browseTrail.contains(leaf))
            continue;
        const QList<GraphicsNode*> around = leaf->neighbours();
        if (around.size() != 1 || around.first() != item)
            continue;
        destroyNodeItem(leaf);
    }
}

// Brings all stepping towards the item to rest. For another item it does nothing, so steps under
// way to the real target go on.
void ModelView::endStepsOf(GraphicsNode* item)
{
    if (m_browseTarget != item)
        return;
    stopBrowseTimer();
    m_fadeIndex = -1;
    m_browseStep = 0;
    // A timer id of 0 stands for a timer that is not running.
    for (int* timer : {&m_nextTimer, &m_previousTimer}) {
        if (*timer)
            killTimer(*timer);
        *timer = 0;
    }
    m_pagingStep = 0;
    m_browseTarget = nullptr;
}

// --- browsing ------------------------------------------------------------------

void ModelView::showNode(RoDidiNode* node, bool inverse, bool forward)
{
    if (!node)
        return;
    const QPointer<RoDidiNode> guard = guardOf(node);
    // The neighbourhood is not built here: the wanted directions are only stored while the target
    // is on its way.
    m_pendingInverse = inverse;
    m_pendingForward = forward;
    m_stepCount = 12;
    m_browseStep = 0;
    GraphicsNode* target = graphicsNode(node->nodeId());
    // A node not yet on view starts a fresh picture at the origin, which leaves it no way to go:
    // its slide per step is zero.
    if (!target) {
        clear();
        target = createNodeItem(node->nodeId(), QPointF(0, 0));
    }
    m_browseTarget = target;
    // The way to the origin in equal parts: with 12 steps a target at (120, -60) gets (-10, 5) for
    // each.
    m_slideDelta = QPointF(-target->pos().x() / m_stepCount, -target->pos().y() / m_stepCount);
    // Removed and appended again, so the trail holds the target once, as its newest entry.
    m_browseTrail.removeOne(target);
    m_browseTrail.append(target);
    stopForceTimer();
    stopBrowseTimer();
    m_browseTimer = startTimer(25);
    addToHistory(node);
    // Adding to the history has emitted signals, so the guard is passed on: receivers get null if
    // the node went meanwhile, not a stale pointer.
    emit sigSelected(guard.data());
}

// Shows the node at once, without a slide, in an emptied scene. The history is left alone, so
// sltBack and sltForward can use this to walk through it; callers that open a new node add the
// entry themselves.
void ModelView::jumpToNode(RoDidiNode* node)
{
    if (!node)
        return;
    const QPointer<RoDidiNode> guard = guardOf(node);
    clear();
    GraphicsNode* item = createNodeItem(node->nodeId(), QPointF(0, 0));
    m_browseTrail.append(item);
    buildNeighbourhood(item, true, true);
    emit sigSelected(guard.data());
    // Receivers of sigSelected may have changed the scene, and the item with it, so it is checked
    // again before use.
    if (isLive(item)) {
        item->setSelected(true);
        item->setExpanded(true);
    }
}

void ModelView::sltReceivedIndex(const QModelIndex& index)
{
    // Only an index straight from a UaInformationModel is followed; one from a proxy or any other
    // model is ignored.
    const auto* model = dynamic_cast<const UaInformationModel*>(index.model());
    if (!model || !index.isValid())
        return;
    UaInformationModelNode* item = model->itemFromIndex(index);
    if (!item)
        return;
    const QPointer<RoDidiNode> node = item->node();
    if (!node)
        return;
    jumpToNode(node.data());
    // The jump emits signals, so the node is checked again before it enters the history.
    if (node)
        addToHistory(node.data());
}

void ModelView::sltReceivedBaseNode(RoDidiNode* node)
{
    if (!node)
        return;
    const QPointer<RoDidiNode> guard = guardOf(node);
    jumpToNode(node);
    if (guard)
        addToHistory(guard.data());
}

// Sorts the node's references by far end into groups to draw and groups to hold back, then places
// the first kind around the item. Several references to one neighbour form one group and stay
// together.
void ModelView::buildNeighbourhood(GraphicsNode* item, bool inverse, bool forward)
{
    RoDidiNode* node = item ? item->node() : nullptr;
    if (!node)
        return;
    // Each reference's direction and far end, read once: a hub has
    // thousands.
    struct Entry
    {
        QPointer<UaReference> reference;
        UaNodeId far;
        RoDidiNode* farNode;
        bool forward;
    };
    QList<Entry> entries;
    const QList<QPointer<UaReference>> references = node->references();
    entries.reserve(references.size());
    for (const QPointer<UaReference>& reference : references) {
        if (!reference)
            continue;
        RoDidiNode* source = reference->source().data();
        // A reference from the node to itself counts as forward.
        const bool isForward = source == node;
        entries.append({reference, isForward ? reference->targetId() : reference->sourceId(),
                        isForward ? reference->target().data() : source, isForward});
    }

    // The distinct neighbours (neighbourNodes) only matter up to nine.
    bool busy = false;
    // Only a request for both directions can be cut down. The array has room for the ninth
    // distinct neighbour, at which the search stops. Far ends whose node is not there are all null
    // and count as one.
    if (inverse && forward) {
        RoDidiNode* distinct[9];
        int count = 0;
        for (const Entry& entry : std::as_const(entries)) {
            if (std::find(distinct, distinct + count, entry.farNode) == distinct + count) {
                distinct[count++] = entry.farNode;
                if (count > 8) {
                    busy = true;
                    break;
                }
            }
        }
    }
    if (busy) {
        const int inverseCount = item->inverseReferenceCount();
        const int forwardCount = item->forwardReferenceCount();
        // With more than eight neighbours, a direction of one to seven references is shown alone,
        // inverse before forward. One inverse and 40 forward references show just the inverse one;
        // 10 and 20 turn both off, which leads to the mixed choice below.
        if (inverseCount >= 1 && inverseCount <= 7) {
            forward = false;
        } else if (forwardCount >= 1 && forwardCount <= 7) {
            inverse = false;
        } else {
            inverse = false;
            forward = false;
        }
    }

    NeighbourGroups shown;
    NeighbourGroups hidden;
    if (inverse || forward) {
        for (const Entry& entry : std::as_const(entries)) {
            if (entry.forward ? forward : inverse)
                shown.add(entry.far, entry.reference);
        }
        // With one direction shown, the references of the other still join a group whose far end
        // is on view; the rest are held back. This loop meets the references of the first pass
        // again, hence the test with holds.
        if (inverse != forward) {
            hidden.positions.reserve(entries.size());
            for (const Entry& entry : std::as_const(entries)) {
                if (shown.has(entry.far)) {
                    if (!shown.holds(entry.far, entry.reference))
                        shown.add(entry.far, entry.reference);
                } else {
                    hidden.add(entry.far, entry.reference);
                }
            }
        }
    } else {
        QList<const Entry*> rest;
        rest.reserve(entries.size());
        for (const Entry& entry : std::as_const(entries)) {
            // Neighbours already in the scene are taken whatever their number, as they need no new
            // room.
            if (graphicsNode(entry.far))
                shown.add(entry.far, entry.reference);
            else
                rest.append(&entry);
        }
        // New far ends then fill up to eight groups. With three already on view, five more are
        // added; with ten, none. Later references to a shown far end still join its group, and the
        // others are hidden.
        qsizetype next = 0;
        for (; next < rest.size() && shown.size() < 8; ++next)
            shown.add(rest.at(next)->far, rest.at(next)->reference);
        hidden.positions.reserve(rest.size() - next);
        for (; next < rest.size(); ++next) {
            const Entry* entry = rest.at(next);
            if (shown.has(entry->far))
                shown.add(entry->far, entry->reference);
            else
                hidden.add(entry->far, entry->reference);
        }
    }

    placeNeighbours(item, shown.ids, shown.references);
    // Held-back groups of both directions go into the item's forward list, behind a single marker
    // that is made on first need.
    if (hidden.size() > 0 && isLive(item)) {
        if (!item->forwardMoreItem())
            item->setForwardMoreItem(new GraphicsMoreReferences(item, false));
        item->prependForward(hidden.ids, hidden.references);
    }
    startForceTimer();
    m_pinnedThisRound = false;
    if (isLive(item))
        item->setExpanded(true);
}

void ModelView::placeNeighbours(GraphicsNode* centre, const QList<UaNodeId>& ids, const ReferenceGroups& references)
{
    // The two lists belong together by index; a surplus in either is ignored.
    const qsizetype n = qMin(ids.size(), references.size());
    // Nothing to place (a page that takes no entries, a node without
    // references): no angle step to compute either.
    if (n == 0 || !centre || !isLive(centre))
        return;
    const double step = 360.0 / double(n);
    double angle = 0;
    for (qsizetype i = 0; i < n; ++i) {
        GraphicsNode* item = graphicsNode(ids.at(i));
        if (!item) {
            // Angle 0 lies straight below the centre, 90 to its left, at a distance of 60. The sum
            // stays a double and is cut only for the table: with seven groups the third angle is
            // 102.86 and reads entry 102, so the cuts do not add up.
            const int a = int(angle);
            item = createNodeItem(ids.at(i), centre->pos() + QPointF(-60 * tableSin(a), 60 * tableCos(a)));
            // Only new items use up an angle; those already in the scene keep their position.
            angle += step;
        }
        const QList<QPointer<UaReference>>& group = references.at(i);
        const int count = int(group.size());
        for (int j = 0; j < count; ++j) {
            UaReference* reference = group.at(j).data();
            // Skips references that have gone and those from a node to itself, which would have no
            // length.
            if (!reference || reference->source().data() == reference->target().data())
                continue;
            if (graphicsReference(reference))
                continue;
            // The line is drawn from source to target whichever of them is the centre. In a group
            // of three, the second reference gets index 1 if it leaves the centre and -1 if it
            // arrives there.
            if (centre->node() == reference->source().data())
                createReferenceItem(centre, item, reference, j, count, false);
            else
                createReferenceItem(item, centre, reference, -j, count, true);
        }
    }
}

// --- history ---------------------------------------------------------------------

void ModelView::addToHistory(RoDidiNode* node)
{
    // Opening a node after going back drops the entries ahead: A, B, C with B on show becomes A,
    // B, D.
    while (m_history.size() > m_historyIndex + 1)
        m_history.removeLast();
    m_history.append(guardOf(node));
    emit forwardEnabledChanged(false);
    if (m_history.size() > 1)
        emit backEnabledChanged(true);
    ++m_historyIndex;
}

// Drops all entries of the given node or, for a null node, all entries whose node has gone.
void ModelView::removeFromHistory(GraphicsNode* item, RoDidiNode* node)
{
    for (;;) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_history.size(); ++i) {
            if (node ? m_history.at(i).data() == node : m_history.at(i).isNull()) {
                at = i;
                break;
            }
        }
        if (at < 0)
            break;
        m_history.removeAt(at);
        // An entry dropped at or before the index moves it back by one, but not below 0. With A,
        // gone, C and C on show, the index goes from 2 to 1 and still means C.
        if (at <= m_historyIndex && m_historyIndex > 0)
            --m_historyIndex;
        if (m_historyIndex == 0)
            emit backEnabledChanged(false);
        if (m_historyIndex == m_history.size() - 1)
            emit forwardEnabledChanged(false);
    }
    if (item)
        m_browseTrail.removeOne(item);
}

namespace {

// Where the entry at `position` stands once the emptied entries are dropped;
// -1 when it is itself emptied.
int positionAfterDrop(const QList<QPointer<RoDidiNode>>& history, int position)
{
    if (position < 0 || position >= history.size() || history.at(position).isNull())
        return -1;
    int emptied = 0;
    for (int i = 0; i < position; ++i)
        emptied += history.at(i).isNull() ? 1 : 0;
    return position - emptied;
}

} // namespace

void ModelView::sltBack()
{
    if (m_historyIndex <= 0 || m_historyIndex >= m_history.size())
        return;
    const int shown = m_historyIndex;
    --m_historyIndex;
    if (RoDidiNode* node = m_history.at(m_historyIndex).data()) {
        jumpToNode(node);
        emit forwardEnabledChanged(true);
    } else {
        // Worked out before the drop, while the emptied entries can still be counted. From C in A,
        // gone, C the index ends at 0 and C at 1, so A is shown. In gone, C both end at 0: nothing
        // earlier is left, and C is not built again.
        const int shownAfter = positionAfterDrop(m_history, shown);
        removeFromHistory(nullptr, nullptr);
        if (m_historyIndex >= 0 && m_historyIndex < m_history.size() && m_historyIndex != shownAfter) {
            if (RoDidiNode* earlier = m_history.at(m_historyIndex).data()) {
                jumpToNode(earlier);
                emit forwardEnabledChanged(true);
            }
        }
    }
    if (m_historyIndex == 0)
        emit backEnabledChanged(false);
}

void ModelView::sltForward()
{
    if (m_historyIndex < 0 || m_historyIndex >= m_history.size() - 1)
        return;
    for (;;) {
        if (m_historyIndex < 0 || m_historyIndex >= m_history.size() - 1)
            break;
        // From A in A, gone, C the index reaches the emptied entry, falls back to 0 with the drop
        // and reaches C in the next round. Each round either ends the loop or shortens the list.
        ++m_historyIndex;
        if (RoDidiNode* node = m_history.at(m_historyIndex).data()) {
            jumpToNode(node);
            emit backEnabledChanged(true);
            break;
        }
        // Dropping the emptied entries, the one reached among them, brings
        // the index back to the entry on show: forward again from there.
        removeFromHistory(nullptr, nullptr);
    }
    if (m_historyIndex == m_history.size() - 1)
        emit forwardEnabledChanged(false);
}

// --- removal with the model ----------------------------------------------------------

void ModelView::sltModelRemoved(quint16)
{
    // A copy, since each removal shortens the member list and may take leaf neighbours along. So
    // isLive comes before the item is touched. A node that still exists goes too if it hung only
    // on a removed one and is not on the browse trail.
    const QList<GraphicsNode*> items = m_nodeItems;
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (isLive(*it) && !(*it)->node())
            removeGraphicsItem(*it);
    }
}
