/*
 * Tests how a DataType node is classified, stored in the binary format and renamed, on a small
 * information model that is rebuilt for each test. The model is shared state: nodes enter a
 * registry when they are constructed and are looked up by NodeId, so the tests often create a node
 * without keeping its pointer. The storage tests compare the written bytes with fixed ones and
 * read them back through NodeReader. The rename tests set up variables, fields and argument values
 * that name a type, change its NodeId, and check which uses follow and what is announced.
 */
#include "core/model/datatypeidchangedsignaler.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/uaobject.h"
#include "core/model/uareference.h"
#include "core/model/uareferencetype.h"
#include "core/model/uavariable.h"
#include "core/model/uavariabletype.h"
#include "core/values/daenumeration.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "core/values/namespacetable.h"
#include "datatypefixture.h"
#include "graphfixture.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace DataTypeFixture;

using Build = std::function<UaDataType*()>;
// Lets a Build be stored in a test data column, which needs a type known to Qt's meta-type system.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Build)

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray encodeNode(RoDidiNode* node, bool commonPartOnly = false)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The writer gets the same index list as the readers below, and each entry equals its
    // position, so a namespace index such as 1 is still 1 after a round trip.
    BinaryEncoder encoder(&stream, {0, 1, 2});
    // The qualified call switches off virtual dispatch, so only the base class part is written
    // even though the node is a UaDataType. Comparing both forms shows where the type's own bytes
    // begin.
    if (commonPartOnly)
        node->RoDidiNode::encode(&encoder);
    else
        node->encode(&encoder);
    return bytes;
}

// As the file reader does: node class and NodeId first, then the node reads
// the rest of its record.
struct NodeReader
{
    // QDataStream holds its own implicitly shared copy of the byte array, so a temporary such as
    // common + tail may be passed in.
    explicit NodeReader(const QByteArray& bytes) : stream(bytes), decoder(&stream)
    {
        decoder.setNamespaceTable({0, 1, 2});
        decoder.setEncodingVersion(4);
    }
    // Returns null if no node could be created for the class read. Otherwise the node is returned
    // even when its decode failed, so callers check decoder.isGood() as well. The reader never
    // deletes the node.
    RoDidiNode* read()
    {
        qint32 nodeClass = 0;
        UaNodeId id;
        decoder.decodeInt32(QStringLiteral("NodeClass"), nodeClass);
        decoder.decodeNodeId(QStringLiteral("NodeId"), id);
        RoDidiNode* node = createNode(nodeClass, id);
        if (node)
            node->decode(&decoder);
        return node;
    }
    // Must stay declared before the decoder: members are initialized in this order, and the
    // decoder's constructor is given the stream's address.
    QDataStream stream;
    BinaryDecoder decoder;
};

