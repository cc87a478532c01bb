#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"

#include "testmain.h"
#include "usersettingsfile.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QWhatsThis>

#include <memory>

namespace {

// A menu's or tool bar's entries as shown: separators as "-", submenus by
// their title.
QStringList entries(const QList<QAction*>& actions)
{
    QStringList result;
    for (QAction* action : actions) {
        if (action->isSeparator())
            result.append(QStringLiteral("-"));
        else if (action->menu())
            result.append(action->menu()->title());
        else
            result.append(action->text());
    }
    return result;
}

} // namespace

class TestMainWindowMenus : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> m_window;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuBar();
    void menus_data();
    void menus();
    void toolBars_data();
    void toolBars();
    void projectTreeMenus();
    void treeMenu();
    void formActions_data();
    void formActions();
    void startState();
    void whatsThisToggles();
};

void TestMainWindowMenus::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_window = std::make_unique<MainWindow>();
}

void TestMainWindowMenus::cleanupTestCase()
{
    m_window.reset();
}

void TestMainWindowMenus::menuBar()
{
    QCOMPARE(entries(m_window->menuBar()->actions()),
             (QStringList{"&File", "&Edit", "&Project", "&Window", "Settings", "&Help"}));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Brennholt Quorvelle"));
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
    QVERIFY(!m_window->windowIcon().isNull());
}

void TestMainWindowMenus::menus_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("File") << "&File"
                          << QStringList{"&New Project...",
                                         "Open...",
                                         "-",
                                         "Save Project File &As...",
                                         "Save",
                                         "-",
                                         "Recent Projects",
                                         "&Quit",
                                         "-"};
    QTest::newRow("Edit") << "&Edit"
                          << QStringList{"&Find Node...", "Apply Type Changes to Instances", "Remove unreferenced nodes",
                                         "Find unreferenced nodes",
                                         "Remove HasTypeDefinition References from Method to Method"};
    QTest::newRow("Project") << "&Project"
                             << QStringList{"Add Standard Model...",
                                            "Add &Existing Model...",
                                            "Add &New Model...",
                                            "-",
                                            "Project Settings...",
                                            "Set Output Path...",
                                            "&Open Output Folder...",
                                            "-",
                                            "&Overwrite generated files manually..."};
    QTest::newRow("Window") << "&Window"
                            << QStringList{"View &Model",   "Edit Model",      "Edit Extensions",     "-",
                                           "Information Model", "Project",     "Output",              "Attributes",
                                           "View",          "-",               "Project Toolbar",     "View Toolbar",
                                           "Application Toolbar"};
    QTest::newRow("Settings") << "Settings"
                              << QStringList{"Edit Settings...", "Select Namespaces for TreeView...",
                                             "Select NodeIds for new nodes..."};
    QTest::newRow("Help") << "&Help"
                          << QStringList{"What's this", "Open Handbook...", "-", "Check for Updates...", "-",
                                         "About Quorvelle..."};
}

void TestMainWindowMenus::menus()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    QMenu* menu = nullptr;
    for (QAction* action : m_window->menuBar()->actions()) {
        if (action->menu() && action->menu()->title() == title)
            menu = action->menu();
    }
    QVERIFY(menu);
    QCOMPARE(entries(menu->actions()), expected);
    // Every entry is there, none hidden.
    for (QAction* action : menu->actions())
        QVERIFY2(action->isVisible(), qPrintable(action->text()));
}

void TestMainWindowMenus::toolBars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("project") << "ProjectToolbar" << "Project Toolbar"
                             << QStringList{"&New Project...", "Open...", "Save", "Save Project File &As...", "&Quit"};
    QTest::newRow("application") << "ApplicationToolbar" << "Application Toolbar" << QStringList{"Compile", "Cancel"};
    QTest::newRow("view") << "ViewToolbar" << "View Toolbar"
                          << QStringList{"View &Model", "Edit Model", "Edit Extensions", "-", "Back", "Forward"};
}

void TestMainWindowMenus::toolBars()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    auto* bar = m_window->findChild<QToolBar*>(name);
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), title);
    QCOMPARE(m_window->toolBarArea(bar), Qt::TopToolBarArea);
    QCOMPARE(entries(bar->actions()), expected);
}

