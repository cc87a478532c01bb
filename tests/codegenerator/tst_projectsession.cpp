/*
 * Drives ProjectSession from the outside and judges it by the bytes on disk, the recovery folder,
 * the trace lines and the questions asked. An ask handler installed before each test answers by
 * question title, so no window is needed. Most tests copy the sample project into a temporary
 * folder, load it, edit a node, mark its namespace as modified, and then save, close or restore. A
 * crash is played either by killing a helper process or by dropping the session without
 * closeProject; the next session then finds the copies through offerRecovery or restoreCopies.
 * Namespaces, nodes, batch mode, the ask handler and the current folder are shared by the whole
 * process, so cleanup has to put them back between tests.
 */
#include "codegenerator/projectsession.h"
#include "codegenerator/recoveryfolder.h"
#include "core/model/encodingnodes.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectwriter.h"
#include "processrun.h"
#include "projectfixture.h"
#include "testmain.h"
#include "tracecapture.h"
#include "writeobstacles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

// The project's life in the program without a window: loading the sample,
// saving (and failing to), closing, the recovery copies of a run that was
// killed, and their restore.
class TestProjectSession : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, then init and cleanup around each test function, and around
    // each row of a function that has a _data companion. Rows therefore share no folder, answers
    // or session.
    void initTestCase();
    void init();
    void cleanup();

    void loadsTheSample();
    void damagedProjectFiles_data();
    void damagedProjectFiles();
    void unreadableProjectIsEmpty();
    void saveWritesDictionariesBesideXml();
    void failedSaves_data();
    void failedSaves();
    void closeSaveAndSaveAllWriteOneFile();
    void closeQuestions_data();
    void closeQuestions();
    void failedAutoSaveIsTriedAgain();
    void recoveryAfterKill_data();
    void recoveryAfterKill();
    void sameNamedModelsRestoreToTheirOwnFiles();
    void copiesReturnOnlyToTheirOwnFiles_data();
    void copiesReturnOnlyToTheirOwnFiles();
    void restoreKeepsWhatItCannotWrite_data();
    void restoreKeepsWhatItCannotWrite();
    void damagedRecordsNeverCrash();
    void startRemovesLeftoversOfAKilledWrite_data();
    void startRemovesLeftoversOfAKilledWrite();

private:
    // A copy of the build's sample in a fresh folder; its project file.
    QString copySample(const QString& sampleModel = QStringLiteral("SampleModel.ua"));
    // Only a path: the folder exists once copySample has run. A test that needs two samples
    // renames the first folder away and calls copySample again.
    QString sampleFolder() const { return m_work->filePath(QStringLiteral("sample")); }
    // Has to be called before the session call that asks. A title without an entry gets the
    // question's own default answer.
    void answer(const QString& title, int button) { m_answers.insert(title, button); }
    // A missing or unreadable file gives the same empty result as an empty one, so tests that
    // depend on a file being there also check that it is not empty or that it exists.
    static QByteArray contents(const QString& path);
    // A QVERIFY that fails in here returns from this helper only: the test is marked as failed,
    // but its next statements still run.
    static void writeFile(const QString& path, const QByteArray& bytes);
    // Looked up in the namespace table at each call, because an index belongs to one load. After a
    // close or a reset the same URI has to be looked up again.
    static quint16 sampleNamespace() { return quint16(namespaceIndex(QStringLiteral("http://quorvelle.example.org/Sample/"))); }

    // The folder of the program under test, with models/ and examples/sample/ below it.
    QString m_build;
    QString m_startFolder;
    // Owns the test's folder on disk; resetting it deletes the whole tree.
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<ProjectSession> m_session;
    QMap<QString, int> m_answers;
    // Titles in the order they were asked, repeated ones included, so both the number and the
    // order of questions can be checked.
    QStringList m_asked;
};

namespace {

// A fixed day for the project file clock, so that what the session writes does not depend on the
// day of the run. loadsTheSample compares a written project file byte for byte.
const QDate kSampleDate(2024, 1, 15);

// A new object for each check, so that no object kept from an earlier check stands between the
// test and the folder's present state.
RecoveryFolder recovery()
{
    return RecoveryFolder();
}

// Takes away the copies and the record together. A test that then puts files there by hand must
// call prepare() first.
void clearRecoveryFolder()
{
    QDir(RecoveryFolder::defaultPath()).removeRecursively();
}

} // namespace

// If a check in here fails, Qt Test runs none of the test functions, so a build without its models
// or examples shows up once instead of in every test.
void TestProjectSession::initTestCase()
{
    m_build = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    m_startFolder = QDir::currentPath();
    QVERIFY(QFileInfo::exists(m_build + QStringLiteral("/models/Opc.Ua.Machinery.NodeSet2.ua")));
    QVERIFY(QFileInfo::exists(m_build + QStringLiteral("/examples/sample/SampleModel.ua")));
    setProjectFileClock([]() { return kSampleDate; });
}

void TestProjectSession::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    // The program folder and the emptied recovery folder come before the session is made, so that
    // it starts with the build's models and without copies from an earlier test.
    setProgramFolder(m_build);
    clearRecoveryFolder();
    m_answers.clear();
    m_asked.clear();
    // The title is recorded before the answer is chosen, so m_asked also holds questions that no
    // test prepared an answer for.
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question.title);
        UserAnswer answer;
        answer.button = m_answers.value(question.title, defaultAnswer(question));
        return answer;
    });
    m_session = std::make_unique<ProjectSession>();
}

void TestProjectSession::cleanup()
{
    // The argument false closes without the save question. This matters after failedSaves, which
    // leaves a namespace marked and Save as the prepared answer: a close that asked could fail
    // again on the blocked model file.
    if (m_session && m_session->isProjectOpen())
        QVERIFY(m_session->closeProject(false));
    m_session.reset();
    setAskHandler({});
    // A test that fails between setBatchMode(true) and setBatchMode(false) returns early; without
    // this line the next test would run in batch mode.
    setBatchMode(false);
    ProjectFixture::reset();
    clearRecoveryFolder();
    // Some tests move the current folder into m_work, so the process has to leave it before the
    // tree is deleted.
    QDir::setCurrent(m_startFolder);
    // Permissions changed by a test, so that the folder can go.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), m_work->path()});
    m_work.reset();
}

