// The window's commands on whole models and on the project's settings.

#include "codegenerator/mainwindow.h"

#include "codegenerator/abstractmodelview.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"
#include "codegenerator/windowdialogs.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespacedependencies.h"
#include "core/model/namespacemetadata.h"
#include "core/model/nodeidcompression.h"
#include "core/model/noderegistry.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documentation/io/documentationimporter.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "project/templatesetwizard.h"
#include "views/uainformationmodel.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>

#include <memory>

namespace {

// Gives -1 for a null entry, so the commands below need one test, ns < 0, for both no model
// selected and a URI with a negative index. It also means that once ns >= 0 holds, the entry is
// not null and can be used without another check.
int namespaceOf(const ProjectModelNodeModel* entry)
{
    return entry ? namespaceIndex(entry->namespaceUri()) : -1;
}

// "s" when more than one, else nothing.
QString plural(qsizetype count)
{
    // Zero counts as singular here: 0 and 1 give an empty string, 2 gives "s". The result is meant
    // for a placeholder set right after the noun, as in "model%1".
    return count > 1 ? QStringLiteral("s") : QString();
}

} // namespace

// The entry is taken from the current row of the project tree, and null covers every other
// situation: no project, no current row, or a row that is not a model. The commands on models
// below start from this method and give up on null.
ProjectModelNodeModel* MainWindow::currentModelEntry() const
{
    ProjectModel* project = currentProject();
    const QModelIndex index = m_form.tvProject->currentIndex();
    // The index must belong to this very project before its internal pointer is read. An index of
    // another model would carry a pointer to something else, and the cast below would misread it.
    if (!project || !index.isValid() || index.model() != project)
        return nullptr;
    auto* node = static_cast<ProjectModelNode*>(index.internalPointer());
    // The kind is tested before the second cast, because static_cast does not check that the node
    // really is a model entry.
    if (!node || node->kind() != ProjectModelNode::ModelKind)
        return nullptr;
    return static_cast<ProjectModelNodeModel*>(node);
}

// An empty string stands for no model entry being current.
QString MainWindow::currentModelUri() const
{
    const ProjectModelNodeModel* entry = currentModelEntry();
    return entry ? entry->namespaceUri() : QString();
}

int MainWindow::maybeSaveModels()
{
    return m_session->maybeSaveModels();
}

// An open node document is discarded because the set of models around it changes. The add, remove
// and compress commands call maybeSaveEdits() first, so the user has already been asked about
// pending edits by the time this runs.
void MainWindow::prepareModelChange()
{
    if (m_nodeDocument)
        m_nodeDocument->discard();
    setProjectSaveActionsEnabled(true);
}

// --- adding models ----------------------------------------------------------------

void MainWindow::sltAddNewModel()
{
    ProjectModel* project = currentProject();
    if (!maybeSaveEdits() || !project)
        return;
    if (windowDialogs().addModel(project, this)) {
        // The models first: the project file lists the new model only once
        // its file is written.
        sltSaveAllModels();
        sltSaveProject();
    }
    prepareModelChange();
}

void MainWindow::sltAddExistingModel()
{
    ProjectModel* project = currentProject();
    if (!maybeSaveEdits() || !project)
        return;
    // The second argument is true while the project has no model at all. The command for provided
    // models passes false there and starts in the program's own models folder instead of the
    // user's.
    if (windowDialogs().addExistingModel(project, project->models().isEmpty(), project->userModelFolder(),
                                         tr("Add an existing user defined model."), this))
        modelAdded();
    prepareModelChange();
}

void MainWindow::sltAddStandardModel()
{
    ProjectModel* project = currentProject();
    if (!maybeSaveEdits() || !project)
        return;
    if (windowDialogs().addExistingModel(project, false, programFolder() + QStringLiteral("/models"),
                                         tr("Add a model that is provided by Quorvelle."), this))
        modelAdded();
    prepareModelChange();
}

