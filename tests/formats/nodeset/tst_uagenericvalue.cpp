/*
 * Checks how a UaGenericValue takes its fields from a DataType definition, keeps them, and writes
 * and reads them as bytes. Small DataTypes are registered again before each test, and some tests
 * add types under ids of their own. The usual path is to build a value from a type id, set fields
 * by name, write it with toBinary(), compare the hex text, and read the bytes back through the
 * constructor that takes a body. Problems show up as decodeProblem(), an empty byte array or
 * captured trace lines. Types have to be registered before a value is built from them, because the
 * constructor fills in the defaults from the definition.
 */
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "genericvaluefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QLoggingCategory>
#include <QtTest>

using namespace GenericValueFixture;

namespace {

// Writing and reading get the same table, in which each position holds its own index, so ids of
// namespaces 0 and 1 stay as they are.
const QList<quint16> Table{0, 1};

// The parameter type settles which UaValue constructor is taken, so a plain literal always becomes
// an Int32 value.
UaValue int32(qint32 v)
{
    return UaValue(v);
}

// Turns a literal into a QString before UaValue sees it. A bare character pointer handed to an
// overloaded constructor could convert to bool instead.
UaValue string(const QString& v)
{
    return UaValue(v);
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot with the same
// name plus _data. init() runs before each test and before each row, so a test may replace or
// delete the shared types without disturbing the next one.
class TestUaGenericValue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultFieldValues_data();
    void defaultFieldValues();
    void nestedDefaults();
    void selfContainingStructure();

    void binaryLayout_data();
    void binaryLayout();
    void inheritedOptionalFieldsOnly();
    void optionalFieldBeyondTheMask();

    void fieldsByName();
    void setDataTypeIdKeepsOrEmpties();
    void equality_data();
    void equality();

    void badBinaryBodies_data();
    void badBinaryBodies();
    void rawBodyDecodedByExtensionObject();

    void deletedDataTypeAndReplacedDefinition();
    void supertypeLoopEnds();
};

void TestUaGenericValue::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.genericvalue.debug=false"));
}

void TestUaGenericValue::init()
{
    // Has to come before the registrations, since the same ids are registered again for each test
    // and row.
    reset();
    // The 3 is the number of the first entry, Red. A default that picks the first entry therefore
    // differs from a plain zero, which defaultFieldValues() relies on.
    enumeration(ns1(3100), QStringLiteral("Colour"), {QStringLiteral("Red"), QStringLiteral("Green")}, 3);
    // Abc: a, optional b and c.
    structure(ns1(3001), QStringLiteral("Abc"), ns0(22),
              {field(QStringLiteral("a"), ns0(6)), field(QStringLiteral("b"), ns0(12), -1, true),
               field(QStringLiteral("c"), ns0(1), -1, true)},
              ns1(5001), ns1(5002));
    // Plain: no optional fields.
    structure(ns1(3002), QStringLiteral("Plain"), ns0(22),
              {field(QStringLiteral("a"), ns0(6)), field(QStringLiteral("d"), ns0(11))});
    // Super and Sub, both with optional fields.
    structure(ns1(3010), QStringLiteral("Super"), ns0(22),
              {field(QStringLiteral("p"), ns0(6)), field(QStringLiteral("q"), ns0(6), -1, true)});
    // The third argument is the supertype. Inherited fields come first, so a value of Sub holds p,
    // q, r in that order.
    structure(ns1(3011), QStringLiteral("Sub"), ns1(3010), {field(QStringLiteral("r"), ns0(12), -1, true)});
    // Optional fields only in the supertype.
    structure(ns1(3020), QStringLiteral("Base2"), ns0(22), {field(QStringLiteral("s"), ns0(6), -1, true)});
    structure(ns1(3021), QStringLiteral("Derived2"), ns1(3020), {field(QStringLiteral("t"), ns0(6))});
}

