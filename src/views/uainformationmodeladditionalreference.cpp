/*
 * Builds a whole family of nodes as a tree of tickable rows and keeps the ticks in step with one
 * reference type of the source node. The constructor creates every row up front and indexes it by
 * node; marking, clearing and ticking by node then go through that index, because one node can
 * have several rows. Ticks and locks live in the rows, while the references themselves are only
 * read. A change of type must clear with the old type before marking with the new one.
 */
#include "views/uainformationmodeladditionalreference.h"

#include "core/model/instancedeclarations.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"

#include <QSet>

UaInformationModelNodeAdditionalReference::UaInformationModelNodeAdditionalReference(RoDidiNode* node,
                                                                                     UaInformationModelNode* parentItem)
    : UaInformationModelNode(node, parentItem)
{
}

UaInformationModelNodeAdditionalReference::~UaInformationModelNodeAdditionalReference() = default;

// Creates one level of rows. A row whose node is gone returns before it is marked fetched.
void UaInformationModelNodeAdditionalReference::fetchChildren()
{
    RoDidiNode* own = node().data();
    if (!own)
        return;
    markFetched();
    // The path holds this row's node and those of its ancestors, which keeps the eager build
    // finite: with A above B and B above A, the row of B skips A. Only the path counts, so a node
    // reachable through two branches still gets a row in each.
    VisitedNodes onPath;
    for (const UaInformationModelNode* item = this; item; item = item->parentItem()) {
        if (const RoDidiNode* shown = item->node().data())
            onPath.insert(shown);
    }
    for (const QPointer<RoDidiNode>& child : own->modelChildren()) {
        if (child && !onPath.contains(child.data()))
            appendChild(new UaInformationModelNodeAdditionalReference(child.data(), this));
    }
}

UaInformationModelAdditionalReference::UaInformationModelAdditionalReference(RoDidiNode* source,
                                                                             const UaNodeId& referenceType,
                                                                             QObject* parent)
    // The base gets no root: the rows it would fetch for one are replaced at
    // once.
    : UaInformationModel(nullptr, parent), m_invisibleRoot(new RoDidiNode()), m_source(guardOf(source)),
      m_referenceType(referenceType)
{
    // The top item needs a node to stand for, and this one is used for nothing else. The base
    // class takes over the item, while the node stays with this class and is deleted in the
    // destructor.
    auto* root = new Item(m_invisibleRoot, nullptr);
    setRootItem(root);
    if (RoDidiNode* top = topModelParent(source)) {
        auto* topItem = new Item(top, root);
        // The item already knows its parent from its constructor; this puts it into the parent's
        // list. No row signals are needed, since no view can be attached during construction.
        root->insertChild(0, topItem);
        // The whole family at once, depth first; each row indexed by its node.
        QList<Item*> stack{topItem};
        while (!stack.isEmpty()) {
            Item* item = stack.takeLast();
            item->fetchChildren();
            m_itemsByNode[item->node().data()].append(item);
            const QList<UaInformationModelNode*>& children = item->children();
            // Pushed in reverse so that the first child is taken next. The cast holds because
            // fetchChildren of this row type creates only rows of the same type.
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                stack.append(static_cast<Item*>(*it));
        }
    }
    // Has to come last: the marks find their rows through the index filled above.
    markReferences();
}

UaInformationModelAdditionalReference::~UaInformationModelAdditionalReference()
{
    // The items only guard the invisible root, so it may go first.
    delete m_invisibleRoot;
}

// Matches the reference type exactly, so a reference of a subtype is not counted. A target
// referenced twice is listed twice, which does no harm because setting a mark again changes
// nothing.
QList<RoDidiNode*> UaInformationModelAdditionalReference::targetsOf(const UaNodeId& referenceType) const
{
    QList<RoDidiNode*> targets;
    RoDidiNode* source = m_source.data();
    if (!source)
        return targets;
    for (const QPointer<UaReference>& entry : source->forwardReferences()) {
        const UaReference* reference = entry.data();
        if (!reference || reference->referenceTypeId() != referenceType || reference->sourceId() != source->nodeId())
            continue;
        if (RoDidiNode* target = reference->target().data())
            targets.append(target);
    }
    return targets;
}

