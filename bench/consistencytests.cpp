// The model consistency tests and the reference rules on the base model and
// DI with a generated user model of 5 000 and 50 000 nodes shaped like real
// ones: object types six deep with declarations (nested ones included),
// instances of them with their Mandatory children filled in, folders of
// instances below the Objects folder, and structures.
//
// Prints, for each size, the time of each of tests 0 to 13 on the user
// namespace against a plain walk of the namespace that reads every reference
// list once, in the same run (test 13 examines every namespace, and so is
// set against a plain walk of every namespace); and the
// time of DialogCheck::addReference into a HasChild tree of the same size,
// once accepted (the loop walk sees the whole tree) and once refused (the
// walk meets the source at the last leaf), against a plain walk of the tree.
// Then the growth of each figure between the sizes. Goals: each test at most
// 10x the plain walk, each figure growing at most 12x between the sizes, or
// no more than the plain walk of the same model grows (the larger model
// leaving the caches). Each time is the best of a few runs, once warm (the
// model just built or walked) and once cold (the caches filled with other
// data before each run).

#include "benchmain.h"
#include "benchhelpers.h"
#include "plainwalk.h"
#include "generatedmodel.h"
#include "core/model/checkedreferences.h"
#include "core/model/consistencytests.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "dialogs/dialogcheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace StandardNodeIds;

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool coldRuns = false;

