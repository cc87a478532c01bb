/*
 * Puts values into the value editors, edits nothing and requires the same values back. The data
 * functions pair a data type and value rank with a value, and check() sends it through a
 * DialogWidgetValue2, then through the same widget after two rebuilds, then through a
 * DialogWidgetValue. initTestCase() has to load the model files first, because the data functions
 * look up nodes and namespace indexes in them; QtTest runs it before any data function. The last
 * test covers an enumeration number that has no entry.
 */
#include "testmain.h"
#include "shippedmodels.h"
#include "valuecomparison.h"
#include "valueeditorfixture.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/namespacetable.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaenumvaluetype.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetenum.h"
#include "widgets/values/dialogwidgetenumvaluetypearray.h"
#include "widgets/values/dialogwidgetgenericvalue.h"
#include "widgets/values/dialogwidgetvalue.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgeteuinformation.h"

#include <QDomDocument>
#include <QtTest>

#include <limits>

using ValueEditorFixture::structureValue;
using ValueEditorFixture::unionValue;

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The setter is a pointer to a member function of UaValue and decides the built-in type of the
// array. The same helper thus serves lists as different as quint8 through setByteArray and
// QByteArray through setByteStringArray.
template<typename T, typename Setter>
UaValue arrayOf(const QList<T>& values, Setter setter)
{
    UaValue value;
    (value.*setter)(values);
    return value;
}

// Gives a value that has a kind but no content. The table uses it for XmlElement, ExpandedNodeId,
// ExtensionObject, DataValue and DiagnosticInfo, where the kind alone has to survive the trip.
UaValue ofKind(int kind, bool array)
{
    UaValue value;
    value.setValueType(kind);
    if (array)
        value.setArrayType(UaValue::Array);
    return value;
}

// One built-in data type by its numeric id in namespace 0, with the values to try as scalars and
// as arrays.
struct BuiltIn
{
    const char* name;
    quint32 dataType;
    QList<UaValue> scalars;
    QList<UaValue> arrays;
};

