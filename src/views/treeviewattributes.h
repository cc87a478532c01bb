#pragma once

#include <QMap>
#include <QTreeView>

class AttributesDelegate;

// The tree of the attribute panel. It remembers which kinds of rows the user
// opened, so that the next node shown opens the same top-level rows; long
// values are drawn wrapped by its delegate.
class TreeViewAttributes : public QTreeView
{
    Q_OBJECT
public:
    explicit TreeViewAttributes(QWidget* parent = nullptr);

    AttributesDelegate* delegate() const { return m_delegate; }
    // Row kind -> whether rows of the kind are opened; lives as long as the
    // view and is never saved.
    const QMap<int, bool>& expansionMemory() const { return m_expanded; }

public slots:
    // After the tree's own reset, a node's rows of every kind remembered as
    // open are opened again (top-level rows only; project contents never).
    void reset() override;
    virtual void sltExpand(const QModelIndex& index);
    virtual void sltCollapse(const QModelIndex& index);

private:
    void remember(const QModelIndex& index, bool expanded);

    AttributesDelegate* m_delegate;
    QMap<int, bool> m_expanded;
};
