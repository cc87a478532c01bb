// Opening a project against loading its models alone, and the recovery copy
// of a large user model against its load.
//
// 1. The sample project of the build (base, DI, Machinery and its own model):
//    read the project file, import every model, repair references and walk
//    the project tree as a view fills it; in the same run, the same *.ua files
//    loaded alone through the import entry (with the same repair). Goal: the
//    open takes at most 1.3 times the plain load.
// 2. A user model of 20 000 nodes on the base model: the recovery copy that
//    auto-save writes after a change against loading the model's file.
//    Goal: the copy takes under a fifth of the load.
// 3. The sample opened (and closed) in the window, with the window's progress
//    dialogs registered against the same window without them, alternating.
//    Goal: the open with them takes at most 1.1 times the open without.
//
// Usage: bench_projectopen [program folder]   (default: the build folder)
//        QT_QPA_PLATFORM=xcb xvfb-run -a bench_projectopen   (the window on a display)

#include "benchmain.h"
#include "projectbench.h"
#include "addressspacereset.h"
#include "folderedmodel.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/windowprogress.h"
#include "core/model/hugepageheap.h"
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
#include "formats/nodeset/xmlwriternewschema.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectreader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const int kRuns = 9;
const int kUserNodes = 20000;
const QString kUserUri = QStringLiteral("urn:bench:projectopen:user");

// What a view asks of every row of the project tree when it is shown.
int walkTree(const QAbstractItemModel& model, const QModelIndex& parent)
{
    int rows = 0;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        (void)model.data(index, Qt::DisplayRole);
        (void)model.data(index, Qt::DecorationRole);
        rows += 1 + walkTree(model, index);
    }
    return rows;
}

// The sample's project file opened as the window opens it.
bool openProject(const QString& path, int* rows)
{
    ProjectReader reader;
    std::unique_ptr<ProjectModel> project(reader.read(path, nullptr, nullptr));
    if (!project || !reader.allModelsLoaded())
        return false;
    removeIncompleteReferences(allNamespaces());
    *rows = walkTree(*project, QModelIndex());
    return true;
}

void benchSampleOpen(const QString& program, const QString& folder)
{
    const QString source = program + QStringLiteral("/examples/sample/");
    for (const QString& name : {QStringLiteral("sample.vo2pro"), QStringLiteral("SampleModel.ua")})
        QFile::copy(source + name, folder + QLatin1Char('/') + name);
    const QString project = folder + QStringLiteral("/sample.vo2pro");
    const QStringList files{program + QStringLiteral("/models/Opc.Ua.NodeSet2.ua"),
                            program + QStringLiteral("/models/Opc.Ua.Di.NodeSet2.ua"),
                            program + QStringLiteral("/models/Opc.Ua.Machinery.NodeSet2.ua"),
                            folder + QStringLiteral("/SampleModel.ua")};

    QList<double> opens;
    QList<double> loads;
    bool ok = true;
    int rows = 0;
    qsizetype nodes = 0;
    // The two kinds alternate, so that a slow phase of the machine falls on
    // both alike.
    for (int run = 0; run < kRuns; ++run) {
        resetAll();
        QElapsedTimer timer;
        timer.start();
        ok = openProject(project, &rows) && ok;
        opens.append(elapsedMs(timer));
        nodes = nodeRegistry().size();
        resetAll();
        timer.restart();
        ok = loadAlone(files) && ok;
        loads.append(elapsedMs(timer));
    }
    resetAll();
    std::printf("sample project: %lld nodes in 4 models, %d tree rows%s\n", static_cast<long long>(nodes), rows,
                ok ? "" : " (a load FAILED)");
    printTimes("open (read, import, repair, tree):", opens);
    printTimes("the *.ua files alone:", loads);
    const double ratio = best(opens) / best(loads);
    std::printf("  open / load alone = %.2f, of the medians %.2f (goal at most 1.30: %s)\n", ratio,
                median(opens) / median(loads), ratio <= 1.3 ? "met" : "NOT met");
}

