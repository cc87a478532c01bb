/*
 * Presents a node and its tree children as a one-column item model whose indexes carry pointers to
 * UaInformationModelNode items. The top item's children are fetched when the model is made or
 * rebuilt, those further down when fetchMore asks. After a change, updateNode finds the rows
 * concerned, announces them and passes a list to refreshItems, which brings the fetched rows in
 * line by single insertions and removals, so views can keep their state. A new namespace filter
 * instead resets the whole model. Icons are cached per item and per node id, and a changed picture
 * must leave both caches.
 */
#include "views/uainformationmodel.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dastructure.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "views/nodeicons.h"
#include "views/uainformationmodelnode.h"
#include "views/uainformationmodelnodefilter.h"

#include <QCoreApplication>
#include <QFont>
#include <QPersistentModelIndex>
#include <QSet>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// True for nodes that flags() leaves selectable but not enabled: type system objects, data type
// descriptions, and properties whose model parent is a data type dictionary. A property with no
// parent is treated as an ordinary one.
bool isSelectableOnly(RoDidiNode* node)
{
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        return node->typeDefinitionId() == ns0(StandardNodeIds::DataTypeSystemType);
    case RoDidiNode::Variable: {
        const UaNodeId typeId = node->typeDefinitionId();
        if (typeId == ns0(StandardNodeIds::DataTypeDescriptionType))
            return true;
        if (typeId != ns0(StandardNodeIds::PropertyType))
            return false;
        RoDidiNode* owner = node->modelParent().data();
        return owner && owner->typeDefinitionId() == ns0(StandardNodeIds::DataTypeDictionaryType);
    }
    default:
        return false;
    }
}

// Fetched items below the given ones, depth first in row order, each visited
// before its children. Field entries are not entered: they only hold fields.
template <class Visit>
void walkCreatedItems(const QList<UaInformationModelNode*>& start, Visit visit)
{
    // Children are pushed in reverse so that the first row comes off the stack first. The stack
    // holds plain pointers to rows still waiting, so the visit must not delete items. When it
    // returns false, the rows below that item are passed over.
    QList<UaInformationModelNode*> stack;
    stack.reserve(start.size());
    for (auto it = start.crbegin(); it != start.crend(); ++it)
        stack.append(*it);
    while (!stack.isEmpty()) {
        UaInformationModelNode* item = stack.takeLast();
        if (!visit(item) || !item->isFetched() || item->isFieldEntry())
            continue;
        const QList<UaInformationModelNode*>& children = item->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(*it);
    }
}

} // namespace

struct UaInformationModel::RefreshPass
{
    // An unfetched item was passed: views must ask again whether it has
    // children, which the layout signals make them do.
    bool layoutTouched = false;
};

UaInformationModel::UaInformationModel(RoDidiNode* root, QObject* parent) : QAbstractItemModel(parent)
{
    m_rootItem = new UaInformationModelNode(root, nullptr);
    m_rootItem->fetchChildren();
}

UaInformationModel::~UaInformationModel()
{
    delete m_rootItem;
}

void UaInformationModel::setRootItem(UaInformationModelNode* item)
{
    if (item == m_rootItem)
        return;
    delete m_rootItem;
    m_rootItem = item;
    // The other methods use m_rootItem without a check, so null is replaced by an item without a
    // node.
    if (!m_rootItem)
        m_rootItem = new UaInformationModelNode(static_cast<RoDidiNode*>(nullptr), nullptr);
}

UaInformationModelNode* UaInformationModel::itemFromIndex(const QModelIndex& index) const
{
    // The pointer in an index means something to its own model alone, so an index of another model
    // is refused before the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<UaInformationModelNode*>(index.internalPointer());
}

RoDidiNode* UaInformationModel::nodeOf(const QModelIndex& index) const
{
    UaInformationModelNode* item = itemFromIndex(index);
    return item ? item->node().data() : nullptr;
}

QModelIndex UaInformationModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    const UaInformationModelNode* item = parent.isValid() ? itemFromIndex(parent) : m_rootItem;
    if (!item || row >= item->children().size())
        return QModelIndex();
    return createIndex(row, 0, item->children().at(row));
}