// Flattens a definition into one line of text, so that it can still be compared after the
// definition itself has been deleted. A field adds its data type, value rank and optional flag to
// its name; an enumeration value On of 1 adds "On=1". A null definition gives "none".
QString describeDefinition(const DaAbstractEncoding* definition)
{
    if (!definition)
        return QStringLiteral("none");
    QStringList parts{QString::number(definition->definitionType()),
                      QStringLiteral("%1:%2").arg(definition->name().namespaceIndex()).arg(definition->name().name()),
                      definition->symbolicName()};
    for (int i = 0; i < definition->childCount(); ++i) {
        const DaAbstractChild* child = definition->child(i);
        QString text = child->name();
        if (const auto* field = dynamic_cast<const DaField*>(child))
            text += QStringLiteral("/%1/%2/%3")
                        .arg(field->dataTypeId().toShortString())
                        .arg(field->valueRank())
                        .arg(field->isOptional());
        if (const auto* value = dynamic_cast<const DaEnumValue*>(child))
            text += QStringLiteral("=%1").arg(value->value());
        parts.append(text);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestUaDataType : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around each data row, but calls a _data function once before
    // its rows. Nodes built in a _data function would therefore not belong to the row's model,
    // which is why the rows carry Build functions instead of nodes.
    void init();
    void cleanup();

    void classification_data();
    void classification();
    void derivesFromReferenceTypes();
    void embeddedStructureTypes();
    void persistedTail_data();
    void persistedTail();
    void definitionTakesBrowseName();
    void unknownDefinitionTypeFailsTheDecoder();
    void setNodeIdCarriesTheId_data();
    void setNodeIdCarriesTheId();
    void batchCarriesAtItsEnd();
    void refusedNodeIdChangesNothing();
    void signalerIsRecreated();
    void hasBinaryDictionaryNode_data();
    void hasBinaryDictionaryNode();
    void deletingTheNodeDeletesItsDefinition();
};

void TestUaDataType::init()
{
    // The base types are built on the emptied state, so that NodeIds such as ns1(3001) can be used
    // again by every test.
    reset();
    buildBaseDataTypes();
}

void TestUaDataType::cleanup()
{
    clearInformationModel();
}

void TestUaDataType::classification_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("structure");
    QTest::addColumn<bool>("enumeration");
    QTest::addColumn<bool>("optionSet");

    // The lookup happens when the row calls the function, after init has built the base types. The
    // result is null if the node is missing, which classification() checks before using it.
    const auto existing = [](quint32 id) { return Build([id] { return static_cast<UaDataType*>(findNode(ns0(id))); }); };
    QTest::newRow("Structure") << existing(22) << int(UaDataType::Structure) << true << false << false;
    // OptionSet counts as a structure itself, while the types below it are option sets and no
    // longer structures. Enumeration differs: the type itself and those below it have the same
    // kind.
    QTest::newRow("OptionSet itself") << existing(12755) << int(UaDataType::Structure) << true << false << false;
    QTest::newRow("Union itself") << existing(12756) << int(UaDataType::Structure) << true << false << false;
    QTest::newRow("Enumeration itself") << existing(29) << int(UaDataType::Enumeration) << false << true << false;
    QTest::newRow("Int32") << existing(6) << int(UaDataType::Other) << false << false << false;
    QTest::newRow("own structure")
        << Build([] { return structureType(ns1(3001), "S", ns0(22), {ns0(6)}); }) << int(UaDataType::Structure)
        << true << false << false;
    QTest::newRow("below a structure")
        << Build([] {
               structureType(ns1(3001), "A", ns0(22), {});
               return structureType(ns1(3002), "B", ns1(3001), {});
           })
        << int(UaDataType::Structure) << true << false << false;
    QTest::newRow("union") << Build([] { return dataType(ns1(3001), "U", ns0(12756)); }) << int(UaDataType::Structure)
                           << true << false << false;
    // This type also descends from a structure by way of OptionSet, so the test for OptionSet has
    // to win over the one for Structure.
    QTest::newRow("below OptionSet") << Build([] { return dataType(ns1(3001), "O", ns0(12755)); })
                                     << int(UaDataType::OptionSet) << false << false << true;
    // An unsigned integer type becomes an option set through its OptionSetValues property. The
    // Int32 row below has the same property and stays Other, so the base type counts as well.
    QTest::newRow("below UInt32 with OptionSetValues")
        << Build([] {
               UaDataType* type = dataType(ns1(3001), "O", ns0(7));
               addProperty(type, ns1(6001), "OptionSetValues");
               return type;
           })
        << int(UaDataType::OptionSet) << false << false << true;
    QTest::newRow("below Int32 with OptionSetValues")
        << Build([] {
               UaDataType* type = dataType(ns1(3001), "O", ns0(6));
               addProperty(type, ns1(6001), "OptionSetValues");
               return type;
           })
        << int(UaDataType::Other) << false << false << false;
    // The second way to mark an option set: no property, but an enumeration definition on a type
    // below an unsigned integer.
    QTest::newRow("below Byte with an enumeration definition")
        << Build([] {
               UaDataType* type = dataType(ns1(3001), "O", ns0(3));
               type->setDefinition(new DaEnumeration());
               return type;
           })
        << int(UaDataType::OptionSet) << false << false << true;
    // An unsigned base alone is not enough; without the property or an enumeration definition the
    // type is a plain number.
    QTest::newRow("below UInt16 without bits") << Build([] { return dataType(ns1(3001), "O", ns0(5)); })
                                               << int(UaDataType::Other) << false << false << false;
    QTest::newRow("enumeration") << Build([] { return dataType(ns1(3001), "E", ns0(29)); })
                                 << int(UaDataType::Enumeration) << false << true << false;
    // No node has the NodeId ns1(3999), so the walk up the supertypes ends there without reaching
    // a known base.
    QTest::newRow("supertype not loaded") << Build([] { return dataType(ns1(3001), "X", ns1(3999)); })
                                          << int(UaDataType::Other) << false << false << false;
    // A is the supertype of B and B that of A. Classifying must still return, and since neither
    // leads to a base type the answer is Other.
    QTest::newRow("supertype loop")
        << Build([] {
               UaDataType* a = dataType(ns1(3001), "A", UaNodeId());
               dataType(ns1(3002), "B", ns1(3001));
               a->addInverseReference(ns1(3002), StandardIds::hasSubtype());
               return a;
           })
        << int(UaDataType::Other) << false << false << false;
}

