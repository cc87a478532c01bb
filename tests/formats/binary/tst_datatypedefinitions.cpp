/*
 * Checks how definitions of structures, enumerations and unions, with their fields and values, are
 * written to and read from a binary stream. Hand-written bytes are the reference: a factory builds
 * an object, encoded() turns it into bytes, and a BinaryDecoder reads bytes into an empty object
 * of the same class. Objects are compared as text through describe(), which reaches fields and
 * nested structures by recursion. A decoder gets its namespace table and encoding version before
 * decode() is called, since both decide how a record is read. Further tests cover defaults, older
 * layouts, damaged input, nesting depth and ownership.
 */
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/daunionfield.h"
#include "core/values/namespacetable.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDataStream>
#include <QtTest>

#include <functional>
#include <memory>

using Make = std::function<std::unique_ptr<IEncodeable>()>;
// Factories rather than objects travel through the test data table: a std::function can be copied
// into a QVariant, a unique_ptr cannot. Each call also gives the test a fresh object.
Q_DECLARE_METATYPE(Make)

namespace {

// Hand-written expectations: spaces are only for reading.
QByteArray hex(const char* text)
{
    // Two digits make one byte, so hex("0001 41") gives the three bytes 00 01 41. fromHex reports
    // no error for a mistyped digit; the mistake shows up as a failed comparison.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The caller keeps the object. Namespace indexes 0 and 1 map to themselves, matching the {0, 1}
// table given to the decoders, so an index appears in the bytes as it was set. The layout written
// is the one that the decoders here read as version 4.
QByteArray encoded(IEncodeable* object)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, {0, 1});
    object->encode(&encoder);
    return bytes;
}

// Everything a definition holds, as text, so that a difference shows in the
// test output.
QString describe(const IEncodeable* object);

// The casts choose what is added to the common part. The class itself is not named, so a
// DaUnionField and a DaField with equal contents are expected to give equal text;
// unionMembersReadBackAsFields() depends on this.
QString describeChild(const DaAbstractChild* child)
{
    // A null and an empty string look the same here. That lets an original with null texts match
    // its decoded copy, where those texts are empty.
    QString text = QStringLiteral("%1 [%2|%3] sym=%4")
                       .arg(child->name(), child->description().locale(), child->description().text(),
                            child->symbolicName());
    if (const auto* value = dynamic_cast<const DaEnumValue*>(child))
        text += QStringLiteral(" value=%1").arg(value->value());
    if (const auto* field = dynamic_cast<const DaField*>(child)) {
        QStringList dims;
        for (quint32 d : field->arrayDimensions())
            dims.append(QString::number(d));
        // Single arg() calls are chained because the values have different types; the overload
        // taking several arguments at once accepts strings alone.
        text += QStringLiteral(" type=%1 rank=%2 opt=%3 dims=(%4) max=%5")
                    .arg(field->dataTypeId().toShortString())
                    .arg(field->valueRank())
                    .arg(field->isOptional())
                    .arg(dims.join(QLatin1Char(',')))
                    .arg(field->maxStringLength());
        // Calls back into describe(), hence its declaration ahead of this function. The braces
        // keep the inner definition apart from the rest of the field's text.
        if (field->subStructure())
            text += QStringLiteral(" sub={%1}").arg(describe(field->subStructure()));
    }
    return text;
}

// Tries a child first, then a definition; anything else, a null pointer included, gives "?". A
// structure named "Empty" in namespace 1 without fields gives "kind=0 name=1:Empty sym=Empty". A
// base type read from a record does not show in the text, so it has to be checked through the
// bytes.
QString describe(const IEncodeable* object)
{
    if (const auto* child = dynamic_cast<const DaAbstractChild*>(object))
        return describeChild(child);
    const auto* definition = dynamic_cast<const DaAbstractEncoding*>(object);
    if (!definition)
        return QStringLiteral("?");
    QString text = QStringLiteral("kind=%1 name=%2:%3 sym=%4")
                       .arg(definition->definitionType())
                       .arg(definition->name().namespaceIndex())
                       .arg(definition->name().name(), definition->symbolicName());
    for (int i = 0; i < definition->childCount(); ++i)
        text += QStringLiteral(" <%1>").arg(describeChild(definition->child(i)));
    return text;
}