// Shared ending of the two commands that add an existing model. The project is saved first, then
// the pickers and the information model tree are rebuilt, and refreshView() comes last so that it
// works on the rebuilt tree.
void MainWindow::modelAdded()
{
    sltSaveProject();
    // The pickers' trees before the window's own.
    windowDialogs().rebuildPickers();
    // The cast gives null when no information model is set or when it is of another class; the
    // tree is then left alone.
    if (auto* model = dynamic_cast<UaInformationModel*>(m_informationModel)) {
        model->rebuild();
        // The view is reset after the rebuild because the indexes it held refer to the old rows.
        // That also loses the current row, so the first one is made current again if there is one.
        m_form.tvInformationModel->reset();
        if (model->rowCount() > 0)
            m_form.tvInformationModel->setCurrentIndex(model->index(0, 0));
    }
    refreshView();
}

// --- removing and renumbering --------------------------------------------------------

bool MainWindow::checkModelDependents(const QString& uri, const QString& verb, bool lockedOnly)
{
    // True means the caller may go on. False covers an unknown URI, which ends without a message,
    // and a model that is blocked by its dependents, which the user is told about.
    const int ns = namespaceIndex(uri);
    if (ns < 0)
        return false;
    bool blocked = false;
    // With lockedOnly, a dependent blocks only if it is locked; otherwise the mere existence of a
    // dependent is enough. Say model 2 is used by model 3 and 3 is not locked: compressing 2
    // passes this check, removing 2 does not.
    if (lockedOnly) {
        for (quint16 dependent : dependentNamespaces(quint16(ns))) {
            if (ModelLocking::instance()->isLocked(dependent)) {
                blocked = true;
                break;
            }
        }
    } else {
        blocked = hasDependentNamespaces(quint16(ns));
    }
    if (!blocked)
        return true;
    tracePrintLine(tr("Cannot %1 model. Model is used by other models with higher NamespaceIndex.").arg(verb), 1);
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = tr("Cannot %1 model.").arg(verb);
    question.text = tr("Model is used by other models with higher NamespaceIndex. Do you want to print the dependencies?");
    question.buttons = AskButton::Yes | AskButton::No;
    question.defaultButton = AskButton::No;
    // The answer decides only whether the dependencies are printed. Yes does not let the command
    // continue; the result is false either way.
    if (askUser(question).button == AskButton::Yes)
        printNamespaceDependencies(quint16(ns));
    return false;
}

void MainWindow::sltRemoveModel()
{
    ProjectModelNodeModel* entry = currentModelEntry();
    const int ns = namespaceOf(entry);
    // The order of the tests matters: ns < 0 comes first and stops a null entry from being
    // dereferenced in the next test. The question about unsaved edits comes last, so the user is
    // not asked when the removal is refused anyway.
    if (ns < 0 || !checkModelDependents(entry->namespaceUri(), QStringLiteral("remove"), false) || !maybeSaveEdits())
        return;
    // The removal hands back the NodeIds whose rows have to be refreshed, and these go straight to
    // the tree update.
    const QList<UaNodeId> parents = ProjectUpdate::instance()->removeModel(quint16(ns));
    sltUpdateInformationModelTreeViews(parents);
    prepareModelChange();
}

void MainWindow::sltCompress()
{
    ProjectModelNodeModel* entry = currentModelEntry();
    const int ns = namespaceOf(entry);
    // Two different locks are tested: the model itself must be editable, and none of the models
    // that depend on it may be locked. Unlocked dependents are accepted here, unlike in
    // sltRemoveModel().
    if (ns < 0 || refuseLockedModel(quint16(ns))
        || !checkModelDependents(entry->namespaceUri(), QStringLiteral("compress"), true) || !maybeSaveEdits())
        return;
    // Both values are starting values that the dialog may replace through its reference
    // parameters. Nothing is renumbered unless the dialog returns true.
    quint32 first = 1;
    bool startAtOne = false;
    if (!windowDialogs().compress(quint16(ns), first, startAtOne, this))
        return;
    compressNumericNodeIds(quint16(ns), first, startAtOne);
    prepareModelChange();
}

