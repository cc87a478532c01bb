#include "widgets/fields/fieldslayer.h"

#include "formats/nodeset/nodesetlayer.h"

void installFieldsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installNodesetLayer();
}
