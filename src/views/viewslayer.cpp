#include "views/viewslayer.h"

#include "views/sinetable.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/delegateitalicabstract.h"
#include "widgets/values/valueeditorslayer.h"

#include <QAbstractProxyModel>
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
    // The pickers' delegate draws by the node of a row, through any proxy.
    setItemNodeFunction([](const QModelIndex& index) -> RoDidiNode* {
        QModelIndex source = index;
        while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model()))
            source = proxy->mapToSource(source);
        const auto* model = dynamic_cast<const UaInformationModel*>(source.model());
        const UaInformationModelNode* item = model ? model->itemFromIndex(source) : nullptr;
        return item ? item->node().data() : nullptr;
    });
    buildSineTable();
}
