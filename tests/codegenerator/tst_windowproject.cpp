// The window around a project's life: what it shows after the build's sample
// was opened, the recent list and title, a save question cancelled while
// another project is opened, a recent project that is gone, and closing.

#include "codegenerator/mainwindow.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"

#include "core/model/modifiednamespaces.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/attributesmodel.h"
#include "views/treeviewattributes.h"
#include "testmain.h"
#include "windowfixture.h"
#include "usersettingsfile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestWindowProject : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    QList<UserQuestion> m_asked;
    int m_answer = AskButton::NoButton;

    // A fresh copy of the build's sample; its project file.
    QString copySample(const QString& name)
    {
        const QDir sample(QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath()
                          + QStringLiteral("/examples/sample"));
        const QString target = m_folder.filePath(name);
        QDir().mkpath(target);
        for (const QString& file : sample.entryList(QDir::Files))
            QFile::copy(sample.filePath(file), target + QLatin1Char('/') + file);
        return target + QStringLiteral("/sample.vo2pro");
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void openedProjectIsShown();
    void cancelledSaveKeepsTheOpenProject();
    void recentProjectThatIsGone();
    void unreadableProjectShowsNothing();
    void projectRowsFillTheAttributes();
};

void TestWindowProject::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath());
}

void TestWindowProject::init()
{
    m_window = std::make_unique<MainWindow>();
    m_asked.clear();
    m_answer = AskButton::NoButton;
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question);
        return UserAnswer{m_answer == AskButton::NoButton ? defaultAnswer(question) : m_answer, false};
    });
}

void TestWindowProject::cleanup()
{
    if (m_window && m_window->session()->isProjectOpen())
        QVERIFY(m_window->session()->closeProject(false));
    m_window.reset();
    setAskHandler({});
}

void TestWindowProject::cleanupTestCase()
{
    setProgramFolder(QString());
}

void TestWindowProject::openedProjectIsShown()
{
    const QString path = copySample(QStringLiteral("shown"));
    QVERIFY(m_window->loadProject(path));
    ProjectModel* project = MainWindow::currentProject();
    QVERIFY(project);
    const MainWindowForm* f = m_window->form();
    QCOMPARE(f->tvProject->model(), project);
    QCOMPARE(probe().recentProjects(), QStringList{path});
    QCOMPARE(probe().lastProject(), path);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Sample - Brennholt Quorvelle"));
    QCOMPARE(probe().lastModelName(), project->models().last()->fileName());
    QCOMPARE(probe().outputPath(), project->outputPath());
    QVERIFY(f->menuProject->isEnabled());
    QVERIFY(probe().isProjectOpen());
    QVERIFY(f->actViewModel->isEnabled());
    QVERIFY(f->actSaveProject->isEnabled());
    QVERIFY(f->actSaveProjectAs->isEnabled());
    QVERIFY(probe().informationModel());
    QVERIFY(f->tvInformationModel->currentIndex().isValid());
    QVERIFY(probe().currentNode());
    QCOMPARE(f->tvInformationModel->model(), probe().informationModel());
    QVERIFY(!QApplication::overrideCursor());

    // Closing empties what showed the project.
    QVERIFY(m_window->session()->closeProject(false));
    QVERIFY(!MainWindow::currentProject());
    QVERIFY(!f->tvProject->model());
    QVERIFY(!probe().informationModel());
    QVERIFY(!f->tvInformationModel->model());
    QVERIFY(!probe().currentNode());
    QVERIFY(!f->menuProject->isEnabled());
    QVERIFY(!probe().isProjectOpen());
    QVERIFY(!f->actViewModel->isEnabled());
    QVERIFY(!f->actSaveProject->isEnabled());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Brennholt Quorvelle"));
    QVERIFY(!QApplication::overrideCursor());
    // The recent list keeps the project.
    QCOMPARE(probe().recentProjects(), QStringList{path});
}

void TestWindowProject::cancelledSaveKeepsTheOpenProject()
{
    const QString first = copySample(QStringLiteral("first"));
    const QString second = copySample(QStringLiteral("second"));
    QVERIFY(m_window->loadProject(first));
    ProjectModel* project = MainWindow::currentProject();
    const quint16 user = quint16(namespaceIndex(project->models().last()->namespaceUri()));
    ModifiedNamespaces::instance()->setModified(user);

    m_answer = AskButton::Cancel;
    m_window->openProject(second);
    QVERIFY(!m_asked.isEmpty());
    QCOMPARE(MainWindow::currentProject(), project);
    QCOMPARE(project->fileName(), first);
    QCOMPARE(m_window->form()->tvProject->model(), project);
    QVERIFY(probe().informationModel());
    QCOMPARE(probe().recentProjects(), QStringList{first});

    // Discarding the changes opens the other one.
    m_answer = AskButton::Discard;
    m_window->openProject(second);
    QVERIFY(MainWindow::currentProject());
    QCOMPARE(MainWindow::currentProject()->fileName(), second);
    QCOMPARE(probe().recentProjects(), (QStringList{second, first}));
}

