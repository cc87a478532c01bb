/*
 * Checks that XML bodies of Argument, Range, EUInformation and EnumValueType are decoded into
 * their value classes, and that a body which does not fit is kept as XML. The information model is
 * rebuilt before every row, because the bodies carry only an encoding id and the DataTypes must be
 * there to resolve it. Each data-driven test wraps parsed XML in a UaExtensionObject, calls
 * decodeBody and flattens the result to one line that is compared with the summary of the row. One
 * test first sends the undecoded body through the binary encoder and decoder; another writes the
 * decoded Argument back and compares the XML.
 */
#include "core/model/noderegistry.h"
#include "core/values/structurebodycodec.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uarange.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "formats/nodeset/xmldecoder.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include "structurefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDataStream>
#include <QDomDocument>
#include <QtTest>

using namespace StructureFixture;

// XML bodies of the standard structures as NodeSet2 files hold them, read by
// the NodeSet layer's XML decoder once the base model's DataTypes are there.
class TestStandardXmlBodies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void bodies_data();
    void bodies();
    void bodyThroughModelFile();
    void argumentBodies_data();
    void argumentBodies();
};

namespace {

// Default namespace of the bodies, put in for %1 by the rows and tests. The unprefixed child
// elements inherit it.
const QString TypesNs = QStringLiteral("http://opcfoundation.org/UA/2008/02/Types.xsd");

// Parses with namespace processing on, so that the elements carry their namespace and local name.
QDomElement element(const QString& xml)
{
    QDomDocument document;
    // The parse stands outside the assertion, as Q_ASSERT does not evaluate its condition in
    // builds without assertions. Q_UNUSED keeps such builds free of a warning.
    const bool parsed = bool(document.setContent(xml, true));
    Q_ASSERT(parsed);
    Q_UNUSED(parsed);
    return document.documentElement();
}

// Gives an object in the state before decoding: the type id is still that of the encoding, in
// namespace 0, and the body is the bare DOM node.
UaExtensionObject xmlBody(quint32 encodingId, const QDomNode& body)
{
    UaExtensionObject object;
    object.setTypeId(UaNodeId(encodingId, 0));
    object.setXmlBody(body);
    return object;
}

} // namespace

// QtTest calls this before every row, so no row sees what an earlier one left. The last id of each
// type is the one the rows use as encodingId: 297 for Argument (296), 885 for Range (884), 888 for
// EUInformation (887) and 7616 for EnumValueType (7594).
void TestStandardXmlBodies::init()
{
    reset();
    structureType(ns0(296), ns0(22), {}, false, ns0(298), ns0(297));
    structureType(ns0(884), ns0(22), {}, false, ns0(886), ns0(885));
    structureType(ns0(887), ns0(22), {}, false, ns0(889), ns0(888));
    structureType(ns0(7594), ns0(22), {}, false, ns0(8251), ns0(7616));
}

void TestStandardXmlBodies::cleanupTestCase()
{
    clearInformationModel();
}

