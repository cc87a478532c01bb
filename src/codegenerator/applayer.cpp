#include "codegenerator/applayer.h"

// The build names the install function of the highest layer below this one
// that is built, so that the program installs whatever has landed beneath it.
#include QUORVELLE_LOWER_LAYER_INSTALL_HEADER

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
    QUORVELLE_LOWER_LAYER_INSTALL();
    initAppResources();
}
