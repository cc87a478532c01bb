/*
 * Decodes structures and unions from XML value bodies and checks both the values read and the
 * bodies that must be refused. A test first resets the fixture and registers the DataTypes it
 * needs, because bodies are decoded against those definitions. Bodies come from stored fixture
 * documents, through load and valueObjects, or from strings, through bodyElement. Decoded
 * structures then pass through decodedAndRoundTripped, which adds a trip through the binary form
 * before their fields are compared. Refused bodies must leave the extension object with its XML,
 * and unions are built straight from their element.
 */
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "datatypefixture.h"
#include "formats/nodeset/xmldecoder.h"
#include "genericvaluefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDomDocument>
#include <QFile>
#include <QLoggingCategory>
#include <QtTest>

using namespace GenericValueFixture;

namespace {

// The table maps 0 to 0 and 1 to 1, so a namespace index written in a body keeps its number when
// read, and the same table serves the binary form.
const QList<quint16> Table{0, 1};

// Ends the whole run through qFatal when the fixture cannot be read or parsed, so callers need no
// check of their own.
QDomDocument load(const QString& name)
{
    QFile file(QStringLiteral(QUORVELLE_TEST_DATA "/genericvalues/") + name);
    QDomDocument doc;
    // The true turns on namespace processing. Without it elements carry no namespace URI, and the
    // elementsByTagNameNS lookup in valueObjects would find nothing.
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file, true))
        qFatal("cannot read fixture %s", qPrintable(name));
    return doc;
}

// The extension objects of the first Value element, read as the NodeSet
// reader hands them over: with their XML bodies.
QList<UaExtensionObject> valueObjects(const QDomDocument& doc)
{
    // With no Value element in the document, at(0) gives a null node and toElement a null element.
    const QDomElement value =
        doc.documentElement().elementsByTagNameNS(QStringLiteral("http://opcfoundation.org/UA/2011/03/UANodeSet.xsd"), QStringLiteral("Value")).at(0).toElement();
    XmlDecoder decoder(value);
    decoder.setNamespaceTable(Table);
    // The ExtensionObject and ListOfExtensionObject elements are looked for in the namespace
    // pushed here, that of the namespace 0 types, while the Value element around them lies in the
    // UANodeSet namespace.
    decoder.pushNamespace(typesSchemaNamespace(0));
    QList<UaExtensionObject> objects;
    UaExtensionObject object;
    // A single object is tried first and a list only when that fails. The result of the list read
    // is not reported, so a caller must check the size or take value(0), which gives a default
    // object on an empty list where first() must not be called.
    if (decoder.decodeExtensionObject(QStringLiteral("ExtensionObject"), object))
        objects.append(object);
    else
        decoder.decodeExtensionObjectArray(QStringLiteral("ListOfExtensionObject"), objects);
    return objects;
}

// Decodes the XML body, then checks that the value goes through its binary
// body unchanged.
UaGenericValue decodedAndRoundTripped(UaExtensionObject object)
{
    // QCOMPARE and QVERIFY expand to a plain return and so cannot stand in a function that returns
    // a value. A failure is logged and answered with an empty value instead, on which the caller's
    // comparisons fail. The object is a parameter by value because decodeBody changes it in place
    // and callers pass elements of constant lists.
    if (!object.decodeBody(Table) || object.bodyType() != UaExtensionObject::GenericValueBody) {
        qWarning("XML body not decoded");
        return UaGenericValue();
    }
    const UaGenericValue value = object.toGenericValue();
    const QByteArray bytes = value.toBinary(Table);
    // The DataType is handed over beside the bytes, and the table must be the one used for
    // writing, or namespace indexes in the fields would change.
    const UaGenericValue back(value.dataTypeId(), Table, bytes);
    // The two conditions catch different failures: bytes that cannot be read, and bytes that read
    // as another value. In the second case the warning ends after its colon, since there is no
    // decode problem to print.
    if (!back.decodeProblem().isEmpty() || back != value) {
        qWarning("binary round trip differs: %s", qPrintable(back.decodeProblem()));
        return UaGenericValue();
    }
    return value;
}