// Replaces a model by the contents of a file the user picks and reloads the models that depend on
// it. Every question is asked before anything is updated, so declining one leaves the loaded
// models as they were, apart from modified models that were saved on the way.
void MainWindow::sltExternalUpdate()
{
    ProjectModelNodeModel* entry = currentModelEntry();
    if (!entry || entry->namespaceUri().isEmpty())
        return;
    const QString uri = entry->namespaceUri();
    const int index = namespaceIndex(uri);
    if (index < 0)
        return;
    const quint16 ns = quint16(index);
    // Stays empty when no model depends on this one; further down that choice selects between
    // updateModel() and updateModels().
    QList<quint16> dependents;
    if (hasDependentNamespaces(ns)) {
        dependents = dependentNamespaces(ns);
        QString text = tr("Model is dependent on model%1").arg(plural(dependents.size()));
        // The number is filled in before the URI. Since each arg() call replaces the lowest
        // placeholder left, a URI containing something like "%1" is inserted last and is not
        // searched again.
        for (quint16 dependent : std::as_const(dependents))
            text += QStringLiteral("\n- %1 (%2)").arg(dependent).arg(namespaceUri(dependent));
        // The list is traced before the question is added to it, so the output window shows only
        // the dependencies. With dependents 3 and 4 the text is "Model is dependent on models",
        // followed by one line for each.
        tracePrintLine(text, 1);
        text += tr("\nDo you want to update the model und reload the other model%1?").arg(plural(dependents.size()));
        UserQuestion question;
        question.kind = QuestionKind::Warning;
        question.title = tr("Model dependencies");
        question.text = text;
        question.buttons = AskButton::Yes | AskButton::No;
        question.defaultButton = AskButton::Yes;
        if (askUser(question).button != AskButton::Yes)
            return;

        // Second round: only those dependents that have unsaved changes are collected. If there
        // are none, the save question is skipped.
        QString modified;
        int count = 0;
        for (quint16 dependent : std::as_const(dependents)) {
            if (ModifiedNamespaces::instance()->isModified(dependent)) {
                modified += QStringLiteral("\n - Model %1 (%2)").arg(dependent).arg(namespaceUri(dependent));
                ++count;
            }
        }
        if (count > 0) {
            UserQuestion save;
            save.kind = QuestionKind::Warning;
            save.title = tr("Model%1 modified").arg(plural(count));
            // Both values go into one arg() call, which fills the placeholders in a single pass,
            // so text inside the URIs is not taken for a placeholder. With two modified models it
            // starts "Modified models:" and then lists them.
            save.text = tr("Modified model%2:%1\nDo you want to save the changes?").arg(modified, plural(count));
            // There is no button for going on without saving; anything but Yes ends the update.
            save.buttons = AskButton::Yes | AskButton::Cancel;
            save.defaultButton = AskButton::Yes;
            if (askUser(save).button != AskButton::Yes)
                return;
            // Reloading the dependents would drop edits that were not written.
            if (!m_session->saveAllModels()) {
                tracePrintLine(tr("The modified models could not be saved; %1 is not updated.").arg(uri), 0);
                return;
            }
        }
    }

    const std::unique_ptr<QSettings> settings = openUserSettings();
    const QString key = QStringLiteral("ExternalUpdate/") + uri + QStringLiteral("/Filename");
    // The dialog starts at the file chosen last time for this URI, or at the model's own file if
    // none is stored. For the URI urn:demo the key is "ExternalUpdate/urn:demo/Filename".
    const QString start = settings->value(key, QDir::fromNativeSeparators(entry->fileName())).toString();
    const QString file = windowDialogs().selectModelFile(tr("Select model"), start, tr("Model Files (*.ua *.xml)"), this);
    if (file.isEmpty())
        return;
    // The choice is stored before the update runs, so it is offered again next time whatever the
    // update does.
    settings->setValue(key, file);
    settings->sync();

    // The view mode is kept because the window goes to the graphical view for the update. It is
    // put back after leaveView() and before refreshView(), which then builds the view the user was
    // in.
    const int mode = m_viewMode;
    sltViewModel();
    // One call covers the model together with its dependents, and the other the model alone. Both
    // return the NodeIds whose rows must be refreshed.
    const QList<UaNodeId> parents = dependents.isEmpty()
                                        ? ProjectUpdate::instance()->updateModel(ns, file)
                                        : ProjectUpdate::instance()->updateModels(ns, file, dependents);
    sltUpdateInformationModelTreeViews(parents);
    setSaveActionsEnabled(true);
    leaveView();
    m_viewMode = mode;
    refreshView();
}

