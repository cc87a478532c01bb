#pragma once

#include <QGraphicsView>

// The small overview of the graphical view's scene: pressing and dragging
// the left button in it moves the model view there.
class SmallModelView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit SmallModelView(QWidget* parent = nullptr);

    void centerMainView(QMouseEvent* event);
    bool buttonReleased() const { return m_buttonReleased; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_buttonReleased = true;
};
