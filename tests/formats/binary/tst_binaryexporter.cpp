/*
 * Exercises BinaryExporter by building small models in the process-wide namespace table and node
 * registry, calling exportModel and checking the result. Layout tests build the expected bytes
 * with ModelFileBytes and compare them with the saved file; others read the captured trace lines
 * or load the file again with BinaryImporter. Failing writes come from replacement save files
 * handed out through createSaveFile, from folder permissions, or from a limit on the file size,
 * and those tests check that the old content stays and no temporary file is left. The tables, user
 * lists and base model check outlive a test, so init() has to restore them before the next one
 * runs.
 */
#include "binarymodelfixture.h"
#include "modelfilebytes.h"
#include "tracecapture.h"
#include "writeobstacles.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/nodeaccessinfo.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"

#include "namespacefixture.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace BinaryModelFixture;

namespace {

// A save file on a disk that fills up after a number of bytes.
class FullDiskSaveFile : public QSaveFile
{
public:
    // The room counts for the whole file, summed over its writes, and not for a single call.
    FullDiskSaveFile(const QString& name, qint64 room) : QSaveFile(name), m_room(room) {}

    // Unbuffered, so that every byte passes writeData.
    bool open(OpenMode mode) override { return QSaveFile::open(mode | Unbuffered); }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        // A write that would pass the limit is refused whole, not cut to what still fits. With
        // room 6 and 4 bytes written, 4 more would make 8 and get -1, while 2 more fill the room
        // exactly and are taken.
        if (m_written + length > m_room)
            return -1;
        m_written += length;
        return QSaveFile::writeData(data, length);
    }

private:
    qint64 m_room;
    // Starts at zero in each new save file, so a second export with the same exporter gets the
    // full room again.
    qint64 m_written = 0;
};

// Replaces nothing but the save file, so the encoding and the error handling under test are those
// of BinaryExporter itself.
class FullDiskExporter : public BinaryExporter
{
public:
    explicit FullDiskExporter(qint64 room) : m_room(room) {}

protected:
    // No pointer is kept here and no parent is set, so the caller takes over the new object.
    QSaveFile* createSaveFile(const QString& fileName) override { return new FullDiskSaveFile(fileName, m_room); }

private:
    qint64 m_room;
};

// A folder that takes no new file: the save file cannot be opened, as when
// the folder is write-protected, for root too.
class UnopenableSaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

    // Answers false without calling QSaveFile::open, so no temporary file comes into being beside
    // the target.
    bool open(OpenMode) override
    {
        // Gives errorString() a text, as a real failure to open would.
        setErrorString(QStringLiteral("Permission denied"));
        return false;
    }
};

class UnopenableExporter : public BinaryExporter
{
protected:
    QSaveFile* createSaveFile(const QString& fileName) override { return new UnopenableSaveFile(fileName); }
};

// A constant moment in UTC, so the expected bytes depend neither on the clock nor on the time zone
// of the machine.
QDateTime fixedDate()
{
    return QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each data row of it, so
// rows start from the same state too. A function named with _data fills the table for the test of
// the same name.
class TestBinaryExporter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyNamespaceLayout();
    void fileNameSuffix_data();
    void fileNameSuffix();
    void namespaceZeroWithoutProject();
    void refusedNamespaces_data();
    void refusedNamespaces();
    void extensionBlocksAndUserMaps();
    void referenceSelection();
    void incompleteReferenceSkipped();
    void secondPassGivesSinglePassLayout();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void folderWithoutWritePermission_data();
    void folderWithoutWritePermission();
    void failedWriteOfEitherKind_data();
    void failedWriteOfEitherKind();

private:
    // One folder shared by the tests of this object, hence the different file names. Tests that
    // compare a complete folder listing make a QTemporaryDir of their own.
    QTemporaryDir m_dir;
};

void TestBinaryExporter::init()
{
    resetToBase();
    // The check is static and belongs to no exporter, so one set elsewhere would also apply to the
    // exporters made here.
    BinaryExporter::setBaseModelCheck(nullptr);
}

void TestBinaryExporter::cleanup()
{
    // refusedNamespaces installs a check that can refuse uriA(), the namespace nearly every other
    // test exports. Left in place, it would make their exports fail.
    BinaryExporter::setBaseModelCheck(nullptr);
}

