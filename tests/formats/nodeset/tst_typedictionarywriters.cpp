// The rules of the binary type dictionary and of the XML schema of a
// namespace's data types, on DataTypes built here.

#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/encodedxsdnamespaceuri.h"
#include "core/values/namespacetable.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "datatypefixture.h"
#include "formats/nodeset/binaryschemawriter.h"
#include "formats/nodeset/xmlencoder.h"
#include "formats/nodeset/xmlvalidation.h"
#include "schemasetcompiler.h"
#include "formats/nodeset/xmlschemawriter.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace DataTypeFixture;

namespace {

// Both ids play two parts: supertype of the types built here, and field type in the type name
// tables, where they stand for "any enumeration" and "any structure".
const UaNodeId StructureId = ns0(22);
const UaNodeId EnumerationId = ns0(29);

// A structure of namespace 1 whose fields are given whole.
UaDataType* structure(quint32 id, const QString& name, const UaNodeId& supertype, const QList<DaField*>& fields,
                      quint16 ns = 1)
{
    UaDataType* type = dataType(UaNodeId(id, ns), name, supertype);
    auto* definition = new DaStructure();
    // The definition takes the BrowseName here. The two can differ, and schemaOptionSetAndUnion()
    // builds a type by hand to show which output follows which name.
    definition->setName(type->browseName());
    // The order of the list is the order of the fields in the definition, and the tests compare
    // the written fields in that order.
    for (DaField* field : fields)
        definition->addChild(field);
    type->setDefinition(definition);
    return type;
}

// Builds an enumeration below i=29. Entries keep their list order and explicit numbers, so values
// may be negative or have gaps, as in {Red 0, Blue -5}.
UaDataType* enumeration(quint32 id, const QString& name, const QList<QPair<QString, int>>& entries, quint16 ns = 1)
{
    UaDataType* type = dataType(UaNodeId(id, ns), name, EnumerationId);
    auto* definition = new DaEnumeration();
    definition->setName(type->browseName());
    for (const auto& entry : entries) {
        auto* value = new DaEnumValue(entry.first);
        value->setValue(entry.second);
        definition->addChild(value);
    }
    type->setDefinition(definition);
    return type;
}

// Gives scalar Int32 fields marked optional, named by prefix and index: count 2 with prefix "o"
// gives o0 and o1. A count of 0 gives an empty list, which the tables use for a type without
// optional fields.
QList<DaField*> optionalFields(int count, const QString& prefix)
{
    QList<DaField*> fields;
    for (int i = 0; i < count; ++i)
        fields.append(newField(prefix + QString::number(i), ns0(6), -1, true));
    return fields;
}

// Returns the first direct child with this tag and name; deeper elements are not searched. Without
// a match the result is a null element, whose attributes read as empty and whose children are
// null, so a caller can chain lookups and fail in its comparison.
QDomElement childNamed(const QDomElement& parent, const QString& tag, const QString& name)
{
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        // The binary dictionary spells the attribute "Name" and the XML schema "name". The inner
        // lookup is the default of the outer one, so one helper serves both formats.
        if (e.attribute(QStringLiteral("Name"), e.attribute(QStringLiteral("name"))) == name)
            return e;
    }
    return QDomElement();
}

// "Name TypeName [attribute=value ...]" of each opc:Field in order.
QStringList binaryFields(const QDomElement& type)
{
    QStringList lines;
    for (QDomElement f = type.firstChildElement(QStringLiteral("opc:Field")); !f.isNull();
         f = f.nextSiblingElement(QStringLiteral("opc:Field"))) {
        QString line = f.attribute(QStringLiteral("Name")) + QLatin1Char(' ') + f.attribute(QStringLiteral("TypeName"));
        // The attributes are listed in this fixed order, not in that of the file, so expected
        // strings must follow it: "b opc:CharArray LengthField=NoOfb SwitchField=SwitchField
        // SwitchValue=2".
        for (const char* name : {"Length", "LengthField", "SwitchField", "SwitchValue", "SourceType"}) {
            // An absent attribute adds nothing, so an expected line without, say, SourceType also
            // checks that the writer left it out.
            if (f.hasAttribute(QLatin1String(name)))
                line += QStringLiteral(" %1=%2").arg(QLatin1String(name), f.attribute(QLatin1String(name)));
        }
        lines.append(line);
    }
    return lines;
}

// "name type" of each xs:element below the element, depth first ("name"
// alone without a type).
QStringList schemaElements(const QDomElement& parent)
{
    QStringList lines;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // An xs:element is a leaf here and is not searched further. Other elements, such as
        // xs:sequence, xs:choice or xs:extension, add no line of their own but are descended into,
        // so the list shows the fields without their nesting.
        if (e.tagName() == QLatin1String("xs:element")) {
            lines.append(e.hasAttribute(QStringLiteral("type"))
                             ? e.attribute(QStringLiteral("name")) + QLatin1Char(' ') + e.attribute(QStringLiteral("type"))
                             : e.attribute(QStringLiteral("name")));
        } else {
            lines.append(schemaElements(e));
        }
    }
    return lines;
}

// Collects one attribute of the root's direct children with this tag, in document order. The order
// matters to the callers, as the two writers sort their imports differently.
QStringList importsOf(const QDomElement& root, const QString& tag, const QString& attribute)
{
    QStringList result;
    for (QDomElement e = root.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        result.append(e.attribute(attribute));
    return result;
}

} // namespace

// Qt Test runs the private slots and pairs a slot with the one named like it plus "_data", running
// it once per row. The _data slots run before init(), so their rows may hold ids and strings but
// must not rely on nodes in the registry.
class TestTypeDictionaryWriters : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row as well as before each plain test, so a test can change base types or
    // namespace URIs without affecting the next one.
    void init();
    void cleanup();

    void namespaceZeroWritesNothing_data();
    void namespaceZeroWritesNothing();
    void unwritablePathFails_data();
    void unwritablePathFails();
    void emptyNamespace_data();
    void emptyNamespace();
    void outputIsUtf8_data();
    void outputIsUtf8();

    void binarySwitchBits_data();
    void binarySwitchBits();
    void binaryTypeNames_data();
    void binaryTypeNames();
    void binaryNamespacePrefixes();
    void binaryDerivedStructure();
    void binaryUnionAndEnumeration();
    void binaryOptionSet();
    void binaryDictionaryValidates();
    void sameBytesInEveryRun_data();
    void sameBytesInEveryRun();

    void schemaTypeNames_data();
    void schemaTypeNames();
    void schemaImports();
    void schemaEncodedNamespaces();
    void schemaEnumeration();
    void schemaStructureLayouts_data();
    void schemaStructureLayouts();
    void schemaOptionSetAndUnion();
    void schemaLoadsAndValuesValidate_data();
    void schemaLoadsAndValuesValidate();

private:
    QDomDocument writeBinary(quint16 ns = 1);
    QDomDocument writeSchema(quint16 ns = 1);

    // One folder for the whole run, shared by all tests and removed with the object. A test that
    // checks that a file does not exist therefore needs a name that no other test writes.
    QTemporaryDir m_dir;
};

