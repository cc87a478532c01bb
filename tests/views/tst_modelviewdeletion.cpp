/*
 * Crosses view states with model changes, one data row for each pair. A row drives a ModelView
 * into its state by ticking the view's timers by hand, so the change lands at a known step of the
 * animation. After that all rows take the same path: run the timers out, paint, read tool tips and
 * references, walk the history, press F5 and Delete. Checks on the way into a state make sure it
 * was reached before anything is deleted.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "project/projectupdate.h"
#include "treefixture.h"
#include "viewfixture.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/modelview.h"

#include "testmain.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

using namespace ViewFixture;

// The view reads a live address space: in every state of its animation the
// model may lose the centre, a neighbour, a reference, its own reference
// type or the whole model, or the view may be emptied. Nothing gone is ever
// read again (the sanitizer build watches), and gone nodes read "Node not in
// model".
class TestModelViewDeletion : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void deletionInEveryState_data();
    void deletionInEveryState();
};

namespace {

const quint16 Model = 2;

UaNodeId id2(quint32 id)
{
    return UaNodeId(id, Model);
}

RoDidiNode* node2(int nodeClass, quint32 id, const QString& name)
{
    return TreeFixture::node(nodeClass, id2(id), name);
}

// A - B - C in a row and L a leaf of A; C has ten neighbours N01..N10 along
// the model's own reference type behind its two inverse ones, so that it pages.
void buildModel()
{
    TreeFixture::ensureNamespace(Model);
    RoDidiNode* type = node2(RoDidiNode::ReferenceType, 500, QStringLiteral("FeedsInto"));
    TreeFixture::subtype(StandardIds::organizes(), type);
    RoDidiNode* a = node2(RoDidiNode::Object, 1, QStringLiteral("A"));
    RoDidiNode* b = node2(RoDidiNode::Object, 2, QStringLiteral("B"));
    RoDidiNode* c = node2(RoDidiNode::Object, 3, QStringLiteral("C"));
    link(a, b, StandardIds::organizes());
    link(b, c, StandardIds::organizes());
    link(a, node2(RoDidiNode::Object, 4, QStringLiteral("L")), StandardIds::hasComponent());
    // Ids run from 101 to 110 and names are padded to two digits: i = 1 gives id 101 and N01, i =
    // 10 gives id 110 and N10.
    for (quint32 i = 1; i <= 10; ++i)
        link(c, node2(RoDidiNode::Variable, 100 + i, QStringLiteral("N%1").arg(i, 2, 10, QChar('0'))), type->nodeId());
    // A neighbour in the base model stays when the model goes.
    link(findNode(ns0(85)), c, StandardIds::organizes());
}

// sendEvent delivers at once, so the caller can check the view right after the call. A move names
// no button of its own and tells what is held through buttons alone; press and release name the
// left button.
void mouse(QWidget* target, QEvent::Type type, Qt::MouseButtons buttons, const QPoint& at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Every timer of the view until all rest, within a bound.
void runAll(ModelView& view)
{
    // One timer is ticked per pass, the force timer only when no browse or paging timer runs. The
    // ids are read anew each time, as a tick may end one timer and start another. Reaching 400
    // passes just returns; the test's closing checks then show a browse or next timer that still
    // runs.
    for (int i = 0; i < 400; ++i) {
        const int id = view.browseTimer() ? view.browseTimer()
                       : view.nextTimer() ? view.nextTimer()
                       : view.previousTimer() ? view.previousTimer()
                                               : view.forceTimer();
        if (!id)
            return;
        tick(view, id);
    }
}

} // namespace

void TestModelViewDeletion::init()
{
    // Qt Test calls init() before each data row, so a row never meets the deletions of the one
    // before. The base comes first because buildModel() links to its node 85.
    buildBase();
    buildModel();
}

void TestModelViewDeletion::deletionInEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("change");
    const QStringList states{"idle", "sliding", "fading", "paging", "force run", "drag"};
    const QStringList changes{"centre", "neighbour", "reference", "reference type", "model", "clear"};
    for (const QString& state : states) {
        for (const QString& change : changes)
            QTest::newRow(qPrintable(state + QStringLiteral(": ") + change)) << state << change;
    }
}

void TestModelViewDeletion::deletionInEveryState()
{
    QFETCH(QString, state);
    QFETCH(QString, change);

    ModelView view;
    view.resize(700, 500);
    view.show();
    RoDidiNode* c = findNode(id2(3));
    if (state == QLatin1String("fading") || state == QLatin1String("sliding")) {
        view.jumpToNode(findNode(id2(1)));
        // B is browsed to the end first, so that the move to C is the one left unfinished.
        view.showNode(findNode(id2(2)), true, true);
        runBrowse(view);
        view.showNode(c, true, true);
        for (int i = 0; i < (state == QLatin1String("fading") ? 15 : 5); ++i)
            tick(view, view.browseTimer());
        // Five ticks must still be sliding and fifteen already fading. Should the animation's
        // length change, this fails instead of letting a row test the wrong state.
        QCOMPARE(view.fadeIndex() > 0, state == QLatin1String("fading"));
        QVERIFY(view.browseTimer());
    } else {
        view.jumpToNode(c);
        if (state == QLatin1String("idle"))
            runForce(view);
    }
    if (state == QLatin1String("paging")) {
        view.showNextReferences(view.graphicsNode(c->nodeId()));
        for (int i = 0; i < 5; ++i)
            tick(view, view.nextTimer());
        QVERIFY(view.nextTimer());
    }
    if (state == QLatin1String("force run")) {
        tick(view, view.forceTimer());
        tick(view, view.forceTimer());
        QVERIFY(view.forceTimer());
    }
    const bool drag = state == QLatin1String("drag");
    QPoint held;
    if (drag) {
        GraphicsNode* neighbour = view.graphicsNode(id2(2));
        QVERIFY(neighbour);
        held = view.mapFromScene(neighbour->pos());
        mouse(view.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, held);
        // The press must have landed on B's box, or the moves below would drag nothing.
        QCOMPARE(view.scene()->mouseGrabberItem(), neighbour);
        held += QPoint(15, 10);
        mouse(view.viewport(), QEvent::MouseMove, Qt::LeftButton, held);
    }

    if (change == QLatin1String("centre")) {
        delete c;
    } else if (change == QLatin1String("neighbour")) {
        delete findNode(id2(2));
    } else if (change == QLatin1String("reference")) {
        QPointer<UaReference> reference = c->findReference(id2(2), StandardIds::organizes(), true);
        // Deleting a null pointer would pass silently and leave the row without a change.
        QVERIFY(reference);
        delete reference.data();
    } else if (change == QLatin1String("reference type")) {
        delete findNode(id2(500));
    } else if (change == QLatin1String("model")) {
        ProjectUpdate::instance()->removeModel(Model);
        QVERIFY(!findNode(id2(3)));
        // Items that outlive the removed model must still have a node, as the base model's
        // neighbour does. After a single deletion an item may stay without one, which the checks
        // further down allow for.
        for (GraphicsNode* item : view.nodeItems())
            QVERIFY(item->node());
    } else {
        view.clear();
        QVERIFY(view.nodeItems().isEmpty());
        QCOMPARE(view.browseTarget(), nullptr);
        QCOMPARE(view.browseTimer(), 0);
        QCOMPARE(view.nextTimer(), 0);
        QCOMPARE(view.fadeIndex(), -1);
    }

    // The button stays held across the change, so this move and release reach a view whose dragged
    // node may be gone or, after "clear", that has no items.
    if (drag) {
        mouse(view.viewport(), QEvent::MouseMove, Qt::LeftButton, held + QPoint(5, 5));
        tick(view, view.forceTimer());
        mouse(view.viewport(), QEvent::MouseButtonRelease, Qt::NoButton, held + QPoint(5, 5));
    }
    runAll(view);

    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view.scene()->render(&painter);
    }
    view.viewport()->grab();
    for (GraphicsNode* item : view.nodeItems()) {
        item->updateToolTip();
        QVERIFY(!item->node() || !item->toolTip().isEmpty());
        if (!item->node())
            QCOMPARE(item->labelText(), QStringLiteral("Node not in model"));
        for (GraphicsReference* reference : item->references()) {
            // The results don't matter; the calls only have to get through when an end or the type
            // was deleted.
            reference->head();
            reference->referenceTypeId();
        }
    }
    view.sltBack();
    view.sltForward();
    runAll(view);
    // After "clear" there may be nothing to select, so first() is guarded here and in the Delete
    // step below.
    if (!view.nodeItems().isEmpty()) {
        view.scene()->clearSelection();
        view.nodeItems().first()->setSelected(true);
    }
    QTest::keyClick(&view, Qt::Key_F5);
    const QList<QGraphicsItem*> selected = view.scene()->selectedItems();
    if (!selected.isEmpty()) {
        QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        view.scene()->sendEvent(selected.first(), &remove);
    }
    runAll(view);
    for (GraphicsNode* item : view.nodeItems()) {
        if (!item->node())
            QCOMPARE(item->labelText(), QStringLiteral("Node not in model"));
    }
    QCOMPARE(view.browseTimer(), 0);
    QCOMPARE(view.nextTimer(), 0);
}

QUORVELLE_TEST_MAIN(TestModelViewDeletion)
#include "tst_modelviewdeletion.moc"
