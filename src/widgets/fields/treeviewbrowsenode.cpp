/*
 * Lets QTreeView handle the selection change first, then emits the first newly selected index, or
 * an invalid one if there is none.
 */
#include "widgets/fields/treeviewbrowsenode.h"

TreeViewBrowseNode::TreeViewBrowseNode(QWidget* parent)
    : QTreeView(parent)
{
}

void TreeViewBrowseNode::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    const QModelIndexList indexes = selected.indexes();
    emit sigCurrentChanges(indexes.isEmpty() ? QModelIndex() : indexes.first());
}
