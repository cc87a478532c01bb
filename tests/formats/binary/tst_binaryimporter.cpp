/*
 * Tests BinaryImporter with files assembled byte by byte in ModelFileBytes and with files saved by
 * BinaryExporter. Accepted files are checked through the nodes, references, users and model
 * information they bring into the process; refused files through snapshots taken before and after,
 * which must not differ. versionFixture builds one model in the layouts 0 to 4 and records where
 * its sections end, so that badInput_data can damage a chosen place. Since the importer writes to
 * process-wide tables, init() resets them before each test, and checkImport does so again for each
 * mutated input.
 */
#include "addressspacecomparison.h"
#include "binarymodelfixture.h"
#include "modelfilebytes.h"
#include "namespacefixture.h"
#include "tracecapture.h"

#include "core/model/internalreference.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/publishedmodel.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "formats/binary/publishedmodelblock.h"
#include "formats/binary/referencecompleteness.h"

#include "testmain.h"

#include <QDir>
#include <QDomDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace BinaryModelFixture;

namespace {

const QString BaseUri = QStringLiteral("http://opcfoundation.org/UA/");
// Named in the fixture files, but no test loads a model for it, so references into it stay open.
const QString UnloadedUri = QStringLiteral("urn:test:unloaded");

// In UTC and constant, so a date read back can be compared exactly.
QDateTime fixedDate()
{
    return QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10), Qt::UTC);
}

// The offsets where each section of a fixture ends.
struct Sections
{
    // Each end is also the start of the next section: the node count stands at blocks, the
    // reference count at nodes and the internal reference count at references.
    int header = 0;
    int namespaces = 0;
    int extensions = 0;
    int blocks = 0;
    int nodes = 0;
    int references = 0;
    int internalReferences = 0;
    int end = 0;
};

// A file of the version in that version's layout: two Objects of model A, a
// type definition, a reference from a base node, one to a namespace that is
// not loaded, a model parent, model information; from version 2 a model
// extension, from version 3 a users block and default access information.
QByteArray versionFixture(int version, Sections* sections = nullptr)
{
    ModelFileBytes f;
    Sections s;
    f.header(version);
    s.header = int(f.bytes.size());
    // Fixes the indices used by the records below: 0 is the base model, 1 is model A, 2 is the
    // namespace that is not loaded.
    f.stringArray({BaseUri, uriA(), UnloadedUri});
    s.namespaces = int(f.bytes.size());
    // Older layouts have no such section at all, not an empty one, so for versions 0 and 1 the
    // offset extensions equals namespaces.
    if (version >= 2)
        f.uint32(1).utf16(QStringLiteral("<ModelNote>v%1</ModelNote>").arg(version));
    s.extensions = int(f.bytes.size());
    if (version >= 3) {
        // Users (1) and default access (4), with no groups block. The blocks follow in the order
        // of their bits.
        f.uint32(1 | 4);
        f.byteString(ModelFileBytes::nameBlock({QStringLiteral("reader")}));
        // User 1 is "reader", the first name in the block above.
        f.byteString(ModelFileBytes::accessInfo(false, false, {{1, 0x3}}, {}, 0));
    }
    s.blocks = int(f.bytes.size());
    const QStringList extensions = version >= 1 ? QStringList{QStringLiteral("<Hint>h</Hint>")} : QStringList();
    // The first flag asks for signing and the last value holds the permissions of others;
    // fileVersions checks both on Pump.
    const QByteArray access = version >= 3 ? ModelFileBytes::accessInfo(true, false, {{1, 0x2}}, {}, 0x8)
                                           : QByteArray();
    f.int32(2);
    f.objectRecord(version, 1, 5001, QStringLiteral("Pump"), 1, extensions, access);
    f.objectRecord(version, 1, 5002, QStringLiteral("Valve"));
    s.nodes = int(f.bytes.size());
    // Pump gets its type definition 0:58, the base node 0:2253 organizes Pump, and Valve points to
    // 2:77, which no file supplies. Valve itself gets no type definition here.
    f.uint32(3);
    f.referenceRecord(1, 5001, 0, 58, 0, 40);
    f.referenceRecord(0, 2253, 1, 5001, 0, 35);
    f.referenceRecord(1, 5002, 2, 77, 0, 35);
    s.references = int(f.bytes.size());
    // Makes Pump the model parent of Valve.
    f.uint32(1).internalReferenceRecord(1, 5002, 1, 5001, 0);
    s.internalReferences = int(f.bytes.size());
    // The file version doubles as the patch number of the current modeler version, so version 3
    // gives 1.0.3 and fileVersions can see that the section was read at the right place.
    f.modelInformation(1, 0, version, fixedDate(), 0);
    s.end = int(f.bytes.size());
    if (sections)
        *sections = s;
    return f.bytes;
}

// A v4 file of model A with the given node, reference and internal-reference
// records after a minimal front.
QByteArray customFile(const std::function<void(ModelFileBytes&)>& body, const QStringList& uris = {},
                      quint32 mask = 0, const QList<QByteArray>& blocks = {})
{
    ModelFileBytes f;
    // An empty URI list stands for base and A, which makes A index 1 in the records the body
    // writes. The zero after the list means no model extensions.
    f.header(4).stringArray(uris.isEmpty() ? QStringList{BaseUri, uriA()} : uris).uint32(0).uint32(mask);
    // The caller has to pass one block for each bit set in mask, lowest bit first; nothing here
    // checks that they agree.
    for (const QByteArray& block : blocks)
        f.byteString(block);
    // The body also writes the counts and the model information, so a caller can leave the file
    // broken off at any point.
    body(f);
    return f.bytes;
}

