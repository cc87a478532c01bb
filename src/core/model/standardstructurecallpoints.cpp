#include "core/model/standardstructurecallpoints.h"

#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"

bool replaceArgumentDataType(UaValue& value, const UaNodeId& from, const UaNodeId& to)
{
    if (value.valueType() != UaValue::ExtensionObject)
        return false;
    QList<UaExtensionObject> objects = value.extensionObjects();
    bool changed = false;
    for (UaExtensionObject& object : objects) {
        if (object.bodyType() != UaExtensionObject::ArgumentBody)
            continue;
        UaArgument argument = object.toArgument();
        if (argument.dataTypeId() != from)
            continue;
        argument.setDataTypeId(to);
        object.setArgument(argument);
        changed = true;
    }
    if (!changed)
        return false;
    if (value.arrayType() == UaValue::Array)
        value.setExtensionObjectArray(objects);
    else
        value.setExtensionObject(objects.value(0));
    return true;
}

QString enumValuesDisplayName(const UaValue& enumValues, qint64 value)
{
    if (enumValues.valueType() != UaValue::ExtensionObject)
        return QString();
    const QList<UaExtensionObject>& objects = enumValues.extensionObjects();
    for (const UaExtensionObject& object : objects) {
        // Only real entries: another body would read as the entry of value 0.
        if (object.bodyType() != UaExtensionObject::EnumValueTypeBody)
            continue;
        const UaEnumValueType entry = object.toEnumValueType();
        if (entry.value() == value)
            return entry.displayName().text();
    }
    return QString();
}
