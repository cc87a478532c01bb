/*
 * Checks how a DialogWidgetValue2 picks an editor from a DataType and a value rank, and what value
 * it answers after typing, checking "Null", changing type or rank, or being given something it
 * cannot show. The tests share the type definitions that init makes, and refer to them by node id.
 * Edits reach the hub by key events, through the generic editor's model, by checking bits or
 * through a scripted dialog. The answer is then read back with value(), and inputProblem() tells
 * why a text was refused. Throughout, a value must not be lost or change its shape unless the user
 * edited it.
 */
#include "testmain.h"
#include "genericvaluefixture.h"
#include "valuecomparison.h"
#include "valueeditorfixture.h"

#include "core/model/datatypeidchangedsignaler.h"
#include "core/values/uaargument.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uarange.h"
#include "widgets/values/dialogwidgetbitfield.h"
#include "widgets/values/dialogwidgeteuinformation.h"
#include "widgets/values/dialogwidgetgenericvalue.h"
#include "widgets/values/dialogwidgetguid.h"
#include "widgets/values/dialogwidgetlistextensionobjects.h"
#include "widgets/values/dialogwidgetlocalizedtextarray.h"
#include "widgets/values/dialogwidgetnumericvalues.h"
#include "widgets/values/dialogwidgetrange.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/genericvaluemodel.h"
#include "widgets/values/genericvaluenodes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

using namespace ValueEditorFixture;
using Editor = DialogWidgetValue2::EditorClass;

namespace {

// Wraps each structure in an extension object of its own, in the order given, so two points make
// an array value of length 2.
UaValue structureArray(const QList<UaGenericValue>& values)
{
    QList<UaExtensionObject> objects;
    for (const UaGenericValue& value : values) {
        UaExtensionObject object;
        object.setGenericValue(value);
        objects.append(object);
    }
    UaValue result;
    result.setExtensionObjectArray(objects);
    return result;
}

// Key events go through the field as a user's typing does, so its text changes once per character;
// "2.5" passes through "2" and "2.". The field is emptied first, and an empty text therefore just
// clears it. A failed QVERIFY returns from this helper only, and the calling test runs on.
void typeText(QWidget* editor, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    QVERIFY(edit);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// The first field of the structure value shown by a generic editor, set as
// a user's committed edit would set it.
void editFirstField(DialogWidgetValue2& hub, const UaValue& value)
{
    auto* generic = qobject_cast<DialogWidgetGenericValue*>(hub.editor());
    QVERIFY(generic);
    GenericValueModel* model = generic->model();
    // The top row is the structure itself for a scalar. For an array it is the array node, whose
    // children are the elements, so one more step down is needed to reach the first structure.
    // With two points this edits x of the first and leaves the second alone.
    QModelIndex root = model->index(0, 0);
    if (model->nodeOf(root)->kind() == AbstractGenericValueNode::ArrayKind)
        root = model->index(0, 0, root);
    // Row 0 below the structure is its first field, and column 1 is the cell that holds the value.
    const QModelIndex cell = model->index(0, 1, root);
    // The value is put straight into the node, past the model, so the change has to be announced
    // as a step of its own.
    static_cast<GenericValueNode*>(model->nodeOf(cell))->setValue(value);
    model->announceValueChanged(cell);
}

} // namespace

// Qt Test finds the tests through the private slots and pairs each one with the slot of the same
// name ending in _data, so the two names must be changed together.
class TestDialogWidgetValue2 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { removeScriptedDialog(); }
    void decisionTable_data();
    void decisionTable();
    void keptEditors();
    void nullBoxAndSignals();
    void unreadableTextAnswersValueGiven_data();
    void unreadableTextAnswersValueGiven();
    void goodTextsStillRead_data();
    void goodTextsStillRead();
    void nanReadsAsNaN_data();
    void nanReadsAsNaN();
    void openStructureCellRefused();
    void unshowableValuesReadOnly_data();
    void unshowableValuesReadOnly();
    void shapeOfRanksWithoutShape();
    void carriedAcrossRebuilds();
    void optionSet();
    void argumentDialogSignals();
    void renamedDataType();
    void arrayDimensions();
};

// Qt Test calls this before each data row as well as before each plain test, so the types are
// defined anew every time. The rows rely on the ids used here; ns1(4242) and ns1(900) are
// deliberately absent from the list, and tests below use both.
void TestDialogWidgetValue2::init()
{
    reset();
    defineEnumValueType();
    GenericValueFixture::structure(ns1(100), QStringLiteral("Point"), ns0(22),
                                   {GenericValueFixture::field(QStringLiteral("x"), ns0(11)),
                                    GenericValueFixture::field(QStringLiteral("y"), ns0(11))});
    // A subtype that adds no field of its own.
    GenericValueFixture::structure(ns1(101), QStringLiteral("NamedPoint"), ns1(100), {});
    GenericValueFixture::unionType(ns1(110), QStringLiteral("Either"),
                                   {GenericValueFixture::field(QStringLiteral("a"), ns0(6))});
    // Two forms of option set are needed. Values of ns1(120) travel as an OptionSet inside an
    // extension object, while those of ns1(130) are plain UInt32 masks; 7 is the id of UInt32 in
    // namespace 0. Bit 0 stands for A and bit 1 for B, so both together make 3.
    GenericValueFixture::optionSet(ns1(120), QStringLiteral("Options"), {QStringLiteral("A"), QStringLiteral("B")});
    integerOptionSet(ns1(130), QStringLiteral("Flags"), 7, {QStringLiteral("A"), QStringLiteral("B")});
    enumWithStrings(ns1(140), QStringLiteral("Mode"), {QStringLiteral("Off"), QStringLiteral("On")});
}

