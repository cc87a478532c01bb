/*
 * Runs code generation over a small project copied into a new temporary folder for each test or
 * data row, then checks the files written, the trace, the status texts and the failure reason.
 * load() opens the copied project and builds the information model, runGeneration() drives a
 * CodeGenerationRun against a scripted host, and variablesOf() reads the generated text back as
 * name and value pairs. The information model is built on a node of the loaded project, so it is
 * released before the session closes. Several tests then run the program itself with "-g" on the
 * same folder, which sees what is on disk and not what a test changed in memory.
 */
#include "codegenerator/codegenerationrun.h"
#include "codegenerator/projectsession.h"
#include "core/model/noderegistry.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "processrun.h"
#include "projectfixture.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "views/uainformationmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using ProjectFixture::fileContents;
using ProjectFixture::filesBelow;
using ProjectFixture::writeFile;

// What a row asks of the output-path dialog, and what the run saves.
class ScriptedHost : public CodeGenerationHost
{
public:
    // Saving succeeds here without touching the disk, so a run cannot fail at this step. The count
    // shows whether a run got as far as saving: 0 is expected when a precondition ends it, and 1
    // for a complete run over two models.
    bool saveAll() override
    {
        ++saves;
        return true;
    }
    // With no path scripted the answer is the path that was passed in, like a user who confirms
    // the dialog unchanged. If that folder does not exist, the run is back where it was before the
    // question.
    QString chooseOutputPath(const QString& current) override
    {
        ++dialogs;
        return chosen.isEmpty() ? current : chosen;
    }

    // Texts are kept in the order they arrive, so a test can compare the whole sequence and not
    // just the last message.
    void showStatus(const QString& text, int) override { statuses.append(text); }

    // Set before the run by the row whose dialog names another folder; empty means that the dialog
    // keeps the current path.
    QString chosen;
    int dialogs = 0;
    int saves = 0;
    QStringList statuses;
};

// The child process loads the project from disk, so changes made through a test's ProjectModel
// setters do not reach it unless the project file holds them too.
ProcessRun generateWithProgram(const QString& project)
{
    return runProcess(QStringLiteral(QUORVELLE_PROGRAM), {QStringLiteral("-g"), project}, QString(), 60000);
}

} // namespace

// One code-generation run over a small project (base and three one-type
// models) with a template set that writes every variable it is given: the
// preconditions that end the command, the variables of the run and of each
// model, and Cancel and failures between models.
class TestCodeGenerationRun : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these four by name: the first two run once around the whole class, init() and
    // cleanup() around each test function and each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name, which Qt Test then
    // calls once per row. Renaming one without the other breaks the pair.
    void preconditions_data();
    void preconditions();
    void runVariables_data();
    void runVariables();
    void netServerUsingNamespaces();
    void cancelStopsTheRun();
    void aFailedModelEndsTheRun();
    void failedRunsReplaceNothing_data();
    void failedRunsReplaceNothing();
    void ownExportsAreReplaced();
    void sdkNetVersion_data();
    void sdkNetVersion();

private:
    // False means that the project did not load or has no root node; m_model is then still null,
    // so a test must not go on to a run.
    [[nodiscard]] bool load(const QString& project = QStringLiteral("run.vo2pro"));
    // Needs a successful load() first. The reason for a failure is left in m_failure, because the
    // run object is gone when this returns.
    bool runGeneration(ScriptedHost& host, bool headless = true);
    QString fixture(const QString& name = QString()) const
    {
        return name.isEmpty() ? m_folder->path() : m_folder->filePath(name);
    }
    // "name=value" lines of a model's variables file.
    QMap<QString, QString> variablesOf(const QString& modelName) const;
    // Looks a model up by its file name without the last suffix, and gives null when there is no
    // such model. Callers use the result directly, so the name must exist in the project.
    ProjectModelNodeModel* entry(const QString& name) const;

    QString m_build;
    // Stays on disk after cleanup(). The next init() assigns a new folder, and destroying the old
    // QTemporaryDir removes its files.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Declared before m_model so that it is destroyed after it: members go in reverse order, and
    // the model is built on a node of the session's project.
    std::unique_ptr<ProjectSession> m_session;
    std::unique_ptr<UaInformationModel> m_model;
    QString m_failure;
};

void TestCodeGenerationRun::initTestCase()
{
    // init() overwrites the user settings file, so the suite stops here unless isolate() succeeds
    // or XDG_CONFIG_HOME is already set. Qt Test runs no test function after a failed
    // initTestCase().
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_build = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    // The models and the public keys beside the program.
    setProgramFolder(m_build);
}

void TestCodeGenerationRun::cleanupTestCase()
{
    setProgramFolder(QString());
}

