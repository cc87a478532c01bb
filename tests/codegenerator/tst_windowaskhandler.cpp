/*
 * Checks that askUser, once WindowAskHandler is installed for a window, shows the question in a
 * modal box over that window and turns the button pressed into the right answer. A question
 * without a dontAskAgainKey is expected in a QMessageBox, one with a key in a DialogAskAgain.
 * Because askUser returns only after the box has closed, a test queues a zero timer first; it
 * fires inside the box's own event loop, copies what is on screen and presses something. The
 * comparisons follow once askUser is back. Handler and override cursors are global to the
 * application, so cleanup resets both between tests.
 */
#include "codegenerator/windowaskhandler.h"

#include "testmain.h"
#include "widgets/fields/dialogaskagain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Lets addColumn, the row streams and QFETCH carry the enum, since test data is stored by
// metatype.
Q_DECLARE_METATYPE(QuestionKind)

namespace {

// What the box looked like while it was open.
struct Seen
{
    // Stays false when the timer found no message box, which tells "no box" apart from a box with
    // empty texts.
    bool shown = false;
    QString title;
    QString text;
    QString informativeText;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttonTexts;
    QString defaultText;
    // Starts as true, the value the cursor test rejects, so a callback that never ran cannot pass
    // for a hidden cursor.
    bool cursorOverridden = true;
    // Only compared with the window's address, never dereferenced.
    QWidget* parent = nullptr;
};

// Looks at the open box, then lets `act` press something in it.
void whenBoxOpens(Seen& seen, std::function<void(QMessageBox*)> act)
{
    // Must be called before askUser, which blocks: the timer can fire only when the box's event
    // loop runs. `seen` is held by reference and has to outlive that call, while `act` is copied.
    QTimer::singleShot(0, [&seen, act]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttonTexts.append(button->text());
        // A message box may have no default button, so the pointer is tested before its text is
        // read.
        seen.defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.cursorOverridden = QApplication::overrideCursor() != nullptr;
        seen.parent = box->parentWidget();
        // Comes last because it normally closes the box; everything above has to be read while the
        // box is still open.
        act(box);
    });
}

} // namespace

// QtTest runs the private slots as tests, apart from cleanup and the _data slots, which supply the
// rows for the slot of the same name.
class TestWindowAskHandler : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void answers_data();
    void answers();
    void dontAskAgain_data();
    void dontAskAgain();
    void waitCursorComesBack();
    void installedForItsWindowOnly();
};