// Rank -1 is a scalar, 1 a list, 2 two dimensions, -2 any shape and 0 one or more dimensions. The
// editor class is stored as an int, so the enum itself needs no registration as a column type.
void TestDialogWidgetValue2::decisionTable_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("editorClass");

    QTest::newRow("Double scalar") << ns0(11) << -1 << int(Editor::NumericEditor);
    QTest::newRow("Int32 array") << ns0(6) << 1 << int(Editor::NumericEditor);
    QTest::newRow("String any") << ns0(12) << -2 << int(Editor::NumericEditor);
    // The numeric field takes Boolean and String at whatever rank these rows give. The other
    // built-in types are narrower: LocalizedText has no editor for two dimensions, and
    // QualifiedName has none for "any".
    QTest::newRow("Boolean 2 dimensions") << ns0(1) << 2 << int(Editor::NumericEditor);
    QTest::newRow("ByteString scalar") << ns0(15) << -1 << int(Editor::ByteStringEditor);
    // Image is a subtype of ByteString in namespace 0, so the choice has to follow the parent type
    // and not just compare ids.
    QTest::newRow("Image scalar") << ns0(30) << -1 << int(Editor::ByteStringEditor);
    QTest::newRow("ByteString array") << ns0(15) << 1 << int(Editor::NoEditor);
    QTest::newRow("DateTime scalar") << ns0(13) << -1 << int(Editor::DateTimeEditor);
    QTest::newRow("DateTime array") << ns0(13) << 1 << int(Editor::NoEditor);
    QTest::newRow("Guid scalar") << ns0(14) << -1 << int(Editor::GuidEditor);
    QTest::newRow("LocalizedText scalar") << ns0(21) << -1 << int(Editor::LocalizedTextEditor);
    QTest::newRow("LocalizedText array") << ns0(21) << 1 << int(Editor::LocalizedTextArrayEditor);
    QTest::newRow("LocalizedText 2 dimensions") << ns0(21) << 2 << int(Editor::NoEditor);
    QTest::newRow("NodeId scalar") << ns0(17) << -1 << int(Editor::NodeIdEditor);
    QTest::newRow("NodeId array") << ns0(17) << 1 << int(Editor::NoEditor);
    QTest::newRow("QualifiedName scalar") << ns0(20) << -1 << int(Editor::QualifiedNameEditor);
    QTest::newRow("QualifiedName any") << ns0(20) << -2 << int(Editor::NoEditor);
    QTest::newRow("Enumeration scalar") << ns1(140) << -1 << int(Editor::EnumEditor);
    QTest::newRow("Enumeration array") << ns1(140) << 1 << int(Editor::NoEditor);
    QTest::newRow("EUInformation scalar") << ns0(887) << -1 << int(Editor::EUInformationEditor);
    QTest::newRow("EUInformation array") << ns0(887) << 1 << int(Editor::NoEditor);
    QTest::newRow("Range scalar") << ns0(884) << -1 << int(Editor::RangeEditor);
    QTest::newRow("Argument array") << ns0(296) << 1 << int(Editor::ExtensionObjectListEditor);
    QTest::newRow("EnumValueType array") << ns0(7594) << 1 << int(Editor::EnumValueTypeArrayEditor);
    QTest::newRow("structure scalar") << ns1(100) << -1 << int(Editor::GenericEditor);
    QTest::newRow("structure one or more") << ns1(100) << 0 << int(Editor::GenericEditor);
    QTest::newRow("structure array") << ns1(100) << 1 << int(Editor::GenericEditor);
    // NamedPoint has no fields of its own. It gets the generic editor only if the fields of its
    // parent Point are counted as well.
    QTest::newRow("inherited fields only") << ns1(101) << -1 << int(Editor::GenericEditor);
    QTest::newRow("union scalar") << ns1(110) << -1 << int(Editor::GenericEditor);
    QTest::newRow("OptionSet subtype scalar") << ns1(120) << -1 << int(Editor::BitfieldEditor);
    // As an array the two forms of option set part ways: extension objects have no editor, while
    // UInt32 masks can still be typed as a list of numbers.
    QTest::newRow("OptionSet subtype array") << ns1(120) << 1 << int(Editor::NoEditor);
    QTest::newRow("UInt32 option set scalar") << ns1(130) << -1 << int(Editor::BitfieldEditor);
    QTest::newRow("UInt32 option set array") << ns1(130) << 1 << int(Editor::NumericEditor);
    QTest::newRow("StatusCode") << ns0(19) << -1 << int(Editor::NoEditor);
    QTest::newRow("BaseDataType") << ns0(24) << -1 << int(Editor::NoEditor);
    QTest::newRow("XmlElement") << ns0(16) << -1 << int(Editor::NoEditor);
    QTest::newRow("DataValue") << ns0(23) << -1 << int(Editor::NoEditor);
    // Structure names no fields, so there is nothing a generic editor could show, unlike the
    // structures defined in init.
    QTest::newRow("Structure without definition") << ns0(22) << -1 << int(Editor::NoEditor);
}