// Rank -1 is the one rank in these rows that gives a single value; 1, 0 and -2 all give an empty
// array. An empty display text means that the text is not compared.
void TestUaGenericValue::defaultFieldValues_data()
{
    QTest::addColumn<UaNodeId>("type");
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<bool>("optional");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("arrayType");
    QTest::addColumn<QString>("display");

    QTest::newRow("Int32") << ns0(6) << -1 << false << int(UaValue::Int32) << 0 << "0";
    QTest::newRow("Boolean") << ns0(1) << -1 << false << int(UaValue::Bool) << 0 << "false";
    // An optional field starts as null whatever its type is, which is how an absent field is
    // represented, as opposed to an empty string.
    QTest::newRow("optional String") << ns0(12) << -1 << true << int(UaValue::Null) << 0 << QString();
    QTest::newRow("Double array") << ns0(11) << 1 << false << int(UaValue::Double) << 1 << QString();
    QTest::newRow("rank 0 is an array") << ns0(6) << 0 << false << int(UaValue::Int32) << 1 << QString();
    QTest::newRow("rank -2 is an array") << ns0(6) << -2 << false << int(UaValue::Int32) << 1 << QString();
    QTest::newRow("enumeration: first entry") << ns1(3100) << -1 << false << int(UaValue::Enumeration) << 0 << "3";
    // The kind is Null here although arrayType is 1, whereas the empty Double array above keeps
    // Double as its kind.
    QTest::newRow("enumeration array") << ns1(3100) << 1 << false << int(UaValue::Null) << 1 << QString();
    QTest::newRow("Structure itself") << ns0(22) << -1 << false << int(UaValue::ExtensionObject) << 0 << QString();
}

void TestUaGenericValue::defaultFieldValues()
{
    QFETCH(UaNodeId, type);
    QFETCH(int, valueRank);
    QFETCH(bool, optional);
    QFETCH(int, kind);
    QFETCH(int, arrayType);
    QFETCH(QString, display);

    // Each row is tested as the only field of a fresh structure, so the default comes from the
    // constructor and not from a direct call.
    structure(ns1(3050), QStringLiteral("One"), ns0(22), {field(QStringLiteral("x"), type, valueRank, optional)});
    const UaGenericValue value(ns1(3050));
    QCOMPARE(value.fieldValues().size(), 1);
    const UaValue x = value.fieldValues().first();
    QCOMPARE(x.valueType(), kind);
    QCOMPARE(x.arrayType(), arrayType);
    if (arrayType == 1)
        QCOMPARE(x.arrayLength(), 0);
    if (!display.isEmpty())
        QCOMPARE(x.toDisplayString(), display);
    QCOMPARE(value.dataTypeId(), ns1(3050));
}

