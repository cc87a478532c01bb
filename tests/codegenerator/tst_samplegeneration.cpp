/*
 * Generates code for the sample project end to end and checks the result from several sides.
 * initTestCase() puts a copy of the sample into m_copy, batchRun() runs the built program on it,
 * and the later checks of goldens, compilation, node ids, XML and the window read that output. Qt
 * Test runs the slots in the order they are declared, so batchRun() has to stay ahead of them.
 * Tests that change the project, or generate through the window, work on a temporary copy of their
 * own and leave m_copy as it is.
 */
#include "codegenerator/mainwindow.h"
#include "codegenerator/projectsession.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "formats/nodeset/nodeidsexporter.h"
#include "formats/nodeset/xmlvalidation.h"
#include "project/projectmodel.h"
#include "processrun.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using ProjectFixture::fileContents;
using ProjectFixture::filesBelow;
using ProjectFixture::writeFile;

const QString kSampleUri = QStringLiteral("http://quorvelle.example.org/Sample/");
const QString kDiUri = QStringLiteral("http://opcfoundation.org/UA/DI/");
const QString kMachineryUri = QStringLiteral("http://opcfoundation.org/UA/Machinery/");

// The generated files of the sample: two headers per marked model, its
// NodeSet XML and the support header.
const QStringList& generatedFiles()
{
    // Ten names: three models with two headers and one XML each, and qvua_types.h once for them
    // all. They are grouped by kind and not sorted, so batchRun() sorts a copy before it compares.
    static const QStringList files{
        "opcfoundation_org_UA_DI_nodeids.h",
        "opcfoundation_org_UA_DI_types.h",
        "opcfoundation_org_UA_Machinery_nodeids.h",
        "opcfoundation_org_UA_Machinery_types.h",
        "quorvelle_example_org_Sample_nodeids.h",
        "quorvelle_example_org_Sample_types.h",
        "qvua_types.h",
        "Opc.Ua.Di.NodeSet2.xml",
        "Opc.Ua.Machinery.NodeSet2.xml",
        "SampleModel.xml",
    };
    return files;
}

QString cppNamespaceOf(const QString& uri)
{
    QString name = uri;
    name.remove(QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9.+-]*://")));
    name.remove(QRegularExpression(QStringLiteral("^urn:")));
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    name.remove(QRegularExpression(QStringLiteral("^_+|_+$")));
    return name;
}

// The set's name rule, written out once more: what a NodeIds line's name
// must become in the header.
QString cppName(const QString& raw)
{
    static const QSet<QString> keywords{
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
        "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not",
        "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
        "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static", "static_assert",
        "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
        "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while",
        "xor", "xor_eq"};
    QString name = raw;
    // A whole run of characters that do not fit becomes a single underscore, so 3D-View turns into
    // 3D_View and, by the digit rule below, into _3D_View.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("_"));
    // An empty name has no first character, so it is replaced before at(0) looks at one.
    if (name.isEmpty())
        name = QStringLiteral("_");
    if (name.at(0).isDigit())
        name.prepend(QLatin1Char('_'));
    // A keyword cannot name a constant, so default becomes default_. The comparison is
    // case-sensitive, and Default stays as it is.
    if (keywords.contains(name))
        name += QLatin1Char('_');
    return name;
}

struct NodeIdLine
{
    QString name;
    quint32 identifier = 0;
    QString nodeClass;
};

// Reads rows of name, identifier and node class. A row that does not split into exactly three
// parts, such as the empty one after the last line break, is skipped without a message. An
// identifier that is not a number becomes 0.
QList<NodeIdLine> readNodeIds(const QString& path)
{
    QList<NodeIdLine> lines;
    const QList<QByteArray> rows = fileContents(path).split('\n');
    for (const QByteArray& row : rows) {
        // Trimming also takes off a carriage return, which would otherwise stick to the node
        // class.
        const QList<QByteArray> parts = row.trimmed().split(',');
        if (parts.size() == 3)
            lines.append({QString::fromUtf8(parts.at(0)), parts.at(1).toUInt(), QString::fromUtf8(parts.at(2))});
    }
    return lines;
}

