/*
 * Checks the lookup helpers for DataTypes: which value type a DataType stands for, what fields it
 * has along its supertypes, its definition, enumeration texts, encodings and type dictionaries.
 * Tests build nodes straight into the registry, where constructing a node with an id is enough for
 * findNode() to return it, and then ask a helper by id or by node. Much attention goes to odd
 * input: loops in the supertypes, ids without a node, nodes of another class and null pointers,
 * which must end in a neutral result. The registry and the namespace tables are shared, so init()
 * and cleanup() reset them around each test.
 */
#include "core/model/datatypehelpers.h"
#include "core/model/namespacemetadata.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/uaobject.h"
#include "core/model/uareference.h"
#include "core/model/uavariable.h"
#include "core/model/uavariabletype.h"
#include "core/values/daenumeration.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/namespacetable.h"
#include "core/values/uavalue.h"
#include "datatypefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace DataTypeFixture;

using Build = std::function<void()>;
// Needed for QFETCH, which moves the column through QVariant, and it has to stand outside any
// namespace. Rows carry a function instead of finished nodes because QtTest runs the _data slot
// before init(), whose reset() would remove nodes made there.
Q_DECLARE_METATYPE(Build)

namespace {

// Standard reference i=38, from a DataType to its encoding object.
const UaNodeId HasEncoding(38u, 0);

// The reference type can be replaced so that encodingObjects() can test a subtype of HasEncoding.
// The BrowseName is placed in namespace 0, whatever namespace the id is in.
RoDidiNode* encodingObject(RoDidiNode* dataType, const UaNodeId& id, const QString& name,
                           const UaNodeId& referenceType = HasEncoding)
{
    auto* object = new UaObject(id);
    object->setBrowseName(UaQualifiedName(name, 0));
    dataType->addForwardReference(id, referenceType);
    return object;
}

// A dictionary variable below the type system, typed DataTypeDictionaryType
// (i=72), with a "NamespaceUri" property holding the text.
RoDidiNode* dictionary(const UaNodeId& typeSystem, const UaNodeId& id, const QString& uriText)
{
    // The type system node must be loaded already, since it is used without a check; tests create
    // it first.
    RoDidiNode* system = findNode(typeSystem);
    // A test may build two dictionaries, and the type node must be created for the first of them
    // only.
    if (!findNode(ns0(72)))
        new UaVariableType(ns0(72)); // DataTypeDictionaryType
    auto* variable = new UaVariable(id);
    variable->setBrowseName(UaQualifiedName(QStringLiteral("Dictionary"), id.namespaceIndex()));
    system->addForwardReference(id, StandardIds::hasComponent());
    variable->addForwardReference(ns0(72), StandardIds::hasTypeDefinition());
    // The property takes the id after that of the dictionary: 1:6001 gets 1:6002 and 1:6011 gets
    // 1:6012. Ids passed in must leave that gap.
    RoDidiNode* property = addProperty(variable, UaNodeId(id.numericIdentifier() + 1, id.namespaceIndex()),
                                       QStringLiteral("NamespaceUri"));
    property->setValue(UaValue(uriText));
    return variable;
}

// Puts nine properties of a field in one line, so a single comparison covers them and a failure
// shows which differs. The first arg() fills four places at once, so a percent sign in a name or
// description is not taken for a place to fill; the later calls fill %5 to %9 in turn.
QString fieldText(const DaField* field)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(field->name(), field->dataTypeId().toShortString(), field->description().text(), field->symbolicName())
        .arg(field->valueRank())
        .arg(field->isOptional())
        .arg(field->arrayDimensions().size())
        .arg(field->maxStringLength())
        .arg(field->subStructure() != nullptr);
}

} // namespace

class TestDataTypeHelpers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valueTypeOfDataType_data();
    void valueTypeOfDataType();
    void fieldsAlongSupertypes();
    void supertypeLoopEnds();
    void definitionLookups();
    void createStructureDefinition();
    void copiedDefinitions();
    void enumValueText_data();
    void enumValueText();
    void encodingObjects();
    void typeDictionaries_data();
    void typeDictionaries();
    void namespaceUriChange();
};

void TestDataTypeHelpers::init()
{
    reset();
    buildBaseDataTypes();
}

// Runs after each test and each row, also after a failed one, so nodes left by an aborted test do
// not reach the next.
void TestDataTypeHelpers::cleanup()
{
    clearInformationModel();
}

