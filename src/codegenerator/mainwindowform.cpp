/*
 * Builds the fixed parts of the main window and gives them their texts. setupUi creates the
 * actions first, then the central widget, bars and docks, and only then fills the menus and
 * toolbars, which need the finished actions. It ends with retranslateUi, which sets the texts and
 * shortcuts on the members created before. No signal is connected here, so the actions do nothing
 * until other code connects them; actions() hands them out as a list.
 */
#include "codegenerator/mainwindowform.h"

#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Looks texts up in the translation context "MainWindow"; a text without a translation comes back
// unchanged. The context and the English text together form the key, so a change to either loses
// the existing translation.
QString tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The icon is a file name in the ":/icons/" resource folder, and null leaves the action without
// one. The window is the parent and deletes the action. The text is still empty here and comes
// from retranslateUi.
QAction* makeAction(QMainWindow* window, const char* name, const char* icon = nullptr)
{
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    if (icon)
        action->setIcon(QIcon(QStringLiteral(":/icons/") + QString::fromLatin1(icon)));
    return action;
}

QDockWidget* makeDock(QMainWindow* window, const char* name, Qt::DockWidgetArea area, bool fixed)
{
    auto* dock = new QDockWidget(window);
    // QMainWindow recognises docks and toolbars by object name when it saves and restores its
    // layout, so a renamed dock would not find its stored place again.
    dock->setObjectName(QString::fromLatin1(name));
    // With fixed set, the dock can be closed and moved to another edge but not floated as a window
    // of its own. Without it Qt's default stays, which allows floating too.
    if (fixed)
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    window->addDockWidget(area, dock);
    return dock;
}

// Passing the parent to the constructor installs the layout on it, so the parent must not have a
// layout yet. No spacing and no margins let the content reach the edges.
QVBoxLayout* tightColumn(QWidget* parent, const char* name)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Both texts are escaped, so a translation may contain characters that have a meaning in HTML.
// Each paragraph is filled by its own arg call; a "%1" inside the first text is therefore not
// replaced by the second.
QString richWhatsThis(const QString& first, const QString& second = QString())
{
    QString html = QStringLiteral("<html><body><p>%1</p>").arg(first.toHtmlEscaped());
    // Null, the default, means no second paragraph. A string that is empty but not null would
    // still add one.
    if (!second.isNull())
        html += QStringLiteral("<p></p><p>%1</p>").arg(second.toHtmlEscaped());
    return html + QStringLiteral("</body></html>");
}

} // namespace

