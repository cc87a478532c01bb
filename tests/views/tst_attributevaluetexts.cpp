// The Value row of the attribute panel: texts and child rows of values of
// every built-in type, arrays, structures, unions and enumerations.

#include "attributerows.h"
#include "datatypefixture.h"
#include "genericvaluefixture.h"
#include "shippedmodels.h"
#include "treefixture.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "views/attributeitem.h"

#include "testmain.h"

#include <QtTest>

using GenericValueFixture::ns0;
using GenericValueFixture::ns1;

namespace {

// Types Point to Grown get their nodes in initTestCase(). The rows find type names, field lists
// and enumeration names through these ids, so a value and its DataType argument must use the same
// id.
const UaNodeId Point = ns1(3001);
const UaNodeId Point3 = ns1(3002);
const UaNodeId Choice = ns1(3003);
const UaNodeId Color = ns1(3004);
const UaNodeId Access = ns1(3005);
const UaNodeId Opaque = ns1(3006);
const UaNodeId Grown = ns1(3007);
// No node is created for this id. Rows using it check that a value whose DataType cannot be looked
// up shows empty text and no child rows.
const UaNodeId NotLoaded = ns1(9999);

UaValue extensionObject(const UaExtensionObject& object)
{
    UaValue value;
    value.setExtensionObject(object);
    return value;
}

UaExtensionObject structureObject(const UaGenericValue& structure)
{
    UaExtensionObject object;
    object.setGenericValue(structure);
    return object;
}

UaExtensionObject unionObject(const UaUnion& selection)
{
    UaExtensionObject object;
    object.setUnion(selection);
    return object;
}

// Point3 {X 1.5, Y 2, Z 3}: X and Y are Point's fields.
UaGenericValue point3()
{
    // X and Y are set by name on a Point3 value although Point3's own definition lists just Z;
    // they are accepted as inherited fields. Rows built from this value come supertype first: X,
    // Y, Z.
    UaGenericValue value(Point3);
    value.setFieldValue(QStringLiteral("X"), UaValue(1.5));
    value.setFieldValue(QStringLiteral("Y"), UaValue(2.0));
    value.setFieldValue(QStringLiteral("Z"), UaValue(3.0));
    return value;
}

// Builds a value that has a type, and optionally the array flag, but no content. It serves the
// kinds the table tests without data: DataValue, XmlElement and an ExpandedNodeId array.
UaValue ofKind(int kind, bool array = false)
{
    UaValue value;
    value.setValueType(kind);
    if (array)
        value.setArrayType(UaValue::Array);
    return value;
}

// Flattens a temporary Value row and its descendants into "name=text" lines, indented two spaces
// per level. The lines are taken before the row goes out of scope, so nothing in the result refers
// to it.
QStringList rowsOf(const UaValue& value, const UaNodeId& dataTypeId)
{
    AttributeItem row;
    row.setValue(value, dataTypeId);
    return AttributeRows::lines(&row);
}

// Written in upper case while the expected rows are in lower case, because QUuid writes its hex
// digits in lower case whatever the input was.
const QUuid SomeGuid(QStringLiteral("{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}"));
// Fixed in UTC, so the expected text ends in Z and does not depend on the time zone of the machine
// running the test.
const QDateTime SomeTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);

} // namespace

// Compares the lines of attribute rows with expected text. initTestCase() registers a small set of
// types, valueRows() runs once per entry of valueRows_data(), kindsOfRows() also compares row
// kinds, and standardModelValues() repeats the check on imported NodeSets. Qt Test runs the slots
// in declaration order, and the order matters: kindsOfRows() changes the type Grown, and
// standardModelValues() starts with a reset, while the tests before it need the types from
// initTestCase().
class TestAttributeValueTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valueRows_data();
    void valueRows();
    void kindsOfRows();
    void standardModelValues();
};

