/*
 * Gives the window's commands one replaceable set of dialogs, reached through windowDialogs(). The
 * set lives in a single static pointer that setWindowDialogs() replaces and windowDialogs() fills
 * with the base class when it is empty. Commands call the virtual methods on the returned
 * reference, so a derived set can put real dialogs behind them without a change to the callers.
 */
#include "codegenerator/windowdialogs.h"

#include "codegenerator/dialogsetcolor.h"
#include "codegenerator/mainwindow.h"

#include <QFileDialog>

namespace {

std::unique_ptr<WindowDialogs>& registered()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation.
    static std::unique_ptr<WindowDialogs> dialogs;
    return dialogs;
}

} // namespace

WindowDialogs::~WindowDialogs() = default;

// A false result means rejected, and the reference parameters of these methods are left as the
// caller set them. A caller may therefore read them only after true.
bool WindowDialogs::addNode(const QModelIndex&, MainWindow*) { return false; }
bool WindowDialogs::changeNode(const QModelIndex&, MainWindow*) { return false; }
bool WindowDialogs::addReference(const QModelIndex&, MainWindow*) { return false; }
bool WindowDialogs::addArguments(RoDidiNode*, MainWindow*, QList<UaQualifiedName>&) { return false; }
bool WindowDialogs::checkChildren(RoDidiNode*, MainWindow*) { return false; }
bool WindowDialogs::selectAggregates(RoDidiNode*, MainWindow*) { return false; }
bool WindowDialogs::additionalReferences(RoDidiNode*, MainWindow*) { return false; }
bool WindowDialogs::deleteReferencedNodes(MainWindow*, bool, const QStringList&) { return false; }
// Null is a normal result here, so callers have to test it before use.
DialogFindGraphicsNode* WindowDialogs::createFindDialog(MainWindow*) { return nullptr; }
void WindowDialogs::updateNodeInPickers(RoDidiNode*) {}
void WindowDialogs::rebuildPickers() {}

bool WindowDialogs::addModel(ProjectModel*, MainWindow*) { return false; }
bool WindowDialogs::addExistingModel(ProjectModel*, bool, const QString&, const QString&, MainWindow*) { return false; }
bool WindowDialogs::compress(quint16, quint32&, bool&, MainWindow*) { return false; }
bool WindowDialogs::publishModel(NamespaceMetadata&, MainWindow*) { return false; }
bool WindowDialogs::renameModel(ProjectModel*, ProjectModelNodeModel*, MainWindow*) { return false; }
bool WindowDialogs::modelExtensions(quint16, MainWindow*) { return false; }

bool WindowDialogs::chooseModelColor(const QColor& current, QColor& chosen, MainWindow* window)
{
    DialogSetColor dialog(current, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after acceptance; on a rejected dialog the caller's colour in chosen stays as
    // it was.
    chosen = dialog.color();
    return true;
}

bool WindowDialogs::outputPath(const QString&, QString&, MainWindow*) { return false; }
bool WindowDialogs::copyTempFiles(const QString&, MainWindow*) { return false; }
bool WindowDialogs::selectNamespaces(bool&, QList<quint16>&, MainWindow*) { return false; }
bool WindowDialogs::setNodeIds(MainWindow*) { return false; }
bool WindowDialogs::editSettings(MainWindow*) { return false; }
bool WindowDialogs::nodeAccessInfoNames(MainWindow*) { return false; }
bool WindowDialogs::exportMultipleModels(ProjectModel*, MainWindow*) { return false; }
bool WindowDialogs::exportHtml(const QString&, HtmlExportChoice&, MainWindow*) { return false; }
bool WindowDialogs::consistencyCheck(quint16, MainWindow*) { return false; }
bool WindowDialogs::addDocumentation(QString&, QMap<QString, quint16>&, MainWindow*) { return false; }
void WindowDialogs::about(MainWindow*) {}
bool WindowDialogs::updateEncodingNodes(quint16, EncodingNodeOptions&, MainWindow*) { return false; }

QString WindowDialogs::selectModelFile(const QString& title, const QString& start, const QString& filter,
                                       MainWindow* window)
{
    return QFileDialog::getOpenFileName(window, title, start, filter);
}

// Null stands for a wizard or dialog that was given up: there is no project to take over.
ProjectModel* WindowDialogs::newProject(MainWindow*) { return nullptr; }
ProjectModel* WindowDialogs::newProjectFromDialog(const QString&, MainWindow*) { return nullptr; }

WindowDialogs& windowDialogs()
{
    std::unique_ptr<WindowDialogs>& dialogs = registered();
    // Tested at each call and not only the first, because setWindowDialogs() may have left the
    // pointer null in between.
    if (!dialogs)
        dialogs = std::make_unique<WindowDialogs>();
    return *dialogs;
}

void setWindowDialogs(std::unique_ptr<WindowDialogs> dialogs)
{
    // The set registered before is destroyed here, so a reference got from windowDialogs() must
    // not be used after this call, nor may one of its methods still be running.
    registered() = std::move(dialogs);
}
