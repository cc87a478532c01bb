#pragma once

#include <memory>

class QString;
class QWidget;

// The window's side of the long work the layers below it do on their own:
// a progress dialog while the address space is cleared, a model file is
// read, NodeSet XML is written or a model's nodes are deleted, and the
// "Output error" box of a model file that could not be written. The window
// registers them at its start-up and takes them away when it goes; the
// batch modes register none, so nothing is shown there.
namespace WindowProgress {

void install(QWidget* window);
// Only when the window is the one that installed them, so that what a test
// registered afterwards stays.
void uninstall(QWidget* window);
// How long work runs before its dialog comes up; 200 ms unless set.
void setShowAfter(int milliseconds);

// The window's own long work (the instances that an edit of a type reaches):
// the dialog of the other long work, after the same wait, modal to the
// window, so that the window keeps painting (the Output lines too) while it
// counts. Nothing is shown while no window has installed the progress.
class Work
{
public:
    Work(const QString& title, int maximum);
    ~Work();
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    void setMaximum(int maximum);
    void setValue(int value);

private:
    struct Shown;
    std::unique_ptr<Shown> m_shown;
};

} // namespace WindowProgress
