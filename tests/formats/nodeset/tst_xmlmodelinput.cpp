// The checks in front of the NodeSet readers and what a refused file leaves
// behind: nothing.

#include "addressspacecomparison.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/askuser.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlreader.h"
#include "formats/nodeset/xmlreadernewschema.h"
#include "formats/nodeset/xmlvalidation.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "usersettingsfile.h"

#include "testmain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const char* const header =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
    "xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">\n"
    "<NamespaceUris><Uri>http://example.com/input/</Uri></NamespaceUris>\n";

QByteArray document(const QByteArray& body)
{
    return QByteArray(header) + body + "\n</UANodeSet>\n";
}

} // namespace

class TestXmlModelInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void badInputLeavesNothing_data();
    void badInputLeavesNothing();
    void acceptedDefects_data();
    void acceptedDefects();
    void readerChoice_data();
    void readerChoice();
    void heldFile();
    void otherFileIsReadItself();

private:
    QString write(const QString& name, const QByteArray& content);
    QTemporaryDir m_dir;
    AddressSpaceSnapshot m_before;
    bool m_haveBefore = false;
};

void TestXmlModelInput::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    NamespaceFixture::reset();
    const QString base = QStringLiteral(QUORVELLE_TEST_DATA "/../../models/Opc.Ua.NodeSet2.xml");
    TraceCapture capture;
    std::unique_ptr<AbstractImporter> importer(createImporter(base));
    QVERIFY(importer && importer->import(base));
}

void TestXmlModelInput::cleanupTestCase()
{
    NamespaceFixture::reset();
}

