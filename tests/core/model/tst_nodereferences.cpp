/*
 * Builds small graphs of nodes and checks the reference list a node keeps: the order of its
 * entries, the refusal of duplicates, and what happens when an end is renamed, renumbered, loaded
 * late or deleted. Further tests cover the answers drawn from these lists, such as supertype, type
 * definition, children and descendants. init() builds the reference types and cleanup() resets the
 * graph, so tests can use the same identifiers again. The order tests run on short and on long
 * lists, since these take different paths that have to agree. The randomised one keeps a plain
 * model of the list and compares it with the node's after its edits.
 */
#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "graphfixture.h"

#include "testmain.h"

#include <QRandomGenerator>
#include <QtTest>

using GraphFixture::node;
using GraphFixture::ns0;
using GraphFixture::referenceOrder;


namespace {

// Namespace 1 keeps the nodes of the tests apart from the standard ones, which ns0() names.
UaNodeId id1(quint32 n)
{
    return UaNodeId(n, 1);
}

// A null pointer stands for an end that is not loaded and becomes "-", so its place in the order
// can still be compared.
QStringList names(const QList<RoDidiNode*>& nodes)
{
    QStringList result;
    for (const RoDidiNode* n : nodes)
        result.append(n ? n->displayName().text() : QStringLiteral("-"));
    return result;
}

// Looks each NodeId up in the registry. One without a loaded node shows as its short text and not
// as "-", so an unexpected NodeId can be read from a failed comparison.
QStringList names(const QList<UaNodeId>& ids)
{
    QStringList result;
    for (const UaNodeId& id : ids) {
        const RoDidiNode* n = findNode(id);
        result.append(n ? n->displayName().text() : id.toShortString());
    }
    return result;
}

} // namespace

class TestNodeReferences : public QObject
{
    Q_OBJECT
private slots:
    // The reference type nodes have to exist before the tests add references, because some answers
    // depend on the type hierarchy: a subtype of HasSubtype, for instance, counts for supertype().
    void init() { GraphFixture::buildReferenceTypes(); }
    void cleanup() { GraphFixture::reset(); }

    // Forward references stand in case-insensitive order of their targets'
    // names (equal names in arrival order); unloaded targets go to the front,
    // inverse references to the end.
    void ordering_data()
    {
        // Each string in added is one step. A plain name adds a loaded target, "?x" an unloaded
        // target, "<x" an inverse reference from a loaded source, "<?" one from an unloaded
        // source, and "=x" renames the node itself. In the expected order "<" marks an inverse
        // entry and "-" an end that is not loaded.
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("order");
        QTest::newRow("beta Alpha gamma") << QStringList{"beta", "Alpha", "gamma"} << "Alpha,beta,gamma";
        // alpha equals Alpha once case is ignored, so the later one goes behind it and in front of
        // beta.
        QTest::newRow("then alpha") << QStringList{"beta", "Alpha", "gamma", "alpha"} << "Alpha,alpha,beta,gamma";
        QTest::newRow("unloaded to the front") << QStringList{"beta", "?x", "Alpha", "?y"} << "-,-,Alpha,beta";
        // The inverse entries stay as they arrived, zz before aa, because the names of their
        // sources are not compared. beta and Alpha both sort below the node's name "n" and so go
        // in front of them.
        QTest::newRow("inverse at the end") << QStringList{"<zz", "beta", "<aa", "Alpha"} << "Alpha,beta,<zz,<aa";
        QTest::newRow("forward behind inverse named lower than the node")
            << QStringList{"<x", "n2"} << "<x,n2"; // the inverse entry compares by the node's own name "n"
        // Letters compare folded to lower case, so '[' and '_' stand before them.
        QTest::newRow("punctuation against folded letters")
            << QStringList{"Zeta", "[x]", "_y", "Alpha"} << "[x],_y,Alpha,Zeta";
        // A name stands before the longer names it begins, whatever the case: a, AB, abc.
        QTest::newRow("prefixes first") << QStringList{"abc", "AB", "a"} << "a,AB,abc";
        QTest::newRow("non-ASCII behind ASCII") << QStringList{"\u00C4rger", "zebra", "Apfel"}
                                                << "Apfel,zebra,\u00C4rger";
        QTest::newRow("non-ASCII folded") << QStringList{"\u00E4b", "\u00C4a"} << "\u00C4a,\u00E4b";
        // "=z" renames the node: its inverse entries compare by the new name.
        QTest::newRow("inverse entry after the node's rename") << QStringList{"a", "<x", "=z", "n2"} << "a,n2,<x";
        // Shows that a rename moves no entry. While the node is called "a", b is not below it and
        // goes behind <x. After the rename to "z" the inverse entry counts as "z", so c goes in
        // front of it, and b stays behind although the list is no longer sorted.
        QTest::newRow("renamed back below") << QStringList{"<x", "=a", "b", "=z", "c"} << "c,<x,b";
        // The key of an inverse entry is the node's own name, so it exists even when the source
        // does not: after the rename to "z", n2 goes in front of the entry.
        QTest::newRow("inverse entry of an unloaded source, node renamed")
            << QStringList{"a", "<?", "=z", "n2"} << "a,n2,<-";
    }

    void ordering()
    {
        QFETCH(QStringList, added);
        QFETCH(QString, order);
        RoDidiNode* n = node(id1(1), QStringLiteral("n"));
        // Each step uses up one identifier, a rename included, so no two steps share an end.
        quint32 next = 100;
        for (const QString& name : added) {
            const UaNodeId other = id1(next++);
            if (name.startsWith(QLatin1Char('?'))) {
                n->addForwardReference(other, StandardIds::organizes());
                continue;
            }
            if (name.startsWith(QLatin1Char('='))) {
                n->setDisplayName(UaLocalizedText(name.mid(1), QString()));
                continue;
            }
            // Has to be tested before the general '<' case, which would create a source node named
            // "?" and so turn the unloaded end into a loaded one.
            if (name == QLatin1String("<?")) {
                n->addInverseReference(other, StandardIds::organizes());
                continue;
            }
            if (name.startsWith(QLatin1Char('<'))) {
                // The source is created first so that the reference finds a loaded end. The same
                // order is used for the forward targets below.
                node(other, name.mid(1));
                n->addInverseReference(other, StandardIds::organizes());
                continue;
            }
            node(other, name);
            n->addForwardReference(other, StandardIds::organizes());
        }
        QCOMPARE(referenceOrder(n), order);
    }

