// The window's command surface: which command stands where in the menus,
// tool bars and context menus (by the command's id: its action's object
// name, or its context-menu id), each command's texts once in one table, and
// the state at the start.

#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"

#include "testmain.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWhatsThis>

#include <memory>

using TreeEntry = TreeView::MenuEntry;
using ModelsEntry = TreeViewProject::ModelsMenuEntry;
using ModelEntry = TreeViewProject::ModelMenuEntry;

// Builds one main window and holds it for the whole run, then compares what it offers against
// fixed expectations. Menus, tool bars and context menus are reduced to lists of ids, so that
// placement and order are checked apart from wording, and one data table then checks the wording
// action by action. The slots share the window and QtTest runs them in the order of their
// declaration. Those that only read it come first, the one that switches project actions on and
// off comes later, and the one that shows the window is last. A slot that changes the window must
// therefore restore it or stand behind those that depend on the untouched state.
class TestMainWindowMenus : public QObject
{
    Q_OBJECT

private:
    // Set in initTestCase and reset in cleanupTestCase. Data rows and helpers hand out raw
    // pointers into this window, so it must not be replaced between those two calls.
    std::unique_ptr<MainWindow> m_window;
    // Made anew for each call around the raw window pointer, so it is of use only while m_window
    // is set.
    WindowProbe probe() const { return WindowProbe(m_window.get()); }

    // Searches the window's children at all depths and gives null when no action has that object
    // name. Several callers dereference the result at once, so renaming an action means changing
    // its name here too.
    QAction* named(const char* name) const { return m_window->findChild<QAction*>(QLatin1String(name)); }
    // The three menu helpers fetch the menu from its tree on each call instead of keeping a
    // pointer. They need the window, so they can be used from initTestCase on, data functions
    // included.
    QMenu* informationModelMenu() const { return m_window->form()->tvInformationModel->contextMenu; }
    QMenu* modelsFolderMenu() const { return m_window->form()->tvProject->modelsMenu(); }
    QMenu* modelEntryMenu() const { return m_window->form()->tvProject->modelMenu(); }
    // The ids of a menu's or tool bar's entries: an action's object name, "-"
    // for a separator, the object name of a submenu, and "dock:" or "bar:"
    // with the object name of the dock or tool bar that a toggle shows.
    QStringList ids(const QList<QAction*>& actions) const;

private slots:
    // QtTest calls this slot before the others and runs no test function if it fails.
    void initTestCase();
    void cleanupTestCase();
    void menuBar();
    // QtTest pairs a slot with the one of the same name plus "_data": the data slot fills the
    // table first, then the test slot runs once for each row.
    void menus_data();
    void menus();
    void toolBars_data();
    void toolBars();
    void projectTreeMenus();
    void treeMenu();
    void texts_data();
    void texts();
    // Stands before whatsThisToggles because it checks the window's size, which has to be read
    // before the window is shown for the first time.
    void startState();
    void whatsThisToggles();
};

void TestMainWindowMenus::initTestCase()
{
    // Comes before the window is built: if the settings could not be isolated and XDG_CONFIG_HOME
    // is not set either, QVERIFY returns here and no window is created that could work on the
    // user's own settings.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_window = std::make_unique<MainWindow>();
}

void TestMainWindowMenus::cleanupTestCase()
{
    // Destroys the window at a fixed point instead of leaving it to the destructor of the test
    // object. After a failed initTestCase the pointer is still null and the reset does nothing.
    m_window.reset();
}

// Gives one id for each action, in the order of the list, so comparing the result checks order,
// number and separators at once. An action without an object name that is neither submenu nor
// toggle yields an empty string and so shows up as a difference.
QStringList TestMainWindowMenus::ids(const QList<QAction*>& actions) const
{
    QStringList result;
    for (QAction* entry : actions) {
        // The separator test comes first, then the submenu, because the action that opens a
        // submenu is identified by the menu's object name and not by its own.
        QString id = entry->isSeparator() ? QStringLiteral("-")
                     : entry->menu()      ? entry->menu()->objectName()
                                          : entry->objectName();
        // A dock's toggle action is recognised by pointer, as the action itself need not have an
        // object name. A match replaces the id from above: the toggle of the dock dwProject
        // becomes "dock:dwProject".
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>()) {
            if (dock->toggleViewAction() == entry)
                id = QStringLiteral("dock:") + dock->objectName();
        }
        // The same for tool bars. The different prefix keeps a dock and a tool bar apart even if
        // their object names were equal.
        for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
            if (bar->toggleViewAction() == entry)
                id = QStringLiteral("bar:") + bar->objectName();
        }
        result.append(id);
    }
    return result;
}

