/*
 * Drives DialogExportMultipleModels through its fields and check boxes, and judges it by the
 * written file, the dialog result, the questions asked, the trace and the MultipleNamespaces
 * settings. Before each test the models and the project are built anew, with one base model and
 * two others that can be exported, and the settings are removed. The temporary folder is shared by
 * the tests, so those that write an export remove it again. accept() is called directly, without
 * exec(); questions go to a recorder and the file dialog is replaced by a function, so no test
 * waits for a user.
 */
#include "dialogs/dialogexportmultiplemodels.h"

#include "askrecorder.h"
#include "binarymodelfixture.h"
#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "projectfixture.h"
#include "fieldprobe.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/filedialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString UriA = QStringLiteral("http://example.org/A/");
const QString UriB = QStringLiteral("http://example.org/B/");


QLineEdit* fileNameOf(const QDialog& dialog)
{
    // The line edit inside the location field is not a direct child, so the first direct one is
    // the file name.
    return dialog.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).first();
}

QLineEdit* locationOf(const QDialog& dialog)
{
    // The location's line edit sits inside its directory field and is reached through it.
    return dialog.findChild<DialogWidgetDirectory*>()->lineEdit();
}

// The texts come in the order of the child widgets, so comparing the list also checks the order in
// which the namespaces are offered.
QStringList boxTexts(const QDialog& dialog, bool tickedOnly = false)
{
    QStringList texts;
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (!tickedOnly || box->isChecked())
            texts.append(box->text());
    }
    return texts;
}

void tick(const QDialog& dialog, const QString& uri)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        // A URI without a box is passed over silently. Tests notice it later, by the state of OK
        // or by the exported content.
        if (box->text() == uri)
            box->setChecked(true);
    }
}

QString lastFilename()
{
    // Gives an empty string when nothing is stored, which the tests read as "no export was
    // remembered".
    return openUserSettings()->value(QStringLiteral("MultipleNamespaces/LastFilename")).toString();
}

} // namespace

// Several models into one NodeSet file: which namespaces are offered, the
// path built from the fields, and what is remembered, only after a export
// that succeeded.
class TestDialogExportMultipleModels : public QObject
{
    Q_OBJECT

private:
    // Deleted with its content when the test object goes. Until then files stay from one test to
    // the next.
    QTemporaryDir m_folder;
    // The dialogs get this as a plain pointer, so it has to outlive them; they are locals of the
    // tests, and cleanup() resets it afterwards.
    std::unique_ptr<ProjectModel> m_project;

private slots:
    void initTestCase()
    {
        QVERIFY(UserSettingsFile::isolate());
        QVERIFY(m_folder.isValid());
    }

    void init()
    {
        ProjectFixture::reset();
        // The reset has to come before the two models are built, as it takes the fixture back to
        // its base state.
        BinaryModelFixture::resetToBase();
        BinaryModelFixture::buildRichModel(UriA);
        BinaryModelFixture::buildRichModel(UriB);
        m_project = std::make_unique<ProjectModel>();
        const QString base = m_folder.filePath(QStringLiteral("base.ua"));
        auto* baseEntry = new ProjectModelNodeModel(QStringLiteral("base.ua"), base, QStringLiteral("urn:test:0"));
        m_project->appendModel(baseEntry);
        // This is a static setting, not one of m_project: onlyBaseModels relies on it for a second
        // project that contains the same path.
        ProjectModel::setBaseModelFiles({base});
        ProjectFixture::addModels(*m_project, m_folder.path(), {UriA, UriB});
        // Done last in the preparation, so that settings written while the project is built do not
        // reach the test.
        UserSettingsFile::remove();
        setFileDialogFunction({});
    }

    void cleanup()
    {
        // The function set by fileButton refers to locals of that test, so it must not stay
        // installed after it.
        setFileDialogFunction({});
        m_project.reset();
    }

