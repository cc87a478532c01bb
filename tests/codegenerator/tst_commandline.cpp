/*
 * Starts the built program as a child process, waits for it and compares its exit code, standard
 * output and error text with what a table row or test expects. Input files are copied or written
 * into a temporary folder, which is also the working directory, so the arguments can be plain
 * relative names. Tests that check converted files import them into this process's own node
 * registry and clear it and the namespaces afterwards, so that the next import starts from
 * nothing. The first slot seeds a recovery folder inside the cache directory handed to the child
 * processes, and the last slot compares it with that seed, so the order of the slots matters.
 */
#include "core/model/noderegistry.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "shippedmodels.h"
#include "tracecapture.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

// The program's batch modes run as real processes without a display: usage
// lines and exit codes, the conversion and its failures, a file-size limit
// that ends a run with its reason, and a recovery folder that no batch run
// touches.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wrongUse_data();
    void wrongUse();
    void convertsBaseAndDi();
    void convertsMarkedBaseModel();
    void conversionFailures_data();
    void conversionFailures();
    void conversionWarnings_data();
    void conversionWarnings();
    void folderNamedLikeAModel();
    void generation_data();
    void generation();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void recoveryFolderUntouched();

private:
    struct Run
    {
        // Stays -1 when the program did not start, was ended by a signal or ran out of time. A
        // normal exit gives 0 to 255, so such a run can't match an expected code.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    // A file-size limit above 0 is set for the program alone, whose SIGXFSZ
    // is at its default disposition, as a shell or a quota leaves it.
    Run run(const QStringList& arguments, const QString& folder = QString(),
            const QString& program = QStringLiteral(QUORVELLE_PROGRAM), rlim_t fileSizeLimit = 0);
    // Returns the path of the copy, or a null string when copying failed. Only the file name is
    // kept, so data from different subfolders lands side by side in the target folder.
    QString copyData(const QString& relative, const QString& folder);
    QMap<QString, QByteArray> recoveryContent() const;

    // Holds the cache and config directories of the child processes and is their working directory
    // when a test names none, which keeps them away from the real ones of the user running the
    // tests.
    QTemporaryDir m_home;
    QString m_recovery;
    QMap<QString, QByteArray> m_seeded;
};

namespace {

// Relative to the test data folder, because copyData() puts that folder in front.
const QString kBaseModel = QStringLiteral("../../models/Opc.Ua.NodeSet2.xml");

// The index is checked while it is still signed: a negative one cast to quint16 would become a
// large, seemingly valid namespace number.
int nodesOf(const QString& uri)
{
    const int ns = namespaceIndex(uri);
    if (ns < 0)
        return 0;
    return int(namespaceNodes(quint16(ns)).size());
}

// Loads an XML or a binary file alike, as createImporter() picks the importer from the file. The
// nodes stay in the registry after the importer is gone. A null string means failure, so callers
// test for an empty URI.
QString import(const QString& file)
{
    std::unique_ptr<AbstractImporter> importer(createImporter(file));
    if (!importer || !importer->import(file))
        return QString();
    return importer->namespaceUri();
}

} // namespace