// bodyType is the kind expected after decoding. It also selects how bodies() builds the text for
// the summary; rows that expect XmlBody leave the summary empty.
void TestStandardXmlBodies::bodies_data()
{
    QTest::addColumn<quint32>("encodingId");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("bodyType");
    QTest::addColumn<QString>("summary");

    // From the DI model: the field is named DataType there.
    QTest::newRow("argument as in NodeSet files")
        << 297u
        << QStringLiteral("<Argument xmlns=\"%1\"><Name>Context</Name><DataType><Identifier>i=12</Identifier></DataType>"
                          "<ValueRank>-1</ValueRank><ArrayDimensions /><Description /></Argument>").arg(TypesNs)
        << int(UaExtensionObject::ArgumentBody) << QStringLiteral("Context i=12 -1 0");
    // Names the field DataTypeId, where the row above has DataType: both must be read. The last
    // number of the summary is the count of dimensions, so the single dimension 16 gives 1.
    QTest::newRow("argument with dimensions")
        << 297u
        << QStringLiteral("<Argument xmlns=\"%1\"><Name>Data</Name><DataTypeId><Identifier>i=3</Identifier></DataTypeId>"
                          "<ValueRank>1</ValueRank><ArrayDimensions><UInt32>16</UInt32></ArrayDimensions>"
                          "<Description><Locale>en</Locale><Text>Bytes</Text></Description></Argument>").arg(TypesNs)
        << int(UaExtensionObject::ArgumentBody) << QStringLiteral("Data i=3 1 1");
    // The summary leaves out the namespace URI, which bodies() compares with a fixed text. A
    // further EUInformation row has to use the same URI.
    QTest::newRow("eu information")
        << 888u
        << QStringLiteral("<EUInformation xmlns=\"%1\"><NamespaceUri>http://www.opcfoundation.org/UA/units/un/cefact"
                          "</NamespaceUri><UnitId>4408652</UnitId><DisplayName><Locale>en</Locale><Text>°C</Text>"
                          "</DisplayName><Description><Locale>en</Locale><Text>degree Celsius</Text></Description>"
                          "</EUInformation>").arg(TypesNs)
        << int(UaExtensionObject::EUInformationBody) << QStringLiteral("4408652 °C degree Celsius");
    // The numbers are doubles printed by arg() in its short form, so -5 appears without decimals.
    QTest::newRow("range") << 885u
                           << QStringLiteral("<Range xmlns=\"%1\"><Low>-5</Low><High>100.5</High></Range>").arg(TypesNs)
                           << int(UaExtensionObject::RangeBody) << QStringLiteral("-5 100.5");
    // An empty Locale element must not hinder decoding.
    QTest::newRow("enum value type")
        << 7616u
        << QStringLiteral("<EnumValueType xmlns=\"%1\"><Value>1</Value><DisplayName><Locale /><Text>On</Text>"
                          "</DisplayName><Description><Locale /><Text>Switched on</Text></Description>"
                          "</EnumValueType>").arg(TypesNs)
        << int(UaExtensionObject::EnumValueTypeBody) << QStringLiteral("1 On Switched on");
    // One unreadable field is enough to keep the whole body as XML, although High could be read;
    // no half-filled Range may come out.
    QTest::newRow("not a number stays XML")
        << 885u << QStringLiteral("<Range xmlns=\"%1\"><Low>low</Low><High>1</High></Range>").arg(TypesNs)
        << int(UaExtensionObject::XmlBody) << QString();
    // Low alone would be readable, but a Range made from it would lose Middle. The body therefore
    // stays whole.
    QTest::newRow("unknown element stays XML")
        << 885u << QStringLiteral("<Range xmlns=\"%1\"><Low>1</Low><Middle>2</Middle></Range>").arg(TypesNs)
        << int(UaExtensionObject::XmlBody) << QString();
}

