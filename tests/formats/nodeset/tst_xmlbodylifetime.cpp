// XML kept by the model outlives the document it was read from: extension
// object bodies and node and model extensions are read, copied and written
// after their source document is gone. Run under the sanitizer build, a body
// that dangles shows as a use after free or a double free.

#include "core/model/modelcontentinformation.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/structurebodycodec.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uarange.h"
#include "core/values/uavalue.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/xmldecoder.h"
#include "formats/nodeset/xmlencoder.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include "namespacefixture.h"
#include "structurefixture.h"
#include "tracecapture.h"
#include "shippedmodels.h"

#include "testmain.h"

#include <QDataStream>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

const QString TypesNs = QStringLiteral("http://opcfoundation.org/UA/2008/02/Types.xsd");

QString text(const QDomNode& node)
{
    QString result;
    QTextStream stream(&result);
    const QDomNode shown = node.isDocument() ? QDomNode(node.toDocument().documentElement()) : node;
    shown.save(stream, -1);
    return result;
}

// Uses the node's owner document the way Qt's own operations do; with a
// dangling owner this touches freed memory.
QString throughOwner(const QDomNode& node)
{
    QDomDocument owner = node.ownerDocument();
    if (owner.isNull())
        return QStringLiteral("no owner");
    QDomNode copy = owner.importNode(node.isDocument() ? QDomNode(node.toDocument().documentElement()) : node, true);
    return text(copy);
}

enum Source {
    DocumentElement, // the root of a parsed document
    NestedElement,   // an element deep inside a parsed document
    Fragment,        // made by a document, never put into it
    ModelFile        // as a binary model file gives it back: a document
};

const char* const RangeXml = "<Range xmlns=\"http://opcfoundation.org/UA/2008/02/Types.xsd\"><Low>-1.5</Low>"
                             "<High>7</High></Range>";

// An extension object whose XML body came from a document that is gone.
UaExtensionObject orphanedBody(Source source)
{
    UaExtensionObject object;
    object.setTypeId(UaNodeId(885u, 0));
    QDomDocument document;
    switch (source) {
    case DocumentElement:
        document.setContent(QByteArray(RangeXml), true);
        object.setXmlBody(document.documentElement());
        break;
    case NestedElement:
        document.setContent(QByteArray("<Value><ExtensionObject><Body>") + RangeXml
                                + "</Body></ExtensionObject></Value>",
                            true);
        object.setXmlBody(document.documentElement().firstChildElement().firstChildElement().firstChildElement());
        break;
    case Fragment: {
        QDomElement range = document.createElementNS(TypesNs, QStringLiteral("Range"));
        for (const auto& [name, value] : {std::pair{"Low", "-1.5"}, std::pair{"High", "7"}}) {
            QDomElement field = document.createElementNS(TypesNs, QString::fromLatin1(name));
            field.appendChild(document.createTextNode(QString::fromLatin1(value)));
            range.appendChild(field);
        }
        object.setXmlBody(range);
        break;
    }
    case ModelFile: {
        document.setContent(QByteArray(RangeXml), true);
        UaExtensionObject written;
        written.setTypeId(UaNodeId(885u, 0));
        written.setXmlBody(document.documentElement());
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            BinaryEncoder encoder(&stream, {0});
            encoder.encodeExtensionObject(QStringLiteral("Value"), written);
        }
        QDataStream stream(bytes);
        BinaryDecoder decoder(&stream);
        decoder.setNamespaceTable({0});
        decoder.decodeExtensionObject(QStringLiteral("Value"), object);
        break;
    }
    }
    return object;
}

const char* const ModelXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
    "xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">\n"
    "<NamespaceUris><Uri>http://example.com/lifetime/</Uri></NamespaceUris>\n"
    "<Models><Model ModelUri=\"http://example.com/lifetime/\"><RequiredModel ModelUri=\"http://opcfoundation.org/UA/\"/>"
    "</Model></Models>\n"
    "<Extensions><Extension><Note xmlns=\"http://example.com/notes\" Kind=\"model\">model note</Note></Extension>"
    "</Extensions>\n"
    "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:Machine\"><DisplayName>Machine</DisplayName>"
    "<References><Reference ReferenceType=\"i=40\">i=58</Reference>"
    "<Reference ReferenceType=\"i=35\" IsForward=\"false\">i=85</Reference></References>"
    "<Extensions><Extension><Note xmlns=\"http://example.com/notes\" Kind=\"node\">node note</Note></Extension>"
    "</Extensions></UAObject>\n"
    "</UANodeSet>\n";


} // namespace

class TestXmlBodyLifetime : public QObject
{
    Q_OBJECT

private slots:
    void extensionObjectBody_data();
    void extensionObjectBody();
    void readFragmentsOutliveTheReader();
    void cleanupTestCase();
};

void TestXmlBodyLifetime::extensionObjectBody_data()
{
    QTest::addColumn<int>("source");
    QTest::newRow("document element") << int(DocumentElement);
    QTest::newRow("nested element") << int(NestedElement);
    QTest::newRow("fragment") << int(Fragment);
    QTest::newRow("through a model file") << int(ModelFile);
}

