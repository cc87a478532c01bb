#pragma once

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/uanodeid.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QHash>
#include <QList>
#include <QPen>
#include <QPointer>
#include <QPolygonF>

class GraphicsMoreReferences;
class GraphicsReference;
class ModelView;
class QMenu;

// Neighbours kept out of sight behind a node item's more-references box: the
// far-end NodeIds, each with the references that join it to the item.
struct NeighbourQueue
{
    QList<UaNodeId> ids;
    QList<QList<QPointer<UaReference>>> references;

    bool isEmpty() const { return ids.isEmpty(); }
    int size() const { return int(ids.size()); }
};

// One node of the address space in the graphical view: a box whose outline
// tells the NodeClass, filled in the model's colour, labelled with the
// DisplayName. An item whose NodeId names no loaded node reads "Node not in
// model".
class GraphicsNode : public QGraphicsItem
{
public:
    enum { Type = QGraphicsItem::UserType + 1 };

    // Appends itself to the view's node items; the view adds it to the scene.
    GraphicsNode(const UaNodeId& nodeId, ModelView* view, QMenu* nodeMenu);
    ~GraphicsNode() override;

    QRectF boundingRect() const override { return m_boundingRect; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

    ModelView* view() const { return m_view; }
    const UaNodeId& nodeId() const { return m_nodeId; }
    RoDidiNode* node() const { return m_node.data(); }
    QPolygonF outline() const { return m_outline; }
    QRectF labelRect() const { return m_labelRect; }
    QFont font() const { return m_font; }
    QColor textColour() const { return m_textColour; }
    QBrush fillBrush() const { return m_fillBrush; }
    QPen pen() const { return m_pen; }
    // The label as painted: the DisplayName, or "Node not in model".
    QString labelText() const;

    QList<GraphicsReference*> references() const { return m_references; }
    QList<GraphicsNode*> neighbours() const;
    int neighbourCount() const;
    void addReference(GraphicsReference* reference);
    void removeReference(GraphicsReference* reference);
    bool isConnectedTo(GraphicsNode* other, UaNodeId& type) const;

    int forwardReferenceCount() const { return m_forwardReferenceCount; }
    int inverseReferenceCount() const { return m_inverseReferenceCount; }
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool movedByUser() const { return m_movedByUser; }
    QPointF newPos() const { return m_newPos; }
    QPointF dragOffset() const { return m_dragOffset; }

    // One fade step of n: fill and pen lose 1/n of full opacity.
    void fade(int n);
    // Takes the model's colour anew (after it was changed), keeping what a
    // fade took away.
    void updateModelColour();

    // Paging queues (the batch keeps its order in front of older entries).
    NeighbourQueue& forwardQueue() { return m_forwardQueue; }
    NeighbourQueue& backQueue() { return m_backQueue; }
    void prependForward(const QList<UaNodeId>& ids, const QList<QList<QPointer<UaReference>>>& references);
    void prependBack(const QList<UaNodeId>& ids, const QList<QList<QPointer<UaReference>>>& references);
    // Moves up to n entries to the end of the out lists; whether entries remain.
    bool takeForward(int n, QList<UaNodeId>& ids, QList<QList<QPointer<UaReference>>>& references);
    bool takeBack(int n, QList<UaNodeId>& ids, QList<QList<QPointer<UaReference>>>& references);
    GraphicsMoreReferences* forwardMoreItem() const { return m_forwardMoreItem; }
    GraphicsMoreReferences* backMoreItem() const { return m_backMoreItem; }
    void setForwardMoreItem(GraphicsMoreReferences* item) { m_forwardMoreItem = item; }
    void setBackMoreItem(GraphicsMoreReferences* item) { m_backMoreItem = item; }

    // The layout step (see ModelView's force tick).
    void calculateForces(bool repulse);
    using QGraphicsItem::advance;
    bool advance();
    bool followsGrabber();

    // Reference counts and the tooltip text of the node's relations.
    void updateToolTip();

    // The width the item takes for its label and node class.
    static int labelWidth(const QFontMetrics& metrics, const RoDidiNode* node, const UaNodeId& nodeId);
    static QString nodeClassText(int nodeClass);
    static bool isTypeClass(int nodeClass);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void setupAppearance();
    void buildOutline();
    void drawShape(QPainter* painter, bool selected);
    void drawBody(QPainter* painter, int nodeClass);
    void drawExpander(QPainter* painter);
    QList<GraphicsNode*> componentParents() const;
    int nodeClassValue() const;

    ModelView* m_view;
    UaNodeId m_nodeId;
    QPointer<RoDidiNode> m_node;
    // The class at construction, so that a deleted node keeps its look.
    int m_nodeClass = 0;
    bool m_hadNode = false;
    QRectF m_boundingRect;
    QPolygonF m_outline;
    QRectF m_labelRect;
    QList<GraphicsReference*> m_references;
    // Filled on demand; first appearance order over the reference items.
    mutable QList<GraphicsNode*> m_neighbours;
    mutable QHash<const GraphicsNode*, int> m_neighbourLinks;
    mutable bool m_neighboursStale = false;
    int m_forwardReferenceCount = 0;
    int m_inverseReferenceCount = 0;
    QMenu* m_menu;
    QPointF m_newPos;
    QPen m_pen;
    QBrush m_fillBrush;
    QBrush m_shadowBrush;
    QFont m_font;
    QColor m_textColour = Qt::black;
    bool m_expanded = false;
    QPointF m_dragOffset;
    bool m_movedByUser = false;
    NeighbourQueue m_forwardQueue;
    GraphicsMoreReferences* m_forwardMoreItem = nullptr;
    NeighbourQueue m_backQueue;
    GraphicsMoreReferences* m_backMoreItem = nullptr;
};
