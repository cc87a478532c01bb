// Documentation files read into the nodes of a small model: what a good file
// sets, and the files that must change nothing.

#include "documentation/io/documentationimporter.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "hierarchyfixture.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Registered by build() and later given to the writer as the namespace to export.
const QString Uri = QStringLiteral("urn:test:plant");

// Flattens a node's documentation into one comparable string, with "-" for a null node or none at
// all. A brief "Pumps water.", one paragraph "More." and the category "Machines" give "Pumps
// water. / More. [Machines]".
QString describe(const RoDidiNode* node)
{
    const NodeDocumentation* documentation = node ? node->documentation() : nullptr;
    if (!documentation)
        return QStringLiteral("-");
    QString text = documentation->brief();
    for (const QString& paragraph : documentation->details())
        text += QStringLiteral(" / ") + paragraph;
    if (!documentation->name().name().isEmpty())
        text += QStringLiteral(" [") + documentation->name().name() + QLatin1Char(']');
    return text;
}

// Tells three cases apart: the brief of a documented argument, "-" for an argument without
// documentation, and an empty string when no argument has that name. The method must have an
// InputArguments property in namespace 0, as build() gives to m_method.
QString argumentText(RoDidiNode* method, const QString& name)
{
    RoDidiNode* property = method->property(UaQualifiedName(QStringLiteral("InputArguments"), 0)).data();
    for (const UaExtensionObject& object : extensionObjectsOf(property->value())) {
        const UaArgument argument = object.toArgument();
        if (argument.name() == name)
            return argument.documentation() ? argument.documentation()->brief() : QStringLiteral("-");
    }
    return QString();
}

} // namespace

class TestDocumentationImporter : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class and removed with it. Tests may write the same file name
    // again, since opening with WriteOnly truncates the old content.
    QTemporaryDir m_folder;
    // The namespace index that the tests bind to the prefix "p".
    quint16 m_ns = 0;
    // These node pointers are not owned here. Each build() sets them afresh, so none may be kept
    // across a rebuild.
    RoDidiNode* m_type = nullptr;
    RoDidiNode* m_instance = nullptr;
    RoDidiNode* m_part = nullptr;
    RoDidiNode* m_method = nullptr;

    void build()
    {
        // The fixture is rebuilt before the namespace is registered and nodes are added to it.
        HierarchyFixture::build();
        m_ns = quint16(addNamespace(Uri));
        // A type and an instance of one name: the type is documented.
        m_instance = HierarchyFixture::node(RoDidiNode::Object, UaNodeId(1u, m_ns), QStringLiteral("Pump"));
        // The numeric identifier 2 matters: one table row addresses this node as "p:i=2" instead
        // of by its name.
        m_type = HierarchyFixture::node(RoDidiNode::ObjectType, UaNodeId(2u, m_ns), QStringLiteral("Pump"));
        // Reached in the files as "Pump.Speed", a step from the type to its child.
        m_part = HierarchyFixture::declare(m_type, RoDidiNode::Variable, UaNodeId(3u, m_ns), QStringLiteral("Speed"),
                                           HierarchyFixture::referenceType(QStringLiteral("HasComponent")),
                                           HierarchyFixture::ns0(HierarchyFixture::BaseDataVariableType),
                                           HierarchyFixture::ns0(HierarchyFixture::Mandatory));
        m_method = HierarchyFixture::declare(m_type, RoDidiNode::Method, UaNodeId(4u, m_ns), QStringLiteral("Start"),
                                             HierarchyFixture::referenceType(QStringLiteral("HasComponent")), UaNodeId(),
                                             HierarchyFixture::ns0(HierarchyFixture::Mandatory));
        // Holds the argument list of Start as an ordinary value, which is where the importer's
        // \param texts have to end up.
        RoDidiNode* arguments = HierarchyFixture::declare(
            m_method, RoDidiNode::Variable, UaNodeId(5u, m_ns), QStringLiteral("InputArguments"),
            HierarchyFixture::referenceType(QStringLiteral("HasProperty")),
            HierarchyFixture::ns0(HierarchyFixture::PropertyType), HierarchyFixture::ns0(HierarchyFixture::Mandatory));
        // The browse name is put in namespace 0, unlike the NodeId, because argumentText looks the
        // property up there.
        arguments->setBrowseName(UaQualifiedName(QStringLiteral("InputArguments"), 0));
        arguments->setDataType(UaNodeId(296u, 0));
        // Rank 1 goes with the one-dimensional array that is set as the value below.
        arguments->setValueRank(1);
        // Both arguments start without documentation, so Rate reads "-" until a file documents it.
        QList<UaExtensionObject> objects;
        for (const QString& name : {QStringLiteral("Rate"), QStringLiteral("Mode")})
            objects.append(UaExtensionObject(UaArgument(name, UaLocalizedText(), UaNodeId(6u, 0), -1, {})));
        arguments->setValue(extensionObjectArrayValue(objects));
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // Writes the bytes untouched, without text mode, so line ends and invalid UTF-8 reach the
        // importer as given. The file is closed when the function returns, before anyone reads it.
        // An empty path means that it could not be opened.
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    // Runs before each table row, so documentation set by one row cannot be seen by the next.
    void init() { build(); }
    void cleanup() { HierarchyFixture::build(); }
    void importTable_data();
    void importTable();
    void unreadableFile();
    void unwritableCharactersAreDropped();
    void longPathsResolve_data();
    void longPathsResolve();
};

