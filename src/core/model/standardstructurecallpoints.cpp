/*
 * Turns an enumeration value into its display text by decoding the entries of an extension object
 * list in order until one matches.
 */
#include "core/model/standardstructurecallpoints.h"

#include "core/values/uaenumvaluetype.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uavalue.h"

QString enumValuesDisplayName(const UaValue& enumValues, qint64 value)
{
    // Callers can't tell this empty string from a matching entry with an empty text.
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
