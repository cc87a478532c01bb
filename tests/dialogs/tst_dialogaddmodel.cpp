/*
 * Drives the dialog that adds a model to a project, typing into its fields key by key and calling
 * its Ok slot directly. Before each test function and each data row a fresh temporary folder and a
 * three-entry project are set up, and the process-wide state (namespace table, modified marks,
 * program folder) is put back afterwards. The tests then compare what the dialog shows, such as
 * field texts, the problem lines and whether Ok is enabled, with what it did to the project, the
 * namespace table and the disk. For a refusal they check that project and table are unchanged, and
 * which field has the focus.
 */
#include "dialogs/dialogaddmodel.h"

#include "askrecorder.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "modeldialogprobe.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "writeobstacles.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Probe = ModelDialogProbe<DialogAddModel>;

// Types as the user does: the field's text replaced key by key.
void type(QLineEdit* edit, const QString& text)
{
    // With an empty text the Backspace alone does the work, which is how a step like "name="
    // clears a field.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // One key event per character, so the dialog reacts to each prefix: "motor.ua" passes through
    // "m", "mo" and so on. Setting the text in one go would hide effects that depend on the first
    // key.
    QTest::keyClicks(edit, text);
}

// The URIs in index order, so the position in the list is the namespace index; a comparison with
// it checks the order too.
QStringList tableUris()
{
    QStringList uris;
    for (int ns = 0; ns < namespaceCount(); ++ns)
        uris.append(namespaceUri(quint16(ns)));
    return uris;
}

// One flag per namespace index. Asking leaves the marks as they are, so a test may compare them
// more than once.
QList<bool> marks()
{
    QList<bool> flags;
    for (int ns = 0; ns < namespaceCount(); ++ns)
        flags.append(ModifiedNamespaces::instance()->isModified(quint16(ns)));
    return flags;
}

// The line under the form that says why Ok is off, empty while hidden.
QString formProblems(const QDialog& dialog)
{
    // The label is found by its object name, and a missing one reads as no problem. isHidden() is
    // used because isVisible() is false for any child of a dialog that is not shown.
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("problems"));
    return label && !label->isHidden() ? label->text() : QString();
}

// The line under the Location field, empty while hidden.
QString locationProblem(const QDialog& dialog)
{
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("locationProblem"));
    return label && !label->isHidden() ? label->text() : QString();
}

// The files in the order of the project's entries, which the tests expect to match the namespace
// order.
QStringList entryFiles(const ProjectModel& project)
{
    QStringList files;
    for (const ProjectModelNodeModel* entry : project.models())
        files.append(entry->fileName());
    return files;
}

// init() adds these in this order, so Base has namespace index 0, Pumps 1 and Tanks 2. The index
// numbers and the marks expected below rest on that.
const QString Base = QStringLiteral("http://opcfoundation.org/UA/");
const QString Pumps = QStringLiteral("http://test.org/pumps/");
const QString Tanks = QStringLiteral("http://test.org/tanks/");

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row where a _data
// function supplies rows, so no test sees entries or files of another.
class TestDialogAddModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opening();
    void presetLocation_data();
    void presetLocation();
    void couplings_data();
    void couplings();
    void appendsNamespace();
    void insertsBelowTheCount();
    void refusesKnownUri();
    void refusesFileOfTheProject();
    void refusesLocationWithoutRoom_data();
    void refusesLocationWithoutRoom();
    void asksBeforeTakingAnExistingFile_data();
    void asksBeforeTakingAnExistingFile();
    void modelVariables();

private:
    // Stays until the next init() replaces it, which deletes the old folder with its contents.
    // Declared before the project, so it also outlives it on destruction.
    std::unique_ptr<QTemporaryDir> m_folder;
    // The owner of the project; setCurrentProject() is handed the bare pointer.
    std::unique_ptr<ProjectModel> m_project;
};

void TestDialogAddModel::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none runs without the isolation.
    QVERIFY(UserSettingsFile::isolate());
}

