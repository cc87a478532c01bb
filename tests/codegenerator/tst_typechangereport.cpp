/*
 * Checks the text that the type change report writes to the trace when a node is modified or nodes
 * are deleted. For modified nodes, buildModel() sets up a small model in the shared node registry,
 * the test looks a node up there, and TraceCapture collects what the report writes. The deletion
 * tests build no model and pass their records in directly. Because the registry outlives a test,
 * buildModel() resets it first and the last cleanup empties it. Levels decide what appears: a line
 * is written if its level is not above the trace level.
 */
#include "codegenerator/typechangereport.h"

#include "core/model/rodidinode.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QTest>

using NamespaceFixture::ns0;

// UaNodeId takes the identifier first and the namespace second, while the report prints the
// namespace first: UaNodeId(100, 1) appears as (1:100).
class TestTypeChangeReport : public QObject
{
    Q_OBJECT

private:
    // A variable type (ns 1, 100) with `count` variables of it, one of them
    // through a subtype (ns 1, 101), and an object type (ns 1, 200) with one
    // object.
    static void buildModel(int count)
    {
        // The order matters: the ids below use namespace 1, which "urn:report" gets only if it is
        // the first one added after the base model.
        NamespaceFixture::reset();
        NamespaceFixture::buildBaseModel();
        addNamespace(QStringLiteral("urn:report"));
        RoDidiNode* type = NamespaceFixture::makeNode(RoDidiNode::VariableType, UaNodeId(100, 1),
                                                      QStringLiteral("SpeedType"));
        Q_UNUSED(type);
        NamespaceFixture::addSubtype(ns0(NamespaceFixture::BaseDataVariableType), UaNodeId(100, 1));
        NamespaceFixture::makeNode(RoDidiNode::VariableType, UaNodeId(101, 1), QStringLiteral("FastSpeedType"));
        NamespaceFixture::addSubtype(UaNodeId(100, 1), UaNodeId(101, 1));
        for (int i = 0; i < count; ++i) {
            RoDidiNode* variable = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(1000 + i, 1),
                                                              QStringLiteral("Speed%1").arg(i));
            // Only the last of several variables gets the subtype. With count 3 that is Speed2 (i
            // = 2); with count 1 the second condition fails and Speed0 keeps type 100 itself.
            const UaNodeId typeId = i == count - 1 && count > 1 ? UaNodeId(101, 1) : UaNodeId(100, 1);
            variable->addForwardReference(typeId, StandardIds::hasTypeDefinition());
        }
        NamespaceFixture::makeNode(RoDidiNode::ObjectType, UaNodeId(200, 1), QStringLiteral("MotorType"));
        NamespaceFixture::addSubtype(ns0(NamespaceFixture::BaseObjectType), UaNodeId(200, 1));
        // Does not depend on count, so rows with 0 instances can still report on the motor and its
        // type.
        RoDidiNode* motor = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(2000, 1), QStringLiteral("Motor"));
        motor->addForwardReference(UaNodeId(200, 1), StandardIds::hasTypeDefinition());
    }

private slots:
    void cleanupTestCase() { NamespaceFixture::reset(); }
    void lines_data();
    void lines();
    void goneNodeWritesNothing();
    void deletedLines_data();
    void deletedLines();
};

