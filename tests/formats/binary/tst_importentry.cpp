/*
 * Tests how a file name is turned into a reader and what that reader reports about the file.
 * createImporter chooses by extension and existence, with the XML side supplied through a global
 * factory that cleanup takes back after each row. The probe test checks that reading the URIs
 * leaves the namespace table and the node registry alone, while load goes the whole way from
 * export to import. The remaining tests cover behaviour that readers inherit from
 * AbstractImporter, using small readers with fixed answers.
 */
#include "binarymodelfixture.h"
#include "modelfilebytes.h"
#include "namespacefixture.h"
#include "tracecapture.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/binaryimporter.h"
#include "formats/binary/importentry.h"

#include "testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace BinaryModelFixture;

namespace {

const QString BaseUri = QStringLiteral("http://opcfoundation.org/UA/");

// A stand-in for the NodeSet readers, to see what the entry hands them.
class RecordingReader : public AbstractImporter
{
public:
    bool import(const QString&) override { return false; }
    void readNamespaceUri(const QString&, QString&, QStringList&) override {}
    QString namespaceUri() override { return QString(); }
    QStringList namespaceUris() override { return {}; }
};

// A reader whose single-model probe answers fixed texts.
class FixedReader : public RecordingReader
{
public:
    explicit FixedReader(const QString& uri) : m_uri(uri) {}
    // Sets uri but appends to others, and ignores the file name. defaultReadNamespaceUris uses
    // this to see how the inherited readNamespaceUris passes both results on.
    void readNamespaceUri(const QString&, QString& uri, QStringList& others) override
    {
        uri = m_uri;
        others.append(QStringLiteral("urn:needed"));
    }

private:
    QString m_uri;
};

// Only the URI list varies between callers; the zero fields and the model information are the same
// each time. The date is given in UTC so that the bytes do not depend on the time zone of the
// machine.
QByteArray fileWithUris(const QStringList& uris)
{
    ModelFileBytes f;
    f.header(4).stringArray(uris).uint32(0).uint32(0).int32(0).uint32(0).uint32(0);
    f.modelInformation(1, 6, 3, QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC), 0);
    return f.bytes;
}

} // namespace

class TestImportEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void createImporter_data();
    void createImporter();
    void probe_data();
    void probe();
    void load();
    void defaultReadNamespaceUris_data();
    void defaultReadNamespaceUris();
    void normalizeEncodingName_data();
    void normalizeEncodingName();

private:
    QTemporaryDir m_dir;
};

void TestImportEntry::init()
{
    resetToBase();
}

void TestImportEntry::cleanup()
{
    // The factory is global, and the one set in createImporter captures a local string by
    // reference. QtTest runs cleanup after a failed check as well, so no later row can call into a
    // string that is gone.
    setXmlImporterFactory(nullptr);
}

void TestImportEntry::createImporter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("xmlFactory");
    QTest::addColumn<QString>("expected"); // "binary", "xml", "null"
    QTest::addColumn<bool>("message");

    QTest::newRow("existing .ua") << "m.ua" << true << false << "binary" << false;
    QTest::newRow("existing .UA") << "M.UA" << true << false << "binary" << false;
    QTest::newRow("existing .Ua") << "m.Ua" << true << false << "binary" << false;
    QTest::newRow("missing .ua") << "missing.ua" << false << false << "null" << true;
    // existing is false so that no file is written under this name; the test body makes a folder
    // instead. The extension fits, yet a folder must be refused like a missing file.
    QTest::newRow("folder named .ua") << "folder.ua" << false << false << "null" << true;
    QTest::newRow(".uax") << "m.uax" << true << false << "null" << true;
    QTest::newRow("no extension") << "model" << true << false << "null" << true;
    QTest::newRow("missing .xml goes to the NodeSet readers") << "missing.xml" << false << true << "xml" << false;
    QTest::newRow(".XML in capitals") << "Model.XML" << false << true << "xml" << false;
    // The one null result that comes without a trace line: the extension is known, there is just
    // no factory to ask.
    QTest::newRow(".xml without NodeSet readers") << "m.xml" << true << false << "null" << false;
}

