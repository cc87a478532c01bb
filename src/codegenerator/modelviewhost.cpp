/*
 * Adapts a ModelView to the AbstractModelView interface: calls go down to the inner view, and its
 * selection and history signals come back up as the host's own. The overview is a second view on
 * the same scene, made on request, so it follows the drawing without any copying.
 */
#include "codegenerator/modelviewhost.h"

#include "views/modelview.h"
#include "views/smallmodelview.h"

#include <QVBoxLayout>

ModelViewHost::ModelViewHost(QWidget* parent) : AbstractModelView(parent)
{
    m_view = new ModelView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &ModelView::sigSelected, this, &AbstractModelView::sigSelected);
    connect(m_view, &ModelView::backEnabledChanged, this, &AbstractModelView::backEnabledChanged);
    connect(m_view, &ModelView::forwardEnabledChanged, this, &AbstractModelView::forwardEnabledChanged);
}

void ModelViewHost::clear()
{
    m_view->clear();
}

void ModelViewHost::clearHierarchy()
{
    m_view->clearHierarchy();
}

void ModelViewHost::removeGraphicsItem(const UaNodeId& nodeId)
{
    m_view->removeGraphicsItem(m_view->graphicsNode(nodeId));
}

void ModelViewHost::updateNode(RoDidiNode* node)
{
    m_view->updateNode(node);
}

// The inner view takes the two directions in the opposite order: forward true and inverse false
// arrive there as (false, true).
void ModelViewHost::showNode(RoDidiNode* node, bool forward, bool inverse)
{
    m_view->showNode(node, inverse, forward);
}

void ModelViewHost::setZoomMode(bool on)
{
    m_view->setZoomMode(on);
}

void ModelViewHost::updateModelColours()
{
    m_view->updateModelColours();
}

QWidget* ModelViewHost::createOverview(QWidget* parent)
{
    // The overview belongs to the given parent, not to this host. At a scale of 0.1, 1000 scene
    // units take 100 pixels.
    m_overview = new SmallModelView(parent);
    m_overview->setScene(m_view->scene());
    m_overview->scale(0.1, 0.1);
    m_overview->setMouseTracking(true);
    return m_overview;
}

void ModelViewHost::setOverviewInteractive(bool interactive)
{
    // Before createOverview has run there is nothing to switch, and the setting is not remembered.
    if (m_overview)
        m_overview->setInteractive(interactive);
}

void ModelViewHost::sltReceivedIndex(const QModelIndex& index)
{
    m_view->sltReceivedIndex(index);
}

void ModelViewHost::sltReceivedBaseNode(RoDidiNode* node)
{
    m_view->sltReceivedBaseNode(node);
}

void ModelViewHost::sltBack()
{
    m_view->sltBack();
}

void ModelViewHost::sltForward()
{
    m_view->sltForward();
}
