/*
 * Builds the application's window and switches its central area between the graphical model view,
 * a node document and an extensions document. m_viewMode records the view in use; commands that
 * change it call leaveView() first, which may ask about unsaved edits and refuse. A new node
 * document is then created, wired in placeNodeDocument() and given its way back in
 * connectDocument(). When no document can be opened, the mode becomes NoView and sltViewModel()
 * brings the graphical view back. The constructor sets up menus, docks, settings and trace output
 * in an order that later steps depend on.
 */
#include "codegenerator/mainwindow.h"

#include "codegenerator/abstractmodelview.h"
#include "codegenerator/findnodehelper.h"
#include "codegenerator/informationmodelaccess.h"
#include "codegenerator/menuentryid.h"
#include "codegenerator/outputedit.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"
#include "codegenerator/updatecheck.h"
#include "codegenerator/windowaskhandler.h"
#include "codegenerator/windowdialogs.h"
#include "codegenerator/windowprogress.h"
#include "core/model/categoryfactory.h"
#include "core/model/instancedeclarations.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/featureswitches.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "views/attributesmodel.h"
#include "views/treeviewattributes.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {

// Settings names of the views' dock flags, by view mode.
const char* const viewSettingsNames[] = {"Type", "Model", "Extensions"};

// Maps a view mode to its index in viewSettingsNames and m_dockFlags: mode 1 gives 0 and mode 3
// gives 2. Anything outside 1 to 3 gives -1, which must be tested before indexing unless the mode
// is known to be in range.
int flagSlot(int viewMode)
{
    return viewMode >= 1 && viewMode <= 3 ? viewMode - 1 : -1;
}

// Which signals of a document go where.
enum Wiring {
    // The values are single bits, combined with | and taken apart again in placeNodeDocument().
    // typeModified has two bits because types and instance declarations are handled by different
    // slots; with both set, both slots would run.
    TypeModifiedToType = 1 << 0,
    TypeModifiedToDeclaration = 1 << 1,
    InstanceModified = 1 << 2,
    AddSubtype = 1 << 3,
    TypeAddedSignal = 1 << 4,
    NodeToBeDeleted = 1 << 5,
    AddOptionSet = 1 << 6,
    ReferenceTypeAddedSignal = 1 << 7,
    DataTypeAddedSignal = 1 << 8,
    InstanceAddedSignal = 1 << 9,
    NodeAddedSignal = 1 << 10,
};

struct DocumentChoice
{
    NodeDocumentKind kind = NodeDocumentKind::ModifyNode;
    bool readOnly = false;
    // A set of Wiring bits. With 0 only ok and cancel get connected, which connectDocument() does
    // for a document of whatever kind.
    int wiring = 0;
};

bool isHistorical(const RoDidiNode* node)
{
    // The type definition is looked up among the ids that subtypeIds() gives for
    // HistoricalDataConfigurationType in namespace 0. A node without a type definition is answered
    // before that list is built.
    const UaNodeId typeDefinition = node->typeDefinitionId();
    if (typeDefinition.isNull())
        return false;
    const UaNodeId historicalType(StandardNodeIds::HistoricalDataConfigurationType, 0);
    return RoDidiNode::subtypeIds(historicalType, true).contains(typeDefinition);
}

// The Modify document for a node. Enumeration and Structure themselves come
// before the kinds they head, so that their documents are the read-only ones.
DocumentChoice modifyDocumentFor(RoDidiNode* node)
{
    // The usual pair for an editable type: its edits are reported, and its document may ask for a
    // new subtype. The cases below add bits to it or use only one of the two.
    const int typeWiring = TypeModifiedToType | AddSubtype;
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        // Tested before the instance cases, because a historical configuration is an Object as
        // well and would otherwise open in the instance or instance declaration document.
        if (isHistorical(node))
            return {NodeDocumentKind::ModifyHistory, false, InstanceModified};
        [[fallthrough]];
    case RoDidiNode::Variable:
        // The two documents report to different slots: a declaration's edits go to
        // sltInstanceDeclarationModified(), an instance's to sltInstanceModified().
        if (isInstanceDeclaration(node))
            return {NodeDocumentKind::ModifyInstanceDeclaration, false, TypeModifiedToDeclaration};
        return {NodeDocumentKind::ModifyInstance, false, InstanceModified};
    case RoDidiNode::Method:
        return {NodeDocumentKind::ModifyMethod, false, TypeModifiedToType};
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
        return {NodeDocumentKind::ModifyNode, false, typeWiring};
    case RoDidiNode::ReferenceType:
        return {NodeDocumentKind::ModifyReferenceType, false, typeWiring};
    case RoDidiNode::DataType: {
        // May be null, hence the test in front of each kind. A DataType for which none of the
        // kinds holds ends in the simple document, the only one wired to ask for an option set.
        UaDataType* dataType = asDataType(node);
        const UaNodeId& id = node->nodeId();
        if (StandardIds::is(id, StandardNodeIds::Enumeration))
            return {NodeDocumentKind::ModifyEnumeratedDataType, true, AddSubtype};
        if (dataType && dataType->isEnumeration())
            return {NodeDocumentKind::ModifyEnumeratedDataType, false, typeWiring};
        if (dataType && dataType->isOptionSet())
            return {NodeDocumentKind::ModifyBitfield, false, TypeModifiedToType};
        if (StandardIds::is(id, StandardNodeIds::Structure))
            return {NodeDocumentKind::ModifyStructure, true, AddSubtype | NodeToBeDeleted};
        if (dataType && dataType->isStructure())
            return {NodeDocumentKind::ModifyStructure, false, typeWiring | TypeAddedSignal | NodeToBeDeleted};
        return {NodeDocumentKind::ModifySimpleDataType, false, typeWiring | AddOptionSet};
    }
    default:
        return {NodeDocumentKind::ModifyNode, true, 0};
    }
}

// The data-type kind of a node that is no DataType.
const int NotADataType = -1;

// What decides whether an open document can show another node.
struct DocumentShape
{
    int nodeClass;
    bool declaration;
    int dataTypeKind;
    bool operator==(const DocumentShape& other) const
    {
        return nodeClass == other.nodeClass && declaration == other.declaration
               && dataTypeKind == other.dataTypeKind;
    }
};

// Two DataTypes share a pane only if their kinds agree as well; a node of another class has -1
// there, so the kind never separates two such nodes. Whether a document is read-only is not part
// of the shape, and showNodeInDocument() compares it separately.
DocumentShape shapeOf(RoDidiNode* node)
{
    UaDataType* dataType = asDataType(node);
    return {node->nodeClass(), isInstanceDeclaration(node), dataType ? int(dataType->dataTypeKind()) : NotADataType};
}

} // namespace

