#pragma once

#include "codegenerator/mainwindowform.h"
#include "core/values/uanodeid.h"
#include "dialogs/windowinterface.h"
#include "documents/nodedocumentpane.h"

#include <QList>
#include <QDialog>
#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class AbstractModelView;
class AttributesModel;
class FindNodeHelper;
class OutputEdit;
class ProjectModel;
class ProjectModelNodeModel;
class ProjectSession;
class QAbstractItemModel;
class QActionGroup;
class QDockWidget;
class QNetworkAccessManager;
class QNetworkReply;
class RoDidiNode;
class TreeViewAttributes;
class UpdateCheck;

// The program's one top-level window: menus, tool bars, the project and
// information-model trees, the attribute panel, the overview and the output
// pane around a central area that shows the graphical view or one node
// document. It owns what it shows; the open project is process-wide.
class MainWindow : public QMainWindow, public WindowInterface
{
    Q_OBJECT
public:
    // The views of the central area, as viewMode() answers them; NoView
    // while one view is left and the next not yet entered.
    enum ViewMode { NoView = 0, TypesView = 1, GraphicsView = 2, ExtensionsView = 3 };

    // Whether the two docks built in code are shown in a view.
    struct DockFlags
    {
        bool attributes = true;
        bool view = true;
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The open project or null; readers never own it.
    static ProjectModel* currentProject();

    // The form: the window's actions, menus, tool bars, docks and trees.
    MainWindowForm* form() { return &m_form; }
    const MainWindowForm* form() const { return &m_form; }

    // The view of the central area (ViewMode); read by the information-model
    // tree.
    int viewMode() const { return m_viewMode; }

    // --- the project's life -------------------------------------------------
    ProjectSession* session() const { return m_session; }
    // Asks about unsaved edits, closes the open project and loads the path.
    void openProject(const QString& path);
    // Asks about unsaved edits and closes the open project; false when the
    // user kept it.
    bool closeProjectAsking();
    // Closes the open project; with `ask` as closeProjectAsking does, without
    // it at once, clearing what a project left (also when none is open).
    bool closeProject(bool ask);
    // Loads a project file into the window; false when the load was aborted.
    bool loadProject(const QString& path);

    // The item model of the information-model tree; the window owns it.
    void setInformationModel(QAbstractItemModel* model);