// Leaves a project of three entries, a real "models" folder and nothing marked as modified. Tests
// count from there: three entries and three namespaces before Ok, four after a model was accepted.
void TestDialogAddModel::init()
{
    ProjectFixture::reset();
    m_folder = std::make_unique<QTemporaryDir>();
    m_project = std::make_unique<ProjectModel>();
    m_project->setFileName(m_folder->filePath(QStringLiteral("plant.vo2pro")));
    ProjectModel::setCurrentProject(m_project.get());
    // The base model lies elsewhere; the user's models in "models".
    const QList<ProjectModelNodeModel*> base =
        ProjectFixture::addModels(*m_project, m_folder->filePath(QStringLiteral("shipped")), {Base});
    // The mark matters for the preset Location, which skips base models when it looks for a
    // folder.
    m_project->markAsBaseModel(base.first());
    ProjectFixture::addModels(*m_project, m_folder->filePath(QStringLiteral("models")),
                              {Pumps, Tanks});
    // The folder must be there on disk, as the dialog refuses a Location that does not exist. The
    // fixture's entries are mere entries: no pumps.ua or tanks.ua is written into it.
    QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("models"))));
    // The marks and the modified flag are cleared last, so that a mark or flag found by a test
    // comes from the dialog and not from this set-up.
    ModifiedNamespaces::instance()->takeModified();
    ProjectModel::setModified(false);
}

// Also runs after a failed check, so a test may return early without tidying up.
void TestDialogAddModel::cleanup()
{
    ProjectFixture::reset();
    m_project.reset();
    // presetLocation() sets a program folder for the whole process; left in place, it would point
    // the following tests at a folder of an earlier row.
    setProgramFolder(QString());
}

// The state before any key is typed: a URI is proposed but the file name is empty, so Ok is off
// and the reason is already shown.
void TestDialogAddModel::opening()
{
    Probe dialog(m_project.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New Model"));
    QVERIFY(dialog.browse()->isHidden());
    QCOMPARE(dialog.uri()->text(), QStringLiteral("http://example.com/NewModel/"));
    QCOMPARE(dialog.file()->text(), QString());
    QVERIFY(!dialog.ok()->isEnabled());
    QCOMPARE(formProblems(dialog), QStringLiteral("The model needs a file name: type a Model Name or a Filename."));
    QCOMPARE(locationProblem(dialog), QString());
    // The first model that is no base model says where models go.
    QCOMPARE(dialog.location()->text(), m_folder->filePath(QStringLiteral("models")) + QLatin1Char('/'));
    // The index starts at the namespace count, which means appending. Its minimum is 1 because
    // index 0 belongs to the base namespace.
    QCOMPARE(dialog.index()->value(), 3);
    QCOMPARE(dialog.index()->minimum(), 1);

    // Only base models: the project file's folder.
    ProjectModel only;
    only.setFileName(m_folder->filePath(QStringLiteral("only.vo2pro")));
    Probe bare(&only);
    // No entry names a folder here, so the one of the project's own file is used, again with a
    // closing slash.
    QCOMPARE(bare.location()->text(), m_folder->path() + QLatin1Char('/'));
}

// Covers which entry's folder the Location starts with: the first one that is neither a base model
// nor below the program's models folder, else the folder of the project file.
void TestDialogAddModel::presetLocation_data()
{
    // The project's entries after its base model, each "<folder>/<name>"
    // below the test folder; the program lies in "bin".
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("location");
    QTest::newRow("the first user model's folder") << QStringList{"models/a", "other/b"} << "models";
    QTest::newRow("only base models: the project file's folder") << QStringList() << "";
    // Where the program is installed, its models folder takes no file.
    QTest::newRow("a shipped model names no folder")
        << QStringList{"bin/models/di", "bin/models/machinery", "mine/plant"} << "mine";
    QTest::newRow("one below the shipped folder neither") << QStringList{"bin/models/sub/di", "mine/plant"} << "mine";
    QTest::newRow("only shipped models: the project file's folder") << QStringList{"bin/models/di"} << "";
    // "bin/models-mine" starts with the same letters as "bin/models" but is a folder beside it. A
    // comparison by prefix without the separator would take it for the shipped one.
    QTest::newRow("a folder only named like it") << QStringList{"bin/models-mine/plant"} << "bin/models-mine";
}

void TestDialogAddModel::presetLocation()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, location);
    // Set before the dialog is built, since the Location is worked out when it opens.
    setProgramFolder(m_folder->filePath(QStringLiteral("bin")));
    ProjectModel project;
    project.setFileName(m_folder->filePath(QStringLiteral("plant.vo2pro")));
    const QList<ProjectModelNodeModel*> base =
        ProjectFixture::addModels(project, m_folder->filePath(QStringLiteral("base")), {Base});
    project.markAsBaseModel(base.first());
    // Splits at the last slash: "bin/models/sub/di" gives the folder "bin/models/sub" and the URI
    // "urn:test:di". Adding one by one keeps the row's order, which decides whose folder comes
    // first.
    for (const QString& entry : std::as_const(entries)) {
        ProjectFixture::addModels(project, m_folder->filePath(entry.section(QLatin1Char('/'), 0, -2)),
                                  {QStringLiteral("urn:test:") + entry.section(QLatin1Char('/'), -1)});
    }
    Probe dialog(&project);
    // An empty location stands for the test folder itself. cleanPath() yields a path without a
    // closing slash, so exactly one is added.
    QCOMPARE(dialog.location()->text(), QDir::cleanPath(m_folder->filePath(location)) + QLatin1Char('/'));
}

