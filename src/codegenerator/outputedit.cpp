#include "codegenerator/outputedit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>

#include <memory>

OutputEdit::OutputEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setBackgroundRole(QPalette::Dark);

    m_clearAction = new QAction(QIcon(QStringLiteral(":icons/delete.png")), tr("Clear"), this);
    m_clearAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The shortcut must work while the menu is closed, wherever the focus is
    // in the window.
    m_clearAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_clearAction);
    connect(m_clearAction, &QAction::triggered, this, &QPlainTextEdit::clear);
}

void OutputEdit::appendText(const QString& text, int level)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(document()->characterCount() - 1);
    setTextCursor(cursor);

    QTextCharFormat remembered;
    if (level == 0) {
        remembered = currentCharFormat();
        QTextCharFormat red = remembered;
        red.setForeground(QBrush(Qt::red, Qt::SolidPattern));
        setCurrentCharFormat(red);
    }
    insertPlainText(text);
    if (level == 0)
        setCurrentCharFormat(remembered);

    QScrollBar* bar = verticalScrollBar();
    bar->setSliderPosition(bar->maximum());
}

void OutputEdit::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->addSeparator();
    menu->addAction(m_clearAction);
    menu->exec(event->globalPos());
}
