#pragma once

#include "core/values/uanodeid.h"

#include <QString>

class UaValue;

// Call points of the model layer into values that hold standard structures
// (Argument, EnumValueType) inside extension objects. That value kind is not
// part of the program yet, so no value holds such a structure: both answer
// "nothing found" until their bodies join with it.

// A DataType's new NodeId in an Argument value (the Value of a variable whose
// DataType is Argument, i=296): every Argument element, scalar or array,
// whose DataType is `from` is to name `to`, the other elements staying as
// they are. Answers whether any element changed; only then is the value
// given back to the node.
bool replaceArgumentDataType(UaValue& value, const UaNodeId& from, const UaNodeId& to);

// The DisplayName text of the first EnumValueType element of an "EnumValues"
// value whose Value equals `value`; empty when none does.
QString enumValuesDisplayName(const UaValue& enumValues, qint64 value);