void TestMainWindowMenus::menuBar()
{
    // The actions of a menu bar are the menu actions of its menus, so ids() takes its submenu
    // branch here and returns the object names of the menus.
    QCOMPARE(ids(m_window->menuBar()->actions()),
             (QStringList{"menu_File", "menu_Edit", "menuProject", "menu_View", "menuSettings", "menuHelp"}));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Brennholt Quorvelle"));
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
    QVERIFY(!m_window->windowIcon().isNull());
}

// The row tag follows the menu's visible title, the first column holds its object name. The two
// can differ: the row "Window" looks for menu_View.
void TestMainWindowMenus::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("expected");
    // The separator after actQuit is part of the expectation. A list comparison also counts
    // separators at the end, so removing it from the menu would fail this row.
    QTest::newRow("File") << "menu_File"
                          << QStringList{"actNewProject", "actLoadProject", "-", "actSaveProjectAs", "actSaveAll", "-",
                                         "menuRecentProjects", "actQuit", "-"};
    QTest::newRow("Edit") << "menu_Edit"
                          << QStringList{"actFind", "actUpdateInstances", "actRemoveUnreferencedNodes",
                                         "actFindUnreferencedNodes", "actRemoveHasTypeDefinitionMethod"};
    QTest::newRow("Project") << "menuProject"
                             << QStringList{"actAddStandardModel", "actAddExistingModel", "actAddNewModel", "-",
                                            "actChange_TemplateSet", "actSetOutputPath", "actOpenOutputPath", "-",
                                            "actCopyTempFiles", "actAddDocumentation"};
    // The toggles are listed in menu order, docks first and then tool bars. Their ids are built in
    // ids() from the object names of the widgets, so renaming a dock or tool bar changes this list
    // although the menu looks the same.
    QTest::newRow("Window") << "menu_View"
                            << QStringList{"actViewModel",        "actViewTypes",         "actEditExtensions",
                                           "-",                   "dock:dwInformationModel", "dock:dwProject",
                                           "dock:dwErrorWindow",  "dock:AttributesWidow", "dock:View",
                                           "-",                   "bar:ProjectToolbar",   "bar:ViewToolbar",
                                           "bar:ApplicationToolbar"};
    QTest::newRow("Settings") << "menuSettings"
                              << QStringList{"actEditSettings", "actSelectNamespaces", "actSelectNodeIdNumbers"};
    QTest::newRow("Help") << "menuHelp"
                          << QStringList{"actWhatsThis", "actOpenHandbook", "-", "actCheckForUpdates", "-",
                                         "actHelpAbout"};
}

void TestMainWindowMenus::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, expected);
    // The name is looked up at run time, so a menu that was renamed or removed gives null and is
    // reported by the next check, before it is dereferenced.
    auto* found = m_window->findChild<QMenu*>(menu);
    QVERIFY(found);
    // Compares the complete list, so an additional entry fails as well as a missing one. The
    // visibility checked below is the action's own flag, which does not depend on the menu being
    // open; the window has not been shown at this point.
    QCOMPARE(ids(found->actions()), expected);
    // Every entry is there, none hidden.
    for (QAction* entry : found->actions())
        QVERIFY2(entry->isVisible(), qPrintable(entry->text()));
}

void TestMainWindowMenus::toolBars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("project") << "ProjectToolbar"
                             << QStringList{"actNewProject", "actLoadProject", "actSaveAll", "actSaveProjectAs",
                                            "actQuit"};
    // Compile and cancel stand in none of the menu rows above, so this row is what holds their
    // place in the window.
    QTest::newRow("application") << "ApplicationToolbar" << QStringList{"actCompile", "actCancel"};
    QTest::newRow("view") << "ViewToolbar"
                          << QStringList{"actViewModel", "actViewTypes", "actEditExtensions", "-", "actBack",
                                         "actForward"};
}

