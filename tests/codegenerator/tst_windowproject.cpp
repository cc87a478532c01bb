// The window around a project's life: what it shows after the build's sample
// was opened, the recent list and title, a save question cancelled while
// another project is opened, a recent project that is gone, and closing.

#include "codegenerator/mainwindow.h"
#include "codegenerator/modelviewhost.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "formats/binary/abstractimporter.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "views/attributesmodel.h"
#include "views/graphicsnode.h"
#include "views/modelview.h"
#include "views/treeviewattributes.h"
#include "widgets/fields/filedialogs.h"
#include "modaldriver.h"
#include "testmain.h"
#include "treefixture.h"
#include "windowfixture.h"
#include "usersettingsfile.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test gets a new window from init() and loses it in cleanup(), while the temporary folder
// lives as long as the class. Tests therefore copy the sample under names of their own. Questions
// do not reach a user: the handler set in init() records them in m_asked and answers them from
// m_answer.
class TestWindowProject : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
    // Wraps whatever window is current at the call, so it is made anew each time and needs
    // m_window to be set.
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    // The questions asked since init(), in order. Tests clear the list when only the questions of
    // a later step count.
    QList<UserQuestion> m_asked;
    // The button given to every question. NoButton stands for the question's own default answer,
    // so a test sets this only when the choice matters.
    int m_answer = AskButton::NoButton;

    // A fresh copy of the build's sample; its project file.
    QString copySample(const QString& name)
    {
        // The sample is looked for next to the built program, whose path is compiled in as
        // QUORVELLE_PROGRAM.
        const QDir sample(QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath()
                          + QStringLiteral("/examples/sample"));
        const QString target = m_folder.filePath(name);
        // Makes parent folders too, so a name such as "open-a-project/first" works.
        QDir().mkpath(target);
        // Only plain files are copied, not subfolders. QFile::copy does not overwrite, so a name
        // used twice would keep the files as the earlier test left them.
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
    void projectFileChoices_data();
    void projectFileChoices();
    void unreadableProjectShowsNothing();
    void projectRowsFillTheAttributes();
    void projectTreeFollowsTheProject();
    void modifiedMarkFollowsTheModel_data();
    void modifiedMarkFollowsTheModel();
    void modelColourReachesTheShownNodes();
    void statusBarSaysHowWorkEnded_data();
    void statusBarSaysHowWorkEnded();
};

void TestWindowProject::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath());
}

void TestWindowProject::init()
{
    // The window comes before the handler below, so that the recording handler is the one in force
    // when the test starts.
    m_window = std::make_unique<MainWindow>();
    m_asked.clear();
    m_answer = AskButton::NoButton;
    // The handler holds this object and stays installed globally until cleanup() takes it away.
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question);
        return UserAnswer{m_answer == AskButton::NoButton ? defaultAnswer(question) : m_answer, false};
    });
}

void TestWindowProject::cleanup()
{
    // A test may end with its project open, also when a check failed halfway. The project is
    // closed while its window still exists.
    if (m_window && m_window->session()->isProjectOpen())
        QVERIFY(m_window->session()->closeProject(false));
    m_window.reset();
    setAskHandler({});
    // projectFileChoices() installs a function that refers to its local variables. It must not
    // remain callable once that test has returned.
    setFileDialogFunction(FileDialogFunction());
}

void TestWindowProject::cleanupTestCase()
{
    setProgramFolder(QString());
}

// Checks the same widgets and actions twice, filled after loading and emptied after closing, so
// that something closing forgets to reset shows up.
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
    // The window remembers the last entry of the model list, which in the sample is its own model,
    // SampleModel.ua.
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
    // Override cursors are stacked by Qt. A null pointer here means each one set during loading
    // was also taken back.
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
    // The models' order puts the sample's own model last. Its index is looked up by URI, as the
    // modified flags are kept by namespace index.
    const quint16 user = quint16(namespaceIndex(project->models().last()->namespaceUri()));
    // Setting the flag is enough to make the window ask about saving; no node has to be changed.
    ModifiedNamespaces::instance()->setModified(user);

    m_answer = AskButton::Cancel;
    m_window->openProject(second);
    QVERIFY(!m_asked.isEmpty());
    // Comparing the pointer shows that the same project object survived, and not that the first
    // file was closed and read again.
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
    // The newest project comes first, and the first one keeps its place behind it.
    QCOMPARE(probe().recentProjects(), (QStringList{second, first}));
}