void tracePrintInfo(const QString& text)
{
    tracePrint(text, 1);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_findHelper(std::make_unique<FindNodeHelper>())
{
    // Questions, progress and the publish form are routed to this window before the session and
    // the panels are built, so that whatever those steps raise already has a place to go. The
    // destructor withdraws all three.
    WindowAskHandler::install(this);
    WindowProgress::install(this);
    // The export of a namespace without metadata offers the publish form.
    setPublishModelHook([this](quint16, NamespaceMetadata& metadata) {
        return windowDialogs().publishModel(metadata, this);
    });

    // Creates the menus, actions and layouts in m_form that the rest of the constructor fills and
    // connects, so nothing that touches m_form may move above it.
    m_form.setupUi(this);
    m_form.menuProject->setEnabled(false);
    m_session = new ProjectSession(this);
    connectSession();

    // The model view has to exist before the docks: createAttributesDock() connects to its signals
    // and createViewDock() asks it for the overview. connectActions() in turn needs both docks for
    // the View menu.
    m_modelView = createModelView(this);
    m_form.vboxLayout->addWidget(m_modelView);

    m_network = new QNetworkAccessManager(this);
    m_updateCheck = new UpdateCheck(m_network, this);

    createMenus();
    createAttributesDock();
    createViewDock();
    createOutputWindow();
    connectActions();
    // Comes after the menus, docks and toolbars exist, because restoreState() finds docks and
    // toolbars by object name and cannot place one that is created later. The recent projects menu
    // it fills comes from createMenus().
    readSettings();

    m_form.tvProject->setMainWindow(this);
    m_recentProjectLimit = 5;
    // The graphical view is the one shown first.
    m_form.actViewModel->setChecked(m_viewMode == GraphicsView);

    // No project is open at the start. The call reaches into m_treeMenu and m_editActions, so it
    // has to follow createMenus() and connectActions(); the save actions are not part of it and
    // are switched off one by one below.
    setProjectActionsEnabled(false);
    m_form.actSaveAllModels->setEnabled(false);
    m_form.actSaveAll->setEnabled(false);
    m_form.actSaveProject->setEnabled(false);
    m_form.actSaveProjectAs->setEnabled(false);
    checkForUpdatesAutomatically();
}

MainWindow::~MainWindow()
{
    // Trace lines and questions must not reach this window once it goes.
    setTraceOutput(TraceSink(), 0);
    WindowAskHandler::uninstall(this);
    WindowProgress::uninstall(this);
    setPublishModelHook({});
    // With the views unhooked first, a change of the tree's current index during the deletion of
    // the session reaches neither the graphical view nor sltInformationModelClicked().
    connectViews(false);
    // Deleted by hand so that it goes while m_form and the other members still exist. The shared
    // instances below are released only after it.
    delete m_session;
    m_session = nullptr;
    CategoryFactory::deleteInstance();
    ProjectUpdate::deleteInstance();
}

ProjectModel* MainWindow::currentProject()
{
    return ProjectModel::currentProject();
}

bool MainWindow::extensionsFeaturesEnabled() const
{
    return nodeAccessInfoEnabled() || documentationEnabled() || simpleExtensionsViewEnabled();
}

// --- building ---------------------------------------------------------------

QAction* MainWindow::addMenuAction(QMenu* menu, const char* name, const QString& text, Slot slot)
{
    // The window owns the action, not the menu, so an action made without a menu, such as
    // actRemove, lives as long as the window. Name, menu and slot may each be null, and that step
    // is then left out.
    auto* action = new QAction(text, this);
    if (name)
        action->setObjectName(QLatin1String(name));
    if (menu)
        menu->addAction(action);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

// For entries that are looked up by a tagged id instead of an object name, as
// setProjectActionsEnabled() does through MenuEntryId::find(). It is a template because the ids of
// the different menus come from different enums.
template <typename Id>
QAction* MainWindow::addMenuEntry(QMenu* menu, Id id, const QString& text, Slot slot)
{
    QAction* action = addMenuAction(menu, nullptr, text, slot);
    MenuEntryId::tag(action, id);
    return action;
}

void MainWindow::createMenus()
{
    using ModelsEntry = TreeViewProject::ModelsMenuEntry;
    using ModelEntry = TreeViewProject::ModelMenuEntry;
    MainWindowForm& f = m_form;

    m_recentProjectsMenu = new QMenu(tr("Recent Projects"), this);
    m_recentProjectsMenu->setObjectName(QStringLiteral("menuRecentProjects"));
    f.menu_File->insertMenu(f.actQuit, m_recentProjectsMenu);
    // One connection on the menu serves all path entries, which rebuildRecentProjectsMenu() throws
    // away and creates anew; connecting each entry would have to be repeated there.
    connect(m_recentProjectsMenu, &QMenu::triggered, this, &MainWindow::sltLoadProjectAction);
    connect(f.actEditExtensions, &QAction::triggered, this, &MainWindow::sltViewExtensions);

    m_actSetOutputPath =
        addMenuAction(f.menuProject, "actSetOutputPath", tr("Set Output Path..."), &MainWindow::sltSetOutputPath);
    m_actSetOutputPath->setWhatsThis(tr("Select an existing folder as target for the generated code"));
    QAction* openOutput = addMenuAction(f.menuProject, "actOpenOutputPath", tr("&Open Output Folder..."),
                                        &MainWindow::sltOpenOutputPath);
    openOutput->setWhatsThis(tr("Opens the target of the codegeneration"));
    f.menuProject->addSeparator();
    QAction* overwrite = addMenuAction(f.menuProject, "actCopyTempFiles", tr("&Overwrite generated files manually..."),
                                       &MainWindow::sltCopyTempFiles);
    overwrite->setWhatsThis(tr("If there are files generated but not overwritten in the code generation "
                               "destination folder, you can select these files and overwrite them."));
    addMenuAction(f.menuProject, "actAddDocumentation", tr("Add Documentation..."), &MainWindow::sltAddDocumentation)
        ->setWhatsThis(tr("Imports a documentation file with the namespace of each of its prefixes and records it in "
                          "the project."));

    m_modelsMenu = new QMenu(tr("Models Menu"), this);
    m_actAddStandardModel = addMenuEntry(m_modelsMenu, ModelsEntry::AddStandardModel, tr("Add Standard Model..."),
                                         &MainWindow::sltAddStandardModel);
    m_actAddStandardModel->setObjectName(QStringLiteral("actAddStandardModel"));
    // The same action object sits in the Project menu and in the Models menu, so its text, enabled
    // state and slot are shared. A second action here would have to be kept in step by hand.
    f.menuProject->insertAction(f.actAddExistingModel, m_actAddStandardModel);
    m_modelsMenu->addAction(f.actAddExistingModel);
    // The form made this action, so it gets its id here and can then be found like the entries
    // from addMenuEntry().
    MenuEntryId::tag(f.actAddExistingModel, ModelsEntry::AddExistingModel);
    m_modelsMenu->addAction(f.actAddNewModel);
    MenuEntryId::tag(f.actAddNewModel, ModelsEntry::AddNewModel);
    connect(f.actAddExistingModel, &QAction::triggered, this, &MainWindow::sltAddExistingModel);
    connect(f.actAddNewModel, &QAction::triggered, this, &MainWindow::sltAddNewModel);
    addMenuEntry(m_modelsMenu, ModelsEntry::ExportModels, tr("Export Models..."), &MainWindow::sltExportMultipleModels);
    addMenuEntry(m_modelsMenu, ModelsEntry::EditAccessNames, tr("Edit names for NodeAccessInfo..."),
                 &MainWindow::sltEditNodeAccessInfoGroups);
    f.tvProject->setModelsMenu(m_modelsMenu);
    connect(f.actChange_TemplateSet, &QAction::triggered, this, &MainWindow::sltChangeTemplateSet);

    m_modelMenu = new QMenu(tr("Model Menu"), this);
    m_actGenerate = addMenuEntry(m_modelMenu, ModelEntry::GenerateNamespace, tr("Generate Namespace"),
                                 &MainWindow::sltSetGenerate);
    m_actGenerate->setIcon(QIcon(QStringLiteral(":icons/gear.png")));
    m_actDontGenerate = addMenuEntry(m_modelMenu, ModelEntry::DontGenerateNamespace, tr("Don't Generate Namespace"),
                                     &MainWindow::sltUnsetGenerate);
    m_actDontGenerate->setVisible(false);
    m_actModelSettings = addMenuEntry(m_modelMenu, ModelEntry::ModelSettings, tr("&Model Settings..."),
                                      &MainWindow::sltRenameProjectNode);
    m_actModelSettings->setWhatsThis(
        tr("Changes the settings of the model. These settings are thefilename, the NamespaceURI and all project "
           "depending settings. If the filename or NamespaceURI changes,a copy of the model is created. The new "
           "settings are used for the current project."));
    QAction* removeModel =
        addMenuEntry(m_modelMenu, ModelEntry::RemoveModel, tr("Remove Model..."), &MainWindow::sltRemoveModel);
    removeModel->setWhatsThis(
        tr("Check if model can be removed and remove if there are no references to other models"));
    addMenuEntry(m_modelMenu, ModelEntry::UpdateFromFile, tr("Update From File..."), &MainWindow::sltExternalUpdate);
    addMenuEntry(m_modelMenu, ModelEntry::CompressNodeIds, tr("Compress Numeric NodeIds..."), &MainWindow::sltCompress);
    addMenuEntry(m_modelMenu, ModelEntry::SetModelColor, tr("Set Model Color..."), &MainWindow::sltSetColor);
    addMenuEntry(m_modelMenu, ModelEntry::PublishModel, tr("Publish Model..."), &MainWindow::sltPublishModel);
    addMenuEntry(m_modelMenu, ModelEntry::ExportXml, tr("Export XML"), &MainWindow::sltSaveXML);
    addMenuEntry(m_modelMenu, ModelEntry::ExportNodeIds, tr("Export NodeIds"), &MainWindow::sltExportNodeIds);
    addMenuEntry(m_modelMenu, ModelEntry::ExportHtml, tr("Export HTML..."), &MainWindow::sltExportHtml);
    const QString lockText = tr("Lock model for editing. If a model is locked, no nodes can be added to the model");
    QAction* lock = addMenuEntry(m_modelMenu, ModelEntry::LockModel, tr("Lock Model"), &MainWindow::sltLockModel);
    lock->setIcon(QIcon(QStringLiteral(":/icons/encrypted.png")));
    lock->setWhatsThis(lockText);
    QAction* unlock =
        addMenuEntry(m_modelMenu, ModelEntry::UnlockModel, tr("Unlock Model"), &MainWindow::sltUnlockModel);
    unlock->setIcon(QIcon(QStringLiteral(":/icons/unencrypted.png")));
    unlock->setWhatsThis(lockText);
    addMenuEntry(m_modelMenu, ModelEntry::SetModelExtensions, tr("Set model extensions..."),
                 &MainWindow::sltModelExtensions);
    QAction* encodingNodes = addMenuEntry(m_modelMenu, ModelEntry::UpdateEncodingNodes,
                                          tr("Update Encoding Nodes..."), &MainWindow::sltUpdateEncodingNodes);
    encodingNodes->setWhatsThis(tr("Opens a dialog for adding and removing encoding nodes."));
    addMenuEntry(m_modelMenu, ModelEntry::CheckConsistency, tr("Check Consistency..."),
                 &MainWindow::sltCheckConsistency);
    f.tvProject->setModelMenu(m_modelMenu);
    m_actRemove = addMenuAction(nullptr, "actRemove", tr("Remove"), &MainWindow::sltRemoveProjectNode);

    m_settingsMenu = new QMenu(tr("Settings"), this);
    m_settingsMenu->setObjectName(QStringLiteral("menuSettings"));
    f.menubar->insertMenu(f.menuHelp->menuAction(), m_settingsMenu);
    addMenuAction(m_settingsMenu, "actEditSettings", tr("Edit Settings..."), &MainWindow::sltEditSettings);
    m_actSelectNamespaces = addMenuAction(m_settingsMenu, "actSelectNamespaces", tr("Select Namespaces for TreeView..."),
                                          &MainWindow::sltSelectNamespacesForTreeView);
    // Not among the actions that setProjectActionsEnabled() switches, so opening a project does
    // not enable it by that route; it needs a switch of its own.
    m_actSelectNamespaces->setEnabled(false);
    QAction* nodeIdNumbers = addMenuAction(m_settingsMenu, "actSelectNodeIdNumbers",
                                           tr("Select NodeIds for new nodes..."), &MainWindow::sltSelectNodeIdNumbers);
    nodeIdNumbers->setToolTip(
        tr("Select a range of numeric identifier that are used for the NodeIds of newly created nodes."));

    QAction* updateInstances = addMenuAction(f.menu_Edit, "actUpdateInstances", tr("Apply Type Changes to Instances"),
                                             &MainWindow::sltUpdateInstances);
    updateInstances->setToolTip(tr("This action must only be triggered once (when the project is loaded)."));
    QAction* removeUnreferenced = addMenuAction(f.menu_Edit, "actRemoveUnreferencedNodes",
                                                tr("Remove unreferenced nodes"), &MainWindow::sltRemoveUnreferencedNodes);
    removeUnreferenced->setToolTip(tr("Removes the nodes that are not referenced hierarchically by the root node."));
    removeUnreferenced->setWhatsThis(
        tr("Removes the nodes that are not referenced hierarchically by the root node.\nIf base models have "
           "changed it can occur that referenced nodes do not belong to the addressspace anymore."));
    QAction* findUnreferenced = addMenuAction(f.menu_Edit, "actFindUnreferencedNodes", tr("Find unreferenced nodes"),
                                              &MainWindow::sltFindUnreferencedNodes);
    findUnreferenced->setToolTip(tr("Find the nodes that are not referenced hierarchically by the root node."));
    findUnreferenced->setWhatsThis(
        tr("Find the nodes that are not referenced hierarchically by the root node.\nIf base models have changed "
           "it can occur that referenced nodes do not belong to the addressspace anymore."));
    QAction* removeMethodTypes =
        addMenuAction(f.menu_Edit, "actRemoveHasTypeDefinitionMethod",
                      tr("Remove HasTypeDefinition References from Method to Method"),
                      &MainWindow::sltRemoveHasTypeDefinitionMethod);
    // These follow the open project through setProjectActionsEnabled(). A new Edit entry that
    // needs a project has to join this list, or it stays enabled without one.
    m_editActions = {updateInstances, removeUnreferenced, findUnreferenced, removeMethodTypes};
}

void MainWindow::createAttributesDock()
{
    m_attributesDock = new QDockWidget(tr("Attributes"), this);
    m_attributesDock->setAllowedAreas(Qt::AllDockWidgetAreas);
    // saveState() and restoreState() recognise a dock by this name. Changing its spelling would
    // lose the position that users have stored for it.
    m_attributesDock->setObjectName(QStringLiteral("AttributesWidow"));
    m_attributesView = new TreeViewAttributes(this);
    m_attributesView->setWhatsThis(tr("View the attributes of the current item"));
    m_attributesModel = new AttributesModel(this);
    m_attributesView->setModel(m_attributesModel);
    m_attributesDock->setWidget(m_attributesView);
    addDockWidget(Qt::RightDockWidgetArea, m_attributesDock);
    m_attributesDock->show();

    connect(m_form.tvProject, &TreeViewProject::sigCurrentChanged, this, &MainWindow::sltProjectClicked);
    // A click on the row that is already current shows its attributes again
    // after the panel has shown a node.
    connect(m_form.tvProject, &QAbstractItemView::clicked, this, &MainWindow::sltProjectClicked);
    connect(m_modelView, &AbstractModelView::sigSelected, this, &MainWindow::sltNodeSelecetd);
    connect(m_modelView, &AbstractModelView::backEnabledChanged, this, &MainWindow::setBackEnabled);
    connect(m_modelView, &AbstractModelView::forwardEnabledChanged, this, &MainWindow::setForwardEnabled);
}

void MainWindow::createViewDock()
{
    m_viewDock = new QDockWidget(tr("View"), this);
    m_viewDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_viewDock->setObjectName(QStringLiteral("View"));
    m_overview = m_modelView->createOverview(m_viewDock);
    m_overview->setWhatsThis(tr("View of the information model"));
    m_viewDock->setWidget(m_overview);
    addDockWidget(Qt::RightDockWidgetArea, m_viewDock);
    m_viewDock->show();
}

void MainWindow::createOutputWindow()
{
    m_outputEdit = new OutputEdit;
    m_form.horizontalLayout->addWidget(m_outputEdit);
    // The sink is kept by the trace module and can outlive the edit. It therefore captures a
    // guarded pointer by value, not the window, and lines that arrive after the edit has gone are
    // dropped.
    const QPointer<OutputEdit> edit = m_outputEdit;
    setTraceOutput(
        [edit](const QString& text, int level) {
            if (!edit)
                return;
            edit->appendText(text, level);
            // Painted with the next events: a run of thousands of lines is
            // painted once, not once per line.
            edit->viewport()->update();
        },
        1);
}

void MainWindow::connectActions()
{
    MainWindowForm& f = m_form;
    connect(f.actQuit, &QAction::triggered, this, &QWidget::close);
    connect(f.actCompile, &QAction::triggered, this, &MainWindow::sltCompile);
    connect(f.actFind, &QAction::triggered, this, &MainWindow::sltFind);
    connect(f.actAddNode, &QAction::triggered, this, &MainWindow::sltAddNode);
    connect(f.actAddReference, &QAction::triggered, this, &MainWindow::sltAddReference);
    connect(f.actChangeNode, &QAction::triggered, this, &MainWindow::sltChangeNode);
    connect(f.actDeleteNode, &QAction::triggered, this, &MainWindow::sltDeleteNode);
    connect(f.actSaveAll, &QAction::triggered, this, &MainWindow::sltSaveAll);
    connect(f.actLoadProject, &QAction::triggered, this, &MainWindow::sltLoadProject);
    connect(f.actSaveProject, &QAction::triggered, this, &MainWindow::sltSaveProject);
    connect(f.actSaveProjectAs, &QAction::triggered, this, &MainWindow::sltSaveProjectAs);
    connect(f.actSaveAllModels, &QAction::triggered, this, &MainWindow::sltSaveAllModels);
    connect(f.actNewProject, &QAction::triggered, this, &MainWindow::sltNewProjectWizard);
    connect(f.actViewModel, &QAction::triggered, this, &MainWindow::sltViewModel);
    connect(f.actViewTypes, &QAction::triggered, this, &MainWindow::sltViewTypes);
    connect(f.actHelpContents, &QAction::triggered, this, &MainWindow::sltHelpContents);
    connect(f.actOpenHandbook, &QAction::triggered, this, &MainWindow::sltHelpContents);
    connect(f.actHelpAbout, &QAction::triggered, this, &MainWindow::sltHelpAbout);
    connect(f.actWhatsThis, &QAction::triggered, this, &MainWindow::sltHelpWhatsThis);
    // Made before the table below, because formEntries hands it to the tree menu in the same way
    // as the form's actions.
    m_actAddArguments = addMenuAction(nullptr, "actAddArguments", tr("Add Arguments"), &MainWindow::sltAddArguments);

    using TreeEntry = TreeView::MenuEntry;
    m_treeMenu = new QMenu(this);
    // The order of the rows is the order of the context menu. Several rows share a slot:
    // sltModifyType() serves types, reference types and data types alike, because
    // modifyDocumentFor() picks the document from the current node and not from the entry that was
    // clicked.
    const struct
    {
        TreeEntry id;
        QString text;
        Slot slot;
    } treeEntries[] = {
        {TreeEntry::AddNewType, tr("Add New Type"), &MainWindow::sltAddType},
        {TreeEntry::ModifyType, tr("Modify Type"), &MainWindow::sltModifyType},
        {TreeEntry::ModifyInstanceDeclaration, tr("Modify Instance Declaration"),
         &MainWindow::sltModifyInstanceDeclaration},
        {TreeEntry::AddInstance, tr("Add Instance"), &MainWindow::sltAddInstance},
        {TreeEntry::ModifyInstance, tr("Modify Instance"), &MainWindow::sltModifyInstance},
        {TreeEntry::AddRemoveChildren, tr("Add/Remove Children"), &MainWindow::sltCheckChildren},
        {TreeEntry::AddNewReferenceType, tr("Add New ReferenceType"), &MainWindow::sltAddType},
        {TreeEntry::ModifyReferenceType, tr("Modify ReferenceType"), &MainWindow::sltModifyType},
        {TreeEntry::AddNewEnumeratedDataType, tr("Add New Enumerated DataType"), &MainWindow::sltAddType},
        {TreeEntry::ModifyEnumeratedDataType, tr("Modify Enumerated DataType"), &MainWindow::sltModifyType},
        {TreeEntry::AddNewStructuredDataType, tr("Add New Structured DataType"), &MainWindow::sltAddType},
        {TreeEntry::ModifyStructuredDataType, tr("Modify Structured DataType"), &MainWindow::sltModifyType},
        {TreeEntry::AddNewUnionDataType, tr("Add New Union DataType"), &MainWindow::sltAddType},
        {TreeEntry::ModifyUnionDataType, tr("Modify Union DataType"), &MainWindow::sltModifyType},
        {TreeEntry::AddNewOptionSetDataType, tr("Add New OptionSet DataType"), &MainWindow::sltAddBitfieldType},
        {TreeEntry::ModifyOptionSetDataType, tr("Modify OptionSet DataType"), &MainWindow::sltModifyType},
        {TreeEntry::AddHistoricalConfiguration, tr("Add HistoricalConfiguration"), &MainWindow::sltAddHistory},
        {TreeEntry::ModifyHistoricalConfiguration, tr("Modify HistoricalConfiguration"), &MainWindow::sltModifyHistory},
        {TreeEntry::SelectAggregates, tr("Select Aggregates"), &MainWindow::sltSelectAggregates},
        // The form's own action, connected with the form's other actions.
        {TreeEntry::DeleteNode, QString(), nullptr},
        {TreeEntry::RecalculateNodeIds, tr("Recalculate NodeIds"), &MainWindow::sltRecalculateNodeIds},
        {TreeEntry::AdditionalReferences, tr("Additional References..."), &MainWindow::sltSelectAdditionalReferences},
        {TreeEntry::AddNode, QString(), nullptr},
        {TreeEntry::AddReference, QString(), nullptr},
        {TreeEntry::ModifyNode, QString(), nullptr},
        {TreeEntry::AddArguments, QString(), nullptr},
    };
    // Entries without a slot are the form's own actions.
    const QList<QPair<TreeEntry, QAction*>> formEntries{{TreeEntry::DeleteNode, f.actDeleteNode},
                                                        {TreeEntry::AddNode, f.actAddNode},
                                                        {TreeEntry::AddReference, f.actAddReference},
                                                        {TreeEntry::ModifyNode, f.actChangeNode},
                                                        {TreeEntry::AddArguments, m_actAddArguments}};
    auto formAction = [&formEntries](TreeEntry id) -> QAction* {
        for (const auto& entry : formEntries) {
            if (entry.first == id)
                return entry.second;
        }
        return nullptr;
    };
    for (const auto& entry : treeEntries) {
        // For AddNode this finds the form's actAddNode, which is added and tagged as it is,
        // keeping its connection. For AddInstance it finds nothing, and addMenuEntry() creates an
        // action from the row's text and slot.
        if (QAction* action = formAction(entry.id)) {
            m_treeMenu->addAction(action);
            MenuEntryId::tag(action, entry.id);
        } else {
            addMenuEntry(m_treeMenu, entry.id, entry.text, entry.slot);
        }
    }
    // Relies on the table's RecalculateNodeIds row, which the loop has just added; without that
    // row there would be no action to give the tooltip to.
    MenuEntryId::find(m_treeMenu, TreeEntry::RecalculateNodeIds)
        ->setToolTip(tr("Creates new NodeIds for the children of the selected node depending on the identifier type "
                        "of the selected node. E.g. if the selected node has a string NodeId, the children will get "
                        "string NodeIds, too. The identifier will be composed of the identifier of the node and the "
                        "browse name of the child. The NodeIds will be updated recursively for all children."));
    f.tvInformationModel->contextMenu = m_treeMenu;
    f.tvInformationModel->setMainWindow(this);

    m_viewGroup = new QActionGroup(this);
    // Checking one of the two view actions unchecks the other. The extensions action is outside
    // the group, which is why leaveView() and sltViewExtensions() set its check mark themselves.
    m_viewGroup->setExclusive(true);
    m_viewGroup->addAction(f.actViewModel);
    m_viewGroup->addAction(f.actViewTypes);

    // Qt keeps a dock's toggle action in step with its visibility, so these entries need no slot
    // of their own.
    for (QDockWidget* dock : {f.dwInformationModel, f.dwProject, f.dwErrorWindow, m_attributesDock, m_viewDock})
        f.menu_View->addAction(dock->toggleViewAction());
    f.menu_View->addSeparator();
    for (QToolBar* bar : {f.ProjectToolbar, f.ViewToolbar, f.ApplicationToolbar})
        f.menu_View->addAction(bar->toggleViewAction());

    m_actCheckForUpdates = addMenuAction(nullptr, "actCheckForUpdates", tr("Check for Updates..."),
                                         &MainWindow::sltHelpCheckForUpdates);
    f.menuHelp->insertAction(f.actHelpAbout, m_actCheckForUpdates);
    f.menuHelp->insertSeparator(f.actHelpAbout);
    f.actBack->setEnabled(false);
    f.actForward->setEnabled(false);
}

// --- enabling ---------------------------------------------------------------

void MainWindow::setProjectActionsEnabled(bool enabled)
{
    // Switches the actions that need an open project and records the state in m_projectOpen, which
    // the editing slots test before they act. Saving has its own two setters below, since it
    // depends on unsaved changes as well as on the project.
    MainWindowForm& f = m_form;
    for (QAction* action : {f.actAddNode, f.actAddReference, f.actChangeNode, f.actDeleteNode, f.actFind,
                            f.actCompile, f.actViewModel, f.actViewTypes})
        action->setEnabled(enabled);
    for (TreeView::MenuEntry id : {TreeView::MenuEntry::AddNewType, TreeView::MenuEntry::ModifyType,
                                   TreeView::MenuEntry::AddInstance, TreeView::MenuEntry::AddRemoveChildren}) {
        if (QAction* entry = MenuEntryId::find(m_treeMenu, id))
            entry->setEnabled(enabled);
    }
    for (QAction* action : std::as_const(m_editActions))
        action->setEnabled(enabled);
    // An open project is not enough here: node access info, documentation or the simple extensions
    // view has to be switched on too.
    f.actEditExtensions->setEnabled(enabled && extensionsFeaturesEnabled());
    m_modelView->setOverviewInteractive(enabled);
    m_projectOpen = enabled;
    // Switching off also empties the graphical view, so a call with false does more than grey out
    // buttons.
    if (!enabled)
        m_modelView->clear();
}

void MainWindow::setSaveActionsEnabled(bool enabled)
{
    m_form.actSaveAllModels->setEnabled(enabled);
    m_form.actSaveAll->setEnabled(enabled);
}

void MainWindow::setProjectSaveActionsEnabled(bool enabled)
{
    // actSaveAll belongs to this setter and to setSaveActionsEnabled(), so the later call decides.
    // Models on, then project off, leaves it disabled while actSaveAllModels stays enabled.
    m_form.actSaveProject->setEnabled(enabled);
    m_form.actSaveProjectAs->setEnabled(enabled);
    m_form.actSaveAll->setEnabled(enabled);
}

void MainWindow::setBackEnabled(bool enabled)
{
    // Back and forward steer the graphical view, so its reports are ignored while a node document
    // is open. sltViewModel() enables both actions when the graphical view returns.
    if (!m_nodeDocument)
        m_form.actBack->setEnabled(enabled);
}

void MainWindow::setForwardEnabled(bool enabled)
{
    if (!m_nodeDocument)
        m_form.actForward->setEnabled(enabled);
}

// --- settings ---------------------------------------------------------------

void MainWindow::readSettings()
{
    // Each beginGroup() needs its endGroup(), because the groups nest: the attributes flag of mode
    // 1 is stored as MainWindow/DockWidgets/Type/AttributesWindow, while LastProject lies directly
    // under MainWindow.
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("MainWindow"));
    const QVariant state = settings->value(QStringLiteral("windowState"));
    // Without a stored state the docks stay where the constructor put them. The version 0 has to
    // equal the one given to saveState() in writeSettings(), or restoreState() refuses the data.
    if (state.isValid())
        restoreState(state.toByteArray(), 0);
    const QVariant geometry = settings->value(QStringLiteral("windowGeometry"));
    if (geometry.isValid())
        restoreGeometry(geometry.toByteArray());
    settings->beginGroup(QStringLiteral("DockWidgets"));
    // flagSlot() is used as an index without a test, which requires that the modes from TypesView
    // to ExtensionsView stay within 1 to 3. A new view mode needs a further name in
    // viewSettingsNames too.
    for (int mode = TypesView; mode <= ExtensionsView; ++mode) {
        settings->beginGroup(QLatin1String(viewSettingsNames[flagSlot(mode)]));
        DockFlags& flags = m_dockFlags[flagSlot(mode)];
        flags.attributes = settings->value(QStringLiteral("AttributesWindow"), false).toBool();
        flags.view = settings->value(QStringLiteral("SmallViewWindow"), false).toBool();
        settings->endGroup();
    }
    settings->endGroup();
    m_lastModelName = settings->value(QStringLiteral("LastModelName")).toString();
    m_lastProject = settings->value(QStringLiteral("LastProject")).toString();
    m_recentProjects = settings->value(QStringLiteral("RecentProjects")).toStringList();
    settings->endGroup();
    rebuildRecentProjectsMenu();
}

void MainWindow::writeSettings()
{
    // The counterpart of readSettings(): groups and keys have to be spelled alike in both, or a
    // value is written and never found again. m_dockFlags is written as it stands, and takes in
    // the docks' present visibility only when storeDockFlags() has run.
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("MainWindow"));
    settings->setValue(QStringLiteral("windowState"), saveState(0));
    settings->setValue(QStringLiteral("windowGeometry"), saveGeometry());
    settings->setValue(QStringLiteral("LastModelName"), m_lastModelName);
    settings->setValue(QStringLiteral("LastProject"), m_lastProject);
    settings->setValue(QStringLiteral("RecentProjects"), m_recentProjects);
    settings->beginGroup(QStringLiteral("DockWidgets"));
    for (int mode = TypesView; mode <= ExtensionsView; ++mode) {
        settings->beginGroup(QLatin1String(viewSettingsNames[flagSlot(mode)]));
        const DockFlags& flags = m_dockFlags[flagSlot(mode)];
        settings->setValue(QStringLiteral("AttributesWindow"), flags.attributes);
        settings->setValue(QStringLiteral("SmallViewWindow"), flags.view);
        settings->endGroup();
    }
    settings->endGroup();
    settings->endGroup();
    settings->sync();
}

