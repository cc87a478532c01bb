/*
 * Draws a paging box as a child item beside its node and passes a left double click on to that
 * node's view, which shows the previous or the next batch of references.
 */
#include "views/graphicsmorereferences.h"

#include "views/graphicsnode.h"
#include "views/modelview.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

GraphicsMoreReferences::GraphicsMoreReferences(GraphicsNode* parent, bool back)
    : QGraphicsItem(parent), m_parentNode(parent), m_back(back)
{
    setPos(back ? -m_distance : m_distance, 0);
    setZValue(1);
    setFlags(ItemIsSelectable);
}

QRectF GraphicsMoreReferences::boundingRect() const
{
    return QRectF(-40 - m_distance, -20, 80 + m_distance, 40);
}

QPainterPath GraphicsMoreReferences::shape() const
{
    QPainterPath path;
    // The area that reacts to the mouse is 40 by 30, slightly taller than the box drawn and far
    // smaller than the bounding rectangle.
    path.addRect(QRectF(-20, -15, 40, 30));
    return path;
}

void GraphicsMoreReferences::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setBrush(QBrush(m_colour, Qt::SolidPattern));
    painter->drawRect(m_box);
    painter->drawText(m_box, Qt::AlignCenter, m_back ? QStringLiteral("<<") : QStringLiteral(">>"));
}

void GraphicsMoreReferences::fade(int n)
{
    // With n = 4 a full colour is gone after about four calls; n of 0 or less just repaints.
    if (n > 0)
        m_colour.setAlphaF(float(qMax(0.0, m_colour.alphaF() - 1.0 / n)));
    update();
}

void GraphicsMoreReferences::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_parentNode || !m_parentNode->view())
        return;
    if (m_back)
        m_parentNode->view()->showPreviousReferences(m_parentNode);
    else
        m_parentNode->view()->showNextReferences(m_parentNode);
}
