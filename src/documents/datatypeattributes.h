#pragma once

#include "core/values/uanodeid.h"

class RoDidiNode;
struct NodeDocumentForm;

// The attributes of a DataType that its documents edit: NodeId, names,
// Description and IsAbstract. The DataType documents have no other
// attribute fields.
void loadDataTypeAttributes(NodeDocumentForm& form, const RoDidiNode* dataType);
// Only what differs is written, so that an unchanged field leaves the node
// as it was read (a SymbolicName equal to the BrowseName stays unset).
void applyDataTypeAttributes(const NodeDocumentForm& form, RoDidiNode* dataType, const UaNodeId& nodeId);