QByteArray TestProjectSession::contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestProjectSession::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Copies both the .ua and the .xml form of the model. QFile::copy does not overwrite, so a fresh
// sample needs a folder that does not hold one yet.
QString TestProjectSession::copySample(const QString& sampleModel)
{
    QDir().mkpath(sampleFolder());
    const QString source = m_build + QStringLiteral("/examples/sample/");
    for (const QString& name : {QStringLiteral("sample.vo2pro"), QStringLiteral("SampleModel.ua"),
                                QStringLiteral("SampleModel.xml")})
        QFile::copy(source + name, sampleFolder() + QLatin1Char('/') + name);
    const QString project = sampleFolder() + QStringLiteral("/sample.vo2pro");
    if (sampleModel != QLatin1String("SampleModel.ua")) {
        // Changes every mention, not just the one under MODELS. With "SampleModel.xml" the colour
        // and generation entries follow the model, so they still name something the project lists.
        QByteArray text = contents(project);
        text.replace("SampleModel.ua", sampleModel.toUtf8());
        writeFile(project, text);
    }
    return project;
}

void TestProjectSession::loadsTheSample()
{
    const QString path = copySample();
    // The spies are connected before the load, since they record only what is emitted after they
    // are made.
    QSignalSpy opened(m_session.get(), &ProjectSession::projectOpened);
    QSignalSpy loaded(m_session.get(), &ProjectSession::projectLoaded);
    QSignalSpy saveActions(m_session.get(), &ProjectSession::projectSaveActionsEnabled);
    QVERIFY(m_session->loadProject(path));
    QVERIFY(m_asked.isEmpty());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(saveActions.size(), 1);
    QCOMPARE(ProjectModel::currentProject(), m_session->project());

    QStringList names;
    for (const ProjectModelNodeModel* entry : m_session->project()->models())
        names.append(QFileInfo(entry->fileName()).fileName());
    // The order counts: models() has to follow the MODELS list of the project file, with the
    // user's model last.
    QCOMPARE(names, (QStringList{"Opc.Ua.NodeSet2.ua", "Opc.Ua.Di.NodeSet2.ua", "Opc.Ua.Machinery.NodeSet2.ua",
                                 "SampleModel.ua"}));
    // Finding one of the sample's nodes shows that the model was read into the node registry and
    // not merely listed.
    QVERIFY(findNode(UaNodeId(5002u, sampleNamespace())));

    // Opening rewrote the project file as it stands in the repository.
    QCOMPARE(contents(path), contents(QStringLiteral(QUORVELLE_TEST_DATA "/../../examples/sample/sample.vo2pro")));
    // And recorded it for recovery.
    QCOMPARE(recovery().currentProject(), path);
    QCOMPARE(contents(recovery().filePath(QStringLiteral("sample.vo2pro"))), contents(path));

    // A regular close has to leave neither copies nor a recorded project, or the next start would
    // offer to recover a project that was closed properly.
    QVERIFY(m_session->closeProject(true));
    QVERIFY(!m_session->isProjectOpen());
    // Zero means that the base namespace is gone too, so the next load numbers its namespaces from
    // the start.
    QCOMPARE(namespaceCount(), 0);
    QVERIFY(recovery().projectCopies().isEmpty());
    QVERIFY(recovery().currentProject().isEmpty());
}

void TestProjectSession::damagedProjectFiles_data()
{
    // Replacements in the sample's project file (its lines are numbered as in
    // the repository: MODELS on 10 to 13, COLORS 15 to 18, OUTPUTPATH 20,
    // GENERATE 22 to 24, LOCKEDMODELS 26 and 27, the roles 29 to 33); the
    // first occurrence of each "from" only.
    QTest::addColumn<QList<QByteArray>>("edits");
    // "<level>:<line>" of each line the load reports as skipped.
    QTest::addColumn<QStringList>("reported");
    // What the program returns when run with -g on the damaged file. The rows with 2 lose the
    // sample model, the output path or an entry to generate; the rows with 1 lose none of these,
    // and one of them has no reported line at all.
    QTest::addColumn<int>("exitCode");

    // 4 * 120 + 60 characters and 4 slashes make 544; with 4 spaces before and "/SampleModel.ua"
    // (15) after, the line has 563 characters. The path is split because common file systems limit
    // a single name to 255 bytes, and each part here stays well below that.
    const QByteArray longFolder = QByteArray(120, 'f') + '/' + QByteArray(120, 'g') + '/' + QByteArray(120, 'h') + '/'
                                  + QByteArray(120, 'i') + '/' + QByteArray(60, 'j');
    QTest::newRow("a list line that lost its backslash")
        << QList<QByteArray>{"Di.NodeSet2.ua \\\n", "Di.NodeSet2.ua\n"}
        << QStringList{"1:12", "1:13", "0:17", "0:18", "0:23", "0:24", "0:27"} << 2;
    QTest::newRow("a keyword line inside a list")
        << QList<QByteArray>{"Machinery.NodeSet2.ua \\\n    SampleModel.ua\n",
                             "Machinery.NodeSet2.ua \\\nPROJECTNAME = Sample\n    SampleModel.ua\n"}
        << QStringList{"1:13", "1:14", "0:19", "0:25"} << 2;
    // Read whole: nothing to report, and written back as it was.
    QTest::newRow("a model line over 512 characters")
        << QList<QByteArray>{"    SampleModel.ua", "    " + longFolder + "/SampleModel.ua", "    SampleModel.ua",
                             "    " + longFolder + "/SampleModel.ua", "    SampleModel.ua",
                             "    " + longFolder + "/SampleModel.ua"}
        << QStringList() << 1;
    // Nothing is marked for generation then.
    QTest::newRow("a misspelled GENERATE block") << QList<QByteArray>{"GENERATE +=", "GENERTE +="}
                                                 << QStringList{"1:22", "1:23", "1:24"} << 2;
    // Only the line itself is reported, but without an output path the generating run ends with 2.
    QTest::newRow("OUTPUTPATH without =") << QList<QByteArray>{"OUTPUTPATH = generated", "OUTPUTPATH generated"}
                                          << QStringList{"1:20"} << 2;
    QTest::newRow("a model named SampleModel.UA")
        << QList<QByteArray>{"SampleModel.ua", "SampleModel.UA", "SampleModel.ua", "SampleModel.UA", "SampleModel.ua",
                             "SampleModel.UA"}
        << QStringList{"0:13", "0:18", "0:24"} << 2;
    QTest::newRow("a model listed twice")
        << QList<QByteArray>{"    SampleModel.ua\n", "    SampleModel.ua \\\n    ./SampleModel.ua\n"}
        << QStringList{"1:14"} << 1;
    // The model file is gone: its other entries are not reported again.
    QTest::newRow("a missing model") << QList<QByteArray>() << QStringList{"1:13"} << 2;
    QTest::newRow("a truncated file") << QList<QByteArray>{"Machinery.NodeSet2.ua \\\n    SampleModel.ua\n\nLOCKED",
                                                           "Machinery.NodeSet2.ua \\\n    SampleMo"}
                                      << QStringList{"0:24"} << 2;
    // 1 << 20 is 1048576 characters after the keyword. The line is skipped and reported, and the
    // rest of the file is still read.
    QTest::newRow("a line of 1 MB") << QList<QByteArray>{"PROJECTNAME = Sample", "PROJECTNAME = " + QByteArray(1 << 20, 'x')}
                                    << QStringList{"1:6"} << 1;
    // The byte 0xFF does not occur in valid UTF-8. The literal is split because a hex escape takes
    // all hex digits that follow, and the "a" of "ator" would be one of them.
    QTest::newRow("invalid UTF-8") << QList<QByteArray>{"    Operator \\", "    Oper\xff" "ator \\"}
                                   << QStringList{"1:32"} << 1;
}

