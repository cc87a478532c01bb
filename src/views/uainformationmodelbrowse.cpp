/*
 * Withholds flags by namespace index: with a limit of 2, namespace 3 gets none and namespace 2
 * keeps the base's.
 */
#include "views/uainformationmodelbrowse.h"

#include "core/model/rodidinode.h"

UaInformationModelBrowse::UaInformationModelBrowse(RoDidiNode* root, QObject* parent)
    : UaInformationModel(root, parent)
{
}

Qt::ItemFlags UaInformationModelBrowse::flags(const QModelIndex& index) const
{
    const RoDidiNode* node = nodeOf(index);
    // Rows without a node go to the base.
    if (node && node->nodeId().namespaceIndex() > m_maxNamespaceIndex)
        return Qt::NoItemFlags;
    return UaInformationModel::flags(index);
}
