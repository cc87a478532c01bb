// The published models go out and come back without loss: export, import
// the exports into an empty address space, export again.

#include "addressspacecomparison.h"
#include "core/model/modelinformation.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetserializer.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "shippedmodels.h"

#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Every import sets these anew.
QStringList withoutImportRecord(const QStringList& differences)
{
    QStringList result;
    for (const QString& line : differences) {
        if (!line.contains(QLatin1String("CreationMode")) && !line.contains(QLatin1String("CreationDate")))
            result.append(line);
    }
    return result;
}

} // namespace

class TestNodeSetRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondExportIsIdentical_data();
    void secondExportIsIdentical();
    void addressSpacesAreEqual();
    void savedFileIsTheBuiltDocument_data();
    void savedFileIsTheBuiltDocument();
    void undeclaredPrefixKeepsItsPlace();
    void editedExportIsModified();

private:
    QTemporaryDir m_dir;
    QStringList m_uris;
    QStringList m_first;
    QStringList m_second;
    QList<int> m_creationModes;
    AddressSpaceSnapshot m_firstSnapshot;
    AddressSpaceSnapshot m_secondSnapshot;
    QStringList m_errors;
};

void TestNodeSetRoundTrip::initTestCase()
{
    NamespaceFixture::reset();
    TraceCapture capture;
    for (const QString& file : shippedModelFiles()) {
        QString uri;
        QVERIFY2(importModelFile(file, &uri), qPrintable(file));
        m_uris.append(uri);
    }
    m_firstSnapshot = snapshotNamespaces(m_uris);
    QVERIFY(writeNodeSets(m_dir.path(), m_uris, QStringLiteral("first"), m_first));

    NamespaceFixture::reset();
    for (int i = 0; i < m_uris.size(); ++i) {
        QVERIFY2(importModelFile(m_first.at(i)), qPrintable(m_first.at(i)));
        m_creationModes.append(modelInformation(quint16(namespaceIndex(m_uris.at(i)))).creationMode());
    }
    m_secondSnapshot = snapshotNamespaces(m_uris);
    QVERIFY(writeNodeSets(m_dir.path(), m_uris, QStringLiteral("second"), m_second));
    m_errors = capture.lines(0);
}

void TestNodeSetRoundTrip::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestNodeSetRoundTrip::secondExportIsIdentical_data()
{
    addShippedModelRows();
}

void TestNodeSetRoundTrip::secondExportIsIdentical()
{
    QFETCH(int, index);
    QCOMPARE(m_errors, QStringList());
    const QByteArray first = fileContents(m_first.at(index));
    QVERIFY(!first.isEmpty());
    QVERIFY(first == fileContents(m_second.at(index)));
    // The export was our own and untouched: its hash matched.
    QCOMPARE(m_creationModes.at(index), int(ModelInformation::XmlOwnUnchanged));
}

void TestNodeSetRoundTrip::addressSpacesAreEqual()
{
    const QStringList differences = withoutImportRecord(compareSnapshots(m_firstSnapshot, m_secondSnapshot));
    for (const QString& line : differences)
        qInfo().noquote() << line;
    QCOMPARE(differences, QStringList());
}

void TestNodeSetRoundTrip::savedFileIsTheBuiltDocument_data()
{
    secondExportIsIdentical_data();
}

void TestNodeSetRoundTrip::savedFileIsTheBuiltDocument()
{
    // Saving takes each node element out of the document as soon as it is
    // complete; the file must still be the text of the whole document, hash
    // included.
    QFETCH(int, index);
    XmlWriterNewSchema writer;
    const QDomDocument document = writer.createDocument({quint16(namespaceIndex(m_uris.at(index)))}, true);
    QVERIFY(serializeNodeSetDocument(document, 4) == fileContents(m_second.at(index)));
}

void TestNodeSetRoundTrip::undeclaredPrefixKeepsItsPlace()
{
    // The middle node carries a fragment whose prefix the document root does
    // not declare: its text is made at the end, between the others.
    auto object = [](int id, const QByteArray& extension) {
        return QByteArray("<UAObject NodeId=\"ns=1;i=") + QByteArray::number(id) + "\" BrowseName=\"1:Node"
            + QByteArray::number(id) + "\"><DisplayName>Node" + QByteArray::number(id)
            + "</DisplayName><References><Reference ReferenceType=\"i=40\">i=58</Reference>"
              "<Reference ReferenceType=\"i=35\" IsForward=\"false\">i=85</Reference></References>"
            + extension + "</UAObject>\n";
    };
    const QByteArray bytes =
        QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
                   "<NamespaceUris><Uri>http://example.com/kept/</Uri></NamespaceUris>\n")
        + object(1, {})
        + object(2, "<Extensions><Extension><s1:Note xmlns:s1=\"urn:foreign\" s1:kind=\"x\">kept</s1:Note>"
                    "</Extension></Extensions>")
        + object(3, {}) + "</UANodeSet>\n";
    const QString input = m_dir.filePath(QStringLiteral("kept-input.xml"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString uri;
    QVERIFY(importModelFile(input, &uri));

    const QString output = m_dir.filePath(QStringLiteral("kept-output.xml"));
    XmlWriterNewSchema writer;
    QVERIFY(writer.write(output, uri));
    XmlWriterNewSchema builder;
    const QDomDocument document = builder.createDocument({quint16(namespaceIndex(uri))}, true);
    const QByteArray written = fileContents(output);
    QVERIFY(written.indexOf("Node1") < written.indexOf("s1:Note"));
    QVERIFY(written.indexOf("s1:Note") < written.indexOf("Node3"));
    QVERIFY(serializeNodeSetDocument(document, 4) == written);
}

void TestNodeSetRoundTrip::editedExportIsModified()
{
    // One character of a display name changed outside the program.
    QByteArray bytes = fileContents(m_first.at(2));
    const int at = bytes.indexOf("<DisplayName>");
    QVERIFY(at > 0);
    bytes[at + 13] = bytes.at(at + 13) == 'X' ? 'Y' : 'X';
    const QString edited = m_dir.filePath(QStringLiteral("edited.xml"));
    QFile file(edited);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    NamespaceFixture::reset();
    TraceCapture capture;
    QVERIFY(importModelFile(m_first.at(0)));
    QVERIFY(importModelFile(m_first.at(1)));
    QVERIFY(importModelFile(edited));
    const ModelInformation information = modelInformation(quint16(namespaceIndex(m_uris.at(2))));
    QCOMPARE(ModelInformation::creationModeText(information.creationMode()),
             QStringLiteral("XML file created by Quorvelle. Modified."));
    QCOMPARE(modelInformation(quint16(namespaceIndex(m_uris.at(1)))).creationMode(),
             int(ModelInformation::XmlOwnUnchanged));
}

QUORVELLE_TEST_MAIN(TestNodeSetRoundTrip)
#include "tst_nodesetroundtrip.moc"