QString write(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    writeFileBytes(path, bytes);
    return path;
}

// Looks up A's index at each call, since the process may number A differently from the file.
// Answers null when A is not in the table, which tests of refused files rely on.
RoDidiNode* nodeA(quint32 id)
{
    const int ns = namespaceIndex(uriA());
    return ns < 0 ? nullptr : findNode(UaNodeId(id, quint16(ns)));
}

// The reader's own lines, without the repairs of the post-processing that
// fixtures without type definitions cause.
QStringList readerLines(const TraceCapture& trace, int level = -1)
{
    // Matched as parts of a line, as the repair lines also contain varying text.
    static const QStringList repairs{QStringLiteral("TypeDefinition error"), QStringLiteral("No TypeDefinition set"),
                                     QStringLiteral("Setting TypeDefinition to ")};
    QStringList lines;
    for (const TraceCapture::Line& line : trace.entries()) {
        // The default level -1 takes the lines of every level.
        if (level >= 0 && line.level != level)
            continue;
        bool repair = false;
        for (const QString& text : repairs)
            repair = repair || line.text.contains(text);
        // Drops one trailing line break, so expected texts can be written without it.
        if (!repair)
            lines.append(line.text.chopped(line.text.endsWith(QLatin1Char('\n')) ? 1 : 0));
    }
    return lines;
}

QString xmlText(const QDomNode& node)
{
    QString text;
    QTextStream stream(&text);
    // Indent -1 adds no white space, so a search for a nested element finds it in one piece.
    node.save(stream, -1);
    return text;
}

QString firstLines(const QStringList& differences)
{
    // At most eight differences, to keep the message of a failed test readable.
    return differences.mid(0, 8).join(QLatin1Char('\n'));
}

} // namespace

class TestBinaryImporter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fileVersions_data();
    void fileVersions();
    void unknownDocumentExtensions();
    void publishedModelBlock_data();
    void publishedModelBlock();
    void usersRemapped();
    void userIdBeyondItsBlock();
    void duplicateNodeIdKeepsFirst();
    void referenceRecordRules_data();
    void referenceRecordRules();
    void roundTrip();
    void crossModelReferencesInBothOrders();
    void badInput_data();
    void badInput();
    void failedDuplicateDecodeRestoresRegistry();
    void rollbackLeavesOtherModelsReferences();
    void mutatedFiles();
    void regressionInputs_data();
    void regressionInputs();

private:
    // Shared by all tests and rows of this object; rows of one test reuse a file name and replace
    // the file.
    QTemporaryDir m_dir;
};

void TestBinaryImporter::init()
{
    resetToBase();
}

void TestBinaryImporter::fileVersions_data()
{
    QTest::addColumn<int>("version");
    for (int v = 0; v <= 4; ++v)
        QTest::addRow("version %d", v) << v;
}

// Runs the same checks on each layout. What a version does not carry must come out empty, not as a
// leftover of misread bytes.
void TestBinaryImporter::fileVersions()
{
    QFETCH(int, version);
    const QString path = write(m_dir, QStringLiteral("v%1.ua").arg(version), versionFixture(version));
    BinaryImporter importer;
    QVERIFY(importer.import(path));
    QCOMPARE(importer.namespaceUri(), uriA());
    QVERIFY(namespaceIndex(UnloadedUri) >= 0); // named by the file, registered though not loaded

    RoDidiNode* pump = nodeA(5001);
    RoDidiNode* valve = nodeA(5002);
    QVERIFY(pump && valve);
    QCOMPARE(pump->nodeClass(), RoDidiNode::Object);
    QCOMPARE(pump->browseName().name(), QStringLiteral("Pump"));
    QCOMPARE(pump->displayName().text(), QStringLiteral("Pump"));
    QCOMPARE(pump->description().text(), QStringLiteral("About Pump"));
    QCOMPARE(pump->writeMask(), 0x10u);
    QCOMPARE(pump->eventNotifier(), quint8(1));
    // Comes from the reference record with type 0:40, which sets the type definition.
    QCOMPARE(pump->typeDefinitionId(), UaNodeId(58u, 0));
    QCOMPARE(valve->modelParent().data(), pump);
    // The source is a node of the base model, so a file of A also adds references to nodes it does
    // not own.
    QVERIFY(findNode(UaNodeId(2253u, 0))->findReference(pump->nodeId(), StandardIds::organizes(), false));
    QCOMPARE(pump->extensions().size(), version >= 1 ? 1 : 0);
    if (version >= 1) {
        const QString text = xmlText(pump->extensions().first());
        QVERIFY2(text.contains(QStringLiteral("<Hint>h</Hint>")), qPrintable(text));
    }
    const quint16 ns = quint16(namespaceIndex(uriA()));
    QCOMPARE(modelExtensions(ns).size(), version >= 2 ? 1 : 0);
    // Version 4 gives patch 4. The model information is the last section, so a wrong length read
    // anywhere before would spoil it.
    QCOMPARE(modelInformation(ns).modelerVersionCurrent().patch(), version);
    QCOMPARE(modelInformation(ns).creationDate(), fixedDate());
    if (version >= 3) {
        // Looked up by name, because the process hands out its own ids; the file's id 1 need not
        // be kept.
        const quint16 reader = UserManagerment::users()->id(QStringLiteral("reader"));
        QVERIFY(reader > 0);
        QCOMPARE(defaultNodeAccessInfo(ns).userPermission().id(), reader);
        QCOMPARE(pump->nodeAccessInfo().userPermission().id(), reader);
        QVERIFY(pump->nodeAccessInfo().signingRequired());
        QCOMPARE(pump->nodeAccessInfo().otherPermissions().permissions(), 0x8u);
    } else {
        // Before version 3 there is no users block, so the import must not add a name.
        QVERIFY(UserManagerment::users()->names().isEmpty());
        QVERIFY(defaultNodeAccessInfo(ns).isNull());
    }
    // The reference to the namespace that is not loaded waits at Valve.
    const QList<QPointer<UaReference>> references = valve->references();
    bool waiting = false;
    // Compared by target id, since there is no target node to compare. The QPointer can be null
    // and is tested first.
    for (const QPointer<UaReference>& r : references)
        waiting = waiting || (r && r->targetId() == UaNodeId(77u, quint16(namespaceIndex(UnloadedUri))));
    QVERIFY(waiting);
    // There may be no instance yet, and then nothing can be marked. Loading a model must not count
    // as changing it.
    if (ModifiedNamespaces* modified = ModifiedNamespaces::existingInstance())
        QVERIFY(!modified->isModified(ns));
}

