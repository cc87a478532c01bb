// The window's model and application dialogs, the real ones, over the sample
// project: each reached through its command, accepted or cancelled, and what
// the window does with the answer. A dialog accepted as it opened changes no
// namespace's export and marks nothing.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeviewproject.h"

#include "askrecorder.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespacemetadata.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "dialogs/dialogaddmodel.h"
#include "dialogs/dialogeditsettings.h"
#include "dialogs/dialogexporthtml.h"
#include "dialogs/dialogexportmultiplemodels.h"
#include "dialogs/dialognewproject.h"
#include "dialogs/dialognodeaccessinfonames.h"
#include "dialogs/dialogoutputpath.h"
#include "dialogs/dialogpublishmodel.h"
#include "dialogs/dialogrenamemodel.h"
#include "dialogs/dialogselectnamespaces.h"
#include "dialogs/dialogsetnodeids.h"
#include "dialogs/dialogupdateencodingnodes.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "modaldriver.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "fieldprobe.h"
#include "processrun.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "views/uainformationmodel.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "widgets/values/dialogwidgetnumber.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The path compiled in as QUORVELLE_PROGRAM loses its file name here, so /b/bin/app gives /b/bin.
// The suite uses the result twice: as the program folder set for the whole run, and as the place
// each test's sample copy comes from.
QString programFolderOfBuild()
{
    return QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
}



// A file that cannot be opened reads as "<missing>" and not as empty bytes, so a failed check that
// prints the content tells the two cases apart.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The real dialogs, but the models a new project gets are only asked for.
class Dialogs : public MainWindowDialogs
{
public:
    // One entry per call, in call order. The object serves the whole run, so init() empties the
    // list before each test.
    QStringList calls;
    // Answers false without adding a model, so a project made by newProject() stays empty and its
    // namespace count can be checked as 0. The flag is written as a digit: a project without
    // models gives "addExistingModel 1".
    bool addExistingModel(ProjectModel*, bool projectHasNoModel, const QString&, const QString&,
                          MainWindow*) override
    {
        calls.append(QStringLiteral("addExistingModel %1").arg(projectHasNoModel));
        return false;
    }
};

} // namespace

// init() gives each test a new window, a new question recorder and its own copy of the sample, and
// cleanup() takes them down again. The tests share one pattern: a ModalDriver is set up first,
// because the window's command does not return until the dialog is answered; then the command is
// called through the probe; then driver.ran() proves that the dialog came up, and the project, the
// model or the files on disk are compared.
class TestWindowModelDialogs : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class and removed with the object, so each test, and each row
    // that writes, needs a path of its own below it.
    QTemporaryDir m_folder;
    QString m_project;
    // Borrowed: setWindowDialogs() took over the object in initTestCase(). It may be used until
    // cleanupTestCase() replaces the window's dialogs.
    Dialogs* m_dialogs = nullptr;
    std::unique_ptr<MainWindow> m_window;
    // Records the questions the window asks. It lives as long as one test, so its counts start at
    // zero in init().
    std::unique_ptr<AskRecorder> m_ask;
    // Exports of the untouched sample by namespace index, filled by the first row of
    // untouchedMeansUnchanged() and reused by its later rows.
    QList<QByteArray> m_sampleExports;

    // Built anew at each use around the current window, as init() replaces the window between
    // tests and a stored probe would keep pointing at the old one.
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    ProjectModel* project() const { return MainWindow::currentProject(); }
    // One number serves as the row below the models entry and as the namespace index, which agree
    // for the sample as it is opened. The comparison makes sure the window took the selection,
    // since the commands work on the current entry.
    void selectModel(int ns)
    {
        m_window->form()->tvProject->setCurrentIndex(project()->index(ns, 0, project()->modelsIndex()));
        QCOMPARE(probe().currentModelEntry(), project()->models().at(ns));
    }
    // Every namespace's NodeSet export, without the metadata question.
    static QList<QByteArray> exportAll()
    {
        // The position in the list is the namespace index, which lets a difference be reported by
        // the URI of its namespace.
        QList<QByteArray> files;
        for (int ns = 0; ns < namespaceCount(); ++ns) {
            // A new writer per namespace keeps anything collected for one document out of the
            // next.
            XmlWriterNewSchema writer;
            files.append(writer.createDocument({quint16(ns)}, false).toByteArray());
        }
        return files;
    }
    // The indexes come in ascending order, so two snapshots can be compared directly as lists.
    QList<quint16> modifiedNamespaces() const
    {
        QList<quint16> marked;
        for (int ns = 0; ns < namespaceCount(); ++ns) {
            if (ModifiedNamespaces::instance()->isModified(quint16(ns)))
                marked.append(quint16(ns));
        }
        return marked;
    }

