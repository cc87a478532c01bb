// The project wizards as a user meets them, in a real window on a (virtual)
// display over the build's sample: "&New Project..." from the File menu runs
// the new-project wizard to Finish into a fresh folder (the window then
// shows and saves the new project) and once more to Cancel; "Project
// Settings..." runs the template-set wizard, accepted with another output
// folder and cancelled. A screen grab of each wizard shows something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/treeview.h"

#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "windowfixture.h"
#include "wizardfixture.h"
#include "wizards/wizardpagecode.h"
#include "wizards/wizardpageprojectname.h"
#include "wizards/wizardpagetemplateset.h"
#include "wizards/wizardproject.h"
#include "wizards/wizardtemplateset.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

class TestWindowWizards : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_asked;

    // The entry of the window's menu, as the user finds it there.
    QAction* menuEntry(QMenu* menu, const QString& text) const
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
    void grab(QWidget* wizard, const QString& name)
    {
        const int colours = WindowFixture::saveScreenGrab(*wizard, m_buildFolder + QStringLiteral("/%1.png").arg(name));
        QVERIFY2(colours > 20, qPrintable(name + QLatin1Char(' ') + QString::number(colours)));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newProjectFinished();
    void newProjectCancelled();
    void projectSettingsAccepted();
    void projectSettingsCancelled();
};

void TestWindowWizards::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    setProgramFolder(m_buildFolder);
    QVERIFY(m_folder.isValid());
    const QString sample = WindowFixture::copySample(m_buildFolder, m_folder, QStringLiteral("sample"));
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question.title);
        return UserAnswer{defaultAnswer(question), false};
    });
    m_window = std::make_unique<MainWindow>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->loadProject(sample));
}

void TestWindowWizards::cleanupTestCase()
{
    m_window.reset();
    setWindowDialogs(nullptr);
    setAskHandler({});
    setProgramFolder(QString());
}

void TestWindowWizards::newProjectFinished()
{
    const QString projects = m_folder.filePath(QStringLiteral("projects"));
    const QString generated = m_folder.filePath(QStringLiteral("generated"));
    QVERIFY(QDir().mkpath(projects));
    QVERIFY(QDir().mkpath(generated));
    QAction* entry = menuEntry(m_window->form()->menu_File, QStringLiteral("&New Project..."));
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());
    m_asked.clear();
    ModalDriver driver([&](QWidget* modal) {
        auto* wizard = qobject_cast<WizardProject*>(modal);
        QVERIFY(wizard);
        wizard->projectNamePage()->locationField()->setText(projects);
        typeText(wizard->projectNamePage()->projectNameField(), QStringLiteral("Plant"));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        // The program's own set, in its folder of the standard templates.
        QVERIFY(chooseTemplateFolder(wizard->codePage()->chooser(), QStringLiteral("cpp-types")));
        wizard->codePage()->outputFolderField()->setText(generated);
        grab(wizard, QStringLiteral("window-new-project-code"));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QCOMPARE(wizard->currentId(), int(WizardProject::ExistingModelsPage));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QCOMPARE(wizard->currentId(), int(WizardProject::NewModelPage));
        grab(wizard, QStringLiteral("window-new-project-model"));
        QVERIFY(pressWizardButton(*wizard, QWizard::FinishButton));
    });
    entry->trigger();
    QVERIFY(driver.ran());
    ProjectModel* project = MainWindow::currentProject();
    QVERIFY(project);
    QCOMPARE(project->projectName(), QStringLiteral("Plant"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Plant - Brennholt Quorvelle"));
    QCOMPARE(project->models().size(), 2);
    // The window saved the project file and the new model; the sample was
    // closed without a question, as nothing of it had changed.
    QVERIFY(QFileInfo::exists(projects + QStringLiteral("/plant.vo2pro")));
    QVERIFY(QFileInfo::exists(projects + QStringLiteral("/plant.ua")));
    QVERIFY2(m_asked.isEmpty(), qPrintable(m_asked.join(QLatin1Char('\n'))));
    QCOMPARE(namespaceUri(1), project->models().last()->namespaceUri());
    QVERIFY(m_window->form()->tvInformationModel->model());
}

void TestWindowWizards::newProjectCancelled()
{
    ProjectModel* before = MainWindow::currentProject();
    QVERIFY(before);
    const QByteArray file = ProjectFixture::fileContents(before->fileName());
    ModalDriver driver([](QWidget* modal) {
        auto* wizard = qobject_cast<WizardProject*>(modal);
        QVERIFY(wizard);
        typeText(wizard->projectNamePage()->projectNameField(), QStringLiteral("Other"));
        wizard->reject();
    });
    menuEntry(m_window->form()->menu_File, QStringLiteral("&New Project..."))->trigger();
    QVERIFY(driver.ran());
    QCOMPARE(MainWindow::currentProject(), before);
    QCOMPARE(ProjectFixture::fileContents(before->fileName()), file);
}

void TestWindowWizards::projectSettingsAccepted()
{
    ProjectModel* project = MainWindow::currentProject();
    QVERIFY(project);
    const QString other = m_folder.filePath(QStringLiteral("other output"));
    QVERIFY(QDir().mkpath(other));
    QAction* entry = menuEntry(m_window->form()->menuProject, QStringLiteral("Project Settings..."));
    QVERIFY(entry);
    ModalDriver driver([&](QWidget* modal) {
        auto* wizard = qobject_cast<WizardTemplateSet*>(modal);
        QVERIFY(wizard);
        // The project's own set is the one checked.
        QCOMPARE(wizard->templateSetFile(), project->templateSet());
        wizard->templateSetPage()->outputFolderField()->setText(other);
        grab(wizard, QStringLiteral("window-project-settings"));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QVERIFY(pressWizardButton(*wizard, QWizard::FinishButton));
    });
    entry->trigger();
    QVERIFY(driver.ran());
    QCOMPARE(project->outputPath(), other + QLatin1Char('/'));
    // The window saved the project with it.
    QVERIFY(ProjectFixture::fileContents(project->fileName()).contains("other output"));
}

void TestWindowWizards::projectSettingsCancelled()
{
    ProjectModel* project = MainWindow::currentProject();
    QVERIFY(project);
    const QByteArray file = ProjectFixture::fileContents(project->fileName());
    const QString output = project->outputPath();
    ModalDriver driver([](QWidget* modal) {
        auto* wizard = qobject_cast<WizardTemplateSet*>(modal);
        QVERIFY(wizard);
        wizard->templateSetPage()->outputFolderField()->setText(QStringLiteral("/"));
        wizard->reject();
    });
    menuEntry(m_window->form()->menuProject, QStringLiteral("Project Settings..."))->trigger();
    QVERIFY(driver.ran());
    QCOMPARE(project->outputPath(), output);
    QCOMPARE(ProjectFixture::fileContents(project->fileName()), file);
}

QUORVELLE_TEST_MAIN(TestWindowWizards)
#include "tst_windowwizards.moc"
