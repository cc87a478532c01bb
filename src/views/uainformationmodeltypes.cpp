/*
 * Narrows the flags of the browsed tree so that rows of the four type classes can be selected
 * while other rows are at most enabled.
 */
#include "views/uainformationmodeltypes.h"

#include "core/model/rodidinode.h"

UaInformationModelTypes::UaInformationModelTypes(RoDidiNode* root, QObject* parent)
    : UaInformationModelBrowse(root, parent)
{
}

bool UaInformationModelTypes::isTypeNode(const RoDidiNode* node)
{
    switch (node->nodeClass()) {
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
    case RoDidiNode::ReferenceType:
    case RoDidiNode::DataType:
        return true;
    default:
        return false;
    }
}

Qt::ItemFlags UaInformationModelTypes::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags browse = UaInformationModelBrowse::flags(index);
    const RoDidiNode* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    // Masking can only take flags away, so a row the base leaves disabled stays disabled.
    if (isTypeNode(node))
        return browse & (Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return browse & Qt::ItemIsEnabled;
}
