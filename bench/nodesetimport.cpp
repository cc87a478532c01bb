// Validated import of NodeSet2 files: milliseconds, nodes per second and peak
// resident memory, against the time xmllint needs to parse and validate the
// same files alone (the floor: no import can be faster than reading and
// validating its input).
//
// Without arguments it runs three sets (each a few times, the best time of
// each side counting): the base model; base, DI, IA and Machinery; every
// shipped model; then exports the models of each set, with the same figures.
// With arguments it imports the NodeSet2
// files given, in the order given (dependency order), and prints one line per
// file.

#include "benchmain.h"
#include "addressspacereset.h"
#include "core/model/hugepageheap.h"
#include "core/model/noderegistry.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/messagehandler.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlreadernewschema.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

QString sourceRoot()
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
}

QString schemaFile()
{
    return sourceRoot() + QStringLiteral("/src/resources/ressources/UANodeSet.xsd");
}

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// xmllint over the files, as one process each; negative when it cannot run.
double xmllintMs(const QStringList& files)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (program.isEmpty() || !QFileInfo::exists(schemaFile()))
        return -1;
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : files) {
        QProcess process;
        process.start(program, {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                schemaFile(), file});
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

struct FileResult
{
    bool ok = false;
    int nodes = 0;
    double ms = 0;
};

struct ExportResult
{
    bool ok = false;
    double ms = 0;
};

ExportResult exportNamespace(const QString& uri, const QString& file)
{
    ExportResult result;
    QElapsedTimer timer;
    timer.start();
    XmlWriterNewSchema writer;
    result.ok = writer.write(file, uri);
    result.ms = double(timer.nsecsElapsed()) / 1e6;
    return result;
}

// "equal", or the first line in which the two files differ.
QString firstDifference(const QString& first, const QString& second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return QStringLiteral("(not written)");
    const QList<QByteArray> left = a.readAll().split('\n');
    const QList<QByteArray> right = b.readAll().split('\n');
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const QByteArray l = left.value(i);
        const QByteArray r = right.value(i);
        if (l != r)
            return QStringLiteral("line %1: %2 | %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(l.trimmed().left(80)), QString::fromUtf8(r.trimmed().left(80)));
    }
    return QStringLiteral("equal");
}

FileResult importFile(const QString& file, QString* uri = nullptr)
{
    FileResult result;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<AbstractImporter> importer(createImporter(file));
    if (importer) {
        result.ok = importer->import(file);
        if (uri)
            *uri = importer->namespaceUri();
        if (auto* reader = dynamic_cast<XmlReaderNewSchema*>(importer.get()))
            result.nodes = reader->nodeCount();
    }
    result.ms = double(timer.nsecsElapsed()) / 1e6;
    return result;
}

// Each set runs a few times (QUORVELLE_BENCH_RUNS, default 3) and the best
// time of each side counts: on a shared machine the load of the moment
// otherwise decides the ratio.
void runSet(const QString& title, const QStringList& files)
{
    const int requested = qEnvironmentVariableIntValue("QUORVELLE_BENCH_RUNS");
    const int runs = requested > 0 ? requested : 3;
    double ms = -1;
    double floor = -1;
    int nodes = 0;
    bool ok = true;
    QStringList uris;
    for (int run = 0; run < runs; ++run) {
        resetAddressSpace();
        double runMs = 0;
        int runNodes = 0;
        uris.clear();
        for (const QString& file : files) {
            QString uri;
            const FileResult result = importFile(file, &uri);
            uris.append(uri);
            ok = ok && result.ok;
            runMs += result.ms;
            runNodes += result.nodes;
        }
        nodes = runNodes;
        ms = ms < 0 ? runMs : qMin(ms, runMs);
        const double runFloor = xmllintMs(files);
        if (runFloor > 0)
            floor = floor < 0 ? runFloor : qMin(floor, runFloor);
    }
    std::printf("%-34s %s %7d nodes %9.1f ms %10.0f nodes/s  peak RSS %6ld MB", qPrintable(title),
                ok ? "ok    " : "FAILED", nodes, ms, ms > 0 ? nodes / ms * 1000.0 : 0.0, peakResidentKb() / 1024);
    if (floor > 0)
        std::printf("  xmllint %8.1f ms  ratio %.2f", floor, ms / floor);
    std::printf("\n");

    // The models of the last run go out again, one file each.
    QTemporaryDir dir;
    double exportMs = 0;
    bool exported = true;
    for (qsizetype i = 0; i < uris.size(); ++i) {
        const ExportResult result = exportNamespace(uris.at(i), dir.filePath(QStringLiteral("export-%1.xml").arg(i)));
        exported = exported && result.ok;
        exportMs += result.ms;
    }
    std::printf("%-34s %s %7d nodes %9.1f ms %10.0f nodes/s  peak RSS %6ld MB\n",
                qPrintable(QStringLiteral("  export")), exported ? "ok    " : "FAILED", nodes, exportMs,
                exportMs > 0 ? nodes / exportMs * 1000.0 : 0.0, peakResidentKb() / 1024);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    restartWithHugePageHeap(argv);
    QCoreApplication application(argc, argv);
    installLayers();
    int errorLines = 0;
    setTraceOutput([&errorLines](const QString&, int level) { errorLines += level == 0 ? 1 : 0; }, 1);

    QStringList arguments = application.arguments().mid(1);
    if (!arguments.isEmpty()) {
        // Import in order, export each model, import the exports in a fresh
        // address space and export again: the two exports must be equal.
        QTemporaryDir dir;
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("QUORVELLE_KEEP_EXPORTS"));
        if (!dir.autoRemove())
            std::printf("exports in %s\n", qPrintable(dir.path()));
        resetAddressSpace();
        QList<FileResult> imports;
        QStringList uris;
        for (const QString& file : std::as_const(arguments)) {
            QString uri;
            imports.append(importFile(file, &uri));
            uris.append(uri);
        }
        QList<ExportResult> exports;
        QStringList firstExports;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            firstExports.append(dir.filePath(QStringLiteral("first-%1.xml").arg(i)));
            exports.append(exportNamespace(uris.at(i), firstExports.last()));
        }
        resetAddressSpace();
        QStringList secondExports;
        for (qsizetype i = 0; i < arguments.size(); ++i)
            importFile(firstExports.at(i));
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            secondExports.append(dir.filePath(QStringLiteral("second-%1.xml").arg(i)));
            const ExportResult second = exportNamespace(uris.at(i), secondExports.last());
            Q_UNUSED(second);
        }
        // Once more from the second exports: a model first written from a
        // foreign file may change its reference order once, then never again.
        resetAddressSpace();
        QStringList thirdExports;
        for (qsizetype i = 0; i < arguments.size(); ++i)
            importFile(secondExports.at(i));
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            thirdExports.append(dir.filePath(QStringLiteral("third-%1.xml").arg(i)));
            const ExportResult third = exportNamespace(uris.at(i), thirdExports.last());
            Q_UNUSED(third);
        }
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const FileResult& result = imports.at(i);
            QString roundTrip = firstDifference(firstExports.at(i), secondExports.at(i));
            if (roundTrip != QLatin1String("equal")) {
                const QString again = firstDifference(secondExports.at(i), thirdExports.at(i));
                roundTrip = again == QLatin1String("equal")
                    ? QStringLiteral("equal from the second export (first: %1)").arg(roundTrip.left(60))
                    : again;
            }
            std::printf("%-48s %s nodes read %6d  import %8.1f ms  export %8.1f ms  round trip %s\n",
                        qPrintable(QFileInfo(arguments.at(i)).fileName()), result.ok ? "ok    " : "FAILED",
                        result.nodes, result.ms, exports.at(i).ms,
                        qPrintable(roundTrip));
        }
        std::printf("level-0 lines: %d\n", errorLines);
        return 0;
    }

    const QString data = sourceRoot() + QStringLiteral("/tests/data/nodesets/");
    const QString base = sourceRoot() + QStringLiteral("/models/Opc.Ua.NodeSet2.xml");
    const QStringList core{base, data + QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"),
                           data + QStringLiteral("IA/Opc.Ua.IA.NodeSet2.xml"),
                           data + QStringLiteral("Machinery/Opc.Ua.Machinery.NodeSet2.xml")};
    const QStringList all = core
        + QStringList{data + QStringLiteral("Robotics/Opc.Ua.Robotics.NodeSet2.xml"),
                      data + QStringLiteral("PackML/Opc.Ua.PackML.NodeSet2.xml"),
                      data + QStringLiteral("AutoID/Opc.Ua.AutoID.NodeSet2.xml"),
                      data + QStringLiteral("ADI/Opc.Ua.Adi.NodeSet2.xml"),
                      data + QStringLiteral("GDS/Opc.Ua.Gds.NodeSet2.xml"),
                      data + QStringLiteral("IA/Opc.Ua.IA.NodeSet2.examples.xml"),
                      data + QStringLiteral("Machinery/Opc.Ua.Machinery.Examples.NodeSet2.xml")};
    std::printf("Validated NodeSet2 import (time of the whole import entry: read, check, validate, parse, "
                "post-process)\n");
    {
        // Compiled once per process and kept; shown apart so that the
        // figures below are those of every further file.
        QElapsedTimer timer;
        timer.start();
        MessageHandler handler;
        compiledXmlSchema(nodeSetEntrySchema(), handler);
        std::printf("schema compile (once per process) %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
    }
    runSet(QStringLiteral("base model"), {base});
    runSet(QStringLiteral("base + DI + IA + Machinery"), core);
    runSet(QStringLiteral("all shipped models"), all);
    std::printf("level-0 lines: %d\n", errorLines);
    return 0;
}