// Compares the file byte for byte. A namespace without nodes still has all its sections, each with
// a zero count, so a shift anywhere in the layout shows.
void TestBinaryExporter::emptyNamespaceLayout()
{
    const quint16 ns = quint16(addNamespace(uriA()));
    ModelInformation information;
    information.setModelerVersionOfCreation(VersionNumber(1, 0, 0));
    // Deliberately different from the 1.6.3 expected in the file, so the test can tell the
    // writer's version from the model's.
    information.setModelerVersionCurrent(VersionNumber(1, 2, 0));
    information.setModelerVersionXmlImport(VersionNumber(0, 0, 0));
    information.setCreationDate(fixedDate());
    information.setCreationMode(2);
    setModelInformation(ns, information);

    const QString path = m_dir.filePath(QStringLiteral("empty.ua"));
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(path, uriA()));

    ModelFileBytes expected;
    // The header is twelve bytes: four of magic, the encoding version 4 with its high byte first,
    // and a zero word.
    expected.raw(QByteArray::fromHex("4bcddc62" "00000004" "00000000"));
    // The position in this list is the namespace index used inside the file: the base namespace is
    // 0 and the exported one 1.
    expected.stringArray({QStringLiteral("http://opcfoundation.org/UA/"), uriA()});
    expected.uint32(0);                     // no model extensions
    expected.uint32(0);                     // extension mask: no users, groups, default access
    expected.int32(0).uint32(0).uint32(0);  // nodes, references, internal references
    expected.int32(1).int32(0).int32(0);    // version of creation
    expected.int32(1).int32(6).int32(3);    // the writer's own version
    expected.int32(0).int32(0).int32(0);
    expected.dateTime(fixedDate()).int32(2);
    // Compared as hex, so a mismatch prints readable text.
    QCOMPARE(fileBytes(path).toHex(), expected.bytes.toHex());
    // Only the saved copy names the writer's version.
    QCOMPARE(modelInformation(ns).modelerVersionCurrent().toString(), VersionNumber(1, 2, 0).toString());
}

void TestBinaryExporter::fileNameSuffix_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "m" << "m.ua";
    QTest::newRow("suffix") << "m.ua" << "m.ua";
    // The suffix test respects case: "m.UA" does not end in ".ua", so the suffix is appended to
    // it.
    QTest::newRow("capitals are another suffix") << "m.UA" << "m.UA.ua";
}

void TestBinaryExporter::fileNameSuffix()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    addNamespace(uriA());
    // A fresh folder for each row, because the check below lists every file in it.
    QTemporaryDir dir;
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(dir.filePath(given), uriA()));
    // Expecting exactly one name also shows that no file was written under the given name as well.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
}

void TestBinaryExporter::namespaceZeroWithoutProject()
{
    // Namespace 0 alone (no other namespace in the table).
    const QString path = m_dir.filePath(QStringLiteral("base.ua"));
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(path, QStringLiteral("http://opcfoundation.org/UA/")));
    ModelFileBytes expected;
    expected.raw(QByteArray::fromHex("4bcddc62" "00000004" "00000000"));
    // The list has a single entry here, as the exported namespace is the base namespace itself and
    // is not listed twice.
    expected.stringArray({QStringLiteral("http://opcfoundation.org/UA/")});
    // Only the front is compared, since the nodes of the base model follow it.
    QVERIFY(fileBytes(path).startsWith(expected.bytes));
    BinaryImporter probe;
    QString uri;
    // A preset entry shows whether readNamespaceUri writes to the list. This file names no
    // namespace besides its own, and the entry has to survive.
    QStringList others{QStringLiteral("untouched")};
    probe.readNamespaceUri(path, uri, others);
    QCOMPARE(uri, QStringLiteral("http://opcfoundation.org/UA/"));
    QCOMPARE(others, QStringList{QStringLiteral("untouched")});
}

void TestBinaryExporter::refusedNamespaces_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("baseModel");
    QTest::addColumn<QStringList>("errors");
    // The empty list is an expectation too: the project's base model is refused without an error
    // line, an unknown namespace with one.
    QTest::newRow("base model of the project") << uriA() << true << QStringList();
    QTest::newRow("not in the table") << QStringLiteral("urn:unknown") << false
                                      << QStringList{QStringLiteral("Namespace urn:unknown is not in the namespace "
                                                                    "table; nothing was written.")};
}

void TestBinaryExporter::refusedNamespaces()
{
    QFETCH(QString, uri);
    QFETCH(bool, baseModel);
    QFETCH(QStringList, errors);
    buildRichModel(uriA());
    // Captures baseModel by value, because the stored function outlives this test function until
    // cleanup() removes it. In the row with false it answers false for every URI, so there the
    // refusal must come from the missing table entry.
    BinaryExporter::setBaseModelCheck([baseModel](const QString& u) { return baseModel && u == uriA(); });
    const QString path = m_dir.filePath(QStringLiteral("refused.ua"));
    TraceCapture trace;
    BinaryExporter exporter;
    QVERIFY(!exporter.exportModel(path, uri));
    QVERIFY(!QFile::exists(path));
    // Level 0 holds the errors.
    QCOMPARE(trace.lines(0), errors);
}

