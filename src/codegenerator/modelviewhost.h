#pragma once

#include "codegenerator/abstractmodelview.h"

class ModelView;
class SmallModelView;

// The window's graphical view: the model view with its hierarchy bar and
// its overview, behind the interface the window uses.
class ModelViewHost : public AbstractModelView
{
    Q_OBJECT
public:
    explicit ModelViewHost(QWidget* parent = nullptr);

    ModelView* view() const { return m_view; }

    void clear() override;
    void clearHierarchy() override;
    void removeGraphicsItem(const UaNodeId& nodeId) override;
    void updateNode(RoDidiNode* node) override;
    void showNode(RoDidiNode* node, bool forward, bool inverse) override;
    void setZoomMode(bool on) override;
    void updateModelColours() override;
    QWidget* createOverview(QWidget* parent) override;
    void setOverviewInteractive(bool interactive) override;

public slots:
    void sltReceivedIndex(const QModelIndex& index) override;
    void sltReceivedBaseNode(RoDidiNode* node) override;
    void sltBack() override;
    void sltForward() override;

private:
    ModelView* m_view;
    SmallModelView* m_overview = nullptr;
};
