#pragma once

#include "core/model/rodidinode.h"

#include <QWidget>

class QComboBox;

// A combo box of the node classes, each entry carrying its class value; it
// may be restricted to the classes that fit where a node is added.
class DialogWidgetNodeClass : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetNodeClass(QWidget* parent = nullptr);

    virtual void fillNodeClasses();
    // No entry is current when the class is not offered.
    virtual void setNodeClass(RoDidiNode::NodeClass nodeClass);
    // 0 when no entry is current.
    virtual int nodeClass() const;

    // Only the classes whose bit is set in the mask's low byte.
    void setAllowedNodeClasses(int mask);

    QComboBox* comboBox() const { return m_comboBox; }

signals:
    void currentIndexChanged(int index);
    void nodeClassChanged(RoDidiNode::NodeClass nodeClass);

public slots:
    void sltIndexChanged(int index);

protected:
    QComboBox* m_comboBox;
};
