#include "core/model/standardstructurecallpoints.h"

#include "core/values/uavalue.h"

bool replaceArgumentDataType(UaValue& /*value*/, const UaNodeId& /*from*/, const UaNodeId& /*to*/)
{
    return false;
}

QString enumValuesDisplayName(const UaValue& /*enumValues*/, qint64 /*value*/)
{
    return QString();
}
