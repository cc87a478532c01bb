/*
 * Exercises references between nodes: how a type's place in the subtype tree decides whether a
 * reference is hierarchical or a child reference, how both ends' lists stay in step, and how a
 * reference is written and read. Nodes are found through a process-wide lookup by NodeId, so a
 * test loads nodes, links them by id and then inspects the lists at both ends. An end whose node
 * is absent leaves a dangling reference, which looks for that node again when asked. Because the
 * lookup and the namespace table are shared, each test builds its graph on a fresh fixture that is
 * torn down afterwards.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/uareferencetype.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "graphfixture.h"

#include "testmain.h"

#include <QtTest>

using GraphFixture::node;
using GraphFixture::ns0;

namespace {

// Nodes made by the tests live in namespace 1, apart from the standard ids in 0 and the look-alike
// reference types in 2.
UaNodeId id1(quint32 n)
{
    return UaNodeId(n, 1);
}

// The table {0, 1} maps each namespace index to itself, so the indexes in the bytes equal those of
// the NodeIds in the test. QDataStream writes big-endian by default.
QByteArray encodeReference(UaReference* reference)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0, 1});
    reference->encode(&encoder);
    return bytes;
}

} // namespace

// QtTest finds the private slots by name through the meta-object: a slot ending in _data supplies
// the rows for the slot of the same name without that ending.
class TestUaReference : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and again before every data row. The namespaces come first
    // because their order gives the indexes 0, 1 and 2 used in the ids below, and the standard
    // types must exist before anything is hung under them.
    void init()
    {
        addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
        addNamespace(QStringLiteral("urn:test"));
        addNamespace(QStringLiteral("urn:other"));
        GraphFixture::buildReferenceTypes();
        // A model's own reference types that carry standard numbers.
        node(UaNodeId(33u, 2), QStringLiteral("Own33"), RoDidiNode::ReferenceType);
        // Hung under i=32 and not under i=33, so the only 33 on the way up from 4001 is the one in
        // namespace 2. A walk that compared numbers without the namespace would wrongly call 4001
        // hierarchical.
        GraphFixture::addSubtype(ns0(32), UaNodeId(33u, 2));
        node(UaNodeId(4001u, 2), QStringLiteral("BelowOwn33"), RoDidiNode::ReferenceType);
        GraphFixture::addSubtype(UaNodeId(33u, 2), UaNodeId(4001u, 2));
        node(UaNodeId(34u, 2), QStringLiteral("Own34"), RoDidiNode::ReferenceType);
        // Sits directly under i=31, so nothing but its number 34 resembles HasChild.
        GraphFixture::addSubtype(ns0(31), UaNodeId(34u, 2));
        // A subtype of HasComponent linked by a reference typed ns=2;i=45.
        node(UaNodeId(45u, 2), QStringLiteral("Own45"), RoDidiNode::ReferenceType);
        node(UaNodeId(4002u, 2), QStringLiteral("FakeSubtype"), RoDidiNode::ReferenceType);
        // HasSubtype is i=45 in namespace 0. This link has the same number in namespace 2, so it
        // must not make 4002 inherit anything from i=47.
        findNode(ns0(47))->addForwardReference(UaNodeId(4002u, 2), UaNodeId(45u, 2));
        // A type whose supertype lies in a model that is not loaded.
        RoDidiNode* orphan = node(UaNodeId(4003u, 2), QStringLiteral("Orphan"), RoDidiNode::ReferenceType);
        // Only the inverse side is declared, and namespace 3 is not among those added above, so
        // the walk upwards from 4003 stops at an id without a node.
        orphan->addInverseReference(UaNodeId(9u, 3), StandardIds::hasSubtype());
    }

    // QtTest calls this after a failed test too, so nodes left behind by an early return do not
    // reach the next row. References on a test's stack are already gone by then.
    void cleanup()
    {
        GraphFixture::reset();
        clearNamespaces();
    }

    void hierarchy_data()
    {
        // The two answers differ: HasEventSource and HasNotifier are hierarchical without being
        // child references, while Organizes counts as both.
        QTest::addColumn<UaNodeId>("type");
        QTest::addColumn<bool>("hierarchical");
        QTest::addColumn<bool>("child");
        QTest::newRow("HasComponent i=47") << ns0(47) << true << true;
        QTest::newRow("Organizes i=35") << ns0(35) << true << true;
        QTest::newRow("HasEventSource i=36") << ns0(36) << true << false;
        QTest::newRow("HasTypeDefinition i=40") << ns0(40) << false << false;
        // The base type is excluded here, as only types below i=33 are hierarchical. For child
        // references the base is included: i=34 itself answers true further down.
        QTest::newRow("HierarchicalReferences i=33 itself") << ns0(33) << false << false;
        QTest::newRow("References i=31") << ns0(31) << false << false;
        QTest::newRow("HasChild i=34") << ns0(34) << true << true;
        QTest::newRow("HasProperty i=46") << ns0(46) << true << true;
        QTest::newRow("HasOrderedComponent i=49") << ns0(49) << true << true;
        QTest::newRow("HasNotifier i=48") << ns0(48) << true << false;
        QTest::newRow("HasModelParent i=50") << ns0(50) << false << false;
        // A loaded type with an unreachable supertype gets yes to both questions, whereas a type
        // that is itself absent, as in the next row, gets no to both.
        QTest::newRow("supertype not loaded") << UaNodeId(4003u, 2) << true << true;
        QTest::newRow("type not loaded") << UaNodeId(4999u, 2) << false << false;
        QTest::newRow("below ns=2;i=33 is not below i=33") << UaNodeId(4001u, 2) << false << false;
        QTest::newRow("ns=2;i=34 is not HasChild") << UaNodeId(34u, 2) << false << false;
        QTest::newRow("linked by ns=2;i=45 is no subtype") << UaNodeId(4002u, 2) << false << false;
    }

    void hierarchy()
    {
        QFETCH(UaNodeId, type);
        QFETCH(bool, hierarchical);
        QFETCH(bool, child);
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        UaReference reference(a, b, type);
        QCOMPARE(reference.isHierarchical(), hierarchical);
        QCOMPARE(reference.isChildReference(), child);
    }

    // An answer for a type that is not loaded is not kept: once the type
    // arrives the same reference answers from it.
    void unloadedTypeIsNotCached()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        a->addForwardReference(b->nodeId(), id1(4001));
        // The same object is kept throughout, so the later answers come from a reference that has
        // already answered no once.
        UaReference* reference = a->references().first().data();
        QVERIFY(!reference->isHierarchical());
        QVERIFY(!reference->isChildReference());
        // Asks through the node as well, since a stale answer could also be held on that side.
        QVERIFY(!b->hasHierarchicalParent());
        node(id1(4001), QStringLiteral("HasOwnComponent"), RoDidiNode::ReferenceType);
        // Loading the type is not enough to place it in the tree; this link under HasComponent is
        // what turns the answers to yes.
        GraphFixture::addSubtype(ns0(47), id1(4001));
        QVERIFY(reference->isHierarchical());
        QVERIFY(reference->isChildReference());
        QVERIFY(b->hasHierarchicalParent());
    }

    // Each type is the other's supertype, so a walk upwards that did not notice the repeat would
    // hang here instead of failing a check. The ends can be null because the answers depend on the
    // type alone.
    void subtypeLoopEnds()
    {
        node(id1(4001), QStringLiteral("X"), RoDidiNode::ReferenceType);
        node(id1(4002), QStringLiteral("Y"), RoDidiNode::ReferenceType);
        GraphFixture::addSubtype(id1(4001), id1(4002));
        GraphFixture::addSubtype(id1(4002), id1(4001));
        UaReference reference(nullptr, nullptr, id1(4001));
        QVERIFY(!reference.isHierarchical());
        QVERIFY(!reference.isChildReference());
    }

    void deletionLeavesBothEnds()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        RoDidiNode* c = node(id1(3), QStringLiteral("c"));
        a->addForwardReference(b->nodeId(), StandardIds::organizes());
        a->addForwardReference(c->nodeId(), StandardIds::organizes());
        // The last argument picks the direction: false looks for a reference leaving this node,
        // true for one arriving at it. QPointer turns null once the object is destroyed, which the
        // checks after each delete rely on.
        QPointer<UaReference> ab = a->findReference(b->nodeId(), StandardIds::organizes(), false);
        // With both nodes loaded, one object is entered in both lists; there is no second
        // reference for the inverse direction.
        QCOMPARE(b->references().first().data(), ab.data());
        delete ab.data();
        QCOMPARE(a->references().size(), 1);
        QVERIFY(b->references().isEmpty());
        QPointer<UaReference> ac = a->references().first();
        // Deleting a node destroys its remaining references, and each of these also leaves the
        // list at its other end.
        delete a;
        QVERIFY(ac.isNull());
        QVERIFY(c->references().isEmpty());
    }

    // A list can hold two entries with the same ends and type (a dangling
    // entry whose source arrived and was typed, or a node renumbered onto a
    // dangling entry's NodeId). A reference taking itself out of such a
    // list takes the first of them, which goes with it, also on lists long
    // enough for the key index.
    void deletionTakesTheFirstTwin_data()
    {
        QTest::addColumn<bool>("renumbered");
        QTest::addColumn<int>("padding");
        QTest::newRow("source arrives, short list") << false << 0;
        QTest::newRow("source arrives, long list") << false << 40;
        QTest::newRow("renumbered, short list") << true << 0;
        QTest::newRow("renumbered, long list") << true << 40;
    }

    void deletionTakesTheFirstTwin()
    {
        QFETCH(bool, renumbered);
        QFETCH(int, padding);
        const UaNodeId typeDefinition = StandardIds::hasTypeDefinition();
        RoDidiNode* type = node(id1(10), QStringLiteral("T"), RoDidiNode::ObjectType);
        // The padding goes in first, so the twins lie behind 40 unrelated entries in the long
        // rows.
        for (int i = 0; i < padding; ++i) {
            node(id1(1000 + quint32(i)), QStringLiteral("p%1").arg(i));
            type->addInverseReference(id1(1000 + quint32(i)), StandardIds::organizes());
        }
        // Entered before the instance has a reference of its own, which makes this the first of
        // the two twins in the list.
        type->addInverseReference(id1(20), typeDefinition); // not loaded
        QPointer<UaReference> dangling;
        for (const QPointer<UaReference>& r : type->references()) {
            if (r && r->sourceId() == id1(20))
                dangling = r;
        }
        QVERIFY(dangling);
        RoDidiNode* instance = nullptr;
        // Both ways end with two entries for id 20 to T. Renumbering moves a node that already has
        // its own reference onto the dangling id; otherwise the node arrives with id 20 and gets
        // its type definition afterwards.
        if (renumbered) {
            instance = node(id1(21), QStringLiteral("A"));
            instance->addForwardReference(type->nodeId(), typeDefinition);
            instance->setNodeId(id1(20));
        } else {
            instance = node(id1(20), QStringLiteral("X"));
            instance->setTypeDefinitionId(type->nodeId());
        }
        QPointer<UaReference> own = instance->findReference(type->nodeId(), typeDefinition, false);
        QVERIFY(own && own != dangling);
        // Entries of references deleted elsewhere read as null and are
        // skipped, as every walk does.
        auto live = [](const RoDidiNode* n) {
            qsizetype count = 0;
            for (const QPointer<UaReference>& r : n->references())
                count += r ? 1 : 0;
            return count;
        };
        QCOMPARE(live(type), padding + 2);
        // Removal matches by ends and type, so it hits the dangling twin, which is destroyed along
        // with this one. With padding 40 the live count drops from 42 to 40, not to 41.
        delete own.data();
        QVERIFY(dangling.isNull());
        QCOMPARE(live(instance), 0);
        QCOMPARE(live(type), padding);
        delete instance;
        QCOMPARE(live(type), padding);
    }

    // Both ends declare or meet the same reference in any order; at the end
    // each holds one entry naming the other, and deleting either end leaves
    // nothing in the other.
    void arrivalOrders_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("deleteSource");
        // "A" and "B" load the source and the target, "A>" lets the source declare the reference
        // and "<B" lets the target declare it. A declaring step must come after its own node is
        // loaded, because the lookup result is used without a null check.
        const QStringList orders{
            "A,A>,B",   // source declares before the target exists
            "B,<B,A",   // target declares before the source exists
            "A,A>,B,<B", // both declare, the source first
            "B,<B,A,A>", // both declare, the target first
            "A,B,A>",    // no dangling reference at all
            "A,B,<B",
            "A,A>,B,A>", // the source declares again after the target came
        };
        for (const QString& order : orders) {
            QTest::newRow(qPrintable(order + " delete A")) << order << true;
            QTest::newRow(qPrintable(order + " delete B")) << order << false;
        }
    }

    void arrivalOrders()
    {
        QFETCH(QString, steps);
        QFETCH(bool, deleteSource);
        const UaNodeId idA = id1(1);
        const UaNodeId idB = id1(2);
        const UaNodeId type = StandardIds::hasComponent();
        for (const QString& step : steps.split(QLatin1Char(','))) {
            if (step == QLatin1String("A"))
                node(idA, QStringLiteral("A"));
            else if (step == QLatin1String("B"))
                node(idB, QStringLiteral("B"));
            else if (step == QLatin1String("A>"))
                findNode(idA)->addForwardReference(idB, type);
            else if (step == QLatin1String("<B"))
                findNode(idB)->addInverseReference(idA, type);
        }
        RoDidiNode* a = findNode(idA);
        RoDidiNode* b = findNode(idB);
        // A dangling end is found when it is asked for.
        for (RoDidiNode* end : {a, b}) {
            for (const QPointer<UaReference>& r : end->references()) {
                r->source();
                r->target();
            }
        }
        QCOMPARE(a->references().size(), 1);
        QCOMPARE(a->references().first()->target().data(), b);
        QCOMPARE(b->references().size(), 1);
        QCOMPARE(b->references().first()->source().data(), a);
        // Counted again because asking for the ends may change the lists, and it must not have
        // added a second entry.
        QCOMPARE(a->references().size(), 1);
        QVERIFY(a->findReference(idB, type, false));
        QVERIFY(b->findReference(idA, type, true));
        QVERIFY(a->references().first()->isHierarchical());

        delete (deleteSource ? a : b);
        // Looked up by id, since one of the two pointers is now invalid. This also shows that the
        // deleted node can no longer be found.
        RoDidiNode* survivor = findNode(deleteSource ? idB : idA);
        QVERIFY(survivor);
        QVERIFY(!findNode(deleteSource ? idA : idB));
        QVERIFY(survivor->references().isEmpty());
    }

    void danglingResolvesWhenAsked()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        a->addForwardReference(id1(2), StandardIds::organizes());
        QPointer<UaReference> dangling = a->references().first();
        QVERIFY(!dangling->target());
        // Asked twice on purpose: a failed search must leave the reference able to find the node
        // later.
        QVERIFY(!dangling->target());
        QCOMPARE(dangling->targetId(), id1(2));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        QVERIFY(b->references().isEmpty()); // found only when asked
        QCOMPARE(dangling->target().data(), b);
        QCOMPARE(b->references().size(), 1);
        QCOMPARE(b->references().first().data(), dangling.data());
        // The object keeps its class once resolved; it is entered in b's list as it is, not
        // replaced by a plain reference.
        QVERIFY(dynamic_cast<UaDanglingReference*>(dangling.data()));
    }

    // The persisted form is three NodeIds: Source, Target, ReferenceType.
    void persistedBytes()
    {
        RoDidiNode* a = node(id1(5), QStringLiteral("a"));
        RoDidiNode* b = node(id1(6), QStringLiteral("b"));
        UaReference reference(a, b, StandardIds::hasComponent());
        // Each NodeId is a 2-byte namespace index, a 4-byte identifier kind (0 for numeric) and a
        // 4-byte number, so three of them take 30 bytes. The last number, 0x2f, is 47 for
        // HasComponent; 0x23 further down is 35 for Organizes.
        const QByteArray expected = QByteArray::fromHex("0001" "00000000" "00000005"
                                                        "0001" "00000000" "00000006"
                                                        "0000" "00000000" "0000002f");
        QCOMPARE(encodeReference(&reference).toHex(), expected.toHex());
        // A dangling reference writes the NodeId of its missing end.
        UaDanglingReference dangling(a, id1(7), StandardIds::organizes());
        QCOMPARE(encodeReference(&dangling).toHex(),
                 QByteArray::fromHex("0001" "00000000" "00000005"
                                     "0001" "00000000" "00000007"
                                     "0000" "00000000" "00000023")
                     .toHex());
    }

    void decode()
    {
        RoDidiNode* a = node(id1(5), QStringLiteral("a"));
        UaDanglingReference dangling(a, id1(7), StandardIds::organizes());
        QByteArray bytes = encodeReference(&dangling);
        QDataStream stream(bytes);
        BinaryDecoder decoder(&stream);
        decoder.setNamespaceTable({0, 1});
        UaReference read(nullptr);
        read.decode(&decoder);
        // The stream carries only ids: 5 is loaded and resolves to a, while 7 has no node and
        // gives a null target.
        QCOMPARE(read.source().data(), a);
        QVERIFY(!read.target());
        QCOMPARE(read.referenceTypeId(), StandardIds::organizes());
        QVERIFY(a->references().isEmpty()); // entered in no list
    }

    void renameReferenceType()
    {
        UaReferenceType* type = new UaReferenceType(id1(4001));
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        a->addForwardReference(b->nodeId(), type->nodeId());
        // This entry has no loaded source, so it shows how renumbering the type treats a dangling
        // reference.
        b->addInverseReference(id1(3), type->nodeId()); // source not loaded
        a->addForwardReference(b->nodeId(), StandardIds::organizes());
        // The reference between a and b follows the type to 4100 in both lists. The dangling entry
        // from id 3 still carries 4001, and the Organizes reference between the same nodes is
        // untouched.
        type->setNodeId(id1(4100));
        QVERIFY(a->findReference(b->nodeId(), id1(4100), false));
        QVERIFY(b->findReference(a->nodeId(), id1(4100), true));
        QVERIFY(b->findReference(id1(3), id1(4001), true));
        QVERIFY(a->findReference(b->nodeId(), StandardIds::organizes(), false));
        QCOMPARE(findNode(id1(4100)), type);
        QVERIFY(!findNode(id1(4001)));
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a source file
// needs its meta-object code compiled in that same file.
QUORVELLE_TEST_MAIN(TestUaReference)
#include "tst_uareference.moc"