void TestStandardXmlBodies::bodies()
{
    QFETCH(quint32, encodingId);
    QFETCH(QString, xml);
    QFETCH(int, bodyType);
    QFETCH(QString, summary);

    UaExtensionObject object = xmlBody(encodingId, element(xml));
    // Must exist before decodeBody, since the default branch below counts the error lines of that
    // call.
    TraceCapture trace;
    // The list maps the namespace indexes of the body to those of the program by position. Here 0
    // stays 0 and 1 stays 1.
    object.decodeBody({0, 1});
    // Checked before the switch, so the conversions below run only on an object that has the
    // matching body.
    QCOMPARE(object.bodyType(), bodyType);
    QString actual;
    switch (bodyType) {
    case UaExtensionObject::ArgumentBody: {
        const UaArgument a = object.toArgument();
        // The two texts are filled in by one call and the numbers after them. The first row gives
        // "Context i=12 -1 0".
        actual = QStringLiteral("%1 %2 %3 %4").arg(a.name(), a.dataTypeId().toString()).arg(a.valueRank())
                     .arg(a.arrayDimensionsCount());
        // Decoding replaces the encoding id 297 by the id of the DataType itself.
        QCOMPARE(object.typeId(), ns0(296));
        break;
    }
    case UaExtensionObject::EUInformationBody: {
        const UaEUInformation e = object.toEUInformation();
        actual = QStringLiteral("%1 %2 %3").arg(e.unitId()).arg(e.displayName().text(), e.description().text());
        QCOMPARE(e.namespaceUri(), QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact"));
        break;
    }
    case UaExtensionObject::RangeBody:
        actual = QStringLiteral("%1 %2").arg(object.toRange().low()).arg(object.toRange().high());
        break;
    case UaExtensionObject::EnumValueTypeBody: {
        const UaEnumValueType v = object.toEnumValueType();
        actual = QStringLiteral("%1 %2 %3").arg(v.value()).arg(v.displayName().text(), v.description().text());
        break;
    }
    default:
        // A body left as XML must be reported by exactly one error line. The text stays empty, as
        // the summary of these rows is.
        QCOMPARE(trace.lines(0).size(), 1);
        break;
    }
    QCOMPARE(actual, summary);
}

// Encodes an undecoded body, reads it back and only then decodes it, so the XML has to survive the
// binary form well enough to be understood afterwards.
void TestStandardXmlBodies::bodyThroughModelFile()
{
    // Through a model file the body comes back parsed without namespaces; it
    // is read with them again.
    const UaExtensionObject written = xmlBody(
        888u, element(QStringLiteral("<EUInformation xmlns=\"%1\"><UnitId>5</UnitId><DisplayName><Text>m</Text>"
                                     "</DisplayName></EUInformation>").arg(TypesNs)));
    QByteArray bytes;
    {
        // The inner scope ends encoder and stream before the bytes are read.
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        BinaryEncoder encoder(&stream, {0, 1});
        encoder.encodeExtensionObject(QStringLiteral("Value"), written);
    }
    QDataStream stream(bytes);
    BinaryDecoder decoder(&stream);
    // Set before the read. With this table the ids keep their namespace indexes.
    decoder.setNamespaceTable({0, 1});
    UaExtensionObject read;
    QVERIFY(decoder.decodeExtensionObject(QStringLiteral("Value"), read));
    // The binary decoder does not interpret the body; it remains XML until decodeBody is called.
    QCOMPARE(read.bodyType(), int(UaExtensionObject::XmlBody));
    QVERIFY(read.decodeBody({0, 1}));
    // The body has neither NamespaceUri nor Description, so this also shows that absent fields do
    // not stop the decoding.
    QCOMPARE(read.toEUInformation().unitId(), 5);
    QCOMPARE(read.toEUInformation().displayName().text(), QStringLiteral("m"));
}

void TestStandardXmlBodies::argumentBodies_data()
{
    // The fields of an Argument body as read, and the body written back.
    QTest::addColumn<QString>("fields");
    // Name, DataType, value rank, dimensions, locale and text, separated by bars. An empty locale
    // or text shows as "-", while a missing name or dimension list leaves its place empty.
    QTest::addColumn<QString>("summary");
    // The full set of fields in the writer's order. It differs from the fields read where those
    // were incomplete, in another order or held an empty Locale.
    QTest::addColumn<QString>("written");

    // Builds the fields in the order in which the writer puts them, so it serves for input and
    // expected output alike. An empty description argument leaves that element out, which only
    // input may do: the writer always puts one.
    auto body = [](const QString& name, const QString& dataType, const QString& rank, const QString& dimensions,
                   const QString& description) {
        return QStringLiteral("<Name>%1</Name><DataType><Identifier>%2</Identifier></DataType>"
                              "<ValueRank>%3</ValueRank><ArrayDimensions>%4</ArrayDimensions>%5")
            .arg(name, dataType, rank, dimensions, description);
    };
    const QString none = QStringLiteral("<ArrayDimensions/>");
    QTest::newRow("every field, description with locale and text")
        << body("Data", "i=3", "1", "<UInt32>16</UInt32>", "<Description><Locale>en</Locale><Text>Bytes</Text></Description>")
        << "Data|i=3|1|16|en|Bytes"
        << body("Data", "i=3", "1", "<UInt32>16</UInt32>", "<Description><Locale>en</Locale><Text>Bytes</Text></Description>");
    // A missing locale must stay missing when written, not turn into an empty Locale element.
    QTest::newRow("description with text only")
        << body("ShelvingTime", "i=290", "-1", "", "<Description><Text>How long</Text></Description>")
        << "ShelvingTime|i=290|-1||-|How long"
        << body("ShelvingTime", "i=290", "-1", "", "<Description><Text>How long</Text></Description>");
    QTest::newRow("description with locale only")
        << body("A", "i=6", "-1", "", "<Description><Locale>de</Locale></Description>") << "A|i=6|-1||de|-"
        << body("A", "i=6", "-1", "", "<Description><Locale>de</Locale></Description>");
    QTest::newRow("description empty")
        << body("A", "i=6", "-1", "", "<Description/>") << "A|i=6|-1||-|-"
        << body("A", "i=6", "-1", "", "<Description/>");
    // An empty Locale reads the same as none, so it is gone from the written form.
    QTest::newRow("description with empty locale and text")
        << body("A", "i=6", "-1", "", "<Description><Locale/><Text>t</Text></Description>") << "A|i=6|-1||-|t"
        << body("A", "i=6", "-1", "", "<Description><Text>t</Text></Description>");
    // Reads like an empty description, and is written as an empty element.
    QTest::newRow("description absent") << body("A", "i=6", "-1", "", "") << "A|i=6|-1||-|-"
                                        << body("A", "i=6", "-1", "", "<Description/>");
    QTest::newRow("Boolean") << body("On", "i=1", "-1", "", "<Description/>") << "On|i=1|-1||-|-"
                             << body("On", "i=1", "-1", "", "<Description/>");
    QTest::newRow("Number") << body("N", "i=26", "-1", "", "<Description/>") << "N|i=26|-1||-|-"
                            << body("N", "i=26", "-1", "", "<Description/>");
    // Index 1 must survive both ways; the reader and the writer are given the same list {0, 1}.
    QTest::newRow("DataType of another namespace") << body("M", "ns=1;i=3001", "-1", "", "<Description/>")
                                                   << "M|ns=1;i=3001|-1||-|-"
                                                   << body("M", "ns=1;i=3001", "-1", "", "<Description/>");
    // An empty DataType reads as the null id, which is written out in full as i=0.
    QTest::newRow("DataType empty")
        << QStringLiteral("<Name>E</Name><DataType/><ValueRank>-1</ValueRank><ArrayDimensions/><Description/>")
        << "E|i=0|-1||-|-" << body("E", "i=0", "-1", "", "<Description/>");
    QTest::newRow("DataType absent")
        << QStringLiteral("<Name>E</Name><ValueRank>-1</ValueRank><ArrayDimensions/><Description/>")
        << "E|i=0|-1||-|-" << body("E", "i=0", "-1", "", "<Description/>");
    QTest::newRow("name empty") << body("", "i=12", "-1", "", "<Description/>") << "|i=12|-1||-|-"
                                << body("", "i=12", "-1", "", "<Description/>");
    // Name and Description are both absent here; the writer adds them as empty elements.
    QTest::newRow("name absent")
        << QStringLiteral("<DataType><Identifier>i=12</Identifier></DataType><ValueRank>-1</ValueRank>") + none
        << "|i=12|-1||-|-" << body("", "i=12", "-1", "", "<Description/>");
    // An absent field holds its type's default: 0 for a number.
    QTest::newRow("value rank absent")
        << QStringLiteral("<Name>R</Name><DataType><Identifier>i=6</Identifier></DataType>") + none
        << "R|i=6|0||-|-" << body("R", "i=6", "0", "", "<Description/>");
    // A dimension of 0 is an entry like any other and must not be dropped: two entries go in and
    // two come out.
    QTest::newRow("value rank of two dimensions")
        << body("R", "i=6", "2", "<UInt32>3</UInt32><UInt32>0</UInt32>", "<Description/>") << "R|i=6|2|3,0|-|-"
        << body("R", "i=6", "2", "<UInt32>3</UInt32><UInt32>0</UInt32>", "<Description/>");
    // An absent list equals an empty one, even though value rank 1 announces an array.
    QTest::newRow("array dimensions absent")
        << QStringLiteral("<Name>R</Name><DataType><Identifier>i=6</Identifier></DataType><ValueRank>1</ValueRank>")
        << "R|i=6|1||-|-" << body("R", "i=6", "1", "", "<Description/>");
    // Fields are found by name and not by position. Written back, they stand in the writer's
    // order, with the absent ArrayDimensions added.
    QTest::newRow("fields in another order")
        << QStringLiteral("<Description><Text>d</Text></Description><ValueRank>1</ValueRank><Name>O</Name>"
                          "<DataType><Identifier>i=11</Identifier></DataType>")
        << "O|i=11|1||-|d" << body("O", "i=11", "1", "", "<Description><Text>d</Text></Description>");
}

// Makes the round trip for one Argument: parse, decode, compare the summary, write, compare the
// text. Decoding must succeed without a trace line of any level.
void TestStandardXmlBodies::argumentBodies()
{
    QFETCH(QString, fields);
    QFETCH(QString, summary);
    QFETCH(QString, written);

    UaExtensionObject object =
        xmlBody(297u, element(QStringLiteral("<Argument xmlns=\"%1\">%2</Argument>").arg(TypesNs, fields)));
    TraceCapture trace;
    QVERIFY2(object.decodeBody({0, 1}), qPrintable(trace.lines().join(QLatin1Char('\n'))));
    QCOMPARE(trace.lines(), QStringList());
    QCOMPARE(object.bodyType(), int(UaExtensionObject::ArgumentBody));
    const UaArgument argument = object.toArgument();
    // Dimensions 3 and 0 are shown as "3,0", so their order and number are compared and not just
    // their count.
    QStringList dimensions;
    for (quint32 dimension : argument.arrayDimensions())
        dimensions.append(QString::number(dimension));
    auto orDash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    // Three calls of arg() are needed because the overload for several texts takes no number. The
    // first row gives "Data|i=3|1|16|en|Bytes".
    QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5|%6")
                 .arg(argument.name(), argument.dataTypeId().toString())
                 .arg(argument.valueRank())
                 .arg(dimensions.join(QLatin1Char(',')), orDash(argument.description().locale()),
                      orDash(argument.description().text())),
             summary);

    XmlWriterNewSchema writer;
    writer.setNamespaceList({0, 1});
    QDomDocument document;
    // writeArgument adds its element below a parent, so a Value element is made to hold it and its
    // first child is what gets compared.
    QDomElement parent = document.createElement(QStringLiteral("Value"));
    document.appendChild(parent);
    writer.writeArgument(parent, document, argument);
    QString text;
    QTextStream stream(&text);
    // An indent of -1 makes Qt add no white space or line breaks, without which the plain text
    // comparison would fail.
    parent.firstChildElement().save(stream, -1);
    // The written element, its uax: prefixes taken off.
    text.remove(QStringLiteral("uax:"));
    // Brings the pair made by body() for an empty list into the short form Qt saves for an element
    // without children. Only ArrayDimensions is treated so: an empty Name is expected as an
    // opening and a closing tag.
    written.replace(QStringLiteral("<ArrayDimensions></ArrayDimensions>"), QStringLiteral("<ArrayDimensions/>"));
    QCOMPARE(text, QStringLiteral("<Argument>%1</Argument>").arg(written));
}

QUORVELLE_TEST_MAIN(TestStandardXmlBodies)
#include "tst_standardxmlbodies.moc"
