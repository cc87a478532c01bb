#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/uareferencetype.h"
#include "graphfixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QLoggingCategory>
#include <QtTest>

#include <cstdlib>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using GraphFixture::ns0;

namespace {

// Records what clearInformationModel tells its progress reporter.
struct ProgressLog
{
    int maximum = -1;
    QList<int> values;
    bool destroyed = false;
};

// Qt's debug output while a clear runs.
QStringList& debugLines()
{
    static QStringList lines;
    return lines;
}

void recordDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg)
        debugLines().append(text);
}

class RecordingProgress : public ClearProgress
{
public:
    explicit RecordingProgress(ProgressLog* log) : m_log(log) {}
    ~RecordingProgress() override { m_log->destroyed = true; }
    void setValue(int value) override { m_log->values.append(value); }

private:
    ProgressLog* m_log;
};

// A node whose destructor enters other nodes, with a copy of the registry
// taken first (so the map is shared when the entries go in).
class EnteringNode : public RoDidiNode
{
public:
    EnteringNode(const UaNodeId& id, QList<UaNodeId> enters, QList<QPointer<RoDidiNode>>* entered)
        : RoDidiNode(id), m_enters(std::move(enters)), m_entered(entered)
    {
    }
    ~EnteringNode() override
    {
        const NodeRegistry copy = nodeRegistry();
        for (const UaNodeId& id : std::as_const(m_enters))
            m_entered->append(new RoDidiNode(id));
        Q_UNUSED(copy);
    }

private:
    QList<UaNodeId> m_enters;
    QList<QPointer<RoDidiNode>>* m_entered;
};

} // namespace

