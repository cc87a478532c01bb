// The project wizards' reading of the file system.
//
// 1. The template-set chooser over roots of 100, 1 000 and 10 000 folders
//    below one top folder, a plain set in every tenth: milliseconds of the
//    folder tree (best of three) and of the first folder's listing (which
//    reads every set below it), with the growth against the size ten times
//    smaller, which stays linear below a factor of 12; beside them a plain
//    walk of the same folders in the same order, for the growth that the
//    file system itself shows.
// 2. The sets the code page reads while the wizard updates its buttons 100
//    times with one set chosen (one read in all).
// 3. The base-models page built over the shipped models (their namespace
//    URIs read from the files) against importing the same models, in the
//    same run: the page takes at most a tenth of the import.

#include "benchhelpers.h"
#include "benchmain.h"
#include "besttime.h"
#include "core/values/settingsaccessors.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "wizards/wizardfoldermodel.h"
#include "wizards/wizardpagecode.h"
#include "wizards/wizardpageexistingmodels.h"
#include "wizards/wizardpageprojectname.h"
#include "wizards/wizardproject.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace {

// Milliseconds of the fastest of three runs.
double bestMs(const std::function<void()>& work)
{
    return bestNs(3, 1, work) / 1e6;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// root/all/f00000 ... with a set in every tenth folder.
bool buildRoot(const QString& root, int folders)
{
    for (int i = 0; i < folders; ++i) {
        const QString folder = QStringLiteral("%1/all/f%2").arg(root).arg(i, 5, 10, QLatin1Char('0'));
        if (!QDir().mkpath(folder))
            return false;
        if (i % 10 == 0
            && !writeFile(folder + QStringLiteral("/set.vo2set"),
                          QStringLiteral("NAME = Set %1\nDESCRIPTION = Set number %1\nVERSIONNUMBER = 1.0.0\n")
                              .arg(i)
                              .toUtf8()))
            return false;
    }
    return true;
}

// Every folder below the root listed in name order, nothing else.
int plainWalk(const QString& path)
{
    int folders = 0;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            folders += 1 + plainWalk(path + QLatin1Char('/') + entry.fileName());
    }
    return folders;
}

bool chooserGrowth(const QString& scratch)
{
    std::printf("template-set chooser: tree and first folder's listing\n");
    std::printf("%8s %6s %10s %8s %12s %8s %14s %8s\n", "folders", "sets", "tree ms", "growth", "listing ms",
                "growth", "plain walk ms", "growth");
    double previousTree = 0;
    double previousListing = 0;
    double previousWalk = 0;
    const auto growth = [](double now, double before) {
        return before > 0 ? QString::number(now / before, 'f', 1) : QStringLiteral("-");
    };
    for (int folders : {100, 1000, 10000}) {
        const QString root = QStringLiteral("%1/root%2").arg(scratch).arg(folders);
        if (!buildRoot(root, folders))
            return false;
        const double walk = bestMs([&root] { plainWalk(root); });
        const double tree = bestMs([&root] { WizardFolderModel model(root); });
        setTemplatesLastPath(root);
        WizardWidgetTemplateSet chooser{QString()};
        QTreeView* view = chooser.folderView();
        const QModelIndex all = view->model()->index(0, 0);
        int listed = 0;
        const double listing = bestMs([&] {
            emit view->clicked(all);
            listed = int(chooser.buttons().size());
        });
        std::printf("%8d %6d %10.2f %8s %12.2f %8s %14.2f %8s\n", folders, listed, tree,
                    qPrintable(growth(tree, previousTree)), listing, qPrintable(growth(listing, previousListing)), walk,
                    qPrintable(growth(walk, previousWalk)));
        previousTree = tree;
        previousListing = listing;
        previousWalk = walk;
        QDir(root).removeRecursively();
    }
    return true;
}

