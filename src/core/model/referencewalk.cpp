/*
 * Walks references depth first on an explicit stack and hands each step to a visitor. A
 * WalkedReferences says which references count and in which direction; ReferenceWalk keeps one
 * Frame per entered node with its list and the position in it. The run template calls begin, then
 * advance for each step, and by the visitor's answer pushes the node, takes it back out of the
 * reached set or stops. reaches builds on run and keeps its answers for later walks.
 */
#include "core/model/referencewalk.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

#include <algorithm>
#include <utility>

WalkedReferences WalkedReferences::ofTypes(const QList<UaNodeId>& types, Subtypes subtypes, Direction direction)
{
    WalkedReferences walked;
    walked.m_direction = direction;
    for (const UaNodeId& type : types) {
        if (subtypes == ExactTypes)
            walked.m_types.append(type);
        else
            walked.m_types.append(RoDidiNode::subtypeIds(type, true));
    }
    // Sorting must come before unique, which drops only neighbouring duplicates, and follows
    // relies on the order for its binary search. Duplicates arise when one given type is a subtype
    // of another. An empty list of types follows nothing.
    std::sort(walked.m_types.begin(), walked.m_types.end());
    walked.m_types.erase(std::unique(walked.m_types.begin(), walked.m_types.end()), walked.m_types.end());
    return walked;
}

WalkedReferences WalkedReferences::accepted(std::function<bool(const UaReference&)> test, Direction direction)
{
    WalkedReferences walked;
    walked.m_direction = direction;
    walked.m_test = std::move(test);
    return walked;
}

WalkedReferences WalkedReferences::hierarchical(Direction direction)
{
    return accepted([](const UaReference& reference) { return reference.isHierarchical(); }, direction);
}

WalkedReferences WalkedReferences::children(Direction direction)
{
    return accepted([](const UaReference& reference) { return reference.isChildReference(); }, direction);
}

WalkedReferences WalkedReferences::internal(InternalReferenceKind kind, Direction direction)
{
    WalkedReferences walked;
    walked.m_direction = direction;
    walked.m_internal = true;
    walked.m_kind = kind;
    return walked;
}

bool WalkedReferences::follows(const UaReference& reference) const
{
    // A test, where one is set, decides alone; the type list is then empty.
    if (m_test)
        return m_test(reference);
    const UaNodeId& type = reference.referenceTypeId();
    // Most walks follow one type or a handful.
    if (m_types.size() <= 8)
        return std::find(m_types.cbegin(), m_types.cend(), type) != m_types.cend();
    // Reached from nine types on, and correct only because ofTypes sorted the list.
    return std::binary_search(m_types.cbegin(), m_types.cend(), type);
}

namespace {

// An entry of a node's list names that node as a stored end: the near end
// of the walk's direction when the entry belongs to the walk.
template <class Reference>
bool isNearEnd(const Reference& reference, const RoDidiNode* node, WalkedReferences::Direction direction)
{
    const bool forward = direction == WalkedReferences::Forward;
    return (forward ? reference.storedSource() : reference.storedTarget()) == node;
}

// The other end, null when it is not loaded. The stored end comes first:
// asking for an end copies a guard, and looks up an end not yet resolved.
template <class Reference>
RoDidiNode* farEnd(const Reference& reference, WalkedReferences::Direction direction)
{
    const bool forward = direction == WalkedReferences::Forward;
    if (RoDidiNode* stored = forward ? reference.storedTarget() : reference.storedSource())
        return stored;
    return (forward ? reference.target() : reference.source()).data();
}

// The next entry from `next` on that the walk follows, with the node at its
// other end; null when the list is done.
template <class Reference, class Follows>
Reference* nextFollowed(const QList<QPointer<Reference>>& list, qsizetype& next, const RoDidiNode* node,
                        WalkedReferences::Direction direction, bool missingEnds, const Follows& follows,
                        RoDidiNode*& other)
{
    while (next < list.size()) {
        // The position moves on before the entry is judged, so the next call resumes behind it
        // whether it was returned or skipped. Entries whose reference was deleted meanwhile read
        // as null and are passed over.
        Reference* reference = list.at(next++).data();
        if (!reference || !isNearEnd(*reference, node, direction) || !follows(*reference))
            continue;
        other = farEnd(*reference, direction);
        if (other || missingEnds)
            return reference;
    }
    return nullptr;
}

} // namespace

ReferenceWalk::ReferenceWalk(WalkedReferences references)
    : m_references(std::move(references))
{
}

void ReferenceWalk::setRevisitHandler(RevisitHandler revisit)
{
    m_revisit = std::move(revisit);
}

void ReferenceWalk::setLeaveHandler(std::function<void(RoDidiNode*)> leave)
{
    m_leave = std::move(leave);
}

QList<RoDidiNode*> ReferenceWalk::path() const
{
    QList<RoDidiNode*> nodes;
    nodes.reserve(m_stack.size());
    for (const Frame& frame : m_stack)
        nodes.append(frame.node);
    return nodes;
}