class TestNodeRegistry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The debug log is off by default; these cases read it.
        QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.debug.debug=true"));
    }
    void cleanup()
    {
        setDefaultNodeIdStartHook({});
        setClearProgressFactory({});
        GraphFixture::reset();
    }

    void freeNumbers_data()
    {
        QTest::addColumn<int>("nodeClass");
        QTest::addColumn<QList<quint32>>("used");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("object, empty") << int(RoDidiNode::Object) << QList<quint32>{} << 5001u;
        QTest::newRow("object, start and next used") << int(RoDidiNode::Object) << QList<quint32>{5001, 5002} << 5003u;
        QTest::newRow("object, only next used") << int(RoDidiNode::Object) << QList<quint32>{5002} << 5001u;
        QTest::newRow("object, numbers below start free") << int(RoDidiNode::Object) << QList<quint32>{5001} << 5002u;
        QTest::newRow("objecttype") << int(RoDidiNode::ObjectType) << QList<quint32>{} << 1001u;
        QTest::newRow("variabletype") << int(RoDidiNode::VariableType) << QList<quint32>{} << 2001u;
        QTest::newRow("datatype") << int(RoDidiNode::DataType) << QList<quint32>{} << 3001u;
        QTest::newRow("referencetype") << int(RoDidiNode::ReferenceType) << QList<quint32>{} << 4001u;
        QTest::newRow("variable") << int(RoDidiNode::Variable) << QList<quint32>{} << 6001u;
        QTest::newRow("method") << int(RoDidiNode::Method) << QList<quint32>{} << 7001u;
        QTest::newRow("view") << int(RoDidiNode::View) << QList<quint32>{} << 8001u;
        QTest::newRow("class 0") << 0 << QList<quint32>{1, 2} << 3u;
        QTest::newRow("combined bits") << 3 << QList<quint32>{} << 1u;
    }

    void freeNumbers()
    {
        QFETCH(int, nodeClass);
        QFETCH(QList<quint32>, used);
        QFETCH(quint32, expected);
        for (quint32 number : used)
            new RoDidiNode(UaNodeId(number, 2));
        // The same numbers in another namespace do not count.
        new RoDidiNode(UaNodeId(expected, 3));
        QCOMPARE(::uniqueNodeId(nodeClass, 2), UaNodeId(expected, 2));
        // Asking again without using the answer gives it again.
        QCOMPARE(::uniqueNodeId(nodeClass, 2), UaNodeId(expected, 2));
    }

    void projectStartValues()
    {
        setDefaultNodeIdStartHook([](int nodeClass) {
            return nodeClass == RoDidiNode::Variable ? 100000 : builtInNodeIdStart(nodeClass);
        });
        QCOMPARE(::uniqueNodeId(RoDidiNode::Variable, 1), UaNodeId(100000u, 1));
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5001u, 1));
        setDefaultNodeIdStartHook({});
        QCOMPARE(defaultNodeIdStart(RoDidiNode::Variable), 6001);
    }

    // The next-free hint must give the answers of the plain upward probe:
    // sequential allocation, reuse of a gap, and independent starts.
    void allocationFollowsDeletions()
    {
        QList<RoDidiNode*> nodes;
        for (int i = 0; i < 300; ++i)
            nodes.append(new RoDidiNode(::uniqueNodeId(RoDidiNode::Object, 1)));
        QCOMPARE(nodes.last()->nodeId(), UaNodeId(5300u, 1));
        delete nodes.at(150); // 5151
        delete nodes.at(20);  // 5021
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5021u, 1));
        new RoDidiNode(UaNodeId(5021u, 1));
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5151u, 1));
        new RoDidiNode(UaNodeId(5151u, 1));
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5301u, 1));
        // A node re-keyed away from a number frees it.
        nodes.at(5)->setNodeId(UaNodeId(QStringLiteral("moved"), 1));
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5006u, 1));
        // Another start in the same namespace keeps its own hint.
        setDefaultNodeIdStartHook([](int) { return 5100; });
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5301u, 1));
        setDefaultNodeIdStartHook([](int) { return 5000; });
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5000u, 1));
        setDefaultNodeIdStartHook({});
        // Numbers registered directly at and beyond the hint are passed over,
        // also the highest one a namespace has.
        new RoDidiNode(UaNodeId(5006u, 1));
        new RoDidiNode(UaNodeId(5303u, 1));
        new RoDidiNode(UaNodeId(5301u, 1));
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5302u, 1));
        new RoDidiNode(UaNodeId(5302u, 1));
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5304u, 1));
        // Removing the highest number leaves it free again.
        delete findNode(UaNodeId(5303u, 1));
        QCOMPARE(::uniqueNodeId(RoDidiNode::Object, 1), UaNodeId(5303u, 1));
    }

    void constructorRefusesUsedNodeId()
    {
        RoDidiNode* first = new RoDidiNode(UaNodeId(7u, 1));
        TraceCapture trace;
        RoDidiNode* second = new RoDidiNode(UaNodeId(7u, 1));
        QCOMPARE(trace.lines(0).size(), 1);
        QVERIFY(trace.lines(0).first().contains(QStringLiteral("1:7")));
        QCOMPARE(findNode(UaNodeId(7u, 1)), first);
        // Deleting the refused node leaves the other node's entry alone.
        delete second;
        QCOMPARE(findNode(UaNodeId(7u, 1)), first);
        delete first;
        QVERIFY(!findNode(UaNodeId(7u, 1)));
    }

    void setNodeIdReKeys()
    {
        RoDidiNode* node = new RoDidiNode(UaNodeId(1u, 1));
        RoDidiNode* other = new RoDidiNode(UaNodeId(2u, 1));
        node->setNodeId(UaNodeId(QStringLiteral("n"), 1));
        QVERIFY(!findNode(UaNodeId(1u, 1)));
        QCOMPARE(findNode(UaNodeId(QStringLiteral("n"), 1)), node);

        TraceCapture trace;
        node->setNodeId(UaNodeId(2u, 1));
        QCOMPARE(trace.lines(0).size(), 1);
        QCOMPARE(node->nodeId(), UaNodeId(QStringLiteral("n"), 1));
        QCOMPARE(findNode(UaNodeId(QStringLiteral("n"), 1)), node);
        QCOMPARE(findNode(UaNodeId(2u, 1)), other);

        // A node's own NodeId is not "held by another node".
        node->setNodeId(node->nodeId());
        QCOMPARE(trace.lines(0).size(), 1);
        QCOMPARE(findNode(node->nodeId()), node);

        // A node made without a NodeId enters the registry on setNodeId.
        RoDidiNode* late = new RoDidiNode;
        QVERIFY(!findNode(UaNodeId()));
        late->setNodeId(UaNodeId(9u, 1));
        QCOMPARE(findNode(UaNodeId(9u, 1)), late);
    }

    // The reference type renames the type in every reference only after the
    // NodeId has been found free.
    void referenceTypeRefusedNodeIdChangesNothing()
    {
        UaReferenceType* type = new UaReferenceType(UaNodeId(4001u, 1));
        RoDidiNode* a = GraphFixture::node(UaNodeId(1u, 1), QStringLiteral("a"));
        RoDidiNode* b = GraphFixture::node(UaNodeId(2u, 1), QStringLiteral("b"));
        a->addForwardReference(b->nodeId(), type->nodeId());
        new RoDidiNode(UaNodeId(4002u, 1));

        TraceCapture trace;
        type->setNodeId(UaNodeId(4002u, 1));
        QCOMPARE(trace.lines(0).size(), 1);
        QCOMPARE(type->nodeId(), UaNodeId(4001u, 1));
        QVERIFY(a->findReference(b->nodeId(), UaNodeId(4001u, 1), false));
        QVERIFY(b->findReference(a->nodeId(), UaNodeId(4001u, 1), true));

        type->setNodeId(UaNodeId(4003u, 1));
        QCOMPARE(findNode(UaNodeId(4003u, 1)), type);
        QVERIFY(a->findReference(b->nodeId(), UaNodeId(4003u, 1), false));
        QVERIFY(b->findReference(a->nodeId(), UaNodeId(4003u, 1), true));
        QVERIFY(!a->findReference(b->nodeId(), UaNodeId(4001u, 1), false));
    }

    // The ordered map seen by walkers holds exactly the live nodes, also
    // right after deletions and when a NodeId is used again at once.
    void walkSeesLiveNodesOnly()
    {
        QList<RoDidiNode*> nodes;
        for (quint32 i = 1; i <= 100; ++i)
            nodes.append(new RoDidiNode(UaNodeId(i, 4)));
        delete nodes.at(10);
        QCOMPARE(nodeRegistry().size(), 99);
        QVERIFY(!nodeRegistry().contains(UaNodeId(11u, 4)));
        delete nodes.at(20);
        RoDidiNode* again = new RoDidiNode(UaNodeId(21u, 4));
        QCOMPARE(nodeRegistry().value(UaNodeId(21u, 4)).data(), again);
        for (int i = 30; i < 100; ++i)
            delete nodes.at(i);
        QCOMPARE(nodeRegistry().size(), 29);
        for (auto it = nodeRegistry().constBegin(); it != nodeRegistry().constEnd(); ++it)
            QVERIFY(!it.value().isNull());
        // A smaller share of deletions takes the other ways out of the map.
        QList<RoDidiNode*> more;
        for (quint32 i = 1; i <= 100; ++i)
            more.append(new RoDidiNode(UaNodeId(i, 5)));
        for (int i = 0; i < 20; ++i)
            delete more.at(i * 5);
        QCOMPARE(nodeRegistry().size(), 29 + 80);
        QVERIFY(!nodeRegistry().contains(UaNodeId(1u, 5)));
        QVERIFY(nodeRegistry().contains(UaNodeId(2u, 5)));
    }

    // The kept walk of a namespace follows every change of the entries.
    void namespaceWalkFollowsChanges()
    {
        auto ids = [](const QList<RoDidiNode*>& nodes) {
            QList<quint32> numbers;
            for (const RoDidiNode* node : nodes)
                numbers.append(node->nodeId().numericIdentifier());
            return numbers;
        };
        RoDidiNode* a = new RoDidiNode(UaNodeId(3u, 4));
        RoDidiNode* b = new RoDidiNode(UaNodeId(1u, 4));
        RoDidiNode* other = new RoDidiNode(UaNodeId(2u, 5));
        QCOMPARE(ids(plainNamespaceNodes(4)), (QList<quint32>{1, 3}));
        QCOMPARE(ids(plainNamespaceNodes(4)), (QList<quint32>{1, 3}));
        new RoDidiNode(UaNodeId(2u, 4));
        QCOMPARE(ids(plainNamespaceNodes(4)), (QList<quint32>{1, 2, 3}));
        delete b;
        QCOMPARE(ids(plainNamespaceNodes(4)), (QList<quint32>{2, 3}));
        QCOMPARE(namespaceNodes(4).size(), 2);
        a->setNodeId(UaNodeId(9u, 5));
        QCOMPARE(ids(plainNamespaceNodes(4)), (QList<quint32>{2}));
        QCOMPARE(ids(plainNamespaceNodes(5)), (QList<quint32>{2, 9}));
        ::removeNodeFromRegistry(UaNodeId(2u, 5));
        QCOMPARE(ids(plainNamespaceNodes(5)), (QList<quint32>{9}));
        delete other;
        clearInformationModel();
        QVERIFY(namespaceNodes(5).isEmpty());
    }

    void removeNodeFromRegistry()
    {
        RoDidiNode* node = new RoDidiNode(UaNodeId(3u, 1));
        ::removeNodeFromRegistry(UaNodeId(4u, 1)); // none: nothing
        QCOMPARE(findNode(UaNodeId(3u, 1)), node);
        ::removeNodeFromRegistry(UaNodeId(3u, 1));
        QVERIFY(!findNode(UaNodeId(3u, 1)));
        QCOMPARE(::uniqueNodeId(0, 1), UaNodeId(1u, 1));
        delete node;
    }

    // Removals in NodeId order reuse the place of the one before; copies of
    // the map, inserts and removals elsewhere in between must not mislead it.
    void removalsInARowKeepTheMapExact_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("nothing") << QString();
        QTest::newRow("a copy of the map held") << QStringLiteral("copy");
        QTest::newRow("a node entered") << QStringLiteral("enter");
        QTest::newRow("a node deleted elsewhere") << QStringLiteral("delete");
        QTest::newRow("the next node re-keyed") << QStringLiteral("rekey");
    }

    void removalsInARowKeepTheMapExact()
    {
        QFETCH(QString, between);
        QList<RoDidiNode*> nodes;
        for (quint32 i = 1; i <= 40; ++i)
            nodes.append(new RoDidiNode(UaNodeId(i, 4)));
        QList<NodeRegistry> copies;
        QList<RoDidiNode*> entered;
        QSet<quint32> expected;
        for (quint32 i = 1; i <= 40; ++i)
            expected.insert(i);
        for (int i = 0; i < 30; ++i) {
            if (!expected.contains(quint32(i + 1)))
                continue;
            ::removeNodeFromRegistry(nodes.at(i)->nodeId());
            expected.remove(quint32(i + 1));
            if (between == QLatin1String("copy")) {
                copies.append(nodeRegistry());
                if (copies.size() > 2)
                    copies.removeFirst();
            } else if (between == QLatin1String("enter")) {
                entered.append(new RoDidiNode(UaNodeId(quint32(100 + i), 4)));
                expected.insert(quint32(100 + i));
            } else if (between == QLatin1String("delete") && i % 3 == 0) {
                delete nodes.at(39 - i / 3);
                nodes[39 - i / 3] = nullptr;
                expected.remove(quint32(40 - i / 3));
            } else if (between == QLatin1String("rekey") && i + 1 < 30 && i % 2 == 0) {
                nodes.at(i + 1)->setNodeId(UaNodeId(quint32(200 + i), 4));
                expected.remove(quint32(i + 2));
                expected.insert(quint32(200 + i));
            }
        }
        QSet<quint32> listed;
        for (auto it = nodeRegistry().cbegin(); it != nodeRegistry().cend(); ++it) {
            if (it.key().namespaceIndex() == 4) {
                QVERIFY(!it.value().isNull());
                QCOMPARE(it.value()->nodeId(), it.key());
                listed.insert(it.key().numericIdentifier());
            }
        }
        QCOMPARE(listed, expected);
        for (quint32 id : std::as_const(expected))
            QVERIFY(findNode(UaNodeId(id, 4)));
        copies.clear();
        qDeleteAll(entered);
        for (RoDidiNode* node : std::as_const(nodes))
            delete node;
        QVERIFY(namespaceNodes(4).isEmpty());
    }

    void clearWithProgress_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withReporter");
        QTest::newRow("empty, reporter") << 0 << true;
        QTest::newRow("three nodes, reporter") << 3 << true;
        QTest::newRow("250 nodes, headless") << 250 << false;
    }

    void clearWithProgress()
    {
        QFETCH(int, count);
        QFETCH(bool, withReporter);
        ProgressLog log;
        if (withReporter) {
            setClearProgressFactory([&log](int maximum) {
                log.maximum = maximum;
                return std::make_unique<RecordingProgress>(&log);
            });
        }
        QList<QPointer<RoDidiNode>> nodes;
        for (int i = 0; i < count; ++i) {
            RoDidiNode* node = new RoDidiNode(UaNodeId(quint32(i + 1), quint16(i % 3)));
            if (i > 0)
                node->addForwardReference(UaNodeId(quint32(i), quint16((i - 1) % 3)), StandardIds::organizes());
            nodes.append(node);
        }
        debugLines().clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordDebug);
        clearInformationModel();
        qInstallMessageHandler(previous);
        // The count first, then every hundredth step of the countdown.
        QStringList lines{QStringLiteral("No of nodes %1").arg(count)};
        for (int left = count - 1; left >= 0; --left) {
            if (left % 100 == 0)
                lines.append(QStringLiteral("Current %1").arg(left));
        }
        QCOMPARE(debugLines(), lines);
        QVERIFY(nodeRegistry().isEmpty());
        for (int i = 0; i < count; ++i) {
            QVERIFY(nodes.at(i).isNull());
            QVERIFY(!findNode(UaNodeId(quint32(i + 1), quint16(i % 3))));
        }
        if (withReporter) {
            QCOMPARE(log.maximum, count);
            QList<int> expected;
            for (int v = count; v > 0; --v)
                expected.append(v);
            QCOMPARE(log.values, expected);
            QVERIFY(log.destroyed);
        } else {
            QCOMPARE(log.maximum, -1);
        }
    }

    // Nodes entered while the address space is cleared, ahead of the clear's
    // place or behind it, go as well.
    void clearTakesNodesEnteredMeanwhile_data()
    {
        QTest::addColumn<QList<UaNodeId>>("enters");
        QTest::newRow("ahead") << QList<UaNodeId>{UaNodeId(9u, 2)};
        QTest::newRow("behind") << QList<UaNodeId>{UaNodeId(1u, 0)};
        QTest::newRow("both, and one more that enters again")
            << QList<UaNodeId>{UaNodeId(1u, 0), UaNodeId(7u, 1), UaNodeId(9u, 2)};
    }

    void clearTakesNodesEnteredMeanwhile()
    {
        QFETCH(QList<UaNodeId>, enters);
        QList<QPointer<RoDidiNode>> entered;
        QList<QPointer<RoDidiNode>> nodes;
        for (quint32 i = 1; i <= 5; ++i)
            nodes.append(new RoDidiNode(UaNodeId(i, 1)));
        nodes.append(new EnteringNode(UaNodeId(6u, 1), enters, &entered));
        if (enters.size() > 1)
            nodes.append(new EnteringNode(UaNodeId(8u, 1), {UaNodeId(2u, 0)}, &entered));
        for (quint32 i = 10; i <= 12; ++i)
            nodes.append(new RoDidiNode(UaNodeId(i, 1)));
        clearInformationModel();
        QCOMPARE(entered.size(), enters.size() + (enters.size() > 1 ? 1 : 0));
        for (const QPointer<RoDidiNode>& node : std::as_const(nodes))
            QVERIFY(node.isNull());
        for (const QPointer<RoDidiNode>& node : std::as_const(entered))
            QVERIFY(node.isNull());
        QVERIFY(nodeRegistry().isEmpty());
        QVERIFY(!findNode(UaNodeId(9u, 2)));
        QVERIFY(!findNode(UaNodeId(1u, 0)));
    }

    // A node that a destructor gives another NodeId while the clear runs, or
    // takes out of the registry, still goes.
    void clearTakesNodesMovedMeanwhile_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("new NodeId behind the clear") << false;
        QTest::newRow("taken out of the registry") << true;
    }

    void clearTakesNodesMovedMeanwhile()
    {
        QFETCH(bool, remove);
        RoDidiNode* first = new RoDidiNode(UaNodeId(1u, 1));
        QPointer<RoDidiNode> moved = new RoDidiNode(UaNodeId(5u, 1));
        QObject::connect(first, &QObject::destroyed, [moved, remove] {
            if (!moved)
                return;
            if (remove)
                ::removeNodeFromRegistry(moved->nodeId());
            else
                moved->setNodeId(UaNodeId(1u, 0));
        });
        new RoDidiNode(UaNodeId(9u, 1));
        clearInformationModel();
        QVERIFY(nodeRegistry().isEmpty());
        QVERIFY(!findNode(UaNodeId(1u, 0)));
        if (remove) {
            // Out of the registry, the node is no longer the registry's.
            QVERIFY(!moved.isNull());
            delete moved.data();
        } else {
            QVERIFY(moved.isNull());
        }
    }

    // Deleting a node from clearInformationModel deletes its model children;
    // their keys then find nothing and are passed over.
    void clearPassesNodesDeletedOnTheWay()
    {
        RoDidiNode* parent = new RoDidiNode(UaNodeId(1u, 1));
        QPointer<RoDidiNode> child = new RoDidiNode(UaNodeId(2u, 1));
        child->setModelParent(parent);
        clearInformationModel();
        QVERIFY(child.isNull());
        QVERIFY(nodeRegistry().isEmpty());
    }

