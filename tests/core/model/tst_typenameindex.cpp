/*
 * Compares the answers of TypeNameIndex with a plain walk over the node registry. One case goes
 * through the kinds of change by hand: new node, browse name, symbolic name, node id, deletion and
 * clearing of the model. The other makes 400 random steps and asks both sides for the same four
 * names again and again; namesOf brings both answers into one order before they are compared.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/typenameindex.h"
#include "core/values/namespacetable.h"

#include "namespacefixture.h"
#include "testmain.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Sorted ids, since the index and the registry need not list the nodes in the same order.
QStringList namesOf(const QList<RoDidiNode*>& nodes)
{
    QStringList names;
    for (const RoDidiNode* node : nodes)
        names.append(node->nodeId().toString());
    names.sort();
    return names;
}

// The answer of a walk over the whole registry.
QStringList scan(const QString& text, bool symbolic)
{
    QList<RoDidiNode*> found;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        if (!node)
            continue;
        const int nodeClass = node->nodeClass();
        // Instances are passed over: an Object named PumpType must not turn up among the types.
        if (nodeClass != RoDidiNode::ObjectType && nodeClass != RoDidiNode::VariableType
            && nodeClass != RoDidiNode::ReferenceType && nodeClass != RoDidiNode::DataType)
            continue;
        // Just the text of the browse name counts, not its namespace index.
        if ((symbolic ? node->symbolicName() : node->browseName().name()) == text)
            found.append(node);
    }
    return namesOf(found);
}

} // namespace

// The index of type names follows the registry and the name setters: what
// it answers is what a walk over every node would find.
class TestTypeNameIndex : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void followsNamesAndNodes();
    void agreesWithAWalkAfterRandomEdits();
};

void TestTypeNameIndex::init()
{
    NamespaceFixture::reset();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:test:types"));
}

void TestTypeNameIndex::followsNamesAndNodes()
{
    RoDidiNode* pump = NamespaceFixture::makeNode(RoDidiNode::ObjectType, UaNodeId(1, 1), QStringLiteral("PumpType"));
    NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(2, 1), QStringLiteral("PumpType"));
    QCOMPARE(namesOf(TypeNameIndex::typesWithName(QStringLiteral("PumpType"))), QStringList{"ns=1;i=1"});
    // Nodes made after the first question are found too.
    RoDidiNode* valve = NamespaceFixture::makeNode(RoDidiNode::VariableType, UaNodeId(3, 1), QStringLiteral("ValveType"));
    QCOMPARE(TypeNameIndex::typesWithName(QStringLiteral("ValveType")), QList<RoDidiNode*>{valve});
    pump->setBrowseName(UaQualifiedName(QStringLiteral("MotorType"), 1));
    QVERIFY(TypeNameIndex::typesWithName(QStringLiteral("PumpType")).isEmpty());
    QCOMPARE(TypeNameIndex::typesWithName(QStringLiteral("MotorType")), QList<RoDidiNode*>{pump});
    pump->setSymbolicName(QStringLiteral("Motor"));
    QCOMPARE(TypeNameIndex::typesWithSymbolicName(QStringLiteral("Motor")), QList<RoDidiNode*>{pump});
    // No symbolic name was set on this node in the test, yet it is found under the text of its
    // browse name.
    QCOMPARE(TypeNameIndex::typesWithSymbolicName(QStringLiteral("ValveType")), QList<RoDidiNode*>{valve});
    // A new node id moves the node in the registry but must not lose it from the index.
    pump->setNodeId(UaNodeId(10, 1));
    QCOMPARE(TypeNameIndex::typesWithName(QStringLiteral("MotorType")), QList<RoDidiNode*>{pump});
    delete pump;
    QVERIFY(TypeNameIndex::typesWithName(QStringLiteral("MotorType")).isEmpty());
    QCOMPARE(TypeNameIndex::typeNodes(), QList<RoDidiNode*>{valve});
    clearInformationModel();
    QVERIFY(TypeNameIndex::typeNodes().isEmpty());
}

void TestTypeNameIndex::agreesWithAWalkAfterRandomEdits()
{
    // A fixed seed gives the same edits on each run, so a failure can be repeated.
    QRandomGenerator random(40);
    const QStringList names{"A", "B", "C", "D"};
    const QList<int> classes{RoDidiNode::ObjectType, RoDidiNode::VariableType, RoDidiNode::ReferenceType,
                             RoDidiNode::Object, RoDidiNode::Variable};
    // Guards turn null when their node is deleted and stay in the list, so a later step may pick
    // one and is then skipped, comparison included.
    QList<QPointer<RoDidiNode>> nodes;
    quint32 next = 100;
    for (int step = 0; step < 400; ++step) {
        const int action = random.bounded(4);
        // With no node yet there is nothing to edit, so the first step creates one whatever number
        // was drawn.
        if (action == 0 || nodes.isEmpty()) {
            nodes.append(guardOf(NamespaceFixture::makeNode(classes.at(random.bounded(classes.size())),
                                                            UaNodeId(next++, 1), names.at(random.bounded(4)))));
        } else {
            RoDidiNode* node = nodes.at(random.bounded(nodes.size())).data();
            if (!node)
                continue;
            if (action == 1)
                node->setBrowseName(UaQualifiedName(names.at(random.bounded(4)), 1));
            else if (action == 2)
                node->setSymbolicName(random.bounded(2) ? names.at(random.bounded(4)) : QString());
            else
                delete node;
        }
        // Several edits pile up between two comparisons; steps 0, 7, 14 up to 399 compare, unless
        // they drew a deleted node.
        if (step % 7 == 0) {
            for (const QString& name : names) {
                QCOMPARE(namesOf(TypeNameIndex::typesWithName(name)), scan(name, false));
                QCOMPARE(namesOf(TypeNameIndex::typesWithSymbolicName(name)), scan(name, true));
            }
        }
    }
}

QUORVELLE_TEST_MAIN(TestTypeNameIndex)
#include "tst_typenameindex.moc"
