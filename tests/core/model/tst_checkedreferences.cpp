/*
 * Exercises addReferenceChecked(), which creates a reference between two nodes only if it is
 * allowed, and the predicates that judge historical configuration references, value ranks and
 * method argument properties. Before each test function and data row, init() builds the fixture's
 * node hierarchy and adds one namespace, whose index 1 the tests use for their own nodes. The
 * tests make nodes through the fixture, call the function and then look at the nodes' reference
 * lists, their event notifier and the captured trace lines. Rejected input is covered next to
 * accepted input, mostly by rows that differ from a valid one in a single value.
 */
#include "core/model/checkedreferences.h"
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

// Counts the forward references in the source's own list. A reference is listed at both of its
// ends, so the source has to be compared too, or inverse entries would be counted. The entries are
// guarded pointers that turn null when their reference is deleted, hence the test of r first.
int referencesBetween(RoDidiNode* source, RoDidiNode* target, const UaNodeId& type)
{
    int count = 0;
    for (const QPointer<UaReference>& r : source->references()) {
        if (r && r->source() == source && r->target() == target && r->referenceTypeId() == type)
            ++count;
    }
    return count;
}

} // namespace

class TestCheckedReferences : public QObject
{
    Q_OBJECT

private slots:
    // build() has to come first, and the namespace has to be the first one added after it, because
    // the ids below have index 1 written into them.
    void init()
    {
        build();
        addNamespace(QStringLiteral("urn:model")); // 1
    }

    void selfReference_data()
    {
        QTest::addColumn<UaNodeId>("type");
        QTest::addColumn<bool>("created");
        QTest::newRow("HasComponent") << ns0(HasComponent) << false;
        QTest::newRow("Organizes") << ns0(Organizes) << false;
        // The base type of the hierarchy is refused like its subtypes, while its non-hierarchical
        // counterpart below is accepted.
        QTest::newRow("HierarchicalReferences itself") << ns0(33) << false;
        QTest::newRow("HasNotifier") << ns0(HasNotifier) << false;
        QTest::newRow("HasTypeDefinition") << ns0(HasTypeDefinition) << true;
        QTest::newRow("NonHierarchicalReferences") << ns0(32) << true;
        QTest::newRow("HasModellingRule") << ns0(HasModellingRule) << true;
    }
    void selfReference()
    {
        QFETCH(UaNodeId, type);
        QFETCH(bool, created);
        RoDidiNode* pump = node(RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("Pump"));
        TraceCapture trace;
        const QPointer<UaReference> result = addReferenceChecked(pump, pump, type);
        QCOMPARE(!result.isNull(), created);
        // An accepted self-reference is listed once, although the same node is both its source and
        // its target.
        QCOMPARE(referencesBetween(pump, pump, type), created ? 1 : 0);
        if (created) {
            QVERIFY(trace.lines().isEmpty());
            QCOMPARE(result->source().data(), pump);
            QCOMPARE(result->target().data(), pump);
        } else {
            // A refusal is reported by exactly one line of kind 1 and none of kind 0.
            QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Ignored hierarchical reference from Pump to itself")});
            QVERIFY(trace.lines(0).isEmpty());
            // This matters for the HasNotifier row: a refused reference must not set the notifier
            // bit that an accepted one would set.
            QCOMPARE(pump->eventNotifier(), quint8(0));
        }
    }

    void referenceHeldByBothEnds()
    {
        RoDidiNode* a = node(RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("A"));
        RoDidiNode* b = node(RoDidiNode::Variable, UaNodeId(6001, 1), QStringLiteral("B"));
        const QPointer<UaReference> first = addReferenceChecked(a, b, ns0(HasComponent));
        QVERIFY(first);
        // Looked up from the target with the source's id, to show that B holds the reference as
        // well.
        QVERIFY(b->findReference(a->nodeId(), ns0(HasComponent), true));
        // A second equal reference answers the one that is there; no
        // orphaned object is left behind.
        const QPointer<UaReference> second = addReferenceChecked(a, b, ns0(HasComponent));
        QCOMPARE(second.data(), first.data());
        QCOMPARE(referencesBetween(a, b, ns0(HasComponent)), 1);
        QCOMPARE(b->references().size(), 1);
    }