void TestMainWindowMenus::toolBars()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    auto* bar = m_window->findChild<QToolBar*>(name);
    QVERIFY(bar);
    // Qt derives the text of the toggle action from the tool bar's title. The comparison ties the
    // entry in the window menu to the bar it switches.
    QCOMPARE(bar->windowTitle(), bar->toggleViewAction()->text());
    // This is the area in the layout of a fresh window, with isolated settings. It does not need
    // the window to be visible.
    QCOMPARE(m_window->toolBarArea(bar), Qt::TopToolBarArea);
    QCOMPARE(ids(bar->actions()), expected);
}

void TestMainWindowMenus::projectTreeMenus()
{
    // Both menus are dereferenced below, so a missing one has to end the test here.
    QVERIFY(modelsFolderMenu() && modelEntryMenu());
    QCOMPARE(WindowFixture::entryIds<ModelsEntry>(modelsFolderMenu()),
             (QList<ModelsEntry>{ModelsEntry::AddStandardModel, ModelsEntry::AddExistingModel,
                                 ModelsEntry::AddNewModel, ModelsEntry::ExportModels, ModelsEntry::EditAccessNames}));
    // The list above contains only entries that carry an id. With five ids and five actions in
    // total, no separator or entry without an id can be among them.
    QCOMPARE(modelsFolderMenu()->actions().size(), 5);
    // These comparisons are by pointer: the context menu has to hold the very action that the
    // project menu uses, not a second one with the same text. Only then do enabling, text and
    // shortcut stay the same in both places.
    QCOMPARE(MenuEntryId::find(modelsFolderMenu(), ModelsEntry::AddStandardModel), named("actAddStandardModel"));
    QCOMPARE(MenuEntryId::find(modelsFolderMenu(), ModelsEntry::AddExistingModel), m_window->form()->actAddExistingModel);
    QCOMPARE(MenuEntryId::find(modelsFolderMenu(), ModelsEntry::AddNewModel), m_window->form()->actAddNewModel);

    // Sixteen entries in menu order. The size of this list is used for the counts below, so a new
    // entry needs to be added only here, as long as it starts visible.
    const QList<ModelEntry> modelEntries{
        ModelEntry::GenerateNamespace, ModelEntry::DontGenerateNamespace, ModelEntry::ModelSettings,
        ModelEntry::RemoveModel,       ModelEntry::UpdateFromFile,        ModelEntry::CompressNodeIds,
        ModelEntry::SetModelColor,     ModelEntry::PublishModel,          ModelEntry::ExportXml,
        ModelEntry::ExportNodeIds,     ModelEntry::ExportHtml,            ModelEntry::LockModel,
        ModelEntry::UnlockModel,       ModelEntry::SetModelExtensions,    ModelEntry::UpdateEncodingNodes,
        ModelEntry::CheckConsistency};
    // Compares the hidden entry too; the call with true further down counts just the visible ones,
    // which gives 16 - 1 = 15.
    QCOMPARE(WindowFixture::entryIds<ModelEntry>(modelEntryMenu()), modelEntries);
    QCOMPARE(modelEntryMenu()->actions().size(), modelEntries.size());
    // Created hidden; every other entry starts visible.
    QCOMPARE(WindowFixture::entryIds<ModelEntry>(modelEntryMenu(), true).size(), modelEntries.size() - 1);
    // Names the one entry that the count above leaves out. The lookup goes by id and finds the
    // action although it is hidden.
    QVERIFY(!MenuEntryId::find(modelEntryMenu(), ModelEntry::DontGenerateNamespace)->isVisible());
    // "Remove" exists, placed nowhere.
    QVERIFY(named("actRemove"));
    // An action's associated objects are the widgets and other objects it was added to. An empty
    // list therefore means that no menu or tool bar holds it.
    QVERIFY(named("actRemove")->associatedObjects().isEmpty());
}

