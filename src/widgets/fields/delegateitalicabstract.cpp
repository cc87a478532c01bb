/*
 * Draws a node's row by copying the option, changing the copy's font to suit the node and passing
 * it to QStyledItemDelegate. The node comes from one function shared by the whole program:
 * setItemNodeFunction() replaces it and itemNode() calls it. Rows without a node are drawn
 * unchanged.
 */
#include "widgets/fields/delegateitalicabstract.h"

#include "core/model/rodidinode.h"
#include "project/projectmodel.h"

namespace {

ItemNodeFunction& registeredFunction()
{
    // Built on first use, so registering does not depend on the order in which static objects are
    // initialised.
    static ItemNodeFunction function;
    return function;
}

} // namespace

void setItemNodeFunction(ItemNodeFunction function)
{
    registeredFunction() = std::move(function);
}

RoDidiNode* itemNode(const QModelIndex& index)
{
    const ItemNodeFunction& function = registeredFunction();
    return function && index.isValid() ? function(index) : nullptr;
}

DelegateItalicAbstract::DelegateItalicAbstract(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void DelegateItalicAbstract::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    RoDidiNode* node = index.internalPointer() ? itemNode(index) : nullptr;
    if (!node) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem styled = option;
    QFont font = styled.font;
    switch (node->nodeClass()) {
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
    case RoDidiNode::ReferenceType:
    case RoDidiNode::DataType:
        font.setItalic(node->isAbstract());
        break;
    default:
        font.setItalic(true);
        break;
    }
    if (!ProjectModel::baseModelIndices().contains(node->nodeId().namespaceIndex()))
        font.setBold(true);
    styled.font = font;
    // The option carries its metrics apart from its font, so both change together.
    styled.fontMetrics = QFontMetrics(font);
    QStyledItemDelegate::paint(painter, styled, index);
}
