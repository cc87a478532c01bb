#pragma once

#include <QGraphicsScene>

// The graphical view's scene: Ctrl held down turns the wheel into zooming
// around the cursor.
class ModelScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit ModelScene(QObject* parent = nullptr);

    // Zooms the first view of the scene (the model view) around the point;
    // a step that would leave the scale range 0.1 to 10 is ignored.
    void zoom(double factor, const QPointF& scenePoint);
    void centerMainViewOn(const QPointF& point);

    bool zoomMode() const { return m_zoomMode; }
    void setZoomMode(bool on) { m_zoomMode = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    bool m_zoomMode = false;
};