void TestBinaryImporter::unknownDocumentExtensions()
{
    // Mask 17 is 1 + 16. The users block is known, the block for 16 is not; each block carries its
    // length, so the reader can step over it and go on with the nodes.
    const QByteArray bytes = customFile(
        [](ModelFileBytes& f) {
            f.int32(1).objectRecord(4, 1, 5001, QStringLiteral("Pump"));
            f.uint32(0).uint32(0).modelInformation(1, 6, 3, fixedDate(), 0);
        },
        {}, 17, {ModelFileBytes::nameBlock({QStringLiteral("reader")}), QByteArray("future block")});
    TraceCapture trace;
    BinaryImporter importer;
    QVERIFY(importer.import(write(m_dir, QStringLiteral("mask17.ua"), bytes)));
    QCOMPARE(readerLines(trace, 0), QStringList{QStringLiteral("Ignoring unknown extensions at document level. Please update "
                                                        "to a newer version of Quorvelle")});
    // The known block in front of the unknown one is still used.
    QCOMPARE(UserManagerment::users()->names(), QStringList{QStringLiteral("reader")});
    // Finding the node shows that reading resumed at the right byte after the skipped block.
    QVERIFY(nodeA(5001));
}

void TestBinaryImporter::publishedModelBlock_data()
{
    QTest::addColumn<int>("cut"); // bytes taken off the end of the block
    QTest::addColumn<bool>("loads");
    QTest::newRow("whole block") << 0 << true;
    QTest::newRow("block cut in the required models") << 5 << false;
    // -1 is a marker: the test then keeps the first four bytes only.
    QTest::newRow("block of the format number only") << -1 << false;
}

void TestBinaryImporter::publishedModelBlock()
{
    // Extension block 8: what the imported NodeSet2 file's Model element said.
    QFETCH(int, cut);
    QFETCH(bool, loads);
    PublishedModel published;
    published.model = {uriA(), QStringLiteral("2.1"), fixedDate(), QStringLiteral("2.1.0"), QStringLiteral("urn:x")};
    // The null date and empty strings check that missing attributes come back as missing.
    published.requiredModels = {{BaseUri, QStringLiteral("1.05.02"), QDateTime(), QString(), QString()}};
    // The leading colons are needed: inside this class the plain name means the test function,
    // which hides the free function.
    QByteArray block = ::publishedModelBlock(published);
    // Cut before the block is put into the file, so its stored length fits what remains. The error
    // thus lies inside the block and not in the file's structure.
    block = cut < 0 ? block.left(4) : block.left(block.size() - cut);
    const QByteArray bytes = customFile(
        [](ModelFileBytes& f) {
            f.int32(1).objectRecord(4, 1, 5001, QStringLiteral("Pump"));
            f.uint32(0).uint32(0).modelInformation(1, 6, 3, fixedDate(), 0);
        },
        {}, 8, {block});
    TraceCapture trace;
    BinaryImporter importer;
    QCOMPARE(importer.import(write(m_dir, QStringLiteral("published.ua"), bytes)), loads);
    const int ns = namespaceIndex(uriA());
    if (loads) {
        QCOMPARE(readerLines(trace, 0), QStringList());
        QVERIFY(publishedModel(quint16(ns)) == published);
    } else {
        // A refused file may leave no namespace at all, and then there is no index to ask about.
        QVERIFY(ns < 0 || !hasPublishedModel(quint16(ns)));
        QVERIFY(!nodeA(5001));
    }
}

