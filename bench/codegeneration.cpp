// Code generation with the shipped cpp-types template set.
//
// 1. Base, DI, IA and Machinery: loading their *.ua files alone against the
//    code-generation run (the headers of DI, IA and Machinery, their NodeSet
//    XML and the post-build steps) over the same project, in the same
//    process. Goal: the run takes at most 3 times the load. For scale, the
//    load of their NodeSet2 files and "-g" against "-g" with no model marked.
// 2. "-g" as a process on projects of the base model and a user model of
//    5 000 and of 50 000 nodes. Goal: at most 12 times apart.
//
// Usage: bench_codegeneration [program folder]   (default: the build folder)

#include "benchmain.h"
#include "projectbench.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "codegenerator/codegenerationrun.h"
#include "codegenerator/projectsession.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/importentry.h"
#include "formats/binary/referencecompleteness.h"
#include "formats/nodeset/abstractxmlwriter.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "views/uainformationmodel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Used for the in-process passes, the paired process runs and the 5 000 node model; the 50 000
// node model gets 3 runs instead. The printed goals are judged on the best run, the medians stand
// beside.
const int kRuns = 5;

// A project of the models, the last `generated` of them marked.
bool writeProject(const QString& path, const QString& program, const QStringList& models, int generated)
{
    QString text = QStringLiteral("PROJECTNAME = bench\n\nTEMPLATESET = %1/templates/cpp-types/cpp-types.vo2set\n\n")
                       .arg(program);
    // The separator ends each line with a backslash, so that the list goes on over several lines
    // as one value. The order of the models is kept, and it matters twice: the base model comes
    // first, and the marked ones are counted from the end.
    text += QStringLiteral("MODELS += ") + models.join(QStringLiteral(" \\\n    ")) + QStringLiteral("\n\n");
    text += QStringLiteral("OUTPUTPATH = out\n\n");
    // With 0 the GENERATE entry is left out altogether, which gives the project with nothing
    // marked. With 3 of 4 models, mid(4 - 3) starts at index 1: everything but the base model is
    // marked.
    if (generated > 0)
        text += QStringLiteral("GENERATE += ")
                + models.mid(models.size() - generated).join(QStringLiteral(" \\\n    ")) + QStringLiteral("\n");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    file.close();
    // The output folder lies beside the project file. mkpath also succeeds when the folder exists
    // already, so two projects may share one folder.
    return QDir(QFileInfo(path).absolutePath()).mkpath(QStringLiteral("out"));
}

// Lets the generation save through the session that holds the project. Only a reference is kept,
// so the session must outlive the host.
class BenchHost : public CodeGenerationHost
{
public:
    explicit BenchHost(ProjectSession& session)
        : m_session(session)
    {
    }
    bool saveAll() override { return m_session.saveAll(); }

private:
    ProjectSession& m_session;
};

