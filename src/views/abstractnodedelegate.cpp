#include "views/abstractnodedelegate.h"

#include "views/abstractmodelnode.h"

#include <QAbstractItemView>
#include <QTreeView>

namespace {

AbstractModelNode* itemOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<AbstractModelNode*>(index.internalPointer()) : nullptr;
}

} // namespace

AbstractNodeDelegate::AbstractNodeDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view)
{
    if (view) {
        view->setItemDelegate(this);
        view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
}

QTreeView* AbstractNodeDelegate::treeView() const
{
    return qobject_cast<QTreeView*>(m_view.data());
}

ChildDelegate::ChildDelegate(bool editable, QAbstractItemView* view)
    : AbstractNodeDelegate(view), m_editable(editable)
{
}

QSize ChildDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size(option.rect.width(), option.rect.height() + 20);
    const AbstractModelNode* item = itemOf(index);
    if (!item)
        return size;
    const AbstractModelNode::EditorSpace space = item->editorSpace();
    size.rheight() += space.extraHeight;
    if (space.valueColumnWidth > 0) {
        if (QTreeView* tree = treeView())
            tree->setColumnWidth(1, space.valueColumnWidth);
    }
    return size;
}

QWidget* ChildDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    AbstractModelNode* item = itemOf(index);
    if (!m_editable || !item)
        return nullptr;
    QWidget* editor = item->editor(index.column(), parent);
    if (editor)
        editor->setAutoFillBackground(true);
    return editor;
}

void ChildDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (AbstractModelNode* item = itemOf(index))
        item->setEditorData(editor, index);
}

void ChildDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    AbstractModelNode* item = itemOf(index);
    if (!item)
        return;
    QTreeView* tree = treeView();
    // The edit may delete or rebuild rows: the indexes are taken again
    // through persistent ones.
    const QPersistentModelIndex row = index.sibling(index.row(), 0);
    const QPersistentModelIndex parent = index.parent();
    if (tree && tree->isExpanded(row)) {
        tree->collapse(row);
        item->setModelData(editor, model, index);
        if (row.isValid())
            tree->expand(row);
    } else {
        item->setModelData(editor, model, index);
    }
    if (tree && parent.isValid() && tree->isExpanded(parent)) {
        tree->collapse(parent);
        tree->expand(parent);
    }
    if (m_view)
        m_view->viewport()->update();
}