// The type is a numeric id in namespace 0. Whatever is not set here keeps the default checked in
// defaults(): not optional, no dimensions, maximum string length 0. Callers that hand the field to
// addChild() must release() it, because the structure takes ownership.
std::unique_ptr<DaField> field(const QString& name, quint32 type, int rank)
{
    auto result = std::make_unique<DaField>(name);
    result->setDataTypeId(UaNodeId(type, 0));
    result->setValueRank(rank);
    return result;
}

// The bytes of a field record up to "SubStructureSet" false: name "F", no
// description or symbolic name, type i=6, the given rank.
QByteArray fieldHead(const char* rank)
{
    // FFFFFFFF as a string length means a null string: here the locale and text of the
    // description, then the symbolic name. The rank must be given as eight digits. Rows append
    // what their version stores after the sub-structure flag.
    return hex("00000001 46  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 00000006") + hex(rank) + hex("00");
}

// Written directly behind a record. If decoding takes one byte too few or too many, the next four
// bytes no longer give this value, or cannot be read at all.
const quint32 Marker = 0xCAFEBABE;

} // namespace

// QtTest finds the tests through the meta-object, so they must stay private slots. A slot with the
// suffix _data fills the table for the slot of the same name without it, which then runs once per
// row.
class TestDataTypeDefinitions : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function, and again before each row of a data-driven one.
    void init();

    void defaults();
    void definitionNameSetsSymbolicName_data();
    void definitionNameSetsSymbolicName();
    void records_data();
    void records();
    void unionMembersReadBackAsFields();
    void olderFieldLayouts_data();
    void olderFieldLayouts();
    void damagedRecords_data();
    void damagedRecords();
    void deepNestingFailsTheStream();
    void ownership();
};

void TestDataTypeDefinitions::init()
{
    // The namespace table outlives a single test, so it is emptied first; otherwise entries from
    // an earlier run would still be there.
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:test:types"));
}

void TestDataTypeDefinitions::defaults()
{
    DaField field(QStringLiteral("Speed"));
    QCOMPARE(field.dataTypeId(), UaNodeId(24u, 0));
    QCOMPARE(field.valueRank(), -1);
    QVERIFY(!field.isOptional());
    QVERIFY(field.arrayDimensions().isEmpty());
    QCOMPARE(field.maxStringLength(), 0u);
    QVERIFY(!field.subStructure());
    QCOMPARE(field.symbolicName(), QStringLiteral("Speed"));
    field.setSymbolicName(QStringLiteral("SpeedValue"));
    QCOMPARE(field.symbolicName(), QStringLiteral("SpeedValue"));
    // Setting a null string removes the stored symbolic name, and the getter falls back to the
    // field's name.
    field.setSymbolicName(QString());
    QCOMPARE(field.symbolicName(), QStringLiteral("Speed"));

    // A new enumeration value starts at the largest signed 32-bit number, not at 0. Code that
    // wants 0 has to set it, as the "enumeration" row does.
    QCOMPARE(DaEnumValue(QStringLiteral("Red")).value(), 2147483647);

    DaStructure structure;
    DaUnion union_;
    DaEnumeration enumeration;
    // These numbers tell the kinds apart in describe(). They are not part of the encoded record.
    QCOMPARE(structure.definitionType(), 0);
    QCOMPARE(enumeration.definitionType(), 1);
    QCOMPARE(union_.definitionType(), 2);
    QCOMPARE(structure.childCount(), 0);
    // An index outside the children, whether past the end or negative, yields a null pointer.
    QVERIFY(!structure.child(0));
    QVERIFY(!enumeration.child(-1));
}