QList<BuiltIn> builtIns()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The 901 milliseconds would get lost in an editor that works in whole seconds.
    const QDateTime millis(QDate(2023, 4, 5), QTime(6, 7, 8, 901), Qt::UTC);
    const QUuid guid = QUuid::fromString(QStringLiteral("{72962b91-fa75-4ae6-8d28-b404dc7daf63}"));
    // The explicit length keeps the bytes behind the zero byte; without it the array would end
    // after "ab".
    const QByteArray nul("ab\0cd", 5);
    // One node id for each identifier type: numeric, string, GUID and opaque bytes. The string
    // contains ";" and "=", which are separators in the text form of a node id, so splitting at
    // the wrong one would show. The opaque one holds a zero byte and 0xff, which is not valid
    // UTF-8.
    const QList<UaNodeId> nodeIds{UaNodeId(5001, 2), UaNodeId(QStringLiteral("a;b=c"), 1), UaNodeId(guid, 3),
                                  UaNodeId(QByteArray("\0\xff", 2), 1)};
    // The values sit where a trip through text tends to lose something. Integers are at their
    // limits, 1.0 / 3.0 needs all its digits, 1e-310 is below the normal double range, and -0.0
    // has a sign that == ignores. NaN is unequal even to itself, so plain equality could not check
    // it. The String arrays hold commas and empty entries: joined with commas, an array with one
    // empty string and an array without elements would both become empty text.
    QList<BuiltIn> list{
        {"Boolean", 1, {UaValue(true), UaValue(false)}, {arrayOf(QList<bool>{true, false}, &UaValue::setBoolArray)}},
        {"SByte", 2, {UaValue(qint8(-128)), UaValue(qint8(127))}, {arrayOf(QList<qint8>{-128, 0, 127}, &UaValue::setInt8Array)}},
        {"Byte", 3, {UaValue(quint8(255))}, {arrayOf(QList<quint8>{0, 255}, &UaValue::setByteArray)}},
        {"Int16", 4, {UaValue(qint16(-32768))}, {arrayOf(QList<qint16>{-32768, 32767}, &UaValue::setInt16Array)}},
        {"UInt16", 5, {UaValue(quint16(65535))}, {arrayOf(QList<quint16>{65535}, &UaValue::setUInt16Array)}},
        {"Int32", 6, {UaValue(std::numeric_limits<qint32>::min())},
         {arrayOf(QList<qint32>{std::numeric_limits<qint32>::min(), 2147483647}, &UaValue::setInt32Array)}},
        {"UInt32", 7, {UaValue(quint32(4294967295u))}, {arrayOf(QList<quint32>{4294967295u, 0}, &UaValue::setUInt32Array)}},
        {"Int64", 8, {UaValue(std::numeric_limits<qint64>::min()), UaValue(std::numeric_limits<qint64>::max())},
         {arrayOf(QList<qint64>{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()},
                  &UaValue::setInt64Array)}},
        {"UInt64", 9, {UaValue(std::numeric_limits<quint64>::max())},
         {arrayOf(QList<quint64>{std::numeric_limits<quint64>::max(), 0}, &UaValue::setUInt64Array)}},
        {"Float", 10, {UaValue(0.1f), UaValue(-0.0f), UaValue(float(nan)), UaValue(float(inf))},
         {arrayOf(QList<float>{0.1f, -0.0f, float(-inf)}, &UaValue::setFloatArray)}},
        {"Double", 11,
         {UaValue(1.0 / 3.0), UaValue(1e-310), UaValue(-0.0), UaValue(nan), UaValue(inf), UaValue(-inf)},
         {arrayOf(QList<double>{1.0 / 3.0, 1e-310, -0.0, nan, inf, -inf}, &UaValue::setDoubleArray)}},
        {"String", 12, {UaValue(QStringLiteral("a,b")), UaValue(QString())},
         {arrayOf(QStringList{"a,b", "", ","}, &UaValue::setStringArray),
          arrayOf(QStringList{""}, &UaValue::setStringArray), arrayOf(QStringList{}, &UaValue::setStringArray)}},
        {"DateTime", 13, {UaValue(QDateTime()), UaValue(millis)},
         {arrayOf(QList<QDateTime>{QDateTime(), millis}, &UaValue::setDateTimeArray)}},
        {"Guid", 14, {UaValue(QUuid()), UaValue(guid)}, {arrayOf(QList<QUuid>{guid, QUuid()}, &UaValue::setGuidArray)}},
        {"ByteString", 15, {UaValue(nul), UaValue(QByteArray())},
         {arrayOf(QList<QByteArray>{nul, QByteArray()}, &UaValue::setByteStringArray)}},
        {"XmlElement", 16, {ofKind(UaValue::XmlElement, false)}, {ofKind(UaValue::XmlElement, true)}},
        {"NodeId", 17, {UaValue(nodeIds.at(0)), UaValue(nodeIds.at(1)), UaValue(nodeIds.at(2)), UaValue(nodeIds.at(3))},
         {arrayOf(nodeIds, &UaValue::setNodeIdArray)}},
        {"ExpandedNodeId", 18, {ofKind(UaValue::ExpandedNodeId, false)}, {ofKind(UaValue::ExpandedNodeId, true)}},
        {"StatusCode", 19, {UaValue(UaStatusCode(0x80340000u))},
         {arrayOf(QList<UaStatusCode>{UaStatusCode(0), UaStatusCode(0x80340000u)}, &UaValue::setStatusCodeArray)}},
        {"QualifiedName", 20, {UaValue(UaQualifiedName(QStringLiteral("Name"), 3))},
         {arrayOf(QList<UaQualifiedName>{UaQualifiedName(QStringLiteral("a"), 0), UaQualifiedName()},
                  &UaValue::setQualifiedNameArray)}},
        {"LocalizedText", 21, {UaValue(UaLocalizedText(QStringLiteral("Wert"), QStringLiteral("de")))},
         {arrayOf(QList<UaLocalizedText>{UaLocalizedText(QStringLiteral("x,y"), QStringLiteral("en")), UaLocalizedText()},
                  &UaValue::setLocalizedTextArray)}},
        {"Structure", 22, {ofKind(UaValue::ExtensionObject, false)}, {ofKind(UaValue::ExtensionObject, true)}},
        {"DataValue", 23, {ofKind(UaValue::DataValue, false)}, {ofKind(UaValue::DataValue, true)}},
        {"BaseDataType", 24, {UaValue(qint32(5)), UaValue(QStringLiteral("v"))},
         {arrayOf(QList<qint32>{1, 2}, &UaValue::setInt32Array)}},
        {"DiagnosticInfo", 25, {ofKind(UaValue::DiagnosticInfo, false)}, {ofKind(UaValue::DiagnosticInfo, true)}},
    };
    return list;
}

