/*
 * Builds small node models with the ViewFixture helpers, shows a node in a ModelView and compares
 * the counts, labels, positions and paging queues that result in the scene. In a star without
 * inverse neighbours, the forward ones f01, f02 and so on have the ids ns1(100), ns1(101) upwards,
 * so a test can address a neighbour by number. Data functions feed the test of the same name row
 * by row. Several tests then change the model or move an item and run a second pass, to see which
 * items keep their place, which are laid out again and which wait in a queue.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "treefixture.h"
#include "viewfixture.h"
#include "views/graphicsmorereferences.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/modelscene.h"
#include "views/modelview.h"
#include "views/sinetable.h"
#include "views/uainformationmodel.h"

#include "testmain.h"

#include <QAction>
#include <QStandardItemModel>
#include <QtTest>

using namespace ViewFixture;

// Which neighbours a shown node gets, where new ones are placed, and the
// view's other ways of adding items (updates, Browse Recursive, the tree).
class TestModelViewNeighbourhood : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void neighbourhood_data();
    void neighbourhood();
    void neighboursAlreadyShownComeFirst();
    void referencesBetweenTheSamePairFormOneGroup_data();
    void referencesBetweenTheSamePairFormOneGroup();

    void placement_data();
    void placement();
    void shownNeighbourKeepsItsPlaceAndTakesNoAngle();
    void updateNodePlacesFromNinetyDegrees();
    void updateNodeKeepsJoinedNeighboursWithoutTheirReference();
    void updateNodePagesAHub_data();
    void updateNodePagesAHub();
    void browseRecursiveLaysOutTheSubtypeTree();
    void sineTable_data();
    void sineTable();

    void nothingToPlaceComputesNoStep();
    void pagingWithoutRoomTakesNoEntry();

    void treeIndexShowsItsItemsNode();
    void lookupsFollowChangedNodeIds();
};

// Qt Test calls this before each test function and again for each data row, so a test starts from
// the base nodes and can use ids such as ns1(1) without regard to the other tests.
void TestModelViewNeighbourhood::init()
{
    buildBase();
}

void TestModelViewNeighbourhood::neighbourhood_data()
{
    // The first two columns size the star and the next two are passed to showNode. The last five
    // are the expected scene: nodes counts the centre too, and hidden is the length of the
    // centre's forward queue.
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("inverse");
    QTest::addColumn<bool>("askInverse");
    QTest::addColumn<bool>("askForward");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("references");
    QTest::addColumn<int>("more");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QStringList>("labels");

    // Eight neighbours are the most that a browse in both directions shows whole: 5 + 3 gives
    // eight references and, with the centre, nine nodes.
    QTest::newRow("8 distinct: all shown") << 5 << 3 << true << true << 9 << 8 << 0 << 0 << QStringList();
    // With 6 + 3 = 9 neighbours the page of eight is exceeded. The three inverse ones are shown,
    // and the six forward ones wait behind a single "more" item instead of filling the five places
    // left.
    QTest::newRow("9 with 3 inverse: the inverse ones") << 6 << 3 << true << true << 4 << 3 << 1 << 6
                                                        << QStringList{"C", "i01", "i02", "i03"};
    // The same rule with the numbers swapped: six inverse neighbours are shown and the three
    // forward ones are queued.
    QTest::newRow("9 with 3 forward: the forward ones") << 3 << 6 << true << true << 7 << 6 << 1 << 3
                                                        << QStringList{"C", "i01", "i02", "i03", "i04", "i05", "i06"};
    // Without inverse neighbours the forward ones fill the page themselves: 8 of 20 are shown and
    // 20 - 8 = 12 are queued.
    QTest::newRow("20 forward, 0 inverse: first 8 groups")
        << 20 << 0 << true << true << 9 << 8 << 1 << 12
        << QStringList{"C", "f01", "f02", "f03", "f04", "f05", "f06", "f07", "f08"};
    // The page limit does not apply when only the forward direction is asked for: all 40
    // neighbours appear and nothing is queued.
    QTest::newRow("one direction on 40 forward: all 40") << 40 << 0 << false << true << 41 << 40 << 0 << 0
                                                          << QStringList();
    // The forward direction is not asked for, yet its 20 neighbours are not lost: they go to the
    // forward queue and the "more" item leads to them.
    QTest::newRow("inverse only on 20 + 3: the 3, the rest hidden")
        << 20 << 3 << true << false << 4 << 3 << 1 << 20 << QStringList{"C", "i01", "i02", "i03"};
}

void TestModelViewNeighbourhood::neighbourhood()
{
    QFETCH(int, forward);
    QFETCH(int, inverse);
    QFETCH(bool, askInverse);
    QFETCH(bool, askForward);
    QFETCH(int, nodes);
    QFETCH(int, references);
    QFETCH(int, more);
    QFETCH(int, hidden);
    QFETCH(QStringList, labels);

    RoDidiNode* centre = star(forward, inverse);
    ModelView view;
    view.showNode(centre, askInverse, askForward);
    // The browse has to finish before anything is counted. The value returned by runBrowse is the
    // same for all rows, so it does not depend on the number of neighbours.
    QCOMPARE(runBrowse(view), 12);

    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), nodes);
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), references);
    QCOMPARE(itemCount(view.scene(), GraphicsMoreReferences::Type), more);
    GraphicsNode* item = view.graphicsNode(centre->nodeId());
    QVERIFY(item);
    QCOMPARE(item->forwardQueue().size(), hidden);
    // The "more" item exists exactly when something is queued; a row with more = 0 expects a null
    // pointer here.
    QCOMPARE(item->forwardMoreItem() != nullptr, more == 1);
    QVERIFY(item->expanded());
    // An empty list means that the row makes no statement about labels. Those rows show every
    // neighbour asked for, so the counts already settle which ones appear.
    if (!labels.isEmpty())
        QCOMPARE(nodeLabels(view), labels);
}

void TestModelViewNeighbourhood::neighboursAlreadyShownComeFirst()
{
    RoDidiNode* centre = star(20, 0);
    ModelView view;
    // Showing f20 first puts it into the scene before the centre is browsed. By its position in
    // the star it would be the last to get a place.
    view.jumpToNode(findNode(ns1(119))); // f20, with the centre as its neighbour
    QCOMPARE(nodeLabels(view), (QStringList{"C", "f20"}));
    view.showNode(centre, true, true);
    runBrowse(view);
    // f20 takes one of the eight places, which leaves seven for f01 to f07. Without the preference
    // for shown items f08 would stand here instead of f20.
    QCOMPARE(nodeLabels(view), (QStringList{"C", "f01", "f02", "f03", "f04", "f05", "f06", "f07", "f20"}));
    GraphicsNode* item = view.graphicsNode(centre->nodeId());
    QCOMPARE(item->forwardQueue().size(), 12);
    // The queue keeps the star's order and leaves out f20: it runs from f08, ns1(107), to f19,
    // ns1(118), which makes 12 entries.
    QCOMPARE(item->forwardQueue().ids.first(), ns1(107));
    QCOMPARE(item->forwardQueue().ids.last(), ns1(118));
}

void TestModelViewNeighbourhood::referencesBetweenTheSamePairFormOneGroup_data()
{
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<QList<int>>("indices");
    // The index numbers the references of a group from 0, and its sign carries the direction: the
    // second one is 1 when the shown node is the source and -1 when it is the target.
    QTest::newRow("both forward") << false << QList<int>{0, 1};
    QTest::newRow("both inverse") << true << QList<int>{0, -1};
}

void TestModelViewNeighbourhood::referencesBetweenTheSamePairFormOneGroup()
{
    QFETCH(bool, inverse);
    QFETCH(QList<int>, indices);
    RoDidiNode* centre = object(1, QStringLiteral("C"));
    RoDidiNode* other = object(2, QStringLiteral("X"));
    // The model reference runs from source to target in both rows; only the end at which the
    // centre stands changes.
    RoDidiNode* source = inverse ? other : centre;
    RoDidiNode* target = inverse ? centre : other;
    link(source, target, StandardIds::hasComponent());
    link(source, target, StandardIds::organizes());

    ModelView view;
    view.jumpToNode(centre);
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 2);
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 2);
    QList<int> seen;
    for (GraphicsReference* reference : view.graphicsNode(centre->nodeId())->references()) {
        // Both references know the size of their group, so each can be drawn beside the other
        // instead of on top of it.
        QCOMPARE(reference->count(), 2);
        QCOMPARE(reference->isInverse(), inverse);
        // The source is the one from the model, even when the view reached the reference from its
        // target.
        QCOMPARE(reference->sourceNode()->node(), source);
        seen.append(reference->index());
    }
    // The order of references() is not part of the test, so the indices are sorted by distance
    // from 0, which brings both {0, 1} and {0, -1} into a fixed order.
    std::sort(seen.begin(), seen.end(), [](int a, int b) { return qAbs(a) < qAbs(b); });
    QCOMPARE(seen, indices);
    // Two references to X still count as one neighbour, which is why the page limit speaks of
    // groups and not of references.
    QCOMPARE(view.graphicsNode(centre->nodeId())->neighbourCount(), 1);
}

void TestModelViewNeighbourhood::placement_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("degrees");
    QTest::newRow("1") << 1 << QList<int>{0};
    QTest::newRow("2") << 2 << QList<int>{0, 180};
    QTest::newRow("3") << 3 << QList<int>{0, 120, 240};
    // The angle is i * 360 / count in whole degrees, multiplied before it is divided. For i = 3
    // that is 1080 / 7 = 154; adding up a rounded step of 51 would give 153 and let the error grow
    // around the circle.
    QTest::newRow("7") << 7 << QList<int>{0, 51, 102, 154, 205, 257, 308};
    QTest::newRow("8") << 8 << QList<int>{0, 45, 90, 135, 180, 225, 270, 315};
}

void TestModelViewNeighbourhood::placement()
{
    QFETCH(int, count);
    QFETCH(QList<int>, degrees);
    RoDidiNode* centre = star(count, 0);
    ModelView view;
    view.jumpToNode(centre);
    QCOMPARE(view.graphicsNode(centre->nodeId())->pos(), QPointF(0, 0));
    for (int i = 0; i < count; ++i) {
        GraphicsNode* item = view.graphicsNode(ns1(quint32(100 + i)));
        QVERIFY(item);
        const int a = degrees.at(i);
        // Angle 0 lies straight below the centre because y grows downwards in a scene, and the
        // angles run clockwise on the screen: 90 degrees gives (-60, 0), to the left. The radius
        // is 60.
        const QPointF expected(-60 * tableSin(a), 60 * tableCos(a));
        QVERIFY2(near(item->pos(), expected),
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(a).arg(item->pos().x()).arg(item->pos().y())));
    }
}

void TestModelViewNeighbourhood::shownNeighbourKeepsItsPlaceAndTakesNoAngle()
{
    RoDidiNode* centre = star(3, 0);
    ModelView view;
    view.jumpToNode(centre);
    GraphicsNode* first = view.graphicsNode(ns1(100));
    // The move frees the place below the centre, so the new neighbour can be expected there
    // without covering f01.
    first->setPos(500, 400);
    link(centre, object(200, QStringLiteral("g-new")), StandardIds::hasComponent());

    GraphicsNode* item = view.graphicsNode(centre->nodeId());
    // The second pass over an expanded node must add only what is missing: one node and one
    // reference, with no second line to the three neighbours already joined.
    view.buildNeighbourhood(item, true, true);
    QCOMPARE(first->pos(), QPointF(500, 400));
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 5);
    // The only new item takes the first angle of four.
    QVERIFY(near(view.graphicsNode(ns1(200))->pos(), QPointF(0, 60)));
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 4);
}

void TestModelViewNeighbourhood::updateNodePlacesFromNinetyDegrees()
{
    RoDidiNode* centre = star(4, 0);
    ModelView view;
    view.jumpToNode(centre);
    GraphicsNode* item = view.graphicsNode(centre->nodeId());
    // The centre is moved so that the test can tell placement around the item's current position
    // from placement around the origin.
    item->setPos(100, 100);
    view.updateNode(centre);

    // Here the angle is counted from the x axis, as (x + 60 cos a, y + 60 sin a). Starting at 90
    // the four neighbours get 90, 180, 270 and 360 degrees, so f01 lands at (100, 160), below the
    // centre, and f04 at (160, 100).
    const QList<QPointF> expected{{100, 160}, {40, 100}, {100, 40}, {160, 100}};
    for (int i = 0; i < 4; ++i) {
        GraphicsNode* neighbour = view.graphicsNode(ns1(quint32(100 + i)));
        QVERIFY(neighbour);
        QVERIFY2(near(neighbour->pos(), expected.at(i)), qPrintable(neighbour->labelText()));
    }
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 5);
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 4);
    // After the update the lines must start at the same centre item, which the update keeps.
    for (GraphicsReference* reference : item->references())
        QCOMPARE(reference->sourceNode(), item);
}

void TestModelViewNeighbourhood::updateNodeKeepsJoinedNeighboursWithoutTheirReference()
{
    RoDidiNode* centre = star(4, 0);
    link(findNode(ns1(100)), object(300, QStringLiteral("Z")), StandardIds::organizes());
    ModelView view;
    view.jumpToNode(centre);
    GraphicsNode* joined = view.graphicsNode(ns1(100));
    // This brings Z into the scene. With a second neighbour f01 is no longer a leaf of the centre,
    // and that decides how the update treats it.
    view.buildNeighbourhood(joined, true, true);
    joined->setPos(-400, 30);
    GraphicsNode* item = view.graphicsNode(centre->nodeId());
    view.updateNode(centre);

    // f01 is joined to Z as well: it stays where it is, without its line to C.
    QCOMPARE(view.graphicsNode(ns1(100)), joined);
    QCOMPARE(joined->pos(), QPointF(-400, 30));
    QCOMPARE(joined->neighbours(), QList<GraphicsNode*>{view.graphicsNode(ns1(300))});
    // The leaves come back from 180 degrees on: 90 went to f01's turn.
    const QList<QPointF> expected{{-60, 0}, {0, -60}, {60, 0}};
    for (int i = 0; i < 3; ++i)
        QVERIFY(near(view.graphicsNode(ns1(quint32(101 + i)))->pos(), expected.at(i)));
    // Of the four forward neighbours only f02, f03 and f04 are joined again, so the count is 3
    // although f01 is still in the scene.
    QCOMPARE(item->neighbourCount(), 3);
}

void TestModelViewNeighbourhood::updateNodePagesAHub_data()
{
    QTest::addColumn<bool>("bothDirections");
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("queued");
    // A type with thousands of instances is such a hub: after an edit its
    // item gets no more neighbours than its page showed.
    QTest::newRow("paged hub that grew: its page, the rest queued") << true << 20 << 30 << 9 << 42;
    // Forty neighbours were on screen, more than a page of eight, and the update must not cut them
    // back to eight.
    QTest::newRow("hub shown whole in one direction: as many again") << false << 40 << 0 << 41 << 0;
    // The number shown before is no upper bound while the neighbours fit on a page: 4 + 1 = 5 are
    // shown, and with the centre that makes six nodes.
    QTest::newRow("small node that grew: the new neighbour shown") << true << 4 << 1 << 6 << 0;
}

void TestModelViewNeighbourhood::updateNodePagesAHub()
{
    QFETCH(bool, bothDirections);
    QFETCH(int, forward);
    QFETCH(int, added);
    QFETCH(int, nodes);
    QFETCH(int, queued);
    RoDidiNode* centre = star(forward, 0);
    ModelView view;
    view.showNode(centre, bothDirections, true);
    runBrowse(view);
    // The new ids start at ns1(1001), well clear of the star's ids, and the labels are padded to
    // two digits, so n02 sorts before n10.
    for (int i = 1; i <= added; ++i)
        link(centre, object(quint32(1000 + i), QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'))),
             StandardIds::hasComponent());
    view.updateNode(centre);

    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), nodes);
    GraphicsNode* item = view.graphicsNode(centre->nodeId());
    QVERIFY(item);
    QCOMPARE(item->forwardQueue().size(), queued);
    // Every neighbour is shown or queued, once.
    QSet<UaNodeId> reached(item->forwardQueue().ids.cbegin(), item->forwardQueue().ids.cend());
    // A set drops duplicates, so an equal size proves that no id is queued twice.
    QCOMPARE(int(reached.size()), queued);
    for (GraphicsNode* neighbour : item->neighbours())
        reached.insert(neighbour->nodeId());
    // The shown neighbours are added to the same set. One that was both shown and queued would be
    // counted once, and the total would fall short of forward + added.
    QCOMPARE(int(reached.size()), forward + added);
    QCOMPARE(item->forwardMoreItem() != nullptr, queued > 0);
    QCOMPARE(itemCount(view.scene(), GraphicsMoreReferences::Type), queued > 0 ? 1 : 0);
}

void TestModelViewNeighbourhood::browseRecursiveLaysOutTheSubtypeTree()
{
    RoDidiNode* type = node(RoDidiNode::ObjectType, 1, QStringLiteral("T"));
    TreeFixture::subtype(ns0(58), type);
    QList<RoDidiNode*> direct;
    // S01 to S05 get the ids ns1(11) to ns1(15) directly below T. S06 to S10, ns1(16) to ns1(20),
    // follow below S01, so the tree has two levels and one branch.
    for (int i = 1; i <= 5; ++i) {
        direct.append(node(RoDidiNode::ObjectType, quint32(10 + i), QStringLiteral("S%1").arg(i, 2, 10, QChar('0'))));
        link(type, direct.last(), StandardIds::hasSubtype());
    }
    for (int i = 6; i <= 10; ++i)
        link(direct.first(), node(RoDidiNode::ObjectType, quint32(10 + i), QStringLiteral("S%1").arg(i, 2, 10, QChar('0'))),
             StandardIds::hasSubtype());
    // A loop back to the top must not be followed again.
    link(findNode(ns1(16)), type, StandardIds::hasSubtype());

    ModelView view;
    view.jumpToNode(type);
    GraphicsNode* top = view.graphicsNode(type->nodeId());
    GraphicsReference* subtypeReference = nullptr;
    for (GraphicsReference* reference : top->references()) {
        // The reference type alone is not enough to pick the line: the loop makes T the target of
        // a HasSubtype from S06 as well. The line wanted is one that starts at T.
        if (reference->sourceNode() == top && reference->referenceTypeId() == StandardIds::hasSubtype())
            subtypeReference = reference;
    }
    QVERIFY(subtypeReference);
    // The action works on the selection, so the chosen reference has to be the only selected item
    // when it is triggered.
    view.scene()->clearSelection();
    subtypeReference->setSelected(true);
    view.menuActions().at(5)->trigger();

    // The top and its ten subtypes, each once although the loop leads from S06 back to the top.
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 11);
    QCOMPARE(view.graphicsNode(type->nodeId())->pos(), QPointF(0, 0));
    // Depth first: S01, its subtypes S06 to S10, then S02 to S05.
    const QStringList order{"S01", "S06", "S07", "S08", "S09", "S10", "S02", "S03", "S04", "S05"};
    for (int k = 0; k < order.size(); ++k) {
        GraphicsNode* item = itemNamed(view, order.at(k));
        QVERIFY(item);
        // Ten items share the circle in steps of 360 / 10 = 36 degrees, whatever their depth in
        // the tree. S02 comes seventh, so k = 6 puts it at 216 degrees. The radius is 70 here, not
        // the 60 of a plain neighbourhood.
        const int a = 36 * k;
        QVERIFY2(near(item->pos(), QPointF(-70 * tableSin(a), 70 * tableCos(a))), qPrintable(order.at(k)));
    }
    // Ten subtype references plus the loop back to the top.
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 11);
    QVERIFY(view.browseTrail().isEmpty());
    QVERIFY(view.history().isEmpty());
    QVERIFY(view.forceTimer());
}

void TestModelViewNeighbourhood::sineTable_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<bool>("cosine");
    QTest::addColumn<double>("value");
    QTest::newRow("sin -90") << -90 << false << -1.0;
    QTest::newRow("cos 270") << 270 << true << 0.0;
    QTest::newRow("sin 720") << 720 << false << 0.0;
    QTest::newRow("sin 30") << 30 << false << 0.5;
    QTest::newRow("cos -360") << -360 << true << 1.0;
    // 2147483647 leaves 127 when divided by 360, and cos 127 = -sin 37. The angle has to be
    // reduced first: adding 90 to it to turn a cosine into a sine would overflow an int.
    QTest::newRow("cos of the largest int") << 2147483647 << true << -qSin(37 / 180.0 * M_PI);
}

void TestModelViewNeighbourhood::sineTable()
{
    QFETCH(int, degrees);
    QFETCH(bool, cosine);
    QFETCH(double, value);
    const double got = cosine ? tableCos(degrees) : tableSin(degrees);
    // The tolerance is needed because M_PI is rounded: a computed cosine of 270 degrees is a tiny
    // number, not exactly 0.
    QVERIFY2(qAbs(got - value) < 1e-12, qPrintable(QString::number(got)));
}

// The step between neighbours is 360 divided by their number, so an empty set must be caught
// before the division. The test reaches that case through updateNode, through placeNeighbours with
// empty lists and through Browse Recursive.
void TestModelViewNeighbourhood::nothingToPlaceComputesNoStep()
{
    RoDidiNode* lonely = object(1, QStringLiteral("alone"));
    ModelView view;
    view.jumpToNode(lonely);
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 1);
    view.updateNode(lonely);
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 1);
    view.placeNeighbours(view.graphicsNode(lonely->nodeId()), {}, {});
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 1);

    // Browse Recursive after the references of its type went.
    RoDidiNode* type = node(RoDidiNode::ObjectType, 2, QStringLiteral("T"));
    link(type, node(RoDidiNode::ObjectType, 3, QStringLiteral("S")), StandardIds::hasSubtype());
    view.jumpToNode(type);
    GraphicsNode* top = view.graphicsNode(type->nodeId());
    GraphicsReference* reference = top->references().first();
    view.scene()->clearSelection();
    reference->setSelected(true);
    // The graphics item stays selected while its model reference goes, so the action starts from a
    // reference that no longer exists and finds no subtypes to place.
    delete reference->reference();
    view.menuActions().at(5)->trigger();
    QCOMPARE(nodeLabels(view), QStringList{"T"});
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 0);
}

void TestModelViewNeighbourhood::pagingWithoutRoomTakesNoEntry()
{
    RoDidiNode* centre = star(9, 0);
    RoDidiNode* hub = object(300, QStringLiteral("Z"));
    // The first eight neighbours also point to Z, but f09 does not. It is the ninth, so it is the
    // one left in the queue.
    for (int i = 0; i < 8; ++i)
        link(findNode(ns1(quint32(100 + i))), hub, StandardIds::organizes());
    ModelView view;
    view.jumpToNode(centre);
    GraphicsNode* item = view.graphicsNode(centre->nodeId());
    QCOMPARE(item->forwardQueue().size(), 1);
    // Every shown neighbour is also joined to Z: none is a leaf.
    for (int i = 0; i < 8; ++i)
        view.buildNeighbourhood(view.graphicsNode(ns1(quint32(100 + i))), true, true);
    const int before = itemCount(view.scene(), GraphicsNode::Type);

    // A page gets room by removing leaves, and here there are none. The entry for f09 must then
    // stay in the forward queue; if it were taken out without being shown, it could no longer be
    // reached.
    view.showNextReferences(item);
    QCOMPARE(runPaging(view), 13);
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), before);
    QCOMPARE(item->forwardQueue().size(), 1);
    QVERIFY(item->forwardMoreItem());
    // Nothing was paged out either, so there is nothing to go back to.
    QVERIFY(item->backQueue().isEmpty());
}

void TestModelViewNeighbourhood::treeIndexShowsItsItemsNode()
{
    UaInformationModel tree(findNode(ns0(84)));
    const QModelIndex objects = TreeFixture::pathRow(tree, QStringLiteral("Objects"));
    QVERIFY(objects.isValid());
    ModelView view;
    // The spy has to exist before the slot is called, because it records only the signals sent
    // after its construction.
    QSignalSpy selected(&view, &ModelView::sigSelected);
    view.sltReceivedIndex(objects);
    QCOMPARE(view.nodeItems().first()->labelText(), QStringLiteral("Objects"));
    QCOMPARE(view.history().size(), 1);
    QCOMPARE(selected.size(), 1);

    QStandardItemModel other;
    other.appendRow(new QStandardItem(QStringLiteral("Types")));
    // An index of a foreign model and an invalid index are both ignored: the history keeps its
    // single entry and Objects stays on display.
    view.sltReceivedIndex(other.index(0, 0));
    view.sltReceivedIndex(QModelIndex());
    QCOMPARE(view.history().size(), 1);
    QCOMPARE(view.nodeItems().first()->labelText(), QStringLiteral("Objects"));
}

void TestModelViewNeighbourhood::lookupsFollowChangedNodeIds()
{
    RoDidiNode* centre = star(2, 0);
    ModelView view;
    view.jumpToNode(centre);
    GraphicsNode* item = view.graphicsNode(ns1(100));
    // A QPointer becomes null by itself when its object is deleted, which lets the end of the test
    // see that the reference went together with its node.
    const QPointer<UaReference> reference = item->references().first()->reference();
    QCOMPARE(view.graphicsReference(reference), item->references().first());

    findNode(ns1(100))->setNodeId(ns1(900));
    // The lookup compares the id that the model node has now. The item itself still reports the id
    // it was made with, ns1(100), so the two may differ after an edit.
    QCOMPARE(view.graphicsNode(ns1(900)), item);
    QCOMPARE(view.graphicsNode(ns1(100)), nullptr);
    QCOMPARE(item->nodeId(), ns1(100));
    // Another object with the same ends and type is found by them.
    auto* twin = new UaReference(centre, findNode(ns1(900)), StandardIds::organizes());
    // The twin has the same two ends but another type, so it matches no line until its type is
    // changed to HasComponent.
    QCOMPARE(view.graphicsReference(twin), nullptr);
    twin->setReferenceTypeId(StandardIds::hasComponent());
    QCOMPARE(view.graphicsReference(twin), item->references().first());
    // The twin goes while both of its ends still exist.
    delete twin;
    // An item whose node went is found by nothing.
    delete findNode(ns1(900));
    // The item itself remains in the scene and can still be used, but it no longer leads to a
    // model node or a model reference.
    QCOMPARE(view.graphicsNode(ns1(900)), nullptr);
    QVERIFY(!reference);
    QVERIFY(!item->references().first()->reference());
}

QUORVELLE_TEST_MAIN(TestModelViewNeighbourhood)
#include "tst_modelviewneighbourhood.moc"
