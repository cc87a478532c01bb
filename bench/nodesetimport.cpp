// Validated import of NodeSet2 files: milliseconds, nodes per second and peak
// resident memory, against the time xmllint needs to parse and validate the
// same files alone (the floor: no import can be faster than reading and
// validating its input).
//
// Without arguments it runs three sets (each a few times, the best time of
// each side counting): the base model; base, DI, IA and Machinery; every
// shipped model; then exports the models of each set, with the same figures.
// Then it imports one generated model of 50 000 user nodes as a foreign
// file and as this program's own export (its ModelInfo with the hash, which
// the import checks), each in a process of its own after the base model, and
// prints both with the ratios own / foreign ("--own-export N" runs only
// this, at N nodes). Last come files that name 16 384, 32 768 and 65 535
// namespaces: reading a namespace table is linear in its length (a look-up
// that scanned the table made 70 000 namespaces take four times as long as
// 35 000; "--namespaces" runs only these).
//
// With arguments it imports the NodeSet2
// files given, in the order given (dependency order), exports them, reads the
// exports back and exports again twice, and prints one line per file:
// "round trip equal" or the first difference. "--generated" does the same
// for models it writes itself (references to string, GUID and opaque NodeIds
// of another namespace, both ways), after the base model.

#include "benchmain.h"
#include "peakmemory.h"
#include "addressspacereset.h"
#include "generatedmodel.h"
#include "core/model/modelinformation.h"
#include "core/model/noderegistry.h"
#include "core/model/usermanagerment.h"
#include "core/values/askuser.h"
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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

QString sourceRoot()
{
    return QStringLiteral(QUORVELLE_SOURCE_DIR);
}

// xmllint gets the embedded UANodeSet schema, copied out once.
QString schemaFile()
{
    static QTemporaryDir scratch;
    static const QString path = [] {
        const QString file = scratch.filePath(QStringLiteral("UANodeSet.xsd"));
        return QFile::copy(QStringLiteral(":/ressources/UANodeSet.xsd"), file) ? file : QString();
    }();
    return path;
}

// xmllint over the files, as one process each; negative when it cannot run.
double xmllintMs(const QStringList& files)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (program.isEmpty() || schemaFile().isEmpty())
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

// Import in order, export each model, import the exports in a fresh address
// space and export again, twice: every export must be byte-equal to the
// first, hash included.
void runFiles(const QStringList& files)
{
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("QUORVELLE_KEEP_EXPORTS"));
    if (!dir.autoRemove())
        std::printf("exports in %s\n", qPrintable(dir.path()));
    resetAddressSpace();
    QList<FileResult> imports;
    QStringList uris;
    for (const QString& file : files) {
        QString uri;
        imports.append(importFile(file, &uri));
        uris.append(uri);
    }
    QList<ExportResult> exports;
    QList<QStringList> rounds{QStringList()};
    for (qsizetype i = 0; i < files.size(); ++i) {
        rounds[0].append(dir.filePath(QStringLiteral("round0-%1.xml").arg(i)));
        exports.append(exportNamespace(uris.at(i), rounds[0].last()));
    }
    for (int round = 1; round <= 2; ++round) {
        resetAddressSpace();
        for (const QString& file : std::as_const(rounds.last()))
            importFile(file);
        QStringList written;
        for (qsizetype i = 0; i < files.size(); ++i) {
            written.append(dir.filePath(QStringLiteral("round%1-%2.xml").arg(round).arg(i)));
            exportNamespace(uris.at(i), written.last());
        }
        rounds.append(written);
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileResult& result = imports.at(i);
        QString verdict = firstDifference(rounds.at(0).at(i), rounds.at(1).at(i));
        if (verdict == QLatin1String("equal"))
            verdict = firstDifference(rounds.at(1).at(i), rounds.at(2).at(i));
        std::printf("%-48s %s nodes read %6d  import %8.1f ms  export %8.1f ms  round trip %s\n",
                    qPrintable(QFileInfo(files.at(i)).fileName()), result.ok ? "ok    " : "FAILED", result.nodes,
                    result.ms, exports.at(i).ms, qPrintable(verdict));
    }
}