// QtTest calls this after each test function and each data row, also when a comparison failed and
// the test returned early. Override cursors form a stack, hence the loop: waitCursorComesBack can
// leave two behind, and dontAskAgain ends with one still set.
void TestWindowAskHandler::cleanup()
{
    setAskHandler({});
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TestWindowAskHandler::answers_data()
{
    QTest::addColumn<QuestionKind>("kind");
    QTest::addColumn<int>("buttons");
    // 0 means that the question names no default.
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QStringList>("custom");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("press"); // a button text; empty: Enter
    QTest::addColumn<int>("answer");
    // Compared with the mnemonic marks removed on both sides, so "&Yes" and "Yes" count as equal.
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<int>("icon");

    const int saveQuestion = AskButton::Save | AskButton::Discard | AskButton::Cancel;
    QTest::newRow("save question, Enter saves")
        << QuestionKind::Question << saveQuestion << int(AskButton::Save) << QStringList() << false << QString()
        << int(AskButton::Save) << QStringLiteral("Save") << int(QMessageBox::Question);
    QTest::newRow("save question, Cancel")
        << QuestionKind::Question << saveQuestion << int(AskButton::Save) << QStringList() << false
        << QStringLiteral("Cancel") << int(AskButton::Cancel) << QStringLiteral("Save") << int(QMessageBox::Question);
    // The one row that asks for plain text; the other rows expect Qt::AutoText.
    QTest::newRow("save question, Discard")
        << QuestionKind::Warning << saveQuestion << int(AskButton::Save) << QStringList() << true
        << QStringLiteral("Discard") << int(AskButton::Discard) << QStringLiteral("Save")
        << int(QMessageBox::Warning);
    // With defaultButton 0, Enter has to land on Yes, the first of the two buttons.
    QTest::newRow("no default: the first button")
        << QuestionKind::Question << int(AskButton::Yes | AskButton::No) << 0 << QStringList() << false << QString()
        << int(AskButton::Yes) << QStringLiteral("&Yes") << int(QMessageBox::Question);
    // A question with no buttons at all still gets an OK button, and Enter answers Ok.
    QTest::newRow("information without buttons")
        << QuestionKind::Information << 0 << 0 << QStringList() << false << QString() << int(AskButton::Ok)
        << QStringLiteral("OK") << int(QMessageBox::Information);
    // Custom buttons are numbered upwards from AskButton::Custom in list order: Restore is Custom
    // + 0 and Skip is Custom + 1. Restore is the default here, so the answer Custom + 1 can only
    // come from the press on Skip.
    QTest::newRow("custom buttons, second pressed")
        << QuestionKind::Critical << int(AskButton::Cancel) << int(AskButton::Custom) << QStringList{"Restore", "Skip"}
        << false << QStringLiteral("Skip") << int(AskButton::Custom + 1) << QStringLiteral("Restore")
        << int(QMessageBox::Critical);
    // The same numbering applies to defaultButton: Custom + 1 makes Skip the default, and Enter
    // returns Custom + 1 although a standard Cancel button is there too.
    QTest::newRow("custom default, Enter")
        << QuestionKind::Warning << int(AskButton::Cancel) << int(AskButton::Custom + 1)
        << QStringList{"Restore", "Skip"} << false << QString() << int(AskButton::Custom + 1) << QStringLiteral("Skip")
        << int(QMessageBox::Warning);
}

void TestWindowAskHandler::answers()
{
    QFETCH(QuestionKind, kind);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QStringList, custom);
    QFETCH(bool, plain);
    QFETCH(QString, press);
    QFETCH(int, answer);
    QFETCH(QString, defaultText);
    QFETCH(int, icon);

    QWidget window;
    WindowAskHandler::install(&window);
    UserQuestion question;
    question.kind = kind;
    question.title = QStringLiteral("Save Changes");
    question.text = QStringLiteral("The node <b>has</b> been modified.");
    question.informativeText = QStringLiteral("Do you want to save your changes?");
    question.buttons = buttons;
    question.defaultButton = defaultButton;
    question.customButtons = custom;
    question.plainText = plain;

    Seen seen;
    // `press` is captured by value; an empty one sends Enter to the box, which tests the default
    // button rather than a click.
    whenBoxOpens(seen, [press](QMessageBox* box) {
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            // text() returns a copy, so removing the mnemonic mark here leaves the button itself
            // unchanged.
            if (button->text().remove(QLatin1Char('&')) == press) {
                button->click();
                return;
            }
        }
        // No button had the wanted text. Closing the box lets askUser return instead of waiting
        // for input that never comes.
        box->reject();
    });
    const UserAnswer got = askUser(question);

    QVERIFY(seen.shown);
    QCOMPARE(got.button, answer);
    // The question has no dontAskAgainKey, so the answer must never ask to be remembered.
    QVERIFY(!got.dontAskAgain);
    QCOMPARE(seen.title, question.title);
    QCOMPARE(seen.text, question.text);
    QCOMPARE(seen.informativeText, question.informativeText);
    // The text contains <b> tags, so the format decides whether they are rendered or shown as
    // typed.
    QCOMPARE(seen.format, plain ? Qt::PlainText : Qt::AutoText);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.defaultText.remove(QLatin1Char('&')), defaultText.remove(QLatin1Char('&')));
    QCOMPARE(seen.parent, &window);
    for (const QString& text : custom)
        QVERIFY(seen.buttonTexts.contains(text));
}