void TestBinaryExporter::extensionBlocksAndUserMaps()
{
    // Process users: x (1), operator (2), admin (3); the file numbers the
    // users of its namespace only: operator 1, admin 2.
    UserManagerment::users()->add(QStringLiteral("x"));
    const quint16 ns = buildRichModel(uriA());
    const QString path = m_dir.filePath(QStringLiteral("rich.ua"));
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(path, uriA()));
    const QByteArray bytes = fileBytes(path);

    ModelFileBytes expected;
    // 7 is 1 + 2 + 4: a users block, a groups block and the default access block, written in that
    // order.
    expected.uint32(7);
    expected.byteString(ModelFileBytes::nameBlock({QStringLiteral("operator"), QStringLiteral("admin")}));
    expected.byteString(ModelFileBytes::nameBlock({QStringLiteral("engineers")}));
    // Names user 2, which is admin in the file; in the process admin is 3.
    expected.byteString(ModelFileBytes::accessInfo(false, false, {{2, Permissions::All}}, {}, 0));
    // Searched for anywhere in the file, so the test does not depend on the length of the parts in
    // front.
    QVERIFY2(bytes.contains(expected.bytes), "mask 7 with users, groups and the default access in file ids");

    // The node's own access information uses the same file ids.
    QVERIFY(bytes.contains(ModelFileBytes::accessInfo(true, false, {{1, Permissions::Readable | Permissions::Writable}},
                                                      {{1, Permissions::Readable}}, Permissions::Browseable)));
    Q_UNUSED(ns);
}

void TestBinaryExporter::referenceSelection()
{
    // A (ns 1) and B (ns 2); a reference between models is stored by the file
    // of the higher namespace index, one within a model by its source.
    const quint16 a = quint16(addNamespace(uriA()));
    const quint16 b = quint16(addNamespace(uriB()));
    RoDidiNode* a1 = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(1u, a), QStringLiteral("A1"));
    RoDidiNode* a2 = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(2u, a), QStringLiteral("A2"));
    RoDidiNode* b1 = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(1u, b), QStringLiteral("B1"));
    // One reference within A, one from A to B and one from B to A. As B has the higher index, both
    // that cross between the models belong in B's file, whichever way they point.
    a1->addForwardReference(a2->nodeId(), StandardIds::organizes());
    a1->addForwardReference(b1->nodeId(), StandardIds::organizes());
    b1->addForwardReference(a2->nodeId(), StandardIds::organizes());
    Q_UNUSED(b1);

    // Exports one model and answers the file's bytes. A failed export gives an empty array, in
    // which the searches below find nothing, so the test fails there.
    auto referencesOf = [this](const QString& uri, const QString& name) {
        const QString path = m_dir.filePath(name);
        BinaryExporter exporter;
        if (!exporter.exportModel(path, uri))
            return QByteArray();
        return fileBytes(path);
    };
    const QByteArray fileA = referencesOf(uriA(), QStringLiteral("a.ua"));
    const QByteArray fileB = referencesOf(uriB(), QStringLiteral("b.ua"));
    // In file A namespace A is 1 and B unknown; in file B, B is 1 and A 2.
    ModelFileBytes a1a2;
    // The count 1 stands directly before the record, so the match also proves that A's file holds
    // no second reference. The record runs from 1:1 to 1:2 with type 0:35, Organizes.
    a1a2.uint32(1).referenceRecord(1, 1, 1, 2, 0, 35);
    QVERIFY(fileA.contains(a1a2.bytes));
    ModelFileBytes inB;
    inB.uint32(2);
    // The count in front of B's two records, kept apart because they may follow in either order.
    const QByteArray countB = inB.bytes;
    ModelFileBytes a1b1;
    // A1 to B1 as B's file numbers them: source namespace 2 is A, target namespace 1 is B.
    a1b1.referenceRecord(2, 1, 1, 1, 0, 35);
    ModelFileBytes b1a2;
    b1a2.referenceRecord(1, 1, 2, 2, 0, 35);
    QVERIFY(fileB.contains(countB + a1b1.bytes + b1a2.bytes) || fileB.contains(countB + b1a2.bytes + a1b1.bytes));
}

