/*
 * Checks how the fields of a structure value are written to binary and read back. The helpers
 * written() and read() run a single field through encodeFieldValue() and decodeFieldValue() with
 * one namespace table, while the later tests go through UaGenericValue: toBinary() gives the body
 * and the constructor decodes it again. The expected bytes hold no type id or length around nested
 * structures, option sets and unions, so a reader finds a field only by what the fields before it
 * took up. The tests therefore look at trailing fields, at decodeProblem() and at bodies that are
 * refused as a whole.
 */
#include "core/values/dafield.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/structurefieldencoding.h"
#include "core/values/uaargument.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "datatypefixture.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "genericvaluefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDataStream>
#include <QtTest>

#include <memory>

using namespace GenericValueFixture;

namespace {

// Shared by both helpers and by the toBinary() calls. It maps index 0 to 0 and 1 to 1, so a NodeId
// in namespace 1 keeps that index on the way out and back.
const QList<quint16> Table{0, 1};

// Encodes one field with no structure around it, so neither an encoding mask nor a neighbouring
// field adds bytes. QDataStream is big-endian by default, which is why 12 appears as 00 00 00 0c
// in the rows below.
QByteArray written(const DaField* f, const UaValue& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, Table);
    encodeFieldValue(f, value, &encoder);
    return bytes;
}

// Counterpart of written(). Both flags are optional: ok is handed on to decodeFieldValue(), while
// atEnd is worked out from the stream once the value has been read.
UaValue read(const DaField* f, const QByteArray& bytes, bool* ok = nullptr, bool* atEnd = nullptr)
{
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    // Has to come before the decoding call, which needs the same table as the encoder for
    // namespace indexes to match.
    decoder.setNamespaceTable(Table);
    const UaValue value = decodeFieldValue(f, &decoder, ok);
    // Both conditions are needed. Leftover bytes make atEnd() false, but a read that ran out of
    // data also leaves the stream at its end, and only the status tells that case from an exact
    // fit.
    if (atEnd)
        *atEnd = stream.atEnd() && stream.status() == QDataStream::Ok;
    return value;
}

// Gives the bytes a structure writes through its own encode(), as the yardstick for the same
// structure inside a field. The parameter is taken by value, so const objects can be passed and
// encode() runs on a mutable copy.
template<typename Encodeable>
QByteArray encodedAlone(Encodeable structure)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, Table);
    structure.encode(&encoder);
    return bytes;
}

// Lets an array value be built in one expression and kept const, although UaValue takes its arrays
// through setters.
UaValue array(std::function<void(UaValue&)> set)
{
    UaValue v;
    set(v);
    return v;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs a test with its rows
// by name: plainKinds_data() feeds plainKinds(). Renaming one of a pair without the other cuts the
// link.
class TestStructureFieldEncoding : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so types
    // registered by one run are set up anew for the next.
    void init();

    void plainKinds_data();
    void plainKinds();
    void failedReadGivesNull();

    void standardStructureFields();
    void optionSetFields();
    void structureAndUnionFields();
    void skippedBodiesAreDecodedOrRefused_data();
    void skippedBodiesAreDecodedOrRefused();
    void fieldWithoutDefinition();
};

void TestStructureFieldEncoding::init()
{
    reset();
    // The enumeration rows refer to this type by its id and use the values 3 and 4.
    enumeration(ns1(3100), QStringLiteral("Colour"), {QStringLiteral("Red"), QStringLiteral("Green")}, 3);
}

