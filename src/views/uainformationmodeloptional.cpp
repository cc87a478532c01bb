/*
 * Shows a type and its supertypes as top rows with their instance declarations below, and lets the
 * optional ones be checked. The constructor builds the whole tree, settles which rows are a choice
 * and unchecks those not selected. A change runs down through updateChildren and up through
 * updateParent, both of which read the state of the changed row, so that must be set first.
 * setData repeats the change under the other top rows, and the two checkedOptional methods read
 * the result.
 */
#include "views/uainformationmodeloptional.h"

#include "core/model/declarationlookups.h"
#include "core/model/instancedeclarations.h"
#include "core/model/placeholderqueries.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"

#include <algorithm>

namespace {

// A null node counts as Unspecified and gives false, so callers may pass an unresolved target and
// dereference it after this test.
bool isInstanceClass(const RoDidiNode* node)
{
    const int nodeClass = node ? node->nodeClass() : RoDidiNode::Unspecified;
    return nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::Method;
}

using Path = QList<UaQualifiedName>;

// The list must be ordered by browsePathLessThan, as sortPaths leaves it; in another order the
// binary search can miss a path.
bool containsPath(const QList<Path>& sorted, const Path& path)
{
    return std::binary_search(sorted.cbegin(), sorted.cend(), path, browsePathLessThan);
}

void sortPaths(QList<Path>& paths)
{
    std::sort(paths.begin(), paths.end(), browsePathLessThan);
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

} // namespace

UaInformationModelNodeOptional::UaInformationModelNodeOptional(RoDidiNode* node, UaInformationModelNode* parentItem)
    : UaInformationModelNode(node, parentItem)
{
    // A top row has a plain parent item, so its path stays empty. Rows right below a type start
    // checked and deeper ones copy their parent. The path grows by one browse name per level: {A}
    // below the type, {A, B} below that.
    if (UaInformationModelNodeOptional* parent = optionalParent()) {
        m_checkState = isInstanceClass(parent->node().data()) ? parent->m_checkState : int(Qt::Checked);
        m_browsePath = parent->m_browsePath;
        if (node)
            m_browsePath.append(node->browseName());
    }
    m_mandatoryRule = isMandatory(node);
    // The global qualifier is needed because the member isOptional hides the free function.
    m_optionalRule = ::isOptional(node);
    m_optional = !m_mandatoryRule && m_optionalRule;
}

UaInformationModelNodeOptional::~UaInformationModelNodeOptional() = default;

UaInformationModelNodeOptional* UaInformationModelNodeOptional::optionalParent() const
{
    return dynamic_cast<UaInformationModelNodeOptional*>(parentItem());
}

void UaInformationModelNodeOptional::fetchChildren()
{
    markFetched();
    RoDidiNode* own = node().data();
    if (!own)
        return;
    // Holds the nodes from this row up to the root. Skipping a target already among them ends a
    // reference loop, on which the constructor, fetching every row, could otherwise run forever.
    VisitedNodes onPath;
    for (const UaInformationModelNode* item = this; item; item = item->parentItem()) {
        if (const RoDidiNode* shown = item->node().data())
            onPath.insert(shown);
    }
    for (const QPointer<UaReference>& entry : forwardCandidates(own)) {
        RoDidiNode* target = treeChildTarget(entry.data(), own);
        // A node referenced from several places gets a row only under its model parent.
        if (!isInstanceClass(target) || onPath.contains(target) || target->modelParent().data() != own)
            continue;
        const bool method = target->nodeClass() == RoDidiNode::Method;
        if (isMandatory(target) || ::isOptional(target)
            || (method && (isOptionalPlaceholder(target) || isMandatoryPlaceholder(target))))
            appendChild(new UaInformationModelNodeOptional(target, this));
    }
}

bool UaInformationModelNodeOptional::hasChildren() const
{
    if (isFetched())
        return !children().isEmpty();
    const RoDidiNode* own = node().data();
    if (!own)
        return false;
    // Before the fetch neither the modelling rule nor the model parent is tested, so the answer
    // can be true for a row that then gets no children.
    for (const QPointer<UaReference>& entry : forwardCandidates(own)) {
        if (isInstanceClass(treeChildTarget(entry.data(), own)))
            return true;
    }
    return false;
}

bool UaInformationModelNodeOptional::hasOptionalDescendant() const
{
    if (m_descendantKnown)
        return m_descendant;
    for (const UaInformationModelNode* child : children()) {
        const auto* row = static_cast<const UaInformationModelNodeOptional*>(child);
        if (row->m_optional || row->hasOptionalDescendant())
            return true;
    }
    return false;
}

void UaInformationModelNodeOptional::cacheOptionalDescendant()
{
    // Cleared first, or hasOptionalDescendant would return the old answer instead of looking at
    // the children.
    m_descendantKnown = false;
    m_descendant = hasOptionalDescendant();
    m_descendantKnown = true;
}

void UaInformationModelNodeOptional::updateCheckState()
{
    // The two rules are tested rather than m_optional, since a Mandatory row is no choice yet must
    // follow its parent. A row with neither rule keeps its state and ends the descent.
    if (!m_mandatoryRule && !m_optionalRule)
        return;
    if (const UaInformationModelNodeOptional* parent = optionalParent()) {
        switch (parent->m_checkState) {
        case Qt::Unchecked:
            m_checkState = Qt::Unchecked;
            break;
        case Qt::Checked:
            m_checkState = Qt::Checked;
            break;
        default:
            // A partly checked parent leaves its optional children unchecked and the others
            // checked. A child that is no choice but has something optional below becomes partly
            // checked itself, so the recursion applies the same rule one level down.
            if (m_optional)
                m_checkState = Qt::Unchecked;
            else
                m_checkState = hasOptionalDescendant() ? Qt::PartiallyChecked : Qt::Checked;
            break;
        }
    } else {
        m_checkState = Qt::Unchecked;
    }
    for (UaInformationModelNode* child : children()) {
        if (child->node())
            static_cast<UaInformationModelNodeOptional*>(child)->updateCheckState();
    }
}

UaInformationModelOptional::UaInformationModelOptional(RoDidiNode* type, const QList<QList<UaQualifiedName>>& selectedPaths,
                                                       QObject* parent)
    // The base gets no root: the rows it would fetch for one are replaced at
    // once.
    : UaInformationModel(nullptr, parent), m_invisibleRoot(new RoDidiNode())
{
    auto* root = new UaInformationModelNode(m_invisibleRoot, nullptr);
    setRootItem(root);
    // The type, then its supertypes, each put in front; a supertype loop
    // ends at the first type met twice.
    VisitedNodes passed;
    // For T derived from S derived from B this gives the rows B, S, T. checkedOptionalChildren
    // relies on the type itself being last.
    for (RoDidiNode* current = type; current && !passed.contains(current); current = supertypeOf(current)) {
        passed.insert(current);
        root->insertChild(0, new Item(current, root));
    }

    // Every row at once, each indexed by its node, a parent before its
    // children.
    QList<Item*> rows;
    QList<Item*> stack;
    const QList<Item*> tops = topRows();
    for (auto it = tops.crbegin(); it != tops.crend(); ++it)
        stack.append(*it);
    while (!stack.isEmpty()) {
        Item* item = stack.takeLast();
        item->fetchChildren();
        rows.append(item);
        m_itemsByNode[item->node().data()].append(item);
        const QList<UaInformationModelNode*>& children = item->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(static_cast<Item*>(*it));
    }

    QList<Path> mandatoryPaths;
    for (const Item* item : std::as_const(rows)) {
        // When the type overrides an optional X of its supertype as Mandatory, the path {X} is
        // collected here and the supertype's row X stops being a choice.
        if (item->isMandatoryRule() && !item->browsePath().isEmpty())
            mandatoryPaths.append(item->browsePath());
    }
    sortPaths(mandatoryPaths);
    QList<Path> selected = selectedPaths;
    sortPaths(selected);

    // A declaration that is Mandatory under another top row is no choice;
    // the flags settle before any check state follows from them.
    for (Item* item : std::as_const(rows)) {
        if (item->isOptional() && containsPath(mandatoryPaths, item->browsePath()))
            item->setOptional(false);
    }
    // Going backwards takes children before parents, so each row finds its children's answers
    // cached. This has to follow the loop above, which still clears optional flags.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        (*it)->cacheOptionalDescendant();
    // The rows below the top rows begin checked, so only unselected choices need work. Unchecking
    // one also clears what lies below it, so a selected path under an unselected optional row ends
    // up unchecked.
    for (Item* item : std::as_const(rows)) {
        if (item->browsePath().isEmpty() || !item->isOptional() || containsPath(selected, item->browsePath()))
            continue;
        item->setCheckState(Qt::Unchecked);
        updateChildren(item);
        updateParent(item);
    }
}

UaInformationModelOptional::~UaInformationModelOptional()
{
    // The rows hold this node through a guarded pointer, so one that outlives it sees null.
    delete m_invisibleRoot;
}

QList<UaInformationModelNodeOptional*> UaInformationModelOptional::topRows() const
{
    QList<Item*> tops;
    for (UaInformationModelNode* child : rootItem()->children())
        tops.append(static_cast<Item*>(child));
    return tops;
}

void UaInformationModelOptional::announce(Item* item)
{
    if (!item->parentItem())
        return;
    const QModelIndex at = indexFromItem(item);
    if (at.isValid())
        emit dataChanged(at, at, {Qt::CheckStateRole});
}

void UaInformationModelOptional::announceSubtree(Item* item)
{
    QList<Item*> stack{item};
    while (!stack.isEmpty()) {
        Item* current = stack.takeLast();
        announce(current);
        for (UaInformationModelNode* child : current->children())
            stack.append(static_cast<Item*>(child));
    }
}

void UaInformationModelOptional::updateChildren(Item* item)
{
    for (UaInformationModelNode* child : item->children()) {
        if (!child->node())
            continue;
        auto* row = static_cast<Item*>(child);
        // This settles the row's whole subtree, so the signals go out once the states below are
        // final.
        row->updateCheckState();
        announceSubtree(row);
    }
}

// Derives the parent's state from the item just changed and climbs until a state stays the same or
// the top row is done.
void UaInformationModelOptional::updateParent(Item* item)
{
    auto* parent = dynamic_cast<Item*>(item->parentItem());
    if (!parent)
        return;
    int next = Qt::Checked;
    if (item->checkState() == Qt::Unchecked) {
        next = Qt::Unchecked;
        // The item itself is unchecked and so needs no exclusion. Children {Unchecked, Checked}
        // give a partly checked parent, {Unchecked, Unchecked} an unchecked one.
        for (const UaInformationModelNode* child : parent->children()) {
            if (static_cast<const Item*>(child)->checkState() != Qt::Unchecked) {
                next = Qt::PartiallyChecked;
                break;
            }
        }
    } else if (item->checkState() == Qt::PartiallyChecked) {
        next = Qt::PartiallyChecked;
    } else {
        // Checking one child can revive its siblings. Take an unchecked parent with an optional O
        // and a mandatory M that has nothing optional below: checking O sets M back to checked,
        // next stays Checked and so the parent becomes checked. A further optional child still
        // unchecked would make it partly checked.
        for (UaInformationModelNode* child : parent->children()) {
            auto* sibling = static_cast<Item*>(child);
            if (sibling == item)
                continue;
            if (sibling->checkState() == Qt::PartiallyChecked) {
                next = Qt::PartiallyChecked;
            } else if (sibling->checkState() == Qt::Unchecked) {
                if (sibling->isOptional()) {
                    next = Qt::PartiallyChecked;
                    continue;
                }
                // A declaration that is no choice follows its parent back.
                const bool partly = sibling->hasOptionalDescendant();
                sibling->setCheckState(partly ? Qt::PartiallyChecked : Qt::Checked);
                if (partly)
                    next = Qt::PartiallyChecked;
                updateChildren(sibling);
                announce(sibling);
            }
        }
    }
    if (next == parent->checkState())
        return;
    // Stored before the climb, because the next call reads it as the state of its item.
    parent->setCheckState(next);
    updateParent(parent);
    announce(parent);
}

QVariant UaInformationModelOptional::data(const QModelIndex& index, int role) const
{
    if (role != Qt::CheckStateRole)
        return UaInformationModel::data(index, role);
    // Type rows carry a state too, set by updateParent, but report none to the view.
    const auto* item = static_cast<const Item*>(itemFromIndex(index));
    if (!item || !isInstanceClass(item->node().data()))
        return QVariant();
    return item->checkState();
}

bool UaInformationModelOptional::setData(const QModelIndex& index, const QVariant& value, int role)
{
    auto* item = static_cast<Item*>(itemFromIndex(index));
    RoDidiNode* node = item ? item->node().data() : nullptr;
    if (role != Qt::CheckStateRole || !isInstanceClass(node))
        return false;
    int propagated = Qt::Checked;
    if (item->isOptional()) {
        // A choice takes the given value, clamped to the range 0 to 2, so 5 counts as Checked.
        propagated = qBound(int(Qt::Unchecked), value.toInt(), int(Qt::Checked));
        item->setCheckState(propagated);
    } else if (item->checkState() == Qt::Checked) {
        // A row that is no choice ignores the value and toggles. Partly checked makes
        // updateChildren clear the optional rows directly below; any other state goes back to
        // checked.
        item->setCheckState(Qt::PartiallyChecked);
        propagated = Qt::Unchecked;
    } else {
        item->setCheckState(Qt::Checked);
    }
    announce(item);
    updateChildren(item);
    updateParent(item);

    // The same declaration, inherited or overridden, keeps one state under
    // every top row.
    for (Item* top : topRows()) {
        RoDidiNode* found = nullptr;
        // Passes over a top row that lacks the path, and one where it leads to the node already
        // changed.
        if (!resolveBrowsePath(item->browsePath(), top->node().data(), found) || found == node)
            continue;
        const QList<Item*> shown = m_itemsByNode.value(found);
        if (shown.isEmpty())
            continue;
        Item* other = shown.first();
        other->setCheckState(propagated);
        updateChildren(other);
        updateParent(other);
        announce(other);
    }
    return true;
}

Qt::ItemFlags UaInformationModelOptional::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = UaInformationModel::flags(index);
    const auto* item = static_cast<const Item*>(itemFromIndex(index));
    if (!item)
        return result;
    const UaInformationModelNode* parentItem = item->parentItem();
    const RoDidiNode* parentNode = parentItem ? parentItem->node().data() : nullptr;
    // The root's node is created without a browse name, which keeps top rows from becoming
    // checkable here.
    const bool belowTopRow = parentNode && !parentNode->browseName().name().isEmpty();
    if (belowTopRow && (item->isOptional() || item->hasOptionalDescendant()) && isInstanceClass(item->node().data()))
        result |= Qt::ItemIsUserCheckable;
    else
        result &= ~Qt::ItemIsEnabled;
    return result;
}

