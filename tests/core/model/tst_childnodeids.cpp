/*
 * Checks how a child's NodeId is derived from its parent's, first with childNodeId() alone and
 * then with recalculateNodeIds(), which renumbers a subtree from the top down. The identifier type
 * of the parent decides the form: a string parent gives "Parent.Child", a numeric one a free
 * number for the node class, a Guid one a new Guid and an opaque one a longer byte string. The
 * recalculation tests build a small tree, run it on the top node and compare the ids and the trace
 * lines. They also settle which children are left alone: those that already fit, those in another
 * namespace and those that the subtree does not own. init() builds the hierarchy anew and adds the
 * namespaces with index 1 and 2 that the ids rely on.
 */
#include "core/model/childnodeids.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "hierarchyfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace HierarchyFixture;

// Needed for the "taken" column below, as test data can hold only types known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(QList<UaNodeId>)

namespace {

UaNodeId s1(const QString& text)
{
    return UaNodeId(text, 1);
}

// A child of the parent, linked by the reference type and, when asked, with
// the parent as its model parent.
RoDidiNode* child(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                  const UaNodeId& referenceTypeId, bool modelChild = true)
{
    RoDidiNode* c = node(nodeClass, id, name);
    link(parent, c, referenceTypeId);
    // Without a model parent, ownership has to be judged from the child's references alone, which
    // is what ownershipHelpers() tests.
    if (modelChild)
        c->setModelParent(parent);
    return c;
}

} // namespace

class TestChildNodeIds : public QObject
{
    Q_OBJECT

private slots:
    // The order of the two calls fixes the indexes: swapping them would exchange namespaces 1 and
    // 2 in all the ids below.
    void init()
    {
        build();
        addNamespace(QStringLiteral("urn:model")); // 1
        addNamespace(QStringLiteral("urn:other")); // 2
    }

    void childNodeId_data()
    {
        QTest::addColumn<UaNodeId>("parentId");
        QTest::addColumn<quint16>("ns");
        QTest::addColumn<int>("nodeClass");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<UaNodeId>>("taken");
        QTest::addColumn<UaNodeId>("expected");
        const int variable = RoDidiNode::Variable;
        QTest::newRow("string parent") << s1("Pump") << quint16(1) << variable << "Speed" << QList<UaNodeId>()
                                       << s1("Pump.Speed");
        // The counter starts at 1 and is appended without a separator; the next row goes on to 2
        // when 1 is taken as well.
        QTest::newRow("string parent, name taken")
            << s1("Pump") << quint16(1) << variable << "Speed" << QList<UaNodeId>{s1("Pump.Speed")} << s1("Pump.Speed1");
        QTest::newRow("string parent, two taken")
            << s1("Pump") << quint16(1) << variable << "Speed" << QList<UaNodeId>{s1("Pump.Speed"), s1("Pump.Speed1")}
            << s1("Pump.Speed2");
        // The same text in namespace 1 does not block it in namespace 2, so no counter is added.
        QTest::newRow("string parent, other namespace")
            << s1("Pump") << quint16(2) << variable << "Speed" << QList<UaNodeId>{s1("Pump.Speed")}
            << UaNodeId(QStringLiteral("Pump.Speed"), 2);
        // The parent's number plays no part: 6001 is taken, so the variable gets 6002. The method
        // in the next row counts in a range of its own and starts at 7001.
        QTest::newRow("numeric parent: the class's next free number")
            << UaNodeId(5001, 1) << quint16(1) << variable << "Speed" << QList<UaNodeId>{UaNodeId(6001, 1)}
            << UaNodeId(6002, 1);
        // The child goes into the namespace passed in, here 2, not into that of its parent.
        QTest::newRow("numeric parent, method")
            << UaNodeId(5001, 1) << quint16(2) << int(RoDidiNode::Method) << "Start" << QList<UaNodeId>()
            << UaNodeId(7001, 2);
    }
    void childNodeId()
    {
        QFETCH(UaNodeId, parentId);
        QFETCH(quint16, ns);
        QFETCH(int, nodeClass);
        QFETCH(QString, name);
        QFETCH(QList<UaNodeId>, taken);
        QFETCH(UaNodeId, expected);
        node(RoDidiNode::Object, parentId, QStringLiteral("Pump"));
        for (const UaNodeId& id : taken)
            node(RoDidiNode::Variable, id, QStringLiteral("Taken"));
        QCOMPARE(::childNodeId(parentId, ns, nodeClass, name), expected);
    }

