// The model and application dialogs as a user meets them, in a real window on
// a (virtual) display over the build's sample: each is chosen from its menu
// entry (the menu bar or the model's context menu in the project tree),
// accepted once and cancelled once, and code generation into a folder that
// holds a changed file asks with DialogOverwriteFiles. A screen grab of each
// dialog shows something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/menuentryid.h"
#include "codegenerator/treeviewproject.h"
#include "codegenerator/windowaskhandler.h"

#include "codegenerator/outputedit.h"
#include "core/model/namespacemetadata.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "dialogs/dialogabout.h"
#include "dialogs/dialogadddocumentation.h"
#include "dialogs/dialogaddexistingmodel.h"
#include "dialogs/dialogaddmodel.h"
#include "dialogs/dialogcompress.h"
#include "dialogs/dialogconsistencycheck.h"
#include "dialogs/dialogeditsettings.h"
#include "dialogs/dialogexporthtml.h"
#include "dialogs/dialogfindgraphicsnode.h"
#include "dialogs/dialogmodelextensions.h"
#include "dialogs/dialogoutputpath.h"
#include "dialogs/dialogoverwritefiles.h"
#include "dialogs/dialogpublishmodel.h"
#include "dialogs/dialogrenamemodel.h"
#include "dialogs/dialogsetnodeids.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "projectfixture.h"
#include "fieldprobe.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/filedialogs.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/values/dialogwidgetnumber.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Uses a real mouse event where the other suite calls click() on the button. A button that is not
// found fails with its label as the message.
void click(QWidget* dialog, const QString& text)
{
    QPushButton* target = FieldProbe::button(dialog, text);
    QVERIFY2(target, qPrintable(text));
    QTest::mouseClick(target, Qt::LeftButton);
}

