/*
 * Keeps the two bounds of a range in a record shared between copies and detached before a setter
 * writes. Nothing orders the bounds: low may exceed high. Encoding and decoding both handle Low
 * before High, and that order has to stay the same on both sides.
 */
#include "core/values/uarange.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/standardnodeids.h"

// Text with at most six significant digits, so it can lose precision: 1234567 gives "1.23457e+06".
// Names other than Low and High give a null string.
QString UaRangePrivate::property(const QString& name) const
{
    if (name == QLatin1String("Low"))
        return QString::number(low, 'g', 6);
    if (name == QLatin1String("High"))
        return QString::number(high, 'g', 6);
    return QString();
}

UaNodeId UaRangePrivate::xmlEncodingId() const
{
    return UaNodeId(StandardNodeIds::Range_Encoding_DefaultXml, 0);
}

UaRange::UaRange()
    : RoDidiStructure(sharedEmptyStructureRecord<UaRangePrivate>())
{
}

UaRange::UaRange(double low, double high)
    : RoDidiStructure(new UaRangePrivate)
{
    data()->low = low;
    data()->high = high;
}

UaRange::UaRange(UaRangePrivate* record)
    : RoDidiStructure(record)
{
}

UaRange::UaRange(const UaRange& other)
    : RoDidiStructure(other), IEncodeable(other)
{
}

UaRange& UaRange::operator=(const UaRange& other)
{
    RoDidiStructure::operator=(other);
    return *this;
}

UaRange::~UaRange() = default;

void UaRange::detach()
{
    if (isShared())
        adopt(new UaRangePrivate(*data()));
}

double UaRange::low() const { return data()->low; }
double UaRange::high() const { return data()->high; }

void UaRange::setLow(double low)
{
    detach();
    data()->low = low;
}

void UaRange::setHigh(double high)
{
    detach();
    data()->high = high;
}

bool UaRange::operator==(const UaRange& other) const
{
    if (d == other.d)
        return true;
    return data()->low == other.data()->low && data()->high == other.data()->high;
}

void UaRange::encode(AbstractEncoder* encoder)
{
    encoder->encodeDouble(QStringLiteral("Low"), data()->low);
    encoder->encodeDouble(QStringLiteral("High"), data()->high);
}

// Reads into a new record, so other handles on the old one keep their bounds. The reference taken
// here is given back only after adopt().
void UaRange::decode(AbstractDecoder* decoder)
{
    auto* record = new UaRangePrivate;
    record->ref();
    decoder->decodeDouble(QStringLiteral("Low"), record->low);
    decoder->decodeDouble(QStringLiteral("High"), record->high);
    adopt(record);
    record->deref();
}
