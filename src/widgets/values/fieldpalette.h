#pragma once

class QWidget;

// Invalid input is drawn in red text: the application palette with a solid
// red Text brush in every colour group; valid input gets the palette back.
void setFieldValid(QWidget* field, bool valid);

// Whether the field currently shows the red palette.
bool fieldShownInvalid(const QWidget* field);