QString TestXmlModelInput::write(const QString& name, const QByteArray& content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void TestXmlModelInput::badInputLeavesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("level");
    // %1 is the file name; a line may hold a regular expression after "re:".
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("boxShown");

    QTest::newRow("not well-formed")
        << QByteArray(header) + "<Aliases><Alias Alias=\"x\">i=1</Aliases>\n</UANodeSet>\n" << 0
        << QStringList{QStringLiteral("re:^Input file %1 could not be loaded\\. line \\d+, column \\d+: .+")} << false;
    QTest::newRow("wrong root namespace")
        << QByteArray("<?xml version=\"1.0\"?>\n<UANodeSet xmlns=\"http://example.com/other\"/>\n") << 1
        << QStringList{QStringLiteral("The specified model %1 is does not support the schema "
                                      "http://opcfoundation.org/UA/2011/03/UANodeSet.xsd. If the model is saved in "
                                      "the old XML format of the OPC foundation, you can import the model with "
                                      "Quorvelle 1.3.")}
        << false;
    QTest::newRow("root without namespace")
        << QByteArray("<UANodeSet/>") << 1
        << QStringList{QStringLiteral("re:^The specified model %1 is does not support the schema .+")} << false;
    QTest::newRow("schema violation")
        << document("<Aliases/>\n<Bogus/>") << 0
        << QStringList{QStringLiteral("Error in xml file %1."), QStringLiteral("re:^line 5, column \\d+: .*Bogus.*")}
        << true;
    QTest::newRow("schema violation, CR LF line ends")
        << document("<Aliases/>\n<Bogus/>").replace("\n", "\r\n") << 0
        << QStringList{QStringLiteral("Error in xml file %1."), QStringLiteral("re:^line 5, column \\d+: .*Bogus.*")}
        << true;
    QTest::newRow("value not of its type in the schema")
        << document("<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" DataType=\"i=6\"><DisplayName>V</DisplayName>"
                    "\n<Value><uax:Int32>abc</uax:Int32></Value></UAVariable>")
        << 0 << QStringList{QStringLiteral("Error in xml file %1."), QStringLiteral("re:^line 5, column \\d+: .+")}
        << true;
    QTest::newRow("unknown alias")
        << document("<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" DataType=\"NoSuchType\">"
                    "<DisplayName>V</DisplayName></UAVariable>")
        << 0 << QStringList{QStringLiteral("Unknown alias NoSuchType in %1.")} << false;
    QTest::newRow("missing required model")
        << document("<Models><Model ModelUri=\"http://example.com/input/\">"
                    "<RequiredModel ModelUri=\"http://example.com/missing/\"/></Model></Models>"
                    "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:O\"><DisplayName>O</DisplayName></UAObject>")
        << 0
        << QStringList{QStringLiteral("Model %1 requires the model http://example.com/missing/, which is not loaded. "
                                      "Load it first.")}
        << false;
    QTest::newRow("NodeId twice in the file")
        << document("<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:A\"><DisplayName>A</DisplayName></UAObject>\n"
                    "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:B\"><DisplayName>B</DisplayName></UAObject>")
        << 0 << QStringList{QStringLiteral("NodeId 1:1 of %1 is already used by another node.")} << false;
    QTest::newRow("NodeId of a loaded node")
        << document("<UAObject NodeId=\"ns=1;i=7\" BrowseName=\"1:A\"><DisplayName>A</DisplayName></UAObject>\n"
                    "<UAObject NodeId=\"i=85\" BrowseName=\"Objects\"><DisplayName>Objects</DisplayName></UAObject>")
        << 0 << QStringList{QStringLiteral("NodeId 85 of %1 is already used by another node.")} << false;
    // Only DataTypes fall back on the base model's names.
    QTest::newRow("undefined alias in a reference")
        << document("<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:O\"><DisplayName>O</DisplayName><References>"
                    "<Reference ReferenceType=\"HasComponent\" IsForward=\"false\">i=85</Reference></References>"
                    "</UAObject>")
        << 0 << QStringList{QStringLiteral("Unknown alias HasComponent in %1.")} << false;
    QTest::newRow("undefined alias naming a base ObjectType")
        << document("<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" DataType=\"BaseObjectType\">"
                    "<DisplayName>V</DisplayName></UAVariable>")
        << 0 << QStringList{QStringLiteral("Unknown alias BaseObjectType in %1.")} << false;
    // A namespace index has 16 bits: file position 0 is the base model, so
    // 65536 more URIs cannot all be numbered.
    QByteArray uris;
    for (int i = 0; i < 65536; ++i)
        uris += "<Uri>urn:many:" + QByteArray::number(i) + "</Uri>";
    QTest::newRow("more namespaces than an index addresses")
        << QByteArray(header).replace("<Uri>http://example.com/input/</Uri>", uris)
               + "<UAObject NodeId=\"ns=65535;i=1\" BrowseName=\"65535:O\"><DisplayName>O</DisplayName></UAObject>\n"
                 "</UANodeSet>\n"
        << 0
        << QStringList{QStringLiteral("Model %1 lists 65537 namespaces; a namespace index can address 65536 at most.")}
        << false;
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE UANodeSet [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n")
               + QByteArray(header).mid(39) + "<Aliases><Alias Alias=\"&x;\">i=1</Alias></Aliases>\n</UANodeSet>\n"
        << 0
        << QStringList{QStringLiteral("Input file %1 could not be loaded. Document type declarations (DOCTYPE) are "
                                      "not allowed in model files.")}
        << false;
    QTest::newRow("entity expansion bomb")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE UANodeSet [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>\n")
               + QByteArray(header).mid(39) + "<Aliases><Alias Alias=\"&g;\">i=1</Alias></Aliases>\n</UANodeSet>\n"
        << 0
        << QStringList{QStringLiteral("Input file %1 could not be loaded. Document type declarations (DOCTYPE) are "
                                      "not allowed in model files.")}
        << false;
}

void TestXmlModelInput::badInputLeavesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(int, level);
    QFETCH(QStringList, expected);
    QFETCH(bool, boxShown);

    const QString fileName = write(QStringLiteral("bad.xml"), content);
    // Each row leaves everything as it was, so one picture serves them all.
    if (!m_haveBefore) {
        m_before = snapshotWholeAddressSpace();
        m_haveBefore = true;
    }
    const AddressSpaceSnapshot& before = m_before;
    QStringList boxes;
    setAskHandler([&boxes](const UserQuestion& question) {
        boxes << question.title << question.text;
        return UserAnswer{AskButton::Ok, false};
    });

    TraceCapture capture;
    {
        std::unique_ptr<AbstractImporter> importer(createImporter(fileName));
        if (importer)
            QVERIFY(!importer->import(fileName));
    }
    setAskHandler({});

    const QStringList lines = capture.lines(level);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QString pattern = expected.at(i);
        if (pattern.startsWith(QLatin1String("re:"))) {
            pattern = pattern.mid(3).replace(QLatin1String("%1"), QRegularExpression::escape(fileName));
            QVERIFY2(QRegularExpression(pattern).match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
        } else {
            QCOMPARE(lines.at(i), pattern.arg(fileName));
        }
    }
    if (level == 1)
        QVERIFY(capture.lines(0).isEmpty());
    QCOMPARE(boxes.size(), boxShown ? 2 : 0);
    if (boxShown) {
        QCOMPARE(boxes.at(0), QStringLiteral("Error in XML file %1").arg(fileName));
        QVERIFY(boxes.at(1).startsWith(QStringLiteral("Error in line ")));
    }
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

void TestXmlModelInput::acceptedDefects_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("keepInvalid");
    // Exact lines; %1 is the file name, %2 the short NodeId of ns=1;i=1.
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("dataType");
    // The value of ns=1;i=1 after the import, as its text; "" for none.
    QTest::addColumn<QString>("value");

    const QByteArray boolWithText =
        document("<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" DataType=\"i=1\"><DisplayName>V</DisplayName>"
                 "<References><Reference ReferenceType=\"i=40\">i=63</Reference></References><Value><uax:String>yes</uax:String></Value></UAVariable>");
    const QString invalid = QStringLiteral("Value of %2 has invalid type");
    const QString cleared = QStringLiteral("Invalid values cleared.");
    QTest::newRow("value kind against its DataType")
        << boolWithText << false << QStringList{invalid} << QStringList{cleared} << QStringLiteral("i=1") << QString();
    QTest::newRow("value kind against its DataType, kept")
        << boolWithText << true << QStringList{invalid} << QStringList() << QStringLiteral("i=1")
        << QStringLiteral("yes");

    // A String variable holding Argument bodies whose DataType is an alias.
    const QByteArray arguments = QByteArray(header)
        + "<Aliases><Alias Alias=\"String\">i=12</Alias></Aliases>\n"
          "<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" DataType=\"String\" ValueRank=\"1\">"
          "<DisplayName>V</DisplayName><References><Reference ReferenceType=\"i=40\">i=63</Reference></References>"
          "<Value><uax:ListOfExtensionObject><uax:ExtensionObject><uax:TypeId>"
          "<uax:Identifier>i=297</uax:Identifier></uax:TypeId><uax:Body><uax:Argument><uax:Name>Speed</uax:Name>"
          "<uax:DataType><uax:Identifier>String</uax:Identifier></uax:DataType><uax:ValueRank>-1</uax:ValueRank>"
          "<uax:ArrayDimensions/></uax:Argument></uax:Body></uax:ExtensionObject></uax:ListOfExtensionObject>"
          "</Value></UAVariable>\n</UANodeSet>\n";
    QTest::newRow("arguments in a String variable")
        << arguments << false << QStringList{invalid} << QStringList{cleared} << QStringLiteral("i=12") << QString();
    QTest::newRow("arguments in a String variable, kept")
        << arguments << true << QStringList{invalid} << QStringList() << QStringLiteral("i=12")
        << QStringLiteral("Argument Speed i=12");

    QTest::newRow("undefined alias of a base DataType")
        << document("<UAVariable NodeId=\"ns=1;i=1\" BrowseName=\"1:V\" DataType=\"IdType\">"
                    "<DisplayName>V</DisplayName><References><Reference ReferenceType=\"i=40\">i=63</Reference>"
                    "</References></UAVariable>"
                    "<UAVariable NodeId=\"ns=1;i=2\" BrowseName=\"1:W\" DataType=\"IdType\">"
                    "<DisplayName>W</DisplayName><References><Reference ReferenceType=\"i=40\">i=63</Reference>"
                    "</References></UAVariable>")
        << false << QStringList()
        << QStringList{QStringLiteral("Alias IdType is not defined in %1; it is read as the DataType IdType (i=256) "
                                      "of the base model.")}
        << QStringLiteral("i=256") << QString();
}

void TestXmlModelInput::acceptedDefects()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, keepInvalid);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, notes);
    QFETCH(QString, dataType);
    QFETCH(QString, value);

    UserSettingsFile::write(keepInvalid ? "[Import]\nDisableClearInvalidValues=true\n" : "");
    // Each row loads a model of its own.
    const QByteArray uriPart = QByteArray(QTest::currentDataTag()).replace(' ', '-').replace(',', "");
    content.replace("http://example.com/input/", "http://example.com/input/" + uriPart + '/');
    const QString fileName = write(QStringLiteral("defect.xml"), content);
    QString uri;
    {
        TraceCapture capture;
        std::unique_ptr<AbstractImporter> importer(createImporter(fileName));
        QVERIFY(importer && importer->import(fileName));
        uri = importer->namespaceUri();
        const QString id = UaNodeId(1u, quint16(namespaceIndex(uri))).toShortString();
        for (QString& line : errors)
            line.replace(QLatin1String("%2"), id).replace(QLatin1String("%1"), fileName);
        for (QString& line : notes)
            line = line.arg(fileName);
        QCOMPARE(capture.lines(0), errors);
        for (const QString& note : std::as_const(notes))
            QVERIFY2(capture.lines(1).contains(note), qPrintable(capture.lines(1).join(QLatin1Char('\n'))));
    }
    const quint16 ns = quint16(namespaceIndex(uri));
    RoDidiNode* node = findNode(UaNodeId(1u, ns));
    QVERIFY(node);
    QCOMPARE(node->dataType().toString(), dataType);
    QString text;
    const UaValue held = node->value();
    if (held.valueType() == UaValue::ExtensionObject) {
        const UaExtensionObject object = extensionObjectsOf(held).value(0);
        QCOMPARE(object.bodyType(), int(UaExtensionObject::ArgumentBody));
        const UaArgument argument = object.toArgument();
        text = QStringLiteral("Argument %1 %2").arg(argument.name(), argument.dataTypeId().toString());
    } else if (!held.isNull()) {
        text = held.toString();
    }
    QCOMPARE(text, value);

    if (keepInvalid) {
        // What was kept goes out again as it came in.
        const QString exported = m_dir.filePath(QStringLiteral("again.xml"));
        {
            TraceCapture quiet;
            XmlWriterNewSchema writer;
            QVERIFY(writer.write(exported, uri));
        }
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.contains(value == QLatin1String("yes") ? QByteArray("<uax:String>yes</uax:String>")
                                                               : QByteArray("<uax:Name>Speed</uax:Name>")),
                 bytes.constData());
    }
    UserSettingsFile::write("");
}

