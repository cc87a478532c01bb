// Saves and loads a model of 100 000 nodes as a binary model file and prints
// the time and throughput of each direction; then does the same with the base
// model (imported from NodeSet2 first) and compares, in the same run, loading
// it from *.ua with importing it from NodeSet2 XML through the import entry
// (validation included). The goal: the *.ua load takes at most a fifth.

#include "benchmain.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "core/model/checkedreferences.h"
#include "core/model/modelinformation.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "formats/binary/importentry.h"
#include "formats/binary/referencecompleteness.h"
#include "formats/nodeset/messagehandler.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlschemas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

const int NodeCount = 100000;

void buildBase()
{
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    const struct {
        quint32 id;
        const char* name;
        int nodeClass;
    } nodes[] = {{31, "References", RoDidiNode::ReferenceType},
                 {32, "NonHierarchicalReferences", RoDidiNode::ReferenceType},
                 {33, "HierarchicalReferences", RoDidiNode::ReferenceType},
                 {34, "HasChild", RoDidiNode::ReferenceType},
                 {35, "Organizes", RoDidiNode::ReferenceType},
                 {40, "HasTypeDefinition", RoDidiNode::ReferenceType},
                 {44, "Aggregates", RoDidiNode::ReferenceType},
                 {45, "HasSubtype", RoDidiNode::ReferenceType},
                 {47, "HasComponent", RoDidiNode::ReferenceType},
                 {58, "BaseObjectType", RoDidiNode::ObjectType},
                 {61, "FolderType", RoDidiNode::ObjectType},
                 {63, "BaseDataVariableType", RoDidiNode::VariableType},
                 {85, "Objects", RoDidiNode::Object},
                 {11, "Double", RoDidiNode::DataType}};
    for (const auto& n : nodes)
        makeBenchNode(n.nodeClass, UaNodeId(n.id, 0), QString::fromLatin1(n.name));
}

void unload(quint16 ns)
{
    QList<QPointer<RoDidiNode>> nodes;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(0u, ns)); it != registry.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            break;
        nodes.append(it.value());
    }
    for (const QPointer<RoDidiNode>& node : std::as_const(nodes))
        delete node.data();
}

void benchGeneratedModel(const QString& path)
{
    buildBase();
    QElapsedTimer timer;
    timer.start();
    const quint16 ns = buildFolderedModel(QStringLiteral("urn:bench:model"), NodeCount);
    std::printf("built %d nodes in %lld ms\n", NodeCount, static_cast<long long>(timer.elapsed()));

    timer.restart();
    BinaryExporter exporter;
    if (!exporter.exportModel(path, QStringLiteral("urn:bench:model"))) {
        std::printf("save failed\n");
        return;
    }
    const qint64 saveMs = qMax<qint64>(1, timer.elapsed());
    const double megabytes = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("save: %lld ms, %.2f MB, %.2f MB/s\n", static_cast<long long>(saveMs), megabytes,
                megabytes * 1000.0 / double(saveMs));

    unload(ns);
    timer.restart();
    BinaryImporter importer;
    const bool loaded = importer.import(path);
    removeIncompleteReferences(ns);
    const qint64 loadMs = qMax<qint64>(1, timer.elapsed());
    std::printf("load: %s, %lld ms, %.2f MB/s, %lld nodes in the registry\n", loaded ? "ok" : "FAILED",
                static_cast<long long>(loadMs), megabytes * 1000.0 / double(loadMs),
                static_cast<long long>(nodeRegistry().size()));
}

struct Timing
{
    QList<double> wall;
};

// The whole import entry: pick the reader, read, check, post-process.
void timeImport(const QString& file, bool* ok, Timing& timing)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<AbstractImporter> importer(createImporter(file));
    *ok = importer && importer->import(file);
    // Both kinds of load end with the clean-up that the loaders run.
    removeIncompleteReferences(quint16(qMax(0, namespaceIndex(importer ? importer->namespaceUri() : QString()))));
    timing.wall.append(double(timer.nsecsElapsed()) / 1e6);
}

double best(const QList<double>& values)
{
    return *std::min_element(values.cbegin(), values.cend());
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void benchBaseModel(const QString& directory)
{
    const QString base = QStringLiteral(QUORVELLE_SOURCE_DIR "/models/Opc.Ua.NodeSet2.xml");
    const QString uri = QStringLiteral("http://opcfoundation.org/UA/");
    const QString path = QDir(directory).filePath(QStringLiteral("Opc.Ua.NodeSet2.ua"));
    {
        // Compiled once per process and kept, as in the program.
        MessageHandler handler;
        compiledXmlSchema(nodeSetEntrySchema(), handler);
    }

    resetAddressSpace();
    Timing xmlRuns;
    bool xmlOk = true;
    timeImport(base, &xmlOk, xmlRuns);
    const qsizetype nodes = nodeRegistry().size();
    QElapsedTimer timer;
    timer.start();
    BinaryExporter exporter;
    if (!xmlOk || !exporter.exportModel(path, uri)) {
        std::printf("base model: import or save failed\n");
        return;
    }
    const double saveMs = double(timer.nsecsElapsed()) / 1e6;
    const double megabytes = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("base model: save %.1f ms, %.2f MB, %.2f MB/s\n", saveMs, megabytes, megabytes * 1000.0 / saveMs);

    // The two kinds of run alternate, so that a slow phase of the machine
    // falls on both alike.
    const int runs = 9;
    Timing loadRuns;
    bool loadOk = true;
    qsizetype loadedNodes = 0;
    for (int run = 0; run < runs; ++run) {
        resetAddressSpace();
        bool imported = false;
        timeImport(base, &imported, xmlRuns);
        xmlOk = xmlOk && imported;
        resetAddressSpace();
        bool loaded = false;
        timeImport(path, &loaded, loadRuns);
        loadOk = loadOk && loaded;
        loadedNodes = nodeRegistry().size();
    }
    // The best run of each kind is compared, as in the other benches: a
    // machine shared with other work slows the memory-bound *.ua load more
    // than the parse, so medians drift with the neighbours' load. The
    // medians are printed beside.
    std::printf("base model: NodeSet2 import (validated) %s, %lld nodes, best of %d: %.1f ms (median %.1f ms)\n",
                xmlOk ? "ok" : "FAILED", static_cast<long long>(nodes), int(xmlRuns.wall.size()),
                best(xmlRuns.wall), median(xmlRuns.wall));
    const double loadMs = best(loadRuns.wall);
    std::printf("base model: load %s, %lld nodes, best of %d: %.1f ms (median %.1f ms), %.2f MB/s\n",
                loadOk ? "ok" : "FAILED", static_cast<long long>(loadedNodes), runs, loadMs, median(loadRuns.wall),
                megabytes * 1000.0 / loadMs);
    const double ratio = loadMs / best(xmlRuns.wall);
    const double medianRatio = median(loadRuns.wall) / median(xmlRuns.wall);
    std::printf("base model: *.ua load / NodeSet2 import = %.3f, of the medians %.3f (goal at most 0.200: %s)\n", ratio,
                medianRatio, ratio <= 0.2 ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installLayers();
    // The repairs' lines and the debug log are not what is measured.
    setTraceOutput([](const QString&, int) {}, 1);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ua"));

    // "base" runs the base model alone (for profiling).
    if (!application.arguments().contains(QStringLiteral("base")))
        benchGeneratedModel(path);
    std::fflush(stdout);

    resetAddressSpace();
    benchBaseModel(dir.path());
    return 0;
}
