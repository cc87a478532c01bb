#include "views/boldnodesdelegate.h"

#include "core/model/rodidinode.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "widgets/fields/delegateitalicabstract.h"

BoldNodesDelegate::BoldNodesDelegate(QObject* parent)
    : CachedRowDelegate(parent)
{
}

bool BoldNodesDelegate::paintsBold(const QModelIndex& index)
{
    RoDidiNode* node = itemNode(index);
    return node && !ModelLocking::instance()->fixedModels().contains(node->nodeId().namespaceIndex());
}

bool BoldNodesDelegate::sizesBold(const QModelIndex& index)
{
    RoDidiNode* node = itemNode(index);
    return node && !ProjectModel::baseModelNamespaces().contains(node->nodeId().namespaceIndex());
}

int BoldNodesDelegate::fontChange(const QModelIndex& index) const
{
    return paintsBold(index) ? Bold : KeepFont;
}

QSize BoldNodesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(changedOption(option, sizesBold(index) ? Bold : KeepFont), index);
}