// The names a nodeids header declares, with their identifiers.
QMap<QString, quint32> declaredNodeIds(const QString& header)
{
    QMap<QString, quint32> declared;
    // Matches text such as NumericNodeId Name{NamespaceUri, 15u}; and takes Name and 15 from it.
    // The map keeps one entry per name, so its size is the number of different names in the
    // header.
    static const QRegularExpression line(QStringLiteral("NumericNodeId (\\w+)\\{[^,]+, (\\d+)u\\};"));
    auto it = line.globalMatch(QString::fromUtf8(fileContents(header)));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        declared.insert(match.captured(1), match.captured(2).toUInt());
    }
    return declared;
}

} // namespace

// The sample project generated end to end: "-g" on a copy of the build's
// sample, what it writes (goldens, headers that compile alone and agree with
// the NodeIds lists, NodeSet XML that validates), and the same bytes from
// Compile in the window.
class TestSampleGeneration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void batchRun();
    void refusedOutputFolders_data();
    void refusedOutputFolders();
    void includesOfModelsNotGenerated_data();
    void includesOfModelsNotGenerated();
    void userModelGoldens_data();
    void userModelGoldens();
    void headersCompileAlone_data();
    void headersCompileAlone();
    void nodeIdsAgree();
    void xmlExportsValidate_data();
    void xmlExportsValidate();
    void windowCompileGivesTheSameBytes();

private:
    // Copies the build's sample (project, model, an empty output folder).
    QString copySample(const QString& folder) const;
    // Gives a path in the output folder of m_copy, or that folder itself when no name is passed.
    QString generated(const QString& name = QString()) const
    {
        return m_copy.filePath(QStringLiteral("generated")) + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }

    // The folder of the built program; the sample and the shipped templates are looked up below
    // it.
    QString m_build;
    // The shared copy of the sample: batchRun() fills its output folder, and later tests only read
    // from it.
    QTemporaryDir m_copy;
    // Scratch space for the C++ sources handed to the compiler, the exported lists and the linked
    // test program.
    QTemporaryDir m_work;
};

void TestSampleGeneration::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    // The process started below reads the same settings file. The date is
    // on, as by default: the shipped set writes no day into its headers, so
    // that they match the goldens on any day.
    UserSettingsFile::write("[Codegeneration]\nGenerateDate=true\n");
    m_build = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    // The test executable is not the built program, so the classes used inside this process are
    // told the build folder explicitly.
    setProgramFolder(m_build);
    QVERIFY(m_copy.isValid());
    QVERIFY(m_work.isValid());
    copySample(m_copy.path());
}

void TestSampleGeneration::cleanupTestCase()
{
    // These three settings hold for the whole process, and a failed check leaves a test method at
    // once. Qt Test calls this method all the same, so what a test could not take back is undone
    // here.
    setAskHandler({});
    setBatchMode(false);
    setProgramFolder(QString());
}

// Returns the path of the project file in the new copy. The folder passed in must exist already.
// The output folder is made here, so includesOfModelsNotGenerated() can put a header into it
// before its run.
QString TestSampleGeneration::copySample(const QString& folder) const
{
    const QString source = m_build + QStringLiteral("/examples/sample/");
    for (const QString& name : {QStringLiteral("sample.vo2pro"), QStringLiteral("SampleModel.ua"),
                                QStringLiteral("SampleModel.xml")})
        QFile::copy(source + name, folder + QLatin1Char('/') + name);
    QDir(folder).mkpath(QStringLiteral("generated"));
    return folder + QStringLiteral("/sample.vo2pro");
}

void TestSampleGeneration::batchRun()
{
    const ProcessRun run =
        runProcess(QStringLiteral(QUORVELLE_PROGRAM), {QStringLiteral("-g"), m_copy.filePath(QStringLiteral("sample.vo2pro"))});
    // The program is expected to end with 1 when it wrote its files, here and in
    // includesOfModelsNotGenerated(), and with 2 when an output is refused. Its messages arrive on
    // the error stream, which is shown if the check fails; standard output has to stay empty.
    QVERIFY2(run.exitCode == 1, run.err.constData());
    QCOMPARE(run.out, QByteArray());
    // Comparing the whole listing catches surplus files as well as missing ones.
    QCOMPARE(QDir(generated()).entryList(QDir::Files, QDir::Name), [] {
        QStringList sorted = generatedFiles();
        sorted.sort();
        return sorted;
    }());
    // Generating changes nothing of the sample itself.
    const QString source = m_build + QStringLiteral("/examples/sample/");
    for (const QString& name : {QStringLiteral("sample.vo2pro"), QStringLiteral("SampleModel.ua"),
                                QStringLiteral("SampleModel.xml")})
        QVERIFY2(fileContents(m_copy.filePath(name)) == fileContents(source + name), qPrintable(name));

    // A second run replaces what the first wrote, its NodeSet exports too.
    QMap<QString, QByteArray> first;
    // The first output is held in memory, because the second run writes to the same paths.
    for (const QString& name : generatedFiles())
        first.insert(name, fileContents(generated(name)));
    const ProcessRun again =
        runProcess(QStringLiteral(QUORVELLE_PROGRAM), {QStringLiteral("-g"), m_copy.filePath(QStringLiteral("sample.vo2pro"))});
    QVERIFY2(again.exitCode == 1, again.err.constData());
    for (const QString& name : generatedFiles())
        QVERIFY2(fileContents(generated(name)) == first.value(name), qPrintable(name));
}

