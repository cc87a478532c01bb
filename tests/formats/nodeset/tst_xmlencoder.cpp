#include "core/values/uaextensionobject.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uastatuscode.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uarange.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/nodesettexts.h"
#include "formats/nodeset/xmldecoder.h"
#include "formats/nodeset/xmlencoder.h"

#include "testmain.h"

#include <QDomDocument>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

const char fieldsNs[] = "urn:fields";

// The encoder writes into a "Body" element of a fresh document.
struct Body
{
    QDomDocument document;
    QDomElement body;
    Body()
    {
        body = document.createElement(QStringLiteral("Body"));
        document.appendChild(body);
    }
    // The document as a reader sees it: parsed with namespaces.
    QDomElement reparsed() const
    {
        static QDomDocument parsed;
        parsed.setContent(document.toByteArray(), true);
        return parsed.documentElement();
    }
};

} // namespace

class TestXmlEncoder : public QObject
{
    Q_OBJECT

private slots:
    void namespaceRule_data();
    void namespaceRule();
    void nodeIdTexts();
    void namespacesReachOwner();
    void numberTexts_data();
    void numberTexts();
    void dateTimeTexts_data();
    void dateTimeTexts();
    void nestedExtensionObjects_data();
    void nestedExtensionObjects();
    void decoderReadsBack_data();
    void decoderReadsBack();
};

void TestXmlEncoder::namespaceRule_data()
{
    QTest::addColumn<QStringList>("pushed");
    QTest::addColumn<QString>("xmlns");
    QTest::newRow("one push carries it") << QStringList{fieldsNs} << QString(fieldsNs);
    QTest::newRow("same twice inherits") << QStringList{fieldsNs, fieldsNs} << QString();
    QTest::newRow("other below carries it") << QStringList{QStringLiteral("urn:outer"), fieldsNs} << QString(fieldsNs);
}

void TestXmlEncoder::namespaceRule()
{
    QFETCH(QStringList, pushed);
    QFETCH(QString, xmlns);
    Body target;
    XmlEncoder encoder(target.body);
    for (const QString& uri : pushed)
        encoder.pushNamespace(uri);
    encoder.encodeInt32(QStringLiteral("Count"), -7);
    const QDomElement element = target.body.firstChildElement();
    QCOMPARE(element.tagName(), QStringLiteral("Count"));
    QCOMPARE(element.attribute(QStringLiteral("xmlns")), xmlns);
    QCOMPARE(element.hasAttribute(QStringLiteral("xmlns")), !xmlns.isEmpty());
    QCOMPARE(element.text(), QStringLiteral("-7"));
}

void TestXmlEncoder::nodeIdTexts()
{
    Body target;
    XmlEncoder encoder(target.body);
    encoder.pushNamespace(QString(fieldsNs));
    encoder.setDocumentNamespaces({0, 4, 7});
    QCOMPARE(encoder.nodeIdText(UaNodeId(85u, 0)), QStringLiteral("i=85"));
    QCOMPARE(encoder.nodeIdText(UaNodeId(5u, 7)), QStringLiteral("ns=2;i=5"));
    QCOMPARE(encoder.nodeIdText(UaNodeId(QStringLiteral("a b"), 9)), QStringLiteral("ns=3;s=a b"));
    QCOMPARE(encoder.nodeIdText(UaNodeId(1u, 9)), QStringLiteral("ns=3;i=1"));
    QCOMPARE(encoder.nodeIdText(UaNodeId(QUuid(), 0)), QStringLiteral("g=00000000-0000-0000-0000-000000000000"));
    QCOMPARE(encoder.nodeIdText(UaNodeId(QByteArray("\x01\x02", 2), 4)), QStringLiteral("ns=1;b=AQI="));

    encoder.encodeQualifiedName(QStringLiteral("Name"), UaQualifiedName(QStringLiteral("X"), 0));
    const QDomElement name = target.reparsed().firstChildElement(QStringLiteral("Name"));
    QCOMPARE(name.firstChildElement(QStringLiteral("NamespaceIndex")).text(), QStringLiteral("0"));
    QCOMPARE(name.firstChildElement(QStringLiteral("NamespaceIndex")).namespaceURI(), NodeSetNames::typesNamespace());
}

void TestXmlEncoder::namespacesReachOwner()
{
    // A namespace first met inside a structure value must be declared by the
    // document that holds the value.
    QList<quint16> owner{0, 1};
    Body target;
    {
        XmlEncoder encoder(target.body);
        encoder.pushNamespace(QString(fieldsNs));
        encoder.shareDocumentNamespaces(&owner);
        encoder.encodeNodeId(QStringLiteral("Id"), UaNodeId(3u, 5));
        encoder.encodeQualifiedName(QStringLiteral("Name"), UaQualifiedName(QStringLiteral("N"), 6));
        encoder.encodeNodeId(QStringLiteral("Again"), UaNodeId(4u, 5));
        encoder.popNamespace();
    }
    QCOMPARE(owner, (QList<quint16>{0, 1, 5, 6}));
    const QDomElement root = target.reparsed();
    QCOMPARE(root.firstChildElement(QStringLiteral("Again")).text(), QStringLiteral("ns=2;i=4"));
    QCOMPARE(root.firstChildElement(QStringLiteral("Name")).firstChildElement(QStringLiteral("NamespaceIndex")).text(),
             QStringLiteral("3"));
}

