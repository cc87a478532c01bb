// The project wizards as a user meets them, in a real window on a (virtual)
// display over the build's sample: "&New Project..." from the File menu runs
// the new-project wizard to Finish into a fresh folder (the window then
// shows and saves the new project) and once more to Cancel; "Project
// Settings..." runs the template-set wizard, accepted with another output
// folder and cancelled. A screen grab of each wizard shows something. Last,
// a new project whose base model fails to read leaves the window as a plain
// close does, and one whose name climbs out of its folder is saved inside it.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/treeview.h"

#include "addressspacecomparison.h"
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
#include "wizards/wizardpageexistingmodels.h"
#include "wizards/wizardpageprojectname.h"
#include "wizards/wizardpagetemplateset.h"
#include "wizards/wizardproject.h"
#include "wizards/wizardtemplateset.h"
#include "wizards/wizardwidgetmodel.h"
#include "wizards/wizardwidgettemplateset.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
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
        WindowFixture::verifyScreenGrab(*wizard, m_buildFolder, name);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newProjectFinished();
    void newProjectCancelled();
    void projectSettingsAccepted();
    void projectSettingsCancelled();
    void newProjectFailed();
    void newProjectInsideFolder();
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
    m_window = std::make_unique<MainWindow>();
    // The window's own boxes, shown as the user sees them; the test keeps
    // their titles.
    const AskHandler windowBoxes = askHandler();
    setAskHandler([this, windowBoxes](const UserQuestion& question) {
        m_asked.append(question.title);
        return windowBoxes(question);
    });
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->loadProject(sample));
}

