/*
 * Feeds small template sets, made up of nothing but post-build step lines, to PostCodeGeneration
 * and checks what run() returns, which lines it traces and which files stand in the output folder
 * afterwards. The shared surroundings (project, SDK folders, program folder, settings file) are
 * built once, while the output folder and the step variables are cleared before every row. The
 * usual path is a data row, then stepSet() to turn its text into a set, a TraceCapture, run(), and
 * the comparisons. The current project, the program folder and the step variables live outside the
 * test object, so a test that changes them affects those after it.
 */
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "formats/nodeset/xmlvalidation.h"
#include "project/postcodegeneration.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"
#include "projectfixture.h"
#include "templatesandbox.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "writeobstacles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>

#include <sys/types.h>

#include <memory>
#include <optional>

namespace {

using ProjectFixture::fileContents;
using ProjectFixture::writeFile;

// URI of the empty fourth model. It is last in the list given to addModels, so its index is 3, and
// the rows that use namespace 3 mean this model.
const QString kPlantUri = QStringLiteral("http://quorvelle.example/postbuild/Plant/");

// The folder comes from the build as a string literal and is joined to the file name at compile
// time, so the macro has to expand to a quoted string.
QString helperProgram()
{
    return QStringLiteral(QUORVELLE_TEST_HELPERS "/helper_postbuild");
}

} // namespace

// The post-build steps of a template set, run for the models of a small
// project over base, DI, the template fixture model and an empty fourth
// namespace: every kind and its argument counts, the copies with their keep
// and replace rules, the placeholders and real processes.
class TestPostCodeGeneration : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: initTestCase and cleanupTestCase run once around the
    // whole class, init before each test function and again before each of its data rows.
    void initTestCase();
    void cleanupTestCase();
    void init();

    // A test and its table are tied together by name alone. Renaming steps() without steps_data()
    // would leave QFETCH without its columns.
    void steps_data();
    void steps();
    void readOnlyTargets_data();
    void readOnlyTargets();
    void exportToTarget();
    void inputsAreNeverReplaced_data();
    void inputsAreNeverReplaced();
    void exportsReplaceOnlyOwnNodeSets_data();
    void exportsReplaceOnlyOwnNodeSets();
    void nothingIntoTheSetFolder_data();
    void nothingIntoTheSetFolder();
    void copyOntoItself_data();
    void copyOntoItself();
    void placeholders_data();
    void placeholders();
    void processArguments_data();
    void processArguments();
    void variablesAcrossModels();
    void processes_data();
    void processes();
    void processTimeout();

private:
    // The set read from a file whose only section is these step lines.
    std::unique_ptr<TemplateSetInfo> stepSet(const QString& lines);
    // Absolute path of the output folder, or of something below it when relative is not empty.
    QString output(const QString& relative = QString()) const;

    // Holds all the files the tests make, the output folder included, and is deleted together with
    // the test object.
    QTemporaryDir m_folder;
    // Owned by the test object as its QObject child. It is also registered as the current project,
    // which cleanupTestCase undoes before the object goes away.
    ProjectModel* m_project = nullptr;
    // Namespace index of the template fixture model, which the tests pass to run() when they need
    // a model with content. initTestCase insists on 2, because the tables spell that index out.
    quint16 m_fixture = 0;
};

// A failed QVERIFY here makes Qt Test skip all the test functions, so the tests can rely on every
// part of this setup being in place.
void TestPostCodeGeneration::initTestCase()
{
    // Settings are written further down, so the run must not go on with the user's own
    // configuration: either isolate() succeeds or the environment already points the configuration
    // folder elsewhere.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    QVERIFY(loadTemplateTestModels());
    m_fixture = fixtureNamespace();
    QCOMPARE(m_fixture, quint16(2));
    m_project = new ProjectModel(this);
    // The order of the URIs fixes the indexes: models().at(2) below is the fixture model and at(3)
    // the Plant model.
    ProjectFixture::addModels(*m_project, m_folder.filePath(QStringLiteral("models")),
                              {namespaceUri(0), namespaceUri(1), namespaceUri(2), kPlantUri});
    // The value is itself a placeholder. The row "a model variable" expects exactly this text
    // back, which shows that a value put in is not substituted a second time.
    m_project->models().at(2)->setModelVariable(QStringLiteral("Organization"), QStringLiteral("${ProjectVariable:Company}"));
    // Company has a blank in its value, to prove that a value stays one process argument. Pattern
    // holds placeholder text, to prove that project variable values are not searched again.
    m_project->setProjectVariables({{QStringLiteral("Company"), QStringLiteral("My Company")},
                                    {QStringLiteral("Pattern"), QStringLiteral("${ModelName}")}});
    // One trailing "/" is not part of the output path.
    m_project->setOutputPath(output() + QLatin1Char('/'));
    // The steps are given only a set and a namespace index, so the project they work on has to be
    // registered before the first run().
    ProjectModel::setCurrentProject(m_project);

    // Two SDKs, a file a setting names and the program's own folder.
    QVERIFY(writeFile(m_folder.filePath(QStringLiteral("sdk/net/bin/tool.txt")), "net tool\n"));
    QVERIFY(writeFile(m_folder.filePath(QStringLiteral("sdk/hp/lib/part.txt")), "hp part\n"));
    QVERIFY(writeFile(m_folder.filePath(QStringLiteral("elsewhere/licence.txt")), "licence\n"));
    QVERIFY(writeFile(m_folder.filePath(QStringLiteral("program/data/shipped.txt")), "shipped\n"));
    // QFile::copy takes the permissions along, so the copy can be executed as well. It lies in an
    // SDK folder so that ProcessSdkExecutable can find it there and run in that folder.
    QVERIFY(QFile::copy(helperProgram(), m_folder.filePath(QStringLiteral("sdk/net/bin/helper_postbuild"))));
    // CopyFromQuorvelle takes its sources from this folder. copyOntoItself redirects it for a
    // moment and has to set it back to this same path.
    setProgramFolder(m_folder.filePath(QStringLiteral("program")));
    // Net and HP are the only SDKs entered. The rows that name Cpp depend on its absence, just as
    // the row for an empty setting depends on there being no Paths/Nothing. The three paths go in
    // with a single arg() call, so a percent sign in one of them is not taken for a marker.
    UserSettingsFile::write(QStringLiteral("[UASDKs]\nNet=%1\nHP=%2\n[Paths]\nLicence=%3\n")
                                .arg(m_folder.filePath(QStringLiteral("sdk/net")),
                                     m_folder.filePath(QStringLiteral("sdk/hp")),
                                     m_folder.filePath(QStringLiteral("elsewhere/licence.txt")))
                                .toUtf8());
}

