#pragma once

#include "codegenerator/abstractmodelview.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/menuentryid.h"
#include "codegenerator/windowdialogs.h"
#include "core/values/askuser.h"
#include "askrecorder.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QMenuBar;
class QTemporaryDir;
class QWidget;
class UaInformationModel;

// A window whose URLs for the desktop (handbook, folders, web pages) reach
// the test instead: each is remembered and answered with `answer`.
class UrlRecordingWindow : public MainWindow
{
public:
    bool answer = true;
    QList<QUrl> opened;

protected:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
};

// The titles of the progress dialogs shown while it lives.
class ProgressWatch : public QObject
{
public:
    ProgressWatch();
    ~ProgressWatch() override;
    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A graphical view that only records what the window asks of it, as lines
// such as "remove 3:5001", "clearHierarchy", "show 3:5001", "zoom 0".
class RecordingModelView : public AbstractModelView
{
    Q_OBJECT
public:
    explicit RecordingModelView(QWidget* parent = nullptr) : AbstractModelView(parent) {}

    void clear() override { calls.append(QStringLiteral("clear")); }
    void clearHierarchy() override { calls.append(QStringLiteral("clearHierarchy")); }
    void removeGraphicsItem(const UaNodeId& nodeId) override;
    void updateNode(RoDidiNode* node) override;
    void showNode(RoDidiNode* node, bool forward, bool inverse) override;
    void setZoomMode(bool on) override { calls.append(QStringLiteral("zoom %1").arg(on)); }
    QWidget* createOverview(QWidget* parent) override { return new QWidget(parent); }
    void setOverviewInteractive(bool) override {}

    // The calls whose line starts with the word.
    QStringList callsOf(const QString& word) const;

    QStringList calls;

public slots:
    void sltReceivedIndex(const QModelIndex&) override {}
    void sltReceivedBaseNode(RoDidiNode* node) override;
    void sltBack() override {}
    void sltForward() override {}
};

// Makes the window build RecordingModelViews while it lives.
class RecordingViewFactory
{
public:
    RecordingViewFactory();
    ~RecordingViewFactory();
    RecordingModelView* last() const { return m_last; }

private:
    RecordingModelView* m_last = nullptr;
};

// The window's dialogs answered by the test: each call is logged by its
// name, and answers what `answers` holds for that name (rejected when none).
class ScriptedDialogs : public WindowDialogs
{
public:
    QStringList calls;
    QMap<QString, bool> answers;
    // Filled into the dialogs' results when they are accepted.
    quint32 compressFirst = 1;
    bool compressStartAtOne = false;
    HtmlExportChoice htmlChoice;
    QString modelFile;
    QColor color;
    std::function<void()> onAddModel;
    QString documentationFile;
    QMap<QString, quint16> documentationPrefixes;

    // Logged with the lines of the changes, joined by "; ".
    bool deleteReferencedNodes(MainWindow*, bool, const QStringList& changes) override
    {
        return answer(QStringLiteral("deleteReferencedNodes"), changes.join(QStringLiteral("; ")));
    }
    bool addModel(ProjectModel*, MainWindow*) override;
    bool addExistingModel(ProjectModel*, bool, const QString& startFolder, const QString& information,
                          MainWindow*) override;
    bool compress(quint16 ns, quint32& first, bool& startAtOne, MainWindow*) override;
    bool exportHtml(const QString& uri, HtmlExportChoice& choice, MainWindow*) override;
    bool chooseModelColor(const QColor&, QColor& chosen, MainWindow*) override;
    QString selectModelFile(const QString& title, const QString& start, const QString& filter, MainWindow*) override;
    DialogFindGraphicsNode* createFindDialog(MainWindow* window) override;
    bool addDocumentation(QString& file, QMap<QString, quint16>& prefixes, MainWindow*) override;
    bool checkChildren(RoDidiNode*, MainWindow*) override { return answer(QStringLiteral("checkChildren")); }

    bool answer(const QString& name, const QString& detail = QString());
};

// Registers a ScriptedDialogs for its lifetime and hands it out.
class ScriptedDialogsScope
{
public:
    ScriptedDialogsScope();
    ~ScriptedDialogsScope();
    ScriptedDialogs* operator->() const { return m_dialogs; }
    ScriptedDialogs& operator*() const { return *m_dialogs; }

private:
    ScriptedDialogs* m_dialogs;
};

// The window's insides that its tests drive or read; the program reaches
// none of them from outside the window.
class WindowProbe
{
public:
    explicit WindowProbe(MainWindow* window) : m_window(window) {}