void TestDataTypeDefinitions::definitionNameSetsSymbolicName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("symbolicName");
    // setName() derives an identifier from the name: a blank becomes an underscore, and a reserved
    // word gets a capital first letter. A name that is already usable stays as it is.
    QTest::newRow("blank") << "My Type" << "My_Type";
    QTest::newRow("reserved word") << "int" << "Int";
    QTest::newRow("valid") << "Pump" << "Pump";
}

void TestDataTypeDefinitions::definitionNameSetsSymbolicName()
{
    QFETCH(QString, name);
    QFETCH(QString, symbolicName);
    DaStructure structure;
    structure.setName(UaQualifiedName(name, 1));
    QCOMPARE(structure.name(), UaQualifiedName(name, 1));
    QCOMPARE(structure.symbolicName(), symbolicName);

    // A stored symbolic name wins; an empty one stands for the name's text.
    structure.setSymbolicName(QString());
    // The fallback returns the raw name without deriving an identifier again: for the "blank" row
    // it is "My Type", where it was "My_Type" before.
    QCOMPARE(structure.symbolicName(), name);
}

void TestDataTypeDefinitions::records_data()
{
    // A record does not say which class it holds, so each row also supplies an empty object of the
    // right class to decode into.
    QTest::addColumn<Make>("make");
    QTest::addColumn<Make>("makeEmpty");
    QTest::addColumn<QByteArray>("bytes");

    const Make emptyValue = [] { return std::make_unique<DaEnumValue>(QString()); };
    const Make emptyField = [] { return std::make_unique<DaField>(QString()); };

    // The explicit Make is needed because the row takes the static type of each value, which must
    // match the column; a bare lambda has a type of its own. In the bytes the locale "en" comes
    // before the text "Rot", the reverse of the constructor's arguments.
    QTest::newRow("enum value")
        << Make([] {
               auto value = std::make_unique<DaEnumValue>(QStringLiteral("Red"));
               value->setDescription(UaLocalizedText(QStringLiteral("Rot"), QStringLiteral("en")));
               value->setSymbolicName(QStringLiteral("RED"));
               value->setValue(5);
               return value;
           })
        << emptyValue
        << hex("00000003 526564  00000002 656e 00000003 526f74  00000003 524544  00000005");

    // After the rank come the sub-structure flag 00, the optional flag 01, the dimension count 0
    // and the maximum length 7. With a positive rank the count is written even when there are no
    // dimensions.
    QTest::newRow("field, rank 1 with empty dimensions")
        << Make([] {
               auto f = field(QStringLiteral("Speed"), 11, 1);
               f->setOptional(true);
               f->setMaxStringLength(7);
               return f;
           })
        << emptyField
        << hex("00000005 5370656564  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 0000000B  00000001"
               "  00  01  00000000  00000007");

    // With rank 0 the count is left out altogether, so the optional flag is followed directly by
    // the maximum length. A reader must know the rank before it can tell what comes next.
    QTest::newRow("field, rank 0 writes no dimensions")
        << Make([] { return field(QStringLiteral("Any"), 24, 0); }) << emptyField
        << hex("00000003 416e79  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 00000018  00000000"
               "  00  00  00000000");

    QTest::newRow("field, rank 2")
        << Make([] {
               auto f = field(QStringLiteral("M"), 11, 2);
               f->setArrayDimensions({3, 4});
               return f;
           })
        << emptyField
        << hex("00000001 4d  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 0000000B  00000002"
               "  00  00  00000002 00000003 00000004  00000000");

    // The flag 01 is followed by the whole record of structure "S", ending in its empty base type
    // name. The outer field then continues with its own optional flag and maximum length.
    // setSubStructure() takes over the raw pointer.
    QTest::newRow("field with sub-structure")
        << Make([] {
               auto f = field(QStringLiteral("Inner"), 22, -1);
               auto* sub = new DaStructure();
               sub->setName(UaQualifiedName(QStringLiteral("S"), 0));
               f->setSubStructure(sub);
               return f;
           })
        << emptyField
        << hex("00000005 496e6e6572  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 00000016  FFFFFFFF"
               "  01  0000 00000001 53  00000001 53  00000000  0000 FFFFFFFF"
               "  00  00000000");

    // The name appears twice because setName() also stored a symbolic name. Fields and values
    // store none on their own, so theirs is written as a null string. After the child count of 0
    // comes the base type: namespace 0 and a null name.
    QTest::newRow("structure without fields")
        << Make([] {
               auto s = std::make_unique<DaStructure>();
               s->setName(UaQualifiedName(QStringLiteral("Empty"), 1));
               return s;
           })
        << Make([] { return std::make_unique<DaStructure>(); })
        << hex("0001 00000005 456d707479  00000005 456d707479  00000000  0000 FFFFFFFF");

    QTest::newRow("structure with base type read from a file")
        << Make([] {
               auto s = std::make_unique<DaStructure>();
               s->setName(UaQualifiedName(QStringLiteral("Empty"), 1));
               return s;
           })
        << Make([] { return std::make_unique<DaStructure>(); })
        << hex("0001 00000005 456d707479  00000005 456d707479  00000000  0000 00000004 42617365");

    QTest::newRow("structure with two fields")
        << Make([] {
               auto s = std::make_unique<DaStructure>();
               s->setName(UaQualifiedName(QStringLiteral("P"), 1));
               s->addChild(field(QStringLiteral("A"), 6, -1).release());
               auto b = field(QStringLiteral("B"), 12, -1);
               b->setOptional(true);
               s->addChild(b.release());
               return s;
           })
        << Make([] { return std::make_unique<DaStructure>(); })
        << hex("0001 00000001 50  00000001 50  00000002"
               "  00000001 41  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 00000006  FFFFFFFF  00  00  00000000"
               "  00000001 42  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 0000000C  FFFFFFFF  00  01  00000000"
               "  0000 FFFFFFFF");

    // Unlike structures and unions, an enumeration has no base type at its end: the record stops
    // after the value of its last child.
    QTest::newRow("enumeration")
        << Make([] {
               auto e = std::make_unique<DaEnumeration>();
               e->setName(UaQualifiedName(QStringLiteral("Colour"), 1));
               auto* red = new DaEnumValue(QStringLiteral("Red"));
               red->setValue(0);
               e->addChild(red);
               return e;
           })
        << Make([] { return std::make_unique<DaEnumeration>(); })
        << hex("0001 00000006 436f6c6f7572  00000006 436f6c6f7572  00000001"
               "  00000003 526564  FFFFFFFF FFFFFFFF  FFFFFFFF  00000000");

    // A union member has the same byte layout as a structure field, and nothing marks it as a
    // member.
    QTest::newRow("union")
        << Make([] {
               auto u = std::make_unique<DaUnion>();
               u->setName(UaQualifiedName(QStringLiteral("Choice"), 1));
               auto* a = new DaUnionField(QStringLiteral("A"));
               a->setDataTypeId(UaNodeId(6u, 0));
               u->addChild(a);
               return u;
           })
        << Make([] { return std::make_unique<DaUnion>(); })
        << hex("0001 00000006 43686f696365  00000006 43686f696365  00000001"
               "  00000001 41  FFFFFFFF FFFFFFFF  FFFFFFFF  0000 00000000 00000006  FFFFFFFF  00  00  00000000"
               "  0000 FFFFFFFF");
}