// The namespace index comes from the URI at run time, so no row depends on the order in which
// models were loaded. Call it only after initTestCase(), which has checked the three URIs used
// here.
UaNodeId typeOf(const QString& uri, quint32 id)
{
    return UaNodeId(id, quint16(namespaceIndex(uri)));
}

const QString DiUri = QStringLiteral("http://opcfoundation.org/UA/DI/");
const QString PackMLUri = QStringLiteral("http://opcfoundation.org/UA/PackML/");
const QString AutoIdUri = QStringLiteral("http://opcfoundation.org/UA/AutoID/");

} // namespace

// Values through the value editors, by data type and by built-in kind,
// with nothing edited: each
// comes back exactly as it went in, also after a rebuild.
class TestValueRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtInTypes_data();
    void builtInTypes();
    void modelValues_data();
    void modelValues();
    void enumerationNumberWithoutEntry();

private:
    // The caller states whether the editor is expected to be read-only; the value has to come back
    // unchanged in both cases.
    static void check(const UaNodeId& dataType, int rank, const UaValue& value, bool readOnly);
};

void TestValueRoundTrip::initTestCase()
{
    // The base model comes first because the companion models build on its types. If one import
    // fails, QVERIFY2 names the file and QtTest does not run the test functions.
    for (const char* file : {"models/Opc.Ua.NodeSet2.xml", "DI/Opc.Ua.Di.NodeSet2.xml", "PackML/Opc.Ua.PackML.NodeSet2.xml",
                             "AutoID/Opc.Ua.AutoID.NodeSet2.xml"})
        QVERIFY2(importModelFile(shippedModelFile(QString::fromLatin1(file))), file);
    // Index 0 belongs to the OPC UA base namespace, so a loaded companion model has to be above
    // it.
    QVERIFY(namespaceIndex(DiUri) > 0);
    QVERIFY(namespaceIndex(PackMLUri) > 0);
    QVERIFY(namespaceIndex(AutoIdUri) > 0);
}