void TestDialogWidgetValue2::decisionTable()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(int, rank);
    QFETCH(int, editorClass);

    DialogWidgetValue2 hub(dataType, rank);
    QCOMPARE(int(hub.editorClass()), editorClass);
    // The "Null" box must be there and unchecked even where the type has no editor.
    QVERIFY(hub.nullBox());
    QVERIFY(!hub.nullBox()->isChecked());
    // Having no editor widget and showing the value read-only must go together: both hold for
    // NoEditor and for no other class in the table.
    QCOMPARE(hub.editor() == nullptr, editorClass == Editor::NoEditor);
    QCOMPARE(hub.showsReadOnly(), editorClass == Editor::NoEditor);
    if (hub.editor())
        QCOMPARE(hub.focusProxy(), hub.editor());
}

void TestDialogWidgetValue2::keptEditors()
{
    // A kept numeric field follows rank and kind.
    DialogWidgetValue2 hub(ns0(6), -1);
    // The pointer is kept to prove that the same widget lives on. From Int32 to String the editor
    // class stays NumericEditor, so the field is switched over instead of replaced.
    QWidget* field = hub.editor();
    hub.setValueRank(1);
    QCOMPARE(hub.editor(), field);
    QCOMPARE(static_cast<DialogWidgetNumericValues*>(field)->valueRank(), 1);
    hub.setDataType(ns0(12));
    QCOMPARE(hub.editor(), field);
    QCOMPARE(static_cast<DialogWidgetNumericValues*>(field)->type(), UaValue::String);

    // From the LocalizedText array editor to a numeric field in list mode.
    DialogWidgetValue2 texts(ns0(21), 1);
    QVERIFY(qobject_cast<DialogWidgetLocalizedTextArray*>(texts.editor()));
    texts.setDataType(ns0(6));
    QCOMPARE(int(texts.editorClass()), int(Editor::NumericEditor));
    // The rank was set while another editor was in place, so it must be remembered by the hub and
    // handed to the new field.
    QCOMPARE(static_cast<DialogWidgetNumericValues*>(texts.editor())->valueRank(), 1);

    // The generic editor is made anew, with the value carried over.
    DialogWidgetValue2 point(ns1(100), -1);
    UaGenericValue value(ns1(100));
    value.setFieldValueAt(0, UaValue(1.5));
    point.setValue(structureValue(value));
    // The 2.5 exists only in the editor, since setValue gave 1.5. Finding 2.5 after the rebuild
    // proves that the edit was carried over, and not merely the value given before.
    editFirstField(point, UaValue(2.5));
    QWidget* generic = point.editor();
    point.setMaximumNamespaceIndex(1);
    QVERIFY(point.editor() != generic);
    QCOMPARE(point.value().toExtensionObject().toGenericValue().fieldValues().at(0).toDouble(), 2.5);
}