// Builds the model anew: the base types first, then a few more below BaseDataType (i=24), then the
// namespaces. Tests add their own types to namespace 1.
void TestTypeDictionaryWriters::init()
{
    reset();
    buildBaseDataTypes();
    // The names T6, T7, T16 and T17 are made up on purpose of being distinct from the expected
    // output: the tests want opc:Int32 for i=6 and ua:NodeId for i=17, so these names must not
    // reach the files.
    for (quint32 id : {6u, 7u, 16u, 17u})
        dataType(ns0(id), QStringLiteral("T%1").arg(id), ns0(24));
    // Namespaces 2 to 5 for references into other models.
    for (int i = 2; i <= 5; ++i)
        addNamespace(QStringLiteral("urn:other:%1").arg(i));
}

// Qt Test calls this after a failed row too, where QVERIFY or QCOMPARE has left the test function
// early, so the nodes are cleared in either case.
void TestTypeDictionaryWriters::cleanup()
{
    reset();
}

namespace {

// Every element kind at once: bits with padding, inherited fields, arrays, a
// union, an option set, an enumeration, two other namespaces, a description
// with markup.
void buildEveryKind()
{
    // The ids lie in namespaces 5 and 3. Only namespace 1 is written, so these two types appear
    // through the references from Leaf, which bring in an import and a prefix for their
    // namespaces.
    structure(4001, QStringLiteral("Five"), StructureId, {}, 5);
    structure(4002, QStringLiteral("Three"), StructureId, {}, 3);
    // A mandatory field before an optional one: the bit for "o" has to come ahead of "x" in the
    // binary layout, although "o" is declared second.
    UaDataType* base = structure(3001, QStringLiteral("Base"), StructureId,
                                 {newField(QStringLiteral("x"), ns0(11)), newField(QStringLiteral("o"), ns0(1), -1, true)});
    // The angle brackets and the ampersand have to be escaped in the output, or the file would no
    // longer be well-formed XML.
    base->setDescription(UaLocalizedText(QStringLiteral("<base> & more"), QString()));
    // Leaf inherits the optional "o" and adds the optional "t". That makes two switch bits, which
    // leaves 32 - 2 = 30 bits of padding. The fields also cover an array from namespace 5 and a
    // scalar from namespace 3.
    structure(3002, QStringLiteral("Leaf"), UaNodeId(3001u, 1),
              {newField(QStringLiteral("y"), UaNodeId(4001u, 5), 1), newField(QStringLiteral("z"), EnumerationId),
               newField(QStringLiteral("t"), UaNodeId(4002u, 3), -1, true)});
    UaDataType* choice = dataType(UaNodeId(3003u, 1), QStringLiteral("Choice"), ns0(12756));
    auto* definition = new DaUnion();
    definition->setName(choice->browseName());
    // An array inside a union, so its length field has to depend on the switch as well.
    definition->addChild(newField(QStringLiteral("a"), ns0(6), 1));
    definition->addChild(newField(QStringLiteral("b"), ns0(12)));
    choice->setDefinition(definition);
    UaDataType* flags = dataType(UaNodeId(3004u, 1), QStringLiteral("Flags"), ns0(12755));
    // The bits of an option set are held in a DaEnumeration although the type stands below
    // OptionSet. This one has no entries.
    auto* bits = new DaEnumeration();
    bits->setName(flags->browseName());
    flags->setDefinition(bits);
    // A negative number and a value order that is not ascending. Any change to this model changes
    // the expected files that sameBytesInEveryRun() compares with.
    enumeration(3005, QStringLiteral("Colour"), {{QStringLiteral("Red"), 0}, {QStringLiteral("Blue"), -5}});
}

// Writes the namespace's dictionary with the writer and reads the file back.
template<typename Writer>
QDomDocument writeDictionary(const QString& fileName, quint16 ns)
{
    // QVERIFY leaves its function with a plain return, which a function with a result cannot use.
    // A failed write is thus only a warning here, and the comparisons in the calling test have to
    // notice it.
    Writer writer;
    if (!writer.write(fileName, ns))
        qWarning("write failed");
    QFile file(fileName);
    QDomDocument document;
    // Parsed without namespace processing, so tag names keep their prefix ("opc:Field") and the
    // xmlns declarations can be read as ordinary attributes. If the file cannot be opened, the
    // document stays empty.
    if (file.open(QIODevice::ReadOnly))
        document.setContent(file.readAll());
    return document;
}

} // namespace

// Writes to the same file at each call. The document is read into memory before the call returns,
// so a test may write twice and still hold the first result.
QDomDocument TestTypeDictionaryWriters::writeBinary(quint16 ns)
{
    return writeDictionary<BinarySchemaWriter>(m_dir.filePath(QStringLiteral("out.bsd")), ns);
}

// Counterpart of writeBinary() for the XML schema. The separate file name keeps the two formats
// apart in the shared folder.
QDomDocument TestTypeDictionaryWriters::writeSchema(quint16 ns)
{
    return writeDictionary<XmlSchemaWriter>(m_dir.filePath(QStringLiteral("out.xsd")), ns);
}

// The rows choose the writer. Other _data slots call this one directly: addColumn() and newRow()
// fill the table of the test that is being prepared, whichever function they are called from.
void TestTypeDictionaryWriters::namespaceZeroWritesNothing_data()
{
    QTest::addColumn<bool>("binary");
    QTest::newRow("binary dictionary") << true;
    QTest::newRow("xml schema") << false;
}

// Namespace 0 counts as success, not as an error: write() returns true and leaves no file behind.
void TestTypeDictionaryWriters::namespaceZeroWritesNothing()
{
    QFETCH(bool, binary);
    const QString fileName = m_dir.filePath(QStringLiteral("zero"));
    BinarySchemaWriter binaryWriter;
    XmlSchemaWriter xmlWriter;
    QVERIFY(binary ? binaryWriter.write(fileName, 0) : xmlWriter.write(fileName, 0));
    // Holds only as long as no other test writes a file called "zero" into the shared folder.
    QVERIFY(!QFile::exists(fileName));
}

void TestTypeDictionaryWriters::unwritablePathFails_data()
{
    namespaceZeroWritesNothing_data();
}

void TestTypeDictionaryWriters::unwritablePathFails()
{
    QFETCH(bool, binary);
    // Neither "missing" nor "folder" is created, so the file cannot be opened for writing. The
    // last check confirms that write() does not create the folders itself.
    const QString fileName = m_dir.filePath(QStringLiteral("missing/folder/out"));
    // Has to exist before write() is called in order to collect what the writer reports.
    TraceCapture capture(1);
    BinarySchemaWriter binaryWriter;
    XmlSchemaWriter xmlWriter;
    // Uses namespace 1, because namespace 0 returns true before a path could matter.
    QVERIFY(!(binary ? binaryWriter.write(fileName, 1) : xmlWriter.write(fileName, 1)));
    // One failure gives exactly one message, and that message has to name the file.
    QCOMPARE(capture.lines(0).size(), 1);
    QVERIFY(capture.lines(0).first().contains(fileName));
    QVERIFY(!QFile::exists(fileName));
}

void TestTypeDictionaryWriters::emptyNamespace_data()
{
    namespaceZeroWritesNothing_data();
}

