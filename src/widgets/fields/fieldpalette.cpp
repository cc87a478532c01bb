/*
 * Derives the palette for a field from the application's palette, with red text when the input is
 * invalid.
 */
#include "widgets/fields/fieldpalette.h"

#include <QApplication>
#include <QWidget>

QPalette fieldPalette(bool valid)
{
    QPalette palette = QApplication::palette();
    if (!valid) {
        // All three groups are set, so the red stays when the window loses focus.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setBrush(group, QPalette::Text, QBrush(Qt::red, Qt::SolidPattern));
    }
    return palette;
}

void markValid(QWidget* widget, bool valid)
{
    widget->setPalette(fieldPalette(valid));
}
