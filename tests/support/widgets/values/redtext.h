#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

// Whether a field shows its input as invalid: red text where the
// application's palette has none.
inline bool fieldShownInvalid(const QWidget* field)
{
    return field->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red)
        && QApplication::palette().color(QPalette::Active, QPalette::Text) != QColor(Qt::red);
}