void TestWindowProject::recentProjectThatIsGone()
{
    const QString kept = copySample(QStringLiteral("kept"));
    const QString gone = copySample(QStringLiteral("gone"));
    // The entries are added without opening anything. The one added last heads the menu, so the
    // first action below belongs to the project that is gone.
    probe().addRecentProject(kept);
    probe().addRecentProject(gone);
    // The file is removed only after the entry exists, so the window finds out when the entry is
    // triggered.
    QVERIFY(QFile::remove(gone));
    QAction* action = probe().recentProjectsMenu()->actions().first();
    QCOMPARE(action->text(), gone);

    action->trigger();
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().text, QStringLiteral("The project\"%1\" does not exist anymore").arg(gone));
    QCOMPARE(m_asked.first().informativeText, QStringLiteral("Project wil be removed from the list"));
    QVERIFY(!MainWindow::currentProject());
    // The question has one outcome whatever is answered by default here: the missing entry leaves
    // both the stored list and the menu, and the other one stays.
    QCOMPARE(probe().recentProjects(), QStringList{kept});
    QCOMPARE(probe().recentProjectsMenu()->actions().size(), 1);

    // A recent project that is there opens.
    probe().recentProjectsMenu()->actions().first()->trigger();
    QVERIFY(MainWindow::currentProject());
    QCOMPARE(MainWindow::currentProject()->fileName(), kept);
}

// "Open..." and "Save Project File As..." ask through the file-dialog
// function: what they ask, and what the chosen file (or none) does.
void TestWindowProject::projectFileChoices_data()
{
    // The answer is a path below the row's own folder, and an empty one means the dialog was
    // cancelled. The last column says whether that path ends up as the open project:
    // "other/missing.vo2pro" is picked in the dialog, yet the first project stays open.
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("open a project") << false << "other/sample.vo2pro" << true;
    QTest::newRow("open cancelled") << false << "" << false;
    QTest::newRow("open a file that is not there") << false << "other/missing.vo2pro" << false;
    QTest::newRow("save as a new file") << true << "Copy.vo2pro" << true;
    QTest::newRow("save as cancelled") << true << "" << false;
}

void TestWindowProject::projectFileChoices()
{
    QFETCH(bool, saveAs);
    QFETCH(QString, answer);
    QFETCH(bool, chosen);
    // The row name becomes a folder name: "open a project" gives "open-a-project", which keeps the
    // rows' files apart.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString first = copySample(tag + QStringLiteral("/first"));
    // Provides the "other/sample.vo2pro" that the first row opens. The returned path is not
    // needed, since it is built again from the answer.
    copySample(tag + QStringLiteral("/other"));
    QVERIFY(m_window->loadProject(first));
    const QString folder = QFileInfo(first).absolutePath();
    // A null string is what the dialog function returns for a cancelled dialog. Joining the empty
    // answer to the folder would give a real path instead.
    const QString path = answer.isEmpty() ? QString() : m_folder.filePath(tag + QLatin1Char('/') + answer);
    QList<FileDialogRequest> requests;
    // Captures by reference, so the request list is filled while the command runs and can be read
    // once it returns.
    setFileDialogFunction([&](const FileDialogRequest& request) {
        requests.append(request);
        return path;
    });
    // Loading the first project may have asked something; only questions from the command itself
    // are counted below.
    m_asked.clear();

    // A file dialog of its own would be shown instead.
    const ModalDriver shown(ModalDriver::reject());
    (saveAs ? m_window->form()->actSaveProjectAs : m_window->form()->actLoadProject)->trigger();
    QVERIFY(!shown.ran());
    // Exactly one request: the command neither skips the dialog function nor asks again after a
    // cancel or a missing file.
    QCOMPARE(requests.size(), 1);
    const FileDialogRequest& request = requests.first();
    QCOMPARE(request.kind, saveAs ? FileDialogRequest::SaveFile : FileDialogRequest::OpenFile);
    QCOMPARE(request.caption, saveAs ? QStringLiteral("Save Project File As") : QStringLiteral("Load Project"));
    QCOMPARE(request.filter, saveAs ? QStringLiteral("Quorvelle Project Files *.vo2pro")
                                    : QStringLiteral("Codegenerator Project Files *.vo2pro"));
    // Both start in the open project's folder (for Open the last project's).
    QCOMPARE(request.startPath, folder);
    QCOMPARE(request.parent, m_window.get());

    ProjectModel* project = MainWindow::currentProject();
    QVERIFY(project);
    // After a cancel, or a file that is not there, the first project must still be the open one
    // and still head the recent list.
    QCOMPARE(project->fileName(), chosen ? path : first);
    QCOMPARE(probe().recentProjects().first(), chosen ? path : first);
    if (saveAs) {
        // For a cancelled save the path is empty, and QFileInfo::exists() is false for that, so
        // the one comparison serves both rows.
        QCOMPARE(QFileInfo::exists(path), chosen);
        // A successful save-as reports itself with one box; a cancelled one stays silent.
        QCOMPARE(m_asked.size(), chosen ? 1 : 0);
        if (chosen)
            QCOMPARE(m_asked.first().title, QStringLiteral("Project cloned."));
    } else {
        QVERIFY(m_asked.isEmpty());
    }
}