void TestDocumentationImporter::importTable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("rate");
    // The expected messages of trace level 0. FILE stands for the path, which is known only at run
    // time.
    QTest::addColumn<QStringList>("errors");

    // A line break within a paragraph becomes a blank, so "It moves water" and "uphill." join,
    // while an empty line starts the next paragraph. The second block opens and closes on lines
    // that also carry text.
    QTest::newRow("good file: a type first, brief and paragraphs")
        << QByteArray("/**\n * \\node p:Pump\n * \\brief A pump.\n *\n * It moves water\n * uphill.\n *\n"
                      " * Second part.\n */\n/** \\node p:Pump.Speed\n * Revolutions per minute. */\n")
        << true << "A pump. / It moves water uphill. / Second part." << "Revolutions per minute." << "-"
        << QStringList();
    // Without \brief the first paragraph takes its place. The category ends up in the name of the
    // documentation, shown in brackets by describe.
    QTest::newRow("the first paragraph is the brief; NodeIds and categories")
        << QByteArray("/**\n * \\node p:i=2\n * \\category Machines\n * Pumps water.\n *\n * More.\n */\n")
        << true << "Pumps water. / More. [Machines]" << "-" << "-" << QStringList();
    // The \param text runs on over the line break until the next command. The unknown argument is
    // reported with its own line, the sixth, yet the import succeeds and Rate keeps its text.
    QTest::newRow("param documents a method's argument")
        << QByteArray("/**\n * \\node p:Pump.Start\n * Starts it.\n * \\param Rate litres per\n * second\n"
                      " * \\param Missing nothing\n */")
        << true << "-" << "-" << "litres per second"
        << QStringList{QStringLiteral("Line 6 of FILE: Pump.Start has no argument Missing")};
    QTest::newRow("an unknown node is skipped with its line")
        << QByteArray("\n/**\n * \\node p:Valve\n * Nothing.\n */\n/** \\node p:Pump\n * Kept. */")
        << true << "Kept." << "-" << "-" << QStringList{QStringLiteral("Line 3 of FILE: no node p:Valve")};
    // The first block is good and yet Pump stays undocumented, so a bad prefix anywhere must be
    // found before a node is changed.
    QTest::newRow("an unknown prefix changes nothing")
        << QByteArray("/** \\node p:Pump\n * Kept? */\n/** \\node q:Pump\n * No. */")
        << false << "-" << "-" << "-" << QStringList{QStringLiteral("Line 3 of FILE: unknown prefix \"q\"")};
    QTest::newRow("an unterminated block changes nothing")
        << QByteArray("/** \\node p:Pump\n * A. */\n/** \\node p:Pump.Speed\n * open")
        << false << "-" << "-" << "-"
        << QStringList{QStringLiteral("Line 3 of FILE: the documentation block is not closed")};
    // The byte E9 announces a three-byte sequence, but a blank follows it, so the text is invalid.
    // The message concerns the whole file and carries no line.
    QTest::newRow("not UTF-8 changes nothing")
        << QByteArray("/** \\node p:Pump\n * caf\xe9 */") << false << "-" << "-" << "-"
        << QStringList{QStringLiteral("FILE is not UTF-8 text")};
    // Nothing to import counts as success.
    QTest::newRow("an empty file") << QByteArray() << true << "-" << "-" << "-" << QStringList();
}

