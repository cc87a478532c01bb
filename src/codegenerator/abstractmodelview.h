#pragma once

#include "core/values/uanodeid.h"

#include <QWidget>

#include <functional>

class QModelIndex;
class RoDidiNode;

// The graphical view of the central area with its hierarchy bar, as the
// window uses it: it shows a node and its neighbours, follows the trees and
// keeps a browse history.
class AbstractModelView : public QWidget
{
    Q_OBJECT
public:
    explicit AbstractModelView(QWidget* parent = nullptr);

    // Empties the view and its list of shown nodes.
    virtual void clear() = 0;
    virtual void clearHierarchy() = 0;
    // Removes what shows the node, if anything does.
    virtual void removeGraphicsItem(const UaNodeId& nodeId) = 0;
    virtual void updateNode(RoDidiNode* node) = 0;
    // Browses to the node and reports it selected.
    virtual void showNode(RoDidiNode* node, bool forward, bool inverse) = 0;
    virtual void setZoomMode(bool on) = 0;
    // A model's colour changed: what is shown takes it.
    virtual void updateModelColours() {}
    // The small overview of the view for the View dock.
    virtual QWidget* createOverview(QWidget* parent) = 0;
    virtual void setOverviewInteractive(bool interactive) = 0;

public slots:
    virtual void sltReceivedIndex(const QModelIndex& index) = 0;
    virtual void sltReceivedBaseNode(RoDidiNode* node) = 0;
    virtual void sltBack() = 0;
    virtual void sltForward() = 0;

signals:
    void sigSelected(RoDidiNode* node);
    void backEnabledChanged(bool enabled);
    void forwardEnabledChanged(bool enabled);
};

// Makes the graphical view; without a factory the window shows its own.
using ModelViewFactory = std::function<AbstractModelView*(QWidget* parent)>;
void setModelViewFactory(ModelViewFactory factory);
AbstractModelView* createModelView(QWidget* parent);