void TestWindowProject::unreadableProjectShowsNothing()
{
    const QString path = m_folder.filePath(QStringLiteral("broken.vo2pro"));
    {
        // The inner block closes the file, and so flushes it, before the window reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length has to be given because the first byte is zero: measured as a C string the
        // data would be empty. The 18 bytes are the 17 characters written here and the literal's
        // closing zero.
        file.write(QByteArray("\x00\xff\x13 not a project", 18));
    }
    // The result is left unchecked on purpose of the checks below: what counts is what the window
    // shows afterwards.
    m_window->loadProject(path);
    // Questions of other kinds may come up; only a critical one fails the test, and its text is
    // then printed.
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
    // Looks a row up by the name in column 0 and returns column 1. The text "(none)" tells a row
    // that is absent from one whose value is empty.
    auto valueOf = [attributes](const QString& name) {
        for (int row = 0; row < attributes->rowCount(); ++row) {
            if (attributes->index(row, 0).data().toString() == name)
                return attributes->index(row, 1).data().toString();
        }
        return QStringLiteral("(none)");
    };

    // The project itself is the single top row. Changing the current index is what fills the
    // panel, so no click is needed.
    tree->setCurrentIndex(project->index(0, 0));
    QCOMPARE(attributes->contentKind(), int(AttributesModel::ProjectContent));
    QCOMPARE(valueOf(QStringLiteral("Name")), QStringLiteral("Sample"));
    QCOMPARE(valueOf(QStringLiteral("FileName")), project->fileName());
    // The set's NAME, read through the signature check as the tree reads it.
    QCOMPARE(valueOf(QStringLiteral("TemplateSet")), QStringLiteral("cpp-types"));

    // A model row shows the model and makes it the one new nodes go to.
    const QList<ProjectModelNodeModel*> models = project->models();
    // The folder row under which the models stand. A model's row number there equals its place in
    // project->models(), which the checks below rely on.
    const QModelIndex modelsIndex = project->modelsIndex();
    // Row 3 is the sample's own model, the fourth of the list.
    tree->setCurrentIndex(project->index(3, 0, modelsIndex));
    QCOMPARE(attributes->contentKind(), int(AttributesModel::ModelEntryContent));
    QCOMPARE(valueOf(QStringLiteral("Filename")), models.at(3)->fileName());
    const quint16 user = quint16(namespaceIndex(models.at(3)->namespaceUri()));
    QCOMPARE(valueOf(QStringLiteral("NamespaceIndex")), QString::number(user));
    QCOMPARE(ProjectModel::currentNamespaceIndex(), user);
    // Moving to another model has to move the current namespace along with the panel; checking a
    // second row shows that the first result was not just left over from loading.
    tree->setCurrentIndex(project->index(1, 0, modelsIndex));
    QCOMPARE(valueOf(QStringLiteral("NamespaceUri")), models.at(1)->namespaceUri());
    QCOMPARE(ProjectModel::currentNamespaceIndex(), quint16(namespaceIndex(models.at(1)->namespaceUri())));

    // The models folder leaves the panel as it was.
    tree->setCurrentIndex(modelsIndex);
    QCOMPARE(valueOf(QStringLiteral("NamespaceUri")), models.at(1)->namespaceUri());
    // The second child of the project row, after the models folder, is the template set.
    tree->setCurrentIndex(project->index(1, 0, project->index(0, 0)));
    QCOMPARE(attributes->contentKind(), int(AttributesModel::TemplatesContent));
    QCOMPARE(valueOf(QStringLiteral("TemplateSet")), QStringLiteral("cpp-types"));
    // The model's file name must be gone as well, which shows that the panel was refilled and not
    // merely added to.
    QCOMPARE(valueOf(QStringLiteral("Filename")), QStringLiteral("(none)"));

    // A node of the information-model tree replaces the project rows.
    TreeView* nodes = m_window->form()->tvInformationModel;
    QModelIndex types;
    // Searches the top rows only, and stops at the first one that reads "Types".
    for (int row = 0; row < nodes->model()->rowCount() && !types.isValid(); ++row) {
        if (nodes->model()->index(row, 0).data().toString() == QLatin1String("Types"))
            types = nodes->model()->index(row, 0);
    }
    QVERIFY(types.isValid());
    // Setting an index that is already current would emit no change, and the panel would not be
    // refilled. The check makes sure the next line is a real change.
    QVERIFY(nodes->currentIndex() != types);
    nodes->setCurrentIndex(types);
    QCOMPARE(attributes->contentKind(), int(AttributesModel::NodeContent));
    // In OPC UA the Types folder is node 86 of namespace 0.
    QCOMPARE(valueOf(QStringLiteral("NodeId")), QStringLiteral("0:86"));
    QCOMPARE(valueOf(QStringLiteral("TemplateSet")), QStringLiteral("(none)"));
    // Closing the project empties the panel.
    QVERIFY(m_window->session()->closeProject(false));
    QCOMPARE(attributes->rowCount(), 0);
}

