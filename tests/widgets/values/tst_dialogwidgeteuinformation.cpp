/*
 * Checks the engineering-units editor, which completes UnitId, DisplayName and Description from
 * one another, and the range editor with its two limits. The tests type into the line edits key by
 * key, since completion is meant for the user's edits, and then compare all the fields. Values set
 * from code must come back unchanged and without signals, even where completion would have chosen
 * another unit. Invalid input is checked both through isValid() and through the red marking of the
 * field.
 */
#include "testmain.h"

#include "widgets/values/dialogwidgeteuinformation.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetrange.h"
#include "redtext.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Replaces the text the way a user does, so that textEdited is emitted, which setText() would not
// do. With an empty text keyClicks() sends nothing and the deletion is the only edit.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

const QString Units = QStringLiteral("http://www.opcfoundation.org/UA/units/un/cefact");

} // namespace

// The engineering-units editor and the range editor.
class TestDialogWidgetEUInformation : public QObject
{
    Q_OBJECT

private slots:
    void newEditor();
    void completion_data();
    void completion();
    void unitIdThatIsNoNumber();
    void shownValueIsTheValueGiven();
    void range_data();
    void range();
};

void TestDialogWidgetEUInformation::newEditor()
{
    DialogWidgetEUInformation editor;
    const UaEUInformation value = editor.euInformation();
    QCOMPARE(value.namespaceUri(), Units);
    // A new editor already names the units namespace but has no unit, which reads as -1.
    QCOMPARE(value.unitId(), -1);
    // isNull() rather than isEmpty(): untouched texts must come back as null, not as empty ones.
    QVERIFY(value.displayName().isNull());
    QVERIFY(value.description().isNull());
    QVERIFY(editor.displayNameEdit()->placeholderText().startsWith(QStringLiteral("Enter short description")));
    QVERIFY(editor.isValid());
}

void TestDialogWidgetEUInformation::completion_data()
{
    QTest::addColumn<QString>("namespaceUri");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unitId");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("namespaceAfter");

    QTest::newRow("degree Celsius") << Units << "DisplayName" << "\u00b0C" << "4408652" << "\u00b0C"
                                    << "degree Celsius" << Units;
    // "V" fits both volt and volt AC; typing the symbol picks volt with 5655636.
    QTest::newRow("V is volt") << Units << "DisplayName" << "V" << "5655636" << "V" << "volt" << Units;
    QTest::newRow("percent") << Units << "DisplayName" << "% or pct" << "20529" << "% or pct" << "percent"
                             << Units;
    // keyClicks() sends the number digit by digit, so the editor also sees 4, 47 and so on. The
    // texts in the end must belong to the whole number.
    QTest::newRow("UnitId of hour") << Units << "UnitId" << "4740434" << "4740434" << "h" << "hour" << Units;
    // The typed UnitId stays although its symbol belongs to volt as well.
    QTest::newRow("UnitId of volt AC") << Units << "UnitId" << "12871" << "12871" << "V" << "volt AC" << Units;
    QTest::newRow("unknown UnitId keeps what is typed") << Units << "UnitId" << "42" << "42" << "" << "" << Units;
    // Completion applies to the units namespace only. Elsewhere the typed "V" stands alone and
    // UnitId keeps the -1 of a new editor.
    QTest::newRow("other namespace changes nothing") << "urn:mine" << "DisplayName" << "V" << "-1" << "V" << ""
                                                     << "urn:mine";
    // An empty namespace does not block completion; a known symbol brings the namespace back along
    // with the unit.
    QTest::newRow("emptied namespace is filled again") << "" << "DisplayName" << "h" << "4740434" << "h" << "hour"
                                                       << Units;
    // Without a match the namespace stays empty and UnitId stays at -1, whereas under the units
    // namespace a DisplayName without a unit empties UnitId, as unitIdThatIsNoNumber() shows.
    QTest::newRow("emptied namespace, unknown symbol") << "" << "DisplayName" << "zz" << "-1" << "zz" << "" << "";
}

void TestDialogWidgetEUInformation::completion()
{
    QFETCH(QString, namespaceUri);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, unitId);
    QFETCH(QString, displayName);
    QFETCH(QString, description);
    QFETCH(QString, namespaceAfter);

    DialogWidgetEUInformation editor;
    typeInto(editor.namespaceUriEdit(), namespaceUri);
    // The spy starts after the namespace was typed, so the signals counted come from the field
    // under test.
    QSignalSpy edited(&editor, &DialogWidgetEUInformation::edited);
    if (field == QLatin1String("UnitId"))
        typeInto(editor.unitIdEdit(), typed);
    else
        typeInto(editor.displayNameEdit()->textEdit(), typed);
    QVERIFY(edited.count() > 0);
    QCOMPARE(editor.unitIdEdit()->text(), unitId);
    QCOMPARE(editor.displayNameEdit()->text(), displayName);
    QCOMPARE(editor.descriptionEdit()->text(), description);
    QCOMPARE(editor.namespaceUriEdit()->text(), namespaceAfter);
    // The hint of a new editor has to be gone once a value was edited, also when DisplayName
    // itself is left empty.
    QVERIFY(editor.displayNameEdit()->placeholderText().isEmpty());
}

