// The window's address-space commands on a user model of 10 000 and 100 000
// nodes over the base model (folders of variables, hubs organizing many
// folders, Organizes cycles and orphans that miss the Root): the search for
// unreferenced nodes against a plain walk of the registry that reads each
// reference list once, a node search for a new text, and deleting a folder
// that holds a tenth of the nodes as its children. Best of several runs, each
// from cold caches; both sizes are measured in turn several times and each
// figure keeps its best, so that a slow spell of a shared machine does not
// fall on one size only.
//
// Usage: bench_windowcommands [sweeps] (3 by default)

#include "benchmain.h"
#include "codegenerator/informationmodelaccess.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"
#include "codegenerator/windowdialogs.h"
#include "core/model/checkedreferences.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "folderedmodel.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Every run starts with cold caches, so that a small model is not timed from
// the cache while a large one comes from memory.
void evictCaches()
{
    static std::vector<char> buffer(size_t(96) << 20);
    static char sink = 0;
    for (size_t i = 0; i < buffer.size(); i += 64) {
        buffer[i] = char(buffer[i] + 1);
        sink = char(sink ^ buffer[i]);
    }
}

double bestMilliseconds(int runs, const std::function<void()>& work,
                        const std::function<void()>& setUp = std::function<void()>())
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        if (setUp)
            setUp();
        evictCaches();
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

class AcceptingDialogs : public WindowDialogs
{
public:
    bool deleteReferencedNodes(MainWindow*, bool, const QStringList&) override { return true; }
};

const quint16 UserNamespace = 1;
QPointer<RoDidiNode> g_big;

// Folders of variables below Objects, a hub folder organizing every tenth
// folder too, cycles of two folders and orphan folders outside the Root's
// reach; the "Big" folder holds a tenth of the nodes as direct children.
RoDidiNode* buildUserModel(int nodeCount, quint32& next)
{
    const quint16 ns = buildFolderedModel(QStringLiteral("urn:bench:window"), nodeCount * 8 / 10);
    RoDidiNode* objects = findNode(UaNodeId(85u, 0));
    next = quint32(nodeCount) * 2;
    RoDidiNode* hub = makeBenchNode(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("Hub"));
    addReferenceChecked(objects, hub, StandardIds::organizes());
    const QList<RoDidiNode*> folders = plainNamespaceNodes(ns);
    for (qsizetype i = 0; i < folders.size(); i += 10)
        addReferenceChecked(hub, folders.at(i), StandardIds::organizes());
    for (int i = 0; i < nodeCount / 20; ++i) {
        RoDidiNode* a = makeBenchNode(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("LoopA%1").arg(i));
        RoDidiNode* b = makeBenchNode(RoDidiNode::Object, UaNodeId(next++, ns), QStringLiteral("LoopB%1").arg(i));
        addReferenceChecked(a, b, StandardIds::organizes());
        addReferenceChecked(b, a, StandardIds::organizes());
    }
    return objects;
}

RoDidiNode* buildBigFolder(int nodeCount, quint32& next)
{
    RoDidiNode* big = makeBenchNode(RoDidiNode::Object, UaNodeId(next++, UserNamespace), QStringLiteral("Big"));
    addReferenceChecked(findNode(UaNodeId(85u, 0)), big, StandardIds::organizes());
    for (int i = 0; i < nodeCount / 10; ++i) {
        RoDidiNode* child =
            makeBenchNode(RoDidiNode::Object, UaNodeId(next++, UserNamespace), QStringLiteral("Item%1").arg(i));
        addReferenceChecked(big, child, StandardIds::organizes());
    }
    return big;
}

// The plain walk: every node of the registry, each reference list read once.
qsizetype plainWalk()
{
    qsizetype seen = 0;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        if (RoDidiNode* node = it.value().data()) {
            for (const QPointer<UaReference>& reference : node->forwardReferences()) {
                if (reference && reference->storedTarget())
                    ++seen;
            }
        }
    }
    return seen;
}

struct Figures
{
    int nodes;
    double unreferenced;
    double walk;
    double search;
    double deletion;
    qsizetype found;

