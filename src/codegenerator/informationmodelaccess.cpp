/*
 * Finds the node behind a model index, through a registered reader or else the information model's
 * items.
 */
#include "codegenerator/informationmodelaccess.h"

#include "core/model/rodidinode.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <utility>

namespace {

IndexNodeReader g_reader;

} // namespace

void setIndexNodeReader(IndexNodeReader reader)
{
    g_reader = std::move(reader);
}

RoDidiNode* nodeOfIndex(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    if (g_reader)
        return g_reader(index);
    // The pointer cast below holds only for this model class, so other models' indexes end here.
    if (!dynamic_cast<const UaInformationModel*>(index.model()))
        return nullptr;
    const auto* item = static_cast<const UaInformationModelNode*>(index.internalPointer());
    return item ? item->node().data() : nullptr;
}
