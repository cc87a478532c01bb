/*
 * Declares an engineering unit as a value handle over a separate record that holds the four
 * fields. The accessors, the comparison and the encode/decode pair belong to the handle, which
 * reaches its record through the base class pointer d. UaExtensionObject is a friend so that it
 * can wrap the record of a decoded body in a new handle.
 */
#pragma once

#include "core/values/iencodeable.h"
#include "core/values/rodidistructure.h"
#include "core/values/ualocalizedtext.h"

class UaEUInformationPrivate : public RoDidiStructurePrivate
{
public:
    QString property(const QString& name) const override;
    UaNodeId xmlEncodingId() const override;

    QString namespaceUri;
    // Starts at -1, so a unit that was not set differs from unit 0.
    qint32 unitId = -1;
    UaLocalizedText displayName;
    UaLocalizedText description;
};

// Engineering-unit information (the OPC UA EUInformation, i=887).
class UaEUInformation : public RoDidiStructure, public IEncodeable
{
public:
    UaEUInformation();
    UaEUInformation(const QString& namespaceUri, qint32 unitId, const UaLocalizedText& displayName,
                    const UaLocalizedText& description);
    UaEUInformation(const UaEUInformation& other);
    UaEUInformation& operator=(const UaEUInformation& other);
    ~UaEUInformation() override;

    QString namespaceUri() const;
    qint32 unitId() const;
    UaLocalizedText displayName() const;
    UaLocalizedText description() const;
    void setNamespaceUri(const QString& namespaceUri);
    void setUnitId(qint32 unitId);
    void setDisplayName(const UaLocalizedText& displayName);
    void setDescription(const UaLocalizedText& description);

    bool operator==(const UaEUInformation& other) const;
    bool operator!=(const UaEUInformation& other) const { return !(*this == other); }

    // "NamespaceUri", "UnitId", "DisplayName", "Description"; decoding
    // replaces the record.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    friend class UaExtensionObject;
    explicit UaEUInformation(UaEUInformationPrivate* record);
    // The cast is not checked: every constructor has to leave d pointing to a
    // UaEUInformationPrivate.
    UaEUInformationPrivate* data() const { return static_cast<UaEUInformationPrivate*>(d); }
    void detach();
};
