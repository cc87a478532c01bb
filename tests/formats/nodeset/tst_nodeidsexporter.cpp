// The NodeIds export: symbolic paths, sorting, messages, and the lists
// written for the published models compared with the published NodeIds.csv.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodeidsexporter.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "writeobstacles.h"

#include "testmain.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace NamespaceFixture;

namespace {

// Index 1 holds only while the tested model is the first namespace added after a reset, as in
// buildModel() and sorting().
UaNodeId ns1(quint32 id)
{
    return UaNodeId(id, 1);
}

// The forward reference from the parent is always added, the model parent only on request. Passing
// false leaves the reference as the one link to the parent, so a path must then come from the
// browse tree. The parent must exist already, since it is dereferenced without a check.
RoDidiNode* child(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                  const UaNodeId& referenceType = StandardIds::hasComponent(), bool modelParent = true)
{
    RoDidiNode* node = makeNode(nodeClass, id, name);
    parent->addForwardReference(id, referenceType);
    if (modelParent)
        node->setModelParent(parent);
    return node;
}

// Objects (i=85), the type systems, a model in namespace 1.
void buildModel()
{
    // init() builds this model again for every test row, so leftovers of the previous row,
    // including its namespaces, have to go first.
    reset();
    buildBaseModel();
    addNamespace(QStringLiteral("urn:test:nodeids"));
    // Objects is created only if the base model did not bring it, which avoids a second node with
    // the same id.
    RoDidiNode* objects = findNode(ns0(85)) ? findNode(ns0(85)) : makeNode(RoDidiNode::Object, ns0(85), QStringLiteral("Objects"));
    RoDidiNode* binary = makeNode(RoDidiNode::Object, ns0(93), QStringLiteral("OPC Binary"));
    RoDidiNode* xml = makeNode(RoDidiNode::Object, ns0(92), QStringLiteral("XML Schema"));
    makeNode(RoDidiNode::ObjectType, ns0(76), QStringLiteral("DataTypeEncodingType"));

    // Motor has no model parent, and its expected path is plain "Motor": Objects ends the path and
    // adds no name of its own.
    RoDidiNode* motor = child(objects, RoDidiNode::Object, ns1(1), QStringLiteral("Motor"), StandardIds::organizes(), false);
    RoDidiNode* speed = child(motor, RoDidiNode::Variable, ns1(2), QStringLiteral("Speed"));
    child(speed, RoDidiNode::Variable, ns1(3), QStringLiteral("EURange"), StandardIds::hasProperty());

    RoDidiNode* type = makeNode(RoDidiNode::ObjectType, ns1(4), QStringLiteral("MotorType"));
    addSubtype(ns0(BaseObjectType), type->nodeId());
    // Same name as the variable below Motor. Only the parents tell the two apart: Motor_Speed and
    // MotorType_Speed.
    child(type, RoDidiNode::Variable, ns1(5), QStringLiteral("Speed"));

    // Both dictionaries are called MyDict, so the expected prefixes BinarySchema_ and XmlSchema_
    // can only come from the type system above each of them.
    child(binary, RoDidiNode::Variable, ns1(6), QStringLiteral("MyDict"), StandardIds::hasComponent(), false);
    child(xml, RoDidiNode::Variable, ns1(7), QStringLiteral("MyDict"), StandardIds::hasComponent(), false);

    RoDidiNode* structure = makeNode(RoDidiNode::DataType, ns1(8), QStringLiteral("MyStructure"));
    addSubtype(ns0(22), structure->nodeId());
    // A DataType keeps its own name even below a model parent.
    structure->setModelParent(motor);
    RoDidiNode* encoding = child(structure, RoDidiNode::Object, ns1(9), QStringLiteral("Default Binary"),
                                 UaNodeId(38u, 0), false);
    // The name has a space, the symbolic name has none. The expected path
    // MyStructure_Encoding_DefaultBinary therefore shows that the symbolic name is preferred.
    encoding->setSymbolicName(QStringLiteral("DefaultBinary"));
    encoding->setTypeDefinitionId(ns0(76));

    // Without a model parent the browse tree names the path.
    RoDidiNode* folder = child(objects, RoDidiNode::Object, ns1(10), QStringLiteral("Folder"), StandardIds::organizes(), false);
    child(folder, RoDidiNode::Object, ns1(11), QStringLiteral("Item"), StandardIds::organizes(), false);

    // Model parents in a circle.
    RoDidiNode* a = makeNode(RoDidiNode::Object, ns1(20), QStringLiteral("A"));
    RoDidiNode* b = makeNode(RoDidiNode::Object, ns1(21), QStringLiteral("B"));
    a->setModelParent(b);
    // This closes the circle. Starting from A the walk takes B and then meets A again, where it
    // must stop: the expected path is B_A, with each name once.
    b->setModelParent(a);
    // Child references in a circle.
    RoDidiNode* x = makeNode(RoDidiNode::Object, ns1(22), QStringLiteral("X"));
    RoDidiNode* y = makeNode(RoDidiNode::Object, ns1(23), QStringLiteral("Y"));
    x->addForwardReference(y->nodeId(), StandardIds::organizes());
    // The same circle without model parents. X is found below Y through the reference, so its path
    // is Y_X.
    y->addForwardReference(x->nodeId(), StandardIds::organizes());

    // An identifier that is a string. The export skips such a node with a message, which the tests
    // that export namespace 1 must allow for.
    makeNode(RoDidiNode::Object, UaNodeId(QStringLiteral("Named"), 1), QStringLiteral("Named"));
}

QString dataFile(const QString& relative)
{
    // The models folder lies two levels above the test data; every other path is relative to the
    // test data itself.
    if (relative.startsWith(QLatin1String("models/")))
        return QStringLiteral(QUORVELLE_TEST_DATA "/../../") + relative;
    return QStringLiteral(QUORVELLE_TEST_DATA "/") + relative;
}

// Returns the lines without their line ends. A file that cannot be opened gives the same empty
// list as an empty file, so callers have to notice that case themselves.
QStringList readLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A carriage return replaces the whole content by one telltale line, so a comparison with
    // expected rows fails with a readable reason.
    if (bytes.contains('\r'))
        return {QStringLiteral("CR found")};
    // Text that ends in a line feed splits into one empty part too many: "a\nb\n" gives "a", "b"
    // and "". An empty file gives a single empty part, which is dropped as well.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool loadModel(const QString& fileName)
{
    // No importer for the file counts as a failed load. The pointer owns the importer and deletes
    // it on return.
    std::unique_ptr<AbstractImporter> importer(createImporter(fileName));
    return importer && importer->import(fileName);
}

// Differing rows of the published lists and the naming rule behind each.
QString namingRule(const QString& published, const QString& written, const QString& nodeClass);

} // namespace