void TestMainWindowMenus::treeMenu()
{
    TreeView* tree = m_window->form()->tvInformationModel;
    QVERIFY(tree->contextMenu);
    // The tree has to point back to the window it sits in, and not merely have some window set.
    QCOMPARE(tree->mainWindow(), m_window.get());
    // Twenty-six entries, among them five that are actions with an object name of their own,
    // checked by pointer below.
    const QList<TreeEntry> expected{TreeEntry::AddNewType,
                                    TreeEntry::ModifyType,
                                    TreeEntry::ModifyInstanceDeclaration,
                                    TreeEntry::AddInstance,
                                    TreeEntry::ModifyInstance,
                                    TreeEntry::AddRemoveChildren,
                                    TreeEntry::AddNewReferenceType,
                                    TreeEntry::ModifyReferenceType,
                                    TreeEntry::AddNewEnumeratedDataType,
                                    TreeEntry::ModifyEnumeratedDataType,
                                    TreeEntry::AddNewStructuredDataType,
                                    TreeEntry::ModifyStructuredDataType,
                                    TreeEntry::AddNewUnionDataType,
                                    TreeEntry::ModifyUnionDataType,
                                    TreeEntry::AddNewOptionSetDataType,
                                    TreeEntry::ModifyOptionSetDataType,
                                    TreeEntry::AddHistoricalConfiguration,
                                    TreeEntry::ModifyHistoricalConfiguration,
                                    TreeEntry::SelectAggregates,
                                    TreeEntry::DeleteNode,
                                    TreeEntry::RecalculateNodeIds,
                                    TreeEntry::AdditionalReferences,
                                    TreeEntry::AddNode,
                                    TreeEntry::AddReference,
                                    TreeEntry::ModifyNode,
                                    TreeEntry::AddArguments};
    QCOMPARE(WindowFixture::entryIds<TreeEntry>(informationModelMenu()), expected);
    // No separators, nothing else.
    QCOMPARE(informationModelMenu()->actions().size(), expected.size());
    // As in the project tree, the entry must be the window's own action. The names do not match
    // everywhere: the id ModifyNode belongs to actChangeNode.
    QCOMPARE(MenuEntryId::find(informationModelMenu(), TreeEntry::DeleteNode), m_window->form()->actDeleteNode);
    QCOMPARE(MenuEntryId::find(informationModelMenu(), TreeEntry::AddNode), m_window->form()->actAddNode);
    QCOMPARE(MenuEntryId::find(informationModelMenu(), TreeEntry::AddReference), m_window->form()->actAddReference);
    QCOMPARE(MenuEntryId::find(informationModelMenu(), TreeEntry::ModifyNode), m_window->form()->actChangeNode);
    QCOMPARE(MenuEntryId::find(informationModelMenu(), TreeEntry::AddArguments), named("actAddArguments"));
    // The parent decides the lifetime: these actions belong to the window and not to the menu, so
    // destroying the menu alone would not delete them.
    for (QAction* entry : informationModelMenu()->actions())
        QCOMPARE(entry->parent(), m_window.get());
}

