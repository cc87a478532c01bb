#include "documents/documentslayer.h"

#include "dialogs/dialogslayer.h"

void installDocumentsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installDialogsLayer();
}
