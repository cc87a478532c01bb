#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaoptionset.h"
#include "core/values/uarange.h"
#include "documentation/nodedocumentation.h"

#include "testmain.h"

#include <QtTest>

#include <cmath>

namespace {

// Counts its deletions, so that the argument's ownership can be seen.
class CountedDocumentation : public NodeDocumentation
{
public:
    explicit CountedDocumentation(int* deleted) : m_deleted(deleted) {}
    ~CountedDocumentation() override { ++*m_deleted; }

private:
    int* m_deleted;
};

UaLocalizedText text(const QString& t, const QString& locale = QString())
{
    return UaLocalizedText(t, locale);
}

} // namespace

class TestStandardStructures : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void equality_data();
    void equality();
    void writerDetaches();
    void argumentOwnsItsDocumentation_data();
    void argumentOwnsItsDocumentation();
    void properties_data();
    void properties();
    void xmlEncodingIds();
    void extensionObjectBodies_data();
    void extensionObjectBodies();
    void extensionObjectEquality();
    void extensionObjectDetachKeepsOnlyCurrentBody();
};

void TestStandardStructures::defaults()
{
    const UaArgument argument;
    QCOMPARE(argument.valueRank(), -1);
    QVERIFY(argument.dataTypeId().isNull());
    QCOMPARE(argument.arrayDimensionsCount(), 0);
    QVERIFY(!argument.documentation());

    const UaEUInformation information;
    QCOMPARE(information.unitId(), -1);
    QCOMPARE(information.property(QStringLiteral("UnitId")), QStringLiteral("-1"));

    QCOMPARE(UaRange().low(), 0.0);
    QCOMPARE(UaEnumValueType().value(), qint64(0));

    // Only the base's own empty record is null.
    QVERIFY(RoDidiStructure().isNull());
    QVERIFY(!RoDidiStructure(UaRange()).isNull());
}

void TestStandardStructures::equality_data()
{
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("expected");

    const UaArgument in(QStringLiteral("In"), text("d"), UaNodeId(6u, 0), 1, {3});
    UaArgument renamed = in;
    renamed.setName(QStringLiteral("Out"));
    UaArgument otherDims = in;
    otherDims.setArrayDimensions({4});
    UaArgument documented = in;
    documented.setName(QStringLiteral("In")); // detached copy
    documented.setDocumentation(new NodeDocumentation);
    QTest::newRow("argument same fields") << (in == UaArgument(QStringLiteral("In"), text("d"), UaNodeId(6u, 0), 1, {3})) << true;
    QTest::newRow("argument other name") << (in == renamed) << false;
    QTest::newRow("argument other dimensions") << (in == otherDims) << false;
    QTest::newRow("argument documentation not compared") << (in == documented) << true;

    QTest::newRow("range other low") << (UaRange(1, 5) == UaRange(2, 5)) << false;
    const UaRange nan(std::nan(""), 1);
    const UaRange sharedNan = nan;
    QTest::newRow("range NaN copy") << (nan == UaRange(nan.low(), nan.high())) << false;
    QTest::newRow("range NaN shared") << (nan == sharedNan) << true;

    QTest::newRow("eu other uri")
        << (UaEUInformation(QStringLiteral("a"), 1, text("m"), text("")) == UaEUInformation(QStringLiteral("A"), 1, text("m"), text("")))
        << false;
    QTest::newRow("enum value same")
        << (UaEnumValueType(2, text("Two"), text("x")) == UaEnumValueType(2, text("Two"), text("x"))) << true;
    QTest::newRow("enum value other description")
        << (UaEnumValueType(2, text("Two"), text("x")) == UaEnumValueType(2, text("Two"), text("y"))) << false;

    QTest::newRow("option sets by bytes only")
        << (UaOptionSet(QByteArray("\x05", 1), UaNodeId(3000u, 2)) == UaOptionSet(QByteArray("\x05", 1), UaNodeId(3001u, 2)))
        << true;
    QTest::newRow("base compares any kinds")
        << (RoDidiStructure(UaRange(1, 2)) == RoDidiStructure(UaArgument())) << true;
}

void TestStandardStructures::equality()
{
    QFETCH(bool, equal);
    QFETCH(bool, expected);
    QCOMPARE(equal, expected);
}

