/*
 * Paints and measures tree rows in bold depending on the namespace of the row's node. Drawing asks
 * for the fixed models and sizing for the base model namespaces, so the two answers can differ for
 * one row. A row without a node keeps the regular font in both.
 */
#include "views/boldnodesdelegate.h"

#include "core/model/rodidinode.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "widgets/fields/delegateitalicabstract.h"

namespace {

QStyleOptionViewItem boldCopy(const QStyleOptionViewItem& option)
{
    // The metrics are replaced together with the font, because they are stored separately in the
    // option and would still measure the regular weight.
    QStyleOptionViewItem bold = option;
    bold.font.setWeight(QFont::Bold);
    bold.fontMetrics = QFontMetrics(bold.font);
    return bold;
}

} // namespace

BoldNodesDelegate::BoldNodesDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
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

void BoldNodesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (paintsBold(index))
        QStyledItemDelegate::paint(painter, boldCopy(option), index);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

QSize BoldNodesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (sizesBold(index))
        return QStyledItemDelegate::sizeHint(boldCopy(option), index);
    return QStyledItemDelegate::sizeHint(option, index);
}
