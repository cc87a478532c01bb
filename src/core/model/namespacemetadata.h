#pragma once

#include "core/values/numericrange.h"

#include <QDateTime>
#include <QList>
#include <QString>

class RoDidiNode;

// The published description of a namespace (URI, version, publication date,
// static NodeId rules). Kept in the model itself as an Object of type
// NamespaceMetadataType below the Server's Namespaces object.
class NamespaceMetadata
{
public:
    QString namespaceUri() const { return m_namespaceUri; }
    void setNamespaceUri(const QString& uri) { m_namespaceUri = uri; }
    QString namespaceVersion() const { return m_namespaceVersion; }
    void setNamespaceVersion(const QString& version) { m_namespaceVersion = version; }
    QDateTime publicationDate() const { return m_publicationDate; }
    void setPublicationDate(const QDateTime& date) { m_publicationDate = date; }
    // Values of the IdType enumeration: 0 numeric, 1 string, 2 GUID, 3 opaque.
    QList<int> staticNodeIdTypes() const { return m_staticNodeIdTypes; }
    void setStaticNodeIdTypes(const QList<int>& types) { m_staticNodeIdTypes = types; }
    QList<NumericRange> staticNumericNodeIdRanges() const { return m_staticNumericNodeIdRanges; }
    void setStaticNumericNodeIdRanges(const QList<NumericRange>& ranges) { m_staticNumericNodeIdRanges = ranges; }
    QString staticStringNodeIdPattern() const { return m_staticStringNodeIdPattern; }
    void setStaticStringNodeIdPattern(const QString& pattern) { m_staticStringNodeIdPattern = pattern; }

    // Both the URI and the version are empty.
    bool isEmpty() const { return m_namespaceUri.isEmpty() && m_namespaceVersion.isEmpty(); }

    // Every field equal; dates as instants.
    bool operator==(const NamespaceMetadata& other) const
    {
        return m_namespaceUri == other.m_namespaceUri && m_namespaceVersion == other.m_namespaceVersion
               && m_publicationDate == other.m_publicationDate && m_staticNodeIdTypes == other.m_staticNodeIdTypes
               && m_staticNumericNodeIdRanges == other.m_staticNumericNodeIdRanges
               && m_staticStringNodeIdPattern == other.m_staticStringNodeIdPattern;
    }
    bool operator!=(const NamespaceMetadata& other) const { return !(*this == other); }

private:
    QString m_namespaceUri;
    QString m_namespaceVersion;
    QDateTime m_publicationDate;
    QList<int> m_staticNodeIdTypes;
    QList<NumericRange> m_staticNumericNodeIdRanges;
    QString m_staticStringNodeIdPattern;
};

// The table's URI of ns, version "1.0.0", published now (UTC).
NamespaceMetadata defaultNamespaceMetadata(quint16 ns);

// The metadata object of ns: an Object below the Namespaces object (i=11715)
// through HasComponent or a subtype, typed NamespaceMetadataType (i=11616) or
// a subtype, whose "NamespaceUri" property holds the table's URI of ns.
RoDidiNode* findNamespaceMetadataNode(quint16 ns);
bool hasNamespaceMetadataNode(quint16 ns);

// The defaults, overwritten by what the metadata object carries.
NamespaceMetadata readNamespaceMetadata(quint16 ns, const NamespaceMetadata& defaults);

// Creates the metadata object when there is none, fills it from the record
// and marks ns modified. Without the Namespaces object or the metadata type
// nothing can be created: an error line is written and nothing changes.
void writeNamespaceMetadata(quint16 ns, const NamespaceMetadata& record);

// Follows a change of the namespace URI; called while the table still holds
// the old one. Does not mark the namespace modified.
void renameNamespaceMetadataNode(quint16 ns, const QString& newUri);