void TestStandardStructures::writerDetaches()
{
    UaEUInformation a(QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact"), 4408652,
                      text("°C", "en"), text("degree Celsius"));
    UaEUInformation b = a;
    b.setUnitId(1);
    QCOMPARE(a.unitId(), 4408652);
    QCOMPARE(b.unitId(), 1);
    QCOMPARE(b.namespaceUri(), a.namespaceUri());

    UaRange r(0, 10);
    UaRange s = r;
    s.setHigh(20);
    QCOMPARE(r.high(), 10.0);

    // Writing to a default value leaves the shared empty record alone.
    UaArgument x;
    x.setValueRank(1);
    QCOMPARE(UaArgument().valueRank(), -1);
}

void TestStandardStructures::argumentOwnsItsDocumentation_data()
{
    QTest::addColumn<int>("setter");
    QTest::newRow("renamed") << 0;
    QTest::newRow("new description") << 1;
    QTest::newRow("new data type") << 2;
    QTest::newRow("new value rank") << 3;
    QTest::newRow("new dimensions") << 4;
    QTest::newRow("through an extension object") << 5;
}

void TestStandardStructures::argumentOwnsItsDocumentation()
{
    QFETCH(int, setter);
    int deleted = 0;
    {
        UaArgument argument(QStringLiteral("In"), text(""), UaNodeId(6u, 0), -1, {});
        auto* documentation = new CountedDocumentation(&deleted);
        documentation->setBrief(QStringLiteral("Speed in m/s"));
        documentation->setDetails({QStringLiteral("Never negative.")});
        argument.setDocumentation(documentation);

        UaArgument copy = setter == 5 ? UaExtensionObject(argument).toArgument() : argument;
        // Shared until a setter detaches the copy.
        QCOMPARE(copy.documentation(), documentation);
        switch (setter) {
        case 1: copy.setDescription(text("d")); break;
        case 2: copy.setDataTypeId(UaNodeId(11u, 0)); break;
        case 3: copy.setValueRank(1); break;
        case 4: copy.setArrayDimensions({2}); break;
        default: copy.setName(QStringLiteral("Renamed")); break;
        }
        // The detached copy owns a documentation of its own with the same
        // content, and of the class that was set.
        QVERIFY(copy.documentation());
        QVERIFY(copy.documentation() != documentation);
        QVERIFY(dynamic_cast<CountedDocumentation*>(copy.documentation()));
        QCOMPARE(copy.documentation()->brief(), QStringLiteral("Speed in m/s"));
        QCOMPARE(copy.documentation()->details(), QStringList{QStringLiteral("Never negative.")});
        QCOMPARE(argument.documentation(), documentation);
        QCOMPARE(deleted, 0);

        // Replacing deletes the one held so far, and only that one.
        argument.setDocumentation(new CountedDocumentation(&deleted));
        QCOMPARE(deleted, 1);
        QCOMPARE(copy.documentation()->brief(), QStringLiteral("Speed in m/s"));
    }
    QCOMPARE(deleted, 3);
}