void TestWindowProject::recentProjectThatIsGone()
{
    const QString kept = copySample(QStringLiteral("kept"));
    const QString gone = copySample(QStringLiteral("gone"));
    probe().addRecentProject(kept);
    probe().addRecentProject(gone);
    QVERIFY(QFile::remove(gone));
    QAction* action = probe().recentProjectsMenu()->actions().first();
    QCOMPARE(action->text(), gone);

    action->trigger();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().text, QStringLiteral("The project\"%1\" does not exist anymore").arg(gone));
    QCOMPARE(m_asked.first().informativeText, QStringLiteral("Project wil be removed from the list"));
    QVERIFY(!MainWindow::currentProject());
    QCOMPARE(probe().recentProjects(), QStringList{kept});
    QCOMPARE(probe().recentProjectsMenu()->actions().size(), 1);

    // A recent project that is there opens.
    probe().recentProjectsMenu()->actions().first()->trigger();
    QVERIFY(MainWindow::currentProject());
    QCOMPARE(MainWindow::currentProject()->fileName(), kept);
}

void TestWindowProject::unreadableProjectShowsNothing()
{
    const QString path = m_folder.filePath(QStringLiteral("broken.vo2pro"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00\xff\x13 not a project", 18));
    }
    m_window->loadProject(path);
    for (const UserQuestion& question : std::as_const(m_asked))
        QVERIFY2(question.kind != QuestionKind::Critical, qPrintable(question.text));
    QVERIFY(!probe().informationModel());
    QVERIFY(!probe().isProjectOpen());
    QVERIFY(!QApplication::overrideCursor());
}

void TestWindowProject::projectRowsFillTheAttributes()
{
    QVERIFY(m_window->loadProject(copySample(QStringLiteral("attributes"))));
    ProjectModel* project = MainWindow::currentProject();
    TreeViewProject* tree = m_window->form()->tvProject;
    AttributesModel* attributes = probe().attributesModel();
    QCOMPARE(probe().attributesView()->model(), attributes);
    auto valueOf = [attributes](const QString& name) {
        for (int row = 0; row < attributes->rowCount(); ++row) {
            if (attributes->index(row, 0).data().toString() == name)
                return attributes->index(row, 1).data().toString();
        }
        return QStringLiteral("(none)");
    };

    tree->setCurrentIndex(project->index(0, 0));
    QCOMPARE(attributes->contentKind(), int(AttributesModel::ProjectContent));
    QCOMPARE(valueOf(QStringLiteral("Name")), QStringLiteral("Sample"));
    QCOMPARE(valueOf(QStringLiteral("FileName")), project->fileName());
    // The set's NAME, read through the signature check as the tree reads it.
    QCOMPARE(valueOf(QStringLiteral("TemplateSet")), QStringLiteral("cpp-types"));

    // A model row shows the model and makes it the one new nodes go to.
    const QList<ProjectModelNodeModel*> models = project->models();
    const QModelIndex modelsIndex = project->modelsIndex();
    tree->setCurrentIndex(project->index(3, 0, modelsIndex));
    QCOMPARE(attributes->contentKind(), int(AttributesModel::ModelEntryContent));
    QCOMPARE(valueOf(QStringLiteral("Filename")), models.at(3)->fileName());
    const quint16 user = quint16(namespaceIndex(models.at(3)->namespaceUri()));
    QCOMPARE(valueOf(QStringLiteral("NamespaceIndex")), QString::number(user));
    QCOMPARE(ProjectModel::currentNamespaceIndex(), user);
    tree->setCurrentIndex(project->index(1, 0, modelsIndex));
    QCOMPARE(valueOf(QStringLiteral("NamespaceUri")), models.at(1)->namespaceUri());
    QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(namespaceIndex(models.at(1)->namespaceUri())));

    // The models folder leaves the panel as it was.
    tree->setCurrentIndex(modelsIndex);
    QCOMPARE(valueOf(QStringLiteral("NamespaceUri")), models.at(1)->namespaceUri());
    tree->setCurrentIndex(project->index(1, 0, project->index(0, 0)));
    QCOMPARE(attributes->contentKind(), int(AttributesModel::TemplatesContent));
    QCOMPARE(valueOf(QStringLiteral("TemplateSet")), QStringLiteral("cpp-types"));
    QCOMPARE(valueOf(QStringLiteral("Filename")), QStringLiteral("(none)"));

    // A node of the information-model tree replaces the project rows.
    TreeView* nodes = m_window->form()->tvInformationModel;
    QModelIndex types;
    for (int row = 0; row < nodes->model()->rowCount() && !types.isValid(); ++row) {
        if (nodes->model()->index(row, 0).data().toString() == QLatin1String("Types"))
            types = nodes->model()->index(row, 0);
    }
    QVERIFY(types.isValid());
    QVERIFY(nodes->currentIndex() != types);
    nodes->setCurrentIndex(types);
    QCOMPARE(attributes->contentKind(), int(AttributesModel::NodeContent));
    QCOMPARE(valueOf(QStringLiteral("NodeId")), QStringLiteral("0:86"));
    QCOMPARE(valueOf(QStringLiteral("TemplateSet")), QStringLiteral("(none)"));
    // Closing the project empties the panel.
    QVERIFY(m_window->session()->closeProject(false));
    QCOMPARE(attributes->rowCount(), 0);
}

QUORVELLE_TEST_MAIN(TestWindowProject)
#include "tst_windowproject.moc"