// Both settings outlive the test object, so they are reset while the project and the folder still
// exist.
void TestPostCodeGeneration::cleanupTestCase()
{
    ProjectModel::setCurrentProject(nullptr);
    setProgramFolder(QString());
}

// Each row starts with an existing, empty output folder. Several tests compare the complete folder
// listing, so a file left over from the row before would make them fail.
void TestPostCodeGeneration::init()
{
    // On the first call the folder is not there yet, which removeRecursively() counts as success.
    QDir(output()).removeRecursively();
    QVERIFY(QDir().mkpath(output()));
    // The step variables are static and would otherwise carry over from row to row: a Last set
    // earlier would change what variablesAcrossModels sees in its first run.
    PostCodeGeneration::clearVariables();
}

QString TestPostCodeGeneration::output(const QString& relative) const
{
    // A blank in the output path must not split an argument.
    const QString folder = m_folder.filePath(QStringLiteral("out dir"));
    return relative.isEmpty() ? folder : folder + QLatin1Char('/') + relative;
}

// Writes the lines to one fixed file, reads it and hands the new set to the caller. The next call
// overwrites the file, yet earlier sets stay usable: placeholders() makes a second set and then
// still takes steps from the first. Null is returned when the file cannot be written.
std::unique_ptr<TemplateSetInfo> TestPostCodeGeneration::stepSet(const QString& lines)
{
    const QString path = m_folder.filePath(QStringLiteral("steps.vo2set"));
    // Line breaks in the text separate the steps, so "MakeDir\nCopyFromSdk Net a b" gives two
    // steps, at indexes 0 and 1 of postBuildSteps().
    if (!writeFile(path, "NAME = steps\nPOSTBUILDSTEPS = " + lines.toUtf8() + '\n'))
        return nullptr;
    return std::unique_ptr<TemplateSetInfo>(TemplateSetReader().read(path));
}

