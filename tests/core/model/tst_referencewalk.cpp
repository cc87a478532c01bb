/*
 * Checks in what order ReferenceWalk meets nodes, what pruning and stopping do, and how loops end.
 * A graph is written as strings such as "A HasComponent B", which buildEdges() turns into nodes
 * and references, while walked() turns another string into the references to follow. walk() runs
 * one data row at a time and compares the lists its callbacks fill. The table behind numbers()
 * ties a name to its node; init() empties it whenever it builds the graph, so names start afresh
 * in the next row. The other tests cover the current path, the options, kept answers and a very
 * long chain.
 */
#include "core/model/referencewalk.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "hierarchyfixture.h"

#include "testmain.h"

#include <QtTest>

using namespace HierarchyFixture;

namespace {

// Maps a node's name to its numeric identifier. The table is a function-local static and outlives
// a test, so it has to be emptied together with the graph: a stale entry would make named() look
// for an old node instead of creating one.
QHash<QString, quint32>& numbers()
{
    static QHash<QString, quint32> table;
    return table;
}

// The node of that name in namespace 1, made on first use.
RoDidiNode* named(const QString& name)
{
    const auto known = numbers().constFind(name);
    if (known != numbers().cend())
        return findNode(UaNodeId(known.value(), 1));
    // The size is read before the insert, so identifiers run on from 1000 in order of first use:
    // with "A HasComponent B" as the first edge, A becomes 1000 and B becomes 1001. Removing
    // single names from the table would break this, as a number could then be given twice.
    const quint32 number = 1000 + quint32(numbers().size());
    numbers().insert(name, number);
    return node(RoDidiNode::Object, UaNodeId(number, 1), name);
}

// "A HasComponent B" links A to B; "A ModelParent B", "A InstanceDeclaration
// B" and "A Override B" give A the internal relation to B; "A HasComponent
// missing" names a target that is not loaded.
void buildEdges(const QStringList& edges)
{
    // Edges are added in list order, and the expected lists of the tests rely on it, since a walk
    // takes the references of a node in the order they were added.
    for (const QString& edge : edges) {
        const QStringList parts = edge.split(QLatin1Char(' '));
        // An edge is exactly three words with single blanks between them, so names cannot contain
        // blanks. A failed check returns from this helper, not from the test that called it.
        QCOMPARE(parts.size(), 3);
        RoDidiNode* source = named(parts.at(0));
        if (parts.at(2) == QLatin1String("missing")) {
            // The identifier lies far above those named() hands out here, so no node answers to
            // it. named() is not called for the word "missing", as that would create the very node
            // that has to be absent.
            source->addForwardReference(UaNodeId(999999u, 1), referenceType(parts.at(1)));
            continue;
        }
        // The target may be the source itself, as in "A HasComponent A"; named() then finds the
        // node made a moment ago and the edge becomes a reference from A to A.
        RoDidiNode* target = named(parts.at(2));
        if (parts.at(1) == QLatin1String("ModelParent"))
            source->setModelParent(target);
        else if (parts.at(1) == QLatin1String("InstanceDeclaration"))
            source->setInstanceDeclaration(target);
        else if (parts.at(1) == QLatin1String("Override"))
            source->setOverriddenNode(target);
        else
            link(source, target, referenceType(parts.at(1)));
    }
}

// "HasComponent", "Aggregates+" (with subtypes), "hierarchical", "children",
// "accepted" (a test that takes all but HasProperty), "ModelParent" and the
// other internal kinds; "inverse " in front turns the direction.
WalkedReferences walked(QString text)
{
    // The prefix is taken off first, so it combines with each form below. "inverse Aggregates+"
    // would leave "Aggregates+" with the direction Inverse, and then lose its plus sign to become
    // the type name Aggregates with subtypes. The text is passed by value because it is cut down
    // on the way.
    WalkedReferences::Direction direction = WalkedReferences::Forward;
    if (text.startsWith(QLatin1String("inverse "))) {
        direction = WalkedReferences::Inverse;
        text = text.mid(8);
    }
    if (text == QLatin1String("hierarchical"))
        return WalkedReferences::hierarchical(direction);
    if (text == QLatin1String("children"))
        return WalkedReferences::children(direction);
    if (text == QLatin1String("accepted"))
        return WalkedReferences::accepted(
            [](const UaReference& reference) { return reference.referenceTypeId() != referenceType("HasProperty"); },
            direction);
    if (text == QLatin1String("ModelParent"))
        return WalkedReferences::internal(ModelParent, direction);
    if (text == QLatin1String("InstanceDeclaration"))
        return WalkedReferences::internal(InstanceDeclaration, direction);
    if (text == QLatin1String("Override"))
        return WalkedReferences::internal(Override, direction);
    const bool subtypes = text.endsWith(QLatin1Char('+'));
    if (subtypes)
        text.chop(1);
    // Whatever matched none of the words above is taken as the name of a reference type, so a new
    // keyword needs its own branch before this point.
    return WalkedReferences::ofTypes({referenceType(text)},
                                     subtypes ? WalkedReferences::WithSubtypes : WalkedReferences::ExactTypes,
                                     direction);
}

// The dash stands for a null node, so that a failed comparison shows it instead of crashing.
QString nameOf(const RoDidiNode* node)
{
    return node ? node->browseName().name() : QStringLiteral("-");
}

} // namespace

