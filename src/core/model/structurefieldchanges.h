#pragma once

#include "core/values/uanodeid.h"

class RoDidiNode;

// DataType changes carried into structure and union definitions.

// Every field of every structure or union definition of oldId gets newId, and
// the values that depend on a changed structure (through nesting and through
// subtypes, at any depth) are cleared. With equal NodeIds only the dependent
// values are cleared.
void changeDataTypeOfStructureFields(const UaNodeId& oldId, const UaNodeId& newId);

// Every variable and variable type of the structured DataType gets a fresh
// default value of its definition; nothing for other DataTypes.
void resetStructureValues(RoDidiNode* dataType);