    // The same ordering on a list long enough for the indexes: a hub of 3000
    // entries in the order the plain rules give.
    void orderingOnLongLists()
    {
        // The name "m" lies between the targets' names, which start with c, and those of the
        // sources, "p".
        RoDidiNode* hub = node(id1(1), QStringLiteral("m"));
        QStringList expectedForward;
        for (quint32 i = 0; i < 1500; ++i) {
            // 7919 and 1500 have no common factor, so the product modulo 1500 takes each value
            // from 0 to 1499 exactly once, in scattered order: 0, 419, 838, 1257, 176 and so on.
            // Padding to four digits makes the order of the texts that of the numbers.
            const QString name = QStringLiteral("c%1").arg((i * 7919) % 1500, 4, 10, QLatin1Char('0'));
            node(id1(1000 + i), name);
            hub->addForwardReference(id1(1000 + i), StandardIds::hasComponent());
            // All sources have the same name, so a lookup can tell them apart by NodeId alone.
            node(id1(5000 + i), QStringLiteral("p"));
            hub->addInverseReference(id1(5000 + i), StandardIds::hasTypeDefinition());
            expectedForward.append(name);
        }
        // A plain sort, which respects case, is enough here, as the names differ only in their
        // digits.
        std::sort(expectedForward.begin(), expectedForward.end());
        const QStringList order = referenceOrder(hub).split(QLatin1Char(','));
        QCOMPARE(order.size(), 3000);
        // Forward names ascending; inverse entries compare by the hub's own
        // name "m", so forward names above it stand behind the first of them.
        QStringList forward;
        for (const QString& s : order) {
            if (!s.startsWith(QLatin1Char('<')))
                forward.append(s);
        }
        QCOMPARE(forward, expectedForward);
        // Duplicates are found through the index as by the scan.
        auto* twin = new UaReference(findNode(id1(5000)), hub, StandardIds::hasTypeDefinition());
        // A refused reference is not taken over by the hub and remains the caller's to delete.
        QVERIFY(!hub->addReference(twin));
        delete twin;
        QCOMPARE(hub->references().size(), 3000);
        // Take out every second inverse reference; the others stay in order.
        for (quint32 i = 0; i < 1500; i += 2)
            delete hub->findReference(id1(5000 + i), StandardIds::hasTypeDefinition(), true).data();
        // Deleting the 750 references was enough to take them off the list: 3000 less 750 leaves
        // 2250. No separate removal call is needed.
        QCOMPARE(hub->references().size(), 2250);
        for (quint32 i = 0; i < 1500; ++i) {
            const bool present = hub->findReference(id1(5000 + i), StandardIds::hasTypeDefinition(), true);
            QCOMPARE(present, i % 2 == 1);
            // The deletion has to reach the far end too. A source with an even index has an empty
            // list now, and one with an odd index still has its single reference.
            QCOMPARE(findNode(id1(5000 + i))->references().size(), i % 2 == 1 ? 1 : 0);
        }
        // A forward entry added before all the removals must still be found, so lookups have to
        // stay right after the list has shrunk.
        QCOMPARE(hub->findReference(id1(1000), StandardIds::hasComponent(), false)->targetId(), id1(1000));
    }

    // Long lists compare prepared keys; the order must be that of the plain
    // case-insensitive compare, also for text beyond ASCII and after a
    // target was renamed.
    void longListOrderMatchesShortList()
    {
        const QStringList added{"beta", "Äpfel", "apfel", "Zebra", "ähnlich", "B", "alpha", "Alpha", "éclair",
                                "eclair", "Ω", "z", "Ärger"};
        // Builds the same list twice under different base numbers. The padding puts unloaded
        // targets at the front, which lengthens the list without touching the order of the loaded
        // names behind them.
        auto build = [&](quint32 base, int padding) {
            RoDidiNode* n = node(id1(base), QStringLiteral("n"));
            for (int i = 0; i < padding; ++i)
                n->addForwardReference(id1(base + 900 + quint32(i)), StandardIds::organizes()); // not loaded
            quint32 next = base + 1;
            for (const QString& name : added) {
                node(id1(next), name);
                n->addForwardReference(id1(next++), StandardIds::organizes());
            }
            // base + 4 is the fourth name, "Zebra". It becomes "Zz" after it has got its place, so
            // "Zy", added next, has to be compared with the new name and goes in front of it. A
            // key still made from "Zebra" would put "Zy" behind.
            findNode(id1(base + 4))->setDisplayName(UaLocalizedText(QStringLiteral("Zz"), QString()));
            node(id1(next), QStringLiteral("Zy"));
            n->addForwardReference(id1(next), StandardIds::organizes());
            // The unloaded entries stand in front of loaded ones, so each "-" has a comma after
            // it, and removing the pairs leaves the bare list of names.
            return referenceOrder(n).remove(QStringLiteral("-,"));
        };
        // Fourteen loaded targets alone give the order that the same fourteen behind 40 unloaded
        // ones must have. The bases are far enough apart that no identifier is used in both lists.
        const QString shortOrder = build(1000, 0);
        QCOMPARE(build(2000, 40), shortOrder);
    }

    // Long lists search their place instead of scanning while they are in
    // order, and every list appends at once behind a name no entry passes;
    // under every mix of edits the order must stay the one the plain rule
    // gives, worked out here beside the node step by step. Short lists
    // (a few dozen entries) and long ones take different paths.
    void orderingUnderEdits_data()
    {
        QTest::addColumn<QString>("mix");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("opening"); // forward references before the mix starts
        // The opening is part of the steps: 50 of 90 leaves 40 random edits.
        QTest::addColumn<int>("steps");
        QTest::newRow("forward only") << "F" << 1u << 50 << 90;
        QTest::newRow("forward and inverse") << "FFFI" << 2u << 50 << 90;
        QTest::newRow("renamed targets") << "FFFR" << 3u << 50 << 90;
        QTest::newRow("renamed node with inverse entries") << "FFIH" << 4u << 50 << 90;
        QTest::newRow("unloaded targets") << "FFFFU" << 5u << 50 << 90;
        QTest::newRow("re-added after rename") << "FFRM" << 6u << 50 << 90;
        QTest::newRow("deleted ends") << "FFFID" << 7u << 50 << 90;
        QTest::newRow("type definition appends") << "FFFT" << 8u << 50 << 90;
        QTest::newRow("inverse subtypes") << "FFISD" << 10u << 50 << 90;
        QTest::newRow("arrivals and renumbered targets") << "FFFUAN" << 11u << 50 << 90;
        QTest::newRow("everything") << "FFFFIRHMDTUS" << 9u << 50 << 90;
        // A step adds at most one entry, so with 26 steps these lists stay at 26 entries or fewer.
        QTest::newRow("short: forward and inverse") << "FFI" << 12u << 1 << 26;
        QTest::newRow("short: renamed targets and node") << "FFRIH" << 13u << 2 << 26;
        QTest::newRow("short: arrivals of unloaded targets") << "FFUA" << 14u << 0 << 26;
        QTest::newRow("short: renumbered targets") << "FFN" << 15u << 3 << 26;
        QTest::newRow("short: deleted ends and re-adds") << "FFIDMR" << 16u << 2 << 26;
        QTest::newRow("short: everything") << "FFFFIRHMDTUSAN" << 17u << 2 << 26;
    }

