/*
 * Checks the XML form of structures and unions without producing XML. RecordingEncoder stands in
 * for a real encoder: a value's encode() calls it, and it notes each call as a line of text.
 * Structured values nested inside call back into the same recorder, so a single flat list shows
 * element names, namespaces and nesting in order. The tests register types, fill a value, encode
 * it once and compare that list.
 */
#include "core/values/abstractencoder.h"
#include "core/values/dafield.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/iencodeable.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "genericvaluefixture.h"

#include "testmain.h"

#include <QDomNode>
#include <QtTest>

using namespace GenericValueFixture;

namespace {

// Notes the calls an XML-form encoder receives: the element names, the
// namespaces pushed around them and the nesting of structured values, which
// is all the XML form is made of.
class RecordingEncoder : public AbstractEncoder
{
public:
    // Grows with each call and is not cleared, so a test needs a fresh recorder for each value it
    // encodes.
    QStringList calls;

    void pushNamespace(const QString& uri) override { calls.append(QStringLiteral("push ") + uri); }
    void popNamespace() override { calls.append(QStringLiteral("pop")); }
    int encodingType() const override { return 2; }

// The kind is turned into text and joined with the element name, giving entries such as "Int32
// A_1". The value parameter has no name and is dropped, so the tests say nothing about values. The
// override makes the build fail when a signature differs from the base class.
#define RECORD(Kind, Type)                                                                                             \
    void encode##Kind(const QString& name, Type) override { calls.append(QStringLiteral(#Kind " ") + name); }
    RECORD(Variant, const QVariant&)
    RECORD(Boolean, bool)
    RECORD(SByte, qint8)
    RECORD(Int16, qint16)
    RECORD(Int32, qint32)
    RECORD(Int64, qint64)
    RECORD(Byte, quint8)
    RECORD(UInt16, quint16)
    RECORD(UInt32, quint32)
    RECORD(UInt64, quint64)
    RECORD(Double, double)
    RECORD(Float, float)
    RECORD(String, const QString&)
    RECORD(ByteString, const QByteArray&)
    RECORD(NodeId, const UaNodeId&)
    RECORD(QualifiedName, const UaQualifiedName&)
    RECORD(LocalizedText, const UaLocalizedText&)
    RECORD(Guid, const QUuid&)
    RECORD(XmlElement, const QDomNode&)
    RECORD(DateTime, const QDateTime&)
    RECORD(StatusCode, const UaStatusCode&)
    RECORD(ExtensionObject, const UaExtensionObject&)
    RECORD(BooleanArray, const QList<bool>&)
    RECORD(ByteStringArray, const QList<QByteArray>&)
    RECORD(DoubleArray, const QList<double>&)
    RECORD(FloatArray, const QList<float>&)
    RECORD(GuidArray, const QList<QUuid>&)
    RECORD(SByteArray, const QList<qint8>&)
    RECORD(Int16Array, const QList<qint16>&)
    RECORD(Int32Array, const QList<qint32>&)
    RECORD(Int64Array, const QList<qint64>&)
    RECORD(ByteArray, const QList<quint8>&)
    RECORD(StringArray, const QList<QString>&)
    RECORD(UInt16Array, const QList<quint16>&)
    RECORD(UInt32Array, const QList<quint32>&)
    RECORD(UInt64Array, const QList<quint64>&)
    RECORD(NodeIdArray, const QList<UaNodeId>&)
    RECORD(QualifiedNameArray, const QList<UaQualifiedName>&)
    RECORD(LocalizedTextArray, const QList<UaLocalizedText>&)
    RECORD(EncodeableArray, const QList<IEncodeable*>&)
    RECORD(XmlElementArray, const QList<QDomNode>&)
    RECORD(DateTimeArray, const QList<QDateTime>&)
    RECORD(StatusCodeArray, const QList<UaStatusCode>&)
    RECORD(ExtensionObjectArray, const QList<UaExtensionObject>&)
#undef RECORD

    void encodeEnumeration(const QString& name, qint32, const UaNodeId&) override
    {
        calls.append(QStringLiteral("Enumeration ") + name);
    }
    void encodeEnumerationArray(const QString& name, const QList<qint32>&, const UaNodeId&) override
    {
        calls.append(QStringLiteral("EnumerationArray ") + name);
    }
    // Passes itself to the object, so whatever the object encodes lands between "begin" and "end".
    // The object must not be null.
    void encodeEncodeable(const QString& name, IEncodeable* object) override
    {
        calls.append(QStringLiteral("begin ") + name);
        object->encode(this);
        calls.append(QStringLiteral("end"));
    }
    void encodeGenericValue(const QString& name, const UaGenericValue& value) override
    {
        calls.append(QStringLiteral("begin ") + name);
        // The parameter is const, so encode() runs on a temporary copy. The union below is handled
        // the same way.
        UaGenericValue(value).encode(this);
        calls.append(QStringLiteral("end"));
    }
    void encodeUnion(const QString& name, const UaUnion& value) override
    {
        calls.append(QStringLiteral("begin ") + name);
        UaUnion(value).encode(this);
        calls.append(QStringLiteral("end"));
    }
    // Notes only name and length and does not go into the items, unlike the single-value methods
    // above. The same holds for arrays of unions.
    void encodeGenericValueArray(const QString& name, const QList<UaGenericValue>& values) override
    {
        calls.append(QStringLiteral("list %1 of %2").arg(name).arg(values.size()));
    }
    void encodeUnionArray(const QString& name, const QList<UaUnion>& values) override
    {
        calls.append(QStringLiteral("list %1 of %2").arg(name).arg(values.size()));
    }
};

// The push expected for types in namespace 0. Types of the model namespace get a URI built from
// that model's own, as the first test shows.
const QString Types = QStringLiteral("push http://opcfoundation.org/UA/2008/02/Types.xsd");

} // namespace

