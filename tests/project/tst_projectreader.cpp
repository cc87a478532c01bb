/*
 * Runs ProjectReader on project files written into a temporary folder and compares the resulting
 * model, the questions asked and the traced lines with expected values. initTestCase() makes the
 * binary models once. init() then gives each test and data row its own work folder, program folder
 * and question handler, and cleanup() takes them away again. A row goes from its _data function
 * through writeProject() or a raw write to the reader, and describe() turns one aspect of the
 * result into a string for comparison. Much of what is checked lives in process-wide state
 * (namespaces, users, locks, the modified flag), so ProjectFixture::reset() has to separate one
 * load from the next.
 */
#include "core/model/noderegistry.h"
#include "core/model/usermanagerment.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/importentry.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectreader.h"
#include "project/projectwriter.h"
#include "project/templatesetwizard.h"
#include "projectfixture.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// Reading project files: keyword lines and lists as written by hand, the
// models they name (converted, renamed, missing, unreadable), the namespace
// count, and the check of the project's template set.
class TestProjectReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before all tests and runs none of them if it fails. init() and
    // cleanup() surround each data row, not just each test function.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a test with its table by name: keywordLines_data() fills the rows for
    // keywordLines(). The table is built before init() runs, so a row cannot contain the path of
    // the work folder and uses placeholders or relative paths instead.
    void keywordLines_data();
    void keywordLines();
    void modelEntries_data();
    void modelEntries();
    void reportedLines_data();
    void reportedLines();
    void namespaceCount_data();
    void namespaceCount();
    void templateSetCheck_data();
    void templateSetCheck();
    void declinedVersionIsNotOfferedAgain();
    void goldenProjectsReadBack_data();
    void goldenProjectsReadBack();
    void unreadableProject();
    void fifosAreRefusedAtOnce_data();
    void fifosAreRefusedAtOnce();
    void mutatedProjectsNeverCrash();

private:
    // The project file's folder; fixtures are copied next to it.
    QString folder() const { return m_work->filePath(QStringLiteral("a/b")); }
    // Returns the absolute path of the written file, or an empty string if it could not be opened.
    // The lines are joined with line feeds and the last one gets one too, so tests of unterminated
    // or invalid text write their bytes directly.
    QString writeProject(const QStringList& lines, const QString& name = QStringLiteral("p.vo2pro"));
    // Copies a model or data file into the project folder, under another name if one is given. The
    // target may contain "../", but its folder has to exist already.
    void copyFixture(const QString& name, const QString& as = QString());
    // The path is relative to the work folder, not to the project folder, and missing folders are
    // created.
    void writeTemplateSet(const QString& relative, const QStringList& lines);
    // The caller owns the result, which is null when the reader gives the project up. The master
    // string is passed on to the reader and may be left out.
    std::unique_ptr<ProjectModel> read(const QString& path, QString* master = nullptr);

    // Holds the binary models for the whole run, while m_work is replaced for each row. Tests copy
    // out of it and never write to it after initTestCase().
    QTemporaryDir m_fixtures;
    // Created in init() and destroyed in cleanup(), so it is null while a _data function runs.
    std::unique_ptr<QTemporaryDir> m_work;
    // Scripted answers by question title; asked titles in order.
    QMap<QString, UserAnswer> m_answers;
    // Also holds titles that had no scripted answer, which is why an empty list proves that
    // nothing was asked.
    QStringList m_asked;
};

namespace {

// describe() looks up the plant model's namespace index with this URI, so it has to match the
// namespace of the plant fixture.
const QString kPlantUri = QStringLiteral("urn:quorvelle:test:plant");

QString dataFile(const QString& name)
{
    return QStringLiteral(QUORVELLE_TEST_DATA "/projectreader/") + name;
}

// Turns the aspect named by the probe into one string, so that a single text column can check very
// different properties. Lists are joined in map or list order, which makes the result comparable
// as it stands.
QString describe(const ProjectModel& project, const QString& what)
{
    if (what == QLatin1String("name"))
        return project.projectName();
    if (what == QLatin1String("output"))
        return project.outputPath();
    if (what == QLatin1String("extension"))
        return project.defaultExtensionNamespace();
    if (what == QLatin1String("checked"))
        return QString::number(project.checkedTemplateSetVersion());
    // The keys are numeric node classes and QMap sorts them. "Object:10000" and "DataType : 77"
    // therefore give "1:10000,64:77", whatever the order of the lines.
    if (what == QLatin1String("nodeids")) {
        QStringList parts;
        const QMap<int, int> starts = ProjectModel::defaultNodeIds();
        for (auto it = starts.begin(); it != starts.end(); ++it)
            parts.append(QStringLiteral("%1:%2").arg(it.key()).arg(it.value()));
        return parts.join(QLatin1Char(','));
    }
    if (what == QLatin1String("projectvariables")) {
        QStringList parts;
        const QMap<QString, QString> variables = project.projectVariables();
        for (auto it = variables.begin(); it != variables.end(); ++it)
            parts.append(it.key() + QLatin1Char('=') + it.value());
        return parts.join(QLatin1Char(','));
    }
    if (what == QLatin1String("users"))
        return UserManagerment::users()->names().join(QLatin1Char(','));
    if (what == QLatin1String("roles"))
        return UserManagerment::groups()->names().join(QLatin1Char(','));
    // Gives the bare file name with its mappings in brackets, for example "doc.txt[a:1,b:2]". The
    // folder is left out and so is not checked by this probe.
    if (what == QLatin1String("documentations")) {
        QStringList parts;
        for (const DocumentationFile& file : project.documentations()) {
            QStringList pairs;
            for (auto it = file.mappings.begin(); it != file.mappings.end(); ++it)
                pairs.append(QStringLiteral("%1:%2").arg(it.key()).arg(it.value()));
            parts.append(QFileInfo(file.path).fileName() + QLatin1Char('[') + pairs.join(QLatin1Char(',')) +
                         QLatin1Char(']'));
        }
        return parts.join(QLatin1Char(' '));
    }
    if (what == QLatin1String("models")) {
        QStringList parts;
        for (const ProjectModelNodeModel* entry : project.models())
            parts.append(QFileInfo(entry->fileName()).fileName());
        return parts.join(QLatin1Char(','));
    }
    // The probes below reach the plant model in two ways. Colour and lock go by namespace index,
    // so they also work when the file lies outside the project folder. Variables and the generate
    // flag need the entry for plant.ua beside the project file, and give "" or "no" when there is
    // none.
    const int ns = namespaceIndex(kPlantUri);
    const ProjectModelNodeModel* plant = project.findModel(QFileInfo(project.fileName()).path() + QStringLiteral("/plant.ua"));
    if (what == QLatin1String("plant variables")) {
        QStringList parts;
        const QMap<QString, QString> variables = plant ? plant->modelVariables() : QMap<QString, QString>();
        for (auto it = variables.begin(); it != variables.end(); ++it)
            parts.append(it.key() + QLatin1Char('=') + it.value());
        return parts.join(QLatin1Char(','));
    }
    if (what == QLatin1String("plant colour")) {
        const QColor colour = ProjectModel::modelColor(ns);
        return colour.isValid() ? colour.name() : QStringLiteral("invalid");
    }
    // The sign is tested before the cast, because a negative index turned into quint16 would name
    // some other namespace.
    if (what == QLatin1String("plant locked"))
        return ns >= 0 && ModelLocking::instance()->isLocked(quint16(ns)) ? QStringLiteral("yes")
                                                                          : QStringLiteral("no");
    if (what == QLatin1String("plant generated"))
        return plant && plant->generate() ? QStringLiteral("yes") : QStringLiteral("no");
    // A misspelt probe gives a text that no row expects, so the row fails instead of passing by
    // accident.
    return QStringLiteral("unknown probe ") + what;
}

} // namespace