class TestNodeIdsExporter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for data-driven
    // tests around each row.
    void init();
    void cleanup();
    void symbolicPath_data();
    void symbolicPath();
    void sorting_data();
    void sorting();
    void emptyNamespace();
    void unopenableFile();
    void fullDiskKeepsTheOldFile();
    void publishedLists_data();
    void publishedLists();

private:
    // Shared by all tests and rows; files stay until the test object is destroyed, so rows that
    // use the same name overwrite each other's file.
    QTemporaryDir m_dir;
};

void TestNodeIdsExporter::init()
{
    buildModel();
}

void TestNodeIdsExporter::cleanup()
{
    // Removing the group also removes the Sorting key that a row of sorting() may have stored.
    // Otherwise the next export would run with that order.
    openUserSettings()->remove(QStringLiteral("NodeIdsExporter"));
    reset();
}

void TestNodeIdsExporter::symbolicPath_data()
{
    QTest::addColumn<UaNodeId>("node");
    QTest::addColumn<QString>("path");
    QTest::newRow("object below Objects") << ns1(1) << "Motor";
    QTest::newRow("variable of an object") << ns1(2) << "Motor_Speed";
    QTest::newRow("property of a variable") << ns1(3) << "Motor_Speed_EURange";
    QTest::newRow("object type") << ns1(4) << "MotorType";
    QTest::newRow("instance declaration") << ns1(5) << "MotorType_Speed";
    QTest::newRow("binary dictionary") << ns1(6) << "BinarySchema_MyDict";
    QTest::newRow("xml dictionary") << ns1(7) << "XmlSchema_MyDict";
    QTest::newRow("data type with a model parent") << ns1(8) << "MyStructure";
    QTest::newRow("encoding object") << ns1(9) << "MyStructure_Encoding_DefaultBinary";
    QTest::newRow("browse tree") << ns1(11) << "Folder_Item";
    QTest::newRow("model parents in a circle") << ns1(20) << "B_A";
    QTest::newRow("child references in a circle") << ns1(22) << "Y_X";
}

void TestNodeIdsExporter::symbolicPath()
{
    QFETCH(UaNodeId, node);
    QFETCH(QString, path);
    NodeIdsExporter exporter;
    QCOMPARE(exporter.symbolicPath(findNode(node)), path);
}

void TestNodeIdsExporter::sorting_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QStringList>("lines");
    // Ordered by number, not by text: as text, 10 and 100 would come before 9.
    const QStringList byId{"nine,9,Object", "ten,10,Object", "motor,100,Variable", "Beta,101,Object", "alpha,102,Object"};
    // An invalid QVariant means that the setting is not written at all, which leaves the exporter
    // with its default.
    QTest::newRow("default") << QVariant() << byId;
    QTest::newRow("1") << QVariant(1) << byId;
    QTest::newRow("7") << QVariant(7) << byId;
    // The order by name ignores case. A plain character comparison would put Beta before alpha,
    // because capital letters sort first.
    QTest::newRow("0") << QVariant(0) << QStringList{"alpha,102,Object", "Beta,101,Object", "motor,100,Variable",
                                                      "nine,9,Object", "ten,10,Object"};
}