void TestDataTypeDefinitions::records()
{
    QFETCH(Make, make);
    QFETCH(Make, makeEmpty);
    QFETCH(QByteArray, bytes);

    const std::unique_ptr<IEncodeable> original = make();
    // The base type cannot be set, only carried: that row compares the
    // re-written bytes alone.
    const bool carriesBaseType = QByteArray(QTest::currentDataTag()).contains("base type");
    if (!carriesBaseType)
        QCOMPARE(encoded(original.get()).toHex(' '), bytes.toHex(' '));

    // The marker goes into a copy, because the unchanged bytes are needed again for the last
    // comparison.
    QByteArray input = bytes;
    {
        QDataStream out(&input, QIODevice::Append);
        out << Marker;
    }
    QDataStream stream(input);
    BinaryDecoder decoder(&stream);
    // Both settings must be in place before decode(). Version 4 is the layout with dimensions and
    // maximum string length, the one encoded() produces.
    decoder.setNamespaceTable({0, 1});
    decoder.setEncodingVersion(4);
    const std::unique_ptr<IEncodeable> read = makeEmpty();
    read->decode(&decoder);
    quint32 marker = 0;
    // Reading the marker proves that the record was consumed exactly and that the stream is still
    // good.
    QVERIFY(decoder.decodeUInt32(QStringLiteral("Marker"), marker));
    QCOMPARE(marker, Marker);

    QCOMPARE(describe(read.get()), describe(original.get()));
    // Null texts read back empty, so only a record without them is written
    // back byte for byte.
    if (carriesBaseType)
        QCOMPARE(encoded(read.get()).toHex(' '), bytes.toHex(' '));
}