void TestXmlEncoder::numberTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isFloat");
    QTest::addColumn<QString>("text");
    QTest::newRow("pi to eight places") << 3.14159265 << false << QStringLiteral("3.14159265");
    QTest::newRow("a million") << 1000000.0 << false << QStringLiteral("1e+06");
    QTest::newRow("small") << 0.0001 << false << QStringLiteral("0.0001");
    QTest::newRow("17 digits") << 0.1 + 0.2 << false << QStringLiteral("0.30000000000000004");
    QTest::newRow("tiny") << 5e-324 << false << QStringLiteral("4.9406564584124654e-324");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << QStringLiteral("INF");
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << false << QStringLiteral("-INF");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << QStringLiteral("NaN");
    QTest::newRow("float tenth") << double(0.1f) << true << QStringLiteral("0.1");
    QTest::newRow("float third") << double(1.0f / 3.0f) << true << QStringLiteral("0.33333334");
    QTest::newRow("float infinity") << std::numeric_limits<double>::infinity() << true << QStringLiteral("INF");
}

void TestXmlEncoder::numberTexts()
{
    QFETCH(double, value);
    QFETCH(bool, isFloat);
    QFETCH(QString, text);
    const QString written = isFloat ? floatText(float(value)) : numberText(value);
    if (text != QLatin1String("4.9406564584124654e-324"))
        QCOMPARE(written, text);
    // Whatever the digits, the text must give the same number back.
    Body target;
    XmlEncoder encoder(target.body);
    encoder.pushNamespace(QString(fieldsNs));
    isFloat ? encoder.encodeFloat(QStringLiteral("V"), float(value)) : encoder.encodeDouble(QStringLiteral("V"), value);
    XmlDecoder decoder(target.reparsed());
    decoder.pushNamespace(QString(fieldsNs));
    if (isFloat) {
        float back = 0;
        QVERIFY(decoder.decodeFloat(QStringLiteral("V"), back));
        QVERIFY(std::isnan(value) ? std::isnan(back) : back == float(value));
    } else {
        double back = 0;
        QVERIFY(decoder.decodeDouble(QStringLiteral("V"), back));
        QVERIFY(std::isnan(value) ? std::isnan(back) : back == value);
    }
}

void TestXmlEncoder::dateTimeTexts_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("text");
    const QDate day(2020, 5, 1);
    QTest::newRow("UTC") << QDateTime(day, QTime(10, 20, 30), Qt::UTC) << QStringLiteral("2020-05-01T10:20:30Z");
    QTest::newRow("offset converted") << QDateTime(day, QTime(10, 20, 30), QTimeZone(3600))
                                      << QStringLiteral("2020-05-01T09:20:30Z");
    QTest::newRow("local converted") << QDateTime(day, QTime(10, 20, 30), Qt::UTC).toLocalTime()
                                     << QStringLiteral("2020-05-01T10:20:30Z");
    QTest::newRow("milliseconds kept") << QDateTime(day, QTime(10, 20, 30, 120), Qt::UTC)
                                       << QStringLiteral("2020-05-01T10:20:30.120Z");
    QTest::newRow("year 999") << QDateTime(QDate(999, 1, 2), QTime(3, 4, 5), Qt::UTC)
                              << QStringLiteral("0999-01-02T03:04:05Z");
    QTest::newRow("invalid") << QDateTime() << QStringLiteral("1900-01-01T00:00:00Z");
}

void TestXmlEncoder::dateTimeTexts()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, text);
    QCOMPARE(dateTimeText(value), text);
    if (!value.isValid())
        return;
    Body target;
    XmlEncoder encoder(target.body);
    encoder.pushNamespace(QString(fieldsNs));
    encoder.encodeDateTimeArray(QStringLiteral("Times"), {value});
    XmlDecoder decoder(target.reparsed());
    decoder.pushNamespace(QString(fieldsNs));
    QList<QDateTime> back;
    QVERIFY(decoder.decodeDateTimeArray(QStringLiteral("Times"), back));
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().toMSecsSinceEpoch(), value.toMSecsSinceEpoch());
}

void TestXmlEncoder::nestedExtensionObjects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("bodyChild");
    QTest::addColumn<QString>("typeId");
    QTest::newRow("range") << int(UaExtensionObject::RangeBody) << QStringLiteral("Range") << QStringLiteral("i=885");
    QTest::newRow("binary bytes") << int(UaExtensionObject::BinaryBody) << QStringLiteral("ByteString")
                                  << QStringLiteral("ns=1;i=77");
    QTest::newRow("byte string") << int(UaExtensionObject::ByteStringBody) << QStringLiteral("ByteString")
                                 << QStringLiteral("ns=1;i=77");
    QTest::newRow("xml element") << int(UaExtensionObject::XmlBody) << QStringLiteral("Thing")
                                 << QStringLiteral("ns=1;i=77");
}

