// The window's side of opening, saving and closing projects: file dialogs,
// the recent list, the trees and views over a loaded project, the status bar
// and the wait cursor. The work itself is the session's.

#include "codegenerator/mainwindow.h"

#include "codegenerator/abstractmodelview.h"
#include "codegenerator/findnodehelper.h"
#include "codegenerator/informationmodelaccess.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/pickercaches.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/attributesmodel.h"
#include "views/boldnodesdelegate.h"
#include "views/uainformationmodel.h"
#include "widgets/fields/filedialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

namespace {

// Only a forward slash counts as a separator: "/p/plant.vo2pro" gives "/p", while a bare
// "plant.vo2pro" gives an empty string.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole path; a path that ends in a
// slash gives an empty name.
QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// The session knows nothing of the window and reports by signals. Sender and receiver share a
// thread, so these slots run inside the emit: when a call into the session returns, the window has
// already followed it. loadProject below has to allow for that.
void MainWindow::connectSession()
{
    connect(m_session, &ProjectSession::statusMessage, this, &MainWindow::showStatus);
    connect(m_session, &ProjectSession::busyChanged, this, &MainWindow::setBusy);
    connect(m_session, &ProjectSession::projectOpened, this, &MainWindow::projectOpened);
    connect(m_session, &ProjectSession::projectLoaded, this, &MainWindow::projectLoaded);
    connect(m_session, &ProjectSession::projectClosing, this, &MainWindow::projectClosing);
    connect(m_session, &ProjectSession::projectClosed, this, &MainWindow::projectClosed);
    connect(m_session, &ProjectSession::projectActionsEnabled, this, &MainWindow::setProjectActionsEnabled);
    connect(m_session, &ProjectSession::saveActionsEnabled, this, &MainWindow::setSaveActionsEnabled);
    connect(m_session, &ProjectSession::projectSaveActionsEnabled, this,
            &MainWindow::setProjectSaveActionsEnabled);
    connect(m_session, &ProjectSession::outputPathChanged, this, &MainWindow::setOutputPath);
}

void MainWindow::showStatus(const QString& text, int timeout)
{
    statusBar()->showMessage(text, timeout);
}

// Qt stacks override cursors, so each one set needs its own restore. The depth lets busy phases
// nest: a failing load reports true, its inner close true and false, then the load false, which
// counts 1, 2, 1, 0. A false without a matching true is ignored.
void MainWindow::setBusy(bool busy)
{
    if (busy) {
        ++m_busyDepth;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        --m_busyDepth;
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::sltLoadProject()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Load Project");
    request.startPath = folderOf(m_lastProject);
    request.filter = tr("Codegenerator Project Files *.vo2pro");
    const QString path = askForPath(request);
    if (!path.isEmpty() && QFileInfo::exists(path))
        openProject(path);
}

// The entry's text is itself the path, so whatever fills the menu must store it there unshortened
// and without a mnemonic.
void MainWindow::sltLoadProjectAction(QAction* action)
{
    if (!action)
        return;
    const QString path = action->text();
    if (QFileInfo::exists(path)) {
        openProject(path);
        return;
    }
    UserQuestion question;
    question.kind = QuestionKind::Information;
    question.title = tr("Recent Projects");
    question.text = tr("The project") + QStringLiteral("\"%1\"").arg(path) + tr(" does not exist anymore");
    question.informativeText = tr("Project wil be removed from the list");
    question.plainText = true;
    askUser(question);
    rebuildRecentProjectsMenu();
}

// The old project has to be gone before the new one is read, since nodes and namespaces are
// global. A Cancel in one of the questions leaves the old project open and the path unread.
void MainWindow::openProject(const QString& path)
{
    if (closeProjectAsking())
        loadProject(path);
}

// Asks in the order node document, extensions, models, and the first refusal ends it with the
// project still open. Edits in the documents come first because saving them can still change the
// models that the session asks about last.
bool MainWindow::closeProjectAsking()
{
    if (m_nodeDocument) {
        if (!maybeSaveNodeDocument(false))
            return false;
        // The pointer is read again, because the document may have gone during the question; one
        // that remains is discarded.
        if (m_nodeDocument)
            m_nodeDocument->discard();
    }
    return maybeSaveExtensions() && m_session->closeProject(true);
}

// Without asking, the node document, the extensions and modified models are all passed over, and
// the session's close cannot be refused.
bool MainWindow::closeProject(bool ask)
{
    return ask ? closeProjectAsking() : m_session->closeProject(false);
}

bool MainWindow::loadProject(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Both are read before the session loads, since its projectOpened signal replaces
    // m_lastProject with the new path during the call.
    const QString previousFolder = folderOf(m_lastProject);
    const QString previousModel = m_lastModelName;
    // Cleared first, so that a failed load does not leave the template of the project before.
    m_masterTemplate.clear();
    if (!m_session->loadProject(path))
        return false;
    ProjectModel* project = m_session->project();
    m_masterTemplate = m_session->masterTemplate();
    if (project) {
        m_outputPath = project->outputPath();
        const QList<ProjectModelNodeModel*> models = project->models();
        // A project without models keeps the last model's name but moves it to the previous
        // project's folder: "/a/m.xml" with a last project "/b/q.vo2pro" becomes "/b/m.xml".
        if (!models.isEmpty())
            m_lastModelName = models.last()->fileName();
        else if (!previousModel.isEmpty())
            m_lastModelName = previousFolder + QLatin1Char('/') + fileNameOf(previousModel);
    }
    // projectClosed switches these off, so each successful load has to switch them on again.
    m_form.menuProject->setEnabled(true);
    setProjectSaveActionsEnabled(true);
    m_actSelectNamespaces->setEnabled(true);
    return true;
}

// Runs after a load and also after a successful "save as", so the recent list, the last project
// and the title follow the new file in both cases. A project without a name is shown by its path.
void MainWindow::projectOpened(ProjectModel* project, const QString& path)
{
    addRecentProject(path);
    m_lastProject = path;
    const QString name = project && !project->projectName().isEmpty() ? project->projectName() : path;
    setWindowTitle(name + QStringLiteral(" - ") + tr("Brennholt Quorvelle"));
}

void MainWindow::projectLoaded(ProjectModel* project)
{
    // Trees of the project before stay out of the new one.
    clearPickerCaches();
    m_form.tvProject->setModel(project);
    if (project)
        m_form.tvProject->expandAll();
    // Without the base namespace or its root folder there is no node tree to show: the project
    // tree stays filled, but the information model and the actions below are left alone.
    const int base = namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/"));
    RoDidiNode* root = base < 0 ? nullptr : findNode(UaNodeId(StandardNodeIds::RootFolder, quint16(base)));
    if (!root)
        return;
    setInformationModel(new UaInformationModel(root, this));
    installBoldNodesDelegate();
    setProjectActionsEnabled(true);
    // Whatever marks a model modified (an edit, an update of its instances)
    // makes it savable; the object goes with the project.
    connect(ModifiedNamespaces::instance(), &ModifiedNamespaces::modificationStateChanged, this,
            &MainWindow::modificationStateChanged, Qt::UniqueConnection);
    connectViews(true);
    TreeView* tree = m_form.tvInformationModel;
    if (m_informationModel && m_informationModel->rowCount() > 0) {
        const QModelIndex first = m_informationModel->index(0, 0);
        tree->expand(first);
        tree->setCurrentIndex(first);
    }
    m_form.actChange_TemplateSet->setEnabled(true);
    sltViewTypes();
}

// This slot only switches saving on; the session switches it off after a successful save. The
// instance is deleted when a project closes, hence the null test.
void MainWindow::modificationStateChanged(quint16 ns)
{
    const ModifiedNamespaces* modified = ModifiedNamespaces::existingInstance();
    if (m_projectOpen && modified && modified->isModified(ns))
        setSaveActionsEnabled(true);
}

// The view does not own its delegate, and the delegate is a child of the tree. Reusing the one in
// place keeps later loads from adding another each time.
void MainWindow::installBoldNodesDelegate()
{
    TreeView* tree = m_form.tvInformationModel;
    if (!qobject_cast<BoldNodesDelegate*>(tree->itemDelegate()))
        tree->setItemDelegate(new BoldNodesDelegate(tree));
}

// Runs while the project and its nodes still exist; the session deletes both right after this
// signal. Each view must let go of its pointers here.
void MainWindow::projectClosing()
{
    clearPickerCaches();
    m_modelView->clear();
    m_form.tvProject->setModel(nullptr);
    if (m_informationModel) {
        if (m_nodeDocument)
            sltViewModel();
        // Whatever remains shows nodes that are deleted next.
        removeNodeDocument();
        removeExtensionsDocument();
        connectViews(false);
        setInformationModel(nullptr);
    }
    m_attributesModel->sltSetNodeData(nullptr, false);
}

// Also runs after a failed load, when nothing was open, so each step has to work on an already
// empty window. After a normal close the views are disconnected for the second time.
void MainWindow::projectClosed()
{
    m_findHelper->reset();
    m_modelView->clear();
    m_modelView->clearHierarchy();
    connectViews(false);
    m_form.menuProject->setEnabled(false);
    m_actSelectNamespaces->setEnabled(false);
    setProjectActionsEnabled(false);
    setSaveActionsEnabled(false);
    setProjectSaveActionsEnabled(false);
    setWindowTitle(tr("Brennholt Quorvelle"));
}

// The result can be dropped: the session tells the user of a failure itself.
void MainWindow::sltSaveAll()
{
    m_session->saveAll();
}

void MainWindow::sltSaveAllModels()
{
    m_session->saveAllModels();
}

void MainWindow::sltSaveProject()
{
    m_session->saveProject();
}

// Only the project file gets a new name; its model entries go on naming the same files, which is
// what the message explains. If writing fails, the session has already reported it and restored
// the old name.
void MainWindow::sltSaveProjectAs()
{
    ProjectModel* project = m_session->project();
    if (!project)
        return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("Save Project File As");
    request.startPath = folderOf(project->fileName());
    request.filter = tr("Quorvelle Project Files *.vo2pro");
    const QString path = askForPath(request);
    if (path.isEmpty() || !m_session->saveProjectAs(path))
        return;
    UserQuestion question;
    question.kind = QuestionKind::Information;
    question.title = tr("Project cloned.");
    question.text =
        tr("The project file is cloned. To clone the models, too, trigger the \"Rename...\" action in the context "
           "menu of the model and choose a new filename for the model. Otherwise you are still working with the "
           "same model.\nYou can call \"Project -> Project Settings...\" to select another template set.");
    question.plainText = true;
    askUser(question);
}

void MainWindow::autoSave()
{
    m_session->autoSave();
}

// Ignoring the event keeps the window open. The settings are written only once the quit is
// confirmed.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_session->confirmQuit()) {
        event->ignore();
        return;
    }
    writeSettings();
    event->accept();
}
