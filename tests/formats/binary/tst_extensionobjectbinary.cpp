/*
 * Checks the binary form of extension objects: a TypeId, a four-byte body kind and then a body
 * that depends on that kind. Two helpers run the encoder and decoder over a byte array, for either
 * a single object or an array, with a namespace table that defaults to two entries. Data-driven
 * tests pin down fixed layouts and rejected input. The others cover bodies that change form on the
 * way: XML, option sets and structures need a DataType registered through the fixture, and in some
 * cases a later decodeBody call, before they regain their full meaning.
 */
#include "core/model/noderegistry.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"

#include "structurefixture.h"

#include "testmain.h"

#include <QDataStream>
#include <QDomDocument>
#include <QTextStream>
#include <QtTest>

using namespace StructureFixture;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// With asArray false only the first object is written; an empty list then yields a default object,
// since value(0) does not fail. The default table maps namespaces 0 and 1 to themselves, so
// indexes in the expected bytes equal those in the node ids.
QByteArray encode(const QList<UaExtensionObject>& objects, bool asArray, QList<quint16> table = {0, 1})
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    BinaryEncoder encoder(&stream, table);
    if (asArray)
        encoder.encodeExtensionObjectArray(QStringLiteral("List"), objects);
    else
        encoder.encodeExtensionObject(QStringLiteral("Value"), objects.value(0));
    return bytes;
}

// Result of one decode call. Either value or list is filled, depending on asArray, and the other
// keeps its default. atEnd tells whether the decoder consumed all the input, which ok alone does
// not show.
struct Decoded
{
    bool ok = false;
    UaExtensionObject value;
    QList<UaExtensionObject> list;
    bool atEnd = false;
};

// Position in the table is the namespace index in the bytes, and the entry is the index the
// decoded id receives. With {0, 65535}, index 1 in the bytes therefore means namespace 65535.
Decoded decode(const QByteArray& bytes, bool asArray, QList<quint16> table = {0, 1})
{
    Decoded result;
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    decoder.setNamespaceTable(table);
    result.ok = asArray ? decoder.decodeExtensionObjectArray(QStringLiteral("List"), result.list)
                        : decoder.decodeExtensionObject(QStringLiteral("Value"), result.value);
    result.atEnd = stream.atEnd();
    return result;
}

// Serialises a node for comparison by content. A document is reduced to its root element first, so
// that a document and a bare element holding the same XML can give the same text. The indent of -1
// makes QDom add no whitespace.
QString xmlText(const QDomNode& node)
{
    QString text;
    QTextStream stream(&text);
    const QDomNode element = node.isDocument() ? QDomNode(node.toDocument().documentElement()) : node;
    element.save(stream, -1);
    return text;
}

UaExtensionObject xmlObject(const QString& xml)
{
    QDomDocument document;
    // The parse result goes into a variable because Q_ASSERT drops its argument in release builds;
    // parsing inside the assertion would then never happen. The true argument turns on namespace
    // processing.
    const bool parsed = bool(document.setContent(xml, true));
    Q_ASSERT(parsed);
    Q_UNUSED(parsed);
    UaExtensionObject object;
    object.setTypeId(UaNodeId(297u, 0));
    object.setXmlBody(document.documentElement());
    return object;
}

} // namespace

class TestExtensionObjectBinary : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void layouts_data();
    void layouts();
    void xmlBodyRoundTrip();
    void argumentOfNamespace65535();
    void modelOptionSet();
    void structureValueComesBackAsBinaryBody();
    void arrays();
    void badInput_data();
    void badInput();
};

// Qt Test calls init before each test function and before each row of a data-driven one, so the
// fixture is reset for every layouts row too.
void TestExtensionObjectBinary::init()
{
    reset();
}

// Runs once, after the last test, whereas init handles the state between tests.
void TestExtensionObjectBinary::cleanupTestCase()
{
    clearInformationModel();
}

