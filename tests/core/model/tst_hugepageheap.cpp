/*
 * Checks how the setting that asks glibc for a huge-page heap is worked out, and when a start
 * leaves the environment alone. A table hands hugePageTunables() the present tunables and the
 * kernel's mode line; the result is the complete new string, or an empty one when nothing is to be
 * changed. A separate test calls restartWithHugePageHeap() in the running process, with a choice
 * already made.
 */
#include "core/model/hugepageheap.h"

#include "testmain.h"

#include <QtTest>

class TestHugePageHeap : public QObject
{
    Q_OBJECT

private slots:
    void tunables_data();
    void tunables();
    void givenChoiceStartsNothing();
};

void TestHugePageHeap::tunables_data()
{
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("modes");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray madvise("always [madvise] never\n");
    QTest::newRow("nothing set") << QByteArray() << madvise << QByteArray("glibc.malloc.hugetlb=1");
    QTest::newRow("always") << QByteArray() << QByteArray("[always] madvise never\n")
                            << QByteArray("glibc.malloc.hugetlb=1");
    // The new setting goes to the end, after the colon that separates tunables, so tcache_count=0
    // stays in force.
    QTest::newRow("other tunables kept")
        << QByteArray("glibc.malloc.tcache_count=0") << madvise
        << QByteArray("glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1");
    // The user's own choice stands, also a choice against huge pages; and a
    // second start never starts a third.
    QTest::newRow("hugetlb off by choice") << QByteArray("glibc.malloc.hugetlb=0") << madvise << QByteArray();
    QTest::newRow("hugetlb already on")
        << QByteArray("glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1") << madvise << QByteArray();
    QTest::newRow("switched off") << QByteArray() << QByteArray("always madvise [never]\n") << QByteArray();
    QTest::newRow("no kernel support") << QByteArray() << QByteArray() << QByteArray();
    // A bracketed word other than the known modes gives the same empty result as [never].
    QTest::newRow("unknown mode") << QByteArray() << QByteArray("always [sometimes] never") << QByteArray();
}

void TestHugePageHeap::tunables()
{
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, modes);
    QFETCH(QByteArray, expected);
    QCOMPARE(hugePageTunables(current, modes), expected);
}

void TestHugePageHeap::givenChoiceStartsNothing()
{
    // A new start here would run the tests again from the top, without end.
    const QByteArray before = qgetenv("GLIBC_TUNABLES");
    qputenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=0");
    char name[] = "tst_hugepageheap";
    // The null pointer ends the list, as it does for the argv of main().
    char* argv[] = {name, nullptr};
    restartWithHugePageHeap(argv);
    QCOMPARE(qgetenv("GLIBC_TUNABLES"), QByteArray("glibc.malloc.hugetlb=0"));
    qputenv("GLIBC_TUNABLES", before);
}

QUORVELLE_TEST_MAIN(TestHugePageHeap)
#include "tst_hugepageheap.moc"