void TestStandardStructures::properties_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    const UaEnumValueType entry(-3, text("Minus", "en"), text("below zero"));
    QTest::newRow("enum Value") << entry.property(QStringLiteral("Value")) << QStringLiteral("-3");
    QTest::newRow("enum DisplayName") << entry.property(QStringLiteral("DisplayName")) << QStringLiteral("Minus");
    QTest::newRow("enum Description") << entry.property(QStringLiteral("Description")) << QStringLiteral("below zero");
    QTest::newRow("enum case-sensitive") << entry.property(QStringLiteral("value")) << QString();

    const UaEUInformation eu(QStringLiteral("urn:units"), 5, text("m", "en"), text("metre", "de"));
    QTest::newRow("eu NamespaceUri") << eu.property(QStringLiteral("NamespaceUri")) << QStringLiteral("urn:units");
    QTest::newRow("eu UnitId") << eu.property(QStringLiteral("UnitId")) << QStringLiteral("5");
    QTest::newRow("eu DisplayNameLocale") << eu.property(QStringLiteral("DisplayNameLocale")) << QStringLiteral("en");
    QTest::newRow("eu DescriptionLocale") << eu.property(QStringLiteral("DescriptionLocale")) << QStringLiteral("de");
    QTest::newRow("eu Description") << eu.property(QStringLiteral("Description")) << QStringLiteral("metre");

    const UaRange range(1234567.0, 0.5);
    QTest::newRow("range Low") << range.property(QStringLiteral("Low")) << QStringLiteral("1.23457e+06");
    QTest::newRow("range High") << range.property(QStringLiteral("High")) << QStringLiteral("0.5");
    QTest::newRow("range through base") << RoDidiStructure(range).property(QStringLiteral("High"))
                                        << QStringLiteral("0.5");

    const UaArgument arg(QStringLiteral("class"), text("Say \"hi\"\r\nand\nbye\rnow */ end", "en-US"),
                         UaNodeId(3005u, 2), 2, {2, 3});
    QTest::newRow("arg description")
        << arg.property(QStringLiteral("description")) << QStringLiteral("Say \\\"hi\\\"\\nand\\nbye\\nnow */ end");
    QTest::newRow("arg DescriptionComment")
        << arg.property(QStringLiteral("DescriptionComment"))
        << QStringLiteral("Say \"hi\"\r\nand\nbye\rnow * / end");
    QTest::newRow("arg descriptionLocal") << arg.property(QStringLiteral("descriptionLocal")) << QStringLiteral("en-US");
    QTest::newRow("arg Name") << arg.property(QStringLiteral("Name")) << QStringLiteral("class");
    QTest::newRow("arg symbolicName repaired")
        << arg.property(QStringLiteral("symbolicName")) << QStringLiteral("Class");
    QTest::newRow("arg valueRank") << arg.property(QStringLiteral("ValueRank")) << QStringLiteral("2");
    QTest::newRow("arg dataTypeId") << arg.property(QStringLiteral("dataTypeId")) << QStringLiteral("2:3005");
    QTest::newRow("arg dataTypeIdIdentifier") << arg.property(QStringLiteral("dataTypeIdIdentifier"))
                                              << QStringLiteral("3005");
    QTest::newRow("arg dataTypeIdNsIdx") << arg.property(QStringLiteral("dataTypeIdNsIdx")) << QStringLiteral("2");
    QTest::newRow("arg DataTypeNsIdx") << arg.property(QStringLiteral("DataTypeNsIdx")) << QStringLiteral("2");
    QTest::newRow("arg DataTypeIdentifier") << arg.property(QStringLiteral("DataTypeIdentifier"))
                                            << QStringLiteral("3005");
    QTest::newRow("arg DataTypeIdentifier of a string id")
        << UaArgument(QString(), text(""), UaNodeId(QStringLiteral("T"), 2), -1, {})
               .property(QStringLiteral("DataTypeIdentifier"))
        << QStringLiteral("0");
    QTest::newRow("arg unknown DataType prefix") << arg.property(QStringLiteral("DataTypeName")) << QString();
    QTest::newRow("arg node property without node") << arg.property(QStringLiteral("dataTypeName")) << QString();
    QTest::newRow("arg documentation none") << arg.property(QStringLiteral("documentation")) << QString();
    QTest::newRow("arg unlisted") << arg.property(QStringLiteral("Foo")) << QString();
}

void TestStandardStructures::properties()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestStandardStructures::xmlEncodingIds()
{
    QCOMPARE(UaArgument().xmlEncodingId(), UaNodeId(297u, 0));
    QCOMPARE(UaEnumValueType().xmlEncodingId(), UaNodeId(7616u, 0));
    QCOMPARE(UaEUInformation().xmlEncodingId(), UaNodeId(888u, 0));
    QCOMPARE(RoDidiStructure(UaRange(1, 2)).xmlEncodingId(), UaNodeId(885u, 0));
    QVERIFY(RoDidiStructure().xmlEncodingId().isNull());
}

