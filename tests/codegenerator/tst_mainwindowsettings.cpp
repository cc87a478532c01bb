#include "codegenerator/mainwindow.h"

#include "codegenerator/outputedit.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "testmain.h"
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
        if (!QFile::exists(path)) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("PROJECTNAME p\n");
        }
        return path;
    }
    QStringList menuTexts(const MainWindow& window) const
    {
        QStringList texts;
        for (QAction* action : window.recentProjectsMenu()->actions())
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
    QCOMPARE(window.size(), QSize(1169, 874));
    QVERIFY(!window.attributesDock()->isHidden());
    QVERIFY(!window.viewDock()->isHidden());
    QCOMPARE(window.dockWidgetArea(window.attributesDock()), Qt::RightDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(window.viewDock()), Qt::RightDockWidgetArea);
    QCOMPARE(window.attributesDock()->objectName(), QStringLiteral("AttributesWidow"));
    QCOMPARE(window.viewDock()->objectName(), QStringLiteral("View"));
    QCOMPARE(window.dockWidgetArea(window.form()->dwProject), Qt::LeftDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(window.form()->dwInformationModel), Qt::LeftDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(window.form()->dwErrorWindow), Qt::BottomDockWidgetArea);
    QVERIFY(!(window.form()->dwProject->features() & QDockWidget::DockWidgetFloatable));
    for (int mode = MainWindow::TypesView; mode <= MainWindow::ExtensionsView; ++mode) {
        QVERIFY(!window.dockFlags(mode).attributes);
        QVERIFY(!window.dockFlags(mode).view);
    }
    QCOMPARE(window.viewMode(), int(MainWindow::GraphicsView));
    QVERIFY(window.recentProjects().isEmpty());
    QVERIFY(!window.recentProjectsMenu()->menuAction()->isEnabled());
    QVERIFY(window.lastProject().isEmpty());
    QVERIFY(!MainWindow::currentProject());

    // The output pane is where trace lines go while the window lives.
    tracePrintLine(QStringLiteral("Loading failed"), 0);
    tracePrintLine(QStringLiteral("Details"), 2);
    tracePrintInfo(QStringLiteral("Saving "));
    tracePrintInfo(QStringLiteral("done"));
    QCOMPARE(window.outputEdit()->toPlainText(), QStringLiteral("Loading failed\nSaving done"));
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
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->setValue(QStringLiteral("MainWindow/RecentProjects"), paths);
    }
    QStringList expected;
    for (int number : kept)
        expected.append(project(number));

    MainWindow window;
    QCOMPARE(window.recentProjects(), expected);
    QCOMPARE(menuTexts(window), expected);
    QCOMPARE(window.recentProjectsMenu()->menuAction()->isEnabled(), !expected.isEmpty());

    // A project that goes later is dropped at the next rebuild.
    if (!expected.isEmpty()) {
        QVERIFY(QFile::remove(expected.first()));
        window.rebuildRecentProjectsMenu();
        expected.removeFirst();
        QCOMPARE(window.recentProjects(), expected);
        QCOMPARE(menuTexts(window), expected);
        QCOMPARE(window.recentProjectsMenu()->menuAction()->isEnabled(), !expected.isEmpty());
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
    QTest::newRow("a sixth drops the oldest") << QList<int>{1, 2, 3, 4, 5} << 6 << QList<int>{6, 1, 2, 3, 4};
    QTest::newRow("the last of five moves up") << QList<int>{1, 2, 3, 4, 5} << 5 << QList<int>{5, 1, 2, 3, 4};
}

void TestMainWindowSettings::addRecentProject()
{
    QFETCH(QList<int>, before);
    QFETCH(int, added);
    QFETCH(QList<int>, after);
    MainWindow window;
    QCOMPARE(window.recentProjectLimit(), 5);
    for (int i = before.size() - 1; i >= 0; --i)
        window.addRecentProject(project(before.at(i)));
    window.addRecentProject(project(added));
    QStringList expected;
    for (int number : after)
        expected.append(project(number));
    QCOMPARE(window.recentProjects(), expected);
    QCOMPARE(menuTexts(window), expected);
    QVERIFY(window.recentProjectsMenu()->menuAction()->isEnabled());
    // Case matters: another spelling is another path.
    const QString upper = project(added).toUpper();
    window.addRecentProject(upper);
    QVERIFY(!window.recentProjects().contains(upper));
}

void TestMainWindowSettings::dockFlagsPerView()
{
    UserSettingsFile::write("[MainWindow]\n"
                            "DockWidgets\\Type\\AttributesWindow=true\n"
                            "DockWidgets\\Type\\SmallViewWindow=false\n"
                            "DockWidgets\\Model\\AttributesWindow=false\n"
                            "DockWidgets\\Model\\SmallViewWindow=true\n"
                            "DockWidgets\\Extensions\\AttributesWindow=true\n"
                            "DockWidgets\\Extensions\\SmallViewWindow=true\n");
    {
        MainWindow window;
        QVERIFY(window.dockFlags(MainWindow::TypesView).attributes);
        QVERIFY(!window.dockFlags(MainWindow::TypesView).view);
        QVERIFY(!window.dockFlags(MainWindow::GraphicsView).attributes);
        QVERIFY(window.dockFlags(MainWindow::GraphicsView).view);
        QVERIFY(window.dockFlags(MainWindow::ExtensionsView).attributes);
        QVERIFY(window.dockFlags(MainWindow::ExtensionsView).view);
        // Leaving the graphics view stores what the docks show now.
        window.attributesDock()->hide();
        window.viewDock()->show();
        QVERIFY(window.leaveView());
        window.writeSettings();
    }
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
        window.resize(900, 700);
        window.removeDockWidget(window.viewDock());
        window.addDockWidget(Qt::LeftDockWidgetArea, window.viewDock());
        window.viewDock()->show();
        window.setLastProject(last);
        window.setLastModelName(QStringLiteral("/models/Plant.ua"));
        window.addRecentProject(last);
        window.writeSettings();
    }
    MainWindow again;
    QCOMPARE(again.size(), QSize(900, 700));
    QCOMPARE(again.dockWidgetArea(again.viewDock()), Qt::LeftDockWidgetArea);
    QCOMPARE(again.lastProject(), last);
    QCOMPARE(again.lastModelName(), QStringLiteral("/models/Plant.ua"));
    QCOMPARE(again.recentProjects(), QStringList{last});
}

QUORVELLE_TEST_MAIN(TestMainWindowSettings)
#include "tst_mainwindowsettings.moc"
