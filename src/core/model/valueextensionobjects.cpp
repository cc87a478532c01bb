#include "core/model/valueextensionobjects.h"

#include "core/values/daabstractencoding.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"

QList<UaExtensionObject> valueExtensionObjects(const UaValue& value)
{
    if (value.valueType() != UaValue::ExtensionObject)
        return {};
    return value.extensionObjects();
}

UaValue scalarExtensionObjectValue(const UaExtensionObject& object)
{
    UaValue value;
    value.setExtensionObject(object);
    return value;
}

UaValue arrayExtensionObjectValue(const QList<UaExtensionObject>& objects)
{
    UaValue value;
    value.setExtensionObjectArray(objects);
    return value;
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