// Ends the next modal dialog without accepting it.
ModalDriver escape()
{
    return ModalDriver([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
}

} // namespace

// One window and one copy of the sample serve the whole class, so the tests build on each other's
// changes: modelSettings() renames the sample model, addNewModel() and addExistingModel() append
// to the project, and compress() renumbers nodes. A test sets up a driver, picks the entry from
// the menu bar or the model's context menu, checks the effect, then opens the dialog again, ends
// it without accepting and checks that nothing moved.
class TestWindowModelDialogsUser : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    // Holds the copied project and the output of the tests. It is one folder for the whole run, so
    // the tests use different names in it.
    QTemporaryDir m_copy;
    // Path of the copied project file, filled in by openSample().
    QString m_project;
    std::unique_ptr<MainWindow> m_window;
    // Questions without a form, kept after they were given their default answer.
    QList<UserQuestion> m_asked;

    ProjectModel* project() const { return MainWindow::currentProject(); }
    // The row of the sample model below the models entry. Tests also pass it as a namespace index,
    // as the two agree for the sample.
    static constexpr int Sample = 3;
    QString projectFolder() const { return QFileInfo(m_project).absolutePath(); }
    // Looked up through the entry's present URI, so it stays right after modelSettings() has
    // renamed the model.
    int sampleNamespace() const { return namespaceIndex(project()->models().at(Sample)->namespaceUri()); }
    // The whole text of the output window so far. It keeps growing through the run, so tests look
    // for a line in it or compare it before and after.
    QString output() const { return WindowProbe(m_window.get()).outputEdit()->toPlainText(); }

    void grab(QWidget* dialog, const QString& name)
    {
        WindowFixture::verifyScreenGrab(*dialog, m_buildFolder, name);
    }
    // Opens a menu of the menu bar and takes the entry.
    void fromMenuBar(QMenu* menu, const QString& entry, const ModalDriver& driver)
    {
        WindowFixture::chooseFromMenuBar(m_window->menuBar(), menu, entry);
        QTRY_VERIFY_WITH_TIMEOUT(driver.ran(), 5000);
        // The dialog is gone again once the entry's command returned.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    // Opens the context menu of the sample model's row and takes the entry.
    void fromModelMenu(const QString& entry)
    {
        WindowFixture::chooseInContextMenu(m_window->form()->tvProject,
                                           project()->index(Sample, 0, project()->modelsIndex()), entry);
    }
    // Waits for the driver, while the other overload leaves the check to its caller. It does not
    // wait for the dialog to be gone, so compress() does that itself.
    void fromModelMenu(const QString& entry, const ModalDriver& driver)
    {
        fromModelMenu(entry);
        QTRY_VERIFY2(driver.ran(), qPrintable(entry));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void outputPath();
    void modelSettings();
    void publishModel();
    void exportHtml();
    void modelExtensions();
    void nodeIds();
    void overwritePrompt();
    void addNewModel();
    void addExistingModel();
    void checkConsistency();
    void addDocumentation();
    void editSettings();
    // Qt Test runs the slots in the order they are declared here. This one has to stay behind
    // addDocumentation(), which looks up node 5002 of the sample, an identifier that compress()
    // moves.
    void compress();
    void findNode();
    void about();
};

void TestWindowModelDialogsUser::initTestCase()
{
    // A skip in initTestCase() skips the whole class. Screen grabs and real mouse and key events
    // need a window system, and these tests are written for X11.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    // editSettings() saves an author name, so the run goes on only if isolate() succeeds or a
    // configuration folder is already named by the environment.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    {
        // The extensions dialog shows both its pages.
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->setValue(QStringLiteral("NodeAccessInfo/Enabled"), true);
        settings->setValue(QStringLiteral("SimpleExtensionsView/Enabled"), true);
    }
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    QVERIFY(m_copy.isValid());
    // Opens the window on a copy below m_copy, so the tests can rename, add and save without
    // touching the build's sample.
    m_window = WindowFixture::openSample(m_buildFolder, m_copy, m_project);
    QVERIFY(m_window);
    // A question with a form is the window's to show; every other one gets
    // its default answer and is remembered.
    const WindowAskHandler window(m_window.get());
    // The window's handler is captured by value, as the local object ends with this function while
    // the ask handler is used by the tests that follow.
    setAskHandler([this, window](const UserQuestion& question) {
        // Forms such as the overwrite question must really appear, because a driver waits for
        // them. Anything else is answered here, so no unexpected message box can hold up the run.
        if (!question.form.isEmpty())
            return window(question);
        m_asked.append(question);
        return UserAnswer{defaultAnswer(question), false};
    });
}

void TestWindowModelDialogsUser::cleanupTestCase()
{
    WindowFixture::closeSample(m_window);
    // An empty function ends the replacement that addExistingModel() installs, also when that test
    // stopped before its own reset.
    setFileDialogFunction(FileDialogFunction());
}

void TestWindowModelDialogsUser::outputPath()
{
    const QString folder = m_copy.filePath(QStringLiteral("out"));
    // The dialog accepts existing folders, so this one is made before it opens.
    QVERIFY(QDir().mkpath(folder));
    ModalDriver driver([this, folder](QWidget* modal) {
        auto* dialog = qobject_cast<DialogOutputpath*>(modal);
        QVERIFY(dialog);
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        // The field opens with the current path. Selecting it lets the typed folder replace it and
        // not extend it.
        edit->selectAll();
        QTest::keyClicks(edit, folder);
        grab(dialog, QStringLiteral("window-output-path"));
        QTest::mouseClick(FieldProbe::button(dialog, "&Ok"), Qt::LeftButton);
    });
    fromMenuBar(m_window->form()->menuProject, QStringLiteral("Set Output Path..."), driver);
    // The typed path comes back with a closing slash: "out" is stored as "out/".
    QCOMPARE(project()->outputPath(), folder + QLatin1Char('/'));

    ModalDriver cancel([](QWidget* modal) {
        QLineEdit* edit = modal->findChild<QLineEdit*>();
        edit->selectAll();
        // An existing folder on purpose: it could have been accepted, so an unchanged path
        // afterwards is due to Cancel and not to a refused entry.
        QTest::keyClicks(edit, QStringLiteral("/"));
        QTest::mouseClick(FieldProbe::button(modal, "&Cancel"), Qt::LeftButton);
    });
    fromMenuBar(m_window->form()->menuProject, QStringLiteral("Set Output Path..."), cancel);
    QCOMPARE(project()->outputPath(), folder + QLatin1Char('/'));
}

void TestWindowModelDialogsUser::modelSettings()
{
    // The pointer is kept across the rename, which shows that the entry is changed in place and
    // not replaced by a new one.
    ProjectModelNodeModel* entry = project()->models().at(Sample);
    const QString renamed = QStringLiteral("http://example.org/SampleRenamed/");
    ModalDriver driver([this, renamed](QWidget* modal) {
        auto* dialog = qobject_cast<DialogRenameModel*>(modal);
        QVERIFY(dialog);
        QLineEdit* uri = nullptr;
        // The URI field is found by what it shows, the model's present namespace, so the test does
        // not depend on the position of the field in the dialog.
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            if (edit->text() == namespaceUri(Sample))
                uri = edit;
        }
        QVERIFY(uri);
        uri->selectAll();
        QTest::keyClicks(uri, renamed);
        grab(dialog, QStringLiteral("window-model-settings"));
        QTest::mouseClick(FieldProbe::button(dialog, "&Ok"), Qt::LeftButton);
    });
    fromModelMenu(QStringLiteral("&Model Settings..."));
    // Can be checked at once, without waiting: choosing the entry returns after the dialog has
    // been answered.
    QVERIFY(driver.ran());
    QCOMPARE(entry->namespaceUri(), renamed);
    QCOMPARE(namespaceUri(Sample), renamed);

    ModalDriver cancel([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    fromModelMenu(QStringLiteral("&Model Settings..."));
    QVERIFY(cancel.ran());
    // Still the name from the first pass. The rename also stays for the tests that follow.
    QCOMPARE(entry->namespaceUri(), renamed);
}

void TestWindowModelDialogsUser::publishModel()
{
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogPublishModel*>(modal);
        QVERIFY(dialog);
        // Second line edit among the direct children of the form; edits nested in composite
        // widgets are left out of the count.
        QLineEdit* version = dialog->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).at(1);
        version->selectAll();
        QTest::keyClicks(version, QStringLiteral("1.2.0"));
        grab(dialog, QStringLiteral("window-publish-model"));
        QTest::mouseClick(FieldProbe::button(dialog, "&Ok"), Qt::LeftButton);
    });
    fromModelMenu(QStringLiteral("Publish Model..."));
    QVERIFY(driver.ran());
    // Read from the model with empty metadata passed in, so the version can only be the one the
    // dialog stored.
    QCOMPARE(readNamespaceMetadata(Sample, NamespaceMetadata()).namespaceVersion(), QStringLiteral("1.2.0"));

    ModalDriver cancel([](QWidget* modal) {
        QLineEdit* version = modal->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).at(1);
        // A version that differs from the stored "1.2.0", so a cancelled form that wrote its
        // content would be noticed.
        version->setText(QStringLiteral("9"));
        QTest::mouseClick(FieldProbe::button(modal, "&Cancel"), Qt::LeftButton);
    });
    fromModelMenu(QStringLiteral("Publish Model..."));
    QVERIFY(cancel.ran());
    QCOMPARE(readNamespaceMetadata(Sample, NamespaceMetadata()).namespaceVersion(), QStringLiteral("1.2.0"));
}