// Rows without a build function ask about base types or ids with no node; the others build a chain
// of supertypes first. The lines column holds the whole expected trace, so an empty list demands
// silence.
void TestDataTypeHelpers::valueTypeOfDataType_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<UaNodeId>("id");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("lines");

    const Build none = [] {};
    const QStringList quiet;
    QTest::newRow("Float") << none << ns0(10) << int(UaValue::Float) << quiet;
    QTest::newRow("Boolean") << none << ns0(1) << int(UaValue::Bool) << quiet;
    QTest::newRow("Structure") << none << ns0(22) << int(UaValue::ExtensionObject) << quiet;
    // No node is needed for this standard id: the answer comes from the id alone.
    QTest::newRow("EUInformation, not loaded") << none << ns0(887) << int(UaValue::ExtensionObject) << quiet;
    QTest::newRow("Number") << none << ns0(26) << int(UaValue::Variant) << quiet;
    for (quint32 image = 2000; image <= 2003; ++image)
        QTest::addRow("image %u", image) << none << ns0(image) << int(UaValue::ByteString) << quiet;
    // The string identifier "12" gives String, while an unknown numeric id such as 1:3999 gives
    // Null.
    QTest::newRow("text identifier") << none << UaNodeId(QStringLiteral("12"), 0) << int(UaValue::String) << quiet;
    QTest::newRow("i=0, not loaded") << none << ns0(0) << int(UaValue::Null) << quiet;
    QTest::newRow("not loaded") << none << ns1(3999) << int(UaValue::Null) << quiet;
    QTest::newRow("Enumeration itself") << none << ns0(29) << int(UaValue::Enumeration) << quiet;
    QTest::newRow("below UInt32") << Build([] { dataType(ns1(3001), "U", ns0(7)); }) << ns1(3001)
                                  << int(UaValue::UInt32) << quiet;
    // The walk goes from 3002 to 3001 to i=9, so it must not stop at the first supertype when that
    // is not a built-in type.
    QTest::newRow("two levels below UInt64")
        << Build([] {
               dataType(ns1(3001), "U", ns0(9));
               dataType(ns1(3002), "V", ns1(3001));
           })
        << ns1(3002) << int(UaValue::UInt64) << quiet;
    // BaseDataType ends the walk without a value type, so the result is Null and nothing is
    // logged.
    QTest::newRow("below BaseDataType") << Build([] { dataType(ns1(3001), "B", ns0(24)); }) << ns1(3001)
                                        << int(UaValue::Null) << quiet;
    QTest::newRow("structure") << Build([] { structureType(ns1(3001), "S", ns0(22), {}); }) << ns1(3001)
                               << int(UaValue::ExtensionObject) << quiet;
    QTest::newRow("enumeration") << Build([] { dataType(ns1(3001), "E", ns0(29)); }) << ns1(3001)
                                 << int(UaValue::Enumeration) << quiet;
    // The enumeration definition does not make this an Enumeration: the supertype UInt16 decides.
    // Compare the row above, where the supertype alone is enough without any definition.
    QTest::newRow("option set below UInt16")
        << Build([] {
               UaDataType* type = dataType(ns1(3001), "O", ns0(5));
               type->setDefinition(new DaEnumeration());
           })
        << ns1(3001) << int(UaValue::UInt16) << quiet;
    // A node of another class is reported, while an id without a node is not.
    QTest::newRow("an Object") << Build([] { new UaObject(ns1(5001)); }) << ns1(5001) << int(UaValue::Null)
                               << QStringList{QStringLiteral("Type 1:5001 is not a DataType")};
    QTest::newRow("supertype loop")
        << Build([] {
               // A starts without a supertype since B does not exist yet, and the inverse
               // reference added at the end closes the circle: 3001 below 3002 below 3001.
               UaDataType* a = dataType(ns1(3001), "A", UaNodeId());
               dataType(ns1(3002), "B", ns1(3001));
               a->addInverseReference(ns1(3002), StandardIds::hasSubtype());
           })
        << ns1(3001) << int(UaValue::Null) << QStringList{QStringLiteral("Loop in the supertypes of 1:3001")};
}

void TestDataTypeHelpers::valueTypeOfDataType()
{
    QFETCH(Build, build);
    QFETCH(UaNodeId, id);
    QFETCH(int, expected);
    QFETCH(QStringList, lines);

    // Builds before the trace is opened, so lines written while making nodes are not counted.
    build();
    TraceCapture trace;
    QCOMPARE(::valueTypeOfDataType(id), expected);
    QCOMPARE(trace.lines(), lines);
}

