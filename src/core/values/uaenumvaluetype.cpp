/*
 * Implements the handle and record for one enumeration entry: a number with two localized texts.
 * Setters detach from a shared record before writing, and copies of a handle share it until then.
 * Encoding and decoding use the same field names in the same order, and a decoded value arrives in
 * a new record.
 */
#include "core/values/uaenumvaluetype.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/standardnodeids.h"

// Names are matched exactly, including case, and an unknown name gives an empty string. The
// localized texts are returned without their locale.
QString UaEnumValueTypePrivate::property(const QString& name) const
{
    if (name == QLatin1String("Value"))
        return QString::number(value);
    if (name == QLatin1String("DisplayName"))
        return displayName.text();
    if (name == QLatin1String("Description"))
        return description.text();
    return QString();
}

UaNodeId UaEnumValueTypePrivate::xmlEncodingId() const
{
    return UaNodeId(StandardNodeIds::EnumValueType_Encoding_DefaultXml, 0);
}

// Uses the common empty record, whose value is 0 and whose texts are default-constructed.
UaEnumValueType::UaEnumValueType()
    : RoDidiStructure(sharedEmptyStructureRecord<UaEnumValueTypePrivate>())
{
}

UaEnumValueType::UaEnumValueType(qint64 value, const UaLocalizedText& displayName,
                                 const UaLocalizedText& description)
    : RoDidiStructure(new UaEnumValueTypePrivate)
{
    data()->value = value;
    data()->displayName = displayName;
    data()->description = description;
}

UaEnumValueType::UaEnumValueType(UaEnumValueTypePrivate* record)
    : RoDidiStructure(record)
{
}

UaEnumValueType::UaEnumValueType(const UaEnumValueType& other)
    : IEncodeable(other), RoDidiStructure(other)
{
}

UaEnumValueType& UaEnumValueType::operator=(const UaEnumValueType& other)
{
    RoDidiStructure::operator=(other);
    return *this;
}

UaEnumValueType::~UaEnumValueType() = default;

// Copies the record just when another handle shares it, so a sole owner is changed in place.
void UaEnumValueType::detach()
{
    if (isShared())
        adopt(new UaEnumValueTypePrivate(*data()));
}

qint64 UaEnumValueType::value() const { return data()->value; }
UaLocalizedText UaEnumValueType::displayName() const { return data()->displayName; }
UaLocalizedText UaEnumValueType::description() const { return data()->description; }

void UaEnumValueType::setValue(qint64 value)
{
    detach();
    data()->value = value;
}

void UaEnumValueType::setDisplayName(const UaLocalizedText& displayName)
{
    detach();
    data()->displayName = displayName;
}

void UaEnumValueType::setDescription(const UaLocalizedText& description)
{
    detach();
    data()->description = description;
}

// The pointer test is a shortcut for handles on one record; separate records are equal when all
// three fields are.
bool UaEnumValueType::operator==(const UaEnumValueType& other) const
{
    if (d == other.d)
        return true;
    return data()->value == other.data()->value && data()->displayName == other.data()->displayName
        && data()->description == other.data()->description;
}

void UaEnumValueType::encode(AbstractEncoder* encoder)
{
    // The texts are copied because the encoder takes them by non-const pointer.
    UaLocalizedText displayName = data()->displayName;
    UaLocalizedText description = data()->description;
    encoder->encodeInt64(QStringLiteral("Value"), data()->value);
    encoder->encodeEncodeable(QStringLiteral("DisplayName"), &displayName);
    encoder->encodeEncodeable(QStringLiteral("Description"), &description);
}

void UaEnumValueType::decode(AbstractDecoder* decoder)
{
    auto* record = new UaEnumValueTypePrivate;
    // The extra reference keeps the record alive during reading and is released once the handle
    // has adopted it.
    record->ref();
    decoder->decodeInt64(QStringLiteral("Value"), record->value);
    decoder->decodeEncodeable(QStringLiteral("DisplayName"), &record->displayName);
    decoder->decodeEncodeable(QStringLiteral("Description"), &record->description);
    adopt(record);
    record->deref();
}