// Without any type in namespace 1 the file still has its root and the import of the base
// namespace. Namespaces 2 to 5 are registered but not referenced, so they must not be imported.
void TestTypeDictionaryWriters::emptyNamespace()
{
    QFETCH(bool, binary);
    const QDomDocument document = binary ? writeBinary() : writeSchema();
    const QDomElement root = document.documentElement();
    // Counts nodes of every kind, so a stray comment or text would be noticed too. The one child
    // is the import checked below.
    QCOMPARE(root.childNodes().size(), 1);
    // The formats name namespaces differently: the binary dictionary uses the URI as it is, the
    // schema adds "/Types.xsd" to it, so "urn:test:types" becomes "urn:test:types/Types.xsd". The
    // prefix ua stands for a different URI in each for the same reason.
    if (binary) {
        QCOMPARE(root.tagName(), QStringLiteral("opc:TypeDictionary"));
        QCOMPARE(root.attribute(QStringLiteral("xmlns:opc")), QStringLiteral("http://opcfoundation.org/BinarySchema/"));
        QCOMPARE(root.attribute(QStringLiteral("xmlns:ua")), QStringLiteral("http://opcfoundation.org/UA/"));
        QCOMPARE(root.attribute(QStringLiteral("xmlns:xsi")), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
        QCOMPARE(root.attribute(QStringLiteral("xmlns:tns")), QStringLiteral("urn:test:types"));
        QCOMPARE(root.attribute(QStringLiteral("TargetNamespace")), QStringLiteral("urn:test:types"));
        QCOMPARE(root.attribute(QStringLiteral("DefaultByteOrder")), QStringLiteral("LittleEndian"));
        QCOMPARE(importsOf(root, QStringLiteral("opc:Import"), QStringLiteral("Namespace")),
                 QStringList{QStringLiteral("http://opcfoundation.org/UA/")});
    } else {
        QCOMPARE(root.tagName(), QStringLiteral("xs:schema"));
        QCOMPARE(root.attribute(QStringLiteral("xmlns:xs")), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
        QCOMPARE(root.attribute(QStringLiteral("xmlns:ua")), QStringLiteral("http://opcfoundation.org/UA/2008/02/Types.xsd"));
        QCOMPARE(root.attribute(QStringLiteral("xmlns:tns")), QStringLiteral("urn:test:types/Types.xsd"));
        QCOMPARE(root.attribute(QStringLiteral("targetNamespace")), QStringLiteral("urn:test:types/Types.xsd"));
        QCOMPARE(root.attribute(QStringLiteral("elementFormDefault")), QStringLiteral("qualified"));
        QCOMPARE(importsOf(root, QStringLiteral("xs:import"), QStringLiteral("namespace")),
                 QStringList{QStringLiteral("http://opcfoundation.org/UA/2008/02/Types.xsd")});
    }
}

void TestTypeDictionaryWriters::outputIsUtf8_data()
{
    namespaceZeroWritesNothing_data();
}

void TestTypeDictionaryWriters::outputIsUtf8()
{
    QFETCH(bool, binary);
    // The name puts characters beyond ASCII into attributes, and the description puts them into
    // text, so both paths through the writer are covered.
    UaDataType* type = enumeration(3001, QStringLiteral("Größe"), {{QStringLiteral("Klein"), 0}});
    type->setDescription(UaLocalizedText(QStringLiteral("Maß €"), QString()));
    const QString fileName = m_dir.filePath(QStringLiteral("utf8"));
    BinarySchemaWriter binaryWriter;
    XmlSchemaWriter xmlWriter;
    QVERIFY(binary ? binaryWriter.write(fileName, 1) : xmlWriter.write(fileName, 1));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are checked, since a parsed document would hold decoded text and hide the
    // encoding.
    const QByteArray bytes = file.readAll();
    // Without an XML declaration a reader assumes UTF-8, so the bytes have to be UTF-8.
    QVERIFY(!bytes.startsWith("<?xml"));
    // The literal is split before the "e", because a hexadecimal escape takes in every hex digit
    // that follows and would read \x9fe as one character. The two umlaut letters take two bytes
    // each.
    QVERIFY(bytes.contains("Gr\xc3\xb6\xc3\x9f" "e"));
    // The euro sign takes three bytes. The blank after \x9f ends that escape, so no split is
    // needed here.
    QVERIFY(bytes.contains("Ma\xc3\x9f \xe2\x82\xac"));
    // The file is indented by 4.
    QVERIFY(bytes.contains("\n    <"));
}

// Optional fields take one switch bit each, counted over the whole supertype chain and then filled
// up to a multiple of 32. The padding column holds the bits that are missing.
void TestTypeDictionaryWriters::binarySwitchBits_data()
{
    QTest::addColumn<int>("inherited");
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("padding"); // 0: no padding field
    // 1 bit used, so 32 - 1 = 31 bits are reserved.
    QTest::newRow("1 bit") << 0 << 1 << 31;
    QTest::newRow("32 bits") << 0 << 32 << 0;
    // One bit more than a full word opens a second one: 64 - 33 = 31.
    QTest::newRow("33 bits") << 0 << 33 << 31;
    // 20 inherited and 12 own bits fill one word together. Padding each type by itself would give
    // 12 and 20 reserved bits instead of none.
    QTest::newRow("32 over the chain") << 20 << 12 << 0;
    QTest::newRow("33 over the chain") << 30 << 3 << 31;
    // Beyond 63 bits: still up to the next multiple of 32.
    QTest::newRow("64 bits") << 0 << 64 << 0;
    // 40 + 30 = 70 bits, and the next multiple of 32 is 96, which leaves 26.
    QTest::newRow("70 bits") << 40 << 30 << 26;
    // Without any switch bit there is no padding either, not a full word of it.
    QTest::newRow("no optional field") << 0 << 0 << 0;
}

// Builds the expected layout from the counts: first the bits of all optional fields, then the
// padding, then the fields themselves. Within bits and fields the inherited ones come first.
void TestTypeDictionaryWriters::binarySwitchBits()
{
    QFETCH(int, inherited);
    QFETCH(int, own);
    QFETCH(int, padding);
    // With a count of 0 Base still exists but has no fields, so Derived has the same supertype in
    // every row.
    structure(3001, QStringLiteral("Base"), StructureId, optionalFields(inherited, QStringLiteral("b")));
    structure(3002, QStringLiteral("Derived"), UaNodeId(3001u, 1), optionalFields(own, QStringLiteral("d")));
    const QDomElement type = childNamed(writeBinary().documentElement(), QStringLiteral("opc:StructuredType"),
                                        QStringLiteral("Derived"));
    const QStringList fields = binaryFields(type);
    QStringList expected;
    // The bits carry no SourceType even when they are inherited; only the field itself names its
    // origin.
    for (int i = 0; i < inherited; ++i)
        expected.append(QStringLiteral("b%1Specified opc:Bit").arg(i));
    for (int i = 0; i < own; ++i)
        expected.append(QStringLiteral("d%1Specified opc:Bit").arg(i));
    if (padding)
        expected.append(QStringLiteral("Reserved1 opc:Bit Length=%1").arg(padding));
    // %1 occurs twice and arg() replaces both, so field and switch share the number: "b0 opc:Int32
    // SwitchField=b0Specified SourceType=tns:Base".
    for (int i = 0; i < inherited; ++i)
        expected.append(QStringLiteral("b%1 opc:Int32 SwitchField=b%1Specified SourceType=tns:Base").arg(i));
    // Own fields have no SourceType, which is what tells them from inherited ones.
    for (int i = 0; i < own; ++i)
        expected.append(QStringLiteral("d%1 opc:Int32 SwitchField=d%1Specified").arg(i));
    QCOMPARE(fields, expected);
}

// Expected type name for a field "f" by data type and value rank. Built-in types get the prefix
// opc or ua, types of the written namespace tns.
void TestTypeDictionaryWriters::binaryTypeNames_data()
{
    QTest::addColumn<UaNodeId>("fieldType");
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<QStringList>("fields");
    const QString f = QStringLiteral("f ");
    // The abstract Enumeration is written as the Int32 that carries its values, and the abstract
    // Structure in the next row as an ExtensionObject.
    QTest::newRow("Enumeration itself") << EnumerationId << -1 << QStringList{f + "opc:Int32"};
    QTest::newRow("Structure itself") << StructureId << -1 << QStringList{f + "ua:ExtensionObject"};
    QTest::newRow("String") << ns0(12) << -1 << QStringList{f + "opc:CharArray"};
    QTest::newRow("BaseDataType") << ns0(24) << -1 << QStringList{f + "ua:Variant"};
    // An abstract number has no fixed layout, so it is written as a Variant, like BaseDataType.
    QTest::newRow("Number") << ns0(26) << -1 << QStringList{f + "ua:Variant"};
    QTest::newRow("XmlElement") << ns0(16) << -1 << QStringList{f + "ua:XmlElement"};
    QTest::newRow("NodeId") << ns0(17) << -1 << QStringList{f + "ua:NodeId"};
    // ImagePNG has no binary name of its own and is written as the ByteString it derives from.
    QTest::newRow("ImagePNG") << ns0(2003) << -1 << QStringList{f + "opc:ByteString"};
    // No node has this id. The field is kept, with opc:UInt32 as its type; the XML schema leaves
    // the type out in this case.
    QTest::newRow("not loaded") << UaNodeId(999u, 1) << -1 << QStringList{f + "opc:UInt32"};
    QTest::newRow("own structure") << UaNodeId(3005u, 1) << -1 << QStringList{f + "tns:Inner"};
    QTest::newRow("base structure") << ns0(296) << -1 << QStringList{f + "ua:Argument"};
    // An array needs its length ahead of the data. The length field is "NoOf" plus the field name,
    // hence "NoOff" for "f".
    QTest::newRow("array") << ns0(6) << 1 << QStringList{"NoOff opc:Int32", "f opc:Int32 LengthField=NoOff"};
    // Two dimensions still give a single length field, and so does rank 0 in the next row. Only
    // rank -1 in this table is written without one.
    QTest::newRow("matrix") << ns0(1) << 2 << QStringList{"NoOff opc:Int32", "f opc:Boolean LengthField=NoOff"};
    QTest::newRow("any rank") << ns0(1) << 0 << QStringList{"NoOff opc:Int32", "f opc:Boolean LengthField=NoOff"};
}

void TestTypeDictionaryWriters::binaryTypeNames()
{
    QFETCH(UaNodeId, fieldType);
    QFETCH(int, valueRank);
    QFETCH(QStringList, fields);
    // Needed for the "own structure" row alone, but built for all rows; Holder is looked up by
    // name, so the extra type does no harm.
    structure(3005, QStringLiteral("Inner"), StructureId, {});
    structure(3001, QStringLiteral("Holder"), StructureId, {newField(QStringLiteral("f"), fieldType, valueRank)});
    const QDomElement root = writeBinary().documentElement();
    const QDomElement type = childNamed(root, QStringLiteral("opc:StructuredType"), QStringLiteral("Holder"));
    // A structure directly below i=22 names ua:ExtensionObject as its base, in line with the name
    // used for a field of that type.
    QCOMPARE(type.attribute(QStringLiteral("BaseType")), QStringLiteral("ua:ExtensionObject"));
    QCOMPARE(binaryFields(type), fields);
}

void TestTypeDictionaryWriters::binaryNamespacePrefixes()
{
    structure(4001, QStringLiteral("Five"), StructureId, {}, 5);
    structure(4002, QStringLiteral("Three"), StructureId, {}, 3);
    // The field of namespace 5 comes first and the one of namespace 3 second, so numbering by use
    // and numbering by index give different results.
    structure(3001, QStringLiteral("Holder"), StructureId,
              {newField(QStringLiteral("a"), UaNodeId(4001u, 5), 1), newField(QStringLiteral("b"), UaNodeId(4002u, 3)),
               newField(QStringLiteral("c"), UaNodeId(4001u, 5))});
    const QDomElement root = writeBinary().documentElement();
    // Prefixes are numbered by first use: namespace 5 becomes ns1, namespace 3 becomes ns2, and
    // field "c" uses ns1 again. The expected list stands in parentheses because the commas inside
    // its braces would otherwise split the macro's arguments.
    QCOMPARE(binaryFields(childNamed(root, QStringLiteral("opc:StructuredType"), QStringLiteral("Holder"))),
             (QStringList{"NoOfa opc:Int32", "a ns1:Five LengthField=NoOfa", "b ns2:Three", "c ns1:Five"}));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:ns1")), QStringLiteral("urn:other:5"));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:ns2")), QStringLiteral("urn:other:3"));
    // All imports at the top, by ascending namespace index.
    QCOMPARE(importsOf(root, QStringLiteral("opc:Import"), QStringLiteral("Namespace")),
             (QStringList{"http://opcfoundation.org/UA/", "urn:other:3", "urn:other:5"}));
    // Three imports are expected, so the third child must still be an import and not yet a type.
    QCOMPARE(root.firstChildElement().nextSiblingElement().nextSiblingElement().tagName(), QStringLiteral("opc:Import"));
}

