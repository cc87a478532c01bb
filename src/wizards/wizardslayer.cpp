#include "wizards/wizardslayer.h"

#include "documents/documentslayer.h"

void installWizardsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installDocumentsLayer();
}