private slots:
    void initTestCase()
    {
        // These tests write user settings, so the run goes on only if isolate() succeeds or the
        // environment already names a configuration folder.
        QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        QVERIFY(m_folder.isValid());
        setProgramFolder(programFolderOfBuild());
        auto dialogs = std::make_unique<Dialogs>();
        // The pointer has to be taken before the move two lines on, after which the local
        // unique_ptr is empty.
        m_dialogs = dialogs.get();
        setWindowDialogs(std::move(dialogs));
    }

    void init()
    {
        m_dialogs->calls.clear();
        m_window = std::make_unique<MainWindow>();
        // In place before the project is loaded, so a question asked while loading would be
        // recorded too and would upset the tests that expect exactly one.
        m_ask = std::make_unique<AskRecorder>();
        // Test name, a dash and the row with blanks as underscores: "publishHook-accepted" or
        // "untouchedMeansUnchanged-encoding_nodes_of_DI". A test without rows has no data tag and
        // ends in the dash, as in "newProject-". publishHook() spells this name out again to find
        // its export, so both must change together.
        const QString name = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                             + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        m_project = WindowFixture::copySample(programFolderOfBuild(), m_folder, name);
        QVERIFY(m_window->loadProject(m_project));
    }

    void cleanup()
    {
        // Closing comes first, while the recorder still stands to take any question. A test may
        // have left no project open, hence the condition.
        if (m_window && m_window->session()->isProjectOpen())
            QVERIFY(m_window->session()->closeProject(false));
        // The recorder goes before the window, the reverse of the order in which init() made them.
        m_ask.reset();
        m_window.reset();
    }

    void cleanupTestCase()
    {
        // From here on m_dialogs must not be used, as the window's dialogs are no longer the
        // object it points to.
        setWindowDialogs(nullptr);
        setProgramFolder(QString());
    }

    void outputPath_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancelled") << false;
        QTest::newRow("accepted") << true;
    }

    void outputPath()
    {
        QFETCH(bool, accept);
        const QString before = project()->outputPath();
        // The flag turns into a digit, so the rows use out-0 and out-1 and neither finds the
        // other's folder.
        const QString target = m_folder.filePath(QStringLiteral("out-%1").arg(accept));
        QVERIFY(QDir().mkpath(target));
        // Both flags start with the value the checks below reject, so a driver function that never
        // ran cannot pass for a correct answer.
        bool okForMissing = true;
        bool okForExisting = false;
        ModalDriver driver([&](QWidget* modal) {
            QVERIFY(qobject_cast<DialogOutputpath*>(modal));
            QPushButton* ok = FieldProbe::button(modal, "&Ok");
            QLineEdit* edit = modal->findChild<QLineEdit*>();
            // Nothing in this class creates this folder. Ok has to be disabled for it and enabled
            // again for the existing one, within the same open dialog.
            edit->setText(m_folder.filePath(QStringLiteral("missing")));
            okForMissing = ok->isEnabled();
            edit->setText(target);
            okForExisting = ok->isEnabled();
            (accept ? ok : FieldProbe::button(modal, "&Cancel"))->click();
        });
        // Returns after the driver's function has clicked a button, so the locals captured by
        // reference are still alive while it runs.
        probe().sltSetOutputPath();
        QVERIFY(driver.ran());
        QVERIFY(!okForMissing);
        QVERIFY(okForExisting);
        // An accepted path is stored with a closing slash: the folder out-1 is kept as "out-1/". A
        // cancelled dialog leaves the earlier path untouched.
        QCOMPARE(project()->outputPath(), accept ? target + QLatin1Char('/') : before);
        // The window holds the output path a second time, and it must follow the project's value.
        QCOMPARE(probe().outputPath(), accept ? target + QLatin1Char('/') : before);
        // Accepted, the project is saved at once.
        QCOMPARE(ProjectModel::isModified(), false);
    }

    // Exporting a model without metadata offers the publish form; only an
    // accepted one gives the model its metadata object.
    void publishHook_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancelled") << false;
        QTest::newRow("accepted") << true;
    }

    void publishHook()
    {
        QFETCH(bool, accept);
        const quint16 ns = 3;
        selectModel(ns);
        // The precondition of the test: with metadata already present the export would have no
        // reason to offer the form.
        QVERIFY(!hasNamespaceMetadataNode(ns));
        QString shownUri;
        ModalDriver driver([&](QWidget* modal) {
            QVERIFY(qobject_cast<DialogPublishModel*>(modal));
            // findChild returns the first line edit of the form, which is the one that shows the
            // namespace URI.
            shownUri = modal->findChild<QLineEdit*>()->text();
            (accept ? FieldProbe::button(modal, "&Ok") : FieldProbe::button(modal, "&Cancel"))->click();
        });
        probe().sltSaveXML();
        QVERIFY(driver.ran());
        // The form reaches the user through a question, and one export may ask it once, whatever
        // the answer.
        QCOMPARE(m_ask->asked.size(), 1);
        QCOMPARE(m_ask->asked.first().title, QStringLiteral("Publish Model"));
        QCOMPARE(shownUri, namespaceUri(ns));
        QCOMPARE(hasNamespaceMetadataNode(ns), accept);
        // The export lands in the folder of the test's own sample copy, for the accepted row
        // publishHook-accepted/SampleModel.xml.
        const QByteArray exported = contents(m_folder.filePath(QStringLiteral("publishHook-%1/SampleModel.xml")
                                                                   .arg(QString::fromLatin1(QTest::currentDataTag()))));
        // Either spelling counts as metadata in the file, the type's name or its numeric node id.
        QCOMPARE(exported.contains("NamespaceMetadataType") || exported.contains("i=11616"), accept);
    }

    void publishModel()
    {
        const quint16 ns = 3;
        selectModel(ns);
        ModalDriver driver([](QWidget* modal) {
            // Restricted to direct children, so the line edits inside composite widgets do not
            // shift the positions. The second one is the version.
            const QList<QLineEdit*> edits = modal->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
            edits.at(1)->setText(QStringLiteral("2.1.0"));
            FieldProbe::button(modal, "&Ok")->click();
        });
        probe().sltPublishModel();
        QVERIFY(driver.ran());
        // Read back from the model with empty metadata passed in, so the expected version and URI
        // cannot come from the test itself.
        const NamespaceMetadata stored = readNamespaceMetadata(ns, NamespaceMetadata());
        QCOMPARE(stored.namespaceVersion(), QStringLiteral("2.1.0"));
        QCOMPARE(stored.namespaceUri(), namespaceUri(ns));
        // The counterpart of the publish rows in untouchedMeansUnchanged(): a changed version
        // marks the namespace, an accepted form without a change does not.
        QVERIFY(ModifiedNamespaces::instance()->isModified(ns));
    }

    // Accepted as they open, the dialogs that write the model leave every
    // namespace's export as it was and mark nothing.
    void untouchedMeansUnchanged_data()
    {
        // The command is a short word that the test maps to a slot of the window; a word other
        // than the three it compares with runs the encoding nodes update.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("ns");
        QTest::addColumn<bool>("opens");
        QTest::newRow("names") << "names" << 0 << true;
        QTest::newRow("extensions of DI") << "extensions" << 1 << true;
        QTest::newRow("publish base, date kept") << "publish" << 0 << true;
        QTest::newRow("publish DI, date kept") << "publish" << 1 << true;
        // A locked model's encoding nodes are not updated: a warning says so
        // and the dialog does not open.
        QTest::newRow("encoding nodes of DI") << "encoding" << 1 << false;
        QTest::newRow("encoding nodes of the base model") << "encoding" << 0 << false;
        QTest::newRow("encoding nodes of the sample model") << "encoding" << 3 << true;
    }

    void untouchedMeansUnchanged()
    {
        QFETCH(QString, command);
        QFETCH(int, ns);
        QFETCH(bool, opens);
        // Both settings are switched on before a command runs, because they belong to the names
        // and extensions dialogs, and sync() writes them out so that a separate settings object
        // sees them.
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->setValue(QStringLiteral("NodeAccessInfo/Enabled"), true);
        settings->setValue(QStringLiteral("SimpleExtensionsView/Enabled"), true);
        settings->sync();
        selectModel(ns);
        // Taken before the command and compared after it, so a namespace already marked by loading
        // does not count against the dialog.
        const QList<quint16> marked = modifiedNamespaces();
        // Every row starts from a fresh copy of the sample: its exports are
        // taken once.
        if (m_sampleExports.isEmpty())
            m_sampleExports = exportAll();
        const QList<QByteArray>& before = m_sampleExports;
        // Guards the cached exports: they fit this row only if its copy of the sample has the same
        // number of namespaces as the first one had.
        QCOMPARE(before.size(), namespaceCount());
        ModalDriver driver([&](QWidget* modal) {
            // Only some of the dialogs have this box. Left ticked, it would put the present time
            // into the publication date, and the export would differ although nothing was edited.
            if (QCheckBox* current = FieldProbe::checkBox(modal, "Use Current Time"))
                current->setChecked(false);
            // The dialogs label their button differently, "&Ok" or "OK", so both are tried before
            // the test gives up.
            QPushButton* ok = FieldProbe::button(modal, "&Ok");
            if (!ok)
                ok = FieldProbe::button(modal, "OK");
            QVERIFY(ok);
            ok->click();
        }, opens ? 5000 : 200);
        // Drops what was asked earlier, so the count of one below belongs to this command.
        m_ask->asked.clear();
        if (command == QLatin1String("names"))
            probe().sltEditNodeAccessInfoGroups();
        else if (command == QLatin1String("extensions"))
            probe().sltModelExtensions();
        else if (command == QLatin1String("publish"))
            probe().sltPublishModel();
        else
            probe().sltUpdateEncodingNodes();
        // For a row where no dialog is expected the driver was given 200, and waiting 300 here
        // lets that time run out before ran() is read. Where a dialog is expected, the command has
        // already returned and 0 is enough.
        QTest::qWait(opens ? 0 : 300);
        QCOMPARE(driver.ran(), opens);
        if (!opens) {
            QCOMPARE(m_ask->asked.size(), 1);
            QCOMPARE(m_ask->asked.first().text, QStringLiteral("Model is locked"));
        }
        QCOMPARE(modifiedNamespaces(), marked);
        const QList<QByteArray> after = exportAll();
        QCOMPARE(after.size(), before.size());
        // Compared byte by byte, with the namespace URI as the message in place of two whole
        // documents.
        for (int i = 0; i < before.size(); ++i)
            QVERIFY2(after.at(i) == before.at(i), qPrintable(namespaceUri(quint16(i))));
    }

    void exportHtml()
    {
        selectModel(3);
        const QString folder = m_folder.filePath(QStringLiteral("html"));
        ModalDriver driver([&](QWidget* modal) {
            QVERIFY(qobject_cast<DialogExportHtml*>(modal));
            // The folder does not exist yet. That index.dox is found in it afterwards shows that
            // the export creates it.
            modal->findChild<DialogWidgetDirectory*>()->lineEdit()->setText(folder);
            modal->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).first()->setText("index");
            FieldProbe::button(modal, "&Ok")->click();
        });
        probe().sltExportHtml();
        QVERIFY(driver.ran());
        QVERIFY(QFile::exists(folder + QStringLiteral("/index.dox")));
        // The key contains the namespace URI, so the file name is remembered per model. It is
        // stored with the suffix: "index" was typed, "index.dox" is kept.
        QCOMPARE(openUserSettings()->value(QStringLiteral("HtmlDocumentation/") + namespaceUri(3) + "/Filename").toString(),
                 QStringLiteral("index.dox"));
    }

    void newProject()
    {
        const QString file = m_folder.filePath(QStringLiteral("fresh/Plant.vo2pro"));
        const QString output = m_folder.filePath(QStringLiteral("fresh/out"));
        // Creates the folder "fresh" on the way, which the project file needs as well.
        QVERIFY(QDir().mkpath(output));
        ModalDriver driver([&](QWidget* modal) {
            QVERIFY(qobject_cast<DialogNewProject*>(modal));
            // Direct children only: file first, project name second. The output folder's edit sits
            // inside its own widget and is reached through that.
            const QList<QLineEdit*> edits = modal->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
            edits.at(0)->setText(file);
            edits.at(1)->setText(QStringLiteral("Plant"));
            modal->findChild<DialogWidgetDirectory*>()->lineEdit()->setText(output);
            FieldProbe::button(modal, "&Ok")->click();
        });
        probe().sltNewProject();
        QVERIFY(driver.ran());
        QVERIFY(project());
        QCOMPARE(project()->projectName(), QStringLiteral("Plant"));
        QCOMPARE(project()->fileName(), file);
        // Taken over exactly as typed, without the closing slash that the output path dialog adds
        // in outputPath().
        QCOMPARE(project()->outputPath(), output);
        QCOMPARE(probe().outputPath(), output);
        QVERIFY(project()->masterTemplate().endsWith(QLatin1String("templates/cpp-types/master.vo2")));
        QVERIFY(QFile::exists(file));
        QCOMPARE(probe().recentProjects().first(), file);
        // The tree has to be switched to the new project's model, as it showed the sample's until
        // now.
        QCOMPARE(m_window->form()->tvProject->model(), project());
        // The sample is closed; adding models is offered next.
        QCOMPARE(namespaceCount(), 0);
        // Exactly one offer, made with the flag for a project without models.
        QCOMPARE(m_dialogs->calls, QStringList{QStringLiteral("addExistingModel 1")});
    }

    void newProjectCancelled()
    {
        ProjectModel* before = project();
        ModalDriver driver(ModalDriver::reject());
        probe().sltNewProject();
        QVERIFY(driver.ran());
        // The same object and not merely an equal one: cancelling must not close and reload the
        // project.
        QCOMPARE(project(), before);
        QVERIFY(m_dialogs->calls.isEmpty());
    }

    void renameModel()
    {
        selectModel(3);
        const QString renamed = QStringLiteral("http://example.org/Renamed/");
        ModalDriver driver([&](QWidget* modal) {
            QVERIFY(qobject_cast<DialogRenameModel*>(modal));
            QLineEdit* uri = modal->findChild<DialogWidgetUrl*>()->lineEdit();
            // The typed text replaces the selected URI; without the selection it would be inserted
            // into the old one.
            uri->selectAll();
            QTest::keyClicks(uri, renamed);
            FieldProbe::button(modal, "&Ok")->click();
        });
        probe().sltRenameProjectNode();
        QVERIFY(driver.ran());
        // The URI is held by the namespace table and by the project's entry. Both must change, or
        // the two would disagree about the model.
        QCOMPARE(namespaceUri(3), renamed);
        QCOMPARE(project()->models().at(3)->namespaceUri(), renamed);
        // A rename is written at once, so neither the project nor the namespace is left marked as
        // modified.
        QVERIFY(!ProjectModel::isModified());
        QVERIFY(!ModifiedNamespaces::instance()->isModified(3));
    }

    void selectNamespaces()
    {
        ModalDriver driver([](QWidget* modal) {
            QVERIFY(qobject_cast<DialogSelectNamespaces*>(modal));
            // One click flips the second box, which is enough for the tree to open with its
            // namespace filter on.
            modal->findChildren<QCheckBox*>().at(1)->click();
            FieldProbe::button(modal, "OK")->click();
        });
        probe().sltSelectNamespacesForTreeView();
        QVERIFY(driver.ran());
        auto* tree = dynamic_cast<UaInformationModel*>(probe().informationModel());
        QVERIFY(tree && tree->isNamespaceFilterOn());
    }

    void nodeIds()
    {
        // Cleared first, so the mark found at the end was set by the dialog.
        ProjectModel::setModified(false);
        ModalDriver driver([](QWidget* modal) {
            // dynamic_cast asks nothing of the class but a virtual function, whereas qobject_cast
            // needs it to carry Q_OBJECT.
            QVERIFY(dynamic_cast<DialogSetNodeIds*>(modal));
            // The third number field is the one that is read back below as defaultNodeIdStart(1).
            modal->findChildren<DialogWidgetNumber*>().at(2)->setText(QStringLiteral("9001"));
            FieldProbe::button(modal, "&Ok")->click();
        });
        probe().sltSelectNodeIdNumbers();
        QVERIFY(driver.ran());
        QCOMPARE(ProjectModel::defaultNodeIdStart(1), 9001);
        QVERIFY(ProjectModel::isModified());
    }

    void accessInfoNames()
    {
        // Must exist before the command, as the line it looks for is written while the command
        // runs.
        TraceCapture trace;
        ModalDriver driver([](QWidget* modal) {
            QVERIFY(qobject_cast<DialogNodeAccessInfoNames*>(modal));
            FieldProbe::button(modal, "&Ok")->click();
        });
        probe().sltEditNodeAccessInfoGroups();
        QVERIFY(driver.ran());
        QVERIFY(trace.lines(1).contains(QStringLiteral("Names for NodeAccessInfo modified")));
    }

    // A new model whose file cannot be written is not listed in the project
    // file the window saves, so the project still loads and generates.
    void addNewModelWhoseFileCannotBeWritten()
    {
        const QString folder = QFileInfo(m_project).absolutePath();
        // The file name the dialog derives from the model name "Tank Farm": lower case, with an
        // underscore for the blank.
        const QString model = folder + QStringLiteral("/tank_farm.ua");
        ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<DialogAddModel*>(modal);
            QVERIFY(dialog);
            // Beside the project, not in the program's models folder where
            // the sample's first models lie.
            QCOMPARE(dialog->findChild<DialogWidgetDirectory*>()->text(), folder + QLatin1Char('/'));
            // Typed key by key so the dialog follows the edits. The same name yields two forms,
            // "Tank%20Farm" in the URI and "tank_farm" in the file name.
            QTest::keyClicks(dialog->findChildren<QLineEdit*>().first(), QStringLiteral("Tank Farm"));
            QCOMPARE(dialog->findChild<DialogWidgetUrl*>()->text(), QStringLiteral("http://example.com/Tank%20Farm/"));
            QPushButton* ok = FieldProbe::button(dialog, "&Ok");
            QVERIFY(ok->isEnabled());
            ok->click();
            // The dialog is already accepted here, but the window's command has not gone on yet.
            // That gap is where the folder is put in the way of the file.
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            // The file's place is taken before the window saves: a folder
            // where the file goes stops root as well.
            QVERIFY(QDir().mkpath(model));
        });
        TraceCapture trace;
        probe().sltAddNewModel();
        QVERIFY(driver.ran());
        // The failure does not take the model away: it stays in the open project and is left out
        // of the saved file.
        QCOMPARE(project()->models().last()->fileName(), model);
        QVERIFY(!project()->models().last()->isFileWritten());
        QVERIFY(trace.lines(0).contains(QStringLiteral("The model %1 is left out of the project file %2: its model "
                                                       "file has not been written.")
                                            .arg(model, m_project)));
        QStringList titles;
        for (const UserQuestion& question : std::as_const(m_ask->asked))
            titles.append(question.title);
        // The writer's reason, then the window's.
        QCOMPARE(titles, (QStringList{QStringLiteral("Output error"), QStringLiteral("Models not saved")}));
        QVERIFY(!contents(m_project).contains("tank_farm"));

        // What the window saved loads and generates.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/generated")));
        // A separate process reads the project file from disk, so nothing this window holds in
        // memory can make up for a wrong entry.
        const ProcessRun run = runProcess(QStringLiteral(QUORVELLE_PROGRAM), {QStringLiteral("-g"), m_project});
        QVERIFY2(run.exitCode == 1, run.err.constData());
    }

    // What the window reports as saved is kept: the Default Extension
    // Namespace URI goes into the project file, an invalid one is refused.
    void editSettingsKeepsTheExtensionNamespace()
    {
        {
            // The inner block ends the settings object before the dialog opens, and its destructor
            // writes out the pending change.
            const std::unique_ptr<QSettings> settings = openUserSettings();
            settings->setValue(QStringLiteral("SimpleExtensionsView/Enabled"), true);
        }
        bool refused = false;
        ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<DialogEditSettings*>(modal);
            QVERIFY(dialog);
            QLineEdit* uri = dialog->findChild<DialogWidgetUrl*>()->lineEdit();
            // The first press of Ok has to leave the dialog open with its problem label shown. The
            // valid URI is then entered in the same dialog, so a refusal must not make it
            // unusable.
            uri->setText(QStringLiteral("not a uri"));
            FieldProbe::button(dialog, "&Ok")->click();
            refused = dialog->isVisible() && !dialog->findChild<QLabel*>(QStringLiteral("problems"))->isHidden();
            uri->setText(QStringLiteral("urn:example:extensions"));
            FieldProbe::button(dialog, "&Ok")->click();
        });
        TraceCapture trace;
        probe().sltEditSettings();
        QVERIFY(driver.ran());
        QVERIFY(refused);
        QVERIFY(trace.lines(1).contains(QStringLiteral("Settings saved.")));
        QCOMPARE(project()->defaultExtensionNamespace(), QStringLiteral("urn:example:extensions"));
        // The file itself is read, as the trace line and the project object could both be right
        // while the saved text lacks the entry.
        QVERIFY2(contents(m_project).contains("DEFAULTEXTENSIONNAMESPACE = urn:example:extensions\n"),
                 contents(m_project).constData());
        // Takes the whole group out again, so the tests that follow start without it.
        openUserSettings()->remove(QStringLiteral("SimpleExtensionsView"));
    }

    void exportMultipleModels()
    {
        const QString folder = m_folder.filePath(QStringLiteral("multiple"));
        QVERIFY(QDir().mkpath(folder));
        ModalDriver driver([&](QWidget* modal) {
            QVERIFY(qobject_cast<DialogExportMultipleModels*>(modal));
            // Every model but the project's base model.
            QStringList offered;
            // Each box is set and not just the two wanted ones, so the result does not depend on
            // what the dialog had ticked when it opened.
            for (QCheckBox* box : modal->findChildren<QCheckBox*>()) {
                offered.append(box->text());
                box->setChecked(box->text() == namespaceUri(2) || box->text() == namespaceUri(3));
            }
            QCOMPARE(offered, (QStringList{namespaceUri(1), namespaceUri(2), namespaceUri(3)}));
            modal->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).first()->setText("both");
            modal->findChild<DialogWidgetDirectory*>()->lineEdit()->setText(folder);
            FieldProbe::button(modal, "&Ok")->click();
        });
        probe().sltExportMultipleModels();
        QVERIFY(driver.ran());
        // "both" was typed, both.xml is written: the suffix is added for the user, and the
        // remembered name below includes the folder and the suffix.
        const QByteArray written = contents(folder + QStringLiteral("/both.xml"));
        QVERIFY2(written.contains(namespaceUri(2).toUtf8()), written.left(300).constData());
        QVERIFY(written.contains(namespaceUri(3).toUtf8()));
        QCOMPARE(openUserSettings()->value(QStringLiteral("MultipleNamespaces/LastFilename")).toString(),
                 folder + QStringLiteral("/both.xml"));
    }
};

QUORVELLE_TEST_MAIN(TestWindowModelDialogs)
#include "tst_windowmodeldialogs.moc"