// The before and after columns are flat lists of pairs: path, content, path, content. A path
// ending in "/" in the after column stands for a folder, whose content entry is ignored but still
// needed to complete the pair.
void TestPostCodeGeneration::steps_data()
{
    QTest::addColumn<QString>("lines");
    // Files that exist before the steps run: relative path and content.
    QTest::addColumn<QStringList>("before");
    // Relative path and expected content ("<missing>" for none) afterwards.
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("errors");

    const QString invalid = QStringLiteral("Error for post build step %1. Invalid arguments length.");
    const QString sdk = m_folder.filePath(QStringLiteral("sdk/net"));
    const QString copyFailed = QStringLiteral("Error: Could not copy %1");

    // Four names that have no effect in this run. None of them is an error, not even the unknown
    // one, so run() has to succeed without a trace line at level 0.
    QTest::newRow("ExportXmlToCodeGenerationTarget does nothing here")
        << "ExportXmlToCodeGenerationTarget" << QStringList() << QStringList{"fixture.xml", "<missing>"}
        << QStringList();
    QTest::newRow("ExportXml") << "ExportXml a b" << QStringList() << QStringList() << QStringList();
    QTest::newRow("ProcessBuiltInExecutable") << "ProcessBuiltInExecutable tool" << QStringList() << QStringList()
                                              << QStringList();
    QTest::newRow("an unknown name") << "CopyEverything a b c" << QStringList() << QStringList{"c", "<missing>"}
                                     << QStringList();

    QTest::newRow("CopyFromSdk makes the target's folders")
        << "CopyFromSdk Net bin/tool.txt sub/deeper/tool.txt" << QStringList()
        << QStringList{"sub/deeper/tool.txt", "net tool\n"} << QStringList();
    // Keeping the old file counts as success: no error is expected, although nothing was copied.
    // ForceCopyFromSdk in the next row differs just in replacing the file.
    QTest::newRow("CopyFromSdk keeps an existing target")
        << "CopyFromSdk HP lib/part.txt part.txt" << QStringList{"part.txt", "old\n"}
        << QStringList{"part.txt", "old\n"} << QStringList();
    QTest::newRow("ForceCopyFromSdk replaces it") << "ForceCopyFromSdk HP lib/part.txt part.txt"
                                                  << QStringList{"part.txt", "old\n"}
                                                  << QStringList{"part.txt", "hp part\n"} << QStringList();
    // The old target may go only once the new content is there. A step that removed tool.txt first
    // and then found no source would leave the user with neither file.
    QTest::newRow("a failed forced copy keeps the old target")
        << "ForceCopyFromSdk Net bin/gone.txt tool.txt" << QStringList{"tool.txt", "old\n"}
        << QStringList{"tool.txt", "old\n"} << QStringList{copyFailed.arg(sdk + QStringLiteral("/bin/gone.txt"))};
    QTest::newRow("the Cpp SDK is skipped silently") << "CopyFromSdk Cpp bin/tool.txt tool.txt" << QStringList()
                                                     << QStringList{"tool.txt", "<missing>"} << QStringList();
    // The argument count is looked at before the SDK: Cpp is not installed, and with three
    // arguments the step would be skipped silently, but with two it is an error.
    QTest::newRow("CopyFromSdk with two arguments, whatever the SDK")
        << "CopyFromSdk Cpp bin/tool.txt" << QStringList() << QStringList()
        << QStringList{QStringLiteral("Error for post build step. Invalid arguments length.")};
    QTest::newRow("ForceCopyFromSdk with four") << "ForceCopyFromSdk Net a b c" << QStringList() << QStringList()
                                                << QStringList{QStringLiteral("Error for post build step. Invalid arguments length.")};

    QTest::newRow("CopyFromSetting") << "CopyFromSetting Paths Licence legal/licence.txt" << QStringList()
                                     << QStringList{"legal/licence.txt", "licence\n"} << QStringList();
    QTest::newRow("CopyFromSetting keeps an existing target")
        << "CopyFromSetting Paths Licence licence.txt" << QStringList{"licence.txt", "mine\n"}
        << QStringList{"licence.txt", "mine\n"} << QStringList();
    // Paths/Nothing is not in the settings file. A setting without a value means there is nothing
    // to copy, which is not an error.
    QTest::newRow("CopyFromSetting of an empty setting") << "CopyFromSetting Paths Nothing licence.txt"
                                                         << QStringList() << QStringList{"licence.txt", "<missing>"}
                                                         << QStringList();
    QTest::newRow("CopyFromSetting with two arguments")
        << "CopyFromSetting Paths Licence" << QStringList() << QStringList()
        << QStringList{invalid.arg(QStringLiteral("CopyFromSetting"))};

    // There is no variant that keeps the target here: this copy replaces an existing file without
    // a "Force" in its name.
    QTest::newRow("CopyFromQuorvelle replaces the target")
        << "CopyFromQuorvelle data/shipped.txt shipped.txt" << QStringList{"shipped.txt", "old\n"}
        << QStringList{"shipped.txt", "shipped\n"} << QStringList();
    QTest::newRow("a failed CopyFromQuorvelle is reported and keeps the target")
        << "CopyFromQuorvelle data/gone.txt shipped.txt" << QStringList{"shipped.txt", "old\n"}
        << QStringList{"shipped.txt", "old\n"}
        << QStringList{copyFailed.arg(m_folder.filePath(QStringLiteral("program/data/gone.txt")))};
    // The source is there: the line names the target that could not be
    // made, with the system's reason.
    const QString tooLong = QString(300, QLatin1Char('t')) + QStringLiteral(".txt");
    // The name built above has 304 characters, more than the 255 bytes that common file systems
    // allow, so creating the target fails even for root. Both markers are filled by one arg() call
    // with two values.
    const QString targetFailed = QStringLiteral("Error: Could not copy %1 to %2: File name too long");
    QTest::newRow("CopyFromQuorvelle to a name too long")
        << "CopyFromQuorvelle data/shipped.txt " + tooLong << QStringList() << QStringList()
        << QStringList{targetFailed.arg(m_folder.filePath(QStringLiteral("program/data/shipped.txt")), output(tooLong))};
    QTest::newRow("CopyFromSdk to a name too long")
        << "CopyFromSdk Net bin/tool.txt " + tooLong << QStringList() << QStringList()
        << QStringList{targetFailed.arg(sdk + QStringLiteral("/bin/tool.txt"), output(tooLong))};
    QTest::newRow("CopyFromQuorvelle with one argument")
        << "CopyFromQuorvelle data/shipped.txt" << QStringList() << QStringList()
        << QStringList{invalid.arg(QStringLiteral("CopyFromQuorvelle"))};

    // Parent folders are made too: "made" does not exist before the step.
    QTest::newRow("MakeDir") << "MakeDir made/deeper" << QStringList() << QStringList{"made/deeper/", ""}
                             << QStringList();
    QTest::newRow("MakeDir without arguments") << "MakeDir" << QStringList() << QStringList()
                                               << QStringList{invalid.arg(QStringLiteral("MakeDir"))};
    QTest::newRow("ExportXmlToTarget with two arguments")
        << "ExportXmlToTarget a.xml b.xml" << QStringList() << QStringList{"a.xml", "<missing>"}
        << QStringList{invalid.arg(QStringLiteral("ExportXmlToTargte"))};
    QTest::newRow("ProcessSystemExecutable without arguments")
        << "ProcessSystemExecutable" << QStringList() << QStringList()
        << QStringList{invalid.arg(QStringLiteral("ProcessSystemExecutable"))};
    QTest::newRow("ProcessSdkExecutable without arguments")
        << "ProcessSdkExecutable" << QStringList() << QStringList()
        << QStringList{invalid.arg(QStringLiteral("ProcessSdkExecutable"))};
    QTest::newRow("ProcessSdkExecutable with only the SDK")
        << "ProcessSdkExecutable Net" << QStringList() << QStringList()
        << QStringList{invalid.arg(QStringLiteral("ProcessSdkExecutable"))};
    // The order is the reverse of CopyFromSdk's: here the missing SDK ends the step first, so no
    // count error appears. The row before has the same single argument, but an SDK that exists,
    // and does get the error.
    QTest::newRow("ProcessSdkExecutable of an SDK not there, before the count")
        << "ProcessSdkExecutable Cpp" << QStringList() << QStringList() << QStringList();
    QTest::newRow("InitVariable without arguments") << "InitVariable" << QStringList() << QStringList()
                                                    << QStringList{invalid.arg(QStringLiteral("InitVariable"))};
    QTest::newRow("SetVariable with one argument") << "SetVariable Tool" << QStringList() << QStringList()
                                                   << QStringList{invalid.arg(QStringLiteral("SetVariable"))};
    // MakeDir without arguments fails, the copy after it still has to happen, and run() as a whole
    // reports failure.
    QTest::newRow("a failing step does not stop the next")
        << "MakeDir\nCopyFromSdk Net bin/tool.txt tool.txt" << QStringList() << QStringList{"tool.txt", "net tool\n"}
        << QStringList{invalid.arg(QStringLiteral("MakeDir"))};
}

// Prepares the files, runs the set and compares the errors, the result and the files. The final
// check also rejects anything in the output folder that the row did not mention.
void TestPostCodeGeneration::steps()
{
    QFETCH(QString, lines);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, errors);

    // Taken in pairs; the bound i + 1 keeps at(i + 1) inside the list.
    for (int i = 0; i + 1 < before.size(); i += 2)
        QVERIFY(writeFile(output(before.at(i)), before.at(i + 1).toUtf8()));
    const std::unique_ptr<TemplateSetInfo> set = stepSet(lines);
    QVERIFY(set);
    // Starts after the preparation, so that the captured lines come from the run alone.
    TraceCapture trace;
    PostCodeGeneration steps;
    const bool succeeded = steps.run(*set, m_fixture);
    // Level 0 holds the errors. The whole list is compared, so an additional message fails the row
    // just as a missing one does.
    QCOMPARE(trace.lines(0), errors);
    // The result and the trace must agree: true exactly when no error was expected.
    QCOMPARE(succeeded, errors.isEmpty());
    // For a file that must not exist the expected content is the text "<missing>", which is what
    // fileContents has to give for it.
    for (int i = 0; i + 1 < after.size(); i += 2) {
        if (after.at(i).endsWith(QLatin1Char('/')))
            QVERIFY2(QFileInfo(output(after.at(i))).isDir(), qPrintable(after.at(i)));
        else
            QCOMPARE(fileContents(output(after.at(i))), after.at(i + 1).toUtf8());
    }
    // Copies leave no temporary file behind.
    QStringList named;
    // Just the first part of each path is kept, since the listing below shows only the top level:
    // "sub/deeper/tool.txt" allows "sub". In a row that names no paths the output folder has to
    // stay empty.
    for (const QStringList& list : {before, after}) {
        for (int i = 0; i < list.size(); i += 2)
            named.append(list.at(i).section(QLatin1Char('/'), 0, 0));
    }
    // QDir::Hidden is needed to see temporary files whose names start with a dot.
    const QStringList names = QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        QVERIFY2(named.contains(name), qPrintable(name));
}