void TestBinaryImporter::usersRemapped()
{
    // With "x" first, "reader" is 2 in the process but 1 in the file. The file's second user,
    // "newbie", is not known yet and has to be added as 3.
    UserManagerment::users()->add(QStringLiteral("x"));
    UserManagerment::users()->add(QStringLiteral("reader"));
    UserManagerment::groups()->add(QStringLiteral("g0"));
    // Taken down before the import, so the test need not know which groups the reset leaves.
    const QStringList groups = UserManagerment::groups()->names();
    const QByteArray bytes = customFile(
        [](ModelFileBytes& f) {
            f.int32(1).objectRecord(4, 1, 5001, QStringLiteral("Pump"), 0, {},
                                    ModelFileBytes::accessInfo(false, false, {{1, 1}, {2, 2}}, {{1, 4}}, 0));
            f.uint32(0).uint32(0).modelInformation(1, 6, 3, fixedDate(), 0);
        },
        {}, 3,
        {ModelFileBytes::nameBlock({QStringLiteral("reader"), QStringLiteral("newbie")}),
         ModelFileBytes::nameBlock({QStringLiteral("crew")})});
    BinaryImporter importer;
    QVERIFY(importer.import(write(m_dir, QStringLiteral("users.ua"), bytes)));
    QCOMPARE(UserManagerment::users()->names(),
             (QStringList{QStringLiteral("x"), QStringLiteral("reader"), QStringLiteral("newbie")}));
    // The new group goes to the end, so the ids of the groups already present stay as they were.
    QCOMPARE(UserManagerment::groups()->names(), groups + QStringList{QStringLiteral("crew")});
    const NodeAccessInfo access = nodeA(5001)->nodeAccessInfo();
    QCOMPARE(access.userPermissions().size(), 2);
    // File ids 1 and 2 have become 2 and 3, in the order of the entries.
    QCOMPARE(access.userPermissions().at(0).id(), quint16(2));
    QCOMPARE(access.userPermissions().at(1).id(), quint16(3));
    // Ids count from 1, so the last of n + 1 names has the id n + 1.
    QCOMPARE(access.groupPermissions().at(0).id(), quint16(groups.size() + 1));
}

// The access entry names user 5, while the users block has one name. The import goes on, the entry
// ends up with user id 0, and exactly one error line tells of it.
void TestBinaryImporter::userIdBeyondItsBlock()
{
    const QByteArray bytes = customFile(
        [](ModelFileBytes& f) {
            f.int32(1).objectRecord(4, 1, 5001, QStringLiteral("Pump"), 0, {},
                                    ModelFileBytes::accessInfo(false, false, {{5, 1}}, {}, 0));
            f.uint32(0).uint32(0).modelInformation(1, 6, 3, fixedDate(), 0);
        },
        {}, 1, {ModelFileBytes::nameBlock({QStringLiteral("reader")})});
    TraceCapture trace;
    BinaryImporter importer;
    QVERIFY(importer.import(write(m_dir, QStringLiteral("beyond.ua"), bytes)));
    QCOMPARE(nodeA(5001)->nodeAccessInfo().userPermission().id(), quint16(0));
    QCOMPARE(readerLines(trace, 0).size(), 1);
}

// The second record with an id already taken is dropped, and the records after it must still be
// read correctly. A reference to the shared id has to end at the first node.
void TestBinaryImporter::duplicateNodeIdKeepsFirst()
{
    const QByteArray bytes = customFile([](ModelFileBytes& f) {
        f.int32(3);
        f.objectRecord(4, 1, 5001, QStringLiteral("First"));
        f.objectRecord(4, 1, 5001, QStringLiteral("Second"));
        f.objectRecord(4, 1, 5002, QStringLiteral("Other"));
        f.uint32(1).referenceRecord(1, 5002, 1, 5001, 0, 35);
        f.uint32(0).modelInformation(1, 6, 3, fixedDate(), 0);
    });
    TraceCapture trace;
    {
        // The importer is gone before the checks, so whatever it cleans up on destruction has
        // already happened.
        BinaryImporter importer;
        QVERIFY(importer.import(write(m_dir, QStringLiteral("duplicate.ua"), bytes)));
    }
    QCOMPARE(readerLines(trace), QStringList{QStringLiteral("NodeId 1:5001 is already used by another node. Node is skipped.")});
    RoDidiNode* kept = nodeA(5001);
    QVERIFY(kept);
    QCOMPARE(kept->browseName().name(), QStringLiteral("First"));
    // The dropped node had the same id, so getting rid of it must not remove the first node's
    // entry from the registry.
    QCOMPARE(nodeRegistry().value(kept->nodeId()).data(), kept);
    QVERIFY(nodeA(5002)->findReference(kept->nodeId(), StandardIds::organizes(), false));
}

void TestBinaryImporter::referenceRecordRules_data()
{
    QTest::addColumn<int>("sourceId");
    QTest::addColumn<int>("targetNs");
    QTest::addColumn<int>("targetId");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("lines");

    // Type 35 is hierarchical and type 40 is not; only the hierarchical loop is dropped, as the
    // next row shows.
    QTest::newRow("hierarchical to itself")
        << 5001 << 1 << 5001 << 35 << "none"
        << QStringList{QStringLiteral("Hierarchical reference from Pump (1:5001) to itself with ReferenceType "
                                      "Organizes is ignored")};
    QTest::newRow("non-hierarchical to itself") << 5001 << 1 << 5001 << 40 << "reference" << QStringList();
    // The target 0:58 is BaseObjectType, an ObjectType of the base model, and Pump is a plain
    // Object.
    QTest::newRow("HasComponent to an ObjectType")
        << 5001 << 0 << 58 << 47 << "none"
        << QStringList{QStringLiteral("Warning: Ignoring HasComponent reference form Pump to BaseObjectType")};
    // A stored reference of type 50 is not kept as a reference but becomes the model parent of its
    // source.
    QTest::newRow("HasModelParent") << 5002 << 1 << 5001 << 50 << "model parent" << QStringList();
    QTest::newRow("both ends missing")
        << 9 << 1 << 8 << 35 << "none" << QStringList{QStringLiteral("Reference from 1:9 to 1:8 has no loaded end. Skipped.")};
}

