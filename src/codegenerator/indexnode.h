#pragma once

#include <QModelIndex>

#include <functional>

class RoDidiNode;

// How the window's trees find the node behind an index of the information
// model: the item model registers its reader; without one no index has a
// node.
using IndexNodeReader = std::function<RoDidiNode*(const QModelIndex& index)>;

void setIndexNodeReader(IndexNodeReader reader);

// Null for an invalid index, one without a node, or a node that is gone.
RoDidiNode* nodeOfIndex(const QModelIndex& index);
