#pragma once

#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"

#include <QList>

// Reading and making ExtensionObject values for the structure field code.
// The value class gains its extension-object list together with the
// extension object itself; these adapters use its accessors where it has
// them and otherwise treat the value as holding none.
namespace ExtensionObjectValueDetail {

template<typename Value>
auto list(const Value& value, int) -> decltype(QList<UaExtensionObject>(value.extensionObjects()))
{
    return value.extensionObjects();
}
template<typename Value>
QList<UaExtensionObject> list(const Value&, long)
{
    return {};
}

template<typename Value>
auto setScalar(Value& value, const UaExtensionObject& object, int) -> decltype(value.setExtensionObject(object), void())
{
    value.setExtensionObject(object);
}
template<typename Value>
void setScalar(Value& value, const UaExtensionObject&, long)
{
    value.setValueType(Value::ExtensionObject);
}

template<typename Value>
auto setArray(Value& value, const QList<UaExtensionObject>& objects, int)
    -> decltype(value.setExtensionObjectArray(objects), void())
{
    value.setExtensionObjectArray(objects);
}
template<typename Value>
void setArray(Value& value, const QList<UaExtensionObject>&, long)
{
    value.setValueType(Value::ExtensionObject);
    value.setArrayType(Value::Array);
}

} // namespace ExtensionObjectValueDetail

// In a namespace of their own, so that they never meet functions of the same
// name elsewhere at link time.
namespace ExtensionObjectValueAccess {

// The extension objects the value holds (none for other kinds).
inline QList<UaExtensionObject> extensionObjectsOf(const UaValue& value)
{
    if (value.valueType() != UaValue::ExtensionObject)
        return {};
    return ExtensionObjectValueDetail::list(value, 0);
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
    ExtensionObjectValueDetail::setScalar(value, object, 0);
    return value;
}

inline UaValue extensionObjectArrayValue(const QList<UaExtensionObject>& objects)
{
    UaValue value;
    ExtensionObjectValueDetail::setArray(value, objects, 0);
    return value;
}

} // namespace ExtensionObjectValueAccess

using ExtensionObjectValueAccess::extensionObjectArrayValue;
using ExtensionObjectValueAccess::extensionObjectValue;
using ExtensionObjectValueAccess::extensionObjectsOf;
using ExtensionObjectValueAccess::firstExtensionObjectOf;
