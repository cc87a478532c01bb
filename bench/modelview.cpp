// The graphical view on the hubs of the base model: jumpToNode and "All
// References To" (both directions' items of a browse to the node, inverse
// only) against a plain walk over the same node's references that reads each
// far end and looks it up, in the same run. Then "All References To" on
// synthetic hubs of 1 000 and 10 000 inverse references, and one force tick
// over 100, 500 and 2 000 node items. Times are the best of several runs and
// include the scene's polish of the new items in the next turn of the event
// loop.

#include "benchmain.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "views/graphicsnode.h"
#include "views/modelview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimerEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The compiler names the source relative to the build folder, one above
// this program's own.
QString sourceRoot()
{
    QFileInfo source(QStringLiteral(__FILE__));
    if (source.isRelative())
        source.setFile(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")), QStringLiteral(__FILE__));
    return source.absoluteDir().absoluteFilePath(QStringLiteral(".."));
}

// The best of several runs of the work, each after an untimed set-up.
double bestMilliseconds(int runs, const std::function<void()>& work,
                        const std::function<void()>& setUp = std::function<void()>())
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        if (setUp)
            setUp();
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

void tick(ModelView& view, int id)
{
    QTimerEvent event(id);
    QCoreApplication::sendEvent(&view, &event);
}

void runBrowse(ModelView& view)
{
    while (view.browseTimer())
        tick(view, view.browseTimer());
}

// Reads every far end and looks it up, as any view of the neighbours must.
int plainWalk(RoDidiNode* node)
{
    int found = 0;
    for (const QPointer<UaReference>& entry : node->references()) {
        UaReference* reference = entry.data();
        if (!reference)
            continue;
        const UaNodeId far = reference->source().data() == node ? reference->targetId() : reference->sourceId();
        found += findNode(far) ? 1 : 0;
    }
    return found;
}

// The scene polishes new items in the next turn of the event loop; a
// program that never returns to it would make every later removal search
// the growing list of items still to polish. The view's own timers stay
// out of it.
void settle()
{
    QCoreApplication::sendPostedEvents();
}

// The command on the node on show, as the user gives it: the view shows
// the node alone first (untimed), then browses to it asking for its inverse
// references only.
std::function<void()> showAlone(ModelView& view, RoDidiNode* node)
{
    return [&view, node] {
        view.jumpToNode(node);
        settle();
    };
}

void allReferencesTo(ModelView& view, RoDidiNode* node)
{
    view.showNode(node, true, false);
    runBrowse(view);
    settle();
}

RoDidiNode* syntheticHub(quint16 ns, quint32 first, int inverse)
{
    RoDidiNode* hub = createNode(RoDidiNode::ObjectType, UaNodeId(first, ns));
    hub->setDisplayName(UaLocalizedText(QStringLiteral("Hub%1").arg(inverse), QString()));
    for (int i = 1; i <= inverse; ++i) {
        RoDidiNode* source = createNode(RoDidiNode::Object, UaNodeId(first + quint32(i), ns));
        source->setDisplayName(UaLocalizedText(QStringLiteral("S%1").arg(i), QString()));
        auto* reference = new UaReference(source, hub, StandardIds::hasTypeDefinition());
        source->addReference(reference);
        hub->addReference(reference);
    }
    return hub;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installLayers();

    const QString base = QDir(sourceRoot()).absoluteFilePath(QStringLiteral("models/Opc.Ua.NodeSet2.xml"));
    std::unique_ptr<AbstractImporter> importer(createImporter(base));
    if (!importer || !importer->import(base)) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(base));
        return 1;
    }

    ModelView view;
    view.resize(800, 600);
    std::printf("hub           references  walk ms  jump ms  jump/walk  allTo ms  allTo/walk  items\n");
    for (quint32 id : {78u, 68u, 63u, 76u, 58u}) {
        RoDidiNode* hub = findNode(UaNodeId(id, 0));
        if (!hub)
            continue;
        volatile int sink = 0;
        const double walk = bestMilliseconds(20, [&] { sink = sink + plainWalk(hub); });
        const double jump = bestMilliseconds(20, [&] {
            view.jumpToNode(hub);
            settle();
        });
        const double all = bestMilliseconds(5, [&] { allReferencesTo(view, hub); }, showAlone(view, hub));
        std::printf("%-13s %10lld %8.3f %8.3f %10.1f %9.2f %11.1f %6lld\n",
                    qPrintable(hub->displayName().text()), qint64(hub->references().size()), walk, jump,
                    jump / walk, all, all / walk, qint64(view.nodeItems().size()));
    }

    const int ns = addNamespace(QStringLiteral("urn:bench:modelview"));
    RoDidiNode* small = syntheticHub(quint16(ns), 1, 1000);
    RoDidiNode* large = syntheticHub(quint16(ns), 100000, 10000);
    const double smallTime = bestMilliseconds(5, [&] { allReferencesTo(view, small); }, showAlone(view, small));
    const qint64 smallItems = view.nodeItems().size();
    const double largeTime = bestMilliseconds(5, [&] { allReferencesTo(view, large); }, showAlone(view, large));
    const qint64 largeItems = view.nodeItems().size();
    std::printf("\nAll References To on synthetic hubs\n");
    std::printf("inverse references  items  ms\n");
    std::printf("%18d %6lld %7.2f\n", 1000, smallItems, smallTime);
    std::printf("%18d %6lld %7.2f\n", 10000, largeItems, largeTime);
    std::printf("growth for 10x the references: %.1fx\n", largeTime / smallTime);

    std::printf("\nOne force tick (first tick of a run: 2 rounds)\n");
    std::printf("node items  ms\n");
    RoDidiNode* forceHub = syntheticHub(quint16(ns), 200000, 2000);
    for (int items : {100, 500, 2000}) {
        // A hub with that many inverse references, all shown.
        RoDidiNode* hub = items == 2000 ? forceHub : syntheticHub(quint16(ns), 300000 + quint32(items) * 10, items - 1);
        double best = -1;
        for (int run = 0; run < 3; ++run) {
            showAlone(view, hub)();
            allReferencesTo(view, hub);
            if (!view.forceTimer())
                break;
            QElapsedTimer timer;
            timer.start();
            tick(view, view.forceTimer());
            const double ms = timer.nsecsElapsed() / 1e6;
            best = best < 0 || ms < best ? ms : best;
        }
        std::printf("%10lld %7.2f\n", qint64(view.nodeItems().size()), best);
    }
    return 0;
}
