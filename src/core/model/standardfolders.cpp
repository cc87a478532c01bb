/*
 * Recognises eight fixed folders from the NodeId alone, so the node itself need not be loaded.
 */
#include "core/model/standardfolders.h"

#include "core/values/standardnodeids.h"

bool isStandardFolder(const UaNodeId& id)
{
    // The numbers below mean these folders only in namespace 0, so both tests come first.
    if (id.namespaceIndex() != 0 || id.identifierType() != UaNodeId::Numeric)
        return false;
    switch (id.numericIdentifier()) {
    case StandardNodeIds::RootFolder:
    case StandardNodeIds::TypesFolder:
    case StandardNodeIds::ViewsFolder:
    case StandardNodeIds::ObjectTypesFolder:
    case StandardNodeIds::VariableTypesFolder:
    case StandardNodeIds::DataTypesFolder:
    case StandardNodeIds::ReferenceTypesFolder:
    case StandardNodeIds::EventTypesFolder:
        return true;
    default:
        return false;
    }
}
