/*
 * Turns a UserQuestion into a modal dialog over the window and the button pressed into a
 * UserAnswer. The call operator picks one of three ways: the overwrite dialog for its form, the
 * dialog with the ask-again choice for a question with a key, else a plain QMessageBox. Around
 * each exec() a CursorsAway takes the override cursors off. install() registers the handler for a
 * window and uninstall() takes it back, which has to happen while that window still exists.
 */
#include "codegenerator/windowaskhandler.h"

#include "dialogs/dialogoverwritefiles.h"
#include "templates/engine/templateprocessor.h"
#include "widgets/fields/dialogaskagain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QCursor>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(QuestionKind kind)
{
    switch (kind) {
    case QuestionKind::Information:
        return QMessageBox::Information;
    case QuestionKind::Warning:
        return QMessageBox::Warning;
    case QuestionKind::Critical:
        return QMessageBox::Critical;
    case QuestionKind::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the enumerators; such a question gets a box without an icon.
    return QMessageBox::NoIcon;
}

// Takes every override cursor away while it lives and sets them again in
// the same order afterwards: a box under a wait cursor looks dead.
class CursorsAway
{
public:
    CursorsAway()
    {
        while (const QCursor* cursor = QApplication::overrideCursor()) {
            // The cursor is copied before the restore, which pops it and ends the life of what the
            // pointer shows. Prepending puts the innermost last: with A set first and B on top, B
            // is read first, the list ends as A, B, and the destructor sets A and then B again.
            m_cursors.prepend(*cursor);
            QApplication::restoreOverrideCursor();
        }
    }
    ~CursorsAway()
    {
        for (const QCursor& cursor : std::as_const(m_cursors))
            QApplication::setOverrideCursor(cursor);
    }
    // A copy would set the same cursors a second time when it is destroyed.
    CursorsAway(const CursorsAway&) = delete;
    CursorsAway& operator=(const CursorsAway&) = delete;

private:
    QList<QCursor> m_cursors;
};

QStyle::StandardPixmap pixmapOf(QuestionKind kind)
{
    switch (kind) {
    case QuestionKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case QuestionKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case QuestionKind::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QuestionKind::Question:
        break;
    }
    return QStyle::SP_MessageBoxQuestion;
}

// DialogAskAgain takes its buttons as texts, so the standard ones are named here, looked up in the
// translation context of QMessageBox. No to All has its shortcut on the o because No already uses
// the N. A code not listed gets the OK text.
QString buttonText(int button)
{
    switch (button) {
    case AskButton::Ok:
        return QMessageBox::tr("&OK");
    case AskButton::Save:
        return QMessageBox::tr("&Save");
    case AskButton::SaveAll:
        return QMessageBox::tr("Save &All");
    case AskButton::Open:
        return QMessageBox::tr("&Open");
    case AskButton::Yes:
        return QMessageBox::tr("&Yes");
    case AskButton::YesToAll:
        return QMessageBox::tr("Yes to &All");
    case AskButton::No:
        return QMessageBox::tr("&No");
    case AskButton::NoToAll:
        return QMessageBox::tr("N&o to All");
    case AskButton::Abort:
        return QMessageBox::tr("&Abort");
    case AskButton::Retry:
        return QMessageBox::tr("&Retry");
    case AskButton::Ignore:
        return QMessageBox::tr("&Ignore");
    case AskButton::Close:
        return QMessageBox::tr("&Close");
    case AskButton::Cancel:
        return QMessageBox::tr("&Cancel");
    case AskButton::Discard:
        return QMessageBox::tr("&Discard");
    case AskButton::Help:
        return QMessageBox::tr("&Help");
    case AskButton::Apply:
        return QMessageBox::tr("A&pply");
    case AskButton::Reset:
        return QMessageBox::tr("&Reset");
    case AskButton::RestoreDefaults:
        return QMessageBox::tr("Restore &Defaults");
    default:
        return QMessageBox::tr("&OK");
    }
}

// What closing the dialog without a button answers, as a message box's
// Escape does: the button that backs out, else the only one, else the
// question's own default.
int closedAnswer(const UserQuestion& question, const QList<int>& answers)
{
    // The order of this list is the priority: a question with Yes, No and Cancel answers Cancel
    // when closed, one with Yes and No answers No.
    for (int button : {AskButton::Cancel, AskButton::No, AskButton::Abort, AskButton::Close}) {
        if (answers.contains(button))
            return button;
    }
    if (answers.size() == 1)
        return answers.first();
    return defaultAnswer(question);
}

// A question that may be switched off: every button of the question, with
// its own text, and the one pressed is the answer.
UserAnswer askWithAskAgain(const UserQuestion& question, QWidget* parent)
{
    // answers and texts run in parallel: the index of the pressed button in the dialog finds its
    // code in answers. Both lists must therefore grow together and in the same order.
    QList<int> answers;
    // Walks the standard buttons one bit at a time, so they appear in the order of their values
    // and not in one the question chose.
    for (int bit = AskButton::Ok; bit <= AskButton::RestoreDefaults; bit <<= 1) {
        if (question.buttons & bit)
            answers.append(bit);
    }
    QStringList texts;
    for (int answer : std::as_const(answers))
        texts.append(buttonText(answer));
    for (int i = 0; i < question.customButtons.size(); ++i) {
        answers.append(AskButton::Custom + i);
        texts.append(question.customButtons.at(i));
    }
    // A question without buttons still needs one to be answered with.
    if (answers.isEmpty()) {
        answers.append(AskButton::Ok);
        texts.append(buttonText(AskButton::Ok));
    }
    QString text = question.text;
    if (!question.informativeText.isEmpty())
        text += QStringLiteral("\n\n") + question.informativeText;
    // The index is -1 when the default is not among the buttons shown; the first button is then
    // the default.
    const qsizetype defaultAt = answers.indexOf(defaultAnswer(question));
    DialogAskAgain dialog(question.title, text, texts, int(qMax<qsizetype>(0, defaultAt)), pixmapOf(question.kind),
                          parent);
    // Labels guess their format by default, so a text that looks like markup would be rendered and
    // not shown as written.
    if (question.plainText) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
    }
    {
        CursorsAway away;
        dialog.exec();
    }
    UserAnswer answer;
    const int pressed = dialog.pressedButton();
    // An index outside the list means that no button was pressed, and closedAnswer() decides.
    answer.button = pressed >= 0 && pressed < answers.size() ? answers.at(pressed) : closedAnswer(question, answers);
    answer.dontAskAgain = !dialog.askAgain();
    return answer;
}

