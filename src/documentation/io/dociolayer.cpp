/*
 * Installs the nodeset layer on the first call; later calls return at once.
 */
#include "documentation/io/dociolayer.h"

#include "formats/nodeset/nodesetlayer.h"

void installDocioLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installNodesetLayer();
}
