// The model and application dialogs whose work grows with the project:
// - the access-information names dialog applying its tables on OK, with
//   100 and 1 000 names (each existing name renamed and as many new ones
//   added);
// - the namespace selection for the tree and the multiple-model export
//   dialog, each built over 10 and 100 namespaces.
// Prints each time and its growth per tenfold size. Each figure is the best
// of a few runs; only the step named is timed.

#include "benchmain.h"
#include "besttime.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "dialogs/dialogexportmultiplemodels.h"
#include "dialogs/dialognodeaccessinfonames.h"
#include "dialogs/dialogselectnamespaces.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"

#include <QApplication>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const int Runs = 5;

// The best time of `work` in milliseconds, `prepare` run untimed before each.
double bestMs(const std::function<void()>& prepare, const std::function<void()>& work)
{
    return bestNs(Runs, prepare, work) / 1e6;
}

void setNames(UserManagerment* registry, int count)
{
    const QStringList names = registry->names();
    for (int i = int(names.size()); i > 0; --i)
        registry->removeNumber(quint16(i));
    for (int i = 0; i < count; ++i)
        registry->add(QStringLiteral("user%1").arg(i));
}

double applyNames(int count)
{
    std::unique_ptr<DialogNodeAccessInfoNames> dialog;
    return bestMs(
        [&] {
            dialog.reset();
            // The groups table: the one every access-information mode applies.
            setNames(UserManagerment::groups(), count);
            dialog = std::make_unique<DialogNodeAccessInfoNames>();
            QTableWidget* groups = dialog->findChildren<QTableWidget*>().last();
            // Typed in one go: the table's own bookkeeping is not what is timed.
            const QSignalBlocker blocker(groups);
            groups->setRowCount(2 * count + 1);
            for (int row = 0; row < 2 * count; ++row)
                groups->setItem(row, 0, new QTableWidgetItem(QStringLiteral("name%1").arg(row)));
        },
        [&] { dialog->accept(); });
}

void setNamespaces(int count)
{
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    for (int i = 1; i < count; ++i)
        addNamespace(QStringLiteral("http://example.org/Model%1/").arg(i));
}

double buildSelection(int count)
{
    setNamespaces(count);
    return bestMs([] {}, [] { DialogSelectNamespaces dialog; });
}

double buildExport(int count, const QString& folder)
{
    setNamespaces(count);
    ProjectModel project;
    QStringList selected;
    for (int i = 0; i < count; ++i) {
        const QString uri = namespaceUri(quint16(i));
        project.appendModel(new ProjectModelNodeModel(QStringLiteral("m%1.ua").arg(i),
                                                      folder + QStringLiteral("/m%1.ua").arg(i), uri));
        if (i % 2)
            selected.append(uri);
    }
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->setValue(QStringLiteral("MultipleNamespaces/SelectedNamespaces"), selected);
    settings->setValue(QStringLiteral("MultipleNamespaces/LastFilename"), folder + QStringLiteral("/all.xml"));
    settings->sync();
    return bestMs([] {}, [&project] { DialogExportMultipleModels dialog(&project); });
}

void printRow(const char* what, int small, double smallMs, int large, double largeMs)
{
    std::printf("%-44s %6d: %9.3f ms  %6d: %9.3f ms  growth %5.1fx\n", what, small, smallMs, large, largeMs,
                largeMs / smallMs);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    installLayers();

    const double names100 = applyNames(100);
    const double names1000 = applyNames(1000);
    printRow("names dialog, OK applying names", 100, names100, 1000, names1000);

    const double selection10 = buildSelection(10);
    const double selection100 = buildSelection(100);
    printRow("namespace selection dialog, built", 10, selection10, 100, selection100);

    const double export10 = buildExport(10, config.path());
    const double export100 = buildExport(100, config.path());
    printRow("multiple-model export dialog, built", 10, export10, 100, export100);
    return 0;
}