// The caller supplies the document so that it outlives the returned element, which is only a
// handle into the document's tree.
QDomElement bodyElement(const QString& xml, QDomDocument& doc)
{
    if (!doc.setContent(xml, true))
        qFatal("fixture is not XML");
    return doc.documentElement();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the rows for
// the slot without that ending. buildBaseModelTypes is a plain private method so that it is not
// run as a test.
class TestGenericValueXml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void percentEncodedNamespace();
    void axisInformation();
    void programDiagnostic();
    void engineeringUnitField();
    void badBodiesStayXml_data();
    void badBodiesStayXml();
    void unions_data();
    void unions();

private:
    void buildBaseModelTypes();
};

void TestGenericValueXml::initTestCase()
{
    // Only the debug messages of this category are switched off; its warnings still come through.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.genericvalue.debug=false"));
}

// Must run after reset, as both callers do it. Types go in before those whose fields name them:
// the enumeration before AxisInformation, StatusResult before ProgramDiagnosticDataType.
void TestGenericValueXml::buildBaseModelTypes()
{
    // In OPC UA these names stand for 0, 1 and 2, so the 1 that axisInformation expects is Log.
    enumeration(ns0(12077), QStringLiteral("AxisScaleEnumeration"),
                {QStringLiteral("Linear"), QStringLiteral("Log"), QStringLiteral("Ln")});
    // The last two arguments are the ids of the binary and the XML encoding, in this order. The 1
    // after the type of AxisSteps is the value rank, a one-dimensional array; fields without it
    // are scalars.
    structure(ns0(12079), QStringLiteral("AxisInformation"), ns0(22),
              {field(QStringLiteral("EngineeringUnits"), ns0(887)), field(QStringLiteral("EURange"), ns0(884)),
               field(QStringLiteral("Title"), ns0(21)), field(QStringLiteral("AxisScaleType"), ns0(12077)),
               field(QStringLiteral("AxisSteps"), ns0(11), 1)},
              ns0(12089), ns0(12081));
    // Fields declared with 294 are read as DateTime, 13, through this base type.
    DataTypeFixture::dataType(ns0(294), QStringLiteral("UtcTime"), ns0(13));
    structure(ns0(299), QStringLiteral("StatusResult"), ns0(22),
              {field(QStringLiteral("StatusCode"), ns0(19)), field(QStringLiteral("DiagnosticInfo"), ns0(25))},
              ns0(301), ns0(300));
    structure(ns0(894), QStringLiteral("ProgramDiagnosticDataType"), ns0(22),
              {field(QStringLiteral("CreateSessionId"), ns0(17)), field(QStringLiteral("CreateClientName"), ns0(12)),
               field(QStringLiteral("InvocationCreationTime"), ns0(294)),
               field(QStringLiteral("LastTransitionTime"), ns0(294)), field(QStringLiteral("LastMethodCall"), ns0(12)),
               field(QStringLiteral("LastMethodSessionId"), ns0(17)),
               field(QStringLiteral("LastMethodInputArguments"), ns0(296), 1),
               field(QStringLiteral("LastMethodOutputArguments"), ns0(296), 1),
               field(QStringLiteral("LastMethodCallTime"), ns0(294)),
               field(QStringLiteral("LastMethodReturnStatus"), ns0(299))},
              ns0(896), ns0(895));
}

