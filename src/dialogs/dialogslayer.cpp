#include "dialogs/dialogslayer.h"

#include "views/viewslayer.h"

void installDialogsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installViewsLayer();
}
