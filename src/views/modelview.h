#pragma once

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/uanodeid.h"

#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QSet>

#include <functional>

class GraphicsMoreReferences;
class GraphicsNode;
class GraphicsReference;
class HierarchyArea;
class ModelScene;
class QAction;
class QGraphicsRectItem;
class QMenu;

// The graphical view of the central area: one node in the centre with its
// neighbours around it, references drawn with their type's head, browsing
// with a slide and fade animation, a history for Back and Forward, paging of
// neighbours that do not fit and a force-directed layout. It reads a live
// address space through guarded pointers only.
class ModelView : public QGraphicsView
{
    Q_OBJECT
public:
    // Milliseconds of a steady clock; the force tick reads its gaps from it.
    using Clock = std::function<qint64()>;
    using ReferenceGroups = QList<QList<QPointer<UaReference>>>;

    explicit ModelView(QWidget* parent = nullptr);
    ~ModelView() override;

    ModelScene* modelScene() const { return m_scene; }
    HierarchyArea* hierarchyArea() const { return m_hierarchy; }
    // Pixels of the hierarchy row above the picture.
    static int hierarchyHeight() { return 40; }
    QMenu* nodeMenu() const { return m_nodeMenu; }
    QMenu* referenceMenu() const { return m_referenceMenu; }
    // In menu order: All References, From, To, Remove Node, Collapse, then
    // Browse Recursive of the reference menu.
    QList<QAction*> menuActions() const;

    void showNode(RoDidiNode* node, bool inverse, bool forward);
    void jumpToNode(RoDidiNode* node);
    void clear();
    GraphicsNode* graphicsNode(const UaNodeId& id);
    GraphicsReference* graphicsReference(UaReference* reference);
    GraphicsNode* selectedGraphicsNode() const;
    GraphicsReference* selectedGraphicsReference() const;
    void removeGraphicsItem(GraphicsNode* item);
    void buildNeighbourhood(GraphicsNode* item, bool inverse, bool forward);
    void placeNeighbours(GraphicsNode* centre, const QList<UaNodeId>& ids, const ReferenceGroups& references);
    void updateNode(RoDidiNode* node);
    // Every node item takes its model's colour anew.
    void updateModelColours();
    void clearHierarchy();
    void setZoomMode(bool on);
    void centerOnPoint(const QPointF& point, double factor);
    void showNextReferences(GraphicsNode* item);
    void showPreviousReferences(GraphicsNode* item);
    void itemMoved();

    // State read by the items, the scene and the tests.
    const QList<GraphicsNode*>& nodeItems() const { return m_nodeItems; }
    const QList<GraphicsNode*>& browseTrail() const { return m_browseTrail; }
    GraphicsNode* browseTarget() const { return m_browseTarget; }
    QList<QPointer<RoDidiNode>> history() const { return m_history; }
    int historyIndex() const { return m_historyIndex; }
    int forceTimer() const { return m_forceTimer; }
    int browseTimer() const { return m_browseTimer; }
    int nextTimer() const { return m_nextTimer; }
    int previousTimer() const { return m_previousTimer; }
    int browseStep() const { return m_browseStep; }
    int fadeIndex() const { return m_fadeIndex; }
    int pagingStep() const { return m_pagingStep; }
    int forceTicks() const { return m_forceTicks; }
    // Rounds the last force tick ran.
    int forceRounds() const { return m_lastRounds; }
    bool pinnedThisRound() const { return m_pinnedThisRound; }
    void setPinnedThisRound(bool pinned) { m_pinnedThisRound = pinned; }
    double springLength() const { return m_springLength; }
    double repulsion() const { return m_repulsion; }
    bool layoutRunning() const { return m_layoutRunning; }
    bool zoomMode() const { return m_zoomMode; }
    double frameScale() const { return m_frameScale; }
    QGraphicsRectItem* visibleAreaFrame() const { return m_frame; }
    // The number of scene items the springs are weakened by.
    int layoutItemCount() const;
    // During a force round: the node items' positions at its start, in
    // the order of nodeItems(); empty otherwise.
    const QList<QPointF>& roundPositions() const { return m_roundPositions; }

    void setClock(Clock clock);