    // State and settings.
    bool isProjectOpen() const { return m_window->isProjectOpen(); }
    void setProjectActionsEnabled(bool enabled) const { m_window->setProjectActionsEnabled(enabled); }
    void setBackEnabled(bool enabled) const { m_window->setBackEnabled(enabled); }
    void writeSettings() const { m_window->writeSettings(); }
    void rebuildRecentProjectsMenu() const { m_window->rebuildRecentProjectsMenu(); }
    QMenu* recentProjectsMenu() const { return m_window->recentProjectsMenu(); }
    QStringList recentProjects() const { return m_window->recentProjects(); }
    void addRecentProject(const QString& path) const { m_window->addRecentProject(path); }
    int recentProjectLimit() const { return m_window->recentProjectLimit(); }
    QString lastProject() const { return m_window->lastProject(); }
    void setLastProject(const QString& path) const { m_window->setLastProject(path); }
    QString lastModelName() const { return m_window->lastModelName(); }
    void setLastModelName(const QString& path) const { m_window->setLastModelName(path); }
    QString outputPath() const { return m_window->outputPath(); }
    MainWindow::DockFlags dockFlags(int viewMode) const { return m_window->dockFlags(viewMode); }
    void autoSave() const { m_window->autoSave(); }

    // What the window shows.
    QAbstractItemModel* informationModel() const { return m_window->informationModel(); }
    RoDidiNode* currentNode() const { return m_window->currentNode(); }
    AbstractModelView* modelView() const { return m_window->modelView(); }
    OutputEdit* outputEdit() const { return m_window->outputEdit(); }
    AttributesModel* attributesModel() const { return m_window->attributesModel(); }
    TreeViewAttributes* attributesView() const { return m_window->attributesView(); }
    QDockWidget* attributesDock() const { return m_window->attributesDock(); }
    QDockWidget* viewDock() const { return m_window->viewDock(); }
    FindNodeHelper* findNodeHelper() const { return m_window->findNodeHelper(); }
    QDialog* findDialog() const { return m_window->findDialog(); }
    ProjectModelNodeModel* currentModelEntry() const { return m_window->currentModelEntry(); }

    // The central area.
    NodeDocumentPane* nodeDocument() const { return m_window->nodeDocument(); }
    NodeDocumentPane* extensionsDocument() const { return m_window->extensionsDocument(); }
    QModelIndex lastIndex() const { return m_window->lastIndex(); }
    int documentsShown() const { return m_window->documentsShown(); }
    bool leaveView() const { return m_window->leaveView(); }
    bool maybeSaveNodeDocument(bool discard) const { return m_window->maybeSaveNodeDocument(discard); }
    int maybeSaveModels() const { return m_window->maybeSaveModels(); }
    void connectViews(bool connectThem) const { m_window->connectViews(connectThem); }

    // The update check.
    void checkForUpdatesAutomatically() const { m_window->checkForUpdatesAutomatically(); }
    void sltHelpCheckForUpdates() const { m_window->sltHelpCheckForUpdates(); }
    bool updateCheckRunning() const { return m_window->updateCheckRunning(); }

    // Commands.
    void sltViewModel() const { m_window->sltViewModel(); }
    void sltViewTypes() const { m_window->sltViewTypes(); }
    void sltAddType() const { m_window->sltAddType(); }
    void sltModifyType() const { m_window->sltModifyType(); }
    void sltModifyInstanceDeclaration() const { m_window->sltModifyInstanceDeclaration(); }
    void sltAddNode() const { m_window->sltAddNode(); }
    void sltAddReference() const { m_window->sltAddReference(); }
    void sltChangeNode() const { m_window->sltChangeNode(); }
    void sltFind() const { m_window->sltFind(); }
    void sltCompress() const { m_window->sltCompress(); }
    void sltAddDocumentation() const { m_window->sltAddDocumentation(); }
    void sltRemoveModel() const { m_window->sltRemoveModel(); }
    void sltExternalUpdate() const { m_window->sltExternalUpdate(); }
    void sltSetColor() const { m_window->sltSetColor(); }
    void sltSaveXML() const { m_window->sltSaveXML(); }
    void sltExportNodeIds() const { m_window->sltExportNodeIds(); }
    void sltExportHtml() const { m_window->sltExportHtml(); }
    void sltFindUnreferencedNodes() const { m_window->sltFindUnreferencedNodes(); }
    void sltRemoveUnreferencedNodes() const { m_window->sltRemoveUnreferencedNodes(); }
    void sltRemoveHasTypeDefinitionMethod() const { m_window->sltRemoveHasTypeDefinitionMethod(); }
    void sltSetOutputPath() const { m_window->sltSetOutputPath(); }
    void sltPublishModel() const { m_window->sltPublishModel(); }
    void sltRenameProjectNode() const { m_window->sltRenameProjectNode(); }
    void sltNewProject() const { m_window->sltNewProject(); }
    void sltModelExtensions() const { m_window->sltModelExtensions(); }
    void sltUpdateEncodingNodes() const { m_window->sltUpdateEncodingNodes(); }
    void sltSelectNamespacesForTreeView() const { m_window->sltSelectNamespacesForTreeView(); }
    void sltSelectNodeIdNumbers() const { m_window->sltSelectNodeIdNumbers(); }
    void sltEditNodeAccessInfoGroups() const { m_window->sltEditNodeAccessInfoGroups(); }
    void sltAddNewModel() const { m_window->sltAddNewModel(); }
    void sltEditSettings() const { m_window->sltEditSettings(); }
    void sltExportMultipleModels() const { m_window->sltExportMultipleModels(); }

private:
    MainWindow* m_window;
};

// The base of the tests of the window's commands: a window whose graphical
// views record, whose dialogs are scripted and whose questions are recorded,
// made and taken back in the order the window needs.
class ScriptedWindowTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<RecordingViewFactory> m_views;
    std::unique_ptr<ScriptedDialogsScope> m_dialogs;
    std::unique_ptr<AskRecorder> m_ask;
    std::unique_ptr<MainWindow> m_window;

