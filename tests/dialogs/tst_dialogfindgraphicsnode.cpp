/*
 * Drives a real find dialog through its line edit, buttons and close path, and checks what it
 * emits, shows and stores. Each test builds its own dialog, reaches the buttons by caption and,
 * where searches matter, records them with a signal spy. The user settings are the one state
 * shared between tests, so they are emptied before each. Visibility checks need the dialog shown
 * first.
 */
#include "dialogs/dialogfindgraphicsnode.h"

#include "fieldprobe.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Compares the whole caption, mnemonic ampersand included, so "Find" would not match "&Find". The
// button stays owned by the dialog, and null means that no caption matched.
QPushButton* button(const QDialog& dialog, const QString& text)
{
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

class TestDialogFindGraphicsNode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UserSettingsFile::isolate()); }
    // Runs before each test and each data row, which lets positionOnlyFromTheTitleBar() expect
    // empty settings until its dialog is closed.
    void init() { UserSettingsFile::write(""); }
    void form();
    void findSendsTheText_data();
    void findSendsTheText();
    void positionOnlyFromTheTitleBar();
    void focusSelectsTheText();
    void saysWhenNothingMatches();
};

void TestDialogFindGraphicsNode::form()
{
    DialogFindGraphicsNode dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Find ..."));
    // The dialog has a message label as well, so this relies on the prompt being the first label
    // found.
    QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("Find what"));
    const QString help = QStringLiteral("Enter the node id or the browse name of a node");
    QCOMPARE(dialog.findChild<QLabel*>()->whatsThis(), help);
    QCOMPARE(dialog.lineEdit()->whatsThis(), help);
    QVERIFY(button(dialog, QStringLiteral("&Find")));
    QVERIFY(button(dialog, QStringLiteral("&Cancel")));
}

// The last two rows pin that the text is passed on as typed: " ns=2;i=5001 " arrives with both
// blanks, and an empty line still sends a result.
void TestDialogFindGraphicsNode::findSendsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a browse name") << "Pump";
    QTest::newRow("a NodeId with blanks around") << " ns=2;i=5001 ";
    QTest::newRow("empty") << "";
}

void TestDialogFindGraphicsNode::findSendsTheText()
{
    QFETCH(QString, text);
    DialogFindGraphicsNode dialog;
    QSignalSpy results(&dialog, &DialogFindGraphicsNode::sigResult);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.lineEdit(), text);
    button(dialog, QStringLiteral("&Find"))->click();
    // The second click shows that a search neither closes the dialog nor clears the line.
    button(dialog, QStringLiteral("&Find"))->click();
    // The count is compared first because a failed QCOMPARE leaves the test, so at(1) is not
    // reached on a shorter list.
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).at(0).toString(), text);
    QCOMPARE(results.at(1).at(0).toString(), text);
    QVERIFY(dialog.isVisible());
    // Cancel hides it; the text is still there next time.
    button(dialog, QStringLiteral("&Cancel"))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.lineEdit()->text(), text);
}

void TestDialogFindGraphicsNode::positionOnlyFromTheTitleBar()
{
    {
        // The inner scope destroys this dialog before the next one is built, so the position can
        // only come from the settings.
        DialogFindGraphicsNode dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.move(140, 120);
        // Escape and Cancel store nothing.
        QTest::keyClick(dialog.lineEdit(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        dialog.show();
        button(dialog, QStringLiteral("&Cancel"))->click();
        // The dialog was moved to (140, 120) and hidden twice by now, and still nothing has been
        // written.
        QCOMPARE(FieldProbe::settingsText(), QByteArray());
        dialog.show();
        dialog.move(150, 130);
        // close() sends the close event that the title bar's button would send, unlike Escape and
        // Cancel above.
        QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        QVERIFY(FieldProbe::settingsText().contains("[DialogFindGraphicsNode]"));
    }
    DialogFindGraphicsNode next;
    next.show();
    // The position at closing differs from the earlier (140, 120), so a match shows that the later
    // one was stored.
    QCOMPARE(next.pos(), QPoint(150, 130));
}

void TestDialogFindGraphicsNode::focusSelectsTheText()
{
    DialogFindGraphicsNode dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.lineEdit()->setText(QStringLiteral("Pump"));
    dialog.lineEdit()->deselect();
    // Moves the focus off the line edit, otherwise the focusWidget() check below could pass
    // without the dialog doing anything.
    button(dialog, QStringLiteral("&Find"))->setFocus();
    QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // The event is handed straight to the dialog and handled before sendEvent() returns, so the
    // outcome does not depend on the window system. The event stays owned by the test.
    QCoreApplication::sendEvent(&dialog, &focus);
    QCOMPARE(dialog.focusWidget(), dialog.lineEdit());
    QCOMPARE(dialog.lineEdit()->selectedText(), QStringLiteral("Pump"));
}

void TestDialogFindGraphicsNode::saysWhenNothingMatches()
{
    DialogFindGraphicsNode dialog;
    QSignalSpy results(&dialog, &DialogFindGraphicsNode::sigResult);
    // The searcher answers a text no node has.
    connect(&dialog, &DialogFindGraphicsNode::sigResult, &dialog, [&dialog](const QString& text) {
        // Runs inside click(), as sender and receiver are in one thread, so the message is already
        // set when the click returns. Other texts get no answer, which here stands for a search
        // that found a node.
        if (text == QLatin1String("Machine100_19"))
            dialog.showNoMatch(text);
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel* message = dialog.messageLabel();
    QVERIFY(!message->isVisible());
    QTest::keyClicks(dialog.lineEdit(), QStringLiteral("Machine100_19"));
    button(dialog, QStringLiteral("&Find"))->click();
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QStringLiteral("No node matches \"Machine100_19\": no loaded node has it as its "
                                             "NodeId, browse name or identifier."));
    QVERIFY(dialog.isVisible());
    // Typing again takes the line away; so does a search that finds a node.
    QTest::keyClick(dialog.lineEdit(), Qt::Key_Backspace);
    QVERIFY(!message->isVisible());
    // Backspace left "Machine100_1"; the typed 9 restores the refused text, so the next search
    // brings the message back.
    QTest::keyClicks(dialog.lineEdit(), QStringLiteral("9"));
    button(dialog, QStringLiteral("&Find"))->click();
    QVERIFY(message->isVisible());
    dialog.lineEdit()->setText(QStringLiteral("Pump"));
    button(dialog, QStringLiteral("&Find"))->click();
    QVERIFY(!message->isVisible());
    // Two refused searches and the one for "Pump" make three; typing and setText() send nothing.
    QCOMPARE(results.size(), 3);
}

QUORVELLE_TEST_MAIN(TestDialogFindGraphicsNode)
#include "tst_dialogfindgraphicsnode.moc"
