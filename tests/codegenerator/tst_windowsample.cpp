// A real window on a (virtual) display opens the build's sample project: its
// project tree lists the models, and a screen grab of it shows something. A
// new user's first minutes with it: deleting, saving, compiling, exporting
// and looking at the graphical view; and the program itself opening the
// sample writes nothing on standard error.

#include "codegenerator/mainwindow.h"
#include "codegenerator/modelviewhost.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"
#include "codegenerator/windowprogress.h"

#include "core/model/modifiednamespaces.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "views/graphicsreference.h"
#include "views/modelview.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Clicks the row where a user sees it.
void click(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

} // namespace

class TestWindowSample : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_copy;
    QList<UserQuestion> m_asked;

    // Whatever is asked gets its default answer and is remembered.
    void answerByDefault()
    {
        setAskHandler([this](const UserQuestion& question) {
            m_asked.append(question);
            return UserAnswer{defaultAnswer(question), false};
        });
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensTheSample();
    void triedAsANewUserWould();
    void programStartsQuietly_data();
    void programStartsQuietly();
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
    answerByDefault();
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

void TestWindowSample::triedAsANewUserWould()
{
    QTemporaryDir folder;
    const QString path = WindowFixture::copySample(m_buildFolder, folder, QStringLiteral("user"));
    const QString projectFolder = QFileInfo(path).absolutePath();
    // The sample generates into its "generated" folder, a scratch one here.
    QVERIFY(QDir(projectFolder).mkpath(QStringLiteral("generated")));
    MainWindow window;
    const WindowProbe probe(&window);
    answerByDefault();
    // Room for the graphical view beside the docks, as on a desktop.
    window.resize(1600, 1000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(window.loadProject(path));
    // The keys come back to the window once the load's dialogs are gone.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    ProjectModel* project = MainWindow::currentProject();
    const QModelIndex modelRow = project->index(3, 0, project->modelsIndex());
    const quint16 ns = quint16(namespaceIndex(project->models().last()->namespaceUri()));
    TreeView* nodes = window.form()->tvInformationModel;

    // A leaf of the sample's machine, picked in the tree and deleted from
    // the tree's menu.
    auto deleteLeaf = [&](const QString& name) {
        const QModelIndex leaf = TreeFixture::pathRow(*nodes->model(), QStringLiteral("Objects/Machines/SampleMill/") + name);
        QVERIFY2(leaf.isValid(), qPrintable(name));
        click(nodes, leaf);
        QCOMPARE(probe.currentNode()->displayName().text(), name);
        QAction* entry = MenuEntryId::find(window.form()->tvInformationModel->contextMenu,
                                           TreeView::MenuEntry::DeleteNode);
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
    };
    deleteLeaf(QStringLiteral("OperatingMode"));
    QCOMPARE(modelRow.data().toString(), QStringLiteral("SampleModel.ua*"));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(modelRow.data().toString(), QStringLiteral("SampleModel.ua"));
    QVERIFY(!ModifiedNamespaces::instance()->isModified(ns));
    deleteLeaf(QStringLiteral("SpindleSettings"));
    QCOMPARE(modelRow.data().toString(), QStringLiteral("SampleModel.ua*"));

    // Compile (F7) shows its progress and says at the end how it went.
    {
        // A small model's export is over before the program's wait.
        WindowProgress::setShowAfter(0);
        ProgressWatch watch;
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QTest::keyClick(&window, Qt::Key_F7);
        WindowProgress::setShowAfter(200);
        QVERIFY2(watch.titles.contains(QStringLiteral("Saving model SampleModel.xml")),
                 qPrintable(watch.titles.join(QLatin1Char('|'))));
    }
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Code generation finished."));
    QVERIFY(QFileInfo::exists(projectFolder + QStringLiteral("/generated/SampleModel.xml")));
    QCOMPARE(modelRow.data().toString(), QStringLiteral("SampleModel.ua"));

    // Export XML from the model's menu in the project tree.
    TreeViewProject* projectTree = window.form()->tvProject;
    click(projectTree, modelRow);
    QMenu* menu = projectTree->prepareContextMenu();
    QVERIFY(menu);
    QAction* export_ = MenuEntryId::find(menu, TreeViewProject::ModelMenuEntry::ExportXml);
    QVERIFY(export_ && export_->isVisible());
    export_->trigger();
    const QString xml = projectFolder + QStringLiteral("/SampleModel.xml");
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Exported model to %1").arg(xml));

    // The graphical view of a machine, once it came to rest.
    click(nodes, TreeFixture::pathRow(*nodes->model(), QStringLiteral("Objects/Machines/SampleMill")));
    auto* host = qobject_cast<ModelViewHost*>(probe.modelView());
    QVERIFY(host);
    ModelView* view = host->view();
    QElapsedTimer settling;
    settling.start();
    while ((view->forceTimer() || view->browseTimer()) && settling.elapsed() < 20000)
        QTest::qWait(50);
    QVERIFY(!view->forceTimer() && !view->browseTimer());
    int labels = 0;
    for (QGraphicsItem* item : view->scene()->items()) {
        auto* reference = qgraphicsitem_cast<GraphicsReference*>(item);
        if (!reference || reference->type() != GraphicsReference::Type || reference->label().isEmpty())
            continue;
        ++labels;
        const qreal text = QFontMetricsF(reference->labelFont()).horizontalAdvance(reference->label());
        QVERIFY2(reference->labelRect().width() >= text, qPrintable(reference->label()));
        const QRectF area = reference->labelArea().boundingRect();
        QVERIFY2(reference->boundingRect().contains(area), qPrintable(reference->label()));
        QVERIFY(view->scene()->sceneRect().contains(reference->mapRectToScene(area)));
    }
    QVERIFY(labels > 2);
    const int colours = WindowFixture::saveScreenGrab(*probe.modelView(),
                                                      m_buildFolder + QStringLiteral("/window-new-user.png"));
    QVERIFY2(colours > 5, qPrintable(QString::number(colours)));
    for (const UserQuestion& question : std::as_const(m_asked))
        QVERIFY2(question.kind != QuestionKind::Critical && question.kind != QuestionKind::Warning,
                 qPrintable(question.title + QLatin1Char(' ') + question.text));
    QVERIFY(window.session()->closeProject(false));
    setAskHandler({});
}

void TestWindowSample::programStartsQuietly_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("echoed");
    QTest::newRow("the program's own rules") << QString() << false;
    // Turned on, each trace line comes once, ended by one line break.
    QTest::newRow("trace lines turned on") << QStringLiteral("quorvelle.trace.debug=true") << true;
}

void TestWindowSample::programStartsQuietly()
{
    QFETCH(QString, rules);
    QFETCH(bool, echoed);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString project = WindowFixture::copySample(m_buildFolder, home, QStringLiteral("sample"));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(QStringLiteral(QUORVELLE_PROGRAM), {project});
    QVERIFY(process.waitForStarted());
    // The load records the project for recovery as its last step; the
    // window shows itself right after.
    const QString record = home.filePath(QStringLiteral("cache/brennholt/quorvelle/recovery/restore.ini"));
    auto recorded = [&record]() {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("CurrentProject");
    };
    QElapsedTimer waited;
    waited.start();
    while (!recorded() && waited.elapsed() < 60000 && process.state() == QProcess::Running)
        QTest::qWait(50);
    QTest::qWait(1000);
    QCOMPARE(process.state(), QProcess::Running);
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY(recorded());
    const QByteArray err = process.readAllStandardError();
    if (!echoed) {
        QVERIFY2(err.isEmpty(), err.constData());
        return;
    }
    QVERIFY2(err.contains("Project Loaded.\n"), err.constData());
    QVERIFY2(!err.contains("\n\n"), err.constData());
    QVERIFY2(!err.contains("Model loaded") && !err.contains("No of nodes"), err.constData());
}

QUORVELLE_TEST_MAIN(TestWindowSample)
#include "tst_windowsample.moc"