void TestBinaryExporter::incompleteReferenceSkipped()
{
    const quint16 a = quint16(addNamespace(uriA()));
    RoDidiNode* a1 = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(1u, a), QStringLiteral("A1"));
    // Holds only the id of its target, for which no node is loaded, so the exporter cannot
    // complete the reference.
    auto* dangling = new UaDanglingReference(a1, UaNodeId(9u, 0), StandardIds::organizes());
    a1->addReference(dangling);
    TraceCapture trace;
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(m_dir.filePath(QStringLiteral("d.ua")), uriA()));
    // The export still succeeds; only the reference is left out, with a line at level 1. An id in
    // namespace 0 prints without its index, so 0:9 appears as 9.
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Reference not complete (from 1:1 to 9). Skipped.")});
}

void TestBinaryExporter::secondPassGivesSinglePassLayout()
{
    // Table: base, X (1), A (2), H (3). The first node's BrowseName lies in H,
    // which fills the list to ns + 1 entries and ends the walk; the second
    // node's DataType lies in X, which only the encoder meets.
    const quint16 x = quint16(addNamespace(QStringLiteral("urn:test:x")));
    const quint16 a = quint16(addNamespace(uriA()));
    const quint16 h = quint16(addNamespace(QStringLiteral("urn:test:h")));
    RoDidiNode* first = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(1u, a), QStringLiteral("First"));
    first->setBrowseName(UaQualifiedName(QStringLiteral("First"), h));
    RoDidiNode* second = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(2u, a), QStringLiteral("Second"));
    second->setDataType(UaNodeId(3001u, x));

    BinaryExporter exporter;
    // A has index 2, so the walk stops at three entries: base, A and H. X is still absent,
    // although the second node needs it.
    QCOMPARE(exporter.collectNamespaceUris(a),
             (QStringList{QStringLiteral("http://opcfoundation.org/UA/"), uriA(), QStringLiteral("urn:test:h")}));
    const QString path = m_dir.filePath(QStringLiteral("twice.ua"));
    TraceCapture trace;
    QVERIFY(exporter.exportModel(path, uriA()));
    // The encoder finds X missing while it writes. The one line shows that a single namespace was
    // added late.
    QCOMPARE(trace.lines(1), QStringList{QStringLiteral("Performance warning: Added namespace urn:test:x during export.")});

    ModelFileBytes expected;
    expected.raw(QByteArray::fromHex("4bcddc62" "00000004" "00000000"));
    // X goes to the end as index 3, so H keeps the 2 it had in the first pass.
    expected.stringArray({QStringLiteral("http://opcfoundation.org/UA/"), uriA(), QStringLiteral("urn:test:h"),
                          QStringLiteral("urn:test:x")});
    expected.uint32(0).uint32(0).int32(2);
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith(expected.bytes));
    // The magic occurs once, so the file does not hold the output of the first pass in front of
    // the second.
    QCOMPARE(bytes.count(QByteArray::fromHex("4bcddc62")), 1);

    // Loaded in another process order, the DataType names X again.
    resetToBase();
    // H now has index 1 and a foreign namespace 2. H was 3 in the old process and is 2 in the
    // file, so a node only matches if its indices are translated on loading.
    addNamespace(QStringLiteral("urn:test:h"));
    addNamespace(QStringLiteral("urn:other"));
    BinaryImporter importer;
    QVERIFY(importer.import(path));
    RoDidiNode* loaded = findNode(UaNodeId(2u, quint16(namespaceIndex(uriA()))));
    QVERIFY(loaded);
    QCOMPARE(namespaceUri(loaded->dataType().namespaceIndex()), QStringLiteral("urn:test:x"));
    QCOMPARE(loaded->dataType().numericIdentifier(), 3001u);
    RoDidiNode* firstLoaded = findNode(UaNodeId(1u, quint16(namespaceIndex(uriA()))));
    QCOMPARE(namespaceUri(firstLoaded->browseName().namespaceIndex()), QStringLiteral("urn:test:h"));
}

void TestBinaryExporter::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("inside the header") << qint64(6);
    QTest::newRow("inside the namespace list") << qint64(40);
    QTest::newRow("inside the nodes") << qint64(600);
    // -1 is a marker and no size; the test replaces it by the real file size less one.
    QTest::newRow("one byte short") << qint64(-1);
}

