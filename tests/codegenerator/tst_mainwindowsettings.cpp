/*
 * Checks which state MainWindow takes from the user settings when it is built and gives back
 * through writeSettings(). Before every test function and data row the settings file is removed,
 * so a test that needs stored values writes them before it builds a window. Windows are then
 * driven and read through a WindowProbe, and a second window or a fresh QSettings object shows
 * what was stored. Settings objects and windows that write are kept in inner blocks, because their
 * end has to come before the next reader is made.
 */
#include "codegenerator/mainwindow.h"

#include "codegenerator/outputedit.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "testmain.h"
#include "windowfixture.h"
#include "usersettingsfile.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestMainWindowSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // Project files that exist, by number.
    QString project(int number) const
    {
        const QString path = m_folder.filePath(QStringLiteral("project%1.vo2pro").arg(number));
        // Written only if absent: repeated calls for one number give the same path and leave the
        // file alone, and a file that an earlier test deleted comes back.
        if (!QFile::exists(path)) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("PROJECTNAME p\n");
        }
        return path;
    }
    QStringList menuTexts(const WindowProbe& probe) const
    {
        QStringList texts;
        for (QAction* action : probe.recentProjectsMenu()->actions())
            texts.append(action->text());
        return texts;
    }

private slots:
    void initTestCase();
    void init();
    void firstStart();
    void recentListFromSettings_data();
    void recentListFromSettings();
    void addRecentProject_data();
    void addRecentProject();
    void dockFlagsPerView();
    void layoutRoundTrip();
};

void TestMainWindowSettings::initTestCase()
{
    // A failure here ends the run before a test can touch the settings: either isolate() has
    // worked or the environment already names the configuration folder.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
}

void TestMainWindowSettings::init()
{
    UserSettingsFile::remove();
}

void TestMainWindowSettings::firstStart()
{
    MainWindow window;
    const WindowProbe probe(&window);
    QCOMPARE(window.size(), QSize(1169, 874));
    // isHidden() tells whether the dock itself was hidden; isVisible() would also be false as long
    // as the window is not shown.
    QVERIFY(!probe.attributesDock()->isHidden());
    QVERIFY(!probe.viewDock()->isHidden());
    QCOMPARE(window.dockWidgetArea(probe.attributesDock()), Qt::RightDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(probe.viewDock()), Qt::RightDockWidgetArea);
    // QMainWindow's saveState() and restoreState() know a dock by its object name, so a renamed
    // dock would not find its place in a state saved before.
    QCOMPARE(probe.attributesDock()->objectName(), QStringLiteral("AttributesWidow"));
    QCOMPARE(probe.viewDock()->objectName(), QStringLiteral("View"));
    QCOMPARE(window.dockWidgetArea(window.form()->dwProject), Qt::LeftDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(window.form()->dwInformationModel), Qt::LeftDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(window.form()->dwErrorWindow), Qt::BottomDockWidgetArea);
    QVERIFY(!(window.form()->dwProject->features() & QDockWidget::DockWidgetFloatable));
    for (int mode = MainWindow::TypesView; mode <= MainWindow::ExtensionsView; ++mode) {
        QVERIFY(!probe.dockFlags(mode).attributes);
        QVERIFY(!probe.dockFlags(mode).view);
    }
    QCOMPARE(window.viewMode(), int(MainWindow::GraphicsView));
    QVERIFY(probe.recentProjects().isEmpty());
    QVERIFY(!probe.recentProjectsMenu()->menuAction()->isEnabled());
    QVERIFY(probe.lastProject().isEmpty());
    QVERIFY(!MainWindow::currentProject());

    // The output pane is where trace lines go while the window lives.
    tracePrintLine(QStringLiteral("Loading failed"), 0);
    // Above the trace level of 1, so this line is left out. The level 0 line is followed by a line
    // break, while tracePrintInfo() adds none, which joins "Saving " and "done" into one line.
    tracePrintLine(QStringLiteral("Details"), 2);
    tracePrintInfo(QStringLiteral("Saving "));
    tracePrintInfo(QStringLiteral("done"));
    QCOMPARE(probe.outputEdit()->toPlainText(), QStringLiteral("Loading failed\nSaving done"));
    QCOMPARE(traceLevel(), 1);
}