MainWindow::DockFlags MainWindow::dockFlags(int viewMode) const
{
    const int slot = flagSlot(viewMode);
    return slot >= 0 ? m_dockFlags[slot] : DockFlags{};
}

void MainWindow::rebuildRecentProjectsMenu()
{
    m_recentProjectsMenu->clear();
    // Menu and list are rebuilt together. A path whose file no longer exists is dropped from
    // m_recentProjects as well, so the next writeSettings() forgets it; a project on a drive that
    // is absent at that moment is lost from the list in the same way.
    QStringList kept;
    for (const QString& path : std::as_const(m_recentProjects)) {
        if (!QFileInfo::exists(path))
            continue;
        kept.append(path);
        m_recentProjectsMenu->addAction(path);
    }
    m_recentProjects = kept;
    m_recentProjectsMenu->menuAction()->setEnabled(!m_recentProjects.isEmpty());
}

void MainWindow::addRecentProject(const QString& path)
{
    // Keeps the newest path first and avoids duplicates, comparing paths as exact strings. With a
    // limit of 5 and the list A B C D E, opening C gives C A B D E, while opening F drops E and
    // gives F A B C D.
    const qsizetype at = m_recentProjects.indexOf(path);
    if (at == 0)
        return;
    if (at > 0) {
        m_recentProjects.move(at, 0);
    } else {
        // A loop, because the list read from the settings is not cut to the limit and may exceed
        // it by more than one.
        while (m_recentProjects.size() >= m_recentProjectLimit)
            m_recentProjects.removeLast();
        m_recentProjects.prepend(path);
    }
    rebuildRecentProjectsMenu();
}

