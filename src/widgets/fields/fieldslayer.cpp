#include "widgets/fields/fieldslayer.h"

#include "project/projectlayer.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initFieldsIcons()
{
    Q_INIT_RESOURCE(fieldsicons);
}

void installFieldsLayer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installProjectLayer();
    initFieldsIcons();
}
