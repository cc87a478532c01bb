/*
 * Drives a DialogWidgetValue the way a user does, by choosing a kind and typing text, and checks
 * which value it answers. Both helpers emit the user-only signals by hand after changing the
 * widget. The recurring rule is that an unreadable text, or a kind with no editor, leaves the
 * value given last as the answer. Extension objects are edited through a scripted dialog instead
 * of a typed field.
 */
#include "testmain.h"
#include "redtext.h"
#include "valuecomparison.h"
#include "valueeditorfixture.h"

#include "core/values/uaargument.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/values/dialogwidgetlistextensionobjects.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetnumericvalues.h"
#include "widgets/values/dialogwidgetvalue.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

using namespace ValueEditorFixture;

namespace {

// QComboBox sends activated only for a user's choice, so setCurrentIndex alone would not look like
// one. A kind that is not in the list gives index -1, which clears the selection.
void choose(DialogWidgetValue& editor, const QString& kind)
{
    const int index = editor.kindCombo()->findText(kind);
    editor.kindCombo()->setCurrentIndex(index);
    emit editor.kindCombo()->activated(index);
}

// QLineEdit::setText sends textChanged but not textEdited, so the latter is emitted by hand.
// setText also bypasses the validator, which lets refused texts such as "300" for a Byte get in.
void type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    edit->del();
    edit->setText(text);
    emit edit->textEdited(text);
}

} // namespace

class TestDialogWidgetValue : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset(); }
    void cleanup() { removeScriptedDialog(); }
    void newEditor();
    void shownKinds();
    void typedText_data();
    void typedText();
    void heldWithoutEditor_data();
    void heldWithoutEditor();
    void extensionObjectKeepsItsShape();
};

void TestDialogWidgetValue::newEditor()
{
    DialogWidgetValue editor;
    QCOMPARE(editor.kindCombo()->count(), 20);
    QCOMPARE(editor.kindCombo()->currentText(), QStringLiteral("Null"));
    QVERIFY(!editor.currentEditor());
    QVERIFY(editor.value().isNull());
}

void TestDialogWidgetValue::shownKinds()
{
    DialogWidgetValue editor;
    QSignalSpy changed(&editor, &DialogWidgetValue::sigChange);
    editor.setValue(UaValue(qint32(7)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor.kindCombo()->currentText(), QStringLiteral("Int32"));
    QCOMPARE(editor.currentEditor(), editor.plainEdit());
    QCOMPARE(editor.plainEdit()->text(), QStringLiteral("7"));
    editor.setValue(UaValue(qint32(8)));
    // The count stays at 1: going from 7 to 8 within Int32 sends no second signal.
    QCOMPARE(changed.count(), 1);
    type(editor.plainEdit(), QStringLiteral("12"));
    QUORVELLE_COMPARE_VALUES(editor.value(), UaValue(qint32(12)));

    // A Null value changes nothing on screen.
    editor.setValue(UaValue());
    QCOMPARE(editor.kindCombo()->currentText(), QStringLiteral("Int32"));
    // The combo still says Int32 while the answer is Null, so the kind shown is no guide to the
    // value held.
    QVERIFY(editor.value().isNull());

    const UaLocalizedText text(QStringLiteral("Wert"), QStringLiteral("de"));
    editor.setValue(UaValue(text));
    QCOMPARE(editor.currentEditor(), editor.localizedTextEdit());
    QCOMPARE(editor.localizedTextEdit()->localizedText(), text);
    editor.setValue(UaValue(UaNodeId(QStringLiteral("Pump"), 1)));
    QCOMPARE(editor.currentEditor(), editor.nodeIdEdit());
    QCOMPARE(editor.nodeIdEdit()->nodeId(), UaNodeId(QStringLiteral("Pump"), 1));
}

void TestDialogWidgetValue::typedText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<UaValue>("expected");

    // Refused rows expect this String back, the value typedText sets before it switches kind.
    const UaValue held(QStringLiteral("held"));
    QTest::newRow("Byte 300 is refused") << "Byte" << "300" << held;
    QTest::newRow("Byte abc is refused") << "Byte" << "abc" << held;
    QTest::newRow("Byte 255") << "Byte" << "255" << UaValue(quint8(255));
    QTest::newRow("Boolean TRUE is refused") << "Boolean" << "TRUE" << held;
    QTest::newRow("Boolean true") << "Boolean" << "true" << UaValue(true);
    QTest::newRow("Float") << "Float" << "0.1" << UaValue(0.1f);
    // Taken from numeric_limits because C++ reads the digits first, and 9223372036854775808 does
    // not fit a qint64.
    QTest::newRow("Int64 limit") << "Int64" << "-9223372036854775808" << UaValue(std::numeric_limits<qint64>::min());
    QTest::newRow("UInt64 limit") << "UInt64" << "18446744073709551615" << UaValue(std::numeric_limits<quint64>::max());
    QTest::newRow("Int8 128 is refused") << "Int8" << "128" << held;
    QTest::newRow("String") << "String" << "a,b" << UaValue(QStringLiteral("a,b"));
}