void TestBinaryImporter::referenceRecordRules()
{
    QFETCH(int, sourceId);
    QFETCH(int, targetNs);
    QFETCH(int, targetId);
    QFETCH(int, type);
    QFETCH(QString, kept);
    QFETCH(QStringList, lines);
    const QByteArray bytes = customFile([&](ModelFileBytes& f) {
        f.int32(2).objectRecord(4, 1, 5001, QStringLiteral("Pump")).objectRecord(4, 1, 5002, QStringLiteral("Valve"));
        // The source is in namespace 1 in every row, so sourceId alone picks the node: 5001 is
        // Pump and 5002 is Valve.
        f.uint32(1).referenceRecord(1, quint32(sourceId), quint16(targetNs), quint32(targetId), 0, quint32(type));
        f.uint32(0).modelInformation(1, 6, 3, fixedDate(), 0);
    });
    TraceCapture trace;
    BinaryImporter importer;
    // A record that breaks a rule costs only that record; the file is accepted in all rows.
    QVERIFY(importer.import(write(m_dir, QStringLiteral("rules.ua"), bytes)));
    QStringList written = readerLines(trace);
    QCOMPARE(written, lines);
    RoDidiNode* pump = nodeA(5001);
    RoDidiNode* valve = nodeA(5002);
    // Leaves out type definitions, because the post-processing after loading gives one to nodes
    // that lack it. Counting them would hide whether the tested record was kept.
    auto countReferences = [](RoDidiNode* node) {
        int n = 0;
        for (const QPointer<UaReference>& r : node->references())
            n += (r && r->referenceTypeId() != StandardIds::hasTypeDefinition()) ? 1 : 0;
        return n;
    };
    if (kept == QLatin1String("none")) {
        QCOMPARE(countReferences(pump), 0);
        QCOMPARE(countReferences(valve), 0);
    } else if (kept == QLatin1String("reference")) {
        QVERIFY(pump->findReference(pump->nodeId(), UaNodeId(quint32(type), 0), false));
    } else {
        QCOMPARE(countReferences(valve), 0);
        QCOMPARE(valve->modelParent().data(), pump);
        // The internal reference is entered at both ends, so child and parent each have one.
        QCOMPARE(valve->internalReferences().size(), 1);
        QCOMPARE(valve->internalReferences().first()->kind(), int(ModelParent));
        QCOMPARE(pump->internalReferences().size(), 1);
    }
}

void TestBinaryImporter::roundTrip()
{
    const quint16 ns = buildRichModel(uriA());
    // The base namespace is included, since its nodes can have references to A. The loss list
    // leaves out what the format does not carry.
    const AddressSpaceSnapshot original = snapshotNamespaces({BaseUri, uriA()}, binaryModelFileLosses());
    const QString path = m_dir.filePath(QStringLiteral("rich.ua"));
    {
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(path, uriA()));
    }
    // Removes A's nodes, so what the second snapshot finds can only come from the file.
    unloadNamespace(ns);
    {
        BinaryImporter importer;
        QVERIFY(importer.import(path));
    }
    // The same process, so A, its users and its groups may still have their old ids here. The
    // second load below takes that help away.
    QStringList differences = compareSnapshots(original, snapshotNamespaces({BaseUri, uriA()}, binaryModelFileLosses()));
    QVERIFY2(differences.isEmpty(), qPrintable(firstLines(differences)));

    // Another process, whose namespace table and user list differ.
    resetToBase();
    // Takes index 1, so A gets another index than in the file; the extra user and group shift
    // their ids as well.
    addNamespace(QStringLiteral("urn:first:loaded"));
    UserManagerment::users()->add(QStringLiteral("someone"));
    UserManagerment::groups()->add(QStringLiteral("others"));
    {
        BinaryImporter importer;
        QVERIFY(importer.import(path));
    }
    // The comparison goes by namespace URI, which is why snapshots from two different tables can
    // match.
    differences = compareSnapshots(original, snapshotNamespaces({BaseUri, uriA()}, binaryModelFileLosses()));
    QVERIFY2(differences.isEmpty(), qPrintable(firstLines(differences)));

    // The saved copy names the writing program; the comparison without that
    // loss sees it.
    QVERIFY(!compareSnapshots(snapshotNamespaces({uriA()}), original).isEmpty());
}