bool codePageReads(const QString& scratch)
{
    const QString root = scratch + QStringLiteral("/codepage");
    if (!buildRoot(root, 10))
        return false;
    setTemplatesLastPath(root);
    WizardProject wizard;
    wizard.show();
    wizard.projectNamePage()->locationField()->setText(scratch);
    wizard.projectNamePage()->projectNameField()->setText(QStringLiteral("Plant"));
    wizard.next();
    WizardPageCode* page = wizard.codePage();
    WizardWidgetTemplateSet* chooser = page->chooser();
    emit chooser->folderView()->clicked(chooser->folderView()->model()->index(0, 0));
    page->outputFolderField()->setText(scratch);
    const int before = page->templateSetCache().reads();
    // A button update: the page says its state changed, and the wizard asks
    // whether it is the last page, which asks for the next one.
    for (int i = 0; i < 100; ++i) {
        emit page->completeChanged();
        (void)page->isFinalPage();
    }
    std::printf("\ncode page: %d set read(s) during 100 button updates (%d before them)\n",
                page->templateSetCache().reads() - before, before);
    return true;
}

bool baseModelsPage(const QString& scratch)
{
    // The shipped models in dependency order, as the build converts them.
    const QStringList models{"Opc.Ua.NodeSet2.xml",       "Opc.Ua.Di.NodeSet2.xml",     "Opc.Ua.IA.NodeSet2.xml",
                             "Opc.Ua.Machinery.NodeSet2.xml", "Opc.Ua.Robotics.NodeSet2.xml",
                             "Opc.Ua.PackML.NodeSet2.xml",  "Opc.Ua.AutoID.NodeSet2.xml", "Opc.Ua.Adi.NodeSet2.xml",
                             "Opc.Ua.Gds.NodeSet2.xml"};
    const QString program = scratch + QStringLiteral("/program");
    QDir().mkpath(program + QStringLiteral("/models"));
    for (const QString& model : models) {
        if (!QFile::copy(QStringLiteral(QUORVELLE_SOURCE_DIR "/models/") + model,
                         program + QStringLiteral("/models/") + model))
            return false;
    }
    setProgramFolder(program);
    const QString setRoot = scratch + QStringLiteral("/sets");
    QDir().mkpath(setRoot + QStringLiteral("/Base"));
    if (!writeFile(setRoot + QStringLiteral("/Base/base.vo2set"),
                   "NAME = Base\nVERSIONNUMBER = 1.0.0\nSTANDARDMODELS = ($MODELS)/Opc.Ua.NodeSet2.xml\n"))
        return false;
    setTemplatesLastPath(setRoot);

    WizardProject wizard;
    wizard.show();
    wizard.projectNamePage()->locationField()->setText(scratch);
    wizard.projectNamePage()->projectNameField()->setText(QStringLiteral("Plant"));
    wizard.next();
    WizardWidgetTemplateSet* chooser = wizard.codePage()->chooser();
    emit chooser->folderView()->clicked(chooser->folderView()->model()->index(0, 0));
    wizard.codePage()->outputFolderField()->setText(scratch);
    wizard.next();
    WizardPageExistingModels* page = wizard.existingModelsPage();
    QElapsedTimer timer;
    timer.start();
    page->buildModelList();
    const double pageMs = double(timer.nsecsElapsed()) / 1e6;
    const int rows = int(page->rows().size());

    timer.restart();
    for (const QString& model : models) {
        const QString file = program + QStringLiteral("/models/") + model;
        std::unique_ptr<AbstractImporter> importer(createImporter(file));
        if (!importer || !importer->import(file)) {
            std::fprintf(stderr, "could not import %s\n", qPrintable(file));
            return false;
        }
    }
    const double importMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("\nbase-models page over %d shipped models: %.1f ms for %d rows; importing them %.1f ms "
                "(page %.3f of the import)\n",
                int(models.size()), pageMs, rows, importMs, pageMs / importMs);
    setProgramFolder(QString());
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The bench's settings stay out of the user's own.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication application(argc, argv);
    installLayers();
    qInstallMessageHandler(dropDebugMessages);
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    if (!chooserGrowth(scratch.path()) || !codePageReads(scratch.path()) || !baseModelsPage(scratch.path()))
        return 1;
    return 0;
}
