/*
 * Runs VisitedNodes and a QSet through the same insertions and removals and compares their
 * answers, then checks that a copy can grow without changing its source. The row sizes straddle 12
 * entries, so both ways of storing are exercised.
 */
#include "core/model/visitednodes.h"

#include "testmain.h"

#include <QtTest>

namespace {

// Only compared, never followed.
const RoDidiNode* fake(quintptr n)
{
    // The factor keeps the values distinct and aligned like real objects; fake(0) is the null
    // pointer.
    return reinterpret_cast<const RoDidiNode*>(n * 16);
}

} // namespace

class TestVisitedNodes : public QObject
{
    Q_OBJECT
private slots:
    // Answers as a set would, below and above the count kept in place.
    void actsAsASet_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("a few") << 3;
        QTest::newRow("all in place") << 12;
        QTest::newRow("one over") << 13;
        QTest::newRow("many") << 100;
    }

    void actsAsASet()
    {
        QFETCH(int, count);
        VisitedNodes visited{fake(1)};
        QSet<const RoDidiNode*> expected{fake(1)};
        for (int i = 1; i <= count; ++i) {
            visited.insert(fake(quintptr(i)));
            visited.insert(fake(quintptr(i))); // again: still once
            expected.insert(fake(quintptr(i)));
        }
        // Goes past the inserted range on both sides: with count 3 it asks for null, for 1 to 3,
        // and for 4 and 5, which must be absent.
        for (int i = 0; i <= count + 2; ++i)
            QCOMPARE(visited.contains(fake(quintptr(i))), expected.contains(fake(quintptr(i))));

        // Removing every other one, then putting one back.
        for (int i = 1; i <= count; i += 2) {
            visited.remove(fake(quintptr(i)));
            expected.remove(fake(quintptr(i)));
        }
        // For count 0 the loop removed nothing, so this is a repeated insertion.
        visited.insert(fake(1));
        expected.insert(fake(1));
        for (int i = 0; i <= count + 2; ++i)
            QCOMPARE(visited.contains(fake(quintptr(i))), expected.contains(fake(quintptr(i))));
    }

    void copiesAreIndependent()
    {
        VisitedNodes a{fake(1), fake(2)};
        VisitedNodes b = a;
        b.insert(fake(3));
        QVERIFY(!a.contains(fake(3)));
        QVERIFY(b.contains(fake(1)) && b.contains(fake(3)));
    }
};

QUORVELLE_TEST_MAIN(TestVisitedNodes)
#include "tst_visitednodes.moc"