#if !defined(QUORVELLE_SANITIZED)
    // A deletion inside another (a folder deleted while a model goes) must
    // not bring glibc's fast bins back before the outer one ends, and the
    // last one to end must bring them back for loading.
    void bulkDeletionsNestAndRestoreFastBins()
    {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
        QSKIP("glibc's own allocator only");
#else
        QVERIFY(fastBinBytesAfterFrees() > 0);
        {
            const BulkNodeDeletion outer;
            QCOMPARE(fastBinBytesAfterFrees(), size_t(0));
            {
                const BulkNodeDeletion inner;
                QCOMPARE(fastBinBytesAfterFrees(), size_t(0));
            }
            QCOMPARE(fastBinBytesAfterFrees(), size_t(0));
        }
        QVERIFY(fastBinBytesAfterFrees() > 0);
#endif
    }
#endif

private:
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // Bytes in glibc's fast bins after freeing more small blocks of one size
    // than its per-thread cache keeps.
    static size_t fastBinBytesAfterFrees()
    {
        std::vector<volatile char*> blocks;
        for (int i = 0; i < 64; ++i) {
            blocks.push_back(static_cast<volatile char*>(std::malloc(24)));
            blocks.back()[0] = char(i);
        }
        for (volatile char* block : blocks)
            std::free(const_cast<char*>(block));
        return mallinfo2().fsmblks;
    }
#endif
};

QUORVELLE_TEST_MAIN(TestNodeRegistry)
#include "tst_noderegistry.moc"
