#include "core/values/datatypenodeaccess.h"

namespace {

std::unique_ptr<DataTypeNodeAccess>& registered()
{
    static std::unique_ptr<DataTypeNodeAccess> access;
    return access;
}

} // namespace

DataTypeNodeAccess::~DataTypeNodeAccess() = default;

void setDataTypeNodeAccess(std::unique_ptr<DataTypeNodeAccess> access)
{
    registered() = std::move(access);
}

const DataTypeNodeAccess* dataTypeNodeAccess()
{
    return registered().get();
}

QObject* findDataTypeNodeObject(const UaNodeId& id)
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    return access ? access->findDataTypeNode(id) : nullptr;
}

UaNodeId dataTypeNodeIdOf(const QObject* node)
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    return access && node ? access->nodeIdOf(node) : UaNodeId();
}

const DaAbstractEncoding* dataTypeDefinitionOf(const QObject* dataType)
{
    const DataTypeNodeAccess* access = dataTypeNodeAccess();
    return access && dataType ? access->definitionOf(dataType) : nullptr;
}
