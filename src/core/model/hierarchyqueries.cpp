/*
 * Answers reachability, ownership and path questions over the node graph, and adds a reference
 * when no equal one exists. The walking queries set up a ReferenceWalk with the references to
 * follow, then run it with a callback that answers Stop, Enter or Prune for each step; the
 * yes-or-no queries take a stopped run as a yes. The remaining functions loop directly over a
 * node's references or model children. No state is kept here between calls, so a caller that
 * changes the graph has to ask again.
 */
#include "core/model/hierarchyqueries.h"

#include "core/model/checkedreferences.h"
#include "core/model/noderegistry.h"
#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

namespace {

void traceReferenceLoop(const RoDidiNode* node)
{
    tracePrintLine(QStringLiteral("Loop of references found at %1").arg(node->nodeId().toString()), 0);
}

// The walks below write one error line for the first loop they meet.
ReferenceWalk::RevisitHandler reportFirstLoop(bool& reported)
{
    // The handler keeps a reference to the caller's flag, so that flag has to outlive the walk. A
    // revisit with onPath false is a second way to a node already seen, not a loop, and stays
    // silent.
    return [&reported](const WalkStep& step, bool onPath) {
        if (onPath && !reported) {
            traceReferenceLoop(step.node);
            reported = true;
        }
    };
}

} // namespace

bool wouldCreateLoop(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    if (!source || !target)
        return false;
    // The new reference's type matters only for this test: both searches below run for whichever
    // hierarchical type is given.
    if (!RoDidiNode::subtypeIds(StandardIds::hierarchicalReferences(), true).contains(referenceTypeId))
        return false;
    // A new edge source -> target closes a cycle when target already leads to source, hence source
    // is the goal and target the start. With A -> B -> C by HasSubtype, adding C -> A searches
    // from A, meets C and gives true. The two families are searched apart, so a path mixing
    // subtype and aggregating references does not count.
    if (isReachableThrough(source, target, RoDidiNode::subtypeIds(StandardIds::hasSubtype(), true)))
        return true;
    return isReachableThrough(source, target, RoDidiNode::subtypeIds(StandardIds::aggregates(), true));
}

bool isReachableThrough(RoDidiNode* goal, RoDidiNode* start, const QList<UaNodeId>& referenceTypeIds)
{
    if (!goal || !start)
        return false;
    // ExactTypes takes the list as it stands, so a caller that wants subtypes followed has to
    // expand the list first, as wouldCreateLoop does.
    ReferenceWalk walk(WalkedReferences::ofTypes(referenceTypeIds, WalkedReferences::ExactTypes));
    // A way back to the start is what a goal equal to the start asks for.
    walk.setStartReachable(goal == start);
    bool reported = false;
    walk.setRevisitHandler(reportFirstLoop(reported));
    return walk.run(start, [goal](const WalkStep& step) {
        return step.node == goal ? WalkAnswer::Stop : WalkAnswer::Enter;
    });
}

bool isConnectedToRoot(RoDidiNode* node)
{
    if (!node)
        return false;
    const UaNodeId root(StandardNodeIds::RootFolder, 0);
    ReferenceWalk walk(WalkedReferences::children(WalkedReferences::Inverse));
    // Root counts by its NodeId, loaded or not.
    walk.setOffersMissingEnds(true);
    bool reported = false;
    // A start that is Root itself is met again only as a node reached.
    bool backToRoot = false;
    const ReferenceWalk::RevisitHandler report = reportFirstLoop(reported);
    // When the start is Root, coming back to it arrives here as a revisit and not in the run
    // callback. This handler returns nothing and cannot stop the walk, so it sets a flag that the
    // next step turns into Stop. A loop through Root is an answer here, so it gets no error line.
    walk.setRevisitHandler([&](const WalkStep& step, bool onPath) {
        if (step.reference->sourceId() == root)
            backToRoot = true;
        else if (!backToRoot)
            report(step, onPath);
    });
    const bool reached = walk.run(node, [&](const WalkStep& step) {
        return backToRoot || step.reference->sourceId() == root ? WalkAnswer::Stop : WalkAnswer::Enter;
    });
    // The flag is needed as well: if no step follows the revisit of Root, the run ends without a
    // Stop.
    return reached || backToRoot;
}