    void eventNotifier_data()
    {
        QTest::addColumn<UaNodeId>("type");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // The bit is added to what is there: 4 is binary 100, and with bit 0 set it becomes 101,
        // which is 5.
        QTest::newRow("HasNotifier sets bit 0") << ns0(HasNotifier) << 4 << 5;
        // A bit that is already set stays set, so 5 remains 5.
        QTest::newRow("HasEventSource again") << ns0(HasEventSource) << 5 << 5;
        QTest::newRow("HasEventSource from 0") << ns0(HasEventSource) << 0 << 1;
        QTest::newRow("HasComponent leaves it") << ns0(HasComponent) << 4 << 4;
        QTest::newRow("Organizes leaves it") << ns0(Organizes) << 0 << 0;
        // A model's own reference types may carry the same numbers.
        QTest::newRow("i=36 of another namespace") << UaNodeId(36, 1) << 4 << 4;
        // Comparing the number alone would set the bit here; the namespace index has to match as
        // well.
        QTest::newRow("i=48 of another namespace") << UaNodeId(48, 1) << 0 << 0;
    }
    void eventNotifier()
    {
        QFETCH(UaNodeId, type);
        QFETCH(int, before);
        QFETCH(int, after);
        RoDidiNode* area = node(RoDidiNode::Object, UaNodeId(5001, 1), QStringLiteral("Area"));
        RoDidiNode* source = node(RoDidiNode::Object, UaNodeId(5002, 1), QStringLiteral("Source"));
        // Both nodes start from the same value, so a change at the wrong end would show up.
        area->setEventNotifier(quint8(before));
        source->setEventNotifier(quint8(before));
        QVERIFY(addReferenceChecked(area, source, type));
        QCOMPARE(int(area->eventNotifier()), after);
        QCOMPARE(int(source->eventNotifier()), before); // the target is never touched
    }

    void historicalConfiguration_data()
    {
        QTest::addColumn<UaNodeId>("type");
        QTest::addColumn<int>("targetClass");
        QTest::addColumn<UaNodeId>("targetType");
        QTest::addColumn<bool>("expected");
        // Only ids can be prepared here, because Qt Test calls the data function before init()
        // builds the hierarchy. The test function makes the nodes under the same two ids, so the
        // numbers have to agree in both places.
        const UaNodeId ownHistoryType(1001, 1);  // subtype of HistoricalDataConfigurationType
        const UaNodeId ownReferenceType(4001, 1); // subtype of HasHistoricalConfiguration
        QTest::newRow("standard") << ns0(HasHistoricalConfiguration) << int(RoDidiNode::Object)
                                  << ns0(HistoricalDataConfigurationType) << true;
        QTest::newRow("subtypes of both") << ownReferenceType << int(RoDidiNode::Object) << ownHistoryType << true;
        QTest::newRow("HasComponent") << ns0(HasComponent) << int(RoDidiNode::Object)
                                      << ns0(HistoricalDataConfigurationType) << false;
        // The type definition is right, but the node class is not, and that alone is enough to
        // fail.
        QTest::newRow("Variable target") << ns0(HasHistoricalConfiguration) << int(RoDidiNode::Variable)
                                         << ns0(HistoricalDataConfigurationType) << false;
        QTest::newRow("other object type") << ns0(HasHistoricalConfiguration) << int(RoDidiNode::Object)
                                           << ns0(BaseObjectType) << false;
    }
    void historicalConfiguration()
    {
        QFETCH(UaNodeId, type);
        QFETCH(int, targetClass);
        QFETCH(UaNodeId, targetType);
        QFETCH(bool, expected);
        // The subtypes are added for every row, since the predicate can accept ownHistoryType and
        // ownReferenceType only if it finds them below the standard types.
        addSubtype(findNode(ns0(HistoricalDataConfigurationType)),
                   node(RoDidiNode::ObjectType, UaNodeId(1001, 1), QStringLiteral("OwnHistoryType")));
        addSubtype(findNode(ns0(HasHistoricalConfiguration)),
                   node(RoDidiNode::ReferenceType, UaNodeId(4001, 1), QStringLiteral("OwnHistoryReference")));
        RoDidiNode* target = node(targetClass, UaNodeId(5001, 1), QStringLiteral("HA Configuration"));
        target->setTypeDefinitionId(targetType);
        QCOMPARE(isHistoricalConfigurationReference(target, type), expected);
    }