void TestExtensionObjectBinary::layouts_data()
{
    QTest::addColumn<UaExtensionObject>("object");
    QTest::addColumn<QByteArray>("bytes");

    // TypeId (file namespace Int16, identifier type Int32, number), BodyType.
    QTest::newRow("no body") << UaExtensionObject() << hex("0000 00000000 00000000  00000000");
    QTest::newRow("argument")
        << UaExtensionObject(UaArgument(QStringLiteral("In"), UaLocalizedText(QStringLiteral("x"), QStringLiteral("en")),
                                        UaNodeId(12u, 0), 1, {3}))
        << hex("0000 00000000 00000128  00000001"
               "00000002 496E"                      // Name
               "00000002 656E  00000001 78"          // Description: locale, text
               "0000 00000000 0000000C"              // DataTypeId i=12
               "00000001"                            // ValueRank
               "00000001 00000003");                 // ArrayDimensions
    // The two doubles follow each other without a length prefix: 1.5 is 3FF8000000000000 and -2 is
    // C000000000000000. TypeId 0x374 is i=884.
    QTest::newRow("range") << UaExtensionObject(UaRange(1.5, -2))
                           << hex("0000 00000000 00000374  00000002  3FF8000000000000 C000000000000000");
    // A null string is written as length FFFFFFFF with no data. The description "m" without a
    // locale thus becomes FFFFFFFF, then 00000001 6D, and an entirely empty text becomes two
    // FFFFFFFF lengths.
    QTest::newRow("eu information")
        << UaExtensionObject(UaEUInformation(QStringLiteral("u"), 5, UaLocalizedText(QStringLiteral("m"), QString()),
                                             UaLocalizedText()))
        << hex("0000 00000000 00000377  00000003"
               "00000001 75  00000005  FFFFFFFF 00000001 6D  FFFFFFFF FFFFFFFF");
    // The value is a 64-bit integer, so -1 fills eight bytes with FF; the two texts follow.
    QTest::newRow("enum value type")
        << UaExtensionObject(UaEnumValueType(-1, UaLocalizedText(QStringLiteral("A"), QString()), UaLocalizedText()))
        << hex("0000 00000000 00001DAA  00000006"
               "FFFFFFFFFFFFFFFF  FFFFFFFF 00000001 41  FFFFFFFF FFFFFFFF");
    QTest::newRow("option set")
        << UaExtensionObject(UaOptionSet(hex("FF03"), UaNodeId(12755u, 0)))
        << hex("0000 00000000 000031D3  0000000B  00000002 FF03  FFFFFFFF"); // no valid bits: a null byte string
    // The last two rows carry opaque bytes, which, unlike the typed bodies above, have a length in
    // front: 00000002 0102 and 00000001 AB. They differ in body kind, 9 against 0x0C, and must
    // keep that difference when read back.
    UaExtensionObject binary;
    binary.setTypeId(UaNodeId(5u, 1));
    binary.setBinaryBody(hex("0102"));
    QTest::newRow("binary body") << binary << hex("0001 00000000 00000005  00000009  00000002 0102");
    UaExtensionObject byteString;
    byteString.setTypeId(UaNodeId(15u, 0));
    byteString.setByteStringBody(hex("AB"));
    QTest::newRow("byte-string body") << byteString << hex("0000 00000000 0000000F  0000000C  00000001 AB");
}

void TestExtensionObjectBinary::layouts()
{
    QFETCH(UaExtensionObject, object);
    QFETCH(QByteArray, bytes);

    // Comparing the hex text rather than raw bytes makes a mismatch readable in the test log.
    QCOMPARE(encode({object}, false).toHex(' '), bytes.toHex(' '));
    const Decoded back = decode(bytes, false);
    QVERIFY(back.ok);
    QVERIFY(back.atEnd);
    QVERIFY(back.value == object);
    // Body kind and DataType are checked separately, so a failure shows which of them was lost.
    QCOMPARE(back.value.bodyType(), object.bodyType());
    QCOMPARE(back.value.dataTypeId(), object.dataTypeId());
    // currentDataTag returns a C string; wrapping the other side in QByteArray compares the
    // characters, not the pointers.
    if (QTest::currentDataTag() == QByteArray("argument"))
        QCOMPARE(back.value.toArgument().description().locale(), QStringLiteral("en"));
}