void TestXmlModelInput::readerChoice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("older schema, no such file") << QStringLiteral("sub/Opc.Ua.NodeSet.xml") << false
                                                << QStringLiteral("XmlReader") << QString();
    QTest::newRow("older schema name in lower case") << QStringLiteral("opc.ua.nodeset.xml") << false
                                                     << QStringLiteral("null")
                                                     << QStringLiteral("Could not open input file %1");
    QTest::newRow("file that does not exist") << QStringLiteral("none.xml") << false << QStringLiteral("null")
                                              << QStringLiteral("Could not open input file %1");
    QTest::newRow("valid document") << QStringLiteral("good.XML") << true << QStringLiteral("XmlReaderNewSchema")
                                    << QString();
}

void TestXmlModelInput::readerChoice()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    if (create)
        write(name, document("<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:O\"><DisplayName>O</DisplayName></UAObject>"));
    TraceCapture capture;
    std::unique_ptr<AbstractImporter> importer(createImporter(path));
    if (kind == QLatin1String("null"))
        QVERIFY(!importer);
    else if (kind == QLatin1String("XmlReader"))
        QVERIFY(dynamic_cast<XmlReader*>(importer.get()));
    else
        QVERIFY(dynamic_cast<XmlReaderNewSchema*>(importer.get()));
    QCOMPARE(capture.lines(0), message.isEmpty() ? QStringList() : QStringList{message.arg(path)});
}

