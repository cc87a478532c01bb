#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

// The parent of a node in the node documents: the parent's DisplayName and a
// "..." button that opens the parent picker. Only a parent the user picked
// anew is announced.
class DialogWidgetParent : public QWidget
{
    Q_OBJECT
public:
    explicit DialogWidgetParent(QWidget* parent = nullptr);

    // The node whose parent is edited; none for a node not made yet.
    void setNode(RoDidiNode* node);
    void setParentNode(RoDidiNode* parentNode);
    // The parent shown: the one set or the one the user picked since.
    RoDidiNode* parentNode() const { return m_parentNode.data(); }

public slots:
    void sltSetReferenceType(UaNodeId referenceTypeId);
    void sltBrowse();

signals:
    void parentChanged();
    void parentChanged(RoDidiNode* oldParent, RoDidiNode* newParent);

private:
    QPointer<RoDidiNode> m_node;
    QPointer<RoDidiNode> m_parentNode;
    UaNodeId m_referenceTypeId;
    QLineEdit* m_line;
};
