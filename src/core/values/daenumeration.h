#pragma once

#include "core/values/daabstractencoding.h"
#include "core/values/daenumvalue.h"

#include <QList>

// The definition of an enumeration or option set: its values in order.
class DaEnumeration : public DaAbstractEncoding
{
public:
    DaEnumeration();
    ~DaEnumeration() override;

    // The encoding part, "NoOfChildren", each value as "Child".
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

    DaEnumValue* child(int i) const override;
    int childCount() const override { return int(m_values.size()); }
    int definitionType() const override { return Enumeration; }

    // Appends and takes ownership.
    void addChild(DaEnumValue* value);

private:
    QList<DaEnumValue*> m_values;
};
