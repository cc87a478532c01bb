#include "codegenerator/applayer.h"

#include "widgets/fields/fieldslayer.h"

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
    installFieldsLayer();
    initAppResources();
}
