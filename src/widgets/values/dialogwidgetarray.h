#pragma once

#include "core/values/uavalue.h"

#include <QStyledItemDelegate>
#include <QWidget>

class ArrayModel;
class QTreeView;

// The editor of a one-dimensional array: one row per element with its move
// and delete icons, and an empty row that takes a new element. Elements are
// edited with the value editor of their DataType; a subclass brings the
// array model and converts between it and a value.
class DialogWidgetArray : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetArray(QWidget* parent = nullptr);

    // Not taken over: the subclass makes the model with the widget as parent.
    void setModel(ArrayModel* model);
    ArrayModel* model() const;
    QTreeView* view() const { return m_view; }

    virtual void setValue(const UaValue& value) = 0;
    virtual UaValue value() const = 0;

signals:
    void valueChanged();

private:
    QTreeView* m_view;
};

// Edits an element with the value editor of the elements' DataType.
class ArrayWidgetDelegate : public QStyledItemDelegate
{
public:
    explicit ArrayWidgetDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