void TestGenericValueXml::percentEncodedNamespace()
{
    // Namespace 1 gets a URI with a blank in it, which an XML namespace may write as %20. Both
    // spellings have to lead to the same DataType.
    reset(QStringLiteral("http://example.com/Test Model/"));
    structure(ns1(3001), QStringLiteral("Abc"), ns0(22),
              {field(QStringLiteral("a"), ns0(6)), field(QStringLiteral("b"), ns0(12), -1, true),
               field(QStringLiteral("c"), ns0(1), -1, true)},
              ns1(5001), ns1(5002));
    const QDomDocument doc = load(QStringLiteral("encodeduri.xml"));
    const QList<UaExtensionObject> objects = valueObjects(doc);
    QCOMPARE(objects.size(), 1);
    // Reading the ExtensionObject element leaves its body as XML; decoding against the DataType is
    // a separate step.
    QCOMPARE(objects.first().bodyType(), int(UaExtensionObject::XmlBody));

    // Straight from the body, and through the extension object.
    const UaGenericValue direct(ns1(5002), Table, objects.first().xmlBody());
    QCOMPARE(direct.decodeProblem(), QString());
    QCOMPARE(direct.fieldValue(QStringLiteral("a")).toInt32(), 5);
    QCOMPARE(direct.fieldValue(QStringLiteral("b")).toString(), QStringLiteral("x"));
    // An optional field that the value leaves out reads as null and is no decode problem.
    QVERIFY(direct.fieldValue(QStringLiteral("c")).isNull());
    QCOMPARE(decodedAndRoundTripped(objects.first()), direct);
}

void TestGenericValueXml::axisInformation()
{
    // The nested fields are checked as extension objects held in values, so the test stops here
    // with a clear message if values cannot hold them.
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");
    reset();
    buildBaseModelTypes();
    const QDomDocument doc = load(QStringLiteral("axisinformation.xml"));
    const UaGenericValue axis = decodedAndRoundTripped(valueObjects(doc).value(0));
    QCOMPARE(axis.dataTypeId(), ns0(12079));
    const UaEUInformation units = firstExtensionObjectOf(axis.fieldValue(QStringLiteral("EngineeringUnits"))).toEUInformation();
    QCOMPARE(units.unitId(), 4408652);
    QCOMPARE(units.displayName().text(), QStringLiteral("°C"));
    QCOMPARE(units.description().text(), QStringLiteral("degree Celsius"));
    const UaRange range = firstExtensionObjectOf(axis.fieldValue(QStringLiteral("EURange"))).toRange();
    QCOMPARE(range.low(), -10.0);
    QCOMPARE(range.high(), 90.5);
    QCOMPARE(axis.fieldValue(QStringLiteral("Title")).toLocalizedText().text(), QStringLiteral("Temperature"));
    // The kind is checked as well as the number, since 1 alone does not tell an enumeration from a
    // plain integer.
    QCOMPARE(axis.fieldValue(QStringLiteral("AxisScaleType")).valueType(), int(UaValue::Enumeration));
    QCOMPARE(axis.fieldValue(QStringLiteral("AxisScaleType")).toInt32(), 1);
    // The parentheses are needed: without them the preprocessor would split the macro argument at
    // the comma inside the braces.
    QCOMPARE(axis.fieldValue(QStringLiteral("AxisSteps")).toDoubleArray(), (QList<double>{1.0, 2.5}));
}