    void guidChild()
    {
        // No node is created for this parent, so the result can depend on nothing but the id
        // passed in.
        const UaNodeId parent(QUuid::createUuid(), 1);
        const UaNodeId a = ::childNodeId(parent, 2, RoDidiNode::Variable, QStringLiteral("Speed"));
        const UaNodeId b = ::childNodeId(parent, 2, RoDidiNode::Variable, QStringLiteral("Speed"));
        QCOMPARE(a.identifierType(), int(UaNodeId::Guid));
        QCOMPARE(a.namespaceIndex(), quint16(2));
        // Equal arguments give different Guids, so the test can check only the type, the namespace
        // and that the values differ.
        QVERIFY(a != b);
        QVERIFY(a.guidIdentifier() != parent.guidIdentifier());
    }

    void opaqueChild_data()
    {
        QTest::addColumn<bool>("parentLoaded");
        QTest::addColumn<int>("childReferences");
        QTest::addColumn<bool>("baseTaken");
        QTest::addColumn<int>("countersTaken");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray parent("\x01\x02", 2);
        QTest::newRow("parent not loaded: the name's bytes") << false << 0 << false << 0 << parent + "Speed";
        // With the parent loaded, the name is not used: two child references give the single byte
        // 02.
        QTest::newRow("loaded parent: its child-reference count")
            << true << 2 << false << 0 << parent + QByteArray(1, '\x02');
        // The count has to fit in one byte: 257 modulo 256 is 1.
        QTest::newRow("count modulo 256") << true << 257 << false << 0 << parent + QByteArray(1, '\x01');
        // A taken base gets a counter byte, which starts at 0. The zero byte is built with
        // QByteArray(1, '\0') because a string literal would end at it.
        QTest::newRow("base taken") << false << 0 << true << 0 << parent + "Speed" + QByteArray(1, '\0');
        // The bytes 00, 01 and 02 are in use, so 03 is the first one free.
        QTest::newRow("base and three counters taken")
            << false << 0 << true << 3 << parent + "Speed" + QByteArray(1, '\x03');
        // All 256 values of the counter byte are used up, so a zero byte joins the base for good
        // and a new counter starts at 0, which makes two zero bytes at the end.
        QTest::newRow("after 256 candidates the base grows")
            << false << 0 << true << 256 << parent + "Speed" + QByteArray(2, '\0');
        // The longer base with counter 0 is now taken too, and the counter moves on to 1.
        QTest::newRow("and counts on") << false << 0 << true << 257 << parent + "Speed" + QByteArray(1, '\0')
                                                                      + QByteArray(1, '\x01');
    }
    void opaqueChild()
    {
        QFETCH(bool, parentLoaded);
        QFETCH(int, childReferences);
        QFETCH(bool, baseTaken);
        QFETCH(int, countersTaken);
        QFETCH(QByteArray, expected);
        const UaNodeId parentId(QByteArray("\x01\x02", 2), 1);
        if (parentLoaded) {
            RoDidiNode* parent = node(RoDidiNode::Object, parentId, QStringLiteral("Parent"));
            // The two reference types alternate, so the expected count is reached only if both
            // Organizes and HasComponent count as child references.
            for (int i = 0; i < childReferences; ++i)
                child(parent, RoDidiNode::Variable, UaNodeId(quint32(100 + i), 1), QStringLiteral("C"),
                      i % 2 ? ns0(HasComponent) : ns0(Organizes), false);
            // Neither a non-child reference nor an inverse one counts.
            link(parent, findNode(ns0(BaseObjectType)), ns0(HasTypeDefinition));
            link(findNode(ns0(Objects)), parent, ns0(Organizes));
        }
        // This is the base for a parent that is not loaded; the rows that take ids all leave the
        // parent out.
        QByteArray base = QByteArray("\x01\x02", 2) + "Speed";
        if (baseTaken)
            node(RoDidiNode::Variable, UaNodeId(base, 1), QStringLiteral("Taken"));
        for (int i = 0; i < countersTaken; ++i) {
            // Takes the ids in the order in which they are tried: i = 255 gives the base plus ff,
            // and i = 256 gives the base plus 00 00.
            const QByteArray id = i < 256 ? base + char(i) : base + QByteArray(1, '\0') + char(i - 256);
            node(RoDidiNode::Variable, UaNodeId(id, 1), QStringLiteral("Taken"));
        }
        const UaNodeId result = ::childNodeId(parentId, 1, RoDidiNode::Variable, QStringLiteral("Speed"));
        QCOMPARE(result.identifierType(), int(UaNodeId::Opaque));
        QCOMPARE(result.namespaceIndex(), quint16(1));
        QCOMPARE(result.opaqueIdentifier().toHex(), expected.toHex());
        // The id is only proposed: no node has it yet, neither one made earlier nor one made by
        // the call.
        QVERIFY(!findNode(result));
    }