// Runs once before the rows of texts(). The rows store pointers to actions of m_window, which stay
// valid because the window lives until cleanupTestCase.
void TestMainWindowMenus::texts_data()
{
    // The order of the columns has to match the order in which the lambda below streams its
    // values, and the names have to match the QFETCH calls in texts().
    QTest::addColumn<QAction*>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("whatsThis");
    QTest::addColumn<bool>("checkable");

    const MainWindowForm* f = m_window->form();
    // What is left out means different things in texts(). No shortcut, no icon, no what's-this
    // text and not checkable are expectations that are checked, while an empty tool tip is
    // skipped. As arguments go by position, a row that only needs checkable must still pass the
    // values before it, as the tool bar rows do.
    auto row = [](const char* name, QAction* action, const char* text, const char* shortcut = "", bool icon = false,
                  const char* toolTip = "", const char* whatsThis = "", bool checkable = false) {
        // The strings are copied into QStrings here, so the pointers passed to the lambda need to
        // live only for the duration of the call.
        QTest::newRow(name) << action << QString::fromUtf8(text) << QString::fromUtf8(shortcut) << icon
                            << QString::fromUtf8(toolTip) << QString::fromUtf8(whatsThis) << checkable;
    };
    // These lambdas look the action up while the table is being built. An id without an entry
    // gives a row with a null action, which then fails under its own tag in texts().
    auto tree = [this](TreeEntry id) { return MenuEntryId::find(informationModelMenu(), id); };
    auto model = [this](ModelEntry id) { return MenuEntryId::find(modelEntryMenu(), id); };
    auto models = [this](ModelsEntry id) { return MenuEntryId::find(modelsFolderMenu(), id); };
    // Shared by the rows for locking and unlocking, which expect the same what's-this text.
    const char* const lockText = "Lock model for editing. If a model is locked, no nodes can be added to the model";
    // The common end of two texts; each row puts its own beginning in front. The line break is
    // part of the expected text, since the comparison takes it literally.
    const char* const reachText = "not referenced hierarchically by the root node.\nIf base models have changed it "
                                  "can occur that referenced nodes do not belong to the addressspace anymore.";

    // An empty tool tip is Qt's default: the text without mnemonics. A
    // what's-this text is compared in part (the form gives some as rich text).
    row("menu File", f->menu_File->menuAction(), "&File");
    // The ampersand marks the mnemonic and belongs to the action's text, so a moved or dropped
    // mnemonic fails the row. "Settings" below is expected without one.
    row("menu Edit", f->menu_Edit->menuAction(), "&Edit");
    row("menu Project", f->menuProject->menuAction(), "&Project");
    row("menu Window", f->menu_View->menuAction(), "&Window");
    row("menu Settings", m_window->findChild<QMenu*>(QStringLiteral("menuSettings"))->menuAction(), "Settings");
    row("menu Help", f->menuHelp->menuAction(), "&Help");
    row("menu Recent Projects",
        m_window->findChild<QMenu*>(QStringLiteral("menuRecentProjects"))->menuAction(), "Recent Projects");
    // Checkable is true because Qt makes the toggle action of a tool bar checkable. The text is
    // the title of the bar.
    row("project tool bar", f->ProjectToolbar->toggleViewAction(), "Project Toolbar", "", false, "", "", true);
    row("application tool bar", f->ApplicationToolbar->toggleViewAction(), "Application Toolbar", "", false, "", "",
        true);
    row("view tool bar", f->ViewToolbar->toggleViewAction(), "View Toolbar", "", false, "", "", true);

    row("quit", named("actQuit"), "&Quit", "Ctrl+Q", true, "", "Exit Quorvelle");
    row("compile", named("actCompile"), "Compile", "F7", true, "", "Generate Code");
    row("find", named("actFind"), "&Find Node...", "Ctrl+F", true, "",
        "Opens a dialog to find nodes. Enter the node id (e.g. 1:5001) or the browse name.");
    row("add node", named("actAddNode"), "Add &Node (Advanced)", "", false, "Setting all properties is possible");
    row("add reference", named("actAddReference"), "Add &Reference");
    row("change node", named("actChangeNode"), "&Modify Node (Advanced)");
    row("open", named("actLoadProject"), "Open...", "", true, "", "Load an existing Quorvelle project");
    // This action and the rows "save all models" and "contents" appear in none of the lists of
    // menus and tool bars above. Their texts are checked nonetheless, because the actions exist in
    // the window.
    row("save project", named("actSaveProject"), "&Save Project", "", true, "",
        "Save the current project and all modified information models.");
    row("save as", named("actSaveProjectAs"), "Save Project File &As...", "", true, "",
        "Save the current project file with a new name");
    row("new project", named("actNewProject"), "&New Project...", "", true, "", "Create a new Quorvelle project");
    row("save all models", named("actSaveAllModels"), "Save All Models", "", false, "", "Saves all modified models");
    row("contents", named("actHelpContents"), "Contents");
    row("about", named("actHelpAbout"), "About Quorvelle...", "", false, "", "Shows product information");
    row("back", named("actBack"), "Back", "Alt+Left", true, "", "Navigate one selected node back in the graphics view");
    row("forward", named("actForward"), "Forward", "Alt+Right", true, "",
        "Navigate one selected node forward in the graphics view");
    row("delete", named("actDeleteNode"), "Delete Node");
    row("new model", named("actAddNewModel"), "Add &New Model...");
    row("existing model", named("actAddExistingModel"), "Add &Existing Model...");
    // The command shown as "Save" with Ctrl+S is actSaveAll, not actSaveProject. Its tool tip is
    // given because it differs from the default derived from the text.
    row("save", named("actSaveAll"), "Save", "Ctrl+S", true, "Save Models and Project",
        "Saves the project and all modified models");
    row("view model", named("actViewModel"), "View &Model", "Ctrl+M", true, "Graphics View", "Switch to the graphics view",
        true);
    row("edit model", named("actViewTypes"), "Edit Model", "Ctrl+T", true, "Types View", "Switch to the types view", true);
    // Object name and text go apart here as well: actChange_TemplateSet is what the user sees as
    // the project settings.
    row("project settings", named("actChange_TemplateSet"), "Project Settings...", "Ctrl+Shift+T", true,
        "Change Project Settings", "Select another template set for generating other code");
    row("whats this", named("actWhatsThis"), "What's this", "Ctrl+H", true);
    row("handbook", named("actOpenHandbook"), "Open Handbook...", "F1", true);
    row("cancel", named("actCancel"), "Cancel", "", true, "Abort Code Generation");
    row("extensions", named("actEditExtensions"), "Edit Extensions", "Ctrl+E", true,
        "View and edit node specific extensions", "", true);

    row("set output path", named("actSetOutputPath"), "Set Output Path...", "", false, "",
        "Select an existing folder as target for the generated code");
    row("open output folder", named("actOpenOutputPath"), "&Open Output Folder...", "", false, "",
        "Opens the target of the codegeneration");
    row("overwrite", named("actCopyTempFiles"), "&Overwrite generated files manually...", "", false, "",
        "If there are files generated but not overwritten in the code generation destination folder, you can "
        "select these files and overwrite them.");
    row("edit settings", named("actEditSettings"), "Edit Settings...");
    row("select namespaces", named("actSelectNamespaces"), "Select Namespaces for TreeView...");
    row("select NodeIds", named("actSelectNodeIdNumbers"), "Select NodeIds for new nodes...", "", false,
        "Select a range of numeric identifier that are used for the NodeIds of newly created nodes.");
    row("apply type changes", named("actUpdateInstances"), "Apply Type Changes to Instances", "", false,
        "This action must only be triggered once (when the project is loaded).");
    // The tool tip is compared as a whole and the what's-this text in part. The latter is put
    // together as "Removes the nodes that are " followed by reachText. The temporary QByteArray
    // lives until the end of the statement, long enough for the lambda to copy it.
    row("remove unreferenced", named("actRemoveUnreferencedNodes"), "Remove unreferenced nodes", "", false,
        "Removes the nodes that are not referenced hierarchically by the root node.",
        (QByteArray("Removes the nodes that are ") + reachText).constData());
    row("find unreferenced", named("actFindUnreferencedNodes"), "Find unreferenced nodes", "", false,
        "Find the nodes that are not referenced hierarchically by the root node.",
        (QByteArray("Find the nodes that are ") + reachText).constData());
    row("remove method type definitions", named("actRemoveHasTypeDefinitionMethod"),
        "Remove HasTypeDefinition References from Method to Method");
    row("check for updates", named("actCheckForUpdates"), "Check for Updates...");
    row("remove", named("actRemove"), "Remove");
    row("add arguments", named("actAddArguments"), "Add Arguments");

    // Only entries not covered yet follow by id, apart from the standard model, which is the same
    // action as actAddStandardModel. The entries for existing and new models were checked above
    // under their object names.
    row("models: add standard model", models(ModelsEntry::AddStandardModel), "Add Standard Model...");
    row("models: export", models(ModelsEntry::ExportModels), "Export Models...");
    row("models: access names", models(ModelsEntry::EditAccessNames), "Edit names for NodeAccessInfo...");

    row("model: generate", model(ModelEntry::GenerateNamespace), "Generate Namespace", "", true);
    // Hidden at the start, but its text can be read all the same. Unlike its counterpart above it
    // is expected to have no icon.
    row("model: don't generate", model(ModelEntry::DontGenerateNamespace), "Don't Generate Namespace");
    row("model: settings", model(ModelEntry::ModelSettings), "&Model Settings...", "", false, "",
        "Changes the settings of the model. These settings are thefilename, the NamespaceURI and all project "
        "depending settings. If the filename or NamespaceURI changes,a copy of the model is created. The new "
        "settings are used for the current project.");
    row("model: remove", model(ModelEntry::RemoveModel), "Remove Model...", "", false, "",
        "Check if model can be removed and remove if there are no references to other models");
    row("model: update from file", model(ModelEntry::UpdateFromFile), "Update From File...");
    row("model: compress", model(ModelEntry::CompressNodeIds), "Compress Numeric NodeIds...");
    row("model: colour", model(ModelEntry::SetModelColor), "Set Model Color...");
    row("model: publish", model(ModelEntry::PublishModel), "Publish Model...");
    row("model: export XML", model(ModelEntry::ExportXml), "Export XML");
    row("model: export NodeIds", model(ModelEntry::ExportNodeIds), "Export NodeIds");
    row("model: export HTML", model(ModelEntry::ExportHtml), "Export HTML...");
    row("model: lock", model(ModelEntry::LockModel), "Lock Model", "", true, "", lockText);
    row("model: unlock", model(ModelEntry::UnlockModel), "Unlock Model", "", true, "", lockText);
    row("model: extensions", model(ModelEntry::SetModelExtensions), "Set model extensions...");
    row("model: encoding nodes", model(ModelEntry::UpdateEncodingNodes), "Update Encoding Nodes...", "", false, "",
        "Opens a dialog for adding and removing encoding nodes.");
    row("model: consistency", model(ModelEntry::CheckConsistency), "Check Consistency...");

    // Twenty-one of the twenty-six tree entries are listed here. The other five, from DeleteNode
    // to AddArguments, are the window's named actions and have their rows above.
    row("tree: add type", tree(TreeEntry::AddNewType), "Add New Type");
    row("tree: modify type", tree(TreeEntry::ModifyType), "Modify Type");
    row("tree: modify declaration", tree(TreeEntry::ModifyInstanceDeclaration), "Modify Instance Declaration");
    row("tree: add instance", tree(TreeEntry::AddInstance), "Add Instance");
    row("tree: modify instance", tree(TreeEntry::ModifyInstance), "Modify Instance");
    row("tree: children", tree(TreeEntry::AddRemoveChildren), "Add/Remove Children");
    row("tree: add reference type", tree(TreeEntry::AddNewReferenceType), "Add New ReferenceType");
    row("tree: modify reference type", tree(TreeEntry::ModifyReferenceType), "Modify ReferenceType");
    row("tree: add enumeration", tree(TreeEntry::AddNewEnumeratedDataType), "Add New Enumerated DataType");
    row("tree: modify enumeration", tree(TreeEntry::ModifyEnumeratedDataType), "Modify Enumerated DataType");
    row("tree: add structure", tree(TreeEntry::AddNewStructuredDataType), "Add New Structured DataType");
    row("tree: modify structure", tree(TreeEntry::ModifyStructuredDataType), "Modify Structured DataType");
    row("tree: add union", tree(TreeEntry::AddNewUnionDataType), "Add New Union DataType");
    row("tree: modify union", tree(TreeEntry::ModifyUnionDataType), "Modify Union DataType");
    row("tree: add option set", tree(TreeEntry::AddNewOptionSetDataType), "Add New OptionSet DataType");
    row("tree: modify option set", tree(TreeEntry::ModifyOptionSetDataType), "Modify OptionSet DataType");
    row("tree: add history", tree(TreeEntry::AddHistoricalConfiguration), "Add HistoricalConfiguration");
    row("tree: modify history", tree(TreeEntry::ModifyHistoricalConfiguration), "Modify HistoricalConfiguration");
    row("tree: aggregates", tree(TreeEntry::SelectAggregates), "Select Aggregates");
    row("tree: recalculate", tree(TreeEntry::RecalculateNodeIds), "Recalculate NodeIds", "", false,
        "Creates new NodeIds for the children of the selected node depending on the identifier type of the "
        "selected node. E.g. if the selected node has a string NodeId, the children will get string NodeIds, too. "
        "The identifier will be composed of the identifier of the node and the browse name of the child. The "
        "NodeIds will be updated recursively for all children.");
    row("tree: additional references", tree(TreeEntry::AdditionalReferences), "Additional References...");
}

