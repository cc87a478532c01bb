// Values of structures from the published models, with standard structures
// as fields (EUInformation, Range, Argument arrays), go out through the XML
// encoder and come back through XmlDecoder, and go through the binary form,
// unchanged. The DataTypes are those the NodeSet files define, loaded by the
// reader.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uarange.h"
#include "core/values/uastatuscode.h"
#include "core/values/uavalue.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binarydecoder.h"
#include "formats/binary/binaryencoder.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/nodesetnames.h"
#include "formats/nodeset/xmldecoder.h"
#include "formats/nodeset/xmlencoder.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "namespacefixture.h"
#include "tracecapture.h"
#include "shippedmodels.h"

#include "testmain.h"

#include <QDataStream>
#include <QDomDocument>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString PackMLUri = QStringLiteral("http://opcfoundation.org/UA/PackML/");

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Asked anew at each call, because the index depends on what has been loaded. It is meaningful
// only after initTestCase has imported PackML and checked that the index is above 0.
quint16 packML()
{
    return quint16(namespaceIndex(PackMLUri));
}

UaNodeId inPackML(quint32 id)
{
    return UaNodeId(id, packML());
}

UaLocalizedText text(const QString& t, const QString& locale = QString())
{
    return UaLocalizedText(t, locale);
}

// The display name has a locale and the description has none, so both forms of a localized text
// take part in the comparison.
UaEUInformation pieces()
{
    return UaEUInformation(QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact"), 4405814,
                           text(QStringLiteral("pcs"), QStringLiteral("en")), text(QStringLiteral("pieces")));
}

// Wraps a value as the encoders take it. roundTrips uses it for the values it built and again for
// those read from XML.
UaExtensionObject structure(const UaGenericValue& value)
{
    UaExtensionObject object;
    object.setGenericValue(value);
    return object;
}

// A leap day, two seconds before midnight, in UTC. The callers vary the milliseconds between 125,
// 0 and 999, so a lost or rounded fraction changes the result: 999 rounded up would be the next
// second.
UaValue dateTime(int msecs)
{
    return UaValue(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, msecs), Qt::UTC));
}

UaGenericValue axisInformation()
{
    UaGenericValue axis(ns0(12079));
    axis.setFieldValue(QStringLiteral("EngineeringUnits"),
                       UaValue(UaEUInformation(QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact"),
                                               4408652, text(QStringLiteral("°C"), QStringLiteral("en")),
                                               text(QStringLiteral("degree Celsius"), QStringLiteral("en")))));
    // 0.1 + 0.2 is 0.30000000000000004 as a double. Written with too few digits it would read back
    // as 0.3 and the comparison would fail.
    axis.setFieldValue(QStringLiteral("EURange"), UaValue(UaRange(-10, 0.1 + 0.2)));
    // The angle brackets must be escaped in the XML, or the document would not parse again.
    axis.setFieldValue(QStringLiteral("Title"), UaValue(text(QStringLiteral("Temperature <inside>"), QStringLiteral("en"))));
    UaValue scale;
    scale.setEnumeration(2);
    axis.setFieldValue(QStringLiteral("AxisScaleType"), scale);
    UaValue steps;
    // A negative number, a zero and one far beyond the range of a float, so that neither sign nor
    // size may be lost.
    steps.setDoubleArray({-1.5, 0, 1e300});
    axis.setFieldValue(QStringLiteral("AxisSteps"), steps);
    return axis;
}