void TestWindowModelDialogsUser::exportHtml()
{
    // The model menu keeps this entry hidden: its command is taken as the
    // entry would.
    QAction* entry = MenuEntryId::find(m_window->form()->tvProject->modelMenu(),
                                       TreeViewProject::ModelMenuEntry::ExportHtml);
    QVERIFY(entry);
    // The command works on the current entry. No context menu is opened on the row here, so the
    // row has to be made current by hand.
    m_window->form()->tvProject->setCurrentIndex(project()->index(Sample, 0, project()->modelsIndex()));
    const QString folder = m_copy.filePath(QStringLiteral("html"));
    ModalDriver driver([this, folder](QWidget* modal) {
        auto* dialog = qobject_cast<DialogExportHtml*>(modal);
        QVERIFY(dialog);
        QLineEdit* location = dialog->findChild<DialogWidgetDirectory*>()->lineEdit();
        // Typed without clearing the field first: the path comes out right because the field opens
        // empty.
        QTest::keyClicks(location, folder);
        grab(dialog, QStringLiteral("window-export-html"));
        QTest::mouseClick(FieldProbe::button(dialog, "&Ok"), Qt::LeftButton);
    });
    entry->trigger();
    QVERIFY(driver.ran());
    // The test enters no file name, so this is the one the dialog proposes by itself.
    QVERIFY(QFile::exists(folder + QStringLiteral("/doc4_uainformationmodels.dox")));

    // Removed before the second pass. Otherwise the file of the first pass would be there whether
    // or not the cancelled dialog exported anything.
    QVERIFY(QFile::remove(folder + QStringLiteral("/doc4_uainformationmodels.dox")));
    ModalDriver cancel(ModalDriver::reject());
    entry->trigger();
    QVERIFY(cancel.ran());
    QVERIFY(!QFile::exists(folder + QStringLiteral("/doc4_uainformationmodels.dox")));
}

