/*
 * Wraps the window's dialogs in plain functions, so that a caller passes values in and gets an
 * answer back without knowing a dialog class. Nearly all of them build the dialog on the stack,
 * block in exec() and turn Accepted into true. Results are read from the dialog after exec() and
 * before it goes out of scope, and reference parameters are written only on acceptance, so a
 * cancelled dialog leaves the caller's values alone. Tree commands start from a model index, which
 * is first resolved to its item; the two project functions return a project, or null on cancel.
 */
#include "codegenerator/mainwindowdialogs.h"

#include "codegenerator/mainwindow.h"
#include "dialogs/dialogabout.h"
#include "dialogs/dialogaddadditionalreferences.h"
#include "dialogs/dialogaddarguments.h"
#include "dialogs/dialogadddocumentation.h"
#include "dialogs/dialogaddexistingmodel.h"
#include "dialogs/dialogaddmodel.h"
#include "dialogs/dialogaddreference.h"
#include "dialogs/dialogaggregates.h"
#include "dialogs/dialogchangenode.h"
#include "dialogs/dialogcheckchildren.h"
#include "dialogs/dialogcompress.h"
#include "dialogs/dialogconsistencycheck.h"
#include "dialogs/dialogcopytempfiles.h"
#include "dialogs/dialogdeletereferencednodes.h"
#include "dialogs/dialogeditsettings.h"
#include "dialogs/dialogexporthtml.h"
#include "dialogs/dialogexportmultiplemodels.h"
#include "dialogs/dialogfindgraphicsnode.h"
#include "dialogs/dialogmodelextensions.h"
#include "dialogs/dialognewproject.h"
#include "dialogs/dialognodeaccessinfonames.h"
#include "dialogs/dialognodemanagement.h"
#include "dialogs/dialogoutputpath.h"
#include "dialogs/dialogpublishmodel.h"
#include "dialogs/dialogrenamemodel.h"
#include "dialogs/dialogselectnamespaces.h"
#include "dialogs/dialogsetnodeids.h"
#include "dialogs/dialogupdateencodingnodes.h"
#include "dialogs/pickercaches.h"
#include "views/uainformationmodel.h"
#include "wizards/wizardproject.h"

