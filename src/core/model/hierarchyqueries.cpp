#include "core/model/hierarchyqueries.h"

#include "core/model/checkedreferences.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

namespace {

void traceReferenceLoop(const RoDidiNode* node)
{
    tracePrintLine(QStringLiteral("Loop of references found at %1").arg(node->nodeId().toString()), 0);
}

// One node of an explicit depth-first walk: a copy of its reference list and
// the position reached in it. Walks are iterative so that a long chain in a
// foreign model cannot exhaust the stack.
struct Frame
{
    RoDidiNode* node;
    QList<QPointer<UaReference>> references;
    qsizetype next = 0;
};

// The bookkeeping of a walk: nodes on the current path (meeting one again is
// a loop) and nodes whose walk is complete (a diamond, not a loop).
class WalkState
{
public:
    bool enter(RoDidiNode* node)
    {
        if (m_done.contains(node))
            return false;
        if (m_onPath.contains(node)) {
            if (!m_loopReported)
                traceReferenceLoop(node);
            m_loopReported = true;
            return false;
        }
        m_onPath.insert(node);
        return true;
    }
    void leave(RoDidiNode* node)
    {
        m_onPath.remove(node);
        m_done.insert(node);
    }

private:
    VisitedNodes m_onPath;
    VisitedNodes m_done;
    bool m_loopReported = false;
};

} // namespace

bool wouldCreateLoop(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    if (!source || !target)
        return false;
    if (!RoDidiNode::subtypeIds(StandardIds::hierarchicalReferences(), true).contains(referenceTypeId))
        return false;
    if (isReachableThrough(source, target, RoDidiNode::subtypeIds(StandardIds::hasSubtype(), true)))
        return true;
    return isReachableThrough(source, target, RoDidiNode::subtypeIds(StandardIds::aggregates(), true));
}

bool isReachableThrough(RoDidiNode* goal, RoDidiNode* start, const QList<UaNodeId>& referenceTypeIds)
{
    if (!goal || !start)
        return false;
    WalkState state;
    state.enter(start);
    QList<Frame> stack{Frame{start, start->references()}};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        if (frame.next >= frame.references.size()) {
            state.leave(frame.node);
            stack.removeLast();
            continue;
        }
        RoDidiNode* node = frame.node;
        const UaReference* r = frame.references.at(frame.next++).data();
        if (!r || r->source().data() != node || !referenceTypeIds.contains(r->referenceTypeId()))
            continue;
        RoDidiNode* next = r->target().data();
        if (!next)
            continue;
        if (next == goal)
            return true;
        if (state.enter(next))
            stack.append(Frame{next, next->references()}); // frame is invalid from here
    }
    return false;
}

bool isConnectedToRoot(RoDidiNode* node)
{
    if (!node)
        return false;
    const UaNodeId root(StandardNodeIds::RootFolder, 0);
    WalkState state;
    state.enter(node);
    QList<Frame> stack{Frame{node, node->references()}};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        if (frame.next >= frame.references.size()) {
            state.leave(frame.node);
            stack.removeLast();
            continue;
        }
        RoDidiNode* current = frame.node;
        const UaReference* r = frame.references.at(frame.next++).data();
        if (!r || r->target().data() != current || !r->isChildReference())
            continue;
        if (r->sourceId() == root)
            return true;
        RoDidiNode* parent = r->source().data();
        if (parent && state.enter(parent))
            stack.append(Frame{parent, parent->references()});
    }
    return false;
}

