#pragma once

#include <QModelIndex>

#include <functional>

class RoDidiNode;

// How the window's trees find the node behind an index: an index of the
// information model (or of one of its variants) names its item's node; a
// registered reader replaces that, for trees over other models.
using IndexNodeReader = std::function<RoDidiNode*(const QModelIndex& index)>;

void setIndexNodeReader(IndexNodeReader reader);

// Null for an invalid index, one without a node, or a node that is gone.
RoDidiNode* nodeOfIndex(const QModelIndex& index);
