/*
 * Reads, renumbers, deletes and rebuilds the encoding nodes of a DataType, and renames its entries
 * in the type dictionaries. The nodes are reached through reference lists: HasEncoding leads from
 * the DataType to its encoding nodes, HasDescription from those to the description variables. A
 * rebuild carries the NodeIds in an EncodingIds record, which has to be filled before the old
 * nodes are deleted, and can then point stored values at the new nodes. The edits made here are
 * reported to ModifiedNamespaces by namespace index.
 */
#include "core/model/datatypeencodings.h"

#include "core/model/datatypehelpers.h"
#include "core/model/datatypevaluechanges.h"
#include "core/model/encodingnodes.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/valueextensionobjects.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"

namespace {

const UaNodeId HasEncodingId(StandardNodeIds::HasEncoding, 0);
const UaNodeId HasDescriptionId(StandardNodeIds::HasDescription, 0);

enum class EncodingKind { Binary, Xml, Json, Other };

// The namespace index counts as well as the text: "Default Binary" in namespace 0 is Binary, but
// the same text in namespace 2 is Other, which encodingIdsOfDataType and applyEncodingIds both
// pass over.
EncodingKind kindOf(const RoDidiNode* encoding)
{
    const UaQualifiedName name = encoding->browseName();
    if (name == UaQualifiedName(QStringLiteral("Default Binary"), 0))
        return EncodingKind::Binary;
    if (name == UaQualifiedName(QStringLiteral("Default XML"), 0))
        return EncodingKind::Xml;
    if (name == UaQualifiedName(QStringLiteral("Default JSON"), 0))
        return EncodingKind::Json;
    return EncodingKind::Other;
}

// Forward HasEncoding references with a loaded target, in list order.
QList<QPointer<UaReference>> encodingReferences(RoDidiNode* dataType)
{
    QList<QPointer<UaReference>> result;
    const QList<QPointer<UaReference>> references = dataType->references();
    for (const QPointer<UaReference>& reference : references) {
        // A node's list can also hold references that point at it, so the source is compared to
        // keep the forward ones.
        if (reference && reference->source().data() == dataType && reference->referenceTypeId() == HasEncodingId
            && reference->target())
            result.append(reference);
    }
    return result;
}

// The targets of the node's references of exactly this type.
void appendTargets(RoDidiNode* node, const UaNodeId& referenceTypeId, QList<QPointer<RoDidiNode>>& nodes)
{
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->referenceTypeId() != referenceTypeId)
            continue;
        // Where the node is itself the target of the reference, it must not land in the list,
        // because deleteEncodingNodes deletes what is collected here.
        RoDidiNode* target = reference->target().data();
        if (target && target != node)
            nodes.append(QPointer<RoDidiNode>(target));
    }
}

// The first forward reference of the dictionary to a node with that
// BrowseName.
RoDidiNode* descriptionByName(RoDidiNode* dictionary, const UaQualifiedName& name)
{
    // A namespace may have no dictionary; accepting null here lets renameDataTypeDescriptions pass
    // the lookup result straight in.
    if (!dictionary)
        return nullptr;
    const QList<QPointer<UaReference>> references = dictionary->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source().data() != dictionary)
            continue;
        RoDidiNode* target = reference->target().data();
        if (target && target->browseName() == name)
            return target;
    }
    return nullptr;
}

} // namespace

EncodingIds encodingIdsOfDataType(RoDidiNode* dataType)
{
    EncodingIds ids;
    if (!dataType)
        return ids;
    const QList<QPointer<UaReference>> references = encodingReferences(dataType);
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || !reference->target())
            continue;
        switch (kindOf(reference->target().data())) {
        case EncodingKind::Binary: ids.setBinary(reference->targetId()); break;
        case EncodingKind::Xml: ids.setXml(reference->targetId()); break;
        case EncodingKind::Json: ids.setJson(reference->targetId()); break;
        case EncodingKind::Other: break;
        }
    }
    return ids;
}

void applyEncodingIds(RoDidiNode* dataType, const EncodingIds& ids)
{
    if (!dataType)
        return;
    const QList<QPointer<UaReference>> references = encodingReferences(dataType);
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || !reference->target())
            continue;
        RoDidiNode* encoding = reference->target().data();
        UaNodeId wanted;
        switch (kindOf(encoding)) {
        case EncodingKind::Binary: wanted = ids.binary(); break;
        case EncodingKind::Xml: wanted = ids.xml(); break;
        case EncodingKind::Json: wanted = ids.json(); break;
        // This continue belongs to the for loop, so an encoding of another kind skips the
        // comparison below and keeps its NodeId.
        case EncodingKind::Other: continue;
        }
        if (!wanted.isNull() && reference->targetId() != wanted) {
            encoding->setNodeId(wanted);
            ModifiedNamespaces::instance()->setModified(dataType->nodeId().namespaceIndex());
        }
    }
}