// To be called once per window: a second call would create all actions, bars and docks again and
// point the members at the new ones. The window owns the parts through Qt's parent relation, so
// the form does not delete them.
void MainWindowForm::setupUi(QMainWindow* window)
{
    // A name that the window already has is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1169, 874);
    window->setWindowIcon(QIcon(QStringLiteral(":/icons/brennholt.ico")));

    actQuit = makeAction(window, "actQuit", "fileexit.png");
    actCompile = makeAction(window, "actCompile", "gear.png");
    actFind = makeAction(window, "actFind", "find.png");
    actAddNode = makeAction(window, "actAddNode");
    actAddReference = makeAction(window, "actAddReference");
    actChangeNode = makeAction(window, "actChangeNode");
    actLoadProject = makeAction(window, "actLoadProject", "fileopen.png");
    actSaveProject = makeAction(window, "actSaveProject", "filesave.png");
    actSaveProjectAs = makeAction(window, "actSaveProjectAs", "filesaveas.png");
    actNewProject = makeAction(window, "actNewProject", "filenew.png");
    actSaveAllModels = makeAction(window, "actSaveAllModels");
    actHelpContents = makeAction(window, "actHelpContents");
    actHelpAbout = makeAction(window, "actHelpAbout");
    actBack = makeAction(window, "actBack", "back.png");
    // Back and Forward start disabled, and nothing in this form enables them; that is left to the
    // code that uses the form.
    actBack->setEnabled(false);
    actForward = makeAction(window, "actForward", "forward.png");
    actForward->setEnabled(false);
    actDeleteNode = makeAction(window, "actDeleteNode");
    actAddNewModel = makeAction(window, "actAddNewModel");
    actAddExistingModel = makeAction(window, "actAddExistingModel");
    actSaveAll = makeAction(window, "actSaveAll", "filesave.png");
    actViewModel = makeAction(window, "actViewModel", "model_big.png");
    // The two view actions are checkable but not put in a QActionGroup here, so checking one does
    // not by itself uncheck the other.
    actViewModel->setCheckable(true);
    actViewTypes = makeAction(window, "actViewTypes", "type.png");
    actViewTypes->setCheckable(true);
    actChange_TemplateSet = makeAction(window, "actChange_TemplateSet", "templateset.png");
    actWhatsThis = makeAction(window, "actWhatsThis", "helpwhatsthis.png");
    actOpenHandbook = makeAction(window, "actOpenHandbook", "helpcontents.png");
    actCancel = makeAction(window, "actCancel", "standardbutton-cancel-128.png");
    actEditExtensions = makeAction(window, "actEditExtensions", "textjustify.png");
    actEditExtensions->setCheckable(true);

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    // The layout stays empty in this form; whoever shows a view in the centre adds it here.
    vboxLayout = tightColumn(centralwidget, "vboxLayout");
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    // The menu bar as parent only settles ownership. A menu appears in the bar once its menuAction
    // is added further down.
    menu_File = new QMenu(menubar);
    menu_File->setObjectName(QStringLiteral("menu_File"));
    menu_Edit = new QMenu(menubar);
    menu_Edit->setObjectName(QStringLiteral("menu_Edit"));
    menuProject = new QMenu(menubar);
    menuProject->setObjectName(QStringLiteral("menuProject"));
    menu_View = new QMenu(menubar);
    menu_View->setObjectName(QStringLiteral("menu_View"));
    menuHelp = new QMenu(menubar);
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    window->setMenuBar(menubar);

    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);

    // The three toolbars go to the top area in this order, and each has its object name before it
    // is added.
    ProjectToolbar = new QToolBar(window);
    ProjectToolbar->setObjectName(QStringLiteral("ProjectToolbar"));
    window->addToolBar(Qt::TopToolBarArea, ProjectToolbar);
    ApplicationToolbar = new QToolBar(window);
    ApplicationToolbar->setObjectName(QStringLiteral("ApplicationToolbar"));
    window->addToolBar(Qt::TopToolBarArea, ApplicationToolbar);
    ViewToolbar = new QToolBar(window);
    ViewToolbar->setObjectName(QStringLiteral("ViewToolbar"));
    window->addToolBar(Qt::TopToolBarArea, ViewToolbar);

    // The project dock is added to the left area before the model dock, which places it above that
    // one in the initial layout.
    dwProject = makeDock(window, "dwProject", Qt::LeftDockWidgetArea, true);
    // Created without a parent: setWidget below makes the dock its owner. The layout has to be
    // installed before that call, or Qt may not show the contents.
    dockWidgetContents = new QWidget;
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    vboxLayout1 = tightColumn(dockWidgetContents, "vboxLayout1");
    tvProject = new TreeViewProject(dockWidgetContents);
    tvProject->setObjectName(QStringLiteral("tvProject"));
    vboxLayout1->addWidget(tvProject);
    dwProject->setWidget(dockWidgetContents);

    dwInformationModel = makeDock(window, "dwInformationModel", Qt::LeftDockWidgetArea, true);
    dockWidgetContents_2 = new QWidget;
    dockWidgetContents_2->setObjectName(QStringLiteral("dockWidgetContents_2"));
    vboxLayout2 = tightColumn(dockWidgetContents_2, "vboxLayout2");
    tvInformationModel = new TreeView(dockWidgetContents_2);
    tvInformationModel->setObjectName(QStringLiteral("tvInformationModel"));
    vboxLayout2->addWidget(tvInformationModel);
    dwInformationModel->setWidget(dockWidgetContents_2);

    // The one dock made with fixed off, so it can also be pulled out as a separate window.
    dwErrorWindow = makeDock(window, "dwErrorWindow", Qt::BottomDockWidgetArea, false);
    dockWidgetContents_3 = new QWidget;
    dockWidgetContents_3->setObjectName(QStringLiteral("dockWidgetContents_3"));
    // No widget is added to this layout here, so the dock is empty until other code fills it.
    horizontalLayout = new QHBoxLayout(dockWidgetContents_3);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    dwErrorWindow->setWidget(dockWidgetContents_3);

    // The order of these calls is the order of the menus in the bar.
    menubar->addAction(menu_File->menuAction());
    menubar->addAction(menu_Edit->menuAction());
    menubar->addAction(menuProject->menuAction());
    menubar->addAction(menu_View->menuAction());
    menubar->addAction(menuHelp->menuAction());

    menu_File->addAction(actNewProject);
    menu_File->addAction(actLoadProject);
    menu_File->addSeparator();
    menu_File->addAction(actSaveProjectAs);
    menu_File->addAction(actSaveAll);
    menu_File->addSeparator();
    menu_File->addAction(actQuit);
    // Nothing follows this separator yet. By default Qt hides a separator at the end of a menu, so
    // it shows only when further entries are added.
    menu_File->addSeparator();

    menu_Edit->addAction(actFind);

    menuProject->addAction(actAddExistingModel);
    menuProject->addAction(actAddNewModel);
    menuProject->addSeparator();
    menuProject->addAction(actChange_TemplateSet);

    menu_View->addAction(actViewModel);
    menu_View->addAction(actViewTypes);
    menu_View->addAction(actEditExtensions);
    // Entries added later are set apart from the three view actions; until then this separator is
    // hidden as well.
    menu_View->addSeparator();

    menuHelp->addAction(actWhatsThis);
    menuHelp->addAction(actOpenHandbook);
    menuHelp->addSeparator();
    menuHelp->addAction(actHelpAbout);

    // These are the same action objects as in the menu, so disabling or renaming one takes effect
    // in both places.
    ProjectToolbar->addAction(actNewProject);
    ProjectToolbar->addAction(actLoadProject);
    ProjectToolbar->addAction(actSaveAll);
    ProjectToolbar->addAction(actSaveProjectAs);
    ProjectToolbar->addAction(actQuit);

    // Compile and Cancel are in no menu of this form, so this toolbar is their only place in it.
    ApplicationToolbar->addAction(actCompile);
    ApplicationToolbar->addAction(actCancel);

    ViewToolbar->addAction(actViewModel);
    ViewToolbar->addAction(actViewTypes);
    ViewToolbar->addAction(actEditExtensions);
    ViewToolbar->addSeparator();
    ViewToolbar->addAction(actBack);
    ViewToolbar->addAction(actForward);

    // Has to come last, because retranslateUi uses the actions, menus, toolbars, docks and trees
    // without testing them for null.
    retranslateUi(window);
}

