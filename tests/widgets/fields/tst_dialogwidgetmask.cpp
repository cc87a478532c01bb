/*
 * Checks the mask fields, each a line edit with a button that opens a mask dialog. A value can
 * arrive in three ways, and the tests keep them apart: typed key by key, set by the program
 * through setMask(), or chosen in the dialog through answerDialog(). A refused text turns red
 * while the field keeps the last mask it accepted. The user fields also receive a limit from
 * outside: they follow it until a value is chosen in the dialog, and from then on a new limit can
 * only remove bits.
 */
#include "core/model/attributetexts.h"
#include "modaldriver.h"
#include "testmain.h"
#include "widgets/fields/dialogmask.h"
#include "widgets/fields/dialogwidgetmask.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The limits passed to the two user fields have all bits of their width set, so they take nothing
// from the start values used by the shared tests. A kind not matched above gives the user write
// mask field.
std::unique_ptr<DialogWidgetMask> makeField(const QString& kind, quint32 mask)
{
    if (kind == QLatin1String("AccessLevel"))
        return std::make_unique<DialogWidgetAccessLevel>(mask);
    if (kind == QLatin1String("AccessLevelEx"))
        return std::make_unique<DialogWidgetAccessLevelEx>(mask);
    if (kind == QLatin1String("EventNotifier"))
        return std::make_unique<DialogWidgetEventNotifier>(mask);
    if (kind == QLatin1String("WriteMask"))
        return std::make_unique<DialogWidgetWriteMask>(mask);
    if (kind == QLatin1String("UserAccessLevel"))
        return std::make_unique<DialogWidgetUserAccessLevel>(mask, 0xFF);
    return std::make_unique<DialogWidgetUserWriteMask>(mask, 0xFFFFFFFF);
}

// Red text is how a field marks input it refused.
bool isRed(const QLineEdit* edit)
{
    return edit->palette().color(QPalette::Text) == QColor(Qt::red);
}

// Reads the first argument of each emission, in order, so a test can compare number and values of
// the signals in one step.
QList<int> intArguments(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& arguments : spy)
        values.append(arguments.at(0).toInt());
    return values;
}

// Opens the field's dialog, types the text into it and presses OK (or
// Cancel for a null text).
void answerDialog(DialogWidgetMask& field, const QString& text)
{
    // The text is captured by value. The driver must be in place before sltButtonClicked(), which
    // blocks while the dialog is open.
    ModalDriver driver([text](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
        // Any button whose caption is not "OK" is taken for Cancel, so this relies on the dialog
        // having just these two.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            (button->text() == QLatin1String("OK") ? ok : cancel) = button;
        if (text.isNull()) {
            cancel->click();
            return;
        }
        dialog->findChild<QLineEdit*>()->setText(text);
        ok->click();
    });
    field.sltButtonClicked();
    // On failure QVERIFY leaves this helper only; the failure is recorded, but the calling test
    // goes on.
    QVERIFY(driver.ran());
}

} // namespace

class TestDialogWidgetMask : public QObject
{
    Q_OBJECT
private slots:
    void textForms_data();
    void textForms();
    void typing_data();
    void typing();
    void dialogValue_data();
    void dialogValue();
    void writeMaskReportsEveryText();
    void userWriteMaskFollowsLimit();
    void userAccessLevelFollowsLimit();
    void accessLevelRelayAfterDialog();
};

void TestDialogWidgetMask::textForms_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QString>("shown");

    QTest::newRow("AccessLevel 3") << "AccessLevel" << 3u << "3 (CurrentRead|CurrentWrite)";
    QTest::newRow("AccessLevel 0") << "AccessLevel" << 0u << "0 (None)";
    // 0x101 is 256 + 1. The text describes the low byte alone, while textForms() still expects
    // mask() to return 257.
    QTest::newRow("AccessLevel low byte") << "AccessLevel" << 0x101u << "1 (CurrentRead)";
    // This kind shows the names without a leading number.
    QTest::newRow("AccessLevelEx 768") << "AccessLevelEx" << 768u << "NonatomicRead|NonatomicWrite";
    QTest::newRow("AccessLevelEx 0") << "AccessLevelEx" << 0u << "None";
    QTest::newRow("EventNotifier 5") << "EventNotifier" << 5u
                                     << "5 (EventNotifierSubscribeToEvents|EventNotifierHistoryRead)";
    // For this kind the text form is the plain number.
    QTest::newRow("WriteMask") << "WriteMask" << 4194304u << "4194304";
}

void TestDialogWidgetMask::textForms()
{
    QFETCH(QString, kind);
    QFETCH(quint32, mask);

    // Built, a field shows the plain number; given a value, its text form.
    std::unique_ptr<DialogWidgetMask> field = makeField(kind, mask);
    QCOMPARE(field->lineEdit()->text(), QString::number(mask));
    // Setting the value the field already has must still replace the plain number with the text
    // form.
    field->setMask(mask);
    QTEST(field->lineEdit()->text(), "shown");
    QCOMPARE(field->mask(), mask);
}

