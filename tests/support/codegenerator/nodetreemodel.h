#pragma once

#include <QStandardItemModel>

class RoDidiNode;

// A tree of nodes for the window's trees, standing in for the item model of
// the address space: each row holds a node's NodeId and shows its display
// name. Installing it makes the window read the nodes of its indexes.
class NodeTreeModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit NodeTreeModel(QObject* parent = nullptr);

    // Appends a row for the node below the parent row (top level when the
    // parent is invalid).
    QModelIndex add(RoDidiNode* node, const QModelIndex& parent = QModelIndex());
    // Appends the node's hierarchical children below its row, depth first,
    // each node once.
    void addBelow(const QModelIndex& index, int depth);
    // The first row (depth first) that shows the node.
    QModelIndex indexOf(RoDidiNode* node) const;
    // Rows the window must treat as disabled (encoding objects, dictionaries).
    void setEnabled(const QModelIndex& index, bool enabled);

    // The reader that finds an index's node through this model.
    static void installReader();
};
