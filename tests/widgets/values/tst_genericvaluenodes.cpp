/*
 * Tests the tree of nodes behind the generic value editor without any model or widget. A root node
 * takes a structure, union or array value and splits it into child nodes by the fields of its
 * DataType; value() puts the children's values together again. Most tests follow that round trip:
 * build the tree, check its shape, edit a node and compare what comes back. Types have to be
 * registered before a node that uses them is built, and each test registers its own.
 */
#include "testmain.h"
#include "genericvaluefixture.h"
#include "tracecapture.h"
#include "valuecomparison.h"
#include "valueeditorfixture.h"

#include "core/values/dafield.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uarange.h"
#include "widgets/values/genericvaluenodes.h"

#include <QtTest>

#include <memory>

using namespace GenericValueFixture;

using ValueEditorFixture::structureValue;
using ValueEditorFixture::unionValue;

namespace {

// Gives the names in child order, so one comparison checks the number, the order and the texts of
// the children.
QStringList childNames(AbstractGenericValueNode* node)
{
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i)
        names.append(node->child(i)->displayName());
    return names;
}

// Base (a Int32, name String) and Derived below it (a Double again, and an
// optional Int32 array b with at most 3 elements).
void buildInheritance()
{
    structure(ns1(100), QStringLiteral("Base"), ns0(22),
              {field(QStringLiteral("a"), ns0(6)), field(QStringLiteral("name"), ns0(12))});
    DaField* b = field(QStringLiteral("b"), ns0(6), 1, true);
    b->setArrayDimensions({3});
    structure(ns1(101), QStringLiteral("Derived"), ns1(100), {field(QStringLiteral("a"), ns0(11)), b});
}

} // namespace

class TestGenericValueNodes : public QObject
{
    Q_OBJECT

private slots:
    // Empties the type registry before each test; unlike the model's tests, no common types are
    // built here.
    void init() { reset(); }
    void supertypeFieldsFirstAndBack();
    void scalarNodesByRank_data();
    void scalarNodesByRank();
    void unions();
    void arrays_data();
    void arrays();
    void addAndRemoveElements();
    void nestedStructureAndLeaves();
    void cyclesEndInFiniteTime();
};

void TestGenericValueNodes::supertypeFieldsFirstAndBack()
{
    buildInheritance();
    UaGenericValue value(ns1(101));
    // The supertype's two fields come first: a and name at 0 and 1, then Derived's own a and b at
    // 2 and 3.
    QCOMPARE(value.fieldValues().size(), 4);
    // Fields are set by position because the name a is found twice, at 0 as Int32 and at 2 as
    // Double.
    value.setFieldValueAt(0, UaValue(qint32(7)));
    value.setFieldValueAt(1, UaValue(QStringLiteral("seven")));
    value.setFieldValueAt(2, UaValue(2.5));

    GenericValueRootNode root(value);
    QCOMPARE(root.displayName(), QStringLiteral("Derived"));
    QCOMPARE(childNames(&root), (QStringList{"a [Int32]", "name [String]", "a [Double]", "b [ListOfInt32]"}));
    QCOMPARE(root.child(3)->kind(), int(AbstractGenericValueNode::ArrayKind));
    QVERIFY(root.child(3)->isOptional());

    // Each child goes back into its own field, also where names repeat.
    static_cast<GenericValueNode*>(root.child(0))->setValue(UaValue(qint32(8)));
    static_cast<GenericValueNode*>(root.child(2))->setValue(UaValue(3.5));
    // The value is put together from the nodes as they are now, so it holds both edits next to the
    // untouched name.
    const UaGenericValue back = root.value().toExtensionObject().toGenericValue();
    QCOMPARE(back.dataTypeId(), ns1(101));
    QUORVELLE_COMPARE_VALUES(back.fieldValues().at(0), UaValue(qint32(8)));
    QUORVELLE_COMPARE_VALUES(back.fieldValues().at(1), UaValue(QStringLiteral("seven")));
    QUORVELLE_COMPARE_VALUES(back.fieldValues().at(2), UaValue(3.5));
    // The optional array was never set and must come back absent, not as an empty array.
    QVERIFY(back.fieldValues().at(3).isNull());

    // Unedited, the value comes back as it went in.
    GenericValueRootNode again(value);
    QCOMPARE(again.value().toExtensionObject().toGenericValue(), value);
}

