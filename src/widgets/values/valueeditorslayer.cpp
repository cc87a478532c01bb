/*
 * Installs the fields layer on the first call; later calls return at once.
 */
#include "widgets/values/valueeditorslayer.h"

#include "widgets/fields/fieldslayer.h"

void installValueeditorsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installFieldsLayer();
}