void TestSampleGeneration::refusedOutputFolders_data()
{
    QTest::addColumn<QString>("output");
    // Whether the project runs a copy of the shipped set in "set/".
    QTest::addColumn<bool>("setCopy");
    QTest::addColumn<QString>("reason");

    // With the project's own folder as output, the NodeSet export would take the path of the
    // SampleModel.xml that already lies there.
    QTest::newRow("beside the model and the XML it was converted from")
        << "." << false << "SampleModel.xml is not written: it is a file this program did not export";
    QTest::newRow("the running template set's folder")
        << "set" << true << "because it would go into the folder of the running template set";
    QTest::newRow("a subfolder of a copied set")
        << "set/gen" << true << "because it would go into the folder of the running template set";
    // This folder lies in the build tree and not in the temporary copy, so the test has to clear
    // it away itself.
    QTest::newRow("a subfolder of the shipped set")
        << "($TEMPLATES)/cpp-types/gen" << false << "because it would go into the folder of the running template set";
}

void TestSampleGeneration::refusedOutputFolders()
{
    QFETCH(QString, output);
    QFETCH(bool, setCopy);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString project = copySample(folder.path());
    QByteArray text = fileContents(project);
    // The project text is edited by exact match. If that line of the sample is ever worded
    // differently, nothing is replaced, and the row no longer sets up the case it is named for.
    text.replace("OUTPUTPATH = generated", "OUTPUTPATH = " + output.toUtf8());
    if (setCopy) {
        // A copy of the set lets the output be aimed at a running set without pointing it at the
        // shipped one. Its path in the project is relative, so it is found beside the project
        // file.
        const QDir shipped(m_build + QStringLiteral("/templates/cpp-types"));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("set")));
        for (const QString& name : shipped.entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name), folder.filePath(QStringLiteral("set/") + name)));
        text.replace("TEMPLATESET = ($TEMPLATES)/cpp-types/cpp-types.vo2set", "TEMPLATESET = set/cpp-types.vo2set");
    }
    QVERIFY(writeFile(project, text));
    // The output folder is there: the run is refused for where it lies.
    QString outputFolder = output;
    // The project text keeps the placeholder for the program to resolve; the test needs the real
    // path to create the folder.
    outputFolder.replace(QStringLiteral("($TEMPLATES)"), m_build + QStringLiteral("/templates"));
    // Asked before mkpath(), since afterwards the folder exists in either case. filePath() gives
    // an absolute path back unchanged, so the same line serves the folder in the build and those
    // in the copy.
    const bool madeOutputFolder = !QFileInfo::exists(QDir(folder.path()).filePath(outputFolder));
    QVERIFY(QDir(folder.path()).mkpath(outputFolder));
    // A guard, because a failed QVERIFY returns from the method at once. It removes only a folder
    // that this row created inside the build: one that stood there before stays, and those in the
    // copy go with the temporary directory.
    const auto removeOutputFolder = qScopeGuard([&] {
        if (madeOutputFolder && outputFolder.startsWith(m_build))
            QDir(outputFolder).removeRecursively();
    });
    const QMap<QString, QByteArray> shippedBefore = filesBelow(m_build + QStringLiteral("/templates/cpp-types"));
    QMap<QString, QByteArray> before = filesBelow(folder.path());
    // Every run saves its project.
    before.remove(QStringLiteral("sample.vo2pro"));

    const ProcessRun run = runProcess(QStringLiteral(QUORVELLE_PROGRAM), {QStringLiteral("-g"), project});
    QVERIFY2(run.exitCode == 2, run.err.constData());
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    // Nothing that was there changed, and the failed model wrote nothing.
    const QMap<QString, QByteArray> after = filesBelow(folder.path());
    // value() gives empty bytes for a file that is gone, so deleting a file with contents fails
    // here just as changing it does.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    // Only the names of the sample's own headers are ruled out, so output of the other marked
    // models does not fail this loop.
    for (const QString& name : after.keys())
        QVERIFY2(!name.contains(QLatin1String("quorvelle_example_org_Sample")), qPrintable(name));
    if (setCopy) {
        // Inside the copied set the rule is stricter: no new file may appear there, whichever
        // model it belongs to.
        for (const QString& name : after.keys())
            QVERIFY2(before.contains(name) || !name.startsWith(QLatin1String("set/")), qPrintable(name));
    }
    QCOMPARE(filesBelow(m_build + QStringLiteral("/templates/cpp-types")), shippedBefore);
}