// Sets texts only and creates nothing, so it can be called again after a change of language.
// Before setupUi the members it uses do not exist yet.
void MainWindowForm::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(tr("Brennholt Quorvelle"));

    actQuit->setText(tr("&Quit"));
    // Shortcuts go through tr as well, so a translation can choose other keys. They have to stay
    // distinct: when two enabled actions share a key in the same context, Qt reports it as
    // ambiguous and triggers neither.
    actQuit->setShortcut(QKeySequence(tr("Ctrl+Q")));
    actQuit->setWhatsThis(tr("Exit Quorvelle"));
    actCompile->setText(tr("Compile"));
    actCompile->setShortcut(QKeySequence(tr("F7")));
    actCompile->setWhatsThis(tr("Generate Code"));
    // The letter after "&" selects the entry by keyboard. Within one menu the letters should
    // differ, as N and E do in the two entries for adding models; with a shared letter a key press
    // only moves between the entries.
    actFind->setText(tr("&Find Node..."));
    actFind->setShortcut(QKeySequence(tr("Ctrl+F")));
    // The adjacent literals are joined before tr sees them, so they form one translation key;
    // moving the break between them changes nothing.
    actFind->setWhatsThis(richWhatsThis(
        tr("Opens a dialog to find nodes. Enter the node id (e.g. 1:5001) or the browse name. For browse names "
           "only the name of the node must be entered. The namespace index will be ignored.")));
    actAddNode->setText(tr("Add &Node (Advanced)"));
    actAddNode->setToolTip(tr("Setting all properties is possible"));
    actAddReference->setText(tr("Add &Reference"));
    actChangeNode->setText(tr("&Modify Node (Advanced)"));
    actLoadProject->setText(tr("Open..."));
    actLoadProject->setWhatsThis(tr("Load an existing Quorvelle project"));
    actSaveProject->setText(tr("&Save Project"));
    actSaveProject->setWhatsThis(richWhatsThis(tr("Save the current project and all modified information models.")));
    actSaveProjectAs->setText(tr("Save Project File &As..."));
    actSaveProjectAs->setWhatsThis(tr("Save the current project file with a new name"));
    actNewProject->setText(tr("&New Project..."));
    actNewProject->setWhatsThis(tr("Create a new Quorvelle project"));
    actSaveAllModels->setText(tr("Save All Models"));
    actSaveAllModels->setWhatsThis(tr("Saves all modified models"));
    actHelpContents->setText(tr("Contents"));
    actHelpAbout->setText(tr("About Quorvelle..."));
    actHelpAbout->setWhatsThis(tr("Shows product information"));
    actBack->setText(tr("Back"));
    actBack->setShortcut(QKeySequence(tr("Alt+Left")));
    actBack->setWhatsThis(tr("Navigate one selected node back in the graphics view"));
    actForward->setText(tr("Forward"));
    actForward->setShortcut(QKeySequence(tr("Alt+Right")));
    actForward->setWhatsThis(tr("Navigate one selected node forward in the graphics view"));
    actDeleteNode->setText(tr("Delete Node"));
    actAddNewModel->setText(tr("Add &New Model..."));
    actAddExistingModel->setText(tr("Add &Existing Model..."));
    actSaveAll->setText(tr("Save"));
    actSaveAll->setShortcut(QKeySequence(tr("Ctrl+S")));
    // Without a tool tip of its own an action shows its text, here just "Save"; Back and Forward
    // rely on that.
    actSaveAll->setToolTip(tr("Save Models and Project"));
    actSaveAll->setWhatsThis(tr("Saves the project and all modified models"));
    actViewModel->setText(tr("View &Model"));
    actViewModel->setShortcut(QKeySequence(tr("Ctrl+M")));
    actViewModel->setToolTip(tr("Graphics View"));
    actViewModel->setWhatsThis(tr("Switch to the graphics view"));
    actViewTypes->setText(tr("Edit Model"));
    actViewTypes->setShortcut(QKeySequence(tr("Ctrl+T")));
    actViewTypes->setToolTip(tr("Types View"));
    actViewTypes->setWhatsThis(tr("Switch to the types view"));
    actChange_TemplateSet->setText(tr("Project Settings..."));
    actChange_TemplateSet->setShortcut(QKeySequence(tr("Ctrl+Shift+T")));
    actChange_TemplateSet->setToolTip(tr("Change Project Settings"));
    actChange_TemplateSet->setWhatsThis(tr("Select another template set for generating other code"));
    actWhatsThis->setText(tr("What's this"));
    actWhatsThis->setShortcut(QKeySequence(tr("Ctrl+H")));
    actOpenHandbook->setText(tr("Open Handbook..."));
    actOpenHandbook->setShortcut(QKeySequence(tr("F1")));
    actCancel->setText(tr("Cancel"));
    actCancel->setToolTip(tr("Abort Code Generation"));
    actEditExtensions->setText(tr("Edit Extensions"));
    actEditExtensions->setShortcut(QKeySequence(tr("Ctrl+E")));
    actEditExtensions->setToolTip(tr("View and edit node specific extensions"));

    // Qt also uses these titles for the entries that show or hide toolbars and docks in the
    // window's context menu, so the toolbars need them too.
    ProjectToolbar->setWindowTitle(tr("Project Toolbar"));
    ApplicationToolbar->setWindowTitle(tr("Application Toolbar"));
    ViewToolbar->setWindowTitle(tr("View Toolbar"));
    dwProject->setWindowTitle(tr("Project"));
    dwInformationModel->setWindowTitle(tr("Information Model"));
    dwErrorWindow->setWindowTitle(tr("Output"));
    // Two separate texts give two paragraphs, each translated on its own.
    tvProject->setWhatsThis(richWhatsThis(
        tr("View of the projects containing models and template set. "),
        tr("Select a model to view the information about the model in the atributes window")));
    tvInformationModel->setWhatsThis(richWhatsThis(tr("View of the currently loaded UA information models."),
                                                   tr("Select a node to view its attributes in the attributes window.")));
    // The menus have had no title until now; the five letters after "&" are distinct, so each menu
    // can be opened with Alt and its letter.
    menu_File->setTitle(tr("&File"));
    menu_Edit->setTitle(tr("&Edit"));
    menuProject->setTitle(tr("&Project"));
    menu_View->setTitle(tr("&Window"));
    menuHelp->setTitle(tr("&Help"));
}

// Valid only after setupUi. The list is kept by hand in the order of creation and holds all 26
// actions, including those placed in no menu or toolbar here, such as actAddNode and
// actDeleteNode. A new action must be added here too, or code that goes through this list will
// miss it.
QList<QAction*> MainWindowForm::actions() const
{
    return {actQuit,         actCompile,       actFind,          actAddNode,       actAddReference,
            actChangeNode,   actLoadProject,   actSaveProject,   actSaveProjectAs, actNewProject,
            actSaveAllModels, actHelpContents, actHelpAbout,     actBack,          actForward,
            actDeleteNode,   actAddNewModel,   actAddExistingModel, actSaveAll,    actViewModel,
            actViewTypes,    actChange_TemplateSet, actWhatsThis, actOpenHandbook, actCancel,
            actEditExtensions};
}
