/*
 * Labels a button with its node's display name and, when clicked, signals that node as long as it
 * still exists.
 */
#include "views/hierarchybutton.h"

#include "core/model/rodidinode.h"

HierarchyButton::HierarchyButton(RoDidiNode* node, QWidget* parent) : QPushButton(parent), m_node(guardOf(node))
{
    if (node)
        setText(node->displayName().text());
    connect(this, &QPushButton::clicked, this, &HierarchyButton::sltClicked);
}

void HierarchyButton::sltClicked()
{
    if (RoDidiNode* node = m_node.data())
        emit sigBaseNode(node);
}
