/*
 * Tests the model settings dialog against a real project, namespace table and files in a temporary
 * folder. Before each test a base, a pumps and a valves model are set up; the test types into the
 * form, calls the OK slot or clicks the button, and compares the project entry, the namespace
 * table, the modified mark and the files. Questions the dialog asks are answered and recorded by a
 * handler instead of a user. The later tests cover a URI change that has to reach a second model's
 * file, and a failed write after which the old settings must stand.
 */
#include "dialogs/dialogrenamemodel.h"

#include "askrecorder.h"
#include "binarymodelfixture.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "namespacefixture.h"
#include "project/modellocking.h"
#include "core/values/settingsaccessors.h"
#include "modelfilebytes.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "projectfixture.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgeturl.h"
#include "writeobstacles.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString Uri = QStringLiteral("http://example.org/Pumps/");
const QString Other = QStringLiteral("http://example.org/Valves/");

// The form's fields by their place: Model Name, Filename, the location's
// edit, the URI's edit, then the variables.
struct Form
{
    // The pointers belong to the dialog, so a Form is built after it and must not outlive it. The
    // first two edits have to exist; a third one is present only when the project has template
    // variables, otherwise variable stays null. The edits for location and URI sit inside their
    // own widgets, so the search among direct children does not return them and they are fetched
    // from those widgets.
    explicit Form(DialogRenameModel& dialog)
    {
        const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        modelName = edits.at(0);
        fileName = edits.at(1);
        location = dialog.findChild<DialogWidgetDirectory*>()->lineEdit();
        uri = dialog.findChild<DialogWidgetUrl*>()->lineEdit();
        variable = edits.size() > 2 ? edits.at(2) : nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("&Ok"))
                ok = button;
        }
    }
    QLineEdit* modelName = nullptr;
    QLineEdit* fileName = nullptr;
    QLineEdit* location = nullptr;
    QLineEdit* uri = nullptr;
    QLineEdit* variable = nullptr;
    QPushButton* ok = nullptr;
};

// Whether a model file names the URI in its namespace list (UTF-16, big
// endian).
bool namesUri(const QString& file, const QString& uri)
{
    return ProjectFixture::fileContents(file).contains(ModelFileBytes().utf16(uri).bytes.mid(4));
}

const QString UriA = QStringLiteral("http://example.org/A/");
const QString UriB = QStringLiteral("http://example.org/B/");

// Model A (ns 1) with the ObjectType AType and an object AThing; model B
// (ns 2) with BInst, an instance of AType that Organizes AThing. Both are
// saved to their files.
void buildTwoModels(ProjectModel& project, const QString& folder)
{
    // The order here fixes the numbers used later. On a base-only table the first added URI
    // becomes namespace 1 and the second namespace 2, and the project entries are appended in the
    // same order, so that entry 1 is model A and entry 2 is model B.
    BinaryModelFixture::resetToBase();
    const quint16 a = quint16(addNamespace(UriA));
    const quint16 b = quint16(addNamespace(UriB));
    RoDidiNode* type = NamespaceFixture::makeNode(RoDidiNode::ObjectType, UaNodeId(1001u, a), QStringLiteral("AType"));
    NamespaceFixture::addSubtype(NamespaceFixture::ns0(NamespaceFixture::BaseObjectType), type->nodeId());
    RoDidiNode* thing = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(5001u, a), QStringLiteral("AThing"));
    thing->addForwardReference(UaNodeId(NamespaceFixture::BaseObjectType, 0), StandardIds::hasTypeDefinition());
    // BInst has the same numeric identifier as AThing, 5001; only the namespace index tells them
    // apart. A reference resolved in the wrong namespace would thus still find a number that looks
    // right, which is why the checks compare the URI as well.
    RoDidiNode* instance = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(5001u, b), QStringLiteral("BInst"));
    instance->addForwardReference(type->nodeId(), StandardIds::hasTypeDefinition());
    instance->addForwardReference(thing->nodeId(), StandardIds::organizes());
    project.appendModel(new ProjectModelNodeModel(QStringLiteral("base.ua"), folder + QStringLiteral("/base.ua"),
                                                  namespaceUri(0)));
    for (const QString& uri : {UriA, UriB}) {
        const QString name = uri == UriA ? QStringLiteral("modela.ua") : QStringLiteral("modelb.ua");
        project.appendModel(new ProjectModelNodeModel(name, folder + QLatin1Char('/') + name, uri));
        // Both files are written while the old URI is in force. They are the state on disk that a
        // rename must bring up to date, or leave byte for byte as it is when refused.
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(folder + QLatin1Char('/') + name, uri));
    }
}