// Counts and names are gathered from the type upwards. A has f0 to f2 with f1 optional, B adds b0
// and b1 with b0 optional, so B comes to five fields, two of them optional.
void TestDataTypeHelpers::fieldsAlongSupertypes()
{
    UaDataType* a = structureType(ns1(3001), "A", ns0(22), {ns0(6), ns0(12), ns0(11)});
    static_cast<DaStructure*>(a->definition())->child(1)->setOptional(true);
    UaDataType* b = dataType(ns1(3002), "B", ns1(3001));
    auto* own = new DaStructure();
    own->addChild(newField("b0", ns0(6), -1, true));
    auto* named = newField("b1", ns0(6));
    named->setSymbolicName(QStringLiteral("B1Symbol"));
    own->addChild(named);
    b->setDefinition(own);

    QCOMPARE(fieldCountWithSupertypes(b), 5);
    QCOMPARE(optionalFieldCountWithSupertypes(b), 2);
    // The type's own fields come first and those of its supertype after them. Where a symbolic
    // name is set it wins over the name, hence B1Symbol instead of b1.
    QCOMPARE(structureFieldNames(b), (QStringList{"b0", "B1Symbol", "f0", "f1", "f2"}));
    QCOMPARE(fieldCountWithSupertypes(a), 3);

    // A union in the chain counts no fields.
    UaDataType* u = dataType(ns1(3003), "U", ns1(3002));
    auto* members = new DaUnion();
    members->addChild(newField("u0", ns0(6), -1, true));
    u->setDefinition(members);
    // The union adds nothing of its own, not even its optional u0, but the walk goes on through
    // it: the numbers are those of B.
    QCOMPARE(fieldCountWithSupertypes(u), 5);
    QCOMPARE(optionalFieldCountWithSupertypes(u), 2);
    QCOMPARE(structureFieldNames(u).size(), 5);

    // Structure without a definition, a node that is no DataType and a null pointer all count as
    // zero fields.
    QCOMPARE(fieldCountWithSupertypes(findNode(ns0(22))), 0);
    QCOMPARE(fieldCountWithSupertypes(new UaObject(ns1(5001))), 0);
    QCOMPARE(fieldCountWithSupertypes(nullptr), 0);
    QVERIFY(structureFieldNames(findNode(ns1(5001))).isEmpty());
}

// Each type is counted once before the loop is noticed: one field of A and two of B. The message
// names the type the walk began with and appears once per call, three times here.
void TestDataTypeHelpers::supertypeLoopEnds()
{
    UaDataType* a = structureType(ns1(3001), "A", UaNodeId(), {ns0(6)});
    structureType(ns1(3002), "B", ns1(3001), {ns0(6), ns0(6)});
    a->addInverseReference(ns1(3002), StandardIds::hasSubtype());

    TraceCapture trace;
    QCOMPARE(fieldCountWithSupertypes(a), 3);
    QCOMPARE(optionalFieldCountWithSupertypes(a), 0);
    QCOMPARE(structureFieldNames(a).size(), 3);
    QCOMPARE(trace.lines(0), QStringList(3, QStringLiteral("Loop in the supertypes of 1:3001")));
}

// Compares the lookups by id for an enumeration, an empty enumeration, a structure and a union,
// along with an Object, a type without definition and an id with no node.
void TestDataTypeHelpers::definitionLookups()
{
    UaDataType* enumeration = dataType(ns1(3001), "E", ns0(29));
    auto* values = new DaEnumeration();
    auto* first = new DaEnumValue("One");
    // A value other than 0, because 0 is also what firstEnumValue() returns when there is nothing
    // to read.
    first->setValue(7);
    values->addChild(first);
    enumeration->setDefinition(values);
    UaDataType* empty = dataType(ns1(3002), "Empty", ns0(29));
    empty->setDefinition(new DaEnumeration());
    UaDataType* structure = structureType(ns1(3003), "S", ns0(22), {ns0(6)});
    UaDataType* union_ = dataType(ns1(3004), "U", ns0(12756));
    union_->setDefinition(new DaUnion());
    new UaObject(ns1(5001));

    QVERIFY(isEnumerationDataType(ns1(3001)));
    QVERIFY(!isEnumerationDataType(ns1(3003)));
    QVERIFY(!isEnumerationDataType(ns1(5001)));
    QVERIFY(!isEnumerationDataType(ns1(3999)));
    QCOMPARE(firstEnumValue(ns1(3001)), 7);
    // Both an enumeration without values and a structure end in 0, so a caller can't tell these
    // from an enumeration whose first value is 0.
    QCOMPARE(firstEnumValue(ns1(3002)), 0);
    QCOMPARE(firstEnumValue(ns1(3003)), 0);
    // Pointers are compared: the lookup hands out the definition the DataType holds, not a copy,
    // so a change through it changes the type.
    QCOMPARE(dataTypeDefinition(ns1(3001)), values);
    QCOMPARE(dataTypeDefinition(ns1(3003)), structure->definition());
    QVERIFY(!dataTypeDefinition(ns1(5001)));
    QVERIFY(!dataTypeDefinition(ns0(6)));
    QVERIFY(!dataTypeStructure(ns1(3001)));
    QCOMPARE(dataTypeStructure(ns1(3003)), structure->definition());
    // A union counts as a structure here, whereas the enumeration above gives null.
    QCOMPARE(dataTypeStructure(ns1(3004)), union_->definition());
}

