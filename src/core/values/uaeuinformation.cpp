/*
 * Implements the handle and record for an engineering unit: a namespace URI, a numeric unit id and
 * two localized texts. Reads go straight to the record, while setters first call detach() so that
 * a change stays with one handle. The record offers its fields as text by name, and the same
 * fields are written by encode() and read back by decode(). Decoding builds a separate record and
 * switches the handle to it at the end.
 */
#include "core/values/uaeuinformation.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/standardnodeids.h"

// Each localized text is split over two names: "DisplayName" gives the text and
// "DisplayNameLocale" its locale, and likewise for the description. Names are case-sensitive, and
// an unknown one gives an empty string.
QString UaEUInformationPrivate::property(const QString& name) const
{
    if (name == QLatin1String("NamespaceUri"))
        return namespaceUri;
    if (name == QLatin1String("UnitId"))
        return QString::number(unitId);
    if (name == QLatin1String("DisplayName"))
        return displayName.text();
    if (name == QLatin1String("Description"))
        return description.text();
    if (name == QLatin1String("DisplayNameLocale"))
        return displayName.locale();
    if (name == QLatin1String("DescriptionLocale"))
        return description.locale();
    return QString();
}

UaNodeId UaEUInformationPrivate::xmlEncodingId() const
{
    return UaNodeId(StandardNodeIds::EUInformation_Encoding_DefaultXml, 0);
}

UaEUInformation::UaEUInformation()
    : RoDidiStructure(sharedEmptyStructureRecord<UaEUInformationPrivate>())
{
}

// Fills a record that no other handle has yet, so detach() is not needed.
UaEUInformation::UaEUInformation(const QString& namespaceUri, qint32 unitId,
                                 const UaLocalizedText& displayName, const UaLocalizedText& description)
    : RoDidiStructure(new UaEUInformationPrivate)
{
    data()->namespaceUri = namespaceUri;
    data()->unitId = unitId;
    data()->displayName = displayName;
    data()->description = description;
}

UaEUInformation::UaEUInformation(UaEUInformationPrivate* record)
    : RoDidiStructure(record)
{
}

UaEUInformation::UaEUInformation(const UaEUInformation& other)
    : RoDidiStructure(other), IEncodeable(other)
{
}

UaEUInformation& UaEUInformation::operator=(const UaEUInformation& other)
{
    RoDidiStructure::operator=(other);
    return *this;
}

UaEUInformation::~UaEUInformation() = default;

// A setter that skipped this call would change the unit in every handle sharing the record.
void UaEUInformation::detach()
{
    if (isShared())
        adopt(new UaEUInformationPrivate(*data()));
}

QString UaEUInformation::namespaceUri() const { return data()->namespaceUri; }
qint32 UaEUInformation::unitId() const { return data()->unitId; }
UaLocalizedText UaEUInformation::displayName() const { return data()->displayName; }
UaLocalizedText UaEUInformation::description() const { return data()->description; }

void UaEUInformation::setNamespaceUri(const QString& namespaceUri)
{
    detach();
    data()->namespaceUri = namespaceUri;
}

void UaEUInformation::setUnitId(qint32 unitId)
{
    detach();
    data()->unitId = unitId;
}

void UaEUInformation::setDisplayName(const UaLocalizedText& displayName)
{
    detach();
    data()->displayName = displayName;
}

void UaEUInformation::setDescription(const UaLocalizedText& description)
{
    detach();
    data()->description = description;
}

// Compares all four fields, so two units with the same namespace and id but different display
// names are unequal.
bool UaEUInformation::operator==(const UaEUInformation& other) const
{
    if (d == other.d)
        return true;
    const UaEUInformationPrivate* a = data();
    const UaEUInformationPrivate* b = other.data();
    return a->namespaceUri == b->namespaceUri && a->unitId == b->unitId
        && a->displayName == b->displayName && a->description == b->description;
}

void UaEUInformation::encode(AbstractEncoder* encoder)
{
    // Local copies, as encodeEncodeable() takes a non-const pointer and the record may be shared.
    UaLocalizedText displayName = data()->displayName;
    UaLocalizedText description = data()->description;
    encoder->encodeString(QStringLiteral("NamespaceUri"), data()->namespaceUri);
    encoder->encodeInt32(QStringLiteral("UnitId"), data()->unitId);
    encoder->encodeEncodeable(QStringLiteral("DisplayName"), &displayName);
    encoder->encodeEncodeable(QStringLiteral("Description"), &description);
}

void UaEUInformation::decode(AbstractDecoder* decoder)
{
    // The old record is left untouched, so handles that share it do not see the decoded values.
    auto* record = new UaEUInformationPrivate;
    record->ref();
    decoder->decodeString(QStringLiteral("NamespaceUri"), record->namespaceUri);
    decoder->decodeInt32(QStringLiteral("UnitId"), record->unitId);
    decoder->decodeEncodeable(QStringLiteral("DisplayName"), &record->displayName);
    decoder->decodeEncodeable(QStringLiteral("Description"), &record->description);
    // Adopting comes before deref(), so that the handle already holds the record when the reading
    // reference goes.
    adopt(record);
    record->deref();
}
