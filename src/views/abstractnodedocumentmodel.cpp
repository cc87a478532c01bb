/*
 * Maps a tree of AbstractModelNode rows onto Qt's item model interface, each valid index carrying
 * its node as the internal pointer. itemFromIndex leads from an index to its node, and indexOfItem
 * leads back by asking the node for its own row. Insertions, removals and moves run between Qt's
 * begin and end calls, so that attached views and persistent indexes follow the change.
 */
#include "views/abstractnodedocumentmodel.h"

#include "views/abstractmodelnode.h"

AbstractNodeDocumentModel::AbstractNodeDocumentModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(new AbstractModelNode)
{
}

AbstractNodeDocumentModel::~AbstractNodeDocumentModel()
{
    delete m_root;
}

AbstractModelNode* AbstractNodeDocumentModel::itemFromIndex(const QModelIndex& index) const
{
    // The model is compared before the cast because the internal pointer of another model's index,
    // such as a proxy's, need not be a node.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<AbstractModelNode*>(index.internalPointer());
}

QModelIndex AbstractNodeDocumentModel::indexOfItem(const AbstractModelNode* node, int column) const
{
    if (!node)
        return QModelIndex();
    // The root's row is fixed at 0 without asking the node, to match the index that index() gives
    // for the top-level row.
    if (node == m_root)
        return createIndex(0, column, m_root);
    return createIndex(node->row(), column, const_cast<AbstractModelNode*>(node));
}

QModelIndex AbstractNodeDocumentModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0)
        return QModelIndex();
    if (!parent.isValid()) {
        // The one top-level row: the root.
        if (row != 0)
            return QModelIndex();
        return createIndex(row, column, m_root);
    }
    // Children hang below the first column only.
    const AbstractModelNode* item = parent.column() == 0 ? itemFromIndex(parent) : nullptr;
    if (!item)
        return QModelIndex();
    AbstractModelNode* child = item->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex AbstractNodeDocumentModel::parent(const QModelIndex& index) const
{
    const AbstractModelNode* item = itemFromIndex(index);
    if (!item || item == m_root)
        return QModelIndex();
    AbstractModelNode* parentItem = item->parentNode();
    if (!parentItem)
        return QModelIndex();
    // Column 0 by default, where index() and rowCount() look for children; for a child of the root
    // the result equals rootIndex().
    return indexOfItem(parentItem);
}

int AbstractNodeDocumentModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    // Children hang below the first column only.
    if (parent.column() > 0)
        return 0;
    const AbstractModelNode* item = itemFromIndex(parent);
    return item ? item->childCount() : 0;
}

bool AbstractNodeDocumentModel::hasChildren(const QModelIndex& parent) const
{
    // The invalid parent has the root row, as rowCount says.
    if (!parent.isValid())
        return true;
    if (parent.column() > 0)
        return false;
    const AbstractModelNode* item = itemFromIndex(parent);
    return item && item->childCount() > 0;
}

bool AbstractNodeDocumentModel::setData(const QModelIndex&, const QVariant&, int)
{
    return false;
}

Qt::ItemFlags AbstractNodeDocumentModel::flags(const QModelIndex& index) const
{
    const AbstractModelNode* item = itemFromIndex(index);
    return item ? item->flags(index) : Qt::ItemFlags();
}

void AbstractNodeDocumentModel::setModified(bool modified)
{
    m_modified = modified;
}

void AbstractNodeDocumentModel::rowActivated(const QModelIndex&) {}

void AbstractNodeDocumentModel::initialiseRowFromPrevious(const QModelIndex&) {}

void AbstractNodeDocumentModel::rowRemoved(AbstractModelNode*) {}

void AbstractNodeDocumentModel::insertNode(AbstractModelNode* node, const QModelIndex& parent, int row)
{
    AbstractModelNode* item = itemFromIndex(parent);
    // An invalid parent does not stand for the root here: such a call needs rootIndex() or
    // insertRootChild. The node is not taken in that case and stays with the caller.
    if (!item || !node)
        return;
    // A parent index in a later column is swapped for the column 0 index of the same row, since
    // the rows must be announced under the index that has the children.
    const QModelIndex at = parent.column() == 0 ? parent : indexOfItem(item);
    // With 3 children, rows 0 to 3 are kept, and -1 or 4 becomes 3, which appends.
    if (row < 0 || row > item->childCount())
        row = item->childCount();
    beginInsertRows(at, row, row);
    item->insertChild(row, node);
    endInsertRows();
    m_modified = true;
}

void AbstractNodeDocumentModel::insertRootChild(AbstractModelNode* node, int row)
{
    if (!node)
        return;
    const int count = m_root->childCount();
    if (row < 0)
        row += count;
    // With 4 children, -1 has become 3 and lands before the last row, while 9 is cut to 4 and
    // appends. With no children, -1 stays -1 above and is raised to 0 here.
    row = qBound(0, row, count);
    beginInsertRows(rootIndex(), row, row);
    m_root->insertChild(row, node);
    endInsertRows();
    m_modified = true;
}

void AbstractNodeDocumentModel::removeNode(const QModelIndex& index)
{
    AbstractModelNode* item = itemFromIndex(index);
    if (!item || item == m_root)
        return;
    AbstractModelNode* parentItem = item->parentNode();
    if (!parentItem)
        return;
    // Parent index and row are read while the tree still holds the item; after removeChild its
    // position is gone.
    const QModelIndex parentIndex = indexOfItem(parentItem);
    const int row = item->row();
    if (row < 0)
        return;
    beginRemoveRows(parentIndex, row, row);
    parentItem->removeChild(item);
    endRemoveRows();
    // The item is out of the tree but still alive here, so an override of rowRemoved can read it;
    // the delete has to come after this call.
    rowRemoved(item);
    delete item;
    m_modified = true;
}

QList<AbstractModelNode*> AbstractNodeDocumentModel::childNodes() const
{
    return m_root->children();
}

AbstractModelNode* AbstractNodeDocumentModel::childAt(int r) const
{
    return m_root->child(r);
}

int AbstractNodeDocumentModel::childCount() const
{
    return m_root->childCount();
}

bool AbstractNodeDocumentModel::moveRootChildUp(int r)
{
    if (r <= 0 || r >= m_root->childCount())
        return false;
    const QModelIndex parent = rootIndex();
    // Qt wants the row that the moved one lands in front of: with r = 3, row 3 goes before row 2.
    // The range check above keeps r - 1 from going negative.
    beginMoveRows(parent, r, r, parent, r - 1);
    m_root->swapChildren(r, r - 1);
    endMoveRows();
    return true;
}
