/*
 * Checks which nodes needsImport reports as used by the generated namespace. init builds the same
 * graph before each row: types and DataTypes in namespace 0, and in namespace 1 a model that uses
 * some of them, with two loops. The first question fills a shared cache that answers from then on,
 * until resetUsedNodeCache empties it and sets the generated namespace. The last cases call the
 * marking functions directly with a cache of their own.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usednodecache.h"
#include "core/values/daenumeration.h"
#include "core/values/namespacetable.h"
#include "datatypefixture.h"
#include "graphfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QLoggingCategory>
#include <QtTest>

using GraphFixture::ns0;

static UaNodeId ns1(quint32 number)
{
    return UaNodeId(number, 1);
}

static RoDidiNode* node(const UaNodeId& id, const QString& name, int nodeClass)
{
    return GraphFixture::node(id, name, nodeClass);
}

// A child of the parent through the reference type, with the parent as its
// model parent when modelChild is set.
static RoDidiNode* child(RoDidiNode* parent, const UaNodeId& id, const QString& name, int nodeClass,
                         const UaNodeId& referenceType, bool modelChild = true)
{
    // The reference and the model parent are separate: without the latter the child hangs below
    // the parent but does not count as used, as with Level.
    RoDidiNode* n = node(id, name, nodeClass);
    parent->addForwardReference(id, referenceType);
    if (modelChild)
        n->setModelParent(parent);
    return n;
}

class TestUsedNodeCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The debug log is off by default; these cases read it.
        QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.debug.debug=true"));
    }
    void init()
    {
        // Order matters: the namespaces get their index by the order of adding, so the base
        // namespace must come first to be 0 and the generated one 1.
        GraphFixture::reset();
        clearNamespaces();
        addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
        addNamespace(QStringLiteral("urn:generated"));
        DataTypeFixture::buildBaseDataTypes();
        // Needed for the enumeration below: its EnumValues property holds values of this type,
        // which must then count as used.
        DataTypeFixture::dataType(ns0(7594), QStringLiteral("EnumValueType"), ns0(22));

        // Namespace 0: types, a structure and an enumeration with EnumValues.
        node(ns0(58), QStringLiteral("BaseObjectType"), RoDidiNode::ObjectType);
        RoDidiNode* pumpType = node(ns0(9001), QStringLiteral("PumpType"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(ns0(58), pumpType->nodeId());
        child(pumpType, ns0(9002), QStringLiteral("Speed"), RoDidiNode::Variable, StandardIds::hasComponent())
            ->setDataType(ns0(11));
        // A subtype of a used type without any instance: the walk goes up from a type to its
        // supertypes, not down, so this one stays unused.
        node(ns0(9010), QStringLiteral("UnusedType"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(ns0(58), ns0(9010));
        // Both variable types carry a DataType of their own, which shows whether a walk up the
        // supertypes takes in the DataType at each level.
        node(ns0(63), QStringLiteral("BaseDataVariableType"), RoDidiNode::VariableType)->setDataType(ns0(24));
        node(ns0(9030), QStringLiteral("AnalogType"), RoDidiNode::VariableType)->setDataType(ns0(10));
        GraphFixture::addSubtype(ns0(63), ns0(9030));
        // The field type 9060 is given by id and made on the next line. Status leads here, and the
        // fields lead on to the enumeration and to 5.
        DataTypeFixture::structureType(ns0(9050), QStringLiteral("StatusType"), ns0(22), {ns0(9060), ns0(5)});
        UaDataType* mode = DataTypeFixture::dataType(ns0(9060), QStringLiteral("ModeEnum"), ns0(29));
        mode->setDefinition(new DaEnumeration());
        DataTypeFixture::addProperty(mode, ns0(9061), QStringLiteral("EnumValues"));

        // Namespace 1, the generated model.
        RoDidiNode* pump = node(ns1(5001), QStringLiteral("Pump1"), RoDidiNode::Object);
        pump->setTypeDefinitionId(pumpType->nodeId());
        child(pump, ns1(6001), QStringLiteral("Status"), RoDidiNode::Variable, StandardIds::hasComponent())
            ->setDataType(ns0(9050));
        // A child that is referenced but has no model parent: its DataType 12 must stay unused as
        // well.
        child(pump, ns1(6002), QStringLiteral("Level"), RoDidiNode::Variable, StandardIds::hasComponent(), false)
            ->setDataType(ns0(12));
        child(pump, ns1(6003), QStringLiteral("Analog"), RoDidiNode::Variable, StandardIds::hasProperty())
            ->setTypeDefinitionId(ns0(9030));
        // Organizes is hierarchical as well.
        child(pump, ns1(5005), QStringLiteral("Filed"), RoDidiNode::Object, StandardIds::organizes());
        node(ns1(5002), QStringLiteral("Lonely"), RoDidiNode::Object);
        node(ns1(4001), QStringLiteral("HasPump"), RoDidiNode::ReferenceType);
        GraphFixture::addSubtype(StandardIds::hasComponent(), ns1(4001));

        // Loops: model parents of each other, and supertypes of each other.
        RoDidiNode* loopA = node(ns1(5003), QStringLiteral("LoopA"), RoDidiNode::Object);
        RoDidiNode* loopB = child(loopA, ns1(5004), QStringLiteral("LoopB"), RoDidiNode::Object,
                                  StandardIds::hasComponent());
        loopB->addForwardReference(loopA->nodeId(), StandardIds::hasComponent());
        loopA->setModelParent(loopB);
        node(ns1(1001), QStringLiteral("CycleA"), RoDidiNode::ObjectType);
        node(ns1(1002), QStringLiteral("CycleB"), RoDidiNode::ObjectType);
        GraphFixture::addSubtype(ns1(1001), ns1(1002));
        GraphFixture::addSubtype(ns1(1002), ns1(1001));
        node(ns1(5006), QStringLiteral("Cyclic"), RoDidiNode::Object)->setTypeDefinitionId(ns1(1002));

        // Comes last: the cache is keyed by node pointers, and those of the row before do not
        // belong to this graph.
        resetUsedNodeCache(1);
    }

    void cleanupTestCase()
    {
        resetUsedNodeCache(0);
        GraphFixture::reset();
        clearNamespaces();
    }

    void needsImport_data()
    {
        QTest::addColumn<UaNodeId>("nodeId");
        QTest::addColumn<bool>("used");

        // An instance of the model gives false: the walk enters its model children and what they
        // use, not the instance where it starts.
        QTest::newRow("instance of the model is not entered itself") << ns1(5001) << false;
        QTest::newRow("unreferenced instance") << ns1(5002) << false;
        QTest::newRow("model child") << ns1(6001) << true;
        QTest::newRow("organized model child") << ns1(5005) << true;
        QTest::newRow("hierarchical child without model parent") << ns1(6002) << false;
        QTest::newRow("its DataType is not reached") << ns0(12) << false;
        QTest::newRow("type definition") << ns0(9001) << true;
        QTest::newRow("supertype of the type") << ns0(58) << true;
        QTest::newRow("child declared by the type") << ns0(9002) << true;
        QTest::newRow("DataType of the declaration") << ns0(11) << true;
        // Speed has DataType 11, whose supertype is 26; the chain is followed to the top.
        QTest::newRow("supertype chain of that DataType") << ns0(26) << true;
        QTest::newRow("structure used by a variable") << ns0(9050) << true;
        QTest::newRow("Structure above it") << ns0(22) << true;
        QTest::newRow("field enumeration") << ns0(9060) << true;
        QTest::newRow("field number type") << ns0(5) << true;
        QTest::newRow("supertype of the field type") << ns0(28) << true;
        QTest::newRow("EnumValueType through EnumValues") << ns0(7594) << true;
        QTest::newRow("variable type definition") << ns0(9030) << true;
        QTest::newRow("supertype of the variable type") << ns0(63) << true;
        QTest::newRow("DataType of the variable type") << ns0(10) << true;
        QTest::newRow("DataType of its supertype") << ns0(24) << true;
        QTest::newRow("unused type") << ns0(9010) << false;
        QTest::newRow("unused DataType") << ns0(1) << false;
        QTest::newRow("model reference type") << ns1(4001) << true;
        QTest::newRow("supertypes of the reference type") << ns0(31) << true;
        // Pump1 refers to Filed through this type, but using a reference type does not mark it;
        // the one declared in the model is marked with its supertypes.
        QTest::newRow("other reference type") << ns0(35) << false;
        QTest::newRow("model parent loop, first") << ns1(5003) << true;
        QTest::newRow("model parent loop, second") << ns1(5004) << true;
        QTest::newRow("supertype loop, first") << ns1(1001) << true;
        QTest::newRow("supertype loop, second") << ns1(1002) << true;
    }

    void needsImport()
    {
        QFETCH(UaNodeId, nodeId);
        QFETCH(bool, used);

        RoDidiNode* asked = findNode(nodeId);
        QVERIFY(asked);
        QVERIFY(!isUsedNodeCacheFilled());
        // The leading colons are needed, since the slot of the same name hides the free function
        // here.
        QCOMPARE(::needsImport(asked), used);
        QVERIFY(isUsedNodeCacheFilled());
        // The default is the opposite of the expected answer, so a missing entry fails: with used
        // false, it would give true. Unused nodes thus need an entry as well.
        QCOMPARE(usedNodeCache().value(asked, !used), used);
        QCOMPARE(::needsImport(asked), used);
    }

    void answersStayCachedUntilReset()
    {
        RoDidiNode* unused = findNode(ns0(9010));
        QVERIFY(!::needsImport(unused));
        // Now the model uses it, but the cache answers until the next reset.
        node(ns1(5010), QStringLiteral("Late"), RoDidiNode::Object)->setTypeDefinitionId(unused->nodeId());
        QVERIFY(!::needsImport(unused));
        resetUsedNodeCache(1);
        QVERIFY(usedNodeCache().isEmpty());
        QCOMPARE(generatedNamespace(), quint16(1));
        QVERIFY(::needsImport(unused));
    }

    void otherGeneratedNamespace()
    {
        // With namespace 0 generated, its own instances' children count.
        resetUsedNodeCache(0);
        // Speed counts now as model child of PumpType, while Status and CycleA belong to namespace
        // 1, which nothing in namespace 0 refers to.
        QVERIFY(::needsImport(findNode(ns0(9002))));
        QVERIFY(!::needsImport(findNode(ns1(6001))));
        QVERIFY(!::needsImport(findNode(ns1(1001))));
    }

    void incompleteReferenceIsPassedOver()
    {
        RoDidiNode* holder = node(ns1(5020), QStringLiteral("Holder"), RoDidiNode::Object);
        // No node has the id 6999; After is added behind it to show that the walk goes on past the
        // gap.
        holder->addForwardReference(ns1(6999), StandardIds::hasComponent());
        child(holder, ns1(6020), QStringLiteral("After"), RoDidiNode::Variable, StandardIds::hasComponent());
        // Must be set before the call, and fails the case if the message does not come; this needs
        // the debug category that initTestCase turns on.
        QTest::ignoreMessage(QtDebugMsg, "Incomplete Reference from 1:5020 to 1:6999");
        QVERIFY(::needsImport(findNode(ns1(6020))));
    }

    void loopsEndWithAnErrorLine()
    {
        TraceCapture trace;
        QVERIFY(::needsImport(findNode(ns1(1001))));
        QCOMPARE(trace.lines(0), (QStringList{"Loop of supertypes found at ns=1;i=1001",
                                              "Loop of model parents found at ns=1;i=5003"}));
    }

    void dataTypeLoopsAndSelfContainingStructures()
    {
        // Supertypes of each other, and a structure with a field of itself
        // (legal for optional or array fields; reached twice, not a loop).
        DataTypeFixture::dataType(ns1(3001), QStringLiteral("LoopA"), UaNodeId());
        DataTypeFixture::dataType(ns1(3002), QStringLiteral("LoopB"), ns1(3001));
        GraphFixture::addSubtype(ns1(3002), ns1(3001));
        // Tree is reached a second time through its own field; it is entered once and no loop is
        // reported.
        DataTypeFixture::structureType(ns1(3003), QStringLiteral("Tree"), ns0(22), {ns1(3003), ns0(6)});

        TraceCapture trace;
        UsedNodeCache cache;
        markUsedDataType(findNode(ns1(3003)), cache);
        QCOMPARE(cache.size(), 6); // Tree, Structure, BaseDataType, Int32, Integer, Number
        QCOMPARE(trace.lines(0), QStringList());
        // From 3002 the walk goes to 3001 and back to 3002, where it stops with one line.
        markUsedDataType(findNode(ns1(3002)), cache);
        QVERIFY(cache.value(findNode(ns1(3001))));
        QCOMPARE(trace.lines(0), QStringList{"Loop of supertypes found at ns=1;i=3002"});
    }

    void walksFillTheGivenCache()
    {
        UsedNodeCache cache;
        markUsedByType(findNode(ns0(9001)), cache);
        QCOMPARE(cache.size(), 6); // PumpType, BaseObjectType, Speed, Double, Number, BaseDataType
        QVERIFY(cache.value(findNode(ns0(9002))));
        // The direct calls leave the shared cache alone.
        QVERIFY(usedNodeCache().isEmpty());

        cache.clear();
        markUsedSupertypes(findNode(ns0(9999)), cache); // not loaded: nothing
        QVERIFY(cache.isEmpty());
        markUsedSupertypes(findNode(ns0(46)), cache);
        QCOMPARE(cache.size(), 5); // HasProperty, Aggregates, HasChild, Hierarchical, References
        // Null nodes are accepted and add nothing, so the size stays at 5.
        markUsedDataType(nullptr, cache);
        markUsedByInstance(nullptr, cache);
        QCOMPARE(cache.size(), 5);
    }
};

QUORVELLE_TEST_MAIN(TestUsedNodeCache)
#include "tst_usednodecache.moc"
