#include "widgets/fields/delegateitalicabstract.h"

#include "core/model/rodidinode.h"
#include "project/projectmodel.h"

namespace {

ItemNodeFunction& registeredFunction()
{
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
    : CachedRowDelegate(parent)
{
}

int DelegateItalicAbstract::fontChange(const QModelIndex& index) const
{
    RoDidiNode* node = index.internalPointer() ? itemNode(index) : nullptr;
    if (!node)
        return KeepFont;
    int change = Italic;
    switch (node->nodeClass()) {
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
    case RoDidiNode::ReferenceType:
    case RoDidiNode::DataType:
        change = node->isAbstract() ? Italic : Upright;
        break;
    default:
        break;
    }
    if (!ProjectModel::baseModelIndices().contains(node->nodeId().namespaceIndex()))
        change |= Bold;
    return change;
}
