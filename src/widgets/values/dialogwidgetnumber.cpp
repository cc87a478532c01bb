/*
 * Holds an unsigned 32-bit number as text and checks it on each change; the initial number is
 * written before connecting, as its digits need no check.
 */
#include "widgets/values/dialogwidgetnumber.h"

#include "widgets/fields/fieldpalette.h"

DialogWidgetNumber::DialogWidgetNumber(quint32 number, QWidget* parent) : QLineEdit(parent)
{
    setText(QString::number(number));
    connect(this, &QLineEdit::textChanged, this, &DialogWidgetNumber::sltTextChanged);
}

quint32 DialogWidgetNumber::value() const
{
    bool ok = false;
    const quint32 number = text().toUInt(&ok, 10);
    return ok ? number : 0;
}

void DialogWidgetNumber::sltTextChanged(const QString& text)
{
    text.toUInt(&m_valid, 10);
    markValid(this, m_valid);
}
