#include "codegenerator/applayer.h"

#include "formats/nodeset/nodesetlayer.h"

#include <QtGlobal>

static void initAppResources()
{
    Q_INIT_RESOURCE(icons);
}

void installAppLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installNodesetLayer();
    initAppResources();
}