// --- trees and panel ----------------------------------------------------------

void MainWindow::setInformationModel(QAbstractItemModel* model)
{
    // The window takes ownership of the model and deletes the one before it. Passing the current
    // model again has to stop here, as the last line would otherwise delete the model still in
    // use. Null leaves the tree without a model.
    if (model == m_informationModel)
        return;
    QAbstractItemModel* previous = m_informationModel;
    m_informationModel = model;
    if (model)
        model->setParent(this);
    // The remembered index points into the old model and must not outlive it.
    m_lastIndex = QModelIndex();
    m_form.tvInformationModel->setModel(model);
    // Comes last, when the tree has already let go of the old model.
    delete previous;
}

RoDidiNode* MainWindow::currentNode() const
{
    return nodeOfIndex(m_form.tvInformationModel->currentIndex());
}

void MainWindow::sltNodeSelecetd(RoDidiNode* node)
{
    // Attributes can be edited only while a project is open and only for a node whose namespace is
    // not one of the base models'. A null node is passed on as not editable.
    bool editable = false;
    if (node && currentProject())
        editable = !ProjectModel::baseModelIndices().contains(node->nodeId().namespaceIndex());
    m_attributesModel->sltSetNodeData(node, editable);
}

void MainWindow::sltProjectClicked(const QModelIndex& index)
{
    ProjectModel* project = currentProject();
    // The internal pointer may be read as a ProjectModelNode only for an index of the current
    // project's model, so an index of another model is turned away before the cast.
    if (!project || !index.isValid() || index.model() != project)
        return;
    auto* node = static_cast<ProjectModelNode*>(index.internalPointer());
    if (!node)
        return;
    switch (node->kind()) {
    case ProjectModelNode::RootKind:
        m_attributesModel->setProject(project);
        break;
    case ProjectModelNode::ModelKind: {
        auto* entry = static_cast<ProjectModelNodeModel*>(node);
        m_attributesModel->setModelEntry(entry);
        // A click on a model row does more than fill the panel: it also makes that model the
        // selected one.
        ProjectModel::selectModel(entry);
        break;
    }
    case ProjectModelNode::TemplateSetKind:
        m_attributesModel->setTemplates(project);
        break;
    default:
        break;
    }
}