// The best of a few runs. Warm, a run repeats the work until it took a few
// milliseconds, so that short work is not measured by the clock's grain;
// cold, every piece of work starts after the caches were filled.
double bestMilliseconds(int runs, const std::function<void()>& work)
{
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        if (coldRuns)
            evictCaches();
        QElapsedTimer timer;
        timer.start();
        int repeats = 0;
        do {
            work();
            ++repeats;
        } while (!coldRuns && timer.nsecsElapsed() < 3000000);
        const double ms = double(timer.nsecsElapsed()) / 1e6 / repeats;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

// A HasChild tree of that many Objects: each has up to eight components.
struct Tree
{
    RoDidiNode* root = nullptr;
    RoDidiNode* lastLeaf = nullptr;
    RoDidiNode* outside = nullptr; // has a hierarchical parent, not in the tree
    quint16 ns = 0;
};

Tree buildTree(int nodes)
{
    Tree tree;
    tree.ns = quint16(addNamespace(QStringLiteral("urn:bench:tree:%1").arg(nodes)));
    ModelBuilder b(tree.ns);
    const UaNodeId baseObjectType = ns0(BaseObjectType);
    std::vector<RoDidiNode*> all;
    all.reserve(size_t(nodes));
    tree.root = b.add(RoDidiNode::Object, QStringLiteral("Root"), baseObjectType);
    all.push_back(tree.root);
    for (int i = 1; i < nodes; ++i) {
        RoDidiNode* node = b.add(RoDidiNode::Object, QStringLiteral("Node%1").arg(i), baseObjectType);
        addReferenceChecked(all[size_t((i - 1) / 8)], node, StandardIds::hasComponent());
        all.push_back(node);
    }
    tree.lastLeaf = all.back();
    RoDidiNode* holder = b.add(RoDidiNode::Object, QStringLiteral("Holder"), ns0(FolderType));
    addReferenceChecked(findNode(ns0(ObjectsFolder)), holder, StandardIds::organizes());
    tree.outside = b.add(RoDidiNode::Object, QStringLiteral("Outside"), baseObjectType);
    addReferenceChecked(holder, tree.outside, StandardIds::hasComponent());
    return tree;
}

void deleteNamespaceNodes(quint16 ns)
{
    const QList<QPointer<RoDidiNode>> nodes = namespaceNodes(ns);
    const BulkNodeDeletion deletion;
    for (const QPointer<RoDidiNode>& node : nodes)
        delete node.data();
}

const QList<int> tests{0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13};

struct Figures
{
    int nodes = 0;
    double walk = 0;
    double walkOfAll = 0;
    QMap<int, double> tests;
    double treeWalk = 0;
    double accepted = 0;
    double refused = 0;

    double floorOf(int test) const { return test == 13 ? walkOfAll : walk; }
};

Figures measure(int nodes)
{
    Figures figures;
    figures.nodes = nodes;
    const quint16 ns = buildGeneratedModel(QStringLiteral("urn:bench:consistency:%1").arg(nodes), nodes);
    volatile qint64 sink = 0;
    figures.walk = bestMilliseconds(7, [&] { sink = sink + plainWalk(ns); });
    std::printf("\nuser model of %d nodes (%lld nodes in the namespace)\n", nodes,
                qint64(plainNamespaceNodes(ns).size()));
    figures.walkOfAll = bestMilliseconds(7, [&] { sink = sink + plainWalkOfAll(); });
    std::printf("  plain walk of the namespace: %.2f ms; of every namespace (for test 13): %.2f ms\n",
                figures.walk, figures.walkOfAll);
    std::printf("  test  ms        x walk  findings\n");
    for (int test : tests) {
        int findings = 0;
        const double ms = bestMilliseconds(7, [&] {
            QString report;
            runConsistencyTest(ns, test, report);
            findings = int(report.count(QLatin1Char('\n')));
        });
        figures.tests.insert(test, ms);
        std::printf("  %4d  %8.2f  %6.2f  %d\n", test, ms, ms / figures.floorOf(test), findings);
    }
    deleteNamespaceNodes(ns);

    const Tree tree = buildTree(nodes);
    figures.treeWalk = bestMilliseconds(5, [&] { sink = sink + plainWalk(tree.ns); });
    figures.accepted = bestMilliseconds(5, [&] {
        DialogCheck check;
        const QString result = check.addReference(tree.outside, tree.root, StandardIds::hasComponent());
        if (!result.isEmpty())
            std::fprintf(stderr, "refused: %s\n", qPrintable(result));
        delete tree.outside->takeReference(tree.root->nodeId(), StandardIds::hasComponent(), false).data();
    });
    figures.refused = bestMilliseconds(5, [&] {
        DialogCheck check;
        const QString result = check.addReference(tree.lastLeaf, tree.root, StandardIds::hasComponent());
        if (result.isEmpty())
            std::fprintf(stderr, "a loop was accepted\n");
    });
    std::printf("  HasChild tree of %d nodes: plain walk %.2f ms, addReference accepted %.2f ms (%.2fx), "
                "refused as a loop %.2f ms (%.2fx)\n",
                nodes, figures.treeWalk, figures.accepted, figures.accepted / figures.treeWalk, figures.refused,
                figures.refused / figures.treeWalk);
    deleteNamespaceNodes(tree.ns);
    return figures;
}

// Growth and ratios of one pair of sizes; whether the goals are met.
bool report(const Figures& small, const Figures& large)
{
    std::printf("\ngrowth from %d to %d nodes (goal: at most 12x; each test at most 10x the plain walk)\n",
                small.nodes, large.nodes);
    std::printf("  plain walk %.1fx, of every namespace %.1fx\n", large.walk / small.walk,
                large.walkOfAll / small.walkOfAll);
    // A figure that grows no more than the plain walk of the same model
    // grows with the model's leaving the caches, not with its algorithm.
    bool met = true;
    for (int test : tests) {
        const double growth = large.tests.value(test) / small.tests.value(test);
        const double floorGrowth = large.floorOf(test) / small.floorOf(test);
        const double worstRatio =
            qMax(small.tests.value(test) / small.floorOf(test), large.tests.value(test) / large.floorOf(test));
        const bool testMet = (growth <= 12 || growth <= floorGrowth) && worstRatio <= 10;
        met = met && testMet;
        std::printf("  test %2d  %5.1fx  (at most %.2fx the plain walk)%s\n", test, growth, worstRatio,
                    testMet ? "" : "  missed");
    }
    const double treeGrowth = large.treeWalk / small.treeWalk;
    const double acceptedGrowth = large.accepted / small.accepted;
    const double refusedGrowth = large.refused / small.refused;
    const bool checkMet = qMax(acceptedGrowth, refusedGrowth) <= qMax(12.0, treeGrowth);
    met = met && checkMet;
    std::printf("  addReference accepted %.1fx, refused %.1fx; tree walk %.1fx%s\n", acceptedGrowth, refusedGrowth,
                treeGrowth, checkMet ? "" : "  missed");
    std::printf("  goals met: %s\n", met ? "yes" : "no");
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installLayers();
    qInstallMessageHandler(dropDebugMessages);
    // The tests' findings are the report; loop lines would be errors.
    int errorLines = 0;
    setTraceOutput([&errorLines](const QString&, int level) { errorLines += level == 0 ? 1 : 0; }, 1);
    if (!importSourceFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))
        || !importSourceFile(QStringLiteral("tests/data/nodesets/DI/Opc.Ua.Di.NodeSet2.xml")))
        return 1;
    errorLines = 0;

    bool met = true;
    for (bool cold : {false, true}) {
        coldRuns = cold;
        std::printf("\n=== %s\n", cold ? "cold: the caches are filled with other data before each run"
                                       : "warm: the model was just built or walked");
        // One after the other: the larger model is built after the smaller
        // one is gone.
        const Figures small = measure(5000);
        const Figures large = measure(50000);
        if (!report(small, large))
            met = false;
    }
    std::printf("\ngoals met in both: %s; error lines during the runs: %d\n", met ? "yes" : "no", errorLines);
    return 0;
}

