// Documentation files whose \node paths have many steps: milliseconds to
// import one block with a path of 5 000 to 40 000 dotted steps below a type
// of a small model, the best of several runs, against the time to split the
// same path once (the floor: every resolution reads the path). The growth
// between sizes should follow the floor's: about 2x per doubled length.
//
// Usage: bench_documentationimport [runs] (3 by default)

#include "addressspacereset.h"
#include "benchmain.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "documentation/io/documentationimporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <limits>

namespace {

double bestMilliseconds(int runs, const std::function<void()>& work)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = qMin(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// A type "Pump" with one model child "Speed", in a namespace of its own.
quint16 buildModel()
{
    resetAddressSpace();
    const quint16 ns = quint16(addNamespace(QStringLiteral("urn:bench:documentation")));
    RoDidiNode* type = createNode(RoDidiNode::ObjectType, UaNodeId(1u, ns));
    type->setBrowseName(UaQualifiedName(QStringLiteral("Pump"), ns));
    type->setDisplayName(UaLocalizedText(QStringLiteral("Pump"), QString()));
    RoDidiNode* speed = createNode(RoDidiNode::Variable, UaNodeId(2u, ns));
    speed->setBrowseName(UaQualifiedName(QStringLiteral("Speed"), ns));
    speed->setDisplayName(UaLocalizedText(QStringLiteral("Speed"), QString()));
    speed->setModelParent(type);
    return ns;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installLayers();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    setTraceOutput([](const QString&, int) {}, 1);
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;

    const quint16 ns = buildModel();
    QTemporaryDir dir;
    std::printf("Documentation import of one block with a \\node path of many steps (best of %d)\n", runs);
    for (int steps : {5000, 10000, 20000, 40000}) {
        // Steps that name nothing: every front of the path is tried.
        const QString path = QStringLiteral("Pump") + QStringLiteral(".x").repeated(steps - 1);
        const QString file = dir.filePath(QStringLiteral("doc-%1.txt").arg(steps));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(QStringLiteral("/** \\node p:%1\n * Deep. */\n").arg(path).toUtf8());
        out.close();
        const double import = bestMilliseconds(runs, [&] {
            NodeDocumentation::Importer importer;
            if (!importer.importFile(file, {{QStringLiteral("p"), ns}}))
                std::fprintf(stderr, "import of %s failed\n", qPrintable(file));
        });
        qsizetype parts = 0;
        const double split = bestMilliseconds(runs, [&] { parts += path.split(QLatin1Char('.')).size(); });
        std::printf("%6d steps  import %9.2f ms  split %7.3f ms  ratio %7.1f\n", steps, import, split,
                    split > 0 ? import / split : 0.0);
    }
    return 0;
}
