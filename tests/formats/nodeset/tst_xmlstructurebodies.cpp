/*
 * Checks that structure and union values survive the trip through NodeSet XML. Each round trip
 * registers a DataType, fills a value of it, puts the value into a UaExtensionObject and has the
 * writer turn that into an element, which is serialized to text and parsed again. The test looks
 * at the parsed element first and then decodes it to compare the field values. Decoding depends on
 * the namespace list as the writer left it and on the registered types, so both round trips begin
 * with reset().
 */
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/nodesetserializer.h"
#include "formats/nodeset/xmldecoder.h"
#include "formats/nodeset/xmlwriternewschema.h"

#include "genericvaluefixture.h"

#include "testmain.h"

#include <QDomDocument>
#include <QLoggingCategory>
#include <QTest>

#include <limits>

using namespace GenericValueFixture;

namespace {

// The ExtensionObject element as the NodeSet writer makes it inside a
// document, parsed again as a reader sees it.
QDomElement writtenAndParsed(XmlWriterNewSchema& writer, const UaExtensionObject& object, QDomDocument& parsed)
{
    // Going through text instead of handing over the DOM tree gives the names and namespaces a
    // reader would get. The caller supplies parsed so that the document outlives this call
    // together with the element returned from it.
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Value"));
    root.setAttribute(QStringLiteral("xmlns"), NodeSetNames::uaNodeSetNamespace());
    // The prefix is bound on the root, so a uax name anywhere below it resolves when the text is
    // parsed.
    root.setAttribute(QStringLiteral("xmlns:uax"), NodeSetNames::typesNamespace());
    document.appendChild(root);
    root.appendChild(writer.createExtensionObjectElement(document, object));
    // The true turns on namespace processing; localName() and namespaceURI(), which the tests
    // compare, depend on it.
    parsed.setContent(serializeNodeSetDocument(document, 4), true);
    return parsed.documentElement().firstChildElement();
}

// The written element read back as the readers do: the extension object,
// then its body.
bool readBack(const QDomElement& element, const QList<quint16>& namespaceTable, UaExtensionObject& back)
{
    // The decoder starts at the parent because the extension object is then asked for by its
    // element name, as a child.
    XmlDecoder decoder(element.parentNode());
    decoder.setNamespaceTable(namespaceTable);
    decoder.pushNamespace(NodeSetNames::typesNamespace());
    // The body is decoded only if the object itself was read; a failure in either step gives
    // false.
    return decoder.decodeExtensionObject(QStringLiteral("ExtensionObject"), back) && back.decodeBody(namespaceTable);
}

// The Range DataType with its "Default XML" encoding object, through which
// a Range body read from XML finds its type.
void addRangeEncoding()
{
    RoDidiNode* range = findNode(ns0(884));
    if (!range) {
        range = createNode(RoDidiNode::DataType, ns0(884));
        range->setBrowseName(UaQualifiedName(QStringLiteral("Range"), 0));
    }
    // An encoding that is already registered ends the call here, so repeated calls add no second
    // node or reference.
    if (findNode(ns0(885)))
        return;
    RoDidiNode* encoding = createNode(RoDidiNode::Object, ns0(885));
    encoding->setBrowseName(UaQualifiedName(QStringLiteral("Default XML"), 0));
    // One reference object is added to both nodes, so the link between type and encoding can be
    // followed from either end.
    auto* reference = new UaReference(range, encoding, ns0(38));
    range->addReference(reference);
    encoding->addReference(reference);
}

} // namespace

// Because a class with Q_OBJECT is declared in a source file, the moc output has to be included at
// the end of that file.
class TestXmlStructureBodies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void structureRoundTrip_data();
    void structureRoundTrip();
    void unionRoundTrip();
};

void TestXmlStructureBodies::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.genericvalue.debug=false"));
}

void TestXmlStructureBodies::structureRoundTrip_data()
{
    QTest::addColumn<double>("ratio");
    // As a double this sum is 0.30000000000000004, not 0.3, so its exact text takes 17 significant
    // digits.
    QTest::newRow("shortest digits") << 0.1 + 0.2;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    // This is the largest finite double. Text rounded up to 1.797693134862316e308 would already
    // read back as infinity.
    QTest::newRow("large") << 1.7976931348623157e308;
}