    // Kept by the items themselves, so that the lookups never hold an item
    // that is gone.
    void nodeItemCreated(GraphicsNode* item);
    void nodeItemDestroyed(GraphicsNode* item);
    void referenceItemCreated(GraphicsReference* item);
    void referenceItemDestroyed(GraphicsReference* item);

signals:
    void sigSelected(RoDidiNode* node);
    void backEnabledChanged(bool enabled);
    void forwardEnabledChanged(bool enabled);

public slots:
    // Nodes of the information-model tree only; other models' indexes are
    // ignored.
    void sltReceivedIndex(const QModelIndex& index);
    void sltReceivedBaseNode(RoDidiNode* node);
    void sltBack();
    void sltForward();

private slots:
    void sltAllReferencesOfSelected();
    void sltAllReferencesToSelected();
    void sltAllReferencesFromSelected();
    void sltNodeAdded(const UaNodeId& id, double angle = 0, GraphicsNode* item = nullptr);
    void sltNodeDeleted(const UaNodeId& id);
    void sltReferenceAdded();
    void sltRemoveNode();
    void sltCollapseNode();
    void sltModelRemoved(quint16 index);
    void sltBrwoseRecursive();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void createMenus();
    void createHierarchy();
    void rebuildFrame();
    void addToHistory(RoDidiNode* node);
    void removeFromHistory(GraphicsNode* item, RoDidiNode* node);
    void browseTick();
    void fadeStep();
    bool fadesOut(GraphicsNode* item) const;
    void forceTick();
    void pagingTick(bool next);
    void pagingStepRun(bool next);
    QList<UaNodeId> leafNeighbourIds(GraphicsNode* item) const;
    GraphicsNode* leavingItem(GraphicsNode* target, const UaNodeId& id);
    void startPaging(GraphicsNode* item, bool next);
    void detachNodeItem(GraphicsNode* item, GraphicsNode* keep);
    void removeLeafNeighbours(GraphicsNode* item, GraphicsNode* keep);
    // Takes the reference item out of the scene and both ends, and deletes it.
    void destroyReferenceItem(GraphicsReference* reference);
    // Out of the scene and the lists, with whatever reference items it
    // still has, and deleted.
    void destroyNodeItem(GraphicsNode* item);
    GraphicsNode* createNodeItem(const UaNodeId& id, const QPointF& position);
    GraphicsReference* createReferenceItem(GraphicsNode* source, GraphicsNode* target, UaReference* reference,
                                           int index, int count, bool inverse);
    void startForceTimer();
    void stopForceTimer();
    void stopBrowseTimer();
    // The browse target or the paged item went: its steps end untouched.
    void endStepsOf(GraphicsNode* item);
    void refreshLookups();
    RoDidiNode* nodeOfItem(QGraphicsItem* item) const;
    bool isLive(const GraphicsNode* item) const { return m_liveNodeItems.contains(item); }

    ModelScene* m_scene = nullptr;
    HierarchyArea* m_hierarchy = nullptr;
    QMenu* m_nodeMenu = nullptr;
    QMenu* m_referenceMenu = nullptr;
    QAction* m_actAllReferences = nullptr;
    QAction* m_actReferencesTo = nullptr;
    QAction* m_actReferencesFrom = nullptr;
    QAction* m_actRemoveNode = nullptr;
    QAction* m_actCollapse = nullptr;
    QAction* m_actBrowseRecursive = nullptr;
    int m_forceTimer = 0;
    bool m_pinnedThisRound = false;
    int m_forceTicks = 0;
    int m_lastRounds = 0;
    double m_springLength = 250;
    double m_repulsion = 200000;
    QList<GraphicsNode*> m_browseTrail;
    QList<GraphicsNode*> m_nodeItems;
    GraphicsNode* m_browseTarget = nullptr;
    int m_browseTimer = 0;
    int m_browseStep = 0;
    int m_fadeIndex = -1;
    int m_stepCount = 12;
    QPointF m_slideDelta;
    bool m_pendingInverse = true;
    bool m_pendingForward = true;
    int m_nextTimer = 0;
    int m_previousTimer = 0;
    int m_pagingStep = 0;
    int m_pagingSteps = 12;
    QList<UaNodeId> m_pagingIds;
    QList<QPointer<RoDidiNode>> m_history;
    int m_historyIndex = -1;
    QGraphicsRectItem* m_frame = nullptr;
    double m_frameScale = 1;
    bool m_layoutRunning = false;
    bool m_zoomMode = false;
    qint64 m_lastForceTick = -1;
    Clock m_clock;
    // Counted once per force tick instead of once per item and round.
    int m_roundItemCount = -1;
    QList<QPointF> m_roundPositions;

    // Lookups in place of walks over the scene's items: a loaded node is
    // shown at most once, so the NodeId answers one item. Entries are
    // filed under the NodeIds of the moment and filed again when the
    // address space changed since.
    struct ReferenceKey
    {
        UaNodeId type;
        UaNodeId source;
        UaNodeId target;
        bool operator==(const ReferenceKey& other) const
        {
            return type == other.type && source == other.source && target == other.target;
        }
    };
    friend size_t qHash(const ReferenceKey& key, size_t seed);
    void fileReferenceItem(GraphicsReference* item);
    void unfileReferenceItem(GraphicsReference* item);
    QSet<const GraphicsNode*> m_liveNodeItems;
    QSet<GraphicsReference*> m_referenceItems;
    QHash<UaNodeId, GraphicsNode*> m_nodeItemsById;
    QMultiHash<const UaReference*, GraphicsReference*> m_referenceItemsByObject;
    QMultiHash<ReferenceKey, GraphicsReference*> m_referenceItemsByKey;
    quint64 m_lookupGeneration = 0;
    bool m_destroying = false;
};