void TestExtensionObjectBinary::xmlBodyRoundTrip()
{
    const UaExtensionObject object = xmlObject(
        QStringLiteral("<Argument xmlns=\"http://opcfoundation.org/UA/2008/02/Types.xsd\"><Name>Speed</Name></Argument>"));
    const QByteArray bytes = encode({object}, false);
    // TypeId i=297, BodyType 10, then the element's text as a QString.
    QVERIFY(bytes.startsWith(hex("0000 00000000 00000129  0000000A")));
    const Decoded back = decode(bytes, false);
    QVERIFY(back.ok);
    QVERIFY(back.atEnd);
    QCOMPARE(back.value.bodyType(), int(UaExtensionObject::XmlBody));
    QCOMPARE(back.value.typeId(), UaNodeId(297u, 0));
    // Equality compares DOM identity, so the content is compared here.
    QCOMPARE(xmlText(back.value.xmlBody()), xmlText(object.xmlBody()));

    // Once the Argument DataType is loaded, the body read back is decoded.
    structureType(UaNodeId(296u, 0), UaNodeId(22u, 0), {}, false, UaNodeId(298u, 0), UaNodeId(297u, 0));
    // decodeBody works in place, turning the XML body into an Argument body, so it is applied to a
    // copy of the decoded value.
    UaExtensionObject loaded = back.value;
    QVERIFY(loaded.decodeBody({0, 1}));
    QCOMPARE(loaded.bodyType(), int(UaExtensionObject::ArgumentBody));
    QCOMPARE(loaded.toArgument().name(), QStringLiteral("Speed"));
}

void TestExtensionObjectBinary::argumentOfNamespace65535()
{
    // An Argument with null name and description, DataTypeId index 1 with number 12, rank -1 and
    // no dimensions. The table maps index 1 to 65535, and the expected result is i=24 in namespace
    // 0 rather than number 12 in namespace 65535.
    const QByteArray bytes = hex("0000 00000000 00000128  00000001"
                                 "FFFFFFFF  FFFFFFFF FFFFFFFF  0001 00000000 0000000C  FFFFFFFF  00000000");
    const Decoded back = decode(bytes, false, {0, 65535});
    QVERIFY(back.ok);
    QCOMPARE(back.value.toArgument().dataTypeId(), UaNodeId(24u, 0));
    QCOMPARE(back.value.toArgument().valueRank(), -1);
    QVERIFY(back.value.toArgument().name().isEmpty());
}

void TestExtensionObjectBinary::modelOptionSet()
{
    const UaNodeId id(3001u, 1);
    QStringList bits;
    // Ten bits need two bytes. The valid-bits mask is therefore FF03: eight bits in the first byte
    // and two in the second.
    for (int i = 0; i < 10; ++i)
        bits.append(QStringLiteral("Bit%1").arg(i));
    enumerationType(id, UaNodeId(12755u, 0), bits);

    UaOptionSet set(id);
    // Only the value is set here; the FF03 mask in the expected bytes comes from the registered
    // type. The lowest bit of the first byte is Bit0, so 05 means Bit0 and Bit2, and 03 in the
    // second byte means Bit8 and Bit9.
    set.setValue(hex("0503"));
    const UaExtensionObject object(set);
    QCOMPARE(object.bodyType(), int(UaExtensionObject::OptionSetBody));
    const QByteArray bytes = encode({object}, false);
    QCOMPARE(bytes.toHex(' '),
             hex("0001 00000000 00000BB9  0000000B  00000002 0503  00000002 FF03").toHex(' '));

    // The body comes back under OptionSet; binding it to its DataType again
    // is the reader's post-processing.
    Decoded back = decode(bytes, false);
    QVERIFY(back.ok);
    QCOMPARE(back.value.typeId(), UaNodeId(12755u, 0));
    QCOMPARE(back.value.bodyType(), int(UaExtensionObject::OptionSetBody));
    UaOptionSet read = back.value.toOptionSet();
    QCOMPARE(read.value(), hex("0503"));
    // The bytes name type 3001, but the decoded object reports the general OptionSet id. The bit
    // names are available to toString once the DataType id is set again.
    read.setDataTypeId(id);
    QCOMPARE(read.toString(), QStringLiteral("(Bit0|Bit2|Bit8|Bit9)"));
}