void TestMainWindowSettings::recentListFromSettings_data()
{
    QTest::addColumn<QList<int>>("stored"); // project numbers; 0 a path that does not exist
    QTest::addColumn<QList<int>>("kept");
    QTest::newRow("all exist") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
    QTest::newRow("a missing one is dropped") << QList<int>{1, 0, 3} << QList<int>{1, 3};
    QTest::newRow("only missing ones") << QList<int>{0, 0} << QList<int>{};
    QTest::newRow("empty") << QList<int>{} << QList<int>{};
}

void TestMainWindowSettings::recentListFromSettings()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, kept);
    QStringList paths;
    for (int number : stored)
        paths.append(number ? project(number) : m_folder.filePath(QStringLiteral("gone.vo2pro")));
    {
        // The block ends the QSettings object before the window is built; its destructor writes
        // pending values to the file, so that the window finds them.
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->setValue(QStringLiteral("MainWindow/RecentProjects"), paths);
    }
    QStringList expected;
    for (int number : kept)
        expected.append(project(number));

    MainWindow window;

    const WindowProbe probe(&window);
    QCOMPARE(probe.recentProjects(), expected);
    QCOMPARE(menuTexts(probe), expected);
    QCOMPARE(probe.recentProjectsMenu()->menuAction()->isEnabled(), !expected.isEmpty());

    // A project that goes later is dropped at the next rebuild.
    if (!expected.isEmpty()) {
        // With {1, 2, 3} project1 goes and {2, 3} must remain, in the list as in the menu. Rows
        // that kept nothing skip this, as first() needs a non-empty list.
        QVERIFY(QFile::remove(expected.first()));
        probe.rebuildRecentProjectsMenu();
        expected.removeFirst();
        QCOMPARE(probe.recentProjects(), expected);
        QCOMPARE(menuTexts(probe), expected);
        QCOMPARE(probe.recentProjectsMenu()->menuAction()->isEnabled(), !expected.isEmpty());
    }
}

void TestMainWindowSettings::addRecentProject_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("added");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("into an empty list") << QList<int>{} << 1 << QList<int>{1};
    QTest::newRow("already first") << QList<int>{1, 2, 3} << 1 << QList<int>{1, 2, 3};
    QTest::newRow("further down moves to the front") << QList<int>{1, 2, 3} << 3 << QList<int>{3, 1, 2};
    QTest::newRow("new one in front") << QList<int>{1, 2} << 4 << QList<int>{4, 1, 2};
    // Project 6 takes the front and 5, at the far end, falls out, so the list stays at the limit
    // of five.
    QTest::newRow("a sixth drops the oldest") << QList<int>{1, 2, 3, 4, 5} << 6 << QList<int>{6, 1, 2, 3, 4};
    QTest::newRow("the last of five moves up") << QList<int>{1, 2, 3, 4, 5} << 5 << QList<int>{5, 1, 2, 3, 4};
}

void TestMainWindowSettings::addRecentProject()
{
    QFETCH(QList<int>, before);
    QFETCH(int, added);
    QFETCH(QList<int>, after);
    MainWindow window;
    const WindowProbe probe(&window);
    QCOMPARE(probe.recentProjectLimit(), 5);
    // Each project added goes to the front, so the list is filled from its end: for {1, 2, 3} the
    // calls are 3, 2, 1 and the list reads 1, 2, 3.
    for (int i = before.size() - 1; i >= 0; --i)
        probe.addRecentProject(project(before.at(i)));
    probe.addRecentProject(project(added));
    QStringList expected;
    for (int number : after)
        expected.append(project(number));
    QCOMPARE(probe.recentProjects(), expected);
    QCOMPARE(menuTexts(probe), expected);
    QVERIFY(probe.recentProjectsMenu()->menuAction()->isEnabled());
    // Case matters: another spelling is another path.
    const QString upper = project(added).toUpper();
    probe.addRecentProject(upper);
    QVERIFY(!probe.recentProjects().contains(upper));
}