void TestUaDataType::classification()
{
    QFETCH(Build, build);
    QFETCH(int, kind);
    QFETCH(bool, structure);
    QFETCH(bool, enumeration);
    QFETCH(bool, optionSet);

    UaDataType* type = build();
    QVERIFY(type);
    QCOMPARE(int(type->dataTypeKind()), kind);
    QCOMPARE(type->isStructure(), structure);
    QCOMPARE(type->isEnumeration(), enumeration);
    QCOMPARE(type->isOptionSet(), optionSet);
    QCOMPARE(int(type->nodeClass()), int(RoDidiNode::DataType));
}

void TestUaDataType::derivesFromReferenceTypes()
{
    // The node itself is never compared.
    auto* enumeration = static_cast<UaDataType*>(findNode(ns0(29)));
    QVERIFY(!enumeration->derivesFrom(ns0(29)));
    QVERIFY(enumeration->derivesFrom(ns0(24)));

    // A model's own subtype of HasSubtype counts by default, not when the
    // caller names the reference types.
    new UaReferenceType(ns1(4001));
    GraphFixture::addSubtype(ns0(45), ns1(4001));
    UaDataType* type = dataType(ns1(3001), "S", UaNodeId());
    type->addInverseReference(ns0(22), ns1(4001));
    QVERIFY(type->derivesFrom(ns0(22)));
    // The path mixes reference types: the first step uses ns1(4001), the steps above ns0(22) come
    // from the base types.
    QVERIFY(type->derivesFrom(ns0(24)));
    QVERIFY(!type->derivesFrom(ns0(22), {ns0(45)}));
    QVERIFY(!type->derivesFrom(ns0(29)));
}

void TestUaDataType::embeddedStructureTypes()
{
    structureType(ns1(3003), "C", ns0(22), {ns0(6)});
    structureType(ns1(3002), "B", ns0(22), {ns1(3003)});
    // D is used only by the optional field "d", so neither D nor its field type ns0(11) may appear
    // in the result.
    structureType(ns1(3004), "D", ns0(22), {ns0(11)});
    UaDataType* base = structureType(ns1(3005), "Base", ns0(22), {ns0(13)});
    Q_UNUSED(base);
    UaDataType* a = dataType(ns1(3001), "A", ns1(3005));
    auto* structure = new DaStructure();
    structure->addChild(newField("b", ns1(3002)));
    structure->addChild(newField("d", ns1(3004), -1, true));
    structure->addChild(newField("again", ns1(3002)));
    structure->addChild(newField("list", ns0(12), 1));
    structure->addChild(newField("self", ns1(3001)));
    structure->addChild(newField("e", ns0(6)));
    a->setDefinition(structure);

    // Own fields (and what they embed) first, then the supertype's; optional
    // and array fields embed nothing; every type once, the structure's own
    // type included when it holds itself.
    const QList<UaNodeId> expected{ns1(3002), ns1(3003), ns0(6), ns1(3001), ns0(13)};
    // The walk goes depth first: "b" gives 3002, its field 3003, and that one's field ns0(6). "d"
    // is optional and "list" an array, so both are skipped. "again" and "e" are already listed,
    // and "self" adds 3001 without entering it again. The supertype's ns0(13) comes last.
    QCOMPARE(a->embeddedStructureTypes(), expected);

    // A loop of supertypes ends.
    UaDataType* x = structureType(ns1(3010), "X", UaNodeId(), {ns0(1)});
    structureType(ns1(3011), "Y", ns1(3010), {ns0(12)});
    // Makes Y the supertype of X, while X is already that of Y. X gives its own ns0(1), then Y
    // gives ns0(12), and the way back to X must add nothing.
    x->addInverseReference(ns1(3011), StandardIds::hasSubtype());
    QCOMPARE(x->embeddedStructureTypes(), (QList<UaNodeId>{ns0(1), ns0(12)}));
}