    void numericParent()
    {
        RoDidiNode* pump = node(RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("Pump"));
        RoDidiNode* kept = child(pump, RoDidiNode::Variable, UaNodeId(6500, 1), QStringLiteral("Kept"), ns0(HasComponent));
        RoDidiNode* speed = child(pump, RoDidiNode::Variable, s1("Speed"), QStringLiteral("Speed"), ns0(HasComponent));
        RoDidiNode* start = child(pump, RoDidiNode::Method, s1("Start"), QStringLiteral("Start"), ns0(HasComponent));
        TraceCapture trace;
        recalculateNodeIds(pump);
        // Any numeric id fits a numeric parent, so 6500 stays although lower numbers are free.
        QCOMPARE(kept->nodeId(), UaNodeId(6500, 1));
        // The search fills the first gap: 6001 is chosen even though 6500 is in use.
        QCOMPARE(speed->nodeId(), UaNodeId(6001, 1));
        QCOMPARE(start->nodeId(), UaNodeId(7001, 1));
        // The registry has to follow the change: the new id finds the node and the old one finds
        // nothing.
        QCOMPARE(findNode(UaNodeId(6001, 1)), speed);
        QVERIFY(!findNode(s1("Speed")));
        // The message gives the name with the old id and then the new id, and the children come in
        // the order in which they were linked.
        QCOMPARE(trace.lines(1), (QStringList{"Updated NodeId of Speed (ns=1;s=Speed) to ns=1;i=6001",
                                              "Updated NodeId of Start (ns=1;s=Start) to ns=1;i=7001"}));
        QVERIFY(ModifiedNamespaces::instance()->isModified(1));
        // The node on which the recalculation starts keeps its own id; only what hangs below it
        // changes.
        QCOMPARE(pump->nodeId(), UaNodeId(5001, 1));
    }

    void numericChildrenUnchanged()
    {
        RoDidiNode* pump = node(RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("Pump"));
        child(pump, RoDidiNode::Variable, UaNodeId(6500, 1), QStringLiteral("Kept"), ns0(HasComponent));
        TraceCapture trace;
        recalculateNodeIds(pump);
        QVERIFY(trace.lines().isEmpty());
        // Making nodes and links through the fixture does not set this flag, so in numericParent()
        // it is the renumbering that sets it.
        QVERIFY(!ModifiedNamespaces::instance()->isModified(1));
    }

    void stringParent()
    {
        RoDidiNode* pump = node(RoDidiNode::Object, s1("Pump"), QStringLiteral("Pump"));
        RoDidiNode* motor = child(pump, RoDidiNode::Object, UaNodeId(5002, 1), QStringLiteral("Motor"), ns0(HasComponent));
        RoDidiNode* speed = child(motor, RoDidiNode::Variable, UaNodeId(6002, 1), QStringLiteral("Speed"),
                                  ns0(HasComponent));
        RoDidiNode* right = child(pump, RoDidiNode::Variable, s1("Pump.Right"), QStringLiteral("Right"), ns0(HasProperty));
        TraceCapture trace;
        recalculateNodeIds(pump);
        QCOMPARE(motor->nodeId(), s1("Pump.Motor"));
        // Motor has to be renumbered before its children are visited, because Speed's id is built
        // from Motor's new id, not from ns=1;i=5002.
        QCOMPARE(speed->nodeId(), s1("Pump.Motor.Speed"));
        // Right already has the id it should get. It must not be taken for a clash with itself,
        // which would end in "Pump.Right1" or an error line.
        QCOMPARE(right->nodeId(), s1("Pump.Right"));
        QCOMPARE(trace.lines(1).size(), 2); // nothing for Right
        QVERIFY(trace.lines(0).isEmpty());
    }

