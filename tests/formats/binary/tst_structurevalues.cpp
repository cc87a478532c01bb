/*
 * Checks how option sets, extension objects and arguments answer questions and decode their bodies
 * by looking types up in a node graph. The values hold node ids, so the tests add, rename or
 * delete nodes between calls and expect the next answer to follow. init() builds a fresh starting
 * graph for each run, and the test bodies add the further types they need before touching a value.
 * Decoding tests compare success, the resulting ids and body type, and the captured trace lines. A
 * refused decode has to leave the object as it was.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/abstractdecoder.h"
#include "core/values/structurebodycodec.h"
#include "core/values/daenumeration.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"

#include "graphfixture.h"
#include "structurefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDataStream>
#include <QDomDocument>
#include <QtTest>

using namespace StructureFixture;

namespace {

// init() gives this type three names, so its valid bits are 0x07 and 0x05 means the first and
// third name.
const UaNodeId AccessBits(3001u, 1);

// Takes int so that literals above 0x7F, such as 0xFF, need no cast at the call. Zero bytes are
// kept: bytes({0x01, 0x00}) has size 2.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray result;
    for (int b : list)
        result.append(char(b));
    return result;
}

// Big-endian Int32 values, as the binary form writes them.
QByteArray int32s(std::initializer_list<qint32> values)
{
    QByteArray result;
    // QDataStream is big-endian by default. Values are streamed one at a time because streaming a
    // container would put a count in front. int32s({7, 8}) is the eight bytes 00 00 00 07 00 00 00
    // 08.
    QDataStream stream(&result, QIODevice::WriteOnly);
    for (qint32 v : values)
        stream << v;
    return result;
}

QDomElement parse(const QString& xml)
{
    QDomDocument document;
    // The second argument turns on namespace processing. Without it the elements would carry no
    // namespace URI, and the row with a foreign namespace could not be told from the others. The
    // bool() cast also accepts a setContent() that returns a result object.
    const bool ok = bool(document.setContent(xml, true));
    Q_ASSERT(ok);
    // Q_ASSERT expands to nothing in release builds, which would leave ok unused there.
    Q_UNUSED(ok);
    // QDom nodes are reference counted, so the element and its children outlive the local
    // document.
    return document.documentElement();
}

const char* const TypesNs = "http://opcfoundation.org/UA/2008/02/Types.xsd";

} // namespace

// Qt Test finds the private slots by name. A slot ending in _data fills the table for the slot of
// the same name without the suffix, so the two must be renamed together.
class TestStructureValues : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();

    void optionSetValidBits_data();
    void optionSetValidBits();
    void optionSetFit_data();
    void optionSetFit();
    void optionSetText();
    void optionSetDecodeBindsOptionSet();
    void optionSetFollowsItsDataType();
    void optionSetXmlEncoding();

    void bodyTypeFromDataType();
    void extensionObjectFollowsDataType();

    void argumentDataTypeProperties_data();
    void argumentDataTypeProperties();

    void decodeStandardBodies();
    void decodeBinaryBody_data();
    void decodeBinaryBody();
    void decodeBinaryBodyOnceTypesAreLoaded();
    void decodeXmlStandardBody_data();
    void decodeXmlStandardBody();
};

// Qt Test calls this before each test function and again before each data row, but after the _data
// slot has filled its table. Nodes that a row refers to are therefore created in the test body,
// not in the _data slot.
void TestStructureValues::init()
{
    reset();
    // The position in the list is the bit number: Read is bit 0, Write bit 1, Execute bit 2.
    enumerationType(AccessBits, ns0(12755),
                    {QStringLiteral("Read"), QStringLiteral("Write"), QStringLiteral("Execute")});
}

// Runs once after the last test. No further init() follows, so the nodes of that test are still
// there to be cleared.
void TestStructureValues::cleanupTestCase()
{
    clearInformationModel();
}

// One valid bit per name, filled from the low bit of the first byte, in as few bytes as fit. Ten
// names need two bytes: eight bits give 0xFF, the other two give 0x03.
void TestStructureValues::optionSetValidBits_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("validBits");

    QTest::newRow("1") << 1 << bytes({0x01});
    QTest::newRow("3") << 3 << bytes({0x07});
    QTest::newRow("8") << 8 << bytes({0xFF});
    QTest::newRow("10") << 10 << bytes({0xFF, 0x03});
    QTest::newRow("16") << 16 << bytes({0xFF, 0xFF});
    // No names means an empty array, not one zero byte.
    QTest::newRow("none") << 0 << QByteArray();
}

void TestStructureValues::optionSetValidBits()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, validBits);
    QStringList names;
    for (int i = 0; i < bits; ++i)
        names.append(QStringLiteral("B%1").arg(i));
    const UaNodeId id(3100u, 1);
    enumerationType(id, ns0(12755), names);

    const UaOptionSet set(id);
    QCOMPARE(set.validBits(), validBits);
    // A set built from the type alone starts with all bits clear but already has the length of its
    // valid bits, for example two zero bytes for ten names.
    QCOMPARE(set.value(), QByteArray(validBits.size(), '\0'));
    // The value is taken unchecked by this constructor.
    QCOMPARE(UaOptionSet(bytes({0xFF, 0xFF, 0xFF}), id).value(), bytes({0xFF, 0xFF, 0xFF}));
}

// The rows are fitted to the valid bits 0x07, one byte long. A value that does not fit is replaced
// as a whole by zero, not masked.
void TestStructureValues::optionSetFit_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("errors");

    QTest::newRow("fits") << bytes({0x05}) << bytes({0x05}) << 0;
    // 0x0D is binary 1101. Bit 3 lies outside 0x07, so the result is 0x00, although masking would
    // have given 0x05.
    QTest::newRow("bit 3 set") << bytes({0x0D}) << bytes({0x00}) << 1;
    QTest::newRow("bit 7 set") << bytes({0x80}) << bytes({0x00}) << 1;
    // The length counts too: the second byte is zero, yet the value is refused.
    QTest::newRow("two bytes") << bytes({0x01, 0x00}) << bytes({0x00}) << 1;
    // An empty value is widened to one zero byte, and this is not reported as an error.
    QTest::newRow("empty") << QByteArray() << bytes({0x00}) << 0;
}

void TestStructureValues::optionSetFit()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    QFETCH(int, errors);

    // Starts with explicit valid bits and no DataType, so the fit happens only when
    // setDataTypeId() binds the type below.
    UaOptionSet set(value, bytes({0x07}));
    // Shares its data with set at this point, so the last check fails if setDataTypeId() changes
    // the value without detaching.
    const UaOptionSet before = set;
    // Has to exist before setDataTypeId(), since that is the call expected to write the line.
    TraceCapture trace;
    set.setDataTypeId(AccessBits);
    QCOMPARE(set.value(), expected);
    QCOMPARE(set.validBits(), bytes({0x07}));
    QCOMPARE(set.dataTypeId(), AccessBits);
    QCOMPARE(trace.lines(0).size(), errors);
    if (errors)
        QVERIFY(trace.lines(0).first().contains(QStringLiteral("1:3001")));
    // The copy taken before is not touched.
    QCOMPARE(before.value(), value);
}

void TestStructureValues::optionSetText()
{
    // 0x05 has bits 0 and 2 set, so Write at bit 1 is skipped.
    QCOMPARE(UaOptionSet(bytes({0x05}), AccessBits).toString(), QStringLiteral("(Read|Execute)"));
    QCOMPARE(UaOptionSet(bytes({0x03}), AccessBits).toString(), QStringLiteral("(Read|Write)"));
    QCOMPARE(UaOptionSet(bytes({0x00}), AccessBits).toString(), QStringLiteral("(None)"));
    // A byte past the end of the value counts as 0.
    QCOMPARE(UaOptionSet(QByteArray(), AccessBits).toString(), QStringLiteral("(None)"));
    // The names come from the DataType. With valid bits but no type, or with a type that has no
    // node, the text is empty, which differs from "(None)" for a known type with no bit set.
    QCOMPARE(UaOptionSet(bytes({0x05}), bytes({0x07})).toString(), QString());
    QCOMPARE(UaOptionSet(bytes({0x05}), UaNodeId(9999u, 1)).toString(), QString());
}

void TestStructureValues::optionSetDecodeBindsOptionSet()
{
    UaOptionSet fresh;
    std::unique_ptr<AbstractDecoder> decoder = createTestXmlDecoder(
        parse(QStringLiteral("<OptionSet xmlns=\"%1\"><Value>BQ==</Value><ValidBits>Bw==</ValidBits></OptionSet>")
                  .arg(QLatin1String(TypesNs))));
    fresh.decode(decoder.get());
    // A set without a type is bound to OptionSet itself by decoding.
    QCOMPARE(fresh.dataTypeId(), ns0(12755));
    QCOMPARE(fresh.value(), bytes({0x05}));
    QCOMPARE(fresh.validBits(), bytes({0x07}));

    // A type bound beforehand must survive decoding, because the XML names only OptionSet and
    // cannot bring AccessBits back.
    UaOptionSet bound(bytes({0x01}), AccessBits);
    // The decoder is used a second time and has to deliver the same value again. The set started
    // as 0x01, so the text "(Read|Execute)" shows that 0x05 was read.
    bound.decode(decoder.get());
    QCOMPARE(bound.dataTypeId(), AccessBits);
    QCOMPARE(bound.toString(), QStringLiteral("(Read|Execute)"));
}

void TestStructureValues::optionSetFollowsItsDataType()
{
    const UaNodeId id(3200u, 1);
    UaDataType* node = enumerationType(id, ns0(12755), {QStringLiteral("A"), QStringLiteral("B")});
    const UaOptionSet set(bytes({0x02}), id);
    // 0x02 is bit 1, hence the second name. The same value is read through each later definition,
    // so only the name changes.
    QCOMPARE(set.toString(), QStringLiteral("(B)"));

    // A replaced definition is read through the node, never through a
    // pointer to the old one (the sanitizer build sees a stale read).
    DaAbstractEncoding* old = node->definition();
    auto* replacement = new DaEnumeration;
    replacement->addChild(new DaEnumValue(QStringLiteral("X")));
    replacement->addChild(new DaEnumValue(QStringLiteral("Y")));
    node->setDefinition(replacement);
    // The old definition is deleted here by the test, and only after setDefinition(), so that the
    // node never points to a freed object.
    delete old;
    QCOMPARE(set.toString(), QStringLiteral("(Y)"));
    QCOMPARE(set.definition(), replacement);

    delete node;
    // The set holds on to the type's id, not to the node, so deleting the node leaves it without a
    // definition instead of with a dangling pointer.
    QVERIFY(!set.definition());
    QCOMPARE(set.toString(), QString());

    // A DataType that arrives later is found on demand.
    enumerationType(id, ns0(12755), {QStringLiteral("P"), QStringLiteral("Q")});
    QCOMPARE(set.toString(), QStringLiteral("(Q)"));
}

void TestStructureValues::optionSetXmlEncoding()
{
    // The binary encoding is added as well, so that the lookup has to choose by name: 3003 is
    // expected, not 3002.
    addEncoding(AccessBits, UaNodeId(3002u, 1), QStringLiteral("Default Binary"));
    addEncoding(AccessBits, UaNodeId(3003u, 1), QStringLiteral("Default XML"));
    QCOMPARE(UaOptionSet(bytes({0x01}), AccessBits).xmlEncodingId(), UaNodeId(3003u, 1));
    // The generic structure wrapper has to pass the question on to the option set inside it.
    QCOMPARE(RoDidiStructure(UaOptionSet(AccessBits)).xmlEncodingId(), UaNodeId(3003u, 1));
    // An unknown type gives a null id. The fallback to OptionSet's encoding below applies only
    // when the type has a node.
    QVERIFY(UaOptionSet(bytes({0x01}), UaNodeId(9999u, 1)).xmlEncodingId().isNull());
    // A type without an encoding of its own: the body is OptionSet's.
    enumerationType(UaNodeId(3010u, 1), ns0(12755), {QStringLiteral("A")});
    QCOMPARE(UaOptionSet(bytes({0x01}), UaNodeId(3010u, 1)).xmlEncodingId(), ns0(12757));
    QVERIFY(UaOptionSet().xmlEncodingId().isNull());
}

void TestStructureValues::bodyTypeFromDataType()
{
    const UaNodeId structId(3300u, 1);
    const UaNodeId unionId(3301u, 1);
    // The two types differ only in the union flag, which alone decides between GenericValueBody
    // and UnionBody below.
    structureType(structId, ns0(22), {QStringLiteral("A")}, false, UaNodeId(), UaNodeId());
    structureType(unionId, ns0(22), {QStringLiteral("A")}, true, UaNodeId(), UaNodeId());

    UaExtensionObject optionSet(UaOptionSet(bytes({0x01}), AccessBits));
    QCOMPARE(optionSet.typeId(), AccessBits);
    QCOMPARE(optionSet.bodyType(), int(UaExtensionObject::OptionSetBody));

    UaExtensionObject structure;
    structure.setStructureBody(fakeStructure(structId, {1}), structId);
    QCOMPARE(structure.bodyType(), int(UaExtensionObject::GenericValueBody));
    QCOMPARE(structure.property(QStringLiteral("Fields")), QStringLiteral("1"));
    UaExtensionObject value;
    // In a union the first number is the switch and the second the value of the selected field.
    value.setStructureBody(fakeStructure(unionId, {1, 5}), unionId);
    QCOMPARE(value.bodyType(), int(UaExtensionObject::UnionBody));
    // No node exists for this id, so nothing says it is a union and the body counts as a generic
    // value.
    UaExtensionObject unknown;
    unknown.setStructureBody(fakeStructure(UaNodeId(9u, 1), {}), UaNodeId(9u, 1));
    QCOMPARE(unknown.bodyType(), int(UaExtensionObject::GenericValueBody));

    // Bodies of generic values compare through their own equality.
    UaExtensionObject same;
    // A separately built record with the same field, so the comparison cannot succeed on pointer
    // identity.
    same.setStructureBody(fakeStructure(structId, {1}), structId);
    QVERIFY(structure == same);
    same.setStructureBody(fakeStructure(structId, {2}), structId);
    QVERIFY(structure != same);
}

void TestStructureValues::extensionObjectFollowsDataType()
{
    const UaNodeId id(3400u, 1);
    const UaNodeId renamed(3401u, 1);
    UaDataType* node = structureType(id, ns0(22), {QStringLiteral("A")}, false, UaNodeId(), UaNodeId());
    UaExtensionObject object;
    object.setBinaryBody(int32s({1}));
    object.setTypeId(id);
    QCOMPARE(object.dataTypeId(), id);

    // typeId() is the id as it was set, while dataTypeId() asks the node. After the rename they
    // differ: 3400 against 3401.
    node->setNodeId(renamed);
    QCOMPARE(object.dataTypeId(), renamed);
    QCOMPARE(object.typeId(), id);

    delete node;
    // With the node gone the answer falls back to the stored id, not to the last name the node
    // had.
    QCOMPARE(object.dataTypeId(), id);

    // A NodeId of an Object is not a DataType: the stored id is answered.
    RoDidiNode* other = GraphFixture::node(UaNodeId(5000u, 1), QStringLiteral("Thing"), RoDidiNode::Object);
    object.setTypeId(other->nodeId());
    other->setNodeId(UaNodeId(5001u, 1));
    QCOMPARE(object.dataTypeId(), UaNodeId(5000u, 1));
}

void TestStructureValues::argumentDataTypeProperties_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // These ids are repeated as literals in the test body, which creates the nodes. Change both
    // places together.
    const UaNodeId direct(3500u, 1);
    const UaNodeId indirect(3501u, 1);
    const UaNodeId structure(3502u, 1);
    const UaNodeId object(5100u, 1);
    const UaNodeId rootless(3503u, 1);

    QTest::newRow("enum direct") << direct << "dataTypeIsEnum" << "true";
    // Only the direct supertype counts: 3501 derives from 3500, which in turn derives from
    // ns0(29).
    QTest::newRow("enum indirect") << indirect << "dataTypeIsEnum" << "false";
    QTest::newRow("name") << direct << "dataTypeName" << "Enum3500";
    QTest::newRow("symbolic name") << direct << "dataTypeSymbolicName" << "Enum3500";
    QTest::newRow("structure") << structure << "dataTypeIsStructure" << "true";
    QTest::newRow("enum is no structure") << direct << "dataTypeIsStructure" << "false";
    QTest::newRow("option set") << AccessBits << "dataTypeIsOptionSet" << "true";
    QTest::newRow("option set below OptionSet") << AccessBits << "dataTypeIsOptionSetOptionSet" << "true";
    QTest::newRow("structure no option set") << structure << "dataTypeIsOptionSetOptionSet" << "false";
    QTest::newRow("abstract") << structure << "dataTypeIsAbstract" << "true";
    // This spelling of the property is answered as well: the result is "false", not the empty
    // string.
    QTest::newRow("abstract other name") << direct << "dataTypeIdAbstract" << "false";
    // The node hangs below ns0(12755) like an option set, but it is an Object, and that decides.
    QTest::newRow("object no option set") << object << "dataTypeIsOptionSet" << "false";
    // Without a supertype the question about the enumeration has no answer and gives an empty
    // string, while the abstract flag belongs to the node itself and still gives "false".
    QTest::newRow("no supertype") << rootless << "dataTypeIsEnum" << "";
    QTest::newRow("no supertype abstract") << rootless << "dataTypeIsAbstract" << "false";
    QTest::newRow("no node") << UaNodeId(9999u, 1) << "dataTypeName" << "";
    // The id is held by the argument, so it is printed even when no node exists; the name needs
    // the node.
    QTest::newRow("no node id") << UaNodeId(9999u, 1) << "dataTypeId" << "1:9999";
}

void TestStructureValues::argumentDataTypeProperties()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    enumerationType(UaNodeId(3500u, 1), ns0(29), {QStringLiteral("A")});
    enumerationType(UaNodeId(3501u, 1), UaNodeId(3500u, 1), {QStringLiteral("A")});
    structureType(UaNodeId(3502u, 1), ns0(22), {QStringLiteral("A")}, false, UaNodeId(), UaNodeId())
        ->setIsAbstract(true);
    GraphFixture::node(UaNodeId(5100u, 1), QStringLiteral("Thing"), RoDidiNode::Object);
    // Links the Object as a subtype on purpose, so that the row for it fails if only the supertype
    // is looked at.
    GraphFixture::addSubtype(ns0(12755), UaNodeId(5100u, 1));
    GraphFixture::node(UaNodeId(3503u, 1), QStringLiteral("Rootless"), RoDidiNode::DataType);

    const UaArgument argument(QStringLiteral("In"), UaLocalizedText(), dataType, -1, {});
    QCOMPARE(argument.property(name), expected);
}

void TestStructureValues::decodeStandardBodies()
{
    // A model option set is stored under OptionSet; its body keeps its own
    // DataType.
    UaExtensionObject object(UaOptionSet(bytes({0x01}), AccessBits));
    // Returns true because the object changes: typeId() goes from AccessBits to ns0(12755). The
    // same call below returns false, as nothing is left to convert.
    QVERIFY(object.decodeBody({0, 1}));
    QCOMPARE(object.typeId(), ns0(12755));
    QCOMPARE(object.toOptionSet().dataTypeId(), AccessBits);
    QVERIFY(!object.decodeBody({0, 1}));

    UaExtensionObject range(UaRange(1, 2));
    QVERIFY(!range.decodeBody({0}));
    QCOMPARE(range.typeId(), ns0(884));
}

// The type has two Int32 fields, A and B. A structure therefore needs exactly eight bytes; a union
// needs a switch of 1 or 2 followed by one value.
void TestStructureValues::decodeBinaryBody_data()
{
    QTest::addColumn<bool>("isUnion");
    QTest::addColumn<bool>("viaEncoding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<QList<qint32>>("fields");

    QTest::newRow("structure") << false << true << int32s({7, 8}) << true << QList<qint32>{7, 8};
    QTest::newRow("written under the DataType") << false << false << int32s({7, 8}) << true
                                                << QList<qint32>{7, 8};
    // Switch 2 selects B, and 9 is its value.
    QTest::newRow("union") << true << true << int32s({2, 9}) << true << QList<qint32>{2, 9};
    QTest::newRow("short") << false << true << int32s({7}) << false << QList<qint32>{};
    // Five bytes: one whole field and a single byte of the next.
    QTest::newRow("half a field") << false << true << int32s({7}).append(char(0)) << false << QList<qint32>{};
    // Twelve bytes, of which the fields use eight. Leftover bytes make the whole body fail.
    QTest::newRow("trailing bytes") << false << true << int32s({7, 8, 9}) << false << QList<qint32>{};
    // Switch 3 points past the two fields, although the body has the right length.
    QTest::newRow("wrong switch") << true << true << int32s({3, 9}) << false << QList<qint32>{};
}

void TestStructureValues::decodeBinaryBody()
{
    QFETCH(bool, isUnion);
    QFETCH(bool, viaEncoding);
    QFETCH(QByteArray, body);
    QFETCH(bool, decoded);
    QFETCH(QList<qint32>, fields);

    const UaNodeId id(3600u, 1);
    const UaNodeId binary(3601u, 1);
    structureType(id, ns0(22), {QStringLiteral("A"), QStringLiteral("B")}, isUnion, binary, UaNodeId(3602u, 1));

    UaExtensionObject object;
    // The body may be stored under the id of its binary encoding or under the DataType itself;
    // both must lead to the same type.
    object.setTypeId(viaEncoding ? binary : id);
    object.setBinaryBody(body);
    const UaExtensionObject before = object;
    TraceCapture trace;
    QCOMPARE(object.decodeBody({0, 1}), decoded);
    if (decoded) {
        QCOMPARE(object.encoding(), int(UaExtensionObject::DecodedEncoding));
        // Success replaces the encoding's id 3601 by the DataType's id 3600.
        QCOMPARE(object.typeId(), id);
        QCOMPARE(object.bodyType(), int(isUnion ? UaExtensionObject::UnionBody : UaExtensionObject::GenericValueBody));
        // Guards the dereference in the next check, since QVERIFY leaves the test on failure.
        QVERIFY(fakeRecord(object.body()));
        QCOMPARE(fakeRecord(object.body())->fields, fields);
        QVERIFY(trace.lines(0).isEmpty());
    } else {
        QVERIFY(object == before);
        QCOMPARE(object.binaryBody(), body);
        QCOMPARE(trace.lines(0).size(), 1);
        // The failing rows are stored under 3601, so finding 3600 in the line shows that the
        // encoding was resolved to its DataType first.
        QVERIFY(trace.lines(0).first().contains(QStringLiteral("1:3600")));
    }
}

void TestStructureValues::decodeBinaryBodyOnceTypesAreLoaded()
{
    const UaNodeId id(3700u, 1);
    const UaNodeId binary(3701u, 1);
    UaExtensionObject object;
    object.setTypeId(binary);
    object.setBinaryBody(int32s({4}));
    TraceCapture trace;
    // Nothing is known about 3701 yet. The object keeps its bytes, so the same call can be
    // repeated later.
    QVERIFY(!object.decodeBody({0, 1}));
    QCOMPARE(object.bodyType(), int(UaExtensionObject::BinaryBody));
    QVERIFY(trace.lines(0).isEmpty()); // an unknown type is no error

    structureType(id, ns0(22), {QStringLiteral("A")}, false, binary, UaNodeId());
    // The first failure must not be remembered: once the type is registered, the same object
    // decodes to the field 4.
    QVERIFY(object.decodeBody({0, 1}));
    QCOMPARE(object.typeId(), id);
    QCOMPARE(fakeRecord(object.body())->fields, QList<qint32>{4});
}

void TestStructureValues::decodeXmlStandardBody_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("decoded");

    const QString ns = QLatin1String(TypesNs);
    QTest::newRow("argument") << QStringLiteral(
        "<Argument xmlns=\"%1\"><Name>Speed</Name><DataTypeId><Identifier>i=11</Identifier></DataTypeId>"
        "<ValueRank>1</ValueRank><ArrayDimensions><UInt32>4</UInt32></ArrayDimensions>"
        "<Description><Locale>en</Locale><Text>How fast</Text></Description></Argument>").arg(ns)
                              << true;
    // Missing fields are allowed, in contrast to unknown or malformed ones further down, which
    // make the whole body fail.
    QTest::newRow("fields left out") << QStringLiteral("<Argument xmlns=\"%1\"><Name>Speed</Name></Argument>").arg(ns)
                                     << true;
    QTest::newRow("inside a Body element")
        << QStringLiteral("<Body xmlns=\"%1\"><Argument><Name>Speed</Name></Argument></Body>").arg(ns) << true;
    QTest::newRow("unknown field")
        << QStringLiteral("<Argument xmlns=\"%1\"><Name>Speed</Name><Unit>m</Unit></Argument>").arg(ns) << false;
    QTest::newRow("malformed field")
        << QStringLiteral("<Argument xmlns=\"%1\"><Name>Speed</Name><ValueRank>one</ValueRank></Argument>").arg(ns)
        << false;
    QTest::newRow("other element") << QStringLiteral("<Range xmlns=\"%1\"><Low>1</Low></Range>").arg(ns) << false;
    QTest::newRow("other namespace") << QStringLiteral("<Argument xmlns=\"urn:x\"><Name>Speed</Name></Argument>")
                                     << false;
}

void TestStructureValues::decodeXmlStandardBody()
{
    QFETCH(QString, xml);
    QFETCH(bool, decoded);

    // Registers Argument with 298 as binary and 297 as XML encoding. The object below is stored
    // under 297, and decoding has to turn that into 296.
    structureType(ns0(296), ns0(22), {}, false, ns0(298), ns0(297));
    const QDomElement element = parse(xml);
    UaExtensionObject object;
    object.setTypeId(ns0(297));
    object.setXmlBody(element);
    TraceCapture trace;
    QCOMPARE(object.decodeBody({0, 1}), decoded);
    if (decoded) {
        QCOMPARE(object.bodyType(), int(UaExtensionObject::ArgumentBody));
        QCOMPARE(object.typeId(), ns0(296));
        QCOMPARE(object.toArgument().name(), QStringLiteral("Speed"));
        // Comparing with a QByteArray compares the text; two plain char pointers would compare
        // addresses.
        if (QTest::currentDataTag() == QByteArray("argument")) {
            QCOMPARE(object.toArgument().dataTypeId(), ns0(11));
            QCOMPARE(object.toArgument().valueRank(), 1);
            QCOMPARE(object.toArgument().arrayDimensions(), QList<quint32>{4});
            QCOMPARE(object.toArgument().description(), UaLocalizedText(QStringLiteral("How fast"), QStringLiteral("en")));
        }
    } else {
        QCOMPARE(object.bodyType(), int(UaExtensionObject::XmlBody));
        // A failed decode keeps the very same element and leaves exactly one trace line.
        QVERIFY(object.xmlBody() == element);
        QCOMPARE(trace.lines(0).size(), 1);
    }

    // Without a registered XML decoder the body stays XML, silently.
    setXmlBodyDecoderFactory(nullptr);
    // The factory is global and was just removed, while the next row needs it again, so init() has
    // to put it back. A new object is used because the first one may already be decoded.
    UaExtensionObject kept;
    kept.setTypeId(ns0(297));
    kept.setXmlBody(element);
    QVERIFY(!kept.decodeBody({0, 1}));
    QCOMPARE(kept.bodyType(), int(UaExtensionObject::XmlBody));
}

// The class is declared in this source file, so the moc output has to be included at its end for
// the meta-object code to be built.
QUORVELLE_TEST_MAIN(TestStructureValues)
#include "tst_structurevalues.moc"
