/*
 * Writes the definition of a data type as a Definition element with a Field child for each
 * structure field or enumeration value, and gathers the subtypes of a node that lie in one
 * namespace. writeDefinition picks the structure or the enumeration form from the data type,
 * checks the definition object against that form and passes the entries to the matching field
 * writer. Attributes that equal their default are left out, so a reader has to supply them. The
 * collectors descend from Structure or Enumeration through foreign namespaces too, because a type
 * may derive from one defined elsewhere.
 */
#include "formats/nodeset/xmlwriternewschema.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "formats/nodeset/nodesettexts.h"

namespace {

void appendFieldDescription(QDomElement& field, QDomDocument& document, const UaLocalizedText& description)
{
    if (!description.isNull())
        appendLocalizedTextElement(field, document, QStringLiteral("Description"), description);
}

} // namespace

void XmlWriterNewSchema::writeDefinition(QDomElement& nodeElement, QDomDocument& document, RoDidiNode* node)
{
    auto* dataType = dynamic_cast<UaDataType*>(node);
    if (!dataType || !dataType->definition())
        return;
    const DaAbstractEncoding* definition = dataType->definition();
    // The option set test comes first and rules out the structure form; an option set is then
    // written as an enumeration with IsOptionSet added. A type that is none of the three gets no
    // Definition at all.
    const bool optionSet = dataType->isOptionSet();
    const bool structureForm = !optionSet && dataType->isStructure();
    const bool enumerationForm = !structureForm && (optionSet || dataType->isEnumeration());
    if (!structureForm && !enumerationForm)
        return;
    const int kind = definition->definitionType();
    // The static_casts further down rely on this test: the definition object must be a structure
    // or union for the structure form, and an enumeration for the other.
    const bool matches = structureForm ? (kind == DaAbstractEncoding::Structure || kind == DaAbstractEncoding::Union)
                                       : kind == DaAbstractEncoding::Enumeration;
    if (!matches) {
        tracePrintLine(QStringLiteral("The definition of DataType %1 does not fit its kind and was not written")
                           .arg(node->nodeId().toShortString()),
                       0);
        return;
    }

    QDomElement element = document.createElement(QStringLiteral("Definition"));
    element.setAttribute(QStringLiteral("Name"), qualifiedNameText(definition->name()));
    if (definition->symbolicName() != definition->name().name())
        element.setAttribute(QStringLiteral("SymbolicName"), definition->symbolicName());
    if (structureForm) {
        if (kind == DaAbstractEncoding::Union)
            element.setAttribute(QStringLiteral("IsUnion"), QStringLiteral("true"));
        const auto* structure = static_cast<const DaStructure*>(definition);
        for (int i = 0; i < structure->childCount(); ++i)
            writeStructureField(element, document, structure->child(i));
    } else {
        if (optionSet)
            element.setAttribute(QStringLiteral("IsOptionSet"), QStringLiteral("true"));
        const auto* enumeration = static_cast<const DaEnumeration*>(definition);
        for (int i = 0; i < enumeration->childCount(); ++i)
            writeEnumField(element, document, enumeration->child(i));
    }
    nodeElement.appendChild(element);
}

void XmlWriterNewSchema::writeStructureField(QDomElement& definition, QDomDocument& document, const DaField* field)
{
    if (!field)
        return;
    QDomElement element = document.createElement(QStringLiteral("Field"));
    element.setAttribute(QStringLiteral("Name"), field->name());
    // BaseDataType and a rank of -1 are the defaults and stay unwritten. Another type goes through
    // aliasOrNodeIdText, which also notes the alias for the Aliases table.
    if (field->dataTypeId() != UaNodeId(StandardNodeIds::BaseDataType, 0))
        element.setAttribute(QStringLiteral("DataType"), aliasOrNodeIdText(field->dataTypeId()));
    if (field->valueRank() != -1)
        element.setAttribute(QStringLiteral("ValueRank"), QString::number(field->valueRank()));
    if (field->symbolicName() != field->name())
        element.setAttribute(QStringLiteral("SymbolicName"), field->symbolicName());
    if (field->isOptional())
        element.setAttribute(QStringLiteral("IsOptional"), QStringLiteral("true"));
    appendFieldDescription(element, document, field->description());
    // Dimensions are written for arrays of a known rank: rank 2 with dimensions 3 and 0 gives
    // "3,0". For a scalar or a rank of 0 or below they are dropped, even if the field holds some.
    if (field->valueRank() > 0) {
        QStringList dimensions;
        for (quint32 dimension : field->arrayDimensions())
            dimensions.append(QString::number(dimension));
        element.setAttribute(QStringLiteral("ArrayDimensions"), dimensions.join(QLatin1Char(',')));
    }
    if (field->maxStringLength() != 0)
        element.setAttribute(QStringLiteral("MaxStringLength"), QString::number(field->maxStringLength()));
    definition.appendChild(element);
}

void XmlWriterNewSchema::writeEnumField(QDomElement& definition, QDomDocument& document, const DaEnumValue* entry)
{
    if (!entry)
        return;
    QDomElement element = document.createElement(QStringLiteral("Field"));
    element.setAttribute(QStringLiteral("Name"), entry->name());
    element.setAttribute(QStringLiteral("Value"), QString::number(entry->value()));
    if (entry->symbolicName() != entry->name())
        element.setAttribute(QStringLiteral("SymbolicName"), entry->symbolicName());
    appendFieldDescription(element, document, entry->description());
    definition.appendChild(element);
}

namespace {

// Walks depth first and lists a node before its subtypes. The path holds the current branch, not
// the nodes seen so far, so it stops loops without keeping a node out of a later branch.
void collectSubtypes(quint16 namespaceIndex, RoDidiNode* node, QList<QPointer<RoDidiNode>>& list,
                     QList<const RoDidiNode*>& path)
{
    // A loop of HasSubtype references ends at the repeat.
    if (path.contains(node))
        return;
    path.append(node);
    // A node of another namespace is not listed but is still descended into, as its subtypes may
    // belong to the wanted one.
    if (node->nodeId().namespaceIndex() == namespaceIndex)
        list.append(node);
    for (const QPointer<UaReference>& reference : node->references()) {
        // The reference list holds both directions; the source test keeps those that lead away
        // from this node.
        if (!reference || reference->source() != node)
            continue;
        RoDidiNode* target = reference->target();
        if (target && target->supertype() == node)
            collectSubtypes(namespaceIndex, target, list, path);
    }
    path.removeLast();
}

} // namespace

void collectSubtypesInNamespace(quint16 namespaceIndex, const QPointer<RoDidiNode>& node,
                                QList<QPointer<RoDidiNode>>& list)
{
    if (!node)
        return;
    QList<const RoDidiNode*> path;
    collectSubtypes(namespaceIndex, node.data(), list, path);
}

QList<QPointer<RoDidiNode>> collectStructureTypes(quint16 namespaceIndex)
{
    QList<QPointer<RoDidiNode>> list;
    // The walk starts with Structure itself, so asking for namespace 0 lists that node as well. If
    // it is not loaded, the list stays empty.
    collectSubtypesInNamespace(namespaceIndex, findNode(UaNodeId(StandardNodeIds::Structure, 0)), list);
    return list;
}

QList<QPointer<RoDidiNode>> collectEnumerationTypes(quint16 namespaceIndex)
{
    QList<QPointer<RoDidiNode>> list;
    collectSubtypesInNamespace(namespaceIndex, findNode(UaNodeId(StandardNodeIds::Enumeration, 0)), list);
    return list;
}