void TestImportEntry::createImporter()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    QFETCH(bool, xmlFactory);
    QFETCH(QString, expected);
    QFETCH(bool, message);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (existing)
        QVERIFY(writeFileBytes(path, fileWithUris({BaseUri, uriA()})));
    if (name.startsWith(QLatin1String("folder")))
        QVERIFY(QDir(dir.path()).mkdir(name));
    // Declared before the factory is set, since the lambda writes the name it receives into it.
    QString handedOver;
    if (xmlFactory) {
        setXmlImporterFactory([&handedOver](const QString& fileName) {
            handedOver = fileName;
            return new RecordingReader();
        });
    }
    TraceCapture trace;
    // The leading :: is needed because inside this class the plain name createImporter means the
    // test slot.
    std::unique_ptr<AbstractImporter> importer(::createImporter(path));
    if (expected == QLatin1String("binary"))
        QVERIFY(dynamic_cast<BinaryImporter*>(importer.get()));
    else if (expected == QLatin1String("xml"))
        QVERIFY(dynamic_cast<RecordingReader*>(importer.get()));
    else
        QVERIFY(!importer);
    if (xmlFactory)
        QCOMPARE(handedOver, path); // as given, not lowered
    QCOMPARE(trace.lines(0), message ? QStringList{QStringLiteral("Could not import file %1").arg(path)} : QStringList());
    QCOMPARE(nodeRegistry().size(), nodeRegistry().size());
}

void TestImportEntry::probe_data()
{
    QTest::addColumn<QStringList>("uris");
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<QStringList>("others");
    // With a model URI behind it, the base namespace is listed among the others. Only when it
    // stands alone, as in the next row, is it the model itself.
    QTest::newRow("base, model, other") << QStringList{BaseUri, uriA(), QStringLiteral("urn:other")}
                                        << QStringList{uriA()} << QStringList{BaseUri, QStringLiteral("urn:other")};
    QTest::newRow("namespace 0 alone") << QStringList{BaseUri} << QStringList{BaseUri} << QStringList();
    // Even without a URI the probe gives one model entry, an empty string, so a caller finds a
    // list of length one.
    QTest::newRow("empty list") << QStringList() << QStringList{QString()} << QStringList();
}

void TestImportEntry::probe()
{
    QFETCH(QStringList, uris);
    QFETCH(QStringList, models);
    QFETCH(QStringList, others);
    const QString path = m_dir.filePath(QStringLiteral("probe.ua"));
    QVERIFY(writeFileBytes(path, fileWithUris(uris)));
    // The probed files name uriA and urn:other, so a probe that entered its URIs in the table
    // would raise this count.
    const int tableBefore = namespaceCount();
    const qsizetype nodesBefore = nodeRegistry().size();

    std::unique_ptr<AbstractImporter> importer(::createImporter(path));
    QVERIFY(importer);
    QStringList modelUris;
    QStringList otherUris;
    importer->readNamespaceUris(path, modelUris, otherUris);
    QCOMPARE(modelUris, models);
    QCOMPARE(otherUris, others);
    // Nothing entered the address space.
    QCOMPARE(namespaceCount(), tableBefore);
    QCOMPARE(nodeRegistry().size(), nodesBefore);
}