void TestSampleGeneration::includesOfModelsNotGenerated_data()
{
    QTest::addColumn<bool>("generatedBefore");
    QTest::addColumn<bool>("named");
    // The message depends on whether the DI header lies in the output folder, not on whether this
    // run wrote it. A header left by an earlier run is enough to keep the message away.
    QTest::newRow("DI never generated") << false << true;
    QTest::newRow("DI generated by an earlier run") << true << false;
}

void TestSampleGeneration::includesOfModelsNotGenerated()
{
    QFETCH(bool, generatedBefore);
    QFETCH(bool, named);
    // Only the sample's own model: its types header includes DI's.
    QTemporaryDir folder;
    const QString project = copySample(folder.path());
    QByteArray text = fileContents(project);
    // Takes DI and Machinery off the list, so that only the sample's own model stays marked. The
    // search text spans two continued lines and has to match the project file down to the
    // indentation.
    text.replace("GENERATE += ($MODELS)/Opc.Ua.Di.NodeSet2.ua \\\n    ($MODELS)/Opc.Ua.Machinery.NodeSet2.ua \\\n",
                 "GENERATE += ");
    QVERIFY(writeFile(project, text));
    const QString diTypes = folder.filePath(QStringLiteral("generated/opcfoundation_org_UA_DI_types.h"));
    // The header is borrowed from the output of batchRun(), so this row needs that test to have
    // run before.
    if (generatedBefore)
        QVERIFY(QFile::copy(generated(QStringLiteral("opcfoundation_org_UA_DI_types.h")), diTypes));
    const ProcessRun run = runProcess(QStringLiteral(QUORVELLE_PROGRAM), {QStringLiteral("-g"), project});
    QVERIFY2(run.exitCode == 1, run.err.constData());
    // The include is written in both rows; only the message differs between them.
    QVERIFY(fileContents(folder.filePath(QStringLiteral("generated/quorvelle_example_org_Sample_types.h")))
                .contains("#include \"opcfoundation_org_UA_DI_types.h\""));
    const QByteArray line = "The output of " + kSampleUri.toUtf8() + " includes " + diTypes.toUtf8()
                            + ", which was not generated: mark the model " + kDiUri.toUtf8() + " for generation too.";
    QCOMPARE(run.err.contains(line), named);
    // The check before looks for the full sentence about DI. The count also rules out a second
    // copy of it and the same message about another model.
    QVERIFY2(run.err.count("which was not generated") == (named ? 1 : 0), run.err.constData());
}

void TestSampleGeneration::userModelGoldens_data()
{
    QTest::addColumn<QString>("name");
    // Only the sample's own headers are compared with goldens; those of DI and Machinery are
    // checked by the compiler and against the NodeIds lists.
    QTest::newRow("NodeIds") << "quorvelle_example_org_Sample_nodeids.h";
    QTest::newRow("types") << "quorvelle_example_org_Sample_types.h";
}

void TestSampleGeneration::userModelGoldens()
{
    QFETCH(QString, name);
    QCOMPARE(fileContents(generated(name)),
             fileContents(QStringLiteral(QUORVELLE_TEST_DATA "/codegeneration/sample/") + name));
}

