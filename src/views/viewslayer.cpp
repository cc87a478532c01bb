#include "views/viewslayer.h"

#include "widgets/values/valueeditorslayer.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initViewsIcons()
{
    Q_INIT_RESOURCE(viewsicons);
}

void installViewsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installValueeditorsLayer();
    initViewsIcons();
}