// How name, file and URI fill each other: a name proposes a file and a URI, a file proposes a name
// and through it a URI, and a field the user has typed in keeps its text. The last column tells
// whether Ok is enabled at the end.
void TestDialogAddModel::couplings_data()
{
    // Each step is "<field>=<text>" with the field name, file or uri.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("ok");

    // The encoded name goes in for %1 in a single pass, so the %20 within it is not taken for
    // another place marker.
    const QString web = QStringLiteral("http://example.com/%1/");
    // The proposed URI is one the dialog takes: what a URI cannot hold is
    // percent-encoded.
    QTest::newRow("a name with a blank") << QStringList{"name=My Model"} << "My Model" << "my_model.ua"
                                         << web.arg("My%20Model") << true;
    // The file name is the name in lower case with "_" for the blank and ".ua" added; the URI
    // keeps the case and encodes the blank.
    QTest::newRow("Tank Farm") << QStringList{"name=Tank Farm"} << "Tank Farm" << "tank_farm.ua"
                               << "http://example.com/Tank%20Farm/" << true;
    // The file name keeps the "#", while a URI would start its fragment there. So "Pump #2"
    // becomes "Pump", "%20" for the blank, "%23" for the hash, then "2".
    QTest::newRow("a name with a hash") << QStringList{"name=Pump #2"} << "Pump #2" << "pump_#2.ua"
                                        << web.arg("Pump%20%232") << true;
    // Encoding applies to the proposal alone. A blank typed by hand stays as typed and turns Ok
    // off.
    QTest::newRow("a blank typed into the URI") << QStringList{"name=Pump", "uri=http://example.com/a b/"} << "Pump"
                                                << "pump.ua" << "http://example.com/a b/" << false;
    QTest::newRow("then the URI by hand") << QStringList{"name=My Model", "uri=http://example.com/MyModel/"}
                                          << "My Model" << "my_model.ua" << "http://example.com/MyModel/" << true;
    // The suffix is looked for in lower case before the name is lowered: "Plant.UA" does not end
    // in ".ua", so it becomes "plant.ua" and gets a second suffix. "Tank.ua" in the next row has
    // its suffix and gets none.
    QTest::newRow("upper-case suffix") << QStringList{"name=Plant.UA"} << "Plant.UA" << "plant.ua.ua"
                                       << web.arg("Plant.UA") << true;
    QTest::newRow("a suffix of its own") << QStringList{"name=Tank.ua"} << "Tank.ua" << "tank.ua"
                                         << web.arg("Tank.ua") << true;
    // The name was not typed, so it follows each key of the file name and ends as the file name
    // without its suffix; the URI follows the name.
    QTest::newRow("file first") << QStringList{"file=boiler.ua"} << "boiler" << "boiler.ua" << web.arg("boiler")
                                << true;
    // The field keeps what was typed; the suffix is added when Ok stores the entry, as
    // appendsNamespace() checks.
    QTest::newRow("file without suffix") << QStringList{"file=tank"} << "tank" << "tank" << web.arg("tank") << true;
    // The typed file stays, but the name is now the user's and the URI, still a proposal, changes
    // with it.
    QTest::newRow("file by hand, then the name")
        << QStringList{"file=boiler.ua", "name=Pump"} << "Pump" << "boiler.ua" << web.arg("Pump") << true;
    QTest::newRow("URI by hand, then the name")
        << QStringList{"uri=urn:own", "name=Pump"} << "Pump" << "pump.ua" << "urn:own" << true;
    QTest::newRow("URI by hand, then the file")
        << QStringList{"uri=urn:own", "file=boiler.ua"} << "boiler" << "boiler.ua" << "urn:own" << true;
    QTest::newRow("name typed, then the file")
        << QStringList{"name=Pump", "file=motor.ua"} << "Pump" << "motor.ua" << web.arg("Pump") << true;
    // Only the first key finds the typed name empty.
    QTest::newRow("name emptied, then the file")
        << QStringList{"name=Pump", "name=", "file=motor.ua"} << "m" << "motor.ua" << web.arg("m") << true;
    // The file is not proposed anew from the name once the user has emptied it, so the model is
    // left without one and Ok goes off.
    QTest::newRow("file emptied") << QStringList{"name=Pump", "file="} << "Pump" << "" << web.arg("Pump") << false;
    QTest::newRow("a relative URI") << QStringList{"name=Pump", "uri=pumps/"} << "Pump" << "pump.ua" << "pumps/"
                                    << false;
    // An emptied URI likewise stays empty instead of falling back to the proposal.
    QTest::newRow("URI emptied") << QStringList{"name=Pump", "uri="} << "Pump" << "pump.ua" << "" << false;
    // A scheme with nothing after the colon does not count as an absolute URI.
    QTest::newRow("a scheme alone") << QStringList{"name=Pump", "uri=urn:"} << "Pump" << "pump.ua" << "urn:" << false;
}