// Models made here: a dictionary whose NodeIds are strings, GUIDs or opaque
// bytes, entries sharing names, and a model whose nodes refer to the entries
// in both directions, listed in an order that is not the names'.
QStringList writeGeneratedModels(const QString& folder)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n";
    const QList<QByteArray> names{"Zeta", "alpha", "Alpha", "Beta", "Gr\xc3\xb6\xc3\x9f" "e", "beta", "Alpha"};
    QStringList files;
    const char* const kinds[] = {"s", "g", "b"};
    for (const char* kind : kinds) {
        auto entry = [kind](int i) {
            const QByteArray key = "entry-" + QByteArray::number(i);
            if (kind[0] == 's')
                return QByteArray("s=") + key;
            if (kind[0] == 'g')
                return QByteArray("g=") + QUuid::createUuidV5(QUuid(), key).toString(QUuid::WithoutBraces).toLatin1();
            return QByteArray("b=") + key.toBase64();
        };
        const QByteArray dictionaryUri = QByteArray("urn:generated:dictionary:") + kind;
        QByteArray dictionary = head + "<NamespaceUris><Uri>" + dictionaryUri + "</Uri></NamespaceUris>\n"
            + "<Models><Model ModelUri=\"" + dictionaryUri + "\"><RequiredModel ModelUri=\"http://opcfoundation.org/UA/\"/>"
              "</Model></Models>\n";
        for (int i = 0; i < names.size(); ++i) {
            dictionary += "<UAObject NodeId=\"ns=1;" + entry(i) + "\" BrowseName=\"1:" + names.at(i) + "\"><DisplayName>"
                + names.at(i) + "</DisplayName><References><Reference ReferenceType=\"i=40\">i=58</Reference>";
            if (i == 1)
                dictionary += "<Reference ReferenceType=\"i=47\">ns=1;" + entry(4) + "</Reference>";
            dictionary += "</References></UAObject>\n";
        }
        dictionary += "</UANodeSet>\n";

        const QByteArray userUri = QByteArray("urn:generated:user:") + kind;
        QByteArray user = head + "<NamespaceUris><Uri>" + dictionaryUri + "</Uri><Uri>" + userUri
            + "</Uri></NamespaceUris>\n<Models><Model ModelUri=\"" + userUri + "\"><RequiredModel ModelUri=\""
            + dictionaryUri + "\"/></Model></Models>\n";
        user += "<UAObject NodeId=\"ns=2;i=1\" BrowseName=\"2:User\"><DisplayName>User</DisplayName><References>"
                "<Reference ReferenceType=\"i=40\">i=58</Reference>";
        for (int i : {3, 0, 5, 1, 6, 2, 4})
            user += "<Reference ReferenceType=\"i=47\">ns=1;" + entry(i) + "</Reference>";
        for (int i : {5, 2})
            user += "<Reference ReferenceType=\"i=35\" IsForward=\"false\">ns=1;" + entry(i) + "</Reference>";
        for (int i : {6, 2, 4, 0})
            user += "<Reference ReferenceType=\"i=46\">ns=1;" + entry(i) + "</Reference>";
        user += "</References></UAObject>\n</UANodeSet>\n";

        for (const auto& model : {std::make_pair(QByteArray("dictionary"), dictionary),
                                  std::make_pair(QByteArray("user"), user)}) {
            const QString path = QDir(folder).filePath(QStringLiteral("generated-%1-%2.xml")
                                                           .arg(QString::fromLatin1(model.first), QLatin1String(kind)));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(model.second);
            files.append(path);
        }
    }
    return files;
}

// The child's side: the base model, then the file, timed; one line
// "<ms> <peak KB> <resident KB before the file> <creation mode> <ok>".
int importOnce(const QString& base, const QString& file)
{
    resetAddressSpace();
    if (!importFile(base).ok)
        return 1;
    const long before = residentKb();
    QString uri;
    const FileResult result = importFile(file, &uri);
    const int ns = namespaceIndex(uri);
    const int mode = ns >= 0 ? modelInformation(quint16(ns)).creationMode() : -1;
    std::printf("%.1f %ld %ld %d %d\n", result.ms, peakResidentKb(), before, mode, result.ok ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

struct ChildImport
{
    bool ok = false;
    double ms = -1;
    long peakKb = -1;
    long beforeKb = -1;
    int mode = -1;
};

// The best of a few runs, each in a fresh process: the peak of one import
// is then not hidden by an earlier one.
ChildImport importInChild(const QString& base, const QString& file, int runs)
{
    ChildImport best;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import-once"), base, file});
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode())
            return ChildImport();
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        const QList<QByteArray> fields = lines.last().split(' ');
        if (fields.size() != 5)
            return ChildImport();
        const double ms = fields.at(0).toDouble();
        const long peak = fields.at(1).toLong();
        best.ok = fields.at(4) == "1";
        best.mode = fields.at(3).toInt();
        if (best.ms < 0 || ms < best.ms)
            best.ms = ms;
        if (best.peakKb < 0 || peak < best.peakKb) {
            best.peakKb = peak;
            best.beforeKb = fields.at(2).toLong();
        }
    }
    return best;
}