void TestDialogWidgetMask::typing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<bool>("red");

    const QStringList kinds{"AccessLevel", "AccessLevelEx", "EventNotifier", "WriteMask", "UserAccessLevel",
                            "UserWriteMask"};
    // These kinds refuse values above 255; the others take the full 32 bits.
    const QStringList byteWide{"AccessLevel", "EventNotifier", "UserAccessLevel"};
    for (const QString& kind : kinds) {
        const bool narrow = byteWide.contains(kind);
        const QByteArray k = kind.toLatin1();
        QTest::addRow("%s 12", k.constData()) << kind << "12" << 12u << false;
        // "1" and "12" are accepted one after the other, then "12a" is refused, so 12 stays.
        QTest::addRow("%s 12a keeps 12", k.constData()) << kind << "12a" << 12u << true;
        QTest::addRow("%s 255", k.constData()) << kind << "255" << 255u << false;
        // In a narrow field "3" and "30" pass and "300" does not, which leaves 30.
        QTest::addRow("%s 300", k.constData()) << kind << "300" << (narrow ? 30u : 300u) << narrow;
        // The first key already makes the text "-", so no number is ever accepted and the 7 set by
        // typing() remains.
        QTest::addRow("%s -1", k.constData()) << kind << "-1" << 7u << true;
        // A narrow field accepts "4" and "42" and stops at "429". A wide one takes 2^32 - 1, the
        // largest 32-bit value.
        QTest::addRow("%s 4294967295", k.constData())
            << kind << "4294967295" << (narrow ? 42u : 4294967295u) << narrow;
        // One more than fits: a wide field keeps what stood there before the last digit,
        // 429496729.
        QTest::addRow("%s 4294967296", k.constData())
            << kind << "4294967296" << (narrow ? 42u : 429496729u) << true;
    }
    // The field accepts 2^22, a value that the WriteMask dialog refuses as too large.
    QTest::newRow("WriteMask 4194304") << "WriteMask" << "4194304" << 4194304u << false;
    QTest::newRow("empty is 0") << "AccessLevel" << "" << 0u << false;
}

void TestDialogWidgetMask::typing()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(quint32, mask);
    QFETCH(bool, red);

    std::unique_ptr<DialogWidgetMask> field = makeField(kind, 7);
    QSignalSpy changed(field.get(), &DialogWidgetMask::sigMaskChanged);
    // Typing over the selection replaces the text, as a user does.
    field->lineEdit()->selectAll();
    // keyClicks() with an empty string sends no key, so Backspace has to delete the selected text.
    if (typed.isEmpty())
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field->lineEdit(), typed);

    QCOMPARE(field->mask(), mask);
    QCOMPARE(isRed(field->lineEdit()), red);
    // Every keystroke reports, and always the mask the field kept.
    QVERIFY(!changed.isEmpty());
    // Compared as int, so 4294967295 is expected as -1.
    QCOMPARE(changed.last().at(0).toInt(), int(mask));
}

void TestDialogWidgetMask::dialogValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer"); // null: Cancel
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("signalled");

    QTest::newRow("AccessLevel OK") << "AccessLevel" << "5" << 5u << "5 (CurrentRead|HistoryRead)" << QList<int>{5};
    // The text stays the plain "3" from construction: after Cancel the field is not even
    // rewritten. The null QString is what makes answerDialog() press Cancel.
    QTest::newRow("AccessLevel Cancel") << "AccessLevel" << QString() << 3u << "3" << QList<int>{};
    QTest::newRow("AccessLevelEx OK") << "AccessLevelEx" << "1024" << 1024u << "WriteFullArrayOnly"
                                      << QList<int>{1024};
    QTest::newRow("EventNotifier OK") << "EventNotifier" << "8" << 8u << "8 (EventNotifierHistoryWrite)"
                                      << QList<int>{8};
    // 4194303 is 2^22 - 1, with all 22 bits of the dialog set.
    QTest::newRow("WriteMask OK") << "WriteMask" << "4194303" << 4194303u << "4194303" << QList<int>{4194303};
}

void TestDialogWidgetMask::dialogValue()
{
    QFETCH(QString, kind);
    QFETCH(QString, answer);

    std::unique_ptr<DialogWidgetMask> field = makeField(kind, 3);
    QSignalSpy changed(field.get(), &DialogWidgetMask::sigMaskChanged);
    answerDialog(*field, answer);
    QTEST(field->mask(), "mask");
    QTEST(field->lineEdit()->text(), "shown");
    // One entry per row: a value from the dialog is signalled once, although it changes both mask
    // and text.
    QTEST(intArguments(changed), "signalled");
}