void TestDialogWidgetValue2::nullBoxAndSignals()
{
    DialogWidgetValue2 hub(ns0(11), -1);
    QSignalSpy changed(&hub, &DialogWidgetValue2::valueChanged);
    // An untouched Double field answers 0.0, not Null, as long as the box is unchecked.
    QUORVELLE_COMPARE_VALUES(hub.value(), UaValue(0.0));
    typeText(hub.editor(), QStringLiteral("2.5"));
    // One signal for each of the three keys "2", "." and "5".
    QCOMPARE(changed.count(), 3);
    QUORVELLE_COMPARE_VALUES(hub.value(), UaValue(2.5));

    changed.clear();
    hub.nullBox()->setChecked(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(hub.value().isNull());
    // Typing while "Null" is checked unchecks the box. One key brings the count from 1 to 3, as
    // both the box and the text change. The text 2.5 was kept under the checked box, so the added
    // "1" makes 2.51.
    QTest::keyClicks(hub.editor(), QStringLiteral("1"));
    QVERIFY(!hub.nullBox()->isChecked());
    QCOMPARE(changed.count(), 3);
    QUORVELLE_COMPARE_VALUES(hub.value(), UaValue(2.51));

    hub.setNullable(false);
    QVERIFY(!hub.isNullable());
    // Without nullability a checked box has no say: the answer stays the field's 2.51.
    hub.nullBox()->setChecked(true);
    QUORVELLE_COMPARE_VALUES(hub.value(), UaValue(2.51));
    hub.setNullable(true);

    changed.clear();
    hub.setValue(UaValue(4.0));
    QCOMPARE(changed.count(), 1);
    hub.setValue(UaValue());
    QVERIFY(hub.nullBox()->isChecked());
    QCOMPARE(changed.count(), 2);
    // Null given again over Null changes nothing, so the count must stay at 2.
    hub.setValue(UaValue());
    QCOMPARE(changed.count(), 2);
    // Unchecking "Null" over a Null value asks for the field's value.
    hub.nullBox()->setChecked(false);
    QCOMPARE(hub.value().valueType(), int(UaValue::Double));

    hub.setValue(UaValue(1.0));
    changed.clear();
    // reset() ends in the same state as giving Null, with the box checked and a single signal.
    hub.reset();
    QVERIFY(hub.nullBox()->isChecked());
    QCOMPARE(changed.count(), 1);
    QVERIFY(hub.value().isNull());
}

// Each row gives a value, then a good text with the value it reads as, then a bad text with part
// of the message expected. The value given and the good value differ in each row; otherwise the
// test could not tell which of the two came back. maxLength is 0 except in the String row.
void TestDialogWidgetValue2::unreadableTextAnswersValueGiven_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<UaValue>("given");
    QTest::addColumn<QString>("good");
    QTest::addColumn<UaValue>("goodValue");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("why");

    const QString range = QStringLiteral("lies outside the range of ");
    const QString notWhole = QStringLiteral("is not a whole number");
    // Each integer kind, scalar and as a list: below and above its range,
    // beyond 64 bits either side, and texts that are no whole number.
    const auto integers = [&](const char* name, quint32 id, const QString& below, const QString& above,
                              const UaValue& given, const UaValue& five, const UaValue& givenArray,
                              const UaValue& fiveSix) {
        // The message depends on the form of the text, not on its size. Twenty nines are a whole
        // number and so lie outside the range, even though no 64-bit type holds them. 1e400, NaN
        // and inf are not written as whole numbers at all, so they get the other message.
        const QList<QPair<QString, QString>> bad = {
            {below, range + QLatin1String(name)},
            {above, range + QLatin1String(name)},
            {QStringLiteral("99999999999999999999"), range + QLatin1String(name)},
            {QStringLiteral("-99999999999999999999"), range + QLatin1String(name)},
            {QStringLiteral("1e400"), notWhole},
            {QStringLiteral("abc"), notWhole},
            {QStringLiteral("NaN"), notWhole},
            {QStringLiteral("inf"), notWhole},
        };
        for (const auto& [text, why] : bad) {
            QTest::addRow("%s %s", name, qPrintable(text))
                << ns0(id) << -1 << 0 << given << "5" << five << text << why;
            // The list row puts the bad text between two good ones, and the message counts from
            // one. For SByte and "-129" the text is "1,-129,3" and the message reads: element 2 of
            // the list: "-129" lies outside the range of SByte. One bad element refuses the whole
            // list, so the answer is the array given, not 1 and 3.
            QTest::addRow("%s list 1,%s,3", name, qPrintable(text))
                << ns0(id) << 1 << 0 << givenArray << "5,6" << fiveSix << "1," + text + ",3"
                << "element 2 of the list: \"" + text + "\" " + why;
        }
    };
    // Takes the setter as a pointer to member, so one helper serves all the array kinds. The QList
    // passed must have the element type that the setter expects.
    const auto array = [](auto setter, auto values) {
        UaValue v;
        (v.*setter)(values);
        return v;
    };
    // The limits are one step beyond the range on either side; SByte runs from -128 to 127, hence
    // -129 and 128. They are passed as text because the largest ones fit no integer type.
    integers("SByte", 2, "-129", "128", UaValue(qint8(7)), UaValue(qint8(5)),
             array(&UaValue::setInt8Array, QList<qint8>{7}), array(&UaValue::setInt8Array, QList<qint8>{5, 6}));
    // For the unsigned kinds -1 is the first number below the range.
    integers("Byte", 3, "-1", "256", UaValue(quint8(7)), UaValue(quint8(5)),
             array(&UaValue::setByteArray, QList<quint8>{7}), array(&UaValue::setByteArray, QList<quint8>{5, 6}));
    integers("Int16", 4, "-32769", "32768", UaValue(qint16(7)), UaValue(qint16(5)),
             array(&UaValue::setInt16Array, QList<qint16>{7}), array(&UaValue::setInt16Array, QList<qint16>{5, 6}));
    integers("UInt16", 5, "-1", "65536", UaValue(quint16(7)), UaValue(quint16(5)),
             array(&UaValue::setUInt16Array, QList<quint16>{7}),
             array(&UaValue::setUInt16Array, QList<quint16>{5, 6}));
    integers("Int32", 6, "-2147483649", "2147483648", UaValue(qint32(7)), UaValue(qint32(5)),
             array(&UaValue::setInt32Array, QList<qint32>{7}), array(&UaValue::setInt32Array, QList<qint32>{5, 6}));
    integers("UInt32", 7, "-1", "4294967296", UaValue(quint32(7)), UaValue(quint32(5)),
             array(&UaValue::setUInt32Array, QList<quint32>{7}),
             array(&UaValue::setUInt32Array, QList<quint32>{5, 6}));
    integers("Int64", 8, "-9223372036854775809", "9223372036854775808", UaValue(qint64(7)), UaValue(qint64(5)),
             array(&UaValue::setInt64Array, QList<qint64>{7}), array(&UaValue::setInt64Array, QList<qint64>{5, 6}));
    // 18446744073709551616 is 2 to the power of 64, one more than the largest UInt64.
    integers("UInt64", 9, "-1", "18446744073709551616", UaValue(quint64(7)), UaValue(quint64(5)),
             array(&UaValue::setUInt64Array, QList<quint64>{7}),
             array(&UaValue::setUInt64Array, QList<quint64>{5, 6}));

    // Float and Double hold NaN and the infinities; out of range and no
    // number are refused, scalar and as a list.
    const QString notNumber = QStringLiteral("is not a number");
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. A Float field
    // therefore has to check its own range and cannot rely on the text reading as a double. 1e400
    // is too large for both.
    const struct
    {
        const char* name;
        quint32 id;
        const char* text;
        QString why;
    } floating[] = {
        {"Double", 11, "1e400", range + "Double"}, {"Double", 11, "-1e400", range + "Double"},
        {"Double", 11, "abc", notNumber},          {"Double", 11, "1.5.2", notNumber},
        {"Float", 10, "1e39", range + "Float"},    {"Float", 10, "-1e39", range + "Float"},
        {"Float", 10, "1e400", range + "Float"},   {"Float", 10, "abc", notNumber},
    };
    for (const auto& f : floating) {
        const bool isDouble = f.id == 11;
        // 1.25, 5 and 6 are exact in both float and double, so rounding cannot upset the
        // comparisons.
        const UaValue given = isDouble ? UaValue(1.25) : UaValue(1.25f);
        const UaValue five = isDouble ? UaValue(5.0) : UaValue(5.0f);
        const UaValue givenArray = isDouble ? array(&UaValue::setDoubleArray, QList<double>{1.25})
                                            : array(&UaValue::setFloatArray, QList<float>{1.25f});
        const UaValue fiveSix = isDouble ? array(&UaValue::setDoubleArray, QList<double>{5, 6})
                                         : array(&UaValue::setFloatArray, QList<float>{5, 6});
        const QString text = QLatin1String(f.text);
        QTest::addRow("%s %s", f.name, f.text) << ns0(f.id) << -1 << 0 << given << "5" << five << text << f.why;
        QTest::addRow("%s list 1,%s,3", f.name, f.text)
            << ns0(f.id) << 1 << 0 << givenArray << "5,6" << fiveSix << "1," + text + ",3"
            << "element 2 of the list: \"" + text + "\" " + f.why;
    }

    // Only the lower-case spelling is read. The good text gives true and the value given is false,
    // so the refused "True" must answer false.
    QTest::newRow("Bool true then True") << ns0(1) << -1 << 0 << UaValue(false) << "true" << UaValue(true) << "True"
                                         << "is neither";
    // The limit holds for each element, not for the whole text: "abcde,x" has seven characters and
    // passes, while "abcdef" has six and is refused.
    QTest::newRow("String 5 then 6") << ns0(12) << 1 << 5 << array(&UaValue::setStringArray, QStringList{"given"})
                                     << "abcde,x" << array(&UaValue::setStringArray, QStringList{"abcde", "x"})
                                     << "abcde,abcdef" << "is longer than 5 characters";
    const QUuid guid = QUuid::fromString(QStringLiteral("{72962b91-fa75-4ae6-8d28-b404dc7daf63}"));
    // createUuidV5 derives the same id on every run, and one that differs from the good text's.
    QTest::newRow("Guid then garbage") << ns0(14) << -1 << 0 << UaValue(QUuid::createUuidV5(guid, QString("x")))
                                       << guid.toString() << UaValue(guid) << "{7296" << "cannot be read";
}

