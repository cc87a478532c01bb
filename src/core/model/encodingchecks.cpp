/*
 * Checks the encoding nodes of a namespace's structure types and the description nodes behind
 * them, adding lines to the report for what it finds. checkEncodingNodes() looks at the
 * HasEncoding targets themselves, while checkDescriptionNodes() sorts them by kind and passes the
 * binary and XML ones to checkDescriptionNode(), which follows HasDescription and then the
 * dictionary. The checks go on after a fault, so one run can report several; the report is
 * appended to and not emptied.
 */
#include "core/model/encodingchecks.h"

#include "core/model/encodingnodes.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"

namespace {

const UaNodeId HasEncodingId(StandardNodeIds::HasEncoding, 0);
const UaNodeId HasDescriptionId(StandardNodeIds::HasDescription, 0);
const UaNodeId DataTypeDictionaryTypeId(StandardNodeIds::DataTypeDictionaryType, 0);

} // namespace

// True for a namespace without structure types. A missing Default Binary is a fault, whereas
// Default XML and Default JSON may be absent.
bool checkEncodingNodes(quint16 namespaceIndex, QString& report)
{
    bool result = true;
    const UaQualifiedName binaryName(QStringLiteral("Default Binary"), 0);
    const UaQualifiedName xmlName(QStringLiteral("Default XML"), 0);
    const UaQualifiedName jsonName(QStringLiteral("Default JSON"), 0);
    const QList<QPointer<RoDidiNode>> types = namespaceStructureTypes(namespaceIndex);
    for (const QPointer<RoDidiNode>& type : types) {
        if (!type)
            continue;
        const QString name = type->browseName().name();
        bool binaryFound = false;
        const QList<QPointer<UaReference>> references = type->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference || reference->source().data() != type.data()
                || reference->referenceTypeId() != HasEncodingId)
                continue;
            RoDidiNode* encoding = reference->target().data();
            if (!encoding)
                continue;
            // A node in the wrong namespace is reported but still goes through the name test, so
            // it can count as the binary encoding.
            if (encoding->nodeId().namespaceIndex() != namespaceIndex) {
                report += QStringLiteral("NodeId Encoding node of %0 has wrong namespace index\n").arg(name);
                result = false;
            }
            const UaQualifiedName encodingName = encoding->browseName();
            if (encodingName == binaryName) {
                binaryFound = true;
            } else if (encodingName != xmlName && encodingName != jsonName) {
                // The three texts go into one arg() call, which replaces all places in one pass,
                // so a percent sign and digit within a name is not taken for a place.
                report += QStringLiteral("Encoding node of %0 has wrong BrowseName %1:%2\n")
                              .arg(name, QString::number(encodingName.namespaceIndex()), encodingName.name());
                result = false;
            }
        }
        if (!binaryFound) {
            report += QStringLiteral("Binary encoding node for %0 not found\n").arg(name);
            result = false;
        }
    }
    return result;
}

bool checkDescriptionNodes(quint16 namespaceIndex, QString& report)
{
    bool result = true;
    const QList<QPointer<RoDidiNode>> types = namespaceStructureTypes(namespaceIndex);
    for (const QPointer<RoDidiNode>& type : types) {
        if (!type)
            continue;
        RoDidiNode* binary = nullptr;
        RoDidiNode* xml = nullptr;
        // Needed for the call only, as JSON encodings are not checked for a description.
        RoDidiNode* json = nullptr;
        classifyEncodingNodes(type.data(), binary, xml, json);
        if (binary && !checkDescriptionNode(type.data(), binary, QStringLiteral("binary"), report))
            result = false;
        if (xml && !checkDescriptionNode(type.data(), xml, QStringLiteral("XML"), report))
            result = false;
    }
    return result;
}

// A missing type or encoding passes as true, so the absence of an encoding is left to
// checkEncodingNodes(). The kind also selects the value rule: exactly "binary" takes the strict
// one, any other text the XML one.
bool checkDescriptionNode(RoDidiNode* dataType, RoDidiNode* encoding, const QString& kind, QString& report)
{
    if (!dataType || !encoding)
        return true;
    bool result = true;
    const QString name = dataType->browseName().name();

    int count = 0;
    QPointer<RoDidiNode> description;
    const QList<QPointer<UaReference>> references = encoding->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source().data() != encoding
            || reference->referenceTypeId() != HasDescriptionId)
            continue;
        // Counted before the target is resolved, and the last reference sets the description. Two
        // references with the last target not loaded thus give both the missing and the too many
        // line.
        ++count;
        description = reference->target();
    }

    if (!description) {
        report += QStringLiteral("DataTypeDescription node for %0 encoding node of structure %1 is missing\n")
                      .arg(kind, name);
        result = false;
    } else {
        const quint16 ns = dataType->nodeId().namespaceIndex();
        if (description->nodeId().namespaceIndex() != ns) {
            report += QStringLiteral("DataTypeDescription node for %0 encoding node of structure %1 has wrong NodeId\n")
                          .arg(kind, name);
            result = false;
        }
        const QString value = description->value().toString();
        // For a structure Point the binary value must be Point; the XML one may be either Point or
        // what xmlDescriptionValue() makes of it.
        const bool valueRight = kind == QLatin1String("binary")
                                    ? value == name
                                    : (value == xmlDescriptionValue(name) || value == name);
        if (!valueRight) {
            report += QStringLiteral("DataTypeDescription node for %0 encoding node of structure %1 has wrong value\n")
                          .arg(kind, name);
            result = false;
        }

        RoDidiNode* dictionary = nullptr;
        const QList<QPointer<UaReference>> descriptionReferences = description->references();
        for (const QPointer<UaReference>& reference : descriptionReferences) {
            // The dictionary is the parent, so the reference wanted has the description as its
            // target. Other HasComponent sources are passed over by their type definition.
            if (!reference || reference->target().data() != description.data()
                || reference->referenceTypeId() != StandardIds::hasComponent())
                continue;
            RoDidiNode* source = reference->source().data();
            if (source && source->typeDefinitionId() == DataTypeDictionaryTypeId)
                dictionary = source;
        }
        if (dictionary) {
            if (dictionary->nodeId().namespaceIndex() != ns) {
                report += QStringLiteral("NodeId of dictionary has wrong namespace index\n");
                result = false;
            }
        } else {
            report += QStringLiteral("No %0 dictionary found for structure %1\n").arg(kind, name);
            result = false;
        }
    }

    if (count > 1) {
        report += QStringLiteral("Too many DataTypeDescription nodes for %0 encoding node of structure %1\n")
                      .arg(kind, name);
        result = false;
    }
    return result;
}