void TestStandardStructures::extensionObjectBodies_data()
{
    QTest::addColumn<UaExtensionObject>("object");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("bodyType");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typeId");

    QTest::newRow("empty") << UaExtensionObject() << 3 << 0 << QString() << QStringLiteral("0");
    QTest::newRow("argument") << UaExtensionObject(UaArgument(QStringLiteral("In"), text(""), UaNodeId(6u, 0), -1, {}))
                              << 2 << 1 << QStringLiteral("Argument") << QStringLiteral("296");
    QTest::newRow("range") << UaExtensionObject(UaRange(0, 1)) << 2 << 2 << QStringLiteral("Range")
                           << QStringLiteral("884");
    QTest::newRow("eu") << UaExtensionObject(UaEUInformation()) << 2 << 3 << QStringLiteral("EUInformation")
                        << QStringLiteral("887");
    QTest::newRow("enum value") << UaExtensionObject(UaEnumValueType()) << 2 << 6 << QStringLiteral("EnumValue")
                                << QStringLiteral("7594");
    // Decoding a default option set binds it to OptionSet.
    QTest::newRow("option set") << UaExtensionObject(UaOptionSet(QByteArray("\x01", 1), UaNodeId(12755u, 0)))
                                << 2 << 11 << QString() << QStringLiteral("12755");

    UaExtensionObject wrongRecord;
    wrongRecord.setRange(UaRange(1, 2));
    wrongRecord.setTypeId(UaNodeId(296u, 0));
    QTest::newRow("argument id with a range record") << wrongRecord << 2 << 7 << QString() << QStringLiteral("296");

    UaExtensionObject raw(UaArgument(QStringLiteral("In"), text(""), UaNodeId(6u, 0), -1, {}));
    raw.setBinaryBody(QByteArray("\x01\x02", 2));
    QTest::newRow("binary keeps type") << raw << 0 << 9 << QStringLiteral("ByteString") << QStringLiteral("296");
    UaExtensionObject xml;
    xml.setXmlBody(QDomDocument().createElement(QStringLiteral("X")));
    QTest::newRow("xml") << xml << 1 << 10 << QString() << QStringLiteral("0");
    UaExtensionObject bytes;
    bytes.setByteStringBody(QByteArray("abc"));
    QTest::newRow("byte string") << bytes << 4 << 12 << QString() << QStringLiteral("0");
}

void TestStandardStructures::extensionObjectBodies()
{
    QFETCH(UaExtensionObject, object);
    QFETCH(int, encoding);
    QFETCH(int, bodyType);
    QFETCH(QString, type);
    QFETCH(QString, typeId);
    QCOMPARE(object.encoding(), encoding);
    QCOMPARE(object.bodyType(), bodyType);
    QCOMPARE(object.property(QStringLiteral("type")), type);
    QCOMPARE(object.property(QStringLiteral("typeId")), typeId);
    QCOMPARE(object.property(QStringLiteral("id")), typeId);
}

void TestStandardStructures::extensionObjectEquality()
{
    QVERIFY(UaExtensionObject() == UaExtensionObject());
    QVERIFY(UaExtensionObject(UaRange(1, 2)) != UaExtensionObject(UaRange(0, 2)));
    QVERIFY(UaExtensionObject(UaRange(1, 2)) == UaExtensionObject(UaRange(1, 2)));
    const UaArgument a(QStringLiteral("A"), text(""), UaNodeId(6u, 0), -1, {});
    const UaArgument b(QStringLiteral("B"), text(""), UaNodeId(6u, 0), -1, {});
    QVERIFY(UaExtensionObject(a) != UaExtensionObject(b));
    QVERIFY(UaExtensionObject(a) != UaExtensionObject(UaRange()));

    UaExtensionObject x;
    x.setByteStringBody(QByteArray("abc"));
    UaExtensionObject y;
    y.setByteStringBody(QByteArray("abd"));
    QVERIFY(x != y);
    y.setByteStringBody(QByteArray("abc"));
    QVERIFY(x == y);

    QVERIFY(UaExtensionObject(UaOptionSet(QByteArray("\x01", 1), UaNodeId(12755u, 0)))
            != UaExtensionObject(UaOptionSet(QByteArray("\x02", 1), UaNodeId(12755u, 0))));

    // XML bodies: the same node only.
    QDomDocument document;
    const QDomElement e = document.createElement(QStringLiteral("E"));
    UaExtensionObject p;
    p.setXmlBody(e);
    UaExtensionObject q;
    q.setXmlBody(e);
    QVERIFY(p == q);
    q.setXmlBody(e.cloneNode());
    QVERIFY(p != q);

    // The body accessors share the body's record.
    const UaExtensionObject holder(a);
    QVERIFY(holder.toArgument().record() == holder.body().record());
    QCOMPARE(holder.toRange(), UaRange());
    QCOMPARE(holder.property(QStringLiteral("Name")), QStringLiteral("A"));
}

void TestStandardStructures::extensionObjectDetachKeepsOnlyCurrentBody()
{
    UaExtensionObject a(UaRange(1, 2));
    a.setByteStringBody(QByteArray("abc"));
    UaExtensionObject b = a;
    b.setTypeId(UaNodeId(5u, 1)); // detaches
    QCOMPARE(b.byteStringBody(), QByteArray("abc"));
    QVERIFY(b.body().isNull()); // the decoded body is not carried over
    QCOMPARE(a.typeId(), UaNodeId(884u, 0));
    QVERIFY(!a.body().isNull());
}

QUORVELLE_TEST_MAIN(TestStandardStructures)
#include "tst_standardstructures.moc"