void deleteEncodingNodes(RoDidiNode* dataType)
{
    if (!dataType)
        return;
    QList<QPointer<RoDidiNode>> nodes;
    appendTargets(dataType, HasEncodingId, nodes);
    // The count is fixed before descriptions are appended to the same list, so only encoding nodes
    // are asked for HasDescription. With two encodings that have one description each, i takes 0
    // and 1 while the list grows from two entries to four.
    const qsizetype encodingCount = nodes.size();
    for (qsizetype i = 0; i < encodingCount; ++i) {
        if (nodes.at(i))
            appendTargets(nodes.at(i).data(), HasDescriptionId, nodes);
    }
    VisitedNodes deleted;
    for (const QPointer<RoDidiNode>& node : nodes) {
        // A node reached twice, or gone with one deleted before, is skipped.
        if (!node || node.data() == dataType || deleted.contains(node.data()))
            continue;
        deleted.insert(node.data());
        // Has to come before the delete, since the namespace index is read from the node.
        ModifiedNamespaces::instance()->setModified(node->nodeId().namespaceIndex());
        delete node.data();
    }
}

void recreateEncodingNodes(RoDidiNode* dataType, const UaNodeId& valuesDataTypeId, const EncodingIds& ids,
                           bool updateValues)
{
    if (!dataType)
        return;
    // The old nodes go first so that they no longer hold the NodeIds which the new ones are to
    // take from ids. A caller that wants to keep the present NodeIds must fetch them with
    // encodingIdsOfDataType before this call; afterwards the old nodes can no longer be asked.
    deleteEncodingNodes(dataType);
    createEncodingNodes(dataType, ids);
    if (!updateValues)
        return;
    QList<quint16> namespaces;
    const QList<QPointer<RoDidiNode>> nodes = nodeRegistry().values();
    for (const QPointer<RoDidiNode>& node : nodes) {
        // Only an exact match counts: a variable whose DataType is a subtype of valuesDataTypeId
        // keeps its value. The id is a parameter of its own and need not equal the NodeId of
        // dataType.
        if (!node || node->dataType() != valuesDataTypeId)
            continue;
        if (node->nodeClass() != RoDidiNode::Variable && node->nodeClass() != RoDidiNode::VariableType)
            continue;
        const UaValue value = node->value();
        if (value.isNull() || value.valueType() != UaValue::ExtensionObject)
            continue;
        QList<UaExtensionObject> objects = extensionObjectsOf(value);
        if (objects.isEmpty())
            continue;
        // Scalars and arrays are rebuilt by different functions; through the array branch a single
        // object would come back as an array of one.
        if (value.arrayType() == UaValue::Scalar) {
            UaExtensionObject object = objects.first();
            setExtensionObjectTypeId(object, dataType);
            node->setValue(extensionObjectValue(object));
        } else {
            for (UaExtensionObject& object : objects)
                setExtensionObjectTypeId(object, dataType);
            node->setValue(extensionObjectArrayValue(objects));
        }
        // Compared with the value read before the change, so a namespace is marked only if one of
        // its nodes now holds something different.
        if (node->value() != value)
            appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
    }
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}

void refreshValuesOfDataType(const UaNodeId& dataTypeId)
{
    updateExtensionObjectTypeIds(QList<UaNodeId>{dataTypeId});
}

void renameDataTypeDescriptions(RoDidiNode* dataType, const UaQualifiedName& newName,
                                const QString& dictionaryName, QPointer<RoDidiNode>& binaryDescription,
                                QPointer<RoDidiNode>& xmlDescription)
{
    if (!dataType)
        return;
    const quint16 ns = dataType->nodeId().namespaceIndex();
    const UaQualifiedName oldName = dataType->browseName();
    const UaLocalizedText displayName(newName.name(), QString());
    // The two dictionaries are handled independently: a DataType described in only one of them
    // still has that description renamed, and the other out-argument stays as it was.
    if (RoDidiNode* variable = descriptionByName(binaryTypeDictionaryNode(ns), oldName)) {
        variable->setBrowseName(newName);
        variable->setDisplayName(displayName);
        variable->setValue(UaValue(dictionaryName));
        binaryDescription = variable;
        ModifiedNamespaces::instance()->setModified(variable->nodeId().namespaceIndex());
    }
    if (RoDidiNode* variable = descriptionByName(xmlTypeDictionaryNode(ns), oldName)) {
        variable->setBrowseName(newName);
        variable->setDisplayName(displayName);
        // The binary description holds the bare dictionary name, the XML one the text that
        // xmlDescriptionValue makes from it.
        variable->setValue(UaValue(xmlDescriptionValue(dictionaryName)));
        xmlDescription = variable;
        ModifiedNamespaces::instance()->setModified(variable->nodeId().namespaceIndex());
    }
}
