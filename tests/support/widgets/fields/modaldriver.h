#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

// Drives a modal exec() from a test: the action runs on the next modal
// widget once the nested event loop shows it (polled through
// QTimer::singleShot), so the test's own exec() call returns. A dialog that
// the action leaves open is ended with -1 after five seconds, so a test
// fails instead of hanging.
class ModalDriver
{
public:
    using Action = std::function<void(QWidget* modal)>;

    // Waits at most timeoutMs for a modal widget; without one the action
    // never runs and ran() stays false.
    explicit ModalDriver(Action action, int timeoutMs = 5000);

    bool ran() const { return *m_ran; }
    // The modal widget the action was given (null before it ran).
    QWidget* modal() const { return *m_modal; }

    // Actions that answer a QDialog.
    static Action accept();
    static Action reject();
    // A key press on the modal widget's focus widget (or the widget itself).
    static Action key(int key);
    // The ways out of a dialog without OK, for a table of cases: 0 a click
    // on its "Cancel" button, 1 Escape, 2 the window's close button.
    static Action leave(int way);
    // The column "way" of a _data function with those three rows.
    static void wayOutRows();

private:
    std::shared_ptr<bool> m_ran;
    std::shared_ptr<QPointer<QWidget>> m_modal;
};