    void valueRankFits_data()
    {
        QTest::addColumn<int>("valueRank");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<bool>("expected");
        // Rank -3 allows a scalar or one dimension, so -1 and 1 fit, and so does -3 itself. Two
        // dimensions do not, nor does 0, which means one or more dimensions and may exceed one.
        QTest::newRow("1 in -3") << 1 << -3 << true;
        QTest::newRow("2 in -3") << 2 << -3 << false;
        QTest::newRow("-1 in -3") << -1 << -3 << true;
        QTest::newRow("0 in -3") << 0 << -3 << false;
        QTest::newRow("-3 in -3") << -3 << -3 << true;
        // Rank -2 allows any shape, a fixed number of dimensions as well as the open rank -3.
        QTest::newRow("5 in -2") << 5 << -2 << true;
        QTest::newRow("-3 in -2") << -3 << -2 << true;
        // Rank 0 asks for at least one dimension: a scalar fails and three dimensions pass.
        QTest::newRow("-1 in 0") << -1 << 0 << false;
        QTest::newRow("3 in 0") << 3 << 0 << true;
        // A positive rank is an exact number of dimensions, not an upper limit.
        QTest::newRow("2 in 3") << 2 << 3 << false;
        QTest::newRow("3 in 3") << 3 << 3 << true;
        QTest::newRow("-1 in -1") << -1 << -1 << true;
        QTest::newRow("1 in -1") << 1 << -1 << false;
        // The looser rank does not fit the stricter one: -2 might be an array where only a scalar
        // is allowed.
        QTest::newRow("-2 in -1") << -2 << -1 << false;
    }
    void valueRankFits()
    {
        QFETCH(int, valueRank);
        QFETCH(int, allowed);
        QFETCH(bool, expected);
        // The leading :: is needed because this test slot has the same name and would hide the
        // function under test.
        QCOMPARE(::valueRankFits(valueRank, allowed), expected);
    }

    void argumentsProperty_data()
    {
        QTest::addColumn<UaNodeId>("typeDefinition");
        QTest::addColumn<UaNodeId>("dataType");
        QTest::addColumn<int>("valueRank");
        QTest::addColumn<bool>("expected");
        // All three conditions hold here: a property, of data type Argument, with one dimension.
        // Each row below breaks one of them.
        QTest::newRow("argument list") << ns0(PropertyType) << ns0(Argument) << 1 << true;
        QTest::newRow("single argument") << ns0(PropertyType) << ns0(Argument) << -1 << false;
        QTest::newRow("two dimensions") << ns0(PropertyType) << ns0(Argument) << 2 << false;
        QTest::newRow("data variable") << ns0(BaseDataVariableType) << ns0(Argument) << 1 << false;
        QTest::newRow("Int32 list") << ns0(PropertyType) << ns0(Int32) << 1 << false;
    }
    void argumentsProperty()
    {
        QFETCH(UaNodeId, typeDefinition);
        QFETCH(UaNodeId, dataType);
        QFETCH(int, valueRank);
        QFETCH(bool, expected);
        RoDidiNode* arguments = node(RoDidiNode::Variable, UaNodeId(6001, 1), QStringLiteral("InputArguments"));
        arguments->setTypeDefinitionId(typeDefinition);
        arguments->setDataType(dataType);
        arguments->setValueRank(valueRank);
        QCOMPARE(isArgumentsProperty(arguments), expected);
        QVERIFY(!isArgumentsProperty(nullptr));
    }
};

QUORVELLE_TEST_MAIN(TestCheckedReferences)
#include "tst_checkedreferences.moc"