// The XML form of structure and union values, as the calls that make it.
class TestStructureXmlForm : public QObject
{
    Q_OBJECT

private slots:
    void structureElements();
    void unionElements();
    void argumentArrayElements();
};

// Covers inheritance, symbolic names and optional fields together. Super has the optional q, left
// unset, and Sub adds the mandatory r, also unset, and the optional s, which is set.
void TestStructureXmlForm::structureElements()
{
    reset(QStringLiteral("http://example.com/Test Model/"));
    DaField* named = field(QStringLiteral("a 1"), ns0(6));
    // The name "a 1" contains a space and could not be an XML element name, so the symbolic name
    // has to take its place.
    named->setSymbolicName(QStringLiteral("A_1"));
    structure(ns1(3010), QStringLiteral("Super"), ns0(22), {named, field(QStringLiteral("q"), ns0(6), -1, true)});
    structure(ns1(3011), QStringLiteral("Sub"), ns1(3010),
              {field(QStringLiteral("r"), ns0(12)), field(QStringLiteral("s"), ns0(12), -1, true)});
    UaGenericValue value(ns1(3011));
    value.setFieldValue(QStringLiteral("s"), UaValue(QStringLiteral("set")));
    RecordingEncoder encoder;
    value.encode(&encoder);
    // Percent-encoded namespace; symbolic names as element names; the absent
    // optional field has no element.
    const QString model = QStringLiteral("push http://example.com/Test%20Model/Types.xsd");
    // Three push and pop pairs: one for the single mask that covers both levels, one for the
    // fields of Super and one for those of Sub. The unset r still gets an element because it is
    // mandatory. The parentheses around the list keep QCOMPARE, a macro, from splitting it at its
    // commas.
    QCOMPARE(encoder.calls, (QStringList{model, "UInt32 EncodingMask", "pop", model, "Int32 A_1", "pop", model,
                                         "String r", "String s", "pop"}));
}

// Only the chosen member follows the switch field; A leaves no trace. Both elements share one
// namespace push.
void TestStructureXmlForm::unionElements()
{
    reset();
    unionType(ns0(32001), QStringLiteral("Choice"), {field(QStringLiteral("A"), ns0(6)), field(QStringLiteral("B"), ns0(12))});
    UaUnion value(ns0(32001));
    value.setFieldValue(QStringLiteral("B"), UaValue(QStringLiteral("x")));
    RecordingEncoder encoder;
    value.encode(&encoder);
    QCOMPARE(encoder.calls, (QStringList{Types, "Int32 SwitchField", "String B", "pop"}));
}

// The array goes through encodeEncodeable() as an object of its own, so its items appear one by
// one inside "begin Inputs". A call to encodeExtensionObjectArray() would leave just one entry and
// hide them.
void TestStructureXmlForm::argumentArrayElements()
{
    QVERIFY2(valuesHoldExtensionObjects(), "values hold no extension objects");
    reset();
    structure(ns0(32002), QStringLiteral("Diagnostic"), ns0(22),
              {field(QStringLiteral("Inputs"), ns0(296), 1), field(QStringLiteral("Range"), ns0(884))});
    UaGenericValue value(ns0(32002));
    // The description and the array dimensions are left empty, yet the expected list has an
    // element for each of them.
    const UaArgument argument(QStringLiteral("In"), UaLocalizedText(), UaNodeId(6u, 0), -1, {});
    value.setFieldValue(QStringLiteral("Inputs"), extensionObjectArrayValue({UaExtensionObject(argument)}));
    RecordingEncoder encoder;
    // The outer structure, the array, the Argument and the Range each push the namespace for
    // themselves, so the list must hold four pushes and four pops, properly nested.
    value.encode(&encoder);
    // Items named after their type in the Types namespace, an Argument with
    // the element names of NodeSet files.
    QCOMPARE(encoder.calls,
             (QStringList{Types, "begin Inputs", Types, "begin Argument", Types, "String Name", "NodeId DataType",
                          "Int32 ValueRank", "UInt32Array ArrayDimensions", "LocalizedText Description", "pop", "end",
                          "pop", "end", "begin Range", Types, "Double Low", "Double High", "pop", "end", "pop"}));
}

QUORVELLE_TEST_MAIN(TestStructureXmlForm)
#include "tst_structurexmlform.moc"
