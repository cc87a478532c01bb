#pragma once

#include "core/values/uanodeid.h"

#include <QList>

class RoDidiNode;
class UaDataType;

// DataType changes carried into structure and union definitions.

// Every field of every structure or union definition of oldId gets newId, and
// the values that depend on a changed structure (through nesting and through
// subtypes, at any depth) are cleared. With equal NodeIds only the dependent
// values are cleared.
void changeDataTypeOfStructureFields(const UaNodeId& oldId, const UaNodeId& newId);

// What changeDataTypeOfStructureFields(oldId, newId) with another newId would
// change, found by the same walk without changing anything.
struct StructureFieldUse
{
    // The structures and unions whose fields of oldId change, each once.
    QList<UaDataType*> structures;
    // The number of those fields.
    int fields = 0;
    // The DataTypes whose variables and variable types lose their values:
    // the changed structures, those that nest them and the subtypes, at any
    // depth, each once.
    QList<UaNodeId> clearedDataTypes;
};
StructureFieldUse structureFieldUse(const UaNodeId& oldId);

// Every variable and variable type of the structured DataType gets a fresh
// default value of its definition; nothing for other DataTypes.
void resetStructureValues(RoDidiNode* dataType);