void benchAutoSave(const QString& program, const QString& folder)
{
    const QString base = program + QStringLiteral("/models/Opc.Ua.NodeSet2.ua");
    const QString user = folder + QStringLiteral("/User.ua");
    resetAll();
    if (!loadAlone({base})) {
        std::printf("user model: the base model could not be loaded\n");
        return;
    }
    buildFolderedModel(kUserUri, kUserNodes);
    const QString userXml = folder + QStringLiteral("/User.xml");
    BinaryExporter exporter;
    XmlWriterNewSchema xmlWriter;
    if (!exporter.exportModel(user, kUserUri) || !xmlWriter.write(userXml, kUserUri)) {
        std::printf("user model: could not be written\n");
        return;
    }

    // Its load from either file, with the base model already there.
    QList<double> loads;
    QList<double> xmlLoads;
    for (int run = 0; run < kRuns; ++run) {
        for (const QString& file : {user, userXml}) {
            resetAll();
            if (!loadAlone({base}))
                return;
            QElapsedTimer timer;
            timer.start();
            std::unique_ptr<AbstractImporter> importer(createImporter(file));
            const bool loaded = importer && importer->import(file);
            removeIncompleteReferences(quint16(qMax(0, namespaceIndex(kUserUri))));
            (file == user ? loads : xmlLoads).append(elapsedMs(timer));
            if (!loaded) {
                std::printf("user model: %s could not be loaded\n", qPrintable(file));
                return;
            }
        }
    }

    // The recovery copy after each change, in an open project.
    resetAll();
    const QString project = folder + QStringLiteral("/user.vo2pro");
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("PROJECTNAME = user\n\nMODELS += %1 \\\n    User.ua\n").arg(base).toUtf8());
    file.close();
    ProjectSession session;
    if (!session.loadProject(project)) {
        std::printf("user model: the project could not be opened\n");
        return;
    }
    const quint16 ns = quint16(namespaceIndex(kUserUri));
    QList<double> saves;
    for (int run = 0; run < kRuns; ++run) {
        ModifiedNamespaces::instance()->setModified(ns);
        QElapsedTimer timer;
        timer.start();
        session.autoSave();
        saves.append(elapsedMs(timer));
    }
    const qsizetype userNodes = namespaceNodes(ns).size();
    // A copy that was never written would pass for a fast one.
    const bool copied = !session.recoveryFolder().modelCopies().isEmpty();
    (void)session.closeProject(false);
    if (!copied) {
        std::printf("user model: auto-save wrote no recovery copy (FAILED)\n");
        return;
    }

    std::printf("user model: %lld nodes, %.2f MB\n", static_cast<long long>(userNodes),
                double(QFileInfo(user).size()) / (1024.0 * 1024.0));
    printTimes("load of its *.ua file:", loads);
    printTimes("load of its NodeSet2 file:", xmlLoads);
    printTimes("recovery copy:", saves);
    const double ratio = best(saves) / best(loads);
    std::printf("  copy / *.ua load = %.2f, of the medians %.2f (goal under 0.20: %s)\n", ratio,
                median(saves) / median(loads), ratio < 0.2 ? "met" : "NOT met");
    std::printf("  copy / NodeSet2 load = %.2f, of the medians %.2f\n", best(saves) / best(xmlLoads),
                median(saves) / median(xmlLoads));
}

void benchWindowOpen(const QString& program, const QString& folder)
{
    const QString source = program + QStringLiteral("/examples/sample/");
    const QString target = folder + QStringLiteral("/window");
    QDir().mkpath(target);
    for (const QString& name : {QStringLiteral("sample.vo2pro"), QStringLiteral("SampleModel.ua")})
        QFile::copy(source + name, target + QLatin1Char('/') + name);
    const QString project = target + QStringLiteral("/sample.vo2pro");

    resetAll();
    MainWindow window;
    window.show();
    // After the window, whose own handler shows boxes.
    setAskHandler([](const UserQuestion& question) { return UserAnswer{defaultAnswer(question), false}; });
    QList<double> opens[2];
    QList<double> closes[2];
    bool ok = true;
    qsizetype nodes = 0;
    // Short opens on a busy machine: more runs, and the order turns each run.
    for (int run = 0; run < 3 * kRuns; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const int withDialogs = (run + turn) % 2;
            if (withDialogs)
                WindowProgress::install(&window);
            else
                WindowProgress::uninstall(&window);
            QElapsedTimer timer;
            timer.start();
            ok = window.loadProject(project) && ok;
            opens[withDialogs].append(elapsedMs(timer));
            nodes = nodeRegistry().size();
            timer.restart();
            ok = window.session()->closeProject(false) && ok;
            closes[withDialogs].append(elapsedMs(timer));
        }
    }
    std::printf("sample project in the window, %lld nodes%s\n", static_cast<long long>(nodes),
                ok ? "" : " (an open FAILED)");
    printTimes("open with progress dialogs:", opens[1]);
    printTimes("open without them:", opens[0]);
    printTimes("close with progress dialogs:", closes[1]);
    printTimes("close without them:", closes[0]);
    const double ratio = best(opens[1]) / best(opens[0]);
    std::printf("  with / without = %.2f, of the medians %.2f (goal at most 1.10: %s)\n", ratio,
                median(opens[1]) / median(opens[0]), ratio <= 1.1 ? "met" : "NOT met");
    std::printf("  close with / without = %.2f, of the medians %.2f\n", best(closes[1]) / best(closes[0]),
                median(closes[1]) / median(closes[0]));
}

} // namespace

int main(int argc, char** argv)
{
    restartWithHugePageHeap(argv);
    // The project tree's icons want a GUI application; nothing is shown
    // unless a display is asked for (the window part on a real one).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    // The recovery copies go to a folder of this run only.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("cache"))));
    QApplication application(argc, argv);
    installLayers();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    setTraceOutput([](const QString&, int) {}, 1);
    setAskHandler([](const UserQuestion& question) {
        UserAnswer answer;
        answer.button = defaultAnswer(question);
        return answer;
    });

    const QString program = benchProgramFolder(application);
    if (!QFileInfo::exists(program + QStringLiteral("/examples/sample/SampleModel.ua"))) {
        std::printf("No sample project in %s; build the program first.\n", qPrintable(program));
        return 1;
    }
    benchSampleOpen(program, scratch.path());
    std::fflush(stdout);
    benchAutoSave(program, scratch.path());
    std::fflush(stdout);
    benchWindowOpen(program, scratch.path());
    return 0;
}