void benchCompanionModels(const QString& program, const QString& folder)
{
    // Base first, then the models to generate: writeProject marks the last three, so a model added
    // here also changes what the 3 below selects.
    const QStringList files{program + QStringLiteral("/models/Opc.Ua.NodeSet2.ua"),
                            program + QStringLiteral("/models/Opc.Ua.Di.NodeSet2.ua"),
                            program + QStringLiteral("/models/Opc.Ua.IA.NodeSet2.ua"),
                            program + QStringLiteral("/models/Opc.Ua.Machinery.NodeSet2.ua")};
    const QString project = folder + QStringLiteral("/companions/companions.vo2pro");
    QDir().mkpath(folder + QStringLiteral("/companions"));
    if (!writeProject(project, program, files, 3)) {
        std::printf("companion models: the project could not be written\n");
        return;
    }

    // The NodeSet2 files the *.ua ones were converted from, beside them.
    QStringList xmlFiles;
    // The replacement is case-sensitive, so the ".Ua" within the names stays and only the ending
    // changes: Opc.Ua.Di.NodeSet2.ua becomes Opc.Ua.Di.NodeSet2.xml.
    for (const QString& file : files)
        xmlFiles.append(QString(file).replace(QStringLiteral(".ua"), QStringLiteral(".xml")));
    QList<double> loads;
    QList<double> xmlLoads;
    QList<double> runs;
    QList<double> exports;
    qsizetype nodes = 0;
    int written = 0;
    bool ok = true;
    // Each pass takes one sample of every kind, so that a slow phase of the machine does not fall
    // on one kind alone. Each load starts from a reset state, and the resets stay outside the
    // timed spans.
    for (int run = 0; run < kRuns; ++run) {
        resetAll();
        QElapsedTimer timer;
        timer.start();
        // The call stands before "&& ok", so that it still runs, and is timed, after an earlier
        // failure. Once false, ok stays false and the summary line says so.
        ok = loadAlone(files) && ok;
        loads.append(elapsedMs(timer));
        nodes = nodeRegistry().size();
        resetAll();
        timer.restart();
        ok = loadAlone(xmlFiles) && ok;
        xmlLoads.append(elapsedMs(timer));
        resetAll();

        ProjectSession session;
        // Opening the project is not timed: the run is measured on models that are already loaded.
        if (!session.loadProject(project)) {
            std::printf("companion models: the project could not be opened\n");
            return;
        }
        {
            // The node is looked up in the registry, so this must follow loadProject. The inner
            // block ends the generation, the host and the model, in that order, before the session
            // is closed.
            UaInformationModel model(findNode(UaNodeId(84u, 0)));
            BenchHost host(session);
            CodeGenerationRun generation(session.project(), &model, &host);
            // Restarted after the objects are built, so that only run() is measured.
            timer.restart();
            ok = generation.run() && ok;
            runs.append(elapsedMs(timer));
        }
        // The exports are done once more by themselves, while the project's models are still
        // loaded. Their time is not part of the sample taken above; it only shows how large their
        // share of the run is.
        timer.restart();
        for (const QString& uri : {QStringLiteral("http://opcfoundation.org/UA/DI/"),
                                   QStringLiteral("http://opcfoundation.org/UA/IA/"),
                                   QStringLiteral("http://opcfoundation.org/UA/Machinery/")}) {
            const std::unique_ptr<AbstractXmlWriter> writer(createXmlWriter());
            ok = writer->write(folder + QStringLiteral("/companions/alone.xml"), uri) && ok;
        }
        exports.append(elapsedMs(timer));
        (void)session.closeProject(false);
        written = int(QDir(folder + QStringLiteral("/companions/out")).entryList(QDir::Files).size());
    }
    resetAll();
    std::printf("base, DI, IA and Machinery: %lld nodes; %d files generated for DI, IA and Machinery%s\n",
                static_cast<long long>(nodes), written, ok ? "" : " (a load or run FAILED)");
    printTimes("the *.ua files loaded alone:", loads);
    printTimes("their NodeSet2 files loaded alone:", xmlLoads);
    printTimes("the code-generation run:", runs);
    printTimes("of it, the three NodeSet XML exports:", exports);
    // Only the ratio of the best runs decides on the goal. Best times of 600 ms and 250 ms, for
    // example, give 2.40, which meets it.
    const double ratio = best(runs) / best(loads);
    std::printf("  run / load = %.2f, of the medians %.2f (goal at most 3: %s)\n", ratio,
                median(runs) / median(loads), ratio <= 3.0 ? "met" : "NOT met");
    std::printf("  run / NodeSet2 load = %.2f, of the medians %.2f\n", best(runs) / best(xmlLoads),
                median(runs) / median(xmlLoads));

    // The same as processes: "-g", and "-g" of the project with nothing
    // marked, which loads, checks and saves alone.
    const QString idle = folder + QStringLiteral("/companions/idle.vo2pro");
    if (!writeProject(idle, program, files, 0))
        return;
    QList<double> generating;
    QList<double> idling;
    for (int run = 0; run < kRuns; ++run) {
        // The two projects take turns, and both times include starting the process. What
        // generation adds is therefore seen in the ratio, not in either figure alone.
        for (const QString& file : {project, idle}) {
            QProcess process;
            QElapsedTimer timer;
            timer.start();
            process.start(program + QStringLiteral("/quorvelle"), {QStringLiteral("-g"), file});
            // -1 waits without a limit; the default would give up after 30 seconds and cut a long
            // run short.
            process.waitForFinished(-1);
            (file == project ? generating : idling).append(elapsedMs(timer));
        }
    }
    printTimes("-g:", generating);
    printTimes("-g with no model marked:", idling);
    std::printf("  -g / -g with no model marked = %.2f, of the medians %.2f\n", best(generating) / best(idling),
                median(generating) / median(idling));
}

