#pragma once

#include <QDialog>
#include <QStringList>
#include <QStyle>

class QCheckBox;
class QPushButton;

// A question with two buttons and a "Don't ask again" box; the caller reads
// askAgain() after exec() and keeps the wish in a setting of its own.
class DialogAskAgain : public QDialog
{
    Q_OBJECT
public:
    DialogAskAgain(const QString& title, const QString& question, QWidget* parent = nullptr);
    DialogAskAgain(const QString& title, const QString& question, const QString& acceptText,
                   const QString& rejectText, int icon, QWidget* parent = nullptr);
    // As many buttons as the question has, in this order; each one accepts
    // the dialog and pressedButton() tells which. The one at defaultIndex
    // answers Enter.
    DialogAskAgain(const QString& title, const QString& question, const QStringList& buttonTexts,
                   int defaultIndex, int icon, QWidget* parent = nullptr);

    bool askAgain() const;
    // The position of the button pressed, -1 when the dialog was closed
    // without one (Escape, the title bar) or has two buttons only.
    int pressedButton() const { return m_pressed; }

private:
    void buildForm(const QStringList& buttonTexts, int defaultIndex, int icon, bool twoButtons);

    QCheckBox* m_dontAskAgain = nullptr;
    QString m_title;
    QString m_question;
    int m_pressed = -1;
};
