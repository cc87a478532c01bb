/*
 * Walks the folders once, recursively, and serves the result as a one-column tree model. The
 * constructor fills the root through populate(), which collects the folders already entered and
 * lets scanFolder() hang the children below. A valid index carries a pointer to its item; the
 * invalid index stands for the root, which is itself not shown. Items remember their row, so
 * parent() needs no search.
 */
#include "wizards/wizardfoldermodel.h"

#include "project/templatepath.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSet>

namespace {

// Reads the folder and, below `item` (null inside a version folder), adds a
// child for every subfolder that holds sets; answers whether the folder holds
// sets itself or further down. One pass serves both questions, so the tree
// costs one listing per folder however deep it is.
bool scanFolder(const QString& path, const QString& canonicalPath, WizardFolderItem* item, QSet<QString>& entered)
{
    // Set even when nothing is found, so that canFetchMore() does not offer the folder again.
    if (item)
        item->populated = true;
    // Children are appended in the order of this listing, so its sorting by name, ignoring case,
    // becomes the row order.
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    bool holdsSets = false;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (!entry.isDir()) {
            if (name.endsWith(QLatin1String(".vo2set"), Qt::CaseInsensitive))
                holdsSets = true;
            // Only a file counts as a set; a folder whose name ends in ".vo2set" is walked like
            // any other.
            continue;
        }
        // Only a link can lead to a folder entered before; any other
        // folder's canonical path follows from its parent's.
        const QString canonical =
            entry.isSymLink() ? entry.canonicalFilePath() : QDir(canonicalPath).filePath(name);
        // The canonical path is empty for a link without a target. A folder with two ways in is
        // entered only where the walk meets it first and adds nothing at the second place.
        if (canonical.isEmpty() || entered.contains(canonical))
            continue;
        entered.insert(canonical);
        const QString childPath = path + QLatin1Char('/') + name;
        if (!item || isTemplateVersionFolder(name)) {
            // Without an item nothing below is added to the tree, but the sets found still count:
            // Plant/t1/a.vo2set keeps Plant, while t1 gets no item. The call stands left of the ||
            // so that it runs, and marks its folders as entered, even when sets were found before.
            holdsSets = scanFolder(childPath, canonical, nullptr, entered) || holdsSets;
            continue;
        }
        // The child must exist before its folder is scanned, since the recursion hangs the
        // grandchildren on it. If the scan finds no sets it has no children either, and it is
        // dropped.
        auto* child = new WizardFolderItem;
        child->parent = item;
        child->path = childPath;
        if (scanFolder(childPath, canonical, child, entered)) {
            // Numbered only once it is kept, so the row equals the position in the parent's list
            // without gaps; parent() and indexForPath() rely on that.
            child->row = int(item->children.size());
            item->children.append(child);
            holdsSets = true;
        } else {
            delete child;
        }
    }
    return holdsSets;
}

void populate(WizardFolderItem* item)
{
    // The folder and its ancestors count as entered from the start, so a link to one of them is
    // not followed.
    QSet<QString> entered;
    for (const WizardFolderItem* up = item; up; up = up->parent) {
        const QString canonical = QFileInfo(up->path).canonicalFilePath();
        if (!canonical.isEmpty())
            entered.insert(canonical);
    }
    const QString canonical = QFileInfo(item->path).canonicalFilePath();
    // The walk lists folders by the path as given and uses the canonical one only for comparing. A
    // root that does not exist leaves the tree empty.
    if (!canonical.isEmpty())
        scanFolder(item->path, canonical, item, entered);
}

} // namespace

WizardFolderItem::~WizardFolderItem()
{
    // Each child deletes its own children in turn, so deleting the root frees the whole tree.
    qDeleteAll(children);
}

QString WizardFolderItem::name() const
{
    return path.split(QLatin1Char('/')).last();
}

WizardFolderModel::WizardFolderModel(const QString& rootPath, QObject* parent)
    : QAbstractItemModel(parent), m_root(new WizardFolderItem)
{
    m_root->path = rootPath;
    populate(m_root);
}

WizardFolderModel::~WizardFolderModel()
{
    delete m_root;
}

WizardFolderItem* WizardFolderModel::itemFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<WizardFolderItem*>(index.internalPointer()) : m_root;
}

QModelIndex WizardFolderModel::indexForPath(const QString& path) const
{
    const QString root = QDir::fromNativeSeparators(m_root->path);
    QString rest = QDir::fromNativeSeparators(path);
    if (!rest.startsWith(root))
        return QModelIndex();
    rest.remove(0, root.size());
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    QModelIndex current;
    const WizardFolderItem* item = m_root;
    // With the root "/sets", the path "/sets/Plant/t1/a.vo2set" gives the parts Plant, t1 and
    // a.vo2set. Plant matches, t1 has no item, and the walk stops with the index of Plant. The
    // root's own path matches no child and gives the invalid index.
    for (const QString& part : rest.split(QLatin1Char('/'))) {
        if (item->children.isEmpty())
            break;
        const WizardFolderItem* match = nullptr;
        for (const WizardFolderItem* child : item->children) {
            if (child->name() == part) {
                match = child;
                break;
            }
        }
        if (!match)
            break;
        // The index found so far is the parent of the next one, so it must be used before item
        // moves down.
        current = index(match->row, 0, current);
        item = match;
    }
    return current;
}

QModelIndex WizardFolderModel::index(int row, int column, const QModelIndex& parent) const
{
    const WizardFolderItem* item = itemFromIndex(parent);
    if (column != 0 || row < 0 || row >= item->children.size())
        return QModelIndex();
    return createIndex(row, 0, item->children.at(row));
}

QModelIndex WizardFolderModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    const WizardFolderItem* up = itemFromIndex(index)->parent;
    // Top-level folders answer an invalid parent, because the root has no index of its own.
    if (!up || up == m_root)
        return QModelIndex();
    return createIndex(up->row, 0, const_cast<WizardFolderItem*>(up));
}

int WizardFolderModel::rowCount(const QModelIndex& parent) const
{
    return int(itemFromIndex(parent)->children.size());
}

int WizardFolderModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool WizardFolderModel::hasChildren(const QModelIndex& parent) const
{
    return !itemFromIndex(parent)->children.isEmpty();
}

QVariant WizardFolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    if (role == Qt::DisplayRole)
        return itemFromIndex(index)->name();
    if (role == Qt::DecorationRole)
        return QIcon(QStringLiteral(":/icons/treefolder.png"));
    return QVariant();
}

QVariant WizardFolderModel::headerData(int, Qt::Orientation, int role) const
{
    // The text for every role would be read as the header's size, font and
    // colours, and the view would draw no header at all.
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("Tempalte Sets")) : QVariant();
}

void WizardFolderModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Fetched before the reset, since indexes no longer hold after it; the item itself stays.
    WizardFolderItem* item = itemFromIndex(parent);
    beginResetModel();
    populate(item);
    endResetModel();
}

bool WizardFolderModel::canFetchMore(const QModelIndex& parent) const
{
    // The root, reached by an invalid index, is filled in the constructor and has nothing more to
    // fetch.
    return parent.isValid() && !itemFromIndex(parent)->populated;
}

Qt::ItemFlags WizardFolderModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