void MainWindow::sltPublishModel()
{
    const int ns = namespaceOf(currentModelEntry());
    if (ns < 0)
        return;
    // The metadata are read with the namespace's defaults as fallback, and the dialog edits a
    // copy. Keeping the stored values apart allows the comparison after the dialog.
    const NamespaceMetadata stored = readNamespaceMetadata(quint16(ns), defaultNamespaceMetadata(quint16(ns)));
    NamespaceMetadata metadata = stored;
    if (!windowDialogs().publishModel(metadata, this))
        return;
    // Accepted as it was, the model stays as it was; a namespace without
    // metadata gets them all the same.
    if (metadata == stored && hasNamespaceMetadataNode(quint16(ns)))
        return;
    writeNamespaceMetadata(quint16(ns), metadata);
    // The same node is passed twice, which nodeChanged() treats as a modification rather than an
    // addition or a deletion. The lookup may find nothing; the metadata are written by then all
    // the same.
    if (RoDidiNode* namespaces = findNode(UaNodeId(StandardNodeIds::Server_Namespaces, 0)))
        nodeChanged(namespaces, namespaces, true);
}

// --- the model entry's settings ----------------------------------------------------------

void MainWindow::sltLockModel()
{
    const int ns = namespaceOf(currentModelEntry());
    if (ns < 0)
        return;
    // Edits in the open document are settled before the lock, because nodes of a locked model are
    // refused for changes afterwards. If the user backs out of that question, the model stays
    // unlocked.
    if (m_nodeDocument && m_nodeDocument->isModified() && !maybeSaveNodeDocument(true))
        return;
    ModelLocking::instance()->lock(quint16(ns));
    setSaveActionsEnabled(true);
}

void MainWindow::sltUnlockModel()
{
    const int ns = namespaceOf(currentModelEntry());
    if (ns < 0)
        return;
    ModelLocking::instance()->unlock(quint16(ns));
    setSaveActionsEnabled(true);
}

void MainWindow::sltSetColor()
{
    const int ns = namespaceOf(currentModelEntry());
    ProjectModel* project = currentProject();
    if (ns < 0 || !project)
        return;
    QColor color;
    // The current colour goes in as the start value and the chosen one comes back in the second
    // argument. A false result leaves colour and project file untouched.
    if (!windowDialogs().chooseModelColor(ProjectModel::modelColor(ns), color, this))
        return;
    ProjectModel::setModelColor(ns, color);
    m_modelView->updateModelColours();
    // The colour belongs to the project, so the project file is written at once. If that fails,
    // the new colour stays in use and the failure is traced.
    if (!project->saveIfModified())
        tracePrintLine(tr("The project file %1 could not be written.").arg(project->fileName()), 0);
}

void MainWindow::sltSetGenerate()
{
    ProjectModelNodeModel* entry = currentModelEntry();
    ProjectModel* project = currentProject();
    if (!entry || !project)
        return;
    entry->setGenerate(true);
    setSaveActionsEnabled(true);
    // The project is marked modified before saveIfModified() so that this call finds a change to
    // write.
    ProjectModel::setModified(true);
    if (!project->saveIfModified())
        tracePrintLine(tr("The project file %1 could not be written.").arg(project->fileName()), 0);
}

void MainWindow::sltUnsetGenerate()
{
    ProjectModelNodeModel* entry = currentModelEntry();
    if (!entry)
        return;
    entry->setGenerate(false);
    setSaveActionsEnabled(true);
}

