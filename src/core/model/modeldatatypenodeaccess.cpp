#include "core/model/modeldatatypenodeaccess.h"

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"

namespace {

const UaDataType* asDataType(const QObject* node)
{
    return dynamic_cast<const UaDataType*>(node);
}

} // namespace

QObject* ModelDataTypeNodeAccess::findDataTypeNode(const UaNodeId& id) const
{
    RoDidiNode* node = findNode(id);
    return node && node->nodeClass() == RoDidiNode::DataType ? node : nullptr;
}

UaNodeId ModelDataTypeNodeAccess::nodeIdOf(const QObject* node) const
{
    const auto* n = qobject_cast<const RoDidiNode*>(node);
    return n ? n->nodeId() : UaNodeId();
}

bool ModelDataTypeNodeAccess::isOptionSet(const QObject* dataType) const
{
    const UaDataType* node = asDataType(dataType);
    return node && node->isOptionSet();
}

const DaAbstractEncoding* ModelDataTypeNodeAccess::definitionOf(const QObject* dataType) const
{
    const UaDataType* node = asDataType(dataType);
    return node ? node->definition() : nullptr;
}

QObject* ModelDataTypeNodeAccess::dataTypeOfEncoding(const UaNodeId& encodingId) const
{
    RoDidiNode* node = ::dataTypeOfEncoding(encodingId);
    return node && node->nodeClass() == RoDidiNode::DataType ? node : nullptr;
}

UaNodeId ModelDataTypeNodeAccess::defaultXmlEncodingId(const QObject* dataType) const
{
    auto* node = qobject_cast<RoDidiNode*>(const_cast<QObject*>(dataType));
    return node ? ::defaultXmlEncodingId(node) : UaNodeId();
}

DataTypeNodeInfo ModelDataTypeNodeAccess::nodeInfo(const UaNodeId& id) const
{
    DataTypeNodeInfo info;
    RoDidiNode* node = findNode(id);
    if (!node)
        return info;
    info.found = true;
    info.displayName = node->displayName().text();
    info.symbolicName = node->symbolicName();
    info.isAbstract = node->isAbstract();
    if (RoDidiNode* supertype = node->supertype()) {
        info.hasSupertype = true;
        info.supertypeId = supertype->nodeId();
    }
    if (const UaDataType* dataType = asDataType(node)) {
        info.isDataType = node->nodeClass() == RoDidiNode::DataType;
        info.isStructure = dataType->isStructure();
        info.isOptionSet = dataType->isOptionSet();
    }
    return info;
}

void installModelDataTypeNodeAccess()
{
    if (dynamic_cast<const ModelDataTypeNodeAccess*>(dataTypeNodeAccess()))
        return;
    setDataTypeNodeAccess(std::make_unique<ModelDataTypeNodeAccess>());
}
