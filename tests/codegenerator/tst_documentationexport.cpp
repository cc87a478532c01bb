// "Export HTML..." over the sample project: DI and Machinery exported into
// one folder give the pages of the golden files and a root page over both;
// Doxygen, started as the command starts it, builds them without an
// unresolved reference; names that try to leave the folder stay inside it.

#include "codegenerator/mainwindow.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeviewproject.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "documentation/io/documentationexporter.h"
#include "documentation/io/documentationimporter.h"
#include "hierarchyfixture.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// QUORVELLE_PROGRAM is the path of the built program as a string literal. absolutePath() drops the
// file name, so "/b/bin/tool" gives "/b/bin". That folder serves both as the program folder and as
// the source of the sample copies.
QString programFolderOfBuild()
{
    return QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
}

// Gives an empty array for a file that cannot be opened as well as for an empty one. Callers that
// need the file to exist must check for that before they compare.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString Goldens = QStringLiteral(QUORVELLE_TEST_DATA "/documentation/export");

} // namespace

// init() gives each test its own scripted dialogs, window and sample copy, and cleanup() takes
// them down again. The test bodies go through exportModel(), which fills in the dialog's answers
// and then runs the command itself, so the checks read what the command left on disk. Only the
// temporary folder lives across tests, hence the separate output names "html-export" and "inside".
class TestDocumentationExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the window must not outlive the dialogs it asks.
    std::unique_ptr<ScriptedDialogsScope> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    // Built anew on each call because init() replaces the window for every test; a stored probe
    // would point at the old one.
    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    std::unique_ptr<AskRecorder> m_ask;

    ProjectModel* project() const { return MainWindow::currentProject(); }

    // Selects the model in the project tree, scripts the answers of the export dialog and runs the
    // command. The namespace index doubles as the row under the models item, so 1 selects the
    // second row. All five values are set on every call, so a second export inherits nothing from
    // the first; an empty doxyfile clears an earlier one.
    void exportModel(int ns, const QString& location, const QString& prefix, const QMap<QString, QString>& prefixes,
                     const QString& doxyfile = QString())
    {
        const QModelIndex models = project()->modelsIndex();
        m_window->form()->tvProject->setCurrentIndex(project()->index(ns, 0, models));
        ScriptedDialogs& dialogs = **m_dialogs;
        dialogs.answers.insert(QStringLiteral("exportHtml"), true);
        dialogs.htmlChoice.settings.location = location;
        // The same root name for every export makes later exports into one folder extend the same
        // root page. The names of the Doxyfile and the warnings log expected below follow from it.
        dialogs.htmlChoice.settings.rootFileName = QStringLiteral("doc4_uainformationmodels");
        dialogs.htmlChoice.settings.subpagePrefix = prefix;
        dialogs.htmlChoice.settings.namespacePrefixes = prefixes;
        dialogs.htmlChoice.doxyfile = doxyfile;
        probe().sltExportHtml();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void diAndMachineryIntoOneFolder();
    void namesStayInTheFolder();
};

void TestDocumentationExport::initTestCase()
{
    // Goes on only if the settings could be isolated or XDG_CONFIG_HOME is already set, because
    // the tests write and remove keys in the user settings.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(programFolderOfBuild());
}

void TestDocumentationExport::init()
{
    // The dialogs must be in place before the window exists, and the recorder follows the window
    // because the window installs an ask handler of its own.
    m_dialogs = std::make_unique<ScriptedDialogsScope>();
    m_window = std::make_unique<MainWindow>();
    m_ask = std::make_unique<AskRecorder>();
    // The test function's name keeps the copies apart inside the shared folder.
    const QString file =
        WindowFixture::copySample(programFolderOfBuild(), m_folder, QString::fromLatin1(QTest::currentTestFunction()));
    QVERIFY(m_window->loadProject(file));
}

void TestDocumentationExport::cleanup()
{
    // The window is null or without a project when init() stopped early, so both are checked
    // before closing.
    if (m_window && m_window->session()->isProjectOpen())
        QVERIFY(m_window->session()->closeProject(false));
    m_ask.reset();
    m_window.reset();
    m_dialogs.reset();
    // Drops the whole group, including the Doxygen path the first test stores, so that no later
    // test starts with it.
    openUserSettings()->remove(QStringLiteral("HtmlDocumentation"));
}