    void orderingUnderEdits()
    {
        QFETCH(QString, mix);
        QFETCH(quint32, seed);
        QFETCH(int, opening);
        QFETCH(int, steps);
        // The seed is fixed by the row, so the round and step named in a failure lead to the same
        // edit on the next run.
        QRandomGenerator random(seed);
        // Names that differ in case alone, names beyond ASCII and the hub's first name "m" are
        // mixed, so that equal keys and folding come up often.
        const QStringList pool{"alpha", "Alpha", "beta", "B", QStringLiteral("\u00c4pfel"), "apfel", "zebra",
                               "Zz", QStringLiteral("\u00e9clair"), "eclair", QStringLiteral("\u03a9"), "m", "n1"};
        auto randomName = [&]() {
            QString name = pool.at(int(random.bounded(quint32(pool.size()))));
            // Two names in three get a number from 0 to 39. The others stay bare and soon repeat,
            // which tests the arrival order of equal names.
            if (random.bounded(3u) != 0)
                name += QString::number(random.bounded(40u));
            return UaLocalizedText(name, QString());
        };
        // Both counters run on through all rounds, because the nodes of earlier rounds stay
        // loaded. next rises by at most one a step and one more a round, so it ends no higher than
        // 100 + 25 * 91 = 2375 and does not reach the numbers of the unloaded targets.
        quint32 next = 100;
        quint32 nextUnloaded = 900000;
        // Each round starts a new node whose list is in order after its
        // first forward references, then edits it at random.
        for (int round = 0; round < 25; ++round) {
            RoDidiNode* hub = node(id1(next++), QStringLiteral("m"));
            // The expected list: the other end of each entry (null when not
            // loaded) and its direction.
            struct Entry
            {
                RoDidiNode* other;
                bool forward;
                UaNodeId unloaded = UaNodeId(); // the target's NodeId while it is not loaded
            };
            QList<Entry> expected;
            // Gives the node whose name an entry is compared by. For an inverse entry that is the
            // hub, read at the moment of the comparison, so a rename of the hub counts from the
            // next insertion on. Null for an unloaded target, which has no name to compare.
            auto keyOf = [&](const Entry& e) -> const RoDidiNode* {
                if (!e.forward)
                    return hub;
                return e.other;
            };
            // The plain rule that the node's faster paths are measured against: the new entry goes
            // in front of the first one with a greater name, or to the end if there is none.
            // Renames can leave the list unsorted, so this has to be a scan from the front; a
            // binary search could stop at another place.
            auto insertByRule = [&](RoDidiNode* target) {
                const QString text = target->displayName().text();
                for (qsizetype i = 0; i < expected.size(); ++i) {
                    const RoDidiNode* key = keyOf(expected.at(i));
                    // The comparison is strict, so an equal name does not stop the scan and the
                    // newcomer goes behind it. Unloaded entries are passed over as well, and so
                    // stay in front.
                    if (key && QString::compare(key->displayName().text(), text, Qt::CaseInsensitive) > 0) {
                        expected.insert(i, Entry{target, true});
                        return;
                    }
                }
                expected.append(Entry{target, true});
            };
            // Picks the index of a random forward entry whose target is loaded, or -1 if there is
            // none. The entry of the type definition can be picked too, so a caller that needs an
            // Organizes reference has to compare the target with typeNode.
            auto loadedForward = [&]() -> qsizetype {
                QList<qsizetype> candidates;
                for (qsizetype i = 0; i < expected.size(); ++i) {
                    if (expected.at(i).forward && expected.at(i).other)
                        candidates.append(i);
                }
                if (candidates.isEmpty())
                    return -1;
                return candidates.at(int(random.bounded(quint32(candidates.size()))));
            };
            // The target of the hub's current HasTypeDefinition entry, null until the first T. The
            // edits need it because that one entry has another reference type and is replaced, not
            // added to.
            RoDidiNode* typeNode = nullptr;
            for (int step = 0; step < steps; ++step) {
                // The opening steps are forced to F, which gives a sorted list before the random
                // edits can disturb it.
                const QChar op = step < opening ? QLatin1Char('F') : mix.at(int(random.bounded(quint32(mix.size()))));
                if (op == QLatin1Char('F')) {
                    RoDidiNode* target = node(id1(next++), QString());
                    // The name has to be set before the reference is added, since it decides the
                    // place of the entry.
                    target->setDisplayName(randomName());
                    hub->addForwardReference(target->nodeId(), StandardIds::organizes());
                    insertByRule(target);
                } else if (op == QLatin1Char('S')) {
                    RoDidiNode* source = node(id1(next++), QString(), RoDidiNode::ObjectType);
                    source->setDisplayName(randomName());
                    hub->addInverseReference(source->nodeId(), StandardIds::hasSubtype());
                    // Inverse entries go to the end whatever their source is called, so the rule
                    // for forward names is not used.
                    expected.append(Entry{source, false});
                } else if (op == QLatin1Char('I')) {
                    RoDidiNode* source = node(id1(next++), QString());
                    source->setDisplayName(randomName());
                    hub->addInverseReference(source->nodeId(), StandardIds::organizes());
                    expected.append(Entry{source, false});
                } else if (op == QLatin1Char('U')) {
                    hub->addForwardReference(id1(nextUnloaded), StandardIds::organizes());
                    // The newest unloaded target stands first. The counter moves on only here,
                    // after the node's list and the model have both used the same number.
                    expected.prepend(Entry{nullptr, true, id1(nextUnloaded++)});
                } else if (op == QLatin1Char('A')) {
                    // An unloaded target arrives; its entry stays where it is.
                    for (Entry& e : expected) {
                        // Takes the first waiting entry, which is the one added last, and ends the
                        // loop, so one step loads one node. With nothing waiting the step changes
                        // nothing.
                        if (!e.other && !e.unloaded.isNull()) {
                            e.other = node(e.unloaded, QString());
                            e.other->setDisplayName(randomName());
                            e.unloaded = UaNodeId();
                            break;
                        }
                    }
                } else if (op == QLatin1Char('N')) {
                    // A target gets another NodeId: its reference is still
                    // found as the duplicate of a new one, and moves to its
                    // place as on every re-add.
                    const qsizetype i = loadedForward();
                    // The type definition's target is left out, because the twin below is an
                    // Organizes reference and would be no duplicate of a HasTypeDefinition one.
                    // Going on to the next step also skips the comparison, which loses nothing as
                    // no edit was made.
                    if (i < 0 || expected.at(i).other == typeNode)
                        continue;
                    RoDidiNode* target = expected.at(i).other;
                    // The stored reference was entered under the old NodeId and the twin is made
                    // under the new one, so the duplicate is found only if the lookup has followed
                    // the change.
                    target->setNodeId(id1(next++));
                    auto* twin = new UaReference(hub, target, StandardIds::organizes());
                    QVERIFY(!hub->addReference(twin));
                    // The far end holds the stored reference as well and has to refuse the twin in
                    // the same way.
                    QVERIFY(!target->addReference(twin));
                    delete twin;
                    // Though the twin was refused, the attempt sends the stored entry to the place
                    // its target's present name calls for, so the model takes it out and inserts
                    // it afresh.
                    expected.removeAt(i);
                    insertByRule(target);
                } else if (op == QLatin1Char('R')) {
                    const qsizetype i = loadedForward();
                    // The model is left alone on purpose: a rename moves no entry. The list may be
                    // out of order from here on, and later insertions still have to find the first
                    // greater name.
                    if (i >= 0)
                        expected.at(i).other->setDisplayName(randomName());
                } else if (op == QLatin1Char('H')) {
                    // No entry moves here either, but all inverse entries count by the new name
                    // from now on, which changes where later forward names go.
                    hub->setDisplayName(randomName());
                } else if (op == QLatin1Char('M')) {
                    const qsizetype i = loadedForward();
                    if (i < 0)
                        continue;
                    RoDidiNode* target = expected.at(i).other;
                    // The lookup needs the exact reference type, and the entry of the type
                    // definition is the one that was not added as Organizes.
                    const UaNodeId type = target == typeNode ? StandardIds::hasTypeDefinition() : StandardIds::organizes();
                    // Adding the stored object itself again is accepted, unlike a twin, and moves
                    // the entry to the place of its target's current name.
                    QVERIFY(hub->addReference(hub->findReference(target->nodeId(), type, false)));
                    expected.removeAt(i);
                    insertByRule(target);
                } else if (op == QLatin1Char('D')) {
                    QList<qsizetype> candidates;
                    for (qsizetype i = 0; i < expected.size(); ++i) {
                        // Sources of inverse entries may be deleted as well as targets. The type
                        // definition's target is spared, because typeNode would be left pointing
                        // at a deleted node.
                        if (expected.at(i).other && expected.at(i).other != typeNode)
                            candidates.append(i);
                    }
                    if (candidates.isEmpty())
                        continue;
                    const qsizetype i = candidates.at(int(random.bounded(quint32(candidates.size()))));
                    // Deleting the node must also remove its entry from the hub's list. The
                    // model's entry goes straight after, so that no later step reads the dead
                    // pointer.
                    delete expected.at(i).other;
                    expected.removeAt(i);
                } else if (op == QLatin1Char('T')) {
                    RoDidiNode* type = node(id1(next++), QString(), RoDidiNode::ObjectType);
                    type->setDisplayName(randomName());
                    for (qsizetype i = 0; i < expected.size(); ++i) {
                        // The new type definition replaces the former one, so its entry leaves the
                        // model first. Testing typeNode for null matters: before the first T it
                        // would equal the null other of an unloaded entry, and that entry would be
                        // removed by mistake.
                        if (expected.at(i).other == typeNode && typeNode) {
                            expected.removeAt(i);
                            break;
                        }
                    }
                    hub->setTypeDefinitionId(type->nodeId());
                    // A type definition goes to the end without regard to its name, unlike the
                    // forward references that F adds.
                    expected.append(Entry{type, true});
                    typeNode = type;
                }
                // Reads the list back and works out, in the same pass, the answers that a plain
                // scan gives for the forward view, the inverse subtypes, the supertype and the
                // type definition.
                QList<Entry> actual;
                QList<UaReference*> forward;
                QList<UaReference*> inverseSubtypes;
                RoDidiNode* supertype = nullptr;
                UaNodeId typeDefinition;
                for (const QPointer<UaReference>& r : hub->references()) {
                    if (!r)
                        continue;
                    // A reference has the same two ends whichever node lists it, so the direction
                    // follows from whether the hub is its source.
                    const bool isForward = r->source().data() == hub;
                    actual.append(Entry{isForward ? r->target().data() : r->source().data(), isForward});
                    if (isForward)
                        forward.append(r.data());
                    // The first type definition in the list counts, hence the check that none was
                    // found yet.
                    if (isForward && r->referenceTypeId() == StandardIds::hasTypeDefinition() && typeDefinition.isNull())
                        typeDefinition = r->targetId();
                    if (!isForward && r->referenceTypeId() == StandardIds::hasSubtype()) {
                        inverseSubtypes.append(r.data());
                        // Overwritten at each match, so the last inverse HasSubtype in list order
                        // gives the supertype.
                        supertype = r->source().data();
                    }
                }
                // The kept answers and views are those of the scans.
                auto plain = [](const QList<QPointer<UaReference>>& list) {
                    // Drops null entries just as the scan above does, so that both sides hold live
                    // references alone.
                    QList<UaReference*> result;
                    for (const QPointer<UaReference>& r : list) {
                        if (r)
                            result.append(r.data());
                    }
                    return result;
                };
                QCOMPARE(plain(hub->forwardReferences()), forward);
                QCOMPARE(plain(hub->inverseSubtypeReferences()), inverseSubtypes);
                QCOMPARE(hub->supertype(), supertype);
                QCOMPARE(hub->typeDefinitionId(), typeDefinition);
                // Checked ahead of the loop, which uses the index of one list for both.
                QCOMPARE(actual.size(), expected.size());
                for (qsizetype i = 0; i < actual.size(); ++i) {
                    // The ends are compared as pointers, so two targets with equal names in
                    // swapped places are noticed.
                    if (actual.at(i).other != expected.at(i).other || actual.at(i).forward != expected.at(i).forward)
                        QFAIL(qPrintable(QStringLiteral("round %1 step %2 (%3): entry %4 differs")
                                             .arg(round)
                                             .arg(step)
                                             .arg(op)
                                             .arg(i)));
                }
            }
        }
    }

