#pragma once

#include "core/values/uanodeid.h"

#include <QWidget>

class DialogWidgetNodeId;
class RoDidiNode;

// A NodeId field with a "..." button that opens the node picker below a
// root, over every namespace.
class DialogWidgetBrowseNodeId : public QWidget
{
    Q_OBJECT
public:
    explicit DialogWidgetBrowseNodeId(RoDidiNode* root, QWidget* parent = nullptr);

    void setNodeId(const UaNodeId& id);
    UaNodeId nodeId() const;
    void clear();

public slots:
    void sltButtonClicked();
    void sltReceivedId(UaNodeId id);

private:
    RoDidiNode* m_root;
    DialogWidgetNodeId* m_nodeId;
};