void TestTypeChangeReport::lines_data()
{
    QTest::addColumn<int>("instances");
    QTest::addColumn<UaNodeId>("node");
    QTest::addColumn<int>("traceLevel");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("expected");

    const QString speedType = QStringLiteral("SpeedType (1:100) modified");
    QTest::newRow("variable type without instances")
        << 0 << UaNodeId(100, 1) << 1 << 1 << QStringList{speedType};
    // Speed2 is an instance of the subtype FastSpeedType and is listed all the same, so the report
    // follows subtypes. The subtype itself gets no line, here or in the row without instances.
    QTest::newRow("variable type with three instances")
        << 3 << UaNodeId(100, 1) << 1 << 1
        << QStringList{speedType, QStringLiteral("    Effect on Speed0 (1:1000) by modifying type"),
                       QStringLiteral("    Effect on Speed1 (1:1001) by modifying type"),
                       QStringLiteral("    Effect on Speed2 (1:1002) by modifying type")};
    QTest::newRow("object type with its object")
        << 0 << UaNodeId(200, 1) << 1 << 1
        << QStringList{QStringLiteral("MotorType (1:200) modified"),
                       QStringLiteral("    Effect on Motor (1:2000) by modifying type")};
    QTest::newRow("an object gives one line")
        << 0 << UaNodeId(2000, 1) << 1 << 1 << QStringList{QStringLiteral("Motor (1:2000) modified")};
    QTest::newRow("a variable gives one line")
        << 2 << UaNodeId(1001, 1) << 1 << 1 << QStringList{QStringLiteral("Speed1 (1:1001) modified")};
    // Namespace 0 is left out of the printed id: (11617), not (0:11617).
    QTest::newRow("namespace 0 without prefix")
        << 0 << ns0(11617) << 1 << 1 << QStringList{QStringLiteral("NamespaceUri (11617) modified")};
    // Three instances exist, so the empty result comes from the level alone: 1 is above the trace
    // level 0.
    QTest::newRow("level above the trace level") << 3 << UaNodeId(100, 1) << 0 << 1 << QStringList{};
    QTest::newRow("error level is shown") << 0 << UaNodeId(2000, 1) << 1 << 0
                                          << QStringList{QStringLiteral("Motor (1:2000) modified")};
}

void TestTypeChangeReport::lines()
{
    QFETCH(int, instances);
    QFETCH(UaNodeId, node);
    QFETCH(int, traceLevel);
    QFETCH(int, level);
    QFETCH(QStringList, expected);
    // Built before the capture starts, so anything traced while building is not compared.
    buildModel(instances);
    RoDidiNode* found = findNode(node);
    QVERIFY(found);

    TraceCapture trace(traceLevel);
    reportTypeModified(QPointer<RoDidiNode>(found), level);
    QCOMPARE(trace.lines(), expected);
    // lines() is compared without line ends; the entries show that every line was written with its
    // own newline and at the level passed in.
    for (const TraceCapture::Line& line : trace.entries()) {
        QCOMPARE(line.level, level);
        QVERIFY(line.text.endsWith(QLatin1Char('\n')));
    }
}

void TestTypeChangeReport::goneNodeWritesNothing()
{
    buildModel(1);
    QPointer<RoDidiNode> guard(findNode(UaNodeId(100, 1)));
    // Proves that the node existed, so the silence below comes from its removal and not from a
    // failed lookup.
    QVERIFY(guard);
    NamespaceFixture::reset();
    // At trace level 1 a line of level 1 would pass, so nothing but the missing node can keep the
    // trace empty.
    TraceCapture trace(1);
    reportTypeModified(guard, 1);
    QVERIFY(trace.entries().isEmpty());
}

void TestTypeChangeReport::deletedLines_data()
{
    QTest::addColumn<int>("traceLevel");
    QTest::addColumn<QStringList>("expected");
    // The prefix is the NodeId's namespace, not the BrowseName's: Level has BrowseName namespace 1
    // but is printed as (2:6005). String identifiers are printed like numbers, without a type
    // letter.
    QTest::newRow("one line per node, BrowseName and NodeId")
        << 1
        << QStringList{QStringLiteral("    Temperature (3:SampleMill.Temperature) deleted"),
                       QStringLiteral("    Level (2:6005) deleted"), QStringLiteral("    EnumStrings (6001) deleted")};
    QTest::newRow("level above the trace level") << 0 << QStringList{};
}

// Nodes that went are named from what was recorded of them.
void TestTypeChangeReport::deletedLines()
{
    QFETCH(int, traceLevel);
    QFETCH(QStringList, expected);
    // The third id is set for the first record and null for the others. It shows up in no line,
    // and a null one must not disturb the output.
    const QList<DeletedNode> nodes{
        {UaNodeId(QStringLiteral("SampleMill.Temperature"), 3), UaQualifiedName(QStringLiteral("Temperature"), 3),
         UaNodeId(5002, 3)},
        {UaNodeId(6005, 2), UaQualifiedName(QStringLiteral("Level"), 1), UaNodeId()},
        {UaNodeId(6001, 0), UaQualifiedName(QStringLiteral("EnumStrings"), 0), UaNodeId()},
    };
    TraceCapture trace(traceLevel);
    reportNodesDeleted(nodes, 1);
    QCOMPARE(trace.lines(), expected);
}

QUORVELLE_TEST_MAIN(TestTypeChangeReport)
#include "tst_typechangereport.moc"