void MainWindow::sltInformationModelClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    RoDidiNode* node = nodeOfIndex(index);
    // The attributes follow the index in whichever view is shown, before anything else is decided.
    // m_lastIndex is the last index that was handled to the end, so a repeat of it stops after
    // this step, and an index that the open document refused is not recorded.
    sltNodeSelecetd(node);
    if (index == m_lastIndex || !node)
        return;
    switch (m_viewMode) {
    case TypesView:
        // On a refusal m_lastIndex keeps the earlier node. After Cancel, maybeSaveNodeDocument()
        // has also moved the tree back to it.
        if (!m_nodeDocument || !maybeSaveNodeDocument(false))
            return;
        // The saved document may have gone back to the graphics view,
        // which already follows the node.
        if (m_viewMode == TypesView)
            showNodeInDocument(node);
        break;
    case ExtensionsView:
        // The pane stays open and takes the new node, unless the save question is cancelled or
        // saving fails; it then keeps its node, and m_lastIndex is left alone.
        if (m_extensionsDocument && maybeSaveExtensions()) {
            m_extensionsDocument->setNode(node);
            m_lastIndex = index;
        }
        removeNodeDocument();
        return;
    case GraphicsView:
        removeNodeDocument();
        break;
    default:
        break;
    }
    m_lastIndex = index;
}

