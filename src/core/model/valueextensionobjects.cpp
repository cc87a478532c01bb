#include "core/model/valueextensionobjects.h"

#include "core/values/daabstractencoding.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"

#include <utility>

namespace {

// The value class gains its ExtensionObject list in a later step; these
// overloads use its accessors once it has them and treat values as holding
// none until then.
template<typename Value>
auto objectsOf(const Value& value, int) -> decltype(QList<UaExtensionObject>(value.extensionObjects()))
{
    return value.extensionObjects();
}
template<typename Value>
QList<UaExtensionObject> objectsOf(const Value&, long)
{
    return {};
}

template<typename Value>
auto setScalar(Value& value, const UaExtensionObject& object, int)
    -> decltype(value.setExtensionObject(object), void())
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

template<typename Value>
constexpr auto holdsObjects(int) -> decltype(std::declval<const Value&>().extensionObjects(), bool())
{
    return true;
}
template<typename Value>
constexpr bool holdsObjects(long)
{
    return false;
}

} // namespace

QList<UaExtensionObject> valueExtensionObjects(const UaValue& value)
{
    if (value.valueType() != UaValue::ExtensionObject)
        return {};
    return objectsOf(value, 0);
}

UaValue scalarExtensionObjectValue(const UaExtensionObject& object)
{
    UaValue value;
    setScalar(value, object, 0);
    return value;
}

UaValue arrayExtensionObjectValue(const QList<UaExtensionObject>& objects)
{
    UaValue value;
    setArray(value, objects, 0);
    return value;
}

bool valuesHoldExtensionObjects()
{
    return holdsObjects<UaValue>(0);
}

UaExtensionObject defaultStructureObject(const UaNodeId& dataTypeId, int definitionType)
{
    UaExtensionObject object;
    if (definitionType == DaAbstractEncoding::Structure)
        object.setGenericValue(UaGenericValue(dataTypeId));
    else if (definitionType == DaAbstractEncoding::Union)
        object.setUnion(UaUnion(dataTypeId));
    return object;
}
