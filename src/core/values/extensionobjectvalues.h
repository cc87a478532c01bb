#pragma once

#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"

#include <QList>

// Reading and making ExtensionObject values, for the structure field code
// and the model operations. In a namespace of their own, so that they never
// meet functions of the same name elsewhere at link time.
namespace ExtensionObjectValueAccess {

// The extension objects the value holds (none for other kinds).
inline QList<UaExtensionObject> extensionObjectsOf(const UaValue& value)
{
    if (value.valueType() != UaValue::ExtensionObject)
        return {};
    return value.extensionObjects();
}

// The first one, or the empty extension object.
inline UaExtensionObject firstExtensionObjectOf(const UaValue& value)
{
    const QList<UaExtensionObject> objects = extensionObjectsOf(value);
    return objects.isEmpty() ? UaExtensionObject() : objects.first();
}

inline UaValue extensionObjectValue(const UaExtensionObject& object)
{
    UaValue value;
    value.setExtensionObject(object);
    return value;
}

inline UaValue extensionObjectArrayValue(const QList<UaExtensionObject>& objects)
{
    UaValue value;
    value.setExtensionObjectArray(objects);
    return value;
}

} // namespace ExtensionObjectValueAccess

using ExtensionObjectValueAccess::extensionObjectArrayValue;
using ExtensionObjectValueAccess::extensionObjectValue;
using ExtensionObjectValueAccess::extensionObjectsOf;
using ExtensionObjectValueAccess::firstExtensionObjectOf;