void MainWindow::connectViews(bool connectThem)
{
    // Makes repeated calls harmless. Connecting twice would run the slots twice for one click, and
    // would overwrite the handles needed to disconnect the first set.
    if (connectThem == m_viewsConnected)
        return;
    m_viewsConnected = connectThem;
    if (!connectThem) {
        for (const QMetaObject::Connection& connection : std::as_const(m_viewConnections))
            disconnect(connection);
        m_viewConnections.clear();
        return;
    }
    TreeView* tree = m_form.tvInformationModel;
    // The handles are kept so that just these five connections can be undone, leaving the others
    // of the tree and the model view in place. Their order matters: Qt calls slots in the order of
    // connection, so the graphical view has received the index before sltInformationModelClicked()
    // runs.
    m_viewConnections = {
        connect(tree, &TreeView::sigCurrentChanged, m_modelView, &AbstractModelView::sltReceivedIndex),
        connect(tree, &TreeView::sigCurrentChanged, this, &MainWindow::sltInformationModelClicked),
        connect(tree, &QAbstractItemView::clicked, m_modelView, &AbstractModelView::sltReceivedIndex),
        connect(m_form.actBack, &QAction::triggered, m_modelView, &AbstractModelView::sltBack),
        connect(m_form.actForward, &QAction::triggered, m_modelView, &AbstractModelView::sltForward),
    };
}

// --- central area -------------------------------------------------------------

void MainWindow::updateNodeInTree(RoDidiNode* node)
{
    // Refreshes the node's data in the tree's model and then each item that stands for it, since
    // one node can appear at several places in the tree. Nothing happens for a null node or when
    // the tree shows another kind of model.
    auto* model = dynamic_cast<UaInformationModel*>(m_informationModel);
    if (!model || !node)
        return;
    const UaNodeId id = node->nodeId();
    model->updateNode(id);
    for (UaInformationModelNode* item : model->findItems(id))
        model->refreshItem(item);
}

int MainWindow::documentsShown() const
{
    int shown = 0;
    // The layout also holds the graphical view, which the cast filters out together with layout
    // items that have no widget.
    for (int i = 0; i < m_form.vboxLayout->count(); ++i) {
        if (qobject_cast<NodeDocumentPane*>(m_form.vboxLayout->itemAt(i)->widget()))
            ++shown;
    }
    return shown;
}

void MainWindow::applyDockFlags(int viewMode)
{
    const DockFlags flags = dockFlags(viewMode);
    m_attributesDock->setVisible(flags.attributes);
    m_viewDock->setVisible(flags.view);
}

void MainWindow::storeDockFlags(int viewMode)
{
    const int slot = flagSlot(viewMode);
    if (slot < 0)
        return;
    // isHidden() is used instead of isVisible(): a dock is not visible while the window itself is
    // not shown, although nobody has closed it, and that would be stored as closed.
    m_dockFlags[slot].attributes = !m_attributesDock->isHidden();
    m_dockFlags[slot].view = !m_viewDock->isHidden();
}

void MainWindow::dropDocument(QPointer<NodeDocumentPane>& slot)
{
    // Works for both document pointers, which is why the slot is taken by reference. It is cleared
    // before the pane is taken down, so that code reached from here no longer finds the pane as
    // the open document. An empty slot is fine.
    NodeDocumentPane* document = slot;
    slot = nullptr;
    if (!document)
        return;
    // The document may be the sender of the signal that got us here.
    disconnect(document, nullptr, this, nullptr);
    m_form.vboxLayout->removeWidget(document);
    // The pane lives on until the event loop deletes it, so it is taken from sight at once.
    document->hide();
    document->deleteLater();
}

void MainWindow::removeNodeDocument()
{
    dropDocument(m_nodeDocument);
}

void MainWindow::removeExtensionsDocument()
{
    dropDocument(m_extensionsDocument);
}

bool MainWindow::leaveView()
{
    // Puts the current view away and returns false when that is refused, by Cancel or because
    // saving failed; callers must then stop. m_viewMode is deliberately left to the caller,
    // because connectDocument() still reads from it which view a new document was opened from.
    switch (m_viewMode) {
    case TypesView:
        if (!maybeSaveNodeDocument(false))
            return false;
        removeNodeDocument();
        m_form.actViewTypes->setChecked(false);
        storeDockFlags(TypesView);
        return true;
    case GraphicsView:
        storeDockFlags(GraphicsView);
        hideModelView();
        return true;
    case ExtensionsView:
        storeDockFlags(ExtensionsView);
        if (!maybeSaveExtensions())
            return false;
        removeExtensionsDocument();
        m_form.actEditExtensions->setChecked(false);
        return true;
    default:
        return true;
    }
}

void MainWindow::hideModelView()
{
    // Back, forward and find work on the graphical view, so they go off together with it.
    // sltViewModel() turns them on again.
    m_form.actForward->setEnabled(false);
    m_form.actBack->setEnabled(false);
    m_form.actViewModel->setChecked(false);
    m_form.actFind->setEnabled(false);
    m_modelView->hide();
}

void MainWindow::sltViewModel()
{
    // Also serves as the fallback when no document can be opened. Callers then set m_viewMode to
    // NoView first, so that leaveView() finds nothing to ask about or to put away and returns
    // true.
    if (!leaveView())
        return;
    applyDockFlags(GraphicsView);
    m_form.actFind->setEnabled(true);
    m_form.actForward->setEnabled(true);
    m_form.actBack->setEnabled(true);
    m_modelView->show();
    m_form.actViewModel->setChecked(true);
    m_viewMode = GraphicsView;
}

