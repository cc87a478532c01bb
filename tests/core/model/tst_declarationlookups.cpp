/*
 * Checks how declarations are found along a chain of object types: by name, as a map of children,
 * or as a flat list paired with reference types. Before each test the fixture model is rebuilt
 * with T2 below T1 below BaseObjectType, and the tests then add the nodes or references their case
 * needs. The same BrowseNames recur on different levels, so results are told apart by NodeId or
 * pointer. Several tests put the same question to more than one lookup, because the lookups differ
 * in whether they start at the type itself and in which supertype they follow.
 */
#include "core/model/declarationlookups.h"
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

UaNodeId id1(quint32 n)
{
    return UaNodeId(n, 1);
}

UaQualifiedName name1(const QString& name)
{
    return UaQualifiedName(name, 1);
}

// Turns the map into "name=NodeId" texts that can be compared in one step. QMap iterates in key
// order, so expected lists must be sorted by name, not by order of declaration. Every value must
// be non-null, since it is dereferenced.
QStringList mapNames(const QMap<UaQualifiedName, RoDidiNode*>& map)
{
    QStringList result;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        result.append(QStringLiteral("%1=%2").arg(it.key().name(), it.value()->nodeId().toString()));
    return result;
}

} // namespace

class TestDeclarationLookups : public QObject
{
    Q_OBJECT

    // T1 (below BaseObjectType) declares the components Motor and Panel and
    // the property Size; T2 (below T1) declares its own Motor and Lamp.
    RoDidiNode* m_t1 = nullptr;
    RoDidiNode* m_t2 = nullptr;
    RoDidiNode* m_motor1 = nullptr;
    RoDidiNode* m_motor2 = nullptr;

private slots:
    // Qt Test runs this before each test function and each data row, so a test may change the
    // model without affecting the next one. The namespace has to be added right after build(),
    // because id1 and name1 rely on it getting index 1.
    void init()
    {
        build();
        addNamespace(QStringLiteral("urn:model")); // 1
        m_t1 = node(RoDidiNode::ObjectType, id1(1001), QStringLiteral("T1"));
        addSubtype(findNode(ns0(BaseObjectType)), m_t1);
        m_t2 = node(RoDidiNode::ObjectType, id1(1002), QStringLiteral("T2"));
        addSubtype(m_t1, m_t2);
        // Both Motors have the BrowseName 1:Motor; only the NodeIds, 5001 here and 5003 on T2,
        // show which level a lookup answered from.
        m_motor1 = declare(m_t1, RoDidiNode::Object, id1(5001), QStringLiteral("Motor"), ns0(HasComponent),
                           ns0(BaseObjectType), ns0(Mandatory));
        declare(m_t1, RoDidiNode::Object, id1(5002), QStringLiteral("Panel"), ns0(HasComponent), ns0(BaseObjectType),
                ns0(Optional));
        declare(m_t1, RoDidiNode::Variable, id1(6001), QStringLiteral("Size"), ns0(HasProperty), ns0(PropertyType),
                ns0(Mandatory));
        m_motor2 = declare(m_t2, RoDidiNode::Object, id1(5003), QStringLiteral("Motor"), ns0(HasComponent),
                           ns0(BaseObjectType), ns0(Mandatory));
        declare(m_t2, RoDidiNode::Object, id1(5004), QStringLiteral("Lamp"), ns0(HasComponent), ns0(BaseObjectType),
                ns0(Optional));
    }