void TestGenericValueXml::programDiagnostic()
{
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");
    reset();
    buildBaseModelTypes();
    const QDomDocument doc = load(QStringLiteral("programdiagnostic.xml"));
    const UaGenericValue diagnostic = decodedAndRoundTripped(valueObjects(doc).value(0));
    QCOMPARE(diagnostic.dataTypeId(), ns0(894));
    QCOMPARE(diagnostic.fieldValue(QStringLiteral("CreateSessionId")).toNodeId(), UaNodeId(77u, 1));
    QCOMPARE(diagnostic.fieldValue(QStringLiteral("LastMethodCall")).toString(), QStringLiteral("Start"));
    const QList<UaExtensionObject> inputs =
        extensionObjectsOf(diagnostic.fieldValue(QStringLiteral("LastMethodInputArguments")));
    QCOMPARE(inputs.size(), 2);
    QCOMPARE(inputs.at(0).toArgument().name(), QStringLiteral("Context"));
    QCOMPARE(inputs.at(0).toArgument().dataTypeId(), ns0(12));
    QCOMPARE(inputs.at(1).toArgument().arrayDimensions(), QList<quint32>{3});
    QCOMPARE(inputs.at(1).toArgument().description().text(), QStringLiteral("Levels to run"));
    // An empty array is a null value, which fieldValue does not answer.
    const UaValue outputs = diagnostic.fieldValues().at(7);
    // Position 7 is LastMethodOutputArguments, the eighth field declared in buildBaseModelTypes,
    // so a field inserted before it shifts the index. The value must still say that it is an
    // array, though it holds no elements.
    QCOMPARE(outputs.arrayType(), int(UaValue::Array));
    QVERIFY(extensionObjectsOf(outputs).isEmpty());
    const UaGenericValue status =
        firstExtensionObjectOf(diagnostic.fieldValue(QStringLiteral("LastMethodReturnStatus"))).toGenericValue();
    QCOMPARE(status.fieldValue(QStringLiteral("StatusCode")).toStatusCode().code(), 0x80340000u);
    QCOMPARE(diagnostic.fieldValue(QStringLiteral("LastMethodCallTime")).toDateTime(),
             QDateTime(QDate(2024, 5, 6), QTime(7, 9, 1), Qt::UTC));
}

void TestGenericValueXml::engineeringUnitField()
{
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");
    // The URI of namespace 1 decides the XML namespace in which the fields of its structures are
    // looked for, so it has to be the one used in the fixture document.
    reset(QStringLiteral("http://opcfoundation.org/UA/PackML/"));
    structure(ns1(14), QStringLiteral("PackMLCountDataType"), ns0(22),
              {field(QStringLiteral("ID"), ns0(6)), field(QStringLiteral("Name"), ns0(12)),
               field(QStringLiteral("Unit"), ns0(887)), field(QStringLiteral("Count"), ns0(6)),
               field(QStringLiteral("AccCount"), ns0(6))},
              ns1(69), ns1(70));
    const QDomDocument doc = load(QStringLiteral("countunit.xml"));
    const QList<UaExtensionObject> objects = valueObjects(doc);
    QCOMPARE(objects.size(), 1);
    const UaGenericValue count = decodedAndRoundTripped(objects.first());
    QCOMPARE(firstExtensionObjectOf(count.fieldValue(QStringLiteral("Unit"))).toEUInformation().unitId(), 4405814);
    // The field after the unit reads in its place.
    QCOMPARE(count.fieldValue(QStringLiteral("Count")).toInt32(), 3);
    QCOMPARE(count.fieldValue(QStringLiteral("AccCount")).toInt32(), 300);
}

void TestGenericValueXml::badBodiesStayXml_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("reason");

    // EncodingMask has one bit for each optional field, in order of declaration: bit 0 is b and
    // bit 1 is c. The required field a has no bit and must be present under any mask.
    QTest::newRow("unknown element") << "<EncodingMask>0</EncodingMask><a>5</a><zz>1</zz>" << "zz is not a field";
    QTest::newRow("missing field element") << "<EncodingMask>0</EncodingMask>" << "field a cannot be read";
    QTest::newRow("text of another kind") << "<EncodingMask>0</EncodingMask><a>five</a>" << "field a cannot be read";
    // Mask 2 sets bit 1 and so announces c, which the body does not hold.
    QTest::newRow("masked field missing") << "<EncodingMask>2</EncodingMask><a>5</a>" << "field c cannot be read";
    // Mask 4 sets bit 2, but the structure has only two optional fields, so the mask itself is
    // refused.
    QTest::newRow("mask beyond the optional fields") << "<EncodingMask>4</EncodingMask><a>5</a>" << "EncodingMask";
}

