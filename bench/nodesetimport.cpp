// Validated import of NodeSet2 files: milliseconds, nodes per second and peak
// resident memory, against the time xmllint needs to parse and validate the
// same files alone (the floor: no import can be faster than reading and
// validating its input).
//
// Without arguments it runs three sets: the base model; base, DI, IA and
// Machinery; every shipped model. With arguments it imports the NodeSet2
// files given, in the order given (dependency order), and prints one line per
// file.

#include "core/model/noderegistry.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "core/values/traceoutput.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlreadernewschema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace {

QString sourceRoot()
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
}

QString schemaFile()
{
    const QString shared = QStringLiteral("/work/shared/nodesets/Schema/UANodeSet.xsd");
    if (QFileInfo::exists(shared))
        return shared;
    return sourceRoot() + QStringLiteral("/src/resources/UANodeSet.xsd");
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

void resetAddressSpace()
{
    clearInformationModel();
    clearNamespaces();
    for (UserManagerment* manager : {UserManagerment::users(), UserManagerment::groups()}) {
        const QStringList names = manager->names();
        for (const QString& name : names)
            manager->remove(name);
    }
}

struct FileResult
{
    bool ok = false;
    int nodes = 0;
    double ms = 0;
};

FileResult importFile(const QString& file)
{
    FileResult result;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<AbstractImporter> importer(createImporter(file));
    if (importer) {
        result.ok = importer->import(file);
        if (auto* reader = dynamic_cast<XmlReaderNewSchema*>(importer.get()))
            result.nodes = reader->nodeCount();
    }
    result.ms = double(timer.nsecsElapsed()) / 1e6;
    return result;
}

void runSet(const QString& title, const QStringList& files)
{
    resetAddressSpace();
    double ms = 0;
    int nodes = 0;
    bool ok = true;
    for (const QString& file : files) {
        const FileResult result = importFile(file);
        ok = ok && result.ok;
        ms += result.ms;
        nodes += result.nodes;
    }
    const double floor = xmllintMs(files);
    std::printf("%-34s %s %7d nodes %9.1f ms %10.0f nodes/s  peak RSS %6ld MB", qPrintable(title),
                ok ? "ok    " : "FAILED", nodes, ms, ms > 0 ? nodes / ms * 1000.0 : 0.0, peakResidentKb() / 1024);
    if (floor > 0)
        std::printf("  xmllint %8.1f ms  ratio %.2f", floor, ms / floor);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installXmlReaderFactory();
    int errorLines = 0;
    setTraceOutput([&errorLines](const QString&, int level) { errorLines += level == 0 ? 1 : 0; }, 1);

    QStringList arguments = application.arguments().mid(1);
    if (!arguments.isEmpty()) {
        resetAddressSpace();
        for (const QString& file : std::as_const(arguments)) {
            const FileResult result = importFile(file);
            std::printf("%-60s %s nodes read %6d  import %8.1f ms  export -  round trip -\n",
                        qPrintable(QFileInfo(file).fileName()), result.ok ? "ok    " : "FAILED", result.nodes,
                        result.ms);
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
    runSet(QStringLiteral("base model"), {base});
    runSet(QStringLiteral("base + DI + IA + Machinery"), core);
    runSet(QStringLiteral("all shipped models"), all);
    std::printf("level-0 lines: %d\n", errorLines);
    return 0;
}