    // A null expected NodeId means that nothing may be found. Motor asked from T2 gives 5001 and
    // not T2's own 5003, because the search begins at the supertype; asked from T1 it gives
    // nothing, as BaseObjectType declares no Motor.
    void inherited_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("browseName");
        QTest::addColumn<QList<UaNodeId>>("referenceTypes");
        QTest::addColumn<UaNodeId>("expected");
        const QList<UaNodeId> aggregates; // empty: the Aggregates family
        QTest::newRow("T2 inherits T1's Motor") << "T2" << "Motor" << aggregates << id1(5001);
        QTest::newRow("a type's own declarations are not searched") << "T1" << "Motor" << aggregates << UaNodeId();
        QTest::newRow("reached through HasProperty") << "T2" << "Size" << aggregates << id1(6001);
        QTest::newRow("only the listed types")
            << "T2" << "Size" << QList<UaNodeId>{ns0(HasComponent)} << UaNodeId();
        QTest::newRow("unknown name") << "T2" << "Nothing" << aggregates << UaNodeId();
        QTest::newRow("a subtype's own declaration is not inherited") << "T2" << "Lamp" << aggregates << UaNodeId();
    }
    void inherited()
    {
        QFETCH(QString, typeName);
        QFETCH(QString, browseName);
        QFETCH(QList<UaNodeId>, referenceTypes);
        QFETCH(UaNodeId, expected);
        // Any type name other than T1 selects T2.
        RoDidiNode* type = typeName == QLatin1String("T1") ? m_t1 : m_t2;
        const QPointer<RoDidiNode> found = inheritedDeclaration(type, name1(browseName), referenceTypes);
        // A missing result is mapped to a null NodeId, so rows with and without a hit share one
        // comparison.
        QCOMPARE(found ? found->nodeId() : UaNodeId(), expected);
        // inheritedAggregate takes no list of reference types, so it can be held against the same
        // expectation only in rows that leave the list empty.
        if (referenceTypes.isEmpty()) {
            RoDidiNode* aggregate = inheritedAggregate(type, name1(browseName));
            QCOMPARE(aggregate ? aggregate->nodeId() : UaNodeId(), expected);
        }
    }

    // Docs hangs on T1 and is looked up from T2, since inheritedDeclaration does not search the
    // type it is given. An empty list leaves Organizes out, so the node is found only when the
    // caller names that type.
    void organizedIsNoDeclaration()
    {
        RoDidiNode* folderChild = node(RoDidiNode::Object, id1(5010), QStringLiteral("Docs"));
        link(m_t1, folderChild, ns0(Organizes));
        QVERIFY(!inheritedDeclaration(m_t2, name1(QStringLiteral("Docs")), {}));
        QVERIFY(!collectAggregatedChildren(m_t2).contains(name1(QStringLiteral("Docs"))));
        // Named explicitly, Organizes is searched.
        QCOMPARE(inheritedDeclaration(m_t2, name1(QStringLiteral("Docs")), {ns0(Organizes)}).data(), folderChild);
    }

    void aggregatedChildren()
    {
        // The subtype's Motor hides T1's; the supertypes' others follow.
        QCOMPARE(mapNames(collectAggregatedChildren(m_t2)),
                 (QStringList{"Lamp=ns=1;i=5004", "Motor=ns=1;i=5003", "Panel=ns=1;i=5002", "Size=ns=1;i=6001"}));
        // Entries already in the map stay.
        QMap<UaQualifiedName, RoDidiNode*> map{{name1(QStringLiteral("Motor")), m_t1}};
        // This overload adds to the caller's map. The preset value is T1 itself, which is no Motor
        // at all, so its survival shows that an existing key is enough to block a later entry.
        collectAggregatedChildren(map, m_t2);
        QCOMPARE(map.value(name1(QStringLiteral("Motor"))), m_t1);

        // An instance lists its own children only.
        RoDidiNode* instance = node(RoDidiNode::Object, id1(5100), QStringLiteral("Instance"));
        // With this type definition, T2's Motor, Panel and Size would turn up if the lookup went
        // from an instance to its type. Only the instance's own Lamp, 5101, may be listed.
        instance->setTypeDefinitionId(m_t2->nodeId());
        RoDidiNode* lamp = node(RoDidiNode::Object, id1(5101), QStringLiteral("Lamp"));
        link(instance, lamp, ns0(HasComponent));
        QCOMPARE(mapNames(collectAggregatedChildren(instance)), QStringList{"Lamp=ns=1;i=5101"});
    }

    // With more than one supertype reference the lookups take different branches. supertypeOf
    // takes the first one, and inheritedAggregate and collectAggregatedChildren agree with it by
    // returning T1's Motor. supertype() returns S, and inheritedDeclaration agrees with that by
    // returning S's Motor. Swapping one of these functions for another can therefore change the
    // result.
    void twoSupertypes()
    {
        // T3 has two supertype references: T1 first, then S.
        RoDidiNode* s = node(RoDidiNode::ObjectType, id1(1010), QStringLiteral("S"));
        addSubtype(findNode(ns0(BaseObjectType)), s);
        RoDidiNode* sMotor = declare(s, RoDidiNode::Object, id1(5020), QStringLiteral("Motor"), ns0(HasComponent),
                                     ns0(BaseObjectType), ns0(Mandatory));
        RoDidiNode* t3 = node(RoDidiNode::ObjectType, id1(1011), QStringLiteral("T3"));
        addSubtype(m_t1, t3);
        addSubtype(s, t3);
        QCOMPARE(supertypeOf(t3), m_t1);
        QCOMPARE(t3->supertype(), s);
        QCOMPARE(inheritedDeclaration(t3, name1(QStringLiteral("Motor")), {}).data(), sMotor);
        QCOMPARE(inheritedAggregate(t3, name1(QStringLiteral("Motor"))), m_motor1);
        QCOMPARE(collectAggregatedChildren(t3).value(name1(QStringLiteral("Motor"))), m_motor1);
        // The top of the type tree has no supertype, which ends a walk upwards with null.
        QCOMPARE(supertypeOf(findNode(ns0(BaseObjectType))), nullptr);
    }

    void supertypeLoop()
    {
        // A foreign file's loop: T1 is a subtype of T2 as well.
        addSubtype(m_t2, m_t1);
        // The capture must exist before the lookups run, as the number of trace lines is checked
        // at the end. Names that do not exist are used so that the searches cannot stop early at a
        // hit.
        TraceCapture trace;
        QVERIFY(!inheritedDeclaration(m_t2, name1(QStringLiteral("Nothing")), {}));
        QVERIFY(!inheritedAggregate(m_t2, name1(QStringLiteral("Nothing"))));
        QMap<UaQualifiedName, RoDidiNode*> map;
        collectAggregatedChildren(map, m_t2);
        QList<RoDidiNode*> declarations;
        QList<UaNodeId> referenceTypes;
        collectDeclarationsFrom(m_t2, declarations, referenceTypes);
        // The loop leads from T1 back to T2, yet each name appears once: T2's declarations come
        // first, then what T1 adds to them.
        QCOMPARE(names(declarations), (QStringList{"Motor", "Lamp", "Panel", "Size"}));
        // supertype and the HasSubtype sources meet the loop; supertypeOf
        // (the first supertype reference) leads out of it.
        QCOMPARE(trace.lines(0).size(), 2);
        for (const QString& line : trace.lines(0))
            QVERIFY(line.startsWith(QStringLiteral("Loop of supertypes found at ")));
    }

    void declarationsFrom()
    {
        // A model child linked only by a non-child reference is no declaration;
        // one with two child references is listed twice.
        RoDidiNode* note = node(RoDidiNode::Object, id1(5030), QStringLiteral("Note"));
        link(m_t2, note, ns0(HasEventSource));
        // Being a model child is not enough to be listed; without a child reference Note must stay
        // out of the result.
        note->setModelParent(m_t2);
        RoDidiNode* twice = declare(m_t2, RoDidiNode::Variable, id1(6030), QStringLiteral("Twice"), ns0(HasComponent),
                                    ns0(BaseDataVariableType), ns0(Mandatory));
        link(m_t2, twice, ns0(HasProperty));
        QList<RoDidiNode*> declarations;
        QList<UaNodeId> referenceTypes;
        collectDeclarationsFrom(m_t2, declarations, referenceTypes);
        // T2's entries come before T1's, and T1's Motor is hidden by T2's. Hiding works between
        // levels and not within one, so both references to Twice remain.
        QCOMPARE(names(declarations), (QStringList{"Motor", "Lamp", "Twice", "Twice", "Panel", "Size"}));
        QCOMPARE(declarations.first(), m_motor2);
        // The two lists run in parallel: entry i of referenceTypes belongs to declaration i. Index
        // 5 is Size, hence HasProperty; indexes 2 and 3 are the two Twice entries, whose order to
        // each other is left open.
        QCOMPARE(referenceTypes.size(), declarations.size());
        QCOMPARE(referenceTypes.at(0), ns0(HasComponent));
        QCOMPARE(referenceTypes.at(5), ns0(HasProperty));
        QVERIFY(referenceTypes.mid(2, 2).contains(ns0(HasProperty)));

        // Names already listed by the caller hide later ones.
        QList<RoDidiNode*> preset{m_motor1};
        // The preset lists need equal lengths as well, or the pairs appended later would be
        // shifted against each other.
        QList<UaNodeId> presetTypes{ns0(HasComponent)};
        collectDeclarationsFrom(m_t2, preset, presetTypes);
        QCOMPARE(names(preset), (QStringList{"Motor", "Lamp", "Twice", "Twice", "Panel", "Size"}));
        QCOMPARE(preset.first(), m_motor1);

        QList<RoDidiNode*> none;
        // A null type is accepted and adds no declaration.
        collectDeclarationsFrom(nullptr, none, referenceTypes);
        QVERIFY(none.isEmpty());
    }

    void childrenAndMissing()
    {
        const QList<UaNodeId> aggregating = RoDidiNode::subtypeIds(ns0(Aggregates), true);
        RoDidiNode* instance = node(RoDidiNode::Object, id1(5100), QStringLiteral("Instance"));
        RoDidiNode* speed = node(RoDidiNode::Variable, id1(6100), QStringLiteral("Speed"));
        link(instance, speed, ns0(HasComponent));
        link(findNode(ns0(Objects)), instance, ns0(Organizes));
        instance->addForwardReference(id1(9999), ns0(HasProperty)); // target not loaded
        // The reference to the unloaded 9999 still yields an entry, a null pointer, so the size is
        // 2 with only one real child. Callers must test each entry before using it.
        const QList<QPointer<RoDidiNode>> children = childrenOf(instance, aggregating);
        QCOMPARE(children.size(), 2);
        QVERIFY(children.contains(QPointer<RoDidiNode>(speed)));
        QVERIFY(children.contains(QPointer<RoDidiNode>()));

        RoDidiNode* existing = nullptr;
        QVERIFY(!isChildMissing(instance, name1(QStringLiteral("Speed")), existing, aggregating));
        QCOMPARE(existing, speed);
        // Reset so that the check after the next call shows that a missing child leaves the
        // pointer null, and not the Speed found before.
        existing = nullptr;
        // Same name in another namespace index: missing.
        QVERIFY(isChildMissing(instance, UaQualifiedName(QStringLiteral("Speed"), 0), existing, aggregating));
        QCOMPARE(existing, nullptr);
        // Organizes is no aggregation.
        QVERIFY(isChildMissing(findNode(ns0(Objects)), name1(QStringLiteral("Instance")), existing, aggregating));
    }

    // Size was declared with PropertyType. A node without a type definition and a null node both
    // give null.
    void typeDefinition()
    {
        RoDidiNode* size = findNode(id1(6001));
        QCOMPARE(typeDefinitionNode(size).data(), findNode(ns0(PropertyType)));
        RoDidiNode* loose = node(RoDidiNode::Variable, id1(6200), QStringLiteral("Loose"));
        QVERIFY(!typeDefinitionNode(loose));
        QVERIFY(!typeDefinitionNode(nullptr));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file; it
// must come after the class.
QUORVELLE_TEST_MAIN(TestDeclarationLookups)
#include "tst_declarationlookups.moc"