QList<RoDidiNode*> ownedHierarchicalDescendants(RoDidiNode* node)
{
    QList<RoDidiNode*> result;
    if (!node)
        return result;
    // The node itself is never its own descendant, even through a loop.
    VisitedNodes listed{node};
    QList<Frame> stack{Frame{node, node->references()}};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        if (frame.next >= frame.references.size()) {
            stack.removeLast();
            continue;
        }
        RoDidiNode* parent = frame.node;
        UaReference* r = frame.references.at(frame.next++).data();
        if (!r || r->source().data() != parent || !r->isChildReference())
            continue;
        RoDidiNode* child = r->target().data();
        if (!child)
            continue;
        bool owned = false;
        if (child->modelParent().data() == parent) {
            owned = true;
        } else if (child->hasModelParent()) {
            owned = false;
        } else {
            owned = true;
            for (const QPointer<UaReference>& entry : child->references()) {
                const UaReference* other = entry.data();
                if (other && other != r && other->target().data() == child && other->isChildReference()) {
                    owned = false;
                    break;
                }
            }
        }
        if (!owned || listed.contains(child))
            continue;
        listed.insert(child);
        result.append(child);
        stack.append(Frame{child, child->references()});
    }
    return result;
}

RoDidiNode* findModelChildByPath(RoDidiNode* start, const QList<UaQualifiedName>& path)
{
    RoDidiNode* current = start;
    for (const UaQualifiedName& name : path) {
        if (!current)
            return nullptr;
        RoDidiNode* match = nullptr;
        for (const QPointer<RoDidiNode>& child : current->modelChildren()) {
            if (child && child->browseName() == name) {
                match = child.data();
                break;
            }
        }
        current = match;
    }
    return current;
}

void addReferenceIfMissing(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    if (!source || !target)
        return;
    for (const QPointer<UaReference>& entry : source->references()) {
        const UaReference* r = entry.data();
        if (r && r->source().data() == source && r->target().data() == target
            && r->referenceTypeId() == referenceTypeId)
            return;
    }
    addReferenceChecked(source, target, referenceTypeId);
}

void trimBrowsePath(RoDidiNode* node, QList<UaQualifiedName>& path)
{
    if (!node)
        return;
    const int nodeClass = node->nodeClass();
    if (nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType)
        return;
    const qsizetype n = path.indexOf(node->browseName());
    if (n < 0)
        return;
    path.remove(0, n + 1);
}

bool isChildOf(RoDidiNode* parent, RoDidiNode* child)
{
    if (!parent || !child)
        return false;
    for (const QPointer<UaReference>& entry : child->references()) {
        const UaReference* r = entry.data();
        if (r && r->source().data() == parent)
            return r->isChildReference();
    }
    return false;
}

bool hasSubtypeInNamespace(RoDidiNode* type, quint16 namespaceIndex)
{
    if (!type)
        return false;
    if (type->nodeId().namespaceIndex() == namespaceIndex)
        return true;
    // A node whose supertype is the type hangs below it by a subtype
    // reference, so only those are looked at.
    const QList<UaNodeId> subtypeTypes = RoDidiNode::subtypeIds(StandardIds::hasSubtype(), true);
    WalkState state;
    state.enter(type);
    QList<Frame> stack{Frame{type, type->references()}};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        if (frame.next >= frame.references.size()) {
            state.leave(frame.node);
            stack.removeLast();
            continue;
        }
        RoDidiNode* current = frame.node;
        const UaReference* r = frame.references.at(frame.next++).data();
        if (!r || r->source().data() != current || !subtypeTypes.contains(r->referenceTypeId()))
            continue;
        RoDidiNode* subtype = r->target().data();
        if (!subtype || subtype->supertype() != current)
            continue;
        if (subtype->nodeId().namespaceIndex() == namespaceIndex)
            return true;
        if (state.enter(subtype))
            stack.append(Frame{subtype, subtype->references()});
    }
    return false;
}

bool namespaceDefinesDataTypes(quint16 namespaceIndex)
{
    if (hasSubtypeInNamespace(findNode(UaNodeId(StandardNodeIds::Structure, 0)), namespaceIndex))
        return true;
    return hasSubtypeInNamespace(findNode(UaNodeId(StandardNodeIds::Enumeration, 0)), namespaceIndex);
}