void TestDialogWidgetEUInformation::unitIdThatIsNoNumber()
{
    DialogWidgetEUInformation editor;
    typeInto(editor.unitIdEdit(), QStringLiteral("12a"));
    QVERIFY(!editor.isValid());
    QVERIFY(fieldShownInvalid(editor.unitIdEdit()));
    // Text that is no number reads as 0, which differs from the -1 of an empty UnitId.
    QCOMPARE(editor.euInformation().unitId(), 0);

    // Clearing DisplayName finds no unit: UnitId is emptied, which reads -1.
    typeInto(editor.displayNameEdit()->textEdit(), QStringLiteral("h"));
    QCOMPARE(editor.unitIdEdit()->text(), QStringLiteral("4740434"));
    typeInto(editor.displayNameEdit()->textEdit(), QString());
    QCOMPARE(editor.unitIdEdit()->text(), QString());
    QVERIFY(editor.descriptionEdit()->localizedText().isNull());
    QVERIFY(editor.isValid());
    QVERIFY(!fieldShownInvalid(editor.unitIdEdit()));
    QCOMPARE(editor.euInformation().unitId(), -1);
}

void TestDialogWidgetEUInformation::shownValueIsTheValueGiven()
{
    // Volt AC shares its symbol with volt: showing it must not turn it into volt.
    const UaEUInformation voltAc(Units, 12871, UaLocalizedText(QStringLiteral("V"), QStringLiteral("en")),
                                 UaLocalizedText(QStringLiteral("Wechselspannung"), QStringLiteral("de")));
    DialogWidgetEUInformation editor;
    // The spy is in place before the value is set: showing a value is no edit and must stay
    // silent.
    QSignalSpy edited(&editor, &DialogWidgetEUInformation::edited);
    editor.setEUInformation(voltAc);
    QCOMPARE(edited.count(), 0);
    const UaEUInformation back = editor.euInformation();
    QCOMPARE(back.namespaceUri(), voltAc.namespaceUri());
    QCOMPARE(back.unitId(), 12871);
    QCOMPARE(back.displayName(), voltAc.displayName());
    // The German description must survive. Looking up 12871 again would have put "volt AC" in its
    // place.
    QCOMPARE(back.description(), voltAc.description());
}

void TestDialogWidgetEUInformation::range_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("lowRed");

    QTest::newRow("5 and 5") << "5" << "5" << true << false;
    // Low above high marks the low field. When 5 is typed high is still 100, so the mark can
    // appear only if editing high checks low again.
    QTest::newRow("5 and 1") << "5" << "1" << false << true;
    QTest::newRow("x and 1") << "x" << "1" << false << true;
    // Infinite limits are accepted as text, and "-inf" below "inf" is in order.
    QTest::newRow("-inf and inf") << "-inf" << "inf" << true << false;
    // An empty limit makes the range invalid but is not shown red, so isValid() cannot be derived
    // from the marking alone.
    QTest::newRow("empty low") << "" << "1" << false << false;
}

void TestDialogWidgetEUInformation::range()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(bool, valid);
    QFETCH(bool, lowRed);

    DialogWidgetRange editor;
    editor.setRange(UaRange(0, 100));
    QCOMPARE(editor.lowEdit()->text(), QStringLiteral("0"));
    QCOMPARE(editor.highEdit()->text(), QStringLiteral("100"));
    QVERIFY(editor.isValid());

    QSignalSpy edited(&editor, &DialogWidgetRange::edited);
    // Low is typed before high, so in between the new low is compared with the old 100.
    typeInto(editor.lowEdit(), low);
    typeInto(editor.highEdit(), high);
    QVERIFY(edited.count() > 0);
    QCOMPARE(editor.isValid(), valid);
    QCOMPARE(fieldShownInvalid(editor.lowEdit()), lowRed);

    // Limits that 'g', 6 would round come back exactly.
    editor.setRange(UaRange(1.0 / 3.0, 123456789.125));
    QCOMPARE(editor.range().low(), 1.0 / 3.0);
    // With six digits this limit would be shown as 1.23457e+08 and come back as 123457000.
    QCOMPARE(editor.range().high(), 123456789.125);
}

QUORVELLE_TEST_MAIN(TestDialogWidgetEUInformation)
#include "tst_dialogwidgeteuinformation.moc"
