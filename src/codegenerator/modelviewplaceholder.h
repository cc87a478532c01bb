#pragma once

#include "codegenerator/abstractmodelview.h"

class QGraphicsScene;
class QGraphicsView;

// Stands in for the graphical view until it is built: an empty scene with
// its overview; it shows no nodes and keeps no history.
class ModelViewPlaceholder : public AbstractModelView
{
    Q_OBJECT
public:
    explicit ModelViewPlaceholder(QWidget* parent = nullptr);

    void clear() override {}
    void clearHierarchy() override {}
    void removeGraphicsItem(const UaNodeId&) override {}
    void updateNode(RoDidiNode*) override {}
    void showNode(RoDidiNode* node, bool forward, bool inverse) override;
    void setZoomMode(bool) override {}
    QWidget* createOverview(QWidget* parent) override;
    void setOverviewInteractive(bool interactive) override;

public slots:
    void sltReceivedIndex(const QModelIndex&) override {}
    void sltReceivedBaseNode(RoDidiNode*) override {}
    void sltBack() override {}
    void sltForward() override {}

private:
    QGraphicsScene* m_scene;
    QGraphicsView* m_view;
    QGraphicsView* m_overview = nullptr;
};
