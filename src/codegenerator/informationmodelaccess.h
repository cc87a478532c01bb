#pragma once

#include <QModelIndex>

#include <functional>

class QAbstractItemModel;
class QObject;
class RoDidiNode;

// How the window reaches the item model of the address space: the model is
// made by a registered factory, and the trees find the node behind an index
// through a registered reader. Without them the tree stays empty and no
// index has a node.
using IndexNodeReader = std::function<RoDidiNode*(const QModelIndex& index)>;
using InformationModelFactory = std::function<QAbstractItemModel*(RoDidiNode* root, QObject* parent)>;

void setIndexNodeReader(IndexNodeReader reader);
// Null for an invalid index, one without a node, or a node that is gone.
RoDidiNode* nodeOfIndex(const QModelIndex& index);

void setInformationModelFactory(InformationModelFactory factory);
// The item model rooted at the node, or null.
QAbstractItemModel* createInformationModel(RoDidiNode* root, QObject* parent);