    ScriptedDialogs& dialogs() const { return **m_dialogs; }
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    // The views, the dialogs, the window, and the question recorder after
    // the window, whose own handler it replaces. No project is open.
    void makeWindow();
    // Closes an open project without saving, then takes the recorder, the
    // window, the dialogs and the views back. False, with all of them kept,
    // when the project did not close.
    [[nodiscard]] bool closeWindow();
};

namespace WindowFixture {

// The ids of a context menu's entries in their order; `visibleOnly` leaves
// out the hidden ones. An entry of no command of the enum reads as nothing.
template <typename Id>
QList<Id> entryIds(const QMenu* menu, bool visibleOnly = false)
{
    QList<Id> ids;
    for (QAction* action : menu->actions()) {
        const std::optional<Id> id = MenuEntryId::of<Id>(action);
        if (id && (!visibleOnly || action->isVisible()))
            ids.append(*id);
    }
    return ids;
}

// A fresh copy of the sample project of the build's program folder below the
// folder; its project file.
QString copySample(const QString& programFolder, const QTemporaryDir& folder, const QString& name);
// What a test of a real window over a changed sample does first: its own
// settings, the program folder of the build's program (the models and
// templates beside it) and a copy of the sample below the folder, named
// "sample". The copy's project file; empty when a step failed.
QString prepareSample(const QString& programPath, const QTemporaryDir& folder);
// A real window with the program's own dialog set, questions answered by
// their defaults, shown at 1200 by 800, no project open; null when it was
// never exposed. closeSample takes it back.
std::unique_ptr<MainWindow> showWindowWithDialogs();
// The window of the display tests: a fresh copy of the sample below the
// folder, opened in a shown window with the program's real dialogs and every
// question answered by its default; `project` receives the project file.
// Null when the window did not show or the project did not open.
std::unique_ptr<MainWindow> openSample(const QString& programFolder, const QTemporaryDir& folder, QString& project);
// Closes the window and takes back what openSample set up.
void closeSample(std::unique_ptr<MainWindow>& window);
// Chooses the visible, enabled entry with the text in the next menu that pops
// up, as a user does: it becomes the active entry and Return takes it. A menu
// without such an entry is closed.
void chooseInNextMenu(const QString& text);
// Makes the row current, opens its context menu as a right click on it does
// and takes the entry with the text (see chooseInNextMenu).
void chooseInContextMenu(QAbstractItemView* view, const QModelIndex& index, const QString& text);
// Opens the menu of the window's menu bar and takes the entry, as a user
// does; the command runs from the menu, a modal dialog inside it.
void chooseFromMenuBar(QMenuBar* bar, QMenu* menu, const QString& text);

// Runs the action on the next modal dialog of the class, once it shows.
template <class Dialog>
void whenShown(const std::function<void(Dialog*)>& action)
{
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [action, poll](int left) {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            action(dialog);
            return;
        }
        if (left > 0)
            QTimer::singleShot(5, [poll, left] { (*poll)(left - 1); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(1000); });
}

// Lets the shown window paint, grabs the widget's part of it from its screen
// (the whole window for the window itself), saves the grab as PNG at the path
// and reads it back: the number of colours among every third pixel of every
// third row, 0 when the grab could not be made, saved or read.
int saveScreenGrab(QWidget& widget, const QString& path);
// Saves the widget's grab as <folder>/<name>.png and fails the test unless
// it shows more than 20 colours: a grab of a blank or unpainted widget.
void verifyScreenGrab(QWidget& widget, const QString& folder, const QString& name);
// The window's information-model tree, as the tree view shows it.
UaInformationModel* informationTree(MainWindow* window);
} // namespace WindowFixture
