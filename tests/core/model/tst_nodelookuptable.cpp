#include "core/model/nodelookuptable.h"
#include "core/model/rodidinode.h"
#include "graphfixture.h"

#include "testmain.h"

#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Few distinct NodeIds of every kind in two namespaces, so that runs of
// neighbouring slots form, wrap around the table's end and are cut by
// removals.
UaNodeId idOf(quint32 n)
{
    const quint16 ns = quint16(n % 2);
    switch (n % 5) {
    case 0:
        return UaNodeId(QStringLiteral("s%1").arg(n), ns);
    default:
        return UaNodeId(n, ns);
    }
}

} // namespace

class TestNodeLookupTable : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { GraphFixture::reset(); }

    // Inserts, replacements, removals and reservations in a random order
    // answer as a QHash does after every step.
    void answersAsAHash_data()
    {
        QTest::addColumn<quint32>("distinct");
        QTest::addColumn<int>("steps");
        QTest::newRow("crowded small table") << quint32(40) << 4000;
        QTest::newRow("growing and shrinking") << quint32(3000) << 30000;
    }
    void answersAsAHash()
    {
        QFETCH(quint32, distinct);
        QFETCH(int, steps);
        std::vector<std::unique_ptr<RoDidiNode>> nodes;
        for (int i = 0; i < 4; ++i)
            nodes.push_back(std::make_unique<RoDidiNode>(UaNodeId(quint32(900000 + i), 3)));
        NodeLookupTable table;
        QHash<UaNodeId, RoDidiNode*> oracle;
        QRandomGenerator random(7);
        for (int step = 0; step < steps; ++step) {
            const UaNodeId id = idOf(random.bounded(distinct));
            const quint32 action = random.bounded(10u);
            if (action < 5) {
                RoDidiNode* node = nodes[random.bounded(quint32(nodes.size()))].get();
                table.insert(id, QPointer<RoDidiNode>(node));
                oracle.insert(id, node);
            } else if (action < 9) {
                QCOMPARE(table.remove(id), oracle.remove(id));
            } else {
                table.reserve(table.size() + qsizetype(random.bounded(200u)));
            }
            QCOMPARE(table.size(), oracle.size());
            if (step % 97 == 0 || step == steps - 1) {
                for (quint32 n = 0; n < distinct; ++n) {
                    const UaNodeId probe = idOf(n);
                    const QPointer<RoDidiNode>* entry = table.find(probe);
                    QCOMPARE(entry != nullptr, oracle.contains(probe));
                    if (entry)
                        QCOMPARE(entry->data(), oracle.value(probe));
                }
            }
        }
    }

    // An entry whose node is gone is still an entry (the registry takes it out
    // on its own), not a free slot that would cut the run behind it.
    void deadEntryStaysFindable()
    {
        NodeLookupTable table;
        auto* dying = new RoDidiNode(UaNodeId(800001u, 3));
        RoDidiNode kept(UaNodeId(800002u, 3));
        for (quint32 n = 1; n <= 64; ++n)
            table.insert(UaNodeId(n, 1), QPointer<RoDidiNode>(n == 20 ? dying : &kept));
        delete dying;
        const QPointer<RoDidiNode>* entry = table.find(UaNodeId(20u, 1));
        QVERIFY(entry);
        QVERIFY(entry->isNull());
        for (quint32 n = 1; n <= 64; ++n)
            QVERIFY(table.find(UaNodeId(n, 1)));
        QVERIFY(table.remove(UaNodeId(20u, 1)));
        QVERIFY(!table.find(UaNodeId(20u, 1)));
        QCOMPARE(table.size(), qsizetype(63));
        table.clear();
        QCOMPARE(table.size(), qsizetype(0));
        QVERIFY(!table.find(UaNodeId(1u, 1)));
        table.prefetch(UaNodeId(1u, 1));
    }
};

QUORVELLE_TEST_MAIN(TestNodeLookupTable)
#include "tst_nodelookuptable.moc"