void TestPostCodeGeneration::readOnlyTargets_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("target");
    // The step's source below the test folder.
    QTest::addColumn<QString>("source");
    // "read-only": a write-protected target; "full disk": no write succeeds.
    QTest::addColumn<QString>("obstacle");
    const QString sdkCopy = QStringLiteral("ForceCopyFromSdk HP lib/part.txt part.txt");
    const QString programCopy = QStringLiteral("CopyFromQuorvelle data/shipped.txt part.txt");
    // A full disk stops root too.
    QTest::newRow("ForceCopyFromSdk, a full disk") << sdkCopy << "part.txt" << "sdk/hp/lib/part.txt" << "full disk";
    QTest::newRow("CopyFromQuorvelle, a full disk")
        << programCopy << "part.txt" << "program/data/shipped.txt" << "full disk";
    // Root may write to files whatever their permission bits say, so these rows are added only
    // where the bits have an effect.
    if (permissionBitsHold()) {
        QTest::newRow("ForceCopyFromSdk") << sdkCopy << "part.txt" << "sdk/hp/lib/part.txt" << "read-only";
        QTest::newRow("CopyFromQuorvelle") << programCopy << "part.txt" << "program/data/shipped.txt" << "read-only";
    }
}

// The target exists and cannot be replaced. The step has to fail with the matching message, keep
// the old content and leave no partial copy behind.
void TestPostCodeGeneration::readOnlyTargets()
{
    QFETCH(QString, line);
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(QString, obstacle);
    const bool readOnly = obstacle == QLatin1String("read-only");
    QVERIFY(writeFile(output(target), "old\n"));
    // Only the file is protected; its folder stays writable, and on Unix that would be enough to
    // delete the file. The expected "Could not remove" therefore depends on the step respecting
    // the file's own bits.
    if (readOnly)
        QVERIFY(QFile::setPermissions(output(target), QFile::ReadOwner | QFile::ReadUser));
    const std::unique_ptr<TemplateSetInfo> set = stepSet(line);
    TraceCapture trace;
    {
        // The limit is in force just for this inner block. It has to be gone before the checks and
        // before later tests write their files, hence the scope and the optional that stays empty
        // in the read-only rows.
        std::optional<FileSizeLimit> fullDisk;
        // The disk is not really full: a file size limit makes the writes fail, which is why the
        // expected reason is the system's "File too large" and not a message about missing space.
        if (!readOnly)
            fullDisk.emplace();
        PostCodeGeneration steps;
        QVERIFY(!steps.run(*set, m_fixture));
    }
    // A full disk fails the target, which the line names with the reason.
    const QString error = readOnly ? QStringLiteral("Error: Could not remove %1").arg(output(target))
                                   : QStringLiteral("Error: Could not copy %1 to %2: File too large")
                                         .arg(m_folder.filePath(source), output(target));
    QCOMPARE(trace.lines(0), QStringList{error});
    QCOMPARE(fileContents(output(target)), QByteArray("old\n"));
    // A failed copy leaves nothing beside its target.
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{target});
    // Makes the target writable again, so that no protected file is left behind for the next
    // clean-up of the folder.
    QFile::setPermissions(output(target), QFile::ReadOwner | QFile::WriteOwner);
}

