// Converts NodeSet2 models to binary model files: imports the files given
// (in dependency order, validated), writes each model as <name>.ua into the
// output folder, then loads the written files into an empty address space
// and prints the nodes of each model both ways.
//
// Usage: bench_convertmodels <output folder> <NodeSet2 file>...

#include "benchmain.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/importentry.h"
#include "formats/binary/referencecompleteness.h"
#include "formats/nodeset/xmlmodelinput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>
#include <memory>

namespace {

int nodesOf(const QString& uri)
{
    const int ns = namespaceIndex(uri);
    if (ns < 0)
        return 0;
    int count = 0;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(0u, quint16(ns)));
         it != registry.constEnd() && it.key().namespaceIndex() == ns; ++it)
        count += it.value() ? 1 : 0;
    return count;
}

// The model URI of the file, empty when it could not be read.
QString load(const QString& file)
{
    std::unique_ptr<AbstractImporter> importer(createImporter(file));
    if (!importer || !importer->import(file))
        return QString();
    return importer->namespaceUri();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installLayers();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    setTraceOutput(standardErrorTraceSink(), 0);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 2) {
        std::printf("Usage: bench_convertmodels <output folder> <NodeSet2 file>...\n");
        return 2;
    }
    const QDir output(arguments.first());
    if (!output.mkpath(QStringLiteral("."))) {
        std::printf("Cannot create %s\n", qPrintable(output.path()));
        return 1;
    }

    bool ok = true;
    QStringList uris;
    QStringList written;
    for (const QString& file : arguments.mid(1)) {
        const QString uri = load(file);
        ok = ok && !uri.isEmpty();
        uris.append(uri);
        std::printf("%-48s %s %6d nodes  %s\n", qPrintable(QFileInfo(file).fileName()),
                    uri.isEmpty() ? "FAILED" : "loaded", nodesOf(uri), qPrintable(uri));
    }
    for (qsizetype i = 0; i < uris.size(); ++i) {
        const QString name = QFileInfo(arguments.at(i + 1)).completeBaseName();
        const QString target = output.absoluteFilePath(name + QStringLiteral(".ua"));
        BinaryExporter exporter;
        const bool saved = !uris.at(i).isEmpty() && exporter.exportModel(target, uris.at(i));
        ok = ok && saved;
        written.append(saved ? target : QString());
        std::printf("%s %s (%lld bytes)\n", saved ? "written" : "NOT written", qPrintable(target),
                    static_cast<long long>(QFileInfo(target).size()));
    }

    // The written files, as a project would load them.
    clearInformationModel();
    clearNamespaces();
    QList<quint16> namespaces;
    for (const QString& file : std::as_const(written)) {
        const QString uri = file.isEmpty() ? QString() : load(file);
        ok = ok && !uri.isEmpty();
        namespaces.append(quint16(qMax(0, namespaceIndex(uri))));
    }
    removeIncompleteReferences(namespaces);
    for (qsizetype i = 0; i < written.size(); ++i) {
        std::printf("%-48s %s %6d nodes\n", qPrintable(QFileInfo(written.at(i)).fileName()),
                    written.at(i).isEmpty() ? "FAILED" : "loaded", nodesOf(uris.at(i)));
    }
    std::printf("%s\n", ok ? "all models converted" : "conversion FAILED");
    return ok ? 0 : 1;
}