// The new definition takes its name from the BrowseName, and the symbolic name replaces the space,
// so "My Type" becomes My_Type. It belongs to the caller, hence the unique_ptr.
void TestDataTypeHelpers::createStructureDefinition()
{
    dataType(ns1(3001), "My Type", ns0(22));
    std::unique_ptr<DaStructure> structure(::createStructureDefinition(ns1(3001)));
    QCOMPARE(structure->name(), UaQualifiedName(QStringLiteral("My Type"), 1));
    QCOMPARE(structure->symbolicName(), QStringLiteral("My_Type"));
    QCOMPARE(structure->childCount(), 0);
    QCOMPARE(structure->definitionType(), 0);
}

// Three ways of copying are compared: adding fields to an existing structure, turning a structure
// into a union, and turning it back.
void TestDataTypeHelpers::copiedDefinitions()
{
    DaStructure source;
    source.setName(UaQualifiedName(QStringLiteral("Source Type"), 1));
    source.setSymbolicName(QStringLiteral("SourceSymbol"));
    // This field has a value for every property that fieldText() prints, apart from a symbolic
    // name, so whatever a copy leaves out shows up.
    auto* full = newField("Full", ns0(12), 2, true);
    full->setDescription(UaLocalizedText(QStringLiteral("described"), QStringLiteral("en")));
    full->setArrayDimensions({3, 4});
    full->setMaxStringLength(20);
    full->setSubStructure(new DaStructure());
    source.addChild(full);
    auto* named = newField("Named", ns0(6));
    named->setSymbolicName(QStringLiteral("NamedSymbol"));
    source.addChild(named);

    // What copies keep is name, DataType, description, symbolic name and value rank. The optional
    // flag, array dimensions, maximum string length and substructure come out as 0 although Full
    // has them. Its fourth part reads Full because a field without a symbolic name gives its name.
    const QStringList expected{"Full|12|described|Full|2|0|0|0|0", "Named|6||NamedSymbol|-1|0|0|0|0"};

    DaStructure destination;
    // A field already present shows that copying appends: Kept stays at index 0, the copies follow
    // at 1 and 2, and the return value counts the two copied fields, not the three there are.
    destination.addChild(newField("Kept", ns0(1)));
    QCOMPARE(copyStructureFields(&source, &destination), 2);
    QCOMPARE(destination.childCount(), 3);
    QCOMPARE(fieldText(destination.child(1)), expected.at(0));
    QCOMPARE(fieldText(destination.child(2)), expected.at(1));

    std::unique_ptr<DaStructure> asUnion(toUnionDefinition(&source));
    QCOMPARE(asUnion->definitionType(), 2);
    QCOMPARE(asUnion->name(), source.name());
    QCOMPARE(asUnion->symbolicName(), QStringLiteral("SourceSymbol"));
    QCOMPARE(asUnion->childCount(), 2);
    QCOMPARE(fieldText(asUnion->child(0)), expected.at(0));
    QCOMPARE(fieldText(asUnion->child(1)), expected.at(1));

    // Converting the union back restores definition type 0 and keeps the names. What the first
    // conversion dropped is not recovered.
    std::unique_ptr<DaStructure> back(toStructureDefinition(asUnion.get()));
    QCOMPARE(back->definitionType(), 0);
    QCOMPARE(back->symbolicName(), QStringLiteral("SourceSymbol"));
    QCOMPARE(fieldText(back->child(1)), expected.at(1));

    // The copies are independent of the source (checked under ASan).
    source.clearChildren();
    QCOMPARE(asUnion->child(0)->name(), QStringLiteral("Full"));
    QVERIFY(!toUnionDefinition(nullptr));
    // A null source copies nothing and returns 0, so callers need no check of their own.
    QCOMPARE(copyStructureFields(nullptr, &destination), 0);
}

