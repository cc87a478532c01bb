#pragma once

#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"

#include <QPointer>
#include <QWidget>

class GenericValueDelegate;
class GenericValueModel;
class QTreeView;

// Edits a value of a structure or union DataType of a model, one value or a
// list, as a tree.
class DialogWidgetGenericValue : public QWidget
{
    Q_OBJECT

public:
    DialogWidgetGenericValue(const UaNodeId& dataTypeId, int valueRank, int maximumNamespaceIndex,
                             QWidget* parent = nullptr);

    void setDataType(const UaNodeId& dataTypeId);
    void setGenericValue(const UaGenericValue& value);
    void setGenericValues(const QList<UaGenericValue>& values);
    void setUnion(const UaUnion& value);
    void setUnions(const QList<UaUnion>& values);

    UaGenericValue genericValue() const;
    QList<UaGenericValue> genericValues() const;
    UaUnion unionValue() const;
    QList<UaUnion> unionValues() const;

    // Closes and commits an open cell editor; one whose text cannot be read
    // stays open, red, so that its owner can refuse it.
    void clearSelection();
    // Why the open cell editor's text cannot be read, the field named;
    // empty when no cell is open or its text reads.
    QString inputProblem() const;

    QTreeView* view() const { return m_view; }
    GenericValueModel* model() const;
    UaNodeId dataTypeId() const { return m_dataTypeId; }
    int valueRank() const { return m_valueRank; }

signals:
    void valueChanged();

private slots:
    void sltModelClicked(const QModelIndex& index);

private:
    void showModel(GenericValueModel* model);

    QTreeView* m_view;
    GenericValueDelegate* m_delegate;
    int m_valueRank;
    int m_maximumNamespaceIndex;
    UaNodeId m_dataTypeId;
};
