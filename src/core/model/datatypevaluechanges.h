#pragma once

#include "core/values/uanodeid.h"

#include <QList>

class RoDidiNode;
class UaExtensionObject;

// DataType changes carried into the values of the address space.

// Clears the Value of every Variable and VariableType of oldDataType and, when
// the two differ and newDataType is loaded, gives them newDataType; one trace
// line per change. Marks the touched namespaces modified.
void changeDataTypeOfNodes(const UaNodeId& oldDataType, const UaNodeId& newDataType);

// Points the type ids of the ExtensionObject values of the variables of these
// DataTypes (those with a definition) at their current encoding objects. The
// callers mark their namespaces modified.
void updateExtensionObjectTypeIds(const QList<UaNodeId>& dataTypes);

// The type id becomes the DataType's encoding that fits the body: "Default
// Binary" for raw and byte-string bytes, "Default XML" for XML; a decoded or
// empty body keeps its type id. A DataType without that encoding keeps the old
// type id too (with an error line), so that the value is not saved untyped.
void setEncodingIdForBody(UaExtensionObject& value, const UaNodeId& dataType);
// The same from the DataType node, with the DataType's own NodeId for a
// decoded body.
void setExtensionObjectTypeId(UaExtensionObject& value, RoDidiNode* dataType);

// "Updated NodeId of <name> (<old>) to <new>"; changes nothing.
void logNodeIdUpdate(const UaNodeId& newNodeId, RoDidiNode* node);