void TestMainWindowSettings::dockFlagsPerView()
{
    // Written as raw INI text, where a backslash separates subgroups: the first entry is
    // MainWindow/DockWidgets/Type/AttributesWindow to QSettings. Type belongs to TypesView, Model
    // to GraphicsView and Extensions to ExtensionsView, and the three pairs differ, so that a
    // mix-up of views or docks shows.
    UserSettingsFile::write("[MainWindow]\n"
                            "DockWidgets\\Type\\AttributesWindow=true\n"
                            "DockWidgets\\Type\\SmallViewWindow=false\n"
                            "DockWidgets\\Model\\AttributesWindow=false\n"
                            "DockWidgets\\Model\\SmallViewWindow=true\n"
                            "DockWidgets\\Extensions\\AttributesWindow=true\n"
                            "DockWidgets\\Extensions\\SmallViewWindow=true\n");
    {
        MainWindow window;
        const WindowProbe probe(&window);
        QVERIFY(probe.dockFlags(MainWindow::TypesView).attributes);
        QVERIFY(!probe.dockFlags(MainWindow::TypesView).view);
        QVERIFY(!probe.dockFlags(MainWindow::GraphicsView).attributes);
        QVERIFY(probe.dockFlags(MainWindow::GraphicsView).view);
        QVERIFY(probe.dockFlags(MainWindow::ExtensionsView).attributes);
        QVERIFY(probe.dockFlags(MainWindow::ExtensionsView).view);
        // Leaving the graphics view stores what the docks show now.
        probe.attributesDock()->hide();
        probe.viewDock()->show();
        // Comes before writeSettings(), so that the state of the docks is in the flags of the view
        // being left when these are written.
        QVERIFY(probe.leaveView());
        probe.writeSettings();
    }
    // Opened after the window's block has ended, so these values are what the window left behind,
    // not its state in memory.
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("MainWindow/DockWidgets"));
    QCOMPARE(settings->value(QStringLiteral("Extensions/AttributesWindow")).toBool(), true);
    QCOMPARE(settings->value(QStringLiteral("Extensions/SmallViewWindow")).toBool(), true);
    QCOMPARE(settings->value(QStringLiteral("Type/AttributesWindow")).toBool(), true);
    QCOMPARE(settings->value(QStringLiteral("Type/SmallViewWindow")).toBool(), false);
    QCOMPARE(settings->value(QStringLiteral("Model/AttributesWindow")).toBool(), false);
    QCOMPARE(settings->value(QStringLiteral("Model/SmallViewWindow")).toBool(), true);
}

void TestMainWindowSettings::layoutRoundTrip()
{
    const QString last = project(7);
    {
        MainWindow window;
        const WindowProbe probe(&window);
        window.resize(900, 700);
        window.removeDockWidget(probe.viewDock());
        window.addDockWidget(Qt::LeftDockWidgetArea, probe.viewDock());
        // removeDockWidget() also hides the dock, and adding it again does not show it.
        probe.viewDock()->show();
        probe.setLastProject(last);
        probe.setLastModelName(QStringLiteral("/models/Plant.ua"));
        probe.addRecentProject(last);
        // Has to come after all the changes above, as the next window learns of them only through
        // the settings.
        probe.writeSettings();
    }
    MainWindow again;
    const WindowProbe againProbe(&again);
    QCOMPARE(again.size(), QSize(900, 700));
    QCOMPARE(again.dockWidgetArea(againProbe.viewDock()), Qt::LeftDockWidgetArea);
    QCOMPARE(againProbe.lastProject(), last);
    QCOMPARE(againProbe.lastModelName(), QStringLiteral("/models/Plant.ua"));
    QCOMPARE(againProbe.recentProjects(), QStringList{last});
}

QUORVELLE_TEST_MAIN(TestMainWindowSettings)
#include "tst_mainwindowsettings.moc"
