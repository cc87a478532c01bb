#pragma once

#include "core/model/rodidinode.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QPushButton;

// "Select Aggregates": one check box per aggregate function of the address
// space (the objects of AggregateFunctionType), checked where the node
// organizes it. OK adds the Organizes references of newly checked functions
// and deletes those of unchecked ones.
class DialogAggregates : public QDialog
{
    Q_OBJECT
public:
    explicit DialogAggregates(RoDidiNode* node, QWidget* parent = nullptr);
    ~DialogAggregates() override;

    QList<QCheckBox*> checkBoxes() const { return m_checkBoxes; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void accept() override;
    void reject() override;

private:
    QList<QCheckBox*> m_checkBoxes;
    QList<QPointer<RoDidiNode>> m_alreadyOrganized;
    QPointer<RoDidiNode> m_node;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