void TestWindowModelDialogsUser::modelExtensions()
{
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogModelExtensions*>(modal);
        QVERIFY(dialog);
        // Enlarged before the grab, so the picture has room for the pages that the settings from
        // initTestCase() switch on.
        dialog->resize(700, 600);
        grab(dialog, QStringLiteral("window-model-extensions"));
        QTest::mouseClick(FieldProbe::button(dialog, "OK"), Qt::LeftButton);
    });
    fromModelMenu(QStringLiteral("Set model extensions..."));
    QVERIFY(driver.ran());

    ModalDriver cancel([](QWidget* modal) { QTest::mouseClick(FieldProbe::button(modal, "Cancel"), Qt::LeftButton); });
    fromModelMenu(QStringLiteral("Set model extensions..."));
    QVERIFY(cancel.ran());
}

void TestWindowModelDialogsUser::nodeIds()
{
    // This menu is found by its object name in the window, unlike those taken from the form, so
    // renaming the object breaks this lookup at run time and not at build time.
    QMenu* settings = m_window->findChild<QMenu*>(QStringLiteral("menuSettings"));
    QVERIFY(settings);
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = dynamic_cast<DialogSetNodeIds*>(modal);
        QVERIFY(dialog);
        // The third number field, read back as defaultNodeIdStart(1). It is filled by selecting
        // and typing, so 15001 replaces the earlier start value.
        DialogWidgetNumber* objects = dialog->findChildren<DialogWidgetNumber*>().at(2);
        objects->selectAll();
        QTest::keyClicks(objects, QStringLiteral("15001"));
        grab(dialog, QStringLiteral("window-set-nodeids"));
        QTest::mouseClick(FieldProbe::button(dialog, "&Ok"), Qt::LeftButton);
    });
    fromMenuBar(settings, QStringLiteral("Select NodeIds for new nodes..."), driver);
    QCOMPARE(ProjectModel::defaultNodeIdStart(1), 15001);

    ModalDriver cancel([](QWidget* modal) {
        // Another number than the stored one: with 15001 again, the check after Cancel could not
        // tell a kept value from an overwritten one.
        modal->findChildren<DialogWidgetNumber*>().at(2)->setText(QStringLiteral("1"));
        QTest::mouseClick(FieldProbe::button(modal, "&Cancel"), Qt::LeftButton);
    });
    fromMenuBar(settings, QStringLiteral("Select NodeIds for new nodes..."), cancel);
    QCOMPARE(ProjectModel::defaultNodeIdStart(1), 15001);
}

// Generated once, one file changed by hand, generated again: the question
// names that file, and No to All keeps the hand's change.
void TestWindowModelDialogsUser::overwritePrompt()
{
    const QString folder = m_copy.filePath(QStringLiteral("generated-by-test"));
    QVERIFY(QDir().mkpath(folder));
    // Set directly on the project, without the dialog, so this test generates into a new folder
    // that holds no files.
    project()->setOutputPath(folder);
    QToolButton* compile = nullptr;
    // The toolbar's button is found through the action it stands for, so neither its position nor
    // its label matters.
    for (QToolButton* button : m_window->form()->ApplicationToolbar->findChildren<QToolButton*>()) {
        if (button->defaultAction() == m_window->form()->actCompile)
            compile = button;
    }
    QVERIFY(compile);
    // The first run writes new files only.
    QTest::mouseClick(compile, Qt::LeftButton);
    // Repeats the check until a first file turns up, as the click itself does not say whether
    // anything was written.
    QTRY_VERIFY(!QDir(folder).entryList(QDir::Files).isEmpty());
    QString changed;
    // Picks a generated header by its ending, as the first part of its name depends on the model.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (name.endsWith(QLatin1String("_nodeids.h")))
            changed = folder + QLatin1Char('/') + name;
    }
    QVERIFY(!changed.isEmpty());
    QFile file(changed);
    // Appending keeps the generated text and adds one line, so the file differs from what the next
    // run would write.
    QVERIFY(file.open(QIODevice::Append));
    file.write("// changed by hand\n");
    // Closing writes the buffered line to disk. Both the comparison copy taken next and the second
    // run read the file from there.
    file.close();
    const QByteArray handWritten = ProjectFixture::fileContents(changed);

    // Collects the dialog's texts inside the driver, since the dialog may be gone when they are
    // compared.
    QStringList shown;
    ModalDriver driver([this, &shown](QWidget* modal) {
        auto* dialog = qobject_cast<DialogOverwriteFiles*>(modal);
        QVERIFY(dialog);
        // Labels without text are left out, so the count of one below refers to the question
        // alone.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                shown.append(label->text());
        }
        grab(dialog, QStringLiteral("window-overwrite-files"));
        QTest::mouseClick(FieldProbe::button(dialog, "NoToAll"), Qt::LeftButton);
    });
    QTest::mouseClick(compile, Qt::LeftButton);
    QTRY_VERIFY(driver.ran());
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith(QLatin1String("Do you want to overwrite the file ")));
    // No slash means that the question gives the bare file name and not its path.
    QVERIFY(!shown.first().contains(QLatin1Char('/')));
    // Compared byte by byte with the copy from before the second run, so a file rewritten with
    // equal generated code would fail as well, since it lacks the added line.
    QCOMPARE(ProjectFixture::fileContents(changed), handWritten);
}

