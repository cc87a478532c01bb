/*
 * Declares an enumeration entry as a light handle over a shared record. The handle's accessors go
 * through data(), and its setters rely on detach() to keep a change from reaching other handles.
 */
#pragma once

#include "core/values/iencodeable.h"
#include "core/values/rodidistructure.h"
#include "core/values/ualocalizedtext.h"

class UaEnumValueTypePrivate : public RoDidiStructurePrivate
{
public:
    QString property(const QString& name) const override;
    UaNodeId xmlEncodingId() const override;

    // The initialiser matters: a default-constructed record, and one that decode() is about to
    // fill, starts at 0 and not at an undefined number.
    qint64 value = 0;
    UaLocalizedText displayName;
    UaLocalizedText description;
};

// One entry of an enumeration's EnumValues (the OPC UA EnumValueType, i=7594).
class UaEnumValueType : public IEncodeable, public RoDidiStructure
{
public:
    UaEnumValueType();
    UaEnumValueType(qint64 value, const UaLocalizedText& displayName, const UaLocalizedText& description);
    UaEnumValueType(const UaEnumValueType& other);
    UaEnumValueType& operator=(const UaEnumValueType& other);
    ~UaEnumValueType() override;

    qint64 value() const;
    UaLocalizedText displayName() const;
    UaLocalizedText description() const;
    void setValue(qint64 value);
    void setDisplayName(const UaLocalizedText& displayName);
    void setDescription(const UaLocalizedText& description);

    bool operator==(const UaEnumValueType& other) const;
    bool operator!=(const UaEnumValueType& other) const { return !(*this == other); }

    // "Value", "DisplayName", "Description"; decoding replaces the record.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    friend class UaExtensionObject;
    explicit UaEnumValueType(UaEnumValueTypePrivate* record);
    // The cast is unchecked. It holds because the constructors and detach() install records of
    // this type alone; any new path has to do the same.
    UaEnumValueTypePrivate* data() const { return static_cast<UaEnumValueTypePrivate*>(d); }
    void detach();
};
