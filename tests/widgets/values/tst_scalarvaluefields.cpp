/*
 * Checks the entry fields for GUIDs, UTC times, unsigned numbers and localized texts by setting or
 * typing input and reading back the value, the valid state and the signals. Text that the GUID or
 * number field cannot parse is marked invalid and reads as a null GUID or as 0. Since those are
 * also legal values, the result means something only together with isValid().
 */
#include "testmain.h"

#include "widgets/values/dialogwidgetdatetime.h"
#include "widgets/values/dialogwidgetguid.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetnumber.h"
#include "redtext.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The GUID, date-time, number and LocalizedText fields.
class TestScalarValueFields : public QObject
{
    Q_OBJECT

private slots:
    void guidText_data();
    void guidText();
    void guidGenerate();
    void dateTimeShowsUtcMilliseconds();
    void number_data();
    void number();
    void localizedText();
};

void TestScalarValueFields::guidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QUuid>("guid");

    const QUuid some = QUuid::fromString(QStringLiteral("{72962b91-fa75-4ae6-8d28-b404dc7daf63}"));
    QTest::newRow("braced") << some.toString() << true << some;
    QTest::newRow("without braces, upper case") << some.toString(QUuid::WithoutBraces).toUpper() << true << some;
    QTest::newRow("null GUID text") << QUuid().toString() << true << QUuid();
    // Empty text counts as a valid null GUID here, while the number field below refuses empty
    // text.
    QTest::newRow("empty") << QString() << true << QUuid();
    QTest::newRow("abc is red") << "abc" << false << QUuid();
    // Index 5 falls into the first group of digits, so "{72962b91-" becomes "{7296b91-".
    QTest::newRow("one digit short is red") << some.toString().remove(5, 1) << false << QUuid();
}

void TestScalarValueFields::guidText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QUuid, guid);
    DialogWidgetGuid field;
    // QLineEdit signals only real changes. Starting from "x" makes every row a change, the empty
    // one included, and the spy is created afterwards so that "x" itself is not counted.
    field.lineEdit()->setText(QStringLiteral("x"));
    QSignalSpy changed(&field, &DialogWidgetGuid::valueChanged);
    field.lineEdit()->setText(text);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(field.isValid(), valid);
    QCOMPARE(fieldShownInvalid(field.lineEdit()), !valid);
    QCOMPARE(field.guid(), guid);
}

void TestScalarValueFields::guidGenerate()
{
    DialogWidgetGuid field;
    QSignalSpy changed(&field, &DialogWidgetGuid::valueChanged);
    field.findChild<QPushButton*>()->click();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!field.guid().isNull());
    QCOMPARE(field.guid().toString(), field.lineEdit()->text());

    // Setting a GUID from code signals as well, which raises the count from 1 to 2. A null GUID is
    // shown as zeros and not as an empty field.
    field.setGuid(QUuid());
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(changed.count(), 2);
    QVERIFY(field.isValid());
}

void TestScalarValueFields::dateTimeShowsUtcMilliseconds()
{
    DialogWidgetDateTime field;
    const QDateTime value(QDate(2021, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
    field.setDateTime(value);
    // The expected text is UTC down to the millisecond, so it must not depend on the time zone of
    // the machine.
    QCOMPARE(field.text(), QStringLiteral("2021-03-04 05:06:07.890"));
    QCOMPARE(field.dateTime().toUTC(), value);
    QCOMPARE(field.dateTime().toMSecsSinceEpoch(), value.toMSecsSinceEpoch());

    // Before the editor's own default range, still inside OPC UA's.
    const QDateTime early(QDate(1700, 1, 1), QTime(0, 0), Qt::UTC);
    field.setDateTime(early);
    QCOMPARE(field.dateTime().toMSecsSinceEpoch(), early.toMSecsSinceEpoch());
}

void TestScalarValueFields::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("value");

    QTest::newRow("5001") << "5001" << true << quint32(5001);
    QTest::newRow("largest") << "4294967295" << true << quint32(4294967295u);
    // 4294967295 is the largest 32-bit unsigned number. One more has to be refused and must not
    // wrap around to a valid 0.
    QTest::newRow("one above") << "4294967296" << false << quint32(0);
    QTest::newRow("-1") << "-1" << false << quint32(0);
    QTest::newRow("abc") << "abc" << false << quint32(0);
    QTest::newRow("empty") << "" << false << quint32(0);
}

void TestScalarValueFields::number()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, value);
    // The field starts with a valid number, so the invalid rows also show that value() falls to 0
    // and does not keep 5001.
    DialogWidgetNumber field(5001);
    QCOMPARE(field.text(), QStringLiteral("5001"));
    QVERIFY(field.isValid());
    field.setText(text);
    QCOMPARE(field.isValid(), valid);
    QCOMPARE(fieldShownInvalid(&field), !valid);
    QCOMPARE(field.value(), value);
}

void TestScalarValueFields::localizedText()
{
    DialogWidgetLocalizedText field;
    QCOMPARE(field.localizedText().text(), QString());
    QCOMPARE(field.localizedText().locale(), QString());

    QSignalSpy edited(&field, &DialogWidgetLocalizedText::textEdited);
    QSignalSpy changed(&field, &DialogWidgetLocalizedText::textChanged);
    field.setLocalizedText(UaLocalizedText(QStringLiteral("Wert"), QStringLiteral("de")));
    QCOMPARE(field.locale(), QStringLiteral("de"));
    QCOMPARE(field.text(), QStringLiteral("Wert"));
    QCOMPARE(field.localizedText(), UaLocalizedText(QStringLiteral("Wert"), QStringLiteral("de")));
    // Setting from code emits textChanged once for the locale and once for the text, the locale
    // first, but no textEdited, which is kept for user input.
    QCOMPARE(edited.count(), 0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("de"));

    // Three key presses give three textEdited signals, each carrying the full text of the line
    // edit typed into: "de" grows to "de-AT".
    QTest::keyClicks(field.localeEdit(), QStringLiteral("-AT"));
    QCOMPARE(edited.count(), 3);
    QCOMPARE(edited.last().first().toString(), QStringLiteral("de-AT"));
    QCOMPARE(changed.last().first().toString(), QStringLiteral("de-AT"));

    // Only the text part is replaced; the locale typed before stays.
    field.setText(QStringLiteral("Betrag"));
    QCOMPARE(field.localizedText(), UaLocalizedText(QStringLiteral("Betrag"), QStringLiteral("de-AT")));
}

QUORVELLE_TEST_MAIN(TestScalarValueFields)
#include "tst_scalarvaluefields.moc"