void TestBinaryExporter::failedWriteKeepsOldFile()
{
    QFETCH(qint64, room);
    buildRichModel(uriA());
    const QString path = m_dir.filePath(QStringLiteral("kept.ua"));
    const QByteArray old("the user's previous model");
    // A file already at the target, whose content must survive the failed export.
    QVERIFY(writeFileBytes(path, old));

    if (room < 0) {
        const QString probe = m_dir.filePath(QStringLiteral("probe.ua"));
        BinaryExporter sizing;
        QVERIFY(sizing.exportModel(probe, uriA()));
        // A probe of 5000 bytes would give room 4999. Everything but the last byte fits, so a
        // failure has to be noticed even at the very end of the writing.
        room = QFileInfo(probe).size() - 1;
    }
    TraceCapture trace;
    FullDiskExporter exporter(room);
    QVERIFY(!exporter.exportModel(path, uriA()));
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(trace.lines(0), QStringList{QStringLiteral("Output error: Could not write output file %1").arg(path)});
    // QSaveFile names its temporary file after the target with an added suffix, so this pattern
    // would also find one left behind.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept*")}, QDir::Files), QStringList{"kept.ua"});
}

void TestBinaryExporter::folderWithoutWritePermission_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a save file that cannot be opened") << false;
    // Permission bits do not stop root from writing, so this row is added only where they take
    // effect.
    if (permissionBitsHold())
        QTest::newRow("a folder without write permission") << true;
}

void TestBinaryExporter::folderWithoutWritePermission()
{
    QFETCH(bool, readOnly);
    buildRichModel(uriA());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.ua"));
    const QByteArray old("previous content");
    QVERIFY(writeFileBytes(path, old));
    if (readOnly)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    TraceCapture trace;
    // The read-only row uses the plain exporter and lets the file system refuse; the other row
    // imitates the refusal and works for any user.
    const std::unique_ptr<BinaryExporter> exporter(readOnly ? new BinaryExporter : new UnopenableExporter);
    const bool written = exporter->exportModel(path, uriA());
    // Restored before the first check, because a failing QVERIFY leaves the function at once and
    // the temporary folder could then not be emptied.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(trace.lines(0), QStringList{QStringLiteral("Output error: Could not open output file %1").arg(path)});
    // Hidden entries are listed too, so a leftover temporary file would show under any name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("locked.ua")});
}

void TestBinaryExporter::failedWriteOfEitherKind_data()
{
    QTest::addColumn<bool>("synced");
    QTest::addColumn<bool>("folderInTheWay");
    QTest::addColumn<QString>("error");
    const QString writeError = QStringLiteral("Output error: Could not write output file %1");
    QTest::newRow("synced, disk full") << true << false << writeError;
    QTest::newRow("unsynced, disk full") << false << false << writeError;
    QTest::newRow("synced, a folder in the way")
        << true << true << QStringLiteral("Output error: Could not open output file %1");
    // The folder is noticed at different steps: when synced, opening already fails; when unsynced,
    // the error comes from writing.
    QTest::newRow("unsynced, a folder in the way") << false << true << writeError;
}

// A failed write answers false and leaves what stood there, without a
// temporary file beside it; a recovery copy (unsynced) as a saved model.
void TestBinaryExporter::failedWriteOfEitherKind()
{
    QFETCH(bool, synced);
    QFETCH(bool, folderInTheWay);
    QFETCH(QString, error);
    buildRichModel(uriA());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.ua"));
    const QByteArray old("the previous copy");
    if (folderInTheWay) {
        // A folder with the target's own name. The file put inside keeps it from being empty and
        // gives the test content to look for afterwards.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("copy.ua")));
        QVERIFY(writeFileBytes(path + QStringLiteral("/inside"), old));
    } else {
        QVERIFY(writeFileBytes(path, old));
    }

    TraceCapture trace;
    BinaryExporter exporter;
    exporter.setSyncToDisk(synced);
    bool written = false;
    {
        // The model file is some kilobytes.
        const FileSizeLimit limit(folderInTheWay ? RLIM_INFINITY : 600);
        written = exporter.exportModel(path, uriA());
    }
    QVERIFY(!written);
    QCOMPARE(trace.lines(0), QStringList{error.arg(path)});
    QCOMPARE(fileBytes(folderInTheWay ? path + QStringLiteral("/inside") : path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("copy.ua")});

    // The same exporter writes the copy once the way is free.
    if (folderInTheWay)
        QVERIFY(QDir(path).removeRecursively());
    // Shows that a failure leaves no state in the exporter that would spoil its next export.
    QVERIFY(exporter.exportModel(path, uriA()));
    // More than 600 bytes proves that the limit above was really too small for this model.
    QVERIFY(fileBytes(path).size() > 600);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("copy.ua")});
}

// The Q_OBJECT class is defined in this .cpp, so the moc file has to be included after it.
QUORVELLE_TEST_MAIN(TestBinaryExporter)
#include "tst_binaryexporter.moc"