// The code generator's overwrite question in its own dialog. Its answer
// codes are the processor's overwrite modes; they go back as the buttons the
// processor reads. A dialog closed without a button is a closed question.
UserAnswer askOverwriteFiles(const UserQuestion& question, QWidget* parent)
{
    DialogOverwriteFiles dialog(question.formData.value(OverwriteForm::filePath).toString(), parent);
    dialog.setOverwriteImplementationFiles(question.formData.value(OverwriteForm::implementationFile).toBool());
    int result = QDialog::Rejected;
    {
        CursorsAway away;
        result = dialog.exec();
    }
    UserAnswer answer;
    // Stays the answer when the dialog is rejected; form and formData are then left unfilled.
    answer.button = AskButton::Close;
    if (result != QDialog::Accepted)
        return answer;
    switch (dialog.answer()) {
    case DialogOverwriteFiles::Yes:
        answer.button = AskButton::Yes;
        break;
    case DialogOverwriteFiles::YesToAll:
        answer.button = AskButton::YesToAll;
        break;
    case DialogOverwriteFiles::YesToAllWithImplementationFiles:
        // There is no standard button for this choice, so it travels as the code of the first
        // custom button, Custom + 0.
        answer.button = AskButton::Custom;
        break;
    case DialogOverwriteFiles::No:
        answer.button = AskButton::No;
        break;
    case DialogOverwriteFiles::NoToAll:
        answer.button = AskButton::NoToAll;
        break;
    }
    answer.dontAskAgain = dialog.dontAskAgain();
    answer.form = question.form;
    answer.formData.insert(OverwriteForm::implementationFiles, dialog.overwriteImplementationFiles());
    return answer;
}

} // namespace

UserAnswer WindowAskHandler::operator()(const UserQuestion& question) const
{
    // The form is tested before the key, so an overwrite question that has both still gets its own
    // dialog.
    if (question.form == OverwriteForm::name)
        return askOverwriteFiles(question, m_parent.data());
    if (!question.dontAskAgainKey.isEmpty())
        return askWithAskAgain(question, m_parent.data());

    // OK is added only when there is nothing else to press; custom buttons alone are enough.
    const int buttons = question.buttons == AskButton::NoButton && question.customButtons.isEmpty()
                            ? int(AskButton::Ok)
                            : question.buttons;
    // The codes are cast straight to QMessageBox buttons here and back below, so the AskButton
    // values must equal Qt's. The Custom bit is masked out because custom buttons are added by
    // text.
    QMessageBox box(iconOf(question.kind), question.title, question.text,
                    QMessageBox::StandardButtons(buttons & ~int(AskButton::Custom)), m_parent.data());
    box.setTextFormat(question.plainText ? Qt::PlainText : Qt::AutoText);
    if (!question.informativeText.isEmpty())
        box.setInformativeText(question.informativeText);

    QList<QPushButton*> custom;
    for (const QString& text : question.customButtons)
        custom.append(box.addButton(text, QMessageBox::ActionRole));

    const int wanted = defaultAnswer(question);
    // Custom + 1 means the second custom button. For a standard code that is not in the box,
    // button() gives null and no default is set here.
    if (wanted >= AskButton::Custom && wanted - AskButton::Custom < custom.size()) {
        box.setDefaultButton(custom.at(wanted - AskButton::Custom));
    } else if (auto* button = qobject_cast<QPushButton*>(box.button(QMessageBox::StandardButton(wanted)))) {
        box.setDefaultButton(button);
    }

    {
        CursorsAway away;
        box.exec();
    }

    UserAnswer answer;
    QAbstractButton* clicked = box.clickedButton();
    // The index is -1 for a standard button and also when nothing was clicked, as the list holds
    // no null.
    const int customIndex = static_cast<int>(custom.indexOf(clicked));
    if (customIndex >= 0)
        answer.button = AskButton::Custom + customIndex;
    else if (clicked)
        answer.button = int(box.standardButton(clicked));
    if (answer.button == AskButton::NoButton)
        answer.button = wanted;
    return answer;
}

void WindowAskHandler::install(QWidget* parent)
{
    setAskHandler(WindowAskHandler(parent));
}

void WindowAskHandler::uninstall(QWidget* parent)
{
    // This copy keeps the object that target() points into alive through the call below. target()
    // is null when a handler of another type is registered.
    const AskHandler current = askHandler();
    const WindowAskHandler* handler = current.target<WindowAskHandler>();
    // Once the window is destroyed parent() is null and no longer matches, so the handler would
    // stay registered.
    if (handler && handler->parent() == parent)
        setAskHandler({});
}
