#pragma once

#include <QList>
#include <QPersistentModelIndex>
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
//
// Most editors of the rows are composite (a chooser's box behind a focus
// proxy, a line with a completer): the keys and the focus land on a widget
// inside the editor, where the view's own watch on the editor never sees
// them. The delegate watches those widgets too, so that leaving the editor
// (Tab out of it, a click elsewhere) and Enter (also while a completion list
// is open) store the edit as they do for a plain editor.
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
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    struct WatchedEditor
    {
        QPointer<QWidget> editor;
        QPersistentModelIndex index;
    };
    void watchInnerWidgets(QWidget* editor, const QModelIndex& index);
    // The watched editor that holds the widget (not the editor itself);
    // null for other objects.
    const WatchedEditor* editorHolding(QObject* object) const;
    bool isOpen(const WatchedEditor& watched) const;
    void innerReturnPressed(QWidget* editor);

    bool m_editable;
    QList<WatchedEditor> m_watchedEditors;
    // The editor whose line took Enter, until the key reaches the editor
    // itself (then the view's watch stores the edit) or the store queued
    // for it runs (the completion list kept the key).
    QPointer<QWidget> m_enterEditor;
};