// A failing comparison returns from this helper only, not from the test that called it. Both
// callers make it their last statement, so nothing runs on after a failure; keep it that way when
// adding steps.
void TestValueRoundTrip::check(const UaNodeId& dataType, int rank, const UaValue& value, bool readOnly)
{
    DialogWidgetValue2 hub(dataType, rank);
    hub.setValue(value);
    QCOMPARE(hub.showsReadOnly(), readOnly);
    // This alone would also pass if the hub merely kept the value it was given, which is why the
    // inner editors are asked separately below.
    QUORVELLE_COMPARE_VALUES(hub.value(), value);
    // The fields themselves show what they were given.
    if (auto* nodeId = qobject_cast<DialogWidgetNodeId*>(hub.editor()); nodeId && !readOnly)
        QCOMPARE(nodeId->nodeId(), value.toNodeId());
    // Skipped for a read-only hub, like the node id above, since the comparison is meant for a
    // field that can be edited.
    if (auto* name = qobject_cast<DialogWidgetQualifiedName*>(hub.editor()); name && !readOnly)
        QCOMPARE(name->qualifiedName(), value.toQualifiedName());
    if (auto* entries = qobject_cast<DialogWidgetEnumValueTypeArray*>(hub.editor())) {
        const QList<UaEnumValueType> expected = value.toEnumValueTypeArray();
        const QList<UaEnumValueType> shown = entries->enumValues();
        // Compared before the loop, because at() must not be called beyond the end of the shorter
        // list. The entries are then compared part by part, so a failure names the part that
        // differs.
        QCOMPARE(shown.size(), expected.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown.at(i).value(), expected.at(i).value());
            QCOMPARE(shown.at(i).displayName(), expected.at(i).displayName());
            QCOMPARE(shown.at(i).description(), expected.at(i).description());
        }
    }
    // Changing the limit makes the hub rebuild its editor, which must take the value over. The
    // second call uses another number, 65535, the highest 16-bit index, so that it is a change
    // again.
    hub.setMaximumNamespaceIndex(7);
    QUORVELLE_COMPARE_VALUES(hub.value(), value);
    hub.setMaximumNamespaceIndex(0xffff);
    QUORVELLE_COMPARE_VALUES(hub.value(), value);
    // This widget gets neither data type nor rank and has only the built-in kind of the value to
    // go by.
    DialogWidgetValue builtIn;
    builtIn.setValue(value);
    QUORVELLE_COMPARE_VALUES(builtIn.value(), value);
    // The tree itself gives the structure back, not only the hub.
    if (auto* generic = qobject_cast<DialogWidgetGenericValue*>(hub.editor()); generic && !hub.showsReadOnly()) {
        // Only a single structure can be compared this way; with an array or another rank there is
        // no one object to ask for. Unions and ordinary structures have separate getters, so the
        // body type picks the one to use. Binary and XML bodies match neither branch.
        if (value.arrayType() == UaValue::Scalar && generic->valueRank() == -1) {
            const UaExtensionObject object = value.toExtensionObject();
            if (object.bodyType() == UaExtensionObject::UnionBody)
                QCOMPARE(generic->unionValue(), object.toUnion());
            else if (object.bodyType() == UaExtensionObject::GenericValueBody)
                QCOMPARE(generic->genericValue(), object.toGenericValue());
        }
    }
}

void TestValueRoundTrip::builtInTypes_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<int>("rank");
    QTest::addColumn<UaValue>("value");

    for (const BuiltIn& type : builtIns()) {
        // In OPC UA, -1 is a scalar, 1 a one-dimensional array, -2 any, -3 a scalar or one
        // dimension, and 0 one or more dimensions. Here -1 gets only scalars, 1 only arrays and
        // the other three get both. Boolean, with two scalars and one array, thus makes 2 + 1 + 3
        // * 3 = 12 rows.
        for (int rank : {-1, 1, -2, -3, 0}) {
            QList<UaValue> values;
            if (rank != 1)
                values += type.scalars;
            if (rank != -1)
                values += type.arrays;
            // The position keeps the row names distinct. For Boolean at rank -2, #0 and #1 are the
            // scalars and #2 is the array.
            for (int i = 0; i < values.size(); ++i)
                QTest::addRow("%s rank %d #%d", type.name, rank, i) << ns0(type.dataType) << rank << values.at(i);
        }
    }
}

// The table does not say which combinations are read-only, so a first widget is asked and check()
// uses the answer to decide which inner fields to compare. The rows from the models state their
// expectation instead.
void TestValueRoundTrip::builtInTypes()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(int, rank);
    QFETCH(UaValue, value);
    DialogWidgetValue2 probe(dataType, rank);
    probe.setValue(value);
    check(dataType, rank, value, probe.showsReadOnly());
}