void TestDialogWidgetValue2::unreadableTextAnswersValueGiven()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(int, rank);
    QFETCH(int, maxLength);
    QFETCH(UaValue, given);
    QFETCH(QString, good);
    QFETCH(UaValue, goodValue);
    QFETCH(QString, bad);
    QFETCH(QString, why);

    DialogWidgetValue2 hub(dataType, rank);
    hub.setMaxStringLength(quint32(maxLength));
    hub.setValue(given);
    QWidget* edit = hub.editor();
    // The Guid editor is a widget around a line edit, so the keys must go to the inner field. The
    // other editors used here are line edits themselves.
    if (auto* guidField = qobject_cast<DialogWidgetGuid*>(edit))
        edit = guidField->lineEdit();
    // The good text comes first so that there is an earlier reading which could be answered by
    // mistake.
    typeText(edit, good);
    QUORVELLE_COMPARE_VALUES(hub.value(), goodValue);
    QVERIFY(hub.inputProblem().isEmpty());
    // Typed after a good text, and pasted at once: the value given either
    // way, never that of the good text before.
    typeText(edit, bad);
    // Typing "1e400" passes through "1", which reads well for a moment. The answer must still fall
    // back to the 1.25 given, and be neither that 1 nor the 5 typed before.
    QUORVELLE_COMPARE_VALUES(hub.value(), given);
    QVERIFY2(hub.inputProblem().contains(why), qPrintable(hub.inputProblem()));
    // setText swaps the whole text at once, so no half-typed text lies between the good and the
    // bad one.
    static_cast<QLineEdit*>(edit)->setText(good);
    static_cast<QLineEdit*>(edit)->setText(bad);
    QUORVELLE_COMPARE_VALUES(hub.value(), given);
    QVERIFY(!hub.inputProblem().isEmpty());
    // "Null" checked, the text is not read at all.
    hub.nullBox()->setChecked(true);
    QVERIFY(hub.inputProblem().isEmpty());
}