// EnumStrings has three texts, so 0 to 2 are valid; 3 and -1 lie just outside and give an empty
// text.
void TestDataTypeHelpers::enumValueText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("first") << 0 << "Off";
    QTest::newRow("last") << 2 << "Auto";
    QTest::newRow("past the end") << 3 << "";
    QTest::newRow("negative") << -1 << "";
}

// With EnumStrings the value is used as the index into the list: 2 gives the third text, Auto.
void TestDataTypeHelpers::enumValueText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    UaDataType* type = dataType(ns1(3001), "E", ns0(29));
    RoDidiNode* strings = addProperty(type, ns1(6001), "EnumStrings");
    strings->setValue(UaValue(QList<UaLocalizedText>{UaLocalizedText("Off"), UaLocalizedText("On"),
                                                     UaLocalizedText("Auto")}));
    QCOMPARE(enumStringsProperty(ns1(3001)), strings);
    QVERIFY(!enumValuesProperty(ns1(3001)));
    QCOMPARE(::enumValueText(ns1(3001), value), text);

    // Neither property: nothing to tell.
    dataType(ns1(3002), "Bare", ns0(29));
    QCOMPARE(::enumValueText(ns1(3002), value), QString());
    // A type that is not loaded answers with an empty text as well, just like one without either
    // property.
    QCOMPARE(::enumValueText(ns1(3999), value), QString());
}

// Looks in both directions: from a DataType to its binary and XML encoding ids, and from an
// encoding's id back to its DataType.
void TestDataTypeHelpers::encodingObjects()
{
    UaDataType* both = structureType(ns1(3001), "Both", ns0(22), {});
    RoDidiNode* binary = encodingObject(both, ns1(5001), "Default Binary");
    encodingObject(both, ns1(5002), "Default XML");
    UaDataType* jsonOnly = structureType(ns1(3002), "Json", ns0(22), {});
    encodingObject(jsonOnly, ns1(5003), "Default JSON");
    // Reached through a subtype of HasEncoding only: not an encoding here.
    auto* subEncoding = new UaObject(ns1(4001));
    Q_UNUSED(subEncoding);
    // The node 1:4001 is made a subtype of HasEncoding, so a lookup that accepted subtypes would
    // find 1:5004 below.
    findNode(HasEncoding)->addForwardReference(ns1(4001), StandardIds::hasSubtype());
    UaDataType* viaSubtype = structureType(ns1(3003), "Sub", ns0(22), {});
    encodingObject(viaSubtype, ns1(5004), "Default Binary", ns1(4001));
    // A target that is not loaded is passed over.
    UaDataType* dangling = structureType(ns1(3004), "Dangling", ns0(22), {});
    dangling->addForwardReference(ns1(5999), HasEncoding);

    QCOMPARE(defaultBinaryEncodingId(both), ns1(5001));
    QCOMPARE(defaultXmlEncodingId(both), ns1(5002));
    QVERIFY(defaultBinaryEncodingId(jsonOnly).isNull());
    QVERIFY(defaultXmlEncodingId(jsonOnly).isNull());
    QVERIFY(defaultBinaryEncodingId(viaSubtype).isNull());
    QVERIFY(defaultBinaryEncodingId(dangling).isNull());
    QVERIFY(defaultBinaryEncodingId(nullptr).isNull());

    // The helper adds the reference from the DataType's side, yet the way back from the encoding
    // must work too.
    QCOMPARE(dataTypeOfEncoding(ns1(5001)), both);
    QCOMPARE(dataTypeOfEncoding(binary->nodeId()), both);
    // The way back follows the same rules: the subtype reference is not accepted, and an id
    // without a node gives null.
    QVERIFY(!dataTypeOfEncoding(ns1(5004)));
    QVERIFY(!dataTypeOfEncoding(ns1(5999)));
}