void TestAttributeValueTexts::initTestCase()
{
    // Start from a clean fixture, then add the types. The ns0 ids used as field and base types are
    // the standard ones: 6 Int32, 11 Double, 12 String, 22 Structure.
    GenericValueFixture::reset();
    GenericValueFixture::structure(Point, QStringLiteral("Point"), ns0(22),
                                   {GenericValueFixture::field(QStringLiteral("X"), ns0(11)),
                                    GenericValueFixture::field(QStringLiteral("Y"), ns0(11))});
    // Lists Z alone and names Point as its supertype, so a Point3 value can show X and Y only if
    // the supertype's fields are collected too.
    GenericValueFixture::structure(Point3, QStringLiteral("Point3"), Point,
                                   {GenericValueFixture::field(QStringLiteral("Z"), ns0(11))});
    GenericValueFixture::unionType(Choice, QStringLiteral("Choice"),
                                   {GenericValueFixture::field(QStringLiteral("Number"), ns0(6)),
                                    GenericValueFixture::field(QStringLiteral("Text"), ns0(12))});
    UaDataType* color =
        GenericValueFixture::enumeration(Color, QStringLiteral("Color"), {"Red", "Green", "Blue"});
    // The position in EnumStrings is the enumeration value: 0 Red, 1 Green, 2 Blue. The order here
    // must match the names passed to the enumeration above.
    RoDidiNode* strings = DataTypeFixture::addProperty(color, ns1(3104), QStringLiteral("EnumStrings"));
    strings->setValue(UaValue(QList<UaLocalizedText>{UaLocalizedText(QStringLiteral("Red"), QString()),
                                                      UaLocalizedText(QStringLiteral("Green"), QString()),
                                                      UaLocalizedText(QStringLiteral("Blue"), QString())}));
    // Names are given in bit order: Read is bit 0 and Write is bit 1, so a mask of 0x03 reads
    // (Read|Write).
    GenericValueFixture::optionSet(Access, QStringLiteral("Access"), {"Read", "Write"});
    // A data type below Structure that gets no field definition, for values whose layout is
    // unknown.
    DataTypeFixture::dataType(Opaque, QStringLiteral("Opaque"), ns0(22));
    // Starts with field A alone; kindsOfRows() adds B to the definition later.
    GenericValueFixture::structure(Grown, QStringLiteral("Grown"), ns0(22),
                                   {GenericValueFixture::field(QStringLiteral("A"), ns0(6))});
}

