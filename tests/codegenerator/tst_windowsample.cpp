// A real window on a (virtual) display opens the build's sample project: its
// project tree lists the models, and a screen grab of it shows something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/treeviewproject.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "windowfixture.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

class TestWindowSample : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_copy;
    QList<UserQuestion> m_asked;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensTheSample();
};

void TestWindowSample::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    // "($MODELS)" is the models folder beside the program.
    setProgramFolder(m_buildFolder);
    QVERIFY(m_copy.isValid());
    // Opening rewrites the project file: work on a copy.
    const QDir sample(m_buildFolder + QStringLiteral("/examples/sample"));
    const QStringList files = sample.entryList(QDir::Files);
    QVERIFY(files.contains(QStringLiteral("sample.vo2pro")));
    for (const QString& file : files)
        QVERIFY(QFile::copy(sample.filePath(file), m_copy.filePath(file)));
}

void TestWindowSample::cleanupTestCase()
{
    setAskHandler({});
    setProgramFolder(QString());
}

void TestWindowSample::opensTheSample()
{
    MainWindow window;
    const WindowProbe probe(&window);
    // Whatever is asked gets its default answer and is remembered.
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question);
        return UserAnswer{defaultAnswer(question), false};
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(window.loadProject(m_copy.filePath(QStringLiteral("sample.vo2pro"))));
    ProjectModel* project = MainWindow::currentProject();
    QVERIFY(project);
    QCOMPARE(window.form()->tvProject->model(), project);
    QStringList files;
    for (ProjectModelNodeModel* entry : project->models())
        files.append(QFileInfo(entry->fileName()).fileName());
    QCOMPARE(files, (QStringList{"Opc.Ua.NodeSet2.ua", "Opc.Ua.Di.NodeSet2.ua", "Opc.Ua.Machinery.NodeSet2.ua",
                                 "SampleModel.ua"}));
    // The tree shows them, in that order, below the models folder.
    const QModelIndex models = project->modelsIndex();
    QCOMPARE(project->rowCount(models), 4);
    QVERIFY(window.form()->tvProject->isExpanded(models));
    QVERIFY(window.windowTitle().endsWith(QStringLiteral(" - Brennholt Quorvelle")));
    QVERIFY(probe.informationModel());
    QVERIFY(probe.informationModel()->rowCount() > 0);
    QVERIFY(window.form()->menuProject->isEnabled());
    for (const UserQuestion& question : std::as_const(m_asked))
        QVERIFY2(question.kind != QuestionKind::Critical, qPrintable(question.text));

    // Not blank: the grab holds many colours, read back from the file.
    const int colours = WindowFixture::saveScreenGrab(window, m_buildFolder + QStringLiteral("/window-sample.png"));
    QVERIFY2(colours > 20, qPrintable(QString::number(colours)));
}

QUORVELLE_TEST_MAIN(TestWindowSample)
#include "tst_windowsample.moc"
