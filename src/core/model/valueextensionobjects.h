#pragma once

#include "core/values/uaextensionobject.h"
#include "core/values/uanodeid.h"
#include "core/values/uavalue.h"

#include <QList>

// The one place where the model operations read and write the ExtensionObject
// contents of values, and build fresh structure values.

// The ExtensionObjects the value holds, scalar or array; empty for a value of
// another kind.
QList<UaExtensionObject> valueExtensionObjects(const UaValue& value);
// A scalar ExtensionObject value.
UaValue scalarExtensionObjectValue(const UaExtensionObject& object);
// A one-dimensional ExtensionObject array.
UaValue arrayExtensionObjectValue(const QList<UaExtensionObject>& objects);

// An ExtensionObject holding the default value of the DataType's definition:
// a structure with its default fields (definitionType 0), or a union with no
// field selected (2); the empty ExtensionObject for any other kind.
UaExtensionObject defaultStructureObject(const UaNodeId& dataTypeId, int definitionType);