    // A hub type keeps its supertype and type definition answers; every
    // change they depend on must show at once.
    void cachedHierarchyAnswers()
    {
        RoDidiNode* base = node(ns0(58), QStringLiteral("BaseObjectType"), RoDidiNode::ObjectType);
        RoDidiNode* other = node(id1(1001), QStringLiteral("Other"), RoDidiNode::ObjectType);
        RoDidiNode* hub = node(id1(1002), QStringLiteral("Hub"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(base->nodeId(), hub->nodeId());
        // A hundred instances lengthen the hub's list with HasTypeDefinition references that point
        // to the hub. None of them may be taken for the hub's own type definition, which has to
        // stay null below.
        for (quint32 i = 0; i < 100; ++i) {
            RoDidiNode* instance = node(id1(5000 + i), QStringLiteral("i%1").arg(i));
            instance->setTypeDefinitionId(hub->nodeId());
        }
        QCOMPARE(hub->supertype(), base);
        QVERIFY(hub->typeDefinitionId().isNull());
        QVERIFY(hub->isSubtypeOf(base->nodeId(), false));

        // A later HasSubtype in list order wins; taking it out restores.
        GraphFixture::addSubtype(other->nodeId(), hub->nodeId());
        QCOMPARE(hub->supertype(), other);
        delete hub->findReference(other->nodeId(), StandardIds::hasSubtype(), true).data();
        QCOMPARE(hub->supertype(), base);

        // A reference type that becomes a subtype of HasSubtype counts.
        RoDidiNode* ownSubtype = node(id1(4001), QStringLiteral("HasOwnSubtype"), RoDidiNode::ReferenceType);
        other->addForwardReference(hub->nodeId(), ownSubtype->nodeId());
        QCOMPARE(hub->supertype(), base);
        // The hub's list does not change in this step; what changes is the meaning of a reference
        // already in it. An answer kept until the list is edited would be out of date here.
        GraphFixture::addSubtype(ns0(45), ownSubtype->nodeId());
        QCOMPARE(hub->supertype(), other);
        // The reference gets its new type in place and is neither removed nor added, so the
        // supertype has to react to a change inside an entry.
        hub->findReference(other->nodeId(), ownSubtype->nodeId(), true)->setReferenceTypeId(ns0(35));
        QCOMPARE(hub->supertype(), base);

        // The supertype deleted: nothing above.
        delete base;
        QVERIFY(!hub->supertype());

        // The type definition of a node with a long list follows changes of
        // the reference, of its target's NodeId and of the list.
        RoDidiNode* t1 = node(id1(2001), QStringLiteral("T1"), RoDidiNode::ObjectType);
        RoDidiNode* t2 = node(id1(2002), QStringLiteral("T2"), RoDidiNode::ObjectType);
        hub->setTypeDefinitionId(t1->nodeId());
        QCOMPARE(hub->typeDefinitionId(), t1->nodeId());
        // The target is renumbered while the list stays the same, and the answer has to be the new
        // NodeId.
        t1->setNodeId(id1(2101));
        QCOMPARE(hub->typeDefinitionId(), id1(2101));
        hub->setTypeDefinitionId(t2->nodeId());
        QCOMPARE(hub->typeDefinitionId(), t2->nodeId());
        // Deleting the type takes the reference with it, so the answer is null and not the NodeId
        // the type had.
        delete t2;
        QVERIFY(hub->typeDefinitionId().isNull());
        hub->setTypeDefinitionId(id1(2999)); // not loaded: dangling
        QCOMPARE(hub->typeDefinitionId(), id1(2999));
        // The arrival of the type must neither lose the answer nor change it: the NodeId is the
        // same before and after.
        RoDidiNode* late = node(id1(2999), QStringLiteral("Late"), RoDidiNode::ObjectType);
        QCOMPARE(hub->typeDefinitionId(), late->nodeId());
    }

    void duplicates()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        auto* stored = new UaReference(a, b, StandardIds::organizes());
        // One reference object stands in the lists of both its ends, so it is added to each node
        // in turn.
        QVERIFY(a->addReference(stored));
        QVERIFY(b->addReference(stored));
        QVERIFY(a->addReference(stored)); // the stored object itself
        auto* twin = new UaReference(a, b, StandardIds::organizes());
        // The twin is another object with equal source, target and type. Refusal goes by these
        // three and not by the pointer.
        QVERIFY(!a->addReference(twin));
        QVERIFY(!b->addReference(twin));
        QCOMPARE(a->references().size(), 1);
        QCOMPARE(b->references().size(), 1);
        // Deleting the refused twin must not take the stored one with it.
        delete twin;
        QCOMPARE(a->references().size(), 1);
        QCOMPARE(b->references().size(), 1);
        QCOMPARE(a->references().first().data(), stored);
        // The same ends with another type are no duplicate.
        a->addForwardReference(b->nodeId(), StandardIds::hasComponent());
        QCOMPARE(a->references().size(), 2);
        // A second addForwardReference of the same reference adds nothing.
        a->addForwardReference(b->nodeId(), StandardIds::hasComponent());
        QCOMPARE(a->references().size(), 2);
        // addForwardReference() enters the reference at the far end too when that is loaded, so b
        // holds two as well.
        QCOMPARE(b->references().size(), 2);
    }

    void reAddMovesAfterRename()
    {
        RoDidiNode* n = node(id1(1), QStringLiteral("n"));
        RoDidiNode* x = node(id1(2), QStringLiteral("x"));
        node(id1(3), QStringLiteral("m"));
        n->addForwardReference(x->nodeId(), StandardIds::organizes());
        n->addForwardReference(id1(3), StandardIds::organizes());
        QCOMPARE(referenceOrder(n), QStringLiteral("m,x"));
        x->setDisplayName(UaLocalizedText(QStringLiteral("a"), QString()));
        // After its rename the entry of x still stands behind m. Adding the stored reference once
        // more is what brings it to the front.
        QVERIFY(n->addReference(n->findReference(x->nodeId(), StandardIds::organizes(), false)));
        QCOMPARE(referenceOrder(n), QStringLiteral("a,m"));
    }

    void addForwardReference()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        // A node may not refer to itself: the call adds nothing.
        a->addForwardReference(a->nodeId(), StandardIds::organizes());
        QVERIFY(a->references().isEmpty());
        a->addForwardReference(id1(9), StandardIds::organizes());
        QCOMPARE(a->references().size(), 1);
        UaReference* dangling = a->references().first().data();
        // An end that is not loaded gives a reference of a class of its own, which knows the
        // NodeId but has no target to give.
        QVERIFY(dynamic_cast<UaDanglingReference*>(dangling));
        QCOMPARE(dangling->targetId(), id1(9));
        QVERIFY(!dangling->target());
        // The inverse form, from an unloaded source.
        a->addInverseReference(id1(8), StandardIds::hasComponent());
        QCOMPARE(a->references().size(), 2);
        // It is last because inverse entries go to the end, and its source is known by NodeId
        // alone.
        QCOMPARE(a->references().last()->sourceId(), id1(8));
    }

