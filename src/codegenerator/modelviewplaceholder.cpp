/*
 * Implements the AbstractModelView interface over a scene that stays empty, with an optional
 * overview on that same scene.
 */
#include "codegenerator/modelviewplaceholder.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVBoxLayout>

ModelViewPlaceholder::ModelViewPlaceholder(QWidget* parent) : AbstractModelView(parent)
{
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// Nothing is drawn, but the node is still reported as selected, so whatever listens to the signal
// follows as usual.
void ModelViewPlaceholder::showNode(RoDidiNode* node, bool, bool)
{
    emit sigSelected(node);
}

QWidget* ModelViewPlaceholder::createOverview(QWidget* parent)
{
    m_overview = new QGraphicsView(m_scene, parent);
    m_overview->scale(0.1, 0.1);
    m_overview->setMouseTracking(true);
    return m_overview;
}

// Has no effect before createOverview, as the pointer is still null.
void ModelViewPlaceholder::setOverviewInteractive(bool interactive)
{
    if (m_overview)
        m_overview->setInteractive(interactive);
}
