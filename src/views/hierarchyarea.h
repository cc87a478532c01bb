#pragma once

#include <QList>
#include <QWidget>

class HierarchyButton;
class QHBoxLayout;
class RoDidiNode;

// The row of buttons over the graphical view from the top of the hierarchy
// down to the node selected in it; a button browses the view to its node.
class HierarchyArea : public QWidget
{
    Q_OBJECT
public:
    explicit HierarchyArea(QWidget* parent);

    // Topmost ancestor first, the selected node last.
    QList<HierarchyButton*> buttons() const { return m_buttons; }
    void clear();

signals:
    void sigBaseToView(RoDidiNode* node);

public slots:
    void sltBaseNode(RoDidiNode* node);
    void sltBaseFromButton(RoDidiNode* node);

private:
    HierarchyButton* makeButton(RoDidiNode* node);

    QList<HierarchyButton*> m_buttons;
    QHBoxLayout* m_layout;
};