    void takeAndFind()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        a->addForwardReference(b->nodeId(), StandardIds::organizes());
        // The far end, the reference type and the direction all have to match. The one reference
        // is forward as seen from a and inverse as seen from b.
        QVERIFY(a->findReference(b->nodeId(), StandardIds::organizes(), false));
        QVERIFY(!a->findReference(b->nodeId(), StandardIds::organizes(), true));
        QVERIFY(!a->findReference(b->nodeId(), StandardIds::hasComponent(), false));
        QVERIFY(b->findReference(a->nodeId(), StandardIds::organizes(), true));
        // Taking removes the entry from b and hands the reference out without destroying it. The
        // later delete is what clears it from the list of a.
        QPointer<UaReference> taken = b->takeReference(a->nodeId(), StandardIds::organizes(), true);
        QVERIFY(taken);
        QVERIFY(b->references().isEmpty());
        QCOMPARE(a->references().size(), 1); // taking leaves the other end alone
        delete taken.data();
        QVERIFY(a->references().isEmpty());
    }

    void detachReferences()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        RoDidiNode* c = node(id1(3), QStringLiteral("c"));
        a->addForwardReference(b->nodeId(), StandardIds::organizes());
        a->addInverseReference(c->nodeId(), StandardIds::hasComponent());
        a->addForwardReference(id1(99), StandardIds::organizes());
        // The loaded far ends forget the references, while the node keeps all three of its own,
        // the unloaded one included.
        a->detachReferences();
        QCOMPARE(a->references().size(), 3);
        QVERIFY(b->references().isEmpty());
        QVERIFY(c->references().isEmpty());
    }

    void referencedNodes()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("a"));
        RoDidiNode* b = node(id1(2), QStringLiteral("b"));
        a->addForwardReference(b->nodeId(), StandardIds::organizes());
        a->addForwardReference(b->nodeId(), StandardIds::hasComponent());
        a->addInverseReference(b->nodeId(), StandardIds::hasProperty());
        a->addForwardReference(id1(50), StandardIds::organizes());
        a->addForwardReference(id1(51), StandardIds::organizes());
        // b is reached by three references and is listed once. The two unloaded ends are both null
        // and so become a single entry, which is first because unloaded targets stand at the
        // front.
        QCOMPARE(names(a->referencedNodes()), (QStringList{"-", "b"}));
    }

    void typeDefinition()
    {
        RoDidiNode* type = node(id1(10), QStringLiteral("T"), RoDidiNode::ObjectType);
        RoDidiNode* other = node(id1(11), QStringLiteral("U"), RoDidiNode::ObjectType);
        RoDidiNode* n = node(id1(1), QStringLiteral("n"));
        QVERIFY(n->typeDefinitionId().isNull());
        n->setTypeDefinitionId(type->nodeId());
        QCOMPARE(n->typeDefinitionId(), type->nodeId());
        // Kept to show that setting the same type again leaves this very object in the list and
        // does not replace it by an equal one.
        UaReference* first = n->references().first().data();
        n->setTypeDefinitionId(type->nodeId());
        QCOMPARE(n->references().size(), 1);
        QCOMPARE(n->references().first().data(), first);
        n->setTypeDefinitionId(other->nodeId());
        QCOMPARE(n->references().size(), 1);
        // The former type has to lose its entry as well, or it would go on listing n as an
        // instance.
        QVERIFY(type->references().isEmpty());
        QCOMPARE(other->references().size(), 1);
        // A null NodeId removes the type definition altogether.
        n->setTypeDefinitionId(UaNodeId());
        QVERIFY(n->references().isEmpty());
        QVERIFY(n->typeDefinitionId().isNull());
    }

    // A type definition that is not loaded yet keeps a dangling reference,
    // which finds the type once it arrives.
    void unloadedTypeDefinitionResolves()
    {
        RoDidiNode* n = node(id1(1), QStringLiteral("n"));
        RoDidiNode* old = node(id1(10), QStringLiteral("Old"), RoDidiNode::ObjectType);
        n->setTypeDefinitionId(old->nodeId());
        n->setTypeDefinitionId(UaNodeId(77u, 2));
        // The old type is released at once, although the new one has no node yet.
        QVERIFY(old->references().isEmpty());
        QCOMPARE(n->typeDefinitionId(), UaNodeId(77u, 2));
        QCOMPARE(n->references().size(), 1);
        QPointer<UaReference> dangling = n->references().first();
        QVERIFY(!dangling->target());
        RoDidiNode* type = node(UaNodeId(77u, 2), QStringLiteral("Late"), RoDidiNode::ObjectType);
        QCOMPARE(dangling->target().data(), type);
        // Once resolved, the reference stands in the type's list too, and it is the same object
        // that was dangling before; no second one is made.
        QCOMPARE(type->references().size(), 1);
        QCOMPARE(type->references().first().data(), dangling.data());
        QCOMPARE(n->typeDefinitionId(), type->nodeId());
        // After the type has arrived, the reference shares its fate: it is destroyed with the type
        // and does not go back to dangling.
        delete type;
        QVERIFY(dangling.isNull());
        QVERIFY(n->references().isEmpty());
    }

    void modellingRule()
    {
        RoDidiNode* rule = node(ns0(78), QStringLiteral("Mandatory"));
        RoDidiNode* n = node(id1(1), QStringLiteral("n"));
        QVERIFY(!n->hasModellingRule());
        QVERIFY(n->modellingRuleId().isNull());
        n->setModellingRule(rule->nodeId());
        QVERIFY(n->hasModellingRule());
        QCOMPARE(n->modellingRuleId(), rule->nodeId());
        // The rule is an ordinary loaded node, so the reference shows up at its end as well.
        QCOMPARE(rule->references().size(), 1);
    }

    // Standard reference types are compared by the whole NodeId: a model's
    // own type ns=2;i=46 is no HasProperty.
    void propertyAndDataVariable_data()
    {
        QTest::addColumn<UaNodeId>("type");
        QTest::addColumn<int>("nodeClass");
        QTest::addColumn<bool>("property");
        QTest::addColumn<bool>("dataVariable");
        QTest::newRow("HasProperty") << ns0(46) << int(RoDidiNode::Variable) << true << false;
        QTest::newRow("ns=2;i=46") << UaNodeId(46u, 2) << int(RoDidiNode::Variable) << false << false;
        QTest::newRow("HasComponent") << ns0(47) << int(RoDidiNode::Variable) << false << true;
        QTest::newRow("ns=2;i=47") << UaNodeId(47u, 2) << int(RoDidiNode::Variable) << false << false;
        // HasComponent makes a data variable only of a child whose node class is Variable.
        QTest::newRow("HasComponent to an object") << ns0(47) << int(RoDidiNode::Object) << false << false;
        // The text "46" is a string identifier and differs from the number 46, even in namespace
        // 0.
        QTest::newRow("s=46") << UaNodeId(QStringLiteral("46"), 0) << int(RoDidiNode::Variable) << false << false;
    }

    void propertyAndDataVariable()
    {
        QFETCH(UaNodeId, type);
        QFETCH(int, nodeClass);
        QFETCH(bool, property);
        QFETCH(bool, dataVariable);
        RoDidiNode* parent = node(id1(1), QStringLiteral("parent"));
        RoDidiNode* child = node(id1(2), QStringLiteral("child"), nodeClass);
        parent->addForwardReference(child->nodeId(), type);
        QCOMPARE(child->isProperty(), property);
        QCOMPARE(child->isDataVariable(), dataVariable);
        // The reference makes its target a property, not its source.
        QVERIFY(!parent->isProperty());
        QCOMPARE(parent->property(UaQualifiedName(QStringLiteral("child"), 1)).data(),
                 property ? child : nullptr);
        // A property is found by its qualified name, so the right text with another namespace
        // index finds nothing.
        QVERIFY(!parent->property(UaQualifiedName(QStringLiteral("child"), 0)));
    }

    void typeHierarchy()
    {
        RoDidiNode* base = node(ns0(58), QStringLiteral("BaseObjectType"), RoDidiNode::ObjectType);
        RoDidiNode* a = node(id1(1001), QStringLiteral("A"), RoDidiNode::ObjectType);
        RoDidiNode* b = node(id1(1002), QStringLiteral("B"), RoDidiNode::ObjectType);
        RoDidiNode* c = node(id1(1003), QStringLiteral("C"), RoDidiNode::ObjectType);
        RoDidiNode* d = node(id1(1004), QStringLiteral("D"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(base->nodeId(), a->nodeId());
        GraphFixture::addSubtype(base->nodeId(), b->nodeId());
        GraphFixture::addSubtype(a->nodeId(), c->nodeId());
        GraphFixture::addSubtype(c->nodeId(), d->nodeId());
        // The subtype without a node must not turn up in the list of subtypes below.
        base->addForwardReference(id1(1999), StandardIds::hasSubtype()); // not loaded

        // The order is level by level: A and B under the base, then C under A, then D under C.
        // Going down each branch first would give A, C, D, B.
        QCOMPARE(names(RoDidiNode::subtypeIds(base->nodeId(), false)), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(names(RoDidiNode::subtypeIds(d->nodeId(), false)), QStringList{});
        // With true the type itself is part of the result. This holds even for the NodeId on the
        // next line, which has no node.
        QCOMPARE(RoDidiNode::subtypeIds(d->nodeId(), true), QList<UaNodeId>{d->nodeId()});
        QCOMPARE(RoDidiNode::subtypeIds(id1(1999), true), QList<UaNodeId>{id1(1999)});
        // Subtypes of HasSubtype count as subtype references for supertype().
        RoDidiNode* ownSubtype = node(id1(4001), QStringLiteral("HasOwnSubtype"), RoDidiNode::ReferenceType);
        GraphFixture::addSubtype(ns0(45), ownSubtype->nodeId());
        RoDidiNode* e = node(id1(1005), QStringLiteral("E"), RoDidiNode::ObjectType);
        b->addForwardReference(e->nodeId(), ownSubtype->nodeId());

        QCOMPARE(d->supertype(), c);
        QCOMPARE(e->supertype(), b);
        QVERIFY(!base->supertype());
        QVERIFY(d->isSubtypeOf(base->nodeId(), false));
        QVERIFY(!d->isSubtypeOf(b->nodeId(), false));
        QVERIFY(!d->isSubtypeOf(d->nodeId(), false));
        // The flag decides whether a type counts as its own subtype, and that is the whole
        // difference to the check before.
        QVERIFY(d->isSubtypeOf(d->nodeId(), true));
        // The base names this NodeId as a subtype, but it does not lie on the way up from D.
        QVERIFY(!d->isSubtypeOf(id1(1999), true));
        // The way up mixes two reference types: the own subtype of HasSubtype from E to B, then
        // HasSubtype itself from B to the base.
        QVERIFY(e->isSubtypeOf(base->nodeId(), false));
    }

    // A type reached on two paths, or the type itself reached again, is
    // listed once.
    void subtypesListedOnce()
    {
        RoDidiNode* top = node(id1(1), QStringLiteral("T"), RoDidiNode::ObjectType);
        RoDidiNode* a = node(id1(2), QStringLiteral("A"), RoDidiNode::ObjectType);
        RoDidiNode* b = node(id1(3), QStringLiteral("B"), RoDidiNode::ObjectType);
        RoDidiNode* d = node(id1(4), QStringLiteral("D"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(top->nodeId(), a->nodeId());
        GraphFixture::addSubtype(top->nodeId(), b->nodeId());
        GraphFixture::addSubtype(a->nodeId(), d->nodeId());
        GraphFixture::addSubtype(b->nodeId(), d->nodeId());
        QCOMPARE(names(RoDidiNode::subtypeIds(top->nodeId(), false)), (QStringList{"A", "B", "D"}));
        // Closes a loop from D back to T. T is already in the result as the starting type, so it
        // must not appear a second time at the end.
        GraphFixture::addSubtype(d->nodeId(), top->nodeId());
        QCOMPARE(names(RoDidiNode::subtypeIds(top->nodeId(), true)), (QStringList{"T", "A", "B", "D"}));
    }

    void subtypeLoopsEnd()
    {
        RoDidiNode* a = node(id1(1), QStringLiteral("A"), RoDidiNode::ObjectType);
        RoDidiNode* b = node(id1(2), QStringLiteral("B"), RoDidiNode::ObjectType);
        RoDidiNode* c = node(id1(3), QStringLiteral("C"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(a->nodeId(), b->nodeId());
        GraphFixture::addSubtype(b->nodeId(), c->nodeId());
        GraphFixture::addSubtype(c->nodeId(), a->nodeId());
        RoDidiNode* outside = node(id1(4), QStringLiteral("X"), RoDidiNode::ObjectType);
        // Going up from C leads to B, A and C again without meeting X. The search has to notice
        // the loop and answer no, since the chain has no top to stop at.
        QVERIFY(!c->isSubtypeOf(outside->nodeId(), false));
        QVERIFY(c->isSubtypeOf(a->nodeId(), false));
        // A comes last because it is not included as the starting type but is still reached as a
        // subtype of C. It is listed once and not followed again.
        QCOMPARE(names(RoDidiNode::subtypeIds(a->nodeId(), false)), (QStringList{"B", "C", "A"}));
    }

    void hierarchicalDescendants()
    {
        RoDidiNode* root = node(id1(1), QStringLiteral("root"));
        RoDidiNode* x = node(id1(2), QStringLiteral("x"));
        RoDidiNode* y = node(id1(3), QStringLiteral("y"));
        RoDidiNode* z = node(id1(4), QStringLiteral("z"));
        RoDidiNode* w = node(id1(5), QStringLiteral("w"));
        root->addForwardReference(x->nodeId(), StandardIds::organizes());
        root->addForwardReference(y->nodeId(), StandardIds::hasComponent());
        x->addForwardReference(z->nodeId(), StandardIds::hasProperty());
        z->addForwardReference(root->nodeId(), StandardIds::hasComponent()); // a loop back
        y->addForwardReference(w->nodeId(), StandardIds::hasTypeDefinition()); // not hierarchical
        y->addForwardReference(id1(77), StandardIds::organizes());             // not loaded
        // Here each branch is followed to its end first: x, its child z, the root reached again
        // through z, and then y. The root may appear in its own result, but the loop stops there.
        // w hangs on a reference that is not hierarchical, and the unloaded target has no node to
        // list.
        QCOMPARE(names(root->hierarchicalDescendants()), (QStringList{"x", "z", "root", "y"}));
        QVERIFY(root->hasHierarchicalChildren());
        // The only parent of the root is z, through the loop.
        QVERIFY(root->hasHierarchicalParent());
        QVERIFY(!w->hasHierarchicalParent());
        QVERIFY(!w->hasHierarchicalChildren());
    }

    void children()
    {
        RoDidiNode* folder = node(id1(1), QStringLiteral("folder"));
        RoDidiNode* a = node(id1(2), QStringLiteral("a"));
        RoDidiNode* aChild = node(id1(3), QStringLiteral("a1"), RoDidiNode::Variable);
        RoDidiNode* foreign = node(id1(4), QStringLiteral("b"));
        RoDidiNode* otherParent = node(id1(5), QStringLiteral("other"));
        RoDidiNode* type = node(id1(6), QStringLiteral("c"), RoDidiNode::ObjectType);
        RoDidiNode* typeByComponent = node(id1(7), QStringLiteral("d"), RoDidiNode::ObjectType);
        RoDidiNode* ref = node(id1(8), QStringLiteral("e"));
        folder->addForwardReference(a->nodeId(), StandardIds::organizes());
        a->addForwardReference(aChild->nodeId(), StandardIds::hasProperty());
        aChild->setModelParent(a);
        folder->addForwardReference(foreign->nodeId(), StandardIds::hasComponent());
        // The model parent is set apart from the references: folder refers to this node, but
        // another node is its parent.
        foreign->setModelParent(otherParent);
        foreign->addForwardReference(id1(99), StandardIds::hasComponent());
        folder->addForwardReference(type->nodeId(), StandardIds::organizes());
        folder->addForwardReference(typeByComponent->nodeId(), StandardIds::hasComponent());
        folder->addForwardReference(ref->nodeId(), StandardIds::hasTypeDefinition());
        aChild->addForwardReference(folder->nodeId(), StandardIds::organizes()); // a loop

        // a brings its own child a1, and a1 leads back to folder, where the walk ends. b is left
        // out because its model parent is another node. The type c hangs on Organizes and is not
        // listed, while the type d hangs on HasComponent and is. e is reached by a type
        // definition, which makes no child.
        QCOMPARE(names(folder->childNodes()), (QStringList{"a", "a1", "folder", "d"}));
        QCOMPARE(names(folder->aggregatedChildren()), (QStringList{"a", "a1", "folder", "d"}));
        // The list goes in with a already in it and comes out unchanged: a node that is present is
        // not added again.
        QList<UaNodeId> result{a->nodeId()};
        collectChildren(folder, result, {StandardIds::organizes()});
        QCOMPARE(names(result), (QStringList{"a"}));
        // Aggregates leave out Organizes' siblings like HasEventSource.
        RoDidiNode* source = node(id1(9), QStringLiteral("f"));
        folder->addForwardReference(source->nodeId(), ns0(36));
        QVERIFY(!folder->aggregatedChildren().contains(source));
    }

    void moveReferences()
    {
        RoDidiNode* from = node(id1(1), QStringLiteral("from"));
        RoDidiNode* to = node(id1(2), QStringLiteral("to"));
        RoDidiNode* t = node(id1(3), QStringLiteral("t"));
        RoDidiNode* s = node(id1(4), QStringLiteral("s"));
        // The four references cover both directions, each with a loaded and an unloaded far end.
        from->addForwardReference(t->nodeId(), StandardIds::organizes());
        from->addInverseReference(s->nodeId(), StandardIds::hasComponent());
        from->addForwardReference(id1(90), StandardIds::hasTypeDefinition());
        from->addInverseReference(id1(91), StandardIds::organizes());
        ::moveReferences(from, to);
        // The source keeps its own four entries after the call, while the loaded far ends are
        // switched over: t and s list one reference each, and that of t now starts at the new
        // node.
        QCOMPARE(from->references().size(), 4);
        QCOMPARE(to->references().size(), 4);
        QVERIFY(to->findReference(t->nodeId(), StandardIds::organizes(), false));
        QVERIFY(to->findReference(s->nodeId(), StandardIds::hasComponent(), true));
        QCOMPARE(to->typeDefinitionId(), id1(90));
        QVERIFY(to->findReference(id1(91), StandardIds::organizes(), true));
        QCOMPARE(t->references().size(), 1);
        QCOMPARE(s->references().size(), 1);
        QCOMPARE(t->references().first()->source().data(), to);
        // The entries left in the old node must be cut off from the far ends, so deleting it may
        // take nothing from t or from the new node.
        delete from;
        QCOMPARE(t->references().size(), 1);
        QCOMPARE(to->references().size(), 4);
    }
};

// The include below brings in the moc code for the Q_OBJECT class, which has to follow the class
// definition in the same source file.
QUORVELLE_TEST_MAIN(TestNodeReferences)
#include "tst_nodereferences.moc"
