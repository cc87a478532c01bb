#pragma once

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

} // namespace WindowProgress