void TestExtensionObjectBinary::structureValueComesBackAsBinaryBody()
{
    const UaNodeId id(3010u, 1);
    structureType(id, UaNodeId(22u, 0), {QStringLiteral("A"), QStringLiteral("B")}, false, UaNodeId(3011u, 1),
                  UaNodeId());
    UaExtensionObject object;
    // The TypeId in the bytes is 0xBC2, the DataType's own id 3010, not the 3011 also passed to
    // structureType. The two fields 1 and -1 make up the eight-byte body.
    object.setStructureBody(fakeStructure(id, {1, -1}), id);
    const QByteArray bytes = encode({object}, false);
    QCOMPARE(bytes.toHex(' '),
             hex("0001 00000000 00000BC2  00000009  00000008 00000001 FFFFFFFF").toHex(' '));

    Decoded back = decode(bytes, false);
    QVERIFY(back.ok);
    QCOMPARE(back.value.bodyType(), int(UaExtensionObject::BinaryBody));
    // The decoder leaves the body as raw bytes; equality with the original structure is checked
    // after decodeBody has interpreted them.
    QVERIFY(back.value.decodeBody({0, 1}));
    QVERIFY(back.value == object);
}

void TestExtensionObjectBinary::arrays()
{
    // The object without a body sits in the middle, so an element that consumed too many or too
    // few bytes would shift the one after it.
    const QList<UaExtensionObject> list = {UaExtensionObject(UaRange(0, 1)), UaExtensionObject(),
                                           UaExtensionObject(UaEnumValueType(2, UaLocalizedText(), UaLocalizedText()))};
    const QByteArray bytes = encode(list, true);
    QVERIFY(bytes.startsWith(hex("00000003  0000 00000000 00000374 00000002")));
    const Decoded back = decode(bytes, true);
    QVERIFY(back.ok);
    QCOMPARE(back.list.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(back.list.at(i) == list.at(i));
    // An empty list still writes its count, as four zero bytes.
    QCOMPARE(encode({}, true), hex("00000000"));
}

void TestExtensionObjectBinary::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asArray");

    QTest::newRow("unused body kind 4") << hex("0000 00000000 00000001  00000004  00000000") << false;
    QTest::newRow("body kind 7 is never written") << hex("0000 00000000 00000001  00000007") << false;
    QTest::newRow("unknown body kind") << hex("0000 00000000 00000001  00000063") << false;
    // A range needs sixteen bytes and only four follow.
    QTest::newRow("truncated range") << hex("0000 00000000 00000374  00000002  3FF80000") << false;
    // The length announces 0x10, or 16, bytes while a single one is present.
    QTest::newRow("truncated body length") << hex("0000 00000000 00000005  00000009  00000010 01") << false;
    // Index 5 lies beyond the default two-entry table, so the TypeId cannot be mapped.
    QTest::newRow("namespace outside the table") << hex("0005 00000000 00000005  00000000") << false;
    // The count claims 2147483647 elements, but the data holds one. The reader has to stop at the
    // end of input, and the list must not grow to the claimed size.
    QTest::newRow("inflated count") << hex("7FFFFFFF  0000 00000000 00000000 00000000") << true;
    QTest::newRow("second element broken")
        << hex("00000002  0000 00000000 00000000 00000000  0000 00000000 00000000 00000063") << true;
}

void TestExtensionObjectBinary::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asArray);
    const Decoded back = decode(bytes, asArray);
    QVERIFY(!back.ok);
    // A failed read must not leave a half-filled value behind. In the array rows this holds
    // anyway, since value is not touched there.
    QCOMPARE(back.value.encoding(), int(UaExtensionObject::NoBodyEncoding));
    // Both array rows contain one readable element before the failure, so the list may hold that
    // one or nothing.
    QVERIFY(back.list.size() <= 1);
}

QUORVELLE_TEST_MAIN(TestExtensionObjectBinary)
#include "tst_extensionobjectbinary.moc"