void TestNodeIdsExporter::sorting()
{
    QFETCH(QVariant, setting);
    QFETCH(QStringList, lines);
    // Drops the model from init(), so that urn:sorting takes index 1 and the list holds nothing
    // but the nodes made here.
    reset();
    buildBaseModel();
    addNamespace(QStringLiteral("urn:sorting"));
    // The nodes are created in an order that fits neither expected list, so an export that merely
    // kept the order of creation would fail.
    for (const auto& [id, name] : QList<QPair<quint32, QString>>{
             {102, "alpha"}, {10, "ten"}, {101, "Beta"}, {9, "nine"}})
        makeNode(RoDidiNode::Object, UaNodeId(id, 1), name);
    makeNode(RoDidiNode::Variable, UaNodeId(100u, 1), QStringLiteral("motor"));
    // Differs from the variable "motor" in case and has a string identifier. It must appear in the
    // message but not in the list, hence 5 exported NodeIds for 6 nodes.
    makeNode(RoDidiNode::Object, UaNodeId(QStringLiteral("Motor"), 1), QStringLiteral("Motor"));
    if (setting.isValid())
        openUserSettings()->setValue(QStringLiteral("NodeIdsExporter/Sorting"), setting);

    const QString fileName = m_dir.filePath(QStringLiteral("sorting.csv"));
    TraceCapture capture(1);
    NodeIdsExporter exporter;
    QVERIFY(exporter.exportNodeIds(fileName, 1));
    QCOMPARE(readLines(fileName), lines);
    // The whole trace of this level is compared, so an additional message fails the test too.
    QCOMPARE(capture.lines(1), (QStringList{"Ignoring node ns=1;s=Motor with identifier type != numeric",
                                            QStringLiteral("Exported 5 NodeIds to %1").arg(fileName)}));
}

void TestNodeIdsExporter::emptyNamespace()
{
    // init() has already used index 1 for urn:test:nodeids, so this namespace gets index 2, the
    // one exported below.
    addNamespace(QStringLiteral("urn:empty"));
    const QString fileName = m_dir.filePath(QStringLiteral("empty.csv"));
    QFile old(fileName);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content\n");
    old.close();
    TraceCapture capture(1);
    NodeIdsExporter exporter;
    QVERIFY(exporter.exportNodeIds(fileName, 2));
    // Size 0 shows two things: the old content is gone, and no header line is written.
    QCOMPARE(QFileInfo(fileName).size(), 0);
    QCOMPARE(capture.lines(1), QStringList{QStringLiteral("Exported 0 NodeIds to %1").arg(fileName)});
}

void TestNodeIdsExporter::unopenableFile()
{
    const QString fileName = m_dir.filePath(QStringLiteral("no/such/folder.csv"));
    TraceCapture capture(1);
    NodeIdsExporter exporter;
    QVERIFY(!exporter.exportNodeIds(fileName, 1));
    // Namespace 1 contains a node with a string identifier, yet no message about it is expected.
    // The file must therefore be opened before the nodes are gone through.
    QCOMPARE(capture.lines(1), QStringList{QStringLiteral("Exporting NodeIds failed. Could not open file %1.").arg(fileName)});
    QVERIFY(!QFile::exists(fileName));
}

void TestNodeIdsExporter::fullDiskKeepsTheOldFile()
{
    const QString fileName = m_dir.filePath(QStringLiteral("ids.csv"));
    const QByteArray old = QByteArrayLiteral("Old,1,Object\n");
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    TraceCapture capture(1);
    NodeIdsExporter exporter;
    {
        // Room for a part of the list: the rest fails at the last flush.
        const FileSizeLimit fullDisk(100);
        // The block limits the lifetime of the size limit to the export, so that reading the file
        // back below is not affected.
        QVERIFY(!exporter.exportNodeIds(fileName, 1));
    }
    // Only the last message is compared, because the one about the skipped string identifier may
    // stand before it.
    QCOMPARE(capture.lines(1).last(), QStringLiteral("Exporting NodeIds failed. Could not write file %1.").arg(fileName));
    QVERIFY(!capture.lines(1).join(QLatin1Char('\n')).contains(QLatin1String("Exported")));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old list must survive byte for byte; a shortened or half-written file would differ here.
    QCOMPARE(file.readAll(), old);
}