// Without arguments the two array fields are left unset, not set to empty arrays. The StatusResult
// inside leaves its DiagnosticInfo unset in both forms, so no row with this value compares the
// records themselves.
UaGenericValue programDiagnostic(bool withArguments)
{
    UaGenericValue diagnostic(ns0(894));
    // This NodeId lies in the PackML namespace although the structure belongs to namespace 0. It
    // alone makes the document name PackML when there are no arguments.
    diagnostic.setFieldValue(QStringLiteral("CreateSessionId"), UaValue(UaNodeId(77u, packML())));
    diagnostic.setFieldValue(QStringLiteral("CreateClientName"), UaValue(QStringLiteral("Line 3 client")));
    diagnostic.setFieldValue(QStringLiteral("InvocationCreationTime"), dateTime(125));
    diagnostic.setFieldValue(QStringLiteral("LastTransitionTime"), dateTime(0));
    diagnostic.setFieldValue(QStringLiteral("LastMethodCall"), UaValue(QStringLiteral("Start")));
    // A string identifier, beside the numeric one of CreateSessionId.
    diagnostic.setFieldValue(QStringLiteral("LastMethodSessionId"), UaValue(UaNodeId(QStringLiteral("session"), 0)));
    if (withArguments) {
        // The value ranks fit the dimensions: -1 with none for a scalar, 1 with {3} for an array,
        // and 2 with {2, 4} for the matrix below.
        diagnostic.setFieldValue(
            QStringLiteral("LastMethodInputArguments"),
            extensionObjectArrayValue(
                {UaExtensionObject(UaArgument(QStringLiteral("Context"), text(QString()), ns0(12), -1, {})),
                 UaExtensionObject(UaArgument(QStringLiteral("Levels"), text(QStringLiteral("Levels to run"), QStringLiteral("en")),
                                              ns0(7), 1, {3}))}));
        // A DataType of the companion model: its namespace is written by
        // position in the document.
        diagnostic.setFieldValue(
            QStringLiteral("LastMethodOutputArguments"),
            extensionObjectArrayValue({UaExtensionObject(
                UaArgument(QStringLiteral("Count"), text(QString()), inPackML(14), 2, {2, 4}))}));
    }
    diagnostic.setFieldValue(QStringLiteral("LastMethodCallTime"), dateTime(999));
    UaGenericValue status(ns0(299));
    // The top bit of the code is set, so it does not fit a signed 32-bit integer and has to be
    // handled as unsigned throughout.
    status.setFieldValue(QStringLiteral("StatusCode"), UaValue(UaStatusCode(0x80340000u)));
    // A structure within a structure goes in as an extension object, the same way as the values at
    // the top level.
    diagnostic.setFieldValue(QStringLiteral("LastMethodReturnStatus"), extensionObjectValue(structure(status)));
    return diagnostic;
}

// Count and AccCount follow the Unit, so a unit read with the wrong length or at the wrong place
// would spoil them. AccCount is derived: a number of 3 gives 300 and -1 gives -100.
UaGenericValue count(qint32 id, const QString& name, qint32 number)
{
    UaGenericValue value(inPackML(14));
    value.setFieldValue(QStringLiteral("ID"), UaValue(id));
    value.setFieldValue(QStringLiteral("Name"), UaValue(name));
    value.setFieldValue(QStringLiteral("Unit"), UaValue(pieces()));
    value.setFieldValue(QStringLiteral("Count"), UaValue(number));
    value.setFieldValue(QStringLiteral("AccCount"), UaValue(number * 100));
    return value;
}

UaGenericValue descriptor()
{
    UaGenericValue value(inPackML(16));
    value.setFieldValue(QStringLiteral("ID"), UaValue(qint32(4)));
    value.setFieldValue(QStringLiteral("Name"), UaValue(QStringLiteral("Speed")));
    value.setFieldValue(QStringLiteral("Unit"),
                        UaValue(UaEUInformation(QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact"),
                                                5067859, text(QStringLiteral("m/s")), text(QString()))));
    // The suffix keeps this a Float; the field stands after the Unit and so also shows whether the
    // unit ended in the right place.
    value.setFieldValue(QStringLiteral("Value"), UaValue(2.5f));
    return value;
}

using Build = std::function<QList<UaGenericValue>()>;

// Gathers the texts and not just a flag, so that a failed comparison with the empty list prints
// what cannot be written.
QStringList writeProblems(const QList<UaGenericValue>& values)
{
    QStringList problems;
    for (const UaGenericValue& value : values) {
        if (!value.writeProblem().isEmpty())
            problems.append(value.writeProblem());
    }
    return problems;
}

} // namespace

// Makes the function type usable as a test data column. The macro has to stand at global scope,
// outside the unnamed namespace that holds Build.
Q_DECLARE_METATYPE(Build)

class TestModelStructureValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrips_data();
    void roundTrips();
};

