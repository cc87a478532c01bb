#include "codegenerator/windowaskhandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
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
            m_cursors.prepend(*cursor);
            QApplication::restoreOverrideCursor();
        }
    }
    ~CursorsAway()
    {
        for (const QCursor& cursor : std::as_const(m_cursors))
            QApplication::setOverrideCursor(cursor);
    }
    CursorsAway(const CursorsAway&) = delete;
    CursorsAway& operator=(const CursorsAway&) = delete;

private:
    QList<QCursor> m_cursors;
};

} // namespace

UserAnswer WindowAskHandler::operator()(const UserQuestion& question) const
{
    const int buttons = question.buttons == AskButton::NoButton && question.customButtons.isEmpty()
                            ? int(AskButton::Ok)
                            : question.buttons;
    QMessageBox box(iconOf(question.kind), question.title, question.text,
                    QMessageBox::StandardButtons(buttons & ~int(AskButton::Custom)), m_parent.data());
    box.setTextFormat(question.plainText ? Qt::PlainText : Qt::AutoText);
    if (!question.informativeText.isEmpty())
        box.setInformativeText(question.informativeText);

    QList<QPushButton*> custom;
    for (const QString& text : question.customButtons)
        custom.append(box.addButton(text, QMessageBox::ActionRole));

    const int wanted = defaultAnswer(question);
    if (wanted >= AskButton::Custom && wanted - AskButton::Custom < custom.size()) {
        box.setDefaultButton(custom.at(wanted - AskButton::Custom));
    } else if (auto* button = qobject_cast<QPushButton*>(box.button(QMessageBox::StandardButton(wanted)))) {
        box.setDefaultButton(button);
    }

    QCheckBox* dontAskAgain = nullptr;
    if (!question.dontAskAgainKey.isEmpty()) {
        dontAskAgain = new QCheckBox(QMessageBox::tr("Don't ask again"), &box);
        box.setCheckBox(dontAskAgain);
    }

    {
        CursorsAway away;
        box.exec();
    }

    UserAnswer answer;
    QAbstractButton* clicked = box.clickedButton();
    const int customIndex = static_cast<int>(custom.indexOf(clicked));
    if (customIndex >= 0)
        answer.button = AskButton::Custom + customIndex;
    else if (clicked)
        answer.button = int(box.standardButton(clicked));
    if (answer.button == AskButton::NoButton)
        answer.button = wanted;
    answer.dontAskAgain = dontAskAgain && dontAskAgain->isChecked();
    return answer;
}

void WindowAskHandler::install(QWidget* parent)
{
    setAskHandler(WindowAskHandler(parent));
}

void WindowAskHandler::uninstall(QWidget* parent)
{
    const AskHandler current = askHandler();
    const WindowAskHandler* handler = current.target<WindowAskHandler>();
    if (handler && handler->parent() == parent)
        setAskHandler({});
}