// DI goes first and writes the Doxyfile; Machinery follows into the same folder and is handed that
// Doxyfile, which starts Doxygen. The .dox pages are compared with the golden files before the
// wait for the HTML.
void TestDocumentationExport::diAndMachineryIntoOneFolder()
{
    const QString doxygen = QStandardPaths::findExecutable(QStringLiteral("doxygen"));
    if (doxygen.isEmpty())
        QSKIP("doxygen is not installed (tools/setup.sh installs it)");
    // Row 1 of the project is DI. Its URI is the key under which the second export finds the
    // prefix of the DI pages.
    const QString di = project()->models().at(1)->namespaceUri();
    const QString location = m_folder.filePath(QStringLiteral("html-export"));
    // Documentation of one DI type, so that its page carries a brief and
    // paragraphs.
    const QString docFile = m_folder.filePath(QStringLiteral("di.txt"));
    {
        // The inner block closes the file, and so flushes it, before the importer reads it.
        QFile file(docFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The ampersand, angle brackets and asterisks mean something to HTML or Doxygen, so the
        // golden page of this type also covers their escaping.
        file.write("/**\n * \\node di:TopologyElementType\n * \\brief The base of devices & blocks.\n *\n"
                   " * It groups <ParameterSet> and *MethodSet*.\n */\n");
    }
    NodeDocumentation::Importer importer;
    // Binds the "di" in "\node di:TopologyElementType" to namespace index 1.
    QVERIFY(importer.importFile(docFile, {{QStringLiteral("di"), quint16(1)}}));

    // Opened before the first export, so the check after the second covers both.
    TraceCapture trace;
    exportModel(1, location, QStringLiteral("di"), {});
    const QString doxyfile = location + QStringLiteral("/doc4_uainformationmodels.Doxyfile");
    {
        // The block ends the life of the settings object, which writes the value back before the
        // next export looks for it.
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->setValue(QStringLiteral("HtmlDocumentation/DoxygenExe"), doxygen);
    }
    // DI's URI maps to "di", the prefix its pages were just written with. With another prefix the
    // links to DI supertypes would miss those pages.
    exportModel(2, location, QStringLiteral("machinery"), {{di, QStringLiteral("di")}}, doxyfile);
    QVERIFY2(trace.lines(0).isEmpty(), qPrintable(trace.lines(0).join(QLatin1Char('\n'))));

    // With this variable set, even to nothing, the run rewrites the golden files instead of
    // comparing with them.
    const bool update = qEnvironmentVariableIsSet("QUORVELLE_UPDATE_GOLDENS");
    const QStringList pages = {QStringLiteral("doc4_uainformationmodels.dox"), QStringLiteral("di.dox"),
                               QStringLiteral("machinery.dox"), QStringLiteral("di_TopologyElementType.dox"),
                               QStringLiteral("di_DeviceType.dox"), QStringLiteral("di_DeviceHealthEnumeration.dox"),
                               QStringLiteral("machinery_MachineryItemIdentificationType.dox"),
                               QStringLiteral("doc4_uainformationmodels.Doxyfile")};
    for (const QString& page : pages) {
        QByteArray written = contents(location + QLatin1Char('/') + page);
        // The temporary folder differs on every run, so its path becomes a fixed word, both when a
        // golden file is written and when it is compared.
        written.replace(location.toUtf8(), "LOCATION");
        // Comes before the update branch, so an empty page never becomes a golden file, and a
        // missing page cannot equal a missing golden file.
        QVERIFY2(!written.isEmpty(), qPrintable(page));
        if (update) {
            QDir().mkpath(Goldens);
            QFile golden(Goldens + QLatin1Char('/') + page);
            QVERIFY(golden.open(QIODevice::WriteOnly));
            golden.write(written);
            continue;
        }
        QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(contents(Goldens + QLatin1Char('/') + page)));
    }

    // Doxygen was started detached; its pages appear in time.
    const QString index = location + QStringLiteral("/html/index.html");
    // Returns as soon as the file exists; the minute is only the upper limit.
    QVERIFY2(QTest::qWaitFor([&index]() { return QFileInfo::exists(index); }, 60000), "Doxygen wrote no index");
    QVERIFY(QTest::qWaitFor([&location]() {
        return QFileInfo::exists(location + QStringLiteral("/html/machinery.html"));
    }, 30000));
    // Doxygen writes its log as it goes; its end is the last page.
    QTest::qWait(1500);
    const QByteArray warnings = contents(location + QStringLiteral("/doc4_uainformationmodels.warnings.log"));
    QVERIFY2(!warnings.contains("unable to resolve"), warnings.constData());
    QVERIFY2(!warnings.contains("unknown command"), warnings.constData());
    const QByteArray root = contents(index);
    QVERIFY(root.contains("di.html"));
    QVERIFY(root.contains("machinery.html"));
    // A Machinery type links to its DI supertype's page.
    const QByteArray machineryPage =
        contents(location + QStringLiteral("/html/machinery_MachineryItemIdentificationType.html"));
    QVERIFY2(machineryPage.contains("href=\"di_"), machineryPage.left(2000).constData());
}

void TestDocumentationExport::namesStayInTheFolder()
{
    const quint16 ns = 3;
    RoDidiNode* type = HierarchyFixture::node(RoDidiNode::ObjectType, UaNodeId(88001u, ns), QStringLiteral("../x */"));
    HierarchyFixture::addSubtype(findNode(UaNodeId(58u, 0)), type);
    type->setDescription(UaLocalizedText(QStringLiteral("ends */ here \\brief @x"), QString()));
    // This name maps to the same file name as the first type's, so its page must get the suffix
    // "_1" instead of overwriting the other. It has no supertype and is still exported.
    HierarchyFixture::node(RoDidiNode::ObjectType, UaNodeId(88002u, ns), QStringLiteral("../x_*/"));
    const QString location = m_folder.filePath(QStringLiteral("inside/docs"));
    // Taken before the export to show that "inside" starts out empty. A prefix "../sample"
    // followed literally from "inside/docs" would leave a file here, next to "docs".
    const QStringList before = QDir(m_folder.filePath(QStringLiteral("inside"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    exportModel(ns, location, QStringLiteral("../sample"), {});

    QCOMPARE(QDir(m_folder.filePath(QStringLiteral("inside"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("docs")});
    QVERIFY(before.isEmpty());
    const QByteArray page = contents(location + QStringLiteral("/___sample____x___.dox"));
    QVERIFY(!page.isEmpty());
    QVERIFY(QFileInfo::exists(location + QStringLiteral("/___sample____x____1.dox")));
    // One comment block: nothing in a text ends it.
    QCOMPARE(page.count("*/"), 1);
    // Unescaped, the page holds "\*&zwj;/" for the comment end, "\\brief" for the command and
    // "\@x" for the at sign, so Doxygen sees plain text.
    QVERIFY2(page.contains("ends \\*&zwj;/ here \\\\brief \\@x"), page.constData());
    QVERIFY(QFileInfo::exists(location + QStringLiteral("/___sample.dox")));
}

QUORVELLE_TEST_MAIN(TestDocumentationExport)
#include "tst_documentationexport.moc"
