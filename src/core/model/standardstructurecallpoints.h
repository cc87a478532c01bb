#pragma once

#include "core/values/uanodeid.h"

#include <QString>

class UaValue;

// Call point of the model layer into values that hold standard structures
// inside extension objects.

// The DisplayName text of the first EnumValueType element of an "EnumValues"
// value whose Value equals `value`; empty when none does.
QString enumValuesDisplayName(const UaValue& enumValues, qint64 value);