void TestSampleGeneration::headersCompileAlone_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("DI") << QStringList{"opcfoundation_org_UA_DI_nodeids.h", "opcfoundation_org_UA_DI_types.h"};
    QTest::newRow("Machinery") << QStringList{"opcfoundation_org_UA_Machinery_nodeids.h",
                                              "opcfoundation_org_UA_Machinery_types.h"};
    QTest::newRow("the user model") << QStringList{"quorvelle_example_org_Sample_nodeids.h",
                                                   "quorvelle_example_org_Sample_types.h"};
    QTest::newRow("the support header") << QStringList{"qvua_types.h"};
}

void TestSampleGeneration::headersCompileAlone()
{
    QFETCH(QStringList, headers);
    // One translation unit per header, compiled in one call.
    QStringList arguments{"-std=c++17", "-Wall", "-Wextra", "-Werror", "-fsyntax-only", "-I", generated()};
    for (const QString& header : std::as_const(headers)) {
        const QString unit = m_work.filePath(header + QStringLiteral(".cpp"));
        // The header is the only include of its unit, so a name it uses without including its
        // source fails to compile.
        QVERIFY(writeFile(unit, "#include \"" + header.toUtf8() + "\"\n"));
        arguments.append(unit);
    }
    // Warnings count as errors, and with -fsyntax-only the compiler leaves no object files behind.
    const ProcessRun run = runProcess(QStringLiteral("g++"), arguments);
    QVERIFY2(run.exitCode == 0, run.err.constData());
}

