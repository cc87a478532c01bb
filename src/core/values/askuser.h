#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// One way for every layer to ask the user: a question is handed to the one
// registered handler (the main window shows a message box, tests script the
// answers). With no handler, or in batch mode, nothing is shown: the default
// answer comes back at once and the text goes to the trace output.

enum class QuestionKind { Information, Warning, Critical, Question };

// The values are those of QMessageBox::StandardButton, so that the window's
// handler can pass them on unchanged.
namespace AskButton {
enum : int {
    NoButton = 0x00000000,
    Ok = 0x00000400,
    Save = 0x00000800,
    SaveAll = 0x00001000,
    Open = 0x00002000,
    Yes = 0x00004000,
    YesToAll = 0x00008000,
    No = 0x00010000,
    NoToAll = 0x00020000,
    Abort = 0x00040000,
    Retry = 0x00080000,
    Ignore = 0x00100000,
    Close = 0x00200000,
    Cancel = 0x00400000,
    Discard = 0x00800000,
    Help = 0x01000000,
    Apply = 0x02000000,
    Reset = 0x04000000,
    RestoreDefaults = 0x08000000,
    // Buttons with a text of their own: customButtons[i] answers Custom + i.
    Custom = 0x10000000,
};
}

struct UserQuestion
{
    QuestionKind kind = QuestionKind::Information;
    QString title;
    QString text;
    // A second paragraph under the text (the window's box shows it as its
    // informative text); may be empty.
    QString informativeText;
    // An OR of AskButton values; Ok when left empty.
    int buttons = AskButton::Ok;
    // Answered without a user; NoButton means the first of `buttons`.
    int defaultButton = AskButton::NoButton;
    // Texts of extra buttons, placed after the standard ones.
    QStringList customButtons;
    // Not empty: the box offers "Don't ask again"; the caller keeps the
    // answer under this key.
    QString dontAskAgainKey;
    // The text is shown as plain text (it may quote a file's content).
    bool plainText = false;
    // Not empty: a handler that knows a form of this name shows it, filled
    // from `formData`, in place of the box; the answer is still one of the
    // buttons. Every other handler asks as if there were no form.
    QString form;
    QVariantMap formData;
};

struct UserAnswer
{
    UserAnswer() = default;
    UserAnswer(int button, bool dontAskAgain) : button(button), dontAskAgain(dontAskAgain) {}

    int button = AskButton::NoButton;
    bool dontAskAgain = false;
    // The form that answered (empty when a box or the default did) and what
    // it held when it closed.
    QString form;
    QVariantMap formData;
};

using AskHandler = std::function<UserAnswer(const UserQuestion& question)>;

// An empty handler removes the registered one.
void setAskHandler(AskHandler handler);
AskHandler askHandler();

// The handler's answer; without one, or in batch mode, the default answer
// and a trace line (level 0 for warnings and errors, 1 otherwise).
UserAnswer askUser(const UserQuestion& question);

// The button that a question answers without a user.
int defaultAnswer(const UserQuestion& question);

// Shorthands that answer the button only.
int askUser(QuestionKind kind, const QString& title, const QString& text, int buttons = AskButton::Ok,
            int defaultButton = AskButton::NoButton);

// Set by the headless command-line modes ("-g"): nobody is there to answer,
// so every question gets its default answer.
bool batchMode();
void setBatchMode(bool on);
