#include "core/values/valueslayer.h"

#include "core/values/uagenericvalue.h"
#include "core/values/uavalue.h"

#include <QMetaType>

void installValuesLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Item models and editors carry values inside QVariants under this name.
    qRegisterMetaType<UaValue>("UaValue");
    installGenericStructureBodyCodec();
}
