#pragma once

#include "core/model/rodidinode.h"

#include <QPointer>
#include <QPushButton>


// One node of the hierarchy bar; a click asks the view to show it. A button
// whose node has gone does nothing.
class HierarchyButton : public QPushButton
{
    Q_OBJECT
public:
    HierarchyButton(RoDidiNode* node, QWidget* parent);

    RoDidiNode* node() const { return m_node.data(); }

signals:
    void sigBaseNode(RoDidiNode* node);

public slots:
    void sltClicked();

private:
    QPointer<RoDidiNode> m_node;
};