// Imports each XML model and exports its namespace as a binary file under m_fixtures. The importer
// has to live until the export, as it supplies the namespace URI. The reset at the end drops what
// the imports loaded, so the first test does not begin with these models present.
void TestProjectReader::initTestCase()
{
    QVERIFY(m_fixtures.isValid());
    // Binary forms of the small models, made once.
    for (const QString& name : {QStringLiteral("base"), QStringLiteral("plant"), QStringLiteral("line")}) {
        // createImporter() gets the path to choose an importer for the file. A null result fails
        // the check before import() is called on it.
        std::unique_ptr<AbstractImporter> importer(createImporter(dataFile(name + QStringLiteral(".xml"))));
        QVERIFY(importer && importer->import(dataFile(name + QStringLiteral(".xml"))));
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(m_fixtures.filePath(name + QStringLiteral(".ua")), importer->namespaceUri()));
    }
    ProjectFixture::reset();
}

// Builds the surroundings of one row. The program folder is only named here, so a test that puts
// files in it has to create it.
void TestProjectReader::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(folder()));
    setProgramFolder(m_work->filePath(QStringLiteral("program")));
    m_answers.clear();
    m_asked.clear();
    // The title is recorded before any answer is looked up, so m_asked shows unscripted questions
    // as well. Without a scripted answer the question's own default button is returned, and rows
    // with an empty answers column rely on that.
    setAskHandler([this](const UserQuestion& question) {
        m_asked.append(question.title);
        if (m_answers.contains(question.title))
            return m_answers.value(question.title);
        UserAnswer answer;
        answer.button = defaultAnswer(question);
        return answer;
    });
}

// Undoes the process-wide settings even when a test stopped at a failed check. The question
// handler holds a pointer to this object and the program folder lies in m_work, so both are
// cleared before the folder is deleted.
void TestProjectReader::cleanup()
{
    setAskHandler({});
    setBatchMode(false);
    setTemplateSetWizard({});
    setProgramFolder(QString());
    ProjectFixture::reset();
    m_work.reset();
}

QString TestProjectReader::writeProject(const QStringList& lines, const QString& name)
{
    const QString path = folder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + "\n");
    return path;
}

// Names ending in ".ua" come from the models made in initTestCase(). The exception is broken.ua,
// which is stored with the test data like the XML files. A failed copy marks the test as failed
// but returns only from this helper, so the caller runs on.
void TestProjectReader::copyFixture(const QString& name, const QString& as)
{
    const QString source =
        name.endsWith(QLatin1String(".ua")) && name != QLatin1String("broken.ua") ? m_fixtures.filePath(name)
                                                                                   : dataFile(name);
    const QString target = folder() + QLatin1Char('/') + (as.isEmpty() ? name : as);
    QVERIFY2(QFile::copy(source, target), qPrintable(target));
}

void TestProjectReader::writeTemplateSet(const QString& relative, const QStringList& lines)
{
    const QString path = m_work->filePath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + "\n");
}

// The reader exists only for this call. Tests that need its skipped line count or its loaded flag
// afterwards create a ProjectReader themselves.
std::unique_ptr<ProjectModel> TestProjectReader::read(const QString& path, QString* master)
{
    ProjectReader reader;
    return std::unique_ptr<ProjectModel>(reader.read(path, nullptr, master));
}

// Each row is a project file, the probe to read back and its expected text. An expected "" mostly
// means that the line was not taken as the keyword it resembles.
void TestProjectReader::keywordLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // "PROJECTNAME = " has 14 characters, so with 586 times x the second keyword starts after
    // exactly 600. It has to stay part of the name; a reader that cut the line at 600 would see an
    // OUTPUTPATH line of its own.
    const QString longName = QString(600 - 14, QLatin1Char('x')) + QStringLiteral(" OUTPUTPATH = o");
    QTest::newRow("a line of 600 characters is read whole")
        << QStringList{QStringLiteral("PROJECTNAME = ") + longName} << "name" << longName;
    QTest::newRow("keyword in lower case") << QStringList{"projectname = p"} << "name" << "";
    QTest::newRow("keyword as a prefix is no keyword line") << QStringList{"PROJECTNAMES = p"} << "name" << "";
    QTest::newRow("extension namespace as written")
        << QStringList{"DEFAULTEXTENSIONNAMESPACE = urn:x"} << "extension" << "urn:x";
    QTest::newRow("extension namespace right after =")
        << QStringList{"DEFAULTEXTENSIONNAMESPACE =urn:x"} << "extension" << "urn:x";
    QTest::newRow("a list keyword written with =") << QStringList{"NODEACCESSINFOUSERS = anna"} << "users" << "anna";
    QTest::newRow("checked version") << QStringList{"CHECKEDTEMPLATESETVERSION = 7"} << "checked" << "7";
    QTest::newRow("checked version not a number")
        << QStringList{"CHECKEDTEMPLATESETVERSION = seven"} << "checked" << "0";
    // Only two of the five items are usable. "Bogus" is no node class, "x" is no number and
    // "Method:1:2" has one colon too many. Blanks around the colon are accepted, as in "DataType :
    // 77".
    QTest::newRow("node id starts")
        << QStringList{"DEFAULTNODEIDS = Object:10000\\", "    Bogus:5\\", "    View:x\\", "    Method:1:2\\",
                       "    DataType : 77"}
        << "nodeids" << "1:10000,64:77";
    // Without a template set no variable is declared, so none is kept. templateSetCheck() covers
    // the other case, where a set declares Prefix and its value survives.
    QTest::newRow("project variables without a template set")
        << QStringList{"PROJECTVARIABLES += a = 1 \\", "    b = 2"} << "projectvariables" << "";
    QTest::newRow("relative path with ..") << QStringList{"OUTPUTPATH = ../out"} << "output" << "a/out";
    // The project lies in a/b below the working folder. Two of the three ".." use up b and a, and
    // the third has nothing left to remove and stays in front: "../out".
    QTest::newRow("more .. than the folder has")
        << QStringList{"OUTPUTPATH = ../../../out"} << "output" << "../out";
    QTest::newRow("text from [ on is no path") << QStringList{"OUTPUTPATH = out [1]"} << "output" << "a/b/out";
    // PROGRAM stands for the program folder, which is not known yet when the table is built.
    // keywordLines() puts the real path in.
    QTest::newRow("models folder macro")
        << QStringList{"OUTPUTPATH = ($MODELS)/sub"} << "output" << "PROGRAM/models/sub";
    // Neither the empty line nor the comment closes the list, although they have no backslash.
    // "carl" has none either, but it is an item and so the last one.
    QTest::newRow("empty and comment lines inside a list")
        << QStringList{"NODEACCESSINFOUSERS += anna \\", "", "# a comment", "    bert \\", "    carl",
                       "PROJECTNAME = p"}
        << "users" << "anna,bert,carl";
    QTest::newRow("a list ends at an item without backslash")
        << QStringList{"NODEACCESSINFOROLES += Operator", "PROJECTNAME = p"} << "name" << "p";
    // This row and the next read the same two lines with different probes: the role before the
    // break is kept, and the line that broke the list still counts.
    QTest::newRow("a keyword line inside an open list ends it")
        << QStringList{"NODEACCESSINFOROLES += Operator \\", "PROJECTNAME = p"} << "roles" << "Operator";
    QTest::newRow("and is read as a keyword line")
        << QStringList{"NODEACCESSINFOROLES += Operator \\", "PROJECTNAME = p"} << "name" << "p";
    // doc.txt is there (empty), other.txt is not: only a file that was read
    // stays in the project.
    QTest::newRow("documentation mappings")
        << QStringList{"DOCUMENTATIONS = doc.txt [a:1,b:2,bad,c:x] \\", "    other.txt"} << "documentations"
        << "doc.txt[a:1,b:2]";
}