void TestDialogAddModel::couplings()
{
    QFETCH(QStringList, steps);
    Probe dialog(m_project.get());
    for (const QString& step : std::as_const(steps)) {
        const QString field = step.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first "=", so the text itself may hold further ones.
        const QString text = step.section(QLatin1Char('='), 1);
        if (field == QLatin1String("name"))
            type(dialog.name(), text);
        else if (field == QLatin1String("file"))
            type(dialog.file(), text);
        else
            type(dialog.uri()->lineEdit(), text);
    }
    // QTEST compares with the column of that name in the current row.
    QTEST(dialog.name()->text(), "name");
    QTEST(dialog.file()->text(), "file");
    QTEST(dialog.uri()->text(), "uri");
    QTEST(dialog.ok()->isEnabled(), "ok");
    // Whenever Ok is off, the dialog says why, and only then.
    const QString problems = formProblems(dialog);
    // Ties the two together in both directions: a disabled Ok without a reason fails, and so does
    // a reason beside an enabled Ok.
    QCOMPARE(problems.isEmpty(), dialog.ok()->isEnabled());
    // No row leaves more than one field at fault, so exactly one of these lines is expected. A new
    // row with two faults would also depend on which the dialog reports first.
    if (dialog.file()->text().isEmpty())
        QCOMPARE(problems, QStringLiteral("The model needs a file name: type a Model Name or a Filename."));
    else if (dialog.uri()->text().isEmpty())
        QCOMPARE(problems, QStringLiteral("The model needs a namespace URI."));
    else if (!dialog.ok()->isEnabled())
        QCOMPARE(problems, QStringLiteral("The namespace URI \"%1\" is refused: it must be an absolute URI with a "
                                          "scheme, such as http://example.org/Model/ or urn:example:model.")
                               .arg(dialog.uri()->text()));
}