// Loads a damaged project in this process, saves and closes it, then lets the real program
// generate from it. The file must hold the same bytes after each step, because rewriting it would
// drop the lines the load could not read.
void TestProjectSession::damagedProjectFiles()
{
    QFETCH(QList<QByteArray>, edits);
    QFETCH(QStringList, reported);
    QFETCH(int, exitCode);

    const QString path = copySample();
    // The sample's OUTPUTPATH. It exists beforehand, so a missing output folder cannot be the
    // reason for the exit code.
    QVERIFY(QDir(sampleFolder()).mkpath(QStringLiteral("generated")));
    QByteArray text = contents(path);
    // Even positions hold the text to find, odd ones its replacement. An empty list, as in the
    // missing model row, changes nothing.
    for (int i = 0; i + 1 < edits.size(); i += 2) {
        const qsizetype at = text.indexOf(edits.at(i));
        // Fails when the sample in the repository no longer has the text an edit looks for;
        // otherwise the row would test an undamaged file.
        QVERIFY2(at >= 0, edits.at(i).constData());
        text.replace(at, edits.at(i).size(), edits.at(i + 1));
        if (edits.at(i) == "Machinery.NodeSet2.ua \\\n    SampleModel.ua\n\nLOCKED")
            text.truncate(at + edits.at(i + 1).size());
    }
    if (QTest::currentDataTag() == QLatin1String("a missing model"))
        QFile::remove(sampleFolder() + QStringLiteral("/SampleModel.ua"));
    if (QTest::currentDataTag() == QLatin1String("a model line over 512 characters")) {
        // mid(4) drops the indentation and chopped(15) drops "/SampleModel.ua", which leaves the
        // long folder. The model file then moves there, so that the long line names a file that
        // exists.
        QVERIFY(QDir(sampleFolder()).mkpath(QString::fromLatin1(QByteArray(edits.at(1)).mid(4).chopped(15))));
        QVERIFY(QFile::rename(sampleFolder() + QStringLiteral("/SampleModel.ua"),
                              sampleFolder() + QLatin1Char('/') + QString::fromLatin1(edits.at(1).mid(4))));
    }
    writeFile(path, text);

    // Made before the load, since the reports are read from what is traced during it.
    TraceCapture trace;
    QVERIFY(m_session->loadProject(path));
    QCOMPARE(ProjectFixture::skippedLineReports(trace, path), reported);
    bool leftAsItIs = false;
    for (const QString& line : trace.lines())
        leftAsItIs = leftAsItIs || line.startsWith(QStringLiteral("The project file %1 is left as it is").arg(path));
    // One reported line is enough to keep the load from rewriting the file. The row with the long
    // line reports nothing, so there the file may be rewritten, and the next check demands the
    // same bytes.
    QCOMPARE(leftAsItIs, !reported.isEmpty());
    QCOMPARE(contents(path), text);
    // Code generation saves, but the lines the load left out stay.
    QVERIFY(m_session->saveBeforeGeneration());
    QCOMPARE(contents(path), text);
    QVERIFY(m_session->closeProject(false));
    QCOMPARE(contents(path), text);

    // Runs after the close, in a process of its own, so nothing this session read can influence
    // the exit code. On a mismatch the program's error output is shown.
    const ProcessRun run = runProcess(QStringLiteral(QUORVELLE_PROGRAM), {QStringLiteral("-g"), path});
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QCOMPARE(contents(path), text);
}

// A project file that cannot be read still counts as loaded: the session is open with no models,
// and the user is not asked anything.
void TestProjectSession::unreadableProjectIsEmpty()
{
    QVERIFY(m_session->loadProject(m_work->filePath(QStringLiteral("missing.vo2pro"))));
    QVERIFY(m_session->isProjectOpen());
    QVERIFY(m_session->project()->models().isEmpty());
    QVERIFY(m_asked.isEmpty());
}

void TestProjectSession::saveWritesDictionariesBesideXml()
{
    // An XML model stays XML only when the load did not convert it.
    setBatchMode(true);
    QVERIFY(m_session->loadProject(copySample(QStringLiteral("SampleModel.xml"))));
    setBatchMode(false);
    const quint16 ns = sampleNamespace();
    // Gives the model a binary dictionary node, checked on the next line. The .bsd and .xsd files
    // looked for after the save depend on this step.
    updateEncodingNodes(ns, EncodingNodeOptions(0, 2));
    QVERIFY(hasBinaryDictionaryNode(ns));
    // Marked by hand because the save goes by the mark, which has to be gone once the save has
    // succeeded.
    ModifiedNamespaces::instance()->setModified(ns);
    const QByteArray xml = contents(sampleFolder() + QStringLiteral("/SampleModel.xml"));
    // copySample put a .ua file there too. With it removed, the one found later must come from
    // this save.
    QFile::remove(sampleFolder() + QStringLiteral("/SampleModel.ua"));

    QSignalSpy saveActions(m_session.get(), &ProjectSession::saveActionsEnabled);
    QVERIFY(m_session->saveAll());
    // An XML model is saved in binary form beside its source; the XML file itself must keep its
    // bytes.
    for (const char* suffix : {".bsd", ".xsd", ".ua"}) {
        const QString file = sampleFolder() + QStringLiteral("/SampleModel") + QLatin1String(suffix);
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
    }
    QCOMPARE(contents(sampleFolder() + QStringLiteral("/SampleModel.xml")), xml);
    QVERIFY(!ModifiedNamespaces::instance()->isModified(ns));
    // Each entry of the spy is the argument list of one emission, so this looks for a single
    // saveActionsEnabled(false).
    QVERIFY(saveActions.contains(QVariantList{false}));
    QVERIFY(m_asked.isEmpty());
}

