/*
 * Exercises a union value whose content is one selected field of a registered definition. Before
 * each test slot init() rebuilds the registry with union AB, so a slot may add types, swap the
 * definition or delete the node without disturbing the next. The binary tests go both ways: a
 * union is written with toBinary(), and bytes are read by the reading constructor or by an
 * extension object's decodeBody(). The remaining slots check selection, copies and comparison, and
 * what a union reports once the definition it relies on has changed or gone.
 */
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "genericvaluefixture.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QtTest>

using namespace GenericValueFixture;

namespace {
// Position and value agree, so namespace indices mean the same in the bytes as in the process.
const QList<quint16> Table{0, 1};
}

class TestUaUnion : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void binaryLayout_data();
    void binaryLayout();
    void invalidSwitchField_data();
    void invalidSwitchField();
    void invalidBodyStaysRaw();
    void selection();
    void equality();
    void setDataTypeIdClearsValue();
    void replacedDefinition();
};

void TestUaUnion::init()
{
    reset();
    // The order of the fields fixes the switch numbers that the tests expect: A is 1, B is 2, and
    // 0 stands for no selection.
    unionType(ns1(3400), QStringLiteral("AB"), {field(QStringLiteral("A"), ns0(6)), field(QStringLiteral("B"), ns0(12))},
              ns1(5400), ns1(5401));
}

void TestUaUnion::binaryLayout_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<int>("switchField");

    // 00 00 00 02 selects B, 00 00 00 01 is the string length and 78 is the letter x.
    QTest::newRow("B holds one letter") << "B" << UaValue(QStringLiteral("x")) << "00 00 00 02 00 00 00 01 78" << 2;
    // 258 is 0x0102, so the two low bytes differ and a wrong byte order would show.
    QTest::newRow("A") << "A" << UaValue(qint32(258)) << "00 00 00 01 00 00 01 02" << 1;
    QTest::newRow("nothing selected") << "" << UaValue() << "00 00 00 00" << 0;
}

void TestUaUnion::binaryLayout()
{
    QFETCH(QString, fieldName);
    QFETCH(UaValue, value);
    QFETCH(QString, bytes);
    QFETCH(int, switchField);

    UaUnion u(ns1(3400));
    // The row with an empty name leaves the union as constructed, which must write a switch field
    // of 0 and nothing after it.
    if (!fieldName.isEmpty())
        u.setFieldValue(fieldName, value);
    const QByteArray body = u.toBinary(Table);
    QCOMPARE(hex(body), bytes);

    const UaUnion read(ns1(5400), Table, body);
    QCOMPARE(read.decodeProblem(), QString());
    QCOMPARE(read.switchField(), switchField);
    QCOMPARE(read, u);
    // With switch field 0 there is no selected field, so its name must not be asked for.
    if (switchField)
        QCOMPARE(read.selectedField()->name(), fieldName);
}

void TestUaUnion::invalidSwitchField_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("line");

    // AB has two fields, so 3 is the first number beyond them.
    QTest::newRow("one past the fields") << "00 00 00 03" << "Invalid SwitchField 3 in union AB";
    // The switch field is taken as signed: four ff bytes are reported as -1, not as 4294967295.
    QTest::newRow("negative") << "ff ff ff ff" << "Invalid SwitchField -1 in union AB";
}

void TestUaUnion::invalidSwitchField()
{
    QFETCH(QString, bytes);
    QFETCH(QString, line);

    // Has to exist before the union is read, because the reading constructor itself emits the
    // expected line.
    TraceCapture trace;
    const UaUnion read(ns1(3400), Table, fromHex(bytes));
    QCOMPARE(trace.lines(1), QStringList{line});
    QVERIFY(!read.selectedField());
    QCOMPARE(read.switchField(), 0);
    QCOMPARE(read.decodeProblem(), line);
}