// Rows for questions that can be silenced. Beyond the answer they fix the button order, what
// Escape means and that the tick is reported whichever button is pressed.
void TestWindowAskHandler::dontAskAgain_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("custom");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<bool>("tick");
    // The text of the button pressed; "Enter" presses the default one,
    // "Escape" closes the dialog without a button.
    QTest::addColumn<QString>("press");
    // The expected button texts in the order shown, mnemonic marks included, since they are
    // compared exactly.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("answer");
    const int yesNo = AskButton::Yes | AskButton::No;
    const QStringList yesNoTexts{QStringLiteral("&Yes"), QStringLiteral("&No")};
    QTest::newRow("newer template set: ticked, Yes")
        << yesNo << QStringList() << int(AskButton::No) << true << QStringLiteral("&Yes") << yesNoTexts
        << int(AskButton::Yes);
    QTest::newRow("newer template set: ticked, No")
        << yesNo << QStringList() << int(AskButton::No) << true << QStringLiteral("&No") << yesNoTexts
        << int(AskButton::No);
    // Enter follows defaultButton, which is No, and not the first button, Yes.
    QTest::newRow("newer template set: Enter is its default")
        << yesNo << QStringList() << int(AskButton::No) << false << QStringLiteral("Enter") << yesNoTexts
        << int(AskButton::No);
    QTest::newRow("newer template set: closed")
        << yesNo << QStringList() << int(AskButton::No) << false << QStringLiteral("Escape") << yesNoTexts
        << int(AskButton::No);

    // These rows name Close as the default although it is not among the buttons, so the default
    // itself cannot serve as the answer when the dialog is closed.
    const int overwrite = AskButton::Yes | AskButton::YesToAll | AskButton::No | AskButton::NoToAll;
    const QStringList implementation{QStringLiteral("Yes to All, Implementation Files too")};
    // The custom button comes after the standard ones, and pressing it answers AskButton::Custom.
    const QStringList overwriteTexts{QStringLiteral("&Yes"), QStringLiteral("Yes to &All"), QStringLiteral("&No"),
                                     QStringLiteral("N&o to All"), implementation.first()};
    QTest::newRow("overwrite: Yes is this file only")
        << overwrite << implementation << int(AskButton::Close) << false << QStringLiteral("&Yes") << overwriteTexts
        << int(AskButton::Yes);
    QTest::newRow("overwrite: Yes to All")
        << overwrite << implementation << int(AskButton::Close) << true << QStringLiteral("Yes to &All")
        << overwriteTexts << int(AskButton::YesToAll);
    QTest::newRow("overwrite: No")
        << overwrite << implementation << int(AskButton::Close) << false << QStringLiteral("&No") << overwriteTexts
        << int(AskButton::No);
    QTest::newRow("overwrite: No to All")
        << overwrite << implementation << int(AskButton::Close) << true << QStringLiteral("N&o to All")
        << overwriteTexts << int(AskButton::NoToAll);
    QTest::newRow("overwrite: implementation files too")
        << overwrite << implementation << int(AskButton::Close) << true << implementation.first() << overwriteTexts
        << int(AskButton::Custom);
    // Escape must come back as No, a button that was offered, and not as Close.
    QTest::newRow("overwrite: closed overwrites nothing")
        << overwrite << implementation << int(AskButton::Close) << false << QStringLiteral("Escape")
        << overwriteTexts << int(AskButton::No);

    QTest::newRow("OK and Cancel, Cancel")
        << int(AskButton::Ok | AskButton::Cancel) << QStringList() << int(AskButton::Ok) << true
        << QStringLiteral("&Cancel") << QStringList{QStringLiteral("&OK"), QStringLiteral("&Cancel")}
        << int(AskButton::Cancel);
    // With a single button, closing the dialog counts as pressing it: Escape answers Ok.
    QTest::newRow("one button, closed") << int(AskButton::Ok) << QStringList() << 0 << false << QStringLiteral("Escape")
                                        << QStringList{QStringLiteral("&OK")} << int(AskButton::Ok);
}