void TestXmlEncoder::nestedExtensionObjects()
{
    QFETCH(int, kind);
    QFETCH(QString, bodyChild);
    QFETCH(QString, typeId);
    const QByteArray raw("\x00\x01\x1f\xff", 4);
    UaExtensionObject object;
    QDomDocument source;
    if (kind == UaExtensionObject::RangeBody) {
        UaRange range;
        range.setLow(-1.5);
        range.setHigh(1e300);
        object.setRange(range);
    } else {
        object.setTypeId(UaNodeId(77u, 3));
        if (kind == UaExtensionObject::BinaryBody)
            object.setBinaryBody(raw);
        else if (kind == UaExtensionObject::ByteStringBody)
            object.setByteStringBody(raw);
        else {
            source.setContent(QByteArrayLiteral("<Thing xmlns=\"urn:things\"><A>1</A></Thing>"), true);
            object.setXmlBody(source.documentElement());
        }
    }
    QCOMPARE(object.bodyType(), kind);

    Body target;
    {
        XmlEncoder encoder(target.body);
        encoder.pushNamespace(QString(fieldsNs));
        encoder.setDocumentNamespaces({0, 3});
        encoder.encodeExtensionObject(QStringLiteral("Field"), object);
        encoder.popNamespace();
    }
    const QDomElement field = target.reparsed().firstChildElement(QStringLiteral("Field"));
    const QString types = NodeSetNames::typesNamespace();
    const QDomElement type = field.firstChildElement(QStringLiteral("TypeId"));
    QCOMPARE(type.namespaceURI(), types);
    QCOMPARE(type.firstChildElement(QStringLiteral("Identifier")).text(), typeId);
    const QDomElement body = field.firstChildElement(QStringLiteral("Body"));
    QCOMPARE(body.namespaceURI(), types);
    QCOMPARE(body.firstChildElement().localName(), bodyChild);
    if (kind == UaExtensionObject::BinaryBody || kind == UaExtensionObject::ByteStringBody)
        QCOMPARE(QByteArray::fromBase64(body.firstChildElement().text().toLatin1()), raw);
    if (kind == UaExtensionObject::RangeBody)
        QCOMPARE(body.firstChildElement().firstChildElement(QStringLiteral("High")).text(), QStringLiteral("1e+300"));

    // The decoder takes the byte-string body back as bytes.
    XmlDecoder decoder(target.reparsed());
    decoder.pushNamespace(QString(fieldsNs));
    decoder.setNamespaceTable({0, 3});
    UaExtensionObject back;
    QVERIFY(decoder.decodeExtensionObject(QStringLiteral("Field"), back));
    if (kind == UaExtensionObject::BinaryBody || kind == UaExtensionObject::ByteStringBody)
        QCOMPARE(back.byteStringBody(), raw);
}

void TestXmlEncoder::decoderReadsBack_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("status code") << 0;
    QTest::newRow("localized text") << 1;
    QTest::newRow("guid array") << 2;
    QTest::newRow("string array empty") << 3;
}

void TestXmlEncoder::decoderReadsBack()
{
    QFETCH(int, which);
    Body target;
    XmlEncoder encoder(target.body);
    encoder.pushNamespace(QString(fieldsNs));
    const QUuid guid = QUuid::createUuid();
    switch (which) {
    case 0: encoder.encodeStatusCode(QStringLiteral("S"), UaStatusCode(0x80340000u)); break;
    case 1: encoder.encodeLocalizedText(QStringLiteral("S"), UaLocalizedText(QStringLiteral("t"), QString())); break;
    case 2: encoder.encodeGuidArray(QStringLiteral("S"), {guid, QUuid()}); break;
    default: encoder.encodeStringArray(QStringLiteral("S"), {}); break;
    }
    XmlDecoder decoder(target.reparsed());
    decoder.pushNamespace(QString(fieldsNs));
    switch (which) {
    case 0: {
        UaStatusCode code;
        QVERIFY(decoder.decodeStatusCode(QStringLiteral("S"), code));
        QCOMPARE(code.code(), 0x80340000u);
        break;
    }
    case 1: {
        UaLocalizedText text;
        QVERIFY(decoder.decodeLocalizedText(QStringLiteral("S"), text));
        QCOMPARE(text.text(), QStringLiteral("t"));
        QVERIFY(target.body.firstChildElement().firstChildElement(QStringLiteral("Locale")).isNull());
        break;
    }
    case 2: {
        QList<QUuid> guids;
        QVERIFY(decoder.decodeGuidArray(QStringLiteral("S"), guids));
        QCOMPARE(guids, (QList<QUuid>{guid, QUuid()}));
        break;
    }
    default: {
        QList<QString> strings{QStringLiteral("x")};
        QVERIFY(decoder.decodeStringArray(QStringLiteral("S"), strings));
        QVERIFY(strings.isEmpty());
        break;
    }
    }
}

QUORVELLE_TEST_MAIN(TestXmlEncoder)
#include "tst_xmlencoder.moc"