void TestUaDataType::persistedTail_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArray>("tail");
    // Tells whether reading the record back enters the type's namespace in the dictionary list.
    // The structure and union rows do; an enumeration and a type without a definition do not.
    QTest::addColumn<bool>("addsDictionaryNamespace");

    // The tail starts with two flag bytes, abstract and "has a definition". With the second one 0
    // nothing follows.
    QTest::newRow("no definition") << Build([] { return dataType(ns1(3001), "T", ns0(22)); }) << hex("00  00")
                                   << false;
    // After the flags 01 01 come the definition type 0, the qualified name (index 1, length 1,
    // "T"), the symbolic name "T" and the number of children, 1. The child's record begins with
    // its name, length 2 and 6630 for "f0".
    QTest::newRow("structure")
        << Build([] {
               UaDataType* type = structureType(ns1(3001), "T", ns0(22), {ns0(6)});
               type->setIsAbstract(true);
               return type;
           })
        << hex("01  01  00000000"
               "  0001 00000001 54  00000001 54  00000001"
               "    00000002 6630  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 00000006  FFFFFFFF  00  00  00000000"
               "  0000 FFFFFFFF")
        << true;
    // The definition type is 1, and the value's record ends with its number, 00000001. The six
    // bytes 0000 FFFFFFFF that close a structure or union are absent here.
    QTest::newRow("enumeration")
        << Build([] {
               UaDataType* type = dataType(ns1(3001), "T", ns0(29));
               auto* enumeration = new DaEnumeration();
               enumeration->setName(type->browseName());
               auto* value = new DaEnumValue("On");
               value->setValue(1);
               enumeration->addChild(value);
               type->setDefinition(enumeration);
               return type;
           })
        << hex("00  01  00000001"
               "  0001 00000001 54  00000001 54  00000001"
               "    00000002 4f6e  FFFFFFFF FFFFFFFF  FFFFFFFF  00000001")
        << false;
    // Type 2 with no children: the count 0 is followed directly by the closing six bytes.
    QTest::newRow("union")
        << Build([] {
               UaDataType* type = dataType(ns1(3001), "T", ns0(12756));
               auto* definition = new DaUnion();
               definition->setName(type->browseName());
               type->setDefinition(definition);
               return type;
           })
        << hex("00  01  00000002  0001 00000001 54  00000001 54  00000000  0000 FFFFFFFF") << true;
}

void TestUaDataType::persistedTail()
{
    QFETCH(Build, build);
    QFETCH(QByteArray, tail);
    QFETCH(bool, addsDictionaryNamespace);

    UaDataType* type = build();
    const QByteArray common = encodeNode(type, true);
    const QByteArray whole = encodeNode(type);
    // The tail can only be cut off by length if the full record really begins with the common
    // part.
    QVERIFY(whole.startsWith(common));
    QCOMPARE(whole.mid(common.size()).toHex(' '), tail.toHex(' '));

    // Taken now because deleting the node also frees its definition.
    const QString written = describeDefinition(type->definition());
    const bool isAbstract = type->isAbstract();
    // Frees the NodeId before the reader creates a node with the same one. The list is emptied
    // too, so that a namespace found in it afterwards can only come from reading.
    delete type;
    dictionaryNamespaces().clear();

    NodeReader reader(common + tail);
    auto* read = dynamic_cast<UaDataType*>(reader.read());
    QVERIFY(read);
    QVERIFY(reader.decoder.isGood());
    // A record has to be consumed to its last byte; a leftover would be taken for the start of
    // whatever follows it in a stream.
    QVERIFY(reader.stream.atEnd());
    QCOMPARE(read->isAbstract(), isAbstract);
    QCOMPARE(describeDefinition(read->definition()), written);
    QCOMPARE(dictionaryNamespaces().contains(QStringLiteral("urn:test:types")), addsDictionaryNamespace);
    if (auto* structure = dynamic_cast<DaStructure*>(read->definition())) {
        QCOMPARE(structure->definitionType(), QByteArray(QTest::currentDataTag()) == "union" ? 2 : 0);
        Q_UNUSED(structure);
    }
}

