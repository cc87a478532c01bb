/*
 * Takes over the global ask handler while it lives, logs each question and answers it from the
 * queue.
 */
#include "askrecorder.h"

AskRecorder::AskRecorder()
{
    // The handler captures this, so the object must stay at its address until the destructor
    // removes the handler.
    setAskHandler([this](const UserQuestion& question) {
        asked.append(question);
        const int button = answers.isEmpty() ? defaultAnswer(question) : answers.takeFirst();
        return UserAnswer{button, false};
    });
}

AskRecorder::~AskRecorder()
{
    // This leaves no handler set; one installed earlier is not put back.
    setAskHandler({});
}

QStringList AskRecorder::lines() const
{
    QStringList result;
    // The buttons are written in hexadecimal without a prefix, so 0x4000 reads "4000".
    for (const UserQuestion& question : asked)
        result.append(question.title + QLatin1Char('|') + question.text + QLatin1Char('|') + question.informativeText
                      + QLatin1Char('|') + QString::number(question.buttons, 16));
    return result;
}
