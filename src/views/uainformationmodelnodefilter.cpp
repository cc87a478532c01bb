/*
 * Builds the rows of a tree restricted to some namespaces. Rows made through makeChildItem share
 * one state object, so the namespace list and the remembered answers are common to them, and
 * isShown can store answers although it is const. hasChildren predicts what fetchChildren would
 * create, so both have to apply the same tests, and a rule changed in one must change in the
 * other.
 */
#include "views/uainformationmodelnodefilter.h"

#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/dastructure.h"

namespace {

bool inShownNamespace(const RoDidiNode* node, const QList<quint16>& shown)
{
    return shown.contains(node->nodeId().namespaceIndex());
}

} // namespace

UaInformationModelNodeFilter::UaInformationModelNodeFilter(const QList<quint16>& shownNamespaces,
                                                           RoDidiNode* node, UaInformationModelNode* parentItem)
    : UaInformationModelNode(node, parentItem), m_state(std::make_shared<NamespaceFilterState>())
{
    m_state->shownNamespaces = shownNamespaces;
}

UaInformationModelNodeFilter::UaInformationModelNodeFilter(std::shared_ptr<NamespaceFilterState> state,
                                                           RoDidiNode* node, UaInformationModelNode* parentItem)
    : UaInformationModelNode(node, parentItem), m_state(std::move(state))
{
    // The other methods dereference m_state without a test, so a null pointer is replaced by an
    // empty state.
    if (!m_state)
        m_state = std::make_shared<NamespaceFilterState>();
}

// The state stays empty: fetchChildren and hasChildren hand a field row to the base class before
// they would read it.
UaInformationModelNodeFilter::UaInformationModelNodeFilter(DaField* field, UaInformationModelNode* parentItem)
    : UaInformationModelNode(field, parentItem), m_state(std::make_shared<NamespaceFilterState>())
{
}

UaInformationModelNodeFilter::~UaInformationModelNodeFilter() = default;

bool UaInformationModelNodeFilter::showsUnfiltered(const RoDidiNode* target) const
{
    const RoDidiNode* own = node().data();
    if (!own || !target)
        return false;
    const int ownClass = own->nodeClass();
    if (ownClass != RoDidiNode::ObjectType && ownClass != RoDidiNode::VariableType)
        return false;
    const int targetClass = target->nodeClass();
    return targetClass == RoDidiNode::Object || targetClass == RoDidiNode::Variable
        || targetClass == RoDidiNode::Method;
}

bool UaInformationModelNodeFilter::isShown(RoDidiNode* node) const
{
    if (!node)
        return false;
    const QList<quint16>& shown = m_state->shownNamespaces;
    if (inShownNamespace(node, shown))
        return true;
    ReferenceWalk walk(WalkedReferences::accepted(
        [](const UaReference& reference) { return isTreeChildReference(&reference); }));
    // The walk follows only references that make tree rows. With {2} shown, a folder in namespace
    // 0 is kept when a child lies in namespace 2. The answers go into the shared state and hold
    // only for this namespace list and the present references.
    return walk.reaches(node, m_state->shownAnswers,
                        [&shown](const RoDidiNode* target) { return inShownNamespace(target, shown); });
}

UaInformationModelNode* UaInformationModelNodeFilter::makeChildItem(RoDidiNode* target)
{
    if (!target)
        return nullptr;
    // The order matters: a target that passes isShown gets a filtering row even below a type. The
    // plain row, which does not filter its own children, is left for declarations that fail that
    // test.
    if (isShown(target))
        return new UaInformationModelNodeFilter(m_state, target, this);
    if (showsUnfiltered(target))
        return new UaInformationModelNode(target, this);
    return nullptr;
}

void UaInformationModelNodeFilter::fetchChildren()
{
    if (isFieldEntry()) {
        UaInformationModelNode::fetchChildren();
        return;
    }
    markFetched();
    RoDidiNode* own = node().data();
    if (!own)
        return;
    const QList<QPointer<UaReference>> forward = forwardCandidates(own);
    for (const QPointer<UaReference>& entry : forward) {
        if (UaInformationModelNode* item = makeChildItem(treeChildTarget(entry.data(), own)))
            appendChild(item);
    }
    // Fields have no namespace to test, so they are appended unfiltered after the node rows.
    if (DaStructure* structure = shownStructure(own)) {
        for (int i = 0; i < structure->childCount(); ++i)
            appendChild(new UaInformationModelNodeFilter(structure->child(i), this));
    }
}

bool UaInformationModelNodeFilter::hasChildren() const
{
    if (isFetched() || isFieldEntry())
        return UaInformationModelNode::hasChildren();
    const RoDidiNode* own = node().data();
    if (!own)
        return false;
    const QList<QPointer<UaReference>> forward = forwardCandidates(own);
    for (const QPointer<UaReference>& entry : forward) {
        RoDidiNode* target = treeChildTarget(entry.data(), own);
        if (target && (isShown(target) || showsUnfiltered(target)))
            return true;
    }
    const DaStructure* structure = shownStructure(own);
    return structure && structure->childCount() > 0;
}
