/*
 * Checks how UaValue behaves when it holds extension objects, as a scalar or as an array. Two
 * data-driven tests cover when such a value is null, how long it is and what it displays. The last
 * test wraps concrete structures, reads them back through typed readers, and checks copying and
 * equality.
 */
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "core/values/uavalue.h"

#include "testmain.h"

#include <QtTest>

class TestExtensionObjectValues : public QObject
{
    Q_OBJECT
private slots:
    void nullness_data();
    void nullness();
    void displayText_data();
    void displayText();
    void readersAndWriters();
};

namespace {

// Builds an object that has a body but no type, the case in which scalars and arrays differ on
// being null.
UaExtensionObject untyped()
{
    UaExtensionObject object;
    object.setByteStringBody(QByteArray("raw"));
    return object;
}

} // namespace

void TestExtensionObjectValues::nullness_data()
{
    // The rows show two rules. An array is null when it has no elements, whatever the elements
    // look like. A scalar is null when its object has no type, even if there is a body.
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<int>("length");

    QTest::newRow("empty array") << UaValue(QList<UaExtensionObject>()) << true << 0;
    // Elements without a type are still content and must be saved.
    QTest::newRow("array with an untyped first element")
        << UaValue(QList<UaExtensionObject>{untyped(), UaExtensionObject(UaRange(0, 1))}) << false << 2;
    QTest::newRow("array of one empty object") << UaValue(QList<UaExtensionObject>{UaExtensionObject()}) << false
                                               << 1;
    UaValue scalar;
    scalar.setExtensionObject(UaExtensionObject());
    QTest::newRow("scalar empty object") << scalar << true << 1;
    // The variable can be reused because the row above already stored its own copy of the value.
    scalar.setExtensionObject(untyped());
    QTest::newRow("scalar untyped body") << scalar << true << 1;
    QTest::newRow("scalar range") << UaValue(UaRange(1, 2)) << false << 1;
    // Setting the kind alone gives a null value that still reports length 1, like a scalar,
    // whereas the empty list reports 0.
    UaValue kindOnly;
    kindOnly.setValueType(UaValue::ExtensionObject);
    QTest::newRow("kind without elements") << kindOnly << true << 1;
}

void TestExtensionObjectValues::nullness()
{
    QFETCH(UaValue, value);
    QFETCH(bool, isNull);
    QFETCH(int, length);
    // The kind must survive in null values too, so isNull cannot be replaced by a test of the
    // kind.
    QCOMPARE(value.valueType(), int(UaValue::ExtensionObject));
    QCOMPARE(value.isNull(), isNull);
    QCOMPARE(value.arrayLength(), length);
}

void TestExtensionObjectValues::displayText_data()
{
    QTest::addColumn<UaValue>("value");
    // The type name tells scalar from list but never names the wrapped structure.
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("text");

    UaValue argument;
    argument.setExtensionObject(UaExtensionObject(UaArgument(QStringLiteral("Input"), UaLocalizedText(),
                                                             UaNodeId(6u, 0), -1, {})));
    // An argument displays its name and a unit its display name; the range and the option set
    // below have no text and give an empty string.
    QTest::newRow("argument") << argument << "ExtensionObject" << "Input";
    QTest::newRow("eu information")
        << UaValue(UaEUInformation(QString(), 1, UaLocalizedText(QStringLiteral("°C"), QStringLiteral("en")),
                                   UaLocalizedText()))
        << "ExtensionObject" << "°C";
    QTest::newRow("range") << UaValue(UaRange(1, 2)) << "ExtensionObject" << "";
    UaValue options;
    options.setExtensionObject(UaExtensionObject(UaOptionSet(QByteArray("\x01", 1), QByteArray("\x01", 1))));
    QTest::newRow("option set without definition") << options << "ExtensionObject" << "";
    // For an array the text is the fixed word "Array", even with a single element.
    QTest::newRow("array") << UaValue(QList<UaEnumValueType>{UaEnumValueType()}) << "ListOfExtensionObject"
                           << "Array";
}

void TestExtensionObjectValues::displayText()
{
    QFETCH(UaValue, value);
    QFETCH(QString, typeName);
    QFETCH(QString, text);
    QCOMPARE(value.typeName(), typeName);
    QCOMPARE(value.toDisplayString(), text);
}

void TestExtensionObjectValues::readersAndWriters()
{
    const UaValue eu(UaEUInformation(QStringLiteral("urn:u"), 7, UaLocalizedText(), UaLocalizedText()));
    QCOMPARE(eu.toEUInformation().unitId(), 7);
    // Asking for a structure the value does not hold gives a default-constructed one, so callers
    // cannot tell a wrong type from an empty result here.
    QCOMPARE(eu.toRange(), UaRange());
    // The type id comes from wrapping the structure; the test never sets it.
    QCOMPARE(eu.toExtensionObject().typeId(), UaNodeId(887u, 0));
    // A value that was never set reads as an object without a body.
    QCOMPARE(UaValue().toExtensionObject().encoding(), int(UaExtensionObject::NoBodyEncoding));

    const QList<UaEnumValueType> entries = {UaEnumValueType(1, UaLocalizedText(QStringLiteral("One"), QString()), UaLocalizedText()),
                                            UaEnumValueType(5, UaLocalizedText(QStringLiteral("Five"), QString()), UaLocalizedText())};
    const UaValue list(entries);
    QCOMPARE(list.arrayType(), int(UaValue::Array));
    QCOMPARE(list.extensionObjects().first().typeId(), UaNodeId(7594u, 0));
    // Round trip: the list is wrapped element by element and must come back equal and in the same
    // order.
    QCOMPARE(list.toEnumValueTypeArray(), entries);

    // Writing through a copy leaves the other alone; the list travels with
    // the copy made when detaching.
    UaValue copy = list;
    // The copy goes from two elements to one while the source keeps its two.
    copy.setExtensionObjectArray({UaExtensionObject(UaRange(3, 4))});
    QCOMPARE(list.arrayLength(), 2);
    QCOMPARE(copy.arrayLength(), 1);
    QVERIFY(copy != list);
    UaValue other = list;
    other.setArrayType(UaValue::Array); // no change, shares
    UaValue detached = list;
    // Writes the kind the value already has, which must not drop the elements.
    detached.setValueType(UaValue::ExtensionObject);
    QVERIFY(detached == list);

    UaValue scalar;
    scalar.setExtensionObject(UaExtensionObject(UaRange(3, 4)));
    QCOMPARE(scalar.arrayType(), int(UaValue::Scalar));
    QCOMPARE(scalar.toRange().high(), 4.0);
    // A scalar filled through the setter equals one built by the constructor, and the next line
    // differs in the upper bound alone, so equality has to look inside the body.
    QVERIFY(scalar == UaValue(UaRange(3, 4)));
    QVERIFY(scalar != UaValue(UaRange(3, 5)));
}

QUORVELLE_TEST_MAIN(TestExtensionObjectValues)
#include "tst_extensionobjectvalues.moc"
