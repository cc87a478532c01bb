/*
 * Drives a ModelView and the widgets around it with synthetic wheel, mouse and key events and
 * checks what they leave behind. Each test builds its own nodes on the base model that init()
 * prepares, mostly a star: a centre with a number of leaves. The local helpers send events
 * straight to a viewport, so their effect can be checked on the next line. Browsing and layout go
 * on in timers, and a test runs these out with runBrowse() or runForce() where it needs the final
 * picture. Menu commands are reached by their position in menuActions(), so reordering that list
 * breaks the tests that use it.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "treefixture.h"
#include "viewfixture.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/hierarchyarea.h"
#include "views/hierarchybutton.h"
#include "views/modelscene.h"
#include "views/modelview.h"
#include "views/smallmodelview.h"

#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

using namespace ViewFixture;

// Zoom and spring wheels, keys, panning, the overview, the node menu
// commands and the hierarchy bar.
class TestModelViewInteraction : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void ctrlWheelZooms_data();
    void ctrlWheelZooms();
    void plainWheelStretchesSprings_data();
    void plainWheelStretchesSprings();
    void f5WalksTheItemsAndWraps();
    void returnOnAReferenceBrowsesToItsType();
    void middleButtonPans();
    void overviewCentresTheView();

    void collapseKeepsTrailAndJoinedNeighbours();
    void removeNodeAndDeleteKeyTakeLeavesAlong();

    void hierarchyRow_data();
    void hierarchyRow();
    void hierarchyButtonsBrowseTheView();
    void hierarchyRowLeavesThePictureFree();
};

void TestModelViewInteraction::init()
{
    buildBase();
}

namespace {

// Turns the wheel at the middle of the viewport. A delta of 120 is one notch in Qt's units. The
// modifiers travel in the event itself, so the view can learn of Ctrl without having seen the key.
void wheel(QWidget* viewport, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, const QPoint& at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

void TestModelViewInteraction::ctrlWheelZooms_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("expected");
    // Whether the view saw Ctrl go down; without, only the wheel tells.
    QTest::addColumn<bool>("keys");
    QTest::newRow("from 1 up") << 1.0 << 120 << M_SQRT2 << true;
    // One notch is a factor of the square root of 2: from 7 the step to about 9.90 is taken, from
    // 8 the one to about 11.31 is not. At the lower end 0.12 would shrink to about 0.085 and stays
    // as well.
    QTest::newRow("from 7 up") << 7.0 << 120 << 7 * M_SQRT2 << true;
    QTest::newRow("from 8 up: refused") << 8.0 << 120 << 8.0 << true;
    QTest::newRow("from 1 down") << 1.0 << -120 << M_SQRT1_2 << true;
    QTest::newRow("from 0.12 down: refused") << 0.12 << -120 << 0.12 << true;
    QTest::newRow("from 1 up, the keys elsewhere") << 1.0 << 120 << M_SQRT2 << false;
    QTest::newRow("from 1 down, the keys elsewhere") << 1.0 << -120 << M_SQRT1_2 << false;
}

void TestModelViewInteraction::ctrlWheelZooms()
{
    QFETCH(double, scale);
    QFETCH(int, delta);
    QFETCH(double, expected);
    QFETCH(bool, keys);
    ModelView view;
    view.resize(600, 400);
    view.show();
    view.jumpToNode(star(3, 0));
    view.scale(scale, scale);
    // Read after scale() and before the wheel, so that it is the value the zoom is measured
    // against.
    const double frameScale = view.frameScale();
    QList<QPointF> places;
    for (GraphicsNode* item : view.nodeItems())
        places.append(item->pos());
    // A press without a release keeps Ctrl down during the wheel. View and scene each hold a zoom
    // mode, and both must follow the key down and up.
    if (keys) {
        QTest::keyPress(&view, Qt::Key_Control);
        QVERIFY(view.zoomMode());
        QVERIFY(view.modelScene()->zoomMode());
    }
    wheel(view.viewport(), delta, Qt::ControlModifier);
    QVERIFY2(qAbs(view.transform().m11() - expected) < 1e-9, qPrintable(QString::number(view.transform().m11())));
    // The frame scale runs against the zoom: from 1 to 1.414 it shrinks to 0.707 of its value. In
    // the refused rows scale equals expected, so it must not change.
    QVERIFY(qAbs(view.frameScale() - frameScale * scale / expected) < 1e-9);
    // Boxes and lines grow alike: the springs and the places stay.
    QCOMPARE(view.springLength(), 250.0);
    for (int i = 0; i < places.size(); ++i)
        QCOMPARE(view.nodeItems().at(i)->pos(), places.at(i));
    if (keys) {
        QTest::keyRelease(&view, Qt::Key_Control);
        QVERIFY(!view.zoomMode());
        QVERIFY(!view.modelScene()->zoomMode());
    }
}

void TestModelViewInteraction::plainWheelStretchesSprings_data()
{
    QTest::addColumn<QList<int>>("notches");
    QTest::addColumn<double>("length");
    // Lengths start at 250 and go by the square root of 2 per notch: 353.55, 500, 707.11 outwards
    // and 176.78, 125, 88.39 inwards.
    QTest::newRow("one up") << QList<int>{1} << 250 * M_SQRT2;
    QTest::newRow("to 500") << QList<int>{1, 1} << 500.0;
    // The limit is tested on the length before the step: 500 is still below 525, so a third notch
    // goes through and ends beyond it. From 707.11 further notches do nothing.
    QTest::newRow("past 525") << QList<int>{1, 1, 1} << 500 * M_SQRT2;
    QTest::newRow("no further out") << QList<int>{1, 1, 1, 1, 1} << 500 * M_SQRT2;
    // The refused fourth notch must not be remembered: one notch back from 707.11 gives 500. Had
    // it counted, the length would end at 707.11.
    QTest::newRow("back in from the top") << QList<int>{1, 1, 1, 1, -1} << 500.0;
    // The same at the lower end: 125 lies above 119, so one more step is taken, down to 88.39.
    QTest::newRow("down past 119") << QList<int>{-1, -1, -1} << 125 * M_SQRT1_2;
    QTest::newRow("no further in") << QList<int>{-1, -1, -1, -1} << 125 * M_SQRT1_2;
    QTest::newRow("out again from the bottom") << QList<int>{-1, -1, -1, -1, 1} << 125.0;
}

void TestModelViewInteraction::plainWheelStretchesSprings()
{
    QFETCH(QList<int>, notches);
    QFETCH(double, length);
    ModelView view;
    view.resize(600, 400);
    const double before = view.transform().m11();
    for (int notch : notches)
        wheel(view.viewport(), 120 * notch);
    QVERIFY2(qAbs(view.springLength() - length) < 1e-9, qPrintable(QString::number(view.springLength())));
    // Repulsion grows with the square of the length, from 200000 at 250: a length of 500 gives
    // 800000.
    QVERIFY(qAbs(view.repulsion() - 200000 * (length / 250) * (length / 250)) < 1e-6);
    QCOMPARE(view.transform().m11(), before);
    // The wheel starts the layout even though the view is still empty here.
    QVERIFY(view.forceTimer());

    // Whatever the springs, the laid-out boxes stay apart.
    view.jumpToNode(star(8, 0));
    runForce(view);
    const QList<GraphicsNode*> items = view.nodeItems();
    // Each pair is compared once. The outlines are mapped to the scene first, since each item has
    // coordinates of its own.
    for (int i = 0; i < items.size(); ++i) {
        for (int j = i + 1; j < items.size(); ++j) {
            const QRectF a = items.at(i)->mapRectToScene(items.at(i)->outline().boundingRect());
            const QRectF b = items.at(j)->mapRectToScene(items.at(j)->outline().boundingRect());
            QVERIFY2(!a.intersects(b), qPrintable(items.at(i)->labelText() + QLatin1Char('/') + items.at(j)->labelText()));
        }
    }
}

void TestModelViewInteraction::f5WalksTheItemsAndWraps()
{
    ModelView view;
    view.jumpToNode(star(2, 0));
    QList<QGraphicsItem*> order;
    // The expected order is the one items() gives, topmost first, cut down to boxes and lines;
    // other items in the scene don't count.
    for (QGraphicsItem* item : view.items()) {
        if (item->type() == GraphicsNode::Type || item->type() == GraphicsReference::Type)
            order.append(item);
    }
    // Three nodes and two references.
    QCOMPARE(order.size(), 5);
    QSignalSpy selected(&view, &ModelView::sigSelected);
    view.scene()->clearSelection();
    order.first()->setSelected(true);
    QTest::keyClick(&view, Qt::Key_F5);
    QCOMPARE(view.scene()->selectedItems(), QList<QGraphicsItem*>{order.at(1)});

    view.scene()->clearSelection();
    order.last()->setSelected(true); // a reference item: its type is reported
    QTest::keyClick(&view, Qt::Key_F5);
    QCOMPARE(view.scene()->selectedItems(), QList<QGraphicsItem*>{order.first()});
    QCOMPARE(selected.size(), 2);
    // The cast holds only while the first item is a node, which needs a box to be stacked above
    // the lines.
    QCOMPARE(selected.last().first().value<RoDidiNode*>(), static_cast<GraphicsNode*>(order.first())->node());
}

void TestModelViewInteraction::returnOnAReferenceBrowsesToItsType()
{
    ModelView view;
    RoDidiNode* centre = star(2, 0);
    view.jumpToNode(centre);
    // The star's leaves hang on HasComponent, so the first reference will do.
    GraphicsReference* reference = view.graphicsNode(centre->nodeId())->references().first();
    view.scene()->clearSelection();
    reference->setSelected(true);
    QTest::keyClick(&view, Qt::Key_Return);
    // The type enters the history at once, while the browse to it is still running; its label can
    // be checked only after runBrowse().
    QVERIFY(view.browseTimer());
    QCOMPARE(view.history().last().data(), findNode(StandardIds::hasComponent()));
    runBrowse(view);
    QCOMPARE(view.browseTrail().last()->labelText(), QStringLiteral("HasComponent"));
    // Without a selection the key goes to the base handling.
    view.scene()->clearSelection();
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.browseTimer(), 0);
}

void TestModelViewInteraction::middleButtonPans()
{
    ModelView view;
    view.resize(400, 300);
    view.show();
    view.jumpToNode(star(2, 0));
    QWidget* viewport = view.viewport();
    mouse(viewport, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(200, 150));
    QCOMPARE(view.dragMode(), QGraphicsView::ScrollHandDrag);
    // A view that isn't interactive passes no mouse events to its items, so panning neither
    // selects nor drags a box.
    QVERIFY(!view.isInteractive());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    mouse(viewport, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(220, 160));
    QCOMPARE(view.dragMode(), QGraphicsView::NoDrag);
    QVERIFY(view.isInteractive());
    // Override cursors hold for the whole application, so one left behind would stay over the
    // other widgets too.
    QVERIFY(!QApplication::overrideCursor());
    // A click selects again, and reports the node.
    QSignalSpy selected(&view, &ModelView::sigSelected);
    // Mapped after the pan, so the click meets the centre wherever the picture has moved to.
    const QPoint centre = view.mapFromScene(QPointF(0, 0));
    mouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre);
    mouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre);
    QCOMPARE(view.selectedGraphicsNode(), view.graphicsNode(ns1(1)));
    QCOMPARE(selected.size(), 1);
}

void TestModelViewInteraction::overviewCentresTheView()
{
    ModelView view;
    view.resize(400, 300);
    view.show();
    SmallModelView overview;
    // Both views show one scene. At a scale of 0.1 a pixel of the overview covers 10 scene units.
    overview.setScene(view.scene());
    overview.scale(0.1, 0.1);
    overview.setMouseTracking(true);
    overview.resize(300, 300);
    overview.show();
    auto viewCentre = [&view] { return view.mapToScene(view.viewport()->rect().center()); };

    const QPoint click(170, 120);
    const QPointF target = overview.mapToScene(click);
    mouse(overview.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, click);
    QVERIFY(!overview.buttonReleased());
    // The target is cut to whole scene units, and the view scrolls by whole pixels, hence the
    // tolerance of 1.5 below.
    const QPointF expected(int(target.x()), int(target.y()));
    QVERIFY2(near(viewCentre(), expected, 1.5), qPrintable(QStringLiteral("%1,%2").arg(viewCentre().x()).arg(viewCentre().y())));
    // The frame sits at the scene point that lies in the top left corner of the view's viewport.
    QVERIFY(near(view.visibleAreaFrame()->pos(), view.mapToScene(QPoint(0, 0)), 1e-9));

    const QPoint drag(120, 90);
    mouse(overview.viewport(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, drag);
    const QPointF dragged = overview.mapToScene(drag);
    QVERIFY(near(viewCentre(), QPointF(int(dragged.x()), int(dragged.y())), 1.5));
    mouse(overview.viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, drag);
    QVERIFY(overview.buttonReleased());
    const QPointF afterRelease = viewCentre();
    // With the left button up, neither a move nor a right click may shift the view.
    mouse(overview.viewport(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(20, 20));
    mouse(overview.viewport(), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(250, 250));
    mouse(overview.viewport(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(250, 250));
    QCOMPARE(viewCentre(), afterRelease);

    // Zooming the view out grows its frame; the overview keeps its scale.
    const double width = view.visibleAreaFrame()->rect().width();
    view.modelScene()->zoom(M_SQRT1_2, afterRelease);
    // A zoom by 0.707 shows about 1.414 times the width; 1.3 leaves some room below that.
    QVERIFY(view.visibleAreaFrame()->rect().width() > width * 1.3);
    QCOMPARE(overview.transform().m11(), 0.1);
    view.modelScene()->zoom(M_SQRT2, afterRelease);
    QVERIFY(qAbs(view.visibleAreaFrame()->rect().width() - width) < 1e-6);
}

void TestModelViewInteraction::collapseKeepsTrailAndJoinedNeighbours()
{
    // A - B - C - D, with K a leaf of B.
    RoDidiNode* a = object(1, QStringLiteral("A"));
    RoDidiNode* b = object(2, QStringLiteral("B"));
    RoDidiNode* c = object(3, QStringLiteral("C"));
    link(a, b, StandardIds::organizes());
    link(b, c, StandardIds::organizes());
    link(c, object(4, QStringLiteral("D")), StandardIds::organizes());
    link(b, object(5, QStringLiteral("K")), StandardIds::hasComponent());
    ModelView view;
    view.jumpToNode(a);
    // Browsing from A to B puts both on the trail, which is what later protects A.
    view.showNode(b, true, true);
    runBrowse(view);
    // Opening C brings in D, so that C has a neighbour besides B.
    view.buildNeighbourhood(view.graphicsNode(c->nodeId()), true, true);
    QCOMPARE(nodeLabels(view), (QStringList{"A", "B", "C", "D", "K"}));

    GraphicsNode* itemB = view.graphicsNode(b->nodeId());
    QVERIFY(itemB->expanded());
    view.scene()->clearSelection();
    itemB->setSelected(true);
    view.menuActions().at(4)->trigger(); // Collapse
    // Only K goes: A is on the trail, and C still holds D.
    QCOMPARE(nodeLabels(view), (QStringList{"A", "B", "C", "D"}));
    // The line between B and C is gone although both boxes stay. A is all that B has left, and D
    // all that C has.
    QCOMPARE(itemB->neighbours(), QList<GraphicsNode*>{view.graphicsNode(a->nodeId())});
    QCOMPARE(view.graphicsNode(c->nodeId())->neighbours(), QList<GraphicsNode*>{view.graphicsNode(ns1(4))});
    QVERIFY(!itemB->expanded());
}

void TestModelViewInteraction::removeNodeAndDeleteKeyTakeLeavesAlong()
{
    RoDidiNode* centre = star(3, 0);
    RoDidiNode* far = object(50, QStringLiteral("far"));
    // Node 100 is f01, so "far" is joined to the picture through it alone and has to go along with
    // it.
    link(findNode(ns1(100)), far, StandardIds::organizes());
    ModelView view;
    view.jumpToNode(centre);
    view.buildNeighbourhood(view.graphicsNode(ns1(100)), true, true);
    QCOMPARE(nodeLabels(view), (QStringList{"C", "f01", "f02", "f03", "far"}));

    view.scene()->clearSelection();
    view.graphicsNode(ns1(100))->setSelected(true);
    view.menuActions().at(3)->trigger(); // Remove Node: f01 and its leaf
    QCOMPARE(nodeLabels(view), (QStringList{"C", "f02", "f03"}));
    // The command takes the item out of the view; the node stays in the model.
    QVERIFY(findNode(ns1(100)));

    QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Sent to the item directly, so neither the selection nor the focus plays a part. Id 101 is
    // f02.
    view.scene()->sendEvent(view.graphicsNode(ns1(101)), &remove);
    QCOMPARE(nodeLabels(view), (QStringList{"C", "f03"}));
    // What is left is the line from C to f03; those of the removed boxes went with them.
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 1);
    // The centre leaves the trail as it goes, and takes its last leaf along.
    view.scene()->sendEvent(view.graphicsNode(ns1(1)), &remove);
    QVERIFY(view.nodeItems().isEmpty());
    QVERIFY(view.browseTrail().isEmpty());
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 0);
}

void TestModelViewInteraction::hierarchyRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("row");
    // Rows are listed from the top down and end with the node itself.
    QTest::newRow("path to the top") << "path" << QStringList{"Root", "Objects", "Folder", "Leaf"};
    QTest::newRow("first parent decides") << "two parents" << QStringList{"Root", "Objects", "Second", "Leaf"};
    QTest::newRow("a loop ends the walk") << "loop" << QStringList{"Y", "X", "Leaf"};
    QTest::newRow("no parent") << "alone" << QStringList{"Leaf"};
}

void TestModelViewInteraction::hierarchyRow()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, row);
    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* leaf = object(1, QStringLiteral("Leaf"));
    if (kind == QLatin1String("path") || kind == QLatin1String("two parents")) {
        RoDidiNode* folder = object(2, QStringLiteral("Folder"));
        link(objects, folder, StandardIds::organizes());
        if (kind == QLatin1String("two parents")) {
            RoDidiNode* second = object(3, QStringLiteral("Second"));
            link(objects, second, StandardIds::organizes());
            // Linked before the folder below, which makes Second the first parent of Leaf in the
            // "two parents" row.
            link(second, leaf, StandardIds::hasComponent());
        }
        link(folder, leaf, StandardIds::hasComponent());
        // Not a child reference: no parent.
        link(object(4, QStringLiteral("Other")), leaf, StandardIds::hasTypeDefinition());
    } else if (kind == QLatin1String("loop")) {
        RoDidiNode* x = object(2, QStringLiteral("X"));
        RoDidiNode* y = object(3, QStringLiteral("Y"));
        link(x, leaf, StandardIds::organizes());
        link(y, x, StandardIds::organizes());
        // X and Y are each other's parent. The walk goes from Leaf to X to Y, meets X again and
        // stops, which gives Y, X, Leaf.
        link(x, y, StandardIds::organizes());
    }
    QWidget parent;
    HierarchyArea area(&parent);
    area.sltBaseNode(leaf);
    QStringList texts;
    for (HierarchyButton* button : area.buttons())
        texts.append(button->text());
    QCOMPARE(texts, row);
    // A null node leaves the row as it is; only clear() empties it.
    area.sltBaseNode(nullptr);
    QCOMPARE(area.buttons().size(), row.size());
    area.clear();
    QVERIFY(area.buttons().isEmpty());
}

void TestModelViewInteraction::hierarchyButtonsBrowseTheView()
{
    RoDidiNode* folder = object(2, QStringLiteral("Folder"));
    link(findNode(ns0(85)), folder, StandardIds::organizes());
    RoDidiNode* leaf = object(1, QStringLiteral("Leaf"));
    link(folder, leaf, StandardIds::hasComponent());

    ModelView view;
    view.sltReceivedBaseNode(leaf);
    HierarchyArea* area = view.hierarchyArea();
    // Root, Objects, Folder and Leaf, so index 2 below is Folder.
    QCOMPARE(area->buttons().size(), 4);
    QSignalSpy toView(area, &HierarchyArea::sigBaseToView);
    area->buttons().at(2)->click(); // Folder
    QCOMPARE(toView.size(), 1);
    QCOMPARE(view.browseTrail().last()->labelText(), QStringLiteral("Folder"));
    // Leaf and Folder: a click in the row is recorded like any other browse.
    QCOMPARE(view.history().size(), 2);
    // The row follows the view: Root, Objects, Folder.
    QCOMPARE(area->buttons().size(), 3);
    // Deferred deletions wait for an event loop, which doesn't run here. Sending them by hand gets
    // rid of replaced buttons before the row is built again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A button whose node went does nothing.
    HierarchyButton* leafButton = nullptr;
    view.sltReceivedBaseNode(leaf);
    leafButton = area->buttons().last();
    // The button is fetched before the node goes and outlives it. The click still arrives, but the
    // spy's count must stay at 1.
    delete leaf;
    leafButton->click();
    QCOMPARE(toView.size(), 1);
    const int shown = int(view.nodeItems().size());
    view.clearHierarchy();
    QVERIFY(area->buttons().isEmpty());
    // Clearing the row must not touch the items in the view.
    QCOMPARE(int(view.nodeItems().size()), shown);
}

void TestModelViewInteraction::hierarchyRowLeavesThePictureFree()
{
    ModelView view;
    view.resize(600, 400);
    view.show();
    // The positions compared below are taken from a window that is really on screen, with its
    // layout done.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    RoDidiNode* centre = star(3, 0);
    link(findNode(ns0(85)), centre, StandardIds::organizes());
    view.sltReceivedBaseNode(centre);
    HierarchyArea* area = view.hierarchyArea();
    QVERIFY(!area->buttons().isEmpty());
    QCOMPARE(area->geometry().height(), ModelView::hierarchyHeight());
    QCOMPARE(area->geometry().top(), view.contentsRect().top());
    // The picture starts below the row...
    const QRect picture = view.viewport()->geometry();
    QVERIFY(!picture.intersects(area->geometry()));
    // Qt's bottom() is the last row of pixels inside a rectangle, so the one after it is the first
    // below the row.
    QCOMPARE(picture.top(), area->geometry().bottom() + 1);
    // ...so a node scrolled to the top of the picture shows whole.
    GraphicsNode* top = view.nodeItems().first();
    for (GraphicsNode* item : view.nodeItems()) {
        if (item->scenePos().y() < top->scenePos().y())
            top = item;
    }
    view.ensureVisible(top, 0, 0);
    // mapFromScene() gives viewport coordinates. Moving them by the viewport's own corner turns
    // them into those of the view, in which the row's geometry is given.
    const QRect shown = view.mapFromScene(top->sceneBoundingRect()).boundingRect().translated(picture.topLeft());
    QVERIFY(!shown.intersects(area->geometry()));
    // The overview's frame marks the picture, not the row.
    QCOMPARE(view.visibleAreaFrame()->rect().height(), picture.height() * view.frameScale() + 3);
}

QUORVELLE_TEST_MAIN(TestModelViewInteraction)
#include "tst_modelviewinteraction.moc"
