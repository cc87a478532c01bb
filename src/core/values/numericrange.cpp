#include "core/values/numericrange.h"

#include <QStringList>

NumericRange::NumericRange(int low, int high)
{
    setRange(low, high);
}

bool NumericRange::setRange(int low, int high)
{
    if (low >= high)
        return false;
    m_low = low;
    m_high = high;
    return true;
}

void NumericRange::setValue(int v)
{
    m_low = v;
    m_high = v;
}

QString NumericRange::toString() const
{
    if (m_low == m_high)
        return QString::number(m_low);
    return QStringLiteral("%1:%2").arg(m_low).arg(m_high);
}

NumericRange NumericRange::fromString(const QString& text)
{
    NumericRange range;
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() == 2) {
        bool okLow = false;
        bool okHigh = false;
        const int low = parts.at(0).toInt(&okLow);
        const int high = parts.at(1).toInt(&okHigh);
        if (okLow && okHigh)
            range.setRange(low, high);
    } else if (parts.size() == 1) {
        bool ok = false;
        const int value = parts.at(0).toInt(&ok);
        if (ok)
            range.setValue(value);
    }
    return range;
}
