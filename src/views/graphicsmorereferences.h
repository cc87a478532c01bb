#pragma once

#include <QColor>
#include <QGraphicsItem>

class GraphicsNode;

// The ">>" (next batch) or "<<" (previous batch) box beside a node item whose
// neighbours do not all fit around it; a double click pages.
class GraphicsMoreReferences : public QGraphicsItem
{
public:
    enum { Type = QGraphicsItem::UserType + 3 };

    // A child of the node item, 80 to its right (">>") or left ("<<").
    GraphicsMoreReferences(GraphicsNode* parent, bool back);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

    bool back() const { return m_back; }
    QColor colour() const { return m_colour; }
    GraphicsNode* parentNode() const { return m_parentNode; }
    void fade(int n);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    GraphicsNode* m_parentNode;
    bool m_back;
    double m_distance = 80;
    QRectF m_box{-20, -10, 40, 20};
    QColor m_colour = Qt::yellow;
};