// Each row must stream its cells in the order and with the exact types of the columns. A "*" in
// the bytes column means that the bytes are not compared and only the round trip counts. The
// readBack column is separate because a value may come back changed: a null Boolean returns as
// false.
void TestStructureFieldEncoding::plainKinds_data()
{
    QTest::addColumn<UaNodeId>("type");
    QTest::addColumn<int>("valueRank");
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<UaValue>("readBack");

    // A null value still takes up its place in the body: the type's default is written, here one
    // zero byte, so the fields after it would not move.
    QTest::newRow("Bool null writes false") << ns0(1) << -1 << UaValue() << "00" << UaValue(false);
    // The field's DataType decides the form, not the type of the value: the text "12" is converted
    // and written as four bytes, and comes back as an Int32.
    QTest::newRow("Int32 from a String") << ns0(6) << -1 << UaValue(QStringLiteral("12")) << "00 00 00 0c"
                                         << UaValue(qint32(12));
    // The three unsigned rows from here set only the top bit. Passed through a signed type of the
    // same width, such a value would turn negative: 0x8000 would become -32768.
    QTest::newRow("UInt16 2^15") << ns0(5) << -1 << UaValue(quint16(0x8000)) << "80 00" << UaValue(quint16(0x8000));
    QTest::newRow("UInt32 2^31") << ns0(7) << -1 << UaValue(quint32(0x80000000u)) << "80 00 00 00"
                                 << UaValue(quint32(0x80000000u));
    QTest::newRow("UInt64 2^63") << ns0(9) << -1 << UaValue(quint64(1) << 63) << "80 00 00 00 00 00 00 00"
                                 << UaValue(quint64(1) << 63);
    QTest::newRow("SByte") << ns0(2) << -1 << UaValue(qint8(-1)) << "ff" << UaValue(qint8(-1));
    QTest::newRow("Byte") << ns0(3) << -1 << UaValue(quint8(200)) << "c8" << UaValue(quint8(200));
    QTest::newRow("Int16") << ns0(4) << -1 << UaValue(qint16(-2)) << "ff fe" << UaValue(qint16(-2));
    QTest::newRow("Int64") << ns0(8) << -1 << UaValue(qint64(-3)) << "ff ff ff ff ff ff ff fd" << UaValue(qint64(-3));
    QTest::newRow("Double") << ns0(11) << -1 << UaValue(1.5) << "3f f8 00 00 00 00 00 00" << UaValue(1.5);
    QTest::newRow("String") << ns0(12) << -1 << UaValue(QStringLiteral("x")) << "00 00 00 01 78"
                            << UaValue(QStringLiteral("x"));
    QTest::newRow("ByteString") << ns0(15) << -1 << UaValue(QByteArray("\x01\x02", 2)) << "00 00 00 02 01 02"
                                << UaValue(QByteArray("\x01\x02", 2));
    // The field names a subtype, not the built-in type, so it has to be traced up to ByteString.
    // The bytes then have the same layout as in the row above: length 1, then 07.
    QTest::newRow("Image below ByteString") << ns0(2000) << -1 << UaValue(QByteArray("\x07", 1)) << "00 00 00 01 07"
                                            << UaValue(QByteArray("\x07", 1));
    // The namespace index 1 stands at the front and the identifier 5 at the end.
    QTest::newRow("NodeId") << ns0(17) << -1 << UaValue(UaNodeId(5u, 1)) << "00 01 00 00 00 00 00 00 00 05"
                            << UaValue(UaNodeId(5u, 1));
    UaValue colour;
    colour.setEnumeration(4);
    // An enumeration is written as its number in four bytes. The value read back must again be an
    // enumeration value equal to the one set.
    QTest::newRow("Enumeration") << ns1(3100) << -1 << colour << "00 00 00 04" << colour;
    const UaValue ints = array([](UaValue& v) { v.setInt32Array({1, 2}); });
    // An array starts with a four-byte item count: 2, then the items 1 and 2.
    QTest::newRow("Int32 array") << ns0(6) << 1 << ints << "00 00 00 02 00 00 00 01 00 00 00 02" << ints;
    // In OPC UA, rank 0 means one or more dimensions and -2 means any. Both are written with a
    // count just like rank 1; among the ranks tested, -1 alone gives the form without one.
    QTest::newRow("rank 0 is an array") << ns0(6) << 0 << ints << "00 00 00 02 00 00 00 01 00 00 00 02" << ints;
    QTest::newRow("rank -2 is an array") << ns0(6) << -2 << ints << "00 00 00 02 00 00 00 01 00 00 00 02" << ints;
    // Expected bytes in parts: 00 00 00 01 is the item count, 00 00 00 02 the text's length in
    // bytes, and 00 61 the letter a.
    const UaValue strings = array([](UaValue& v) { v.setStringArray({QStringLiteral("a")}); });
    // String arrays hold QStrings (UTF-16), unlike the scalar.
    QTest::newRow("String array") << ns0(12) << 1 << strings << "00 00 00 01 00 00 00 02 00 61" << strings;
    // With nothing written, the read starts on an empty stream. It must still report success and
    // leave the stream status Ok, so the decoder may not even try to read; one attempt would set
    // the status to past the end.
    QTest::newRow("XmlElement: neither written nor read") << ns0(16) << -1 << UaValue(QStringLiteral("<a/>")) << ""
                                                         << UaValue();
    // Round trips of the kinds whose bytes are the stream's own forms.
    QTest::newRow("Float") << ns0(10) << -1 << UaValue(0.25f) << "*" << UaValue(0.25f);
    const QUuid guid = QUuid::fromString(QStringLiteral("{12345678-1234-1234-1234-123456789abc}"));
    QTest::newRow("Guid") << ns0(14) << -1 << UaValue(guid) << "*" << UaValue(guid);
    // A fixed UTC time keeps the comparison independent of the time zone of the machine running
    // the test.
    const QDateTime time(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    QTest::newRow("DateTime") << ns0(13) << -1 << UaValue(time) << "*" << UaValue(time);
    const UaLocalizedText text(QStringLiteral("Hallo"), QStringLiteral("de"));
    QTest::newRow("LocalizedText") << ns0(21) << -1 << UaValue(text) << "*" << UaValue(text);
    const UaQualifiedName qualified(QStringLiteral("Q"), 1);
    QTest::newRow("QualifiedName") << ns0(20) << -1 << UaValue(qualified) << "*" << UaValue(qualified);
    QTest::newRow("StatusCode") << ns0(19) << -1 << UaValue(UaStatusCode(0x80340000u)) << "80 34 00 00"
                                << UaValue(UaStatusCode(0x80340000u));
    const UaValue nodeIds = array([](UaValue& v) { v.setNodeIdArray({UaNodeId(1u, 0), UaNodeId(QStringLiteral("s"), 1)}); });
    QTest::newRow("NodeId array") << ns0(17) << 1 << nodeIds << "*" << nodeIds;
    const UaValue texts = array([](UaValue& v) { v.setLocalizedTextArray({UaLocalizedText(QStringLiteral("t"), QString())}); });
    QTest::newRow("LocalizedText array") << ns0(21) << 1 << texts << "*" << texts;
    // Count 2, then 3 and 4 in four bytes each, the same item form as the scalar enumeration
    // above.
    UaValue colours;
    colours.setEnumerationArray({3, 4});
    QTest::newRow("Enumeration array") << ns1(3100) << 1 << colours << "00 00 00 02 00 00 00 03 00 00 00 04"
                                       << colours;
}

void TestStructureFieldEncoding::plainKinds()
{
    QFETCH(UaNodeId, type);
    QFETCH(int, valueRank);
    QFETCH(UaValue, value);
    QFETCH(QString, bytes);
    QFETCH(UaValue, readBack);

    // field() returns a raw pointer. Here no structure takes the field, so the test owns it, and
    // the smart pointer frees it even when a failing check returns early.
    const std::unique_ptr<DaField> f(field(QStringLiteral("f"), type, valueRank));
    const QByteArray data = written(f.get(), value);
    if (bytes != QLatin1String("*"))
        QCOMPARE(hex(data), bytes);
    // Both flags start as false, so a pass proves that they were set.
    bool ok = false;
    bool atEnd = false;
    const UaValue result = read(f.get(), data, &ok, &atEnd);
    QVERIFY(ok);
    // Checks that the decoder took exactly the bytes the encoder wrote. In a structure, one byte
    // too many or too few would shift the fields that follow.
    QVERIFY(atEnd);
    QCOMPARE(result, readBack);
}

// An Int32 needs four bytes and gets two. The flag starts as true, so the check shows that a
// failed read clears it, and the value must be null, not a number made from half the data.
void TestStructureFieldEncoding::failedReadGivesNull()
{
    const std::unique_ptr<DaField> f(field(QStringLiteral("f"), ns0(6)));
    bool ok = true;
    QVERIFY(read(f.get(), fromHex(QStringLiteral("00 01")), &ok).isNull());
    QVERIFY(!ok);
}

// Covers fields whose types have their own classes, as scalars and as an array, mixed with plain
// fields before the final Int32.
void TestStructureFieldEncoding::standardStructureFields()
{
    // Fails the test with a plain message at the start, since the field values below are extension
    // objects held in a UaValue.
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");
    // AxisInformation's shape: EUInformation and Range fields, then more.
    structure(ns1(3500), QStringLiteral("Axis"), ns0(22),
              {field(QStringLiteral("EngineeringUnits"), ns0(887)), field(QStringLiteral("EURange"), ns0(884)),
               field(QStringLiteral("Steps"), ns0(11), 1), field(QStringLiteral("Arguments"), ns0(296), 1),
               field(QStringLiteral("Last"), ns0(6))});
    UaGenericValue axis(ns1(3500));
    const UaEUInformation units(QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact"), 4408652,
                                UaLocalizedText(QStringLiteral("°C"), QString()),
                                UaLocalizedText(QStringLiteral("degree Celsius"), QString()));
    const UaRange range(-10.0, 90.0);
    const UaArgument argument(QStringLiteral("In"), UaLocalizedText(), UaNodeId(6u, 0), -1, {});
    axis.setFieldValue(QStringLiteral("EngineeringUnits"), extensionObjectValue(UaExtensionObject(units)));
    axis.setFieldValue(QStringLiteral("EURange"), extensionObjectValue(UaExtensionObject(range)));
    UaValue steps;
    steps.setDoubleArray({1.0});
    axis.setFieldValue(QStringLiteral("Steps"), steps);
    axis.setFieldValue(QStringLiteral("Arguments"),
                       extensionObjectArrayValue({UaExtensionObject(argument), UaExtensionObject(argument)}));
    axis.setFieldValue(QStringLiteral("Last"), UaValue(qint32(77)));

    // The fields are written in the order of the definition, whatever the order of the
    // setFieldValue() calls.
    const QByteArray body = axis.toBinary(Table);
    // Each standard structure writes its own fields, and nothing is skipped:
    // the last field sits at the very end.
    const QByteArray expected = encodedAlone(units) + encodedAlone(range)
        + fromHex(QStringLiteral("00000001 3ff0000000000000 00000002")) + encodedAlone(argument)
        + encodedAlone(argument) + fromHex(QStringLiteral("0000004d"));
    QCOMPARE(hex(body), hex(expected));

    // Decoding starts from the DataType id and the bytes alone. An empty decodeProblem() is
    // checked first, so a failure names its cause before the values are compared.
    const UaGenericValue back(ns1(3500), Table, body);
    QCOMPARE(back.decodeProblem(), QString());
    QCOMPARE(back, axis);
    // The bytes carry no type id, so the decoder must take the class to build from the field's
    // DataType for this typed access to work.
    QCOMPARE(firstExtensionObjectOf(back.fieldValue(QStringLiteral("EngineeringUnits"))).toEUInformation(), units);
    QCOMPARE(extensionObjectsOf(back.fieldValue(QStringLiteral("Arguments"))).size(), 2);
}

// The test sets only the Value of each option set. The expected ValidBits follow from the
// definition: three names take up bits 0 to 2, and 1 + 2 + 4 = 07.
void TestStructureFieldEncoding::optionSetFields()
{
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");
    optionSet(ns1(3101), QStringLiteral("Flags"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    structure(ns1(3501), QStringLiteral("WithFlags"), ns0(22),
              {field(QStringLiteral("one"), ns1(3101)), field(QStringLiteral("many"), ns1(3101), 1)});
    UaGenericValue value(ns1(3501));
    // 0x05 sets bits 0 and 2, 0x02 sets bit 1.
    const UaOptionSet five(QByteArray("\x05", 1), ns1(3101));
    const UaOptionSet two(QByteArray("\x02", 1), ns1(3101));
    value.setFieldValue(QStringLiteral("one"), extensionObjectValue(UaExtensionObject(five)));
    value.setFieldValue(QStringLiteral("many"), extensionObjectArrayValue({UaExtensionObject(two), UaExtensionObject(five)}));
    const QByteArray body = value.toBinary(Table);
    // Scalar: Value and ValidBits; array: the count, then the same per item.
    QCOMPARE(hex(body), QStringLiteral("00 00 00 01 05 00 00 00 01 07 00 00 00 02 00 00 00 01 02 00 00 00 01 07 "
                                       "00 00 00 01 05 00 00 00 01 07"));
    const UaGenericValue back(ns1(3501), Table, body);
    QCOMPARE(back.decodeProblem(), QString());
    const QList<UaExtensionObject> many = extensionObjectsOf(back.fieldValue(QStringLiteral("many")));
    QCOMPARE(many.size(), 2);
    // The DataType id is not part of the bytes, so it can only come from the field's definition.
    QCOMPARE(many.at(0).toOptionSet().dataTypeId(), ns1(3101));
    QCOMPARE(many.at(1).toOptionSet().value(), QByteArray("\x05", 1));
}

// Nests a structure, an array of structures and a union in one value, with a Boolean last that
// shows whether they took up the right number of bytes.
void TestStructureFieldEncoding::structureAndUnionFields()
{
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");
    structure(ns1(3001), QStringLiteral("Inner"), ns0(22), {field(QStringLiteral("a"), ns0(6))});
    unionType(ns1(3400), QStringLiteral("AB"), {field(QStringLiteral("A"), ns0(6)), field(QStringLiteral("B"), ns0(12))});
    structure(ns1(3502), QStringLiteral("Nest"), ns0(22),
              {field(QStringLiteral("inner"), ns1(3001)), field(QStringLiteral("list"), ns1(3001), 1),
               field(QStringLiteral("choice"), ns1(3400)), field(QStringLiteral("tail"), ns0(1))});
    UaGenericValue inner(ns1(3001));
    inner.setFieldValue(QStringLiteral("a"), UaValue(qint32(9)));
    UaExtensionObject innerObject;
    innerObject.setGenericValue(inner);
    UaUnion choice(ns1(3400));
    choice.setFieldValue(QStringLiteral("B"), UaValue(QStringLiteral("x")));
    UaExtensionObject choiceObject;
    choiceObject.setUnion(choice);

    UaGenericValue value(ns1(3502));
    value.setFieldValue(QStringLiteral("inner"), extensionObjectValue(innerObject));
    value.setFieldValue(QStringLiteral("list"), extensionObjectArrayValue({innerObject, innerObject}));
    value.setFieldValue(QStringLiteral("choice"), extensionObjectValue(choiceObject));
    value.setFieldValue(QStringLiteral("tail"), UaValue(true));
    const QByteArray body = value.toBinary(Table);
    // In parts: inner.a is 9; the list has count 2 and the items 9 and 9; the union has switch
    // value 2 for its second field B, then length 1 and 78 for "x"; tail is 01. That makes 26
    // bytes.
    QCOMPARE(hex(body), QStringLiteral("00 00 00 09 00 00 00 02 00 00 00 09 00 00 00 09 00 00 00 02 00 00 00 01 78 01"));
    const UaGenericValue back(ns1(3502), Table, body);
    QCOMPARE(back.decodeProblem(), QString());
    QCOMPARE(back, value);
}

// The kinds are cast to int because the column is an int, and Qt Test needs the exact type. The -1
// stands outside the enumeration: it marks a second case with a binary body, told apart only by
// its bytes.
void TestStructureFieldEncoding::skippedBodiesAreDecodedOrRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no body: the DataType's default") << int(UaExtensionObject::NoBody) << true << QString();
    QTest::newRow("undecoded bytes that fit") << int(UaExtensionObject::BinaryBody) << true << QString();
    QTest::newRow("undecoded bytes that do not fit") << -1 << false << "cannot be decoded";
    QTest::newRow("ByteString body") << int(UaExtensionObject::ByteStringBody) << false << "ByteString body";
    QTest::newRow("a value of another DataType") << int(UaExtensionObject::RangeBody) << false << "not a value of";
}

// An extension object can hold something other than a decoded value of the field's type. Depending
// on the row, such a body is either written in the form of Inner or makes the whole encoding fail.
void TestStructureFieldEncoding::skippedBodiesAreDecodedOrRefused()
{
    QFETCH(int, kind);
    QFETCH(bool, writes);
    QFETCH(QString, reason);
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");

    // The last argument, 5001, is the id that the undecoded bodies below carry as their type id.
    // It ties their bytes to Inner, whose DataType id is 3001.
    structure(ns1(3001), QStringLiteral("Inner"), ns0(22), {field(QStringLiteral("a"), ns0(6))}, ns1(5001));
    structure(ns1(3503), QStringLiteral("Holder"), ns0(22),
              {field(QStringLiteral("inner"), ns1(3001)), field(QStringLiteral("tail"), ns0(6))});
    UaExtensionObject object;
    switch (kind) {
    case UaExtensionObject::NoBody: break;
    case UaExtensionObject::BinaryBody:
        object.setTypeId(ns1(5001));
        // Four bytes fill the single Int32 of Inner exactly, giving a = 42. The next case adds a
        // fifth byte that no field takes up, so the body does not fit.
        object.setBinaryBody(fromHex(QStringLiteral("00 00 00 2a")));
        break;
    case -1:
        object.setTypeId(ns1(5001));
        object.setBinaryBody(fromHex(QStringLiteral("00 00 00 2a 01")));
        break;
    case UaExtensionObject::ByteStringBody:
        object.setTypeId(ns1(5001));
        object.setByteStringBody(fromHex(QStringLiteral("00 00 00 2a")));
        break;
    default: object = UaExtensionObject(UaRange(1, 2)); break;
    }
    UaGenericValue value(ns1(3503));
    value.setFieldValue(QStringLiteral("inner"), extensionObjectValue(object));
    value.setFieldValue(QStringLiteral("tail"), UaValue(qint32(1)));

    // Must exist before toBinary() runs, as the messages checked below are logged during that
    // call.
    TraceCapture trace;
    const QByteArray body = value.toBinary(Table);
    // Leaving out only the inner field would produce 00 00 00 01, and a reader would take tail's 1
    // for inner.a and find nothing left for tail. The message has to give the reason and name the
    // field.
    if (!writes) {
        // Refused as a whole: nothing that would read back shifted.
        QCOMPARE(body, QByteArray());
        const QString errors = trace.lines(0).join('\n');
        QVERIFY2(errors.contains(QStringLiteral("is not written")) && errors.contains(reason)
                     && errors.contains(QStringLiteral("field inner")),
                 qPrintable(errors));
        return;
    }
    // Without a body, Inner is written with its default, a = 0, so tail still starts at the fifth
    // byte.
    const QString expected = kind == UaExtensionObject::NoBody ? QStringLiteral("00 00 00 00 00 00 00 01")
                                                               : QStringLiteral("00 00 00 2a 00 00 00 01");
    QCOMPARE(hex(body), expected);
    const UaGenericValue back(ns1(3503), Table, body);
    QCOMPARE(back.fieldValue(QStringLiteral("tail")).toInt32(), 1);
    QCOMPARE(back.decodeProblem(), QString());
}

void TestStructureFieldEncoding::fieldWithoutDefinition()
{
    // Structure DataType without a definition: neither side reads or writes
    // the field, so the fields after it keep their place.
    DaField* unknown = field(QStringLiteral("unknown"), ns1(3999));
    DataTypeFixture::dataType(ns1(3999), QStringLiteral("Undefined"), ns0(22));
    structure(ns1(3504), QStringLiteral("Holder"), ns0(22), {unknown, field(QStringLiteral("tail"), ns0(6))});
    UaGenericValue value(ns1(3504));
    value.setFieldValue(QStringLiteral("tail"), UaValue(qint32(3)));
    const QByteArray body = value.toBinary(Table);
    // Four bytes in all: the unknown field adds nothing, not even a placeholder. Unlike the
    // refused bodies above, this costs no data after it, because the reader skips the field in the
    // same way and reports no problem.
    QCOMPARE(hex(body), QStringLiteral("00 00 00 03"));
    const UaGenericValue back(ns1(3504), Table, body);
    QCOMPARE(back.decodeProblem(), QString());
    QCOMPARE(back.fieldValue(QStringLiteral("tail")).toInt32(), 3);
}

// The class with Q_OBJECT is defined in this .cpp, so the code that moc generates for it is
// included below, where the class is already known.
QUORVELLE_TEST_MAIN(TestStructureFieldEncoding)
#include "tst_structurefieldencoding.moc"