// Three levels, to check that Leaf is written flat with all inherited fields while each of those
// names the type that declares it.
void TestTypeDictionaryWriters::binaryDerivedStructure()
{
    structure(3001, QStringLiteral("Base"), StructureId,
              {newField(QStringLiteral("x"), ns0(11)), newField(QStringLiteral("o"), ns0(1), -1, true)});
    // An array in the middle level: its length field is inherited together with it and needs a
    // SourceType too.
    structure(3002, QStringLiteral("Middle"), UaNodeId(3001u, 1), {newField(QStringLiteral("y"), ns0(12), 1)});
    UaDataType* leaf = structure(3003, QStringLiteral("Leaf"), UaNodeId(3002u, 1),
                                 {newField(QStringLiteral("z"), ns0(13))});
    leaf->setDescription(UaLocalizedText(QStringLiteral("A leaf"), QString()));
    const QDomElement root = writeBinary().documentElement();
    // A supertype comes before its subtypes.
    QStringList order;
    for (QDomElement e = root.firstChildElement(QStringLiteral("opc:StructuredType")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("opc:StructuredType")))
        order.append(e.attribute(QStringLiteral("Name")));
    QCOMPARE(order, (QStringList{"Base", "Middle", "Leaf"}));
    const QDomElement type = childNamed(root, QStringLiteral("opc:StructuredType"), QStringLiteral("Leaf"));
    // BaseType is the direct supertype, Middle, while SourceType below names the declaring type,
    // so "x" still points to tns:Base.
    QCOMPARE(type.attribute(QStringLiteral("BaseType")), QStringLiteral("tns:Middle"));
    // The description has to precede the fields; as the first child it also stays out of the list
    // that binaryFields() returns.
    QCOMPARE(type.firstChildElement().tagName(), QStringLiteral("opc:Documentation"));
    QCOMPARE(type.firstChildElement().text(), QStringLiteral("A leaf"));
    // The only optional field is "o" from Base, so one bit and 31 bits of padding lead the
    // structure. The fields then follow from Base over Middle to Leaf's own "z".
    QCOMPARE(binaryFields(type),
             (QStringList{"oSpecified opc:Bit", "Reserved1 opc:Bit Length=31", "x opc:Double SourceType=tns:Base",
                          "o opc:Boolean SwitchField=oSpecified SourceType=tns:Base",
                          "NoOfy opc:Int32 SourceType=tns:Middle",
                          "y opc:CharArray LengthField=NoOfy SourceType=tns:Middle", "z opc:DateTime"}));
}

