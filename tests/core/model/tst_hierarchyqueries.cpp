/*
 * Checks the questions asked of the reference graph: whether a new reference would close a loop,
 * whether a node hangs below Root, what a node owns, how browse paths are followed and trimmed,
 * and which namespaces define data types. Small graphs are written as text such as "B HasComponent
 * A"; named() makes or finds the nodes and link() joins them. init() rebuilds the base model
 * before each test, so the registry serves named() as its memory and letters can be reused from
 * row to row. Loops already in the model are reported through the trace, so a TraceCapture is set
 * up after the graph is built and before the query runs.
 */
#include "core/model/hierarchyqueries.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "hierarchyfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace HierarchyFixture;

namespace {

// The node of that name in namespace 1, made on first use.
RoDidiNode* named(const QString& name, int nodeClass = RoDidiNode::Object)
{
    // The numeric id is computed from the name, so the same name leads to the same node without a
    // table. For "A" it is 5000 * 31 + 65 = 155065. Longer names wrap around in quint32, which is
    // well defined. Two names that end on the same number would share one node, so keep this in
    // mind when adding names.
    quint32 number = 5000;
    for (const QChar c : name)
        number = number * 31 + c.unicode();
    const UaNodeId id(number % 1000000, 1);
    // For a node that already exists the nodeClass argument has no effect; the class of the first
    // call stays.
    if (RoDidiNode* n = findNode(id))
        return n;
    return node(nodeClass, id, name);
}

// Builds the graph of a table row: "B HasComponent A" adds a reference,
// "A ModelParent B" a model parent.
void buildEdges(const QStringList& edges)
{
    // A failed check in this helper leaves only the helper. The test that called it is marked as
    // failed but goes on with a partly built graph.
    for (const QString& edge : edges) {
        const QStringList parts = edge.split(QLatin1Char(' '));
        QCOMPARE(parts.size(), 3);
        RoDidiNode* source = named(parts.at(0));
        RoDidiNode* target = named(parts.at(2));
        // A model parent is a property of the node and not a reference, so no link is made.
        if (parts.at(1) == QLatin1String("ModelParent")) {
            source->setModelParent(target);
            continue;
        }
        const UaNodeId type = referenceType(parts.at(1));
        // A misspelt type name in a row stops here instead of linking with a null type and quietly
        // testing another graph.
        QVERIFY2(!type.isNull(), qPrintable(edge));
        link(source, target, type);
    }
}

QList<UaQualifiedName> path(const QStringList& names)
{
    QList<UaQualifiedName> result;
    for (const QString& name : names)
        result.append(UaQualifiedName(name, 1));
    return result;
}

// Drops the namespace index, so comparing the result checks names and their order only.
QStringList pathNames(const QList<UaQualifiedName>& path)
{
    QStringList result;
    for (const UaQualifiedName& name : path)
        result.append(name.name());
    return result;
}

} // namespace

