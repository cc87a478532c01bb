/*
 * Keeps the metadata record of a namespace as an object in the address space and converts between
 * the two. Reading, writing and renaming start from the same search, which recognises the object
 * by its NamespaceUri property and not by its browse name or NodeId. The URI searched for comes
 * from the namespace table, so table and property have to agree whenever these functions run.
 * Writing also carries version and date over to the published-model record and flags the namespace
 * as modified.
 */
#include "core/model/namespacemetadata.h"

#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/publishedmodel.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uavalue.h"

#include <QStringList>

namespace {

const UaNodeId NamespacesObjectId(StandardNodeIds::Server_Namespaces, 0);
const UaNodeId NamespaceMetadataTypeId(StandardNodeIds::NamespaceMetadataType, 0);

// The metadata properties are looked up by browse names in namespace 0, whatever namespace the
// object itself lies in.
QPointer<RoDidiNode> metadataProperty(RoDidiNode* node, const char* name)
{
    return node->property(UaQualifiedName(QString::fromLatin1(name), 0));
}

// A property the object does not have is skipped silently; none is created here.
void setPropertyValue(RoDidiNode* node, const char* name, const UaValue& value)
{
    if (QPointer<RoDidiNode> property = metadataProperty(node, name))
        property->setValue(value);
}

} // namespace

NamespaceMetadata defaultNamespaceMetadata(quint16 ns)
{
    // The static id types, ranges and pattern stay empty.
    NamespaceMetadata metadata;
    metadata.setNamespaceUri(namespaceUri(ns));
    metadata.setNamespaceVersion(QStringLiteral("1.0.0"));
    metadata.setPublicationDate(QDateTime::currentDateTimeUtc());
    return metadata;
}

RoDidiNode* findNamespaceMetadataNode(quint16 ns)
{
    // A namespace that is not in the table has no URI to match; an empty one
    // would match any object with an empty NamespaceUri.
    if (ns >= namespaceCount())
        return nullptr;
    const UaValue uri(namespaceUri(ns));

    RoDidiNode* namespaces = findNode(NamespacesObjectId);
    if (!namespaces)
        return nullptr;
    // Both lists are collected once, so the loop needs only a lookup per reference.
    const QList<UaNodeId> metadataTypes = RoDidiNode::subtypeIds(NamespaceMetadataTypeId, true);
    const QList<UaNodeId> componentTypes = RoDidiNode::subtypeIds(StandardIds::hasComponent(), true);

    const QList<QPointer<UaReference>> references = namespaces->references();
    for (const QPointer<UaReference>& reference : references) {
        // References that have the Namespaces object as their target are skipped, because their
        // other end is not a child of it.
        if (!reference || reference->source() != namespaces)
            continue;
        RoDidiNode* target = reference->target();
        if (!target || target->nodeClass() != RoDidiNode::Object)
            continue;
        if (!metadataTypes.contains(target->typeDefinitionId())
            || !componentTypes.contains(reference->referenceTypeId()))
            continue;
        // The property may be missing, in which case the search goes on. If several objects carry
        // the URI, the first one in reference order wins.
        const QPointer<RoDidiNode> property = metadataProperty(target, "NamespaceUri");
        if (property && property->value() == uri)
            return target;
    }
    return nullptr;
}

bool hasNamespaceMetadataNode(quint16 ns)
{
    return findNamespaceMetadataNode(ns) != nullptr;
}

NamespaceMetadata readNamespaceMetadata(quint16 ns, const NamespaceMetadata& defaults)
{
    // A default is replaced only when its property exists. A property that exists but is empty
    // still overrides the default.
    NamespaceMetadata result = defaults;
    RoDidiNode* node = findNamespaceMetadataNode(ns);
    if (!node)
        return result;

    // The search matched the NamespaceUri property, but the record takes its URI from the browse
    // name, which writeNamespaceMetadata sets to the record's URI.
    result.setNamespaceUri(node->browseName().name());
    if (QPointer<RoDidiNode> p = metadataProperty(node, "NamespacePublicationDate"))
        result.setPublicationDate(p->value().toDateTime());
    if (QPointer<RoDidiNode> p = metadataProperty(node, "NamespaceVersion"))
        result.setNamespaceVersion(p->value().toString());
    if (QPointer<RoDidiNode> p = metadataProperty(node, "StaticNodeIdTypes")) {
        QList<int> types;
        // The enumeration values are read as an Int32 array, the counterpart of
        // setEnumerationArray in writeNamespaceMetadata.
        const QList<qint32> values = p->value().toInt32Array();
        for (qint32 value : values)
            types.append(value);
        result.setStaticNodeIdTypes(types);
    }
    if (QPointer<RoDidiNode> p = metadataProperty(node, "StaticNumericNodeIdRange")) {
        QList<NumericRange> ranges;
        // Each string of the array is one range, in the text form that NumericRange::toString
        // produces.
        const QStringList texts = p->value().toStringArray();
        for (const QString& text : texts)
            ranges.append(NumericRange::fromString(text));
        result.setStaticNumericNodeIdRanges(ranges);
    }
    if (QPointer<RoDidiNode> p = metadataProperty(node, "StaticStringNodeIdPattern"))
        result.setStaticStringNodeIdPattern(p->value().toString());
    return result;
}