// The counterpart of the refused texts: the outermost numbers that still fit, the infinities, and
// the empty text, which reads as zero.
void TestDialogWidgetValue2::goodTextsStillRead_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("text");
    QTest::addColumn<UaValue>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    const float finf = std::numeric_limits<float>::infinity();
    QTest::newRow("SByte -128") << ns0(2) << -1 << "-128" << UaValue(qint8(-128));
    QTest::newRow("SByte 127") << ns0(2) << -1 << "127" << UaValue(qint8(127));
    QTest::newRow("Byte 255") << ns0(3) << -1 << "255" << UaValue(quint8(255));
    QTest::newRow("Int16 -32768") << ns0(4) << -1 << "-32768" << UaValue(qint16(-32768));
    QTest::newRow("UInt16 65535") << ns0(5) << -1 << "65535" << UaValue(quint16(65535));
    QTest::newRow("Int32 min") << ns0(6) << -1 << "-2147483648" << UaValue(std::numeric_limits<qint32>::min());
    QTest::newRow("UInt32 max") << ns0(7) << -1 << "4294967295" << UaValue(std::numeric_limits<quint32>::max());
    QTest::newRow("Int64 max") << ns0(8) << -1 << "9223372036854775807" << UaValue(std::numeric_limits<qint64>::max());
    QTest::newRow("UInt64 max") << ns0(9) << -1 << "18446744073709551615"
                                << UaValue(std::numeric_limits<quint64>::max());
    QTest::newRow("Float inf") << ns0(10) << -1 << "inf" << UaValue(finf);
    QTest::newRow("Float -inf") << ns0(10) << -1 << "-inf" << UaValue(-finf);
    // The short decimal lies slightly below the largest float, about 3.40282347e38, and rounds to
    // it. A range check must not turn it away.
    QTest::newRow("Float largest") << ns0(10) << -1 << "3.4028234e38" << UaValue(std::numeric_limits<float>::max());
    QTest::newRow("Double 1e300") << ns0(11) << -1 << "1e300" << UaValue(1e300);
    QTest::newRow("Double inf") << ns0(11) << -1 << "inf" << UaValue(inf);
    QTest::newRow("Double -inf") << ns0(11) << -1 << "-inf" << UaValue(-inf);
    QTest::newRow("Double empty") << ns0(11) << -1 << "" << UaValue(0.0);
    QTest::newRow("Int32 empty") << ns0(6) << -1 << "" << UaValue(qint32(0));
    UaValue doubles;
    doubles.setDoubleArray({1.5, inf, -2});
    QTest::newRow("Double list with inf") << ns0(11) << 1 << "1.5,inf,-2" << doubles;
}

void TestDialogWidgetValue2::goodTextsStillRead()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(int, rank);
    QFETCH(QString, text);
    QFETCH(UaValue, expected);

    DialogWidgetValue2 hub(dataType, rank);
    // A text with a stray "x" is typed first, so the good one has to clear a problem already
    // reported. For the empty text this means "x" and then nothing.
    typeText(hub.editor(), text + QLatin1Char('x'));
    typeText(hub.editor(), text);
    QVERIFY2(hub.inputProblem().isEmpty(), qPrintable(hub.inputProblem()));
    QUORVELLE_COMPARE_VALUES(hub.value(), expected);
}

void TestDialogWidgetValue2::nanReadsAsNaN_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<QString>("text");
    QTest::newRow("Double NaN") << ns0(11) << "NaN";
    QTest::newRow("Double nan") << ns0(11) << "nan";
    QTest::newRow("Float NaN") << ns0(10) << "NaN";
}

// NaN equals nothing, itself included: compared by what it is.
void TestDialogWidgetValue2::nanReadsAsNaN()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(QString, text);
    DialogWidgetValue2 hub(dataType, -1);
    hub.setValue(UaValue(1.0));
    typeText(hub.editor(), text);
    QVERIFY(hub.inputProblem().isEmpty());
    const UaValue value = hub.value();
    // Both DataTypes start from a Double 1.0, so in the Float row the kind answered must come from
    // the DataType and not from the value given before.
    QCOMPARE(int(value.valueType()), dataType == ns0(11) ? int(UaValue::Double) : int(UaValue::Float));
    QVERIFY(std::isnan(value.toDouble()));
}

void TestDialogWidgetValue2::openStructureCellRefused()
{
    UaGenericValue point(ns1(100));
    point.setFieldValue(QStringLiteral("x"), UaValue(1.5));
    point.setFieldValue(QStringLiteral("y"), UaValue(2.5));
    UaExtensionObject object;
    object.setGenericValue(point);
    UaValue given;
    given.setExtensionObject(object);
    DialogWidgetValue2 hub(ns1(100), -1);
    hub.setValue(given);
    auto* generic = qobject_cast<DialogWidgetGenericValue*>(hub.editor());
    QVERIFY(generic);
    QTreeView* view = generic->view();
    // The outer index is the structure, the inner one the value cell of its first field, x.
    const QModelIndex cell = generic->model()->index(0, 1, generic->model()->index(0, 0));
    view->setCurrentIndex(cell);
    view->edit(cell);
    // The cell's editor is a DialogWidgetValue2 too, so one hub sits inside another. indexWidget
    // finds it only while the cell is being edited.
    auto* editor = qobject_cast<DialogWidgetValue2*>(view->indexWidget(cell));
    QVERIFY(editor);
    typeText(editor->editor(), QStringLiteral("1e400"));
    // The outer hub passes on the problem of the open cell and puts the field's name and type in
    // front of it.
    QCOMPARE(hub.inputProblem(), QStringLiteral("field x [Double]: \"1e400\" lies outside the range of Double"));
    // Asked for its value, the editor stays open with the text and answers
    // the structure as it was.
    QUORVELLE_COMPARE_VALUES(hub.value(), given);
    // The same pointer shows that asking for the value neither closed nor replaced the cell's
    // editor.
    QCOMPARE(view->indexWidget(cell), editor);
    // Mended, it commits.
    typeText(editor->editor(), QStringLiteral("4"));
    QVERIFY(hub.inputProblem().isEmpty());
    // No Enter is pressed: it is the request for the value that takes the 4 out of the open cell.
    const UaValue edited = hub.value();
    QCOMPARE(edited.toExtensionObject().toGenericValue().fieldValue(QStringLiteral("x")).toDouble(), 4.0);
}

