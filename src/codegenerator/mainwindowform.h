#pragma once

#include <QList>

class QAction;
class QDockWidget;
class QHBoxLayout;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TreeView;
class TreeViewProject;

// The fixed part of the main window: its actions, menu bar, tool bars and the
// three docks with the trees and the output area. The window adds the menus
// and actions made in code on top.
class MainWindowForm
{
public:
    QAction* actQuit = nullptr;
    QAction* actCompile = nullptr;
    QAction* actFind = nullptr;
    QAction* actAddNode = nullptr;
    QAction* actAddReference = nullptr;
    QAction* actChangeNode = nullptr;
    QAction* actLoadProject = nullptr;
    QAction* actSaveProject = nullptr;
    QAction* actSaveProjectAs = nullptr;
    QAction* actNewProject = nullptr;
    QAction* actSaveAllModels = nullptr;
    QAction* actHelpContents = nullptr;
    QAction* actHelpAbout = nullptr;
    QAction* actBack = nullptr;
    QAction* actForward = nullptr;
    QAction* actDeleteNode = nullptr;
    QAction* actAddNewModel = nullptr;
    QAction* actAddExistingModel = nullptr;
    QAction* actSaveAll = nullptr;
    QAction* actViewModel = nullptr;
    QAction* actViewTypes = nullptr;
    QAction* actChange_TemplateSet = nullptr;
    QAction* actWhatsThis = nullptr;
    QAction* actOpenHandbook = nullptr;
    QAction* actCancel = nullptr;
    QAction* actEditExtensions = nullptr;

    QWidget* centralwidget = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QStatusBar* statusbar = nullptr;
    QMenuBar* menubar = nullptr;
    QToolBar* ProjectToolbar = nullptr;
    QToolBar* ApplicationToolbar = nullptr;
    QToolBar* ViewToolbar = nullptr;

    QDockWidget* dwProject = nullptr;
    QWidget* dockWidgetContents = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    TreeViewProject* tvProject = nullptr;

    QDockWidget* dwInformationModel = nullptr;
    QWidget* dockWidgetContents_2 = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    TreeView* tvInformationModel = nullptr;

    QDockWidget* dwErrorWindow = nullptr;
    QWidget* dockWidgetContents_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;

    QMenu* menu_File = nullptr;
    QMenu* menu_Edit = nullptr;
    QMenu* menuProject = nullptr;
    QMenu* menu_View = nullptr;
    QMenu* menuHelp = nullptr;

    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);

    // Every action of the form, in the order of its table.
    QList<QAction*> actions() const;
};