void TestMainWindowMenus::projectTreeMenus()
{
    TreeViewProject* tree = m_window->form()->tvProject;
    QCOMPARE(tree->modelsMenu(), m_window->modelsMenu());
    QCOMPARE(tree->modelMenu(), m_window->modelMenu());
    QCOMPARE(entries(m_window->modelsMenu()->actions()),
             (QStringList{"Add Standard Model...", "Add &Existing Model...", "Add &New Model...", "Export Models...",
                          "Edit names for NodeAccessInfo..."}));
    QCOMPARE(m_window->modelsMenu()->actions().at(1), m_window->form()->actAddExistingModel);
    QCOMPARE(m_window->modelsMenu()->actions().at(2), m_window->form()->actAddNewModel);

    const QStringList modelMenu{"Generate Namespace",        "Don't Generate Namespace",    "&Model Settings...",
                                "Remove Model...",           "Update From File...",         "Compress Numeric NodeIds...",
                                "Set Model Color...",        "Publish Model...",            "Export XML",
                                "Export NodeIds",            "Export HTML...",              "Lock Model",
                                "Unlock Model",              "Set model extensions...",     "Update Encoding Nodes...",
                                "Check Consistency..."};
    const QList<QAction*> actions = m_window->modelMenu()->actions();
    QCOMPARE(entries(actions), modelMenu);
    QCOMPARE(actions.at(TreeViewProject::GenerateNamespace), m_window->generateAction());
    QCOMPARE(actions.at(TreeViewProject::DontGenerateNamespace), m_window->dontGenerateAction());
    QCOMPARE(actions.at(TreeViewProject::ModelSettings), m_window->modelSettingsAction());
    // Created hidden; every other entry starts visible.
    for (int i = 0; i < actions.size(); ++i)
        QCOMPARE(actions.at(i)->isVisible(), i != TreeViewProject::DontGenerateNamespace);
    QVERIFY(!actions.at(TreeViewProject::GenerateNamespace)->icon().isNull());
    QVERIFY(!actions.at(TreeViewProject::LockModel)->icon().isNull());
    QVERIFY(!actions.at(TreeViewProject::UnlockModel)->icon().isNull());
    QCOMPARE(actions.at(TreeViewProject::UnlockModel)->whatsThis(), actions.at(TreeViewProject::LockModel)->whatsThis());
    // "Remove" exists, placed nowhere.
    QCOMPARE(m_window->removeAction()->text(), QStringLiteral("Remove"));
    QVERIFY(m_window->removeAction()->associatedObjects().isEmpty());
}

void TestMainWindowMenus::treeMenu()
{
    TreeView* tree = m_window->form()->tvInformationModel;
    QCOMPARE(tree->contextMenu, m_window->treeMenu());
    QCOMPARE(tree->mainWindow(), m_window.get());
    const QStringList expected{"Add New Type",
                               "Modify Type",
                               "Modify Instance Declaration",
                               "Add Instance",
                               "Modify Instance",
                               "Add/Remove Children",
                               "Add New ReferenceType",
                               "Modify ReferenceType",
                               "Add New Enumerated DataType",
                               "Modify Enumerated DataType",
                               "Add New Structured DataType",
                               "Modify Structured DataType",
                               "Add New Union DataType",
                               "Modify Union DataType",
                               "Add New OptionSet DataType",
                               "Modify OptionSet DataType",
                               "Add HistoricalConfiguration",
                               "Modify HistoricalConfiguration",
                               "Select Aggregates",
                               "Delete Node",
                               "Recalculate NodeIds",
                               "Additional References..."};
    const QList<QAction*> actions = m_window->treeMenu()->actions();
    QCOMPARE(entries(actions), expected);
    QCOMPARE(actions.size(), int(TreeView::MenuEntryCount));
    QCOMPARE(actions.at(TreeView::DeleteNode), m_window->form()->actDeleteNode);
    QVERIFY(actions.at(TreeView::RecalculateNodeIds)->toolTip().startsWith(
        QStringLiteral("Creates new NodeIds for the children of the selected node")));
    for (QAction* action : actions)
        QCOMPARE(action->parent(), m_window.get());
}

