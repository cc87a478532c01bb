/*
 * Fills in a Yes/No question and passes it to askUser; only an explicit Yes returns true, so every
 * other answer means that the file is not to be replaced.
 */
#include "dialogs/replacefilequestion.h"

#include "core/values/askuser.h"

#include <QCoreApplication>

bool askToReplaceFile(const QString& text, const QString& informativeText)
{
    UserQuestion question;
    question.kind = QuestionKind::Question;
    question.title = QCoreApplication::translate("ReplaceFileQuestion", "File exists");
    question.text = text;
    question.informativeText = informativeText;
    question.buttons = AskButton::Yes | AskButton::No;
    question.defaultButton = AskButton::No;
    // The text quotes a path.
    question.plainText = true;
    return askUser(question).button == AskButton::Yes;
}