// Reads the project through a relative path, unlike the other tests, so results such as "a/out"
// stay independent of the temporary folder's name.
void TestProjectReader::keywordLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    // Relative to the working folder, so that ".." meets the folder's end.
    QDir::setCurrent(m_work->path());
    const QString path = QStringLiteral("a/b/p.vo2pro");
    // The returned path is only tested for success. It names the same file as the relative path
    // above, because the working folder is now the work folder.
    QVERIFY(!writeProject(lines).isEmpty());
    // An empty file is enough for the documentation entry to be kept. It is created for this probe
    // only.
    if (probe == QLatin1String("documentations")) {
        QFile documentation(QStringLiteral("a/b/doc.txt"));
        QVERIFY(documentation.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<ProjectModel> project = read(path);
    QVERIFY(project);
    expected.replace(QLatin1String("PROGRAM"), programFolder());
    QCOMPARE(describe(*project, probe), expected);
    QVERIFY(m_asked.isEmpty());
}

// Describes the fixtures to lay out, the lines to read and the state expected afterwards. A
// fixture is a plain name, "source=target" to copy under another name, or "dir:name" for a folder.
// base.ua is copied for each row and so is not listed.
void TestProjectReader::modelEntries_data()
{
    QTest::addColumn<QStringList>("fixtures");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("answers"); // title=button
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("models");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    QTest::newRow("binary model") << QStringList{"plant.ua"} << QStringList{"MODELS += base.ua \\", "    plant.ua"} << false << ""
                                  << true << "base.ua,plant.ua" << false << none << "plant locked" << "no";
    // The default answer to the question converts the model. The entry then names the new binary
    // file, and the project counts as modified because its text no longer matches.
    QTest::newRow("xml model converted")
        << QStringList{"plant.xml"} << QStringList{"MODELS += base.ua \\", "    plant.xml"} << false << "" << true << "base.ua,plant.ua"
        << true << QStringList{"Format conversion"} << "" << "";
    QTest::newRow("xml model in batch mode stays xml")
        << QStringList{"plant.xml"} << QStringList{"MODELS += base.ua \\", "    plant.xml"} << true << "" << true << "base.ua,plant.xml"
        << false << none << "" << "";
    // A folder called plant.ua occupies the place of the file to be written, so the conversion
    // fails. The entry stays with the XML file, yet the project is expected to be modified.
    QTest::newRow("conversion that cannot be written keeps the xml entry")
        << QStringList{"plant.xml", "dir:plant.ua"} << QStringList{"MODELS += base.ua \\", "    plant.xml"} << false << "" << true
        << "base.ua,plant.xml" << true << QStringList{"Format conversion"} << "" << "";
    // The old name is mapped to Opc.Ua.NodeSet2.ua without a question, but the change still marks
    // the project as modified. The file itself is a copy of the plant model; only its name matters
    // here.
    QTest::newRow("old base model name")
        << QStringList{"plant.ua=Opc.Ua.NodeSet2.ua"} << QStringList{"MODELS += base.ua \\", "    Opc.Ua.NodeSet.xml"} << false << ""
        << true << "base.ua,Opc.Ua.NodeSet2.ua" << true << none << "" << "";
    QTest::newRow("shipped xml name uses the binary file")
        << QStringList{"plant.ua=Opc.Ua.Di.NodeSet2.ua"} << QStringList{"MODELS += base.ua \\", "    Opc.Ua.Di.NodeSet2.xml"} << false
        << "" << true << "base.ua,Opc.Ua.Di.NodeSet2.ua" << true << none << "" << "";
    QTest::newRow("missing model") << QStringList{"line.ua"} << QStringList{"MODELS += base.ua \\", "    gone.ua \\", "    line.ua"}
                                   << false << "" << true << "base.ua,line.ua" << true
                                   << QStringList{"Non existing model"} << "" << "";
    // The same unreadable file is answered in two ways. Yes drops the entry and loads the rest,
    // while Cancel gives up the whole project, so that in the next row only the questions are
    // compared.
    QTest::newRow("unreadable model removed")
        << QStringList{"broken.ua", "plant.ua"} << QStringList{"MODELS += base.ua \\", "    broken.ua \\", "    plant.ua"} << false
        << "Invalid File=Yes" << true << "base.ua,plant.ua" << true << QStringList{"Invalid File"} << "" << "";
    QTest::newRow("unreadable model cancelled")
        << QStringList{"broken.ua", "plant.ua"} << QStringList{"MODELS += base.ua \\", "    broken.ua \\", "    plant.ua"} << false
        << "Invalid File=Cancel" << false << "" << false << QStringList{"Invalid File"} << "" << "";
    // notes.txt is not created, and still there is no question about a missing model. The suffix
    // alone decides, and skipping the entry does not modify the project.
    QTest::newRow("other suffix skipped") << QStringList{"plant.ua"} << QStringList{"MODELS += base.ua \\", "    notes.txt \\", "    plant.ua"}
                                          << false << "" << true << "base.ua,plant.ua" << false << none << "" << "";
    // Nothing stands between "+=" and the backslash, which yields an empty item. It resolves to
    // the project folder itself, adds no model and leaves the list open for the next lines.
    QTest::newRow("only a backslash after +=")
        << QStringList{"plant.ua"} << QStringList{"MODELS += \\", "    base.ua \\", "    plant.ua"} << false << "" << true
        << "base.ua,plant.ua" << false << none << "" << "";
    QTest::newRow("two models")
        << QStringList{"plant.ua", "line.ua"} << QStringList{"MODELS += base.ua \\", "    plant.ua \\", "    line.ua"} << false << ""
        << true << "base.ua,plant.ua,line.ua" << false << none << "" << "";
    QTest::newRow("one locked model, then users")
        << QStringList{"plant.ua"}
        << QStringList{"MODELS += base.ua \\", "    plant.ua", "LOCKEDMODELS += plant.ua", "NODEACCESSINFOUSERS += anna"} << false
        << "" << true << "base.ua,plant.ua" << false << none << "users" << "anna";
    QTest::newRow("locked model")
        << QStringList{"plant.ua"} << QStringList{"MODELS += base.ua \\", "    plant.ua", "LOCKEDMODELS += plant.ua"} << false << ""
        << true << "base.ua,plant.ua" << false << none << "plant locked" << "yes";
    // From a/b, "../../program/models" leads to the models folder of the program. No LOCKEDMODELS
    // line is present, so the lock follows from the location alone.
    QTest::newRow("model in the program's models folder is locked")
        << QStringList{"plant.ua=../../program/models/plant.ua"} << QStringList{"MODELS += base.ua \\", "    ($MODELS)/plant.ua"}
        << false << "" << true << "base.ua,plant.ua" << false << none << "plant locked" << "yes";
    // "x=1; y=2; z;" gives two variables, because "z" has no "=". FOLDER is replaced by the
    // project folder in modelEntries().
    QTest::newRow("model variables with an absolute path")
        << QStringList{"plant.ua"} << QStringList{"MODELS += base.ua \\", "    plant.ua", "VARIABLES+= FOLDER/plant.ua: x=1; y=2; z;"}
        << false << "" << true << "base.ua,plant.ua" << false << none << "plant variables" << "x=1,y=2";
    QTest::newRow("model variables with the colon too early")
        << QStringList{"plant.ua"} << QStringList{"MODELS += base.ua \\", "    plant.ua", "VARIABLES+= p:x=1;"} << false << "" << true
        << "base.ua,plant.ua" << false << none << "plant variables" << "";
    // The entry is plant.ua by the time the variables are looked up, while the line still says
    // plant.xml. The variables have to follow the model through the conversion; the GENERATE row
    // at the end checks the same for its flag.
    QTest::newRow("model variables of the xml name")
        << QStringList{"plant.xml"} << QStringList{"MODELS += base.ua \\", "    plant.xml", "VARIABLES+= FOLDER/plant.xml: x=1;"}
        << false << "" << true << "base.ua,plant.ua" << true << QStringList{"Format conversion"} << "plant variables"
        << "x=1";
    QTest::newRow("colour as written")
        << QStringList{"plant.ua"} << QStringList{"MODELS += base.ua \\", "    plant.ua", "COLORS = FOLDER/plant.ua: #ff0000"} << false
        << "" << true << "base.ua,plant.ua" << false << none << "plant colour" << "#ff0000";
    QTest::newRow("colour without its blank")
        << QStringList{"plant.ua"} << QStringList{"MODELS += base.ua \\", "    plant.ua", "COLORS = FOLDER/plant.ua:#ff0000"} << false
        << "" << true << "base.ua,plant.ua" << false << none << "plant colour" << "#ff0000";
    QTest::newRow("generate names the xml file")
        << QStringList{"plant.xml"} << QStringList{"MODELS += base.ua \\", "    plant.xml", "GENERATE += plant.xml"} << false << ""
        << true << "base.ua,plant.ua" << true << QStringList{"Format conversion"} << "plant generated" << "yes";
}

// Lays out the fixtures, scripts at most one answer, reads the project and checks it in stages:
// loaded or not, questions, entries, then the probe.
void TestProjectReader::modelEntries()
{
    QFETCH(QStringList, fixtures);
    QFETCH(QStringList, lines);
    QFETCH(bool, batch);
    QFETCH(QString, answers);
    QFETCH(bool, loaded);
    QFETCH(QString, models);
    QFETCH(bool, modified);
    QFETCH(QStringList, asked);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    // copyFixture() creates no folders, so the target of the "../../program/models" fixture has to
    // exist first.
    QVERIFY(QDir().mkpath(programFolder() + QStringLiteral("/models")));
    copyFixture(QStringLiteral("base.ua"));
    for (const QString& fixture : std::as_const(fixtures)) {
        if (fixture.startsWith(QLatin1String("dir:"))) {
            QVERIFY(QDir(folder()).mkdir(fixture.mid(4)));
            continue;
        }
        // For "plant.ua=Opc.Ua.NodeSet2.ua" the sign is at position 8: the first 8 characters are
        // the source and the text from 9 on is the target. Without a sign the file keeps its name.
        const int as = fixture.indexOf(QLatin1Char('='));
        copyFixture(as < 0 ? fixture : fixture.left(as), as < 0 ? QString() : fixture.mid(as + 1));
    }
    // Takes a single title=button pair. A button other than Yes becomes Cancel, so a row that
    // needs another one has to extend this choice.
    if (!answers.isEmpty()) {
        const QStringList pair = answers.split(QLatin1Char('='));
        UserAnswer answer;
        answer.button = pair.at(1) == QLatin1String("Yes") ? int(AskButton::Yes) : int(AskButton::Cancel);
        m_answers.insert(pair.at(0), answer);
    }
    for (QString& line : lines)
        line.replace(QLatin1String("FOLDER"), folder());
    const QString path = writeProject(lines);
    // Batch mode is on only for the read itself, so that nothing later in the test runs under it.
    setBatchMode(batch);
    // In batch mode no handler is asked; the questions would be traced.
    TraceCapture trace;
    std::unique_ptr<ProjectModel> project = read(path);
    setBatchMode(false);

    QCOMPARE(bool(project), loaded);
    QCOMPARE(m_asked, asked);
    // Rows that expect no project end here. Their columns for models, modified, probe and expected
    // are not looked at.
    if (!project)
        return;
    QCOMPARE(describe(*project, QStringLiteral("models")), models);
    QCOMPARE(ProjectModel::isModified(), modified);
    // Holds for each row: an entry that stays in the project names an existing path and knows its
    // namespace, whatever was renamed, converted or dropped before.
    for (const ProjectModelNodeModel* entry : project->models()) {
        QVERIFY2(QFileInfo::exists(entry->fileName()), qPrintable(entry->fileName()));
        QVERIFY(!entry->namespaceUri().isEmpty());
    }
    // This check and the three after it are bound to a row by its title. Renaming a row in
    // modelEntries_data() without changing the text here would silently turn its check off.
    if (QTest::currentDataTag() == QLatin1String("conversion that cannot be written keeps the xml entry")) {
        QVERIFY(trace.lines(0).contains(QStringLiteral("The model %1/plant.xml could not be converted to %1/plant.ua; "
                                                       "the project keeps its XML file.")
                                            .arg(folder())));
    }
    if (QTest::currentDataTag() == QLatin1String("xml model converted"))
        QVERIFY(QFileInfo(folder() + QStringLiteral("/plant.ua")).isFile());
    if (QTest::currentDataTag() == QLatin1String("other suffix skipped"))
        QVERIFY(trace.lines(1).contains(QStringLiteral("Loading model %1/notes.txt ...").arg(folder())));
    if (QTest::currentDataTag() == QLatin1String("only a backslash after +="))
        QVERIFY(trace.lines(1).contains(QStringLiteral("Loading model %1/ ...").arg(folder())));
    if (!probe.isEmpty())
        QCOMPARE(describe(*project, probe), expected);
}

// The text is raw bytes, so rows can hold invalid UTF-8, an unfinished last line or exact line
// breaks. Line numbers count from 1. In these rows a report of level 0 comes with allLoaded false,
// but a missing model also makes it false with only a level 1 report.
void TestProjectReader::reportedLines_data()
{
    QTest::addColumn<QByteArray>("text");
    // "<level>:<line number>" of each line reported as skipped, in order.
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<bool>("allLoaded");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a clean file")
        << QByteArray("PROJECTNAME = p\n\nMODELS += base.ua \\\n    plant.ua\n\nCOLORS = base.ua: #0000ff\\\n"
                      "    plant.ua: #ff0000\n\nGENERATE += plant.ua\n\nNODEACCESSINFOROLES += Operator\n")
        << QStringList() << true << "plant colour" << "#ff0000";
    QTest::newRow("a list line that lost its backslash")
        << QByteArray("MODELS += base.ua \\\n    plant.ua\n    line.ua\nGENERATE += line.ua\n")
        << QStringList{"1:3", "0:4"} << false << "models" << "base.ua,plant.ua";
    QTest::newRow("a keyword line inside a list")
        << QByteArray("MODELS += base.ua \\\nPROJECTNAME = p\n    plant.ua\n") << QStringList{"1:2", "1:3"} << true
        << "name" << "p";
    // The continuation of an unknown keyword is reported as well, so one misspelling costs two
    // reports. The generate flag stays off.
    QTest::newRow("a misspelled list")
        << QByteArray("MODELS += base.ua \\\n    plant.ua\nGENERTE += plant.ua \\\n    base.ua\n")
        << QStringList{"1:3", "1:4"} << true << "plant generated" << "no";
    QTest::newRow("a keyword without =") << QByteArray("OUTPUTPATH generated\n") << QStringList{"1:1"} << true
                                         << "output" << "";
    QTest::newRow("a model file of another suffix")
        << QByteArray("MODELS += base.ua \\\n    plant.UA\nCOLORS = FOLDER/plant.UA: #ff0000\n")
        << QStringList{"0:2", "0:3"} << false << "models" << "base.ua";
    // "./plant.ua" and "plant.ua" lead to the same file, so the second entry is dropped. Comparing
    // the entries as written would miss this.
    QTest::newRow("a model listed twice, spelt otherwise")
        << QByteArray("MODELS += base.ua \\\n    plant.ua \\\n    ./plant.ua\n") << QStringList{"1:3"} << true
        << "models" << "base.ua,plant.ua";
    QTest::newRow("a missing model: its other entries are not reported again")
        << QByteArray("MODELS += base.ua \\\n    gone.ua \\\n    plant.ua\nGENERATE += gone.ua\n")
        << QStringList{"1:2"} << false << "models" << "base.ua,plant.ua";
    QTest::newRow("an old standard model name in every list")
        << QByteArray("MODELS += base.ua \\\n    Opc.Ua.NodeSet.xml\nGENERATE += Opc.Ua.NodeSet.xml\n"
                      "LOCKEDMODELS += Opc.Ua.NodeSet.xml\n")
        << QStringList() << true << "models" << "base.ua,Opc.Ua.NodeSet2.ua";
    // The last line ends with a backslash and nothing follows. The report goes to that line, and
    // both models before it are kept.
    QTest::newRow("a list open at the end of the file")
        << QByteArray("MODELS += base.ua \\\n    plant.ua \\\n") << QStringList{"1:2"} << true << "models"
        << "base.ua,plant.ua";
    // The last line has no line feed and is still read. "pla" matches no model, so it is reported
    // rather than guessed at.
    QTest::newRow("a truncated file") << QByteArray("MODELS += base.ua \\\n    plant.ua\nGENERATE += pla")
                                      << QStringList{"0:3"} << false << "plant generated" << "no";
    QTest::newRow("a line of 1 MB") << QByteArray("PROJECTNAME = ") + QByteArray(1 << 20, 'x') + "\nOUTPUTPATH = out\n"
                                    << QStringList{"1:1"} << true << "output" << "a/b/out";
    QTest::newRow("an overlong item keeps its list going")
        << QByteArray("NODEACCESSINFOUSERS += anna \\\n    ") + QByteArray(70000, 'x') + " \\\n    bert\n"
        << QStringList{"1:2"} << true << "users" << "anna,bert";
    // The literal is split after \xfe because a hex escape takes in as many hex digits as follow,
    // and the "a" of "ant.ua" is one.
    QTest::newRow("invalid UTF-8 in a list of models")
        << QByteArray("MODELS += base.ua \\\n    pl\xff\xfe" "ant.ua \\\n    plant.ua\n") << QStringList{"0:2"} << false
        << "models" << "base.ua,plant.ua";
    // The byte c3 announces a two-byte character, but 28 is a plain "(" and cannot complete it.
    // Outside a list of models this costs only the one line, at level 1.
    QTest::newRow("invalid UTF-8 elsewhere") << QByteArray("PROJECTNAME = \xc3\x28\nNODEACCESSINFOUSERS += anna\n")
                                             << QStringList{"1:1"} << true << "users" << "anna";
    QTest::newRow("items that do not parse")
        << QByteArray("MODELS += base.ua \\\n    plant.ua\nVARIABLES+= FOLDER/plant.ua: x=1; z; \\\n    p:x=1;\n"
                      "PROJECTVARIABLES += a \\\n    b = 2\nDEFAULTNODEIDS = Bogus:5\nCOLORS = FOLDER/plant.ua: nocolour\n"
                      "DOCUMENTATIONS = missing.txt [a:1,bad]\nCHECKEDTEMPLATESETVERSION = seven\n")
        << QStringList{"1:3", "0:4", "1:5", "1:7", "1:8", "1:9", "1:9", "1:10"} << false << "plant variables"
        << "x=1";
}

// Creates the reader here instead of calling read(), because the skipped line count and the loaded
// flag are asked from the reader after the load.
void TestProjectReader::reportedLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, reported);
    QFETCH(bool, allLoaded);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    // All three models lie in the folder for each row, so a report about line.ua or plant.ua comes
    // from the project text and not from a missing file.
    for (const QString& name : {QStringLiteral("base.ua"), QStringLiteral("plant.ua"), QStringLiteral("line.ua")})
        copyFixture(name);
    copyFixture(QStringLiteral("plant.ua"), QStringLiteral("Opc.Ua.NodeSet2.ua"));
    QDir::setCurrent(m_work->path());
    const QString path = folder() + QStringLiteral("/p.vo2pro");
    QVERIFY(ProjectFixture::writeFile(path, text.replace("FOLDER", folder().toUtf8())));

    TraceCapture trace;
    ProjectReader reader;
    std::unique_ptr<ProjectModel> project(reader.read(path, nullptr, nullptr));
    QVERIFY(project);
    QCOMPARE(ProjectFixture::skippedLineReports(trace, path), reported);
    // Counts reports rather than distinct lines: a line reported twice adds two.
    QCOMPARE(reader.skippedLines(), int(reported.size()));
    QCOMPARE(reader.allModelsLoaded(), allLoaded);
    // The project path is absolute here, so the output path is too, while the table holds only its
    // relative end. An expected empty path has to stay empty.
    if (probe == QLatin1String("output") && !expected.isEmpty())
        expected = QDir::cleanPath(m_work->filePath(QStringLiteral("a/b/out")));
    QCOMPARE(describe(*project, probe), expected);
}

