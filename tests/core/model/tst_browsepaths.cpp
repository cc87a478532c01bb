/*
 * Tests how a browse path, a list of qualified names, is followed from a start node to its target
 * or to the target's parent, and how two paths are ordered. init() rebuilds a small graph around
 * m_start before each test and row, with children attached by different reference types, and the
 * tests resolve paths written as short strings against it. The two lookups treat failure
 * differently: resolveBrowsePath() sets its result to null, resolveBrowsePathParent() leaves it as
 * it was.
 */
#include "core/model/browsepaths.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "graphfixture.h"

#include "testmain.h"

#include <QtTest>

using GraphFixture::ns0;

// "1:A/0:B" -> the qualified names (1,"A"), (0,"B"); "" -> the empty path.
static QList<UaQualifiedName> path(const QString& text)
{
    QList<UaQualifiedName> result;
    // Skipping empty parts is what makes "" the empty path; otherwise it would become a path of
    // one name without text.
    const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // The first colon separates namespace from name, so every part needs one: "1:A" has it at
        // 1, giving "1" on its left and "A" after it.
        const int colon = part.indexOf(QLatin1Char(':'));
        result.append(UaQualifiedName(part.mid(colon + 1), quint16(part.left(colon).toUInt())));
    }
    return result;
}

// Uses the display name, not the browse name, so that nodes with the same browse name can be told
// apart. Null gets a text of its own, which lets one string column say both what is found and that
// nothing is.
static QString nameOf(const RoDidiNode* node)
{
    return node ? node->displayName().text() : QStringLiteral("<null>");
}

class TestBrowsePaths : public QObject
{
    Q_OBJECT

private:
    // Points into the graph built by init(), which replaces it after each reset; a node pointer
    // kept from an earlier test must not be used.
    RoDidiNode* m_start = nullptr;

    static UaNodeId ns1(quint32 id) { return UaNodeId(id, 1); }

    // The node is named in namespace 1 unless the name says otherwise.
    static RoDidiNode* child(RoDidiNode* parent, quint32 id, const QString& name, const UaNodeId& referenceType,
                             quint16 browseNamespace = 1, const QString& displayName = QString())
    {
        // The id is in namespace 1 whatever browseNamespace says, so the two can differ, as they
        // do for "Zero".
        RoDidiNode* node = GraphFixture::node(ns1(id), name, RoDidiNode::Object);
        node->setBrowseName(UaQualifiedName(name, browseNamespace));
        if (!displayName.isEmpty())
            node->setDisplayName(UaLocalizedText(displayName, QString()));
        // Only the parent gets a reference, and the order of these calls is the order of its
        // children, which decides between namesakes.
        parent->addForwardReference(node->nodeId(), referenceType);
        return node;
    }

private slots:
    void init()
    {
        GraphFixture::reset();
        // The reference types must be loaded for E to be found: its reference counts as
        // HasComponent through the type hierarchy alone.
        GraphFixture::buildReferenceTypes();
        m_start = GraphFixture::node(ns1(1), QStringLiteral("Start"), RoDidiNode::Object);
        RoDidiNode* a = child(m_start, 10, QStringLiteral("A"), StandardIds::hasComponent());
        child(a, 11, QStringLiteral("X"), StandardIds::hasProperty());
        child(m_start, 20, QStringLiteral("B"), StandardIds::hasProperty());
        child(m_start, 30, QStringLiteral("C"), StandardIds::organizes());
        // A subtype of HasComponent is followed as well.
        child(m_start, 40, QStringLiteral("E"), ns0(49));
        // Both have the browse name 1:Dup; the display names show which one a lookup returned, and
        // the one added first is expected.
        child(m_start, 50, QStringLiteral("Dup"), StandardIds::hasComponent(), 1, QStringLiteral("Dup first"));
        child(m_start, 51, QStringLiteral("Dup"), StandardIds::hasComponent(), 1, QStringLiteral("Dup second"));
        child(m_start, 60, QStringLiteral("Zero"), StandardIds::hasComponent(), 0);
        // Reaches the start node only as an inverse reference.
        RoDidiNode* owner = GraphFixture::node(ns1(70), QStringLiteral("Owner"), RoDidiNode::Object);
        owner->addForwardReference(m_start->nodeId(), StandardIds::hasComponent());
        // Not loaded: never followed.
        m_start->addForwardReference(ns1(999), StandardIds::hasComponent());
    }