// The targets of BInst's references of the type, as "<uri>|<id>", and
// whether each target is loaded.
QStringList referencesOfInstance(const UaNodeId& referenceType)
{
    // An unknown URI gives -1, which has to be caught before the cast, since quint16(-1) would be
    // 65535. The text returned in place of targets makes the later comparison fail with a readable
    // value.
    const int b = namespaceIndex(UriB);
    RoDidiNode* instance = b < 0 ? nullptr : findNode(UaNodeId(5001u, quint16(b)));
    if (!instance)
        return {QStringLiteral("no BInst")};
    QStringList targets;
    for (const QPointer<UaReference>& reference : instance->references()) {
        // References that end at BInst are in the list as well; the source check leaves those that
        // start from it. The QPointer is empty once its reference has been deleted.
        if (!reference || reference->referenceTypeId() != referenceType || reference->sourceId() != instance->nodeId())
            continue;
        const UaNodeId target = reference->targetId();
        targets.append(namespaceUri(target.namespaceIndex()) + QLatin1Char('|')
                       + QString::number(target.numericIdentifier())
                       + (reference->target() ? QString() : QStringLiteral(" (missing)")));
    }
    return targets;
}

void retype(QLineEdit* edit, const QString& text)
{
    // Keys are sent instead of calling setText(), because QLineEdit emits textEdited only for
    // edits made by the user, and the form tells typed fields from filled ones. The first key
    // replaces the selection. An empty text would send no key at all and leave the old content,
    // hence Delete.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

} // namespace