// Separates a surplus namespace that is merely declared, which only gives a message, from one that
// holds nodes, which ends the load without a project.
void TestProjectReader::namespaceCount_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("leftover");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("as many namespaces as models") << "plant.ua" << false << true << QStringList{};
    QTest::newRow("a namespace without nodes")
        << "extra.xml" << false << true
        << QStringList{"More namespaces than models are defined. Check for manual resolving."};
    QTest::newRow("a namespace holding nodes that no model lists")
        << "plant.ua" << true << false << QStringList{"More namespaces than models are defined. Aborted."};
}

// The level 0 trace is compared as a whole, so an additional error would fail the row too.
void TestProjectReader::namespaceCount()
{
    QFETCH(QString, model);
    QFETCH(bool, leftover);
    QFETCH(bool, loaded);
    QFETCH(QStringList, errors);

    copyFixture(QStringLiteral("base.ua"));
    copyFixture(model);
    // Loads base and line directly, without a project. The project then lists base and plant,
    // which leaves the nodes of line in a namespace that no entry accounts for.
    if (leftover) {
        // A model still in the address space from before.
        for (const QString& name : {QStringLiteral("base.ua"), QStringLiteral("line.ua")}) {
            std::unique_ptr<AbstractImporter> importer(createImporter(m_fixtures.filePath(name)));
            QVERIFY(importer && importer->import(m_fixtures.filePath(name)));
        }
    }
    const QString path = writeProject({QStringLiteral("MODELS += base.ua \\"), QStringLiteral("    ") + model});
    // The XML model stays as it is.
    setBatchMode(true);
    TraceCapture trace;
    std::unique_ptr<ProjectModel> project = read(path);
    setBatchMode(false);
    QCOMPARE(bool(project), loaded);
    QCOMPARE(trace.lines(0), errors);
    if (model == QLatin1String("extra.xml")) {
        QVERIFY(trace.lines(1).contains(QStringLiteral("Namespace urn:quorvelle:test:unused is defined but not used.")));
        QCOMPARE(project->models().size(), 2);
    }
}