void TestValueRoundTrip::modelValues_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<int>("rank");
    QTest::addColumn<UaValue>("value");

    // Taken from the loaded base model, so the node must exist. The length checks here and below
    // make sure that real entries go through the editor and not an empty array, which would pass
    // too easily.
    const UaValue inputArguments = findNode(ns0(11493))->value();
    QCOMPARE(inputArguments.arrayLength(), 1);
    QTest::newRow("InputArguments of GetMonitoredItems") << ns0(296) << 1 << inputArguments;
    const UaValue nodeClasses = findNode(ns0(11878))->value();
    QCOMPARE(nodeClasses.arrayLength(), 9);
    QTest::newRow("NodeClass EnumValues") << ns0(7594) << 1 << nodeClasses;
    UaValue nodeClass;
    nodeClass.setEnumeration(4);
    QTest::newRow("NodeClass Method") << ns0(257) << -1 << nodeClass;

    // The number is 1048581, with bits 0, 2 and 20 set. No field stands for bit 20, yet it has to
    // survive beside the named ones.
    const UaNodeId updateBehavior = typeOf(DiUri, 333);
    QTest::newRow("DI UpdateBehavior with a bit no field names") << updateBehavior << -1
                                                                 << UaValue(quint32((1u << 20) | 5u));

    const UaNodeId transfer = typeOf(DiUri, 15889);
    const UaNodeId parameterResult = typeOf(DiUri, 6525);
    UaGenericValue result(parameterResult);
    // Fields are set by position from here on, so the count is checked first.
    QCOMPARE(result.fieldValues().size(), 3);
    UaValue path;
    path.setQualifiedNameArray({UaQualifiedName(QStringLiteral("Device"), 1), UaQualifiedName(QStringLiteral("P"), 2)});
    result.setFieldValueAt(0, path);
    result.setFieldValueAt(1, UaValue(UaStatusCode(0x80740000u)));
    UaGenericValue transferValue(transfer);
    QCOMPARE(transferValue.fieldValues().size(), 3);
    transferValue.setFieldValueAt(0, UaValue(qint32(17)));
    transferValue.setFieldValueAt(1, UaValue(true));
    // Nests the result structure: it is wrapped in an extension object, placed twice into an
    // array, and that array becomes field 2 of the outer structure. The round trip thus covers a
    // structure in an array in a structure.
    UaExtensionObject element;
    element.setGenericValue(result);
    UaValue parameters;
    parameters.setExtensionObjectArray({element, element});
    transferValue.setFieldValueAt(2, parameters);
    QTest::newRow("DI TransferResultDataDataType") << transfer << -1 << structureValue(transferValue);
    // The lambda is called on the spot and only serves to build the array inside the row
    // expression. Its captures by reference are still alive at that moment.
    QTest::newRow("DI TransferResultDataDataType array") << transfer << 1 << [&] {
        UaValue list;
        UaExtensionObject object;
        object.setGenericValue(transferValue);
        list.setExtensionObjectArray({object, object});
        return list;
    }();

    const UaNodeId descriptor = typeOf(PackMLUri, 16);
    UaGenericValue descriptorValue(descriptor);
    descriptorValue.setFieldValueAt(0, UaValue(qint32(5)));
    descriptorValue.setFieldValueAt(1, UaValue(QStringLiteral("Speed")));
    // Field 2 is itself a structure, and its degree sign checks text outside ASCII.
    descriptorValue.setFieldValueAt(
        2, UaValue(UaEUInformation(DialogWidgetEUInformation::unitsNamespaceUri(), 4408652,
                                   UaLocalizedText(QStringLiteral("\u00b0C"), QStringLiteral("en")),
                                   UaLocalizedText(QStringLiteral("degree Celsius"), QStringLiteral("en")))));
    descriptorValue.setFieldValueAt(3, UaValue(1.5f));
    QTest::newRow("PackML PackMLDescriptorDataType") << descriptor << -1 << structureValue(descriptorValue);

    const UaNodeId location = typeOf(AutoIdUri, 3008);
    UaUnion named(location);
    named.setFieldValue(QStringLiteral("Name"), UaValue(QStringLiteral("Hall 3")));
    // Confirms that the name matched a field. A union with nothing selected is a case of its own,
    // in the row after this one.
    QVERIFY(named.selectedField());
    QTest::newRow("AutoID Location by name") << location << -1 << unionValue(named);
    QTest::newRow("AutoID Location, nothing selected") << location << -1 << unionValue(UaUnion(location));
    const UaNodeId scanData = typeOf(AutoIdUri, 3020);
    UaUnion bytes(scanData);
    // Three bytes with a zero in the middle, so the length has to be given here too.
    bytes.setFieldValue(QStringLiteral("ByteString"), UaValue(QByteArray("\x01\0\x02", 3)));
    QVERIFY(bytes.selectedField());
    QTest::newRow("AutoID ScanData bytes") << scanData << -1 << unionValue(bytes);
    UaUnion text(scanData);
    text.setFieldValue(QStringLiteral("String"), UaValue(QStringLiteral("EPC,1")));
    // The two elements select different fields of the same union, so the selection has to be kept
    // per element. The comma in "EPC,1" must not split the text.
    QTest::newRow("AutoID ScanData list") << scanData << 1 << [&] {
        UaValue list;
        UaExtensionObject a;
        a.setUnion(text);
        UaExtensionObject b;
        b.setUnion(bytes);
        list.setExtensionObjectArray({a, b});
        return list;
    }();

    UaValue mixed;
    mixed.setStringArray({QStringLiteral("a"), QStringLiteral("b,c")});
    QTest::newRow("BaseDataType String array") << ns0(24) << -2 << mixed;
    QTest::newRow("BaseDataType Double") << ns0(24) << -1 << UaValue(2.5);

    // The body is raw bytes and not a set of fields. It is expected to be shown read-only and to
    // come back unchanged, type id included; the explicit length is needed because the bytes start
    // with zeros.
    UaExtensionObject binary;
    binary.setTypeId(typeOf(PackMLUri, 77));
    binary.setBinaryBody(QByteArray("\x00\x00\x00\x05\x01", 5));
    UaValue binaryValue;
    binaryValue.setExtensionObject(binary);
    QTest::newRow("binary body") << descriptor << -1 << binaryValue;

    QDomDocument document;
    QDomElement body = document.createElement(QStringLiteral("PackMLDescriptorDataType"));
    // appendChild() returns the node it added, so the text ends up inside the ID element and not
    // beside it in the body.
    body.appendChild(document.createElement(QStringLiteral("ID"))).appendChild(document.createTextNode(QStringLiteral("x")));
    UaExtensionObject xml;
    xml.setTypeId(typeOf(PackMLUri, 78));
    xml.setXmlBody(body);
    UaValue xmlValue;
    xmlValue.setExtensionObject(xml);
    QTest::newRow("XML body") << descriptor << -1 << xmlValue;

    // With no definition for the data type, the editor has to fall back to a read-only display and
    // must still return the value.
    QTest::newRow("a type not loaded") << UaNodeId(4711, 9) << -1 << UaValue(qint32(3));
    QTest::newRow("a type not loaded, array") << UaNodeId(QStringLiteral("gone"), 1) << 1 << mixed;
}