void TestGenericValueNodes::scalarNodesByRank_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("kind");
    // Only a rank of 1 or more makes an array node. The ranks 0 and -2 also permit arrays but do
    // not settle on one, so they get the same kind of node as a scalar.
    QTest::newRow("scalar") << -1 << int(AbstractGenericValueNode::OtherKind);
    QTest::newRow("one or more dimensions") << 0 << int(AbstractGenericValueNode::OtherKind);
    QTest::newRow("any") << -2 << int(AbstractGenericValueNode::OtherKind);
    QTest::newRow("one dimension") << 1 << int(AbstractGenericValueNode::ArrayKind);
    QTest::newRow("two dimensions") << 2 << int(AbstractGenericValueNode::ArrayKind);
}

void TestGenericValueNodes::scalarNodesByRank()
{
    QFETCH(int, rank);
    QFETCH(int, kind);
    // This field belongs to no structure, so the test owns it. It is declared before the node and
    // thus outlives it.
    std::unique_ptr<DaField> f(field(QStringLiteral("x"), ns0(6), rank));
    // The value is a scalar in all rows, also for ranks 1 and 2: the field's rank decides the kind
    // of node, not the value.
    std::unique_ptr<AbstractGenericValueNode> node(createGenericValueNode(f.get(), UaValue(qint32(1))));
    QCOMPARE(node->kind(), kind);
}

void TestGenericValueNodes::unions()
{
    unionType(ns1(200), QStringLiteral("Choice"),
              {field(QStringLiteral("number"), ns0(6)), field(QStringLiteral("text"), ns0(12))});
    structure(ns1(201), QStringLiteral("Holder"), ns0(22),
              {field(QStringLiteral("choice"), ns1(200), -1, true)});

    // Nothing selected: one child named "Null", and back a union of the type.
    GenericValueUnionRootNode empty{UaUnion(ns1(200))};
    QCOMPARE(empty.displayName(), QStringLiteral("Choice"));
    QCOMPARE(childNames(&empty), QStringList{QStringLiteral("Null")});
    const UaUnion emptyBack = empty.value().toExtensionObject().toUnion();
    // The type id must survive even with nothing selected, or the empty union could not be told
    // from one of another type.
    QCOMPARE(emptyBack.dataTypeId(), ns1(200));
    QVERIFY(!emptyBack.selectedField());

    UaUnion chosen(ns1(200));
    chosen.setFieldValue(QStringLiteral("text"), UaValue(QStringLiteral("hello")));
    GenericValueUnionRootNode root(chosen);
    QCOMPARE(childNames(&root), QStringList{QStringLiteral("text [String]")});
    QCOMPARE(root.value().toExtensionObject().toUnion(), chosen);

    // A union field left empty (an absent optional field) has no child and
    // gives its value back.
    UaGenericValue holder(ns1(201));
    GenericValueRootNode holderRoot(holder);
    // The cast fails unless the field's DataType led to a union node, even though the field holds
    // no value yet.
    auto* choice = dynamic_cast<GenericValueUnionNode*>(holderRoot.child(0));
    QVERIFY(choice);
    QCOMPARE(choice->childCount(), 0);
    QVERIFY(choice->value().isNull());

    // With a union in the same field the node now has a child, and the holder comes back equal.
    holder.setFieldValueAt(0, unionValue(chosen));
    GenericValueRootNode filled(holder);
    QCOMPARE(childNames(filled.child(0)), QStringList{QStringLiteral("text [String]")});
    QCOMPARE(filled.value().toExtensionObject().toGenericValue(), holder);
}

void TestGenericValueNodes::arrays_data()
{
    QTest::addColumn<bool>("optional");
    QTest::addColumn<UaValue>("value");
    QTest::addColumn<int>("elements");
    QTest::addColumn<bool>("nullBack");

    UaValue dates;
    // The second element is a null QDateTime, which must stay in place as an element of its own.
    dates.setDateTimeArray({QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 6), Qt::UTC), QDateTime()});
    UaValue empty;
    // This is an array of type DateTime with no elements, unlike the Null value of the absent row.
    empty.setDateTimeArray({});
    QTest::newRow("DateTime array") << false << dates << 2 << false;
    QTest::newRow("empty, not optional") << false << empty << 0 << false;
    // Only this row comes back as Null: the field is optional and nothing was added to it.
    QTest::newRow("optional, absent") << true << UaValue() << 0 << true;
    QTest::newRow("optional, present") << true << dates << 2 << false;
}

