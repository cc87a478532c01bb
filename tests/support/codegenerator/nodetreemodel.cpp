/*
 * Builds rows that keep a node's NodeId as text rather than a pointer, and finds the node again
 * through findNode when the installed reader is asked for an index. Rows are added singly or grown
 * from an existing row along the node's references.
 */
#include "nodetreemodel.h"

#include "codegenerator/informationmodelaccess.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

#include <QSet>

namespace {

const int NodeIdRole = Qt::UserRole + 17;

} // namespace

NodeTreeModel::NodeTreeModel(QObject* parent) : QStandardItemModel(parent) {}

QModelIndex NodeTreeModel::add(RoDidiNode* node, const QModelIndex& parent)
{
    auto* item = new QStandardItem(node->displayName().text());
    item->setData(node->nodeId().toString(), NodeIdRole);
    item->setEditable(false);
    QStandardItem* parentItem = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
    parentItem->appendRow(item);
    return item->index();
}

void NodeTreeModel::addBelow(const QModelIndex& index, int depth)
{
    if (depth <= 0)
        return;
    RoDidiNode* node = nodeOfIndex(index);
    if (!node)
        return;
    for (const QPointer<UaReference>& reference : node->references()) {
        // Incoming references are passed over; following them would list a node's parent as its
        // child.
        if (!reference || reference->sourceId() != node->nodeId() || !reference->isHierarchical())
            continue;
        RoDidiNode* child = reference->target();
        if (!child)
            continue;
        // The depth is also what ends the recursion when references form a loop; 1 adds direct
        // children only.
        addBelow(add(child, index), depth - 1);
    }
}

QModelIndex NodeTreeModel::indexOf(RoDidiNode* node) const
{
    const QModelIndexList found =
        match(index(0, 0), NodeIdRole, node->nodeId().toString(), 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

void NodeTreeModel::setEnabled(const QModelIndex& index, bool enabled)
{
    if (QStandardItem* item = itemFromIndex(index))
        item->setEnabled(enabled);
}

void NodeTreeModel::installReader()
{
    setIndexNodeReader([](const QModelIndex& index) -> RoDidiNode* {
        const QVariant id = index.data(NodeIdRole);
        // An index without a stored id, such as an invalid one, gives null.
        return id.isValid() ? findNode(UaNodeId::fromString(id.toString())) : nullptr;
    });
}
