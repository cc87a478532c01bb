/*
 * Builds small node graphs, shows them in a ModelView and checks the state after a known number of
 * timer ticks. A test passes the view's current timer id to tick(), so no event loop or real time
 * is involved, and a timer id of 0 means that the step has ended. The browse tests follow one
 * path: the target slides to the origin, items that no longer belong fade, then the target's
 * neighbours are built. The layout tests either run whole ticks or call calculateForces() on
 * single items, which leaves its result in newPos() and pos() unchanged.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "project/projectupdate.h"
#include "viewfixture.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/modelscene.h"
#include "views/modelview.h"

#include "testmain.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

using namespace ViewFixture;

// The browse animation (slide, fade, build) and the force-directed layout,
// driven tick by tick through the view's timer ids and a clock of the test's.
class TestModelViewAnimation : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each data row, so nodes that
    // one row deletes are not missed by the next.
    void init();

    void slideReachesTheOriginInTwelveTicks();
    void trailOfThreeFadesAndBuildsInTick23();
    void showNodeDuringAFadeContinuesIt();
    // Qt Test pairs a slot with the one of the same name plus _data, runs that first and then
    // calls the test once for each row. Renaming one of them means renaming both.
    void stepEndsWhenItsItemGoes_data();
    void stepEndsWhenItsItemGoes();
    void leavingItemsAreNamedByTheirNodeIds();

    void roundsPerTick_data();
    void roundsPerTick();
    void onlyTheFirstItemNearTheOriginIsHeld();
    void itemsCloserThanThreeArePushedAlongX();
    void zeroLengthSpringAddsNothing();
    void draggedItemStaysAndCarriesItsComponents();
    void layoutComesToRest();

private:
    // A view showing A with one neighbour B whose reference item was
    // deleted, so that only repulsion acts between them.
    void twoLooseItems(ModelView& view, GraphicsNode*& a, GraphicsNode*& b);
};

void TestModelViewAnimation::init()
{
    buildBase();
}

void TestModelViewAnimation::slideReachesTheOriginInTwelveTicks()
{
    // The neighbours of the star are numbered from 100, so ns1(101) below is the second of them,
    // placed away from the origin by the jump.
    RoDidiNode* centre = star(3, 0);
    ModelView view;
    view.jumpToNode(centre);
    GraphicsNode* target = view.graphicsNode(ns1(101));
    const QPointF start = target->pos();
    // A target that already sat at the origin would make the slide checks below pass without any
    // movement.
    QVERIFY(!near(start, QPointF(0, 0), 1));
    view.showNode(target->node(), true, true);
    QVERIFY(view.browseTimer());
    for (int i = 1; i <= 11; ++i) {
        // The timer id is read anew for each tick, because the view sets it to 0 when the step is
        // over.
        tick(view, view.browseTimer());
        // The way is divided evenly: a target that starts at x = 120 is at 120 * 9 / 12 = 90 after
        // tick 3 and at 10 after tick 11.
        QVERIFY(near(target->pos(), start * (12 - i) / 12.0, 1e-9));
    }
    QVERIFY(view.browseTimer());
    tick(view, view.browseTimer());
    QCOMPARE(view.browseTimer(), 0);
    QCOMPARE(target->pos(), QPointF(0, 0));
    // -1 stands for no fade. The other neighbours are joined to the centre just left, so nothing
    // has to go and the step ends with the slide.
    QCOMPARE(view.fadeIndex(), -1);
    QVERIFY(target->expanded());
}

namespace {

// A - B - C - D in a row, with a leaf L of A and a leaf K of B.
RoDidiNode* chain()
{
    // The row has the ids 1 to 4 and the leaves 11 and 12, and the tests look them up by these
    // numbers with findNode(ns1(n)).
    RoDidiNode* a = object(1, QStringLiteral("A"));
    RoDidiNode* b = object(2, QStringLiteral("B"));
    RoDidiNode* c = object(3, QStringLiteral("C"));
    RoDidiNode* d = object(4, QStringLiteral("D"));
    link(a, b, StandardIds::organizes());
    link(b, c, StandardIds::organizes());
    link(c, d, StandardIds::organizes());
    link(a, object(11, QStringLiteral("L")), StandardIds::hasComponent());
    link(b, object(12, QStringLiteral("K")), StandardIds::hasComponent());
    return a;
}

} // namespace

void TestModelViewAnimation::trailOfThreeFadesAndBuildsInTick23()
{
    ModelView view;
    view.jumpToNode(chain());
    view.showNode(findNode(ns1(2)), true, true);
    // Twelve ticks are a slide alone: A, L, K and C are all joined to A or B, so there is nothing
    // to fade.
    QCOMPARE(runBrowse(view), 12);
    QCOMPARE(nodeLabels(view), (QStringList{"A", "B", "C", "K", "L"}));

    // L hangs on A, now two steps back, and has to leave. K hangs on B, one step back, and stays
    // until D is shown.
    view.showNode(findNode(ns1(3)), true, true);
    GraphicsNode* leaf = itemNamed(view, QStringLiteral("L"));
    for (int i = 1; i <= 22; ++i)
        tick(view, view.browseTimer());
    // Eleven fade steps so far; the neighbourhood of C is not there yet.
    QVERIFY(leaf == itemNamed(view, QStringLiteral("L")));
    // Tick 12 ends the slide and already makes the first fade step, so tick 22 is fade step 11 and
    // leaves an alpha of 1 - 11 / 12, about 0.083. The tolerance allows for the rounding of alpha
    // inside QColor.
    QVERIFY(qAbs(leaf->fillBrush().color().alphaF() - 1.0 / 12) < 1e-3);
    QVERIFY(!itemNamed(view, QStringLiteral("D")));
    // Still the old four: A-B, A-L, B-C and B-K.
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 4);
    // Twelve slide ticks and twelve fade steps share one tick, which gives 12 + 12 - 1 = 23.
    // Removing the faded items and building the new neighbours both happen in this last one.
    tick(view, view.browseTimer());
    QCOMPARE(view.browseTimer(), 0);
    QCOMPARE(nodeLabels(view), (QStringList{"A", "B", "C", "D", "K"}));
    // L went with its reference item; A lost its expanded mark.
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 4);
    QVERIFY(!itemNamed(view, QStringLiteral("A"))->expanded());

    // A is in the trail: joined to neither C nor D, it still never fades.
    view.showNode(findNode(ns1(4)), true, true);
    QCOMPARE(runBrowse(view), 23);
    GraphicsNode* a = itemNamed(view, QStringLiteral("A"));
    QVERIFY(a);
    QCOMPARE(a->fillBrush().color().alphaF(), 1.0);
    QVERIFY(!itemNamed(view, QStringLiteral("K")));
    // The trail now holds A, B, C and D, the nodes shown one after the other.
    QCOMPARE(view.browseTrail().size(), 4);
}

void TestModelViewAnimation::showNodeDuringAFadeContinuesIt()
{
    ModelView view;
    view.jumpToNode(chain());
    view.showNode(findNode(ns1(2)), true, true);
    runBrowse(view);
    view.showNode(findNode(ns1(3)), true, true);
    for (int i = 1; i <= 15; ++i)
        tick(view, view.browseTimer());
    // Tick 12 was fade step 1, so tick 15 is step 4.
    QCOMPARE(view.fadeIndex(), 4);
    GraphicsNode* b = itemNamed(view, QStringLiteral("B"));
    const QPointF bBefore = b->pos();

    // B is away from the origin at this point. The running fade is neither restarted nor dropped;
    // only its target changes.
    view.showNode(b->node(), true, true);
    QCOMPARE(view.fadeIndex(), 4);
    for (int i = 1; i <= 7; ++i) {
        tick(view, view.browseTimer());
        QCOMPARE(b->pos(), bBefore); // no slide while the fade goes on
    }
    // Steps 5 to 11 took the seven ticks. The twelfth, below, ends the fade and puts B at the
    // origin in one jump, without a slide of its own.
    QCOMPARE(view.fadeIndex(), 11);
    tick(view, view.browseTimer());
    QCOMPARE(view.browseTimer(), 0);
    QCOMPARE(b->pos(), QPointF(0, 0));
    QCOMPARE(view.browseTrail().last(), b);
    QVERIFY(b->expanded());
}

void TestModelViewAnimation::stepEndsWhenItsItemGoes_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("how");
    // Three states times four ways to lose the item give twelve rows. The strings are compared
    // literally in the test, where an unknown one would fall into the last else branch.
    for (const char* state : {"sliding", "fading", "paging"}) {
        for (const char* how : {"removed", "Delete key", "clear", "model removed"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(state), QLatin1String(how))))
                << QString::fromLatin1(state) << QString::fromLatin1(how);
    }
}

void TestModelViewAnimation::stepEndsWhenItsItemGoes()
{
    QFETCH(QString, state);
    QFETCH(QString, how);
    ModelView view;
    if (state == QLatin1String("paging")) {
        // Ten neighbours are two more than one page of eight, so there is a next page to ask for.
        view.jumpToNode(star(10, 0));
        view.showNextReferences(view.graphicsNode(ns1(1)));
        for (int i = 0; i < 3; ++i)
            tick(view, view.nextTimer());
        QVERIFY(view.nextTimer());
    } else {
        view.jumpToNode(chain());
        view.showNode(findNode(ns1(2)), true, true);
        if (state == QLatin1String("fading")) {
            runBrowse(view);
            view.showNode(findNode(ns1(3)), true, true);
        }
        // Three ticks are well inside the twelve of the slide. Fifteen are past it, at fade step 4
        // of 12.
        for (int i = 0; i < (state == QLatin1String("fading") ? 15 : 3); ++i)
            tick(view, view.browseTimer());
        QVERIFY(view.browseTimer());
    }
    // Paging sets the browse target as well, so the three states can be ended through the same
    // item.
    GraphicsNode* target = view.browseTarget();
    QVERIFY(target);
    // Has to be kept before the item goes, because both ids are 0 afterwards. Browsing and paging
    // use separate timers, and the one that is running is taken.
    const int oldTimer = view.browseTimer() ? view.browseTimer() : view.nextTimer();

    if (how == QLatin1String("removed")) {
        view.removeGraphicsItem(target);
    } else if (how == QLatin1String("Delete key")) {
        QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        view.scene()->sendEvent(target, &remove);
    } else if (how == QLatin1String("clear")) {
        view.clear();
    } else {
        // The node is already deleted when the signal is sent, so the view has to end the step and
        // drop the item without reading the node.
        delete target->node();
        emit ProjectUpdate::instance()->modelRemoved(1);
    }
    QCOMPARE(view.browseTarget(), nullptr);
    QCOMPARE(view.browseTimer(), 0);
    QCOMPARE(view.nextTimer(), 0);
    QCOMPARE(view.fadeIndex(), -1);
    QCOMPARE(view.browseStep(), 0);
    QCOMPARE(view.pagingStep(), 0);
    const int items = int(view.nodeItems().size());
    // A timer event that was queued before the timer was stopped can still arrive. It must not go
    // on with the ended step, so the number of items stays the same.
    tick(view, oldTimer);
    QCOMPARE(int(view.nodeItems().size()), items);
}

void TestModelViewAnimation::leavingItemsAreNamedByTheirNodeIds()
{
    ModelView view;
    view.jumpToNode(star(10, 0));
    GraphicsNode* centre = view.graphicsNode(ns1(1));
    view.showNextReferences(centre);
    for (int i = 0; i < 5; ++i)
        tick(view, view.nextTimer());
    // Five ticks into the paging the item is still on the scene, but its node is gone. The batch
    // must therefore take its ids from the items and not from the nodes.
    delete findNode(ns1(100)); // f01, on its way out
    runPaging(view);
    QCOMPARE(centre->backQueue().ids,
             (QList<UaNodeId>{ns1(100), ns1(101), ns1(102), ns1(103), ns1(104), ns1(105), ns1(106), ns1(107)}));
    // The queue keeps ids and reference lists side by side. The entry for the deleted node keeps
    // its place, which keeps the other entries lined up, but has no references left.
    QVERIFY(centre->backQueue().references.first().isEmpty());
    QCOMPARE(nodeLabels(view), (QStringList{"C", "f09", "f10"}));
}

void TestModelViewAnimation::twoLooseItems(ModelView& view, GraphicsNode*& a, GraphicsNode*& b)
{
    RoDidiNode* first = object(1, QStringLiteral("A"));
    link(first, object(2, QStringLiteral("B")), StandardIds::organizes());
    view.jumpToNode(first);
    a = view.graphicsNode(ns1(1));
    b = view.graphicsNode(ns1(2));
    // With the spring between them gone, a test can put the items anywhere and see repulsion and
    // the hold at the origin by themselves.
    GraphicsReference* reference = a->references().first();
    QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    view.scene()->sendEvent(reference, &remove);
    QVERIFY(a->references().isEmpty());
    QVERIFY(b->references().isEmpty());
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 0);
    // The Delete key takes the reference off the scene only.
    QVERIFY(findNode(ns1(1))->references().size() == 1); // the model keeps it
}

void TestModelViewAnimation::roundsPerTick_data()
{
    QTest::addColumn<int>("gap");
    // The expected rounds belong to tick 30. The count does not simply fall as the gap grows: 26
    // to 49 ms give 9, 60 and 75 ms give the full 12 again, and from 76 ms on it drops sharply.
    QTest::addColumn<int>("rounds");
    QTest::newRow("on time") << 25 << 12;
    QTest::newRow("26 ms") << 26 << 9;
    QTest::newRow("40 ms") << 40 << 9;
    QTest::newRow("49 ms") << 49 << 9;
    QTest::newRow("60 ms") << 60 << 12;
    QTest::newRow("75 ms") << 75 << 12;
    QTest::newRow("76 ms") << 76 << 5;
    QTest::newRow("100 ms") << 100 << 4;
}

void TestModelViewAnimation::roundsPerTick()
{
    QFETCH(int, gap);
    QFETCH(int, rounds);
    ModelView view;
    qint64 now = 1000;
    // The clock goes in before the items are shown, since showing them starts the layout. The
    // lambda holds a reference, so each change of now is seen at the next tick.
    view.setClock([&now] { return now; });
    GraphicsNode* a;
    GraphicsNode* b;
    twoLooseItems(view, a, b);
    QVERIFY(view.forceTimer());

    QList<int> early;
    for (int i = 1; i <= 29; ++i) {
        tick(view, view.forceTimer());
        QVERIFY2(view.forceTimer(), "the layout came to rest too early");
        early.append(view.forceRounds());
        now += 25;
    }
    // The rounds rise with the tick number. These counts fit 2 + tick / 3 in whole numbers: tick 2
    // gives 2, tick 3 gives 3, tick 8 gives 4 and tick 30 gives 12, the count of an on-time tick.
    QCOMPARE(early.mid(0, 8), (QList<int>{2, 2, 3, 3, 3, 4, 4, 4}));
    // The loop has already added 25 ms after tick 29, so only the rest is added: a gap of 40 needs
    // 15 more.
    now += gap - 25;
    tick(view, view.forceTimer());
    QCOMPARE(view.forceTicks(), 30);
    QCOMPARE(view.forceRounds(), rounds);
    // A was at the origin from the start and is held there through all thirty ticks, while B is
    // pushed away.
    QCOMPARE(a->pos(), QPointF(0, 0));
}

void TestModelViewAnimation::onlyTheFirstItemNearTheOriginIsHeld()
{
    ModelView view;
    GraphicsNode* a;
    GraphicsNode* b;
    twoLooseItems(view, a, b);
    // Both items are near enough to the origin to be held, and about 4.2 apart, which is outside
    // the range of the push along x for items closer than three.
    a->setPos(1, 1);
    b->setPos(4, -2);
    // A round starts with this flag cleared. The first item held sets it, so the order of the two
    // calls below decides which item stays.
    view.setPinnedThisRound(false);
    a->calculateForces(true);
    b->calculateForces(true);
    QCOMPARE(a->newPos(), a->pos());
    QVERIFY(!near(b->newPos(), b->pos(), 1));
    QVERIFY(view.pinnedThisRound());
}

void TestModelViewAnimation::itemsCloserThanThreeArePushedAlongX()
{
    ModelView view;
    GraphicsNode* a;
    GraphicsNode* b;
    twoLooseItems(view, a, b);
    // Far from the origin, so that neither item is held, and sqrt(1 + 4), about 2.24, apart.
    a->setPos(300, 200);
    b->setPos(301, 198);
    view.setPinnedThisRound(false);
    a->calculateForces(true);
    b->calculateForces(true);
    // Both go 3 to the right and keep their distance in this round. B still sees A at its old
    // place, as pos() has not changed yet.
    QCOMPARE(a->newPos(), QPointF(303, 200));
    QCOMPARE(b->newPos(), QPointF(304, 198));
}

void TestModelViewAnimation::zeroLengthSpringAddsNothing()
{
    RoDidiNode* first = object(1, QStringLiteral("A"));
    link(first, object(2, QStringLiteral("B")), StandardIds::organizes());
    ModelView view;
    view.jumpToNode(first);
    GraphicsNode* a = view.graphicsNode(ns1(1));
    GraphicsNode* b = view.graphicsNode(ns1(2));
    // At distance 0 the spring has no direction, and dividing by its length would put NaN into the
    // position.
    a->setPos(400, 400);
    b->setPos(400, 400);
    view.setPinnedThisRound(false);
    // With false the push between close items is left out as well: the two lie on one spot and B
    // still stays where it is.
    b->calculateForces(false);
    QCOMPARE(b->newPos(), QPointF(400, 400));
    // At the rest length the spring is slack as well.
    b->setPos(400, 650);
    // The distance is now 650 - 400 = 250, the rest length for this reference.
    b->calculateForces(false);
    QCOMPARE(b->newPos(), QPointF(400, 650));
}

void TestModelViewAnimation::draggedItemStaysAndCarriesItsComponents()
{
    // X and Y are components of each other; G hangs on X alone.
    RoDidiNode* x = object(1, QStringLiteral("X"));
    RoDidiNode* y = object(2, QStringLiteral("Y"));
    // The two references form a loop, so a search for components that did not remember where it
    // had been would go from X to Y and back without end.
    link(x, y, StandardIds::hasComponent());
    link(y, x, StandardIds::hasComponent());
    link(x, object(3, QStringLiteral("G")), StandardIds::organizes());

    ModelView view;
    // The mouse positions are worked out with mapFromScene(), so the view needs its size before
    // the first of them.
    view.resize(800, 600);
    view.show();
    view.jumpToNode(x);
    runForce(view);
    GraphicsNode* itemX = view.graphicsNode(ns1(1));
    GraphicsNode* itemY = view.graphicsNode(ns1(2));
    GraphicsNode* itemG = view.graphicsNode(ns1(3));
    itemG->setPos(200, 150);
    const QPoint from = view.mapFromScene(itemG->pos());
    const QPoint to = from + QPoint(40, 30);
    auto send = [&view](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        // Qt expects a move event to name no button of its own and to list the held ones in
        // buttons. On release the list no longer holds the left button.
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    QCOMPARE(view.scene()->mouseGrabberItem(), itemG);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QVERIFY(itemG->movedByUser());
    const QPointF dropped = itemG->pos();
    // Only a real move is asked for, not (40, 30), because the drag is given in viewport pixels
    // and the view may be scaled.
    QVERIFY(!near(dropped, QPointF(200, 150), 1));
    // The layout runs to its end again, and an item moved by the user keeps its place although the
    // spring to X still pulls on it.
    runForce(view);
    QCOMPARE(itemG->pos(), dropped);

    // Dragging X: Y, joined to it in a HasComponent loop, keeps its offset.
    itemY->setPos(itemX->pos() + QPointF(0, 120));
    const QPoint grab = view.mapFromScene(itemX->pos());
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    QCOMPARE(view.scene()->mouseGrabberItem(), itemX);
    // The offsets are taken in the first tick of the drag.
    tick(view, view.forceTimer());
    send(QEvent::MouseMove, grab + QPoint(-50, 20), Qt::LeftButton);
    QVERIFY(view.forceTimer());
    tick(view, view.forceTimer());
    // X began at the origin, where the layout holds an item. A drag takes precedence over that.
    QVERIFY(!near(itemX->pos(), QPointF(0, 0), 10));
    QVERIFY(near(itemY->pos() - itemX->pos(), QPointF(0, 120), 1e-6));
    QVERIFY(!itemY->dragOffset().isNull());
    send(QEvent::MouseButtonRelease, grab + QPoint(-50, 20), Qt::NoButton);
    // Marking the round as pinned keeps Y from being held at the origin, so it is calculated like
    // any loose item. That first calculation after the release clears its offset.
    view.setPinnedThisRound(true);
    itemY->calculateForces(true);
    QVERIFY(itemY->dragOffset().isNull());
}

void TestModelViewAnimation::layoutComesToRest()
{
    ModelView view;
    view.jumpToNode(star(5, 2));
    QVERIFY(view.forceTimer());
    const int ticks = runForce(view);
    // The layout has to stop by itself. The upper bound catches one that keeps swinging.
    QVERIFY(ticks > 0 && ticks < 2000);
    QCOMPARE(view.forceTimer(), 0);
    // The tick count goes back to 0 at rest, so a later run starts with few rounds per tick again.
    QCOMPARE(view.forceTicks(), 0);
    QVERIFY(!view.layoutRunning());
    QVERIFY(near(view.graphicsNode(ns1(1))->pos(), QPointF(0, 0)));
}

// The test class is declared in a .cpp file, so the moc output has to be included below for its
// Q_OBJECT code to be compiled.
QUORVELLE_TEST_MAIN(TestModelViewAnimation)
#include "tst_modelviewanimation.moc"
