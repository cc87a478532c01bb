/*
 * Installs the layer below at most once, guarded by a static flag.
 */
#include "templates/engine/templateslayer.h"

#include "documentation/io/dociolayer.h"

void installTemplatesLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installDocioLayer();
}
