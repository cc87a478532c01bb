/*
 * Builds small node graphs through the tree fixture and drives a ModelView's timers by sending it
 * timer events directly, so that no test has to wait for real time. buildBase() comes first,
 * because the node builders put their nodes into namespace 1. The run functions ask the view for
 * its timer id before each tick and stop when it answers 0 or the limit is reached.
 */
#include "viewfixture.h"

#include "treefixture.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "views/graphicsnode.h"
#include "views/modelview.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QTimerEvent>

#include <algorithm>
#include <functional>

namespace ViewFixture {

void buildBase()
{
    TreeFixture::reset();
    TreeFixture::buildBase();
    TreeFixture::ensureNamespace(1);
}

RoDidiNode* node(int nodeClass, quint32 id, const QString& name)
{
    return TreeFixture::node(nodeClass, ns1(id), name);
}

RoDidiNode* object(quint32 id, const QString& name)
{
    return node(RoDidiNode::Object, id, name);
}

void link(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    TreeFixture::reference(source, target, referenceTypeId);
}

// star(2, 1) makes C, f01 with id 100, f02 with 101 and i01 with 500. Keep `forward` at 400 or
// less: the 401st target would get 99 + 401 = 500, the id of the first inverse source. The zero
// padding keeps f02 before f10 when labels are sorted as text.
RoDidiNode* star(int forward, int inverse)
{
    RoDidiNode* centre = object(1, QStringLiteral("C"));
    for (int i = 1; i <= forward; ++i)
        link(centre, object(quint32(99 + i), QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'))),
             StandardIds::hasComponent());
    for (int i = 1; i <= inverse; ++i)
        link(object(quint32(499 + i), QStringLiteral("i%1").arg(i, 2, 10, QLatin1Char('0'))), centre,
             StandardIds::organizes());
    return centre;
}

int itemCount(const QGraphicsScene* scene, int type)
{
    const QList<QGraphicsItem*> items = scene->items();
    return int(std::count_if(items.begin(), items.end(), [type](const QGraphicsItem* item) {
        return item->type() == type;
    }));
}

QStringList nodeLabels(const ModelView& view)
{
    QStringList labels;
    for (GraphicsNode* item : view.nodeItems())
        labels.append(item->labelText());
    labels.sort();
    return labels;
}

GraphicsNode* itemNamed(const ModelView& view, const QString& label)
{
    for (GraphicsNode* item : view.nodeItems()) {
        if (item->labelText() == label)
            return item;
    }
    return nullptr;
}

void tick(ModelView& view, int timerId)
{
    // A timer id of 0 stands for a timer that is not running.
    if (!timerId)
        return;
    QTimerEvent event(timerId);
    QCoreApplication::sendEvent(&view, &event);
}

namespace {

// Ticks the timer that `id` names until it answers 0.
int runTimer(ModelView& view, const std::function<int()>& id, int limit)
{
    int ticks = 0;
    // The id is read again for each tick, since a tick may stop the timer or start another. A
    // result equal to `limit` can therefore mean that the timer is still running.
    while (id() && ticks < limit) {
        tick(view, id());
        ++ticks;
    }
    return ticks;
}

} // namespace

int runBrowse(ModelView& view, int limit)
{
    return runTimer(view, [&view] { return view.browseTimer(); }, limit);
}

int runPaging(ModelView& view, int limit)
{
    // While both timers run, only the next timer is ticked; the previous timer gets its turn once
    // the next one answers 0.
    return runTimer(view, [&view] { return view.nextTimer() ? view.nextTimer() : view.previousTimer(); }, limit);
}

int runForce(ModelView& view, int limit)
{
    return runTimer(view, [&view] { return view.forceTimer(); }, limit);
}

bool near(const QPointF& a, const QPointF& b, double tolerance)
{
    // Each axis is checked by itself, so with tolerance 1 the points (0, 0) and (1, 1) are near
    // although their distance is about 1.41.
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

} // namespace ViewFixture