void TestBinaryImporter::crossModelReferencesInBothOrders()
{
    const quint16 a = buildRichModel(uriA());
    // B comes after A and has the higher index, so B's file stores the references between the two,
    // including the one that starts at A's node 5001.
    const quint16 b = quint16(addNamespace(uriB()));
    RoDidiNode* b1 = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(1u, b), QStringLiteral("B1"));
    // B1's type belongs to A, so loading B first leaves even its type definition waiting.
    b1->addForwardReference(UaNodeId(1001u, a), StandardIds::hasTypeDefinition());
    findNode(UaNodeId(5001u, a))->addForwardReference(b1->nodeId(), StandardIds::organizes());
    RoDidiNode* b2 = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(2u, b), QStringLiteral("Speed"));
    b1->addForwardReference(b2->nodeId(), StandardIds::hasComponent());
    b2->setModelParent(b1);
    // A link from B into A that is not an ordinary reference and must also survive both orders.
    b2->setInstanceDeclaration(findNode(UaNodeId(6001u, a)));
    b2->addForwardReference(UaNodeId(63u, 0), StandardIds::hasTypeDefinition());
    ModelInformation informationB;
    informationB.setCreationDate(fixedDate());
    setModelInformation(b, informationB);

    const QStringList uris{BaseUri, uriA(), uriB()};
    const AddressSpaceSnapshot original = snapshotNamespaces(uris, binaryModelFileLosses());
    const QString fileA = m_dir.filePath(QStringLiteral("cross-a.ua"));
    const QString fileB = m_dir.filePath(QStringLiteral("cross-b.ua"));
    {
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(fileA, uriA()));
        QVERIFY(exporter.exportModel(fileB, uriB()));
    }
    // With B first, A's nodes are missing while B's links are read, so they must be joined when A
    // arrives. Both orders have to end in the same state as the original.
    for (const QStringList& order : {QStringList{fileA, fileB}, QStringList{fileB, fileA}}) {
        resetToBase();
        for (const QString& file : order) {
            BinaryImporter importer;
            QVERIFY(importer.import(file));
        }
        // Started after the imports, so that only lines of the final sweep are caught.
        TraceCapture trace;
        // Removes references whose other end is still missing. No trace line means that none was
        // left, so every link had found its target.
        QVERIFY(removeIncompleteReferences(
            QList<quint16>{quint16(namespaceIndex(uriA())), quint16(namespaceIndex(uriB()))}));
        QCOMPARE(trace.lines(), QStringList());
        const QStringList differences = compareSnapshots(original, snapshotNamespaces(uris, binaryModelFileLosses()));
        QVERIFY2(differences.isEmpty(), qPrintable(order.join(QLatin1Char(' ')) + QLatin1Char('\n') + firstLines(differences)));
    }
}

void TestBinaryImporter::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    Sections s;
    const QByteArray good = versionFixture(4, &s);
    const QString damaged = QStringLiteral("Model file %1 is damaged (%2); nothing of it was loaded.");
    auto cut = [&good](int at) { return good.left(at); };
    // Fills %1 with "%1" again, because the path is known only in badInput. The two-argument form
    // of arg() replaces both places in one step, so the restored marker is not replaced by the
    // section name.
    auto damagedLine = [&damaged](const QString& section) { return QStringList{damaged.arg(QStringLiteral("%1"), section)}; };

    // Without a full header the data is not recognised as a model file, and the import fails
    // without a line.
    QTest::newRow("cut in the header") << cut(s.header - 2) << QStringList();
    QTest::newRow("cut in the namespace list") << cut(s.namespaces - 3) << damagedLine("namespace list");
    QTest::newRow("cut in the model extensions") << cut(s.extensions - 3) << damagedLine("model extensions");
    QTest::newRow("cut in the extension blocks") << cut(s.blocks - 3) << damagedLine("extension blocks");
    // Four bytes of node count and 26 bytes of the first record remain.
    QTest::newRow("cut in the first node") << cut(s.blocks + 30) << damagedLine("nodes");
    QTest::newRow("cut in the second node") << cut(s.nodes - 3) << damagedLine("nodes");
    QTest::newRow("cut in the references") << cut(s.references - 5) << damagedLine("references");
    QTest::newRow("cut in the internal references") << cut(s.internalReferences - 2) << damagedLine("internal references");
    QTest::newRow("cut in the model information") << cut(s.end - 1) << damagedLine("model information");

    QByteArray magic = good;
    magic[0] = 0x4C;
    QTest::newRow("wrong magic") << magic << QStringList();
    QByteArray version = good;
    // The version takes bytes 4 to 7 with the high byte first, so byte 7 alone turns 4 into 5.
    version[7] = 5;
    QTest::newRow("version 5") << version
                               << QStringList{QStringLiteral("Encodingversion 5 of file %1 not valid for this version of "
                                                             "Quorvelle."),
                                              QStringLiteral("Please update Quorvelle or import the model as XML file.")};
    QByteArray negative = good;
    // Overwrites the node count with -1, which must be an error and must not be taken as no nodes.
    negative.replace(s.blocks, 4, QByteArray::fromHex("ffffffff"));
    QTest::newRow("negative node count") << negative << damagedLine("nodes");
    QByteArray huge = good;
    // Far more records than the file has bytes for. The reader has to stop at the end of the data
    // whatever the count says.
    huge.replace(s.nodes, 4, QByteArray::fromHex("7ffffff0"));
    QTest::newRow("huge reference count") << huge << damagedLine("references");
    QByteArray hugeInternal = good;
    // Read as unsigned this is a count of over four billion; as a signed number it would be -16.
    hugeInternal.replace(s.references, 4, QByteArray::fromHex("fffffff0"));
    QTest::newRow("huge internal reference count") << hugeInternal << damagedLine("internal references");
    QByteArray nodeNamespace = good;
    // Skips the node count and the first four bytes of the record. The list has three entries, so
    // indices 0 to 2 are valid and 7 is not.
    nodeNamespace.replace(s.blocks + 4 + 4, 2, QByteArray::fromHex("0007"));
    QTest::newRow("node namespace beyond the list") << nodeNamespace
                                                    << (QStringList{QStringLiteral("Reading invalid namespace index")}
                                                        + damagedLine("nodes"));
    QByteArray browseNameNamespace = good;
    // The browse name's index follows ten bytes after that of the NodeId, so the NodeId itself is
    // still read without error.
    browseNameNamespace.replace(s.blocks + 4 + 4 + 10, 2, QByteArray::fromHex("0007"));
    QTest::newRow("browse name namespace beyond the list")
        << browseNameNamespace << (QStringList{QStringLiteral("Reading invalid namespace index")} + damagedLine("nodes"));
    QByteArray referenceNamespace = good;
    // 3 is the first index past the list, so this tests the exact border.
    referenceNamespace.replace(s.nodes + 4, 2, QByteArray::fromHex("0003"));
    QTest::newRow("reference namespace beyond the list")
        << referenceNamespace << (QStringList{QStringLiteral("Reading invalid namespace index")} + damagedLine("references"));
    QByteArray usersBlock = good;
    // The mask takes the first four bytes, so this is the length of the users block. Two bytes
    // cannot hold even the count of names.
    usersBlock.replace(s.extensions + 4, 4, QByteArray::fromHex("00000002"));
    QTest::newRow("users block cut short") << usersBlock << damagedLine("extension blocks");
}

