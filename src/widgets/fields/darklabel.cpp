/*
 * Takes both colours from palette roles; auto-fill is what makes the band visible.
 */
#include "widgets/fields/darklabel.h"

DarkLabel::DarkLabel(const char* text, QWidget* parent)
    : QLabel(QString::fromUtf8(text), parent)
{
    setForegroundRole(QPalette::BrightText);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    setMargin(2);
    setContentsMargins(0, 0, 0, 0);
}
