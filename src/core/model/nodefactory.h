#pragma once

#include "core/values/uanodeid.h"

class RoDidiNode;

// Creates the node of the node class, entered in the node registry under the
// NodeId; null for a value that is not a node class (the caller skips it).
RoDidiNode* createNode(int nodeClass, const UaNodeId& id);