void TestMainWindowMenus::formActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("whatsThis");
    QTest::addColumn<bool>("checkable");

    // An empty tool tip is Qt's default: the text without mnemonics.
    QTest::newRow("quit") << "actQuit" << "&Quit" << "Ctrl+Q" << true << "" << "Exit Quorvelle" << false;
    QTest::newRow("compile") << "actCompile" << "Compile" << "F7" << true << "" << "Generate Code" << false;
    QTest::newRow("find") << "actFind" << "&Find Node..." << "Ctrl+F" << true << ""
                          << "Opens a dialog to find nodes. Enter the node id (e.g. 1:5001) or the browse name."
                          << false;
    QTest::newRow("add node") << "actAddNode" << "Add &Node (Advanced)" << "" << false
                              << "Setting all properties is possible" << "" << false;
    QTest::newRow("add reference") << "actAddReference" << "Add &Reference" << "" << false << "" << "" << false;
    QTest::newRow("change node") << "actChangeNode" << "&Modify Node (Advanced)" << "" << false << "" << "" << false;
    QTest::newRow("open") << "actLoadProject" << "Open..." << "" << true << "" << "Load an existing Quorvelle project"
                          << false;
    QTest::newRow("save project") << "actSaveProject" << "&Save Project" << "" << true << ""
                                  << "Save the current project and all modified information models." << false;
    QTest::newRow("save as") << "actSaveProjectAs" << "Save Project File &As..." << "" << true << ""
                             << "Save the current project file with a new name" << false;
    QTest::newRow("new project") << "actNewProject" << "&New Project..." << "" << true << ""
                                 << "Create a new Quorvelle project" << false;
    QTest::newRow("save all models") << "actSaveAllModels" << "Save All Models" << "" << false << ""
                                     << "Saves all modified models" << false;
    QTest::newRow("contents") << "actHelpContents" << "Contents" << "" << false << "" << "" << false;
    QTest::newRow("about") << "actHelpAbout" << "About Quorvelle..." << "" << false << ""
                           << "Shows product information" << false;
    QTest::newRow("back") << "actBack" << "Back" << "Alt+Left" << true << ""
                          << "Navigate one selected node back in the graphics view" << false;
    QTest::newRow("forward") << "actForward" << "Forward" << "Alt+Right" << true << ""
                             << "Navigate one selected node forward in the graphics view" << false;
    QTest::newRow("delete") << "actDeleteNode" << "Delete Node" << "" << false << "" << "" << false;
    QTest::newRow("new model") << "actAddNewModel" << "Add &New Model..." << "" << false << "" << "" << false;
    QTest::newRow("existing model") << "actAddExistingModel" << "Add &Existing Model..." << "" << false << "" << ""
                                    << false;
    QTest::newRow("save") << "actSaveAll" << "Save" << "Ctrl+S" << true << "Save Models and Project"
                          << "Saves the project and all modified models" << false;
    QTest::newRow("view model") << "actViewModel" << "View &Model" << "Ctrl+M" << true << "Graphics View"
                                << "Switch to the graphics view" << true;
    QTest::newRow("edit model") << "actViewTypes" << "Edit Model" << "Ctrl+T" << true << "Types View"
                                << "Switch to the types view" << true;
    QTest::newRow("project settings") << "actChange_TemplateSet" << "Project Settings..." << "Ctrl+Shift+T" << true
                                      << "Change Project Settings"
                                      << "Select another template set for generating other code" << false;
    QTest::newRow("whats this") << "actWhatsThis" << "What's this" << "Ctrl+H" << true << "" << "" << false;
    QTest::newRow("handbook") << "actOpenHandbook" << "Open Handbook..." << "F1" << true << "" << "" << false;
    QTest::newRow("cancel") << "actCancel" << "Cancel" << "" << true << "Abort Code Generation" << "" << false;
    QTest::newRow("extensions") << "actEditExtensions" << "Edit Extensions" << "Ctrl+E" << true
                                << "View and edit node specific extensions" << "" << true;
}

void TestMainWindowMenus::formActions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, icon);
    QFETCH(QString, toolTip);
    QFETCH(QString, whatsThis);
    QFETCH(bool, checkable);
    auto* action = m_window->findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(!action->icon().isNull(), icon);
    if (!toolTip.isEmpty())
        QCOMPARE(action->toolTip(), toolTip);
    if (whatsThis.isEmpty())
        QVERIFY(action->whatsThis().isEmpty());
    else
        QVERIFY2(action->whatsThis().contains(whatsThis), qPrintable(action->whatsThis()));
    QCOMPARE(action->isCheckable(), checkable);
    QVERIFY(m_window->form()->actions().contains(action));
}

void TestMainWindowMenus::startState()
{
    const MainWindowForm* f = m_window->form();
    QCOMPARE(m_window->size(), QSize(1169, 874));
    QVERIFY(!f->menuProject->isEnabled());
    QVERIFY(!f->actBack->isEnabled());
    QVERIFY(!f->actForward->isEnabled());
    QVERIFY(!m_window->selectNamespacesAction()->isEnabled());
    QVERIFY(!m_window->dontGenerateAction()->isVisible());
    // Project and save actions wait for a project.
    for (QAction* action : {f->actViewModel, f->actViewTypes, f->actEditExtensions, f->actSaveAll,
                            f->actSaveAllModels, f->actSaveProject, f->actSaveProjectAs})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    for (QAction* action : m_window->editActions())
        QVERIFY(!action->isEnabled());
    // What needs no project works at once.
    for (QAction* action : {f->actQuit, f->actLoadProject, f->actWhatsThis})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    // Commands that are not built are in place but off, and stay off when a
    // project enables its actions.
    QVERIFY(m_window->isPending(f->actHelpAbout));
    m_window->setProjectActionsEnabled(true);
    QVERIFY(f->actViewModel->isEnabled());
    QVERIFY(f->actViewTypes->isEnabled());
    QVERIFY(f->actCompile->isEnabled());
    QVERIFY(f->actAddNode->isEnabled());
    QCOMPARE(f->actViewTypes->actionGroup(), f->actViewModel->actionGroup());
    QVERIFY(f->actViewModel->actionGroup()->isExclusive());
    m_window->setProjectActionsEnabled(false);
    QVERIFY(!f->actViewModel->isEnabled());
    QVERIFY(!m_window->isProjectOpen());
}

void TestMainWindowMenus::whatsThisToggles()
{
    QAction* action = m_window->form()->actWhatsThis;
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    action->trigger();
    QVERIFY(QWhatsThis::inWhatsThisMode());
    action->trigger();
    QVERIFY(!QWhatsThis::inWhatsThisMode());

    // The same with the key, while the mode is on.
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!QWhatsThis::inWhatsThisMode());
}

QUORVELLE_TEST_MAIN(TestMainWindowMenus)
#include "tst_mainwindowmenus.moc"