void TestCodeGenerationRun::init()
{
    // Clears what the previous row wrote, so that SDK folders or an author from one row cannot
    // show up in the variables of the next.
    UserSettingsFile::write(QByteArray());
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Copies just the files directly in the data folder, not subfolders. The tests edit and
    // overwrite these copies, so the source data stays unchanged between rows.
    const QDir data(QStringLiteral(QUORVELLE_TEST_DATA "/codegeneration/run"));
    for (const QString& name : data.entryList(QDir::Files))
        QVERIFY(QFile::copy(data.filePath(name), fixture(name)));
    // The project's output folder has to exist before a run, as the rows of preconditions()
    // without one show. Directories are not part of the copy above, so it is made here.
    QVERIFY(QDir(fixture()).mkpath(QStringLiteral("out")));
    setBatchMode(true);
}

void TestCodeGenerationRun::cleanup()
{
    // Qt Test calls this after a failed check too, so state that a test left behind is undone
    // here. The model goes first, while the nodes it was built on still exist.
    m_model.reset();
    // There is no session when a test never loaded a project, as in sdkNetVersion(), or has
    // already closed it before starting the program.
    if (m_session)
        m_session->closeProject(false);
    m_session.reset();
    // The handler that preconditions() installs holds a reference to a local list of that
    // function, so it must not stay installed for later tests.
    setAskHandler({});
    setBatchMode(false);
}

bool TestCodeGenerationRun::load(const QString& project)
{
    m_session = std::make_unique<ProjectSession>();
    if (!m_session->loadProject(fixture(project)))
        return false;
    // The index is looked up by URI after loading. When the URI is missing, the negative index
    // must not reach the cast, since -1 would become namespace 65535. Id 84 is the Root folder of
    // the OPC UA base namespace.
    const int base = namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/"));
    RoDidiNode* root = base < 0 ? nullptr : findNode(UaNodeId(84u, quint16(base)));
    if (!root)
        return false;
    m_model = std::make_unique<UaInformationModel>(root);
    return true;
}

// The host is borrowed and stays with the caller, who reads its counters and texts afterwards.
// cancelStopsTheRun() builds its own run instead, because it needs the object to call cancel() on.
bool TestCodeGenerationRun::runGeneration(ScriptedHost& host, bool headless)
{
    CodeGenerationRun run(m_session->project(), m_model.get(), &host);
    run.setHeadless(headless);
    const bool succeeded = run.run();
    m_failure = run.failureReason();
    return succeeded;
}

QMap<QString, QString> TestCodeGenerationRun::variablesOf(const QString& modelName) const
{
    QMap<QString, QString> variables;
    const QStringList lines = QString::fromUtf8(fileContents(fixture(QStringLiteral("out/") + modelName + QStringLiteral(".txt"))))
                                  .split(QLatin1Char('\n'));
    QString last;
    for (const QString& line : lines) {
        // Only the first equals sign splits the line, so a value may contain more of them.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line that starts no new variable continues the previous one. "UsingNamespaces=using
        // Acme.Boilers;" followed by "using Acme.AB;" gives one value of two lines joined by a
        // line break. The test for "using " keeps a using line that has an equals sign from being
        // taken for a variable. Empty lines are dropped, and so is text before the first name.
        if (equals > 0 && !line.startsWith(QLatin1String("using "))) {
            last = line.left(equals);
            variables.insert(last, line.mid(equals + 1));
        } else if (!last.isEmpty() && !line.isEmpty()) {
            variables[last] += QLatin1Char('\n') + line;
        }
    }
    return variables;
}

ProjectModelNodeModel* TestCodeGenerationRun::entry(const QString& name) const
{
    for (ProjectModelNodeModel* model : m_session->project()->models()) {
        // completeBaseName() cuts only the last suffix, so "a.b.xml" gives "a.b"; baseName() would
        // give "a" and the model would not be found.
        if (QFileInfo(model->fileName()).completeBaseName() == name)
            return model;
    }
    return nullptr;
}

void TestCodeGenerationRun::preconditions_data()
{
    QTest::addColumn<QString>("project");
    // What the row changes after loading, before the run.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("succeeds");
    // Files below the fixture folder that the run must have written.
    QTest::addColumn<QStringList>("written");
    // The reason the run gives; empty for a run that went ahead.
    QTest::addColumn<QString>("reason");
    // The exit code of "-g" on the same project, 0 when not tried.
    QTest::addColumn<int>("exitCode");

    // The condition of this row lies in the project file itself, so the program started later
    // meets it without further preparation.
    QTest::newRow("a project of one model") << "single.vo2pro" << "" << false << QStringList()
                                            << "fewer than two models" << 2;
    // The empty reason means that the run must go ahead; a reason would also make the test expect
    // an untouched output folder and no save.
    QTest::newRow("no template set: CurrentPath is the project's folder")
        << "run.vo2pro" << "no set" << true << QStringList{"out/Boiler.txt", "out/a.b.txt"} << "" << 0;
    QTest::newRow("no output folder, the dialog keeps it") << "run.vo2pro" << "no output" << false << QStringList()
                                                          << "the output folder" << 2;
    QTest::newRow("no output folder, the dialog names another")
        << "run.vo2pro" << "no output, new one" << true << QStringList{"elsewhere/Boiler.txt", "elsewhere/a.b.txt"}
        << "" << 0;
    QTest::newRow("an empty master template") << "run.vo2pro" << "no master" << false << QStringList()
                                              << "no master template" << 0;
    QTest::newRow("a steps-only master without steps") << "run.vo2pro" << "vo2s without steps" << false
                                                       << QStringList() << "names no post-build steps" << 0;
    // Both the model's NodeSet XML and the copy from the post-build steps are expected, while the
    // text output of the normal master must be absent.
    QTest::newRow("a steps-only master runs the steps alone")
        << "run.vo2pro" << "vo2s" << true << QStringList{"out/Boiler.xml", "out/steps/Boiler.xml"} << "" << 0;
    // Without the set, its templates cannot be checked: nothing is generated.
    QTest::newRow("a set failing its signature") << "run.vo2pro" << "bad set signature" << false << QStringList()
                                                 << "could not be verified" << 2;
    QTest::newRow("a tampered master") << "run.vo2pro" << "tampered master" << false << QStringList()
                                       << "a template of the set could not be read" << 2;
}