void TestProjectSession::failedSaves_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::newRow("a folder where the model file goes") << "folder";
    QTest::newRow("a full disk") << "full";
    // Where permission bits do not stop a write, as for root on Unix, the save would succeed and
    // the row would prove nothing, so it is left out.
    if (permissionBitsHold())
        QTest::newRow("a read-only folder") << "read-only";
}

// The edit reaches the recovery folder before the obstacle is put up. From then on, each failed
// way out (save, close, quit) has to keep the mark, the open project and that copy, since the copy
// is the only place on disk that has the change.
void TestProjectSession::failedSaves()
{
    QFETCH(QString, blocker);

    QVERIFY(m_session->loadProject(copySample()));
    const quint16 ns = sampleNamespace();
    RoDidiNode* mill = findNode(UaNodeId(5002u, ns));
    QVERIFY(mill);
    mill->setDisplayName(UaLocalizedText(QStringLiteral("Changed"), QString()));
    ModifiedNamespaces::instance()->setModified(ns);
    m_session->autoSave();
    const QStringList copies = recovery().modelCopies();
    QCOMPARE(copies, QStringList{QStringLiteral("SampleModel.ua")});

    const QString model = sampleFolder() + QStringLiteral("/SampleModel.ua");
    const QByteArray before = contents(model);
    // Declared outside the branch so that the limit holds to the end of the function. The close
    // and the quit further down then meet the same full disk, and the limit is lifted before
    // cleanup.
    std::optional<FileSizeLimit> fullDisk;
    if (blocker == QLatin1String("folder")) {
        QVERIFY(QFile::remove(model));
        QVERIFY(QDir().mkdir(model));
    } else if (blocker == QLatin1String("full")) {
        fullDisk.emplace();
    } else {
        // Without the write bit the folder takes no new or renamed files, but its files can still
        // be read for the comparison.
        QVERIFY(QFile::setPermissions(sampleFolder(), QFile::ReadOwner | QFile::ExeOwner));
    }

    QSignalSpy saveActions(m_session.get(), &ProjectSession::saveActionsEnabled);
    TraceCapture trace;
    QVERIFY(!m_session->saveAllModels());
    QVERIFY(ModifiedNamespaces::instance()->isModified(ns));
    QVERIFY(m_asked.contains(QStringLiteral("Models not saved")));
    // The save actions must stay enabled after a failure, so that the user can try again.
    QVERIFY(!saveActions.contains(QVariantList{false}));
    QVERIFY(!trace.lines(0).isEmpty());
    // In the folder row the model file was replaced by a folder, so there are no bytes to compare.
    if (blocker != QLatin1String("folder"))
        QCOMPARE(contents(model), before);

    // Closing with that save failing keeps the project and its copies.
    answer(QStringLiteral("Save Changes"), AskButton::Save);
    QVERIFY(!m_session->closeProject(true));
    QVERIFY(m_session->isProjectOpen());
    QVERIFY(ModifiedNamespaces::instance()->isModified(ns));
    QCOMPARE(recovery().modelCopies(), copies);
    // Quitting takes the same prepared answer, Save, and has to be refused for the same reason.
    QVERIFY(!m_session->confirmQuit());
    QCOMPARE(recovery().modelCopies(), copies);
}

// Saving directly and saving through the close question must agree on the target. For
// SampleModel.xml both write SampleModel.ua with the same bytes, not a name made by adding .ua to
// the whole file name.
void TestProjectSession::closeSaveAndSaveAllWriteOneFile()
{
    setBatchMode(true);
    QVERIFY(m_session->loadProject(copySample(QStringLiteral("SampleModel.xml"))));
    setBatchMode(false);
    const QString binary = sampleFolder() + QStringLiteral("/SampleModel.ua");
    const quint16 ns = sampleNamespace();

    // The copied .ua file goes first, so that the bytes read below are those that saveAllModels
    // wrote.
    QFile::remove(binary);
    ModifiedNamespaces::instance()->setModified(ns);
    QVERIFY(m_session->saveAllModels());
    const QByteArray saved = contents(binary);
    QVERIFY(!saved.isEmpty());

    QFile::remove(binary);
    // Marked again because maybeSaveModels needs a modified model to ask about.
    ModifiedNamespaces::instance()->setModified(ns);
    answer(QStringLiteral("Save Changes"), AskButton::Save);
    QCOMPARE(m_session->maybeSaveModels(), int(AskButton::Save));
    QCOMPARE(contents(binary), saved);
    QVERIFY(!QFileInfo::exists(sampleFolder() + QStringLiteral("/SampleModel.xml.ua")));
}

void TestProjectSession::closeQuestions_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("questions");
    // The value maybeSaveModels returns, which is not simply the last button: with both questions
    // answered by Discard it is Save, and Cancel comes back when the user cancels.
    QTest::addColumn<int>("result");

    QTest::newRow("discard the first, then the second is asked") << int(AskButton::Discard) << 2 << int(AskButton::Save);
    QTest::newRow("cancel the first: no more questions") << int(AskButton::Cancel) << 1 << int(AskButton::Cancel);
}