void MainWindow::sltViewTypes()
{
    if (!leaveView())
        return;
    RoDidiNode* node = currentNode();
    if (m_projectOpen && node) {
        applyDockFlags(TypesView);
        showModifyDocument(node);
        // showModifyDocument() returns nothing; m_nodeDocument is set only when a document was
        // created, so this test tells whether it worked.
        if (m_nodeDocument) {
            // Has to come before connectDocument(), which reads the mode to decide where ok and
            // cancel lead. With TypesView they stay with the types by way of sltModifyType().
            m_viewMode = TypesView;
            connectDocument();
            m_form.actViewTypes->setChecked(true);
            return;
        }
    }
    // Nothing to edit (or no document for it): back to the graphical view.
    m_viewMode = NoView;
    sltViewModel();
}

void MainWindow::sltViewExtensions()
{
    if (!leaveView())
        return;
    NodeDocumentPane* document = createNodeDocument(NodeDocumentKind::Extensions, currentNode(), this);
    if (!document) {
        // A click on a checkable action has already toggled it, so the mark has to be taken back
        // when no document comes up.
        m_form.actEditExtensions->setChecked(false);
        m_viewMode = NoView;
        sltViewModel();
        return;
    }
    applyDockFlags(ExtensionsView);
    m_form.actEditExtensions->setChecked(true);
    m_extensionsDocument = document;
    connect(document, &NodeDocumentPane::extensionsSaved, this, &MainWindow::sltExtensionsSaved);
    m_form.vboxLayout->addWidget(document);
    // Handles pending events, such as the layout and painting of the new pane. Slots may therefore
    // run here, while m_viewMode still has its earlier value.
    QCoreApplication::processEvents();
    m_viewMode = ExtensionsView;
}

void MainWindow::refreshView()
{
    // Leaves the current view and enters it again, so documents are built anew for the current
    // node. Since this goes through leaveView(), it can ask about unsaved edits, and Cancel leaves
    // the view as it is.
    switch (m_viewMode) {
    case TypesView:
        sltViewTypes();
        break;
    case GraphicsView:
        sltViewModel();
        break;
    case ExtensionsView:
        sltViewExtensions();
        break;
    default:
        break;
    }
}

void MainWindow::connectDocument()
{
    NodeDocumentPane* document = m_nodeDocument;
    if (document) {
        // Ok and cancel lead back to the view the document was opened from. Opened from the
        // graphical view, both run sltViewModel(); opened among the types, they run
        // sltModifyType(), which puts the tree's current node into the open pane. With NoView
        // neither is connected.
        void (MainWindow::*back)() = nullptr;
        switch (m_viewMode) {
        case TypesView:
            back = &MainWindow::sltModifyType;
            break;
        case GraphicsView:
            back = &MainWindow::sltViewModel;
            break;
        case ExtensionsView:
            back = &MainWindow::sltViewExtensions;
            break;
        default:
            break;
        }
        if (back) {
            connect(document, &NodeDocumentPane::ok, this, back);
            connect(document, &NodeDocumentPane::cancel, this, back);
        }
    }
    // Must stay behind the switch. Set any earlier, it would send ok and cancel to sltModifyType()
    // even for a document opened from the graphical view.
    m_viewMode = TypesView;
    // Saving the document that was left may have gone back to the graphics
    // view on the way here; the central area shows one or the other.
    if (!m_modelView->isHidden())
        hideModelView();
    // The pair of view buttons shows the view that is shown, whichever
    // command opened the document.
    m_form.actViewTypes->setChecked(true);
}

void MainWindow::placeNodeDocument(NodeDocumentPane* document, int wiring)
{
    // Stored before processEvents() below, so that slots running there already see the pane as the
    // open document. An earlier document is not removed here; that is up to the caller.
    m_nodeDocument = document;
    m_nodeDocumentReadOnly = false;
    if (wiring & TypeModifiedToType)
        connect(document, &NodeDocumentPane::typeModified, this, &MainWindow::sltTypeModified);
    if (wiring & TypeModifiedToDeclaration)
        connect(document, &NodeDocumentPane::typeModified, this, &MainWindow::sltInstanceDeclarationModified);
    if (wiring & InstanceModified)
        connect(document, &NodeDocumentPane::instanceModified, this, &MainWindow::sltInstanceModified);
    if (wiring & AddSubtype)
        connect(document, &NodeDocumentPane::sigAddSubtype, this, &MainWindow::sltAddSubtype);
    // Additions of different kinds end in the same slot, sltTypeAdded(). They have separate bits
    // because the panes announce them with different signals.
    if (wiring & TypeAddedSignal)
        connect(document, &NodeDocumentPane::typeAdded, this, &MainWindow::sltTypeAdded);
    if (wiring & ReferenceTypeAddedSignal)
        connect(document, &NodeDocumentPane::referenceTypeAdded, this, &MainWindow::sltTypeAdded);
    if (wiring & DataTypeAddedSignal)
        connect(document, &NodeDocumentPane::dataTypeAdded, this, &MainWindow::sltTypeAdded);
    if (wiring & InstanceAddedSignal)
        connect(document, &NodeDocumentPane::instanceAdded, this, &MainWindow::sltTypeAdded);
    if (wiring & NodeAddedSignal)
        connect(document, &NodeDocumentPane::nodeAdded, this, &MainWindow::sltTypeAdded);
    if (wiring & NodeToBeDeleted)
        connect(document, &NodeDocumentPane::nodeToBeDeleted, this, &MainWindow::sltDeleteVariableType);
    // The node that the signal carries is dropped, since sltAddBitfieldType() works on the tree's
    // current node.
    if (wiring & AddOptionSet)
        connect(document, &NodeDocumentPane::addOptionSet, this, [this](RoDidiNode*) { sltAddBitfieldType(); });
    m_form.vboxLayout->addWidget(document);
    QCoreApplication::processEvents();
}

void MainWindow::showModifyDocument(RoDidiNode* node)
{
    if (!node)
        return;
    const DocumentChoice choice = modifyDocumentFor(node);
    // When there is no document for the node, nothing is placed and m_nodeDocument stays as it
    // was, which is what the callers look at.
    NodeDocumentPane* document = createNodeDocument(choice.kind, node, this);
    if (!document)
        return;
    if (choice.readOnly)
        document->disableAll();
    placeNodeDocument(document, choice.wiring);
    // Has to follow placeNodeDocument(), which resets the mark to false.
    m_nodeDocumentReadOnly = choice.readOnly;
}

void MainWindow::showNodeInDocument(RoDidiNode* node)
{
    if (!node)
        return;
    // Reuses the open pane if it suits the new node, which keeps its connections too; otherwise
    // the pane is replaced. Going from one Method to another normally needs only setNode(), going
    // from a Method to a ReferenceType builds a new pane. An open document without a node cannot
    // be compared and is replaced. Unsaved edits are not asked about here.
    RoDidiNode* shown = m_nodeDocument ? m_nodeDocument->node() : nullptr;
    // A read-only document (Structure itself, say) is never handed a node
    // that is edited, nor the other way round.
    if (shown && shapeOf(shown) == shapeOf(node) && m_nodeDocumentReadOnly == modifyDocumentFor(node).readOnly) {
        m_nodeDocument->setNode(node);
        return;
    }
    removeNodeDocument();
    showModifyDocument(node);
    m_form.actViewTypes->setChecked(true);
    connectDocument();
}

int MainWindow::askSaveChanges(const QString& text)
{
    // Shared by the node and the extensions document. Save is the default button, and both callers
    // treat any answer other than Save and Discard as Cancel.
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = tr("Save Changes");
    question.text = text;
    question.informativeText = tr("Do you want to save your changes?");
    question.buttons = AskButton::Save | AskButton::Discard | AskButton::Cancel;
    question.defaultButton = AskButton::Save;
    return askUser(question).button;
}