void TestUaUnion::invalidBodyStaysRaw()
{
    TraceCapture trace;
    UaExtensionObject object;
    object.setTypeId(ns1(5400));
    const QByteArray bytes = fromHex(QStringLiteral("00 00 00 03"));
    object.setBinaryBody(bytes);
    // A failed decode must leave the object as it was, still a binary body with identical bytes,
    // so that nothing of the input is lost.
    QVERIFY(!object.decodeBody(Table));
    QCOMPARE(object.bodyType(), int(UaExtensionObject::BinaryBody));
    QCOMPARE(object.binaryBody(), bytes);
    QVERIFY(!trace.lines(0).isEmpty());

    // Selected, but the field's bytes are missing.
    const UaUnion shortBody(ns1(3400), Table, fromHex(QStringLiteral("00 00 00 01 00 00")));
    // Switch field 1 selects A, an Int32 of four bytes, but two bytes follow; the problem text has
    // to name the field.
    QVERIFY(shortBody.decodeProblem().contains(QStringLiteral("field A")));

    UaUnion good(ns1(3400));
    good.setFieldValue(QStringLiteral("A"), UaValue(qint32(4)));
    UaExtensionObject decoded;
    decoded.setTypeId(ns1(5400));
    decoded.setBinaryBody(good.toBinary(Table));
    QVERIFY(decoded.decodeBody(Table));
    QCOMPARE(decoded.bodyType(), int(UaExtensionObject::UnionBody));
    QCOMPARE(decoded.toUnion(), good);
}

void TestUaUnion::selection()
{
    UaUnion u(ns1(3400));
    QVERIFY(!u.selectedField());
    QVERIFY(u.value().isNull());
    u.setFieldValue(QStringLiteral("B"), UaValue(QStringLiteral("x")));
    // Taken while B is selected; the later changes to u must not reach it.
    const UaUnion copy = u;

    // A name the definition lacks clears this handle's selection only.
    u.setFieldValue(QStringLiteral("C"), UaValue(qint32(1)));
    QVERIFY(!u.selectedField());
    QCOMPARE(copy.selectedField()->name(), QStringLiteral("B"));

    // By field identity.
    const DaField* a = u.structureDefinition()->child(0);
    // The pointer comes from the definition u itself uses, so the selected field can be compared
    // by address.
    u.setFieldValue(a, UaValue(qint32(5)));
    QCOMPARE(u.selectedField(), a);
    QCOMPARE(u.value().toInt32(), 5);
}

void TestUaUnion::equality()
{
    UaUnion first(ns1(3400));
    first.setFieldValue(QStringLiteral("A"), UaValue(qint32(1)));
    UaUnion second(ns1(3400));
    second.setFieldValue(QStringLiteral("A"), UaValue(qint32(1)));
    QVERIFY(first == second);
    // The same value in another field.
    unionType(ns1(3401), QStringLiteral("AA"), {field(QStringLiteral("A"), ns0(6)), field(QStringLiteral("A2"), ns0(6))});
    UaUnion third(ns1(3401));
    third.setFieldValue(QStringLiteral("A"), UaValue(qint32(1)));
    UaUnion fourth(ns1(3401));
    fourth.setFieldValue(QStringLiteral("A2"), UaValue(qint32(1)));
    // Both hold Int32 1, but with switch fields 1 and 2.
    QVERIFY(third != fourth);
    // Field name, position and value agree here; the data types differ, and that alone makes them
    // unequal.
    QVERIFY(first != third);
}

void TestUaUnion::setDataTypeIdClearsValue()
{
    UaUnion u(ns1(3400));
    u.setFieldValue(QStringLiteral("B"), UaValue(QStringLiteral("x")));
    // Setting the id it already has keeps the value; a different id, as below, drops it.
    u.setDataTypeId(ns1(3400));
    QCOMPARE(u.value().toString(), QStringLiteral("x"));
    unionType(ns1(3402), QStringLiteral("Other"), {field(QStringLiteral("Z"), ns0(6))});
    u.setDataTypeId(ns1(3402));
    QVERIFY(u.value().isNull());
}

void TestUaUnion::replacedDefinition()
{
    UaUnion u(ns1(3400));
    u.setFieldValue(QStringLiteral("B"), UaValue(QStringLiteral("x")));
    auto* type = dynamic_cast<UaDataType*>(findNode(ns1(3400)));
    // Kept because the test frees the old definition itself, and does so after the replacement is
    // in place, so the type does not point at freed memory.
    DaAbstractEncoding* old = type->definition();
    auto* replacement = new DaStructure;
    replacement->addChild(field(QStringLiteral("A"), ns0(6)));
    type->setDefinition(replacement);
    delete old;
    // Field 2 is gone: nothing is selected, and the union writes so.
    QVERIFY(!u.selectedField());
    QCOMPARE(hex(u.toBinary(Table)), QStringLiteral("00 00 00 00"));
    // Without the node there is no definition at all, and the output is empty rather than the four
    // zero bytes of an unselected union.
    delete type;
    QVERIFY(!u.structureDefinition());
    QCOMPARE(u.toBinary(Table), QByteArray());
}

QUORVELLE_TEST_MAIN(TestUaUnion)
#include "tst_uaunion.moc"
