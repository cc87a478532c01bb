#include "core/model/datatypevaluechanges.h"

#include "core/model/datatypehelpers.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/valueextensionobjects.h"
#include "core/values/traceoutput.h"
#include "core/values/uaextensionobject.h"

#include <algorithm>

namespace {

QString dataTypeLabel(const RoDidiNode* dataType)
{
    if (!dataType)
        return QString();
    return QStringLiteral("%1 (%2)").arg(dataType->browseName().name(), dataType->nodeId().toShortString());
}

bool holdsValues(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::Variable || node->nodeClass() == RoDidiNode::VariableType;
}

// The registry as guarded pointers, so that a walk may change the nodes.
QList<QPointer<RoDidiNode>> registryNodes()
{
    return nodeRegistry().values();
}

// newId, or oldId with an error line when there is no fitting encoding: an
// ExtensionObject with a null type id would be saved without its value.
UaNodeId encodingOrOld(const UaNodeId& newId, const UaExtensionObject& value, const UaNodeId& dataTypeId,
                       const QString& encodingName)
{
    if (!newId.isNull())
        return newId;
    tracePrintLine(QStringLiteral("DataType %1 has no %2 encoding; the value keeps its type id %3")
                       .arg(dataTypeId.toShortString(), encodingName, value.typeId().toShortString()),
                   0);
    return value.typeId();
}

} // namespace

void changeDataTypeOfNodes(const UaNodeId& oldDataType, const UaNodeId& newDataType)
{
    bool switchType = oldDataType != newDataType;
    const QString oldLabel = dataTypeLabel(findNode(oldDataType));
    RoDidiNode* newNode = findNode(newDataType);
    const QString newLabel = dataTypeLabel(newNode);
    if (!newNode)
        switchType = false;

    tracePrintLine(QStringLiteral("Clearing all values with DataType %1").arg(oldLabel), 1);
    QList<quint16> namespaces;
    const QList<QPointer<RoDidiNode>> nodes = registryNodes();
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node || !holdsValues(node.data()) || node->dataType() != oldDataType)
            continue;
        const QString name = node->browseName().name();
        const QString id = node->nodeId().toShortString();
        node->setValue(UaValue());
        tracePrintLine(QStringLiteral("Value of node %1 (%2) is cleared.").arg(name, id), 1);
        if (switchType) {
            node->setDataType(newDataType);
            tracePrintLine(QStringLiteral("DataType of node %1 (%2) is set to %3").arg(name, id, newLabel), 1);
        }
        appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
    }
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}

void updateExtensionObjectTypeIds(const QList<UaNodeId>& dataTypes)
{
    QList<UaNodeId> sorted;
    for (const UaNodeId& id : dataTypes) {
        if (dataTypeDefinition(id))
            sorted.append(id);
    }
    if (sorted.isEmpty())
        return;
    std::sort(sorted.begin(), sorted.end());

    QList<quint16> namespaces;
    const QList<QPointer<RoDidiNode>> nodes = registryNodes();
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node || !holdsValues(node.data()))
            continue;
        const UaNodeId dataType = node->dataType();
        if (!std::binary_search(sorted.cbegin(), sorted.cend(), dataType))
            continue;
        const UaValue value = node->value();
        if (value.isNull() || value.valueType() != UaValue::ExtensionObject)
            continue;
        QList<UaExtensionObject> objects = extensionObjectsOf(value);
        if (value.arrayType() == UaValue::Scalar) {
            if (objects.isEmpty())
                continue;
            UaExtensionObject object = objects.first();
            setEncodingIdForBody(object, dataType);
            node->setValue(extensionObjectValue(object));
        } else {
            for (UaExtensionObject& object : objects)
                setEncodingIdForBody(object, dataType);
            node->setValue(extensionObjectArrayValue(objects));
        }
        if (node->value() != value)
            appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
    }
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}

void setEncodingIdForBody(UaExtensionObject& value, const UaNodeId& dataType)
{
    const int encoding = value.encoding();
    if (encoding != UaExtensionObject::BinaryEncoding && encoding != UaExtensionObject::ByteStringEncoding
        && encoding != UaExtensionObject::XmlEncoding)
        return;
    RoDidiNode* node = findNode(dataType);
    if (encoding == UaExtensionObject::XmlEncoding) {
        const UaNodeId id = node ? defaultXmlEncodingId(node) : UaNodeId();
        value.setTypeId(encodingOrOld(id, value, dataType, QStringLiteral("Default XML")));
    } else {
        const UaNodeId id = node ? defaultBinaryEncodingId(node) : UaNodeId();
        value.setTypeId(encodingOrOld(id, value, dataType, QStringLiteral("Default Binary")));
    }
}

void setExtensionObjectTypeId(UaExtensionObject& value, RoDidiNode* dataType)
{
    if (!dataType)
        return;
    switch (value.encoding()) {
    case UaExtensionObject::BinaryEncoding:
    case UaExtensionObject::ByteStringEncoding:
        value.setTypeId(encodingOrOld(defaultBinaryEncodingId(dataType), value, dataType->nodeId(),
                                      QStringLiteral("Default Binary")));
        break;
    case UaExtensionObject::XmlEncoding:
        value.setTypeId(encodingOrOld(defaultXmlEncodingId(dataType), value, dataType->nodeId(),
                                      QStringLiteral("Default XML")));
        break;
    case UaExtensionObject::DecodedEncoding:
        value.setTypeId(dataType->nodeId());
        break;
    default:
        break;
    }
}

void logNodeIdUpdate(const UaNodeId& newNodeId, RoDidiNode* node)
{
    if (!node)
        return;
    tracePrintLine(QStringLiteral("Updated NodeId of %1 (%2) to %3")
                       .arg(node->browseName().name(), node->nodeId().toString(), newNodeId.toString()),
                   1);
}