// A set is given as "path|version|SDK version|template version" below the work folder. setPath is
// what the project names and may point to a file that is not created.
void TestProjectReader::templateSetCheck_data()
{
    QTest::addColumn<QString>("setPath");
    QTest::addColumn<QStringList>("sets"); // relative path|VERSIONNUMBER|SDK|TEMPLATEVERSION
    QTest::addColumn<QString>("answers");  // title=button[+again]
    QTest::addColumn<bool>("wizardAccepts");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("templateSet");
    QTest::addColumn<int>("checked");
    QTest::addColumn<bool>("modified");

    const QString newer = QStringLiteral("Newer template set version available");
    QTest::newRow("readable set") << "sets/cpp/t03/set.vo2set" << QStringList{"sets/cpp/t03/set.vo2set|1.0.0|2.0.0|3"}
                                  << "" << false << true << QStringList{} << "sets/cpp/t03/set.vo2set" << 0 << false;
    QTest::newRow("newer version accepted")
        << "sets/cpp/t03/set.vo2set"
        << QStringList{"sets/cpp/t03/set.vo2set|1.0.0|2.0.0|3", "sets/cpp/t04/set.vo2set|1.0.0|2.0.0|4"}
        << newer + "=Yes" << false << true << QStringList{newer} << "sets/cpp/t04/set.vo2set" << 0 << true;
    QTest::newRow("newer version declined")
        << "sets/cpp/t03/set.vo2set"
        << QStringList{"sets/cpp/t03/set.vo2set|1.0.0|2.0.0|3", "sets/cpp/t04/set.vo2set|1.0.0|2.0.0|4"}
        << newer + "=No" << false << true << QStringList{newer} << "sets/cpp/t03/set.vo2set" << 0 << false;
    // Declining for good stores the refused version 4 as checked and keeps the set of version 3.
    // The modified flag stays off even so.
    QTest::newRow("newer version declined for good")
        << "sets/cpp/t03/set.vo2set"
        << QStringList{"sets/cpp/t03/set.vo2set|1.0.0|2.0.0|3", "sets/cpp/t04/set.vo2set|1.0.0|2.0.0|4"}
        << newer + "=No+again" << false << true << QStringList{newer} << "sets/cpp/t03/set.vo2set" << 4 << false;
    // The folder names do not decide. t10 holds template version 5 and t09 holds 9, so t09 is
    // offered.
    QTest::newRow("newest of several versions")
        << "sets/cpp/t03/set.vo2set"
        << QStringList{"sets/cpp/t03/set.vo2set|1.0.0|2.0.0|3", "sets/cpp/t09/set.vo2set|1.0.0|2.0.0|9",
                       "sets/cpp/t10/set.vo2set|1.0.0|2.0.0|5"}
        << newer + "=Yes" << false << true << QStringList{newer} << "sets/cpp/t09/set.vo2set" << 0 << true;
    // Version 4 would be newer, but it is for SDK 3.0.0 while the current set is for 2.0.0, so
    // nothing is asked.
    QTest::newRow("newer version for another sdk")
        << "sets/cpp/t03/set.vo2set"
        << QStringList{"sets/cpp/t03/set.vo2set|1.0.0|2.0.0|3", "sets/cpp/t04/set.vo2set|1.0.0|3.0.0|4"} << ""
        << false << true << QStringList{} << "sets/cpp/t03/set.vo2set" << 0 << false;
    // Version 0.9.0 here and 9.0.0 in the next row lie on either side of the accepted range. Both
    // end in a message and no project, with different titles.
    QTest::newRow("invalid version") << "sets/cpp/t03/set.vo2set" << QStringList{"sets/cpp/t03/set.vo2set|0.9.0|2.0.0|3"}
                                     << "" << false << false << QStringList{"TemplateSet is out of Date"} << "" << 0
                                     << false;
    QTest::newRow("version too new") << "sets/cpp/t03/set.vo2set" << QStringList{"sets/cpp/t03/set.vo2set|9.0.0|2.0.0|3"}
                                     << "" << false << false << QStringList{"Quorvelle is out of Date"} << "" << 0
                                     << false;
    // t03 does not exist, but its neighbour t05 does and takes its place. The default answer is
    // enough, and the project is modified because it now names another set.
    QTest::newRow("unreadable set replaced by a sibling version")
        << "sets/cpp/t03/set.vo2set" << QStringList{"sets/cpp/t05/set.vo2set|1.0.0|2.0.0|5"} << "" << false << true
        << QStringList{"TemplateSet for code generation updated"} << "sets/cpp/t05/set.vo2set" << 0 << true;
    // This path has no version folder and no set exists at all, so no replacement is found and the
    // user is asked. Abort ends the load; Yes in the next two rows goes on to the wizard, whose
    // result decides.
    QTest::newRow("unreadable set, update aborted")
        << "sets/cpp/set.vo2set" << QStringList{} << "TemplateSet for code generation not found=Abort" << false
        << false << QStringList{"TemplateSet for code generation not found"} << "" << 0 << false;
    QTest::newRow("unreadable set, wizard cancelled")
        << "sets/cpp/set.vo2set" << QStringList{} << "TemplateSet for code generation not found=Yes" << false
        << false << QStringList{"TemplateSet for code generation not found"} << "" << 0 << false;
    QTest::newRow("unreadable set, wizard chose a readable one")
        << "sets/cpp/set.vo2set" << QStringList{"sets/other/set.vo2set|1.0.0|2.0.0|1"}
        << "TemplateSet for code generation not found=Yes" << true << true
        << QStringList{"TemplateSet for code generation not found"} << "sets/other/set.vo2set" << 0 << true;
}