namespace {

// The rows the tree shows, top to bottom, each with the state of its arrow.
QStringList shownRows(const QTreeView* tree)
{
    QStringList rows;
    const QAbstractItemModel* model = tree->model();
    // indexBelow() steps through the rows as they are laid out, so children of a folded row are
    // passed over. It returns an invalid index after the last row, which ends the loop.
    for (QModelIndex index = model->index(0, 0); index.isValid(); index = tree->indexBelow(index))
        rows.append(index.data().toString()
                    + (model->hasChildren(index) && tree->isExpanded(index) ? QStringLiteral(" -") : QString()));
    return rows;
}

// A click on the arrow in front of the row.
void clickArrow(QTreeView* tree, const QModelIndex& index)
{
    // The item's rectangle starts behind its indentation, and the arrow sits in the last step of
    // that indentation. Half a step to the left hits its middle: with a left edge of 40 and an
    // indentation of 20, the click lands at 30. The tree has to be shown and laid out for this to
    // work.
    const QRect row = tree->visualRect(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree->indentation() / 2, row.center().y()));
}

} // namespace

void TestWindowProject::projectTreeFollowsTheProject()
{
    // Each project is watched from the moment the session has read it, before
    // the window takes it, until its close deletes it with its tester.
    QObject scope;
    // Each tester is a child of the project it watches, so its pointer turns null when the project
    // is deleted. The length of the list tells how many projects were opened.
    QList<QPointer<QAbstractItemModelTester>> testers;
    // The local object is the connection's context: the connection ends with this test, as does
    // the list the lambda refers to.
    connect(m_window->session(), &ProjectSession::projectOpened, &scope, [&testers](ProjectModel* opened) {
        testers.append(
            new QAbstractItemModelTester(opened, QAbstractItemModelTester::FailureReportingMode::QtTest, opened));
    });
    // Loaded before it shows, as the program opens a project it was given.
    QVERIFY(m_window->loadProject(copySample(QStringLiteral("tree"))));
    m_window->show();
    // The clicks below need real row positions, so the test waits until the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    ProjectModel* project = MainWindow::currentProject();
    QCOMPARE(testers.size(), 1);
    QCOMPARE(testers.first()->model(), project);
    TreeViewProject* tree = m_window->form()->tvProject;
    const QModelIndex models = project->modelsIndex();
    const QStringList files{"Opc.Ua.NodeSet2.ua", "Opc.Ua.Di.NodeSet2.ua", "Opc.Ua.Machinery.NodeSet2.ua",
                            "SampleModel.ua"};
    // Row 0 is the project, row 1 the models folder, rows 2 to 5 the files and row 6 the template
    // set. The later steps remove or mark row 5, the sample's own model.
    const QStringList expanded = QStringList{"Sample -", "Models -"} + files + QStringList{"cpp-types"};
    QCOMPARE(shownRows(tree), expanded);

    // The arrows are drawn as the rows are: one click folds a row, the next
    // unfolds it with each model once.
    clickArrow(tree, models);
    QCOMPARE(shownRows(tree), (QStringList{"Sample -", "Models", "cpp-types"}));
    clickArrow(tree, models);
    QCOMPARE(shownRows(tree), expanded);
    clickArrow(tree, project->index(0, 0));
    QCOMPARE(shownRows(tree), QStringList{"Sample"});
    clickArrow(tree, project->index(0, 0));
    QCOMPARE(shownRows(tree), expanded);

    // A model removed and one added again: the rows follow.
    const QString user = project->models().last()->namespaceUri();
    // URI and file name are copied before the removal, since the entry they are read from leaves
    // the project with it.
    const QString userFile = project->models().last()->fileName();
    tree->setCurrentIndex(project->index(3, 0, models));
    // The slot works on the tree's current row, which is why that row is set first.
    probe().sltRemoveModel();
    QCOMPARE(project->rowCount(models), 3);
    QStringList removed = expanded;
    removed.removeAt(5);
    QCOMPARE(shownRows(tree), removed);
    ProjectUpdate* update = ProjectUpdate::instance();
    // Adding a model back takes several steps in this order: the namespace is inserted, an
    // importer made for the file, the nodes loaded through it, and only then the project's row
    // added. All of them name position 3, the place that became free.
    QVERIFY(update->insertModel(3, user));
    // The importer is owned here and only lent to loadModel(), so it has to live until that call
    // has returned.
    const std::unique_ptr<AbstractImporter> importer = update->importModel(3, userFile);
    QVERIFY(importer);
    QList<UaNodeId> parents;
    QVERIFY(update->loadModel(3, importer.get(), userFile, parents));
    project->addModel(3, new ProjectModelNodeModel(QStringLiteral("SampleModel.ua"), userFile, user));
    QCOMPARE(project->rowCount(models), 4);
    QStringList added = expanded;
    // The model added again counts as modified, so its row reads "SampleModel.ua*".
    added[5] += QLatin1Char('*');
    QCOMPARE(shownRows(tree), added);

    // Reloaded from its file, then closed and opened again.
    ScriptedDialogsScope dialogs;
    // The update is given the model's own file, so the same content is read back and the rows
    // should not change.
    dialogs->modelFile = userFile;
    tree->setCurrentIndex(project->index(3, 0, models));
    probe().sltExternalUpdate();
    QCOMPARE(shownRows(tree), added);
    QVERIFY(m_window->session()->closeProject(false));
    // The null pointer proves that closing deleted the project, and the tester with it. Indexes
    // taken from that project must not be used from here on.
    QVERIFY(!testers.first());
    QVERIFY(m_window->loadProject(copySample(QStringLiteral("tree-again"))));
    // A second tester means the reopened project is a new object that was announced by the signal
    // too.
    QCOMPARE(testers.size(), 2);
    QCOMPARE(testers.last()->model(), MainWindow::currentProject());
    QCOMPARE(shownRows(m_window->form()->tvProject), expanded);
    // The project opened again: a model removed under its own tester.
    project = MainWindow::currentProject();
    // The index is taken from the new project; the one in "models" belongs to the deleted project.
    // The tree widget is still the same.
    tree->setCurrentIndex(project->index(3, 0, project->modelsIndex()));
    probe().sltRemoveModel();
    QCOMPARE(project->rowCount(project->modelsIndex()), 3);
    QCOMPARE(shownRows(tree), removed);
}