void TestTypeDictionaryWriters::binaryUnionAndEnumeration()
{
    UaDataType* type = dataType(UaNodeId(3001u, 1), QStringLiteral("Choice"), ns0(12756));
    auto* definition = new DaUnion();
    definition->setName(type->browseName());
    definition->addChild(newField(QStringLiteral("a"), ns0(6)));
    // Marked optional as well as array. In a union the switch decides which field is present, so
    // no "bSpecified" bit may appear for it.
    definition->addChild(newField(QStringLiteral("b"), ns0(12), 1, true));
    definition->addChild(newField(QStringLiteral("c"), ns0(1)));
    type->setDefinition(definition);
    enumeration(3002, QStringLiteral("Signed"), {{QStringLiteral("Low"), -5}, {QStringLiteral("High"), 7}});

    const QDomElement root = writeBinary().documentElement();
    const QDomElement choice = childNamed(root, QStringLiteral("opc:StructuredType"), QStringLiteral("Choice"));
    QCOMPARE(choice.attribute(QStringLiteral("BaseType")), QStringLiteral("ua:Union"));
    // Switch values count the fields from 1 in their order, and 0 stays free for a union without a
    // value. The length field of "b" does not get a number of its own: it shares the 2 with its
    // array, so "c" is 3.
    QCOMPARE(binaryFields(choice),
             (QStringList{"SwitchField opc:UInt32", "a opc:Int32 SwitchField=SwitchField SwitchValue=1",
                          "NoOfb opc:Int32 SwitchField=SwitchField SwitchValue=2",
                          "b opc:CharArray LengthField=NoOfb SwitchField=SwitchField SwitchValue=2",
                          "c opc:Boolean SwitchField=SwitchField SwitchValue=3"}));
    const QDomElement signedType = childNamed(root, QStringLiteral("opc:EnumeratedType"), QStringLiteral("Signed"));
    QCOMPARE(signedType.attribute(QStringLiteral("LengthInBits")), QStringLiteral("32"));
    QStringList values;
    // Goes through all child elements whatever their tag, so an unexpected one would show up as an
    // extra entry.
    for (QDomElement v = signedType.firstChildElement(); !v.isNull(); v = v.nextSiblingElement())
        values.append(v.attribute(QStringLiteral("Name")) + QLatin1Char('=') + v.attribute(QStringLiteral("Value")));
    QCOMPARE(values, (QStringList{"Low=-5", "High=7"}));
    // Enumerations follow the structured types.
    QCOMPARE(root.lastChildElement().tagName(), QStringLiteral("opc:EnumeratedType"));
}

void TestTypeDictionaryWriters::binaryOptionSet()
{
    // Without the base OptionSet definition the standard fields are written.
    UaDataType* type = dataType(UaNodeId(3001u, 1), QStringLiteral("Flags"), ns0(12755));
    // The bit names are kept in an enumeration, yet the type has to be written as a structure, not
    // as an opc:EnumeratedType.
    auto* bits = new DaEnumeration();
    bits->setName(type->browseName());
    bits->addChild(new DaEnumValue(QStringLiteral("A")));
    type->setDefinition(bits);
    QDomElement flags = childNamed(writeBinary().documentElement(), QStringLiteral("opc:StructuredType"),
                                   QStringLiteral("Flags"));
    // The base is ua:ExtensionObject and not OptionSet. The fields are therefore written out in
    // full, and the bit "A" does not appear among them.
    QCOMPARE(flags.attribute(QStringLiteral("BaseType")), QStringLiteral("ua:ExtensionObject"));
    QCOMPARE(binaryFields(flags), (QStringList{"Value opc:ByteString", "ValidBits opc:ByteString"}));

    // With it, its fields.
    auto* optionSet = new DaStructure();
    optionSet->setName(UaQualifiedName(QStringLiteral("OptionSet"), 0));
    optionSet->addChild(newField(QStringLiteral("Value"), ns0(15)));
    optionSet->addChild(newField(QStringLiteral("ValidBits"), ns0(15)));
    // Changes the base type that Flags derives from. init() has to have built i=12755, since the
    // result of the lookup is used directly. The next init() rebuilds it without this definition.
    static_cast<UaDataType*>(findNode(ns0(12755)))->setDefinition(optionSet);
    // Writes the file again and replaces the element of the first run. The expected fields are the
    // same, so both sources of the fields have to agree.
    flags = childNamed(writeBinary().documentElement(), QStringLiteral("opc:StructuredType"), QStringLiteral("Flags"));
    QCOMPARE(binaryFields(flags), (QStringList{"Value opc:ByteString", "ValidBits opc:ByteString"}));
}

// The other tests look at single parts; this one checks the whole file against the schema of the
// binary schema format, with every element kind in it.
void TestTypeDictionaryWriters::binaryDictionaryValidates()
{
    buildEveryKind();
    const QString fileName = m_dir.filePath(QStringLiteral("valid.bsd"));
    BinarySchemaWriter writer;
    QVERIFY(writer.write(fileName, 1));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Started after writing, so it holds the messages of the validation, which become the failure
    // text below.
    TraceCapture capture(1);
    QVERIFY2(validateXmlFile(QStringLiteral(":/ressources/OPCBinarySchema.xsd"), file),
             qPrintable(capture.lines().join(QLatin1Char('\n'))));
}

void TestTypeDictionaryWriters::sameBytesInEveryRun_data()
{
    QTest::addColumn<bool>("binary");
    QTest::newRow("binary dictionary") << true;
    QTest::newRow("XML schema") << false;
}

// An equal model gives equal bytes, whatever order the run's hashes keep:
// the attributes stand in a fixed order, as in the files kept here.
void TestTypeDictionaryWriters::sameBytesInEveryRun()
{
    QFETCH(bool, binary);
    buildEveryKind();
    const QString suffix = binary ? QStringLiteral("bsd") : QStringLiteral("xsd");
    const QString fileName = m_dir.filePath(QStringLiteral("everykind.") + suffix);
    // The branches need no braces although QVERIFY is a macro, because it expands to a single
    // statement.
    if (binary)
        QVERIFY(BinarySchemaWriter().write(fileName, 1));
    else
        QVERIFY(XmlSchemaWriter().write(fileName, 1));
    QFile written(fileName);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The path macro is joined with the literal by the preprocessor's string concatenation, so the
    // build has to define it as a quoted string.
    QFile golden(QStringLiteral(QUORVELLE_TEST_DATA "/typedictionaries/everykind.") + suffix);
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
    // Compared as text rather than as bytes, so that a failure shows readable content.
    QCOMPARE(QString::fromUtf8(bytes), QString::fromUtf8(golden.readAll()));
}