void runOwnAgainstForeign(int nodes)
{
    const QString base = sourceRoot() + QStringLiteral("/models/Opc.Ua.NodeSet2.xml");
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("QUORVELLE_KEEP_EXPORTS"));
    if (!dir.autoRemove())
        std::printf("files in %s\n", qPrintable(dir.path()));
    const QString own = dir.filePath(QStringLiteral("own.xml"));
    const QString foreign = dir.filePath(QStringLiteral("foreign.xml"));
    resetAddressSpace();
    setBatchMode(true);
    if (!importFile(base).ok) {
        std::printf("own export against foreign file: base model FAILED\n");
        return;
    }
    const QString uri = QStringLiteral("urn:bench:nodesetimport:%1").arg(nodes);
    buildGeneratedModel(uri, nodes);
    const int made = int(namespaceNodes(quint16(namespaceIndex(uri))).size());
    XmlWriterNewSchema writer;
    const bool written = writer.write(own, uri);
    resetAddressSpace();
    // The same model without its ModelInfo: a file of another tool.
    QFile ownFile(own);
    QByteArray bytes = ownFile.open(QIODevice::ReadOnly) ? ownFile.readAll() : QByteArray();
    const qsizetype ownSize = bytes.size();
    const QRegularExpression info(QStringLiteral("<Extension>\\s*<ua:ModelInfo[^>]*/>\\s*</Extension>\\s*"));
    QString text = QString::fromUtf8(bytes);
    const bool stripped = written && text.contains(info);
    text.remove(info);
    QFile foreignFile(foreign);
    if (!stripped || !foreignFile.open(QIODevice::WriteOnly) || foreignFile.write(text.toUtf8()) < 0) {
        std::printf("own export against foreign file: writing the files FAILED\n");
        return;
    }
    foreignFile.close();

    const int requested = qEnvironmentVariableIntValue("QUORVELLE_BENCH_RUNS");
    const int runs = requested > 0 ? requested : 3;
    const ChildImport other = importInChild(base, foreign, runs);
    const ChildImport mine = importInChild(base, own, runs);
    std::printf("Own export against a foreign file: %d user nodes, own %.1f MB, foreign %.1f MB (best of %d, each "
                "in a process of its own after the base model)\n",
                made, ownSize / 1048576.0, foreignFile.size() / 1048576.0, runs);
    auto line = [](const char* title, const ChildImport& result) {
        std::printf("  %-8s %s %9.1f ms  peak RSS %6ld MB  (import +%ld MB)  creation mode %d\n", title,
                    result.ok ? "ok    " : "FAILED", result.ms, result.peakKb / 1024,
                    (result.peakKb - result.beforeKb) / 1024, result.mode);
    };
    line("foreign", other);
    line("own", mine);
    if (mine.mode != ModelInformation::XmlOwnUnchanged)
        std::printf("  the own export was not recognised as unchanged\n");
    if (other.ms > 0 && other.peakKb > 0)
        std::printf("  ratios own / foreign: time %.2f  peak RSS %.2f  (goal: both at most 1.3)\n", mine.ms / other.ms,
                    double(mine.peakKb) / double(other.peakKb));
    std::fflush(stdout);
}

void runNamespaceTables()
{
    QTemporaryDir dir;
    std::printf("Namespace tables (the import of a file naming that many namespaces, one node in the last)\n");
    double previous = -1;
    for (const int count : {16384, 32768, 65535}) {
        QByteArray content = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
                             "<NamespaceUris>";
        for (int i = 0; i < count; ++i)
            content += "<Uri>urn:bench:namespace:" + QByteArray::number(i) + "</Uri>";
        const QByteArray last = QByteArray::number(count);
        content += "</NamespaceUris>\n<UAObject NodeId=\"ns=" + last + ";i=1\" BrowseName=\"" + last
            + ":O\"><DisplayName>O</DisplayName></UAObject>\n</UANodeSet>\n";
        const QString path = dir.filePath(QStringLiteral("namespaces-%1.xml").arg(count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return;
        file.close();
        resetAddressSpace();
        const FileResult result = importFile(path);
        std::printf("  %6d namespaces %s %8.1f ms", count, result.ok ? "ok    " : "FAILED", result.ms);
        if (previous > 0)
            std::printf("  x%.2f of the size before", result.ms / previous);
        std::printf("\n");
        previous = result.ms;
    }
    resetAddressSpace();
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    installLayers();
    int errorLines = 0;
    setTraceOutput([&errorLines](const QString&, int level) { errorLines += level == 0 ? 1 : 0; }, 1);

    QStringList arguments = application.arguments().mid(1);
    if (arguments.size() == 3 && arguments.first() == QLatin1String("--import-once"))
        return importOnce(arguments.at(1), arguments.at(2));
    if (arguments == QStringList{QStringLiteral("--namespaces")}) {
        runNamespaceTables();
        return 0;
    }
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--own-export")) {
        runOwnAgainstForeign(arguments.size() > 1 ? arguments.at(1).toInt() : 50000);
        return 0;
    }
    QTemporaryDir generatedDir;
    if (arguments == QStringList{QStringLiteral("--generated")}) {
        arguments = QStringList{sourceRoot() + QStringLiteral("/models/Opc.Ua.NodeSet2.xml")}
            + writeGeneratedModels(generatedDir.path());
    }
    if (!arguments.isEmpty()) {
        runFiles(arguments);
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
    runOwnAgainstForeign(50000);
    runNamespaceTables();
    return 0;
}