void TestWindowProject::modifiedMarkFollowsTheModel_data()
{
    // Each step, then the row of the sample's own model as it reads after it.
    QTest::addColumn<QStringList>("steps");
    // One expected row text for each step, so both lists must have the same length.
    QTest::addColumn<QStringList>("rows");
    const QString marked = QStringLiteral("SampleModel.ua*");
    const QString clean = QStringLiteral("SampleModel.ua");
    // The second deletion is the point of this row: after a save has cleared the mark, a new
    // change must bring it back, giving marked, plain, marked.
    QTest::newRow("deleted, saved, deleted again")
        << QStringList{"delete OperatingMode", "save", "delete SpindleSettings"} << QStringList{marked, clean, marked};
    QTest::newRow("the project folded and unfolded between")
        << QStringList{"delete OperatingMode", "save", "fold and unfold", "delete SpindleSettings", "save"}
        << QStringList{marked, clean, clean, marked, clean};
    QTest::newRow("saved, nothing left to save, changed") << QStringList{"delete OperatingMode", "save", "save",
                                                                         "delete SpindleSettings", "save"}
                                                          << QStringList{marked, clean, clean, marked, clean};
    QTest::newRow("the close question discarded, the project kept")
        << QStringList{"delete OperatingMode", "discard", "save"} << QStringList{marked, marked, clean};
    QTest::newRow("a save that failed") << QStringList{"delete OperatingMode", "failed save", "save"}
                                        << QStringList{marked, marked, clean};
    // The first save finds nothing to write and leaves the row unmarked. Reloading then marks the
    // model although no node was deleted by hand.
    QTest::newRow("reloaded from its file") << QStringList{"save", "reload", "save", "delete OperatingMode"}
                                            << QStringList{clean, marked, clean, marked};
}

