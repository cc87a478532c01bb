#pragma once

#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStyledItemDelegate>

class AbstractGenericValueNode;
class DaField;

// Shows a generic value node tree in four columns: the field's name, its
// value, an icon that adds or deletes array elements, and an empty column.
// Edits go straight into the nodes; each committed change is announced once
// with valueChanged().
class GenericValueModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit GenericValueModel(const UaUnion& value, QObject* parent = nullptr);
    GenericValueModel(const QList<UaUnion>& values, const UaNodeId& dataTypeId, QObject* parent = nullptr);
    explicit GenericValueModel(const UaGenericValue& value, QObject* parent = nullptr);
    GenericValueModel(const QList<UaGenericValue>& values, const UaNodeId& dataTypeId, QObject* parent = nullptr);
    ~GenericValueModel() override;

    UaGenericValue genericValue() const;
    UaUnion unionValue() const;
    QList<UaGenericValue> genericValues() const;
    QList<UaUnion> unionValues() const;

    void addElement(const QModelIndex& index);
    void removeElement(const QModelIndex& index);
    void selectUnionField(const QModelIndex& unionIndex, const DaField* field);
    // A node's value changed in place (the delegate committed it).
    void announceValueChanged(const QModelIndex& index);

    AbstractGenericValueNode* nodeOf(const QModelIndex& index) const;
    AbstractGenericValueNode* rootNode() const { return m_root; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void valueChanged();

private:
    AbstractGenericValueNode* m_root;
};

// Edits a value cell with the value editor of the field's DataType, the Null
// state of an optional array with a check box, and a union's member with a
// combo box on the member's name cell.
class GenericValueDelegate : public QStyledItemDelegate
{
public:
    explicit GenericValueDelegate(QObject* parent = nullptr);

    void setMaximumNamespaceIndex(int index) { m_maximumNamespaceIndex = index; }
    int maximumNamespaceIndex() const { return m_maximumNamespaceIndex; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    int m_maximumNamespaceIndex;
};