void TestProjectSession::closeQuestions()
{
    QFETCH(int, first);
    QFETCH(int, questions);
    QFETCH(int, result);

    QVERIFY(m_session->loadProject(copySample()));
    // A second model of the user's: DI, whose lock is fixed, is never
    // marked, so never asked about.
    const QString second = QStringLiteral("http://example.org/second/");
    const quint16 secondNamespace = quint16(addNamespace(second));
    // The entry has a namespace and a file name but no file on disk. That is enough here, as no
    // answer leads to a save.
    ProjectModel::currentProject()->appendModel(
        new ProjectModelNodeModel(QStringLiteral("second"), sampleFolder() + QStringLiteral("/second.ua"), second));
    const QList<quint16> namespaces{sampleNamespace(), secondNamespace};
    for (quint16 ns : namespaces)
        ModifiedNamespaces::instance()->setModified(ns);
    int asked = 0;
    setAskHandler([&asked, first](const UserQuestion& question) {
        UserAnswer answer;
        // The first question gets the row's button and later ones get Discard. With Discard first
        // the count reaches 2; with Cancel it stays at 1.
        answer.button = asked++ == 0 ? first : int(AskButton::Discard);
        Q_UNUSED(question);
        return answer;
    });
    QCOMPARE(m_session->maybeSaveModels(), result);
    QCOMPARE(asked, questions);
    // Nothing was saved: both stay marked.
    for (quint16 ns : namespaces)
        QVERIFY(ModifiedNamespaces::instance()->isModified(ns));
}

void TestProjectSession::failedAutoSaveIsTriedAgain()
{
    QVERIFY(m_session->loadProject(copySample()));
    const quint16 ns = sampleNamespace();
    const QString copy = recovery().filePath(QStringLiteral("SampleModel.ua"));
    // A folder under the name of the copy makes writing it fail. The recovery folder already
    // exists, because loading recorded the project there.
    QVERIFY(QDir().mkdir(copy));
    ModifiedNamespaces::instance()->setModified(ns);
    {
        TraceCapture trace;
        m_session->autoSave();
        QVERIFY(!trace.lines(0).isEmpty());
    }
    QList<RecoveryEntry> entries;
    QVERIFY(recovery().readEntries(entries));
    // A copy that was not written must have no entry, or a later start would offer something that
    // is not there.
    QVERIFY(entries.isEmpty());

    QVERIFY(QDir().rmdir(copy));
    // The mark is not set again, so this passes only if the failed attempt left the model waiting
    // for the next automatic save.
    m_session->autoSave();
    QVERIFY(QFileInfo(copy).isFile());
    QVERIFY(recovery().readEntries(entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().source, sampleFolder() + QStringLiteral("/SampleModel.ua"));
}

void TestProjectSession::recoveryAfterKill_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("restore") << int(AskButton::Yes);
    QTest::newRow("give the copies up") << int(AskButton::No);
}

// A separate process loads the project, renames node 5002 and makes its automatic copy. Being
// killed, it runs no cleanup, and what it left in the recovery folder is what this process then
// finds.
void TestProjectSession::recoveryAfterKill()
{
    QFETCH(int, button);

    const QString project = copySample();
    const QString model = sampleFolder() + QStringLiteral("/SampleModel.ua");
    const QByteArray before = contents(model);
    QProcess helper;
    helper.start(QStringLiteral(QUORVELLE_TEST_HELPERS "/helper_autosave"),
                 {m_build, project, QStringLiteral("http://quorvelle.example.org/Sample/"), QStringLiteral("5002"),
                  QStringLiteral("RenamedMill")});
    QVERIFY(helper.waitForStarted());
    // The helper may take up to 60 seconds to load. It is killed only after it has reported its
    // copy, so the kill cannot come too early.
    QVERIFY2(helper.waitForReadyRead(60000), helper.readAllStandardError().constData());
    QCOMPARE(helper.readAllStandardOutput(), QByteArray("autosaved\n"));
    helper.kill();
    QVERIFY(helper.waitForFinished());
    // A normal end would mean that the helper had finished by itself, and the copy would no longer
    // be that of a killed run.
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    QCOMPARE(recovery().modelCopies(), QStringList{QStringLiteral("SampleModel.ua")});

    answer(QStringLiteral("Restore Unsaved Project"), button);
    // With Yes the answer is the path of the project to load; with No it is empty.
    const QString recovered = m_session->offerRecovery();
    QCOMPARE(m_asked.value(0), QStringLiteral("Restore Unsaved Project"));
    if (button == AskButton::Yes) {
        QCOMPARE(recovered, project);
        QVERIFY(m_session->loadProject(recovered));
        const RoDidiNode* mill = findNode(UaNodeId(5002u, sampleNamespace()));
        QVERIFY(mill);
        QCOMPARE(mill->displayName().text(), QStringLiteral("RenamedMill"));
        // The copy goes back into the model file itself, so the bytes on disk change as well as
        // the loaded nodes.
        QVERIFY(contents(model) != before);
    } else {
        QVERIFY(recovered.isEmpty());
        QCOMPARE(contents(model), before);
    }
    // Restored or given up, the copy is gone; the loaded project has its own.
    QVERIFY(recovery().modelCopies().isEmpty());
}