void TestDataTypeDefinitions::unionMembersReadBackAsFields()
{
    DaUnion written;
    written.setName(UaQualifiedName(QStringLiteral("Choice"), 1));
    auto* member = new DaUnionField(QStringLiteral("Text"));
    member->setDataTypeId(UaNodeId(12u, 0));
    member->setMaxStringLength(20);
    written.addChild(member);

    const QByteArray bytes = encoded(&written);
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable({0, 1});
    decoder.setEncodingVersion(4);
    DaUnion read;
    read.decode(&decoder);
    QVERIFY(decoder.isGood());
    QCOMPARE(read.definitionType(), 2);
    QCOMPARE(read.childCount(), 1);
    // The union creates plain fields when it decodes, so code must not expect a DaUnionField in a
    // definition that was loaded.
    QVERIFY(!dynamic_cast<DaUnionField*>(read.child(0)));
    QCOMPARE(describe(&read), describe(&written));
}

void TestDataTypeDefinitions::olderFieldLayouts_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<bool>("optional");
    QTest::addColumn<QList<quint32>>("dimensions");
    QTest::addColumn<quint32>("maxStringLength");

    // The version 0 record stops at the sub-structure flag. The field then counts as not optional,
    // and rank 2 is turned into two dimensions of 0, as no sizes are stored.
    QTest::newRow("v0 has no optional flag") << 0 << fieldHead("00000002") << 2 << false
                                             << QList<quint32>{0, 0} << 0u;
    QTest::newRow("v1 rank 2") << 1 << fieldHead("00000002") + hex("01") << 2 << true << QList<quint32>{0, 0}
                               << 0u;
    QTest::newRow("v3 rank 2") << 3 << fieldHead("00000002") + hex("00") << 2 << false << QList<quint32>{0, 0}
                               << 0u;
    // A rank of -1 gives no dimensions to make up. In this version the optional flag is the last
    // byte.
    QTest::newRow("v3 scalar") << 3 << fieldHead("FFFFFFFF") + hex("01") << -1 << true << QList<quint32>{} << 0u;
    QTest::newRow("v4 rank 2") << 4 << fieldHead("00000002") + hex("00  00000002 00000005 00000006  00000009")
                               << 2 << false << QList<quint32>{5, 6} << 9u;
    // A stored count of 0 is kept as an empty list. Filling in zeros from the rank is for the
    // older layouts, which have no count.
    QTest::newRow("v4 rank 1 empty") << 4 << fieldHead("00000001") + hex("00  00000000  00000000") << 1 << false
                                     << QList<quint32>{} << 0u;
    QTest::newRow("v4 scalar") << 4 << fieldHead("FFFFFFFF") + hex("01  00000009") << -1 << true
                               << QList<quint32>{} << 9u;
}

