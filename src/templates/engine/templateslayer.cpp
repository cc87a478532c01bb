#include "templates/engine/templateslayer.h"

#include "formats/nodeset/nodesetlayer.h"

void installTemplatesLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installNodesetLayer();
}