bool MainWindow::maybeSaveNodeDocument(bool discard)
{
    // True tells the caller to go on: nothing was modified, saving worked, or the edits are given
    // up. The discard argument decides whether Discard also resets the pane; with false the pane
    // keeps its edits, which suits a caller that drops it or gives it another node next.
    if (!m_nodeDocument || !m_nodeDocument->isModified())
        return true;
    switch (askSaveChanges(tr("The node has been modified."))) {
    case AskButton::Save: {
        // A document opened from the graphics view goes back there on its
        // ok, which drops it while it saves.
        if (!m_nodeDocument)
            return false;
        // Guarded because saving can delete the node. updateNodeInTree() then receives null and
        // does nothing.
        const QPointer<RoDidiNode> node = guardOf(m_nodeDocument->node());
        if (!m_nodeDocument->save())
            return false;
        updateNodeInTree(node);
        return true;
    }
    case AskButton::Discard:
        if (discard && m_nodeDocument)
            m_nodeDocument->discard();
        return true;
    default: {
        TreeView* tree = m_form.tvInformationModel;
        if (QItemSelectionModel* selection = tree->selectionModel()) {
            // Cancel moves the tree back to the node that the document still shows. As this index
            // equals m_lastIndex, sltInformationModelClicked() stops after the attributes if the
            // move reaches it, and the question is not asked a second time.
            selection->setCurrentIndex(m_lastIndex, QItemSelectionModel::ClearAndSelect);
            selection->clearSelection();
        }
        return false;
    }
    }
}

bool MainWindow::maybeSaveExtensions()
{
    if (!m_extensionsDocument || !m_extensionsDocument->node() || !m_extensionsDocument->isModified())
        return true;
    switch (askSaveChanges(tr("The extensions of the node have been modified."))) {
    case AskButton::Save:
        // The pane is tested again, because events handled while the question was open may have
        // removed it.
        return m_extensionsDocument && m_extensionsDocument->save();
    case AskButton::Discard:
        return true;
    default:
        return false;
    }
}

bool MainWindow::maybeSaveEdits()
{
    // Stops at the first refusal: after Cancel for the node document, the extensions are not asked
    // about.
    return maybeSaveNodeDocument(false) && maybeSaveExtensions();
}

void MainWindow::modifyWithDocumentKind(std::optional<NodeDocumentKind> kind)
{
    // Opens the current node for editing. Without a kind, modifyDocumentFor() chooses the
    // document; a kind that is given counts only when no document is open yet, because an open one
    // goes through showNodeInDocument(), which chooses by the node.
    RoDidiNode* node = currentNode();
    if (!m_projectOpen || !node)
        return;
    // Among the types the open document is kept for reuse, so only another view has to be left
    // first.
    if (m_viewMode != TypesView && !leaveView())
        return;
    if (m_nodeDocument) {
        showNodeInDocument(node);
        return;
    }
    if (!kind) {
        showModifyDocument(node);
    } else if (NodeDocumentPane* document = createNodeDocument(*kind, node, this)) {
        // A given kind bypasses modifyDocumentFor() and with it the choice of wiring, so that is
        // made here. The only other kind passed in is ModifyInstanceDeclaration, hence the two-way
        // choice.
        placeNodeDocument(document, *kind == NodeDocumentKind::ModifyInstance ? int(InstanceModified)
                                                                              : int(TypeModifiedToDeclaration));
    }
    if (!m_nodeDocument) {
        // Nothing could be opened; the view that was left comes back.
        m_viewMode = NoView;
        sltViewModel();
        return;
    }
    connectDocument();
}

void MainWindow::sltModifyType()
{
    modifyWithDocumentKind(std::nullopt);
}

void MainWindow::sltModifyHistory()
{
    // Needs no kind of its own, because modifyDocumentFor() recognises a historical configuration
    // by its type definition.
    sltModifyType();
}

void MainWindow::sltModifyInstance()
{
    modifyWithDocumentKind(NodeDocumentKind::ModifyInstance);
}

void MainWindow::sltModifyInstanceDeclaration()
{
    modifyWithDocumentKind(NodeDocumentKind::ModifyInstanceDeclaration);
}

void MainWindow::openAddDocument(NodeDocumentKind kind, RoDidiNode* node)
{
    // The callers have already left the previous view, so a failure cannot simply return: the
    // central area would stay empty. It goes back to the graphical view instead.
    NodeDocumentPane* document = createNodeDocument(kind, node, this);
    if (!document) {
        m_viewMode = NoView;
        sltViewModel();
        return;
    }
    // Each Add document may ask for a further subtype, and its kind adds the signal that reports
    // the new node. AddStructure, for example, gives AddSubtype | DataTypeAddedSignal, which is 8
    // | 256 = 264.
    int wiring = AddSubtype;
    switch (kind) {
    case NodeDocumentKind::AddNode:
        wiring |= TypeAddedSignal;
        break;
    case NodeDocumentKind::AddReferenceType:
        wiring |= ReferenceTypeAddedSignal;
        break;
    case NodeDocumentKind::AddEnumeratedDataType:
    case NodeDocumentKind::AddStructure:
    case NodeDocumentKind::AddSimpleDataType:
    case NodeDocumentKind::AddBitfield:
        wiring |= DataTypeAddedSignal;
        break;
    case NodeDocumentKind::AddInstance:
        wiring |= InstanceAddedSignal;
        break;
    case NodeDocumentKind::AddHistory:
        wiring |= NodeAddedSignal;
        break;
    default:
        break;
    }
    placeNodeDocument(document, wiring);
    // m_viewMode still names the view that was left, so ok and cancel return to that one.
    connectDocument();
}

void MainWindow::sltAddType()
{
    if (m_projectOpen)
        sltAddSubtype(currentNode());
}

void MainWindow::sltAddSubtype(RoDidiNode* type)
{
    if (!m_projectOpen || !type)
        return;
    // A locked model accepts no new nodes, so with all of them locked the view is not even left.
    if (ModelLocking::instance()->allModelsLocked())
        return;
    NodeDocumentKind kind;
    // The parent decides which document opens: a subtype of an enumeration starts as an
    // enumeration, one of a structure as a structure. Node classes without subtypes, such as
    // Method, end in the default branch before the view is touched.
    switch (type->nodeClass()) {
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
        kind = NodeDocumentKind::AddNode;
        break;
    case RoDidiNode::ReferenceType:
        kind = NodeDocumentKind::AddReferenceType;
        break;
    case RoDidiNode::DataType: {
        UaDataType* dataType = asDataType(type);
        if (dataType && dataType->isEnumeration())
            kind = NodeDocumentKind::AddEnumeratedDataType;
        else if (dataType && dataType->isStructure())
            kind = NodeDocumentKind::AddStructure;
        else
            kind = NodeDocumentKind::AddSimpleDataType;
        break;
    }
    default:
        return;
    }
    // Saving the open document may report edits that must not move the tree.
    const QPointer<RoDidiNode> guard(type);
    m_selectionSuppressed = true;
    const bool left = leaveView();
    m_selectionSuppressed = false;
    // The guard is null if saving in leaveView() deleted the type; there is then nothing left to
    // derive from.
    if (!left || !guard)
        return;
    openAddDocument(kind, guard);
}

void MainWindow::sltAddInstance()
{
    RoDidiNode* node = currentNode();
    // leaveView() stands last in the condition because it has effects: it may ask a question and
    // put the view away, which must not happen when there is no project or node to work on.
    if (!m_projectOpen || !node || !leaveView())
        return;
    openAddDocument(NodeDocumentKind::AddInstance, node);
}

void MainWindow::sltAddBitfieldType()
{
    if (!m_projectOpen || !leaveView())
        return;
    openAddDocument(NodeDocumentKind::AddBitfield, currentNode());
}

void MainWindow::sltAddHistory()
{
    if (!m_projectOpen || !leaveView())
        return;
    openAddDocument(NodeDocumentKind::AddHistory, currentNode());
}

void MainWindow::sltExtensionsSaved()
{
    autoSave();
    // Comes after autoSave(), so the save actions end up enabled whatever that call does to them.
    setSaveActionsEnabled(true);
}

// --- help -------------------------------------------------------------------

void MainWindow::sltHelpWhatsThis()
{
    if (QWhatsThis::inWhatsThisMode())
        QWhatsThis::leaveWhatsThisMode();
    else
        QWhatsThis::enterWhatsThisMode();
}