void TestCommandLine::initTestCase()
{
    QVERIFY(m_home.isValid());
    // A recovery folder as a crashed window run leaves it.
    m_recovery = m_home.filePath(QStringLiteral("cache/brennholt/quorvelle/recovery"));
    QVERIFY(QDir().mkpath(m_recovery));
    // Only the owner has rights here. The last test compares these permissions too, so a run that
    // recreates the folder with default rights is noticed even if the files are the same.
    QVERIFY(QFile::setPermissions(m_recovery, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QMap<QString, QByteArray> seed{
        {QStringLiteral("restore.ini"),
         "[Project]\nCurrentProject=/nowhere/p.vo2pro\n\n[Models]\nModels=Plant.ua\nSources=/nowhere/Plant.ua\n"},
        {QStringLiteral("Plant.ua"), "not really a model"},
        {QStringLiteral("p.vo2pro"), "PROJECTNAME = p\n"},
    };
    for (auto it = seed.begin(); it != seed.end(); ++it) {
        QFile file(m_recovery + QLatin1Char('/') + it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
    // Read back from disk with the function that later comparisons use, so both sides are gathered
    // in the same way.
    m_seeded = recoveryContent();
    QCOMPARE(m_seeded.size(), 3);
}

// Runs the program to its end and collects what it said. Whatever goes wrong with the process
// itself comes back as a default Run with exit code -1 and no text, so a failing test shows -1
// instead of hanging.
TestCommandLine::Run TestCommandLine::run(const QStringList& arguments, const QString& folder, const QString& program,
                                          rlim_t fileSizeLimit)
{
    QProcess process;
    if (fileSizeLimit > 0) {
        // The modifier runs in the child between fork and exec, so the limit and the signal
        // setting never apply to the test process, which goes on writing files of its own.
        process.setChildProcessModifier([fileSizeLimit] {
            // Soft and hard limit are equal, so an unprivileged program cannot raise its limit
            // again.
            const struct rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // An ignored signal stays ignored across exec, which would make the run milder than
            // one from a shell. With the default disposition SIGXFSZ ends a process that does
            // nothing about it, and that would show here as exit code -1.
            std::signal(SIGXFSZ, SIG_DFL);
        });
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables the child can neither reach the desktop of the person running the
    // tests nor take over a platform plugin chosen for the test process.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The seeded recovery folder lies below this directory, so a run that looked for something to
    // restore would find it.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.isEmpty() ? m_home.path() : folder);
    process.start(program, arguments);
    Run result;
    // False after two minutes and also when the program could not be started. A process ended by a
    // signal does finish, so its exit status has to be asked for separately.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Reaps the killed child before the QProcess is destroyed at the return.
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString TestCommandLine::copyData(const QString& relative, const QString& folder)
{
    const QString source = QStringLiteral(QUORVELLE_TEST_DATA "/") + relative;
    const QString target = folder + QLatin1Char('/') + QFileInfo(source).fileName();
    QDir().mkpath(folder);
    // QFile::copy() refuses to overwrite, so an older copy has to go first.
    QFile::remove(target);
    return QFile::copy(source, target) ? target : QString();
}

QMap<QString, QByteArray> TestCommandLine::recoveryContent() const
{
    QMap<QString, QByteArray> content;
    // Hidden files are listed as well, so a lock or temporary file with a leading dot would also
    // count as a change.
    const QStringList names = QDir(m_recovery).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        QFile file(m_recovery + QLatin1Char('/') + name);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        content.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    }
    return content;
}

void TestCommandLine::wrongUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Compared with the whole standard output, not searched in it. An empty value therefore
    // demands that nothing is printed there.
    QTest::addColumn<QByteArray>("usage");

    QTest::newRow("-c alone") << QStringList{"-c"} << QByteArray("Usage: -c ModelName ModelName ...");
    QTest::newRow("-c a.txt") << QStringList{"-c", "a.txt"}
                              << QByteArray("Usage: For converting model must be valid xml files");
    // The suffix check minds the case: a.XML is refused just like a.txt.
    QTest::newRow("-c .XML") << QStringList{"-c", "a.XML"}
                             << QByteArray("Usage: For converting model must be valid xml files");
    QTest::newRow("-g alone") << QStringList{"-g"} << QByteArray("Usage: -g ProjectName");
    QTest::newRow("-g two projects") << QStringList{"-g", "a.vo2pro", "b.vo2pro"}
                                     << QByteArray("Usage: -g ProjectName");
    QTest::newRow("-g .VO2PRO") << QStringList{"-g", "a.VO2PRO"}
                                << QByteArray("Usage: -g ProjectName. ProjectName has to end with \".vo2pro\".");
    QTest::newRow("unknown switch") << QStringList{"-x"} << QByteArray();
    QTest::newRow("other first argument") << QStringList{"model.xml"} << QByteArray();
    // The switch minds the case too. The project name is well formed, so only the capital letter
    // can be what is refused.
    QTest::newRow("-G") << QStringList{"-G", "a.vo2pro"} << QByteArray();
    // Qt's own options mean nothing to a batch run.
    QTest::newRow("-g -platform") << QStringList{"-g", "-platform", "x.vo2pro"} << QByteArray("Usage: -g ProjectName");
    // The option and its value are taken as two more file names, and neither ends in .xml, so the
    // whole call is refused although a.xml would pass.
    QTest::newRow("-c -platform") << QStringList{"-c", "-platform", "offscreen", "a.xml"}
                                  << QByteArray("Usage: For converting model must be valid xml files");
}

void TestCommandLine::wrongUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, usage);
    const Run result = run(arguments);
    // 255 stands for a call that was wrong in itself. Conversions and generations that were tried
    // and failed end with 2.
    QCOMPARE(result.exitCode, 255);
    QCOMPARE(result.out, usage);
}

void TestCommandLine::convertsBaseAndDi()
{
    QTemporaryDir folder;
    const QStringList xml{copyData(kBaseModel, folder.path()),
                          copyData(QStringLiteral("nodesets/DI/Opc.Ua.Di.NodeSet2.xml"), folder.path())};
    // A null entry marks a failed copy and compares equal to an empty string, so one look covers
    // both files.
    QVERIFY(!xml.contains(QString()));
    // The base model comes first because the DI model refers to its nodes.
    const Run result = run(QStringList{QStringLiteral("-c")} + xml, folder.path());
    // A batch run that succeeds ends with 1, not with the customary 0.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.out.isEmpty(), result.out.constData());

    // The written files hold what the XML files hold.
    QList<int> fromXml;
    // Each count is taken straight after its own import and before the next one. The loop over the
    // binary files keeps the same order, so both counts describe the same moment.
    for (const QString& file : xml)
        fromXml.append(nodesOf(import(file)));
    // Without clearing, the nodes from the XML files would still be in the registry and the binary
    // files would be compared with those.
    clearInformationModel();
    clearNamespaces();
    for (int i = 0; i < xml.size(); ++i) {
        // completeBaseName() drops the last suffix only: Opc.Ua.Di.NodeSet2.xml becomes
        // Opc.Ua.Di.NodeSet2.ua. baseName() would stop at the first dot and leave Opc.
        const QString ua = folder.filePath(QFileInfo(xml.at(i)).completeBaseName() + QStringLiteral(".ua"));
        QVERIFY2(QFileInfo::exists(ua), qPrintable(ua));
        const QString uri = import(ua);
        QVERIFY(!uri.isEmpty());
        // Two failed imports would count 0 nodes each and compare as equal, so the XML count must
        // be above 0.
        QVERIFY(fromXml.at(i) > 0);
        QCOMPARE(nodesOf(uri), fromXml.at(i));
    }
    clearInformationModel();
    clearNamespaces();
}

void TestCommandLine::convertsMarkedBaseModel()
{
    // The base model as its current editions mark some instances, with a
    // model that builds on it.
    QTemporaryDir folder;
    QVERIFY(!writeDesignToolOnlyBaseModel(folder.path()).isEmpty());
    QVERIFY(!copyData(QStringLiteral("commandline/small.xml"), folder.path()).isEmpty());
    const Run result = run({QStringLiteral("-c"), QStringLiteral("Opc.Ua.NodeSet2.xml"), QStringLiteral("small.xml")},
                           folder.path());
    // Checked before the exit code, so that a failure prints the program's own words and not just
    // a number.
    QVERIFY2(!result.err.contains("DesignToolOnly"), result.err.constData());
    QCOMPARE(result.exitCode, 1);
    const QString ua = folder.filePath(QStringLiteral("Opc.Ua.NodeSet2.ua"));
    QVERIFY(!import(ua).isEmpty());
    // The marked nodes must be in the registry after loading the binary file: a conversion that
    // accepts the mark but drops the nodes fails here.
    for (const QString& id : designToolOnlyNodeIds())
        QVERIFY2(findNode(UaNodeId::fromString(id)), qPrintable(id));
    // Imported after the base model, whose nodes are still loaded and which this model needs.
    QVERIFY(!import(folder.filePath(QStringLiteral("small.ua"))).isEmpty());
    clearInformationModel();
    clearNamespaces();
}

void TestCommandLine::conversionFailures_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("exitCode");
    // Files that must exist afterwards. A list that is not empty also tells the test to put the
    // base model in front of the arguments.
    QTest::addColumn<QStringList>("converted");
    QTest::addColumn<QStringList>("notConverted");

    // What was converted before the failure stays: small.ua is kept although the run ends with 2
    // because of broken.xml.
    QTest::newRow("broken after good") << QStringList{"small.xml", "broken.xml"} << 2
                                       << QStringList{"small.ua"} << QStringList{"broken.ua"};
    // Every argument is checked before the first file is converted.
    QTest::newRow("missing after good") << QStringList{"small.xml", "missing.xml"} << 2 << QStringList{}
                                        << QStringList{"small.ua", "missing.ua"};
    // The wrong suffix decides over the broken file: the code is 255 and not 2, and small.xml,
    // though first and good, is not converted.
    QTest::newRow("other suffix after good") << QStringList{"small.xml", "notes.txt", "broken.xml"} << 255
                                             << QStringList{} << QStringList{"small.ua", "broken.ua"};
    QTest::newRow("a fifo after good") << QStringList{"small.xml", "fifo.xml"} << 2 << QStringList{}
                                       << QStringList{"small.ua", "fifo.ua"};
    QTest::newRow("a folder after good") << QStringList{"small.xml", "folder.xml"} << 2 << QStringList{}
                                         << QStringList{"small.ua", "folder.ua"};
    // The list of converted files is empty, so the test neither copies the base model nor names
    // it, and small.xml has nothing to build on.
    QTest::newRow("required model missing") << QStringList{"small.xml"} << 2 << QStringList{}
                                            << QStringList{"small.ua"};
    // A folder stands where the binary file goes.
    QTest::newRow("output cannot be written") << QStringList{"small.xml", "broken.xml"} << 2 << QStringList{}
                                              << QStringList{"broken.ua"};
}

void TestCommandLine::conversionFailures()
{
    QFETCH(QStringList, files);
    QFETCH(int, exitCode);
    QFETCH(QStringList, converted);
    QFETCH(QStringList, notConverted);

    QTemporaryDir folder;
    QVERIFY(!copyData(QStringLiteral("commandline/small.xml"), folder.path()).isEmpty());
    QVERIFY(!copyData(QStringLiteral("commandline/broken.xml"), folder.path()).isEmpty());
    // The small model builds on the base model, which a row lists first
    // unless it shows what happens without.
    const bool blocked = QTest::currentDataTag() == QLatin1String("output cannot be written");
    // For "broken after good" the program thus gets Opc.Ua.NodeSet2.xml, small.xml and broken.xml
    // in this order. The blocked row expects no converted file but needs the base model as well,
    // since otherwise small.xml would fail before its output is tried.
    if (!converted.isEmpty() || blocked) {
        QVERIFY(!copyData(kBaseModel, folder.path()).isEmpty());
        files.prepend(QStringLiteral("Opc.Ua.NodeSet2.xml"));
    }
    if (blocked)
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("small.ua")));
    // Nobody writes to this fifo, so a program that simply opened it for reading would wait until
    // run() gives up and reports -1. Fifo and folder are made for all rows, and those that don't
    // name them are not affected.
    QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo.xml"))).constData(), 0600) == 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.xml")));
    const Run result = run(QStringList{QStringLiteral("-c")} + files, folder.path());
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode == 2)
        QVERIFY2(!result.err.isEmpty(), "a failed conversion says why");
    static const QMap<QString, QByteArray> reasons{
        {QStringLiteral("missing after good"), "Could not convert missing.xml: No such file or directory."},
        {QStringLiteral("a fifo after good"), "Could not convert fifo.xml: it is not a regular file."},
        {QStringLiteral("a folder after good"), "Could not convert folder.xml: Is a directory."},
    };
    // Rows without an entry get an empty byte array, which any text contains, so the check below
    // passes for them.
    const QByteArray reason = reasons.value(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(result.err.contains(reason), result.err.constData());
    // Asks for a regular file, while the next loop asks that nothing of that name exists. The
    // blocked row therefore leaves small.ua out of both lists, as a folder of that name is there
    // on purpose.
    for (const QString& name : converted)
        QVERIFY2(QFileInfo(folder.filePath(name)).isFile(), qPrintable(name));
    for (const QString& name : notConverted)
        QVERIFY2(!QFileInfo::exists(folder.filePath(name)), qPrintable(name));
    if (blocked)
        QVERIFY(result.err.contains("small.ua could not be written"));
}