void writeNamespaceMetadata(quint16 ns, const NamespaceMetadata& record)
{
    RoDidiNode* node = findNamespaceMetadataNode(ns);
    if (!node) {
        RoDidiNode* namespaces = findNode(NamespacesObjectId);
        if (namespaces && findNode(NamespaceMetadataTypeId)) {
            // The reference type and type definition used here are the ones
            // findNamespaceMetadataNode filters by, so later calls find the new object once its
            // NamespaceUri is filled in.
            Istantiator istantiator;
            node = istantiator.createInstance(namespaces, NamespaceMetadataTypeId, ns, false,
                                              StandardIds::hasComponent());
        }
        // Also reached when createInstance returns no node. Leaving here keeps the published-model
        // record and the modified flag untouched.
        if (!node) {
            tracePrintLine(QStringLiteral("Cannot write the namespace metadata of %1: the Namespaces "
                                          "object or NamespaceMetadataType is not loaded")
                               .arg(record.namespaceUri()),
                           0);
            return;
        }
        // Value rank -1 means scalar in OPC UA, which fits the single string written below. Only a
        // newly created object is adjusted; an existing one keeps its rank.
        if (QPointer<RoDidiNode> pattern = metadataProperty(node, "StaticStringNodeIdPattern"))
            pattern->setValueRank(-1);
    }

    node->setBrowseName(UaQualifiedName(record.namespaceUri(), ns));
    node->setDisplayName(UaLocalizedText(record.namespaceUri(), QString()));

    setPropertyValue(node, "IsNamespaceSubset", UaValue(false));
    setPropertyValue(node, "NamespacePublicationDate", UaValue(record.publicationDate()));
    // Takes the table's URI and not the record's: findNamespaceMetadataNode compares with the
    // table, so a differing record URI stored here would make the object impossible to find again.
    setPropertyValue(node, "NamespaceUri", UaValue(namespaceUri(ns)));
    setPropertyValue(node, "NamespaceVersion", UaValue(record.namespaceVersion()));
    // What the imported file said of the model gives way to what is set now.
    if (hasPublishedModel(ns)) {
        // Changing two fields of a copy and storing it back preserves the rest of the published
        // record.
        PublishedModel published = publishedModel(ns);
        published.model.version = record.namespaceVersion();
        published.model.publicationDate = record.publicationDate();
        setPublishedModel(ns, published);
    }

    // With an empty list the value stays default-constructed and is written all the same, so an
    // earlier entry is overwritten instead of surviving. Ranges and pattern below work the same
    // way.
    UaValue types;
    if (!record.staticNodeIdTypes().isEmpty()) {
        QList<qint32> values;
        for (int type : record.staticNodeIdTypes())
            values.append(type);
        types.setEnumerationArray(values);
    }
    setPropertyValue(node, "StaticNodeIdTypes", types);

    UaValue ranges;
    if (!record.staticNumericNodeIdRanges().isEmpty()) {
        QStringList texts;
        for (const NumericRange& range : record.staticNumericNodeIdRanges())
            texts.append(range.toString());
        ranges.setStringArray(texts);
    }
    setPropertyValue(node, "StaticNumericNodeIdRange", ranges);

    UaValue pattern;
    if (!record.staticStringNodeIdPattern().isEmpty())
        pattern.setString(record.staticStringNodeIdPattern());
    setPropertyValue(node, "StaticStringNodeIdPattern", pattern);

    ModifiedNamespaces::instance()->setModified(ns);
}

void renameNamespaceMetadataNode(quint16 ns, const QString& newUri)
{
    // The search uses the table's URI, so this has to run before the table changes; afterwards the
    // object would still carry the old URI and not be found.
    RoDidiNode* node = findNamespaceMetadataNode(ns);
    if (!node)
        return;
    const QString oldUri = namespaceUri(ns);
    // Only a name that still equals the old URI follows the rename. A display name such as
    // "Machine model" stays as it is, and the two names are judged separately.
    if (node->browseName().name() == oldUri)
        node->setBrowseName(UaQualifiedName(newUri, ns));
    if (node->displayName().text() == oldUri)
        node->setDisplayName(UaLocalizedText(newUri, QString()));
    // Needs no comparison, because the search has just matched this property against the old URI.
    setPropertyValue(node, "NamespaceUri", UaValue(newUri));
}