    void offeredNamespaces()
    {
        DialogExportMultipleModels dialog(m_project.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export multiple models"));
        // The base model is in the project too, but it is not offered.
        QCOMPARE(boxTexts(dialog), (QStringList{UriA, UriB}));
        QCOMPARE(boxTexts(dialog, true), QStringList());
        // Nothing to export yet: OK is off from the start.
        QVERIFY(!FieldProbe::button(&dialog, "&Ok")->isEnabled());
        locationOf(dialog)->setText(m_folder.path());
        fileNameOf(dialog)->setText(QStringLiteral("nodes"));
        // Folder and name are filled in, but without a ticked namespace OK stays off.
        QVERIFY(!FieldProbe::button(&dialog, "&Ok")->isEnabled());
        tick(dialog, UriB);
        QVERIFY(FieldProbe::button(&dialog, "&Ok")->isEnabled());
        // The folder does not exist, which turns OK off again although a namespace is ticked.
        locationOf(dialog)->setText(m_folder.filePath(QStringLiteral("gone")));
        QVERIFY(!FieldProbe::button(&dialog, "&Ok")->isEnabled());
    }

    void onlyBaseModels()
    {
        ProjectModel project;
        project.appendModel(new ProjectModelNodeModel(QStringLiteral("base.ua"), m_folder.filePath("base.ua"),
                                                      QStringLiteral("urn:test:0")));
        DialogExportMultipleModels dialog(&project);
        QVERIFY(boxTexts(dialog).isEmpty());
        locationOf(dialog)->setText(m_folder.path());
        fileNameOf(dialog)->setText(QStringLiteral("nodes"));
        // With no box to tick, complete fields are not enough for OK.
        QVERIFY(!FieldProbe::button(&dialog, "&Ok")->isEnabled());
    }

    void exportPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("no ending") << "nodes" << "nodes.xml";
        QTest::newRow("with the ending") << "nodes.xml" << "nodes.xml";
        // The ending is compared with its case, so "XML" does not count and ".xml" is added behind
        // it.
        QTest::newRow("upper-case ending") << "nodes.XML" << "nodes.XML.xml";
        // The name may contain a folder. The C++ literal holds a single backslash, which is
        // expected to become a slash in the path.
        QTest::newRow("backslashes") << "sub\\nodes" << "sub/nodes.xml";
    }