void TestBinaryImporter::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    // An existing model whose state the failed import must not touch.
    const quint16 b = buildRichModel(uriB());
    // A user and a modified mark give the snapshot state beyond nodes and references, so a
    // rollback that misses them is caught.
    UserManagerment::users()->add(QStringLiteral("present"));
    ModifiedNamespaces::instance()->setModified(b);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    // Makes sure the snapshot records the modified mark; otherwise the comparison at the end could
    // not notice its loss.
    QVERIFY(before.processState.contains(QStringLiteral("modified %1 1").arg(b)));
    const QString path = write(m_dir, QStringLiteral("bad.ua"), bytes);
    TraceCapture trace;
    {
        BinaryImporter importer;
        QVERIFY(!importer.import(path));
    }
    QStringList expected;
    // Only lines with a place for the path are filled, since QString::arg prints a warning when
    // the text has none.
    for (const QString& line : std::as_const(lines))
        expected.append(line.contains(QLatin1String("%1")) ? line.arg(path) : line);
    QCOMPARE(trace.lines(), expected);
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(firstLines(differences)));
    // The namespace list was read before the damage in most rows, so the rollback must also take A
    // out of the table again.
    QCOMPARE(namespaceIndex(uriA()), -1);
}

void TestBinaryImporter::failedDuplicateDecodeRestoresRegistry()
{
    // The second record names the base model's Server and breaks off inside.
    ModelFileBytes server;
    // Namespace 0 makes this the id of a node that is already loaded from the base model.
    server.objectRecord(4, 0, 2253, QStringLiteral("Impostor"));
    QByteArray bytes = customFile([&server](ModelFileBytes& f) {
        f.int32(2).objectRecord(4, 1, 5001, QStringLiteral("Pump"));
        // Six bytes are missing at the end, so the id and the browse name are read before decoding
        // fails. The clash of ids and the failure thus meet in one record.
        f.raw(server.bytes.left(server.bytes.size() - 6));
    });
    RoDidiNode* original = findNode(UaNodeId(2253u, 0));
    QVERIFY(original);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    {
        BinaryImporter importer;
        QVERIFY(!importer.import(write(m_dir, QStringLiteral("dup-broken.ua"), bytes)));
    }
    // Compares pointers, as a replacement with the same id would pass a comparison of ids.
    QCOMPARE(findNode(UaNodeId(2253u, 0)), original);
    QCOMPARE(original->browseName().name(), QStringLiteral("Server"));
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(firstLines(differences)));
}

void TestBinaryImporter::rollbackLeavesOtherModelsReferences()
{
    // Model B (loaded) waits for node 5001 of A with a dangling reference and a
    // dangling model parent. A damaged file of A creates that node, and adds a
    // reference to B's node (which makes B's waiting reference find it), then
    // breaks off.
    const quint16 a = quint16(addNamespace(uriA()));
    const quint16 b = quint16(addNamespace(uriB()));
    RoDidiNode* b1 = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(1u, b), QStringLiteral("B1"));
    auto* waiting = new UaDanglingReference(b1, UaNodeId(5001u, a), StandardIds::organizes());
    b1->addReference(waiting);
    // Sets only the id, as node 5001 does not exist yet.
    b1->setModelParentId(UaNodeId(5001u, a));
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();

    const QByteArray bytes = customFile(
        [](ModelFileBytes& f) {
            f.int32(1).objectRecord(4, 1, 5001, QStringLiteral("Pump"));
            // Announces two references. The first, from B1 to Pump, is complete, and the two bytes
            // after it are all there is of the second.
            f.uint32(2).referenceRecord(2, 1, 1, 5001, 0, 40);
            f.raw(QByteArray::fromHex("0001"));
        },
        {BaseUri, uriA(), uriB()});
    {
        BinaryImporter importer;
        QVERIFY(!importer.import(write(m_dir, QStringLiteral("partial.ua"), bytes)));
    }
    QVERIFY(findNode(b1->nodeId()) == b1);
    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    QVERIFY2(differences.isEmpty(), qPrintable(firstLines(differences)));
    // The very object made above must still hang at B1, not an equal one put in its place.
    QVERIFY(b1->references().contains(QPointer<UaReference>(waiting)));
}