void TestNodeIdsExporter::publishedLists_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("published");
    QTest::newRow("base namespace") << "http://opcfoundation.org/UA/" << "nodeids/NodeIds.csv";
    QTest::newRow("DI") << "http://opcfoundation.org/UA/DI/" << "nodesets/DI/Opc.Ua.Di.NodeIds.csv";
    QTest::newRow("IA") << "http://opcfoundation.org/UA/IA/" << "nodesets/IA/Opc.Ua.IA.NodeIds.csv";
    QTest::newRow("Machinery") << "http://opcfoundation.org/UA/Machinery/" << "nodesets/Machinery/Opc.Ua.Machinery.NodeIds.csv";
}

void TestNodeIdsExporter::publishedLists()
{
    QFETCH(QString, uri);
    QFETCH(QString, published);
    reset();
    // All four models are loaded for every row, though a row exports one namespace. The base model
    // comes first, since the others refer to its nodes.
    for (const QString& file : {QStringLiteral("models/Opc.Ua.NodeSet2.xml"), QStringLiteral("nodesets/DI/Opc.Ua.Di.NodeSet2.xml"),
                                QStringLiteral("nodesets/IA/Opc.Ua.IA.NodeSet2.xml"),
                                QStringLiteral("nodesets/Machinery/Opc.Ua.Machinery.NodeSet2.xml")})
        QVERIFY2(loadModel(dataFile(file)), qPrintable(file));
    // The index depends on the order of loading, so it is looked up by URI afterwards.
    const quint16 ns = quint16(namespaceIndex(uri));
    const QString fileName = m_dir.filePath(QStringLiteral("published.csv"));
    NodeIdsExporter exporter;
    QVERIFY(exporter.exportNodeIds(fileName, ns));

    QHash<quint32, QStringList> written;
    // Keyed by the second field: "Motor,1,Object" is stored under 1 with all three fields as its
    // value.
    for (const QString& line : readLines(fileName))
        written.insert(line.section(QLatin1Char(','), 1, 1).toUInt(), line.split(QLatin1Char(',')));
    int compared = 0;
    QStringList unexplained;
    QMap<QString, int> rules;
    for (const QString& line : readLines(dataFile(published))) {
        const QStringList row = line.split(QLatin1Char(','));
        if (row.size() != 3)
            continue;
        const quint32 id = row.at(1).toUInt();
        if (!findNode(UaNodeId(id, ns)))
            continue; // a service identifier without a node in the NodeSet
        ++compared;
        const QStringList mine = written.value(id);
        // The node exists in the address space, but the export did not list it. That is a failure,
        // unlike a published row without a node.
        if (mine.isEmpty()) {
            unexplained.append(QStringLiteral("missing: ") + line);
            continue;
        }
        if (mine == row)
            continue;
        // A naming rule can only excuse a different name. If the node class differs as well, the
        // rule stays empty and the row counts as unexplained.
        const QString rule = mine.at(2) == row.at(2) ? namingRule(row.at(0), mine.at(0), row.at(2)) : QString();
        qInfo().noquote() << (rule.isEmpty() ? QStringLiteral("UNEXPLAINED") : rule) << line << "->" << mine.join(QLatin1Char(','));
        if (rule.isEmpty())
            unexplained.append(line + QStringLiteral(" -> ") + mine.join(QLatin1Char(',')));
        else
            ++rules[rule];
    }
    qInfo() << compared << "published rows compared; differing rows by rule:" << rules;
    // Without this check the test would pass if the published list could not be read or none of
    // its ids matched a node.
    QVERIFY(compared > 0);
    QVERIFY2(unexplained.isEmpty(), qPrintable(unexplained.mid(0, 40).join(QLatin1Char('\n'))));
}

namespace {

// Returns a label for the rule that explains the difference, or an empty string if none does. The
// order matters: BinarySchema_MyDict also ends in _MyDict, so the general rule has to come last.
// The %1 in the labels is plain text and is not filled in.
QString namingRule(const QString& published, const QString& written, const QString& nodeClass)
{
    Q_UNUSED(nodeClass);
    // Dictionaries (and what lies below them) below the type systems.
    if (written == QStringLiteral("BinarySchema_") + published)
        return QStringLiteral("below OPC Binary: BinarySchema_%1");
    if (written == QStringLiteral("XmlSchema_") + published)
        return QStringLiteral("below XML Schema: XmlSchema_%1");
    // The published lists name the node by its own symbolic name; the export
    // puts the names of its model and browse-tree parents in front (up to
    // Objects), so RootFolder, Server and the like stand before them.
    if (written.endsWith(QLatin1Char('_') + published))
        return QStringLiteral("parents in front");
    return QString();
}

} // namespace

QUORVELLE_TEST_MAIN(TestNodeIdsExporter)
#include "tst_nodeidsexporter.moc"