    void keepBest(const Figures& other)
    {
        unreferenced = qMin(unreferenced, other.unreferenced);
        walk = qMin(walk, other.walk);
        search = qMin(search, other.search);
        deletion = qMin(deletion, other.deletion);
    }
};

Figures measure(MainWindow& window, const QString& baseModel, int nodeCount)
{
    clearInformationModel();
    clearNamespaces();
    std::unique_ptr<AbstractImporter> importer(createImporter(baseModel));
    if (!importer || !importer->import(baseModel)) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(baseModel));
        return {};
    }
    quint32 next = 0;
    // The registry holds nodeCount nodes in all, the base model's included.
    const int baseNodes = int(nodeRegistry().size());
    buildUserModel(nodeCount - baseNodes, next);

    ProjectModel project;
    project.appendBaseModel(new ProjectModelNodeModel(QStringLiteral("base"), baseModel,
                                                      QStringLiteral("http://opcfoundation.org/UA/")));
    project.appendModel(new ProjectModelNodeModel(QStringLiteral("user"), QStringLiteral("user.ua"),
                                                  QStringLiteral("urn:bench:window")));
    ProjectModel::setCurrentProject(&project);

    Figures figures{};
    figures.nodes = int(nodeRegistry().size());
    figures.found = window.findUnreferencedNodes().size();
    figures.unreferenced = bestMilliseconds(5, [&window]() { window.findUnreferencedNodes(); });
    figures.walk = bestMilliseconds(5, []() { plainWalk(); });
    int text = 0;
    figures.search = bestMilliseconds(5, [&window, &text]() { window.sltFindNode(QStringLiteral("Value%1").arg(text++)); });

    QStandardItemModel* tree = new QStandardItemModel;
    window.setInformationModel(tree);
    figures.deletion = bestMilliseconds(
        3,
        [&window]() { window.sltDeleteNode(); },
        [&next, nodeCount, &window, tree]() {
            g_big = buildBigFolder(nodeCount, next)->selfGuard();
            tree->clear();
            tree->appendRow(new QStandardItem(QStringLiteral("Big")));
            window.form()->tvInformationModel->setCurrentIndex(tree->index(0, 0));
        });
    window.setInformationModel(nullptr);
    ProjectModel::setCurrentProject(nullptr);
    ProjectModel::clearBaseModels();
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    installLayers();
    setTraceOutput([](const QString&, int) {}, 0);
    setAskHandler([](const UserQuestion& question) { return UserAnswer{defaultAnswer(question), false}; });
    setWindowDialogs(std::make_unique<AcceptingDialogs>());
    const QString baseModel = QCoreApplication::applicationDirPath() + QStringLiteral("/../models/Opc.Ua.NodeSet2.ua");

    MainWindow window;
    setAskHandler([](const UserQuestion& question) { return UserAnswer{defaultAnswer(question), false}; });
    setTraceOutput([](const QString&, int) {}, 0);
    // The tree's one row stands for the folder that is deleted.
    setIndexNodeReader([](const QModelIndex& index) -> RoDidiNode* { return index.isValid() ? g_big.data() : nullptr; });

    const int sweeps = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;
    std::printf("window commands, best of runs in each of %d sweeps (ms)\n", sweeps);
    std::printf("%10s %12s %10s %8s %10s %10s\n", "registry", "unreferenced", "plainwalk", "ratio", "search",
                "delete1/10");
    Figures small = measure(window, baseModel, 10000);
    Figures large = measure(window, baseModel, 100000);
    for (int sweep = 1; sweep < sweeps; ++sweep) {
        small.keepBest(measure(window, baseModel, 10000));
        large.keepBest(measure(window, baseModel, 100000));
    }
    for (const Figures& f : {small, large})
        std::printf("%10d %12.2f %10.2f %8.2f %10.2f %10.2f   (found %lld)\n", f.nodes, f.unreferenced, f.walk, f.unreferenced / f.walk, f.search, f.deletion,
                    static_cast<long long>(f.found));
    std::printf("growth 10x nodes: unreferenced %.1fx, search %.1fx, delete %.1fx (goal at most 12x)\n",
                large.unreferenced / small.unreferenced, large.search / small.search, large.deletion / small.deletion);
    clearInformationModel();
    return 0;
}