    void exportPath()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // The backslash row exports into this folder. mkpath() also succeeds when the folder
        // exists, so it can run for each row.
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("sub")));
        DialogExportMultipleModels dialog(m_project.get());
        QString location = m_folder.path();
        // For the backslash row the location is written with backslashes as well, so both fields
        // have to be converted to reach the expected path.
        if (name.contains(QLatin1Char('\\')))
            location.replace(QLatin1Char('/'), QLatin1Char('\\'));
        locationOf(dialog)->setText(location);
        fileNameOf(dialog)->setText(name);
        tick(dialog, UriA);
        tick(dialog, UriB);
        TraceCapture trace;
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString path = m_folder.filePath(file);
        QVERIFY(QFile::exists(path));
        const QByteArray written = ProjectFixture::fileContents(path);
        // Both ticked namespaces end up in the same file.
        QVERIFY(written.contains(UriA.toUtf8()) && written.contains(UriB.toUtf8()));
        // The full path with its ending is remembered, not the text as it was typed.
        QCOMPARE(lastFilename(), path);
        QCOMPARE(openUserSettings()->value(QStringLiteral("MultipleNamespaces/SelectedNamespaces")).toStringList(),
                 (QStringList{UriA, UriB}));
        // The first two rows both give nodes.xml. Without the removal the second would meet an
        // existing file and lead to a question instead of a plain export.
        QFile::remove(path);
    }

    void remembered()
    {
        // QSettings reads the comma-separated value as a string list. The second URI belongs to no
        // model of the project.
        UserSettingsFile::write(QStringLiteral("[MultipleNamespaces]\nLastFilename=%1/last.xml\n"
                                               "SelectedNamespaces=%2, urn:gone\n")
                                    .arg(m_folder.path(), UriB)
                                    .toUtf8());
        DialogExportMultipleModels dialog(m_project.get());
        // The remembered path is split into name and folder, and the name keeps its ending.
        QCOMPARE(fileNameOf(dialog)->text(), QStringLiteral("last.xml"));
        QCOMPARE(locationOf(dialog)->text(), m_folder.path());
        // The unknown urn:gone is dropped; it neither adds a box nor prevents the other one from
        // being ticked.
        QCOMPARE(boxTexts(dialog, true), QStringList{UriB});
        // Here OK is on at once, because the remembered values already give a folder, a name and a
        // ticked namespace.
        QVERIFY(FieldProbe::button(&dialog, "&Ok")->isEnabled());
    }

    void fileButton_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::newRow("chosen") << "/data/out/models.xml" << "models.xml" << "/data/out";
        // An empty answer stands for a cancelled file dialog. The location stays, while the name
        // field is expected to be empty afterwards.
        QTest::newRow("cancelled") << "" << "" << "/start";
    }

    void fileButton()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, name);
        QFETCH(QString, location);
        FileDialogRequest asked;
        // The request is copied out so that it can be checked after the click. The lambda holds
        // references to locals and is valid only within this test.
        setFileDialogFunction([&](const FileDialogRequest& request) {
            asked = request;
            return chosen;
        });
        DialogExportMultipleModels dialog(m_project.get());
        locationOf(dialog)->setText(QStringLiteral("/start"));
        fileNameOf(dialog)->setText(QStringLiteral("typed"));
        dialog.sltFilenameDialogClicked();
        QCOMPARE(asked.caption, QStringLiteral("XML Filename"));
        QCOMPARE(asked.filter, QStringLiteral("NodeSet2 *.xml"));
        // The file dialog starts in the location, with a slash at the end; the name "typed" is not
        // part of the path.
        QCOMPARE(asked.startPath, QStringLiteral("/start/"));
        QCOMPARE(fileNameOf(dialog)->text(), name);
        QCOMPARE(locationOf(dialog)->text(), location);
    }

    // An existing file is replaced only when the program exported it, and
    // only after the user said so; another tool's file (the XML a model came
    // from) is refused with the reason.
    void replacesOnlyOwnNodeSets_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("replaced");
        const QList<int> none;
        // The three files or folders that are not an own export need no answers: they are refused
        // with a warning, not a choice.
        QTest::newRow("another tool's NodeSet") << "foreign" << none << false;
        QTest::newRow("no NodeSet at all") << "plain" << none << false;
        QTest::newRow("a folder of that name") << "folder" << none << false;
        // Without an answer the result has to be the same as for No.
        QTest::newRow("an own export, no answer") << "own" << none << false;
        QTest::newRow("an own export, No") << "own" << QList<int>{AskButton::No} << false;
        QTest::newRow("an own export, Yes") << "own" << QList<int>{AskButton::Yes} << true;
    }

    void replacesOnlyOwnNodeSets()
    {
        QFETCH(QString, existing);
        QFETCH(QList<int>, answers);
        QFETCH(bool, replaced);
        const QString path = m_folder.filePath(QStringLiteral("nodes.xml"));
        QFile::remove(path);
        // The path may be a file or a folder, left over from a row that stopped early, so both
        // kinds of removal are tried.
        QDir(path).removeRecursively();
        if (existing == QLatin1String("foreign")) {
            // This is a NodeSet by its root element, yet not one this program wrote: the format
            // alone does not make a file replaceable.
            QVERIFY(ProjectFixture::writeFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UANodeSet "
                                                    "xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">"
                                                    "<NamespaceUris><Uri>urn:theirs</Uri></NamespaceUris>"
                                                    "</UANodeSet>\n"));
        } else if (existing == QLatin1String("plain")) {
            QVERIFY(ProjectFixture::writeFile(path, "the user's notes\n"));
        } else if (existing == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // An own file is made by a real export. It holds only UriA, so finding UriB later
            // proves that it was replaced.
            DialogExportMultipleModels first(m_project.get());
            locationOf(first)->setText(m_folder.path());
            fileNameOf(first)->setText(QStringLiteral("nodes"));
            tick(first, UriA);
            first.accept();
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        const QByteArray before = ProjectFixture::fileContents(path);
        // The first export has stored its path and its selection. Without this removal
        // lastFilename() could not show that the second attempt stored nothing.
        UserSettingsFile::remove();

        DialogExportMultipleModels dialog(m_project.get());
        locationOf(dialog)->setText(m_folder.path());
        fileNameOf(dialog)->setText(QStringLiteral("nodes"));
        tick(dialog, UriA);
        tick(dialog, UriB);
        // Created after the first export, so it records only what the second one asks.
        AskRecorder recorder;
        recorder.answers = answers;
        TraceCapture trace;
        dialog.accept();
        QCOMPARE(dialog.result() == QDialog::Accepted, replaced);
        // Each case leads to exactly one message, either the question or the refusal.
        QCOMPARE(recorder.asked.size(), 1);
        const UserQuestion& question = recorder.asked.first();
        if (existing == QLatin1String("own")) {
            QCOMPARE(question.title, QStringLiteral("File exists"));
            QCOMPARE(question.text, QStringLiteral("The file %1 already exists.").arg(path));
            // The default is No, so confirming without reading keeps the file.
            QCOMPARE(question.defaultButton, int(AskButton::No));
            // The question leaves no trace line, whereas a refusal is also written to the trace
            // with the same text as the warning.
            QVERIFY(trace.lines(0).isEmpty());
        } else {
            const QString reason = QStringLiteral("%1 is not replaced: it is a file this program did not export (such "
                                                  "as a model's own NodeSet XML or a shipped one), and an export never "
                                                  "replaces one.")
                                       .arg(path);
            QCOMPARE(question.kind, QuestionKind::Warning);
            QCOMPARE(question.text, reason);
            QCOMPARE(trace.lines(0), QStringList{reason});
        }
        if (replaced) {
            QVERIFY(ProjectFixture::fileContents(path).contains(UriB.toUtf8()));
            QCOMPARE(lastFilename(), path);
        } else {
            // Refused or declined, the file keeps its content and the settings stay empty.
            QCOMPARE(ProjectFixture::fileContents(path), before);
            QVERIFY(lastFilename().isEmpty());
        }
        QFile::remove(path);
        QDir(path).removeRecursively();
    }

    // An export that fails keeps the dialog open and the remembered file.
    void failedExport()
    {
        UserSettingsFile::write("[MultipleNamespaces]\nLastFilename=/earlier/nodes.xml\n");
        // This namespace is listed in the project, but no model was built for it. It can be
        // ticked, and then makes the export fail.
        m_project->appendModel(new ProjectModelNodeModel(QStringLiteral("c.ua"), m_folder.filePath("c.ua"),
                                                         QStringLiteral("http://example.org/NotLoaded/")));
        DialogExportMultipleModels dialog(m_project.get());
        locationOf(dialog)->setText(m_folder.path());
        fileNameOf(dialog)->setText(QStringLiteral("failing"));
        tick(dialog, UriA);
        tick(dialog, QStringLiteral("http://example.org/NotLoaded/"));
        AskRecorder recorder;
        TraceCapture trace;
        dialog.accept();
        // Rejected is also the initial result of a QDialog, so this shows that accept() did not
        // finish, not that the dialog was closed.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(lastFilename(), QStringLiteral("/earlier/nodes.xml"));
        // The selection is not stored either, so a failed attempt leaves no part of itself in the
        // settings.
        QVERIFY(!openUserSettings()->contains(QStringLiteral("MultipleNamespaces/SelectedNamespaces")));
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(recorder.asked.first().kind, QuestionKind::Warning);
        // This looks for the whole line in the list; other lines may stand beside it.
        QVERIFY(trace.lines(0).contains(QStringLiteral("The models could not be exported to %1.")
                                            .arg(m_folder.filePath("failing.xml"))));
        // No partly written file is left behind.
        QVERIFY(!QFile::exists(m_folder.filePath("failing.xml")));
    }
};

QUORVELLE_TEST_MAIN(TestDialogExportMultipleModels)
#include "tst_dialogexportmultiplemodels.moc"