namespace {

QByteArray mutate(const QByteArray& source, QRandomGenerator& random)
{
    QByteArray bytes = source;
    // Values 2 and 3 both reach the default branch, so about half of the calls flip bits, a
    // quarter cut the file and a quarter overwrite four bytes.
    switch (random.bounded(4)) {
    case 0:
        // bounded() leaves out its upper limit, so at least one byte is missing, and the result
        // can be empty.
        return bytes.left(int(random.bounded(quint32(bytes.size()))));
    case 1: {
        // A count or length: four bytes at once.
        const int at = int(random.bounded(quint32(bytes.size() - 4)));
        const quint32 value = random.generate();
        // High byte first, as the format stores its numbers: 0x01020304 becomes 01 02 03 04.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * (3 - i)));
        return bytes;
    }
    default: {
        // One to three flips. Two may hit the same bit and cancel out, which does no harm, as an
        // accepted file is a valid outcome too.
        const int flips = 1 + int(random.bounded(3));
        for (int i = 0; i < flips; ++i) {
            const int at = int(random.bounded(quint32(bytes.size())));
            bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
        }
        return bytes;
    }
    }
}

// Imports the bytes into the base address space; a refused file must leave
// everything as it was. Answers the differences (empty when sound).
QStringList checkImport(const QString& path, bool* accepted = nullptr)
{
    resetToBase();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    bool imported = false;
    bool saved = false;
    {
        // Catches the lines of the many failed imports, which would otherwise fill the test log.
        TraceCapture quiet;
        BinaryImporter importer;
        imported = importer.import(path);
        if (imported) {
            // Whatever came in must also be writable again.
            BinaryExporter exporter;
            QTemporaryDir dir;
            // Asks the importer for the URI, as a mutation can have changed the one in the file.
            saved = exporter.exportModel(dir.filePath(QStringLiteral("again.ua")), importer.namespaceUri());
        }
    }
    if (accepted)
        *accepted = imported;
    // An accepted file has changed the address space rightfully, so it is not compared with the
    // state before; it only has to be exportable.
    if (imported)
        return saved ? QStringList() : QStringList{QStringLiteral("accepted, but cannot be saved again")};
    return compareSnapshots(before, snapshotWholeAddressSpace());
}

} // namespace

void TestBinaryImporter::mutatedFiles()
{
    buildRichModel(uriA());
    // With the record of the NodeSet2 file it came from, as extension block.
    PublishedModel published;
    published.model = {uriA(), QStringLiteral("1.2"), fixedDate(), QStringLiteral("1.2.0"), QStringLiteral("urn:x")};
    published.requiredModels = {{BaseUri, QStringLiteral("1.05.02"), fixedDate(), QString(), QString()}};
    // Adds the extension block of the published model to the file, so mutations can hit it as
    // well.
    setPublishedModel(quint16(namespaceIndex(uriA())), published);
    const QString path = m_dir.filePath(QStringLiteral("real.ua"));
    {
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(path, uriA()));
    }
    // Read once and kept in memory, because each checkImport resets the address space and with it
    // the model.
    const QByteArray real = fileBytes(path);
    QVERIFY(real.size() > 100);

    // A fixed seed repeats the same series in each run, so a round number names the same mutation
    // as long as the source bytes stay equal.
    QRandomGenerator random(20241226);
    const QString mutated = m_dir.filePath(QStringLiteral("mutated.ua"));
    for (int round = 0; round < 400; ++round) {
        const QByteArray bytes = mutate(real, random);
        QVERIFY(writeFileBytes(mutated, bytes));
        const QStringList differences = checkImport(mutated);
        if (!differences.isEmpty()) {
            // Goes to the system's temporary folder, since m_dir and its files vanish when the
            // test ends.
            const QString kept = QDir::temp().filePath(QStringLiteral("binaryimporter-failure-%1.ua").arg(round));
            writeFileBytes(kept, bytes);
            QFAIL(qPrintable(QStringLiteral("round %1 (input kept as %2):\n%3").arg(round).arg(kept, firstLines(differences))));
        }
    }
}

void TestBinaryImporter::regressionInputs_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(QUORVELLE_TEST_DATA "/binary"));
    // Sorted by name, so the rows come in the same order on each machine.
    const QStringList files = dir.entryList({QStringLiteral("*.ua")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << dir.filePath(file);
    // The empty path is a marker that makes regressionInputs fail with a message; a missing or
    // empty folder would otherwise go unnoticed.
    if (files.isEmpty())
        QTest::newRow("none") << QString();
}

void TestBinaryImporter::regressionInputs()
{
    QFETCH(QString, path);
    QVERIFY2(!path.isEmpty(), "tests/data/binary holds no regression inputs");
    // Every kept input is damaged: refused, and nothing of it stays.
    bool accepted = true;
    const QStringList differences = checkImport(path, &accepted);
    // Checked before the differences, because for an accepted file an empty list only means that
    // it could be saved again.
    QVERIFY(!accepted);
    QVERIFY2(differences.isEmpty(), qPrintable(firstLines(differences)));
}

// As in the exporter's tests, the moc file must follow the Q_OBJECT class defined above.
QUORVELLE_TEST_MAIN(TestBinaryImporter)
#include "tst_binaryimporter.moc"
