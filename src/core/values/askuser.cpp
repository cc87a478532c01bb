#include "core/values/askuser.h"

#include "core/values/traceoutput.h"

#include <utility>

namespace {

// Plain process-wide state: questions are asked on the GUI thread only.
AskHandler g_handler;
bool g_batchMode = false;

} // namespace

void setAskHandler(AskHandler handler)
{
    g_handler = std::move(handler);
}

AskHandler askHandler()
{
    return g_handler;
}

int defaultAnswer(const UserQuestion& question)
{
    if (question.defaultButton != AskButton::NoButton)
        return question.defaultButton;
    const int buttons = question.buttons == AskButton::NoButton ? int(AskButton::Ok) : question.buttons;
    for (int bit = 0x00000400; bit <= AskButton::RestoreDefaults; bit <<= 1) {
        if (buttons & bit)
            return bit;
    }
    if (!question.customButtons.isEmpty())
        return AskButton::Custom;
    return AskButton::Ok;
}

UserAnswer askUser(const UserQuestion& question)
{
    if (g_handler && !g_batchMode) {
        // Copy first: a handler may replace itself while its box is open.
        const AskHandler handler = g_handler;
        return handler(question);
    }
    const bool serious = question.kind == QuestionKind::Warning || question.kind == QuestionKind::Critical;
    QString text = question.title.isEmpty() ? question.text
                                            : QStringLiteral("%1: %2").arg(question.title, question.text);
    if (!question.informativeText.isEmpty())
        text += QLatin1Char(' ') + question.informativeText;
    tracePrintLine(text, serious ? 0 : 1);
    UserAnswer answer;
    answer.button = defaultAnswer(question);
    return answer;
}

int askUser(QuestionKind kind, const QString& title, const QString& text, int buttons, int defaultButton)
{
    UserQuestion question;
    question.kind = kind;
    question.title = title;
    question.text = text;
    question.buttons = buttons;
    question.defaultButton = defaultButton;
    return askUser(question).button;
}

bool batchMode()
{
    return g_batchMode;
}

void setBatchMode(bool on)
{
    g_batchMode = on;
}