void TestPostCodeGeneration::exportToTarget()
{
    // The model name and a folder are put in; any other placeholder stays.
    const std::unique_ptr<TemplateSetInfo> set =
        stepSet(QStringLiteral("ExportXmlToTarget nodesets/${ModelName}.${NamespaceUri}.xml"));
    {
        // Kept in a block of its own so that this capture has ended before the one for the blocked
        // export begins.
        TraceCapture trace;
        PostCodeGeneration steps;
        QVERIFY(steps.run(*set, m_fixture));
        QCOMPARE(trace.lines(0), QStringList());
    }
    // The name on disk really contains "${NamespaceUri}". Export targets know fewer placeholders
    // than the other arguments, where the same text is replaced by the URI (see
    // placeholders_data).
    QFile file(output(QStringLiteral("nodesets/fixture.${NamespaceUri}.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(validateXmlFile(QStringLiteral(":/ressources/UANodeSet.xsd"), file));
    // The validation has read from the open file, so without going back to the start readAll()
    // could return nothing.
    QVERIFY(file.seek(0));
    QVERIFY(file.readAll().contains(namespaceUri(m_fixture).toUtf8()));

    // A file where the folder should be: nothing can be written there.
    QVERIFY(writeFile(output(QStringLiteral("blocked")), "a file\n"));
    const std::unique_ptr<TemplateSetInfo> blocked = stepSet(QStringLiteral("ExportXmlToTarget blocked/${ModelName}.xml"));
    TraceCapture trace;
    PostCodeGeneration steps;
    QVERIFY(!steps.run(*blocked, m_fixture));
    // Looks for the line among the errors instead of comparing the whole list, so other messages
    // about the same failure may stand beside it.
    QVERIFY2(trace.lines(0).contains(QStringLiteral("Error: Could not export %1").arg(output(QStringLiteral("blocked/fixture.xml")))),
             qPrintable(trace.lines(0).join(QLatin1Char('\n'))));
}

// An empty target means that targets() must not list the step, because with this file in place it
// would write nothing. Those rows also have to succeed, while the replacing ones are refused.
void TestPostCodeGeneration::inputsAreNeverReplaced_data()
{
    QTest::addColumn<QString>("line");
    // The target the step names, below the output folder; empty: none.
    QTest::addColumn<QString>("target");
    // Whether the step would replace the file that is there.
    QTest::addColumn<bool>("replaces");

    QTest::newRow("an export") << "ExportXmlToTarget input.txt" << "input.txt" << true;
    QTest::newRow("a forced copy from an SDK") << "ForceCopyFromSdk Net bin/tool.txt input.txt" << "input.txt" << true;
    QTest::newRow("a copy from the program's folder") << "CopyFromQuorvelle data/shipped.txt input.txt" << "input.txt"
                                                      << true;
    // These keep what is there: nothing to refuse.
    QTest::newRow("a copy from an SDK") << "CopyFromSdk Net bin/tool.txt input.txt" << "" << false;
    QTest::newRow("a copy from a setting") << "CopyFromSetting Paths Licence input.txt" << "" << false;
    QTest::newRow("a copy from an SDK that is not installed") << "ForceCopyFromSdk Cpp a.txt input.txt" << "" << false;
    // Arguments of a process are not treated as targets, even if one of them is the name of an
    // existing file. "true" is the system program that does nothing and succeeds; "-" fills the
    // second argument, which is not passed on.
    QTest::newRow("a process") << "ProcessSystemExecutable true - input.txt" << "" << false;
}

// The protected file lies outside the output folder and the step only knows the link to it. The
// protection therefore has to recognise the file behind the path, not compare path texts.
void TestPostCodeGeneration::inputsAreNeverReplaced()
{
    QFETCH(QString, line);
    QFETCH(QString, target);
    QFETCH(bool, replaces);
    // A file the run reads, reached through a link in the output folder.
    const QString input = m_folder.filePath(QStringLiteral("input.txt"));
    QVERIFY(writeFile(input, "the run's input\n"));
    // QFile::link does not overwrite, so the place must be free.
    QFile::remove(output(QStringLiteral("input.txt")));
    QVERIFY(QFile::link(input, output(QStringLiteral("input.txt"))));
    // Declared before the PostCodeGeneration object that gets its address, so it exists as long as
    // that object does.
    ProtectedFiles inputs;
    inputs.add(input);

    const std::unique_ptr<TemplateSetInfo> set = stepSet(line);
    QVERIFY(set);
    PostCodeGeneration steps;
    steps.setProtectedFiles(&inputs);
    // Asked before run(), while nothing has changed yet. The list holds the path as the step names
    // it, that is the link and not the file it leads to.
    QCOMPARE(steps.targets(*set, m_fixture), target.isEmpty() ? QStringList() : QStringList{output(target)});
    TraceCapture trace;
    QCOMPARE(steps.run(*set, m_fixture), !replaces);
    // Read through the real path, so the check would also notice a write that went through the
    // link.
    QCOMPARE(fileContents(input), QByteArray("the run's input\n"));
    QCOMPARE(trace.lines(0).join(QLatin1Char('\n')).contains(QLatin1String("is not written")), replaces);
}

// The before column is a keyword that the test turns into a file: an export made on the spot, a
// NodeSet file from the test data or plain text.
void TestPostCodeGeneration::exportsReplaceOnlyOwnNodeSets_data()
{
    // What stands at the export's target before the step.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("an export of this program") << "export" << true;
    QTest::newRow("a published NodeSet file") << "published" << false;
    QTest::newRow("a file of another kind") << "text" << false;
}

void TestPostCodeGeneration::exportsReplaceOnlyOwnNodeSets()
{
    QFETCH(QString, before);
    QFETCH(bool, replaced);
    const std::unique_ptr<TemplateSetInfo> set = stepSet(QStringLiteral("ExportXmlToTarget nodesets/${ModelName}.xml"));
    const QString target = output(QStringLiteral("nodesets/fixture.xml"));
    if (before == QLatin1String("export")) {
        PostCodeGeneration earlier;
        QVERIFY(earlier.run(*set, m_fixture));
        // The comment appended after the root element keeps the file well-formed and still
        // recognisable as an export. It marks the old content: once "earlier" is gone, the file
        // has really been written anew.
        QVERIFY(writeFile(target, fileContents(target) + "<!-- earlier -->\n"));
    } else if (before == QLatin1String("published")) {
        QVERIFY(writeFile(target, fileContents(QStringLiteral(QUORVELLE_TEST_DATA "/nodesets/DI/Opc.Ua.Di.NodeSet2.xml"))));
    } else {
        QVERIFY(writeFile(target, "a note of the user's\n"));
    }
    const QByteArray old = fileContents(target);

    TraceCapture trace;
    PostCodeGeneration steps;
    QCOMPARE(steps.run(*set, m_fixture), replaced);
    if (replaced) {
        QCOMPARE(trace.lines(0), QStringList());
        QVERIFY(!fileContents(target).contains("earlier"));
        QVERIFY(fileContents(target).contains(namespaceUri(m_fixture).toUtf8()));
    } else {
        // The expected text comes from the same function that the program offers for it, so this
        // line checks that the step reports it. The next check pins the beginning down
        // independently.
        QCOMPARE(trace.lines(0), QStringList{QStringLiteral("Error: ") + PostCodeGeneration::foreignNodeSet(target)});
        QVERIFY2(trace.lines(0).first().startsWith(QStringLiteral("Error: %1 is not written: ").arg(target)),
                 qPrintable(trace.lines(0).first()));
        // Refusing must not touch the file: it is compared byte by byte with what was read before
        // the run.
        QCOMPARE(fileContents(target), old);
    }
}

// CopyFromSdk and CopyFromSetting appear with a target here, unlike in
// inputsAreNeverReplaced_data: nothing exists at the target yet, so these steps would write.
void TestPostCodeGeneration::nothingIntoTheSetFolder_data()
{
    QTest::addColumn<QString>("line");
    // The file the step would write there, below the output folder.
    QTest::addColumn<QString>("target");

    QTest::newRow("an export") << "ExportXmlToTarget fixture.xml" << "fixture.xml";
    QTest::newRow("a copy from an SDK") << "CopyFromSdk HP lib/part.txt part.txt" << "part.txt";
    QTest::newRow("a copy from a setting") << "CopyFromSetting Paths Licence licence.txt" << "licence.txt";
    QTest::newRow("a copy from the program's folder") << "CopyFromQuorvelle data/shipped.txt shipped.txt"
                                                      << "shipped.txt";
    QTest::newRow("a copy from an SDK into a subfolder") << "CopyFromSdk HP lib/part.txt sub/part.txt"
                                                         << "sub/part.txt";
    QTest::newRow("a copy from a setting into a subfolder") << "CopyFromSetting Paths Licence sub/licence.txt"
                                                            << "sub/licence.txt";
}

// Each row's step is followed by an export into a subfolder. Both have to be listed and both
// refused, which also shows that the first refusal does not end the run.
void TestPostCodeGeneration::nothingIntoTheSetFolder()
{
    QFETCH(QString, line);
    QFETCH(QString, target);
    // The output folder is the running set's own.
    ProtectedFiles inputs;
    inputs.addFolder(output());
    const std::unique_ptr<TemplateSetInfo> set = stepSet(line + QStringLiteral("\nExportXmlToTarget below/fixture.xml"));
    PostCodeGeneration steps;
    steps.setProtectedFiles(&inputs);
    // The targets come in the order of the steps.
    QCOMPARE(steps.targets(*set, m_fixture), (QStringList{output(target), output(QStringLiteral("below/fixture.xml"))}));
    TraceCapture trace;
    QVERIFY(!steps.run(*set, m_fixture));
    // A folder below it is the set's too.
    const QString refused = QStringLiteral("Error: %1 is not written: it would go into the folder of the running "
                                           "template set.");
    QCOMPARE(trace.lines(0), (QStringList{refused.arg(output(target)), refused.arg(output(QStringLiteral("below/fixture.xml")))}));
    // Not even the folders "sub" or "below" may appear, so the refusal has to come before the
    // target's folder is made.
    QCOMPARE(QDir(output()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// The source path is relative to the test folder and the target to the output folder. The prefix
// "out dir/" is the name of the output folder and tells the test which of the two situations to
// build.
void TestPostCodeGeneration::copyOntoItself_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");

    // The program's folder is the output folder.
    QTest::newRow("CopyFromQuorvelle of a file onto itself") << "CopyFromQuorvelle self.txt self.txt"
                                                             << "out dir/self.txt" << "self.txt";
    // The target is a link to the source.
    QTest::newRow("ForceCopyFromSdk onto a link to its source") << "ForceCopyFromSdk HP lib/part.txt part.txt"
                                                                << "sdk/hp/lib/part.txt" << "part.txt";
}

// Replacing a file by itself could destroy it: if the target were removed first, the source would
// be gone as well. The step has to notice that both paths lead to one file, do nothing and still
// succeed.
void TestPostCodeGeneration::copyOntoItself()
{
    QFETCH(QString, line);
    QFETCH(QString, source);
    QFETCH(QString, target);
    const QString sourcePath = m_folder.filePath(source);
    if (source.startsWith(QLatin1String("out dir/"))) {
        QVERIFY(writeFile(sourcePath, "itself\n"));
        // With the program folder equal to the output folder, "self.txt" as source and "self.txt"
        // as target are the same path.
        setProgramFolder(output());
    } else {
        QVERIFY(QFile::link(sourcePath, output(target)));
    }
    const QByteArray old = fileContents(sourcePath);
    const std::unique_ptr<TemplateSetInfo> set = stepSet(line);
    PostCodeGeneration steps;
    // It writes nothing, so there is nothing to refuse.
    const QStringList targets = steps.targets(*set, m_fixture);
    TraceCapture trace;
    const bool succeeded = steps.run(*set, m_fixture);
    // Set back before the first check, since a failing check leaves the function at once and later
    // tests would then run with the wrong program folder.
    setProgramFolder(m_folder.filePath(QStringLiteral("program")));
    QVERIFY(succeeded);
    QCOMPARE(targets, QStringList());
    QCOMPARE(trace.lines(0), QStringList());
    // Level 1 holds the messages that are not errors. The line names the source and the target as
    // the step sees them, so in the link row the two paths differ.
    QCOMPARE(trace.lines(1),
             QStringList{QStringLiteral("%1 is not copied: it is the file %2 itself.").arg(sourcePath, output(target))});
    QCOMPARE(fileContents(sourcePath), old);
    // Nothing put in its place: a link stays a link.
    QCOMPARE(QFileInfo(output(target)).isSymLink(), !source.startsWith(QLatin1String("out dir/")));
}

void TestPostCodeGeneration::placeholders_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("ns");
    QTest::addColumn<QString>("expected");

    const QString out = output();
    QTest::newRow("OutputPath without its trailing slash") << "${OutputPath}/x.h" << 2 << out + QStringLiteral("/x.h");
    QTest::newRow("ModelName") << "${ModelName}.h" << 2 << "fixture.h";
    QTest::newRow("NamespaceUri") << "${NamespaceUri}" << 1 << namespaceUri(1);
    // Index 0 stays 0, but 2 becomes 3 here and 3 becomes 4 in the row "all at once". In an OPC UA
    // server index 1 belongs to the server's own namespace, so the models after the base one move
    // up by one.
    QTest::newRow("NamespaceIndexServer of namespace 0") << "${NamespaceIndexServer}" << 0 << "0";
    QTest::newRow("NamespaceIndexServer of namespace 2") << "${NamespaceIndexServer}" << 2 << "3";
    // A step variable is put in with a blank behind it: the value "hammer drill" between brackets
    // gives "[hammer drill ]". Model and project variables get no such blank.
    QTest::newRow("a step variable and its blank") << "[${Tool}]" << 2 << "[hammer drill ]";
    QTest::newRow("a model variable") << "${ModelVariable:Organization}" << 2 << "${ProjectVariable:Company}";
    // A variable the model does not have becomes empty text; the angle brackets make the empty
    // result visible. This differs from a placeholder without a name, which stays as written.
    QTest::newRow("a model variable it lacks") << "<${ModelVariable:Organization}>" << 1 << "<>";
    QTest::newRow("a project variable, any separator") << "${ProjectVariable/Company}" << 2 << "My Company";
    QTest::newRow("a project variable's value is not searched again") << "${ProjectVariable:Pattern}" << 2
                                                                      << "${ModelName}";
    QTest::newRow("a placeholder without a name stays") << "${ModelVariable:}" << 2 << "${ModelVariable:}";
    QTest::newRow("AllModels is left to the processes") << "${AllModels}" << 3 << "${AllModels}";
    QTest::newRow("case counts") << "${modelname}" << 2 << "${modelname}";
    QTest::newRow("all at once") << "${ModelName}-${NamespaceIndexServer}-${Tool}" << 3 << "Plant-4-hammer drill ";
    // The model name comes from the file name in front of its extension, so a file called "DI"
    // gives an empty name. The test looks for this row's title to prepare the file name, so the
    // two have to change together.
    QTest::newRow("a model file without an extension") << "<${ModelName}>" << 1 << "<>";
}

// Calls substitutePlaceholders() directly. The first set is only read and not run: its second step
// carries the row's argument, while Tool gets its value from the other set.
void TestPostCodeGeneration::placeholders()
{
    QFETCH(QString, argument);
    QFETCH(int, ns);
    QFETCH(QString, expected);
    const std::unique_ptr<TemplateSetInfo> set =
        stepSet(QStringLiteral("SetVariable Tool hammer\nSetVariable Echo ") + argument);
    // "hammer drill" cannot stand in a step line (its blank splits it), but a
    // value may hold a blank through a placeholder.
    const std::unique_ptr<TemplateSetInfo> tool = stepSet(QStringLiteral("SetVariable Tool ${ProjectVariable:Drill}"));
    // The map is copied and extended, so that Company and Pattern from initTestCase stay available
    // to the rows.
    QMap<QString, QString> variables = m_project->projectVariables();
    variables.insert(QStringLiteral("Drill"), QStringLiteral("hammer drill"));
    m_project->setProjectVariables(variables);
    PostCodeGeneration steps;
    // Stores Tool = "hammer drill" in the shared step variables, where the substitution below
    // finds it.
    QVERIFY(steps.run(*tool, quint16(ns)));
    ProjectModelNodeModel* entry = m_project->models().at(ns);
    // Remembered because one row renames the model; the last line of the test puts the name back
    // for the rows that follow.
    const QString file = entry->fileName();
    if (QByteArray(QTest::currentDataTag()).contains("without an extension"))
        entry->setFileName(m_folder.filePath(QStringLiteral("models/DI")));
    // Argument 0 is the variable's name, "Echo", which must come through unchanged; argument 1 is
    // the text under test.
    QCOMPARE(steps.substitutePlaceholders(set->postBuildSteps().at(1), 0, quint16(ns)), QStringLiteral("Echo"));
    QCOMPARE(steps.substitutePlaceholders(set->postBuildSteps().at(1), 1, quint16(ns)), expected);
    entry->setFileName(file);
}

void TestPostCodeGeneration::processArguments_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("ns");
    QTest::addColumn<QStringList>("expected");

    // The list runs from namespace 0 up to the current one: four names at namespace 3, but just UA
    // and DI at namespace 1 in the next row. Text around the placeholder is repeated for each
    // model.
    QTest::newRow("AllModels at namespace 3") << "${AllModels}" << 3 << QStringList{"UA", "DI", "fixture", "Plant"};
    QTest::newRow("AllModels inside a text") << "-m=${AllModels}.ua" << 1 << QStringList{"-m=UA.ua", "-m=DI.ua"};
    QTest::newRow("a value with a blank stays one argument") << "${ProjectVariable:Company}" << 2
                                                            << QStringList{"My Company"};
    // Tool is "a b", so the text becomes "a b a b x". It is split only at the blanks added behind
    // the variable, not at those inside its value, which gives "a b", "a b" and "x".
    QTest::newRow("the blank after a step variable separates")
        << "${Tool}${Tool}x" << 2 << QStringList{"a b", "a b", "x"};
    QTest::newRow("and is dropped at the end") << "${Tool}" << 2 << QStringList{"a b"};
    // Pieces has the literal text "${AllModels}" as its value. Expansion applies to what the step
    // line itself says and not to text that came in through a variable.
    QTest::newRow("AllModels from a value is not expanded") << "${Pieces}" << 2 << QStringList{"${AllModels}"};
    QTest::newRow("an output path with a blank") << "--out=${OutputPath}" << 2
                                                 << QStringList{"--out=" + output()};
}

// Checks the argument list without starting a program. The two variables are set through a
// separate set, because running the full one would try to execute "tool".
void TestPostCodeGeneration::processArguments()
{
    QFETCH(QString, argument);
    QFETCH(int, ns);
    QFETCH(QStringList, expected);

    QMap<QString, QString> variables = m_project->projectVariables();
    // Blanks split a step line, so a value with a blank, or one that looks like a placeholder, has
    // to reach a step variable by way of a project variable.
    variables.insert(QStringLiteral("Blank"), QStringLiteral("a b"));
    variables.insert(QStringLiteral("All"), QStringLiteral("${AllModels}"));
    m_project->setProjectVariables(variables);
    const std::unique_ptr<TemplateSetInfo> set = stepSet(
        QStringLiteral("SetVariable Tool ${ProjectVariable:Blank}\nSetVariable Pieces ${ProjectVariable:All}\n"
                       "ProcessSystemExecutable tool unused ")
        + argument);
    PostCodeGeneration variablesOnly;
    const std::unique_ptr<TemplateSetInfo> first = stepSet(
        QStringLiteral("SetVariable Tool ${ProjectVariable:Blank}\nSetVariable Pieces ${ProjectVariable:All}"));
    QVERIFY(variablesOnly.run(*first, quint16(ns)));
    const PostBuildStep step = set->postBuildSteps().at(2);
    // Step 2 is the process line. Its arguments 0 and 1 are the program and the unused one, so the
    // ones meant for the process start at 2.
    QCOMPARE(variablesOnly.processArguments(step, 2, quint16(ns)), expected);
}

// The set is run for three namespaces with a separate PostCodeGeneration each, to show that
// variables belong to the whole run and not to the object.
void TestPostCodeGeneration::variablesAcrossModels()
{
    const std::unique_ptr<TemplateSetInfo> set = stepSet(QStringLiteral(
        "InitVariable Seen\nSetVariable Previous ${Last}\nSetVariable Last ${ModelName}\nInitVariable Last"));
    PostCodeGeneration first;
    QVERIFY(first.run(*set, m_fixture));
    // Last is unknown when Previous is set, so the placeholder stays as text. SetVariable then
    // makes Last "fixture", and the InitVariable after it does not empty it again. Seen had no
    // value and starts out empty.
    QCOMPARE(PostCodeGeneration::variables(),
             (QMap<QString, QString>{{"Seen", ""}, {"Previous", "${Last}"}, {"Last", "fixture"}}));
    // The next model of the run sees them; InitVariable keeps a value.
    PostCodeGeneration second;
    QVERIFY(second.run(*set, 3));
    // Previous now gets the Last of the first model, with the blank that a substituted step
    // variable brings along: "fixture ". Last itself is stored without one.
    QCOMPARE(PostCodeGeneration::variables(),
             (QMap<QString, QString>{{"Seen", ""}, {"Previous", "fixture "}, {"Last", "Plant"}}));
    // The next run starts without them.
    PostCodeGeneration::clearVariables();
    QVERIFY(PostCodeGeneration::variables().isEmpty());
    PostCodeGeneration third;
    QVERIFY(third.run(*set, 1));
    // Back to the unresolved text, as in the first run: the "Plant" left by the second object is
    // gone.
    QCOMPARE(PostCodeGeneration::variables().value(QStringLiteral("Previous")), QStringLiteral("${Last}"));
}

void TestPostCodeGeneration::processes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("program");
    // The lines after "Executing ...": the helper's own, then the outcome.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("succeeds");

    const QString helper = helperProgram();
    const QString sdkHelper = m_folder.filePath(QStringLiteral("sdk/net/bin/helper_postbuild"));
    // The second argument, "unused", does not reach the program, so the output starts with
    // name=fixture. "My Company" is printed as one line, so it was passed as one argument. The
    // working directory is that of the test itself.
    QTest::newRow("a system executable")
        << "ProcessSystemExecutable " + helper + " unused name=${ModelName} ${ProjectVariable:Company}" << helper
        << QStringList{"name=fixture", "My Company", "cwd=" + QDir::currentPath(),
                       "Executing " + helper + " succeeded."}
        << true;
    // Here the first two arguments are the SDK and the program path inside it, and everything
    // after them is passed on. The working directory is the program's folder.
    QTest::newRow("an SDK executable runs in its folder")
        << QStringLiteral("ProcessSdkExecutable Net bin/helper_postbuild ${AllModels}") << sdkHelper
        << QStringList{"UA", "DI", "fixture", "cwd=" + m_folder.filePath(QStringLiteral("sdk/net/bin")),
                       "Executing " + sdkHelper + " succeeded."}
        << true;
    QTest::newRow("a non-zero exit code") << "ProcessSystemExecutable " + helper + " unused exit=3" << helper
                                          << QStringList{"exit=3", "cwd=" + QDir::currentPath(),
                                                         "Error executing " + helper + ": exit code 3."}
                                          << false;
    QTest::newRow("a crash") << "ProcessSystemExecutable " + helper + " unused crash" << helper
                             << QStringList{"crash", "cwd=" + QDir::currentPath(),
                                            "Error executing " + helper + ": Process crashed."}
                             << false;
    // Only the beginning of the message is given, as the reason after the colon is the system's
    // wording. processes() compares the last line by its start for that purpose.
    QTest::newRow("a program that does not start")
        << QStringLiteral("ProcessSystemExecutable /nonexistent/tool") << "/nonexistent/tool"
        << QStringList{"Error executing /nonexistent/tool: "} << false;
    // The helper's output has to be decoded across reads: a two-byte character cut in half must
    // not turn into replacement characters.
    QTest::newRow("UTF-8 output split between two reads")
        << "ProcessSystemExecutable " + helper + " unused utf8split" << helper
        << QStringList{"utf8split", "cwd=" + QDir::currentPath(), QStringLiteral("Gr\u00fc\u00dfe"),
                       "Executing " + helper + " succeeded."}
        << true;
}

// Takes the trace apart into the opening line, the relayed output and the outcome, and checks each
// in its own way.
void TestPostCodeGeneration::processes()
{
    QFETCH(QString, line);
    QFETCH(QString, program);
    QFETCH(QStringList, lines);
    QFETCH(bool, succeeds);

    const std::unique_ptr<TemplateSetInfo> set = stepSet(line);
    QVERIFY(set);
    TraceCapture trace;
    PostCodeGeneration steps;
    QCOMPARE(steps.run(*set, m_fixture), succeeds);
    // Without a level this gives the lines of all levels in order, so the outcome comes last
    // whether it is an error or not.
    const QStringList written = trace.lines();
    QVERIFY(!written.isEmpty());
    QVERIFY2(written.first().startsWith(QStringLiteral("Executing ") + program)
                 && written.first().endsWith(QLatin1String("...")),
             qPrintable(written.first()));
    // Output arrives in chunks; joined, they are the helper's lines.
    const QString relayed = written.mid(1, written.size() - 2).join(QLatin1Char('\n'));
    // One trace entry may hold several output lines, or just part of one. Joining the entries and
    // splitting them again gives single lines, and the empty ones from trailing line ends are
    // dropped.
    QStringList got = relayed.split(QLatin1Char('\n'));
    got.removeAll(QString());
    // Split characters come whole in one of the chunks.
    if (got.size() > lines.size() - 1 && got.contains(QStringLiteral("Gr"))) {
        // If the first read ended inside the character after "Gr", the list has four lines instead
        // of the expected three: "utf8split", the cwd line, "Gr" and the rest. The entry behind
        // "Gr" is taken out and appended to it, which leaves the index itself valid.
        const qsizetype at = got.indexOf(QStringLiteral("Gr"));
        got[at] += got.takeAt(at + 1);
    }
    // Put back so that got lines up with the row's list: output first, outcome last.
    got.append(written.last());
    // The last line: the outcome (an error says the process's own words).
    QCOMPARE(got.mid(0, got.size() - 1), lines.mid(0, lines.size() - 1));
    QVERIFY2(got.last().startsWith(lines.last()), qPrintable(got.last()));
    // The outcome appears at level 0 exactly when the process failed, and then it is the only line
    // there.
    QCOMPARE(trace.lines(0).isEmpty(), succeeds);
    if (!succeeds)
        QCOMPARE(trace.lines(0), QStringList{got.last()});
}

// Needs the full time limit to pass, so it lasts at least PostCodeGeneration::processTimeoutMs.
// The helper prints its process id first, which lets the test ask afterwards whether the process
// still exists.
void TestPostCodeGeneration::processTimeout()
{
    // The helper would sleep far beyond the limit, then write the file.
    const int sleepMs = 60000;
    const QString late = m_folder.filePath(QStringLiteral("late.txt"));
    const std::unique_ptr<TemplateSetInfo> set = stepSet(
        QStringLiteral("ProcessSystemExecutable %1 unused pid sleep=%2 touch=%3").arg(helperProgram()).arg(sleepMs).arg(late));
    TraceCapture trace;
    PostCodeGeneration steps;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!steps.run(*set, m_fixture));
    const qint64 waited = clock.elapsed();
    // Given the whole limit, and not the time the process asked for; how far
    // beyond the limit depends on the machine's load.
    QVERIFY2(waited >= PostCodeGeneration::processTimeoutMs && waited < sleepMs, qPrintable(QString::number(waited)));
    const QStringList errors = trace.lines(0);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("Error executing %1: ").arg(helperProgram())),
             qPrintable(errors.first()));
    // Killed: the process is gone, so the file it would have written after
    // its sleep never comes.
    const QRegularExpressionMatch printed =
        QRegularExpression(QStringLiteral("^pid=(\\d+)$"), QRegularExpression::MultilineOption)
            .match(trace.lines(1).join(QLatin1Char('\n')));
    QVERIFY(printed.hasMatch());
    const pid_t pid = pid_t(printed.captured(1).toLongLong());
    QVERIFY(pid > 0);
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH means that it does
    // not, so the child must also have been waited for: a killed process that nobody collected
    // would still be found.
    QCOMPARE(::kill(pid, 0), -1);
    QCOMPARE(errno, ESRCH);
    QVERIFY(!QFileInfo::exists(late));
}

// The class with Q_OBJECT is defined in a source file and not in a header, so the output of moc
// has to be included here at the end, where the class is known.
QUORVELLE_TEST_MAIN(TestPostCodeGeneration)
#include "tst_postcodegeneration.moc"