void TestWindowWizards::cleanupTestCase()
{
    setAskHandler({});
    m_window.reset();
    setWindowDialogs(nullptr);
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
    ModalDriver driver([this](QWidget* modal) {
        auto* wizard = qobject_cast<WizardProject*>(modal);
        QVERIFY(wizard);
        typeText(wizard->projectNamePage()->projectNameField(), QStringLiteral("Other"));
        grab(wizard, QStringLiteral("window-new-project-cancelled"));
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
    ModalDriver driver([this](QWidget* modal) {
        auto* wizard = qobject_cast<WizardTemplateSet*>(modal);
        QVERIFY(wizard);
        wizard->templateSetPage()->outputFolderField()->setText(QStringLiteral("/"));
        grab(wizard, QStringLiteral("window-project-settings-cancelled"));
        wizard->reject();
    });
    menuEntry(m_window->form()->menuProject, QStringLiteral("Project Settings..."))->trigger();
    QVERIFY(driver.ran());
    QCOMPARE(project->outputPath(), output);
    QCOMPARE(ProjectFixture::fileContents(project->fileName()), file);
}

void TestWindowWizards::newProjectFailed()
{
    QVERIFY(MainWindow::currentProject());
    // A model the user added in an earlier run; it is cut short while the
    // wizard is open, so its import fails after the open project was closed.
    const QString mine = m_folder.filePath(QStringLiteral("mine/Opc.Ua.Di.NodeSet2.ua"));
    QVERIFY(QDir().mkpath(QFileInfo(mine).absolutePath()));
    QVERIFY(QFile::copy(m_buildFolder + QStringLiteral("/models/Opc.Ua.Di.NodeSet2.ua"), mine));
    openUserSettings()->setValue(QStringLiteral("LastUserDefinedModels"), QStringList{mine});
    const QString projects = m_folder.filePath(QStringLiteral("failing"));
    QVERIFY(QDir().mkpath(projects));
    m_asked.clear();
    std::unique_ptr<ModalDriver> box;
    QString told;
    ModalDriver driver([&](QWidget* modal) {
        auto* wizard = qobject_cast<WizardProject*>(modal);
        QVERIFY(wizard);
        wizard->projectNamePage()->locationField()->setText(projects);
        typeText(wizard->projectNamePage()->projectNameField(), QStringLiteral("Failing"));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QVERIFY(chooseTemplateFolder(wizard->codePage()->chooser(), QStringLiteral("cpp-types")));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QCOMPARE(wizard->currentId(), int(WizardProject::ExistingModelsPage));
        WizardWidgetModel* row = nullptr;
        for (WizardWidgetModel* candidate : wizard->existingModelsPage()->rows()) {
            if (candidate->fileName() == mine)
                row = candidate;
        }
        QVERIFY(row);
        QTest::mouseClick(row->checkBox(), Qt::LeftButton);
        QVERIFY(row->isChecked());
        QVERIFY(QFile::resize(mine, 100));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        // The box that names the file, once the wizard has closed.
        box = std::make_unique<ModalDriver>([&](QWidget* message) {
            QVERIFY(qobject_cast<QMessageBox*>(message));
            told = message->windowTitle() + QLatin1Char('|') + static_cast<QMessageBox*>(message)->text();
            grab(message, QStringLiteral("window-new-project-failed"));
            static_cast<QMessageBox*>(message)->accept();
        }, 120000); // the base models before the damaged one load slowly in a sanitizer build
        QVERIFY(pressWizardButton(*wizard, QWizard::FinishButton));
    });
    QAction* entry = menuEntry(m_window->form()->menu_File, QStringLiteral("&New Project..."));
    entry->trigger();
    QVERIFY(driver.ran());
    QVERIFY(box && box->ran());
    QCOMPARE(told, QStringLiteral("Invalid File|Could not read file ") + mine);
    QCOMPARE(m_asked, QStringList{QStringLiteral("Invalid File")});
    QVERIFY(!MainWindow::currentProject());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Brennholt Quorvelle"));
    QVERIFY(!m_window->form()->menuProject->isEnabled());
    QVERIFY(entry->isEnabled());
    QVERIFY(!QFileInfo::exists(projects + QStringLiteral("/failing.vo2pro")));
    // Neither the base model imported before the failure nor anything else
    // stays: a further close finds nothing to clear.
    QCOMPARE(namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/DI/")), -1);
    const AddressSpaceSnapshot failed = snapshotWholeAddressSpace();
    QVERIFY(m_window->closeProject(false));
    const QStringList differences = compareSnapshots(failed, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

void TestWindowWizards::newProjectInsideFolder()
{
    // The proposals from the name "../x" stay in the Location, and the
    // output folder follows a Location changed after Back.
    const QString above = m_folder.filePath(QStringLiteral("climb"));
    const QString first = above + QStringLiteral("/first");
    const QString location = above + QStringLiteral("/inside");
    QVERIFY(QDir().mkpath(first));
    QVERIFY(QDir().mkpath(location));
    // A folder remembered from the runs before would be proposed instead.
    openUserSettings()->remove(QStringLiteral("Project/OutputPath"));
    m_asked.clear();
    ModalDriver driver([&](QWidget* modal) {
        auto* wizard = qobject_cast<WizardProject*>(modal);
        QVERIFY(wizard);
        wizard->projectNamePage()->locationField()->setText(first);
        typeText(wizard->projectNamePage()->projectNameField(), QStringLiteral("../x"));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QVERIFY(chooseTemplateFolder(wizard->codePage()->chooser(), QStringLiteral("cpp-types")));
        QVERIFY(pressWizardButton(*wizard, QWizard::BackButton));
        wizard->projectNamePage()->locationField()->setText(location);
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QCOMPARE(wizard->codePage()->outputDirectory(), location + QLatin1Char('/'));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QVERIFY(pressWizardButton(*wizard, QWizard::NextButton));
        QCOMPARE(wizard->currentId(), int(WizardProject::NewModelPage));
        QVERIFY(pressWizardButton(*wizard, QWizard::FinishButton));
    });
    menuEntry(m_window->form()->menu_File, QStringLiteral("&New Project..."))->trigger();
    QVERIFY(driver.ran());
    ProjectModel* project = MainWindow::currentProject();
    QVERIFY(project);
    QCOMPARE(project->outputPath(), location + QLatin1Char('/'));
    QVERIFY2(m_asked.isEmpty(), qPrintable(m_asked.join(QLatin1Char('\n'))));
    // The window saved both files into the Location, and nothing beside it.
    QStringList saved = QDir(location).entryList(QDir::Files | QDir::Hidden);
    saved.sort();
    QCOMPARE(saved, (QStringList{".._x.ua", "___x.vo2pro"}));
    QCOMPARE(QDir(above).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"first", "inside"}));
    QVERIFY(QDir(first).isEmpty());
}

QUORVELLE_TEST_MAIN(TestWindowWizards)
#include "tst_windowwizards.moc"