void MainWindow::sltRenameProjectNode()
{
    ProjectModelNodeModel* entry = currentModelEntry();
    const int ns = namespaceOf(entry);
    // Unlike most commands here, this one rejects index 0 as well as negative values, so the model
    // of namespace 0 cannot be renamed.
    if (ns <= 0)
        return;
    if (windowDialogs().renameModel(currentProject(), entry, this)) {
        sltSaveProject();
        // The repaint is asked of the viewport, since that is the widget on which an item view
        // paints its rows.
        m_form.tvProject->viewport()->update();
    }
}

void MainWindow::sltRemoveProjectNode()
{
    // The action stands in no menu; it looks at the current item only.
    (void)m_form.tvProject->currentIndex();
}

void MainWindow::sltModelExtensions()
{
    const int ns = namespaceOf(currentModelEntry());
    // The index is tested first, so the dialog does not open without a current model, and the cast
    // to quint16 never sees -1.
    if (ns >= 0 && windowDialogs().modelExtensions(quint16(ns), this))
        setSaveActionsEnabled(true);
}

// --- project settings -----------------------------------------------------------------------

void MainWindow::sltSetOutputPath()
{
    QString chosen;
    if (!windowDialogs().outputPath(m_outputPath, chosen, this))
        return;
    // The path is kept in the window even without a project; with one, it is also stored there and
    // the project file is written.
    m_outputPath = chosen;
    if (ProjectModel* project = currentProject()) {
        project->setOutputPath(chosen);
        ProjectModel::setModified(true);
        if (!project->saveIfModified())
            tracePrintLine(tr("The project file %1 could not be written.").arg(project->fileName()), 0);
    }
    setSaveActionsEnabled(true);
}

void MainWindow::sltOpenOutputPath()
{
    const QString folder = QDir::fromNativeSeparators(m_outputPath);
    // This is false for a missing folder, for an empty path and for a path that names a file.
    // Message and link both come from m_outputPath, but only the link uses the form with forward
    // slashes.
    if (!QFileInfo(folder).isDir()) {
        tracePrintLine(tr("Could not open the output folder: %1 does not exist").arg(m_outputPath), 0);
        return;
    }
    if (!openUrl(QUrl::fromLocalFile(folder)))
        tracePrintLine(tr("Could not open the output folder %1: no program is registered for folders")
                           .arg(m_outputPath),
                       0);
}

void MainWindow::sltCopyTempFiles()
{
    if (currentProject())
        windowDialogs().copyTempFiles(m_outputPath, this);
}

void MainWindow::sltAddDocumentation()
{
    ProjectModel* project = currentProject();
    QString file;
    QMap<QString, quint16> prefixes;
    if (!project || !windowDialogs().addDocumentation(file, prefixes, this))
        return;
    NodeDocumentation::Importer importer;
    // The import runs before the project records the file. A file that cannot be imported is thus
    // not added to the project, and the user gets a message instead.
    if (!importer.importFile(file, prefixes)) {
        UserQuestion question;
        question.kind = QuestionKind::Warning;
        question.title = tr("Documentation not imported");
        question.text = tr("The documentation file %1 could not be imported; the output window says why.").arg(file);
        question.plainText = true;
        askUser(question);
        return;
    }
    project->addDocumentation(file, prefixes);
    if (!project->saveIfModified())
        tracePrintLine(tr("The project file %1 could not be written.").arg(project->fileName()), 0);
    refreshView();
}

void MainWindow::sltChangeTemplateSet()
{
    ProjectModel* project = currentProject();
    if (!project || !runTemplateSetWizard(project, project->projectVariables()))
        return;
    // The window's copy of the output path is read again because the wizard works on the project
    // and may have set another one there.
    m_outputPath = project->outputPath();
    sltSaveProject();
}

