#pragma once

#include <QPlainTextEdit>

class QAction;

// The read-only log of the Output dock: trace lines land at its end, errors
// in red, and the user empties it with "Clear" (also Ctrl+Delete).
class OutputEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit OutputEdit(QWidget* parent = nullptr);

    // Inserted unchanged at the end of the document, whatever the caret or
    // selection; level 0 in red.
    void appendText(const QString& text, int level);

    QAction* clearAction() const { return m_clearAction; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* m_clearAction = nullptr;
};
