/*
 * Turns a DataType's NodeId into an extension object, holding a generic value for a Structure and
 * a union value for a Union, each constructed from that NodeId.
 */
#include "core/model/valueextensionobjects.h"

#include "core/values/daabstractencoding.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"

UaExtensionObject defaultStructureObject(const UaNodeId& dataTypeId, int definitionType)
{
    UaExtensionObject object;
    if (definitionType == DaAbstractEncoding::Structure)
        object.setGenericValue(UaGenericValue(dataTypeId));
    else if (definitionType == DaAbstractEncoding::Union)
        object.setUnion(UaUnion(dataTypeId));
    return object;
}