void TestXmlModelInput::heldFile()
{
    const QString path = write(QStringLiteral("held.xml"),
                               document("<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:O\"><DisplayName>O</DisplayName>"
                                        "</UAObject>"));
    std::unique_ptr<AbstractXmlReader> reader(createXmlReader(path));
    QVERIFY(reader);
    QVERIFY(reader->holdsFile(path));
    QVERIFY(!reader->holdsFile(QStringLiteral("./") + path));
    // The reader works on the bytes it was given, not on the file as it is now.
    QFile::remove(path);
    QStringList models;
    QStringList others;
    reader->readNamespaceUris(path, models, others);
    QCOMPARE(models, QStringList{QStringLiteral("http://example.com/input/")});
    QCOMPARE(others, QStringList());
}

void TestXmlModelInput::otherFileIsReadItself()
{
    const QString held = write(QStringLiteral("first.xml"),
                               document("<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:O\"><DisplayName>O</DisplayName>"
                                        "</UAObject>"));
    std::unique_ptr<AbstractXmlReader> reader(createXmlReader(held));
    QVERIFY(reader);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    TraceCapture capture;
    const QString missing = m_dir.filePath(QStringLiteral("missing.xml"));
    QVERIFY(!reader->import(missing));
    QCOMPARE(capture.lines(0), QStringList{QStringLiteral("Cannot open file %1").arg(missing)});
    capture.clear();
    const QString invalid = write(QStringLiteral("invalid.xml"), document("<Bogus/>"));
    QVERIFY(!reader->import(invalid));
    QCOMPARE(capture.lines(0).last(), QStringLiteral("File %1 does not match the schema").arg(invalid));
    QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
}

QUORVELLE_TEST_MAIN(TestXmlModelInput)
#include "tst_xmlmodelinput.moc"