void TestWindowAskHandler::dontAskAgain()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, custom);
    QFETCH(int, defaultButton);
    QFETCH(bool, tick);
    QFETCH(QString, press);
    QFETCH(QStringList, texts);
    QFETCH(int, answer);
    QWidget window;
    WindowAskHandler::install(&window);
    // Set before the question so that the test can see the cursor taken away while the dialog is
    // open and put back afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = QStringLiteral("Newer Template Set");
    question.text = QStringLiteral("Use the newer version?");
    question.informativeText = QStringLiteral("It was found beside the old one.");
    question.buttons = buttons;
    question.customButtons = custom;
    question.defaultButton = defaultButton;
    // The key is what makes this question appear in a DialogAskAgain with a check box instead of a
    // message box.
    question.dontAskAgainKey = QStringLiteral("NewerTemplateSet");

    // Read while it is open, compared once it closed: a failed comparison
    // must not leave the dialog waiting.
    bool seen = false;
    QString title;
    QWidget* parent = nullptr;
    bool cursorAway = false;
    QStringList labels;
    QStringList shown;
    bool unticked = false;
    // Captures the locals above by reference, which is sound because askUser returns, after the
    // dialog has closed, while they are still in scope.
    QTimer::singleShot(0, [&]() {
        auto* dialog = qobject_cast<DialogAskAgain*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        title = dialog->windowTitle();
        parent = dialog->parentWidget();
        cursorAway = !QApplication::overrideCursor();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels.append(label->text());
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            shown.append(button->text());
        QCheckBox* check = dialog->findChild<QCheckBox*>();
        // Read before the box is ticked below: the dialog has to open unticked, whatever the row
        // then chooses.
        unticked = check && !check->isChecked();
        if (check)
            check->setChecked(tick);
        if (press == QLatin1String("Escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        if (press == QLatin1String("Enter")) {
            QTest::keyClick(dialog, Qt::Key_Return);
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // Matches the text with its mnemonic mark, unlike the message box test, so the rows
            // have to spell "&Yes" and "N&o to All".
            if (button->text() == press) {
                button->click();
                return;
            }
        }
        dialog->reject();
    });
    const UserAnswer got = askUser(question);
    QVERIFY(seen);
    QCOMPARE(title, question.title);
    QCOMPARE(parent, &window);
    QVERIFY(cursorAway);
    // Both texts share one label here, joined by an empty line, whereas the message box keeps them
    // in separate fields.
    QVERIFY(labels.contains(QStringLiteral("Use the newer version?\n\nIt was found beside the old one.")));
    QCOMPARE(shown, texts);
    QVERIFY(unticked);
    QCOMPARE(got.button, answer);
    QCOMPARE(got.dontAskAgain, tick);
    // The wait cursor is back; cleanup takes it off the stack.
    QVERIFY(QApplication::overrideCursor());
}

// Two cursors are stacked, busy above wait. Handling only the top one would leave the wait cursor
// over the open box, and restoring them in reverse would show wait first.
void TestWindowAskHandler::waitCursorComesBack()
{
    QWidget window;
    WindowAskHandler::install(&window);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Seen seen;
    whenBoxOpens(seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    // This shorter askUser returns just the button, and without a button argument the box offers
    // OK.
    QCOMPARE(askUser(QuestionKind::Warning, QStringLiteral("Warning"), QStringLiteral("Failed")), int(AskButton::Ok));
    QVERIFY(seen.shown);
    QVERIFY(!seen.cursorOverridden);
    // Both come back, in their order.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Popping the busy cursor has to uncover the wait cursor; after a second pop nothing may be
    // left, which shows that no extra cursor was pushed.
    QApplication::restoreOverrideCursor();
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

// Uninstalling for a window removes the handler only while the one in place is that window's own.
// The second window never installed one, so its call has no effect.
void TestWindowAskHandler::installedForItsWindowOnly()
{
    QWidget first;
    QWidget second;
    WindowAskHandler::install(&first);
    WindowAskHandler::uninstall(&second);
    QVERIFY(askHandler());
    WindowAskHandler::uninstall(&first);
    QVERIFY(!askHandler());

    // A handler that a test put in place stays when the window goes.
    WindowAskHandler::install(&first);
    setAskHandler([](const UserQuestion&) { return UserAnswer{AskButton::No, false}; });
    WindowAskHandler::uninstall(&first);
    QVERIFY(askHandler());
    // The replacement answers No by itself without opening a box, so no timer is needed, and the
    // No proves that it is still the handler in use.
    QCOMPARE(askUser(QuestionKind::Question, QString(), QStringLiteral("?"), AskButton::Yes | AskButton::No),
             int(AskButton::No));
}

// The test class is declared in this source file, so the moc output has to be included here for
// its meta-object code to be compiled.
QUORVELLE_TEST_MAIN(TestWindowAskHandler)
#include "tst_windowaskhandler.moc"