void TestWindowModelDialogsUser::addNewModel()
{
    // Tests before this one may have changed the list, so the count is taken here and not assumed.
    const qsizetype models = project()->models().size();
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddModel*>(modal);
        // With another dialog the function just ends. The checks after the command then fail,
        // because no model was added.
        if (!dialog)
            return;
        // The model name is the form's first field; the file goes beside the
        // project, not among the program's models where the sample's first
        // models lie.
        QTest::keyClicks(dialog->findChildren<QLineEdit*>().first(), QStringLiteral("Tank"));
        QCOMPARE(dialog->findChild<DialogWidgetDirectory*>()->text(), projectFolder() + QLatin1Char('/'));
        grab(dialog, QStringLiteral("window-add-new-model"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromMenuBar(m_window->form()->menuProject, QStringLiteral("Add &New Model..."), driver);
    QCOMPARE(project()->models().size(), models + 1);
    QCOMPARE(project()->models().last()->namespaceUri(), QStringLiteral("http://example.com/Tank/"));
    // The window saved the project and the new model.
    QVERIFY(QFileInfo(projectFolder() + QStringLiteral("/tank.ua")).isFile());
    QFile written(m_project);
    // Reads the project file from disk: the model has to be listed there and not only in the open
    // project.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("tank.ua"));

    fromMenuBar(m_window->form()->menuProject, QStringLiteral("Add &New Model..."), escape());
    QCOMPARE(project()->models().size(), models + 1);
}

void TestWindowModelDialogsUser::addExistingModel()
{
    // The model is copied beside the project first, so the file name the project records can be
    // compared with a path the test knows.
    const QString file = projectFolder() + QStringLiteral("/Opc.Ua.IA.NodeSet2.ua");
    QVERIFY(QFile::copy(m_buildFolder + QStringLiteral("/models/Opc.Ua.IA.NodeSet2.ua"), file));
    // Stands in for the file chooser: the "..." button gets this path back at once, and no second
    // dialog opens on top of the first.
    setFileDialogFunction([file](const FileDialogRequest&) { return file; });
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddExistingModel*>(modal);
        if (!dialog)
            return;
        click(dialog, QStringLiteral("..."));
        grab(dialog, QStringLiteral("window-add-existing-model"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromMenuBar(m_window->form()->menuProject, QStringLiteral("Add &Existing Model..."), driver);
    setFileDialogFunction(FileDialogFunction());
    QCOMPARE(project()->models().last()->fileName(), file);
    // Index 0 belongs to the OPC UA base namespace, so a model that was really loaded has an index
    // above it.
    QVERIFY(namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/IA/")) > 0);

    // Counted after the first pass, which has already added its model.
    const int models = int(project()->models().size());
    fromMenuBar(m_window->form()->menuProject, QStringLiteral("Add &Existing Model..."), escape());
    QCOMPARE(project()->models().size(), models);
}

void TestWindowModelDialogsUser::checkConsistency()
{
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogConsistencyCheck*>(modal);
        if (!dialog)
            return;
        grab(dialog, QStringLiteral("window-check-consistency"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromModelMenu(QStringLiteral("Check Consistency..."), driver);
    // The output has to name the checks that were run, and two of them are taken as evidence.
    QVERIFY(output().contains(QLatin1String("Test Congruency")));
    QVERIFY(output().contains(QLatin1String("Test TypesAreInherited")));

    // The output already holds the report of the first pass, so the whole text is compared: a
    // cancelled check may not add a single line.
    const QString before = output();
    fromModelMenu(QStringLiteral("Check Consistency..."), escape());
    QCOMPARE(output(), before);
}

void TestWindowModelDialogsUser::addDocumentation()
{
    const QString file = projectFolder() + QStringLiteral("/mill.dox");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The "s" before the colon is a prefix and not a number. The table in the dialog maps it to a
    // namespace, so "s:i=5002" becomes node 5002 of the sample model.
    out.write("/** \\node s:i=5002\n * \\brief The mill grinds.\n */\n");
    out.close();
    // The leading :: is needed, because the test slot findNode() of this class hides the global
    // function of that name.
    RoDidiNode* mill = ::findNode(UaNodeId(5002u, quint16(sampleNamespace())));
    QVERIFY(mill);
    const QString ns = QString::number(sampleNamespace());
    ModalDriver driver([this, file, ns](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddDocumentation*>(modal);
        if (!dialog)
            return;
        dialog->findChild<DialogWidgetDirectory*>()->setText(projectFolder());
        QTest::keyClicks(dialog->findChildren<QLineEdit*>().first(), QStringLiteral("mill.dox"));
        auto* table = dialog->findChild<QTableWidget*>();
        // The table takes ownership of the items, so they are not deleted here. Column 0 holds the
        // prefix used in the file, column 1 the namespace index as text.
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("s")));
        table->setItem(0, 1, new QTableWidgetItem(ns));
        grab(dialog, QStringLiteral("window-add-documentation"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromMenuBar(m_window->form()->menuProject, QStringLiteral("Add Documentation..."), driver);
    // The node looked up before the command now has its documentation, which shows that prefix and
    // identifier were resolved to the right node.
    QVERIFY(mill->documentation());
    QCOMPARE(project()->documentations().size(), 1);

    fromMenuBar(m_window->form()->menuProject, QStringLiteral("Add Documentation..."), escape());
    QCOMPARE(project()->documentations().size(), 1);
}

void TestWindowModelDialogsUser::editSettings()
{
    QMenu* settings = m_window->findChild<QMenu*>(QStringLiteral("menuSettings"));
    QVERIFY(settings);
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogEditSettings*>(modal);
        if (!dialog)
            return;
        // The author's name on the "Code Generation" page, opened first.
        LumoToolBoxPage* page = dialog->toolBox()->page(1);
        // The page has to be open before its fields can take typed text, and the next check
        // confirms that it is.
        QTest::mouseClick(page->button(), Qt::LeftButton);
        QVERIFY(page->isExpanded());
        // Only the first line edit of this page is touched, and it is the one stored as
        // Author/AuthorName.
        QTest::keyClicks(page->content()->findChildren<QLineEdit*>().first(), QStringLiteral("Ada"));
        grab(dialog, QStringLiteral("window-edit-settings"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromMenuBar(settings, QStringLiteral("Edit Settings..."), driver);
    QVERIFY(output().contains(QLatin1String("Settings saved.")));
    // Read through a newly opened settings object, so the value has to have been stored and not
    // just kept by the dialog.
    QCOMPARE(openUserSettings()->value(QStringLiteral("Author/AuthorName")).toString(), QStringLiteral("Ada"));

    fromMenuBar(settings, QStringLiteral("Edit Settings..."), escape());
    QCOMPARE(openUserSettings()->value(QStringLiteral("Author/AuthorName")).toString(), QStringLiteral("Ada"));
}

void TestWindowModelDialogsUser::compress()
{
    const UaNodeId mill(5002u, quint16(sampleNamespace()));
    // The precondition for the check below: the node must exist under its old identifier, or its
    // absence afterwards would prove nothing.
    QVERIFY(::findNode(mill));
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogCompress*>(modal);
        if (!dialog)
            return;
        // The lowest identifier to be moved. Node 5002 lies above it, so it has to get a new
        // number.
        dialog->findChild<QSpinBox*>()->setValue(5001);
        grab(dialog, QStringLiteral("window-compress"));
        click(dialog, QStringLiteral("&Ok"));
    });
    fromModelMenu(QStringLiteral("Compress Numeric NodeIds..."), driver);
    // The driver's function has run at this point, but the command may still be busy, so the test
    // waits for the dialog to be gone before it looks at the nodes.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Renumbered from 1: the identifiers from 5001 up moved down.
    QVERIFY(!::findNode(mill));

    ModalDriver cancel([](QWidget* modal) {
        if (auto* dialog = qobject_cast<DialogCompress*>(modal))
            click(dialog, QStringLiteral("&Cancel"));
    });
    const int nodes = int(plainNamespaceNodes(quint16(sampleNamespace())).size());
    // Taken after the first pass, so it is a new identifier. If the cancelled pass renumbered
    // anything, the count could stay the same, hence the look at one identifier too.
    const UaNodeId first = plainNamespaceNodes(quint16(sampleNamespace())).last()->nodeId();
    fromModelMenu(QStringLiteral("Compress Numeric NodeIds..."), cancel);
    QCOMPARE(int(plainNamespaceNodes(quint16(sampleNamespace())).size()), nodes);
    QVERIFY(::findNode(first));
}

void TestWindowModelDialogsUser::findNode()
{
    // The sample opens on a node's document; nodes are found in the model view.
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_View, QStringLiteral("View &Model"));
    // The action becomes available with the model view, so the test waits for it before opening
    // the Edit menu.
    QTRY_VERIFY(m_window->form()->actFind->isEnabled());
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_Edit, QStringLiteral("&Find Node..."));
    // This dialog is not modal and no driver can wait for it. The window keeps it, and the probe
    // hands it out once the command has created and shown it.
    QTRY_VERIFY(WindowProbe(m_window.get()).findDialog() && WindowProbe(m_window.get()).findDialog()->isVisible());
    auto* dialog = qobject_cast<DialogFindGraphicsNode*>(WindowProbe(m_window.get()).findDialog());
    QVERIFY(dialog);
    // Typing starts after the window system has shown the dialog, so the keys do not arrive too
    // early.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::keyClicks(dialog->lineEdit(), QStringLiteral("Objects"));
    click(dialog, QStringLiteral("&Find"));
    grab(dialog, QStringLiteral("window-find-node"));
    // Find searches and leaves the dialog open for the next search; it is Cancel that puts it
    // away.
    QVERIFY(dialog->isVisible());
    click(dialog, QStringLiteral("&Cancel"));
    QVERIFY(!dialog->isVisible());

    // Opened again it is the same window with the last text.
    WindowFixture::chooseFromMenuBar(m_window->menuBar(), m_window->form()->menu_Edit, QStringLiteral("&Find Node..."));
    // The pointer from the first opening is used again on purpose: Cancel hides the dialog and
    // does not delete it, which is why the text is still there.
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->lineEdit()->text(), QStringLiteral("Objects"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
}

void TestWindowModelDialogsUser::about()
{
    ModalDriver driver([this](QWidget* modal) {
        // Another dialog would be left unanswered here. The grab and the OK button belong to the
        // about box alone.
        auto* dialog = qobject_cast<DialogAbout*>(modal);
        if (!dialog)
            return;
        grab(dialog, QStringLiteral("window-about"));
        click(dialog, QStringLiteral("OK"));
    });
    fromMenuBar(m_window->form()->menuHelp, QStringLiteral("About Quorvelle..."), driver);
    fromMenuBar(m_window->form()->menuHelp, QStringLiteral("About Quorvelle..."), escape());
    // The folder its button opens is there beside the built program, with
    // the texts of the components the box names.
    const QDir licenses(DialogAbout::licenseFolder());
    QVERIFY2(licenses.exists(), qPrintable(licenses.path()));
    // The file name doubles as the failure message, so a text that was not put beside the program
    // is named directly.
    for (const char* text : {"qt6-base.copyright", "openssl.copyright", "libxml2.copyright", "README.md"})
        QVERIFY2(QFileInfo(licenses.filePath(QLatin1String(text))).isFile(), text);
}

QUORVELLE_TEST_MAIN(TestWindowModelDialogsUser)
#include "tst_windowmodeldialogsuser.moc"