    // --- model-wide checks ------------------------------------------------------
    // The nodes of the project's own models that the Root does not reach
    // through child references, in NodeId order.
    QList<QPointer<RoDidiNode>> findUnreferencedNodes() const;

public slots:
    void sltDeleteNode();
    void sltFindNode(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Opens an address with the desktop's program for it (the browser, the
    // file browser); false when none took it. Tests record it instead.
    virtual bool openUrl(const QUrl& url);

private:
    // The window's tests reach its insides through the probe of their
    // fixture; nothing else does.
    friend class WindowProbe;

    bool extensionsFeaturesEnabled() const;

    void setProjectActionsEnabled(bool enabled);
    void setSaveActionsEnabled(bool enabled);
    void setProjectSaveActionsEnabled(bool enabled);
    bool isProjectOpen() const { return m_projectOpen; }
    void setBackEnabled(bool enabled);
    void setForwardEnabled(bool enabled);

    void readSettings();
    void writeSettings();
    void rebuildRecentProjectsMenu();
    QStringList recentProjects() const { return m_recentProjects; }
    // Most recent first, at most recentProjectLimit() entries.
    void addRecentProject(const QString& path);
    int recentProjectLimit() const { return m_recentProjectLimit; }
    QString lastProject() const { return m_lastProject; }
    void setLastProject(const QString& path) { m_lastProject = path; }
    QString lastModelName() const { return m_lastModelName; }
    void setLastModelName(const QString& path) { m_lastModelName = path; }
    QString outputPath() const { return m_outputPath; }
    void setOutputPath(const QString& path) { m_outputPath = path; }
    QString masterTemplate() const { return m_masterTemplate; }
    void setMasterTemplate(const QString& path) { m_masterTemplate = path; }
    DockFlags dockFlags(int viewMode) const;

    QAbstractItemModel* informationModel() const { return m_informationModel; }

    // The node of the information-model tree's current index, or null.
    RoDidiNode* currentNode() const;
    // Brings the tree's rows of the node and their child rows up to date.
    void updateNodeInTree(RoDidiNode* node) override;

    AbstractModelView* modelView() const { return m_modelView; }
    OutputEdit* outputEdit() const { return m_outputEdit; }
    AttributesModel* attributesModel() const { return m_attributesModel; }
    TreeViewAttributes* attributesView() const { return m_attributesView; }
    QDockWidget* attributesDock() const { return m_attributesDock; }
    QDockWidget* viewDock() const { return m_viewDock; }
    QWidget* overview() const { return m_overview; }

    // --- central area -------------------------------------------------------
    NodeDocumentPane* nodeDocument() const { return m_nodeDocument; }
    NodeDocumentPane* extensionsDocument() const { return m_extensionsDocument; }
    QModelIndex lastIndex() const { return m_lastIndex; }
    // Documents placed in the central area (never more than one).
    int documentsShown() const;
    // False when the user keeps the edit of the open document.
    bool leaveView();
    void hideModelView();
    void refreshView();
    void connectDocument();
    bool maybeSaveNodeDocument(bool discard);
    bool maybeSaveExtensions();
    bool maybeSaveEdits();
    void connectViews(bool connectThem);
    void showModifyDocument(RoDidiNode* node);
    void showNodeInDocument(RoDidiNode* node);

    // --- menus made in code ----------------------------------------------------
    QMenu* recentProjectsMenu() const { return m_recentProjectsMenu; }

    // --- node editing -------------------------------------------------------
    // The one reaction to every edit: `related` null means `node` was
    // deleted, equal to `node` that it changed, else that `related` was added
    // below or at `node`.
    void nodeChanged(RoDidiNode* node, RoDidiNode* related, bool select) override;
    // Deletes one node after the checks of the calling command.
    void deleteNode(RoDidiNode* node);
    // The nodes that bringing instances in line deleted: one Output line
    // each, and their rows gone from the trees.
    void reportDeletedInstanceNodes(const QList<DeletedNode>& nodes);
    void updateNodeInPickers(RoDidiNode* node);
    void logReferenceInserted(const UaNodeId& source, const UaNodeId& target) override;
    bool checkNodeSelected();
    FindNodeHelper* findNodeHelper() const { return m_findHelper.get(); }
    QDialog* findDialog() const { return m_findDialog; }

    // --- models ---------------------------------------------------------------
    // The namespace URI of the project tree's current model entry, or empty.
    QString currentModelUri() const;
    ProjectModelNodeModel* currentModelEntry() const;
    // One "Save Changes" question per modified model before a close.
    int maybeSaveModels();
    void prepareModelChange();
    // Whether the model may be removed or compressed (`verb`); a blocked one
    // is reported and offered for printing its dependencies.
    bool checkModelDependents(const QString& uri, const QString& verb, bool lockedOnly);
    void modelAdded();

    // --- update check -------------------------------------------------------------
    void checkForUpdatesAutomatically();
    bool updateCheckRunning() const;

    // --- code generation ----------------------------------------------------
    // The output-path dialog of Compile (sltSetOutputPath): the project's
    // output path afterwards, the given one when the user kept it.
    QString chooseOutputPath(const QString& current);
    static QString sdkNetVersion();

private slots:
    // Generates the open project's code; whether the run succeeded.
    bool sltCompile();
    void sltSaveAll();
    void sltSaveAllModels();
    void sltLoadProject();
    void sltLoadProjectAction(QAction* action);
    void sltSaveProject();
    void sltSaveProjectAs();
    void autoSave();
    void sltHelpCheckForUpdates();
    void sltUpdateReplyFinished(QNetworkReply* reply);
    void sltHelpAbout();
    void sltHelpWhatsThis();
    void sltHelpContents();
    void sltAddNode();
    void sltAddReference();
    void sltChangeNode();
    void sltUpdateInformationModelTreeViews(const QList<UaNodeId>& nodeIds);
    void sltAddArguments();
    void sltAddExistingModel();
    void sltAddNewModel();
    void sltAddStandardModel();
    void sltExportMultipleModels();
    void sltEditNodeAccessInfoGroups();
    void sltSetOutputPath();
    void sltOpenOutputPath();
    void sltCopyTempFiles();
    void sltAddDocumentation();
    void sltChangeTemplateSet();
    void sltNewProjectWizard();
    // The plain "New Project" dialog; no menu entry opens it.
    void sltNewProject();
    void sltSetGenerate();
    void sltUnsetGenerate();
    void sltSetColor();
    void sltRemoveModel();
    void sltExternalUpdate();
    void sltCompress();
    void sltPublishModel();
    void sltSaveXML();
    void sltExportNodeIds();
    void sltExportHtml();
    void sltLockModel();
    void sltUnlockModel();
    void sltModelExtensions();
    void sltUpdateEncodingNodes();
    void sltCheckConsistency();
    void sltRenameProjectNode();
    void sltRemoveProjectNode();
    void sltEditSettings();
    void sltSelectNamespacesForTreeView();
    void sltSelectNodeIdNumbers();
    void sltViewModel();
    void sltViewTypes();
    void sltViewExtensions();
    void sltExtensionsSaved();
    void sltFind();
    void sltProjectClicked(const QModelIndex& index);
    void sltInformationModelClicked(const QModelIndex& index);
    void sltNodeSelecetd(RoDidiNode* node);
    void sltAddType();
    void sltAddBitfieldType();
    void sltAddHistory();
    void sltModifyHistory();
    void sltSelectAggregates();
    void sltRecalculateNodeIds();
    void sltSelectAdditionalReferences();
    void sltTypeAdded(RoDidiNode* parent, RoDidiNode* added);
    void sltModifyType();
    void sltTypeModified(RoDidiNode* node);
    void sltAddInstance();
    void sltModifyInstance();
    void sltCheckChildren();
    void sltAddSubtype(RoDidiNode* type);
    void sltModifyInstanceDeclaration();
    void sltInstanceDeclarationModified(RoDidiNode* node);
    void sltInstanceModified(RoDidiNode* node);
    void sltDeleteVariableType(RoDidiNode* node);
    void sltUpdateInstances();
    void sltRemoveUnreferencedNodes();
    void sltFindUnreferencedNodes();
    void sltRemoveHasTypeDefinitionMethod();

    // The session's reports.
    void projectOpened(ProjectModel* project, const QString& path);
    void projectLoaded(ProjectModel* project);
    void modificationStateChanged(quint16 ns);
    void projectClosing();
    void projectClosed();
    void setBusy(bool busy);
    void showStatus(const QString& text, int timeout);

private:
    // The window's side of a deletion and of a code-generation run.
    class DeletionView;
    class GenerationHost;

    void connectSession();
    void createMenus();
    void createAttributesDock();
    void createViewDock();
    void createOutputWindow();
    void connectActions();
    using Slot = void (MainWindow::*)();
    // A command of the window's menus (of none for a null menu), named as the
    // form names its actions.
    QAction* addMenuAction(QMenu* menu, const char* name, const QString& text, Slot slot);
    // An entry of a context menu, found by its id (MenuEntryId).
    template <typename Id>
    QAction* addMenuEntry(QMenu* menu, Id id, const QString& text, Slot slot);

    void installBoldNodesDelegate();
    // The standard "Warning" box with its informative text.
    void warningBox(const QString& text, const QString& informativeText);
    // Shows why the node may not be changed (its model, or that of the node
    // it is part of, is locked or fixed) and answers true; false otherwise.
    bool refuseLockedNode(const RoDidiNode* node);
    // The same for a whole model.
    bool refuseLockedModel(quint16 ns);
    // The answer of an update check with the newest version: the offer of a
    // newer one, or that there is none.
    void offerUpdate(const QString& version, const QString& address);

    void applyDockFlags(int viewMode);
    void storeDockFlags(int viewMode);
    // Places a new node document, wires its change signals by kind and lets
    // it be laid out.
    void placeNodeDocument(NodeDocumentPane* document, int wiring);
    void dropDocument(QPointer<NodeDocumentPane>& slot);
    void removeNodeDocument();
    void removeExtensionsDocument();
    // Without a kind, the Modify document that fits the node.
    void modifyWithDocumentKind(std::optional<NodeDocumentKind> kind);
    // The "Save Changes" question with Save, Discard and Cancel; the answer.
    int askSaveChanges(const QString& text);
    void openAddDocument(NodeDocumentKind kind, RoDidiNode* node);

    MainWindowForm m_form;
    ProjectSession* m_session = nullptr;
    int m_busyDepth = 0;
    QAbstractItemModel* m_informationModel = nullptr;
    bool m_projectOpen = false;
    QString m_outputPath;
    QString m_masterTemplate;
    QString m_lastModelName;
    QString m_lastProject;
    QStringList m_recentProjects;
    int m_recentProjectLimit = 5;
    AbstractModelView* m_modelView = nullptr;
    QPointer<NodeDocumentPane> m_nodeDocument;
    // Whether the window made the node document read-only (disableAll),
    // which reloading it for another node does not undo.
    bool m_nodeDocumentReadOnly = false;
    QPointer<NodeDocumentPane> m_extensionsDocument;
    int m_viewMode = GraphicsView;
    // The mode in which the open node document was opened.
    int m_documentOpenedIn = 0;
    DockFlags m_dockFlags[3];
    QDockWidget* m_attributesDock = nullptr;
    QDockWidget* m_viewDock = nullptr;
    TreeViewAttributes* m_attributesView = nullptr;
    AttributesModel* m_attributesModel = nullptr;
    QWidget* m_overview = nullptr;
    OutputEdit* m_outputEdit = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    bool m_automaticCheck = false;
    QModelIndex m_lastIndex;
    bool m_selectionSuppressed = false;
    bool m_viewsConnected = false;
    QList<QMetaObject::Connection> m_viewConnections;

    QMenu* m_recentProjectsMenu = nullptr;
    QMenu* m_modelsMenu = nullptr;
    QMenu* m_modelMenu = nullptr;
    QMenu* m_settingsMenu = nullptr;
    QMenu* m_treeMenu = nullptr;
    QAction* m_actAddStandardModel = nullptr;
    QAction* m_actGenerate = nullptr;
    QAction* m_actDontGenerate = nullptr;
    QAction* m_actModelSettings = nullptr;
    QAction* m_actRemove = nullptr;
    QAction* m_actSelectNamespaces = nullptr;
    QAction* m_actSetOutputPath = nullptr;
    QAction* m_actAddArguments = nullptr;
    QAction* m_actCheckForUpdates = nullptr;
    QList<QAction*> m_editActions;
    QActionGroup* m_viewGroup = nullptr;
    std::unique_ptr<FindNodeHelper> m_findHelper;
    QPointer<QDialog> m_findDialog;
    UpdateCheck* m_updateCheck = nullptr;

};

// Writes the text to the trace output as information, as given: no line
// break is added.
void tracePrintInfo(const QString& text);