// With the index untouched the new model goes to the end, at index 3, and nothing else moves.
void TestDialogAddModel::appendsNamespace()
{
    Probe dialog(m_project.get());
    type(dialog.file(), QStringLiteral("tank"));
    type(dialog.uri()->lineEdit(), QStringLiteral("urn:test:new"));
    // Called as a slot instead of through a click, so it would run even if Ok were disabled.
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tableUris(), (QStringList{Base, Pumps, Tanks, "urn:test:new"}));
    const QList<ProjectModelNodeModel*> entries = m_project->models();
    QCOMPARE(entries.size(), 4);
    // Named as typed, stored with the suffix.
    QCOMPARE(entries.last()->ProjectModelNode::text(), QStringLiteral("tank"));
    QCOMPARE(entries.last()->fileName(), m_folder->filePath(QStringLiteral("models/tank.ua")));
    QCOMPARE(entries.last()->namespaceUri(), QStringLiteral("urn:test:new"));
    QVERIFY(entries.last()->generate());
    // The earlier models kept their indexes and content, so the new one alone is marked.
    QCOMPARE(marks(), (QList<bool>{false, false, false, true}));
    // No file is written, and until one is the project file leaves the
    // entry out.
    QVERIFY(!QFileInfo::exists(entries.last()->fileName()));
    QVERIFY(!entries.last()->isFileWritten());
    QVERIFY(entries.first()->isFileWritten());
}

// Inserting at an index in use shifts the models from there on: Pumps goes from 1 to 2 and Tanks
// from 2 to 3, while Base stays at 0.
void TestDialogAddModel::insertsBelowTheCount()
{
    // Both nodes have the same numeric identifier and differ by namespace alone. Pump's new id is
    // therefore Tank's old one, so a renumbering that moved Pump first would run into Tank.
    RoDidiNode* pump = createNode(RoDidiNode::Object, UaNodeId(5001u, 1));
    RoDidiNode* tank = createNode(RoDidiNode::Object, UaNodeId(5001u, 2));
    pump->setBrowseName(UaQualifiedName(QStringLiteral("Pump"), 1));
    Probe dialog(m_project.get());
    type(dialog.name(), QStringLiteral("Valves"));
    dialog.index()->setValue(1);
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tableUris(), (QStringList{Base, "http://example.com/Valves/", Pumps, Tanks}));
    // The entry goes to the same position as its namespace, which keeps the project's list and the
    // table in step.
    QCOMPARE(entryFiles(*m_project).at(1), m_folder->filePath(QStringLiteral("models/valves.ua")));
    // The models above moved up one, with their nodes and names, and are
    // marked for saving.
    QCOMPARE(pump->nodeId(), UaNodeId(5001u, 2));
    QCOMPARE(pump->browseName(), UaQualifiedName(QStringLiteral("Pump"), 2));
    QCOMPARE(tank->nodeId(), UaNodeId(5001u, 3));
    // The new model is still empty, so nothing may remain under index 1.
    QVERIFY(!findNode(UaNodeId(5001u, 1)));
    QCOMPARE(marks(), (QList<bool>{false, true, true, true}));
}

// A URI already in the table is refused, whether it belongs to the base model or to the last one
// added.
void TestDialogAddModel::refusesKnownUri()
{
    AskRecorder recorder;
    Probe dialog(m_project.get());
    type(dialog.file(), QStringLiteral("tank"));
    for (const QString& known : {Base, Tanks}) {
        // The recorder gathers questions across the loop; without clearing, the second round would
        // find two lines.
        recorder.asked.clear();
        type(dialog.uri()->lineEdit(), known);
        dialog.sltOkButtonClicked();
        QCOMPARE(recorder.lines(), QStringList{"Warning|NamespaceUri already exists|Please change the NamespaceUri|400"});
        // A QDialog starts with this result as well, so the check says that Ok has not accepted
        // the dialog. The same dialog goes on into the next round.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Returns the child last given the focus in the dialog, so it works although the window is
        // not active.
        QCOMPARE(dialog.focusWidget(), dialog.uri()->lineEdit());
    }
    QCOMPARE(tableUris(), (QStringList{Base, Pumps, Tanks}));
    QCOMPARE(m_project->models().size(), 3);
}