    void wantedStringTaken()
    {
        // A2 owns B while another node already has A2.B: B keeps its NodeId,
        // and B's children follow B's own (numeric) identifier.
        RoDidiNode* a2 = node(RoDidiNode::Object, s1("A2"), QStringLiteral("A2"));
        node(RoDidiNode::Object, s1("A2.B"), QStringLiteral("Elsewhere"));
        RoDidiNode* b = child(a2, RoDidiNode::Object, UaNodeId(5002, 1), QStringLiteral("B"), ns0(HasComponent));
        RoDidiNode* c = child(b, RoDidiNode::Variable, s1("C"), QStringLiteral("C"), ns0(HasComponent));
        TraceCapture trace;
        recalculateNodeIds(a2);
        // The recalculation does not fall back on a counter as childNodeId() does: B does not
        // become "A2.B1" but stays as it is, and the clash is reported.
        QCOMPARE(b->nodeId(), UaNodeId(5002, 1));
        QCOMPARE(trace.lines(0),
                 QStringList{QStringLiteral("Cannot set NodeId of ns=1;i=5002 to ns=1;s=A2.B. NodeId already exists")});
        // B is still numeric, so its child C changes from a string to the first free variable
        // number.
        QCOMPARE(c->nodeId(), UaNodeId(6001, 1));
    }

    void opaqueParent()
    {
        RoDidiNode* blob = node(RoDidiNode::Object, UaNodeId(QByteArray("\xAB", 1), 1), QStringLiteral("Blob"));
        RoDidiNode* motor = child(blob, RoDidiNode::Object, s1("M"), QStringLiteral("Motor"), ns0(HasComponent));
        RoDidiNode* speed = child(motor, RoDidiNode::Variable, UaNodeId(6002, 1), QStringLiteral("Speed"),
                                  ns0(HasComponent));
        recalculateNodeIds(blob);
        // Children of an opaque parent keep their ids, but the walk goes on below them. Motor's
        // string id then gives Speed its prefix, which is the id text "M" and not the name
        // "Motor".
        QCOMPARE(motor->nodeId(), s1("M"));
        QCOMPARE(speed->nodeId(), s1("M.Speed"));
    }

    void guidParent()
    {
        RoDidiNode* pump = node(RoDidiNode::Object, UaNodeId(QUuid::createUuid(), 1), QStringLiteral("Pump"));
        const UaNodeId guid(QUuid::createUuid(), 1);
        RoDidiNode* kept = child(pump, RoDidiNode::Object, guid, QStringLiteral("Kept"), ns0(HasComponent));
        RoDidiNode* speed = child(pump, RoDidiNode::Variable, UaNodeId(6002, 1), QStringLiteral("Speed"),
                                  ns0(HasComponent));
        recalculateNodeIds(pump);
        // A child that already has a Guid keeps it. Without that rule each run would change all
        // the ids, since new Guids are random.
        QCOMPARE(kept->nodeId(), guid);
        QCOMPARE(speed->nodeId().identifierType(), int(UaNodeId::Guid));
        QCOMPARE(speed->nodeId().namespaceIndex(), quint16(1));
    }

    void otherNamespaceChild()
    {
        RoDidiNode* pump = node(RoDidiNode::Object, s1("Pump"), QStringLiteral("Pump"));
        RoDidiNode* foreign = child(pump, RoDidiNode::Object, UaNodeId(5002, 2), QStringLiteral("Foreign"),
                                    ns0(HasComponent));
        RoDidiNode* below = child(foreign, RoDidiNode::Variable, UaNodeId(6002, 2), QStringLiteral("Below"),
                                  ns0(HasComponent));
        RoDidiNode* below1 = child(foreign, RoDidiNode::Variable, UaNodeId(6003, 1), QStringLiteral("Below1"),
                                   ns0(HasComponent));
        TraceCapture trace;
        recalculateNodeIds(pump);
        QCOMPARE(foreign->nodeId(), UaNodeId(5002, 2));
        QCOMPARE(below->nodeId(), UaNodeId(6002, 2));
        // Below1 is in the parent's namespace, yet it is not reached: the walk stops at Foreign
        // and does not look below it.
        QCOMPARE(below1->nodeId(), UaNodeId(6003, 1));
        QVERIFY(trace.lines().isEmpty());
    }

