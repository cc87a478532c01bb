/*
 * Feeds small in-memory documents to XmlDecoder and checks both its answers and the values it
 * delivers. document() wraps a fragment in a root that declares the namespaces, and a decoder is
 * placed on that root. Named reads depend on the namespace pushed last, so the tests push one
 * before they read. For the table-driven kinds, readAs() picks the decode operation by name and
 * turns its result into text, which lets one slot compare them all. The other slots cover absent
 * elements, nested objects, extension objects, repeated names and the failed state. The process
 * namespaces are set up afresh before each run of a slot.
 */
#include "core/values/iencodeable.h"
#include "core/values/namespacetable.h"
#include "core/values/uaextensionobject.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uastatuscode.h"
#include "formats/nodeset/xmldecoder.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDomDocument>
#include <QtTest>

#include <memory>

namespace {

// Default namespace of the fixture root, so unprefixed elements lie in it; a test pushes it to
// have them found.
const QString Fields = QStringLiteral("urn:fields");

QString types()
{
    // Asked for at each call rather than stored in a global, so it does not depend on the order in
    // which static objects are built.
    return typesSchemaNamespace(0);
}

// A document whose root holds the given elements; field elements lie in
// urn:fields, the prefix "ua" is the OPC UA Types namespace.
QDomDocument document(const QString& inner)
{
    QDomDocument doc;
    // The three-argument arg() substitutes in one pass, so a percent sign followed by a digit
    // inside the fragment is not taken for another placeholder.
    const QString text = QStringLiteral("<Root xmlns=\"%1\" xmlns:ua=\"%2\" xmlns:o=\"urn:other\">%3</Root>")
                             .arg(Fields, types(), inner);
    // The second argument turns on namespace processing; without it the elements would carry no
    // namespace URI to look them up by. A malformed fragment aborts the program, so it cannot pass
    // for a decoder that rightly answered false.
    if (!doc.setContent(text, true))
        qFatal("fixture is not XML");
    return doc;
}

// Reads field "F" with the named operation and gives its text form; "false"
// when the operation answered false.
QString readAs(XmlDecoder& decoder, const QString& kind)
{
    const QString name = QStringLiteral("F");
    if (kind == QLatin1String("Boolean")) {
        bool v = false;
        // A value of false that was read successfully becomes "false!", which keeps it apart from
        // the "false" of a refused read.
        return decoder.decodeBoolean(name, v) ? (v ? QStringLiteral("true") : QStringLiteral("false!")) : "false";
    }
    if (kind == QLatin1String("SByte")) {
        qint8 v = 0;
        // The qint8 is promoted to int here, so the text is a number and not a character.
        return decoder.decodeSByte(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("Int16")) {
        qint16 v = 0;
        return decoder.decodeInt16(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("Int32")) {
        qint32 v = 0;
        return decoder.decodeInt32(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("Enumeration")) {
        qint32 v = 0;
        // The id is just an argument: this file sets up no enumeration for it, so the entry texts
        // have to yield their numbers by themselves.
        return decoder.decodeEnumeration(name, v, UaNodeId(1u, 1)) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("Int64")) {
        qint64 v = 0;
        return decoder.decodeInt64(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("Byte")) {
        quint8 v = 0;
        return decoder.decodeByte(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("UInt16")) {
        quint16 v = 0;
        return decoder.decodeUInt16(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("UInt32")) {
        quint32 v = 0;
        return decoder.decodeUInt32(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("UInt64")) {
        quint64 v = 0;
        return decoder.decodeUInt64(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("Double")) {
        double v = 0;
        return decoder.decodeDouble(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("Float")) {
        float v = 0;
        return decoder.decodeFloat(name, v) ? QString::number(v) : "false";
    }
    if (kind == QLatin1String("String")) {
        QString v;
        // The brackets make an empty string that was read show as "[]".
        return decoder.decodeString(name, v) ? QStringLiteral("[%1]").arg(v) : "false";
    }
    if (kind == QLatin1String("ByteString")) {
        QByteArray v;
        return decoder.decodeByteString(name, v) ? QString::fromLatin1(v.toHex()) : "false";
    }
    if (kind == QLatin1String("Guid")) {
        QUuid v;
        return decoder.decodeGuid(name, v) ? v.toString(QUuid::WithoutBraces) : "false";
    }
    if (kind == QLatin1String("DateTime")) {
        QDateTime v;
        // Converted to UTC so that the expected text does not depend on the time zone of the
        // machine.
        return decoder.decodeDateTime(name, v) ? v.toUTC().toString(Qt::ISODate) : "false";
    }
    if (kind == QLatin1String("NodeId")) {
        UaNodeId v;
        return decoder.decodeNodeId(name, v) ? v.toString() : "false";
    }
    if (kind == QLatin1String("QualifiedName")) {
        UaQualifiedName v;
        return decoder.decodeQualifiedName(name, v) ? QStringLiteral("%1:%2").arg(v.namespaceIndex()).arg(v.name())
                                                    : "false";
    }
    if (kind == QLatin1String("LocalizedText")) {
        UaLocalizedText v;
        return decoder.decodeLocalizedText(name, v) ? QStringLiteral("%1|%2").arg(v.locale(), v.text()) : "false";
    }
    if (kind == QLatin1String("StatusCode")) {
        UaStatusCode v;
        return decoder.decodeStatusCode(name, v) ? QString::number(v.code()) : "false";
    }
    if (kind == QLatin1String("Variant")) {
        // Starts at 5 so that the row can tell presence from reading: the content is Int32 1, yet
        // the expected text is 5. The operation answers true for a present element and leaves the
        // target alone.
        QVariant v(5);
        return decoder.decodeVariant(name, v) ? v.toString() : "false";
    }
    if (kind == QLatin1String("XmlElement")) {
        QDomNode v;
        return decoder.decodeXmlElement(name, v) ? v.toElement().tagName() : "false";
    }
    if (kind == QLatin1String("Int32Array")) {
        // The 99 must disappear on success. The row with two items expects "1,-2" and the empty
        // one expects "", so a decoder that appended to the old list would fail both.
        QList<qint32> v{99};
        if (!decoder.decodeInt32Array(name, v))
            return "false";
        QStringList texts;
        for (qint32 x : v)
            texts.append(QString::number(x));
        // An empty list joins to an empty text, which still differs from "false".
        return texts.join(',');
    }
    if (kind == QLatin1String("StringArray")) {
        QList<QString> v;
        return decoder.decodeStringArray(name, v) ? v.join(',') : "false";
    }
    if (kind == QLatin1String("NodeIdArray")) {
        QList<UaNodeId> v;
        if (!decoder.decodeNodeIdArray(name, v))
            return "false";
        QStringList texts;
        for (const UaNodeId& x : v)
            texts.append(x.toString());
        return texts.join(',');
    }
    if (kind == QLatin1String("LocalizedTextArray")) {
        QList<UaLocalizedText> v;
        if (!decoder.decodeLocalizedTextArray(name, v))
            return "false";
        QStringList texts;
        for (const UaLocalizedText& x : v)
            texts.append(x.text());
        return texts.join(',');
    }
    if (kind == QLatin1String("EnumerationArray")) {
        QList<qint32> v;
        if (!decoder.decodeEnumerationArray(name, v, UaNodeId(1u, 1)))
            return "false";
        QStringList texts;
        for (qint32 x : v)
            texts.append(QString::number(x));
        return texts.join(',');
    }
    if (kind == QLatin1String("ByteStringArray")) {
        QList<QByteArray> v;
        if (!decoder.decodeByteStringArray(name, v))
            return "false";
        QStringList texts;
        for (const QByteArray& x : v)
            texts.append(QString::fromLatin1(x.toHex()));
        return texts.join(',');
    }
    // A misspelt kind in a row stops the program instead of looking like an ordinary mismatch.
    qFatal("unknown kind");
    return QString();
}

// An encodeable with one Int32 and one nested String, to see how nested
// elements are entered.
class Pair : public IEncodeable
{
public:
    qint32 number = 0;
    QString text;
    // decode() returns nothing, so the answers of the two reads are kept here for the test to
    // inspect.
    bool numberRead = false;
    bool textRead = false;
    void encode(AbstractEncoder*) override {}
    void decode(AbstractDecoder* decoder) override
    {
        // Runs while the decoder stands inside the element being read, so N and T are looked up
        // among its children, in the namespace that is on top of the stack.
        numberRead = decoder->decodeInt32(QStringLiteral("N"), number);
        textRead = decoder->decodeString(QStringLiteral("T"), text);
    }
};

} // namespace

class TestXmlDecoder : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fieldKinds_data();
    void fieldKinds();
    void missingElementLeavesTarget();
    void namespaceStack();
    void nestedEncodeable();
    void extensionObjects_data();
    void extensionObjects();
    void repeatedNamesAndUnreadElements();
    void basics();
};

// QtTest calls this before each data row as well as before each plain slot. The order of the
// additions matters: the OPC UA namespace gets index 0, urn:one 1 and urn:two 2, and the expected
// node ids build on that. Without the clearing, entries left by an earlier run could shift these
// numbers.
void TestXmlDecoder::init()
{
    clearNamespaces();
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:one"));
    addNamespace(QStringLiteral("urn:two"));
}

void TestXmlDecoder::fieldKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Boolean true") << "Boolean" << "true" << "true";
    QTest::newRow("Boolean 1") << "Boolean" << "1" << "true";
    QTest::newRow("Boolean false") << "Boolean" << "false" << "false!";
    // XML Schema knows true, false, 1 and 0; other words are refused rather than taken as false.
    QTest::newRow("Boolean yes") << "Boolean" << "yes" << "false";
    QTest::newRow("SByte") << "SByte" << "-5" << "-5";
    QTest::newRow("SByte out of range") << "SByte" << "200" << "false";
    // Blanks around the number are accepted.
    QTest::newRow("Int16") << "Int16" << " -300 " << "-300";
    QTest::newRow("Int32") << "Int32" << "-7" << "-7";
    QTest::newRow("Int32 not a number") << "Int32" << "seven" << "false";
    // The lowest qint64. Its magnitude alone does not fit the type, so reading the digits first
    // and negating afterwards would overflow.
    QTest::newRow("Int64") << "Int64" << "-9223372036854775808" << "-9223372036854775808";
    QTest::newRow("Byte") << "Byte" << "255" << "255";
    QTest::newRow("Byte too large") << "Byte" << "256" << "false";
    // This row and the next two use the largest value of their type, which a detour through the
    // signed type of the same width would turn into -1.
    QTest::newRow("UInt16 above 2^15") << "UInt16" << "65535" << "65535";
    QTest::newRow("UInt32 above 2^31") << "UInt32" << "4294967295" << "4294967295";
    QTest::newRow("UInt64 above 2^63") << "UInt64" << "18446744073709551615" << "18446744073709551615";
    // Must be refused, not wrapped round to 4294967295.
    QTest::newRow("UInt32 negative") << "UInt32" << "-1" << "false";
    QTest::newRow("Double") << "Double" << "3.5" << "3.5";
    // XML spells infinity INF, while QString::number() gives "inf".
    QTest::newRow("Double INF") << "Double" << "INF" << "inf";
    QTest::newRow("Float") << "Float" << "0.25" << "0.25";
    // The number is taken from the digits after the underscore; a bare number, as in the next row,
    // works too.
    QTest::newRow("Enumeration entry") << "Enumeration" << "Green_4" << "4";
    QTest::newRow("Enumeration number") << "Enumeration" << "7" << "7";
    QTest::newRow("String") << "String" << "a b" << "[a b]";
    QTest::newRow("String empty") << "String" << "" << "[]";
    // Base64 AQI= stands for the bytes 01 02.
    QTest::newRow("ByteString") << "ByteString" << "AQI=" << "0102";
    // Qt's plain fromBase64() skips characters outside the alphabet and would give an empty array
    // here, so the refusal needs a stricter check.
    QTest::newRow("ByteString broken") << "ByteString" << "!!" << "false";
    // The inner element carries the Types prefix although the test pushes urn:fields: the parts of
    // a built-in type are looked up in the Types namespace, whatever namespace holds the field.
    QTest::newRow("Guid") << "Guid" << "<ua:String>12345678-1234-1234-1234-123456789abc</ua:String>"
                          << "12345678-1234-1234-1234-123456789abc";
    QTest::newRow("Guid broken") << "Guid" << "<ua:String>nope</ua:String>" << "false";
    QTest::newRow("DateTime") << "DateTime" << "2024-05-06T07:08:09Z" << "2024-05-06T07:08:09Z";
    QTest::newRow("DateTime broken") << "DateTime" << "yesterday" << "false";
    // The table maps document index 1 to process index 2.
    QTest::newRow("NodeId mapped") << "NodeId" << "<ua:Identifier>ns=1;i=5</ua:Identifier>" << "ns=2;i=5";
    // Without a prefix the index is 0, which the table maps to 0, and the text form omits it.
    QTest::newRow("NodeId without prefix") << "NodeId" << "<ua:Identifier>i=85</ua:Identifier>" << "i=85";
    // The identifier itself contains a semicolon, so the text may be split at the first one but
    // not at the second.
    QTest::newRow("NodeId string") << "NodeId" << "<ua:Identifier>ns=1;s=a;b</ua:Identifier>" << "ns=2;s=a;b";
    // The table has entries for indices 0 and 1; an index it does not cover makes the read fail
    // instead of passing through unmapped.
    QTest::newRow("NodeId index outside the table") << "NodeId" << "<ua:Identifier>ns=7;i=5</ua:Identifier>" << "false";
    // 70000 does not fit quint16, whose largest value is 65535.
    QTest::newRow("NodeId index out of range") << "NodeId" << "<ua:Identifier>ns=70000;i=1</ua:Identifier>"
                                               << "false";
    // An empty index is an error and does not count as 0.
    QTest::newRow("NodeId index empty") << "NodeId" << "<ua:Identifier>ns=;i=1</ua:Identifier>" << "false";
    // The URI is the one registered first, so it resolves to index 0 and the result prints without
    // a namespace prefix.
    QTest::newRow("NodeId by URI") << "NodeId" << "<ua:Identifier>nsu=http://opcfoundation.org/UA/;i=85</ua:Identifier>"
                                   << "i=85";
    QTest::newRow("NodeId by URI, no identifier")
        << "NodeId" << "<ua:Identifier>nsu=http://opcfoundation.org/UA/;q=85</ua:Identifier>" << "false";
    // The namespace index of a name goes through the table just as that of a node id does, so 1
    // becomes 2.
    QTest::newRow("QualifiedName") << "QualifiedName" << "<ua:NamespaceIndex>1</ua:NamespaceIndex><ua:Name>Q</ua:Name>"
                                   << "2:Q";
    QTest::newRow("LocalizedText") << "LocalizedText" << "<ua:Locale>de</ua:Locale><ua:Text>Hallo</ua:Text>"
                                   << "de|Hallo";
    // Locale may be absent; it then stays empty and the read still succeeds.
    QTest::newRow("LocalizedText text only") << "LocalizedText" << "<ua:Text>Hi</ua:Text>" << "|Hi";
    // The code lies above 2147483647, so it has to be read as an unsigned number.
    QTest::newRow("StatusCode") << "StatusCode" << "<ua:Code>2150891520</ua:Code>" << "2150891520";
    QTest::newRow("Variant: only present") << "Variant" << "<ua:Int32>1</ua:Int32>" << "5";
    QTest::newRow("XmlElement: first child") << "XmlElement" << "<o:Any/>" << "Any";
    QTest::newRow("Int32 array") << "Int32Array" << "<ua:Int32>1</ua:Int32><ua:Int32>-2</ua:Int32>" << "1,-2";
    // The element is there but has no items: a successful read of an empty list, unlike an absent
    // element, for which the operation answers false.
    QTest::newRow("Int32 array empty") << "Int32Array" << "" << "";
    // One unreadable item fails the whole array; the valid 1 before it does not make a partial
    // success.
    QTest::newRow("Int32 array bad item") << "Int32Array" << "<ua:Int32>1</ua:Int32><ua:Int32>x</ua:Int32>" << "false";
    QTest::newRow("String array") << "StringArray" << "<ua:String>a</ua:String><ua:String>b</ua:String>" << "a,b";
    // The table applies to each item: i=1 stays as it is, and ns=1 becomes ns=2.
    QTest::newRow("NodeId array") << "NodeIdArray"
                                  << "<ua:NodeId><ua:Identifier>i=1</ua:Identifier></ua:NodeId>"
                                     "<ua:NodeId><ua:Identifier>ns=1;i=2</ua:Identifier></ua:NodeId>"
                                  << "i=1,ns=2;i=2";
    QTest::newRow("LocalizedText array") << "LocalizedTextArray"
                                         << "<ua:LocalizedText><ua:Text>x</ua:Text></ua:LocalizedText>" << "x";
    // These items have a name of their own and lie in urn:fields, whereas the items of the
    // built-in types above are in the Types namespace.
    QTest::newRow("Enumeration array") << "EnumerationArray" << "<Colour>Red_3</Colour><Colour>Green_4</Colour>"
                                       << "3,4";
    QTest::newRow("ByteString array") << "ByteStringArray" << "<ua:ByteString>AQ==</ua:ByteString>" << "01";
}

void TestXmlDecoder::fieldKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, content);
    QFETCH(QString, expected);

    const QDomDocument doc = document(QStringLiteral("<F>%1</F>").arg(content));
    XmlDecoder decoder(doc.documentElement());
    // Document index 0 stays 0 and index 1 becomes 2. The table has to be in place before the
    // read, since the mapping is part of decoding.
    decoder.setNamespaceTable({0, 2});
    decoder.pushNamespace(Fields);
    TraceCapture trace;
    QCOMPARE(readAs(decoder, kind), expected);
}

void TestXmlDecoder::missingElementLeavesTarget()
{
    const QDomDocument doc = document(QStringLiteral("<G>1</G>"));
    XmlDecoder decoder(doc.documentElement());
    decoder.pushNamespace(Fields);
    // The targets in this slot start with values other than the defaults, so a decoder that reset
    // them before looking for the element would be caught.
    qint32 value = 42;
    QVERIFY(!decoder.decodeInt32(QStringLiteral("F"), value));
    QCOMPARE(value, 42);
    QList<qint32> list{1};
    QVERIFY(!decoder.decodeInt32Array(QStringLiteral("F"), list));
    QCOMPARE(list, QList<qint32>{1});
    UaNodeId id(3u, 0);
    QVERIFY(!decoder.decodeNodeId(QStringLiteral("F"), id));
    QCOMPARE(id, UaNodeId(3u, 0));
    // For an encodeable just the answer is checked, not the state of the object.
    Pair pair;
    QVERIFY(!decoder.decodeEncodeable(QStringLiteral("F"), &pair));
}

void TestXmlDecoder::namespaceStack()
{
    const QDomDocument doc = document(QStringLiteral("<o:F>1</o:F><F>2</F>"));
    XmlDecoder decoder(doc.documentElement());
    qint32 value = 0;
    // Found only in the namespace on top of the stack.
    decoder.pushNamespace(QStringLiteral("urn:nowhere"));
    // The document has an F in two namespaces, but neither is on the stack, so the name alone must
    // not match.
    QVERIFY(!decoder.decodeInt32(QStringLiteral("F"), value));
    decoder.pushNamespace(QStringLiteral("urn:other"));
    // Now urn:other is on top and the prefixed element with the value 1 is read; the urn:nowhere
    // beneath it does not get in the way.
    QVERIFY(decoder.decodeInt32(QStringLiteral("F"), value));
    QCOMPARE(value, 1);
    // Two pops undo the two pushes. The unprefixed F is then still available, because reading the
    // element from urn:other did not use it up.
    decoder.popNamespace();
    decoder.popNamespace();
    decoder.pushNamespace(Fields);
    QVERIFY(decoder.decodeInt32(QStringLiteral("F"), value));
    QCOMPARE(value, 2);
}

void TestXmlDecoder::nestedEncodeable()
{
    // N occurs inside P and again at the root, with 3 and 9, so a search at the wrong level gives
    // a visibly wrong number.
    const QDomDocument doc = document(QStringLiteral("<P><N>3</N><T>three</T></P><N>9</N>"));
    XmlDecoder decoder(doc.documentElement());
    decoder.pushNamespace(Fields);
    Pair pair;
    QVERIFY(decoder.decodeEncodeable(QStringLiteral("P"), &pair));
    QVERIFY(pair.numberRead && pair.textRead);
    QCOMPARE(pair.number, 3);
    QCOMPARE(pair.text, QStringLiteral("three"));
    // Back at the root level afterwards.
    qint32 outer = 0;
    // Had the decoder stayed inside P, this read would not find the 9.
    QVERIFY(decoder.decodeInt32(QStringLiteral("N"), outer));
    QCOMPARE(outer, 9);
}

void TestXmlDecoder::extensionObjects_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("bodyType");
    QTest::addColumn<QString>("typeId");

    // The slot that uses these rows sets no namespace table, and ns=1 comes through unchanged, in
    // contrast to the mapped node ids of fieldKinds().
    QTest::newRow("XML body kept") << "<ua:TypeId><ua:Identifier>ns=1;i=5001</ua:Identifier></ua:TypeId>"
                                      "<ua:Body><o:Thing><o:A>1</o:A></o:Thing></ua:Body>"
                                   << true << int(UaExtensionObject::XmlBody) << "ns=1;i=5001";
    // A ByteString element as the content of Body is turned into bytes and gets a body type of its
    // own instead of being kept as XML.
    QTest::newRow("ByteString body") << "<ua:TypeId><ua:Identifier>i=5</ua:Identifier></ua:TypeId>"
                                        "<ua:Body><ua:ByteString>AQI=</ua:ByteString></ua:Body>"
                                     << true << int(UaExtensionObject::ByteStringBody) << "i=5";
    // Body is optional and TypeId is not, as the next row shows.
    QTest::newRow("no Body") << "<ua:TypeId><ua:Identifier>i=5</ua:Identifier></ua:TypeId>" << true
                             << int(UaExtensionObject::NoBody) << "i=5";
    // The body type and id of the refused rows are placeholders; extensionObjects() returns before
    // it compares them.
    QTest::newRow("TypeId missing") << "<ua:Body><o:Thing/></ua:Body>" << false << 0 << QString();
    // Without the prefix TypeId falls into urn:fields. That is where F itself is found, but the
    // parts of an extension object have to lie in the Types namespace.
    QTest::newRow("TypeId outside the Types namespace")
        << "<TypeId><ua:Identifier>i=5</ua:Identifier></TypeId>" << false << 0 << QString();
}

void TestXmlDecoder::extensionObjects()
{
    QFETCH(QString, content);
    QFETCH(bool, read);
    QFETCH(int, bodyType);
    QFETCH(QString, typeId);

    const QDomDocument doc = document(QStringLiteral("<F>%1</F>").arg(content));
    XmlDecoder decoder(doc.documentElement());
    decoder.pushNamespace(Fields);
    UaExtensionObject object;
    QCOMPARE(decoder.decodeExtensionObject(QStringLiteral("F"), object), read);
    if (!read)
        return;
    QCOMPARE(object.typeId().toString(), typeId);
    QCOMPARE(object.bodyType(), bodyType);
    if (bodyType == UaExtensionObject::XmlBody) {
        // The body is the element inside Body, not Body itself, and it keeps its own namespace.
        QCOMPARE(object.xmlBody().toElement().localName(), QStringLiteral("Thing"));
        QCOMPARE(object.xmlBody().toElement().namespaceURI(), QStringLiteral("urn:other"));
    }
    if (bodyType == UaExtensionObject::ByteStringBody)
        QCOMPARE(object.byteStringBody(), QByteArray("\x01\x02", 2));

    // An array of them, items named ExtensionObject.
    const QDomDocument listDoc =
        document(QStringLiteral("<L><ua:ExtensionObject>%1</ua:ExtensionObject><ua:ExtensionObject>%1</ua:ExtensionObject></L>")
                     .arg(content));
    // arg() fills both places with the same content, so the list holds two equal objects. L lies
    // in the pushed namespace and its items in the Types namespace.
    XmlDecoder listDecoder(listDoc.documentElement());
    listDecoder.pushNamespace(Fields);
    QList<UaExtensionObject> objects;
    QVERIFY(listDecoder.decodeExtensionObjectArray(QStringLiteral("L"), objects));
    QCOMPARE(objects.size(), 2);
}

void TestXmlDecoder::repeatedNamesAndUnreadElements()
{
    const QDomDocument doc =
        document(QStringLiteral("<P><N>1</N></P><P><N>2</N><X/></P><Extra>1</Extra><o:F>1</o:F>"));
    XmlDecoder decoder(doc.documentElement());
    decoder.pushNamespace(Fields);
    // The same name reads the next element each time, then answers false.
    QList<qint32> numbers;
    Pair pair;
    // The loop ends because the decoder remembers which elements it has handed out: the first P
    // gives 1, the second 2, and the third call finds none. The same Pair serves all rounds, with
    // its number overwritten each time.
    while (decoder.decodeEncodeable(QStringLiteral("P"), &pair))
        numbers.append(pair.number);
    QCOMPARE(numbers, (QList<qint32>{1, 2}));
    // The expected order puts the leftovers of the root before X, which lies deeper, inside the
    // second P. Names keep their prefix, and an element in a namespace that was never pushed is
    // listed too.
    QCOMPARE(decoder.unreadElements(), (QStringList{QStringLiteral("Extra"), QStringLiteral("o:F"), QStringLiteral("X")}));
}

void TestXmlDecoder::basics()
{
    // An empty root is enough here, because reading the header needs no element to be present.
    const QDomDocument doc = document(QString());
    XmlDecoder decoder(doc.documentElement());
    QCOMPARE(decoder.encodingType(), 2);
    QVERIFY(decoder.readHeader());
    QCOMPARE(decoder.encodingVersion(), 0);
    decoder.setFailed();
    const QDomDocument other = document(QStringLiteral("<F>1</F>"));
    XmlDecoder failing(other.documentElement());
    failing.pushNamespace(Fields);
    // F is present and holds a valid number, so the false answer below can come from nothing but
    // the failed state, which therefore has to be set before the read.
    failing.setFailed();
    qint32 value = 0;
    QVERIFY(!failing.decodeInt32(QStringLiteral("F"), value));
}

QUORVELLE_TEST_MAIN(TestXmlDecoder)
#include "tst_xmldecoder.moc"
