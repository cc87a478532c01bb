/*
 * Narrows the flags of the browse model so that only type nodes that are not abstract can be
 * selected.
 */
#include "views/uainformationmodelnonabstract.h"

#include "core/model/rodidinode.h"
#include "views/uainformationmodeltypes.h"

UaInformationModelNonAbstract::UaInformationModelNonAbstract(RoDidiNode* root, QObject* parent)
    : UaInformationModelBrowse(root, parent)
{
}

Qt::ItemFlags UaInformationModelNonAbstract::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags browse = UaInformationModelBrowse::flags(index);
    const RoDidiNode* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    // Masking can only take flags away, so a row the base class disables stays disabled here.
    if (UaInformationModelTypes::isTypeNode(node) && !node->isAbstract())
        return browse & (Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return browse & Qt::ItemIsEnabled;
}