void TestGenericValueNodes::arrays()
{
    QFETCH(bool, optional);
    QFETCH(UaValue, value);
    QFETCH(int, elements);
    QFETCH(bool, nullBack);

    std::unique_ptr<DaField> f(field(QStringLiteral("times"), ns0(13), 1, optional));
    GenericValueArrayNode node(f.get(), value);
    QCOMPARE(node.displayName(), QStringLiteral("times [ListOfDateTime]"));
    QCOMPARE(node.childCount(), elements);
    for (int i = 0; i < elements; ++i) {
        // Elements carry just the name of their type; the field's name appears on the array node
        // alone.
        QCOMPARE(node.child(i)->displayName(), QStringLiteral("DateTime"));
        QCOMPARE(node.child(i)->kind(), int(AbstractGenericValueNode::ArrayElementKind));
    }
    const UaValue back = node.value();
    QCOMPARE(back.isNull(), nullBack);
    if (!nullBack) {
        // The type and array form are checked separately because an empty array has no element to
        // show them.
        QCOMPARE(back.valueType(), int(UaValue::DateTime));
        QCOMPARE(back.arrayType(), int(UaValue::Array));
        UaValue expected = value;
        if (expected.isNull())
            expected.setDateTimeArray({});
        QUORVELLE_COMPARE_VALUES(back, expected);
    }
}

void TestGenericValueNodes::addAndRemoveElements()
{
    std::unique_ptr<DaField> f(field(QStringLiteral("n"), ns0(6), 1, true));
    GenericValueArrayNode node(f.get(), UaValue());
    // An absent optional array starts with Null set. Adding an element ends that state, as the
    // values below show.
    QVERIFY(node.isNullSet());
    node.addElement();
    node.addElement();
    UaValue two;
    // New Int32 elements start at 0, so two additions give {0, 0}.
    two.setInt32Array({0, 0});
    QUORVELLE_COMPARE_VALUES(node.value(), two);
    static_cast<GenericValueNode*>(node.child(1))->setValue(UaValue(qint32(5)));
    // The array is {0, 5} at this point. Removing the first element moves the 5 to index 0, and
    // indexOf must follow.
    node.removeElement(0);
    QCOMPARE(node.childCount(), 1);
    QCOMPARE(node.indexOf(node.child(0)), 0);
    UaValue five;
    five.setInt32Array({5});
    QUORVELLE_COMPARE_VALUES(node.value(), five);

    DaField* limited = field(QStringLiteral("l"), ns0(6), 1);
    // A single dimension is taken as the limit, here 3. Two dimensions on a field of rank 1 do not
    // fit together, and {3, 4} gives 0 instead of 3 or 12.
    limited->setArrayDimensions({3});
    QCOMPARE(GenericValueArrayNode(limited, UaValue()).maxElements(), quint32(3));
    limited->setArrayDimensions({3, 4});
    QCOMPARE(GenericValueArrayNode(limited, UaValue()).maxElements(), quint32(0));
    // Both nodes above are temporaries that are gone by now, so none is left pointing to the
    // field.
    delete limited;

    // New elements of structure and union arrays start as defaults of their type.
    structure(ns1(300), QStringLiteral("Point"), ns0(22), {field(QStringLiteral("x"), ns0(11))});
    unionType(ns1(301), QStringLiteral("Either"), {field(QStringLiteral("x"), ns0(11))});
    GenericValueArrayRootNode points(ns1(300), {});
    QCOMPARE(points.displayName(), QStringLiteral("ListOfPoint"));
    points.addElement();
    QCOMPARE(childNames(points.child(0)), QStringList{QStringLiteral("x [Double]")});
    QCOMPARE(points.value().extensionObjects().size(), 1);

    std::unique_ptr<DaField> unions(field(QStringLiteral("u"), ns1(301), 1));
    GenericValueArrayNode unionArray(unions.get(), UaValue());
    unionArray.addElement();
    // The array holds one element, and toExtensionObject reads it as a single object.
    const UaExtensionObject element = unionArray.value().toExtensionObject();
    // The new element has to be a union body; a plain structure body would lose the rule that one
    // member is selected.
    QCOMPARE(element.bodyType(), int(UaExtensionObject::UnionBody));
    QCOMPARE(element.toUnion().dataTypeId(), ns1(301));
}

