#pragma once

#include "core/values/daabstractchild.h"

// One value of an enumeration (or one bit of an option set).
class DaEnumValue : public DaAbstractChild
{
public:
    explicit DaEnumValue(const QString& name);
    ~DaEnumValue() override;

    // The child part, then "Value".
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    int value() const { return m_value; }
    void setValue(int value) { m_value = value; }

private:
    // The largest Int32 marks a value that was never set.
    qint32 m_value = 2147483647;
};