void TestWindowProject::modifiedMarkFollowsTheModel()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rows);
    QVERIFY(m_window->loadProject(copySample(QStringLiteral("mark-%1").arg(QTest::currentDataTag()))));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    ProjectModel* project = MainWindow::currentProject();
    ProjectModelNodeModel* entry = project->models().last();
    // A plain index that is kept through all the steps. It stays usable only as long as no step
    // moves the project's rows.
    const QModelIndex row = project->index(3, 0, project->modelsIndex());
    QCOMPARE(row.data().toString(), QStringLiteral("SampleModel.ua"));
    const quint16 ns = quint16(namespaceIndex(entry->namespaceUri()));
    const QString file = entry->fileName();
    ScriptedDialogs* dialogs = nullptr;
    ScriptedDialogsScope scope;
    dialogs = &*scope;
    // Answers the reload step with the model's own file.
    dialogs->modelFile = file;
    // Records the model's change signals; the list is emptied before each step, so a step is
    // judged by its own signals only.
    QSignalSpy changed(project, &QAbstractItemModel::dataChanged);

    for (int i = 0; i < steps.size(); ++i) {
        const QString& step = steps.at(i);
        // Kept to tell, after the step, whether the row's text changed and a signal was therefore
        // due.
        const QString before = row.data().toString();
        changed.clear();
        if (step.startsWith(QLatin1String("delete "))) {
            // The node's name is what follows the seven characters of "delete ": "delete
            // OperatingMode" leads to Objects/Machines/SampleMill/OperatingMode.
            const QModelIndex node = TreeFixture::pathRow(*probe().informationModel(),
                                                          QStringLiteral("Objects/Machines/SampleMill/") + step.mid(7));
            QVERIFY2(node.isValid(), qPrintable(step));
            m_window->form()->tvInformationModel->setCurrentIndex(node);
            m_window->form()->actDeleteNode->trigger();
        } else if (step == QLatin1String("save")) {
            m_window->form()->actSaveAll->trigger();
        } else if (step == QLatin1String("failed save")) {
            // The folder "missing" is never created, so writing there fails. The file name is put
            // back right after, so that a following save step succeeds.
            entry->setFileName(m_folder.filePath(QStringLiteral("missing/SampleModel.ua")));
            m_window->session()->saveAll();
            entry->setFileName(file);
        } else if (step == QLatin1String("discard")) {
            m_answer = AskButton::Discard;
            // Discard is answered, and Save is the value expected back. Nothing is written by
            // this, so the model keeps its mark until the next save step.
            QCOMPARE(probe().maybeSaveModels(), int(AskButton::Save));
            // Back to the default answers, so the choice does not reach into the steps that
            // follow.
            m_answer = AskButton::NoButton;
        } else if (step == QLatin1String("reload")) {
            m_window->form()->tvProject->setCurrentIndex(row);
            probe().sltExternalUpdate();
        } else if (step == QLatin1String("fold and unfold")) {
            // The top row does not move when it is folded, so the same click position works twice.
            clickArrow(m_window->form()->tvProject, project->index(0, 0));
            clickArrow(m_window->form()->tvProject, project->index(0, 0));
        }
        const QString shown = row.data().toString();
        // The tree draws the row once, where the model has it.
        QCOMPARE(shownRows(m_window->form()->tvProject).count(shown), 1);
        QVERIFY2(shown == rows.at(i), qPrintable(step + QStringLiteral(": ") + shown));
        // The mark in the row and the flag it stands for must agree after every step, not only in
        // the steps where a change is expected.
        QCOMPARE(shown.endsWith(QLatin1Char('*')), ModifiedNamespaces::instance()->isModified(ns));
        // Whenever the row reads otherwise, the tree was told to draw it anew.
        if (shown != before) {
            // A signal counts if it concerns rows under the same parent and its range includes
            // this one: for row 3 a range of 0 to 3 counts, one of 0 to 2 does not. One such
            // signal is enough.
            bool told = false;
            for (const QList<QVariant>& signal : std::as_const(changed)) {
                const QModelIndex from = signal.at(0).toModelIndex();
                const QModelIndex to = signal.at(1).toModelIndex();
                told = told || (from.parent() == row.parent() && from.row() <= row.row() && to.row() >= row.row());
            }
            QVERIFY2(told, qPrintable(step));
        }
    }
}