// The preset Location with "pumps.ua" is the path of an existing entry. No such file is on disk,
// so the clash can be found only among the project's entries, and it is refused outright instead
// of being asked about.
void TestDialogAddModel::refusesFileOfTheProject()
{
    AskRecorder recorder;
    Probe dialog(m_project.get());
    // "pumps.ua" is the file of the second model, which would be emptied.
    type(dialog.file(), QStringLiteral("pumps.ua"));
    type(dialog.uri()->lineEdit(), QStringLiteral("urn:test:new"));
    dialog.sltOkButtonClicked();
    QCOMPARE(recorder.lines(),
             QStringList{"Warning|Model file already in project|Please change the file name or the location|400"});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.focusWidget(), dialog.file());
    QCOMPARE(tableUris(), (QStringList{Base, Pumps, Tanks}));
    QCOMPARE(m_project->models().size(), 3);
    // init() cleared the flag, so a refused Ok must not have set it.
    QVERIFY(!ProjectModel::isModified());
}

// In the reasons, %1 stands for the test folder, filled in by the test because its path differs
// with each run.
void TestDialogAddModel::refusesLocationWithoutRoom_data()
{
    // The Location as typed below the test folder, and the file name.
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder not there") << "gone" << "tank.ua"
                                        << "The model file cannot be created in %1/gone: the folder does not exist.";
    // These hold for root too.
    QTest::newRow("a file as Location") << "plain.txt" << "tank.ua"
                                        << "The model file cannot be created in %1/plain.txt: it is no folder.";
    QTest::newRow("below a file") << "plain.txt/sub" << "tank.ua"
                                  << "The model file cannot be created in %1/plain.txt/sub: the folder does not exist.";
    QTest::newRow("a folder where the file goes")
        << "models" << "taken.ua" << "The model file %1/models/taken.ua cannot be created: a folder of that name is there.";
    // Root may write regardless of the permission bits, so the row is added only where they have
    // an effect.
    if (permissionBitsHold()) {
        QTest::newRow("a read-only folder")
            << "locked" << "tank.ua" << "The model file cannot be created in %1/locked: Permission denied";
    }
}

// First the refusal is checked, then the same dialog must still accept a good place. All obstacles
// are made for each row, so the folder listing expected later is the same for all of them.
void TestDialogAddModel::refusesLocationWithoutRoom()
{
    QFETCH(QString, location);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QVERIFY(ProjectFixture::writeFile(m_folder->filePath(QStringLiteral("plain.txt")), "a file"));
    QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("models/taken.ua"))));
    const QString locked = m_folder->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    // Without the owner's write bit the folder can be entered and listed, but no file can be
    // created in it.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    AskRecorder recorder;
    Probe dialog(m_project.get());
    type(dialog.file(), file);
    dialog.location()->setText(m_folder->filePath(location));
    // The folder is tried when Ok is pressed, not while typing, so Ok is still enabled here.
    QVERIFY(dialog.ok()->isEnabled());
    dialog.sltOkButtonClicked();
    // Restored before the first comparison: a failing QCOMPARE returns at once and would leave the
    // folder locked.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Refused under the field, not in a box, and nothing changed.
    QCOMPARE(locationProblem(dialog), reason.arg(m_folder->path()));
    QVERIFY(recorder.asked.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.focusWidget(), dialog.location()->lineEdit());
    QCOMPARE(tableUris(), (QStringList{Base, Pumps, Tanks}));
    QCOMPARE(m_project->models().size(), 3);
    // Hidden entries are listed too, so a leftover trial file would show, as would a "gone" folder
    // made on the way. entryList() sorts by name, hence the order.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"locked", "models", "plain.txt"}));

    // A Location with room takes the model; the reason goes with the edit.
    dialog.location()->setText(m_folder->filePath(QStringLiteral("models")));
    // In the row with "taken.ua" the Location was "models" already, so there it is this edit of
    // the file name that has to clear the reason.
    type(dialog.file(), QStringLiteral("tank.ua"));
    QCOMPARE(locationProblem(dialog), QString());
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_project->models().last()->fileName(), m_folder->filePath(QStringLiteral("models/tank.ua")));
    // Trying the folder left nothing in it.
    QCOMPARE(QDir(m_folder->filePath(QStringLiteral("models"))).entryList(QDir::AllEntries | QDir::Hidden
                                                                           | QDir::NoDotAndDotDot),
             QStringList{"taken.ua"});
}

