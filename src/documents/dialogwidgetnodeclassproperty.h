#pragma once

#include "widgets/fields/dialogwidgetnodeclass.h"

// The NodeClass editor of a child row: only the classes a child of the
// table's node may have, and "NoSelection" for none.
class DialogWidgetNodeClassProperty : public DialogWidgetNodeClass
{
    Q_OBJECT
public:
    DialogWidgetNodeClassProperty(int parentNodeClass, QWidget* parent = nullptr);

    int parentNodeClass() const { return m_parentNodeClass; }

    void fillNodeClasses() override;
    // No entry is current when the class is not offered.
    void setNodeClass(RoDidiNode::NodeClass nodeClass) override;
    int nodeClass() const override;

    void selectByData(int nodeClass);
    int selectedNodeClass() const;
    // The names the child rows' callers also use.
    void selectNodeClass(int nodeClass) { selectByData(nodeClass); }
    int currentNodeClass() const { return selectedNodeClass(); }

private:
    int m_parentNodeClass;
};