    // init() clears up between tests; this empties the registry after the last one.
    void cleanupTestCase() { GraphFixture::reset(); }

    // The order looks at the length first, then at the names from the front, each by text and, for
    // equal texts, by namespace.
    void lessThan_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");

        QTest::newRow("shorter is less") << "1:Z" << "1:A/1:A" << true;
        QTest::newRow("longer is not less") << "1:A/1:A" << "1:Z" << false;
        QTest::newRow("empty before one") << "" << "1:A" << true;
        // B comes before C although its namespace, 2, is the higher one.
        QTest::newRow("second name decides by text") << "1:A/2:B" << "1:A/0:C" << true;
        QTest::newRow("second name decides, reversed") << "1:A/0:C" << "1:A/2:B" << false;
        // A before B settles it at the first name; Z and A behind them are not compared.
        QTest::newRow("first difference decides") << "1:A/1:Z" << "1:B/1:A" << true;
        QTest::newRow("namespace only between equal texts") << "1:A/1:B" << "1:A/2:B" << true;
        QTest::newRow("namespace reversed") << "2:B" << "1:B" << false;
        // Equal paths must not be less than each other, or sorting and sorted containers would
        // break.
        QTest::newRow("equal paths") << "1:A/1:B" << "1:A/1:B" << false;
        QTest::newRow("equal empty paths") << "" << "" << false;
    }

    void lessThan()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        QCOMPARE(browsePathLessThan(path(a), path(b)), less);
    }

    void lessThanOrdersMapKeys()
    {
        // As the comparator of a sorted container: a strict weak order.
        QList<QList<UaQualifiedName>> paths{path("1:A/1:B"), path("1:B"), path("0:A/1:A"), path(""), path("1:A")};
        std::sort(paths.begin(), paths.end(), browsePathLessThan);
        QStringList order;
        for (const auto& p : paths) {
            QStringList names;
            for (const UaQualifiedName& n : p)
                names << QStringLiteral("%1:%2").arg(n.namespaceIndex()).arg(n.name());
            order << names.join(QLatin1Char('/'));
        }
        // Length groups the paths into none, one and two names. Of the last two, 0:A/1:A leads:
        // the first texts are equal, and both its lower namespace and its second text, A against
        // B, put it in front.
        QCOMPARE(order, (QStringList{"", "1:A", "1:B", "0:A/1:A", "1:A/1:B"}));
    }

    // The parent lookup fails only when a name before the last is not found, as the last name is
    // not looked up: "1:Nothing" still has the parent Start, while "1:Nothing/1:X" has none.
    void resolve_data()
    {
        QTest::addColumn<QString>("browsePath");
        QTest::addColumn<QString>("found");     // display name, "<null>" when not found
        QTest::addColumn<QString>("parent");    // of resolveBrowsePathParent, "<null>" when it fails

        // With no name to follow, both lookups give the start node itself.
        QTest::newRow("empty path names the start") << "" << "Start" << "Start";
        QTest::newRow("component") << "1:A" << "A" << "Start";
        QTest::newRow("property") << "1:B" << "B" << "Start";
        QTest::newRow("two levels") << "1:A/1:X" << "X" << "A";
        QTest::newRow("subtype of HasComponent") << "1:E" << "E" << "Start";
        QTest::newRow("Organizes is not followed") << "1:C" << "<null>" << "Start";
        // C exists but hangs on an Organizes reference, so the path already fails at its first
        // name and there is no parent either.
        QTest::newRow("below an Organizes child") << "1:C/1:Any" << "<null>" << "<null>";
        QTest::newRow("first of two namesakes") << "1:Dup" << "Dup first" << "Start";
        QTest::newRow("namespace index must match") << "0:A" << "<null>" << "Start";
        QTest::newRow("namespace 0 name") << "0:Zero" << "Zero" << "Start";
        QTest::newRow("unknown name") << "1:Nothing" << "<null>" << "Start";
        QTest::newRow("unknown first name") << "1:Nothing/1:X" << "<null>" << "<null>";
        QTest::newRow("inverse reference is not followed") << "1:Owner" << "<null>" << "Start";
    }

    void resolve()
    {
        QFETCH(QString, browsePath);
        QFETCH(QString, found);
        QFETCH(QString, parent);

        // Starts as a valid node, so a failed lookup passes only if it sets the result to null
        // itself.
        RoDidiNode* result = m_start;
        QCOMPARE(resolveBrowsePath(path(browsePath), m_start, result), found != QLatin1String("<null>"));
        QCOMPARE(nameOf(result), found);

        // The parent form leaves its result alone when it fails.
        RoDidiNode* sentinel = findNode(ns1(70));
        // Owner is not the expected parent in any row, so finding it afterwards shows that the
        // result was not written to.
        RoDidiNode* parentResult = sentinel;
        const bool parentFound = resolveBrowsePathParent(path(browsePath), m_start, parentResult);
        QCOMPARE(parentFound, parent != QLatin1String("<null>"));
        QCOMPARE(nameOf(parentResult), parentFound ? parent : nameOf(sentinel));
    }

    void oneNameParentIsTheStartWhateverTheName()
    {
        RoDidiNode* result = nullptr;
        // Neither the namespace 7 nor the name exists; a path of one name needs just the start
        // node.
        QVERIFY(resolveBrowsePathParent(path("7:NoSuchChild"), m_start, result));
        QCOMPARE(result, m_start);
    }

    // A null start fails even for the empty path, which otherwise succeeds without a step. The
    // result is set again before each call because the previous one has cleared it.
    void nullStart()
    {
        RoDidiNode* result = m_start;
        QVERIFY(!resolveBrowsePath(path("1:A"), nullptr, result));
        QCOMPARE(result, nullptr);
        result = m_start;
        QVERIFY(!resolveBrowsePath(path(""), nullptr, result));
        QCOMPARE(result, nullptr);
        result = m_start;
        QVERIFY(!resolveBrowsePathParent(path("1:A"), nullptr, result));
        QCOMPARE(result, m_start);
    }

    void loopBackToANamesakeIsNotTaken()
    {
        // The child carries the start's own name and aggregates the start:
        // the child is meant, not a step back up through the loop.
        RoDidiNode* twin = GraphFixture::node(ns1(100), QStringLiteral("Twin"), RoDidiNode::Object);
        // Shares the browse name 1:Twin with its parent; the other display name tells the two
        // apart.
        RoDidiNode* below = child(twin, 101, QStringLiteral("Twin"), StandardIds::hasComponent(), 1,
                                  QStringLiteral("Twin below"));
        below->addForwardReference(twin->nodeId(), StandardIds::hasComponent());
        RoDidiNode* result = nullptr;
        QVERIFY(resolveBrowsePath(path("1:Twin"), twin, result));
        QCOMPARE(nameOf(result), QStringLiteral("Twin below"));
        // Through the loop twice: below, then the twin again.
        QVERIFY(resolveBrowsePath(path("1:Twin/1:Twin"), twin, result));
        // Each name takes exactly one step, so the length of the path, not the graph, ends the
        // walk through the loop.
        QCOMPARE(result, twin);
    }

    void aggregatesFamilyFollowsTheLoadedTypes()
    {
        // A model's own subtype of HasProperty, loaded later, is followed.
        RoDidiNode* own = GraphFixture::node(UaNodeId(4001, 1), QStringLiteral("HasOwnProperty"),
                                             RoDidiNode::ReferenceType);
        // The new type must be known as a subtype of HasProperty when the path is resolved. A set
        // of types fixed at the first lookup would miss it, as earlier tests have already resolved
        // paths by then.
        GraphFixture::addSubtype(StandardIds::hasProperty(), own->nodeId());
        child(m_start, 90, QStringLiteral("Own"), own->nodeId());
        RoDidiNode* result = nullptr;
        QVERIFY(resolveBrowsePath(path("1:Own"), m_start, result));
        QCOMPARE(nameOf(result), QStringLiteral("Own"));

        // The same numbers in another namespace are not HasComponent.
        child(m_start, 91, QStringLiteral("Lookalike"), UaNodeId(47, 1));
        // Reference types are told apart by the whole node id, so 1:47 does not pass for 0:47.
        QVERIFY(!resolveBrowsePath(path("1:Lookalike"), m_start, result));
    }
};

// The .moc include has to follow the class, which is defined here and not in a header.
QUORVELLE_TEST_MAIN(TestBrowsePaths)
#include "tst_browsepaths.moc"