void TestUaDataType::definitionTakesBrowseName()
{
    UaDataType* type = structureType(ns1(3001), "My Type", ns0(22), {});
    // Gives the definition a name that differs from the node's browse name. After the round trip
    // the browse name has replaced "Old", and the symbolic name is derived from it with the space
    // turned into an underscore.
    type->definition()->setName(UaQualifiedName(QStringLiteral("Old"), 1));
    const QByteArray bytes = encodeNode(type);
    delete type;

    NodeReader reader(bytes);
    auto* read = dynamic_cast<UaDataType*>(reader.read());
    QVERIFY(read && read->definition());
    QCOMPARE(read->definition()->name(), UaQualifiedName(QStringLiteral("My Type"), 1));
    QCOMPARE(read->definition()->symbolicName(), QStringLiteral("My_Type"));

    // A type read into a node that had a definition replaces it.
    UaDataType* other = structureType(ns1(3002), "Other", ns0(22), {ns0(6)});
    // The record of a third type, without a definition, is decoded into "Other", which has one.
    // NodeReader can't be used, as it would create a node of its own.
    QByteArray noDefinition = encodeNode(dataType(ns1(3003), "Plain", ns0(22)));
    QDataStream stream(noDefinition);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable({0, 1, 2});
    decoder.setEncodingVersion(4);
    qint32 nodeClass = 0;
    UaNodeId id;
    // These two reads only move the stream to the place where a node's decode begins; their
    // results are not used.
    decoder.decodeInt32(QStringLiteral("NodeClass"), nodeClass);
    decoder.decodeNodeId(QStringLiteral("NodeId"), id);
    other->decode(&decoder);
    QVERIFY(decoder.isGood());
    QVERIFY(!other->definition());
}

void TestUaDataType::unknownDefinitionTypeFailsTheDecoder()
{
    UaDataType* type = dataType(ns1(3001), "T", ns0(22));
    const QByteArray common = encodeNode(type, true);
    delete type;

    // A definition type 7 and a record behind it that must not be read.
    const QByteArray bytes = common + hex("00  01  00000007  0001 00000001 54") + hex("CAFEBABE");
    // Has to exist before the reading starts, or the message about the definition type would not
    // be captured.
    TraceCapture trace;
    NodeReader reader(bytes);
    auto* read = dynamic_cast<UaDataType*>(reader.read());
    QVERIFY(read);
    QVERIFY(!read->definition());
    QVERIFY(!reader.decoder.isGood());
    quint32 next = 0;
    // Four bytes are still there, but the decoder must refuse them. The length of an unknown
    // definition can't be known, so anything read after it would start at the wrong place.
    QVERIFY(!reader.decoder.decodeUInt32(QStringLiteral("Next"), next));
    QCOMPARE(trace.lines(0), QStringList{QStringLiteral("DataType 1:3001 has an unknown definition type 7")});
}

void TestUaDataType::setNodeIdCarriesTheId_data()
{
    QTest::addColumn<UaNodeId>("newId");
    // The namespace index expected in the definition's name after the rename; it follows the new
    // NodeId.
    QTest::addColumn<int>("definitionNamespace");

    QTest::newRow("same namespace") << ns1(3100) << 1;
    QTest::newRow("other namespace") << UaNodeId(3100u, 2) << 2;
    QTest::newRow("string identifier") << UaNodeId(QStringLiteral("Renamed"), 1) << 1;
}

