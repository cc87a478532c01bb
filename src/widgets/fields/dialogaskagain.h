#pragma once

#include <QDialog>
#include <QStyle>

class QCheckBox;

// A question with two buttons and a "Don't ask again" box; the caller reads
// askAgain() after exec() and keeps the wish in a setting of its own.
class DialogAskAgain : public QDialog
{
    Q_OBJECT
public:
    DialogAskAgain(const QString& title, const QString& question, QWidget* parent = nullptr);
    DialogAskAgain(const QString& title, const QString& question, const QString& acceptText,
                   const QString& rejectText, int icon, QWidget* parent = nullptr);

    bool askAgain() const;

private:
    void buildForm(const QString& acceptText, const QString& rejectText, int icon);

    QCheckBox* m_dontAskAgain = nullptr;
    QString m_title;
    QString m_question;
};
