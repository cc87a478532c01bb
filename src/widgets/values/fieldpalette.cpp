/*
 * Marks invalid input through the palette alone, and recognises the mark by comparing the field's
 * Active Text colour with the application's.
 */
#include "widgets/values/fieldpalette.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

void setFieldValid(QWidget* field, bool valid)
{
    QPalette palette = QApplication::palette();
    if (!valid) {
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            palette.setBrush(QPalette::ColorGroup(group), QPalette::Text, QBrush(Qt::red));
    }
    field->setPalette(palette);
}

bool fieldShownInvalid(const QWidget* field)
{
    // If the application's own text is red, the mark is indistinguishable and this reports false.
    return field->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red)
        && QApplication::palette().color(QPalette::Active, QPalette::Text) != QColor(Qt::red);
}