void MainWindow::sltNewProject()
{
    // The new project is made before the old one is closed. Cancelling the dialog leaves the old
    // project open, and if the user refuses to close it, the unique_ptr deletes the new one on
    // return.
    std::unique_ptr<ProjectModel> created(windowDialogs().newProjectFromDialog(m_outputPath, this));
    if (!created || !closeProjectAsking())
        return;
    // Ownership is given up here, after the last point at which the command can be cancelled; the
    // session adopts the project in the next step.
    ProjectModel* project = created.release();
    m_session->adoptProject(project);
    m_form.tvProject->setModel(project);
    m_masterTemplate = project->masterTemplate();
    m_outputPath = project->outputPath();
    m_form.menuProject->setEnabled(true);
    setProjectSaveActionsEnabled(true);
    sltSaveProject();
    projectOpened(project, project->fileName());
    // A new project has no user model yet, so the picker for an existing one follows directly. It
    // runs last because it needs the new project to be the current one.
    sltAddExistingModel();
}

void MainWindow::sltNewProjectWizard()
{
    ProjectModel* project = windowDialogs().newProject(this);
    if (!project)
        return;
    m_session->adoptProject(project);
    statusBar()->showMessage(tr("Finished"), 1000);
    setWindowTitle(project->projectName() + QStringLiteral(" - ") + tr("Brennholt Quorvelle"));
    setProjectActionsEnabled(true);
    setSaveActionsEnabled(true);
    connectViews(true);
    setProjectSaveActionsEnabled(true);
    m_form.tvProject->setModel(project);
    m_outputPath = project->outputPath();
    m_actSelectNamespaces->setEnabled(true);
    const int base = namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/"));
    // The tree is built from the RootFolder of the base namespace. A negative index skips the
    // lookup, and without that node the remaining steps, which need the tree, are left out.
    RoDidiNode* root = base < 0 ? nullptr : findNode(UaNodeId(StandardNodeIds::RootFolder, quint16(base)));
    if (!root)
        return;
    setInformationModel(new UaInformationModel(root, this));
    installBoldNodesDelegate();
    m_form.menuProject->setEnabled(true);
    sltSaveAllModels();
    sltSaveProject();
    addRecentProject(project->fileName());
    if (m_informationModel && m_informationModel->rowCount() > 0)
        m_form.tvInformationModel->setCurrentIndex(m_informationModel->index(0, 0));
    sltViewTypes();
    m_form.actViewTypes->setChecked(true);
}

void MainWindow::sltSelectNamespacesForTreeView()
{
    auto* model = dynamic_cast<UaInformationModel*>(m_informationModel);
    bool all = true;
    QList<quint16> namespaces;
    if (!windowDialogs().selectNamespaces(all, namespaces, this) || !model)
        return;
    // The first argument switches the filter on. Choosing namespaces 2 and 3 gives (true, {2, 3});
    // choosing all gives false, and the list then does not restrict anything.
    model->setNamespaceFilter(!all, namespaces);
}

void MainWindow::sltSelectNodeIdNumbers()
{
    windowDialogs().setNodeIds(this);
}

void MainWindow::sltEditSettings()
{
    if (!maybeSaveExtensions())
        return;
    ProjectModel* project = currentProject();
    // Remembered before the dialog opens, because comparing it afterwards is how a change to the
    // project's own setting is noticed.
    const QString extensionNamespace = project ? project->defaultExtensionNamespace() : QString();
    if (!windowDialogs().editSettings(this))
        return;
    // The namespace is the project's: kept only in its file.
    if (project && project->defaultExtensionNamespace() != extensionNamespace)
        sltSaveProject();
    // Leaving the extensions view and entering it again rebuilds the open document under the new
    // settings. If leaveView() returns false, the document stays as it is.
    if (m_extensionsDocument && leaveView())
        sltViewExtensions();
    // The settings can switch the extension features on or off, so the action is set again: it
    // needs the types view to be available as well as the features.
    m_form.actEditExtensions->setEnabled(m_form.actViewTypes->isEnabled() && extensionsFeaturesEnabled());
    tracePrintLine(tr("Settings saved."), 1);
}

void MainWindow::sltEditNodeAccessInfoGroups()
{
    if (currentProject() && windowDialogs().nodeAccessInfoNames(this))
        tracePrintLine(tr("Names for NodeAccessInfo modified"), 1);
}