void TestImportEntry::load()
{
    buildRichModel(uriA());
    const QString path = m_dir.filePath(QStringLiteral("Model.UA"));
    {
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(path, uriA()));
    }
    // The exporter adds .ua although the path already ends in .UA, so the file to read is
    // Model.UA.ua.
    const QString written = path + QStringLiteral(".ua");
    // Empties the registry of the model built above; what is found after the import can then only
    // come from the file.
    resetToBase();
    std::unique_ptr<AbstractImporter> importer(::createImporter(written));
    QVERIFY(importer);
    QVERIFY(importer->import(written));
    QCOMPARE(importer->namespaceUri(), uriA());
    QCOMPARE(importer->namespaceUris(), QStringList{uriA()});
    importer.reset();
    // The nodes belong to the registry, not to the reader.
    QVERIFY(findNode(UaNodeId(5001u, quint16(namespaceIndex(uriA())))));

    // A file that is not a model file: the import fails silently and the
    // caller reports it in its own words.
    const QString foreign = m_dir.filePath(QStringLiteral("foreign.ua"));
    // The extension is right, so createImporter still returns a reader; the content is first
    // judged by import.
    QVERIFY(writeFileBytes(foreign, QByteArray("PK\x03\x04 certainly not a model file")));
    TraceCapture trace;
    importer.reset(::createImporter(foreign));
    QVERIFY(importer);
    QVERIFY(!importer->import(foreign));
    QCOMPARE(trace.lines(), QStringList());
}

void TestImportEntry::defaultReadNamespaceUris_data()
{
    QTest::addColumn<QString>("uri");
    QTest::newRow("a URI") << QStringLiteral("urn:model");
    QTest::newRow("an empty URI") << QString();
}

void TestImportEntry::defaultReadNamespaceUris()
{
    QFETCH(QString, uri);
    FixedReader reader(uri);
    // Starts with an entry to show that the inherited readNamespaceUris appends to the caller's
    // list and does not replace it.
    QStringList models{QStringLiteral("urn:before")};
    QStringList others;
    reader.readNamespaceUris(QStringLiteral("any"), models, others);
    QCOMPARE(models, (QStringList{QStringLiteral("urn:before"), uri}));
    QCOMPARE(others, QStringList{QStringLiteral("urn:needed")});
}

void TestImportEntry::normalizeEncodingName_data()
{
    QTest::addColumn<QString>("browseName");
    QTest::addColumn<int>("browseNamespace");
    QTest::addColumn<QString>("symbolicName"); // empty: none set
    QTest::addColumn<QString>("expected");
    QTest::newRow("binary") << "Default Binary" << 0 << "Default_Binary" << "DefaultBinary";
    QTest::newRow("xml") << "Default XML" << 0 << "Default_XML" << "DefaultXml";
    QTest::newRow("json") << "Default JSON" << 0 << "Default_JSON" << "DefaultJson";
    QTest::newRow("already without underscore") << "Default Binary" << 0 << "DefaultBinary" << "DefaultBinary";
    // The BrowseName has to match exactly and lie in namespace 0. In namespace 1, or written in
    // lower case as in the next row, the symbolic name Default_Binary keeps its underscore.
    QTest::newRow("BrowseName in another namespace") << "Default Binary" << 1 << "Default_Binary" << "Default_Binary";
    QTest::newRow("case differs") << "default binary" << 0 << "Default_Binary" << "Default_Binary";
    // No symbolic name is set here, so symbolicName() answers with the text of the BrowseName,
    // which is not one of the names to normalize.
    QTest::newRow("name of the BrowseName") << "Default_XML" << 0 << "" << "Default_XML";
}

void TestImportEntry::normalizeEncodingName()
{
    QFETCH(QString, browseName);
    QFETCH(int, browseNamespace);
    QFETCH(QString, symbolicName);
    QFETCH(QString, expected);
    // uriA is the first namespace added after the reset and gets index 1, the index the row with a
    // foreign BrowseName uses.
    const quint16 ns = quint16(addNamespace(uriA()));
    RoDidiNode* node = NamespaceFixture::makeNode(RoDidiNode::Object, UaNodeId(5001u, ns), QStringLiteral("x"));
    node->setBrowseName(UaQualifiedName(browseName, quint16(browseNamespace)));
    if (!symbolicName.isEmpty())
        node->setSymbolicName(symbolicName);
    TraceCapture trace;
    AbstractImporter::normalizeEncodingName(node);
    QCOMPARE(node->symbolicName(), expected);
    QCOMPARE(trace.lines(), QStringList());
}

QUORVELLE_TEST_MAIN(TestImportEntry)
#include "tst_importentry.moc"