void TestUaDataType::setNodeIdCarriesTheId()
{
    QFETCH(UaNodeId, newId);
    QFETCH(int, definitionNamespace);
    // One row moves the type to namespace index 2, so a second namespace is added before the
    // rename.
    addNamespace(QStringLiteral("urn:test:other"));

    const UaNodeId old = ns1(3001);
    UaDataType* renamed = structureType(old, "My Type", ns0(22), {ns0(6), old});
    auto* variable = new UaVariable(ns1(6001));
    variable->setDataType(old);
    auto* variableType = new UaVariableType(ns1(2001));
    variableType->setDataType(old);
    auto* untouched = new UaVariable(ns1(6002));
    untouched->setDataType(ns0(6));
    auto* argumentVariable = new UaVariable(ns1(6003));
    argumentVariable->setDataType(ns0(296));
    // A plain number under the data type that batchCarriesAtItsEnd uses for arguments. The rename
    // looks for arguments in such values and must leave this one as it is.
    argumentVariable->setValue(UaValue(qint32(4)));
    UaDataType* user = structureType(ns1(3002), "User", ns0(22), {old, ns0(6), old});
    // Not a structure: its fields are not the rename's business.
    UaDataType* notStructure = dataType(ns1(3003), "NotStructure", ns0(6));
    auto* foreign = new DaStructure();
    foreign->addChild(newField("x", old));
    notStructure->setDefinition(foreign);

    // The spy has to be connected before the rename, since it records only signals emitted after
    // its construction.
    QSignalSpy spy(DataTypeIdChangedSignaler::instance(), &DataTypeIdChangedSignaler::dataTypeIdChanged);
    renamed->setNodeId(newId);

    QCOMPARE(renamed->nodeId(), newId);
    // The registry is keyed by NodeId, so the rename must move the entry: found under the new id,
    // gone from the old one.
    QCOMPARE(findNode(newId), renamed);
    QVERIFY(!findNode(old));
    QCOMPARE(variable->dataType(), newId);
    QCOMPARE(variableType->dataType(), newId);
    QCOMPARE(untouched->dataType(), ns0(6));
    QCOMPARE(argumentVariable->value(), UaValue(qint32(4)));
    QCOMPARE(user->definition()->child(0)->name(), QStringLiteral("f0"));
    // Fields 0 and 2 named the old type and field 1 did not, so a carry that stops at the first
    // match or rewrites every field fails here.
    QCOMPARE(static_cast<DaField*>(user->definition()->child(0))->dataTypeId(), newId);
    QCOMPARE(static_cast<DaField*>(user->definition()->child(1))->dataTypeId(), ns0(6));
    QCOMPARE(static_cast<DaField*>(user->definition()->child(2))->dataTypeId(), newId);
    QCOMPARE(foreign->child(0)->dataTypeId(), old);
    // Its own field of its own type follows too: the old NodeId is free now.
    QCOMPARE(static_cast<DaField*>(renamed->definition()->child(1))->dataTypeId(), newId);
    // Only the index changes: moving to 2:3100 turns the name 1:"My Type" into 2:"My Type".
    QCOMPARE(renamed->definition()->name(), UaQualifiedName(QStringLiteral("My Type"), quint16(definitionNamespace)));

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<UaNodeId>(), old);
    QCOMPARE(spy.at(0).at(1).value<UaNodeId>(), newId);
}