void TestMainWindowMenus::texts()
{
    QFETCH(QAction*, action);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, icon);
    QFETCH(QString, toolTip);
    QFETCH(QString, whatsThis);
    QFETCH(bool, checkable);
    // Has to come first, as a lookup that found nothing arrives here as a null pointer.
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    // An empty string gives an empty key sequence, so a row without a shortcut fails as soon as
    // the action gets one.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(!action->icon().isNull(), icon);
    // Qt never reports an empty tool tip for an action with a text, it falls back to the text. An
    // empty column can therefore only mean "not checked".
    if (!toolTip.isEmpty())
        QCOMPARE(action->toolTip(), toolTip);
    // Here the empty column is a real expectation: a what's-this text added to an action must be
    // entered in its row as well. The second branch accepts surrounding markup and prints the
    // actual text on failure.
    if (whatsThis.isEmpty())
        QVERIFY(action->whatsThis().isEmpty());
    else
        QVERIFY2(action->whatsThis().contains(whatsThis), qPrintable(action->whatsThis()));
    QCOMPARE(action->isCheckable(), checkable);
}

void TestMainWindowMenus::startState()
{
    const MainWindowForm* f = m_window->form();
    // The size set when the window was built. Once shown, a window manager could change it.
    QCOMPARE(m_window->size(), QSize(1169, 874));
    QVERIFY(!f->menuProject->isEnabled());
    QVERIFY(!f->actBack->isEnabled());
    QVERIFY(!f->actForward->isEnabled());
    QVERIFY(!named("actSelectNamespaces")->isEnabled());
    QVERIFY(!MenuEntryId::find(modelEntryMenu(), ModelEntry::DontGenerateNamespace)->isVisible());
    // Project and save actions wait for a project.
    for (QAction* action : {f->actViewModel, f->actViewTypes, f->actEditExtensions, f->actSaveAll,
                            f->actSaveAllModels, f->actSaveProject, f->actSaveProjectAs})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    // The same expectation for actions reached by object name. The name is also the failure
    // message, so the loop tells which one was enabled.
    for (const char* name : {"actUpdateInstances", "actRemoveUnreferencedNodes", "actFindUnreferencedNodes",
                             "actRemoveHasTypeDefinitionMethod"})
        QVERIFY2(!named(name)->isEnabled(), name);
    // What needs no project works at once.
    for (QAction* action : {f->actQuit, f->actLoadProject, f->actWhatsThis})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    // Nor does the about box.
    QVERIFY(f->actHelpAbout->isEnabled());
    // The tree menu's entries that follow the project, by their ids.
    const QList<TreeEntry> projectEntries{TreeEntry::AddNewType, TreeEntry::ModifyType, TreeEntry::AddInstance,
                                          TreeEntry::AddRemoveChildren};
    // Checked before, during and after the switch below. Without this first pass, entries that are
    // simply enabled at all times would go unnoticed until the end.
    for (TreeEntry id : projectEntries)
        QVERIFY(!MenuEntryId::find(informationModelMenu(), id)->isEnabled());
    // Calls the switch directly through the probe, so the effect on the actions is tested without
    // loading a project.
    probe().setProjectActionsEnabled(true);
    for (TreeEntry id : projectEntries)
        QVERIFY(MenuEntryId::find(informationModelMenu(), id)->isEnabled());
    QVERIFY(MenuEntryId::find(informationModelMenu(), TreeEntry::AddNewReferenceType)->isEnabled());
    QVERIFY(f->actViewModel->isEnabled());
    QVERIFY(f->actViewTypes->isEnabled());
    QVERIFY(f->actCompile->isEnabled());
    QVERIFY(f->actAddNode->isEnabled());
    // Both views must share one exclusive group, so that checking one unchecks the other. The
    // second line dereferences the group and so also relies on there being one.
    QCOMPARE(f->actViewTypes->actionGroup(), f->actViewModel->actionGroup());
    QVERIFY(f->actViewModel->actionGroup()->isExclusive());
    // Tests the way back and at the same time returns the shared window to its state without a
    // project for the slot that follows.
    probe().setProjectActionsEnabled(false);
    QVERIFY(!f->actViewModel->isEnabled());
    for (TreeEntry id : projectEntries)
        QVERIFY(!MenuEntryId::find(informationModelMenu(), id)->isEnabled());
    // Switching the actions on and off must not have made the window believe that a project is
    // open.
    QVERIFY(!probe().isProjectOpen());
}