QList<RoDidiNode*> UaInformationModelOptional::checkedOptionalChildren() const
{
    QMap<UaQualifiedName, RoDidiNode*> chosen;
    const QList<Item*> tops = topRows();
    // Starts with the type itself and goes on to its supertypes, so an overriding declaration is
    // met first and kept. The map returns the nodes ordered by browse name.
    for (auto it = tops.crbegin(); it != tops.crend(); ++it) {
        if (!(*it)->isFetched())
            continue;
        for (const UaInformationModelNode* child : (*it)->children()) {
            const auto* row = static_cast<const Item*>(child);
            RoDidiNode* node = row->node().data();
            if (node && row->isOptional() && row->checkState() != Qt::Unchecked && !chosen.contains(node->browseName()))
                chosen.insert(node->browseName(), node);
        }
    }
    return chosen.values();
}

OptionalPathMap UaInformationModelOptional::checkedOptionalPaths() const
{
    OptionalPathMap paths;
    for (const Item* top : topRows()) {
        QList<const Item*> stack;
        const QList<UaInformationModelNode*>& children = top->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(static_cast<const Item*>(*it));
        while (!stack.isEmpty()) {
            const Item* row = stack.takeLast();
            // Stopping at a row drops its whole subtree, so a path is reported only if no row
            // above it, up to the top row, is unchecked.
            if (!row->isFetched() || row->checkState() == Qt::Unchecked || !row->node())
                continue;
            const BrowsePathKey key(row->browsePath());
            // Top rows are read from the outermost supertype on, so of several nodes with the same
            // path the one met first is kept.
            if (row->isOptional() && !paths.contains(key))
                paths.insert(key, row->node());
            const QList<UaInformationModelNode*>& below = row->children();
            for (auto it = below.crbegin(); it != below.crend(); ++it)
                stack.append(static_cast<const Item*>(*it));
        }
    }
    return paths;
}