// Writes a C++ program that has one static_assert per line of each exported list, and leaves the
// comparison with the headers to the compiler. The text grows model by model in the loop and is
// compiled and run once at the end. Published lines that the headers do not bear out are gathered
// in missing and compared with a fixed table.
void TestSampleGeneration::nodeIdsAgree()
{
    // The models' own NodeIds lists, exported from the same project.
    setBatchMode(true);
    ProjectSession session;
    QVERIFY(session.loadProject(m_copy.filePath(QStringLiteral("sample.vo2pro"))));
    const QList<QPair<QString, QString>> models{{kDiUri, QStringLiteral("Opc.Ua.Di.NodeIds.csv")},
                                                {kMachineryUri, QStringLiteral("Opc.Ua.Machinery.NodeIds.csv")},
                                                {kSampleUri, QString()}};
    QByteArray program = "#include \"opcfoundation_org_UA_DI_nodeids.h\"\n"
                         "#include \"opcfoundation_org_UA_Machinery_nodeids.h\"\n"
                         "#include \"quorvelle_example_org_Sample_nodeids.h\"\n"
                         "#include <cstring>\n\n";
    QStringList missing;
    for (const auto& model : models) {
        const QString cppNamespace = cppNamespaceOf(model.first);
        const QString csv = m_work.filePath(cppNamespace + QStringLiteral(".csv"));
        NodeIdsExporter exporter;
        QVERIFY(exporter.exportNodeIds(csv, quint16(namespaceIndex(model.first))));
        const QMap<QString, quint32> declared = declaredNodeIds(generated(cppNamespace + QStringLiteral("_nodeids.h")));

        // Every line of the model's own list, the names through the rule;
        // a name an earlier line took gets its identifier appended.
        QList<NodeIdLine> own = readNodeIds(csv);
        QVERIFY(!own.isEmpty());
        // When two names come out the same, the one with the higher identifier gets the suffix, so
        // the lines are put in that order first. If A-B had 10 and A_B had 20, the first would
        // take A_B and the second would become A_B_20. The stable sort keeps lines with equal
        // identifiers in file order.
        std::stable_sort(own.begin(), own.end(),
                         [](const NodeIdLine& a, const NodeIdLine& b) { return a.identifier < b.identifier; });
        QSet<QString> taken;
        for (const NodeIdLine& line : std::as_const(own)) {
            QString name = cppName(line.name);
            if (taken.contains(name))
                name += QStringLiteral("_%1").arg(line.identifier);
            taken.insert(name);
            // The raw name from the list serves as the message, so a failed assert points to the
            // line it came from.
            program += QStringLiteral("static_assert(::%1::ids::%2.identifier == %3u, \"%4\");\n")
                           .arg(cppNamespace, name)
                           .arg(line.identifier)
                           .arg(line.name)
                           .toUtf8();
        }
        // The asserts prove that each listed name is in the header; equal counts prove that the
        // header declares nothing beyond the list.
        QCOMPARE(declared.size(), own.size());
        // The first line cannot have received a suffix, since taken was still empty when it came,
        // so cppName() alone gives its name in the header.
        program += QStringLiteral("static_assert(::%1::ids::%2.namespaceUri == ::%1::NamespaceUri, \"uri\");\n")
                       .arg(cppNamespace, cppName(own.first().name))
                       .toUtf8();

        // The published list, where there is one.
        if (model.second.isEmpty())
            continue;
        const QList<NodeIdLine> published =
            readNodeIds(QStringLiteral(QUORVELLE_TEST_DATA "/codegeneration/published/") + model.second);
        QVERIFY(!published.isEmpty());
        for (const NodeIdLine& line : published) {
            const QString name = cppName(line.name);
            // value() gives 0 for a name the header lacks, so an absent name and a different
            // identifier both end up in missing. Such a line gets no assert, because one would
            // keep the whole program from compiling.
            if (declared.value(name) != line.identifier) {
                missing.append(QStringLiteral("%1 %2").arg(model.second, line.name));
                continue;
            }
            program += QStringLiteral("static_assert(::%1::ids::%2.identifier == %3u, \"published %2\");\n")
                           .arg(cppNamespace, name)
                           .arg(line.identifier)
                           .toUtf8();
        }
    }
    session.closeProject(false);
    setBatchMode(false);

    // Published lines the headers name otherwise, each with its cause.
    struct Difference
    {
        const char* line;
        // No check reads this text; it tells a maintainer why the name differs. An entry that says
        // "the same" refers to the cause given above it.
        const char* cause;
    };
    static const Difference differences[] = {
        {"MaxInactiveLockTime", "instances below the base model's Server object keep their path from it "
                                "(Server_ServerCapabilities_...)"},
        {"OPCUADINamespaceMetadata", "the namespace metadata lies below Server/Namespaces (Server_Namespaces_...)"},
        {"OPCUADINamespaceMetadata_NamespaceUri", "the same"},
        {"OPCUADINamespaceMetadata_NamespaceVersion", "the same"},
        {"OPCUADINamespaceMetadata_NamespacePublicationDate", "the same"},
        {"OPCUADINamespaceMetadata_IsNamespaceSubset", "the same"},
        {"OPCUADINamespaceMetadata_StaticNodeIdTypes", "the same"},
        {"OPCUADINamespaceMetadata_StaticNumericNodeIdRange", "the same"},
        {"OPCUADINamespaceMetadata_StaticStringNodeIdPattern", "the same"},
        {"OPCUADINamespaceMetadata_DefaultRolePermissions", "the same"},
        {"OPCUADINamespaceMetadata_DefaultUserRolePermissions", "the same"},
        {"OPCUADINamespaceMetadata_DefaultAccessRestrictions", "the same"},
        {"DeviceFeatures", "DeviceSet, its browse parent, comes in front (DeviceSet_DeviceFeatures)"},
        {"OpcUaDi_BinarySchema", "dictionaries name their type system in front (BinarySchema_...)"},
        {"OpcUaDi_BinarySchema_NamespaceUri", "the same"},
        {"OpcUaDi_BinarySchema_Deprecated", "the same"},
        {"OpcUaDi_BinarySchema_FetchResultDataType", "the same"},
        {"OpcUaDi_BinarySchema_ParameterResultDataType", "the same"},
        {"OpcUaDi_BinarySchema_TransferResultErrorDataType", "the same"},
        {"OpcUaDi_BinarySchema_TransferResultDataDataType", "the same"},
        {"OpcUaDi_XmlSchema", "the same, with XmlSchema_"},
        {"OpcUaDi_XmlSchema_NamespaceUri", "the same, with XmlSchema_"},
        {"OpcUaDi_XmlSchema_Deprecated", "the same, with XmlSchema_"},
        {"OpcUaDi_XmlSchema_FetchResultDataType", "the same, with XmlSchema_"},
        {"OpcUaDi_XmlSchema_ParameterResultDataType", "the same, with XmlSchema_"},
        {"OpcUaDi_XmlSchema_TransferResultErrorDataType", "the same, with XmlSchema_"},
        {"OpcUaDi_XmlSchema_TransferResultDataDataType", "the same, with XmlSchema_"},
    };
    QStringList expected;
    // Each entry gets the file name of the DI list in front. A Machinery line that ended up in
    // missing therefore has no counterpart here and fails the comparison.
    for (const Difference& difference : differences)
        expected.append(QStringLiteral("Opc.Ua.Di.NodeIds.csv %1").arg(QLatin1String(difference.line)));
    // missing follows the order of the lists and expected that of the table, so both are sorted
    // first. Equality works in both directions: a listed difference that no longer occurs fails
    // the test just as a new one does.
    missing.sort();
    expected.sort();
    QCOMPARE(missing, expected);

    // std::strcmp() cannot be used in a static_assert, so the characters of the URI are compared
    // in main(). That is why the program is also linked and run, and not only checked for syntax.
    program += "\nint main()\n{\n    return std::strcmp(::quorvelle_example_org_Sample::ids::Machines_SampleMill.namespaceUri, "
               "\"http://quorvelle.example.org/Sample/\") == 0 ? 0 : 1;\n}\n";
    const QString source = m_work.filePath(QStringLiteral("nodeids.cpp"));
    const QString binary = m_work.filePath(QStringLiteral("nodeids"));
    QVERIFY(writeFile(source, program));
    const ProcessRun compiled =
        runProcess(QStringLiteral("g++"), {"-std=c++17", "-Wall", "-Wextra", "-Werror", "-I", generated(), source,
                                           "-o", binary});
    // Many asserts can fail at once, so only the first 4000 bytes of the compiler's messages are
    // shown.
    QVERIFY2(compiled.exitCode == 0, compiled.err.left(4000).constData());
    QCOMPARE(runProcess(binary, {}).exitCode, 0);
}