// The slots share no members; what they have in common is the graph and the name table that init()
// renews. Qt Test calls init() before every data row as well, so a row cannot see the nodes of the
// row before it.
class TestReferenceWalk : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        build();
        addNamespace(QStringLiteral("urn:model"));
        numbers().clear();
    }

    // The nodes in the order the visitor meets them; "loops" lists each
    // reference back onto the current path as "from>node", "leaves" each
    // node once its references are walked.
    void walk_data()
    {
        QTest::addColumn<QStringList>("edges");
        QTest::addColumn<QString>("follows");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("pruned");
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<QStringList>("visited");
        QTest::addColumn<QStringList>("loops");
        QTest::addColumn<QStringList>("leaves");

        // From A the walk goes to B, on to C, and then back up to A for D and E. Nodes are left in
        // the opposite sense, a node after everything below it: C, B, E, D and last the start A.
        // The start is left but is not itself offered to the visitor.
        const QStringList tree{"A HasComponent B", "B HasComponent C", "A HasComponent D", "D HasComponent E"};
        QTest::newRow("depth first in list order")
            << tree << "HasComponent" << "A" << QStringList{} << "" << QStringList{"B", "C", "D", "E"}
            << QStringList{} << QStringList{"C", "B", "E", "D", "A"};
        QTest::newRow("inverse goes up")
            << tree << "inverse HasComponent" << "C" << QStringList{} << "" << QStringList{"B", "A"} << QStringList{}
            << QStringList{"A", "B", "C"};
        // B is offered to the visitor but not entered, so C stays unmet and B does not appear
        // among the nodes left.
        QTest::newRow("a pruned branch is left out")
            << tree << "HasComponent" << "A" << QStringList{"B"} << "" << QStringList{"B", "D", "E"}
            << QStringList{} << QStringList{"E", "D", "A"};
        // A and B have been entered when the walk stops at C, yet the leave handler runs for
        // neither. Code that relies on it to undo something must deal with a stopped walk
        // separately.
        QTest::newRow("stop ends the walk at once")
            << tree << "HasComponent" << "A" << QStringList{} << "C" << QStringList{"B", "C"} << QStringList{}
            << QStringList{};
        // Pruning does not mark a node as reached. B is pruned below A, offered again below C, and
        // entered this time because the visitor in walk() prunes a name once.
        QTest::newRow("a pruned node is reached through another reference")
            << QStringList{"A HasComponent B", "A HasComponent C", "C HasComponent B"} << "HasComponent" << "A"
            << QStringList{"B"} << "" << QStringList{"B", "C", "B"} << QStringList{} << QStringList{"B", "C", "A"};
        // D is reached through B and left before C leads to it again. That second meeting is a
        // revisit off the current path, which is why the list of loops stays empty.
        QTest::newRow("a diamond is walked once and is no loop")
            << QStringList{"A HasComponent B", "A HasComponent C", "B HasComponent D", "C HasComponent D"}
            << "HasComponent" << "A" << QStringList{} << "" << QStringList{"B", "D", "C"} << QStringList{}
            << QStringList{"D", "B", "C", "A"};
        QTest::newRow("exact types leave subtypes out")
            << QStringList{"A HasComponent B", "A HasProperty C", "A Organizes D"} << "HasComponent" << "A"
            << QStringList{} << "" << QStringList{"B"} << QStringList{} << QStringList{"B", "A"};
        // HasProperty and HasOrderedComponent count as subtypes of Aggregates, so C and E are met
        // through them. Organizes does not, which leaves D out.
        QTest::newRow("with subtypes")
            << QStringList{"A HasComponent B", "A HasProperty C", "A Organizes D", "C HasOrderedComponent E"}
            << "Aggregates+" << "A" << QStringList{} << "" << QStringList{"B", "C", "E"} << QStringList{}
            << QStringList{"B", "E", "C", "A"};
        QTest::newRow("a target that is not loaded is passed over")
            << QStringList{"A HasComponent missing", "A HasComponent B"} << "HasComponent" << "A" << QStringList{}
            << "" << QStringList{"B"} << QStringList{} << QStringList{"B", "A"};

        // A loop of each kind of reference ends, each node met once.
        QTest::newRow("loop of one type")
            << QStringList{"A HasComponent B", "B HasComponent C", "C HasComponent A"} << "HasComponent" << "A"
            << QStringList{} << "" << QStringList{"B", "C"} << QStringList{"C>A"} << QStringList{"C", "B", "A"};
        QTest::newRow("loop of one type, inverse")
            << QStringList{"A HasComponent B", "B HasComponent C", "C HasComponent A"} << "inverse HasComponent"
            << "A" << QStringList{} << "" << QStringList{"C", "B"} << QStringList{"B>A"}
            << QStringList{"B", "C", "A"};
        // The loop need not pass through the start: C leads back to B, which is still on the path
        // A, B, C, and so "C>B" is reported.
        QTest::newRow("loop through subtypes")
            << QStringList{"A HasProperty B", "B HasOrderedComponent C", "C HasComponent B"} << "Aggregates+" << "A"
            << QStringList{} << "" << QStringList{"B", "C"} << QStringList{"C>B"} << QStringList{"C", "B", "A"};
        // HasTypeDefinition is not hierarchical, so D is not met, while Organizes, HasEventSource
        // and HasSubtype together close the loop.
        QTest::newRow("hierarchical loop")
            << QStringList{"A Organizes B", "B HasEventSource C", "C HasTypeDefinition D", "C HasSubtype A"}
            << "hierarchical" << "A" << QStringList{} << "" << QStringList{"B", "C"} << QStringList{"C>A"}
            << QStringList{"C", "B", "A"};
        QTest::newRow("hierarchical loop, inverse")
            << QStringList{"A Organizes B", "B HasEventSource C", "C HasSubtype A", "A HasTypeDefinition C"}
            << "inverse hierarchical" << "A" << QStringList{} << "" << QStringList{"C", "B"} << QStringList{"B>A"}
            << QStringList{"B", "C", "A"};
        // The test function decides alone here: HasTypeDefinition is followed although it is not
        // hierarchical, and D is missed because it hangs on a HasProperty reference.
        QTest::newRow("loop of accepted references")
            << QStringList{"A HasComponent B", "B HasProperty D", "B Organizes C", "C HasTypeDefinition A"}
            << "accepted" << "A" << QStringList{} << "" << QStringList{"B", "C"} << QStringList{"C>A"}
            << QStringList{"C", "B", "A"};
        QTest::newRow("loop of accepted references, inverse")
            << QStringList{"A HasComponent B", "B Organizes C", "C HasTypeDefinition A", "D HasProperty A"}
            << "inverse accepted" << "A" << QStringList{} << "" << QStringList{"C", "B"} << QStringList{"B>A"}
            << QStringList{"B", "C", "A"};
        // C hangs on HasEventSource, which the hierarchical rows follow but the child references
        // do not include. The loop closes over Organizes and HasProperty instead.
        QTest::newRow("child loop")
            << QStringList{"A Organizes B", "B HasEventSource C", "B HasProperty D", "D Organizes A"}
            << "children" << "A" << QStringList{} << "" << QStringList{"B", "D"} << QStringList{"D>A"}
            << QStringList{"D", "B", "A"};
        QTest::newRow("child loop, inverse")
            << QStringList{"A Organizes B", "B HasProperty C", "C HasComponent A"} << "inverse children" << "A"
            << QStringList{} << "" << QStringList{"C", "B"} << QStringList{"B>A"} << QStringList{"B", "C", "A"};
        QTest::newRow("model parent loop, up")
            << QStringList{"A ModelParent B", "B ModelParent C", "C ModelParent A"} << "ModelParent" << "A"
            << QStringList{} << "" << QStringList{"B", "C"} << QStringList{"C>A"} << QStringList{"C", "B", "A"};
        // An internal relation runs from a node to its model parent, so the inverse direction goes
        // down: from A to B, which has A as its parent, and from there to C.
        QTest::newRow("model parent loop, down")
            << QStringList{"B ModelParent A", "C ModelParent B", "A ModelParent C"} << "inverse ModelParent" << "A"
            << QStringList{} << "" << QStringList{"B", "C"} << QStringList{"C>A"} << QStringList{"C", "B", "A"};
        QTest::newRow("instance declaration loop")
            << QStringList{"B InstanceDeclaration A", "C InstanceDeclaration B", "A InstanceDeclaration C"}
            << "inverse InstanceDeclaration" << "A" << QStringList{} << "" << QStringList{"B", "C"}
            << QStringList{"C>A"} << QStringList{"C", "B", "A"};
        QTest::newRow("instance declaration loop, forward")
            << QStringList{"A InstanceDeclaration B", "B InstanceDeclaration C", "C InstanceDeclaration A"}
            << "InstanceDeclaration" << "A" << QStringList{} << "" << QStringList{"B", "C"} << QStringList{"C>A"}
            << QStringList{"C", "B", "A"};
        QTest::newRow("override loop, forward")
            << QStringList{"A Override B", "B Override C", "C Override A"} << "Override" << "A" << QStringList{}
            << "" << QStringList{"B", "C"} << QStringList{"C>A"} << QStringList{"C", "B", "A"};
        // The walk starts at B and prunes A, so the references of A are not looked at. Neither C
        // nor the way back to B is seen, and no loop is reported.
        QTest::newRow("a loop pruned at its way back")
            << QStringList{"A HasComponent B", "B HasComponent A", "A HasComponent C"} << "HasComponent" << "B"
            << QStringList{"A"} << "" << QStringList{"A"} << QStringList{} << QStringList{"B"};
        // The way back to A is reported before D is met, as it comes first in the list of C. The
        // stop at D then ends the walk with nothing left.
        QTest::newRow("a loop stopped inside")
            << QStringList{"A HasComponent B", "B HasComponent C", "C HasComponent A", "C HasComponent D"}
            << "HasComponent" << "A" << QStringList{} << "D" << QStringList{"B", "C", "D"} << QStringList{"C>A"}
            << QStringList{};
        QTest::newRow("override loop")
            << QStringList{"B Override A", "C Override B", "A Override C"} << "inverse Override" << "A"
            << QStringList{} << "" << QStringList{"B", "C"} << QStringList{"C>A"} << QStringList{"C", "B", "A"};
        // The start is on the path from the beginning, so its reference to itself is a loop and A
        // is not offered to the visitor.
        QTest::newRow("a reference to itself")
            << QStringList{"A HasComponent A", "A HasComponent B"} << "HasComponent" << "A" << QStringList{} << ""
            << QStringList{"B"} << QStringList{"A>A"} << QStringList{"B", "A"};
    }

    void walk()
    {
        QFETCH(QStringList, edges);
        QFETCH(QString, follows);
        QFETCH(QString, start);
        QFETCH(QStringList, pruned);
        QFETCH(QString, stopAt);
        QFETCH(QStringList, visited);
        QFETCH(QStringList, loops);
        QFETCH(QStringList, leaves);
        buildEdges(edges);
        // Both handlers have to be in place before run(), which calls them while it walks.
        ReferenceWalk walk(walked(follows));
        QStringList loopsMet;
        walk.setRevisitHandler([&loopsMet](const WalkStep& step, bool onPath) {
            // Revisits off the path, such as D in the diamond row, reach this handler too and are
            // filtered out here.
            if (onPath)
                loopsMet.append(nameOf(step.from) + QLatin1Char('>') + nameOf(step.node));
        });
        QStringList left;
        walk.setLeaveHandler([&left](RoDidiNode* node) { left.append(nameOf(node)); });
        QStringList met;
        // run() tells whether the visitor stopped it. The visitor changes the list of pruned
        // names, which is the test's own copy of the row's data.
        const bool stopped = walk.run(named(start), [&](const WalkStep& step) {
            met.append(nameOf(step.node));
            if (nameOf(step.node) == stopAt)
                return WalkAnswer::Stop;
            // Pruned the first time only, so that a second way in shows.
            if (pruned.removeOne(nameOf(step.node)))
                return WalkAnswer::Prune;
            return WalkAnswer::Enter;
        });
        QCOMPARE(met, visited);
        QCOMPARE(loopsMet, loops);
        QCOMPARE(left, leaves);
        QCOMPARE(stopped, !stopAt.isEmpty());
    }

    // The path holds the start and every entered node above the step.
    void pathDownToTheStep()
    {
        buildEdges({"A HasComponent B", "B HasComponent C", "A HasComponent D"});
        ReferenceWalk walk(WalkedReferences::ofTypes({referenceType("HasComponent")}, WalkedReferences::ExactTypes));
        QStringList paths;
        walk.run(named("A"), [&](const WalkStep& step) {
            QStringList names;
            // The path is read while the visitor is being asked about a step, when the node of
            // that step is not on it yet. At C it holds A and B; by the time D is offered, B has
            // been left and it holds A alone.
            for (const RoDidiNode* node : walk.path())
                names.append(nameOf(node));
            paths.append(names.join(QLatin1Char('/')) + QLatin1Char('>') + nameOf(step.node));
            return WalkAnswer::Enter;
        });
        QCOMPARE(paths, (QStringList{"A>B", "A/B>C", "A>D"}));
    }

    // Walks that list what a missing node's reference names, count the start
    // among the nodes reached through a loop, or begin with nodes known.
    void options()
    {
        buildEdges({"A HasComponent missing", "A HasComponent B", "B HasComponent A", "A HasComponent C",
                    "C HasComponent D"});
        const WalkedReferences components =
            WalkedReferences::ofTypes({referenceType("HasComponent")}, WalkedReferences::ExactTypes);
        // The returned visitor refers to the caller's list and does not copy it, so the list must
        // outlive the walk and can be cleared between two walks.
        auto record = [](QStringList& met) {
            return [&met](const WalkStep& step) {
                met.append(step.node ? nameOf(step.node) : step.reference->targetId().toString());
                return WalkAnswer::Enter;
            };
        };

        QStringList met;
        ReferenceWalk missing(components);
        missing.setOffersMissingEnds(true);
        QVERIFY(!missing.run(named("A"), record(met)));
        // With missing ends offered, the step has a null node and its reference has to be read
        // instead. The expected list stands in parentheses because the macro would otherwise split
        // it at its commas.
        QCOMPARE(met, (QStringList{"ns=1;i=999999", "B", "C", "D"}));

        met.clear();
        ReferenceWalk again(components);
        again.setStartReachable(true);
        again.run(named("A"), record(met));
        // A is offered once, when B leads back to it, but its references are not walked a second
        // time: C and D follow just once.
        QCOMPARE(met, (QStringList{"B", "A", "C", "D"}));

        met.clear();
        ReferenceWalk known(components);
        known.markReached(named("C"));
        known.run(named("A"), record(met));
        // C counts as reached before the walk begins, so it is neither offered nor entered. D
        // falls away with it, since C is the one way there.
        QCOMPARE(met, (QStringList{"B"}));

        met.clear();
        ReferenceWalk none(components);
        // A null start gives an empty walk that counts as not stopped, and the visitor is not
        // called.
        QVERIFY(!none.run(nullptr, record(met)));
        QVERIFY(met.isEmpty());
    }

    // Answers kept across walks: the way to the goal answers true, a walk
    // that finds none leaves false on all it saw; a known answer decides
    // without walking on, and a loop without the goal ends.
    void reachesWithAnswers()
    {
        buildEdges({"A HasComponent B", "B HasComponent C", "A HasComponent D", "E HasComponent D",
                    "E HasComponent B", "X HasComponent Y", "Y HasComponent X"});
        const WalkedReferences components =
            WalkedReferences::ofTypes({referenceType("HasComponent")}, WalkedReferences::ExactTypes);
        // C is created by buildEdges(), so this looks the goal up. The closure keeps the pointer,
        // which stays valid as no node is deleted during the test.
        RoDidiNode* goal = named("C");
        auto isGoal = [goal](const RoDidiNode* node) { return node == goal; };
        QHash<const RoDidiNode*, bool> answers;
        auto answered = [&answers]() {
            QStringList names;
            for (auto it = answers.cbegin(); it != answers.cend(); ++it)
                names.append(nameOf(it.key()) + (it.value() ? QLatin1String("+") : QLatin1String("-")));
            // A QHash has no fixed order, so the names are sorted to make the lists comparable.
            names.sort();
            return names;
        };

        QVERIFY(ReferenceWalk(components).reaches(named("A"), answers, isGoal));
        // The goal itself gets no entry, and D has none either because the way through B was found
        // first.
        QCOMPARE(answered(), (QStringList{"A+", "B+"}));
        QVERIFY(!ReferenceWalk(components).reaches(named("D"), answers, isGoal));
        QCOMPARE(answered(), (QStringList{"A+", "B+", "D-"}));
        QVERIFY(ReferenceWalk(components).reaches(named("E"), answers, isGoal));
        // E leads first to D, already known as false, and then to B, already known as true. The
        // kept answers settle both without a walk to C.
        QCOMPARE(answered(), (QStringList{"A+", "B+", "D-", "E+"}));
        QVERIFY(!ReferenceWalk(components).reaches(named("X"), answers, isGoal));
        // X and Y lead to each other and nowhere else. Both are set to false once the walk has
        // ended without the goal.
        QCOMPARE(answered(), (QStringList{"A+", "B+", "D-", "E+", "X-", "Y-"}));
        QVERIFY(ReferenceWalk(components).reaches(named("B"), answers, isGoal));
        QVERIFY(!ReferenceWalk(components).reaches(nullptr, answers, isGoal));
    }

    // Far deeper than the call stack could go, with a loop at its end.
    void longChain()
    {
        const UaNodeId hasComponent = referenceType("HasComponent");
        RoDidiNode* first = node(RoDidiNode::Object, UaNodeId(1u, 1), QStringLiteral("N"));
        RoDidiNode* previous = first;
        // The nodes are linked directly by identifier, without named(), as they all share the name
        // N.
        for (quint32 i = 2; i <= 100000; ++i) {
            RoDidiNode* next = node(RoDidiNode::Object, UaNodeId(i, 1), QStringLiteral("N"));
            link(previous, next, hasComponent);
            previous = next;
        }
        link(previous, first, hasComponent);
        ReferenceWalk walk(WalkedReferences::ofTypes({hasComponent}, WalkedReferences::ExactTypes));
        int loops = 0;
        walk.setRevisitHandler([&loops](const WalkStep&, bool onPath) { loops += onPath ? 1 : 0; });
        int met = 0;
        walk.run(first, [&met](const WalkStep&) {
            ++met;
            return WalkAnswer::Enter;
        });
        // The start is not offered, which leaves 99999 of the 100000 nodes. The last reference,
        // back to the first node, is the single loop.
        QCOMPARE(met, 99999);
        QCOMPARE(loops, 1);
    }
};

// The class has Q_OBJECT and is declared in a source file, so the moc output has to be included
// after it.
QUORVELLE_TEST_MAIN(TestReferenceWalk)
#include "tst_referencewalk.moc"