    void ownership_data()
    {
        // A layout is a list of edges separated by spaces, each a node, a sign and a node. The
        // sign > links by HasComponent, - by HasModellingRule and ~ by HasEventSource, while C^Q
        // makes Q the model parent of C.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<UaNodeId>("expected");
        // X and Y are renumbered in every row, which makes 2; a 3 means that C was renumbered too.
        QTest::addColumn<int>("updates");
        // P owns X and Y (model children); C has no model parent.
        QTest::newRow("one hierarchical parent") << "Y>C" << s1("P.Y.C") << 3;
        // X is visited before Y and so provides the prefix. Reaching C again through Y changes
        // nothing and adds no fourth line.
        QTest::newRow("two parents inside the subtree, renumbered once") << "X>C Y>C" << s1("P.X.C") << 3;
        // Q is outside the subtree and has a claim on C as well, so C keeps its id.
        QTest::newRow("also hung below an outside node") << "X>C Q>C" << UaNodeId(6009, 1) << 2;
        // The first way in decides: X's link is followed before Y's, and the later HasComponent
        // link does not make up for it.
        QTest::newRow("reached first through a non-hierarchical reference") << "X-C Y>C" << UaNodeId(6009, 1) << 2;
        QTest::newRow("reached only through a non-child hierarchical reference") << "X~C" << s1("P.X.C") << 3;
        // A model parent outweighs the links: C hangs below X but belongs to Q, so it is not
        // touched.
        QTest::newRow("model child of another node") << "X>C C^Q" << UaNodeId(6009, 1) << 2;
    }
    void ownership()
    {
        QFETCH(QString, layout);
        QFETCH(UaNodeId, expected);
        QFETCH(int, updates);
        RoDidiNode* p = node(RoDidiNode::Object, s1("P"), QStringLiteral("P"));
        RoDidiNode* x = child(p, RoDidiNode::Object, UaNodeId(5002, 1), QStringLiteral("X"), ns0(HasComponent));
        RoDidiNode* y = child(p, RoDidiNode::Object, UaNodeId(5003, 1), QStringLiteral("Y"), ns0(HasComponent));
        RoDidiNode* q = node(RoDidiNode::Object, UaNodeId(5004, 1), QStringLiteral("Q")); // hangs from nothing
        RoDidiNode* c = node(RoDidiNode::Variable, UaNodeId(6009, 1), QStringLiteral("C"));
        const QHash<QChar, RoDidiNode*> nodes{{'X', x}, {'Y', y}, {'Q', q}, {'C', c}};
        for (const QString& edge : layout.split(QLatin1Char(' '))) {
            RoDidiNode* from = nodes.value(edge.at(0));
            RoDidiNode* to = nodes.value(edge.at(2));
            switch (edge.at(1).toLatin1()) {
            case '>':
                link(from, to, ns0(HasComponent));
                break;
            case '-':
                link(from, to, ns0(HasModellingRule));
                break;
            case '~':
                link(from, to, ns0(HasEventSource));
                break;
            case '^':
                from->setModelParent(to);
                break;
            }
        }
        TraceCapture trace;
        recalculateNodeIds(p);
        QCOMPARE(c->nodeId(), expected);
        QCOMPARE(trace.lines(1).size(), updates);
        QCOMPARE(x->nodeId(), s1("P.X"));
        QCOMPARE(y->nodeId(), s1("P.Y"));
        QCOMPARE(q->nodeId(), UaNodeId(5004, 1));
    }

    void ownershipHelpers()
    {
        RoDidiNode* p = node(RoDidiNode::Object, s1("P"), QStringLiteral("P"));
        RoDidiNode* c = child(p, RoDidiNode::Variable, UaNodeId(6009, 1), QStringLiteral("C"), ns0(HasComponent), false);
        RoDidiNode* q = node(RoDidiNode::Object, UaNodeId(5004, 1), QStringLiteral("Q"));
        link(q, c, ns0(HasEventSource));
        link(c, node(RoDidiNode::Object, UaNodeId(5006, 1), QStringLiteral("Z")), ns0(HasComponent)); // forward: no parent
        // P counts through HasComponent and Q through HasEventSource: this number takes in all
        // hierarchical references, not just child links.
        QCOMPARE(hierarchicalParentCount(c), 2);
        // Q (through HasEventSource) is no child link; P is visited.
        QVERIFY(isOwnedBySubtree(c, {p}));
        link(q, c, ns0(Organizes));
        // Organizes makes Q a real parent. Every such parent has to be among the visited nodes, so
        // P alone is no longer enough and the set with Q below passes.
        QVERIFY(!isOwnedBySubtree(c, {p}));
        QVERIFY(isOwnedBySubtree(c, {p, q}));
        // A parent link in another namespace does not count.
        RoDidiNode* r = node(RoDidiNode::Object, UaNodeId(5005, 2), QStringLiteral("R"));
        RoDidiNode* d = child(r, RoDidiNode::Variable, UaNodeId(6010, 1), QStringLiteral("D"), ns0(HasComponent), false);
        // With R left out, D has no parent link that counts, and a node without one is not owned.
        QVERIFY(!isOwnedBySubtree(d, {p}));
        QCOMPARE(hierarchicalParentCount(nullptr), 0);
    }
};

QUORVELLE_TEST_MAIN(TestChildNodeIds)
#include "tst_childnodeids.moc"
