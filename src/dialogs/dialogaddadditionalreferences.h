#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>

class DialogWidgetTypeNonAbstract;
class QPushButton;
class QTreeView;
class UaInformationModelAdditionalReference;

// Edits which nodes of its model-parent family a node references, one
// reference type at a time: the check-box tree ticks the nodes referenced
// with the chosen type, and OK turns the ticks the user changed into new and
// deleted references. Changes made under one type are kept while another is
// shown and applied with them.
class DialogAddAdditionalReferences : public QDialog
{
    Q_OBJECT
public:
    explicit DialogAddAdditionalReferences(RoDidiNode* source, QWidget* parent = nullptr);
    ~DialogAddAdditionalReferences() override;

    DialogWidgetTypeNonAbstract* referenceTypeField() const { return m_referenceType; }
    QTreeView* view() const { return m_view; }
    UaInformationModelAdditionalReference* model() const { return m_model; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void sltReferenceTypeChanged(const UaNodeId& id);
    // Applies the changes of every type; rejects when there are none.
    void accept() override;

private:
    // What the user changed under one reference type.
    struct Changes
    {
        QList<QPointer<RoDidiNode>> added;
        QList<QPointer<RoDidiNode>> removed;
        bool isEmpty() const { return added.isEmpty() && removed.isEmpty(); }
    };
    // The current ticks against those the shown type started with.
    Changes shownChanges() const;
    void apply(const UaNodeId& referenceType, const Changes& changes);

    QPointer<RoDidiNode> m_source;
    DialogWidgetTypeNonAbstract* m_referenceType = nullptr;
    UaInformationModelAdditionalReference* m_model = nullptr;
    UaNodeId m_shownType;
    // The ticks of the shown type's existing references.
    QList<QPointer<RoDidiNode>> m_initialTicks;
    // The changes of the types not shown at the moment.
    QMap<UaNodeId, Changes> m_pending;
    QTreeView* m_view = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
