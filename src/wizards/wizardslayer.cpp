#include "wizards/wizardslayer.h"

#include "documents/documentslayer.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initWizardsIcons()
{
    Q_INIT_RESOURCE(wizardsicons);
}

void installWizardsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installDocumentsLayer();
    initWizardsIcons();
}