QList<RoDidiNode*> ownedHierarchicalDescendants(RoDidiNode* node)
{
    QList<RoDidiNode*> result;
    if (!node)
        return result;
    // The node itself is never its own descendant, even through a loop.
    ReferenceWalk walk(WalkedReferences::children());
    walk.run(node, [&result](const WalkStep& step) {
        RoDidiNode* child = step.node;
        bool owned = false;
        // The model parent decides before any reference is counted: a child whose model parent is
        // the node the walk came from is owned, however many other references lead to it.
        if (child->modelParent().data() == step.from) {
            owned = true;
        } else if (child->hasModelParent()) {
            owned = false;
        } else {
            owned = true;
            // Without a model parent, a child is owned only if no other child reference targets
            // it. If folders A and B both organize X, X is owned by neither and survives the
            // deletion of one of them.
            for (const QPointer<UaReference>& entry : child->references()) {
                const UaReference* other = entry.data();
                if (other && other != step.reference && other->target().data() == child && other->isChildReference()) {
                    owned = false;
                    break;
                }
            }
        }
        // Prune also keeps the walk from going below a child that is not owned, since what hangs
        // there stays with that child.
        if (!owned)
            return WalkAnswer::Prune;
        // Appending before entering puts an owner ahead of its own descendants in the list.
        result.append(child);
        return WalkAnswer::Enter;
    });
    return result;
}

RoDidiNode* findModelChildByPath(RoDidiNode* start, const QList<UaQualifiedName>& path)
{
    RoDidiNode* current = start;
    for (const UaQualifiedName& name : path) {
        if (!current)
            return nullptr;
        RoDidiNode* match = nullptr;
        // The first child with the name is taken and there is no backtracking: if two children are
        // called A and only the second has a child B, the path A, B gives null.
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
        // The type has to be equal, not merely related: an existing reference of a subtype does
        // not prevent the new one.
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
    // With the path A, B, C and a node named B, n is 1 and two elements go, leaving C. A match on
    // the last element leaves the path empty.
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
    // The type itself counts, so asking about namespace 0 is answered here for a type that lies in
    // namespace 0.
    if (type->nodeId().namespaceIndex() == namespaceIndex)
        return true;
    // A node whose supertype is the type hangs below it by a subtype
    // reference, so only those are looked at.
    ReferenceWalk walk(WalkedReferences::ofTypes({StandardIds::hasSubtype()}, WalkedReferences::WithSubtypes));
    bool reported = false;
    const ReferenceWalk::RevisitHandler report = reportFirstLoop(reported);
    walk.setRevisitHandler([&report](const WalkStep& step, bool onPath) {
        // A revisit over a reference that disagrees with the node's supertype is one the walk
        // would prune anyway, so it is not reported as a loop.
        if (step.node->supertype() == step.from)
            report(step, onPath);
    });
    return walk.run(type, [namespaceIndex](const WalkStep& step) {
        if (step.node->supertype() != step.from)
            return WalkAnswer::Prune;
        return step.node->nodeId().namespaceIndex() == namespaceIndex ? WalkAnswer::Stop : WalkAnswer::Enter;
    });
}

bool namespaceDefinesDataTypes(quint16 namespaceIndex)
{
    if (hasSubtypeInNamespace(findNode(UaNodeId(StandardNodeIds::Structure, 0)), namespaceIndex))
        return true;
    return hasSubtypeInNamespace(findNode(UaNodeId(StandardNodeIds::Enumeration, 0)), namespaceIndex);
}
