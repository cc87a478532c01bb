// What the UANodeSet reader makes of each element and attribute.

#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/usermanagerment.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "documentation/nodedocumentation.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetvaluereader.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlreadernewschema.h"
#include "namespacefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The document that initTestCase imports and that the slots up to namespaces() check value by
// value, so any change to an id, name or attribute here has to be matched there. Index 1 is listed
// with "%20" in NamespaceUris but with a plain space in ModelUri, and both must end up as one
// namespace. Speed and its type each list the HasComponent between them, Colour has no Definition,
// and the ua: extensions stand beside foreign Note elements.
const char* const model =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
    "xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\" "
    "xmlns:ua=\"http://brennholt.com/quorvelle/nodeset/\">\n"
    "<NamespaceUris><Uri>http://example.com/reader%20test/</Uri><Uri>http://example.com/other/</Uri></NamespaceUris>\n"
    "<Models><Model ModelUri=\"http://example.com/reader test/\"><RequiredModel ModelUri=\"http://opcfoundation.org/UA/\"/>"
    "</Model></Models>\n"
    "<Aliases><Alias Alias=\"HasComponent\">i=47</Alias><Alias Alias=\"HasProperty\">i=46</Alias>"
    "<Alias Alias=\"HasSubtype\">i=45</Alias><Alias Alias=\"Int32\">i=6</Alias></Aliases>\n"
    "<Extensions>"
    "<Extension><Users xmlns=\"http://brennholt.com/quorvelle/nodeset/\"><User>alice</User><User>bob</User></Users></Extension>"
    "<Extension><Groups xmlns=\"http://brennholt.com/quorvelle/nodeset/\"><Group>operators</Group></Groups></Extension>"
    "<Extension><DefaultNodeAccessInfo xmlns=\"http://brennholt.com/quorvelle/nodeset/\" SigningRequired=\"true\">"
    "<Other>AR;R</Other></DefaultNodeAccessInfo></Extension>"
    "<Extension><Note xmlns=\"http://example.com/notes\">kept</Note></Extension>"
    "</Extensions>\n"
    "<UAObjectType NodeId=\"ns=1;i=1\" BrowseName=\"1:MachineType\" SymbolicName=\"Machine_Type\" WriteMask=\"96\" "
    "IsAbstract=\"true\"><DisplayName Locale=\"en\">Machine</DisplayName><Description>A machine</Description>"
    "<Documentation>Brief text.\n\nDetails.</Documentation>"
    "<References><Reference ReferenceType=\"HasSubtype\" IsForward=\"false\">i=58</Reference>"
    "<Reference ReferenceType=\"HasComponent\">ns=1;i=2</Reference></References>"
    "<Extensions><Extension><ua:NodeAccessInfo><ua:User ID=\"bob\">R;W</ua:User><ua:Group ID=\"operators\">X</ua:Group>"
    "</ua:NodeAccessInfo></Extension><Extension><Note xmlns=\"http://example.com/notes\">node note</Note></Extension>"
    "</Extensions></UAObjectType>\n"
    "<UAVariable NodeId=\"ns=1;i=2\" BrowseName=\"1:Speed\" ParentNodeId=\"ns=1;i=1\" DataType=\"Int32\" "
    "AccessLevel=\"257\" Historizing=\"true\" MinimumSamplingInterval=\"0.5\" ValueRank=\"1\" ArrayDimensions=\"3\">"
    "<DisplayName>Speed</DisplayName><References><Reference ReferenceType=\"HasComponent\" IsForward=\"false\">ns=1;i=1"
    "</Reference></References><Value><uax:ListOfInt32><uax:Int32>1</uax:Int32><uax:Int32>-2</uax:Int32>"
    "<uax:Int32>3</uax:Int32></uax:ListOfInt32></Value></UAVariable>\n"
    "<UAMethod NodeId=\"ns=1;i=3\" BrowseName=\"1:Start\" Executable=\"false\" MethodDeclarationId=\"ns=1;i=2\">"
    "<DisplayName>Start</DisplayName></UAMethod>\n"
    "<UAReferenceType NodeId=\"ns=1;i=4\" BrowseName=\"1:Feeds\" Symmetric=\"true\"><DisplayName>Feeds</DisplayName>"
    "<InverseName>FedBy</InverseName></UAReferenceType>\n"
    "<UADataType NodeId=\"ns=1;i=10\" BrowseName=\"1:Point\"><DisplayName>Point</DisplayName>"
    "<References><Reference ReferenceType=\"HasSubtype\" IsForward=\"false\">i=22</Reference></References>"
    "<Definition Name=\"1:Point\"><Field Name=\"X\" DataType=\"i=11\"/><Field Name=\"Tags\" DataType=\"i=12\" "
    "ValueRank=\"1\" ArrayDimensions=\"4\" IsOptional=\"true\" MaxStringLength=\"20\" SymbolicName=\"Tag_List\">"
    "<Description>Labels</Description></Field><Field Name=\"Amount &lt;kg&gt;\" DataType=\"i=11\"/>"
    "</Definition></UADataType>\n"
    "<UADataType NodeId=\"ns=1;i=11\" BrowseName=\"1:Colour\"><DisplayName>Colour</DisplayName>"
    "<References><Reference ReferenceType=\"HasSubtype\" IsForward=\"false\">i=29</Reference>"
    "<Reference ReferenceType=\"HasProperty\">ns=1;i=12</Reference></References></UADataType>\n"
    "<UAVariable NodeId=\"ns=1;i=12\" BrowseName=\"EnumStrings\" ParentNodeId=\"ns=1;i=11\" DataType=\"i=21\" "
    "ValueRank=\"1\"><DisplayName>EnumStrings</DisplayName><Value><uax:ListOfLocalizedText>"
    "<uax:LocalizedText><uax:Text>Red</uax:Text></uax:LocalizedText><uax:LocalizedText><uax:Text>Green</uax:Text>"
    "</uax:LocalizedText><uax:LocalizedText><uax:Text>Blue</uax:Text></uax:LocalizedText></uax:ListOfLocalizedText>"
    "</Value></UAVariable>\n"
    "<UADataType NodeId=\"ns=1;i=13\" BrowseName=\"1:Mode\"><DisplayName>Mode</DisplayName>"
    "<References><Reference ReferenceType=\"HasSubtype\" IsForward=\"false\">i=29</Reference></References>"
    "<Definition Name=\"1:Mode\"><Field Name=\"Off\" Value=\"0\"/><Field Name=\"Fast\" Value=\"5\"/>"
    "<Field Name=\"Max\" Value=\"7\"/></Definition></UADataType>\n"
    "<UAVariable NodeId=\"ns=1;i=14\" BrowseName=\"1:CurrentMode\" DataType=\"ns=1;i=13\"><DisplayName>CurrentMode"
    "</DisplayName><Value><uax:Int32>5</uax:Int32></Value></UAVariable>\n"
    "<UAObject NodeId=\"ns=2;s=elsewhere\" BrowseName=\"2:Remote\"><DisplayName>Remote</DisplayName></UAObject>\n"
    "</UANodeSet>\n";

} // namespace