// Expected "name type" of a field "f". Only ranks -1 and 1 lead to a type; an array refers to a
// ListOf type instead of repeating the element.
void TestTypeDictionaryWriters::schemaTypeNames_data()
{
    QTest::addColumn<UaNodeId>("fieldType");
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<QString>("element");
    QTest::newRow("Int32") << ns0(6) << -1 << "f xs:int";
    QTest::newRow("Int32 array") << ns0(6) << 1 << "f ua:ListOfInt32";
    QTest::newRow("String") << ns0(12) << -1 << "f xs:string";
    QTest::newRow("ByteString array") << ns0(15) << 1 << "f ua:ListOfByteString";
    QTest::newRow("BaseDataType") << ns0(24) << -1 << "f ua:Variant";
    QTest::newRow("Enumeration itself") << EnumerationId << -1 << "f xs:int";
    // The scalar uses the schema's own xs:int, but a list has to come from the base types, hence
    // ListOfInt32.
    QTest::newRow("Enumeration itself array") << EnumerationId << 1 << "f ua:ListOfInt32";
    QTest::newRow("Structure itself") << StructureId << -1 << "f ua:ExtensionObject";
    QTest::newRow("Structure itself array") << StructureId << 1 << "f ua:ListOfExtensionObject";
    QTest::newRow("own structure") << UaNodeId(3005u, 1) << -1 << "f tns:Inner";
    QTest::newRow("own structure array") << UaNodeId(3005u, 1) << 1 << "f tns:ListOfInner";
    QTest::newRow("base structure") << ns0(296) << 1 << "f ua:ListOfArgument";
    // No type at all where none fits.
    QTest::newRow("XmlElement") << ns0(16) << -1 << "f";
    QTest::newRow("rank -2") << ns0(6) << -2 << "f";
    QTest::newRow("rank -3") << ns0(6) << -3 << "f";
    QTest::newRow("rank 0") << ns0(6) << 0 << "f";
    QTest::newRow("rank 2") << ns0(6) << 2 << "f";
    QTest::newRow("not loaded") << UaNodeId(999u, 1) << -1 << "f";
}

void TestTypeDictionaryWriters::schemaTypeNames()
{
    QFETCH(UaNodeId, fieldType);
    QFETCH(int, valueRank);
    QFETCH(QString, element);
    // Argument (i=296) carries a definition of its own name.
    auto* argument = new DaStructure();
    argument->setName(UaQualifiedName(QStringLiteral("Argument"), 0));
    // Set before writing, on the node that init() built, so the array row can refer to
    // ListOfArgument.
    static_cast<UaDataType*>(findNode(ns0(296)))->setDefinition(argument);
    structure(3005, QStringLiteral("Inner"), StructureId, {});
    structure(3001, QStringLiteral("Holder"), StructureId, {newField(QStringLiteral("f"), fieldType, valueRank)});
    const QDomElement type = childNamed(writeSchema().documentElement(), QStringLiteral("xs:complexType"),
                                        QStringLiteral("Holder"));
    QCOMPARE(type.firstChildElement().tagName(), QStringLiteral("xs:sequence"));
    // Compares the whole list, so the field has to be the only element. A plain "f" means that the
    // element has no type attribute.
    QCOMPARE(schemaElements(type), QStringList{element});
    const QDomElement field = type.firstChildElement().firstChildElement();
    // Both limits hold for arrays too: the field appears at most once and its ListOf type holds
    // the items.
    QCOMPARE(field.attribute(QStringLiteral("minOccurs")), QStringLiteral("0"));
    QCOMPARE(field.attribute(QStringLiteral("maxOccurs")), QStringLiteral("1"));
}

void TestTypeDictionaryWriters::schemaImports()
{
    structure(4001, QStringLiteral("Five"), StructureId, {}, 5);
    structure(4002, QStringLiteral("Three"), StructureId, {}, 3);
    // The field of namespace 3 comes first here. Unlike in the binary dictionary, the prefix is
    // made from the namespace index, so the order of use does not matter: ns3 and ns5.
    structure(3001, QStringLiteral("Holder"), StructureId,
              {newField(QStringLiteral("a"), UaNodeId(4002u, 3)), newField(QStringLiteral("b"), UaNodeId(4001u, 5), 1)});
    const QDomElement root = writeSchema().documentElement();
    QCOMPARE(schemaElements(childNamed(root, QStringLiteral("xs:complexType"), QStringLiteral("Holder"))),
             (QStringList{"a ns3:Three", "b ns5:ListOfFive"}));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:ns3")), QStringLiteral("urn:other:3/Types.xsd"));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:ns5")), QStringLiteral("urn:other:5/Types.xsd"));
    // The further imports by descending namespace index.
    QCOMPARE(importsOf(root, QStringLiteral("xs:import"), QStringLiteral("namespace")),
             (QStringList{"http://opcfoundation.org/UA/2008/02/Types.xsd", "urn:other:5/Types.xsd",
                          "urn:other:3/Types.xsd"}));
}

void TestTypeDictionaryWriters::schemaEncodedNamespaces()
{
    // A blank in a URI: encoded wherever a schema namespace is named.
    setNamespaceUri(1, QStringLiteral("urn:my types/"));
    // The URI of namespace 1 ends in a slash and this one does not. Both have to end up with
    // exactly one before "Types.xsd".
    setNamespaceUri(3, QStringLiteral("urn:other 3"));
    structure(4002, QStringLiteral("Three"), StructureId, {}, 3);
    structure(3001, QStringLiteral("Holder"), StructureId, {newField(QStringLiteral("a"), UaNodeId(4002u, 3))});
    const QDomElement root = writeSchema().documentElement();
    // Target namespace and tns must be the same string, or references such as tns:Holder would not
    // find the types declared in this file.
    QCOMPARE(root.attribute(QStringLiteral("targetNamespace")), QStringLiteral("urn:my%20types/Types.xsd"));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:tns")), QStringLiteral("urn:my%20types/Types.xsd"));
    QCOMPARE(root.attribute(QStringLiteral("xmlns:ns3")), QStringLiteral("urn:other%203/Types.xsd"));
    // The import has to match the xmlns:ns3 declaration in its encoded form. It is the last one
    // because namespace 3 is the only further namespace in use.
    QCOMPARE(importsOf(root, QStringLiteral("xs:import"), QStringLiteral("namespace")).last(),
             QStringLiteral("urn:other%203/Types.xsd"));
}

// An enumeration gives four top-level items: the simple type, an element of that type, the ListOf
// type and an element for the list.
void TestTypeDictionaryWriters::schemaEnumeration()
{
    UaDataType* colour = enumeration(3001, QStringLiteral("Colour"), {{QStringLiteral("Red"), 0}, {QStringLiteral("Blue"), 5}});
    colour->setDescription(UaLocalizedText(QStringLiteral("Paint"), QString()));
    const QDomElement root = writeSchema().documentElement();
    const QDomElement type = childNamed(root, QStringLiteral("xs:simpleType"), QStringLiteral("Colour"));
    // XML Schema allows an annotation only ahead of the other content, so its position matters as
    // well as its text.
    QCOMPARE(type.firstChildElement().tagName(), QStringLiteral("xs:annotation"));
    QCOMPARE(type.firstChildElement().firstChildElement(QStringLiteral("xs:documentation")).text(), QStringLiteral("Paint"));
    const QDomElement restriction = type.firstChildElement(QStringLiteral("xs:restriction"));
    QCOMPARE(restriction.attribute(QStringLiteral("base")), QStringLiteral("xs:string"));
    QStringList values;
    for (QDomElement v = restriction.firstChildElement(); !v.isNull(); v = v.nextSiblingElement())
        values.append(v.attribute(QStringLiteral("value")));
    // The allowed strings are the name and number joined by an underscore: Red with 0 gives
    // "Red_0".
    QCOMPARE(values, (QStringList{"Red_0", "Blue_5"}));
    QCOMPARE(childNamed(root, QStringLiteral("xs:element"), QStringLiteral("Colour")).attribute(QStringLiteral("type")),
             QStringLiteral("tns:Colour"));
    const QDomElement list = childNamed(root, QStringLiteral("xs:complexType"), QStringLiteral("ListOfColour"));
    // The first child of the list type is its sequence, and the first child of that is the
    // repeated item.
    const QDomElement item = list.firstChildElement().firstChildElement();
    QCOMPARE(item.attribute(QStringLiteral("type")), QStringLiteral("tns:Colour"));
    QCOMPARE(item.attribute(QStringLiteral("maxOccurs")), QStringLiteral("unbounded"));
    QCOMPARE(item.attribute(QStringLiteral("nillable")), QStringLiteral("true"));
    QCOMPARE(childNamed(root, QStringLiteral("xs:element"), QStringLiteral("ListOfColour")).attribute(QStringLiteral("type")),
             QStringLiteral("tns:ListOfColour"));
}

