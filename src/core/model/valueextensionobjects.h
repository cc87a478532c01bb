#pragma once

#include "core/values/extensionobjectvalues.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uanodeid.h"

// The default value of a structure or union DataType as an extension object
// (the empty extension object for any other definition type).
UaExtensionObject defaultStructureObject(const UaNodeId& dataTypeId, int definitionType);