// Checks the reader by importing real files and looking up the resulting nodes. QtTest runs the
// slots in the order declared here, and that order matters: initTestCase loads the base model and
// the shared document, the slots up to namespaces() read only what that left behind, and
// hierarchicalSelfReferences still needs the base types. namespaceIndexLimit discards the nodes
// and namespaces, so a slot that uses the shared document must stand before it.
class TestXmlReaderNewSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nodeAttributes();
    void accessInformationAndExtensions();
    void definitions();
    void namespaces();
    void values_data();
    void values();
    void hierarchicalSelfReferences_data();
    void hierarchicalSelfReferences();
    void namespaceIndexLimit_data();
    void namespaceIndexLimit();

private:
    QString writeFile(const QString& name, const QByteArray& content);
    // Holds the files the tests write, and is removed with its content when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Index of the shared document's namespace in the program's table. The file calls it 1, but
    // lookups have to use this value, since the table numbers namespaces across all loaded models.
    quint16 m_ns = 0;
    // Level-0 trace lines from both imports in initTestCase, kept because the capture itself ends
    // with that method; nodeAttributes() compares them.
    QStringList m_errors;
};

// Imports the base model first, because the document refers to its nodes by namespace 0 ids such
// as i=58 and i=22. If a check here fails, QtTest runs none of the test slots, so these can rely
// on m_ns being set.
void TestXmlReaderNewSchema::initTestCase()
{
    NamespaceFixture::reset();
    // Starts before the base import, so a level-0 line from the base model would also land in
    // m_errors and fail the exact comparison in nodeAttributes().
    TraceCapture capture;
    const QString base = QStringLiteral(QUORVELLE_TEST_DATA "/../../models/Opc.Ua.NodeSet2.xml");
    std::unique_ptr<AbstractImporter> baseImporter(createImporter(base));
    QVERIFY(baseImporter && baseImporter->import(base));
    const QString path = m_dir.filePath(QStringLiteral("model.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(model);
    // Closing flushes the buffered text to disk; the importer opens the file by its path and would
    // otherwise risk reading a shortened document.
    file.close();
    std::unique_ptr<AbstractImporter> importer(createImporter(path));
    QVERIFY(importer);
    QVERIFY(importer->import(path));
    // The importer reports the decoded form: "reader%20test" in NamespaceUris has become "reader
    // test".
    QCOMPARE(importer->namespaceUri(), QStringLiteral("http://example.com/reader test/"));
    // Can only be looked up after the import, which enters the URI into the table.
    m_ns = quint16(namespaceIndex(importer->namespaceUri()));
    m_errors = capture.lines(0);
}

void TestXmlReaderNewSchema::cleanupTestCase()
{
    NamespaceFixture::reset();
}

// Reads the nodes of the shared document back one by one. Where an attribute has a default, the
// document mostly gives another value, so that a reader that skipped the attribute would be
// noticed.
void TestXmlReaderNewSchema::nodeAttributes()
{
    // The three variables of the file carry no HasTypeDefinition; the repair
    // says so (and gives them BaseDataVariableType).
    QCOMPARE(m_errors, (QStringList{QStringLiteral("Node Speed (1:2) TypeDefinition error"),
                                    QStringLiteral("No TypeDefinition set"),
                                    QStringLiteral("Node EnumStrings (1:12) TypeDefinition error"),
                                    QStringLiteral("No TypeDefinition set"),
                                    QStringLiteral("Node CurrentMode (1:14) TypeDefinition error"),
                                    QStringLiteral("No TypeDefinition set")}));
    RoDidiNode* type = findNode(UaNodeId(1u, m_ns));
    QVERIFY(type);
    QCOMPARE(type->symbolicName(), QStringLiteral("Machine_Type"));
    QCOMPARE(type->writeMask(), 96u);
    QVERIFY(type->isAbstract());
    QCOMPARE(type->displayName().locale(), QStringLiteral("en"));
    QCOMPARE(type->description().text(), QStringLiteral("A machine"));
    QVERIFY(type->documentation());
    QCOMPARE(type->documentation()->toText(), QStringLiteral("Brief text.\n\nDetails."));
    // The supertype comes from a HasSubtype reference with IsForward="false", which makes i=58 the
    // parent and not the child. A missing supertype is turned into a null id, so the comparison
    // fails with a message instead of dereferencing null.
    QCOMPARE(type->supertype() ? type->supertype()->nodeId() : UaNodeId(), UaNodeId(58u, 0));

    RoDidiNode* speed = findNode(UaNodeId(2u, m_ns));
    QVERIFY(speed);
    // Set from ParentNodeId; the QPointer is unwrapped to compare the node itself.
    QCOMPARE(speed->modelParent().data(), type);
    // DataType is written as the alias "Int32", which the Aliases table of the document resolves
    // to i=6.
    QCOMPARE(speed->dataType(), UaNodeId(6u, 0));
    // AccessLevel="257" is split in two: 257 = 256 + 1, so the low byte gives 1 here and the bits
    // above it stay in place as 256 in accessLevelEx(), not shifted down to 1.
    QCOMPARE(int(speed->accessLevel()), 1);
    QCOMPARE(speed->accessLevelEx(), 256u);
    QVERIFY(speed->historizing());
    QCOMPARE(speed->minimumSamplingInterval(), 0.5);
    QCOMPARE(speed->valueRank(), 1);
    QCOMPARE(speed->arrayDimensions(), QList<quint32>{3});
    QCOMPARE(speed->value().toInt32Array(), (QList<qint32>{1, -2, 3}));
    // Listed by both ends, held once.
    int components = 0;
    // The list holds QPointers, which turn null when a reference is deleted, hence the test before
    // each use. HasSubtype references of the same type are passed over because only i=47 counts.
    for (const QPointer<UaReference>& reference : type->references())
        components += reference && reference->referenceTypeId() == UaNodeId(47u, 0) ? 1 : 0;
    QCOMPARE(components, 1);

    RoDidiNode* method = findNode(UaNodeId(3u, m_ns));
    // The document says Executable="false", since true is the default in the schema and would not
    // show that the attribute was read.
    QVERIFY(method && !method->executable());
    // MethodDeclarationId names ns=1;i=2, which is the variable Speed in this document. What is
    // checked is that the id is resolved to that node, whatever its class.
    QCOMPARE(method->instanceDeclaration().data(), speed);
    RoDidiNode* feeds = findNode(UaNodeId(4u, m_ns));
    QVERIFY(feeds && feeds->symmetric());
    QCOMPARE(feeds->inverseName().text(), QStringLiteral("FedBy"));

    // An enumeration value arrives as Int32 and becomes an Enumeration.
    RoDidiNode* mode = findNode(UaNodeId(14u, m_ns));
    QVERIFY(mode);
    // The Value element holds a plain uax:Int32 of 5. The kind can only follow from the DataType
    // ns=1;i=13, which is a subtype of i=29, so the type of the node has to be taken into account
    // as well as the XML.
    QCOMPARE(mode->value().valueType(), int(UaValue::Enumeration));
    QCOMPARE(mode->value().toInt32(), 5);

    // A foreign file: no model information of this program.
    QCOMPARE(modelInformation(m_ns).creationMode(), int(ModelInformation::XmlForeign));
}

// Checks that the extensions the program understands turn into users, groups and permissions,
// while foreign ones are kept as XML. It covers both levels: those of a node and those of the
// whole model.
void TestXmlReaderNewSchema::accessInformationAndExtensions()
{
    QVERIFY(UserManagerment::users()->names().contains(QStringLiteral("alice")));
    RoDidiNode* type = findNode(UaNodeId(1u, m_ns));
    QVERIFY(type);
    const NodeAccessInfo info = type->nodeAccessInfo();
    QVERIFY(!info.isNull());
    QCOMPARE(info.userPermissions().size(), 1);
    // A permission entry holds a numeric id, not the name, so the name from the ID attribute is
    // found again through the user list. Groups work the same way below.
    QCOMPARE(UserManagerment::users()->name(info.userPermissions().first().id()), QStringLiteral("bob"));
    // "R;W" is a list separated by semicolons, one flag for each code; the two are combined with a
    // bitwise or.
    QCOMPARE(info.userPermissions().first().permissions(), quint32(Permissions::Readable | Permissions::Writable));
    QCOMPARE(UserManagerment::groups()->name(info.groupPermissions().first().id()), QStringLiteral("operators"));
    QCOMPARE(info.groupPermissions().first().permissions(), quint32(Permissions::Execute));

    const NodeAccessInfo defaults = defaultNodeAccessInfo(m_ns);
    QVERIFY(defaults.signingRequired());
    // The text "AR;R" of the Other element gives two flags: AR is AttributeReadable and R is
    // Readable.
    QCOMPARE(defaults.otherPermissions().permissions(),
             quint32(Permissions::AttributeReadable | Permissions::Readable));

    // The node has two Extension elements but keeps one: NodeAccessInfo has been turned into the
    // access information above and must not be held a second time as raw XML.
    QCOMPARE(type->extensions().size(), 1);
    QCOMPARE(type->extensions().first().toElement().text(), QStringLiteral("node note"));
    // The fragment must keep its namespace, which is declared on the Note element itself; without
    // it the name alone would not tell whose extension it is.
    QCOMPARE(type->extensions().first().namespaceURI(), QStringLiteral("http://example.com/notes"));
    const QList<QDomNode> fragments = modelExtensions(m_ns);
    // Of the four model extensions, Users, Groups and DefaultNodeAccessInfo are taken over as
    // data, which leaves the foreign Note.
    QCOMPARE(fragments.size(), 1);
    QCOMPARE(fragments.first().toElement().tagName(), QStringLiteral("Note"));
}

// Covers the three ways to a definition in the document: a structure with fields, an enumeration
// with explicit values, and an enumeration without a Definition whose names come from a property.
void TestXmlReaderNewSchema::definitions()
{
    auto* point = dynamic_cast<UaDataType*>(findNode(UaNodeId(10u, m_ns)));
    QVERIFY(point && point->definition());
    // The definition is held as a base type; the cast gives null if the reader built another kind,
    // and the next check then stops the test before the pointer is used.
    auto* structure = dynamic_cast<DaStructure*>(point->definition());
    QVERIFY(structure);
    QCOMPARE(structure->definitionType(), int(DaAbstractEncoding::Structure));
    // The "1:" in Name="1:Point" is an index of the file and has to be translated to m_ns, just
    // like the index in a NodeId.
    QCOMPARE(structure->name(), UaQualifiedName(QStringLiteral("Point"), m_ns));
    QCOMPARE(structure->childCount(), 3);
    QCOMPARE(structure->child(0)->dataTypeId(), UaNodeId(11u, 0));
    // Field X has no ValueRank, and the absent attribute must read as -1, a scalar, not as 0.
    QCOMPARE(structure->child(0)->valueRank(), -1);
    DaField* tags = structure->child(1);
    QCOMPARE(tags->valueRank(), 1);
    QCOMPARE(tags->arrayDimensions(), QList<quint32>{4});
    QVERIFY(tags->isOptional());
    QCOMPARE(tags->maxStringLength(), 20u);
    QCOMPARE(tags->symbolicName(), QStringLiteral("Tag_List"));
    QCOMPARE(tags->description().text(), QStringLiteral("Labels"));
    // A name no XML element can have is read as it stands (only the
    // structure document refuses to make one).
    QCOMPARE(structure->child(2)->name(), QStringLiteral("Amount <kg>"));

    // Values with gaps stay as they are.
    auto* mode = dynamic_cast<UaDataType*>(findNode(UaNodeId(13u, m_ns)));
    // Guards against a missing node, so that a failed lookup ends at the QVERIFY below and not in
    // a null access.
    auto* modes = mode ? dynamic_cast<DaEnumeration*>(mode->definition()) : nullptr;
    QVERIFY(modes);
    QCOMPARE(modes->childCount(), 3);
    QCOMPARE(modes->child(1)->name(), QStringLiteral("Fast"));
    // The position is 1 but the value is 5: the Value attribute decides, not the place in the
    // list.
    QCOMPARE(modes->child(1)->value(), 5);
    QCOMPARE(modes->child(2)->value(), 7);

    // No Definition element: built from EnumStrings.
    auto* colour = dynamic_cast<UaDataType*>(findNode(UaNodeId(11u, m_ns)));
    auto* colours = colour ? dynamic_cast<DaEnumeration*>(colour->definition()) : nullptr;
    QVERIFY(colours);
    QCOMPARE(colours->childCount(), 3);
    QCOMPARE(colours->child(2)->name(), QStringLiteral("Blue"));
    // EnumStrings carries no numbers, so the position in the array is the value: Red is 0, Green 1
    // and Blue 2.
    QCOMPARE(colours->child(2)->value(), 2);
}

void TestXmlReaderNewSchema::namespaces()
{
    // Percent-decoded, and the second URI entered although nothing of it is
    // defined here.
    QVERIFY(namespaceIndex(QStringLiteral("http://example.com/other/")) > 0);
    const quint16 other = quint16(namespaceIndex(QStringLiteral("http://example.com/other/")));
    // The document writes this node as ns=2, the second entry of NamespaceUris. It is found under
    // the table's index for that URI, which shows that each entry is mapped on its own.
    QVERIFY(findNode(UaNodeId(QStringLiteral("elsewhere"), other)));

    const QString path = m_dir.filePath(QStringLiteral("model.xml"));
    std::unique_ptr<AbstractImporter> importer(createImporter(path));
    QVERIFY(importer);
    QStringList models;
    QStringList others;
    // Uses a new importer and calls no import() on it, so the two lists must come from the file
    // alone.
    importer->readNamespaceUris(path, models, others);
    QCOMPARE(models, QStringList{QStringLiteral("http://example.com/reader test/")});
    // Holds what is not a model of the file: first the listed URI without a Model element, then
    // the RequiredModel, which NamespaceUris does not mention. The order is part of the
    // comparison.
    QCOMPARE(others, (QStringList{QStringLiteral("http://example.com/other/"), QStringLiteral("http://opcfoundation.org/UA/")}));
}

// Each row gives the content of a Value element, the expected kind, whether it is an array (1) or
// a scalar (0), and the text that values() makes of the result. A row of a kind not yet covered
// also needs a case in the switch there.
void TestXmlReaderNewSchema::values_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("arrayType");
    QTest::addColumn<QString>("text");

    QTest::newRow("Boolean") << "<uax:Boolean>false</uax:Boolean>" << int(UaValue::Bool) << 0 << "false";
    QTest::newRow("SByte") << "<uax:SByte>-5</uax:SByte>" << int(UaValue::Int8) << 0 << "-5";
    // The largest value, 2^64 - 1. It would be lost if the reader went through a signed 64-bit
    // integer or a double.
    QTest::newRow("UInt64 in full") << "<uax:UInt64>18446744073709551615</uax:UInt64>" << int(UaValue::UInt64) << 0
                                    << "18446744073709551615";
    QTest::newRow("Double INF") << "<uax:Double>INF</uax:Double>" << int(UaValue::Double) << 0 << "inf";
    QTest::newRow("Float") << "<uax:Float>0.1</uax:Float>" << int(UaValue::Float) << 0 << "0.1";
    QTest::newRow("String") << "<uax:String>a &amp; b</uax:String>" << int(UaValue::String) << 0 << "a & b";
    QTest::newRow("DateTime with milliseconds")
        << "<uax:DateTime>2020-05-01T10:20:30.120Z</uax:DateTime>" << int(UaValue::DateTime) << 0
        << "2020-05-01T10:20:30.120Z";
    QTest::newRow("Guid") << "<uax:Guid><uax:String>00000000-0000-0000-0000-000000000001</uax:String></uax:Guid>"
                          << int(UaValue::Guid) << 0 << "{00000000-0000-0000-0000-000000000001}";
    QTest::newRow("NodeId") << "<uax:NodeId><uax:Identifier>i=85</uax:Identifier></uax:NodeId>"
                            << int(UaValue::NodeId) << 0 << "i=85";
    QTest::newRow("QualifiedName") << "<uax:QualifiedName><uax:NamespaceIndex>0</uax:NamespaceIndex>"
                                      "<uax:Name>Objects</uax:Name></uax:QualifiedName>"
                                   << int(UaValue::QualifiedName) << 0 << "Objects";
    QTest::newRow("LocalizedText") << "<uax:LocalizedText><uax:Locale>de</uax:Locale><uax:Text>Rot</uax:Text>"
                                      "</uax:LocalizedText>"
                                   << int(UaValue::LocalizedText) << 0 << "de:Rot";
    // 2147483648 is 0x80000000, one more than a signed 32-bit integer can hold, so the code has to
    // be read as unsigned.
    QTest::newRow("StatusCode") << "<uax:StatusCode><uax:Code>2147483648</uax:Code></uax:StatusCode>"
                                << int(UaValue::StatusCode) << 0 << "2147483648";
    // The XML carries Base64: "AAEC" stands for the bytes 00 01 02, which the test shows as hex.
    // The leading zero byte also shows that the data is not cut like a C string.
    QTest::newRow("ByteString") << "<uax:ByteString>AAEC</uax:ByteString>" << int(UaValue::ByteString) << 0 << "000102";
    // An empty list is still an array of String and must not collapse to a null value.
    QTest::newRow("empty String array") << "<uax:ListOfString/>" << int(UaValue::String) << 1 << "";
    QTest::newRow("Double array") << "<uax:ListOfDouble><uax:Double>1.5</uax:Double><uax:Double>-0.25</uax:Double>"
                                     "</uax:ListOfDouble>"
                                  << int(UaValue::Double) << 1 << "1.5,-0.25";
    // A Value element without content counts as read successfully and gives a null value, not an
    // error.
    QTest::newRow("empty Value") << "" << int(UaValue::Null) << 0 << "";
}

// Calls the value reader directly on a small document, without an import or any node. Kind and
// array type are compared before the value is turned into text, so the switch can rely on them.
void TestXmlReaderNewSchema::values()
{
    QFETCH(QString, xml);
    QFETCH(int, kind);
    QFETCH(int, arrayType);
    QFETCH(QString, text);
    QDomDocument document;
    // The last argument, true, switches on namespace processing. Without it QDom leaves the uax:
    // prefix unresolved, and elements have no namespace URI or local name to go by.
    QVERIFY(document.setContent(QStringLiteral("<Value xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\" "
                                               "xmlns:uax=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">%1</Value>")
                                    .arg(xml),
                                true));
    UaValue value;
    QString detail;
    // The list stands for the file's namespaces; one entry, 0, is enough because no row uses an
    // index above 0.
    QCOMPARE(int(readNodeSetValue(document.documentElement(), {0}, value, detail)), int(NodeSetValueRead::Read));
    QCOMPARE(value.valueType(), kind);
    QCOMPARE(value.arrayType(), arrayType);
    QString actual;
    // A kind without a case leaves the text empty, which is just what the row with the null value
    // expects.
    switch (kind) {
    case UaValue::Double:
        if (arrayType) {
            QStringList parts;
            for (double d : value.toDoubleArray())
                parts << QString::number(d);
            actual = parts.join(QLatin1Char(','));
        } else {
            actual = std::isinf(value.toDouble()) ? QStringLiteral("inf") : QString::number(value.toDouble());
        }
        break;
    // The float nearest to 0.1 is about 0.1000000015 once widened to double. QString::number
    // prints six significant digits by default, so the text is still "0.1".
    case UaValue::Float: actual = QString::number(value.toFloat()); break;
    case UaValue::Bool: actual = value.toBool() ? QStringLiteral("true") : QStringLiteral("false"); break;
    case UaValue::Int8: actual = QString::number(value.toInt8()); break;
    case UaValue::UInt64: actual = QString::number(value.toUInt64()); break;
    case UaValue::String: actual = arrayType ? value.toStringArray().join(QLatin1Char(',')) : value.toString(); break;
    // Converted to UTC first so that the text does not depend on the time zone of the machine; the
    // format with milliseconds keeps the .120.
    case UaValue::DateTime: actual = value.toDateTime().toUTC().toString(Qt::ISODateWithMs); break;
    case UaValue::Guid: actual = value.toGuid().toString(); break;
    case UaValue::NodeId: actual = value.toNodeId().toString(); break;
    case UaValue::QualifiedName: actual = value.toQualifiedName().name(); break;
    case UaValue::LocalizedText:
        actual = value.toLocalizedText().locale() + QLatin1Char(':') + value.toLocalizedText().text();
        break;
    case UaValue::StatusCode: actual = QString::number(value.toStatusCode().code()); break;
    case UaValue::ByteString: actual = QString::fromLatin1(value.toByteString().toHex()); break;
    default: break;
    }
    QCOMPARE(actual, text);
}

// Returns the full path, or an empty string if the file can't be opened or not every byte is
// accepted. An existing file of the same name is overwritten, which the data-driven tests use by
// writing one name for every row.
QString TestXmlReaderNewSchema::writeFile(const QString& name, const QByteArray& content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// Rows differ only in the references of a single type, ns=1;i=1002. References along the hierarchy
// that lead back to it must be dropped with one trace line, while others are kept without any.
void TestXmlReaderNewSchema::hierarchicalSelfReferences_data()
{
    QTest::addColumn<QByteArray>("references");
    // Level-0 lines; %1 is the short NodeId of the type.
    QTest::addColumn<QStringList>("errors");
    // The references from the type to itself that it keeps, by type.
    QTest::addColumn<QStringList>("kept");

    const QByteArray below = "<Reference ReferenceType=\"i=45\" IsForward=\"false\">i=58</Reference>";
    const QByteArray itsOwnSupertype = "<Reference ReferenceType=\"i=45\" IsForward=\"false\">ns=1;i=1002</Reference>";
    // Both places have to be filled in one arg() call. It replaces them together, so the literal
    // "%1" passed for the first survives until the test knows the id; with two chained calls, the
    // second would put "HasSubtype" into that restored %1.
    const QString ignored =
        QStringLiteral("Hierarchical reference from DeviceType (%1) to itself with ReferenceType %2 is ignored");
    QTest::newRow("its own supertype")
        << itsOwnSupertype << QStringList{ignored.arg(QStringLiteral("%1"), "HasSubtype")} << QStringList();
    QTest::newRow("its own supertype beside a real one")
        << below + itsOwnSupertype << QStringList{ignored.arg(QStringLiteral("%1"), "HasSubtype")} << QStringList();
    // One reference, listed from both of its ends (which are one node).
    QTest::newRow("its own subtype and supertype")
        << below + itsOwnSupertype + "<Reference ReferenceType=\"i=45\">ns=1;i=1002</Reference>"
        << QStringList{ignored.arg(QStringLiteral("%1"), "HasSubtype")} << QStringList();
    QTest::newRow("a component of itself")
        << below + "<Reference ReferenceType=\"i=47\">ns=1;i=1002</Reference>"
        << QStringList{ignored.arg(QStringLiteral("%1"), "HasComponent")} << QStringList();
    QTest::newRow("a non-hierarchical reference to itself")
        << below + "<Reference ReferenceType=\"i=41\">ns=1;i=1002</Reference>" << QStringList()
        << QStringList{QStringLiteral("i=41")};
}

// Imports a file for each row on top of the base model and the models of earlier rows, then
// compares the trace lines and the self-references left on the type.
void TestXmlReaderNewSchema::hierarchicalSelfReferences()
{
    QFETCH(QByteArray, references);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, kept);

    // Gives each row its own namespace, for example ".../self/a-component-of-itself". The rows all
    // define i=1002 in one registry, and a shared URI would make them the same node.
    const QByteArray uri = "http://example.com/self/" + QByteArray(QTest::currentDataTag()).replace(' ', '-');
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
                               "<NamespaceUris><Uri>" + uri + "</Uri></NamespaceUris>\n"
                               "<UAObjectType NodeId=\"ns=1;i=1002\" BrowseName=\"1:DeviceType\">"
                               "<DisplayName>DeviceType</DisplayName><References>" + references
                             + "</References></UAObjectType>\n</UANodeSet>\n";
    const QString path = writeFile(QStringLiteral("self.xml"), content);
    TraceCapture capture;
    std::unique_ptr<AbstractImporter> importer(createImporter(path));
    QVERIFY(importer && importer->import(path));
    const quint16 ns = quint16(namespaceIndex(QString::fromLatin1(uri)));
    RoDidiNode* type = findNode(UaNodeId(1002u, ns));
    QVERIFY(type);
    // The short id contains the namespace index, which grows with each row, so it can only be
    // filled in after the import.
    for (QString& line : errors)
        line = line.arg(type->nodeId().toShortString());
    QCOMPARE(capture.lines(0), errors);
    QStringList selfReferences;
    for (const QPointer<UaReference>& reference : type->references()) {
        // Both ends must be the type itself, which leaves out the real HasSubtype to i=58 that
        // most rows also have.
        if (reference && reference->storedSource() == type && reference->storedTarget() == type)
            selfReferences.append(reference->referenceTypeId().toString());
    }
    QCOMPARE(selfReferences, kept);
}

// The limit is 65536 indexes, of which the base model takes one. The rows fill the table exactly,
// exceed it by one, and fill it exactly again with URIs that are partly there already.
void TestXmlReaderNewSchema::namespaceIndexLimit_data()
{
    // URIs in the table before the file, beside the base model's.
    QTest::addColumn<int>("loaded");
    // Of those, how many the file lists too, and how many it adds.
    QTest::addColumn<int>("listedLoaded");
    QTest::addColumn<int>("listedNew");
    // The level-0 line of a refusal; empty when the file is read.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("every index used") << 0 << 0 << 65535 << QString();
    // 100 loaded and the base URI make 101; 101 + 65436 = 65537, one too many. The %1 of the
    // expected line is the file's path, which the test fills in.
    QTest::newRow("one more than the table takes")
        << 100 << 0 << 65436
        << QStringLiteral("Model %1 adds 65436 namespaces to the 101 loaded; a namespace index can address 65536 at "
                          "most.");
    // The file lists 65535 URIs, but 100 of them are in the table and must not be counted twice:
    // 101 + 65435 = 65536, which still fits.
    QTest::newRow("loaded ones listed again") << 100 << 100 << 65435 << QString();
}

void TestXmlReaderNewSchema::namespaceIndexLimit()
{
    QFETCH(int, loaded);
    QFETCH(int, listedLoaded);
    QFETCH(int, listedNew);
    QFETCH(QString, refusal);

    // A table of this row's own; the base model's types are not needed.
    NamespaceFixture::reset();
    // Stands in for the base model and occupies one place, so a row with 100 loaded URIs starts at
    // a count of 101.
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    for (int i = 0; i < loaded; ++i)
        addNamespace(QStringLiteral("urn:loaded:%1").arg(i));
    QByteArray uris;
    for (int i = 0; i < listedLoaded; ++i)
        uris += "<Uri>urn:loaded:" + QByteArray::number(i) + "</Uri>";
    for (int i = 0; i < listedNew; ++i)
        uris += "<Uri>urn:new:" + QByteArray::number(i) + "</Uri>";
    // The node stands in the last namespace the file numbers.
    const QByteArray last = QByteArray::number(listedLoaded + listedNew);
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<UANodeSet xmlns=\"http://opcfoundation.org/UA/2011/03/UANodeSet.xsd\">\n"
                               "<NamespaceUris>" + uris + "</NamespaceUris>\n"
                               "<UAObject NodeId=\"ns=" + last + ";i=1\" BrowseName=\"" + last
                             + ":O\"><DisplayName>O</DisplayName></UAObject>\n</UANodeSet>\n";
    const QString path = writeFile(QStringLiteral("namespaces.xml"), content);
    // Taken before the import to show that a refusal adds nothing to the table, not even the URIs
    // that would have fitted.
    const int before = namespaceCount();

    TraceCapture capture;
    std::unique_ptr<AbstractImporter> importer(createImporter(path));
    QVERIFY(importer);
    const bool imported = importer->import(path);
    if (!refusal.isEmpty()) {
        QVERIFY(!imported);
        QCOMPARE(capture.lines(0), QStringList{refusal.arg(path)});
        QCOMPARE(namespaceCount(), before);
        // Holds because the table and registry were reset above and no base model was imported; a
        // node created before the refusal would show up here.
        QVERIFY(nodeRegistry().isEmpty());
    } else {
        QVERIFY2(imported, qPrintable(capture.lines(0).join(QLatin1Char('\n'))));
        QCOMPARE(namespaceCount(), maxNamespaceCount);
        const QString lastUri = QStringLiteral("urn:new:%1").arg(listedNew - 1);
        // New URIs are appended behind the loaded ones. In the last row, urn:new:65434 follows the
        // base URI and 100 others: 1 + 100 + 65434 = 65535, the highest index a quint16 can hold.
        QCOMPARE(namespaceIndex(lastUri), maxNamespaceCount - 1);
        QVERIFY(findNode(UaNodeId(1u, quint16(maxNamespaceCount - 1))));
    }
    // Drops the full table again. A failed check returns before this line, which does no harm to
    // the next row because it starts with a reset of its own.
    NamespaceFixture::reset();
}

QUORVELLE_TEST_MAIN(TestXmlReaderNewSchema)
#include "tst_xmlreadernewschema.moc"