void TestDocumentationImporter::importTable()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, succeeds);
    QFETCH(QString, type);
    QFETCH(QString, part);
    QFETCH(QString, rate);
    QFETCH(QStringList, errors);
    const QString path = writeFile(QStringLiteral("doc.txt"), file);
    // Created just before the import, so that the captured lines are those of this run.
    TraceCapture trace;

    NodeDocumentation::Importer importer;
    QCOMPARE(importer.importFile(path, {{QStringLiteral("p"), m_ns}}), succeeds);

    QCOMPARE(describe(m_type), type);
    // The instance shares the name Pump with the type, so this catches documentation that lands on
    // the wrong one of the two.
    QCOMPARE(describe(m_instance), QStringLiteral("-"));
    QCOMPARE(describe(m_part), part);
    QCOMPARE(argumentText(m_method, QStringLiteral("Rate")), rate);
    // QFETCH made a local copy, so the replacement does not touch the table.
    for (QString& error : errors)
        error.replace(QLatin1String("FILE"), path);
    // Level 0 must match completely, whereas for level 1 just the first and last lines are
    // compared, as notes may stand between them.
    QCOMPARE(trace.lines(0), errors);
    QCOMPARE(trace.lines(1).first(), QStringLiteral("Importing documentation %1...").arg(path));
    QCOMPARE(trace.lines(1).last(), succeeds ? QStringLiteral("Documentation %1 imported").arg(path)
                                             : QStringLiteral("Importing documentation %1 failed.").arg(path));
}

void TestDocumentationImporter::unreadableFile()
{
    TraceCapture trace;
    NodeDocumentation::Importer importer;
    // No test writes a file of this name, so opening it has to fail.
    const QString path = m_folder.filePath(QStringLiteral("missing.txt"));
    QVERIFY(!importer.importFile(path, {{QStringLiteral("p"), m_ns}}));
    QCOMPARE(trace.lines(1).last(), QStringLiteral("Importing documentation %1 failed.").arg(path));
    QCOMPARE(describe(m_type), QStringLiteral("-"));
}

void TestDocumentationImporter::unwritableCharactersAreDropped()
{
    // U+0000, U+0018 and U+FFFF have no place in XML 1.0: kept, they would
    // make every NodeSet export of the model fail.
    QByteArray file("/**\n * \\node p:Pump\n * A p");
    // The zero byte is added as a one-byte array, since a literal would end at it. With both
    // control characters gone, "A p", "ump" and "." close up to "A pump.".
    file += QByteArray(1, '\0') + "ump" + "\x18.\n *\n * Tab\tstays.\n * ";
    // U+FFFF has a well-formed UTF-8 encoding, so the file passes as UTF-8 and the character has
    // to be dropped later.
    file += QString(QChar(0xFFFF)).toUtf8() + "End.\n */\n";
    const QString path = writeFile(QStringLiteral("control.txt"), file);
    TraceCapture trace;
    NodeDocumentation::Importer importer;
    QVERIFY(importer.importFile(path, {{QStringLiteral("p"), m_ns}}));
    QCOMPARE(describe(m_type), QStringLiteral("A pump. / Tab\tstays. End."));
    // Dropping characters is a note on level 1 and not an error.
    QCOMPARE(trace.lines(0), QStringList());
    QCOMPARE(trace.lines(1).mid(1, 2),
             (QStringList{QStringLiteral("Line 3 of %1: characters that XML cannot hold were dropped").arg(path),
                          QStringLiteral("Line 6 of %1: characters that XML cannot hold were dropped").arg(path)}));

    const QString exported = m_folder.filePath(QStringLiteral("plant.xml"));
    XmlWriterNewSchema writer;
    // The export proves the point of the dropping: the file must be written and must also pass the
    // schema.
    QVERIFY(writer.write(exported, Uri));
    QFile input(exported);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QVERIFY(validateXmlFile(nodeSetEntrySchema(), input));
}

void TestDocumentationImporter::longPathsResolve_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    // "Pump" resolves, and 20000 further steps follow that do not, so the path fails only after a
    // good front.
    const QString deep = QStringLiteral("Pump") + QStringLiteral(".x").repeated(20000);
    QTest::newRow("a front names the type, then model children") << QStringLiteral("Pump.Speed") << true;
    QTest::newRow("20000 steps that name nothing") << deep << false;
    // Has no name at all, just empty steps between the dots.
    QTest::newRow("20000 dots") << QString(20000, QLatin1Char('.')) << false;
}

void TestDocumentationImporter::longPathsResolve()
{
    // A path of many steps is refused with its line, at once.
    QFETCH(QString, path);
    QFETCH(bool, found);
    const QString file = writeFile(QStringLiteral("long.txt"),
                                   QStringLiteral("/** \\node p:%1\n * Long. */\n").arg(path).toUtf8());
    TraceCapture trace;
    NodeDocumentation::Importer importer;
    // True in both cases, because a node that is not found is skipped and does not fail the
    // import.
    QVERIFY(importer.importFile(file, {{QStringLiteral("p"), m_ns}}));
    QCOMPARE(describe(m_part) == QLatin1String("Long."), found);
    // One message for the whole path, however many steps it has.
    QCOMPARE(trace.lines(0).size(), found ? 0 : 1);
}

QUORVELLE_TEST_MAIN(TestDocumentationImporter)
#include "tst_documentationimporter.moc"
