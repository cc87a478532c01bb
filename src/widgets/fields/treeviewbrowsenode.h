#pragma once

#include <QTreeView>

// The tree of the node pickers; it reports every selection change as one
// current index (an invalid one when nothing is selected any more).
class TreeViewBrowseNode : public QTreeView
{
    Q_OBJECT
public:
    explicit TreeViewBrowseNode(QWidget* parent = nullptr);

signals:
    void sigCurrentChanges(QModelIndex index);

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
};