QModelIndex UaInformationModel::parent(const QModelIndex& index) const
{
    const UaInformationModelNode* item = itemFromIndex(index);
    if (!item)
        return QModelIndex();
    UaInformationModelNode* parentItem = item->parentItem();
    // Top-level rows answer with the invalid index, because the top item is not a row that views
    // can see.
    if (!parentItem || parentItem == m_rootItem || !parentItem->parentItem())
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int UaInformationModel::rowCount(const QModelIndex& parent) const
{
    const UaInformationModelNode* item = parent.isValid() ? itemFromIndex(parent) : m_rootItem;
    return item ? int(item->children().size()) : 0;
}

int UaInformationModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool UaInformationModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    const UaInformationModelNode* item = itemFromIndex(parent);
    // An index that gives no item answers true, as the invisible root does.
    return item ? item->hasChildren() : true;
}

// Looks in the item first, then in the icons kept per node id, and decodes last. The item keeps
// the final choice, class icon included, so a change of picture shows up only after
// forgetDecoration. The caller must pass an item whose node still exists, as data() does.
QIcon UaInformationModel::decorationOf(const UaInformationModelNode* item) const
{
    if (item->hasCachedDecoration())
        return item->cachedDecoration();
    RoDidiNode* node = item->node().data();
    QIcon icon;
    if (RoDidiNode* property = NodeIcons::iconProperty(node)) {
        auto known = m_customIcons.constFind(node->nodeId());
        // A null icon is stored as well, so a picture that cannot be decoded is not tried again
        // for each row of the node.
        if (known == m_customIcons.cend())
            known = m_customIcons.insert(node->nodeId(), NodeIcons::decodePropertyImage(property));
        icon = known.value();
    }
    if (icon.isNull())
        icon = NodeIcons::classIcon(node);
    item->cacheDecoration(icon);
    return icon;
}

QVariant UaInformationModel::data(const QModelIndex& index, int role) const
{
    const UaInformationModelNode* item = itemFromIndex(index);
    if (!item)
        return QVariant();
    RoDidiNode* node = item->node().data();
    // Without a node the row is a field entry or its node is gone; both are drawn from the item's
    // own label.
    if (!node) {
        switch (role) {
        case Qt::DisplayRole:
            return item->label();
        case Qt::DecorationRole:
            return NodeIcons::fieldIcon();
        case Qt::FontRole:
            if (item->isFieldOptional()) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            return QVariant();
        default:
            return QVariant();
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        return node->displayName().text();
    case Qt::ToolTipRole:
        return node->description().text();
    case Qt::DecorationRole:
        return decorationOf(item);
    default:
        return QVariant();
    }
}

QVariant UaInformationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QCoreApplication::translate("UaInformationModel", "Displayname");
    return QVariant();
}

