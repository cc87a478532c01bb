/*
 * Turns wheel input into zooming of the scene's first view and passes centring requests on to it.
 * The key handlers set the mode flag that wheelEvent reads; zoom and centring do nothing unless
 * that first view is a ModelView.
 */
#include "views/modelscene.h"

#include "views/modelview.h"

#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QtMath>

namespace {

ModelView* firstModelView(const QGraphicsScene* scene)
{
    const QList<QGraphicsView*> views = scene->views();
    return views.isEmpty() ? nullptr : qobject_cast<ModelView*>(views.first());
}

QPointF rounded(const QPointF& point)
{
    return QPointF(qRound(point.x()), qRound(point.y()));
}

} // namespace

ModelScene::ModelScene(QObject* parent) : QGraphicsScene(parent) {}

void ModelScene::zoom(double factor, const QPointF& point)
{
    ModelView* view = firstModelView(this);
    if (!view || factor <= 0)
        return;
    const double scale = view->transform().m11();
    const double scaled = QTransform(view->transform()).scale(factor, factor).mapRect(QRectF(0, 0, 1, 1)).width();
    if (scaled < 0.1 || scaled > 10)
        return;
    const QPoint before = view->mapFromScene(point);
    view->centerOn(point);
    const QPoint after = view->mapFromScene(point);
    // The way from the point to the viewport centre, in scene units. Divided by the factor it
    // keeps the point under the same pixel: 100 units at scale 1 become 50 at scale 2, still 100
    // pixels.
    const QPointF shift = rounded(QPointF(after - before) / scale);
    view->scale(factor, factor);
    const QPointF centre = point + rounded(shift / factor);
    view->centerOn(centre);
    view->centerOnPoint(centre, 1 / factor);
}

void ModelScene::centerMainViewOn(const QPointF& point)
{
    if (ModelView* view = firstModelView(this))
        view->centerOnPoint(point, 1);
}

void ModelScene::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_zoomMode = true;
    QGraphicsScene::keyPressEvent(event);
}

void ModelScene::keyReleaseEvent(QKeyEvent* event)
{
    m_zoomMode = false;
    QGraphicsScene::keyReleaseEvent(event);
}

void ModelScene::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (!m_zoomMode && !(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsScene::wheelEvent(event);
        return;
    }
    // One wheel notch of 120 gives 2^0.5, about 1.41, so two notches double the scale.
    zoom(qPow(2.0, event->delta() / 240.0), event->scenePos());
    event->accept();
}