void TestCodeGenerationRun::preconditions()
{
    QFETCH(QString, project);
    QFETCH(QString, change);
    QFETCH(bool, succeeds);
    QFETCH(QStringList, written);
    QFETCH(QString, reason);
    QFETCH(int, exitCode);

    // The SDK variables would show whether the set was read.
    QVERIFY(QDir(fixture()).mkpath(QStringLiteral("sdk/net")));
    // Written for each row before the project loads. The row without a template set relies on it:
    // SdkLocationNet must stay empty there although a Net folder is configured.
    UserSettingsFile::write(QStringLiteral("[UASDKs]\nNet=%1\n").arg(fixture(QStringLiteral("sdk/net"))).toUtf8());
    if (change == QLatin1String("tampered master")) {
        // An earlier run's output must stay as it is.
        QVERIFY(writeFile(fixture(QStringLiteral("out/Boiler.txt")), "earlier\n"));
        // Only the signature file is replaced and the template keeps its text, so a failure of
        // this row comes from verification and not from the template's content.
        QVERIFY(writeFile(fixture(QStringLiteral("variables.vo2.sig")), QByteArray(384, 'x')));
    }
    QVERIFY(load(project));
    ProjectModel* model = m_session->project();
    ScriptedHost host;
    if (change == QLatin1String("no set")) {
        model->setTemplateSet(QString());
    } else if (change.startsWith(QLatin1String("no output"))) {
        // This folder is never created, so the run has to ask. The prefix test covers both output
        // rows; the suffix "new one" tells the row whose dialog names an existing folder.
        model->setOutputPath(fixture(QStringLiteral("gone")));
        if (change.endsWith(QLatin1String("new one"))) {
            QVERIFY(QDir(fixture()).mkpath(QStringLiteral("elsewhere")));
            host.chosen = fixture(QStringLiteral("elsewhere"));
        }
    } else if (change == QLatin1String("no master")) {
        model->setMasterTemplate(QString());
    } else if (change == QLatin1String("vo2s without steps")) {
        // This set has a name and a version but no post-build steps, which leaves a steps-only
        // master with nothing to do.
        QVERIFY(writeFile(fixture(QStringLiteral("nosteps.vo2set")), "NAME = no steps\nVERSIONNUMBER = 1.0.0\n"));
        model->setTemplateSet(fixture(QStringLiteral("nosteps.vo2set")));
        model->setMasterTemplate(fixture(QStringLiteral("vo2s")));
    } else if (change == QLatin1String("vo2s")) {
        model->setMasterTemplate(fixture(QStringLiteral("vo2s")));
    } else if (change == QLatin1String("bad set signature")) {
        // Comes after load(), so the row passes only if the run itself notices the signature and
        // does not rely on what loading found.
        QVERIFY(writeFile(fixture(QStringLiteral("variables.vo2set.sig")), QByteArray(384, 'x')));
    }

    QList<UserQuestion> asked;
    if (change == QLatin1String("tampered master")) {
        // The engine's box, as the window would show it.
        setBatchMode(false);
        // Each question gets its default answer, so the run does not wait for a user.
        setAskHandler([&asked](const UserQuestion& question) {
            asked.append(question);
            return UserAnswer{defaultAnswer(question), false};
        });
    }
    TraceCapture trace;
    const bool succeeded = runGeneration(host);
    // Put back before the first check, because a failing QCOMPARE leaves the function at once.
    setBatchMode(true);
    QCOMPARE(succeeded, succeeds);
    // An empty reason is contained in any string, so this check has an effect only for rows that
    // name one.
    QVERIFY2(m_failure.contains(reason), qPrintable(m_failure));
    if (!reason.isEmpty())
        QVERIFY2(trace.lines(0).join(QLatin1Char('\n')).contains(reason), qPrintable(trace.lines(0).join('\n')));
    for (const QString& file : std::as_const(written))
        QVERIFY2(QFileInfo::exists(fixture(file)), qPrintable(file));
    if (!reason.isEmpty()) {
        // A run stopped by a precondition must end before it saves the project.
        QCOMPARE(host.saves, 0);
        // An earlier run's output stays as it is.
        const QStringList left = QDir(fixture(QStringLiteral("out"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(left, change == QLatin1String("tampered master") ? QStringList{"Boiler.txt"} : QStringList());
        if (!left.isEmpty())
            QCOMPARE(fileContents(fixture(QStringLiteral("out/Boiler.txt"))), QByteArray("earlier\n"));
    }

    if (change == QLatin1String("no set")) {
        const QMap<QString, QString> variables = variablesOf(QStringLiteral("Boiler"));
        QCOMPARE(variables.value(QStringLiteral("templatesEncrypted")), QString());
        QCOMPARE(variables.value(QStringLiteral("SdkLocationNet")), QString());
        QCOMPARE(variables.value(QStringLiteral("SdkVersionMajor")), QString());
        QCOMPARE(variables.value(QStringLiteral("CurrentPath")), QDir::cleanPath(fixture()));
        QVERIFY(!QFileInfo::exists(fixture(QStringLiteral("out/Boiler.xml"))));
    } else if (change.startsWith(QLatin1String("no output"))) {
        // One dialog is expected even when it returns the same missing folder: the run then fails
        // and does not ask again.
        QCOMPARE(host.dialogs, 1);
        QVERIFY(trace.lines(0).contains(
            QStringLiteral("Warning: Output Path does not exist Please specify an available path for the generated code.")));
        // The folder picked in the dialog is kept in the project, not just used for this run.
        if (succeeds)
            QCOMPARE(model->outputPath(), fixture(QStringLiteral("elsewhere")));
    } else if (change == QLatin1String("vo2s")) {
        QVERIFY(!QFileInfo::exists(fixture(QStringLiteral("out/Boiler.txt"))));
    } else if (change == QLatin1String("tampered master")) {
        QVERIFY(trace.lines(0).contains(fixture(QStringLiteral("variables.vo2")) + QStringLiteral(" could not be verified.\nAborted.")));
    }

    // Rows with code 0 make their change through setters in memory, which the program would not
    // see when it reads the project file.
    if (exitCode == 0)
        return;
    // The test lets go of the project before a second process opens the same file, model first and
    // then session, as in cleanup().
    m_model.reset();
    m_session->closeProject(false);
    m_session.reset();
    // Headless, on the project file as the row left it.
    if (change.startsWith(QLatin1String("no output")))
        QVERIFY(QDir(fixture(QStringLiteral("out"))).removeRecursively());
    const ProcessRun run = generateWithProgram(fixture(project));
    QCOMPARE(run.exitCode, exitCode);
    // Messages are expected on the error stream alone; standard output stays empty even when the
    // run fails.
    QCOMPARE(run.out, QByteArray());
    if (!reason.isEmpty())
        QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    if (change == QLatin1String("tampered master"))
        QVERIFY2(run.err.contains("could not be verified"), run.err.constData());
    // A set that is there is not "not found".
    if (change == QLatin1String("bad set signature"))
        QVERIFY2(!run.err.contains("not found"), run.err.constData());
}

void TestCodeGenerationRun::runVariables_data()
{
    // In this column and in the expected values, "@" stands for the fixture folder, whose path is
    // not known until the row runs.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("packages");
    // Project variables the row sets (name, value, ...).
    QTest::addColumn<QStringList>("projectVariables");
    // "<model>:<name>=<value>" that the model's file must hold.
    QTest::addColumn<QStringList>("expected");

    // Of the three packages only the one with major version 3 and the right prefix may supply
    // SdkNetVersion, hence 3.4.5 and neither 2.0.1 nor 3.0.
    QTest::newRow("globals over an SDK tree")
        << QByteArray("[UASDKs]\nCpp=@/sdk/cpp\nNet=@/sdk/net\nAnsiC=@/sdk/ansic\nHP=@/sdk/hp\n"
                      "[Author]\nAuthorName=Ada Lovelace\nAuthorEMail=ada@example.org\n"
                      "[Generator]\ncheckSdkVersion=false\n"
                      "[Codegeneration]\nGenerateDate=false\nHideGenerationHeader=true\n")
        << QStringList{"Brennholt.Brevane.2.0.1.nupkg", "Brennholt.Brevane.3.4.5.nupkg", "Other.3.0.nupkg"}
        << QStringList()
        << QStringList{"Boiler:templatesEncrypted=true", "Boiler:SdkVersionMajor=2", "Boiler:SdkVersionMinor=3",
                       "Boiler:SdkVersionPatch=4", "Boiler:TemplateVersionNumber=7", "Boiler:CheckSdkVersion=false",
                       "Boiler:SdkLocationCpp=@/sdk/cpp", "Boiler:SdkLocationNet=@/sdk/net",
                       "Boiler:SdkNetVersion=3.4.5", "Boiler:SdkLocationAnsiC=@/sdk/ansic",
                       "Boiler:SdkLocationHP=@/sdk/hp", "Boiler:CurrentPath=@", "Boiler:Author=Ada Lovelace",
                       "Boiler:EMail=ada@example.org", "Boiler:GenerateDate=false",
                       "Boiler:HideGenerationHeader=true", "Boiler:QuorvelleVersion=1.6.3"};
    QTest::newRow("defaults without SDKs or author")
        << QByteArray() << QStringList() << QStringList()
        << QStringList{"Boiler:SdkLocationNet=", "Boiler:SdkNetVersion=", "Boiler:CheckSdkVersion=true",
                       "Boiler:GenerateDate=true", "Boiler:HideGenerationHeader=false", "Boiler:Author=",
                       "Boiler:EMail="};
    // The configured location is still reported; only the version is empty, because 2.9.9 is not a
    // version 3 package.
    QTest::newRow("no package of version 3")
        << QByteArray("[UASDKs]\nNet=@/sdk/net\n") << QStringList{"Brennholt.Brevane.2.9.9.nupkg"} << QStringList()
        << QStringList{"Boiler:SdkLocationNet=@/sdk/net", "Boiler:SdkNetVersion="};
    // The order of assignment decides who wins. CurrentPath is set before the project variables,
    // so "mine" replaces it. Author and GenerateDate are set after them, so the settings win with
    // "Ada" and "false". The settings have no mail address here, so the project's EMail stays
    // "mine".
    QTest::newRow("project variables after CurrentPath, the author and the date after them")
        << QByteArray("[Author]\nAuthorName=Ada\n[Codegeneration]\nGenerateDate=false\n") << QStringList()
        << QStringList{"Company", "My Company", "CurrentPath", "mine", "Author", "mine", "EMail", "mine",
                       "GenerateDate", "mine"}
        << QStringList{"Boiler:Company=My Company", "Boiler:CurrentPath=mine", "Boiler:Author=Ada",
                       "Boiler:EMail=mine", "Boiler:GenerateDate=false"};
    QTest::newRow("per model: its namespace and file name")
        << QByteArray() << QStringList() << QStringList()
        << QStringList{"Boiler:NamespaceURI=http://quorvelle.example/run/Boiler/", "Boiler:NamespaceIndex=1",
                       "Boiler:ModelFilename=Boiler", "a.b:NamespaceURI=http://quorvelle.example/run/a.b/",
                       "a.b:NamespaceIndex=2", "a.b:ModelFilename=a.b", "Boiler:UsingNamespaces=",
                       "a.b:OnlyFirst=boiler's"};
}

void TestCodeGenerationRun::runVariables()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, packages);
    QFETCH(QStringList, projectVariables);
    QFETCH(QStringList, expected);

    const QByteArray folder = QDir::cleanPath(fixture()).toUtf8();
    // All four SDK folders exist in each row; whether a location is reported depends on the
    // settings alone.
    for (const char* sdk : {"cpp", "net", "ansic", "hp"})
        QVERIFY(QDir(fixture()).mkpath(QStringLiteral("sdk/%1/NuGetPackages").arg(QLatin1String(sdk))));
    for (const QString& package : std::as_const(packages))
        QVERIFY(writeFile(fixture(QStringLiteral("sdk/net/NuGetPackages/") + package), "package"));
    // Every "@" is expanded, including the one in the author's mail address. The expected value
    // goes through the same replacement below, so the two still match.
    UserSettingsFile::write(settings.replace('@', folder));
    QVERIFY(load());
    if (!projectVariables.isEmpty()) {
        QMap<QString, QString> values;
        // The list holds names and values in turn, so ten entries make five variables. The bound
        // skips a last name that has no value.
        for (int i = 0; i + 1 < projectVariables.size(); i += 2)
            values.insert(projectVariables.at(i), projectVariables.at(i + 1));
        m_session->project()->setProjectVariables(values);
    }
    // Only the first model sets it; the second still sees it.
    entry(QStringLiteral("Boiler"))->setModelVariable(QStringLiteral("OnlyFirst"), QStringLiteral("boiler's"));

    ScriptedHost host;
    QVERIFY2(runGeneration(host), qPrintable(m_failure));
    QCOMPARE(host.saves, 1);
    QCOMPARE(host.statuses, (QStringList{"Saving changes...", "Generating code...", "Code generation finished."}));
    for (const QString& item : std::as_const(expected)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString modelName = item.left(colon);
        const QString name = item.mid(colon + 1, equals - colon - 1);
        QString value = item.mid(equals + 1);
        value.replace(QLatin1Char('@'), QString::fromUtf8(folder));
        // The default tells a missing variable from an empty one: "Boiler:SdkNetVersion=" passes
        // only if the file holds that name with nothing after it.
        QCOMPARE(variablesOf(modelName).value(name, QStringLiteral("<absent>")), value);
    }
    // Each model's NodeSet XML is named after its file; the steps ran.
    for (const char* name : {"out/Boiler.xml", "out/a.b.xml", "out/steps/Boiler.xml", "out/steps/a.b.xml"})
        QVERIFY2(QFileInfo::exists(fixture(QLatin1String(name))), name);
    // The expected namespace depends on the index the model received on loading, so it is computed
    // here and not listed in the table.
    QCOMPARE(variablesOf(QStringLiteral("Boiler")).value(QStringLiteral("XsdNamespaceURI")),
             typesSchemaNamespace(quint16(namespaceIndex(QStringLiteral("http://quorvelle.example/run/Boiler/")))));
}

void TestCodeGenerationRun::netServerUsingNamespaces()
{
    // The set has the same content as the one the other tests use and differs only in its file
    // name.
    QVERIFY(QFile::copy(fixture(QStringLiteral("variables.vo2set")), fixture(QStringLiteral("net_server.vo2set"))));
    QVERIFY(load());
    ProjectModel* project = m_session->project();
    project->setTemplateSet(fixture(QStringLiteral("net_server.vo2set")));
    entry(QStringLiteral("Boiler"))->setModelVariable(QStringLiteral("Organization"), QStringLiteral("Acme"));
    entry(QStringLiteral("Boiler"))->setModelVariable(QStringLiteral("Namespace"), QStringLiteral("Boilers"));
    entry(QStringLiteral("a.b"))->setModelVariable(QStringLiteral("Organization"), QStringLiteral("Acme"));
    entry(QStringLiteral("a.b"))->setModelVariable(QStringLiteral("Namespace"), QStringLiteral("AB"));
    // Switched off for generation, a.b must still add its namespace to the using lines of Plant,
    // which comes after it.
    entry(QStringLiteral("a.b"))->setGenerate(false);
    entry(QStringLiteral("Plant"))->setGenerate(true);
    ScriptedHost host;
    QVERIFY2(runGeneration(host), qPrintable(m_failure));
    // Boiler comes first and so has no earlier model to refer to. Plant gets one line for each
    // model before it, built from Organization and Namespace: "Acme" and "Boilers" give "using
    // Acme.Boilers;".
    QCOMPARE(variablesOf(QStringLiteral("Boiler")).value(QStringLiteral("UsingNamespaces")), QString());
    QCOMPARE(variablesOf(QStringLiteral("Plant")).value(QStringLiteral("UsingNamespaces")),
             QStringLiteral("using Acme.Boilers;\nusing Acme.AB;"));
}

void TestCodeGenerationRun::cancelStopsTheRun()
{
    QVERIFY(load());
    m_session->project()->setProjectVariables({{QStringLiteral("Cancelling"), QStringLiteral("yes")}});
    // Stands for the result of an earlier run. A canceled run must leave these bytes alone, which
    // the last check compares.
    QVERIFY(writeFile(fixture(QStringLiteral("out/Boiler-part.txt")), "earlier"));
    ScriptedHost host;
    CodeGenerationRun run(m_session->project(), m_model.get(), &host);
    // Cancel comes while the first model is being generated: the processor
    // lets events through once its first output is complete.
    QTimer::singleShot(0, &run, &CodeGenerationRun::cancel);
    TraceCapture trace;
    QVERIFY(!run.run());
    QCOMPARE(host.statuses.last(), QStringLiteral("Code generation canceled."));
    QVERIFY(trace.lines(1).contains(QStringLiteral("Generating canceled by user.")));
    // Nothing more: not the first model's outputs, its export or its steps,
    // and no second model.
    QCOMPARE(QDir(fixture(QStringLiteral("out"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Boiler-part.txt")});
    QCOMPARE(fileContents(fixture(QStringLiteral("out/Boiler-part.txt"))), QByteArray("earlier"));
}

void TestCodeGenerationRun::aFailedModelEndsTheRun()
{
    QVERIFY(load());
    // A variable set on one model is still seen by the next, so both models get an explicit value:
    // the first succeeds and the second fails.
    entry(QStringLiteral("Boiler"))->setModelVariable(QStringLiteral("Fails"), QStringLiteral("no"));
    entry(QStringLiteral("a.b"))->setModelVariable(QStringLiteral("Fails"), QStringLiteral("yes"));
    entry(QStringLiteral("Plant"))->setGenerate(true);
    ScriptedHost host;
    QVERIFY(!runGeneration(host));
    QCOMPARE(host.statuses, (QStringList{"Saving changes...", "Generating code...", "Code generation failed."}));
    // The first model is done; the second one failed and wrote nothing, and
    // the third did not start.
    QStringList written = QDir(fixture(QStringLiteral("out"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // entryList() returns the names sorted, so the expected names have to be listed in that order.
    QCOMPARE(written, (QStringList{"Boiler.txt", "Boiler.xml", "steps"}));
    QCOMPARE(QDir(fixture(QStringLiteral("out/steps"))).entryList(QDir::Files), QStringList{"Boiler.xml"});
}

namespace {

// What an earlier run's NodeSet export looks like to the next one: the
// program's own ModelInfo in its head.
QByteArray earlierExport(const QString& name)
{
    // The ModelInfo element naming the tool marks the file as the program's own. The closing
    // comment carries the file name, which gives each file different bytes and lets
    // ownExportsAreReplaced() look for "earlier" to find one that was not rewritten.
    return "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
           "xmlns:ua=\"http://brennholt.com/quorvelle/nodeset/\"><Extensions><Extension><ua:ModelInfo "
           "Tool=\"Quorvelle\" Version=\"1.6.3\" Hash=\"x\"/></Extension></Extensions><!-- earlier "
           + name.toUtf8() + " --></UANodeSet>\n";
}


} // namespace

void TestCodeGenerationRun::failedRunsReplaceNothing_data()
{
    // What the row damages, by kind: "variable" sets Boiler's "Fails" to the
    // value, "set" adds a line to the template set, "deep" too after writing
    // the templates with mistakes, "output" moves the output folder, "sig"
    // spoils a template's signature, "foreign" puts a NodeSet file that the
    // program did not write where an export goes, "setfolder" moves the
    // template set into the output folder.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");

    QTest::newRow("an unverifiable template") << "sig" << "part.vo2";
    QTest::newRow("a missing template of the set") << "set" << "TEMPLATEFILES = gone.vo2";
    QTest::newRow("a missing PROCESSed template") << "variable" << "yes";
    QTest::newRow("a self-PROCESSing template") << "variable" << "self";
    QTest::newRow("a template output onto a template of the set") << "variable" << "clobber";
    QTest::newRow("the output folder on the model's folder") << "output" << ".";
    QTest::newRow("257 nested blocks") << "deep" << "TEMPLATEFILES = deep.vo2";
    QTest::newRow("a statement left open") << "deep" << "TEMPLATEFILES = typo.vo2";
    // The target is relative to the output folder, so "../Boiler.xml" from "out" is the model file
    // in the fixture folder.
    QTest::newRow("a post-build copy onto the model file")
        << "set" << "POSTBUILDSTEPS = CopyFromQuorvelle templates/cpp-types/qvua_types.h ../Boiler.xml";
    QTest::newRow("a post-build copy onto the project file")
        << "set" << "POSTBUILDSTEPS = CopyFromQuorvelle templates/cpp-types/qvua_types.h ../run.vo2pro";
    QTest::newRow("the export onto a NodeSet file the program did not write") << "foreign" << "Boiler.xml";
    QTest::newRow("a step's export onto one") << "foreign" << "steps/Boiler.xml";
    QTest::newRow("the output folder on the template set's folder") << "setfolder" << "out";
}

void TestCodeGenerationRun::failedRunsReplaceNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);

    // The damage goes into the files before loading, not through setters, so that the program
    // started at the end meets the same project.
    QByteArray project = fileContents(fixture(QStringLiteral("run.vo2pro")));
    QString output = QStringLiteral("out");
    if (kind == QLatin1String("variable")) {
        project += "\nVARIABLES+= Boiler.xml: Fails=" + value.toUtf8() + "; \\\n    a.b.xml: \n";
    } else if (kind == QLatin1String("output")) {
        // replace() does nothing when the text is not found, so the line in the fixture's project
        // file must be spelled exactly like this.
        project.replace("OUTPUTPATH = out", "OUTPUTPATH = " + value.toUtf8());
        output = value;
    } else if (kind == QLatin1String("deep")) {
        // Both templates are written for either row, and the added line of the set decides which
        // one is used. The first opens and closes 257 blocks correctly, so only the depth is at
        // issue; the second never closes its statement.
        QByteArray deep = QByteArray("[% IF true %]").repeated(257) + "x" + QByteArray("[% END %]").repeated(257);
        QVERIFY(writeFile(fixture(QStringLiteral("deep.vo2")), deep + '\n'));
        QVERIFY(writeFile(fixture(QStringLiteral("typo.vo2")), "[% SET x \"1\"\n"));
        QByteArray set = fileContents(fixture(QStringLiteral("variables.vo2set")));
        QVERIFY(writeFile(fixture(QStringLiteral("variables.vo2set")), set + value.toUtf8() + "\n"));
    } else if (kind == QLatin1String("set")) {
        QByteArray set = fileContents(fixture(QStringLiteral("variables.vo2set")));
        QVERIFY(writeFile(fixture(QStringLiteral("variables.vo2set")), set + value.toUtf8() + "\n"));
    } else if (kind == QLatin1String("sig")) {
        QVERIFY(writeFile(fixture(value + QStringLiteral(".sig")), QByteArray(384, 'x')));
    } else if (kind == QLatin1String("setfolder")) {
        for (const char* name : {"variables.vo2set", "variables.vo2", "part.vo2"})
            QVERIFY(QFile::copy(fixture(QLatin1String(name)), fixture(value + QLatin1Char('/') + QLatin1String(name))));
        project.replace("TEMPLATESET = variables.vo2set", "TEMPLATESET = " + value.toUtf8() + "/variables.vo2set");
    }
    QVERIFY(writeFile(fixture(QStringLiteral("run.vo2pro")), project));
    // What an earlier run left, each file of its own.
    // On the model's folder, the models stand where their exports go.
    QStringList earlier{"Boiler.txt", "a.b.txt", "steps/Boiler.xml", "steps/a.b.xml"};
    // With "." as output folder these two names are the model files themselves, and overwriting
    // them would destroy the input of the test.
    if (output == QLatin1String("out"))
        earlier += QStringList{"Boiler.xml", "a.b.xml"};
    for (const QString& name : std::as_const(earlier)) {
        const QByteArray bytes = name.endsWith(QLatin1String(".xml")) ? earlierExport(name) : "earlier " + name.toUtf8();
        QVERIFY(writeFile(fixture(output + QLatin1Char('/') + name), bytes));
    }
    // A model's own NodeSet XML, which the program did not write.
    if (kind == QLatin1String("foreign"))
        QVERIFY(writeFile(fixture(output + QLatin1Char('/') + value), fileContents(fixture(QStringLiteral("Plant.xml")))));
    // Taken after all preparation and before loading, so whatever differs later was done by the
    // run.
    QMap<QString, QByteArray> before = filesBelow(fixture());
    // The run saves the project before its first model.
    before.remove(QStringLiteral("run.vo2pro"));

    QVERIFY(load());
    ScriptedHost host;
    TraceCapture trace;
    QVERIFY(!runGeneration(host, false));
    QVERIFY(!trace.lines(0).isEmpty());
    QMap<QString, QByteArray> after = filesBelow(fixture());
    after.remove(QStringLiteral("run.vo2pro"));
    // Comparing names and bytes together catches a changed file, a deleted one and a new one left
    // behind, such as a partial output.
    QCOMPARE(after, before);

    m_model.reset();
    m_session->closeProject(false);
    m_session.reset();
    const ProcessRun run = generateWithProgram(fixture(QStringLiteral("run.vo2pro")));
    QVERIFY2(run.exitCode == 2, run.err.constData());
    after = filesBelow(fixture());
    // The project file is left out of the comparison because saving may rewrite it, so this checks
    // separately that it still has its content.
    QVERIFY(after.value(QStringLiteral("run.vo2pro")).contains("PROJECTNAME = Run"));
    after.remove(QStringLiteral("run.vo2pro"));
    QCOMPARE(after, before);
}

void TestCodeGenerationRun::ownExportsAreReplaced()
{
    // What an earlier run exported, the next one writes again.
    const QStringList exports{"Boiler.xml", "a.b.xml", "steps/Boiler.xml", "steps/a.b.xml"};
    for (const QString& name : exports)
        QVERIFY(writeFile(fixture(QStringLiteral("out/") + name), earlierExport(name)));
    QVERIFY(load());
    ScriptedHost host;
    TraceCapture trace;
    QVERIFY2(runGeneration(host), qPrintable(trace.lines(0).join(QLatin1Char('\n'))));
    for (const QString& name : exports) {
        const QByteArray bytes = fileContents(fixture(QStringLiteral("out/") + name));
        // The old marker must be gone and a real type present, so neither an untouched file nor an
        // empty one passes.
        QVERIFY2(!bytes.contains("earlier") && bytes.contains("<UAObjectType"), qPrintable(name));
    }
}

void TestCodeGenerationRun::sdkNetVersion_data()
{
    QTest::addColumn<QStringList>("packages");
    QTest::addColumn<QString>("version");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("version 3") << QStringList{"Brennholt.Brevane.3.1.0.nupkg"} << "3.1.0";
    // Neither name may count: the first differs from the prefix in its capitals, the second has 30
    // in place of 3 and does not end in ".nupkg".
    QTest::newRow("only the prefix counts, case-sensitively")
        << QStringList{"brennholt.brevane.3.0.0.nupkg", "Brennholt.Brevane.30.nupkg.txt"} << "";
}

void TestCodeGenerationRun::sdkNetVersion()
{
    QFETCH(QStringList, packages);
    QFETCH(QString, version);
    QVERIFY(QDir(fixture()).mkpath(QStringLiteral("net/NuGetPackages")));
    for (const QString& package : std::as_const(packages))
        QVERIFY(writeFile(fixture(QStringLiteral("net/NuGetPackages/") + package), "package"));
    // The function under test is static and is called without a project, so the settings file and
    // the package folder are its whole input here.
    UserSettingsFile::write(QStringLiteral("[UASDKs]\nNet=%1\n").arg(fixture(QStringLiteral("net"))).toUtf8());
    QCOMPARE(CodeGenerationRun::sdkNetVersion(), version);
}

// The class uses Q_OBJECT in a source file, so the moc output has to be included below it for its
// meta-object code to be compiled.
QUORVELLE_TEST_MAIN(TestCodeGenerationRun)
#include "tst_codegenerationrun.moc"
