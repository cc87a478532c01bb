#pragma once

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/uanodeid.h"

#include <QColor>
#include <QFont>
#include <QGraphicsLineItem>
#include <QLineF>
#include <QList>
#include <QPointer>
#include <QPolygonF>

class GraphicsNode;
class ModelView;
class QGraphicsScene;
class QMenu;

// One reference between two node items: a line from outline to outline with
// the reference type's name along it and an arrow head that tells the type.
class GraphicsReference : public QGraphicsLineItem
{
public:
    enum { Type = QGraphicsItem::UserType + 2 };

    // How the head tells the reference type.
    enum HeadKind {
        NoHead,
        Stroke,         // HasComponent
        DoubleStroke,   // HasProperty
        DoubleFilled,   // HasTypeDefinition
        WhiteTriangle,  // HasEventSource
        SubtypeHead,    // HasSubtype, at the source end
        OpenHead,       // other hierarchical types
        FilledTriangle  // other non-hierarchical types
    };

    struct Head
    {
        HeadKind kind = NoHead;
        QList<QPolygonF> filled; // triangles, filled
        QList<QLineF> strokes;
        QColor fill;
    };

    // Adds itself to the scene and to the reference items of both ends.
    GraphicsReference(QGraphicsScene* scene, GraphicsNode* source, GraphicsNode* target, RoDidiNode* referenceType,
                      const QPointer<UaReference>& reference, int index, int count, QMenu* menu, bool inverse);
    ~GraphicsReference() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

    GraphicsNode* sourceNode() const { return m_source; }
    GraphicsNode* targetNode() const { return m_target; }
    UaReference* reference() const { return m_reference.data(); }
    RoDidiNode* referenceType() const { return m_referenceType.data(); }
    // The type node's NodeId, else the reference's own type id; null when
    // both are gone.
    UaNodeId referenceTypeId() const;
    int index() const { return m_index; }
    int count() const { return m_count; }
    bool isInverse() const { return m_inverse; }
    QColor colour() const { return m_colour; }
    QString label() const { return m_label; }
    QLineF drawnLine() const { return m_line; }
    // The font the label is drawn in: the scene's.
    QFont labelFont() const;
    // Where the label is drawn, in the frame at the line's midpoint turned
    // with the line: above the line and wide enough for the whole text.
    QRectF labelRect() const;
    // That rectangle placed on the line, in the item's coordinates; the item
    // repaints all of it.
    QPolygonF labelArea() const;

    void adjust();
    void fade(int n);
    // Whether the two ends' outlines overlap (nothing is drawn then).
    bool endsOverlap() const;
    Head head() const;

    // The rotation of the label of a line at this angle, never upside down.
    static double labelRotation(double angle);
    // How both ends of a line at this angle move to lie `offset` beside it:
    // sideways on steep lines, up or down on flat ones.
    static QPointF parallelShift(double angle, double offset);
    // The crossing of the line with the outline nearest to the line's end.
    static bool outlineCrossing(const QPolygonF& outline, const QLineF& line, QPointF& point);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ModelView;
    ModelView* m_view = nullptr;
    QMenu* m_menu;
    GraphicsNode* m_source;
    GraphicsNode* m_target;
    QPointer<UaReference> m_reference;
    QLineF m_line;
    QPointer<RoDidiNode> m_referenceType;
    int m_index;
    int m_count;
    bool m_inverse;
    QColor m_colour = Qt::black;
    QString m_label;
    // What the view's lookups filed this item under.
    const UaReference* m_indexedObject = nullptr;
    UaNodeId m_indexedType;
    UaNodeId m_indexedSource;
    UaNodeId m_indexedTarget;
    bool m_indexedByKey = false;
};