bool UaInformationModel::removeRows(int row, int count, const QModelIndex& parent)
{
    UaInformationModelNode* item = parent.isValid() ? itemFromIndex(parent) : m_rootItem;
    if (!item || row < 0 || count <= 0 || row + count > item->children().size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Taken from the last row up, so the rows still to go keep their numbers: for row 2 and count
    // 3 the order is 4, 3, 2.
    for (int r = row + count - 1; r >= row; --r)
        delete item->takeChildAt(r);
    endRemoveRows();
    return true;
}

void UaInformationModel::fetchMore(const QModelIndex& parent)
{
    // The invalid index gives no item, so the top item is not fetched here; the constructor and
    // rebuild() do that.
    UaInformationModelNode* item = itemFromIndex(parent);
    if (item && !item->isFetched())
        item->fetchChildren();
}

bool UaInformationModel::canFetchMore(const QModelIndex& parent) const
{
    const UaInformationModelNode* item = itemFromIndex(parent);
    return item && !item->isFetched();
}

Qt::ItemFlags UaInformationModel::flags(const QModelIndex& index) const
{
    const UaInformationModelNode* item = itemFromIndex(index);
    if (!item)
        return Qt::NoItemFlags;
    RoDidiNode* node = item->node().data();
    if (!node || isSelectableOnly(node))
        return Qt::ItemIsSelectable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void UaInformationModel::forgetCachedAnswers()
{
    m_customIcons.clear();
    if (m_filterState)
        m_filterState->shownAnswers.clear();
}

void UaInformationModel::rebuild()
{
    beginResetModel();
    // The node is read before its item is deleted, since the new top item is built on the same
    // node.
    RoDidiNode* root = m_rootItem ? m_rootItem->node().data() : nullptr;
    delete m_rootItem;
    m_rootItem = nullptr;
    forgetCachedAnswers();
    // Stays empty when no filter is on, which is why its users test it before clearing the
    // answers.
    m_filterState.reset();
    if (m_namespaceFilter) {
        auto* filterRoot = new UaInformationModelNodeFilter(m_shownNamespaces, root, nullptr);
        m_filterState = filterRoot->filterState();
        m_rootItem = filterRoot;
    } else {
        m_rootItem = new UaInformationModelNode(root, nullptr);
    }
    m_rootItem->fetchChildren();
    endResetModel();
}

void UaInformationModel::setNamespaceFilter(bool filterOn, const QList<quint16>& shownNamespaces)
{
    // The lists are compared in order, so {1, 2} and {2, 1} count as different and rebuild the
    // model.
    if (filterOn == m_namespaceFilter && shownNamespaces == m_shownNamespaces)
        return;
    m_namespaceFilter = filterOn;
    m_shownNamespaces = shownNamespaces;
    rebuild();
}

QList<UaNodeId> UaInformationModel::subtypeIds(const UaNodeId& typeId, bool includeSelf)
{
    return RoDidiNode::subtypeIds(typeId, includeSelf);
}

QModelIndex UaInformationModel::indexFromItem(UaInformationModelNode* item) const
{
    if (!item)
        return QModelIndex();
    // The top item gets an index of its own here, although views know it as the invalid index.
    // Code that needs a parent for row changes has to use parentIndexOf instead.
    if (!item->parentItem())
        return createIndex(0, 0, item);
    QList<int> rows;
    // Rows are gathered from the item upwards and then walked from the top: the second child of
    // the first top-level row gathers 1, 0 and is resolved as 0, then 1. An item its parent does
    // not list has a negative row and gives the invalid index.
    for (UaInformationModelNode* current = item; current->parentItem(); current = current->parentItem()) {
        const int row = current->row();
        if (row < 0)
            return QModelIndex();
        rows.append(row);
    }
    QModelIndex current;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        current = index(*it, 0, current);
    return current;
}

QModelIndex UaInformationModel::parentIndexOf(UaInformationModelNode* item) const
{
    // Rows below the invisible top item have the invalid index as parent.
    if (item == m_rootItem || !item->parentItem())
        return QModelIndex();
    return indexFromItem(item);
}

// The walk starts below the top item, so callers that want the top item test it themselves. A node
// can be shown in several places and then gives several items.
void UaInformationModel::collectMatches(const UaNodeId& id, QList<UaInformationModelNode*>& result) const
{
    walkCreatedItems(m_rootItem->children(), [&](UaInformationModelNode* item) {
        const RoDidiNode* node = item->node().data();
        if (node && node->nodeId() == id)
            result.append(item);
        return true;
    });
}

// Finds the structures that hold the type in a field, directly or through other structures. If A
// has a field of type B and B has one of type C, a call for C first adds B, then takes B from the
// work list and adds A. Unfetched parts of the tree are not searched, as there are no rows to
// update there.
void UaInformationModel::collectContainingStructures(const UaNodeId& id,
                                                     QList<UaInformationModelNode*>& result) const
{
    // The structured rows below Structure with the field types of each, read
    // once; the passes below go over this list instead of the tree.
    struct Holder
    {
        UaInformationModelNode* item;
        UaNodeId nodeId;
        QSet<UaNodeId> fieldTypes;
    };
    QList<UaInformationModelNode*> structureItems;
    const UaNodeId structure = ns0(StandardNodeIds::Structure);
    if (m_rootItem->node() && m_rootItem->node()->nodeId() == structure)
        structureItems.append(m_rootItem);
    collectMatches(structure, structureItems);
    QList<Holder> holders;
    for (UaInformationModelNode* structureItem : std::as_const(structureItems)) {
        if (!structureItem->isFetched())
            continue;
        walkCreatedItems(structureItem->children(), [&](UaInformationModelNode* item) {
            RoDidiNode* node = item->node().data();
            // Field entries and rows of gone nodes end the walk here, since they have no data type
            // to read.
            if (!node)
                return false;
            if (const UaDataType* type = asDataType(node)) {
                const auto* definition = dynamic_cast<const DaStructure*>(type->definition());
                if (type->isStructure() && definition) {
                    Holder holder{item, node->nodeId(), {}};
                    for (int i = 0; i < definition->childCount(); ++i)
                        holder.fieldTypes.insert(definition->child(i)->dataTypeId());
                    holders.append(holder);
                }
            }
            return true;
        });
    }
    QList<UaNodeId> work;
    QSet<UaNodeId> listed;
    for (const Holder& holder : std::as_const(holders)) {
        if (!holder.fieldTypes.contains(id))
            continue;
        result.append(holder.item);
        // Each type enters the work list once and the starting type not at all, so structures that
        // contain each other still come to an end. The result is not filtered this way: a row with
        // fields of both B and C is added twice.
        if (holder.nodeId != id && !listed.contains(holder.nodeId)) {
            listed.insert(holder.nodeId);
            work.append(holder.nodeId);
        }
    }
    // The list grows while it is walked, so the size is read again on each round.
    for (qsizetype k = 0; k < work.size(); ++k) {
        const UaNodeId fieldType = work.at(k);
        for (const Holder& holder : std::as_const(holders)) {
            if (!holder.fieldTypes.contains(fieldType))
                continue;
            result.append(holder.item);
            if (holder.nodeId != id && !listed.contains(holder.nodeId)) {
                listed.insert(holder.nodeId);
                work.append(holder.nodeId);
                tracePrintLine(QStringLiteral("Found node %1").arg(holder.item->node()->browseName().name()), 3);
            }
        }
    }
}

QList<UaInformationModelNode*> UaInformationModel::findItems(const UaNodeId& id) const
{
    QList<UaInformationModelNode*> result;
    if (m_rootItem->node() && m_rootItem->node()->nodeId() == id)
        result.append(m_rootItem);
    collectMatches(id, result);
    const UaNodeId structure = ns0(StandardNodeIds::Structure);
    // Only structured types other than option sets are looked for inside other structures.
    // Structure itself is left out, as it is the root that the search starts from.
    if (id != structure) {
        const UaDataType* type = asDataType(findNode(id));
        if (type && !type->isOptionSet() && type->derivesFrom(structure))
            collectContainingStructures(id, result);
    }
    return result;
}

// Returns the parents, not the gone rows: refreshing a parent drops its children that have no
// node. Field entries have no node either and must not be taken for gone ones.
QList<UaInformationModelNode*> UaInformationModel::itemsOfGoneNodes() const
{
    QList<UaInformationModelNode*> parents;
    QSet<UaInformationModelNode*> listed;
    auto isGone = [](const UaInformationModelNode* item) { return !item->isFieldEntry() && !item->node(); };
    walkCreatedItems(m_rootItem->children(), [&](UaInformationModelNode* item) {
        if (!isGone(item))
            return true;
        // A gone row below a gone row goes with it.
        UaInformationModelNode* parent = item->parentItem();
        if (parent && !(parent != m_rootItem && isGone(parent)) && !listed.contains(parent)) {
            listed.insert(parent);
            parents.append(parent);
        }
        return false;
    });
    return parents;
}

// Brings the rows in line after the node was added, changed, moved or removed. The cached filter
// answers and the picture go first, because the searches and refreshes below would otherwise work
// with old results. An id that is no longer found leads to removal of the rows whose nodes are
// gone.
void UaInformationModel::updateNode(const UaNodeId& id)
{
    if (m_filterState)
        m_filterState->shownAnswers.clear();
    m_customIcons.remove(id);
    RoDidiNode* node = findNode(id);
    if (!node) {
        refreshItems(itemsOfGoneNodes());
        return;
    }
    const QList<UaInformationModelNode*> shown = findItems(id);
    QList<UaNodeId> parentIds;
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& entry : references) {
        const UaReference* reference = entry.data();
        // Gathers the sources of the references that place this node in the tree, which are the
        // nodes it should now be shown under.
        if (reference && reference->storedTarget() == node && UaInformationModelNode::isTreeChildReference(reference))
            parentIds.append(reference->sourceId());
    }

    // A changed "Icon" property changes how its owners are drawn.
    static const UaQualifiedName iconName(QStringLiteral("Icon"), 0);
    if (node->browseName() == iconName) {
        for (const UaNodeId& parentId : std::as_const(parentIds)) {
            m_customIcons.remove(parentId);
            for (UaInformationModelNode* owner : findItems(parentId)) {
                // Both caches must be emptied before dataChanged, since a view may ask for the
                // icon again while the signal is handled.
                owner->forgetDecoration();
                const QModelIndex at = indexFromItem(owner);
                if (owner->parentItem() && at.isValid())
                    emit dataChanged(at, at, {Qt::DecorationRole});
            }
        }
    }

    QList<UaInformationModelNode*> refresh;
    // The node has no row yet, so the rows of its parents are refreshed, which inserts it where
    // they are fetched.
    if (shown.isEmpty()) {
        for (const UaNodeId& parentId : std::as_const(parentIds))
            refresh += findItems(parentId);
    }
    for (UaInformationModelNode* item : shown) {
        item->forgetDecoration();
        UaInformationModelNode* parentItem = item->parentItem();
        if (!parentItem) {
            // The top item: its own children are what may have changed.
            refresh.append(item);
            continue;
        }
        const RoDidiNode* parentNode = parentItem->node().data();
        const UaNodeId parentNodeId = parentNode ? parentNode->nodeId() : UaNodeId();
        // The row is still under one of its parents, so refreshing its own children is enough.
        if (parentNode && parentIds.contains(parentNodeId)) {
            refresh.append(item);
            continue;
        }
        // The row is not under a parent found above: refreshing the old parent removes it if it no
        // longer belongs there, and refreshing the others lets it appear. A structure that merely
        // contains the type can also come here, and is then reached through its parent.
        refresh.append(parentItem);
        for (const UaNodeId& parentId : std::as_const(parentIds)) {
            if (!parentNode || parentId != parentNodeId)
                refresh += findItems(parentId);
        }
    }
    // Announced before the refresh, because the refresh may delete items that this list still
    // points to.
    for (UaInformationModelNode* item : shown) {
        if (item->parentItem()) {
            const QModelIndex at = indexFromItem(item);
            if (at.isValid())
                emit dataChanged(at, at);
        }
    }
    refreshItems(refresh);
}

void UaInformationModel::refreshItem(UaInformationModelNode* item)
{
    if (item)
        refreshItems({item});
}

void UaInformationModel::refreshItems(const QList<UaInformationModelNode*>& items)
{
    // A refresh can remove rows that a later entry names: those are followed
    // through persistent indexes and skipped once gone.
    struct Entry
    {
        bool isRoot;
        QPersistentModelIndex index;
    };
    QList<Entry> entries;
    entries.reserve(items.size());
    for (UaInformationModelNode* item : items) {
        // The top item is flagged instead of indexed, as its index is not one that row changes
        // keep up to date.
        if (item == m_rootItem)
            entries.append(Entry{true, QPersistentModelIndex()});
        else
            entries.append(Entry{false, QPersistentModelIndex(indexFromItem(item))});
    }
    RefreshPass pass;
    for (const Entry& entry : std::as_const(entries)) {
        UaInformationModelNode* item = entry.isRoot ? m_rootItem : nullptr;
        if (!entry.isRoot) {
            // The row was removed by an earlier entry and its item deleted, so the item is reached
            // through the index and not through the list passed in.
            if (!entry.index.isValid())
                continue;
            item = static_cast<UaInformationModelNode*>(entry.index.internalPointer());
        }
        // Cached icons are dropped for the named items; rows reached further down keep theirs.
        item->forgetDecoration();
        if (const RoDidiNode* node = item->node().data())
            m_customIcons.remove(node->nodeId());
        refreshOne(item, pass);
    }
    // Sent once after the whole pass, however many unfetched items were met.
    if (pass.layoutTouched) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
}

// Compares the children of each fetched item with the targets of its node's references: missing
// rows are inserted, unwanted ones removed, then the field entries are made anew. Work goes down
// through the rows that remain. An item goes on the stack only after its parent's rows are
// settled, so no waiting pointer is deleted by a later step.
void UaInformationModel::refreshOne(UaInformationModelNode* start, RefreshPass& pass)
{
    QList<UaInformationModelNode*> stack{start};
    while (!stack.isEmpty()) {
        UaInformationModelNode* item = stack.takeLast();
        if (!item->isFetched()) {
            pass.layoutTouched = true;
            continue;
        }
        // Stays valid through the steps below, as they change the rows under this item and not its
        // own position.
        const QModelIndex parentIndex = parentIndexOf(item);
        RoDidiNode* node = item->node().data();

        // A filtered row keeps to its filter: hidden children neither come
        // in nor stay.
        auto* filterItem = dynamic_cast<UaInformationModelNodeFilter*>(item);
        QList<RoDidiNode*> targets;
        if (node) {
            const QList<QPointer<UaReference>> forward = UaInformationModelNode::forwardCandidates(node);
            for (const QPointer<UaReference>& entry : forward) {
                RoDidiNode* target = UaInformationModelNode::treeChildTarget(entry.data(), node);
                if (target && (!filterItem || filterItem->isShown(target) || filterItem->showsUnfiltered(target)))
                    targets.append(target);
            }
        }
        QSet<const RoDidiNode*> present;
        for (const UaInformationModelNode* child : item->children()) {
            if (const RoDidiNode* childNode = child->node().data())
                present.insert(childNode);
        }
        for (RoDidiNode* target : std::as_const(targets)) {
            // Targets are added to the set as they are inserted, so two references to the same
            // node give one row.
            if (present.contains(target))
                continue;
            const QString name = target->displayName().text();
            int position = int(item->children().size());
            const QList<UaInformationModelNode*>& children = item->children();
            for (int i = 0; i < children.size(); ++i) {
                const RoDidiNode* childNode = children.at(i)->node().data();
                // The new row goes before the first name that sorts after it, ignoring case:
                // "beta" between "Alpha" and "Gamma" gets position 1. With no such name it goes to
                // the end. Field entries have no node and are passed over, and existing rows are
                // not sorted again.
                if (childNode && childNode->displayName().text().compare(name, Qt::CaseInsensitive) > 0) {
                    position = i;
                    break;
                }
            }
            UaInformationModelNode* added =
                filterItem ? filterItem->makeChildItem(target) : new UaInformationModelNode(target, item);
            beginInsertRows(parentIndex, position, position);
            item->insertChild(position, added);
            endInsertRows();
            present.insert(target);
        }

        const QSet<const RoDidiNode*> wanted(targets.cbegin(), targets.cend());
        // Goes from the last row up so that a removal does not shift the rows still to be checked.
        // Field entries and gone nodes have no node pointer and are removed here too; if the
        // item's own node is gone, no target is wanted and its rows are all dropped.
        for (int i = int(item->children().size()) - 1; i >= 0; --i) {
            const RoDidiNode* childNode = item->children().at(i)->node().data();
            if (childNode && wanted.contains(childNode))
                continue;
            beginRemoveRows(parentIndex, i, i);
            UaInformationModelNode* gone = item->takeChildAt(i);
            endRemoveRows();
            // Deleted after endRemoveRows, so the item still exists while views handle the
            // removal.
            delete gone;
        }
        // A copy taken before the fields are inserted, so the loop at the end goes down into node
        // rows and not into field entries.
        const QList<UaInformationModelNode*> remaining = item->children();

        // The old field entries were removed above, so the current definition is written out from
        // row 0 and the fields stand ahead of the node rows. With three fields, the first node row
        // ends up at row 3.
        if (DaStructure* structure = UaInformationModelNode::shownStructure(node)) {
            for (int i = 0; i < structure->childCount(); ++i) {
                beginInsertRows(parentIndex, i, i);
                item->insertChild(i, new UaInformationModelNode(structure->child(i), item));
                endInsertRows();
            }
        }
        for (auto it = remaining.crbegin(); it != remaining.crend(); ++it)
            stack.append(*it);
    }
}