// Writes the sets, scripts the answer and the wizard, and reads a project that names setPath.
void TestProjectReader::templateSetCheck()
{
    QFETCH(QString, setPath);
    QFETCH(QStringList, sets);
    QFETCH(QString, answers);
    QFETCH(bool, wizardAccepts);
    QFETCH(bool, loaded);
    QFETCH(QStringList, asked);
    QFETCH(QString, templateSet);
    QFETCH(int, checked);
    QFETCH(bool, modified);

    for (const QString& set : std::as_const(sets)) {
        const QStringList fields = set.split(QLatin1Char('|'));
        writeTemplateSet(fields.at(0),
                         {QStringLiteral("NAME = Test set"), QStringLiteral("VERSIONNUMBER = ") + fields.at(1),
                          QStringLiteral("SDKVERSIONNUMBER = ") + fields.at(2),
                          QStringLiteral("TEMPLATEVERSIONNUMBER = ") + fields.at(3),
                          QStringLiteral("MASTERTEMPLATE = master.vo2"),
                          QStringLiteral("PROJECTVARIABLES = [Prefix | the prefix | Pre | String | Prefix]")});
    }
    if (!answers.isEmpty()) {
        const QStringList pair = answers.split(QLatin1Char('='));
        UserAnswer answer;
        // "No+again" is split at the plus sign: the first part is the button and the ending sets
        // dontAskAgain. Text other than Yes or No counts as Abort.
        const QString button = pair.at(1).section(QLatin1Char('+'), 0, 0);
        answer.button = button == QLatin1String("Yes") ? int(AskButton::Yes)
            : button == QLatin1String("No")            ? int(AskButton::No)
                                                       : int(AskButton::Abort);
        answer.dontAskAgain = pair.at(1).endsWith(QLatin1String("+again"));
        m_answers.insert(pair.at(0), answer);
    }
    const QString chosen = m_work->filePath(QStringLiteral("sets/other/set.vo2set"));
    // Stands in for the wizard dialog. The path and the flag are captured by value, so the
    // function does not depend on this test's local variables. Returning false means that the user
    // cancelled.
    setTemplateSetWizard([wizardAccepts, chosen](ProjectModel* project, const QMap<QString, QString>& variables) {
        if (!wizardAccepts)
            return false;
        // The project variables read from the file reach the wizard.
        if (variables.value(QStringLiteral("Prefix")) != QLatin1String("Q"))
            return false;
        project->setTemplateSet(chosen);
        return true;
    });

    const QString path = writeProject({QStringLiteral("PROJECTNAME = p"),
                                       QStringLiteral("TEMPLATESET = ") + m_work->filePath(setPath),
                                       QStringLiteral("PROJECTVARIABLES += Prefix = Q \\"), QStringLiteral("    Unknown = 1")});
    // The marker shows whether the reader wrote to the string. A load without a result has to
    // leave it alone; a successful one stores the path of master.vo2 beside the set finally
    // chosen.
    QString master = QStringLiteral("untouched");
    std::unique_ptr<ProjectModel> project = read(path, &master);
    QCOMPARE(m_asked, asked);
    QCOMPARE(bool(project), loaded);
    if (!project) {
        QCOMPARE(master, QStringLiteral("untouched"));
        return;
    }
    QCOMPARE(project->templateSet(), m_work->filePath(templateSet));
    QCOMPARE(project->checkedTemplateSetVersion(), checked);
    QCOMPARE(ProjectModel::isModified(), modified);
    QCOMPARE(master, QFileInfo(project->templateSet()).path() + QStringLiteral("/master.vo2"));
    QCOMPARE(project->masterTemplate(), master);
    // Declared project variables keep the file's values; others are dropped.
    QCOMPARE(describe(*project, QStringLiteral("projectvariables")), QStringLiteral("Prefix=Q"));
}