void TestCommandLine::conversionWarnings_data()
{
    QTest::addColumn<QString>("file");
    // Said by the conversion, and no more when the converted file is loaded.
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("a type its own supertype")
        << "selfsupertype.xml"
        << QByteArray("Hierarchical reference from DeviceType (1:1002) to itself with ReferenceType HasSubtype is "
                      "ignored");
}

void TestCommandLine::conversionWarnings()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, line);

    QTemporaryDir folder;
    QVERIFY(!copyData(kBaseModel, folder.path()).isEmpty());
    QVERIFY(!copyData(QStringLiteral("commandline/") + file, folder.path()).isEmpty());
    const Run result = run({QStringLiteral("-c"), QStringLiteral("Opc.Ua.NodeSet2.xml"), file}, folder.path());
    // A warning is no failure: the run still ends with 1 and writes both files.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(line), result.err.constData());

    // Has to exist before the imports, as it is to collect what they report.
    TraceCapture capture;
    QVERIFY(!import(folder.filePath(QStringLiteral("Opc.Ua.NodeSet2.ua"))).isEmpty());
    QVERIFY(!import(folder.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".ua"))).isEmpty());
    const QString lines = capture.lines(0).join(QLatin1Char('\n'));
    // The conversion left the reference out of the binary file, or the load would meet it again
    // and repeat the warning.
    QVERIFY2(!lines.contains(QString::fromUtf8(line)), qPrintable(lines));
    clearInformationModel();
    clearNamespaces();
}

