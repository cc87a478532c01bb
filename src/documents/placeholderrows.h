#pragma once

#include "core/values/uanodeid.h"

#include <QString>

class ModelNodeInstance;
class RoDidiNode;
struct PlaceholderRowHooks;

// The child rows as the placeholder dialog below this layer reaches them.
PlaceholderRowHooks documentPlaceholderRowHooks();

// A new instance row of a placeholder declaration, made from the type the
// user chose, named and selected, carrying the declaration's rule, with the
// declaration as its instance node and its reference from the parent; a
// Variable narrows its DataType (and ValueRank) to the declaration's. The
// caller owns it.
ModelNodeInstance* makePlaceholderInstance(RoDidiNode* declaration, const UaNodeId& modellingRule,
                                           RoDidiNode* typeDefinition, const QString& name);