void TestProjectSession::sameNamedModelsRestoreToTheirOwnFiles()
{
    // Two user models, both called Plant.ua, in two folders.
    const QString data = QStringLiteral(QUORVELLE_TEST_DATA "/projectreader/");
    const QString project = m_work->filePath(QStringLiteral("p/plants.vo2pro"));
    for (const QString& folder : {QStringLiteral("p"), QStringLiteral("p/x"), QStringLiteral("p/y")})
        QVERIFY(QDir().mkpath(m_work->filePath(folder)));
    QVERIFY(QFile::copy(data + QStringLiteral("base.xml"), m_work->filePath(QStringLiteral("p/base.xml"))));
    QVERIFY(QFile::copy(data + QStringLiteral("plant.xml"), m_work->filePath(QStringLiteral("p/x/Plant.xml"))));
    // line.xml becomes a second Plant.xml, so the two copies compete for one name in the recovery
    // folder.
    QVERIFY(QFile::copy(data + QStringLiteral("line.xml"), m_work->filePath(QStringLiteral("p/y/Plant.xml"))));
    writeFile(project, "PROJECTNAME = plants\n\nMODELS += base.xml \\\n    x/Plant.xml \\\n    y/Plant.xml\n");
    // The load converts the user models into Plant.ua files.
    QVERIFY(m_session->loadProject(project));
    QCOMPARE(m_session->project()->models().size(), 3);
    const QString x = m_work->filePath(QStringLiteral("p/x/Plant.ua"));
    const QString y = m_work->filePath(QStringLiteral("p/y/Plant.ua"));
    QCOMPARE(m_session->project()->models().at(1)->fileName(), x);
    QCOMPARE(m_session->project()->models().at(2)->fileName(), y);
    // The converted files as they are before the edits; both must differ from this after the
    // restore.
    const QByteArray savedX = contents(x);
    const QByteArray savedY = contents(y);

    const quint16 plant = quint16(namespaceIndex(QStringLiteral("urn:quorvelle:test:plant")));
    const quint16 line = quint16(namespaceIndex(QStringLiteral("urn:quorvelle:test:line")));
    findNode(UaNodeId(5001u, plant))->setDisplayName(UaLocalizedText(QStringLiteral("X changed"), QString()));
    findNode(UaNodeId(5001u, line))->setDisplayName(UaLocalizedText(QStringLiteral("Y changed"), QString()));
    ModifiedNamespaces::instance()->setModified(plant);
    ModifiedNamespaces::instance()->setModified(line);
    m_session->autoSave();
    QStringList copies = recovery().modelCopies();
    // Sorted so that the check does not depend on the listing order. "Plant-2.ua" comes first
    // because "-" sorts before ".".
    copies.sort();
    QCOMPARE(copies, (QStringList{"Plant-2.ua", "Plant.ua"}));

    // A crash: the session goes without closing.
    m_session.reset();
    // Clears what the process shares between sessions, since a program started after a crash would
    // have none of it.
    ProjectFixture::reset();
    m_session = std::make_unique<ProjectSession>();
    answer(QStringLiteral("Restore Unsaved Project"), AskButton::Yes);
    QVERIFY(m_session->loadProject(m_session->offerRecovery()));
    QVERIFY(contents(x) != savedX);
    QVERIFY(contents(y) != savedY);
    // Looked up again: the indexes from before the reset belong to a namespace table that has
    // since been rebuilt.
    const quint16 restoredPlant = quint16(namespaceIndex(QStringLiteral("urn:quorvelle:test:plant")));
    const quint16 restoredLine = quint16(namespaceIndex(QStringLiteral("urn:quorvelle:test:line")));
    QCOMPARE(findNode(UaNodeId(5001u, restoredPlant))->displayName().text(), QStringLiteral("X changed"));
    QCOMPARE(findNode(UaNodeId(5001u, restoredLine))->displayName().text(), QStringLiteral("Y changed"));
}

// Crosses how the project was recorded with where the next run starts. A record with whole paths
// must lead back to A from any of the three folders; a record with bare names must not be
// completed from the folder the program happens to run in.
void TestProjectSession::copiesReturnOnlyToTheirOwnFiles_data()
{
    // How the killed run opened project A: "relative" (cd A; sample.vo2pro),
    // "absolute", or "older record" (the record an earlier version wrote for
    // a relative open: the paths as typed).
    QTest::addColumn<QString>("opened");
    // The folder the next run starts in (A, B: a copy of the same sample, or
    // C: empty) and the project its command line names.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("restored");
    // The project open at the end: A, B or none.
    QTest::addColumn<QString>("openAfter");
    // Parts of the question's informative text and of the lines written
    // ({A}: A's folder, {R}: the recovery folder).
    QTest::addColumn<QStringList>("informative");
    QTest::addColumn<QStringList>("lines");

    const QStringList restoresA{"Project: {A}/sample.vo2pro",
                                "Yes replaces these files with their unsaved changes:\n{A}/SampleModel.ua\n\n"};
    // Expected when the command line asks for a project other than the recovered one: A's model is
    // restored on disk while B is the project opened.
    const QString otherProject = "Restored the unsaved changes of the project {A}/sample.vo2pro into "
                                 "{A}/SampleModel.ua; sample.vo2pro is opened as the command line asks.";
    for (const QString opened : {"relative", "absolute"}) {
        const QByteArray prefix = opened.toUtf8() + ", ";
        // The command line names the recovered project itself here, so no line about another
        // project is expected.
        QTest::newRow(prefix + "same folder") << opened << "A" << "sample.vo2pro" << true << "A" << restoresA
                                             << QStringList{};
        QTest::newRow(prefix + "a folder with a model of that name")
            << opened << "B" << "" << true << "A" << restoresA << QStringList{};
        QTest::newRow(prefix + "no project") << opened << "C" << "" << true << "A" << restoresA << QStringList{};
        // Both A and B hold a SampleModel.ua, and only the one in A may change.
        QTest::newRow(prefix + "another project on the command line")
            << opened << "B" << "sample.vo2pro" << true << "B" << restoresA << QStringList{otherProject};
    }
    const QStringList keeps{"Project: sample.vo2pro (recorded without its folder; it is not opened)",
                            "Yes replaces no file.",
                            "These copies stay in {R}:\nSampleModel.ua (the record does not say which folder the "
                            "model file is in)"};
    const QStringList kept{"The recovered project sample.vo2pro is not opened: the record does not say which folder "
                           "it is in.",
                           "The recovery copy SampleModel.ua of SampleModel.ua is kept: the record does not say which "
                           "folder the model file is in."};
    // Even though the bare name would fit the file in this folder, nothing is restored. A is open
    // at the end only because the command line names it.
    QTest::newRow("older record, same folder") << "older record" << "A" << "sample.vo2pro" << false << "A" << keeps
                                               << kept;
    QTest::newRow("older record, a folder with a model of that name")
        << "older record" << "B" << "" << false << "" << keeps << kept;
    QTest::newRow("older record, no project") << "older record" << "C" << "" << false << "" << keeps << kept;
    QTest::newRow("older record, another project on the command line")
        << "older record" << "B" << "sample.vo2pro" << false << "B" << keeps << kept;
}

