#include "core/model/modellayer.h"

#include "core/model/genericvaluesupport.h"
#include "core/model/modeldatatypenodeaccess.h"
#include "core/model/namespacestate.h"
#include "documentation/documentationlayer.h"

void installModelLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installDocumentationLayer();
    installModelDataTypeNodeAccess();
    installGenericValueModelSupport();
    registerNamespaceStateObservers();
}