void TestUaDataType::batchCarriesAtItsEnd()
{
    const UaNodeId a = ns1(3001);
    const UaNodeId b = ns1(3002);
    // A holds arrays of itself and of B; B holds an A.
    UaDataType* typeA = structureType(a, "A", ns0(22), {a, b});
    static_cast<DaField*>(typeA->definition()->child(0))->setValueRank(1);
    UaDataType* typeB = structureType(b, "B", ns0(22), {a});
    auto* usesA = new UaVariable(ns1(6001));
    usesA->setDataType(a);
    auto* usesB = new UaVariable(ns1(6002));
    usesB->setDataType(b);
    auto* arguments = new UaVariable(ns1(6003));
    arguments->setDataType(ns0(296));
    arguments->setValueRank(1);
    // Here the data type sits inside the value, within each packed argument, and not in an
    // attribute of the node. The three elements name A, B and an unrelated type.
    const QList<UaExtensionObject> elements{
        UaExtensionObject(UaArgument(QStringLiteral("x"), UaLocalizedText(), a, -1, {})),
        UaExtensionObject(UaArgument(QStringLiteral("y"), UaLocalizedText(), b, 1, {})),
        UaExtensionObject(UaArgument(QStringLiteral("z"), UaLocalizedText(), ns0(6), -1, {}))};
    arguments->setValue(extensionObjectArrayValue(elements));
    // Notes before any rename whether the value can be read back as extension objects. The checks
    // on the carried arguments run only if it can.
    const bool argumentsHeld = !extensionObjectsOf(arguments->value()).isEmpty();

    QSignalSpy spy(DataTypeIdChangedSignaler::instance(), &DataTypeIdChangedSignaler::dataTypeIdChanged);
    {
        // The work is done when the outermost batch is destroyed, so the braces decide when that
        // happens. Ending the inner one changes nothing for the users.
        DataTypeIdChangeBatch outer;
        {
            DataTypeIdChangeBatch inner;
            typeA->setNodeId(ns1(3100));
        }
        // Only the outermost batch carries: the registry is re-keyed, the
        // users wait.
        QCOMPARE(findNode(ns1(3100)), typeA);
        QCOMPARE(usesA->dataType(), a);
        QCOMPARE(spy.count(), 0);
        // B takes A's old NodeId, then A moves again.
        typeB->setNodeId(a);
        // B could take 1:3001 because A's first move had already freed it in the registry. By now
        // A has gone from 3001 to 3100 to 3200, and B from 3002 to 3001.
        typeA->setNodeId(ns1(3200));
        QCOMPARE(usesB->dataType(), b);
    }

    // Each use names the DataType it named before.
    QCOMPARE(usesA->dataType(), ns1(3200));
    QCOMPARE(usesB->dataType(), a);
    auto fieldType = [](UaDataType* type, int i) {
        return static_cast<DaField*>(type->definition()->child(i))->dataTypeId();
    };
    QCOMPARE(fieldType(typeA, 0), ns1(3200));
    QCOMPARE(fieldType(typeA, 1), a);
    QCOMPARE(fieldType(typeB, 0), ns1(3200));
    if (argumentsHeld) {
        const QList<UaExtensionObject> carried = extensionObjectsOf(arguments->value());
        QCOMPARE(carried.size(), 3);
        QCOMPARE(carried.at(0).toArgument().dataTypeId(), ns1(3200));
        QCOMPARE(carried.at(1).toArgument().dataTypeId(), a);
        // The argument is rewritten only in its data type; its value rank survives.
        QCOMPARE(carried.at(1).toArgument().valueRank(), 1);
        QCOMPARE(carried.at(2).toArgument().dataTypeId(), ns0(6));
    }

    // One announcement per change, in the order made.
    QCOMPARE(spy.count(), 3);
    // The step through 3100 is announced although no user ever held that id. A listener that
    // applies the pairs has to do so in this order.
    const QList<QPair<UaNodeId, UaNodeId>> expected{{a, ns1(3100)}, {b, a}, {ns1(3100), ns1(3200)}};
    for (int i = 0; i < spy.count(); ++i) {
        QCOMPARE(spy.at(i).at(0).value<UaNodeId>(), expected.at(i).first);
        QCOMPARE(spy.at(i).at(1).value<UaNodeId>(), expected.at(i).second);
    }
}

void TestUaDataType::refusedNodeIdChangesNothing()
{
    addNamespace(QStringLiteral("urn:test:other"));
    const UaNodeId old = ns1(3001);
    UaDataType* renamed = structureType(old, "T", ns0(22), {});
    auto* variable = new UaVariable(ns1(6001));
    variable->setDataType(old);
    UaDataType* user = structureType(ns1(3002), "User", ns0(22), {old});
    // Held by a live node in another namespace, so the definition's name
    // would change too.
    auto* holder = new UaObject(UaNodeId(5001u, 2));

    TraceCapture trace;
    QSignalSpy spy(DataTypeIdChangedSignaler::instance(), &DataTypeIdChangedSignaler::dataTypeIdChanged);
    // The id belongs to a live node, so the rename is refused as a whole: the type keeps its id,
    // the holder keeps its registry entry, and no use is touched.
    renamed->setNodeId(holder->nodeId());

    QCOMPARE(renamed->nodeId(), old);
    QCOMPARE(findNode(old), renamed);
    QCOMPARE(findNode(holder->nodeId()), holder);
    QCOMPARE(variable->dataType(), old);
    QCOMPARE(static_cast<DaField*>(user->definition()->child(0))->dataTypeId(), old);
    QCOMPARE(renamed->definition()->name(), UaQualifiedName(QStringLiteral("T"), 1));
    QCOMPARE(spy.count(), 0);
    // The refusal is not silent; it leaves a single trace line.
    QCOMPARE(trace.lines(0).size(), 1);
}

