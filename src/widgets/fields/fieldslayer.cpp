#include "widgets/fields/fieldslayer.h"

#include "templates/engine/templateslayer.h"

void installFieldsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installTemplatesLayer();
}
