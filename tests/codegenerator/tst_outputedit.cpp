/*
 * Drives the output pane directly: appendText() takes a text and a level, and the tests read the
 * document back as plain text, as blocks or as character formats. A line of level 0 must be red
 * without colouring the line after it. New text must land at the end wherever the caret or
 * selection is, with no line break added. The user cannot type into the pane, but Ctrl+Delete
 * empties it from elsewhere in the same window.
 */
#include "codegenerator/outputedit.h"

#include "testmain.h"

#include <QAction>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>
#include <QVBoxLayout>

class TestOutputEdit : public QObject
{
    Q_OBJECT

private:
    // The foreground colour of the character at the position.
    static QColor colourAt(const OutputEdit& edit, int position)
    {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        // charFormat() describes the character just before the cursor's position, so the cursor
        // has to end one past the character asked about.
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        return cursor.charFormat().foreground().color();
    }

private slots:
    void errorLineIsRedAndTheNextIsNot_data();
    void errorLineIsRedAndTheNextIsNot();
    void appendLandsAtTheEnd_data();
    void appendLandsAtTheEnd();
    void textWithoutBreakContinuesTheLine();
    void typingDoesNotEdit();
    void controlDeleteClears();
};

void TestOutputEdit::errorLineIsRedAndTheNextIsNot_data()
{
    // One level for each appended line, in order; 0 is expected in red, 1 and 2 in the normal
    // colour.
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("error, information") << QList<int>{0, 1};
    QTest::newRow("information, error, information") << QList<int>{1, 0, 1};
    QTest::newRow("two errors, information") << QList<int>{0, 0, 1};
    QTest::newRow("error, level 2") << QList<int>{0, 2};
}

void TestOutputEdit::errorLineIsRedAndTheNextIsNot()
{
    QFETCH(QList<int>, levels);
    OutputEdit edit;
    const QColor normal = QTextCharFormat().foreground().color();
    for (int i = 0; i < levels.size(); ++i)
        edit.appendText(QStringLiteral("line %1\n").arg(i), levels.at(i));

    QTextBlock block = edit.document()->firstBlock();
    // The break after the last line leaves one more, empty block, so the loop is bounded by the
    // levels and not by the blocks.
    for (int i = 0; i < levels.size(); ++i, block = block.next()) {
        QVERIFY(block.isValid());
        QCOMPARE(block.text(), QStringLiteral("line %1").arg(i));
        // Every character of the line, the first and the last.
        const QColor first = colourAt(edit, block.position());
        const QColor last = colourAt(edit, block.position() + block.length() - 2);
        if (levels.at(i) == 0) {
            QCOMPARE(first, QColor(Qt::red));
            QCOMPARE(last, QColor(Qt::red));
        } else {
            QVERIFY2(first != QColor(Qt::red), qPrintable(QStringLiteral("line %1 is red").arg(i)));
            QCOMPARE(first, normal);
            QCOMPARE(last, normal);
        }
    }
}

void TestOutputEdit::appendLandsAtTheEnd_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::newRow("caret in the middle") << 5 << 5;
    QTest::newRow("selection in the first line") << 2 << 8;
    QTest::newRow("selection over both lines") << 0 << 20;
    QTest::newRow("caret at the start") << 0 << 0;
}

void TestOutputEdit::appendLandsAtTheEnd()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    OutputEdit edit;
    // Forty lines do not fit into this height, so there is something to scroll. The last check
    // makes sure that value and maximum are not equal merely because both are 0.
    edit.resize(300, 60);
    for (int i = 0; i < 40; ++i)
        edit.appendText(QStringLiteral("earlier line %1\n").arg(i), 1);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    // Moved to the top, so that appendText() itself has to bring the end into view.
    edit.verticalScrollBar()->setValue(0);

    edit.appendText(QStringLiteral("last line\n"), 1);

    QVERIFY(edit.toPlainText().endsWith(QStringLiteral("earlier line 39\nlast line\n")));
    // If the text had replaced the selection or gone in at the caret, the first two lines would
    // differ.
    QVERIFY(edit.toPlainText().startsWith(QStringLiteral("earlier line 0\nearlier line 1\n")));
    QCOMPARE(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
    QVERIFY(edit.verticalScrollBar()->maximum() > 0);
}

void TestOutputEdit::textWithoutBreakContinuesTheLine()
{
    OutputEdit edit;
    edit.appendText(QStringLiteral("Loading "), 1);
    edit.appendText(QStringLiteral("done\n"), 1);
    edit.appendText(QStringLiteral("next"), 0);
    QCOMPARE(edit.toPlainText(), QStringLiteral("Loading done\nnext"));
    // Breaks come only from the text: three calls with one break between them give two blocks.
    QCOMPARE(edit.document()->blockCount(), 2);
}

void TestOutputEdit::typingDoesNotEdit()
{
    OutputEdit edit;
    edit.appendText(QStringLiteral("kept\n"), 1);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("typed"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.toPlainText(), QStringLiteral("kept\n"));
    QVERIFY(edit.isReadOnly());
}

void TestOutputEdit::controlDeleteClears()
{
    // The pane sits in a dock of a window; the shortcut is pressed elsewhere
    // in that window, with no menu open.
    QMainWindow window;
    // The layout and setCentralWidget() make these widgets children of the window, which deletes
    // them.
    auto* edit = new OutputEdit;
    auto* other = new QWidget;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(edit);
    layout->addWidget(other);
    other->setFocusPolicy(Qt::StrongFocus);
    window.setCentralWidget(central);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Takes the focus off the pane, so the shortcut has to work for the window as a whole.
    other->setFocus();

    edit->appendText(QStringLiteral("an error\n"), 0);
    edit->appendText(QStringLiteral("some information\n"), 1);
    QSignalSpy triggered(edit->clearAction(), &QAction::triggered);
    QTest::keyClick(other, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(triggered.size(), 1);
    QVERIFY(edit->toPlainText().isEmpty());
    QCOMPARE(edit->clearAction()->text(), QStringLiteral("Clear"));
}

QUORVELLE_TEST_MAIN(TestOutputEdit)
#include "tst_outputedit.moc"