// Each entry streams a value, its DataType and the expected lines, in the order of the columns
// added first. Qt Test checks the streamed types against the columns, so a cell of another type,
// such as a plain int for the value, stops the test.
void TestAttributeValueTexts::valueRows_data()
{
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<QStringList>("rows");

    const UaNodeId none;
    QTest::newRow("null") << UaValue() << none << QStringList{"Value="};

    // Scalars show their display text.
    QTest::newRow("bool") << UaValue(true) << ns0(1) << QStringList{"Value=true"};
    // Byte strings show as Base64: the two bytes of "ab" become "YWI=".
    QTest::newRow("byte string") << UaValue(QByteArray("ab")) << ns0(15) << QStringList{"Value=YWI="};
    QTest::newRow("date time") << UaValue(SomeTime) << ns0(13) << QStringList{"Value=2024-01-02T03:04:05Z"};
    QTest::newRow("double 0.1") << UaValue(0.1) << ns0(11) << QStringList{"Value=0.1"};
    // The float must show as 0.1 like the double above. Printing it with a double's full precision
    // would expose its rounding, 0.10000000149.
    QTest::newRow("float 0.1") << UaValue(0.1f) << ns0(10) << QStringList{"Value=0.1"};
    QTest::newRow("guid") << UaValue(SomeGuid) << ns0(14)
                          << QStringList{"Value={6ba7b810-9dad-11d1-80b4-00c04fd430c8}"};
    QTest::newRow("sbyte") << UaValue(qint8(-5)) << ns0(2) << QStringList{"Value=-5"};
    QTest::newRow("int64") << UaValue(qint64(-9000000000)) << ns0(8) << QStringList{"Value=-9000000000"};
    // Above the signed 32-bit range: read as a qint32 this would show -294967296.
    QTest::newRow("uint32") << UaValue(quint32(4000000000u)) << ns0(7) << QStringList{"Value=4000000000"};
    // The cast comes before the shift, since shifting a plain int by 40 bits is undefined. The
    // result, 1099511627776, does not fit in 32 bits.
    QTest::newRow("uint64") << UaValue(quint64(1) << 40) << ns0(9) << QStringList{"Value=1099511627776"};
    // The locale goes in front of the text, separated by a semicolon; a text without a locale
    // shows alone, as the localized text array below checks.
    QTest::newRow("localized text")
        << UaValue(UaLocalizedText(QStringLiteral("Hello"), QStringLiteral("en"))) << ns0(21)
        << QStringList{"Value=en;Hello"};
    QTest::newRow("node id") << UaValue(UaNodeId(QStringLiteral("Pump"), 2)) << ns0(17)
                             << QStringList{"Value=2:Pump"};
    QTest::newRow("qualified name") << UaValue(UaQualifiedName(QStringLiteral("B"), 2)) << ns0(20)
                                    << QStringList{"Value=2:B"};
    QTest::newRow("status code") << UaValue(UaStatusCode(0x80000000u)) << ns0(19) << QStringList{"Value=StatusCode"};
    QTest::newRow("string") << UaValue(QStringLiteral("text")) << ns0(12) << QStringList{"Value=text"};
    QTest::newRow("data value") << ofKind(UaValue::DataValue) << ns0(23) << QStringList{"Value="};
    QTest::newRow("xml element") << ofKind(UaValue::XmlElement) << ns0(16) << QStringList{"Value="};

    // Enumerations by their DataType.
    UaValue green;
    // The value holds just the number 1. Both "Color" and "Green" come from the DataType, which is
    // why the same value shows nothing with NotLoaded.
    green.setEnumeration(1);
    QTest::newRow("enumeration") << green << Color << QStringList{"Value=Color: Green"};
    QTest::newRow("enumeration not loaded") << green << NotLoaded << QStringList{"Value="};
    UaValue colors;
    // Skipping 1 shows that names are looked up by value and not by position: the second element
    // is 2 and must read Blue, not Green.
    colors.setEnumerationArray({0, 2});
    QTest::newRow("enumeration array") << colors << Color
                                       << QStringList{"Value=ListOfColor", "  Color=Red", "  Color=Blue"};
    QTest::newRow("enumeration array not loaded") << colors << NotLoaded << QStringList{"Value="};

    // Scalar extension objects by their body.
    UaArgument argument;
    // The name is set but not expected in the row, which shows the type name alone.
    argument.setName(QStringLiteral("Speed"));
    QTest::newRow("argument") << extensionObject(UaExtensionObject(argument)) << ns0(296)
                              << QStringList{"Value=Argument"};
    QTest::newRow("range") << UaValue(UaRange(0, 10)) << ns0(884) << QStringList{"Value=Range"};
    // The scalar unit is expanded into one child row per field. DisplayName and Description appear
    // without their "en" locale, unlike a LocalizedText value, which reads "en;Hello".
    const UaEUInformation celsius(QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact"), 4408652,
                                  UaLocalizedText(QStringLiteral("°C"), QStringLiteral("en")),
                                  UaLocalizedText(QStringLiteral("degree Celsius"), QStringLiteral("en")));
    QTest::newRow("eu information") << UaValue(celsius) << ns0(887)
                                    << QStringList{"Value=EUInformation",
                                                   "  NamespaceUri=http://www.opcfoundation.org/UA/units/un/cefact",
                                                   "  UnitId=4408652", "  DisplayName=°C",
                                                   "  Description=degree Celsius"};
    QTest::newRow("derived structure")
        << extensionObject(structureObject(point3())) << Point3
        << QStringList{"Value=Point3", "  X=1.5", "  Y=2", "  Z=3"};
    // Without a definition there are no fields to list, and the type name is left out as well.
    QTest::newRow("structure without definition")
        << extensionObject(structureObject(UaGenericValue(Opaque))) << Opaque << QStringList{"Value="};
    // A union shows its type name and one child for the selected field; Number gets no row here.
    UaUnion text(Choice);
    text.setFieldValue(QStringLiteral("Text"), UaValue(QStringLiteral("hi")));
    QTest::newRow("union") << extensionObject(unionObject(text)) << Choice << QStringList{"Value=Choice", "  Text=hi"};
    // With no field selected, a single child named Null stands in for the selection.
    QTest::newRow("union without selection")
        << extensionObject(unionObject(UaUnion(Choice))) << Choice << QStringList{"Value=Choice", "  Null="};
    QTest::newRow("option set") << extensionObject(UaExtensionObject(UaOptionSet(QByteArray("\x03"), Access)))
                                << Access << QStringList{"Value=(Read|Write)"};
    const UaEnumValueType entry(3, UaLocalizedText(QStringLiteral("Three"), QString()), UaLocalizedText());
    QTest::newRow("enum value type") << extensionObject(UaExtensionObject(entry)) << ns0(7594)
                                     << QStringList{"Value="};
    // An extension object with a type id and raw bytes but no decoded body. The explicit length
    // makes the body exactly two bytes, without the literal's terminating zero.
    UaExtensionObject raw;
    raw.setTypeId(ns1(5555));
    raw.setBinaryBody(QByteArray("\x01\x02", 2));
    QTest::newRow("undecoded body") << extensionObject(raw) << ns0(22) << QStringList{"Value="};

    // Arrays: the list's name and one row per element.
    UaValue bools;
    // An array's own text is "ListOf" plus the element type's name, and each child row is named
    // after that type.
    bools.setBoolArray({true, false});
    QTest::newRow("bool array") << bools << ns0(1)
                                << QStringList{"Value=ListOfBoolean", "  Boolean=true", "  Boolean=false"};
    UaValue byteStrings;
    // The empty second element still gets a row, so the number of rows matches the number of
    // elements.
    byteStrings.setByteStringArray({QByteArray("ab"), QByteArray()});
    QTest::newRow("byte string array") << byteStrings << ns0(15)
                                       << QStringList{"Value=ListOfByteString", "  ByteString=YWI=", "  ByteString="};
    UaValue times;
    times.setDateTimeArray({SomeTime, SomeTime.addSecs(60)});
    QTest::newRow("date time array") << times << ns0(13)
                                     << QStringList{"Value=ListOfDateTime", "  DateTime=2024-01-02T03:04:05Z",
                                                    "  DateTime=2024-01-02T03:05:05Z"};
    UaValue doubles;
    // Doubles show with six significant digits, so 1234567 becomes 1.23457e+06 while 0.1 stays
    // short.
    doubles.setDoubleArray({1234567.0, 0.1});
    QTest::newRow("double array") << doubles << ns0(11)
                                  << QStringList{"Value=ListOfDouble", "  Double=1.23457e+06", "  Double=0.1"};
    UaValue floats;
    floats.setFloatArray({0.1f, 2.5f});
    QTest::newRow("float array") << floats << ns0(10)
                                 << QStringList{"Value=ListOfFloat", "  Float=0.1", "  Float=2.5"};
    UaValue guids;
    guids.setGuidArray({SomeGuid});
    QTest::newRow("guid array") << guids << ns0(14)
                                << QStringList{"Value=ListOfGuid", "  Guid={6ba7b810-9dad-11d1-80b4-00c04fd430c8}"};
    UaValue sbytes;
    sbytes.setInt8Array({-1, 127});
    QTest::newRow("sbyte array") << sbytes << ns0(2) << QStringList{"Value=ListOfSByte", "  SByte=-1", "  SByte=127"};
    UaValue int16s;
    int16s.setInt16Array({-32768});
    QTest::newRow("int16 array") << int16s << ns0(4) << QStringList{"Value=ListOfInt16", "  Int16=-32768"};
    UaValue int32s;
    // An empty array keeps its list name and has no children, which tells it apart from a null
    // value, whose text is empty.
    int32s.setInt32Array({});
    QTest::newRow("empty int32 array") << int32s << ns0(6) << QStringList{"Value=ListOfInt32"};
    UaValue int64s;
    int64s.setInt64Array({-9000000000});
    QTest::newRow("int64 array") << int64s << ns0(8) << QStringList{"Value=ListOfInt64", "  Int64=-9000000000"};
    UaValue bytes;
    // The largest byte must appear as the number 255, neither as a character nor as -1.
    bytes.setByteArray({255});
    QTest::newRow("byte array") << bytes << ns0(3) << QStringList{"Value=ListOfByte", "  Byte=255"};
    UaValue uint16s;
    uint16s.setUInt16Array({65535});
    QTest::newRow("uint16 array") << uint16s << ns0(5) << QStringList{"Value=ListOfUInt16", "  UInt16=65535"};
    UaValue uint32s;
    // The largest quint32; a detour through a signed 32-bit type would turn it into -1.
    uint32s.setUInt32Array({4294967295u});
    QTest::newRow("uint32 array") << uint32s << ns0(7) << QStringList{"Value=ListOfUInt32", "  UInt32=4294967295"};
    UaValue uint64s;
    uint64s.setUInt64Array({1, 256, quint64(1) << 40});
    QTest::newRow("uint64 array") << uint64s << ns0(9)
                                  << QStringList{"Value=ListOfUInt64", "  UInt64=1", "  UInt64=256",
                                                 "  UInt64=1099511627776"};
    UaValue strings;
    strings.setStringArray({QStringLiteral("a b"), QString()});
    QTest::newRow("string array") << strings << ns0(12)
                                  << QStringList{"Value=ListOfString", "  String=a b", "  String="};
    QTest::newRow("localized text array")
        << UaValue(QList<UaLocalizedText>{UaLocalizedText(QStringLiteral("Hello"), QStringLiteral("en")),
                                          UaLocalizedText(QStringLiteral("Plain"), QString())})
        << ns0(21) << QStringList{"Value=ListOfLocalizedText", "  LocalizedText=en;Hello", "  LocalizedText=Plain"};
    UaValue names;
    // Namespace index 0 is left out of a qualified name, giving "A", but index 2 gives "2:B". Node
    // ids differ: below, index 0 is written out as "0:84".
    names.setQualifiedNameArray({UaQualifiedName(QStringLiteral("A"), 0), UaQualifiedName(QStringLiteral("B"), 2)});
    QTest::newRow("qualified name array")
        << names << ns0(20) << QStringList{"Value=ListOfQualifiedName", "  QualifiedName=A", "  QualifiedName=2:B"};
    UaValue ids;
    // One id of each identifier type. The length 5 is needed to keep the bytes after the embedded
    // zero in the array; the expected text ends before that zero. Element rows have an empty name,
    // show the id as their text and carry three child rows for its parts.
    ids.setNodeIdArray({UaNodeId(84u, 0), UaNodeId(QStringLiteral("Pump"), 2), UaNodeId(SomeGuid, 1),
                        UaNodeId(QByteArray("ab\0cd", 5), 3)});
    QTest::newRow("node id array")
        << ids << ns0(17)
        << QStringList{"Value=ListOfNodeId",
                       "  =0:84",
                       "    NamespaceIndex=0",
                       "    Identifier=84",
                       "    IdentifierType=Numeric",
                       "  =2:Pump",
                       "    NamespaceIndex=2",
                       "    Identifier=Pump",
                       "    IdentifierType=String",
                       "  =1:{6ba7b810-9dad-11d1-80b4-00c04fd430c8}",
                       "    NamespaceIndex=1",
                       "    Identifier={6ba7b810-9dad-11d1-80b4-00c04fd430c8}",
                       "    IdentifierType=Guid",
                       "  =3:ab",
                       "    NamespaceIndex=3",
                       "    Identifier=ab",
                       "    IdentifierType=Opac"};
    UaValue codes;
    // Two codes are stored, but the expected result is the list's row alone, without element rows.
    codes.setStatusCodeArray({UaStatusCode(0u), UaStatusCode(0x80000000u)});
    QTest::newRow("status code array") << codes << ns0(19) << QStringList{"Value=ListOfStatusCode"};
    QTest::newRow("expanded node id array") << ofKind(UaValue::ExpandedNodeId, true) << ns0(18) << QStringList{"Value="};

    // Extension-object arrays: one row per element, by its body.
    UaUnion number(Choice);
    // Elements put the type name in the row's name and leave the text empty: "Point3=" here
    // against "Value=Point3" for a scalar. Point3 is the one element with field rows; the unit has
    // none, unlike its scalar form. The last two rows, without a name, are the Opaque structure
    // and the union.
    number.setFieldValue(QStringLiteral("Number"), UaValue(qint32(7)));
    const UaValue objects(QList<UaExtensionObject>{
        UaExtensionObject(argument), UaExtensionObject(UaRange(1, 2)), UaExtensionObject(celsius),
        structureObject(point3()), structureObject(UaGenericValue(Opaque)), unionObject(number)});
    QTest::newRow("extension object array")
        << objects << ns0(22)
        << QStringList{"Value=ListOfExtensionObject", "  Argument=", "  Range=", "  EUInformation=",
                       "  Point3=", "    X=1.5", "    Y=2", "    Z=3", "  =", "  ="};
}