void TestUaDataType::signalerIsRecreated()
{
    DataTypeIdChangedSignaler* first = DataTypeIdChangedSignaler::instance();
    QCOMPARE(DataTypeIdChangedSignaler::instance(), first);
    // A QPointer becomes null when its object is destroyed, which proves the deletion without
    // touching the old pointer.
    QPointer<DataTypeIdChangedSignaler> guard(first);
    DataTypeIdChangedSignaler::destroyInstance();
    QVERIFY(guard.isNull());

    // The next call to instance() creates a new object, and the rename must emit through that one.
    // Connections made to the destroyed signaler are gone and have to be made again.
    QSignalSpy spy(DataTypeIdChangedSignaler::instance(), &DataTypeIdChangedSignaler::dataTypeIdChanged);
    dataType(ns1(3001), "T", ns0(22))->setNodeId(ns1(3002));
    QCOMPARE(spy.count(), 1);
}

void TestUaDataType::hasBinaryDictionaryNode_data()
{
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("typeSystem");
    QTest::addColumn<quint32>("typeDefinition");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("expected");

    // Being in the list is enough; no dictionary node is needed then. The rows without a type
    // system leave the type definition and URI unused.
    QTest::newRow("listed, no nodes") << true << false << 0u << QString() << true;
    QTest::newRow("dictionary node") << false << true << 72u << "urn:test:types" << true;
    // The dictionary exists but its NamespaceUri names another namespace than the one asked for,
    // so it doesn't count.
    QTest::newRow("other namespace's dictionary") << false << true << 72u << "urn:test:other" << false;
    QTest::newRow("not a dictionary") << false << true << 63u << "urn:test:types" << false;
    QTest::newRow("no type system") << false << false << 0u << QString() << false;
}

void TestUaDataType::hasBinaryDictionaryNode()
{
    QFETCH(bool, listed);
    QFETCH(bool, typeSystem);
    QFETCH(quint32, typeDefinition);
    QFETCH(QString, uri);
    QFETCH(bool, expected);

    if (listed)
        dictionaryNamespaces().append(QStringLiteral("urn:test:types"));
    // Builds the chain the search has to follow: from the type system object by ns0(47) to a
    // variable, then its type definition and its NamespaceUri property.
    if (typeSystem) {
        auto* opcBinary = new UaObject(ns0(93));
        auto* dictionary = new UaVariable(ns1(6001));
        opcBinary->addForwardReference(dictionary->nodeId(), ns0(47));
        new UaObject(ns0(typeDefinition)); // stands for the type definition
        dictionary->addForwardReference(ns0(typeDefinition), StandardIds::hasTypeDefinition());
        RoDidiNode* property = addProperty(dictionary, ns1(6002), "NamespaceUri");
        property->setValue(UaValue(uri));
    }
    // The leading :: is needed because the test method of the same name hides the global function
    // inside this class.
    QCOMPARE(::hasBinaryDictionaryNode(1), expected);
}

void TestUaDataType::deletingTheNodeDeletesItsDefinition()
{
    // Checked under the sanitizers: the destructor frees the definition and
    // its fields, a replaced definition stays the caller's.
    UaDataType* type = structureType(ns1(3001), "T", ns0(22), {ns0(6), ns0(12)});
    // Kept before the replacement, as setDefinition does not delete the old definition. After this
    // the node owns only the new enumeration, so the two deletes free different objects.
    DaAbstractEncoding* first = type->definition();
    type->setDefinition(new DaEnumeration());
    delete first;
    delete type;
    QVERIFY(!findNode(ns1(3001)));

    // A default-constructed type has no definition and must not be reachable through the registry,
    // whatever NodeId it carries.
    UaDataType placeholder;
    QVERIFY(!placeholder.definition());
    QVERIFY(placeholder.nodeId().isNull() || !findNode(placeholder.nodeId()));
    // persistedTail empties this shared list earlier in a full run, so the standard namespace has
    // to be back in it by now.
    QVERIFY(dictionaryNamespaces().contains(QStringLiteral("http://opcfoundation.org/UA/")));
}

QUORVELLE_TEST_MAIN(TestUaDataType)
#include "tst_uadatatype.moc"