void TestDialogWidgetValue::typedText()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(UaValue, expected);

    DialogWidgetValue editor;
    editor.setValue(UaValue(QStringLiteral("held")));
    choose(editor, kind);
    type(editor.plainEdit(), text);
    // This only asks that the invalid look agrees with isValid(); whether the text was taken shows
    // in the value compared next.
    QCOMPARE(fieldShownInvalid(editor.plainEdit()), !editor.plainEdit()->isValid());
    QUORVELLE_COMPARE_VALUES(editor.value(), expected);
}

void TestDialogWidgetValue::heldWithoutEditor_data()
{
    QTest::addColumn<UaValue>("value");

    QTest::newRow("DateTime") << UaValue(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 6), Qt::UTC));
    QTest::newRow("Guid") << UaValue(QUuid::fromString(QStringLiteral("{72962b91-fa75-4ae6-8d28-b404dc7daf63}")));
    QTest::newRow("StatusCode") << UaValue(UaStatusCode(0x80340000u));
    // The length 3 is needed: without it the QByteArray would end at the zero byte and hold just
    // "a".
    QTest::newRow("ByteString, no entry") << UaValue(QByteArray("a\0b", 3));
    UaValue enumeration;
    enumeration.setEnumeration(3);
    QTest::newRow("Enumeration, no entry") << enumeration;
}

void TestDialogWidgetValue::heldWithoutEditor()
{
    QFETCH(UaValue, value);
    DialogWidgetValue editor;
    editor.setValue(value);
    // Even touched, the text shown is no editor of these kinds.
    type(editor.plainEdit(), editor.plainEdit()->text() + QLatin1Char('x'));
    QUORVELLE_COMPARE_VALUES(editor.value(), value);
}

void TestDialogWidgetValue::extensionObjectKeepsItsShape()
{
    DialogWidgetValue editor;
    UaValue scalar;
    scalar.setExtensionObject(UaExtensionObject(UaArgument()));
    editor.setValue(scalar);
    QCOMPARE(editor.currentEditor(), editor.extensionObjectsEdit());
    ScriptedDialog script;
    script.result = {UaExtensionObject(UaArgument(QStringLiteral("x"), UaLocalizedText(), UaNodeId(6, 0), -1, {}))};
    installScriptedDialog(&script);
    editor.extensionObjectsEdit()->button()->click();
    const UaValue back = editor.value();
    // The dialog answers a list of one object, yet a scalar given must come back as a scalar.
    // Further down the same one-object answer must give an array, because an array was set.
    QCOMPARE(back.arrayType(), int(UaValue::Scalar));
    QCOMPARE(back.toExtensionObject().toArgument().name(), QStringLiteral("x"));

    UaValue array(QList<UaExtensionObject>{UaExtensionObject(UaArgument())});
    editor.setValue(array);
    editor.extensionObjectsEdit()->button()->click();
    QCOMPARE(editor.value().arrayType(), int(UaValue::Array));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class.
QUORVELLE_TEST_MAIN(TestDialogWidgetValue)
#include "tst_dialogwidgetvalue.moc"
