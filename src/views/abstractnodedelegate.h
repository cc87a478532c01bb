#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QTreeView;

// The delegate of a document table: it installs itself on its view and lets
// every kind of edit start an editor.
class AbstractNodeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The view becomes the delegate's parent.
    explicit AbstractNodeDelegate(QAbstractItemView* view);

    QAbstractItemView* view() const { return m_view.data(); }
    // The view as the tree view the documents give; null otherwise.
    QTreeView* treeView() const;

protected:
    QPointer<QAbstractItemView> m_view;
};

// Hands editor creation, loading and storing to the table's rows, and after
// a store collapses and expands the edited row and its parent, so that the
// tree view reads rows that the edit rebuilt.
class ChildDelegate : public AbstractNodeDelegate
{
    Q_OBJECT
public:
    // Without editable no cell ever gets an editor.
    ChildDelegate(bool editable, QAbstractItemView* view);

    bool isEditable() const { return m_editable; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    bool m_editable;
};