void ReferenceWalk::push(RoDidiNode* node)
{
    // The frame holds its own copy of the list, so a visitor that adds or deletes references does
    // not upset the position in it.
    Frame frame{node, {}, {}, 0, false};
    if (m_references.isInternal()) {
        frame.internals = node->internalReferences();
    } else if (m_references.direction() == WalkedReferences::Forward) {
        // A hub's list is mostly inverse references of its instances.
        frame.references = node->references();
        if (frame.references.size() >= GuardedList<UaReference>::IndexThreshold)
            frame.references = node->forwardReferences();
    } else {
        frame.references = node->references();
    }
    // Only a walk that tells loops from diamonds keeps the path as a set.
    if (m_revisit && !m_onPath.contains(node)) {
        // A start that may be reached again can stand on the stack twice. Only its first frame
        // owns the path entry; otherwise popping the second would take the start off the path
        // while it is still being walked.
        m_onPath.insert(node);
        frame.onPath = true;
    }
    m_stack.append(std::move(frame));
}

void ReferenceWalk::pop()
{
    RoDidiNode* node = m_stack.last().node;
    if (m_stack.last().onPath)
        m_onPath.remove(node);
    // The frame goes before the leave handler is called, so path() asked from the handler ends at
    // the node's parent in the walk.
    m_stack.removeLast();
    if (m_leave)
        m_leave(node);
}

bool ReferenceWalk::nextStep(Frame& frame, WalkStep& step)
{
    const WalkedReferences::Direction direction = m_references.direction();
    // run uses one WalkStep for the whole walk, so what the previous step left in it is cleared
    // first.
    step = WalkStep();
    step.from = frame.node;
    if (m_references.isInternal()) {
        const int kind = m_references.internalKind();
        step.internal = nextFollowed(
            frame.internals, frame.next, frame.node, direction, m_offersMissingEnds,
            [kind](const InternalReference& relation) { return relation.kind() == kind; }, step.node);
        return step.internal != nullptr;
    }
    step.reference = nextFollowed(
        frame.references, frame.next, frame.node, direction, m_offersMissingEnds,
        [this](const UaReference& reference) { return m_references.follows(reference); }, step.node);
    return step.reference != nullptr;
}

bool ReferenceWalk::begin(RoDidiNode* start)
{
    if (!start)
        return false;
    // The reached set is not emptied here, so nodes from markReached or from an earlier run on
    // this object stay excluded.
    if (!m_startReachable)
        m_reached.insert(start);
    push(start);
    return true;
}

bool ReferenceWalk::advance(WalkStep& step)
{
    while (!m_stack.isEmpty()) {
        if (!nextStep(m_stack.last(), step)) {
            pop();
            continue;
        }
        // A step with a missing end has no node to count and goes straight to the visitor. A node
        // already reached goes to the revisit handler only, where being on the path tells a loop
        // from a diamond.
        if (step.node && !m_reached.insertNew(step.node)) {
            if (m_revisit)
                m_revisit(step, m_onPath.contains(step.node));
            continue;
        }
        m_offered = step.node;
        return true;
    }
    return false;
}

void ReferenceWalk::unreach()
{
    // Nothing is undone when the visitor called markReached on the node itself, or when the step
    // had no node.
    if (m_offered)
        m_reached.remove(m_offered);
    m_offered = nullptr;
}

void ReferenceWalk::stop()
{
    unreach();
    // The frames are dropped without pop, so the leave handler is not told of them, and the path
    // set has to be emptied separately.
    m_stack.clear();
    m_onPath = VisitedNodes();
}

bool ReferenceWalk::reaches(RoDidiNode* start, QHash<const RoDidiNode*, bool>& answers,
                            const std::function<bool(const RoDidiNode*)>& isGoal)
{
    if (!start)
        return false;
    // The start is not put to isGoal; only nodes met behind it can be the goal.
    const auto known = answers.constFind(start);
    if (known != answers.cend())
        return known.value();
    QList<const RoDidiNode*> walked{start};
    const bool reached = run(start, [&](const WalkStep& step) {
        if (!step.node)
            return WalkAnswer::Prune;
        const auto answer = answers.constFind(step.node);
        if (isGoal(step.node) || (answer != answers.cend() && answer.value())) {
            // path() ends at the step's `from`, so the goal itself gets no answer stored here.
            for (const RoDidiNode* onPath : path())
                answers.insert(onPath, true);
            return WalkAnswer::Stop;
        }
        if (answer != answers.cend())
            return WalkAnswer::Prune;
        walked.append(step.node);
        return WalkAnswer::Enter;
    });
    if (!reached) {
        // False is stored only after a walk that found no goal. With S to A, A back to S, and S to
        // goal G, A is left without a find because S was already reached, yet it does lead to G
        // through S; storing false for A on leaving it would be wrong.
        for (const RoDidiNode* node : std::as_const(walked))
            answers.insert(node, false);
    }
    return reached;
}