void TestModelStructureValues::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvelle.genericvalue.debug=false"));
    NamespaceFixture::reset();
    TraceCapture trace;
    // The base model goes first, because the PackML types build on its nodes, such as the
    // EUInformation of their Unit fields.
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("PackML/Opc.Ua.PackML.NodeSet2.xml"))));
    // Index 0 belongs to the OPC UA namespace itself, so a PackML that was really added has a
    // higher one.
    QVERIFY(namespaceIndex(PackMLUri) > 0);
    // The types the cases build on are those of the files.
    for (const UaNodeId& id : {ns0(12079), ns0(894), ns0(299), inPackML(14), inPackML(16)})
        QVERIFY2(findNode(id), qPrintable(id.toShortString()));
}

void TestModelStructureValues::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestModelStructureValues::roundTrips_data()
{
    // A row carries a function, and the values are made when roundTrips calls it.
    QTest::addColumn<Build>("build");
    QTest::addColumn<bool>("asArray");
    // Whether a companion model's namespace is named inside.
    QTest::addColumn<bool>("usesPackML");
    // Whether the value read back equals the value built. A field value left
    // at its default holds no element where a read one holds the default
    // element, a null string reads back as an empty one, and a
    // DiagnosticInfo field (in StatusResult) has no encoded form, so it reads
    // back Null: such values are compared by their encoded forms.
    QTest::addColumn<bool>("sameRecord");

    QTest::newRow("AxisInformation: EUInformation and Range fields")
        << Build([] { return QList<UaGenericValue>{axisInformation()}; }) << false << false << true;
    // No field is set here, so the value read back holds default elements that the built one
    // lacks, and only the encoded forms can agree.
    QTest::newRow("AxisInformation with its defaults")
        << Build([] { return QList<UaGenericValue>{UaGenericValue(ns0(12079))}; }) << false << false << false;
    QTest::newRow("ProgramDiagnosticDataType: Argument arrays")
        << Build([] { return QList<UaGenericValue>{programDiagnostic(true)}; }) << false << true << false;
    // PackML is still named here, through the namespace of CreateSessionId.
    QTest::newRow("ProgramDiagnosticDataType without arguments")
        << Build([] { return QList<UaGenericValue>{programDiagnostic(false)}; }) << false << true << false;
    QTest::newRow("PackMLCountDataType: EUInformation Unit")
        << Build([] { return QList<UaGenericValue>{count(17, QStringLiteral("Caps"), 3)}; }) << false << true << true;
    QTest::newRow("PackMLDescriptorDataType: Unit before a Float")
        << Build([] { return QList<UaGenericValue>{descriptor()}; }) << false << true << true;
    // The second name is empty but not null, so it reads back as it was and the records can be
    // compared directly.
    QTest::newRow("list of PackMLCountDataType")
        << Build([] {
               return QList<UaGenericValue>{count(1, QStringLiteral("Caps"), 3), count(2, QStringLiteral(""), -1),
                                            count(3, QStringLiteral("Lids"), 0)};
           })
        << true << true << true;
    QTest::newRow("list with a PackMLCountDataType left at its defaults")
        << Build([] { return QList<UaGenericValue>{count(1, QStringLiteral("Caps"), 3), UaGenericValue(inPackML(14))}; })
        << true << true << false;
    // The namespace 0 structure comes first, so PackML enters the document's table only with a
    // later element. The diagnostic keeps the records from being equal.
    QTest::newRow("list mixing base and PackML structures")
        << Build([] { return QList<UaGenericValue>{axisInformation(), descriptor(), programDiagnostic(true)}; })
        << true << true << false;
}

