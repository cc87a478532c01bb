#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>

// One folder of the template-set tree, owning its child folders.
struct WizardFolderItem
{
    WizardFolderItem() = default;
    ~WizardFolderItem();
    WizardFolderItem(const WizardFolderItem&) = delete;
    WizardFolderItem& operator=(const WizardFolderItem&) = delete;

    // The last "/"-separated part of the path (empty for a path ending in "/").
    QString name() const;

    WizardFolderItem* parent = nullptr;
    QList<WizardFolderItem*> children;
    int row = 0;
    bool populated = false;
    // The root's path as given; below it, the parent's path, "/" and the name.
    QString path;
};

// The folders below a root that hold template sets (*.vo2set), themselves or
// further down; version folders (t1, t07) are left out with all below them.
// The whole tree is read at construction. Every folder is entered once, by
// its canonical path, so a link back up ends the walk.
class WizardFolderModel : public QAbstractItemModel
{
public:
    WizardFolderModel(const QString& rootPath, QObject* parent = nullptr);
    ~WizardFolderModel() override;

    // The deepest shown folder along the path; invalid when the path does not
    // begin with the root.
    QModelIndex indexForPath(const QString& path) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    WizardFolderItem* itemFromIndex(const QModelIndex& index) const;

private:
    WizardFolderItem* m_root;
};