void TestDataTypeDefinitions::olderFieldLayouts()
{
    QFETCH(int, version);
    QFETCH(QByteArray, bytes);
    QFETCH(int, valueRank);
    QFETCH(bool, optional);
    QFETCH(QList<quint32>, dimensions);
    QFETCH(quint32, maxStringLength);

    {
        QDataStream out(&bytes, QIODevice::Append);
        out << Marker;
    }
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable({0, 1});
    decoder.setEncodingVersion(version);
    // The braces matter: with round brackets this line would declare a function instead of a
    // field.
    DaField read{QString()};
    // A value other than the default shows that decoding resets the length to 0 when the record
    // has none, rather than leaving the old one.
    read.setMaxStringLength(77);
    read.decode(&decoder);

    // The record ends where the layout of its version says.
    quint32 marker = 0;
    QVERIFY(decoder.decodeUInt32(QStringLiteral("Marker"), marker));
    QCOMPARE(marker, Marker);
    QCOMPARE(read.name(), QStringLiteral("F"));
    QCOMPARE(read.dataTypeId(), UaNodeId(6u, 0));
    QCOMPARE(read.valueRank(), valueRank);
    QCOMPARE(read.isOptional(), optional);
    QCOMPARE(read.arrayDimensions(), dimensions);
    QCOMPARE(read.maxStringLength(), maxStringLength);
}

void TestDataTypeDefinitions::damagedRecords_data()
{
    // The column "children" is the number of children still present after the failure. An empty
    // "errorLine" means that the trace output is not checked for that row.
    QTest::addColumn<Make>("makeEmpty");
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("errorLine");

    const Make structure = [] { return std::make_unique<DaStructure>(); };
    const Make enumeration = [] { return std::make_unique<DaEnumeration>(); };
    // A valid start: namespace 1, name "E", symbolic name "E". The child count comes next.
    const QByteArray head = hex("0001 00000001 45  00000001 45");

    // Three values are announced, but one complete value and three stray bytes follow. The
    // complete value is kept; the second fails while its name length is being read.
    QTest::newRow("count above the values present")
        << enumeration << 4 << head + hex("00000003  00000001 41 FFFFFFFF FFFFFFFF FFFFFFFF 00000001  000000") << 1
        << QString();
    QTest::newRow("inflated count, nothing behind it")
        << enumeration << 4 << head + hex("FFFFFFFF") << 0 << QString();
    QTest::newRow("inflated field count") << structure << 4 << head + hex("7FFFFFFF  00000001") << 0 << QString();
    // The data ends inside the description, and the half-read field is not added to the structure.
    QTest::newRow("truncated field") << structure << 4 << head + hex("00000001  00000001 41 FFFFFFFF") << 0
                                     << QString();
    // The record is complete, but namespace 7 has no entry in the table {0, 1}. The failure
    // therefore comes from the index and not from missing bytes.
    QTest::newRow("field type namespace outside the table")
        << structure << 4
        << head + hex("00000001  00000001 46  FFFFFFFF FFFFFFFF  FFFFFFFF  0007 00000000 00000006  FFFFFFFF"
                      "  00  00  00000000  0000 FFFFFFFF")
        << 0 << QString();
    // Version 3 makes up one zero per rank. For 2147483647 that would be a list of about 8 GB, so
    // the rank has to be refused before the list is built.
    QTest::newRow("v3 rank too large to make up dimensions")
        << structure << 3 << head + hex("00000001") + fieldHead("7FFFFFFF") + hex("00  0000 FFFFFFFF") << 0
        << QStringLiteral("Reading damaged field F: value rank 2147483647");
}