// "-g" on a project of the base model and a user model of `nodes` nodes.
QList<double> benchUserModel(const QString& program, const QString& folder, int nodes, int runs)
{
    const QString base = program + QStringLiteral("/models/Opc.Ua.NodeSet2.ua");
    const QString place = folder + QStringLiteral("/user%1").arg(nodes);
    QDir().mkpath(place);
    const QString uri = QStringLiteral("urn:bench:codegeneration:user%1").arg(nodes);
    resetAll();
    // The user model is built on top of the base model, so the base must be loaded first. An empty
    // list tells main that there is no figure for this size.
    if (!loadAlone({base}))
        return {};
    buildFolderedModel(uri, nodes);
    BinaryExporter exporter;
    const QString user = place + QStringLiteral("/User.ua");
    const bool exported = exporter.exportModel(user, uri);
    resetAll();
    const QString project = place + QStringLiteral("/user.vo2pro");
    // Of the two models only the last, the user model, is marked.
    if (!exported || !writeProject(project, program, {base, user}, 1)) {
        std::printf("user model of %d nodes: could not be written\n", nodes);
        return {};
    }
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(program + QStringLiteral("/quorvelle"), {QStringLiteral("-g"), project});
        process.waitForFinished(-1);
        const double ms = elapsedMs(timer);
        // Exit code 1 is the answer expected of a good run here, not 0. Anything else drops the
        // times taken so far and prints the last 2000 bytes of the error output.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 1) {
            std::printf("user model of %d nodes: -g answered %d\n%s\n", nodes, process.exitCode(),
                        process.readAllStandardError().right(2000).constData());
            return {};
        }
        times.append(ms);
    }
    // The file name follows from the model URI: urn:bench:codegeneration:user5000 gives
    // bench_codegeneration_user5000_nodeids.h. A header that cannot be opened counts as 0 lines.
    const QByteArray header = [&] {
        QFile file(place + QStringLiteral("/out/bench_codegeneration_user%1_nodeids.h").arg(nodes));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    std::printf("user model of %d nodes: a NodeIds header of %lld lines\n", nodes,
                static_cast<long long>(header.count('\n')));
    printTimes("-g:", times);
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, which picks its platform plugin when constructed;
    // "offscreen" needs no display. The processes started later inherit the variable.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    // Settings and caches of this run only, for the processes too.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    QGuiApplication application(argc, argv);
    installLayers();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    setTraceOutput([](const QString&, int) {}, 1);
    setBatchMode(true);

    const QString program = benchProgramFolder(application);
    // Tests only that the signature file is there, before any long work starts.
    if (!QFileInfo::exists(program + QStringLiteral("/templates/cpp-types/cpp-types.vo2set.sig"))) {
        std::printf("No signed cpp-types set in %s; build the program first.\n", qPrintable(program));
        return 1;
    }
    benchCompanionModels(program, scratch.path());
    // Shows the finished figures at once, even when the output goes to a pipe or file and the next
    // stage takes long.
    std::fflush(stdout);
    const QList<double> small = benchUserModel(program, scratch.path(), 5000, kRuns);
    std::fflush(stdout);
    const QList<double> large = benchUserModel(program, scratch.path(), 50000, 3);
    // The ratio needs both sizes; it is left out when either gave no times.
    if (!small.isEmpty() && !large.isEmpty()) {
        const double ratio = best(large) / best(small);
        std::printf("  50 000 / 5 000 nodes = %.2f, of the medians %.2f (goal at most 12: %s)\n", ratio,
                    median(large) / median(small), ratio <= 12.0 ? "met" : "NOT met");
    }
    // A missed goal or a failed stage is told in the printed text only, not in the exit code.
    return 0;
}
