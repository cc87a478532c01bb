/*
 * Decides which rows of the parent tree can be picked and how they are drawn. The view asks
 * flags() for each row: the namespace limit comes first, then the allowed list if there is one,
 * and only without such a list the class rules of acceptsParent(). Those rules read the placed
 * node and the reference type held by the model, so they follow setNode() and setReferenceType()
 * at the next query. Neither setter signals the view.
 */
#include "views/uainformationmodelparent.h"

#include "core/model/instancedeclarations.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"

#include <QFont>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

const Qt::ItemFlags Choosable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

bool isInstanceClass(int nodeClass)
{
    return nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::Method;
}

} // namespace

UaInformationModelParent::UaInformationModelParent(RoDidiNode* root, RoDidiNode* node,
                                                   const UaNodeId& referenceTypeId, quint16 namespaceIndex,
                                                   QObject* parent)
    : UaInformationModel(root, parent), m_node(guardOf(node)), m_namespaceIndex(namespaceIndex)
{
    // Goes through the setter so that m_historicalConfiguration is worked out together with the
    // id.
    setReferenceType(referenceTypeId);
}

void UaInformationModelParent::setNode(RoDidiNode* node)
{
    m_node = guardOf(node);
}

void UaInformationModelParent::setReferenceType(const UaNodeId& referenceTypeId)
{
    m_referenceTypeId = referenceTypeId;
    m_historicalConfiguration =
        RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasHistoricalConfiguration), true).contains(referenceTypeId);
}

bool UaInformationModelParent::acceptsParent(RoDidiNode* candidate) const
{
    // With no placed node, or one deleted meanwhile, the rules refuse every candidate; an allowed
    // list in flags() still works.
    RoDidiNode* placed = m_node.data();
    if (!placed || !candidate)
        return false;
    const int candidateClass = candidate->nodeClass();
    ModelLocking* locking = ModelLocking::instance();
    const bool lockableModel = locking->canLock(candidate->nodeId().namespaceIndex());
    // Only a placed instance declaration needs an editable candidate; any other instance passes
    // here whatever the locks say.
    auto editableWhenDeclaration = [&]() { return !isInstanceDeclaration(placed) || locking->isEditable(candidate); };

    switch (placed->nodeClass()) {
    case RoDidiNode::Object:
        // This case returns before any lock is asked; with other reference types an Object follows
        // the Method rules below.
        if (m_historicalConfiguration)
            return candidateClass == RoDidiNode::Object || candidateClass == RoDidiNode::Variable
                || candidateClass == RoDidiNode::View;
        Q_FALLTHROUGH();
    case RoDidiNode::Method:
        if (candidateClass == RoDidiNode::Object)
            return editableWhenDeclaration();
        return candidateClass == RoDidiNode::ObjectType && lockableModel;
    case RoDidiNode::Variable:
        if (isInstanceClass(candidateClass)) {
            // A property takes no Variable below it, and a Method takes only properties: a
            // Variable of another type is refused there.
            if (candidateClass == RoDidiNode::Variable
                && candidate->typeDefinitionId() == ns0(StandardNodeIds::PropertyType))
                return false;
            if (candidateClass == RoDidiNode::Method
                && placed->typeDefinitionId() != ns0(StandardNodeIds::PropertyType))
                return false;
            return editableWhenDeclaration();
        }
        return (candidateClass == RoDidiNode::ObjectType || candidateClass == RoDidiNode::VariableType)
            && lockableModel;
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
    case RoDidiNode::ReferenceType:
        return candidateClass == placed->nodeClass();
    case RoDidiNode::DataType: {
        if (candidateClass != RoDidiNode::DataType || candidate->nodeId() == ns0(StandardNodeIds::OptionSet))
            return false;
        // Only the direct supertype counts: a child of Union or OptionSet is refused, a grandchild
        // is not, and a DataType without a supertype is accepted.
        const RoDidiNode* super = candidate->supertype();
        return !super
               || (super->nodeId() != ns0(StandardNodeIds::Union)
                   && super->nodeId() != ns0(StandardNodeIds::OptionSet));
    }
    case RoDidiNode::View:
        return candidateClass == RoDidiNode::Object;
    default:
        return false;
    }
}

Qt::ItemFlags UaInformationModelParent::flags(const QModelIndex& index) const
{
    RoDidiNode* candidate = nodeOf(index);
    // Comes before the allowed list: with a limit of 2, a candidate of namespace 3 is refused even
    // when listed.
    if (!candidate || candidate->nodeId().namespaceIndex() > m_namespaceIndex)
        return Qt::NoItemFlags;
    if (!m_allowedParents.isEmpty())
        return m_allowedParents.contains(candidate->nodeId()) ? Choosable : Qt::NoItemFlags;
    return acceptsParent(candidate) ? Choosable : Qt::NoItemFlags;
}

QVariant UaInformationModelParent::data(const QModelIndex& index, int role) const
{
    const RoDidiNode* node = nodeOf(index);
    if (!node)
        return QVariant();
    if (role == Qt::FontRole) {
        QFont font;
        if (!ProjectModel::baseModelNamespaces().contains(node->nodeId().namespaceIndex()))
            font.setWeight(QFont::Bold);
        return font;
    }
    return UaInformationModel::data(index, role);
}