// The model settings: the coupling of name and file, the checks before OK,
// and what OK writes, asks and puts back when the file cannot be written.
class TestDialogRenameModel : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, so cleanup() has to empty it between tests. The project is
    // rebuilt for each test, and with it m_entry, which points to the pumps entry, and m_ns, the
    // namespace index of that model.
    QTemporaryDir m_folder;
    std::unique_ptr<ProjectModel> m_project;
    ProjectModelNodeModel* m_entry = nullptr;
    quint16 m_ns = 0;

    QString path(const QString& name) const { return m_folder.filePath(name); }

    // The entry names the file; the namespace is marked modified.
    void openModel(const QString& file)
    {
        // The entry's name is the part after the last slash, so /tmp/x/pumps.ua is listed as
        // pumps.ua. No file is created here, which lets tests take a missing pumps.ua as proof
        // that nothing was saved.
        m_entry = new ProjectModelNodeModel(file.section(QLatin1Char('/'), -1), file, Uri);
        m_project->appendModel(m_entry);
        ModifiedNamespaces::instance()->setModified(m_ns);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(UserSettingsFile::isolate());
        QVERIFY(m_folder.isValid());
    }

    void init()
    {
        ProjectFixture::reset();
        BinaryModelFixture::resetToBase();
        // The pumps model is built before the valves model, and the entries below are appended in
        // that same order. The returned index is kept because the URI may change during a test
        // while the index stays.
        m_ns = BinaryModelFixture::buildRichModel(Uri);
        BinaryModelFixture::buildRichModel(Other);
        m_project = std::make_unique<ProjectModel>();
        TemplateVariable prefix(QStringLiteral("Prefix"));
        m_project->setTemplateVariables({prefix});
        // The entries stand in namespace order, as the project keeps them.
        m_project->appendModel(new ProjectModelNodeModel(QStringLiteral("base.ua"), path(QStringLiteral("base.ua")),
                                                         namespaceUri(0)));
        openModel(path(QStringLiteral("pumps.ua")));
        m_project->appendModel(new ProjectModelNodeModel(QStringLiteral("valves.ua"), path(QStringLiteral("valves.ua")),
                                                         Other));
        ProjectModel::setModelVariable(QStringLiteral("Prefix"), QStringLiteral("Pm"), m_ns);
        // Stored answers would carry over: a "don't ask again" saved by one test would suppress a
        // question that the next one expects.
        UserSettingsFile::remove();
    }

    void cleanup()
    {
        // The project goes first, then the files its entries name. Only plain files are removed
        // here; a test that makes a folder has to delete it itself.
        m_project.reset();
        for (const QString& name : QDir(m_folder.path()).entryList(QDir::Files))
            QFile::remove(path(name));
    }

    void form()
    {
        DialogRenameModel dialog(m_project.get(), m_entry);
        const Form form(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Model Settings"));
        QCOMPARE(form.modelName->text(), QStringLiteral("pumps"));
        QCOMPARE(form.fileName->text(), QStringLiteral("pumps.ua"));
        QCOMPARE(dialog.findChild<DialogWidgetDirectory*>()->text(), m_folder.path() + QLatin1Char('/'));
        QCOMPARE(form.uri->text(), Uri);
        QCOMPARE(form.variable->text(), QStringLiteral("Pm"));
        QVERIFY(form.ok->isEnabled());
    }

    void coupling_data()
    {
        QTest::addColumn<QString>("first"); // "name" or "file"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("modelName");
        QTest::addColumn<QString>("fileName");
        // A derived file name is in lower case, has underscores for blanks and gets the ending .ua
        // if the name lacks it. The check for the ending minds the case: Bar.ua becomes bar.ua,
        // but Foo.UA does not count as having it and becomes foo.ua.ua.
        QTest::newRow("name with a blank") << "name" << "My Model" << "My Model" << "my_model.ua";
        QTest::newRow("name with an upper-case ending") << "name" << "Foo.UA" << "Foo.UA" << "foo.ua.ua";
        QTest::newRow("name with the ending") << "name" << "Bar.ua" << "Bar.ua" << "bar.ua";
        // In the other direction the ending is taken off for the model name, and the file name
        // stays just as typed, blanks and capitals included.
        QTest::newRow("file") << "file" << "abc.ua" << "abc" << "abc.ua";
        QTest::newRow("file without ending") << "file" << "Abc Def" << "Abc Def" << "Abc Def";
    }

    void coupling()
    {
        QFETCH(QString, first);
        QFETCH(QString, typed);
        QFETCH(QString, modelName);
        QFETCH(QString, fileName);
        DialogRenameModel dialog(m_project.get(), m_entry);
        const Form form(dialog);
        // The table says which field is typed in first, and the other one must follow it. Typing
        // in the second field then ends the coupling, which is checked both ways: the first keeps
        // its text, and a further change to it no longer reaches the second.
        QLineEdit* typedFirst = first == QLatin1String("name") ? form.modelName : form.fileName;
        QLineEdit* typedSecond = first == QLatin1String("name") ? form.fileName : form.modelName;
        retype(typedFirst, typed);
        QCOMPARE(form.modelName->text(), modelName);
        QCOMPARE(form.fileName->text(), fileName);
        // Once both were typed in, neither follows the other.
        retype(typedSecond, QStringLiteral("zz.ua"));
        QCOMPARE(typedFirst->text(), first == QLatin1String("name") ? modelName : fileName);
        retype(typedFirst, QStringLiteral("yy"));
        QCOMPARE(typedSecond->text(), QStringLiteral("zz.ua"));
    }

    void okNeedsACompleteForm_data()
    {
        QTest::addColumn<int>("field"); // 1 file, 3 URI, 4 variable
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty file name") << 1 << "";
        QTest::newRow("empty URI") << 3 << "";
        QTest::newRow("relative URI") << 3 << "Pumps/";
        QTest::newRow("empty text variable") << 4 << "";
    }

    void okNeedsACompleteForm()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        DialogRenameModel dialog(m_project.get(), m_entry);
        const Form form(dialog);
        // The field number of the table is an index into this array, so its order has to match the
        // numbers noted there.
        QLineEdit* edits[] = {form.modelName, form.fileName, form.location, form.uri, form.variable};
        // The model name drives the file until the file was typed in.
        if (field == 1)
            retype(form.fileName, QStringLiteral("x"));
        retype(edits[field], typed);
        QVERIFY(!form.ok->isEnabled());
        AskRecorder recorder;
        // Calling the slot directly goes past the disabled button and shows that the slot makes
        // the check itself. Rejected is also the result of a dialog that was never closed, so here
        // it means that accept() was not reached.
        dialog.sltOkButtonClicked();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(recorder.asked.isEmpty());
    }

    void duplicateUri()
    {
        DialogRenameModel dialog(m_project.get(), m_entry);
        dialog.show();
        // The focus check below needs this: QApplication::focusWidget() is null while no window of
        // the application is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const Form form(dialog);
        retype(form.uri, Other);
        AskRecorder recorder;
        TraceCapture trace;
        QTest::mouseClick(form.ok, Qt::LeftButton);
        QCOMPARE(recorder.lines(), QStringList{"Warning|NamespaceUri already exists|Please change the NamespaceUri|400"});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), form.uri);
        // The refusal has to come before anything is changed, so the table, the entry and the disk
        // are all looked at, and the trace must be empty.
        QCOMPARE(namespaceUri(m_ns), Uri);
        QCOMPARE(m_entry->namespaceUri(), Uri);
        QCOMPARE(ProjectFixture::fileContents(path("pumps.ua")), QByteArray("<missing>"));
        QVERIFY(trace.lines().isEmpty());
    }

    void variableOnly()
    {
        DialogRenameModel dialog(m_project.get(), m_entry);
        const Form form(dialog);
        retype(form.variable, QStringLiteral("Pu"));
        AskRecorder recorder;
        dialog.sltOkButtonClicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(recorder.asked.isEmpty());
        // The new value has to be visible both through the entry and through the project's lookup
        // by namespace index.
        QCOMPARE(m_entry->modelVariable(QStringLiteral("Prefix")), QStringLiteral("Pu"));
        QCOMPARE(ProjectModel::modelVariable(QStringLiteral("Prefix"), m_ns), QStringLiteral("Pu"));
        QCOMPARE(ProjectFixture::fileContents(path("pumps.ua")), QByteArray("<missing>"));
        // A variable alone does not cause a save: no file appears, and the mark set in openModel()
        // stays.
        QVERIFY(ModifiedNamespaces::instance()->isModified(m_ns));
    }

    void uriOnly()
    {
        DialogRenameModel dialog(m_project.get(), m_entry);
        const Form form(dialog);
        const QString renamed = QStringLiteral("http://example.org/Pumps/2/");
        retype(form.uri, renamed);
        AskRecorder recorder;
        TraceCapture trace;
        dialog.sltOkButtonClicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(recorder.asked.isEmpty());
        QCOMPARE(namespaceUri(m_ns), renamed);
        QCOMPARE(m_entry->namespaceUri(), renamed);
        QCOMPARE(m_entry->fileName(), path("pumps.ua"));
        // A changed URI is written to the file at once, even though the file name is unchanged,
        // and the mark is cleared with it. That the old URI is gone cannot be tested here, because
        // it is contained in the new one.
        QVERIFY(namesUri(path("pumps.ua"), renamed));
        QCOMPARE(trace.lines(1), QStringList{path("pumps.ua") + QStringLiteral(" saved.")});
        QVERIFY(!ModifiedNamespaces::instance()->isModified(m_ns));
    }

    void newFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dontAskStored");
        QTest::addColumn<bool>("exists");
        // Replies are used up in the order of the questions, and titles lists the questions
        // expected. The change of file name is asked about first and the replacement of an
        // existing file second.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("dontAskAfter");
        const QString changed = QStringLiteral("Filename Changed");
        const QString exists = QStringLiteral("File already exists");
        QTest::newRow("confirmed") << "copy.ua" << false << false << QList<int>{AskButton::Ok} << false
                                   << QStringList{changed} << true << false;
        // The box is ticked but the reply is Cancel, and the setting must stay false: a tick
        // counts only together with OK.
        QTest::newRow("cancelled") << "copy.ua" << false << false << QList<int>{AskButton::Cancel} << true
                                   << QStringList{changed} << false << false;
        QTest::newRow("don't ask again") << "copy.ua" << false << false << QList<int>{AskButton::Ok} << true
                                         << QStringList{changed} << true << true;
        QTest::newRow("not asked again") << "copy.ua" << true << false << QList<int>{} << false << QStringList{}
                                         << true << true;
        // The stored setting silences the question about the changed name only. Replacing an
        // existing file is still asked about, and Yes is needed to go on.
        QTest::newRow("replacing") << "copy.ua" << true << true << QList<int>{AskButton::Yes} << false
                                   << QStringList{exists} << true << true;
        // OK to the first question does not settle the second. After No the entry keeps its old
        // path and the existing file its old content.
        QTest::newRow("not replacing") << "copy.ua" << false << true << QList<int>{AskButton::Ok, AskButton::No}
                                       << false << QStringList{changed, exists} << false << false;
        // An XML model gets a binary file of its own.
        QTest::newRow("from XML") << "x.xml" << false << false << QList<int>{AskButton::Ok} << false
                                  << QStringList{changed} << true << false;
    }

    void newFileName()
    {
        QFETCH(QString, file);
        QFETCH(bool, dontAskStored);
        QFETCH(bool, exists);
        QFETCH(QList<int>, answers);
        QFETCH(bool, tick);
        QFETCH(QStringList, titles);
        QFETCH(bool, accepted);
        QFETCH(bool, dontAskAfter);
        if (dontAskStored)
            UserSettingsFile::write("[ModelSettings]\nFilenameDAA=true\n");
        const bool fromXml = file.endsWith(QLatin1String(".xml"));
        if (fromXml) {
            m_entry->setFileName(path(file));
            m_entry->setName(file);
        }
        if (exists)
            QVERIFY(ProjectFixture::writeFile(path(file), "old"));
        // The ending is appended and not exchanged, so x.xml leads to x.xml.ua. In that case the
        // form is left as it opened, and the question about the changed name comes up all the
        // same.
        const QString target = fromXml ? path("x.xml.ua") : path(file);

        DialogRenameModel dialog(m_project.get(), m_entry);
        const Form form(dialog);
        if (fromXml) {
            QCOMPARE(form.modelName->text(), QStringLiteral("x"));
            QCOMPARE(form.fileName->text(), QStringLiteral("x.xml"));
        } else {
            retype(form.fileName, file);
        }
        QStringList asked;
        QList<int> queue = answers;
        // The handler captures locals by reference, so it is taken out again right after the slot
        // returns. Should there be more questions than planned, the default answer keeps the
        // dialog going and the comparison of titles then fails.
        setAskHandler([&](const UserQuestion& question) {
            asked.append(question.title);
            const int reply = queue.isEmpty() ? defaultAnswer(question) : queue.takeFirst();
            if (question.title == QLatin1String("Filename Changed")) {
                // QCOMPARE leaves the enclosing function with a plain return, which does not fit a
                // handler that returns a UserAnswer. The inner lambda returns nothing, so the
                // macro can be used there; a failure is still recorded.
                [&] {
                    QCOMPARE(question.dontAskAgainKey, QStringLiteral("ModelSettings/FilenameDAA"));
                    QCOMPARE(question.buttons, int(AskButton::Ok | AskButton::Cancel));
                }();
            }
            return UserAnswer{reply, tick};
        });
        TraceCapture trace;
        dialog.sltOkButtonClicked();
        setAskHandler({});
        QCOMPARE(asked, titles);
        QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(openUserSettings()->value(QStringLiteral("ModelSettings/FilenameDAA"), false).toBool(), dontAskAfter);
        const QString old = fromXml ? path(file) : path("pumps.ua");
        if (accepted) {
            QCOMPARE(m_entry->fileName(), target);
            // The tree text may carry an asterisk, which is removed so that the file name alone is
            // compared.
            QCOMPARE(m_entry->text().remove(QLatin1Char('*')), target.section(QLatin1Char('/'), -1));
            QVERIFY(namesUri(target, Uri));
            QCOMPARE(trace.lines(1), QStringList{target + QStringLiteral(" saved.")});
            QVERIFY(!ModifiedNamespaces::instance()->isModified(m_ns));
        } else {
            QCOMPARE(m_entry->fileName(), old);
            QCOMPARE(ProjectFixture::fileContents(target), exists ? QByteArray("old") : QByteArray("<missing>"));
            QVERIFY(ModifiedNamespaces::instance()->isModified(m_ns));
        }
        // The old file is never touched.
        QCOMPARE(ProjectFixture::fileContents(old), QByteArray("<missing>"));
    }

    // A file that cannot be written: path, tree name and URI are put back,
    // the failure is shown, the dialog stays open.
    void newUriReachesUsers_data()
    {
        // The first column chooses how one of the two models is held back. An empty reason means
        // that the rename has to succeed; otherwise it is the exact text of the warning.
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("reason");

        QTest::newRow("every user can be written") << "" << "";
        QTest::newRow("the user is stored as XML") << "b xml" << "";
        QTest::newRow("the user is locked")
            << "b" << "The model modelb.ua refers to http://example.org/A/ and is locked: its file would keep the old "
                      "NamespaceUri.";
        QTest::newRow("the user is a base model")
            << "b base" << "The model modelb.ua refers to http://example.org/A/ and is a base model of the project, "
                           "whose file is never written: its file would keep the old NamespaceUri.";
        QTest::newRow("the model itself is locked") << "a" << "The model modela.ua is locked.";
    }

    void newUriReachesUsers()
    {
        QFETCH(QString, locked);
        QFETCH(QString, reason);

        ProjectFixture::reset();
        m_project = std::make_unique<ProjectModel>();
        buildTwoModels(*m_project, m_folder.path());
        // Entry 0 is the base model, so positions 1 and 2 equal the namespace indexes of A and B.
        // The locks below are taken by that index.
        ProjectModelNodeModel* entryA = m_project->models().at(1);
        ProjectModelNodeModel* entryB = m_project->models().at(2);
        if (locked == QLatin1String("b"))
            QVERIFY(ModelLocking::instance()->lock(2));
        else if (locked == QLatin1String("b base"))
            m_project->markAsBaseModel(entryB);
        else if (locked == QLatin1String("a"))
            QVERIFY(ModelLocking::instance()->lock(1));
        // Saving writes the binary file beside the XML one, which the
        // project then names.
        if (locked == QLatin1String("b xml"))
            entryB->setFileName(m_folder.filePath("modelb.xml"));
        // Taken after the setup and before the dialog, this copy of the folder's contents shows
        // after a refusal that neither file was rewritten, not even model A's, which could have
        // been written on its own.
        const QMap<QString, QByteArray> before = ProjectFixture::filesBelow(m_folder.path());

        DialogRenameModel dialog(m_project.get(), entryA);
        const Form form(dialog);
        const QString renamed = QStringLiteral("http://example.org/A2/");
        retype(form.uri, renamed);
        AskRecorder recorder;
        TraceCapture trace;
        dialog.sltOkButtonClicked();

        if (!reason.isEmpty()) {
            QCOMPARE(recorder.lines(), QStringList{"Warning|NamespaceUri cannot be changed|" + reason + "|400"});
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(namespaceUri(1), UriA);
            QCOMPARE(entryA->namespaceUri(), UriA);
            // The new URI must not remain in the table as an additional namespace after the
            // refusal.
            QCOMPARE(namespaceIndex(renamed), -1);
            QCOMPARE(ProjectFixture::filesBelow(m_folder.path()), before);
            QVERIFY(!ModifiedNamespaces::instance()->isModified(1));
            QVERIFY(!ModifiedNamespaces::instance()->isModified(2));
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(recorder.asked.isEmpty());
        // Both files in the same step, and neither is left marked.
        QCOMPARE(trace.lines(1), (QStringList{m_folder.filePath("modela.ua") + " saved.",
                                             m_folder.filePath("modelb.ua") + " saved."}));
        QVERIFY(!ModifiedNamespaces::instance()->isModified(1));
        QVERIFY(!ModifiedNamespaces::instance()->isModified(2));
        // For the XML row this is a change, from modelb.xml to modelb.ua; in the other successful
        // row the name was this already.
        QCOMPARE(entryB->fileName(), m_folder.filePath("modelb.ua"));
        QVERIFY(namesUri(m_folder.filePath("modelb.ua"), renamed));
        QVERIFY(!namesUri(m_folder.filePath("modelb.ua"), UriA));

        // Reopened from the files alone, B's references reach A's nodes.
        m_project.reset();
        ProjectFixture::reset();
        BinaryModelFixture::resetToBase();
        for (const QString& name : {QStringLiteral("modela.ua"), QStringLiteral("modelb.ua")}) {
            BinaryImporter importer;
            QVERIFY(importer.import(m_folder.filePath(name)));
        }
        // Neither file may bring the old URI back. Had B kept it, it would be registered again
        // here and BInst's type would be looked for under a namespace without nodes.
        QCOMPARE(namespaceIndex(UriA), -1);
        QCOMPARE(referencesOfInstance(StandardIds::hasTypeDefinition()), QStringList{renamed + "|1001"});
        QCOMPARE(referencesOfInstance(StandardIds::organizes()), QStringList{renamed + "|5001"});
    }

    void unwritableFolder_data()
    {
        QTest::addColumn<QString>("obstacle");
        // Root is not stopped by permission bits, so this row exists only where they take effect;
        // elsewhere the write would succeed and the test would fail for no good reason.
        if (permissionBitsHold())
            QTest::newRow("read-only folder") << "read-only";
        // These fail for root too.
        QTest::newRow("a file in the folder's place") << "file";
        QTest::newRow("a full disk") << "full";
    }

    void unwritableFolder()
    {
        QFETCH(QString, obstacle);
        const bool readOnly = obstacle == QLatin1String("read-only");
        // With a plain file named locked, the path locked/pumps.ua cannot be created, since its
        // parent is no folder. cleanup() removes this file along with the others.
        if (obstacle == QLatin1String("file")) {
            QVERIFY(ProjectFixture::writeFile(path("locked"), "a file"));
        } else {
            QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("locked")));
            if (readOnly)
                QVERIFY(QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        // The location changes the path, which would bring up the question about the changed name.
        // With the setting stored it is skipped, and the one question counted at the end is the
        // warning about the failure.
        UserSettingsFile::write("[ModelSettings]\nFilenameDAA=true\n");
        DialogRenameModel dialog(m_project.get(), m_entry);
        dialog.show();
        const Form form(dialog);
        retype(form.location, path("locked"));
        // Location, URI and variable are changed together, so that the failure has to undo more
        // than the path.
        const QString renamed = QStringLiteral("http://example.org/Pumps/2/");
        retype(form.uri, renamed);
        retype(form.variable, QStringLiteral("Pu"));
        const QString treeName = m_entry->text();
        AskRecorder recorder;
        TraceCapture trace;
        {
            // The limit is created for the full-disk row only and destroyed at the closing brace,
            // so that it covers the save and not the file operations after it.
            std::optional<FileSizeLimit> fullDisk;
            if (obstacle == QLatin1String("full"))
                fullDisk.emplace();
            dialog.sltOkButtonClicked();
        }
        if (obstacle != QLatin1String("file")) {
            // Rights are given back first, since entries of a read-only folder cannot be removed.
            // The folder has to be deleted here because cleanup() handles files only, and the next
            // row needs the name locked again.
            QFile::setPermissions(path("locked"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // Nothing of the failed write stays.
            QCOMPARE(QDir(path("locked")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
            QDir(path("locked")).removeRecursively();
        }
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_entry->fileName(), path("pumps.ua"));
        // The tree text was saved just before OK, so this comparison also covers a mark in it, not
        // only the name.
        QCOMPARE(m_entry->text(), treeName);
        QCOMPARE(m_entry->namespaceUri(), Uri);
        QCOMPARE(namespaceUri(m_ns), Uri);
        QCOMPARE(namespaceIndex(renamed), -1);
        // The typed value Pu must not have reached the entry. The Pm from init() was set through
        // the project by namespace index.
        QCOMPARE(m_entry->modelVariable(QStringLiteral("Prefix")), QString());
        QVERIFY(ModifiedNamespaces::instance()->isModified(m_ns));
        QVERIFY(!trace.lines(1).join(QLatin1Char('\n')).contains(QLatin1String("saved.")));
        const QString failure = QStringLiteral("The model could not be written to %1; its settings are unchanged.")
                                    .arg(path("locked/pumps.ua"));
        // The same sentence has to appear in the trace and in the warning, and it names the path
        // that was tried, not the one that was put back.
        QVERIFY(trace.lines(0).contains(failure));
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(recorder.asked.first().text, failure);
        QCOMPARE(recorder.asked.first().kind, QuestionKind::Warning);
    }
};

QUORVELLE_TEST_MAIN(TestDialogRenameModel)
#include "tst_dialogrenamemodel.moc"
