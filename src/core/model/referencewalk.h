#pragma once

#include "core/model/internalreference.h"
#include "core/model/visitednodes.h"
#include "core/values/uanodeid.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

class RoDidiNode;
class UaReference;

// The references a walk follows from each node it reaches: references of
// some types (or those a test accepts), or the editor's internal references
// of one kind. Forward goes from source to target, Inverse from target to
// source.
class WalkedReferences
{
public:
    enum Direction { Forward, Inverse };
    enum Subtypes { ExactTypes, WithSubtypes };

    static WalkedReferences ofTypes(const QList<UaNodeId>& types, Subtypes subtypes, Direction direction = Forward);
    static WalkedReferences accepted(std::function<bool(const UaReference&)> test, Direction direction = Forward);
    // Types below HierarchicalReferences (UaReference::isHierarchical).
    static WalkedReferences hierarchical(Direction direction = Forward);
    // HasChild, Organizes and their subtypes (UaReference::isChildReference).
    static WalkedReferences children(Direction direction = Forward);
    static WalkedReferences internal(InternalReferenceKind kind, Direction direction);

    Direction direction() const { return m_direction; }
    bool isInternal() const { return m_internal; }
    int internalKind() const { return m_kind; }
    bool follows(const UaReference& reference) const;

private:
    WalkedReferences() = default;

    Direction m_direction = Forward;
    bool m_internal = false;
    int m_kind = ModelParent;
    // Sorted, each once: the walk asks for every reference it passes, and a
    // few compares cost less than a hash.
    QList<UaNodeId> m_types;
    std::function<bool(const UaReference&)> m_test;
};

// One reference a walk meets, from the node whose list holds it to the node
// at its other end.
struct WalkStep
{
    RoDidiNode* from = nullptr;
    // Null only where the walk offers missing ends: that end is not loaded.
    RoDidiNode* node = nullptr;
    // The reference met; null on a walk of internal references.
    UaReference* reference = nullptr;
    InternalReference* internal = nullptr;
};

// What the visitor wants after a step. Enter: the node counts as reached and
// its own references come next, before the next one of `from`. Prune: the
// branch is left out and the node is not counted as reached, so another
// reference may still lead into it. Stop: the walk ends at once.
enum class WalkAnswer { Enter, Prune, Stop };

// The one walk over references: depth first, each node's references in list
// order, with an explicit stack (a chain in a foreign model can be far deeper
// than the call stack) and a VisitedNodes set, so that a loop in a model file
// ends it. The visitor meets each followed reference whose other end was not
// reached yet.
class ReferenceWalk
{
public:
    using Visitor = std::function<WalkAnswer(const WalkStep&)>;
    // onPath: the node lies on the way from the start to `from` (a loop),
    // not only on a branch walked before (a diamond).
    using RevisitHandler = std::function<void(const WalkStep&, bool onPath)>;

    explicit ReferenceWalk(WalkedReferences references);

    // Also told of each followed reference whose other end was reached before.
    void setRevisitHandler(RevisitHandler revisit);
    // Told of each entered node once all its references are walked; the
    // start comes last.
    void setLeaveHandler(std::function<void(RoDidiNode*)> leave);
    // The visitor also meets references whose other end is not loaded (the
    // step's node is null; nothing is entered there).
    void setOffersMissingEnds(bool offers) { m_offersMissingEnds = offers; }
    // The start is not counted as reached before the walk: a loop back to it
    // offers it once more, like any other node.
    void setStartReachable(bool reachable) { m_startReachable = reachable; }
    // Counts the node as reached before the walk starts.
    void markReached(const RoDidiNode* node)
    {
        m_reached.insert(node);
        if (node == m_offered)
            m_offered = nullptr;
    }

    // The nodes from the start down to the `from` of the step being visited.
    QList<RoDidiNode*> path() const;

    // Walks from the start; true when the visitor stopped the walk. Any
    // callable taking a WalkStep and answering a WalkAnswer will do.
    template <class Visit>
    bool run(RoDidiNode* start, Visit&& visit)
    {
        if (!begin(start))
            return false;
        WalkStep step;
        while (advance(step)) {
            switch (visit(std::as_const(step))) {
            case WalkAnswer::Stop:
                stop();
                return true;
            case WalkAnswer::Prune:
                unreach();
                break;
            case WalkAnswer::Enter:
                m_offered = nullptr;
                if (step.node)
                    push(step.node);
                break;
            }
        }
        return false;
    }

    // Whether the walk from the start reaches a node that isGoal accepts,
    // with the answers of earlier walks kept in `answers`: a node known to
    // reach one counts as one, a node known not to is passed over. Afterwards
    // the nodes on the way to the goal answer true; when none was reached,
    // every node walked answers false.
    bool reaches(RoDidiNode* start, QHash<const RoDidiNode*, bool>& answers,
                 const std::function<bool(const RoDidiNode*)>& isGoal);

private:
    struct Frame
    {
        RoDidiNode* node;
        QList<QPointer<UaReference>> references;
        QList<QPointer<InternalReference>> internals;
        qsizetype next = 0;
        // This frame entered the node into the path (the start reached again
        // through a loop already stands there).
        bool onPath = false;
    };
    // False when there is no start.
    bool begin(RoDidiNode* start);
    // The next step for the visitor: false once the walk is done. Its node
    // already counts as reached (one look-up of the set per step instead of
    // two); pruned, or where the walk stops, it is taken out again.
    bool advance(WalkStep& step);
    void unreach();
    void stop();
    void push(RoDidiNode* node);
    void pop();
    // The next step of the top frame: false when its list is done.
    bool nextStep(Frame& frame, WalkStep& step);

    WalkedReferences m_references;
    RevisitHandler m_revisit;
    std::function<void(RoDidiNode*)> m_leave;
    bool m_offersMissingEnds = false;
    bool m_startReachable = false;
    VisitedNodes m_reached;
    // The node of the step being visited, counted as reached ahead of the
    // visitor's answer; null once the visitor marked it reached itself.
    const RoDidiNode* m_offered = nullptr;
    VisitedNodes m_onPath;
    QList<Frame> m_stack;
};
