// The namespaces of a NodeSet file read from its header: the answer of the
// whole validated document for every shipped model, and what a header that
// cannot be read answers.

#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetheader.h"
#include "shippedmodels.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The second Uri is percent-encoded and the matching RequiredModel is not, so both name urn:b/c
// only after decoding. The rows below cut this text at fixed positions, 39 and 200, and depend on
// its exact length.
const QByteArray headerText = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
                          "  <NamespaceUris><Uri>urn:a</Uri><Uri>urn:b%2Fc</Uri></NamespaceUris>\n"
                          "  <Models><Model ModelUri=\"urn:a\"><RequiredModel ModelUri=\"http://opcfoundation.org/UA/\"/>"
                          "<RequiredModel ModelUri=\"urn:b/c\"/></Model></Models>\n";

} // namespace

class TestNodeSetHeader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void asTheWholeDocument_data();
    void asTheWholeDocument();
    void headers_data();
    void headers();

private:
    // Takes one file per row of headers() and is removed together with the test object.
    QTemporaryDir m_folder;
};

void TestNodeSetHeader::initTestCase()
{
    QVERIFY(m_folder.isValid());
}

void TestNodeSetHeader::asTheWholeDocument_data()
{
    addShippedModelRows();
}

void TestNodeSetHeader::asTheWholeDocument()
{
    QFETCH(int, index);
    // The row carries only an index into this list, so the rows and the list must keep the same
    // order.
    const QString file = shippedModelFiles().at(index);
    QStringList models;
    QStringList others;
    {
        const std::unique_ptr<AbstractImporter> reader(createImporter(file));
        QVERIFY(reader);
        // The importer's answer is the expected one; the header reader has to give the same URIs
        // in the same order.
        reader->readNamespaceUris(file, models, others);
    }
    QStringList headerModels;
    QStringList headerOthers;
    QVERIFY(readNodeSetHeaderNamespaceUris(file, headerModels, headerOthers));
    QCOMPARE(headerModels, models);
    QCOMPARE(headerOthers, others);
    // The import entry hands XML files to it.
    QStringList entryModels;
    QStringList entryOthers;
    QVERIFY(readModelFileNamespaceUris(file, entryModels, entryOthers));
    QCOMPARE(entryModels, models);
}

void TestNodeSetHeader::headers_data()
{
    QTest::addColumn<QByteArray>("text");
    // The expected return value. Where it is false, both lists are expected to stay empty.
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<QStringList>("others");
    // Whatever follows the header is not read.
    QTest::newRow("cut after the header") << headerText + "  <UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:X\"> <<< &nothing;" << true
                                          << QStringList{"urn:a"}
                                          << QStringList{"urn:b/c", "http://opcfoundation.org/UA/"};
    // Without Models the first Uri is the file's own model and the remaining ones are the others.
    // The base namespace is missing from the others here, because no RequiredModel names it.
    QTest::newRow("no models") << QByteArray("<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">"
                                             "<NamespaceUris><Uri>urn:x</Uri><Uri>urn:y</Uri></NamespaceUris>"
                                             "<UAObject/></UANodeSet>")
                               << true << QStringList{"urn:x"} << QStringList{"urn:y"};
    // With neither NamespaceUris nor Models the file counts as the base model itself.
    QTest::newRow("nothing but the root")
        << QByteArray("<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\"/>") << true
        << QStringList{"http://opcfoundation.org/UA/"} << QStringList();
    // The XML declaration with its line feed is 39 bytes long, and mid(39) drops it. It may stand
    // only at the very start of a document, so left in place it would make the text malformed for
    // another reason than the document type.
    QTest::newRow("document type") << QByteArray("<!DOCTYPE UANodeSet [<!ENTITY x \"y\">]>") + headerText.mid(39) << false
                                   << QStringList() << QStringList();
    // The root has the right name but no namespace, which is enough to refuse it.
    QTest::newRow("other root") << QByteArray("<UANodeSet><NamespaceUris/></UANodeSet>") << false << QStringList()
                                << QStringList();
    // 200 bytes end inside the start tag of Model, after a complete NamespaceUris. The URIs
    // already seen must not be handed out.
    QTest::newRow("cut in the header") << headerText.left(200) << false << QStringList() << QStringList();
    QTest::newRow("no XML") << QByteArray("\x01\x02 binary") << false << QStringList() << QStringList();
    QTest::newRow("empty") << QByteArray() << false << QStringList() << QStringList();
}

void TestNodeSetHeader::headers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, read);
    QFETCH(QStringList, models);
    QFETCH(QStringList, others);
    // The row name becomes the file name, so it has to be unique and free of characters that a
    // file name cannot hold.
    const QString file = m_folder.filePath(QStringLiteral("%1.xml").arg(QTest::currentDataTag()));
    {
        // The inner block closes the file, and so flushes it, before the header is read.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    QStringList readModels;
    QStringList readOthers;
    QCOMPARE(readNodeSetHeaderNamespaceUris(file, readModels, readOthers), read);
    QCOMPARE(readModels, models);
    QCOMPARE(readOthers, others);
    QVERIFY(!readNodeSetHeaderNamespaceUris(m_folder.filePath(QStringLiteral("missing.xml")), readModels, readOthers));
}

QUORVELLE_TEST_MAIN(TestNodeSetHeader)
#include "tst_nodesetheader.moc"