// Defaults are built recursively: a mandatory field with a structured type gets a complete value
// of that type. An array field ends the descent, because it starts without elements.
void TestUaGenericValue::nestedDefaults()
{
    // Checked first because the nested defaults below are all taken out of their UaValue as
    // extension objects; a later failure would not point to this cause.
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");
    optionSet(ns1(3101), QStringLiteral("Flags"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    unionType(ns1(3102), QStringLiteral("Choice"), {field(QStringLiteral("n"), ns0(6))});
    structure(ns1(3103), QStringLiteral("Outer"), ns0(22),
              {field(QStringLiteral("inner"), ns1(3001)), field(QStringLiteral("flags"), ns1(3101)),
               field(QStringLiteral("choice"), ns1(3102)), field(QStringLiteral("range"), ns0(884)),
               field(QStringLiteral("list"), ns1(3001), 1)});
    const UaGenericValue outer(ns1(3103));
    const QList<UaValue> fields = outer.fieldValues();
    QCOMPARE(fields.size(), 5);

    const UaGenericValue inner = firstExtensionObjectOf(fields.at(0)).toGenericValue();
    QCOMPARE(inner.dataTypeId(), ns1(3001));
    QCOMPARE(inner.fieldValues().size(), 3);
    QCOMPARE(inner.fieldValue(QStringLiteral("a")).toInt32(), 0);

    const UaOptionSet flags = firstExtensionObjectOf(fields.at(1)).toOptionSet();
    QCOMPARE(flags.dataTypeId(), ns1(3101));
    // Three flags take bits 0 to 2: 1 + 2 + 4 = 7, in a single byte.
    QCOMPARE(flags.validBits(), QByteArray("\x07", 1));

    const UaUnion choice = firstExtensionObjectOf(fields.at(2)).toUnion();
    QCOMPARE(choice.dataTypeId(), ns1(3102));
    // The union has a field n, but its default selects none.
    QVERIFY(!choice.selectedField());

    // Range has a body kind of its own, so its default is not a generic value.
    QCOMPARE(firstExtensionObjectOf(fields.at(3)).bodyType(), int(UaExtensionObject::RangeBody));
    QCOMPARE(fields.at(4).arrayType(), int(UaValue::Array));
    QCOMPARE(extensionObjectsOf(fields.at(4)).size(), 0);
}

void TestUaGenericValue::selfContainingStructure()
{
    // Loop holds itself by value through Middle: no finite default exists.
    structure(ns1(3200), QStringLiteral("Loop"), ns0(22),
              {field(QStringLiteral("n"), ns0(6)), field(QStringLiteral("middle"), ns1(3201))});
    // Loop already refers to this id before it is registered. That works because the field types
    // are looked up by id when a value is built.
    structure(ns1(3201), QStringLiteral("Middle"), ns0(22), {field(QStringLiteral("back"), ns1(3200))});

    // Capturing starts before the value is built, since the message comes from its constructor.
    // The clear() calls further down keep an old line from satisfying a later check.
    TraceCapture trace;
    const UaGenericValue value(ns1(3200));
    // Cutting off the recursion must not cost the outer value its own fields: n and middle are
    // both there.
    QCOMPARE(value.fieldValues().size(), 2);
    QVERIFY(trace.lines(0).join('\n').contains(QStringLiteral("holds itself")));

    // Its default cannot be written without repeating itself: refused,
    // nothing written.
    trace.clear();
    QCOMPARE(value.toBinary(Table), QByteArray());
    QVERIFY(trace.lines(0).join('\n').contains(QStringLiteral("is not written")));

    // A body of it runs out of bytes instead of looping.
    trace.clear();
    const UaGenericValue read(ns1(3200), Table, fromHex(QStringLiteral("00000001 00000002")));
    // The first four bytes are n of the outer Loop (1), the next four n of the Loop inside middle
    // (2), and the third level finds no bytes left.
    QVERIFY(!read.decodeProblem().isEmpty());

    // A long body would nest as deep as its bytes go: reading stops at the
    // nesting limit instead of exhausting the stack.
    const UaGenericValue deep(ns1(3200), Table, QByteArray(400000, '\0'));
    // One level of Loop uses only the four bytes of its n, so 400000 bytes would allow 100000
    // nested levels. Hitting the limit has to be reported like any other unreadable body.
    QVERIFY(!deep.decodeProblem().isEmpty());
}

// The expected bytes are big-endian: a 32-bit mask if the type or a supertype has optional fields,
// then the fields that are present, supertype first. A string is a 32-bit byte count followed by
// its bytes, and a Double takes eight bytes, so 1.5 becomes 3f f8 and six zero bytes.
void TestUaGenericValue::binaryLayout_data()
{
    QTest::addColumn<UaNodeId>("type");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<UaValue>>("values");
    QTest::addColumn<QString>("bytes");

    // Mask 1 (b set, c absent), a = 5, b = "x" as UTF-8 bytes.
    QTest::newRow("optional b set, c null")
        << ns1(3001) << QStringList{"a", "b"} << QList<UaValue>{int32(5), string("x")}
        << "00 00 00 01 00 00 00 05 00 00 00 01 78";
    // The mask is written even when it is 0, because the reader expects it for this type. The -1
    // follows as ff ff ff ff.
    QTest::newRow("no optional field set: mask 0")
        << ns1(3001) << QStringList{"a"} << QList<UaValue>{int32(-1)} << "00 00 00 00 ff ff ff ff";
    QTest::newRow("no optional fields: no mask")
        << ns1(3002) << QStringList{"a", "d"} << QList<UaValue>{int32(7), UaValue(1.5)}
        << "00 00 00 07 3f f8 00 00 00 00 00 00";
    // Super's q takes bit 0, Sub's r bit 1.
    QTest::newRow("chain: all set")
        << ns1(3011) << QStringList{"p", "q", "r"} << QList<UaValue>{int32(1), int32(2), string("y")}
        << "00 00 00 03 00 00 00 01 00 00 00 02 00 00 00 01 79";
    // A bit belongs to a field's place in the definition, not to its place among the fields
    // present. With q absent, r still uses bit 1, so the mask is 2 and q takes no bytes.
    QTest::newRow("chain: only the subtype's optional field")
        << ns1(3011) << QStringList{"p", "r"} << QList<UaValue>{int32(1), string("y")}
        << "00 00 00 02 00 00 00 01 00 00 00 01 79";
}

void TestUaGenericValue::binaryLayout()
{
    QFETCH(UaNodeId, type);
    QFETCH(QStringList, names);
    QFETCH(QList<UaValue>, values);
    QFETCH(QString, bytes);

    UaGenericValue value(type);
    // Fields that the row does not name keep their defaults; an optional one thus stays null and
    // its mask bit stays clear.
    for (int i = 0; i < names.size(); ++i)
        value.setFieldValue(names.at(i), values.at(i));
    const QByteArray body = value.toBinary(Table);
    QCOMPARE(hex(body), bytes);

    // Reading back must restore absent fields as null and not as 0 or an empty string, or the
    // comparisons below fail.
    const UaGenericValue read(type, Table, body);
    QCOMPARE(read.decodeProblem(), QString());
    QCOMPARE(read.fieldValues(), value.fieldValues());
    QCOMPARE(read, value);
}

void TestUaGenericValue::inheritedOptionalFieldsOnly()
{
    // Derived2 has no optional field of its own; its supertype has one. The
    // mask is still written, so the inherited field survives.
    UaGenericValue value(ns1(3021));
    value.setFieldValue(QStringLiteral("s"), int32(4));
    value.setFieldValue(QStringLiteral("t"), int32(5));
    const QByteArray body = value.toBinary(Table);
    // Mask 1 marks s, then s = 4 precedes t = 5. Without the mask a reader could not tell whether
    // the first number is s or t.
    QCOMPARE(hex(body), QStringLiteral("00 00 00 01 00 00 00 04 00 00 00 05"));
    const UaGenericValue read(ns1(3021), Table, body);
    QCOMPARE(read.fieldValue(QStringLiteral("s")).toInt32(), 4);
    QCOMPARE(read.fieldValue(QStringLiteral("t")).toInt32(), 5);
    QCOMPARE(read.decodeProblem(), QString());
}

// The mask has 32 bits, for optional fields 0 to 31. A type with more of them can still be written
// as long as the fields past bit 31 are null.
void TestUaGenericValue::optionalFieldBeyondTheMask()
{
    QList<DaField*> fields;
    for (int i = 0; i < 33; ++i)
        fields.append(field(QStringLiteral("o%1").arg(i), ns0(6), -1, true));
    structure(ns1(3040), QStringLiteral("Many"), ns0(22), fields);
    UaGenericValue value(ns1(3040));
    value.setFieldValue(QStringLiteral("o31"), int32(1));
    // o31 owns the highest bit, hence 80 00 00 00, followed by its value 1. The other 32 fields
    // are null and take no bytes.
    QCOMPARE(hex(value.toBinary(Table)), QStringLiteral("80 00 00 00 00 00 00 01"));
    // Bit 32 does not exist: written, the field would be read as absent.
    value.setFieldValue(QStringLiteral("o32"), int32(2));
    TraceCapture trace;
    // The whole body is refused, although o31 alone would fit: leaving out just o32 would lose a
    // value silently. The trace names the field.
    QCOMPARE(value.toBinary(Table), QByteArray());
    QVERIFY(trace.lines(0).join('\n').contains(QStringLiteral("o32")));
}

void TestUaGenericValue::fieldsByName()
{
    // Both levels have a field "p": the supertype's comes first.
    structure(ns1(3030), QStringLiteral("Twice"), ns1(3010), {field(QStringLiteral("p"), ns0(12))});
    UaGenericValue value(ns1(3030));
    // The fields are p and q from Super, then the String p of this type. Reading and writing by
    // name both stop at the first match, so the second p is reached only by its index.
    QCOMPARE(value.fieldValues().size(), 3);
    value.setFieldValue(QStringLiteral("p"), int32(9));
    QCOMPARE(value.fieldValues().at(0).toInt32(), 9);
    // Still a String, so the write of 9 did not touch the second p.
    QCOMPARE(value.fieldValues().at(2).valueType(), int(UaValue::String));
    QCOMPARE(value.fieldValue(QStringLiteral("p")).toInt32(), 9);

    // Unknown names: null, and nothing changes.
    const UaGenericValue before = value;
    // Null has two meanings here: the name is unknown, or the optional field is absent, as with q
    // below.
    QVERIFY(value.fieldValue(QStringLiteral("nope")).isNull());
    value.setFieldValue(QStringLiteral("nope"), int32(1));
    QCOMPARE(value, before);

    // A copy is detached by a write; the original stays.
    UaGenericValue copy = value;
    copy.setFieldValue(QStringLiteral("q"), int32(3));
    QVERIFY(value.fieldValue(QStringLiteral("q")).isNull());
    QCOMPARE(copy.fieldValue(QStringLiteral("q")).toInt32(), 3);
}

void TestUaGenericValue::setDataTypeIdKeepsOrEmpties()
{
    UaGenericValue value(ns1(3001));
    value.setFieldValue(QStringLiteral("a"), int32(8));
    value.setDataTypeId(ns1(3001));
    QCOMPARE(value.fieldValues().size(), 3);
    QCOMPARE(value.fieldValue(QStringLiteral("a")).toInt32(), 8);
    value.setDataTypeId(ns1(3002));
    QCOMPARE(value.dataTypeId(), ns1(3002));
    // A different type empties the value and does not fill in new defaults, unlike the
    // constructor. Even a = 8 is dropped, although Plain has a field a of the same type.
    QVERIFY(value.fieldValues().isEmpty());

    // Encoding ids come from the DataType's encoding objects.
    const UaGenericValue abc(ns1(3001));
    // Both ids are the ones init() passed when it registered Abc. A value without a type has null
    // ids.
    QCOMPARE(abc.binaryEncodingId(), ns1(5001));
    QCOMPARE(abc.xmlEncodingId(), ns1(5002));
    QCOMPARE(UaGenericValue().binaryEncodingId(), UaNodeId());
}

// The first value has a = 1 in each row, so secondA alone decides between equal and different when
// the types match.
void TestUaGenericValue::equality_data()
{
    QTest::addColumn<UaNodeId>("firstType");
    QTest::addColumn<UaNodeId>("secondType");
    QTest::addColumn<qint32>("secondA");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same type, same fields") << ns1(3001) << ns1(3001) << 1 << true;
    QTest::newRow("same type, other value") << ns1(3001) << ns1(3001) << 2 << false;
    // Same field list shape [a, null, null] vs [a, d]: types differ anyway.
    QTest::newRow("other definition") << ns1(3001) << ns1(3002) << 1 << false;
}

void TestUaGenericValue::equality()
{
    QFETCH(UaNodeId, firstType);
    QFETCH(UaNodeId, secondType);
    QFETCH(qint32, secondA);
    QFETCH(bool, equal);

    UaGenericValue first(firstType);
    first.setFieldValue(QStringLiteral("a"), int32(1));
    UaGenericValue second(secondType);
    second.setFieldValue(QStringLiteral("a"), int32(secondA));
    QCOMPARE(first == second, equal);
    // Both operators are called, so a change to one that leaves them contradicting each other is
    // noticed.
    QCOMPARE(first != second, !equal);
}

void TestUaGenericValue::badBinaryBodies_data()
{
    QTest::addColumn<UaNodeId>("type");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("reason");

    // a uses four of the six bytes, which leaves two for d, a Double that needs eight.
    QTest::newRow("short") << ns1(3002) << "00 00 00 07 3f f8" << "field d cannot be read";
    // a and d together take 4 + 8 = 12 of the 14 bytes. Extra bytes count as an error, since they
    // suggest that the body does not match the definition.
    QTest::newRow("trailing bytes") << ns1(3002) << "00 00 00 07 3f f8 00 00 00 00 00 00 01 02"
                                    << "2 of its 14 bytes are left over";
    // Mask 4 is bit 2, but Abc has two optional fields, which use bits 0 and 1.
    QTest::newRow("mask marks fields it does not have") << ns1(3001) << "00 00 00 04 00 00 00 05"
                                                        << "EncodingMask";
}

void TestUaGenericValue::badBinaryBodies()
{
    QFETCH(UaNodeId, type);
    QFETCH(QString, bytes);
    QFETCH(QString, reason);

    const UaGenericValue value(type, Table, fromHex(bytes));
    QVERIFY2(value.decodeProblem().contains(reason), qPrintable(value.decodeProblem()));
}

void TestUaGenericValue::rawBodyDecodedByExtensionObject()
{
    UaGenericValue value(ns1(3001));
    value.setFieldValue(QStringLiteral("a"), int32(5));
    // b stays null, so the body skips it and marks c alone, with mask 2.
    value.setFieldValue(QStringLiteral("c"), UaValue(true));
    const QByteArray good = value.toBinary(Table);

    // A good body, named by its encoding object, becomes the structure.
    UaExtensionObject object;
    object.setTypeId(ns1(5001));
    object.setBinaryBody(good);
    // The object carries the encoding id 5001, not the DataType id 3001, so decoding has to find
    // the DataType through its encoding before it can read the fields.
    QVERIFY(object.decodeBody(Table));
    QCOMPARE(object.bodyType(), int(UaExtensionObject::GenericValueBody));
    QCOMPARE(object.toGenericValue(), value);

    // A body with a byte too many stays raw, bytes and all, with the reason.
    TraceCapture trace;
    UaExtensionObject bad;
    bad.setTypeId(ns1(5001));
    bad.setBinaryBody(good + QByteArray(1, '\x01'));
    QVERIFY(!bad.decodeBody(Table));
    QCOMPARE(bad.bodyType(), int(UaExtensionObject::BinaryBody));
    // A failed decode must leave the bytes exactly as they came, so the content is not lost and
    // can still be passed on.
    QCOMPARE(bad.binaryBody(), good + QByteArray(1, '\x01'));
    QVERIFY2(trace.lines(0).join('\n').contains(QStringLiteral("left over")), qPrintable(trace.lines().join('|')));
}

void TestUaGenericValue::deletedDataTypeAndReplacedDefinition()
{
    UaGenericValue value(ns1(3002));
    value.setFieldValue(QStringLiteral("a"), int32(7));
    const UaGenericValue copy = value;

    // A new definition: the values read it through the node, never the old
    // one (deleted here, so a stale pointer would be caught).
    auto* type = dynamic_cast<UaDataType*>(findNode(ns1(3002)));
    QVERIFY(type);
    // Fetched before the swap, since the type no longer refers to it afterwards. setDefinition()
    // does not delete the former definition, so the caller does, and only once the type points to
    // the replacement.
    DaAbstractEncoding* old = type->definition();
    auto* replacement = new DaStructure;
    replacement->setName(type->browseName());
    replacement->addChild(field(QStringLiteral("a"), ns0(6)));
    type->setDefinition(replacement);
    delete old;
    QCOMPARE(value.structureDefinition(), replacement);
    // The value still stores two fields, but the new definition names only a, so four bytes are
    // written.
    QCOMPARE(hex(value.toBinary(Table)), QStringLiteral("00 00 00 07"));
    QCOMPARE(value.fieldValue(QStringLiteral("a")).toInt32(), 7);
    // d has gone from the definition, so its name is unknown, although its stored value is kept.
    QVERIFY(value.fieldValue(QStringLiteral("d")).isNull());

    // The DataType goes: no definition, nothing written, nothing read, the
    // fields kept.
    delete type;
    QVERIFY(!value.structureDefinition());
    QCOMPARE(value.toBinary(Table), QByteArray());
    // Names are resolved through the definition. Without one even a cannot be found by name, while
    // fieldValues() still returns the stored fields.
    QVERIFY(value.fieldValue(QStringLiteral("a")).isNull());
    QCOMPARE(copy.fieldValues().size(), 2);
    // Comparing two values has to work without a definition as well.
    QCOMPARE(value, copy);
    QCOMPARE(value.dataTypeId(), ns1(3002));

    // A DataType loaded again under the id is found.
    structure(ns1(3002), QStringLiteral("Plain"), ns0(22), {field(QStringLiteral("a"), ns0(6))});
    // The 7 set at the start is readable again, so the field outlived both the replaced definition
    // and the deleted node.
    QCOMPARE(value.fieldValue(QStringLiteral("a")).toInt32(), 7);
}

void TestUaGenericValue::supertypeLoopEnds()
{
    // A corrupt model: A below B below A.
    structure(ns1(3300), QStringLiteral("A"), ns1(3301), {field(QStringLiteral("x"), ns0(6))});
    structure(ns1(3301), QStringLiteral("B"), ns1(3300), {field(QStringLiteral("y"), ns0(6))});
    TraceCapture trace;
    const UaGenericValue value(ns1(3300));
    // Each type on the loop contributes its fields once, x and y, and the walk stops when it meets
    // a type again.
    QCOMPARE(value.fieldValues().size(), 2);
    QVERIFY(trace.lines(0).join('\n').contains(QStringLiteral("its own supertype")));
    // Two Int32 zeros and no mask, because neither type has an optional field. Writing must end on
    // the loop just as construction does.
    QCOMPARE(hex(value.toBinary(Table)), QStringLiteral("00 00 00 00 00 00 00 00"));
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code is included below,
// after the class definition it needs.
QUORVELLE_TEST_MAIN(TestUaGenericValue)
#include "tst_uagenericvalue.moc"
