/*
 * Turns left-button presses and drags into scene points and asks the ModelScene to centre the main
 * view on them. Other buttons keep the QGraphicsView handling.
 */
#include "views/smallmodelview.h"

#include "views/modelscene.h"

#include <QMouseEvent>

SmallModelView::SmallModelView(QWidget* parent) : QGraphicsView(parent) {}

void SmallModelView::centerMainView(QMouseEvent* event)
{
    const QPointF position = event->position();
    const QPointF point = mapToScene(QPoint(int(position.x()), int(position.y())));
    // With no scene, or one of another class, the cast gives null and the event has no effect.
    if (auto* modelScene = qobject_cast<ModelScene*>(scene()))
        modelScene->centerMainViewOn(point);
}

void SmallModelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    m_buttonReleased = false;
    centerMainView(event);
}

void SmallModelView::mouseMoveEvent(QMouseEvent* event)
{
    // The flag is false from left press to left release, so releasing another button meanwhile
    // does not end the drag.
    if (!m_buttonReleased)
        centerMainView(event);
    else
        QGraphicsView::mouseMoveEvent(event);
}

void SmallModelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    m_buttonReleased = true;
}