void TestProjectSession::copiesReturnOnlyToTheirOwnFiles()
{
    QFETCH(QString, opened);
    QFETCH(QString, folder);
    QFETCH(QString, commandLine);
    QFETCH(bool, restored);
    QFETCH(QString, openAfter);
    QFETCH(QStringList, informative);
    QFETCH(QStringList, lines);

    // Two copies of the sample and an empty folder.
    copySample();
    const QString a = m_work->filePath(QStringLiteral("A"));
    const QString b = m_work->filePath(QStringLiteral("B"));
    const QString c = m_work->filePath(QStringLiteral("C"));
    // copySample writes to one fixed folder, so the first copy is moved away before the second is
    // made.
    QVERIFY(QDir().rename(sampleFolder(), a));
    copySample();
    QVERIFY(QDir().rename(sampleFolder(), b));
    QVERIFY(QDir().mkpath(c));
    const QString modelA = a + QStringLiteral("/SampleModel.ua");

    // A run on A accepts an edit and is killed.
    if (opened == QLatin1String("older record")) {
        // Written by hand because enterModel would not produce such a record: the paths have no
        // folder, and there is no Copies key.
        RecoveryFolder written;
        QVERIFY(written.prepare());
        writeFile(written.iniPath(), "[Project]\nCurrentProject=sample.vo2pro\n\n[Models]\nModels=SampleModel.ua\n"
                                     "Sources=SampleModel.ua\n");
        // A valid model with other contents than the sample. Put back by mistake into A or B, it
        // would show in the comparison of all files.
        QVERIFY(QFile::copy(m_build + QStringLiteral("/models/Opc.Ua.Di.NodeSet2.ua"),
                            written.filePath(QStringLiteral("SampleModel.ua"))));
    } else {
        // In the relative case the project is opened by its bare name from within A; in the
        // absolute case the current folder is outside A. Both must end in the same record.
        QVERIFY(QDir::setCurrent(opened == QLatin1String("relative") ? a : m_work->path()));
        QVERIFY(m_session->loadProject(opened == QLatin1String("relative") ? QStringLiteral("sample.vo2pro")
                                                                           : a + QStringLiteral("/sample.vo2pro")));
        RoDidiNode* mill = findNode(UaNodeId(5002u, sampleNamespace()));
        QVERIFY(mill);
        mill->setDisplayName(UaLocalizedText(QStringLiteral("RenamedMill"), QString()));
        ModifiedNamespaces::instance()->setModified(sampleNamespace());
        m_session->autoSave();
        m_session.reset();
        ProjectFixture::reset();
        m_session = std::make_unique<ProjectSession>();
        // The record names the files by their whole paths.
        QCOMPARE(recovery().currentProject(), a + QStringLiteral("/sample.vo2pro"));
        QList<RecoveryEntry> entries;
        QVERIFY(recovery().readEntries(entries));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().source, modelA);
    }

    // The next run.
    const QMap<QString, QString> folders{{"A", a}, {"B", b}, {"C", c}};
    QVERIFY(QDir::setCurrent(folders.value(folder)));
    // Taken after everything is set up and just before recovery, so that each difference found
    // later comes from the run under test.
    const QMap<QString, QByteArray> before = ProjectFixture::filesBelow(m_work->path());
    QList<UserQuestion> questions;
    setAskHandler([&questions](const UserQuestion& question) {
        questions.append(question);
        UserAnswer answer;
        // The default button has to be the one that restores, since the rows with restored set
        // rely on it.
        answer.button = defaultAnswer(question);
        return answer;
    });
    TraceCapture trace;
    const QString recovered = m_session->offerRecovery(commandLine);
    if (!recovered.isEmpty())
        QVERIFY(m_session->loadProject(recovered));
    // Acts out the rest of a start: the recovered project is open first, then gives way to the one
    // named on the command line.
    if (!commandLine.isEmpty()) {
        if (m_session->isProjectOpen())
            QVERIFY(m_session->closeProject(true));
        QVERIFY(m_session->loadProject(commandLine));
    }

    // Only the file the copy came from may change.
    QMap<QString, QByteArray> after = ProjectFixture::filesBelow(m_work->path());
    const QString changed = QStringLiteral("A/SampleModel.ua");
    QCOMPARE(after.value(changed) != before.value(changed), restored);
    // Puts the old bytes back for the one file that may differ, so that comparing the maps checks
    // every other file, and also finds files that were added or removed.
    after.insert(changed, before.value(changed));
    QCOMPARE(after, before);

    // What the user is told.
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().title, QStringLiteral("Restore Unsaved Project"));
    QCOMPARE(questions.first().text,
             QStringLiteral("Do you want to recover the project that is temporary stored on your computer?"));
    auto placed = [&](QString text) {
        return text.replace(QStringLiteral("{A}"), a).replace(QStringLiteral("{R}"), recovery().path());
    };
    const QString shown = questions.first().informativeText;
    for (const QString& part : std::as_const(informative))
        QVERIFY2(shown.contains(placed(part)), qPrintable(shown));
    const QStringList written = trace.lines(0) + trace.lines(1);
    for (const QString& line : std::as_const(lines))
        QVERIFY2(written.contains(placed(line)), qPrintable(written.join(QLatin1Char('\n'))));
    // Rows that expect no lines must also be free of level 0 reports.
    if (lines.isEmpty())
        QVERIFY(trace.lines(0).isEmpty());
    // The two counts have to match, so a restore message that the row does not list fails the test
    // as well.
    QCOMPARE(written.filter(QStringLiteral("Restored the unsaved changes")).size(),
             int(lines.filter(QStringLiteral("Restored the unsaved changes")).size()));

    // The window shows the project it was asked for.
    if (openAfter.isEmpty()) {
        QVERIFY(!m_session->isProjectOpen());
    } else {
        QVERIFY(m_session->isProjectOpen());
        // The project may have been opened as plain "sample.vo2pro", so its name is brought to the
        // whole path before it is compared.
        QCOMPARE(RecoveryFolder::recordedPath(m_session->project()->fileName()),
                 folders.value(openAfter) + QStringLiteral("/sample.vo2pro"));
        const RoDidiNode* mill = findNode(UaNodeId(5002u, sampleNamespace()));
        QVERIFY(mill);
        // The new name must appear only if A was restored and is the open project. B has the same
        // node and keeps its old name.
        QCOMPARE(mill->displayName().text() == QLatin1String("RenamedMill"), restored && openAfter == "A");
    }
    // A copy that was not put back stays for the next start.
    QCOMPARE(recovery().modelCopies().contains(QStringLiteral("SampleModel.ua")), !restored);
}

void TestProjectSession::restoreKeepsWhatItCannotWrite_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a full disk") << "full";
    if (permissionBitsHold())
        QTest::newRow("a read-only folder") << "read-only";
    QTest::newRow("the model file is gone") << "gone";
    QTest::newRow("a source that is not the recorded file") << "other name";
}