// The output name must come from the suffix of the file, not from the first ".xml" in the path.
// Cutting x.xml/small.xml at the first match would give x.ua beside the folder, which the last
// check rules out.
void TestCommandLine::folderNamedLikeAModel()
{
    QTemporaryDir folder;
    const QString inner = folder.filePath(QStringLiteral("x.xml"));
    QVERIFY(!copyData(kBaseModel, inner).isEmpty());
    QVERIFY(!copyData(QStringLiteral("commandline/small.xml"), inner).isEmpty());
    const Run result = run({QStringLiteral("-c"), QStringLiteral("x.xml/Opc.Ua.NodeSet2.xml"),
                            QStringLiteral("x.xml/small.xml")},
                           folder.path());
    QCOMPARE(result.exitCode, 1);
    QVERIFY(QFileInfo::exists(inner + QStringLiteral("/small.ua")));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("x.ua"))));
}

void TestCommandLine::generation_data()
{
    // An empty name stands for the project whose name is not UTF-8, which the test has to build
    // itself.
    QTest::addColumn<QString>("project");
    QTest::addColumn<QByteArray>("says");
    // What the run must not say.
    QTest::addColumn<QByteArray>("never");

    // The sample loads, but its output folder was not copied.
    QTest::newRow("the sample without its output folder") << "sample.vo2pro" << QByteArray("Output Path does not exist")
                                                          << QByteArray();
    QTest::newRow("a model that is missing") << "missingmodel.vo2pro" << QByteArray("Not every model of")
                                             << QByteArray();
    QTest::newRow("a model that is a fifo") << "fifomodel.vo2pro"
                                            << QByteArray("Fifo.ua: it is not a regular file.") << QByteArray();
    QTest::newRow("no model marked for generation") << "nothingmarked.vo2pro"
                                                    << QByteArray("No model is marked for generation.") << QByteArray();
    // The project file itself: named with the system's reason, before
    // anything is loaded.
    QTest::newRow("no such project") << "nope.vo2pro"
                                     << QByteArray("The project file nope.vo2pro cannot be read: No such file or "
                                                   "directory.")
                                     << QByteArray("ProjectFile");
    QTest::newRow("a project that is a folder")
        << "folder.vo2pro" << QByteArray("The project file folder.vo2pro cannot be read: Is a directory.")
        << QByteArray("ProjectFile");
    QTest::newRow("a project that is a fifo")
        << "fifo.vo2pro" << QByteArray("The project file fifo.vo2pro cannot be read: it is not a regular file.")
        << QByteArray("ProjectFile");
    QTest::newRow("a project name that is not UTF-8")
        << "" << QByteArray("cannot be read: its name is not UTF-8 text.") << QByteArray("ProjectFile");
    // Nobody is asked and nobody cancels: the failure is named with its reason.
    QTest::newRow("an output that cannot be written")
        << "blocked.vo2pro" << QByteArray("opcfoundation_org_UA_DI_nodeids.h: Is a directory")
        << QByteArray("retry");
}