void TestDataTypeDefinitions::damagedRecords()
{
    QFETCH(Make, makeEmpty);
    QFETCH(int, version);
    QFETCH(QByteArray, bytes);
    QFETCH(int, children);
    QFETCH(QString, errorLine);

    // Must exist before decode() runs, so that the message is caught.
    TraceCapture trace;
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable({0, 1});
    decoder.setEncodingVersion(version);
    const std::unique_ptr<IEncodeable> read = makeEmpty();
    read->decode(&decoder);
    QVERIFY(!decoder.isGood());
    // The cast result is used unchecked, so rows must make a definition here, not a single field
    // or value.
    QCOMPARE(dynamic_cast<DaAbstractEncoding*>(read.get())->childCount(), children);
    if (!errorLine.isEmpty())
        QCOMPARE(trace.lines(0), QStringList{errorLine});
}

void TestDataTypeDefinitions::deepNestingFailsTheStream()
{
    // Each level is a structure with one field that holds the next level.
    auto* top = new DaStructure();
    DaStructure* current = top;
    // "current" is the innermost structure so far; its parent field owns it. Through that chain,
    // deleting "top" frees all levels, and the encoded bytes no longer depend on them.
    for (int level = 0; level < 150; ++level) {
        auto* f = new DaField(QStringLiteral("F"));
        auto* next = new DaStructure();
        next->setName(UaQualifiedName(QStringLiteral("L%1").arg(level), 0));
        f->setSubStructure(next);
        current->addChild(f);
        current = next;
    }
    const QByteArray bytes = encoded(top);
    delete top;

    TraceCapture trace;
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable({0, 1});
    decoder.setEncodingVersion(4);
    DaStructure read;
    read.decode(&decoder);
    QVERIFY(!decoder.isGood());
    // One line in total: the levels above the failure must not each report it again while the
    // recursion unwinds.
    QCOMPARE(trace.lines(0).size(), 1);
    QVERIFY(trace.lines(0).first().contains(QStringLiteral("nested deeper than 100 levels")));

    // A nesting within the limit reads back whole.
    auto* shallow = new DaStructure();
    auto* f = new DaField(QStringLiteral("F"));
    f->setSubStructure(new DaStructure());
    f->subStructure()->addChild(new DaField(QStringLiteral("G")));
    shallow->addChild(f);
    const QByteArray shallowBytes = encoded(shallow);
    QDataStream shallowStream(shallowBytes);
    BinaryDecoder shallowDecoder(&shallowStream);
    shallowDecoder.setNamespaceTable({0, 1});
    shallowDecoder.setEncodingVersion(4);
    DaStructure shallowRead;
    shallowRead.decode(&shallowDecoder);
    QVERIFY(shallowDecoder.isGood());
    QCOMPARE(describe(&shallowRead), describe(shallow));
    delete shallow;
}

void TestDataTypeDefinitions::ownership()
{
    // Under the sanitizers: replacing and clearing delete what was owned.
    DaField f(QStringLiteral("F"));
    f.setSubStructure(new DaStructure());
    f.setSubStructure(new DaStructure());
    f.subStructure()->addChild(new DaField(QStringLiteral("G")));
    // Passing the structure that is already held must leave it alone. Deleting the old one first
    // would leave a dangling pointer; the child count of 1 shows that it survived.
    f.setSubStructure(f.subStructure());
    QCOMPARE(f.subStructure()->childCount(), 1);

    DaStructure s;
    s.addChild(new DaField(QStringLiteral("A")));
    // A null child is ignored and does not count.
    s.addChild(nullptr);
    QCOMPARE(s.childCount(), 1);
    auto* b = new DaField(QStringLiteral("B"));
    // The flag is set before the field is added, so the test says nothing about a flag changed
    // afterwards.
    b->setOptional(true);
    s.addChild(b);
    QCOMPARE(s.optionalFieldCount(), 1);
    s.clearChildren();
    QCOMPARE(s.childCount(), 0);
    // Clearing must bring the number of optional fields back to 0 together with the children.
    QCOMPARE(s.optionalFieldCount(), 0);
}

// The include that follows is required because a class with Q_OBJECT is defined in a .cpp, so its
// generated meta-object code has to be compiled here.
QUORVELLE_TEST_MAIN(TestDataTypeDefinitions)
#include "tst_datatypedefinitions.moc"