void TestDialogWidgetMask::writeMaskReportsEveryText()
{
    DialogWidgetWriteMask field(1);
    // This class has a signal of its own with a quint32, and qOverload selects that form by its
    // argument type.
    QSignalSpy own(&field, qOverload<quint32>(&DialogWidgetWriteMask::sigMaskChanged));
    field.setMask(6);
    // Unlike a typed text, this change comes from the program, and it is reported too.
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.last().at(0).value<quint32>(), 6u);
    QTest::keyClick(field.lineEdit(), Qt::Key_A);
    QCOMPARE(own.last().at(0).value<quint32>(), 6u);
    QVERIFY(isRed(field.lineEdit()));
    // A value from the program is always valid.
    field.setMask(9);
    QVERIFY(!isRed(field.lineEdit()));
    QCOMPARE(own.last().at(0).value<quint32>(), 9u);
}

void TestDialogWidgetMask::userWriteMaskFollowsLimit()
{
    DialogWidgetUserWriteMask field(7, 3);
    // The constructor shows the mask as given; the limit of 3 has not cut the 7.
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("7"));
    QCOMPARE(field.identifier(), QStringLiteral("addNodeUserWriteMask"));
    QSignalSpy own(&field, qOverload<quint32>(&DialogWidgetWriteMask::sigMaskChanged));

    field.sltSetWriteMask(3);
    QCOMPARE(field.mask(), 3u);
    QCOMPARE(own.last().at(0).value<quint32>(), 3u);

    // The dialog offers only the limit's bits; a value from it stops the
    // following, and the next limit only takes bits away.
    ModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("UserWriteMask"));
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("1"));
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("OK"))
                button->click();
        }
    });
    field.sltButtonClicked();
    QVERIFY(driver.ran());
    QCOMPARE(field.mask(), 1u);
    QCOMPARE(own.last().at(0).value<quint32>(), 1u);

    // The chosen 1 has no bit in common with 6: 1 & 6 is 0.
    field.sltSetWriteMask(6);
    QCOMPARE(field.mask(), 0u);
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("0"));
    field.sltSetWriteMask(7);
    // The 1 is allowed again but does not come back, since a chosen mask only shrinks.
    QCOMPARE(field.mask(), 0u);
}

void TestDialogWidgetMask::userAccessLevelFollowsLimit()
{
    DialogWidgetUserAccessLevel field(5, 3);
    // Here the limit applies at once: 5 & 3 is 1.
    QCOMPARE(field.mask(), 1u);
    QSignalSpy changed(&field, &DialogWidgetMask::sigMaskChanged);
    field.sltReceivedAccessLevel(255);
    // Following the level means taking its seven known bits: 255 & 127 is 127.
    QCOMPARE(field.mask(), 127u);
    QCOMPARE(field.lineEdit()->text(), accessLevelText(127));
    QVERIFY(field.lineEdit()->text().contains(QLatin1String("TimestampWrite")));
    // Following a new limit changes mask and text without a signal.
    QVERIFY(changed.isEmpty());

    // Chosen in the dialog, the level is the user's and only shrinks.
    answerDialog(field, QStringLiteral("6"));
    QCOMPARE(field.mask(), 6u);
    field.sltReceivedAccessLevel(3);
    // 6 & 3 is 2.
    QCOMPARE(field.mask(), 2u);
    // A value from the program makes it follow again.
    field.setMask(1);
    field.sltReceivedAccessLevel(255);
    // 127 and not 1: the field takes the whole new level instead of cutting its own mask.
    QCOMPARE(field.mask(), 127u);
}

void TestDialogWidgetMask::accessLevelRelayAfterDialog()
{
    DialogWidgetAccessLevel field(3);
    QSignalSpy relay(&field, &DialogWidgetAccessLevel::sigAccessLevelMask);
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("5"));
    // Until the dialog has been opened once, typing is not relayed.
    QVERIFY(relay.isEmpty());

    // Opening is enough, even when cancelled. The second opening must not double the relay, which
    // the count of 1 below checks.
    answerDialog(field, QString());
    answerDialog(field, QString());
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("7x"));
    QCOMPARE(relay.size(), 1);
    QCOMPARE(relay.first().at(0).value<quint32>(), 7u);
    // The first Backspace turns "7x" back into "7" and relays it again; the second leaves an empty
    // text, which is not relayed.
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field.lineEdit(), QStringLiteral("300"));
    // "7", then "3" and "30"; neither the empty text nor 300 is an AccessLevel.
    QCOMPARE(relay.size(), 4);
    QCOMPARE(relay.last().at(0).value<quint32>(), 30u);
}

QUORVELLE_TEST_MAIN(TestDialogWidgetMask)
#include "tst_dialogwidgetmask.moc"