void TestModelStructureValues::roundTrips()
{
    QFETCH(Build, build);
    QFETCH(bool, asArray);
    QFETCH(bool, usesPackML);
    QFETCH(bool, sameRecord);
    const QList<UaGenericValue> values = build();
    // A value that cannot be written would make the steps below meaningless, so this is settled
    // before anything is encoded.
    QCOMPARE(writeProblems(values), QStringList());
    QList<UaExtensionObject> objects;
    for (const UaGenericValue& value : values)
        objects.append(structure(value));
    const QString types = NodeSetNames::typesNamespace();
    const QString listName = QStringLiteral("ListOfExtensionObject");
    const QString scalarName = QStringLiteral("ExtensionObject");
    // Stands from before the first encoding to the last line, where it must have caught nothing.
    TraceCapture trace;

    // XML: written by the encoder into a document, parsed again as a reader
    // sees it, read by the decoder; the bodies decode against the model.
    QList<quint16> documentNamespaces{0};
    QDomDocument document;
    QDomElement root = document.createElementNS(NodeSetNames::uaNodeSetNamespace(), QStringLiteral("Value"));
    document.appendChild(root);
    {
        XmlEncoder encoder(root);
        // The encoder adds the namespaces it meets to this list, and their positions become the
        // indexes in the document. If PackML has index 2 in the program, the list grows from {0}
        // to {0, 2} and PackML is written as 1.
        encoder.shareDocumentNamespaces(&documentNamespaces);
        encoder.pushNamespace(types);
        if (asArray)
            encoder.encodeExtensionObjectArray(listName, objects);
        else
            encoder.encodeExtensionObject(scalarName, objects.first());
        encoder.popNamespace();
    }
    // A companion type or a NodeId naming one brings its namespace along.
    QCOMPARE(documentNamespaces.contains(packML()), usesPackML);

    QDomDocument parsed;
    // Going through bytes and a new parse makes escaping and the text form of numbers count, which
    // the tree in memory would hide.
    QVERIFY(parsed.setContent(document.toByteArray(), true));
    XmlDecoder xml(parsed.documentElement());
    // The list filled while writing now turns the document's positions back into the program's
    // indexes, so it has to be set before anything is decoded.
    xml.setNamespaceTable(documentNamespaces);
    xml.pushNamespace(types);
    QList<UaExtensionObject> fromXml;
    if (asArray) {
        QVERIFY(xml.decodeExtensionObjectArray(listName, fromXml));
    } else {
        UaExtensionObject object;
        QVERIFY(xml.decodeExtensionObject(scalarName, object));
        fromXml.append(object);
    }
    // An element that the decoder passed over would be named here, even though decoding reported
    // success.
    QCOMPARE(xml.unreadElements(), QStringList());
    // The binary form uses a fixed table with PackML at position 1, whether or not a value names
    // it.
    const QList<quint16> fileTable{0, packML()};
    QList<UaGenericValue> fromXmlValues;
    // Guards the loop, which reads both lists by the same index.
    QCOMPARE(fromXml.size(), objects.size());
    for (int i = 0; i < objects.size(); ++i) {
        // A reference, as decodeBody below changes the object in place. The checks on the XML
        // element come before it, because afterwards the body is a generic value and no longer
        // XML.
        UaExtensionObject& object = fromXml[i];
        QCOMPARE(object.bodyType(), int(UaExtensionObject::XmlBody));
        // The structure element lies in the Types namespace of its DataType.
        const QDomElement element = object.xmlBody().toElement();
        const UaNodeId dataType = values.at(i).dataTypeId();
        QCOMPARE(element.localName(), findNode(dataType)->browseName().name());
        QCOMPARE(element.namespaceURI(), typesSchemaNamespace(dataType.namespaceIndex()));
        // Both PackML types used in the rows have a Unit. A value left at its defaults must write
        // the element as well, for a missing one would give an empty namespace here.
        if (dataType.namespaceIndex() == packML()) {
            // The field in the model's namespace, the EUInformation inside it
            // in the OPC UA Types namespace.
            const QDomElement unit = element.firstChildElement(QStringLiteral("Unit"));
            QCOMPARE(unit.namespaceURI(), typesSchemaNamespace(packML()));
            // The first field of the unit stands directly inside Unit, with no ExtensionObject
            // element between them.
            QCOMPARE(unit.firstChildElement().localName(), QStringLiteral("NamespaceUri"));
            QCOMPARE(unit.firstChildElement().namespaceURI(), types);
        }
        // The indexes in an XML body are positions in its document, so the document's list is
        // needed here and not fileTable.
        QVERIFY(object.decodeBody(documentNamespaces));
        QCOMPARE(object.bodyType(), int(UaExtensionObject::GenericValueBody));
        QCOMPARE(object.dataTypeId(), dataType);
        const UaGenericValue back = object.toGenericValue();
        QCOMPARE(back.decodeProblem(), QString());
        // The other rows are covered by writing the values again below and comparing the whole
        // documents.
        if (sameRecord) {
            QCOMPARE(back, values.at(i));
            QCOMPARE(back.toBinary(fileTable), values.at(i).toBinary(fileTable));
        }
        fromXmlValues.append(back);
    }

    // Written again, the values read back give the same document.
    QDomDocument rewritten;
    QDomElement againRoot = rewritten.createElementNS(NodeSetNames::uaNodeSetNamespace(), QStringLiteral("Value"));
    rewritten.appendChild(againRoot);
    {
        // Starts afresh from namespace 0, so the comparison at the end also shows that the
        // namespaces were met in the same order.
        QList<quint16> namespaces{0};
        XmlEncoder encoder(againRoot);
        encoder.shareDocumentNamespaces(&namespaces);
        encoder.pushNamespace(types);
        QList<UaExtensionObject> backObjects;
        for (const UaGenericValue& value : std::as_const(fromXmlValues))
            backObjects.append(structure(value));
        if (asArray)
            encoder.encodeExtensionObjectArray(listName, backObjects);
        else
            encoder.encodeExtensionObject(scalarName, backObjects.first());
        encoder.popNamespace();
        QCOMPARE(namespaces, documentNamespaces);
    }
    // For rows whose records may differ, this equality is what shows that nothing was lost in the
    // XML.
    QCOMPARE(rewritten.toString(), document.toString());

    // Binary: through the model file's encoder and decoder, the bodies
    // decoded once read.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        BinaryEncoder encoder(&stream, fileTable);
        if (asArray)
            encoder.encodeExtensionObjectArray(listName, objects);
        else
            encoder.encodeExtensionObject(scalarName, objects.first());
    }
    QDataStream stream(bytes);
    BinaryDecoder binary(&stream);
    binary.setNamespaceTable(fileTable);
    QList<UaExtensionObject> fromBinary;
    if (asArray) {
        QVERIFY(binary.decodeExtensionObjectArray(listName, fromBinary));
    } else {
        UaExtensionObject object;
        QVERIFY(binary.decodeExtensionObject(scalarName, object));
        fromBinary.append(object);
    }
    // Two separate conditions: the decoder met no error, and it used up the bytes. A decoder that
    // stopped early could meet the first alone.
    QVERIFY(binary.isGood());
    QVERIFY(stream.atEnd());
    QCOMPARE(fromBinary.size(), objects.size());
    // Written again as read, the file form is the same.
    QByteArray again;
    {
        QDataStream out(&again, QIODevice::WriteOnly);
        BinaryEncoder encoder(&out, fileTable);
        if (asArray)
            encoder.encodeExtensionObjectArray(listName, fromBinary);
        else
            encoder.encodeExtensionObject(scalarName, fromBinary.first());
    }
    // Compared before the bodies are decoded, so it covers the objects just as they came from the
    // stream.
    QCOMPARE(again, bytes);
    for (int i = 0; i < objects.size(); ++i) {
        UaExtensionObject& object = fromBinary[i];
        // The outcome is judged by the body type and the decode problem on the next lines.
        object.decodeBody(fileTable);
        QCOMPARE(object.bodyType(), int(UaExtensionObject::GenericValueBody));
        QCOMPARE(object.toGenericValue().decodeProblem(), QString());
        if (sameRecord) {
            QCOMPARE(object.toGenericValue(), values.at(i));
            QCOMPARE(object.toGenericValue().toBinary(fileTable), values.at(i).toBinary(fileTable));
        }
        // The raw body of the standard binary form decodes to the same value.
        const QByteArray body = values.at(i).toBinary(fileTable);
        const UaGenericValue raw(values.at(i).dataTypeId(), fileTable, body);
        // Holds for rows with unequal records too: a default or null field may read back
        // differently but must not make the body unreadable.
        QCOMPARE(raw.decodeProblem(), QString());
        if (sameRecord) {
            QCOMPARE(raw, values.at(i));
            QCOMPARE(raw.toBinary(fileTable), body);
        }
    }
    // Comes last so that encoding, decoding and rewriting in both forms are all covered: a step
    // that succeeds but leaves a message still fails the row.
    QCOMPARE(trace.lines(0), QStringList());
}

QUORVELLE_TEST_MAIN(TestModelStructureValues)
#include "tst_modelstructurevalues.moc"