void TestWindowProject::modelColourReachesTheShownNodes()
{
    QVERIFY(m_window->loadProject(copySample(QStringLiteral("colour"))));
    ProjectModel* project = MainWindow::currentProject();
    // The cast gives null if the view is of another class, which the next check catches before the
    // host is used.
    auto* host = qobject_cast<ModelViewHost*>(probe().modelView());
    QVERIFY(host);
    ModelView* view = host->view();
    const quint16 ns = quint16(namespaceIndex(project->models().last()->namespaceUri()));
    // A machine of the sample with its neighbours of several models.
    RoDidiNode* mill = nullptr;
    // The namespace holds guarded pointers, so each is tested before use.
    for (const QPointer<RoDidiNode>& node : namespaceNodes(ns)) {
        if (node && node->displayName().text() == QLatin1String("SampleMill"))
            mill = node;
    }
    QVERIFY(mill);
    // Brings the machine and its neighbours into the view; the boxes compared below are the ones
    // shown for it.
    view->jumpToNode(mill);
    const QColor before = ProjectModel::modelColor(ns);
    QStringList colours;
    for (GraphicsNode* item : view->nodeItems())
        colours.append(item->fillBrush().color().name());
    // Only one match is asked for, because boxes of other models stand in the view with colours of
    // their own. It proves that the old colour was on display before the change.
    QVERIFY(colours.contains(before.name()));

    ScriptedDialogsScope dialogs;
    // Both are needed: this accepts the colour dialog, and the next line sets the colour it
    // yields.
    dialogs->answers.insert(QStringLiteral("color"), true);
    dialogs->color = QColor(250, 250, 120);
    // The colour goes to the model of the current row, so the sample's own model is selected
    // first.
    m_window->form()->tvProject->setCurrentIndex(project->index(3, 0, project->modelsIndex()));
    probe().sltSetColor();
    QCOMPARE(ProjectModel::modelColor(ns), dialogs->color);
    // Every box of the model takes the colour at once; the others keep theirs.
    int own = 0;
    for (GraphicsNode* item : view->nodeItems()) {
        const quint16 of = item->nodeId().namespaceIndex();
        // A box's namespace decides what is expected: the new colour for the sample's model,
        // otherwise the colour its own model has now.
        const QColor expected = of == ns ? dialogs->color : ProjectModel::modelColor(of);
        QCOMPARE(item->fillBrush().color(), expected);
        own += item->nodeId().namespaceIndex() == ns ? 1 : 0;
    }
    // Without this the loop could pass on a view that shows the machine alone, or no box of the
    // model at all.
    QVERIFY(own > 1);
}