// Follows a refusal through a save and a second load, which the single loads of templateSetCheck()
// cannot show.
void TestProjectReader::declinedVersionIsNotOfferedAgain()
{
    for (int version : {3, 4}) {
        writeTemplateSet(QStringLiteral("sets/cpp/t0%1/set.vo2set").arg(version),
                         {QStringLiteral("NAME = Test set"), QStringLiteral("VERSIONNUMBER = 1.0.0"),
                          QStringLiteral("SDKVERSIONNUMBER = 2.0.0"),
                          QStringLiteral("TEMPLATEVERSIONNUMBER = %1").arg(version)});
    }
    const QString set = m_work->filePath(QStringLiteral("sets/cpp/t03/set.vo2set"));
    UserAnswer declined;
    declined.button = AskButton::No;
    declined.dontAskAgain = true;
    m_answers.insert(QStringLiteral("Newer template set version available"), declined);
    std::unique_ptr<ProjectModel> project =
        read(writeProject({QStringLiteral("PROJECTNAME = p"), QStringLiteral("TEMPLATESET = ") + set}));
    QVERIFY(project);
    QCOMPARE(m_asked.size(), 1);
    // What the window writes back after a load, read once more.
    ProjectModel::setModified(true);
    QVERIFY(project->saveIfModified());
    // The path is copied first because the project is destroyed before the second load. The shared
    // state is reset too, so that version 4 can only come from the file.
    const QString path = project->fileName();
    project.reset();
    ProjectFixture::reset();
    // The scripted answer stays in place, but a repeated offer would put its title in this list
    // again and fail the last check.
    m_asked.clear();
    project = read(path);
    QVERIFY(project);
    QCOMPARE(project->checkedTemplateSetVersion(), 4);
    QVERIFY(m_asked.isEmpty());
}

// Each model is "fixture=target", with the target below the work folder. Models and Valves.ua lie
// in a folder spelt with a capital M, which is not the program's models folder, and the expected
// text does not list that model as locked.
void TestProjectReader::goldenProjectsReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("models"); // fixture=path below the temporary root

    QTest::newRow("no model") << "empty" << QStringList{};
    QTest::newRow("one model") << "onemodel" << QStringList{"plant.ua=work/pumps/model/Pumps.ua"};
    QTest::newRow("three models")
        << "threemodels"
        << QStringList{"base.ua=program/models/Opc.Ua.NodeSet2.ua", "plant.ua=program/models/sub/Opc.Ua.Di.NodeSet2.ua",
                       "line.ua=program/Models/Valves.ua"};
}

// Loads a stored project file and saves it again, expecting the same bytes apart from the changes
// that loading itself makes.
void TestProjectReader::goldenProjectsReadBack()
{
    QFETCH(QString, name);
    QFETCH(QStringList, models);

    // Laid out as the files were written: the program and the project
    // folder below one root.
    const QString root = m_work->path();
    setProgramFolder(root + QStringLiteral("/program"));
    for (const QString& model : std::as_const(models)) {
        const QString target = root + QLatin1Char('/') + model.section(QLatin1Char('='), 1);
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(QFile::copy(m_fixtures.filePath(model.section(QLatin1Char('='), 0, 0)), target));
    }
    const QString golden = QStringLiteral(QUORVELLE_TEST_DATA "/project/") + name + QStringLiteral(".vo2pro");
    const QString path = root + QStringLiteral("/work/pumps/") + name + QStringLiteral(".vo2pro");
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::copy(golden, path));
    // A copy takes over the permissions of its source, which may be read-only, and the project is
    // written back to this file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(golden);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray expected = file.readAll();
    // Two replacements are needed because "Opc.Ua.NodeSet2.xml" is not contained in
    // "Opc.Ua.Di.NodeSet2.xml". The appended list has to match the writer's layout exactly, down
    // to the empty line at its end.
    if (name == QLatin1String("threemodels")) {
        // Loading names the shipped binary files instead of their XML forms,
        // and locks the models of the program's models folder.
        expected.replace("Opc.Ua.NodeSet2.xml", "Opc.Ua.NodeSet2.ua");
        expected.replace("Opc.Ua.Di.NodeSet2.xml", "Opc.Ua.Di.NodeSet2.ua");
        expected.append("LOCKEDMODELS += ($MODELS)/Opc.Ua.NodeSet2.ua \\\n    ($MODELS)/sub/Opc.Ua.Di.NodeSet2.ua\n\n");
    }

    // Fixes the day the writer sees, so that the comparison byte by byte does not depend on when
    // the test runs.
    setProjectFileClock([]() { return QDate(2024, 3, 5); });
    TraceCapture quiet;
    std::unique_ptr<ProjectModel> project = read(path);
    QVERIFY(project);
    QCOMPARE(project->models().size(), models.size());
    // A load without changes may leave the flag off, and then nothing would be written to compare.
    ProjectModel::setModified(true);
    QVERIFY(project->saveIfModified());
    setProjectFileClock(nullptr);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected);
    QVERIFY(m_asked.isEmpty());
}