// Sets up the files for all rows in a fresh folder, starts one generation on the row's project and
// checks the reason it gives. All rows end with exit code 2.
void TestCommandLine::generation()
{
    QFETCH(QString, project);
    QFETCH(QByteArray, says);
    QFETCH(QByteArray, never);

    QTemporaryDir folder;
    // The sample comes from the examples folder beside the built program, not from the test data.
    const QString sample = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath() + QStringLiteral("/examples/sample/");
    for (const QString& name : {QStringLiteral("sample.vo2pro"), QStringLiteral("SampleModel.ua")})
        QVERIFY(QFile::copy(sample + name, folder.filePath(name)));
    const QByteArray sampleText = fileContents(folder.filePath(QStringLiteral("sample.vo2pro")));
    auto writeProject = [&folder](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The base model is found through ($MODELS), so Gone.ua, which is never created, is the only
    // model missing.
    writeProject(QStringLiteral("missingmodel.vo2pro"),
                 "PROJECTNAME = m\n\nMODELS += ($MODELS)/Opc.Ua.NodeSet2.ua \\\n    Gone.ua\n");
    writeProject(QStringLiteral("fifomodel.vo2pro"),
                 "PROJECTNAME = m\n\nMODELS += ($MODELS)/Opc.Ua.NodeSet2.ua \\\n    Fifo.ua\n");
    QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("Fifo.ua"))).constData(), 0600) == 0);
    // Commenting out the first line is not enough, because the lines continued from it would
    // remain, so the second replacement removes them. replace() changes nothing when its text is
    // not found: a change to the sample's GENERATE list has to be followed here.
    QByteArray nothingMarked = sampleText;
    nothingMarked.replace("GENERATE +=", "# GENERATE +=").replace("\n    ($MODELS)/Opc.Ua.Machinery.NodeSet2.ua \\\n    SampleModel.ua\n\nLOCKED",
                                                                "\n\nLOCKED");
    writeProject(QStringLiteral("nothingmarked.vo2pro"), nothingMarked);
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("generated")));
    writeProject(QStringLiteral("blocked.vo2pro"), sampleText);
    // A folder in the place of a generated header lets the project load and the generation start,
    // and only opening that header for writing fails.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("generated/opcfoundation_org_UA_DI_nodeids.h")));
    // This row is about the missing output folder, so the one made above for the others goes
    // again, together with the folder inside it.
    if (project == QLatin1String("sample.vo2pro"))
        QVERIFY(QDir(folder.filePath(QStringLiteral("generated"))).removeRecursively());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.vo2pro")));
    QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo.vo2pro"))).constData(), 0600) == 0);
    // Read only from a regular file. Reading fifo.vo2pro here would block the test itself.
    const QByteArray before = QFileInfo(folder.filePath(project)).isFile() ? fileContents(folder.filePath(project))
                                                                          : QByteArray();

    Run result;
    // The shell gets the program as $0 and turns \377 into the byte 0xFF, which does not occur in
    // UTF-8. exec replaces the shell, so exit code and error text are the program's own.
    if (project.isEmpty()) {
        // A name Qt cannot hand to a process: through the shell's printf.
        result = run({QStringLiteral("-c"),
                      QStringLiteral("exec \"$0\" -g \"$(printf '\\377.vo2pro')\""), QStringLiteral(QUORVELLE_PROGRAM)},
                     folder.path(), QStringLiteral("/bin/sh"));
    } else {
        result = run({QStringLiteral("-g"), project}, folder.path());
    }
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(says), result.err.constData());
    if (!never.isEmpty())
        QVERIFY2(!result.err.contains(never), result.err.constData());
    // No one sits at a batch run, so a failure must not be put down to a user.
    QVERIFY2(!result.err.contains("canceled by user"), result.err.constData());
    // A failed batch load or a run that did not start leaves the project
    // file as it was.
    if (project.endsWith(QLatin1String("model.vo2pro")) || project == QLatin1String("nothingmarked.vo2pro")
        || project == QLatin1String("sample.vo2pro"))
        QCOMPARE(fileContents(folder.filePath(project)), before);
}