// A baseOptional of -1 means no Base at all, 0 a Base with two plain Doubles, and more than 0 a
// Base with that many optional fields instead. An empty "extends" expects no xs:extension.
void TestTypeDictionaryWriters::schemaStructureLayouts_data()
{
    QTest::addColumn<int>("baseOptional");
    QTest::addColumn<int>("ownOptional");
    QTest::addColumn<bool>("twoLevels");
    QTest::addColumn<QString>("extends");
    QTest::addColumn<QStringList>("elements");
    // The field "y" is missing from this row because the test adds it only when there is a Base.
    QTest::newRow("optional fields below Structure")
        << -1 << 2 << false << QString() << QStringList{"EncodingMask xs:unsignedInt", "o0 xs:int", "o1 xs:int"};
    // Without optional fields nothing has to come first, so the type can extend its supertype and
    // list just its own field.
    QTest::newRow("plain subtype extends") << 0 << 0 << false << "tns:Base" << QStringList{"y xs:string"};
    // An XML Schema extension can only append to the content of its base, but EncodingMask has to
    // be the first element. A type that introduces the first optional field therefore repeats the
    // inherited fields behind its own mask instead of extending.
    QTest::newRow("flattened below a plain supertype")
        << 0 << 1 << false << QString()
        << QStringList{"EncodingMask xs:unsignedInt", "b0 xs:double", "b1 xs:double", "o0 xs:int", "y xs:string"};
    // Flattened over two levels: the most basic fields first, as the value
    // encoder writes them.
    QTest::newRow("flattened over two levels")
        << 0 << 1 << true << QString()
        << QStringList{"EncodingMask xs:unsignedInt", "b0 xs:double", "b1 xs:double", "m xs:boolean", "o0 xs:int",
                       "y xs:string"};
    // Base has optional fields already and so brings the mask. Leaf extends it and must not list a
    // second EncodingMask.
    QTest::newRow("optional below optional extends") << 1 << 1 << false << "tns:Base" << QStringList{"o0 xs:int", "y xs:string"};
}

void TestTypeDictionaryWriters::schemaStructureLayouts()
{
    QFETCH(int, baseOptional);
    QFETCH(int, ownOptional);
    QFETCH(bool, twoLevels);
    QFETCH(QString, extends);
    QFETCH(QStringList, elements);
    // Moves down as levels are added, so Leaf ends up below Structure, Base or Middle depending on
    // the row.
    UaNodeId supertype = StructureId;
    if (baseOptional >= 0) {
        QList<DaField*> fields{newField(QStringLiteral("b0"), ns0(11)), newField(QStringLiteral("b1"), ns0(11))};
        if (baseOptional)
            fields = optionalFields(baseOptional, QStringLiteral("bo"));
        structure(3001, QStringLiteral("Base"), StructureId, fields);
        supertype = UaNodeId(3001u, 1);
    }
    if (twoLevels) {
        structure(3002, QStringLiteral("Middle"), supertype, {newField(QStringLiteral("m"), ns0(1))});
        supertype = UaNodeId(3002u, 1);
    }
    // The optional fields come before "y", which gives the order "o0", "y" in the table.
    QList<DaField*> own = optionalFields(ownOptional, QStringLiteral("o"));
    if (baseOptional >= 0)
        own.append(newField(QStringLiteral("y"), ns0(12)));
    structure(3003, QStringLiteral("Leaf"), supertype, own);

    const QDomElement root = writeSchema().documentElement();
    const QDomElement type = childNamed(root, QStringLiteral("xs:complexType"), QStringLiteral("Leaf"));
    // For a flattened type both lookups give null elements, so the base attribute reads as empty
    // and matches an empty "extends".
    const QDomElement extension = type.firstChildElement(QStringLiteral("xs:complexContent"))
                                      .firstChildElement(QStringLiteral("xs:extension"));
    QCOMPARE(extension.attribute(QStringLiteral("base")), extends);
    if (!extends.isEmpty())
        QCOMPARE(type.firstChildElement(QStringLiteral("xs:complexContent")).attribute(QStringLiteral("mixed")),
                 QStringLiteral("false"));
    // The helper descends through complexContent and extension, so one expected list fits both
    // layouts.
    QCOMPARE(schemaElements(type), elements);
    QCOMPARE(childNamed(root, QStringLiteral("xs:element"), QStringLiteral("Leaf")).attribute(QStringLiteral("type")),
             QStringLiteral("tns:Leaf"));
    QVERIFY(!childNamed(root, QStringLiteral("xs:complexType"), QStringLiteral("ListOfLeaf")).isNull());
}

void TestTypeDictionaryWriters::schemaOptionSetAndUnion()
{
    // Gives the base OptionSet a definition without fields; the schema refers to it by name and
    // does not copy its content.
    auto* optionSetDefinition = new DaStructure();
    optionSetDefinition->setName(UaQualifiedName(QStringLiteral("OptionSet"), 0));
    static_cast<UaDataType*>(findNode(ns0(12755)))->setDefinition(optionSetDefinition);
    UaDataType* flags = dataType(UaNodeId(3001u, 1), QStringLiteral("Flags"), ns0(12755));
    auto* bits = new DaEnumeration();
    bits->setName(flags->browseName());
    bits->addChild(new DaEnumValue(QStringLiteral("A")));
    flags->setDefinition(bits);

    UaDataType* choice = dataType(UaNodeId(3002u, 1), QStringLiteral("ChoiceType"), ns0(12756));
    auto* definition = new DaUnion();
    // Deliberately differs from the BrowseName "ChoiceType", to tell which of the two names each
    // part of the schema uses.
    definition->setName(UaQualifiedName(QStringLiteral("Choice"), 1));
    definition->addChild(newField(QStringLiteral("a"), ns0(6)));
    definition->addChild(newField(QStringLiteral("b"), ns0(12), 1));
    choice->setDefinition(definition);

    const QDomElement root = writeSchema().documentElement();
    const QDomElement flagsType = childNamed(root, QStringLiteral("xs:complexType"), QStringLiteral("Flags"));
    const QDomElement extension = flagsType.firstChildElement(QStringLiteral("xs:complexContent"))
                                      .firstChildElement(QStringLiteral("xs:extension"));
    // In the schema an option set extends ua:OptionSet, whereas the binary dictionary writes its
    // fields out.
    QCOMPARE(extension.attribute(QStringLiteral("base")), QStringLiteral("ua:OptionSet"));
    QCOMPARE(extension.firstChildElement().tagName(), QStringLiteral("xs:sequence"));
    // The bit "A" leaves no trace: the extension adds nothing, but its sequence is still written.
    QVERIFY(extension.firstChildElement().firstChildElement().isNull());

    const QDomElement unionType = childNamed(root, QStringLiteral("xs:complexType"), QStringLiteral("ChoiceType"));
    QCOMPARE(schemaElements(unionType), (QStringList{"SwitchField xs:unsignedInt", "a xs:int", "b ua:ListOfString"}));
    // The switch is a plain element of the sequence and the fields follow inside an xs:choice, so
    // at most one of them can appear in a value.
    QCOMPARE(unionType.firstChildElement().firstChildElement().nextSiblingElement().tagName(), QStringLiteral("xs:choice"));
    // Named after the definition, typed after the BrowseName.
    QCOMPARE(childNamed(root, QStringLiteral("xs:element"), QStringLiteral("Choice")).attribute(QStringLiteral("type")),
             QStringLiteral("tns:ChoiceType"));
    // The list type follows the definition's name as well, not the BrowseName.
    QVERIFY(!childNamed(root, QStringLiteral("xs:complexType"), QStringLiteral("ListOfChoice")).isNull());
}