void TestDialogWidgetValue2::unshowableValuesReadOnly_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<int>("rank");
    QTest::addColumn<UaValue>("value");

    UaExtensionObject binary;
    // The type is the known Point, but the content is three raw bytes instead of fields, so the
    // generic editor has nothing to show.
    binary.setTypeId(ns1(100));
    binary.setBinaryBody(QByteArray("\x01\x02\x03", 3));
    UaValue binaryValue;
    binaryValue.setExtensionObject(binary);
    UaValue dates;
    dates.setDateTimeArray({QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 7), Qt::UTC)});

    // There are two ways to end up read-only. Either the type and rank have no editor, as here, or
    // they have one and the value does not fit it, as with an array given to a scalar DateTime.
    QTest::newRow("BaseDataType holding an Int32") << ns0(24) << -1 << UaValue(qint32(5));
    QTest::newRow("StatusCode") << ns0(19) << -1 << UaValue(UaStatusCode(0x80340000u));
    QTest::newRow("structure with a binary body") << ns1(100) << -1 << binaryValue;
    QTest::newRow("DateTime array") << ns0(13) << 1 << dates;
    QTest::newRow("DateTime array on a scalar") << ns0(13) << -1 << dates;
    QTest::newRow("a type not loaded") << ns1(4242) << -1 << UaValue(qint32(9));
    QTest::newRow("Range holding an EUInformation") << ns0(884) << -1
                                                    << UaValue(UaEUInformation(QString(), 1, UaLocalizedText("a"),
                                                                               UaLocalizedText("b")));
}

void TestDialogWidgetValue2::unshowableValuesReadOnly()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(int, rank);
    QFETCH(UaValue, value);

    DialogWidgetValue2 hub(dataType, rank);
    hub.setValue(value);
    QVERIFY(hub.showsReadOnly());
    QVERIFY(hub.display()->isReadOnly());
    QUORVELLE_COMPARE_VALUES(hub.value(), value);
    // The change of namespace index must not cost the value either, although no editor holds it.
    hub.setMaximumNamespaceIndex(3);
    QUORVELLE_COMPARE_VALUES(hub.value(), value);
    // Checking "Null" and back gives the value again.
    if (hub.nullBox()) {
        hub.nullBox()->setChecked(true);
        QVERIFY(hub.value().isNull());
        hub.nullBox()->setChecked(false);
        QUORVELLE_COMPARE_VALUES(hub.value(), value);
    }
}

// Ranks 0, -2 and -3 do not say whether a value is a scalar or a list. The shape must therefore
// come from the value given and survive an edit.
void TestDialogWidgetValue2::shapeOfRanksWithoutShape()
{
    UaGenericValue point(ns1(100));
    // A scalar at rank 0 stays a scalar after an edit.
    DialogWidgetValue2 scalar(ns1(100), 0);
    scalar.setValue(structureValue(point));
    editFirstField(scalar, UaValue(7.0));
    const UaValue scalarBack = scalar.value();
    QCOMPARE(scalarBack.arrayType(), int(UaValue::Scalar));
    QCOMPARE(scalarBack.toExtensionObject().toGenericValue().fieldValues().at(0).toDouble(), 7.0);

    // An array at rank -3 stays an array.
    DialogWidgetValue2 list(ns1(100), -3);
    list.setValue(structureArray({point, point}));
    editFirstField(list, UaValue(8.0));
    const UaValue listBack = list.value();
    QCOMPARE(listBack.arrayType(), int(UaValue::Array));
    // Only the first point was edited; the second must still be there.
    QCOMPARE(listBack.arrayLength(), 2);

    // An Int32 array at rank -2 is edited as a list.
    DialogWidgetValue2 numbers(ns0(6), -2);
    UaValue array;
    array.setInt32Array({1, 2});
    numbers.setValue(array);
    QCOMPARE(static_cast<QLineEdit*>(numbers.editor())->text(), QStringLiteral("1,2"));
    // The field is not emptied here, so the "0" lands behind the 2 and "1,2" becomes "1,20".
    QTest::keyClicks(numbers.editor(), QStringLiteral("0"));
    UaValue edited;
    edited.setInt32Array({1, 20});
    QUORVELLE_COMPARE_VALUES(numbers.value(), edited);
}

void TestDialogWidgetValue2::carriedAcrossRebuilds()
{
    DialogWidgetValue2 hub(ns0(6), -1);
    typeText(hub.editor(), QStringLiteral("42"));
    // The 42 was only typed and never given by setValue, so it can survive only by being taken
    // from the field.
    hub.setMaximumNamespaceIndex(2);
    QUORVELLE_COMPARE_VALUES(hub.value(), UaValue(qint32(42)));
    // Another DataType of the same kind keeps the edit.
    hub.setDataType(ns0(6));
    QUORVELLE_COMPARE_VALUES(hub.value(), UaValue(qint32(42)));

    DialogWidgetValue2 unions(ns1(110), -1);
    UaUnion chosen(ns1(110));
    chosen.setFieldValue(QStringLiteral("a"), UaValue(qint32(3)));
    UaExtensionObject object;
    object.setUnion(chosen);
    UaValue given;
    given.setExtensionObject(object);
    unions.setValue(given);
    unions.setMaximumNamespaceIndex(0);
    QUORVELLE_COMPARE_VALUES(unions.value(), given);
    // The new editor must hold the chosen union field itself; the value compared above could also
    // come from the hub alone.
    QCOMPARE(static_cast<DialogWidgetGenericValue*>(unions.editor())->unionValue(), chosen);
}