class TestHierarchyQueries : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The base model comes first. The four namespaces then get the indexes 1 to 4 in the order
        // of the calls, and the NodeIds in the tests below rely on these numbers.
        build();
        addNamespace(QStringLiteral("urn:model")); // 1
        addNamespace(QStringLiteral("urn:enums"));  // 2
        addNamespace(QStringLiteral("urn:structures")); // 3
        addNamespace(QStringLiteral("urn:objects")); // 4
    }

    // The new reference from A to B closes a loop when B already leads to A. The rows settle which
    // existing references count on that way: Aggregates with its subtypes, or HasSubtype, but each
    // family by itself.
    void wouldCreateLoop_data()
    {
        QTest::addColumn<QStringList>("edges");
        QTest::addColumn<QString>("newReference");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("loopTraced");
        QTest::newRow("HasComponent from A to B when B aggregates A")
            << QStringList{"B HasComponent A"} << "A HasComponent B" << true << false;
        // Same shape as the row before, but an existing Organizes reference is not followed.
        QTest::newRow("HasComponent from A to B when B only Organizes A")
            << QStringList{"B Organizes A"} << "A HasComponent B" << false << false;
        QTest::newRow("HasSubtype from A to B when B is a supertype of A")
            << QStringList{"B HasSubtype A"} << "A HasSubtype B" << true << false;
        QTest::newRow("HasSubtype cycle over three types")
            << QStringList{"A HasSubtype B", "B HasSubtype C"} << "C HasSubtype A" << true << false;
        QTest::newRow("Aggregates cycle through subtypes of Aggregates")
            << QStringList{"A HasProperty B", "B HasOrderedComponent C"} << "C HasComponent A" << true << false;
        QTest::newRow("diamond closed back to its top")
            << QStringList{"A HasComponent B", "A HasComponent C", "B HasComponent D", "C HasComponent D"}
            << "D HasComponent A" << true << false;
        QTest::newRow("diamond with a new edge along it")
            << QStringList{"A HasComponent B", "A HasComponent C", "B HasComponent D", "C HasComponent D"}
            << "A HasProperty D" << false << false;
        // Organizes counts as the new reference although it is not followed as an existing one;
        // compare the row "Organizes path", where the way back consists of Organizes and no loop
        // is found.
        QTest::newRow("Organizes is checked like any hierarchical type")
            << QStringList{"B HasComponent A"} << "A Organizes B" << true << false;
        QTest::newRow("HasEventSource is checked too")
            << QStringList{"B HasSubtype A"} << "A HasEventSource B" << true << false;
        // B leads to A only by changing from HasSubtype to HasComponent on the way, which is not a
        // path in either family.
        QTest::newRow("families are never mixed in one path")
            << QStringList{"B HasSubtype C", "C HasComponent A"} << "A HasComponent B" << false << false;
        QTest::newRow("Organizes path")
            << QStringList{"B Organizes C", "C Organizes A"} << "A Organizes B" << false << false;
        QTest::newRow("model parent path")
            << QStringList{"A ModelParent B"} << "A HasComponent B" << false << false;
        // The type is not hierarchical, so the answer is no even with a way back in both families.
        QTest::newRow("HasTypeDefinition in any situation")
            << QStringList{"B HasComponent A", "B HasSubtype A"} << "A HasTypeDefinition B" << false << false;
        // A reference from a node to itself is no loop in this sense. It counts only if A already
        // comes back to itself through other nodes, as in the next row.
        QTest::newRow("self reference without a cycle")
            << QStringList{"A HasComponent B"} << "A HasComponent A" << false << false;
        QTest::newRow("self reference on a cycle")
            << QStringList{"A HasComponent B", "B HasComponent A"} << "A HasComponent A" << true << false;
        // The search from B runs into C, D, C and has to stop there. It never meets A, so the
        // answer is no, and the loop it found is traced.
        QTest::newRow("a loop the model already holds elsewhere")
            << QStringList{"B HasComponent C", "C HasComponent D", "D HasComponent C"} << "A HasComponent B"
            << false << true;
        // The same loop, but D also leads to A. The search must not give up at the loop before it
        // has tried the other way out, and here nothing is traced.
        QTest::newRow("a loop the model already holds, goal behind it")
            << QStringList{"B HasComponent C", "C HasComponent D", "D HasComponent C", "D HasComponent A"}
            << "A HasComponent B" << true << false;
    }
    void wouldCreateLoop()
    {
        QFETCH(QStringList, edges);
        QFETCH(QString, newReference);
        QFETCH(bool, loop);
        QFETCH(bool, loopTraced);
        buildEdges(edges);
        const QStringList parts = newReference.split(QLatin1Char(' '));
        // Set up after the graph is built, so that only lines written during the query are
        // counted.
        TraceCapture trace;
        QCOMPARE(::wouldCreateLoop(named(parts.at(0)), named(parts.at(2)), referenceType(parts.at(1))), loop);
        QCOMPARE(!trace.lines(0).isEmpty(), loopTraced);
        // A loop is reported once per query, not once per visit.
        if (loopTraced)
            QCOMPARE(trace.lines(0).size(), 1);
    }

    void reachableThroughLongChain()
    {
        // Far deeper than a recursive search could go.
        const QList<UaNodeId> types{ns0(HasComponent)};
        // The ids run from 1 for the first node to 100000 for the last, giving a chain of 99999
        // references.
        RoDidiNode* first = node(RoDidiNode::Object, UaNodeId(1u, 1), QStringLiteral("N0"));
        RoDidiNode* previous = first;
        for (quint32 i = 1; i < 100000; ++i) {
            RoDidiNode* next = node(RoDidiNode::Object, UaNodeId(i + 1, 1), QStringLiteral("N"));
            link(previous, next, ns0(HasComponent));
            previous = next;
        }
        // The first argument is the goal and the second the start: the last node is reached from
        // the first, following references from source to target. The two checks below swap the
        // ends and then the reference type, and both must fail.
        QVERIFY(isReachableThrough(previous, first, types));
        QVERIFY(!isReachableThrough(first, previous, types));
        QVERIFY(!isReachableThrough(previous, first, {ns0(HasProperty)}));
        QVERIFY(isConnectedToRoot(previous) == false);
        // Linking only the top of the chain is enough to connect its far end, so the walk upwards
        // has to pass the whole chain as well.
        link(findNode(ns0(Objects)), first, ns0(Organizes));
        QVERIFY(isConnectedToRoot(previous));
    }

    void connectedToRoot_data()
    {
        QTest::addColumn<QStringList>("edges");
        QTest::addColumn<QString>("nodeName");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("loopTraced");
        QTest::newRow("below Objects through HasComponent")
            << QStringList{"Objects Organizes A", "A HasComponent B"} << "B" << true << false;
        QTest::newRow("parent reached through HasProperty")
            << QStringList{"Objects Organizes A", "A HasProperty B", "B HasComponent C"} << "C" << true << false;
        QTest::newRow("no inverse child reference") << QStringList{"A HasTypeDefinition B"} << "A" << false << false;
        // HasEventSource is hierarchical but does not make B a child of A, so B stays unconnected
        // although A is below Objects.
        QTest::newRow("only a non-child hierarchical parent")
            << QStringList{"Objects Organizes A", "A HasEventSource B"} << "B" << false << false;
        QTest::newRow("an Organizes loop away from Root")
            << QStringList{"A Organizes B", "B Organizes C", "C Organizes A"} << "A" << false << true;
        // From A the way up goes to B, whose parents are A again and C. The loop is traced, yet
        // the walk goes on through C to Objects and ends at Root. In contrast to wouldCreateLoop,
        // a loop can be traced here together with a positive answer.
        QTest::newRow("a loop on the way up, Root reached past it")
            << QStringList{"A Organizes B", "B Organizes A", "Objects Organizes C", "C HasComponent B"} << "A" << true
            << true;
    }
    void connectedToRoot()
    {
        QFETCH(QStringList, edges);
        QFETCH(QString, nodeName);
        QFETCH(bool, connected);
        QFETCH(bool, loopTraced);
        // "Objects" in a row means the standard folder.
        for (const QString& edge : edges) {
            // The edges are not built with buildEdges, because named("Objects") would make a new
            // node in namespace 1 instead of finding the standard folder.
            const QStringList parts = edge.split(QLatin1Char(' '));
            RoDidiNode* source = parts.at(0) == QLatin1String("Objects") ? findNode(ns0(Objects)) : named(parts.at(0));
            link(source, named(parts.at(2)), referenceType(parts.at(1)));
        }
        TraceCapture trace;
        QCOMPARE(isConnectedToRoot(named(nodeName)), connected);
        QCOMPARE(!trace.lines(0).isEmpty(), loopTraced);
        QVERIFY(isConnectedToRoot(findNode(ns0(Objects))));
        // Root has no parent to be reached from, so it does not count as connected to itself.
        QVERIFY(!isConnectedToRoot(findNode(ns0(Root))));
        QVERIFY(!isConnectedToRoot(nullptr));
    }

    // A child is owned if its model parent is the node above it, or if it has no model parent and
    // just this one parent. Each link below adds one case that is or is not part of the result.
    void ownedDescendants()
    {
        RoDidiNode* pump = named(QStringLiteral("Pump"));
        RoDidiNode* motor = named(QStringLiteral("Motor"));
        RoDidiNode* speed = named(QStringLiteral("Speed"));
        RoDidiNode* shared = named(QStringLiteral("Shared"));
        RoDidiNode* foreignChild = named(QStringLiteral("ForeignChild"));
        RoDidiNode* folder = named(QStringLiteral("Folder"));
        RoDidiNode* other = named(QStringLiteral("Other"));
        link(pump, motor, ns0(HasComponent));
        // Motor has both the reference and the model parent, the plain case of an owned child.
        motor->setModelParent(pump);
        link(motor, speed, ns0(HasComponent)); // no model parent, one parent: owned
        link(pump, shared, ns0(HasComponent)); // also organized elsewhere: not owned
        link(folder, shared, ns0(Organizes));
        link(pump, foreignChild, ns0(HasComponent)); // another node's model child
        foreignChild->setModelParent(other);
        // The walk must end in spite of this loop, and Pump must not be listed among its own
        // descendants.
        link(speed, pump, ns0(HasComponent)); // a loop back to the start
        // Not a hierarchical reference, so the type is not a descendant.
        link(pump, named(QStringLiteral("Type")), ns0(HasTypeDefinition));
        // The parentheses around the list are needed: the preprocessor would take the comma inside
        // the braces as a separator of macro arguments.
        QCOMPARE(names(ownedHierarchicalDescendants(pump)), (QStringList{"Motor", "Speed"}));
        QVERIFY(ownedHierarchicalDescendants(nullptr).isEmpty());
    }

    void modelChildByPath()
    {
        RoDidiNode* pump = named(QStringLiteral("Pump"));
        RoDidiNode* motor = named(QStringLiteral("Motor"));
        RoDidiNode* speed = named(QStringLiteral("Speed"));
        // Only model parents are set here and no references, so the lookup must work from the
        // model parent alone.
        motor->setModelParent(pump);
        speed->setModelParent(motor);
        // An empty path means the start node itself.
        QCOMPARE(findModelChildByPath(pump, {}), pump);
        QCOMPARE(findModelChildByPath(pump, path({"Motor", "Speed"})), speed);
        // Each name must be a direct model child of the node before it. Speed sits below Motor, so
        // leaving out a level finds nothing.
        QCOMPARE(findModelChildByPath(pump, path({"Speed"})), nullptr);
        // Name and namespace index must both match.
        QCOMPARE(findModelChildByPath(pump, {UaQualifiedName(QStringLiteral("Motor"), 0)}), nullptr);
    }

    // The path is cut after the first entry that carries the name of the node. For B and A, B, C
    // the match is at index 1, so A and B go and C is left. Without a match the path stays whole,
    // and the rows for ObjectType and VariableType expect no cut even though B is in the path.
    void trimBrowsePath_data()
    {
        QTest::addColumn<int>("nodeClass");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("Variable named B") << int(RoDidiNode::Variable) << QStringList{"A", "B", "C"} << QStringList{"C"};
        QTest::newRow("first match only") << int(RoDidiNode::Object) << QStringList{"B", "X", "B", "C"}
                                          << QStringList{"X", "B", "C"};
        QTest::newRow("no match") << int(RoDidiNode::Variable) << QStringList{"A", "C"} << QStringList{"A", "C"};
        QTest::newRow("ObjectType") << int(RoDidiNode::ObjectType) << QStringList{"A", "B", "C"}
                                    << QStringList{"A", "B", "C"};
        QTest::newRow("VariableType") << int(RoDidiNode::VariableType) << QStringList{"B", "C"}
                                      << QStringList{"B", "C"};
    }
    void trimBrowsePath()
    {
        QFETCH(int, nodeClass);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        RoDidiNode* b = node(nodeClass, UaNodeId(7777, 1), QStringLiteral("B"));
        // Changed in place by the call below. The name hides the fixture's names() in this
        // function.
        QList<UaQualifiedName> names = path(before);
        ::trimBrowsePath(b, names);
        QCOMPARE(pathNames(names), after);
    }

    void childOf()
    {
        RoDidiNode* parent = named(QStringLiteral("Parent"));
        RoDidiNode* child = named(QStringLiteral("Child"));
        QVERIFY(!isChildOf(parent, child));
        // The order of these two links matters: the HasEventSource reference has to come first in
        // the child's list for the check below to show that the later HasComponent is not looked
        // at.
        link(parent, child, ns0(HasEventSource)); // hierarchical but no child reference
        link(parent, child, ns0(HasComponent));
        // The first reference from the parent in the child's list decides.
        QVERIFY(!isChildOf(parent, child));
        // A second parent whose only reference to the child is a child reference, so the answer
        // does not depend on the order.
        RoDidiNode* other = named(QStringLiteral("Other"));
        link(other, child, ns0(HasProperty));
        QVERIFY(isChildReferenceFrom(other, child));
    }

    // A reference counts as present when both the target and the type agree. The second
    // HasComponent is therefore ignored, while HasProperty between the same nodes is added.
    void referenceIfMissing()
    {
        RoDidiNode* a = named(QStringLiteral("A"));
        RoDidiNode* b = named(QStringLiteral("B"));
        addReferenceIfMissing(a, b, ns0(HasComponent));
        addReferenceIfMissing(a, b, ns0(HasComponent));
        addReferenceIfMissing(a, b, ns0(HasProperty));
        int components = 0;
        int properties = 0;
        // The list holds guarded pointers that can be null, so each is tested before use. The
        // result of the comparison is added as 0 or 1.
        for (const QPointer<UaReference>& r : a->references()) {
            components += r && r->referenceTypeId() == ns0(HasComponent);
            properties += r && r->referenceTypeId() == ns0(HasProperty);
        }
        QCOMPARE(components, 1);
        QCOMPARE(properties, 1);
        TraceCapture trace;
        addReferenceIfMissing(a, a, ns0(HasComponent));
        // This message is captured under 1, unlike the loop reports, which the other tests read
        // under 0.
        QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Ignored hierarchical reference from A to itself")});
    }

    // All rows use the same model and differ only in the namespace they ask about.
    void definesDataTypes_data()
    {
        QTest::addColumn<quint16>("ns");
        QTest::addColumn<bool>("defines");
        QTest::newRow("base namespace") << quint16(0) << true;
        QTest::newRow("a structure two levels down") << quint16(1) << true;
        QTest::newRow("only an enumeration") << quint16(2) << true;
        QTest::newRow("a structure with a subtype elsewhere") << quint16(3) << true;
        QTest::newRow("only object types") << quint16(4) << false;
    }
    void definesDataTypes()
    {
        QFETCH(quint16, ns);
        QFETCH(bool, defines);
        // ns 1: a structure below a structure of ns 3; ns 4 only an object type.
        RoDidiNode* middle = node(RoDidiNode::DataType, UaNodeId(3001, 3), QStringLiteral("Middle"));
        // Middle lies in namespace 3 and its subtype Leaf in namespace 1. To answer for namespace
        // 1 the search has to go on below a type of another namespace.
        addSubtype(findNode(ns0(Structure)), middle);
        addSubtype(middle, node(RoDidiNode::DataType, UaNodeId(3001, 1), QStringLiteral("Leaf")));
        addSubtype(findNode(ns0(Enumeration)), node(RoDidiNode::DataType, UaNodeId(3001, 2), QStringLiteral("Colour")));
        RoDidiNode* objectType = node(RoDidiNode::ObjectType, UaNodeId(1001, 4), QStringLiteral("Plain"));
        // An ObjectType is a type but not a data type, so namespace 4 defines none.
        addSubtype(findNode(ns0(BaseObjectType)), objectType);
        QCOMPARE(namespaceDefinesDataTypes(ns), defines);
    }

    void subtypeLoop()
    {
        // Two types of a foreign file that are each other's subtype.
        RoDidiNode* a = node(RoDidiNode::DataType, UaNodeId(3001, 3), QStringLiteral("A"));
        RoDidiNode* b = node(RoDidiNode::DataType, UaNodeId(3002, 3), QStringLiteral("B"));
        addSubtype(findNode(ns0(Structure)), a);
        addSubtype(a, b);
        // Closes the loop: Structure leads to A, A to B, and B back to A.
        addSubtype(b, a);
        TraceCapture trace;
        // Neither type is in namespace 2, so the search has to go round the loop once, notice it
        // and end without a result.
        QVERIFY(!hasSubtypeInNamespace(a, 2));
        // Read before the queries below, so the single line belongs to the first search alone.
        QCOMPARE(trace.lines(0).size(), 1);
        QVERIFY(hasSubtypeInNamespace(a, 3));
        // This search starts at the base types and meets the same loop from above, and it too has
        // to end.
        QVERIFY(!namespaceDefinesDataTypes(2));
    }
};

QUORVELLE_TEST_MAIN(TestHierarchyQueries)
#include "tst_hierarchyqueries.moc"