void TestGenericValueXml::badBodiesStayXml()
{
    QFETCH(QString, content);
    QFETCH(QString, reason);

    reset();
    structure(ns1(3001), QStringLiteral("Abc"), ns0(22),
              {field(QStringLiteral("a"), ns0(6)), field(QStringLiteral("b"), ns0(12), -1, true),
               field(QStringLiteral("c"), ns0(1), -1, true)},
              ns1(5001), ns1(5002));
    QDomDocument doc;
    const QDomElement body =
        bodyElement(QStringLiteral("<Abc xmlns=\"urn:test:types/Types.xsd\">%1</Abc>").arg(content), doc);
    UaExtensionObject object;
    object.setTypeId(ns1(5002));
    object.setXmlBody(body);

    // The capture must exist before decodeBody runs, or the messages checked below would be
    // missed.
    TraceCapture trace;
    QVERIFY(!object.decodeBody(Table));
    QCOMPARE(object.bodyType(), int(UaExtensionObject::XmlBody));
    // Comparing QDom nodes tells whether both are the same node, not whether their content is
    // alike, so a rebuilt copy of the body would fail here.
    QVERIFY(object.xmlBody() == body);
    const QString errors = trace.lines(0).join('\n');
    QVERIFY2(errors.contains(reason), qPrintable(errors));
}

void TestGenericValueXml::unions_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<UaNodeId>("type");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("switchField");

    // A union of namespace 0 lies in the OPC UA Types namespace.
    QTest::newRow("namespace 0") << QStringLiteral("urn:test:types") << ns0(32001)
                                 << "<Choice xmlns=\"http://opcfoundation.org/UA/2008/02/Types.xsd\">"
                                    "<SwitchField>2</SwitchField><B>x</B></Choice>"
                                 << 2;
    // The XML namespace is the model's URI with Types.xsd added. A slash goes between them only
    // where the URI does not end in one: compare urn:test:types/Types.xsd in the last row.
    QTest::newRow("percent-encoded namespace") << QStringLiteral("http://example.com/Test Model/") << ns1(3400)
                                               << "<Choice xmlns=\"http://example.com/Test%20Model/Types.xsd\">"
                                                  "<SwitchField>1</SwitchField><A>4</A></Choice>"
                                               << 1;
    QTest::newRow("namespace as written") << QStringLiteral("http://example.com/Test Model/") << ns1(3400)
                                          << "<Choice xmlns=\"http://example.com/Test Model/Types.xsd\">"
                                             "<SwitchField>1</SwitchField><A>4</A></Choice>"
                                          << 1;
    // SwitchField counts the fields from 1, so 1 selects A and 2 selects B, while 0 is a valid
    // union with no value.
    QTest::newRow("nothing selected") << QStringLiteral("urn:test:types") << ns1(3400)
                                      << "<Choice xmlns=\"urn:test:types/Types.xsd\"><SwitchField>0</SwitchField></Choice>"
                                      << 0;
}

void TestGenericValueXml::unions()
{
    QFETCH(QString, uri);
    QFETCH(UaNodeId, type);
    QFETCH(QString, body);
    QFETCH(int, switchField);

    reset(uri);
    unionType(type, QStringLiteral("Choice"), {field(QStringLiteral("A"), ns0(6)), field(QStringLiteral("B"), ns0(12))});
    QDomDocument doc;
    const UaUnion value(type, Table, bodyElement(body, doc));
    QCOMPARE(value.decodeProblem(), QString());
    QCOMPARE(value.switchField(), switchField);
    // For a switch of 0 there is no value to compare; the empty decode problem and the switch
    // itself are the whole check.
    if (switchField == 2)
        QCOMPARE(value.value().toString(), QStringLiteral("x"));
    if (switchField == 1)
        QCOMPARE(value.value().toInt32(), 4);
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QUORVELLE_TEST_MAIN(TestGenericValueXml)
#include "tst_genericvaluexml.moc"
