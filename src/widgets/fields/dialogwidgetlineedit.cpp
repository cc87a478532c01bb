#include "widgets/fields/dialogwidgetlineedit.h"

DialogWidgetLineEdit::DialogWidgetLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void DialogWidgetLineEdit::focusInEvent(QFocusEvent* event)
{
    emit sigFocus();
    QLineEdit::focusInEvent(event);
}
