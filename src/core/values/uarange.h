#pragma once

#include "core/values/iencodeable.h"
#include "core/values/rodidistructure.h"

class UaRangePrivate : public RoDidiStructurePrivate
{
public:
    QString property(const QString& name) const override;
    UaNodeId xmlEncodingId() const override;

    double low = 0.0;
    double high = 0.0;
};

// A value range (the OPC UA Range, i=884).
class UaRange : public RoDidiStructure, public IEncodeable
{
public:
    UaRange();
    UaRange(double low, double high);
    UaRange(const UaRange& other);
    UaRange& operator=(const UaRange& other);
    ~UaRange() override;

    double low() const;
    double high() const;
    void setLow(double low);
    void setHigh(double high);

    // Floating-point comparison: a NaN bound is unequal unless the record is
    // shared.
    bool operator==(const UaRange& other) const;
    bool operator!=(const UaRange& other) const { return !(*this == other); }

    // "Low", "High"; decoding replaces the record.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    friend class UaExtensionObject;
    explicit UaRange(UaRangePrivate* record);
    UaRangePrivate* data() const { return static_cast<UaRangePrivate*>(d); }
    void detach();
};