void TestSampleGeneration::xmlExportsValidate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("uri");
    QTest::newRow("DI") << "Opc.Ua.Di.NodeSet2.xml" << kDiUri;
    QTest::newRow("Machinery") << "Opc.Ua.Machinery.NodeSet2.xml" << kMachineryUri;
    QTest::newRow("the user model") << "SampleModel.xml" << kSampleUri;
}

void TestSampleGeneration::xmlExportsValidate()
{
    QFETCH(QString, name);
    QFETCH(QString, uri);
    QFile file(generated(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(validateXmlFile(QStringLiteral(":/ressources/UANodeSet.xsd"), file));
    // Validation has read from the file, so the position goes back to the start before readAll()
    // takes the text from there.
    QVERIFY(file.seek(0));
    // The model's own namespace comes first.
    const QByteArray xml = file.readAll();
    // Only the first Uri element is compared; any that follow are left unchecked. Without one,
    // indexOf() gives -1 and the test stops at the next line.
    const qsizetype first = xml.indexOf("<Uri>");
    QVERIFY(first >= 0);
    QVERIFY(xml.mid(first).startsWith("<Uri>" + uri.toUtf8() + "</Uri>"));
}

void TestSampleGeneration::windowCompileGivesTheSameBytes()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString project = copySample(folder.path());
    MainWindow window;
    QList<UserQuestion> asked;
    // Answers in place of a user: No to the question titled Publish Model, the default to the
    // others. It also records each question, so that the loop below can fail on a warning or error
    // nobody would otherwise see.
    setAskHandler([&asked](const UserQuestion& question) {
        asked.append(question);
        return UserAnswer{question.title == QLatin1String("Publish Model") ? int(AskButton::No)
                                                                             : defaultAnswer(question),
                          false};
    });
    QVERIFY(window.loadProject(project));
    // Checked first, so that a project which leaves Compile disabled is reported here and not as
    // missing files further down.
    QVERIFY(window.form()->actCompile->isEnabled());
    window.form()->actCompile->trigger();
    for (const UserQuestion& question : std::as_const(asked))
        QVERIFY2(question.kind != QuestionKind::Critical && question.kind != QuestionKind::Warning,
                 qPrintable(question.title + QStringLiteral(": ") + question.text));
    // The files are compared with those batchRun() wrote and not with goldens, so all ten are
    // covered, including those that have no golden.
    for (const QString& name : generatedFiles())
        QVERIFY2(fileContents(folder.filePath(QStringLiteral("generated/") + name)) == fileContents(generated(name)),
                 qPrintable(name));
    QVERIFY(window.session()->closeProject(false));
    // The handler writes into the local list, so it must not stay installed once that list is
    // gone.
    setAskHandler({});
}

QUORVELLE_TEST_MAIN(TestSampleGeneration)
#include "tst_samplegeneration.moc"
