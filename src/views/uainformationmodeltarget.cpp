/*
 * Makes a row selectable only if the model that would store the reference can be locked; rows
 * without a node can't be chosen.
 */
#include "views/uainformationmodeltarget.h"

#include "core/model/rodidinode.h"
#include "project/modellocking.h"

UaInformationModelTarget::UaInformationModelTarget(quint16 namespaceIndex, RoDidiNode* root, QObject* parent)
    : UaInformationModel(root, parent), m_namespaceIndex(namespaceIndex)
{
}

Qt::ItemFlags UaInformationModelTarget::flags(const QModelIndex& index) const
{
    const RoDidiNode* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    const quint16 candidate = node->nodeId().namespaceIndex();
    // From namespace 2, a candidate of 5 asks for model 5 and a candidate of 0 for model 2.
    const quint16 storing = candidate > m_namespaceIndex ? candidate : m_namespaceIndex;
    return ModelLocking::instance()->canLock(storing) ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