void TestWindowProject::statusBarSaysHowWorkEnded_data()
{
    // The command, then the status bar afterwards ("%1": the sample's
    // folder).
    QTest::addColumn<QString>("command");
    // Messages without "%1" are compared as they stand; in the others the folder of the row's copy
    // is filled in.
    QTest::addColumn<QString>("status");
    QTest::newRow("save after a change") << "change and save" << "Saved model to %1/SampleModel.ua";
    QTest::newRow("save with nothing changed") << "save" << "No model was modified";
    QTest::newRow("save that fails") << "change and fail to save" << "Saving failed";
    QTest::newRow("export NodeIds") << "export NodeIds" << "Exported NodeIds to %1/SampleModel.csv";
    QTest::newRow("export XML") << "export XML" << "Exported model to %1/SampleModel.xml";
    QTest::newRow("compile") << "compile" << "Code generation finished.";
    QTest::newRow("compile cancelled") << "compile and cancel" << "Code generation canceled.";
}

void TestWindowProject::statusBarSaysHowWorkEnded()
{
    QFETCH(QString, command);
    QFETCH(QString, status);
    const QString path = copySample(QStringLiteral("status-%1").arg(QTest::currentDataTag()));
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(m_window->loadProject(path));
    ProjectModel* project = MainWindow::currentProject();
    ProjectModelNodeModel* entry = project->models().last();
    const quint16 ns = quint16(namespaceIndex(entry->namespaceUri()));
    // Makes the sample's own model the current row, so the export commands work on that model.
    m_window->form()->tvProject->setCurrentIndex(project->index(3, 0, project->modelsIndex()));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/generated")));
    const MainWindowForm* f = m_window->form();
    if (command == QLatin1String("change and save")) {
        // The flag alone makes the model count as changed, so the save has something to write.
        ModifiedNamespaces::instance()->setModified(ns);
        f->actSaveAll->trigger();
    } else if (command == QLatin1String("save")) {
        // Goes straight to the session because QAction::trigger() does nothing on a disabled
        // action. The message is then tested whatever state the action is in.
        m_window->session()->saveAll();
    } else if (command == QLatin1String("change and fail to save")) {
        ModifiedNamespaces::instance()->setModified(ns);
        const QString file = entry->fileName();
        // The save fails because the folder does not exist. The name is restored afterwards, so
        // the entry is whole again when the project is closed.
        entry->setFileName(m_folder.filePath(QStringLiteral("missing/SampleModel.ua")));
        m_window->session()->saveAll();
        entry->setFileName(file);
    } else if (command == QLatin1String("export NodeIds")) {
        probe().sltExportNodeIds();
    } else if (command == QLatin1String("export XML")) {
        probe().sltSaveXML();
    } else {
        // Cancel while the first file is written.
        const TraceSink previous = traceOutput();
        // Both compile rows come through here, and only the second replaces the trace output.
        if (command == QLatin1String("compile and cancel")) {
            setTraceOutput(
                [f](const QString& text, int) {
                    // The cancel is triggered from inside the trace call, hence while the
                    // generator is at work. Triggered before the compile it would have nothing to
                    // stop.
                    if (text.contains(QLatin1String(" created")))
                        f->actCancel->trigger();
                },
                1);
        }
        f->actCompile->trigger();
        // Put back before the comparison, which leaves the function on failure. The replaced
        // function uses the window's form and must not stay installed after the window is gone.
        setTraceOutput(previous, 1);
    }
    // For example, "Saved model to %1/SampleModel.ua" becomes the path inside this row's copy. The
    // text is read directly after the command, so the work has to be finished by the time the call
    // returns.
    QCOMPARE(m_window->statusBar()->currentMessage(), status.arg(folder));
}

QUORVELLE_TEST_MAIN(TestWindowProject)
#include "tst_windowproject.moc"