void TestDialogWidgetValue2::optionSet()
{
    DialogWidgetValue2 flags(ns1(130), -1);
    auto* bits = qobject_cast<DialogWidgetBitfield*>(flags.editor());
    QVERIFY(bits);
    // The mask 2 is bit 1, which is row 1. Checking row 0 adds bit 0, and the answer is 2 + 1 = 3.
    flags.setValue(UaValue(quint32(2)));
    QVERIFY(bits->isRowChecked(1));
    bits->setRowChecked(0, true);
    QUORVELLE_COMPARE_VALUES(flags.value(), UaValue(quint32(3)));

    DialogWidgetValue2 list(ns1(130), 1);
    QCOMPARE(int(list.editorClass()), int(Editor::NumericEditor));
    // In a list the masks are not split into bits but shown as the numbers they are.
    UaValue masks;
    masks.setUInt32Array({1, 3});
    list.setValue(masks);
    QCOMPARE(static_cast<QLineEdit*>(list.editor())->text(), QStringLiteral("1,3"));

    DialogWidgetValue2 options(ns1(120), -1);
    auto* optionBits = qobject_cast<DialogWidgetBitfield*>(options.editor());
    optionBits->setRowChecked(1, true);
    // Row 1 sets bit 1 again, but here the answer is bytes inside an extension object: one byte,
    // 02 in hex.
    QCOMPARE(GenericValueFixture::hex(options.value().toExtensionObject().toOptionSet().value()), QStringLiteral("02"));
}

void TestDialogWidgetValue2::argumentDialogSignals()
{
    DialogWidgetValue2 hub(ns0(296), 1);
    auto* list = qobject_cast<DialogWidgetListExtensionObjects*>(hub.editor());
    QVERIFY(list);
    UaValue given(QList<UaExtensionObject>{UaExtensionObject(UaArgument())});
    // Given before the spy exists, so the signal of this call is not counted below.
    hub.setValue(given);
    ScriptedDialog script;
    script.result = {UaExtensionObject(UaArgument()), UaExtensionObject(UaArgument())};
    installScriptedDialog(&script);
    QSignalSpy changed(&hub, &DialogWidgetValue2::valueChanged);
    list->button()->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(hub.value().arrayLength(), 2);
    // The dimensions follow the edited value, from one argument to two, and not the value given.
    QCOMPARE(hub.arrayDimensions(), QList<quint32>{2});
    // The installed script is reached by pointer, so this change applies to the next dialog
    // without installing it again.
    script.accept = false;
    list->button()->click();
    QCOMPARE(changed.count(), 1);
    // Two openings prove that the second click did bring up the dialog, and that the missing
    // signal is due to its being cancelled.
    QCOMPARE(script.opened, 2);
}

void TestDialogWidgetValue2::renamedDataType()
{
    DialogWidgetValue2 hub(ns1(100), -1);
    UaGenericValue point(ns1(100));
    point.setFieldValueAt(1, UaValue(6.0));
    hub.setValue(structureValue(point));
    QWidget* editor = hub.editor();
    // Tells everyone listening that the type ns1(100) now has the id ns1(900). The hub has to take
    // over the new id and keep its editor with the value in it.
    emit DataTypeIdChangedSignaler::instance()->dataTypeIdChanged(ns1(100), ns1(900));
    QCOMPARE(hub.dataTypeId(), ns1(900));
    QCOMPARE(hub.editor(), editor);
    // Setting the id it already has must change nothing. init defines no ns1(900), so choosing an
    // editor afresh would find no fields for it.
    hub.setDataType(ns1(900));
    QCOMPARE(hub.editor(), editor);
    QCOMPARE(hub.value().toExtensionObject().toGenericValue().fieldValues().at(1).toDouble(), 6.0);
}

void TestDialogWidgetValue2::arrayDimensions()
{
    DialogWidgetValue2 texts(ns0(21), 1);
    texts.setValue(UaValue(QList<UaLocalizedText>{UaLocalizedText("a"), UaLocalizedText("b"), UaLocalizedText("c")}));
    QCOMPARE(texts.arrayDimensions(), QList<quint32>{3});
    auto* editor = static_cast<DialogWidgetLocalizedTextArray*>(texts.editor());
    // Three texts make four rows, so the model keeps one row more than there are texts. Counting
    // rows would give the wrong dimension.
    QCOMPARE(editor->textModel()->rowCount(editor->textModel()->rootIndex()), 4);
    // Removing row 0 goes through the editor's model, so the dimensions must be worked out from
    // the edited state: 3 becomes 2, and "b" moves to the front.
    editor->textModel()->sltRemoveChild(editor->textModel()->index(0, 3, editor->textModel()->rootIndex()));
    QCOMPARE(texts.arrayDimensions(), QList<quint32>{2});
    QCOMPARE(texts.value().localizedTexts().first().text(), QStringLiteral("b"));

    DialogWidgetValue2 scalar(ns0(6), -1);
    // A scalar answers an empty list of dimensions, not a single 0 or 1.
    QVERIFY(scalar.arrayDimensions().isEmpty());
}

QUORVELLE_TEST_MAIN(TestDialogWidgetValue2)
#include "tst_dialogwidgetvalue2.moc"