// Ticks the rows of each target and decides which ticks are fixed. Targets outside the family have
// no rows and are passed over.
void UaInformationModelAdditionalReference::markReferences()
{
    RoDidiNode* source = m_source.data();
    if (!source)
        return;
    const QList<UaNodeId> aggregating = RoDidiNode::subtypeIds(StandardIds::aggregates(), true);
    const bool aggregates = aggregating.contains(m_referenceType);
    const bool organizes = RoDidiNode::subtypeIds(StandardIds::organizes(), true).contains(m_referenceType);
    // Targets the source also aggregates: their Organizes reference may go.
    QSet<const RoDidiNode*> aggregated;
    if (organizes) {
        for (const QPointer<UaReference>& entry : source->forwardReferences()) {
            const UaReference* reference = entry.data();
            if (reference && reference->sourceId() == source->nodeId()
                && aggregating.contains(reference->referenceTypeId()))
                aggregated.insert(reference->target().data());
        }
    }
    for (RoDidiNode* target : targetsOf(m_referenceType)) {
        bool locked = false;
        // Only a target whose model parent is the source can be locked. Say the source both
        // organizes and has T as a component: under HasComponent T is locked, under Organizes it
        // is free, since the component reference still holds it. With Organizes alone, T is
        // locked.
        if ((aggregates || organizes) && target->modelParent().data() == source)
            locked = aggregates || !aggregated.contains(target);
        for (Item* item : itemsOf(target)) {
            item->setChecked(true);
            item->setLocked(locked);
            announce(item);
        }
    }
}

// Works from m_referenceType, so it must run while that still names the type whose marks are to
// go. Locks are lifted along with the ticks.
void UaInformationModelAdditionalReference::clearMarks()
{
    for (RoDidiNode* target : targetsOf(m_referenceType)) {
        for (Item* item : itemsOf(target)) {
            item->setChecked(false);
            item->setLocked(false);
            announce(item);
        }
    }
}

void UaInformationModelAdditionalReference::setReferenceType(const UaNodeId& referenceType)
{
    clearMarks();
    m_referenceType = referenceType;
    markReferences();
}

// Names only the check state as changed, so views need not read the other roles again.
void UaInformationModelAdditionalReference::announce(Item* item)
{
    const QModelIndex at = indexFromItem(item);
    if (at.isValid())
        emit dataChanged(at, at, {Qt::CheckStateRole});
}

// A node shown by several ticked rows appears once for each of them; callers that need distinct
// nodes must filter the list.
QList<QPointer<RoDidiNode>> UaInformationModelAdditionalReference::checkedNodes() const
{
    QList<QPointer<RoDidiNode>> result;
    QList<const UaInformationModelNode*> stack{rootItem()};
    while (!stack.isEmpty()) {
        const auto* item = static_cast<const Item*>(stack.takeLast());
        if (item->isChecked() && item->node())
            result.append(item->node());
        const QList<UaInformationModelNode*>& children = item->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(*it);
    }
    return result;
}

void UaInformationModelAdditionalReference::setNodeChecked(const RoDidiNode* node, bool checked)
{
    for (Item* item : itemsOf(node)) {
        // Rows already in the wanted state are skipped too, so dataChanged is emitted for real
        // changes only.
        if (item->isLocked() || item->isChecked() == checked)
            continue;
        item->setChecked(checked);
        announce(item);
    }
}

// The index covers every row below the invisible root, so no walk of the tree is needed.
void UaInformationModelAdditionalReference::uncheckAll()
{
    for (const QList<Item*>& items : std::as_const(m_itemsByNode)) {
        for (Item* item : items) {
            if (item->isLocked() || !item->isChecked())
                continue;
            item->setChecked(false);
            announce(item);
        }
    }
}

QVariant UaInformationModelAdditionalReference::data(const QModelIndex& index, int role) const
{
    if (role != Qt::CheckStateRole)
        return UaInformationModel::data(index, role);
    const auto* item = static_cast<const Item*>(itemFromIndex(index));
    if (!item)
        return QVariant();
    // Locked rows answer as well, so their tick remains visible although flags disables them.
    return int(item->isChecked() ? Qt::Checked : Qt::Unchecked);
}

// Changes just the row at the index; setNodeChecked is the call that reaches all rows of a node.
// Any value other than Qt::Checked, a partial check included, unticks.
bool UaInformationModelAdditionalReference::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole)
        return UaInformationModel::setData(index, value, role);
    auto* item = static_cast<Item*>(itemFromIndex(index));
    if (!item)
        return false;
    item->setChecked(value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

// The source's own rows are disabled, compared by NodeId, so it cannot be ticked as its own
// target. Once the source is gone, every row is disabled.
Qt::ItemFlags UaInformationModelAdditionalReference::flags(const QModelIndex& index) const
{
    const auto* item = static_cast<const Item*>(itemFromIndex(index));
    const RoDidiNode* node = item ? item->node().data() : nullptr;
    const RoDidiNode* source = m_source.data();
    if (!node || !source || item->isLocked() || node->nodeId() == source->nodeId())
        return Qt::NoItemFlags;
    return UaInformationModel::flags(index) | Qt::ItemIsUserCheckable;
}