// The two flags at the end say which dictionary the lookups for namespace 1 should return, given
// the URI text each one carries.
void TestDataTypeHelpers::typeDictionaries_data()
{
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("binaryUri");
    QTest::addColumn<bool>("xml");
    QTest::addColumn<QString>("xmlUri");
    QTest::addColumn<bool>("binaryFound");
    QTest::addColumn<bool>("xmlFound");

    QTest::newRow("both") << true << "urn:test:types" << true << "urn:test:types/Types.xsd" << true << true;
    QTest::newRow("schema namespace in the binary one")
        << true << "urn:test:types/Types.xsd" << true << "urn:test:types" << true << true;
    // An XML dictionary is not returned when there is no binary one, even though its URI is the
    // one that succeeds in the first row.
    QTest::newRow("XML only") << false << "" << true << "urn:test:types/Types.xsd" << false << false;
    QTest::newRow("other namespace") << true << "urn:test:other" << true << "urn:test:other" << false << false;
}

// Builds the dictionaries a row asks for and looks them up by namespace index. Where none was
// built, the pointer is null.
void TestDataTypeHelpers::typeDictionaries()
{
    QFETCH(bool, binary);
    QFETCH(QString, binaryUri);
    QFETCH(bool, xml);
    QFETCH(QString, xmlUri);
    QFETCH(bool, binaryFound);
    QFETCH(bool, xmlFound);

    // The two type systems, i=93 for binary and i=92 for XML, must exist before dictionary() hangs
    // its nodes below them.
    new UaObject(ns0(93));
    new UaObject(ns0(92));
    RoDidiNode* binaryDictionary = binary ? dictionary(ns0(93), ns1(6001), binaryUri) : nullptr;
    RoDidiNode* xmlDictionary = xml ? dictionary(ns0(92), ns1(6011), xmlUri) : nullptr;

    // The binary dictionary is found through the nodes only when the URI is
    // exactly the namespace's: the schema namespace makes no binary one.
    const bool hasBinary = binary && binaryUri == QStringLiteral("urn:test:types");
    // Applies to the second row alone: its binary URI is urn:test:types/Types.xsd, so hasBinary is
    // false while binaryFound is true. Listing the namespace is what lets the lookup succeed
    // there.
    if (!hasBinary && binaryFound)
        dictionaryNamespaces().append(QStringLiteral("urn:test:types"));
    QCOMPARE(binaryTypeDictionaryNode(1), binaryFound ? binaryDictionary : nullptr);
    QCOMPARE(xmlTypeDictionaryNode(1), xmlFound ? xmlDictionary : nullptr);
}

// A new URI has to reach several places together: the namespace table, the NamespaceUri property
// of both dictionaries and their descriptions.
void TestDataTypeHelpers::namespaceUriChange()
{
    new UaObject(ns0(93));
    new UaObject(ns0(92));
    RoDidiNode* binaryDictionary = dictionary(ns0(93), ns1(6001), QStringLiteral("urn:test:types"));
    RoDidiNode* xmlDictionary = dictionary(ns0(92), ns1(6011), QStringLiteral("urn:test:types/Types.xsd"));

    // The trailing slash is deliberate input: the XML URI must become urn:test:renamed/Types.xsd,
    // with a single slash before the file name.
    updateDictionaryNamespaceUri(1, QStringLiteral("urn:test:renamed/"));

    QCOMPARE(namespaceUri(1), QStringLiteral("urn:test:renamed/"));
    // Reads the property by its name in namespace 0, which dictionary() has created; a node
    // without it would be a null access.
    const auto uriOf = [](RoDidiNode* node) {
        return node->property(UaQualifiedName(QStringLiteral("NamespaceUri"), 0))->value().toString();
    };
    QCOMPARE(uriOf(binaryDictionary), QStringLiteral("urn:test:renamed/"));
    QCOMPARE(uriOf(xmlDictionary), QStringLiteral("urn:test:renamed/Types.xsd"));
    const QString description = QStringLiteral("Collects the data type descriptions of urn:test:renamed/");
    QCOMPARE(binaryDictionary->description().text(), description);
    QCOMPARE(xmlDictionary->description().text(), description);
    QVERIFY(xmlDictionary->description().locale().isEmpty());
    // The lookup goes by URI, so it keeps working only if the table and the property were changed
    // to the same text.
    QCOMPARE(binaryTypeDictionaryNode(1), binaryDictionary);

    // Without dictionaries the table still follows.
    updateDictionaryNamespaceUri(1, QStringLiteral("urn:test:again"));
    QCOMPARE(namespaceUri(1), QStringLiteral("urn:test:again"));
    // A null node must be accepted; returning at all is the check.
    setNamespaceUriProperty(nullptr, QStringLiteral("x"));
}

QUORVELLE_TEST_MAIN(TestDataTypeHelpers)
#include "tst_datatypehelpers.moc"
