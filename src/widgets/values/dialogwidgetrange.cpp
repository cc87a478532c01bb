/*
 * Two text fields edit the limits of a UaRange as doubles. Text set by setRange and text typed by
 * the user both arrive through textChanged and get their colour from markFields, while typing
 * alone also raises textEdited and so the edited signal. The numbers are not stored: range and
 * isValid parse the texts afresh.
 */
#include "widgets/values/dialogwidgetrange.h"

#include "widgets/values/dialogwidgetnumericvalues.h"
#include "widgets/fields/fieldpalette.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

DialogWidgetRange::DialogWidgetRange(QWidget* parent)
    : QWidget(parent), m_low(new QLineEdit(this)), m_high(new QLineEdit(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    grid->addWidget(new QLabel(tr("Low"), this), 0, 0);
    grid->addWidget(m_low, 0, 1);
    grid->addWidget(new QLabel(tr("High"), this), 1, 0);
    grid->addWidget(m_high, 1, 1);
    setFocusProxy(m_low);
    connect(m_low, &QLineEdit::textEdited, this, &DialogWidgetRange::sltEdited);
    connect(m_high, &QLineEdit::textEdited, this, &DialogWidgetRange::sltEdited);
    connect(m_low, &QLineEdit::textChanged, this, &DialogWidgetRange::markFields);
    connect(m_high, &QLineEdit::textChanged, this, &DialogWidgetRange::markFields);
}

void DialogWidgetRange::setRange(const UaRange& value)
{
    // Moving from 0..10 to 20..30 marks both fields red for a moment, as 20 is compared with the
    // old 10; setting High marks both again.
    m_low->setText(DialogWidgetNumericValues::doubleText(value.low()));
    m_high->setText(DialogWidgetNumericValues::doubleText(value.high()));
}

UaRange DialogWidgetRange::range() const
{
    return UaRange(m_low->text().toDouble(), m_high->text().toDouble());
}

bool DialogWidgetRange::isValid() const
{
    bool lowOk = false;
    bool highOk = false;
    const double low = m_low->text().toDouble(&lowOk);
    const double high = m_high->text().toDouble(&highOk);
    // Equal limits pass, so 5 and 5 is a valid range.
    return lowOk && highOk && !(low > high);
}

void DialogWidgetRange::markFields()
{
    bool lowOk = false;
    bool highOk = false;
    const double low = m_low->text().toDouble(&lowOk);
    const double high = m_high->text().toDouble(&highOk);
    const bool ordered = !(lowOk && highOk && low > high);
    // Empty fields are not drawn red; they still make the range invalid.
    markValid(m_low, (lowOk || m_low->text().isEmpty()) && ordered);
    markValid(m_high, (highOk || m_high->text().isEmpty()) && ordered);
}

void DialogWidgetRange::sltEdited()
{
    emit edited();
}