void TestTypeDictionaryWriters::schemaLoadsAndValuesValidate_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("withOptionalValues");
    // The names must match the BrowseNames built in the test, which looks its type up by name.
    // Each gives two rows, one with default content and one with some fields set.
    for (const char* name : {"Plain", "Derived", "Flattened", "TwoLevels", "Optional", "Choice", "WithEnum"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 filled").arg(QLatin1String(name)))) << QString::fromLatin1(name) << true;
    }
}

// Checks that two independent parts agree: the schema from XmlSchemaWriter has to accept what
// XmlEncoder writes for the same types.
void TestTypeDictionaryWriters::schemaLoadsAndValuesValidate()
{
    QFETCH(QString, typeName);
    QFETCH(bool, withOptionalValues);
    enumeration(3010, QStringLiteral("Colour"), {{QStringLiteral("Red"), 0}, {QStringLiteral("Blue"), 5}});
    structure(3001, QStringLiteral("Plain"), StructureId,
              {newField(QStringLiteral("i"), ns0(6)), newField(QStringLiteral("s"), ns0(12)),
               newField(QStringLiteral("d"), ns0(11), 1), newField(QStringLiteral("b"), ns0(1))});
    structure(3002, QStringLiteral("Derived"), UaNodeId(3001u, 1), {newField(QStringLiteral("t"), ns0(13))});
    // An optional field below the plain type 3001, so the schema flattens it. TwoLevels does the
    // same below Derived, with two levels of inherited fields.
    structure(3003, QStringLiteral("Flattened"), UaNodeId(3001u, 1),
              {newField(QStringLiteral("o"), ns0(6), -1, true), newField(QStringLiteral("u"), ns0(7))});
    structure(3004, QStringLiteral("TwoLevels"), UaNodeId(3002u, 1),
              {newField(QStringLiteral("o"), ns0(12), -1, true)});
    // Mixes an optional scalar, an optional array and a nested structure. Only "o1" is filled
    // later, so the filled row has one optional field present and one absent.
    structure(3005, QStringLiteral("Optional"), StructureId,
              {newField(QStringLiteral("o1"), ns0(6), -1, true), newField(QStringLiteral("o2"), ns0(12), 1, true),
               newField(QStringLiteral("inner"), UaNodeId(3001u, 1))});
    UaDataType* choice = dataType(UaNodeId(3006u, 1), QStringLiteral("Choice"), ns0(12756));
    auto* definition = new DaUnion();
    definition->setName(choice->browseName());
    definition->addChild(newField(QStringLiteral("a"), ns0(6)));
    definition->addChild(newField(QStringLiteral("b"), ns0(12), 1));
    choice->setDefinition(definition);
    structure(3007, QStringLiteral("WithEnum"), StructureId,
              {newField(QStringLiteral("c"), UaNodeId(3010u, 1)), newField(QStringLiteral("cs"), UaNodeId(3010u, 1), 1)});

    const QString fileName = m_dir.filePath(QStringLiteral("values.xsd"));
    XmlSchemaWriter writer;
    QVERIFY(writer.write(fileName, 1));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    _xmlSchema* schema = compileSchemaSet(file.readAll(), {}, &error);
    // A compile error ends the test here, with the compiler's text as the message.
    QVERIFY2(schema, qPrintable(error));

    UaNodeId typeId;
    // The range covers the types that can be encoded by name. Colour, at 3010, lies outside and is
    // reached through the fields of WithEnum.
    for (quint32 id = 3001; id <= 3007; ++id) {
        if (findNode(UaNodeId(id, 1)) && findNode(UaNodeId(id, 1))->browseName().name() == typeName)
            typeId = UaNodeId(id, 1);
    }
    QVERIFY(!typeId.isNull());
    QDomDocument document;
    QDomElement holder = document.createElement(QStringLiteral("Body"));
    document.appendChild(holder);
    XmlEncoder encoder(holder);
    // Uses the same encoded URI that the schema has as its target namespace; elements in another
    // namespace would not match its declarations.
    encoder.pushNamespace(encodedXsdNamespaceUri(1));
    // Unions have a value class and an encoder call of their own. In the row without values no
    // field is selected, which the schema has to accept too.
    if (typeName == QLatin1String("Choice")) {
        UaUnion value(typeId);
        if (withOptionalValues)
        {
            UaValue strings;
            strings.setStringArray({QStringLiteral("x"), QStringLiteral("y")});
            value.setFieldValue(QStringLiteral("b"), strings);
        }
        encoder.encodeUnion(typeName, value);
    } else {
        UaGenericValue value(typeId);
        if (withOptionalValues) {
            // The field "o" is a String in TwoLevels and an Int32 in Flattened, so the value has
            // to follow the type. The calls are made for the other structures as well, which have
            // no such field.
            value.setFieldValue(QStringLiteral("o"), typeName == QLatin1String("TwoLevels") ? UaValue(QStringLiteral("x"))
                                                                                          : UaValue(qint32(4)));
            value.setFieldValue(QStringLiteral("o1"), UaValue(qint32(4)));
        }
        encoder.encodeGenericValue(typeName, value);
    }
    encoder.popNamespace();
    // "Body" only holds the encoder's output and is not declared in the schema. The value is
    // copied with its children into a document of its own, so that it becomes the root to
    // validate.
    QDomDocument valueDocument;
    valueDocument.appendChild(valueDocument.importNode(holder.firstChildElement(), true));
    const QString problems = schemaValidationErrors(schema, valueDocument.toByteArray());
    // Freed before the check, because a failing QVERIFY2 returns at once and would skip anything
    // after it.
    freeCompiledSchema(schema);
    QVERIFY2(problems.isEmpty(), qPrintable(problems + valueDocument.toString()));
}

// The class with Q_OBJECT is declared in this source file, so the code generated by moc has to be
// included here, after the class.
QUORVELLE_TEST_MAIN(TestTypeDictionaryWriters)
#include "tst_typedictionarywriters.moc"