// Sets up a copy with its record, puts one obstacle in the way of restoring it, and expects the
// copy and the record to survive for another try.
void TestProjectSession::restoreKeepsWhatItCannotWrite()
{
    QFETCH(QString, obstacle);

    const QString project = copySample();
    const QString model = sampleFolder() + QStringLiteral("/SampleModel.ua");
    const QByteArray before = contents(model);
    RecoveryFolder folder;
    QVERIFY(folder.prepare());
    folder.setCurrentProject(project);
    QVERIFY(QFile::copy(m_build + QStringLiteral("/models/Opc.Ua.Di.NodeSet2.ua"),
                        folder.filePath(QStringLiteral("SampleModel.ua"))));
    if (obstacle == QLatin1String("other name")) {
        // The recorded name, Other.ua, and the source path, which ends in SampleModel.ua,
        // contradict each other, so the copy must not be written over that source.
        folder.setEntries({{QStringLiteral("Other.ua"), model, QStringLiteral("SampleModel.ua")}});
    } else {
        folder.enterModel(model);
    }
    if (obstacle == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(sampleFolder(), QFile::ReadOwner | QFile::ExeOwner));
    if (obstacle == QLatin1String("gone"))
        QVERIFY(QFile::remove(model));

    TraceCapture trace;
    // Starts as true, so that the false checked below must have been set by restoreCopies.
    bool complete = true;
    {
        // The inner block ends the limit right after the restore, before the checks that follow.
        std::optional<FileSizeLimit> fullDisk;
        if (obstacle == QLatin1String("full"))
            fullDisk.emplace();
        // The project's path is returned even though its model could not be restored; the failure
        // shows in complete and in the trace.
        QCOMPARE(m_session->restoreCopies(&complete), project);
    }
    QVERIFY(!complete);
    QCOMPARE(trace.lines(0).filter(QStringLiteral("SampleModel.ua")).size() >= 1, true);
    // The copy and its record stay for the next start.
    QCOMPARE(folder.modelCopies(), QStringList{QStringLiteral("SampleModel.ua")});
    QList<RecoveryEntry> entries;
    QVERIFY(folder.readEntries(entries));
    QCOMPARE(entries.size(), 1);
    // In the gone row the test removed the model file itself, so there is nothing to compare.
    if (obstacle != QLatin1String("gone"))
        QCOMPARE(contents(model), before);
}

void TestProjectSession::damagedRecordsNeverCrash()
{
    const QString project = copySample();
    // Lists of unequal length, values that are not file names, broken syntax, and copy names that
    // point out of the recovery folder. In the last record the model and its source are right and
    // only the copy is an absolute path.
    const QList<QByteArray> records{
        "[Models]\nModels=A.ua, B.ua\nSources=/x/A.ua\n",
        "[Models]\nModels=@Invalid()\nSources=@ByteArray(\\0\\0)\nCopies=../../etc/passwd\n",
        "\x01\x02[[[\n=\n[Project]\nCurrentProject=@Variant(\\0\\0\\0\\x7f)\n",
        "[Models]\nModels=SampleModel.ua\nSources=" + QFile::encodeName(sampleFolder()) + "/SampleModel.ua\nCopies=/abs.ua\n",
    };
    for (const QByteArray& record : records) {
        RecoveryFolder folder;
        QVERIFY(folder.prepare());
        // The project is added after each damaged part, so that restoreCopies can still find a
        // project to return where the rest stays readable.
        writeFile(folder.iniPath(), record + "[Project]\nCurrentProject=" + QFile::encodeName(project) + "\n");
        // These four bytes are no model. If they reached the sample's file, the comparison below
        // would show it.
        writeFile(folder.filePath(QStringLiteral("SampleModel.ua")), "copy");
        const QByteArray before = contents(sampleFolder() + QStringLiteral("/SampleModel.ua"));
        TraceCapture quiet(0);
        const QString recovered = m_session->restoreCopies();
        if (!recovered.isEmpty())
            (void)m_session->loadProject(recovered);
        // Nothing was written from a record that cannot be trusted.
        QCOMPARE(contents(sampleFolder() + QStringLiteral("/SampleModel.ua")), before);
        if (m_session->isProjectOpen())
            QVERIFY(m_session->closeProject(false));
        // All records run within one test function, so the folder has to be emptied here and not
        // by cleanup.
        clearRecoveryFolder();
    }
}

void TestProjectSession::startRemovesLeftoversOfAKilledWrite_data()
{
    QTest::addColumn<bool>("withCopy");
    QTest::addColumn<bool>("batch");
    QTest::newRow("only the leftover") << false << false;
    QTest::newRow("beside a copy") << true << false;
    QTest::newRow("headless") << true << true;
}

// A start with a user removes a half-written temporary file from the recovery folder and reports
// it. In batch mode the start touches neither it nor the copy.
void TestProjectSession::startRemovesLeftoversOfAKilledWrite()
{
    QFETCH(bool, withCopy);
    QFETCH(bool, batch);

    RecoveryFolder folder;
    // Creates the folder, without which the temporary file could not be opened.
    QVERIFY(folder.prepare());
    // What the binary writer leaves when it is killed before its rename.
    QTemporaryFile leftover(folder.filePath(QStringLiteral(".big.ua.XXXXXX")));
    QVERIFY(leftover.open());
    // Named while open, as the writer does: an unnamed file gets its name
    // only when asked.
    const QString leftoverPath = leftover.fileName();
    // The file object no longer deletes the file when it goes. That is left to offerRecovery, or
    // in the batch row to cleanup.
    leftover.setAutoRemove(false);
    QVERIFY(leftover.write(QByteArray(4096, 'x')) == 4096);
    leftover.close();
    const QString project = copySample();
    // Without a recorded copy there is nothing to offer, so the row with the leftover alone
    // expects no question.
    if (withCopy) {
        folder.setCurrentProject(project);
        writeFile(folder.filePath(QStringLiteral("SampleModel.ua")), "copy");
        folder.enterModel(sampleFolder() + QStringLiteral("/SampleModel.ua"));
    }
    setBatchMode(batch);
    answer(QStringLiteral("Restore Unsaved Project"), AskButton::No);
    TraceCapture trace;
    // Empty in all three rows, for different reasons: no copy to offer, the answer No, and batch
    // mode.
    QVERIFY(m_session->offerRecovery().isEmpty());

    QCOMPARE(QFileInfo::exists(leftoverPath), batch);
    QCOMPARE(m_asked, withCopy && !batch ? QStringList{"Restore Unsaved Project"} : QStringList());
    // The removal is reported once, at level 1, with the name of the file; in batch mode nothing
    // is removed, so nothing is reported.
    QCOMPARE(trace.lines(1).filter(QFileInfo(leftoverPath).fileName()).size(), batch ? 0 : 1);
}

QUORVELLE_TEST_MAIN(TestProjectSession)
#include "tst_projectsession.moc"