// Runs once per table entry, on a freshly built row. When lists differ, QCOMPARE reports the first
// differing index or the two sizes, and the entry's name tells which value failed.
void TestAttributeValueTexts::valueRows()
{
    QFETCH(UaValue, value);
    QFETCH(UaNodeId, dataType);
    QFETCH(QStringList, rows);
    QCOMPARE(rowsOf(value, dataType), rows);
}

// Field rows are Value rows named after their field; missing field values
// show as Null; element rows are plain, NodeId elements Value-like.
void TestAttributeValueTexts::kindsOfRows()
{
    AttributeItem structure;
    // The true argument appends each row's kind as "#n". The fields carry the same 15 as the Value
    // row itself, whereas plain rows have another kind.
    structure.setValue(extensionObject(structureObject(point3())), Point3);
    QCOMPARE(AttributeRows::lines(&structure, true),
             (QStringList{"Value=Point3 #15", "  X=1.5 #15", "  Y=2 #15", "  Z=3 #15"}));

    // A field added to the definition after the value was made.
    const UaGenericValue before(Grown);
    auto* grown = dynamic_cast<DaStructure*>(asDataType(findNode(Grown))->definition());
    QVERIFY(grown);
    // Changes the registered type itself, so Grown keeps field B for whatever runs after this.
    grown->addChild(DataTypeFixture::newField(QStringLiteral("B"), ns0(12)));
    AttributeItem shortValue;
    shortValue.setValue(extensionObject(structureObject(before)), Grown);
    QCOMPARE(AttributeRows::lines(&shortValue, true), (QStringList{"Value=Grown #15", "  A=0 #15", "  B= #15"}));

    UaValue ids;
    // The element has kind 15 like a Value row, and its three parts have kinds 2, 3 and 4, the
    // parts' own kinds.
    ids.setNodeIdArray({UaNodeId(5001u, 2)});
    AttributeItem list;
    list.setValue(ids, ns0(17));
    QCOMPARE(AttributeRows::lines(&list, true),
             (QStringList{"Value=ListOfNodeId #15", "  =2:5001 #15", "    NamespaceIndex=2 #2", "    Identifier=5001 #3",
                          "    IdentifierType=Numeric #4"}));
    AttributeItem units;
    units.setValue(UaValue(UaEUInformation()), ns0(887));
    // Even a default-constructed unit must produce child rows, as child(0) is used directly. The
    // casts to int give both sides of QCOMPARE the same type, which it requires.
    QCOMPARE(units.child(0)->kind(), int(AttributeItem::PlainKind));
    UaValue numbers;
    numbers.setInt32Array({1});
    AttributeItem elements;
    elements.setValue(numbers, ns0(6));
    QCOMPARE(elements.child(0)->kind(), int(AttributeItem::PlainKind));
}