// A missing file and a folder in place of a file both give an empty project, not null. Its file
// name stays empty as well, so it is not tied to the path that failed.
void TestProjectReader::unreadableProject()
{
    for (const QString& path : {m_work->filePath(QStringLiteral("missing.vo2pro")), folder()}) {
        std::unique_ptr<ProjectModel> project = read(path);
        QVERIFY(project);
        QVERIFY(project->models().isEmpty());
        QVERIFY(project->projectName().isEmpty());
        QVERIFY(project->fileName().isEmpty());
    }
    QVERIFY(m_asked.isEmpty());
}

// Puts a fifo in each place where the reader opens a file. Only the template set ends the load; an
// unreadable project file gives an empty project, and a model or documentation file is left out.
void TestProjectReader::fifosAreRefusedAtOnce_data()
{
    // A fifo read as a file waits for a writer that never comes.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("models");
    QTest::newRow("the project file") << QStringList() << true << "";
    QTest::newRow("a model") << QStringList{"MODELS += base.ua \\", "    fifo.ua"} << true << "base.ua";
    QTest::newRow("the template set") << QStringList{"TEMPLATESET = fifo.vo2set", "MODELS += base.ua"} << false << "";
    QTest::newRow("a documentation file") << QStringList{"MODELS += base.ua", "DOCUMENTATIONS = fifo.txt"} << true
                                          << "base.ua";
}

void TestProjectReader::fifosAreRefusedAtOnce()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, loaded);
    QFETCH(QString, models);
    copyFixture(QStringLiteral("base.ua"));
    // All four fifos are created for each row, and the lines decide which one is reached.
    // encodeName() turns the path into the bytes the system call expects.
    for (const char* name : {"fifo.ua", "fifo.vo2set", "fifo.txt", "fifo.vo2pro"})
        QVERIFY(::mkfifo(QFile::encodeName(folder() + QLatin1Char('/') + QLatin1String(name)).constData(), 0600) == 0);
    // A row without lines reads the fifo itself as the project file. If it were opened for
    // reading, the test would hang here rather than fail a comparison.
    const QString path = lines.isEmpty() ? folder() + QStringLiteral("/fifo.vo2pro") : writeProject(lines);
    TraceCapture quiet(0);
    std::unique_ptr<ProjectModel> project = read(path);
    QCOMPARE(bool(project), loaded);
    if (project)
        QCOMPARE(describe(*project, QStringLiteral("models")), models);
}

// Reads 150 damaged versions of a project that uses most keywords. Neither the project nor the
// traces are checked: getting through all rounds is the whole test.
void TestProjectReader::mutatedProjectsNeverCrash()
{
    for (const QString& name : {QStringLiteral("base.ua"), QStringLiteral("plant.ua"), QStringLiteral("line.ua")})
        copyFixture(name);
    writeTemplateSet(QStringLiteral("sets/cpp/t03/set.vo2set"),
                     {QStringLiteral("NAME = Test set"), QStringLiteral("VERSIONNUMBER = 1.0.0"),
                      QStringLiteral("TEMPLATEVERSIONNUMBER = 3")});
    const QByteArray original = QStringList{
        QStringLiteral("PROJECTNAME = p"),
        QStringLiteral("TEMPLATESET = ") + m_work->filePath(QStringLiteral("sets/cpp/t03/set.vo2set")),
        QStringLiteral("MODELS += base.ua \\"),
        QStringLiteral("    plant.ua \\"),
        QStringLiteral("    line.ua"),
        QStringLiteral("VARIABLES+= plant.ua: a=1; \\"),
        QStringLiteral("    line.ua: b=2;"),
        QStringLiteral("COLORS = plant.ua: #ff0000\\"),
        QStringLiteral("    line.ua: #00ff00"),
        QStringLiteral("PROJECTVARIABLES += x = 1"),
        QStringLiteral("OUTPUTPATH = ../out"),
        QStringLiteral("GENERATE += line.ua"),
        QStringLiteral("DOCUMENTATIONS = doc.txt [a:1]"),
        QStringLiteral("LOCKEDMODELS += plant.ua"),
        QStringLiteral("NODEACCESSINFOUSERS += anna"),
        QStringLiteral("NODEACCESSINFOROLES += Operator"),
        QStringLiteral("DEFAULTEXTENSIONNAMESPACE = urn:x"),
        QStringLiteral("DEFAULTNODEIDS = DataType:3001\\"),
        QStringLiteral("    View:8001"),
    }.join(QLatin1Char('\n')).toUtf8();

    // The fixed seed gives the same sequence of numbers on each run of a build, so a round that
    // crashes can be repeated.
    QRandomGenerator random(20);
    // Characters with a meaning in the project format, plus a null byte. Because of the null byte
    // this is an array with its size taken by sizeof, not a string.
    const char inserts[] = {'\\', ':', '=', '[', ']', ';', '\n', ',', '\0', '#'};
    for (int round = 0; round < 150; ++round) {
        QByteArray bytes = original;
        // The four kinds of damage take turns: cutting off the end, overwriting 4 bytes, inserting
        // 6 separators and removing a stretch of up to 39 bytes.
        switch (round % 4) {
        case 0:
            // The bound is exclusive, so at least the last byte goes, and a draw of 0 leaves an
            // empty file.
            bytes.truncate(random.bounded(bytes.size()));
            break;
        case 1:
            for (int i = 0; i < 4; ++i)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            break;
        case 2:
            for (int i = 0; i < 6; ++i)
                bytes.insert(random.bounded(bytes.size()), inserts[random.bounded(int(sizeof(inserts)))]);
            break;
        default:
            // The stretch may reach past the end; QByteArray then removes only what is there.
            bytes.remove(random.bounded(bytes.size()), random.bounded(40));
            break;
        }
        // Written as raw bytes instead of through writeProject(), whose conversion from text could
        // not produce invalid UTF-8. The file is closed before the read so that all bytes have
        // arrived.
        QFile file(folder() + QStringLiteral("/p.vo2pro"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TraceCapture quiet(0);
        // The result is dropped at once, so destroying a half-filled project is tested too, before
        // the shared state is reset. Without that reset, models left from one round could make the
        // next load stop early at the namespace count.
        read(file.fileName());
        ProjectFixture::reset();
    }
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc file has to be included after it.
QUORVELLE_TEST_MAIN(TestProjectReader)
#include "tst_projectreader.moc"