void TestXmlStructureBodies::structureRoundTrip()
{
    QFETCH(double, ratio);
    // The space in the URI is deliberate test input: the schema namespace checked below must carry
    // it as %20.
    reset(QStringLiteral("urn:a b"));
    addRangeEncoding();
    const quint16 other = quint16(addNamespace(QStringLiteral("urn:other")));
    // The last two ids belong to the type's encodings. The TypeId expected below is ns=1;i=12, so
    // the writer has to pick the second of them and not the DataType's own id 10.
    structure(ns1(10), QStringLiteral("Sample"), ns0(22),
              {field(QStringLiteral("Count"), ns0(6)), field(QStringLiteral("Ratio"), ns0(11)),
               field(QStringLiteral("Ref"), ns0(17)), field(QStringLiteral("Taken"), ns0(13)),
               field(QStringLiteral("Any"), ns0(22))},
              ns1(11), ns1(12));
    UaGenericValue value(ns1(10));
    value.setFieldValue(QStringLiteral("Count"), UaValue(qint32(-3)));
    value.setFieldValue(QStringLiteral("Ratio"), UaValue(ratio));
    value.setFieldValue(QStringLiteral("Ref"), UaValue(UaNodeId(5u, other)));
    value.setFieldValue(QStringLiteral("Taken"), UaValue(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 890), Qt::UTC)));
    value.setFieldValue(QStringLiteral("Any"), extensionObjectValue(UaExtensionObject(UaRange(-1, 2.5))));
    // An empty text means the value can be written; checking it here separates a badly filled
    // value from a writer error.
    QCOMPARE(value.writeProblem(), QString());
    UaExtensionObject object;
    object.setGenericValue(value);

    XmlWriterNewSchema writer;
    // A position in this list is the namespace index used in the file. The list starts without
    // other, so the writer has to add it on meeting the Ref field.
    writer.setNamespaceList({0, 1});
    QDomDocument parsed;
    const QDomElement element = writtenAndParsed(writer, object, parsed);
    // The namespace first met inside the value reaches the document's list.
    QCOMPARE(writer.namespaceList(), (QList<quint16>{0, 1, other}));
    const QDomElement body = element.firstChildElement(QStringLiteral("Body"));
    QCOMPARE(element.firstChildElement(QStringLiteral("TypeId")).text().trimmed(), QStringLiteral("ns=1;i=12"));
    const QDomElement sample = body.firstChildElement();
    QCOMPARE(sample.localName(), QStringLiteral("Sample"));
    QCOMPARE(sample.namespaceURI(), QStringLiteral("urn:a%20b/Types.xsd"));
    // The index is the position in the writer's list: other stands third in {0, 1, other}, which
    // gives ns=2.
    QCOMPARE(sample.firstChildElement(QStringLiteral("Ref")).text().trimmed(), QStringLiteral("ns=2;i=5"));
    // The nested ExtensionObject is written with its Range body (once values
    // can hold extension objects).
    const bool nestedHeld = !extensionObjectsOf(value.fieldValue(QStringLiteral("Any"))).isEmpty();
    const QDomElement any = sample.firstChildElement(QStringLiteral("Any"));
    if (nestedHeld)
        QCOMPARE(any.firstChildElement(QStringLiteral("Body")).firstChildElement().localName(), QStringLiteral("Range"));

    // The decoder reads the body back into the same value.
    UaExtensionObject back;
    // The list is taken from the writer after writing. With the initial {0, 1} there would be no
    // entry for the index 2 in Ref.
    QVERIFY(readBack(element, writer.namespaceList(), back));
    QCOMPARE(back.bodyType(), int(UaExtensionObject::GenericValueBody));
    const UaGenericValue decoded = back.toGenericValue();
    QCOMPARE(decoded.decodeProblem(), QString());
    QCOMPARE(decoded.fieldValue(QStringLiteral("Count")).toInt32(), -3);
    QCOMPARE(decoded.fieldValue(QStringLiteral("Ratio")).toDouble(), ratio);
    QCOMPARE(decoded.fieldValue(QStringLiteral("Ref")).toNodeId(), UaNodeId(5u, other));
    // Milliseconds since the epoch compare the instant itself, including the 890 ms, whatever time
    // zone form the decoded value uses.
    QCOMPARE(decoded.fieldValue(QStringLiteral("Taken")).toDateTime().toMSecsSinceEpoch(),
             value.fieldValue(QStringLiteral("Taken")).toDateTime().toMSecsSinceEpoch());
    if (nestedHeld) {
        const QList<UaExtensionObject> nested = extensionObjectsOf(decoded.fieldValue(QStringLiteral("Any")));
        QCOMPARE(nested.size(), 1);
        UaExtensionObject range = nested.first();
        // A body kept as XML is decoded on demand, as the readers do once
        // every DataType is loaded.
        if (range.bodyType() == UaExtensionObject::XmlBody)
            QVERIFY(range.decodeBody(writer.namespaceList()));
        QCOMPARE(range.bodyType(), int(UaExtensionObject::RangeBody));
        QCOMPARE(range.toRange().high(), 2.5);
    }
}

void TestXmlStructureBodies::unionRoundTrip()
{
    reset();
    unionType(ns1(20), QStringLiteral("Choice"),
              {field(QStringLiteral("Text"), ns0(12)), field(QStringLiteral("Number"), ns0(7))}, ns1(21), ns1(22));
    UaUnion value(ns1(20));
    value.setFieldValue(QStringLiteral("Number"), UaValue(quint32(42)));
    // Switch values count from 1 in field order: Text is 1 and Number is 2. The SwitchField
    // element below must carry the same number.
    QCOMPARE(value.switchField(), 2);
    UaExtensionObject object;
    object.setUnion(value);
    XmlWriterNewSchema writer;
    writer.setNamespaceList({0, 1});
    QDomDocument parsed;
    const QDomElement element = writtenAndParsed(writer, object, parsed);
    const QDomElement choice = element.firstChildElement(QStringLiteral("Body")).firstChildElement();
    QCOMPARE(choice.localName(), QStringLiteral("Choice"));
    QCOMPARE(choice.firstChildElement(QStringLiteral("SwitchField")).text().trimmed(), QStringLiteral("2"));
    UaExtensionObject back;
    QVERIFY(readBack(element, writer.namespaceList(), back));
    QCOMPARE(back.toUnion(), value);
}

QUORVELLE_TEST_MAIN(TestXmlStructureBodies)
#include "tst_xmlstructurebodies.moc"