void TestValueRoundTrip::modelValues()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(int, rank);
    QFETCH(UaValue, value);
    // The expectation is derived from the row name: "body", "not loaded" or a leading
    // "BaseDataType" means read-only. Renaming a row, or giving a new one such a word, therefore
    // changes what is tested. "XML body" and "BaseDataType Double" expect read-only, "NodeClass
    // Method" does not.
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    const bool readOnly = row.contains(QLatin1String("body")) || row.contains(QLatin1String("not loaded"))
        || row.startsWith(QLatin1String("BaseDataType"));
    check(dataType, rank, value, readOnly);
}

void TestValueRoundTrip::enumerationNumberWithoutEntry()
{
    // NodeClass has no entry 3; shown as a number of its own, it comes back
    // as 3 also from a rebuilt editor.
    UaValue three;
    three.setEnumeration(3);
    DialogWidgetValue2 hub(ns0(257), -1);
    hub.setValue(three);
    hub.setMaximumNamespaceIndex(1);
    // Fetched only after the limit was changed, because the rebuild can replace the widget and an
    // earlier pointer would then dangle.
    auto* editor = qobject_cast<DialogWidgetEnum*>(hub.editor());
    QVERIFY(editor);
    QCOMPARE(editor->enumValue(), 3);
    QUORVELLE_COMPARE_VALUES(hub.value(), three);
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QUORVELLE_TEST_MAIN(TestValueRoundTrip)
#include "tst_valueroundtrip.moc"
