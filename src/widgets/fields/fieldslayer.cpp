#include "widgets/fields/fieldslayer.h"

#include "project/projectlayer.h"

void installFieldsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installProjectLayer();
}