namespace {

// The tree item behind an index of the window's information-model tree.
UaInformationModelNode* itemOf(const QModelIndex& index)
{
    // An invalid index has a null model, and the cast then gives null as well. An index of another
    // model class, such as a proxy laid over the tree, also ends in null, so callers must pass
    // indexes of the UaInformationModel itself.
    const auto* model = dynamic_cast<const UaInformationModel*>(index.model());
    return model ? model->itemFromIndex(index) : nullptr;
}

// A node dialog over the row's item; they stay open until Cancel.
template <class Dialog>
bool runOnItem(const QModelIndex& index, MainWindow* window)
{
    UaInformationModelNode* item = itemOf(index);
    if (!item)
        return false;
    // The window is passed twice, as two separate constructor parameters. exec() runs a nested
    // event loop, so other slots of the window can run before it returns, while the dialog still
    // refers to the item.
    Dialog dialog(item, window, window);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool MainWindowDialogs::addNode(const QModelIndex& item, MainWindow* window)
{
    return runOnItem<DialogNodeManagement>(item, window);
}

bool MainWindowDialogs::changeNode(const QModelIndex& item, MainWindow* window)
{
    return runOnItem<DialogChangeNode>(item, window);
}

bool MainWindowDialogs::addReference(const QModelIndex& item, MainWindow* window)
{
    // Unlike runOnItem, this opens the dialog without a resolved item too: an index that itemOf
    // cannot resolve reaches the constructor as null.
    DialogAddReference dialog(itemOf(item), window, window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::addArguments(RoDidiNode* method, MainWindow* window, QList<UaQualifiedName>& removedProperties)
{
    DialogAddArguments dialog(method, window, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Replaces the whole list and does not append to it; after a cancel the caller still has what
    // it passed in.
    removedProperties = dialog.removedProperties();
    return true;
}

bool MainWindowDialogs::checkChildren(RoDidiNode* node, MainWindow*)
{
    // The dialog takes only the node, which is why the window parameter has no name.
    DialogCheckChildren dialog(node);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::selectAggregates(RoDidiNode* node, MainWindow*)
{
    DialogAggregates dialog(node);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::additionalReferences(RoDidiNode* node, MainWindow* window)
{
    DialogAddAdditionalReferences dialog(node, window);
    return dialog.exec() == QDialog::Accepted;
}

void MainWindowDialogs::updateNodeInPickers(RoDidiNode* node)
{
    ::updateNodeInPickers(node);
}

// The leading :: is needed: inside this function the plain name would find the function itself and
// recurse without end. updateNodeInPickers above forwards to its global namesake in the same way.
void MainWindowDialogs::rebuildPickers()
{
    ::rebuildPickers();
}

bool MainWindowDialogs::deleteReferencedNodes(MainWindow* window, bool hasChildren, const QStringList& changes)
{
    DialogDeleteReferencedNodes dialog(window, {}, hasChildren, changes);
    return dialog.exec() == QDialog::Accepted;
}

DialogFindGraphicsNode* MainWindowDialogs::createFindDialog(MainWindow* window)
{
    // Created on the heap and returned without being shown, since it has to outlive this call.
    // Showing it and keeping track of the pointer is left to the caller.
    return new DialogFindGraphicsNode(window);
}

// The model and application dialogs open without a parent.
bool MainWindowDialogs::addModel(ProjectModel* project, MainWindow*)
{
    DialogAddModel dialog(project);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::addExistingModel(ProjectModel* project, bool projectHasNoModel, const QString& startFolder,
                                         const QString& information, MainWindow*)
{
    DialogAddExistingModel dialog(project, projectHasNoModel, startFolder);
    // Has to come before exec(), which returns only once the dialog is closed.
    dialog.showInformation(information);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::compress(quint16 ns, quint32& firstIdentifier, bool& startAtOne, MainWindow*)
{
    DialogCompress dialog(ns);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The cast does no range check, so the dialog has to deliver a value from 0 to 4294967295.
    // Both results are set together, and neither one after a cancel.
    firstIdentifier = quint32(dialog.identifier());
    startAtOne = dialog.startAtOne();
    return true;
}

bool MainWindowDialogs::copyTempFiles(const QString& outputPath, MainWindow*)
{
    DialogCopyTempFiles dialog(outputPath);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::consistencyCheck(quint16 ns, MainWindow*)
{
    DialogConsistencyCheck dialog(ns);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::editSettings(MainWindow*)
{
    DialogEditSettings dialog;
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::addDocumentation(QString& file, QMap<QString, quint16>& prefixes, MainWindow*)
{
    DialogAddDocumentation dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    file = dialog.filePath();
    prefixes = dialog.namespacePrefixes();
    return true;
}

void MainWindowDialogs::about(MainWindow*)
{
    DialogAbout dialog;
    dialog.exec();
}

bool MainWindowDialogs::publishModel(NamespaceMetadata& metadata, MainWindow* window)
{
    // The metadata goes both ways: it fills the dialog here and is replaced as a whole by the
    // dialog's copy on acceptance.
    DialogPublishModel dialog(metadata, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    metadata = dialog.namespaceMetadata();
    return true;
}

bool MainWindowDialogs::renameModel(ProjectModel* project, ProjectModelNodeModel* entry, MainWindow* window)
{
    DialogRenameModel dialog(project, entry, window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::modelExtensions(quint16 ns, MainWindow* window)
{
    DialogModelExtensions dialog(ns, window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::outputPath(const QString& current, QString& chosen, MainWindow* window)
{
    DialogOutputpath dialog(current, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Not set on cancel, and not preset to the current path either, so the caller must check the
    // answer before using it.
    chosen = dialog.outputPath();
    return true;
}

bool MainWindowDialogs::selectNamespaces(bool& all, QList<quint16>& namespaces, MainWindow* window)
{
    DialogSelectNamespaces dialog(window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // One call fills both results, the flag and the list.
    dialog.selectedNamespaces(all, namespaces);
    return true;
}

bool MainWindowDialogs::setNodeIds(MainWindow* window)
{
    DialogSetNodeIds dialog(window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::nodeAccessInfoNames(MainWindow* window)
{
    DialogNodeAccessInfoNames dialog(window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::exportMultipleModels(ProjectModel* project, MainWindow* window)
{
    DialogExportMultipleModels dialog(project, window);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindowDialogs::exportHtml(const QString& namespaceUri, HtmlExportChoice& choice, MainWindow* window)
{
    DialogExportHtml dialog(namespaceUri, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only these four settings and the doxyfile choice are written; whatever else the caller's
    // struct holds keeps its value.
    choice.settings.rootFileName = dialog.fileName();
    choice.settings.location = dialog.location();
    choice.settings.subpagePrefix = dialog.prefix();
    choice.settings.namespacePrefixes = dialog.prefixes();
    choice.doxyfile = dialog.doxyfile();
    return true;
}

bool MainWindowDialogs::updateEncodingNodes(quint16 ns, EncodingNodeOptions& options, MainWindow* window)
{
    DialogUpdateEncodingNodes dialog(ns, window);
    // Accepted as it opened, the model stays as it is.
    if (dialog.exec() != QDialog::Accepted || !dialog.isChanged())
        return false;
    // Reached only when the dialog was accepted with a change. The caller gets the same false for
    // a cancel and for an unchanged acceptance, and its options are untouched in both cases.
    options = dialog.encodingNodeOptions();
    return true;
}

ProjectModel* MainWindowDialogs::newProjectFromDialog(const QString& outputPath, MainWindow* window)
{
    DialogNewProject dialog(outputPath, window);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // The project is made from the dialog's entries, so this has to run while the dialog still
    // exists. Null from this function can mean a cancel.
    return dialog.createProject();
}

ProjectModel* MainWindowDialogs::newProject(MainWindow* window)
{
    WizardProject wizard(window);
    if (wizard.exec() != QDialog::Accepted)
        return nullptr;
    // The wizard gets closing the open project as a callback, and only after it was accepted. Its
    // flag is handed on to closeProject: with true the user is asked about unsaved edits and can
    // keep the project, which answers false; with false it is closed at once. The lambda holds a
    // plain pointer, so the window must still exist when it is called.
    return wizard.createProject([window](bool ask) { return window->closeProject(ask); });
}
