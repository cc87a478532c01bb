#pragma once

#include <QApplication>

// The wait cursor while a dialog or wizard reads, writes or checks a whole
// model, whichever way the work ends; the ask handler takes it away while a
// box is shown.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
