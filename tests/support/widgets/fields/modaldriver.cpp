/*
 * Looks for the active modal widget from single-shot timers, which the nested event loop of exec()
 * keeps delivering. The driver has to be constructed before the blocking exec() call. Its results
 * live in shared pointers that the pending timers also hold, so a poll stays valid even when the
 * driver is destroyed first.
 */
#include "modaldriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

void poll(ModalDriver::Action action, QDeadlineTimer deadline, std::shared_ptr<bool> ran,
          std::shared_ptr<QPointer<QWidget>> modal)
{
    QWidget* widget = QApplication::activeModalWidget();
    if (widget && widget->isVisible()) {
        *modal = widget;
        *ran = true;
        // The widget and the flag are stored before this call, so they are already set while the
        // action runs, even if it closes or deletes the dialog.
        action(widget);
        // An action that did not close its dialog must not hang the test:
        // the dialog ends with -1, which no caller takes for an answer.
        QPointer<QWidget> guard(widget);
        // The guard turns null if the dialog is deleted within the five seconds. A modal widget
        // that is not a QDialog is left alone.
        QTimer::singleShot(5000, [guard] {
            auto* dialog = qobject_cast<QDialog*>(guard.data());
            if (dialog && dialog->isVisible())
                dialog->done(-1);
        });
        return;
    }
    // Checked after the lookup, so even a timeout of 0 gets one look at the modal widget.
    if (deadline.hasExpired())
        return;
    QTimer::singleShot(5, [=] { poll(action, deadline, ran, modal); });
}

} // namespace

ModalDriver::ModalDriver(Action action, int timeoutMs)
    : m_ran(std::make_shared<bool>(false)), m_modal(std::make_shared<QPointer<QWidget>>())
{
    // The time counts from construction, not from the start of exec(), so slow work between the
    // two uses it up.
    const QDeadlineTimer deadline(timeoutMs);
    auto ran = m_ran;
    auto modal = m_modal;
    QTimer::singleShot(0, [=] { poll(action, deadline, ran, modal); });
}

ModalDriver::Action ModalDriver::accept()
{
    return [](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
    };
}

ModalDriver::Action ModalDriver::reject()
{
    return [](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

ModalDriver::Action ModalDriver::key(int key)
{
    return [key](QWidget* modal) {
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    };
}

ModalDriver::Action ModalDriver::leave(int way)
{
    return [way](QWidget* modal) {
        if (way == 1) {
            QTest::keyClick(modal, Qt::Key_Escape);
        } else if (way == 2) {
            modal->close();
        } else {
            // The mark is removed from a copy of the text, so "&Cancel" matches and the button
            // keeps its label. Any `way` other than 1 or 2 ends up here; without such a button
            // nothing is clicked and the dialog stays open.
            for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                if (button->text().remove(QLatin1Char('&')) == QLatin1String("Cancel")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
        }
    };
}

void ModalDriver::wayOutRows()
{
    QTest::addColumn<int>("way");
    QTest::newRow("cancel") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("close") << 2;
}