void TestDialogAddModel::asksBeforeTakingAnExistingFile_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("accepted");
    // No answer is queued here, and the result must be that of the default button, No.
    QTest::newRow("default answer") << QList<int>{} << false;
    QTest::newRow("no") << QList<int>{AskButton::No} << false;
    QTest::newRow("yes") << QList<int>{AskButton::Yes} << true;
}

// The file is on disk but belongs to no entry, so the dialog asks instead of refusing. Yes adds
// the model, No leaves the dialog open.
void TestDialogAddModel::asksBeforeTakingAnExistingFile()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, accepted);
    const QString existing = m_folder->filePath(QStringLiteral("models/boiler.ua"));
    QVERIFY(ProjectFixture::writeFile(existing, "the user's own file"));
    AskRecorder recorder;
    recorder.answers = answers;
    Probe dialog(m_project.get());
    type(dialog.file(), QStringLiteral("boiler.ua"));
    dialog.sltOkButtonClicked();
    QCOMPARE(recorder.asked.size(), 1);
    const UserQuestion& question = recorder.asked.first();
    QCOMPARE(question.title, QStringLiteral("File exists"));
    QVERIFY(question.text.contains(existing));
    QCOMPARE(question.buttons, int(AskButton::Yes | AskButton::No));
    QCOMPARE(question.defaultButton, int(AskButton::No));
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // One more than the three of init() if accepted; entries and namespaces must grow together.
    QCOMPARE(m_project->models().size(), accepted ? 4 : 3);
    QCOMPARE(namespaceCount(), accepted ? 4 : 3);
    if (!accepted)
        QCOMPARE(dialog.focusWidget(), dialog.file());
    // Holds for Yes as well: accepting adds the entry but does not touch the contents of the file.
    QCOMPARE(ProjectFixture::fileContents(existing), QByteArray("the user's own file"));
}

// The project's template variables become fields of the dialog, and their values are stored with
// the new entry.
void TestDialogAddModel::modelVariables()
{
    TemplateVariable prefix(QStringLiteral("Prefix"), TemplateVariableType::String);
    TemplateVariable flag(QStringLiteral("Flag"), TemplateVariableType::Bool);
    // Given to the project before the dialog is built, so that the dialog has fields for them.
    m_project->setTemplateVariables({prefix, flag});
    Probe dialog(m_project.get());
    type(dialog.name(), QStringLiteral("Tank"));
    // A String variable must have a value.
    QVERIFY(!dialog.ok()->isEnabled());
    QCOMPARE(formProblems(dialog), QStringLiteral("The template variable Prefix needs a value."));
    // The slot runs although the button is disabled, so it has to check the values itself.
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Prefix comes first, as in setTemplateVariables(), although Flag sorts before it.
    type(qobject_cast<QLineEdit*>(dialog.variables().first()), QStringLiteral("Tk"));
    QVERIFY(dialog.ok()->isEnabled());
    dialog.sltOkButtonClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const ProjectModelNodeModel* entry = m_project->models().last();
    // The untouched Bool is stored too, as the text "false", so it needs no input before Ok.
    QCOMPARE(entry->modelVariables(), (QMap<QString, QString>{{"Flag", "false"}, {"Prefix", "Tk"}}));
}

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QUORVELLE_TEST_MAIN(TestDialogAddModel)
#include "tst_dialogaddmodel.moc"