void TestMainWindowMenus::whatsThisToggles()
{
    QAction* action = m_window->form()->actWhatsThis;
    // The mode belongs to the whole application, not to the window. If it were already on, the
    // first trigger would leave it and the checks below would be reversed.
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    action->trigger();
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // The same action has to end the mode again; one that merely entered it would pass the check
    // above and fail the next.
    action->trigger();
    QVERIFY(!QWhatsThis::inWhatsThisMode());

    // The same with the key, while the mode is on.
    m_window->show();
    // Shortcuts of a window take effect only while it is active, which is why the part with the
    // key needs a shown window and the part with trigger() does not.
    m_window->activateWindow();
    // Activation is carried out by the window system and arrives later as an event. The call waits
    // for it and returns false on timeout, so the test ends here instead of sending keys to an
    // inactive window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Ctrl+H is the shortcut that texts() expects for this action; the two have to be changed
    // together.
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // This press arrives while the mode is on, so it shows that the shortcut still reaches the
    // action then. It also leaves the mode off before the window is destroyed.
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!QWhatsThis::inWhatsThisMode());
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// meta-object code has to be included below; otherwise the slots could not be found and the
// program would not link.
QUORVELLE_TEST_MAIN(TestMainWindowMenus)
#include "tst_mainwindowmenus.moc"