// Values of the published models: DI's structures (one derived from a
// supertype without fields, holding an array of another), its method
// arguments and enumerations, and a Machinery property.
void TestAttributeValueTexts::standardModelValues()
{
    TreeFixture::reset();
    // Imported in dependency order: DI builds on the base model, and Machinery builds on both.
    // QVERIFY2 names the file whose import failed.
    for (const char* file : {"models/Opc.Ua.NodeSet2.xml", "DI/Opc.Ua.Di.NodeSet2.xml",
                             "Machinery/Opc.Ua.Machinery.NodeSet2.xml"})
        QVERIFY2(importModelFile(shippedModelFile(QString::fromLatin1(file))), file);
    // Namespace indexes are assigned at load time, so they are looked up by URI and used in every
    // node id below. Index 0 belongs to the base namespace, hence the check for values above 0.
    const int di = namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/DI/"));
    const int machinery = namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/Machinery/"));
    QVERIFY(di > 0 && machinery > 0);
    const UaNodeId transferResult(15889u, quint16(di)); // TransferResultDataDataType
    const UaNodeId parameterResult(6525u, quint16(di)); // ParameterResultDataType

    // Built from the inside out: a path array goes into a parameter structure, which goes as the
    // only element into the ParameterDefs array of the result. StatusCode and Diagnostics stay
    // unset but still get rows.
    UaGenericValue parameter(parameterResult);
    UaValue path;
    path.setQualifiedNameArray({UaQualifiedName(QStringLiteral("Motor"), quint16(di)),
                                UaQualifiedName(QStringLiteral("Speed"), quint16(di))});
    parameter.setFieldValue(QStringLiteral("NodePath"), path);
    UaGenericValue result(transferResult);
    result.setFieldValue(QStringLiteral("SequenceNumber"), UaValue(qint32(4)));
    result.setFieldValue(QStringLiteral("EndOfResults"), UaValue(true));
    result.setFieldValue(QStringLiteral("ParameterDefs"),
                         UaValue(QList<UaExtensionObject>{structureObject(parameter)}));
    // The expected names contain the DI index as text, since it is not a fixed number.
    const QString ns = QString::number(di);
    QCOMPARE(rowsOf(extensionObject(structureObject(result)), transferResult),
             (QStringList{"Value=TransferResultDataDataType", "  SequenceNumber=4", "  EndOfResults=true",
                          "  ParameterDefs=ListOfExtensionObject", "    ParameterResultDataType=",
                          "      NodePath=ListOfQualifiedName", "        QualifiedName=" + ns + ":Motor",
                          "        QualifiedName=" + ns + ":Speed", "      StatusCode=StatusCode",
                          "      Diagnostics="}));

    // Arguments and enumerations as the NodeSets hold them.
    const RoDidiNode* deviceHealth = findNode(UaNodeId(6244u, quint16(di))); // DeviceHealthEnumeration
    QVERIFY(deviceHealth);
    UaValue health;
    health.setEnumeration(2);
    QCOMPARE(rowsOf(health, deviceHealth->nodeId()), QStringList{"Value=DeviceHealthEnumeration: CHECK_FUNCTION"});
    const RoDidiNode* strings = findNode(UaNodeId(6450u, quint16(di))); // DeviceHealthEnumeration_EnumStrings
    QVERIFY(strings);
    // The DataType comes from the node as well, so this also covers the type the NodeSet declares
    // for the property. The first line is the list itself; mid(1, 2) takes the first two elements,
    // which have no locale and show plain text.
    const QStringList stringRows = rowsOf(strings->value(), strings->dataType());
    QCOMPARE(stringRows.first(), QStringLiteral("Value=ListOfLocalizedText"));
    QCOMPARE(stringRows.mid(1, 2), (QStringList{"  LocalizedText=NORMAL", "  LocalizedText=FAILURE"}));
    bool argumentsFound = false;
    // Tries the numeric ids 1 to 19999 of the DI namespace and stops at the first InputArguments
    // node, so the test does not depend on a particular method's id.
    for (quint32 id = 1; id < 20000 && !argumentsFound; ++id) {
        const RoDidiNode* node = findNode(UaNodeId(id, quint16(di)));
        if (!node || node->browseName().name() != QLatin1String("InputArguments"))
            continue;
        const QStringList rows = rowsOf(node->value(), node->dataType());
        QCOMPARE(rows.first(), QStringLiteral("Value=ListOfExtensionObject"));
        // Without this check an empty argument list would skip the loop below and pass unnoticed.
        QVERIFY(rows.size() > 1);
        for (const QString& row : rows.mid(1))
            QCOMPARE(row, QStringLiteral("  Argument="));
        argumentsFound = true;
    }
    // Fails the test if the scan found no node, in which case none of the comparisons above would
    // have run.
    QVERIFY(argumentsFound);

    // A Machinery property whose value names a browse name of its namespace.
    bool machineryFound = false;
    for (quint32 id = 1; id < 20000 && !machineryFound; ++id) {
        const RoDidiNode* node = findNode(UaNodeId(id, quint16(machinery)));
        if (!node || node->value().valueType() != UaValue::QualifiedName)
            continue;
        const UaQualifiedName name = node->value().toQualifiedName();
        // The expected text is rebuilt from the value itself. It assumes a namespace index above
        // 0, because index 0 would be shown without a prefix. The name is inserted last, so a
        // percent sign in it could not be taken for a placeholder.
        QCOMPARE(rowsOf(node->value(), node->dataType()),
                 QStringList{QStringLiteral("Value=%1:%2").arg(name.namespaceIndex()).arg(name.name())});
        machineryFound = true;
    }
    QVERIFY(machineryFound);
}

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp file,
// where its meta-object code must be compiled in the same unit.
QUORVELLE_TEST_MAIN(TestAttributeValueTexts)
#include "tst_attributevaluetexts.moc"
