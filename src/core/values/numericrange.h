#pragma once

#include <QString>

// A band of numeric identifiers, low to high; 0:0 is the null range.
class NumericRange
{
public:
    NumericRange() = default;
    NumericRange(int low, int high);

    int low() const { return m_low; }
    int high() const { return m_high; }

    bool setRange(int low, int high);
    void setValue(int v);
    bool isNull() const { return m_low == 0 && m_high == 0; }
    bool operator==(const NumericRange& other) const { return m_low == other.m_low && m_high == other.m_high; }
    bool operator!=(const NumericRange& other) const { return !(*this == other); }

    QString toString() const;
    static NumericRange fromString(const QString& text);

private:
    int m_low = 0;
    int m_high = 0;
};