void TestXmlBodyLifetime::extensionObjectBody()
{
    QFETCH(int, source);
    StructureFixture::reset();
    StructureFixture::structureType(StructureFixture::ns0(884), StructureFixture::ns0(22), {}, false,
                                    StructureFixture::ns0(886), StructureFixture::ns0(885));

    UaExtensionObject object = orphanedBody(Source(source));
    QCOMPARE(object.bodyType(), int(UaExtensionObject::XmlBody));

    // Read.
    const QString body = text(object.xmlBody());
    QVERIFY2(body.contains(QLatin1String(">-1.5</Low>")), qPrintable(body));
    QCOMPARE(throughOwner(object.xmlBody()), body);

    // Copied, the copy detached, the original dropped.
    UaExtensionObject copy = object;
    copy.setTypeId(UaNodeId(885u, 0));
    object = UaExtensionObject();
    QCOMPARE(text(copy.xmlBody()), body);
    QCOMPARE(throughOwner(copy.xmlBody()), body);

    // Written to a model file and back, and into an XML document.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        BinaryEncoder encoder(&stream, {0});
        encoder.encodeExtensionObject(QStringLiteral("Value"), copy);
    }
    QDataStream in(bytes);
    BinaryDecoder binary(&in);
    binary.setNamespaceTable({0});
    UaExtensionObject back;
    QVERIFY(binary.decodeExtensionObject(QStringLiteral("Value"), back));
    QCOMPARE(back.bodyType(), int(UaExtensionObject::XmlBody));

    QDomDocument target;
    QDomElement root = target.createElementNS(TypesNs, QStringLiteral("Value"));
    target.appendChild(root);
    {
        XmlEncoder encoder(root);
        encoder.pushNamespace(TypesNs);
        encoder.setDocumentNamespaces({0});
        encoder.encodeExtensionObject(QStringLiteral("ExtensionObject"), copy);
    }
    QDomDocument parsed;
    QVERIFY(parsed.setContent(target.toByteArray(), true));
    XmlDecoder xml(parsed.documentElement());
    xml.pushNamespace(TypesNs);
    xml.setNamespaceTable({0});
    UaExtensionObject read;
    QVERIFY(xml.decodeExtensionObject(QStringLiteral("ExtensionObject"), read));
    parsed = QDomDocument();

    // Each of them still decodes, the reparsed body of a model file too.
    for (UaExtensionObject* decoded : {&copy, &back, &read}) {
        TraceCapture trace;
        QVERIFY(decoded->decodeBody({0}));
        QCOMPARE(decoded->bodyType(), int(UaExtensionObject::RangeBody));
        QCOMPARE(decoded->toRange().low(), -1.5);
        QCOMPARE(decoded->toRange().high(), 7.0);
        QCOMPARE(trace.lines(0), QStringList());
    }
}

void TestXmlBodyLifetime::readFragmentsOutliveTheReader()
{
    NamespaceFixture::reset();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lifetime.xml"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ModelXml);
    }
    TraceCapture trace;
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QString uri;
    // The reader and every document it made are gone once it returns. (The
    // file holds no values: an XML body kept from it would keep the reader's
    // document alive by itself.)
    QVERIFY2(importModelFile(path, &uri), qPrintable(trace.lines(0).join(QLatin1Char('\n'))));
    const quint16 ns = quint16(namespaceIndex(uri));

    RoDidiNode* machine = findNode(UaNodeId(1u, ns));
    QVERIFY(machine);
    QCOMPARE(machine->extensions().size(), 1);
    const QDomNode note = machine->extensions().first();
    QCOMPARE(note.toElement().text(), QStringLiteral("node note"));
    QCOMPARE(throughOwner(note), text(note));
    QCOMPARE(modelExtensions(ns).size(), 1);
    QCOMPARE(throughOwner(modelExtensions(ns).first()), text(modelExtensions(ns).first()));

    // A node goes through a model file: its extensions come back as
    // documents of their own.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        BinaryEncoder encoder(&stream, {0, ns});
        machine->encode(&encoder);
    }
    {
        QDataStream stream(bytes);
        BinaryDecoder decoder(&stream);
        decoder.setNamespaceTable({0, ns});
        decoder.setEncodingVersion(4);
        qint32 nodeClass = 0;
        UaNodeId id;
        decoder.decodeInt32(QStringLiteral("NodeClass"), nodeClass);
        decoder.decodeNodeId(QStringLiteral("NodeId"), id);
        std::unique_ptr<RoDidiNode> copy(createNode(nodeClass, UaNodeId(QStringLiteral("copy"), ns)));
        QVERIFY(copy);
        copy->decode(&decoder);
        QCOMPARE(copy->extensions().size(), 1);
        QCOMPARE(copy->extensions().first().toDocument().documentElement().text(), QStringLiteral("node note"));
        // Such a document-held extension is written out like an element.
        machine->setExtensions(copy->extensions());
    }

    // The NodeSet writer copies all of them into its document.
    const QString exported = dir.filePath(QStringLiteral("exported.xml"));
    XmlWriterNewSchema writer;
    QVERIFY(writer.write(exported, uri));
    const QByteArray written = fileContents(exported);
    QVERIFY2(written.contains("Kind=\"node\">node note</Note>"), written.mid(written.indexOf("<UAObject")).constData());
    QVERIFY(written.contains("Kind=\"model\">model note</Note>"));
    QCOMPARE(trace.lines(0), QStringList());
}

void TestXmlBodyLifetime::cleanupTestCase()
{
    NamespaceFixture::reset();
}

QUORVELLE_TEST_MAIN(TestXmlBodyLifetime)
#include "tst_xmlbodylifetime.moc"