void TestGenericValueNodes::nestedStructureAndLeaves()
{
    structure(ns1(400), QStringLiteral("Inner"), ns0(22), {field(QStringLiteral("v"), ns0(6))});
    structure(ns1(401), QStringLiteral("Outer"), ns0(22),
              {field(QStringLiteral("inner"), ns1(400)), field(QStringLiteral("unit"), ns0(887)),
               field(QStringLiteral("range"), ns0(884))});
    UaGenericValue inner(ns1(400));
    inner.setFieldValueAt(0, UaValue(qint32(3)));
    UaGenericValue outer(ns1(401));
    outer.setFieldValueAt(0, structureValue(inner));
    outer.setFieldValueAt(1, UaValue(UaEUInformation(QStringLiteral("urn:u"), 5, UaLocalizedText("m"),
                                                     UaLocalizedText("metre"))));
    outer.setFieldValueAt(2, UaValue(UaRange(1, 2)));

    GenericValueRootNode root(outer);
    QCOMPARE(root.child(0)->childCount(), 1);
    // EUInformation and Range are structures too, but they stay leaves that are edited as a whole,
    // while inner gets child nodes.
    QCOMPARE(root.child(1)->childCount(), 0);
    QCOMPARE(root.child(2)->childCount(), 0);
    // The edit is made two levels down. The outer value() must collect it through inner's node, so
    // 3 becomes 4 in the result.
    static_cast<GenericValueNode*>(root.child(0)->child(0))->setValue(UaValue(qint32(4)));
    const UaGenericValue back = root.value().toExtensionObject().toGenericValue();
    const UaGenericValue innerBack = back.fieldValues().at(0).toExtensionObject().toGenericValue();
    QUORVELLE_COMPARE_VALUES(innerBack.fieldValues().at(0), UaValue(qint32(4)));
    // Leaves hand back the value they were given, unchanged by the edit next to them.
    QUORVELLE_COMPARE_VALUES(back.fieldValues().at(1), outer.fieldValues().at(1));
    QUORVELLE_COMPARE_VALUES(back.fieldValues().at(2), outer.fieldValues().at(2));
}

void TestGenericValueNodes::cyclesEndInFiniteTime()
{
    // A structure holding itself through an optional field.
    structure(ns1(500), QStringLiteral("Chain"), ns0(22),
              {field(QStringLiteral("v"), ns0(6)), field(QStringLiteral("next"), ns1(500), -1, true)});
    UaGenericValue leaf(ns1(500));
    UaGenericValue head(ns1(500));
    // The tree grows with the value and not with the type: head holds leaf, and leaf's own next is
    // absent, so building ends there.
    head.setFieldValueAt(1, structureValue(leaf));
    GenericValueRootNode root(head);
    QCOMPARE(root.childCount(), 2);
    QCOMPARE(root.child(1)->childCount(), 2);
    QCOMPARE(root.value().toExtensionObject().toGenericValue(), head);

    // Two DataTypes that are each other's supertype.
    structure(ns1(510), QStringLiteral("Loop1"), ns1(511), {field(QStringLiteral("a"), ns0(6))});
    structure(ns1(511), QStringLiteral("Loop2"), ns1(510), {field(QStringLiteral("b"), ns0(6))});
    // The capture must exist before the node is built, since the trace is written while the
    // supertypes are followed.
    TraceCapture trace;
    GenericValueRootNode loop{UaGenericValue(ns1(510))};
    // Following the supertypes from Loop1 leads to Loop2 and back to Loop1. Each type may add its
    // one field at most once, hence no more than 2 children.
    QVERIFY(loop.childCount() <= 2);
    QVERIFY(!trace.lines(0).isEmpty());
}

QUORVELLE_TEST_MAIN(TestGenericValueNodes)
#include "tst_genericvaluenodes.moc"
