#pragma once

#include <QPalette>

class QWidget;

// Invalid input is drawn in red text; valid input gets the application's
// palette back.
QPalette fieldPalette(bool valid);
void markValid(QWidget* widget, bool valid);
