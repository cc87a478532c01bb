#include "codegenerator/outputedit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

OutputEdit::OutputEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setBackgroundRole(QPalette::Dark);
    // A log is never undone: no step is kept per appended line.
    document()->setUndoRedoEnabled(false);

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
    // A cursor of the document's own: the user's caret and selection stay,
    // and nothing scrolls to a caret for every line of a long run.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    if (level == 0)
        format.setForeground(QBrush(Qt::red, Qt::SolidPattern));
    cursor.insertText(text, format);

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