void TestCommandLine::fileSizeLimit_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("-g") << "-g" << QByteArray("could not hold its text");
    QTest::newRow("-c") << "-c" << QByteArray("Opc.Ua.NodeSet2.ua could not be written");
}

// A run that meets the limit ends as on a full disk: exit code 2 with the
// reason, every file as it was, no short one left. The same run without a
// limit wrote each file before.
void TestCommandLine::fileSizeLimit()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, reason);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList arguments{mode};
    if (mode == QLatin1String("-g")) {
        const QString sample = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath() + QStringLiteral("/examples/sample/");
        for (const QString& name : {QStringLiteral("sample.vo2pro"), QStringLiteral("SampleModel.ua")})
            QVERIFY(QFile::copy(sample + name, folder.filePath(name)));
        // Generation does not create its output folder, as the row without one in
        // generation_data() shows.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("generated")));
        arguments.append(QStringLiteral("sample.vo2pro"));
    } else {
        QVERIFY(!copyData(kBaseModel, folder.path()).isEmpty());
        arguments.append(QStringLiteral("Opc.Ua.NodeSet2.xml"));
    }
    // This run writes the complete files, whose sizes set the limit and whose bytes the limited
    // run must leave in place.
    const Run unlimited = run(arguments, folder.path());
    QVERIFY2(unlimited.exitCode == 1, unlimited.err.constData());
    QMap<QString, QByteArray> before;
    qint64 largest = 0;
    // For -c there is no generated folder and its list is simply empty. Hidden files are included
    // so that a leftover temporary file would be found.
    for (const QFileInfo& info : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Hidden)
                                     + QDir(folder.filePath(QStringLiteral("generated"))).entryInfoList(QDir::Files | QDir::Hidden)) {
        before.insert(info.absoluteFilePath(), fileContents(info.absoluteFilePath()));
        // The XML file is input and is never written. Counting it could put the limit above the
        // size of the binary file, and the limited run would then succeed.
        if (info.suffix() != QLatin1String("xml"))
            largest = qMax(largest, info.size());
    }
    // Keeps half of the size at 4096 bytes or more, and far from 0, which run() takes as no limit
    // at all.
    QVERIFY(largest > 8192);

    // If the largest file has 100000 bytes, the limit is 50000: that file cannot be completed,
    // while files below the limit still can.
    const Run limited = run(arguments, folder.path(), QStringLiteral(QUORVELLE_PROGRAM), rlim_t(largest / 2));
    // A program ended by SIGXFSZ would give -1, so 2 also shows that it lived on to report the
    // failure.
    QCOMPARE(limited.exitCode, 2);
    QVERIFY2(limited.err.contains(reason), limited.err.constData());
    QMap<QString, QByteArray> after;
    for (const QFileInfo& info : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Hidden)
                                     + QDir(folder.filePath(QStringLiteral("generated"))).entryInfoList(QDir::Files | QDir::Hidden))
        after.insert(info.absoluteFilePath(), fileContents(info.absoluteFilePath()));
    // QMap keeps its keys sorted, so equal lists mean that no file was added and none was lost.
    // The contents follow one by one, naming the file that differs.
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
}

// Has to stay the last slot, since Qt Test runs them in the order of their declaration and the
// first comparison speaks for the runs before it.
void TestCommandLine::recoveryFolderUntouched()
{
    // Every run above had the seeded folder in its cache.
    QCOMPARE(recoveryContent(), m_seeded);
    QTemporaryDir folder;
    QVERIFY(!copyData(kBaseModel, folder.path()).isEmpty());
    // One conversion that succeeds and one generation that fails keep the test meaningful when it
    // is run on its own.
    QCOMPARE(run({QStringLiteral("-c"), QStringLiteral("Opc.Ua.NodeSet2.xml")}, folder.path()).exitCode, 1);
    QCOMPARE(run({QStringLiteral("-g"), QStringLiteral("missing.vo2pro")}, folder.path()).exitCode, 2);
    QCOMPARE(recoveryContent(), m_seeded);
    // Qt reports the rights of the current user beside those of the owner, and here both are the
    // same person, so both sets of flags are expected. Any right for group or others would make
    // the comparison fail.
    QVERIFY(QFileInfo(m_recovery).permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
QUORVELLE_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
