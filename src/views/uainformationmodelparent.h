#pragma once

#include "views/uainformationmodel.h"

#include <QPointer>

// The tree of the parent picker: a row can be chosen when its node may
// become the parent of one given node, by the node classes of both, the
// reference type that will link them, the namespaces and the locks of the
// models. The nodes of the project's own models are drawn in bold.
class UaInformationModelParent : public UaInformationModel
{
public:
    // node: the node whose parent is chosen (for a new node, its future
    // parent); candidates of a namespace above namespaceIndex are refused.
    UaInformationModelParent(RoDidiNode* root, RoDidiNode* node, const UaNodeId& referenceTypeId,
                             quint16 namespaceIndex, QObject* parent = nullptr);

    void setNode(RoDidiNode* node);
    RoDidiNode* node() const { return m_node.data(); }
    quint16 namespaceIndex() const { return m_namespaceIndex; }
    void setNamespaceIndex(quint16 namespaceIndex) { m_namespaceIndex = namespaceIndex; }
    void setReferenceType(const UaNodeId& referenceTypeId);
    UaNodeId referenceType() const { return m_referenceTypeId; }
    // When not empty, these alone can be chosen.
    void setAllowedParents(const QList<UaNodeId>& allowedParents) { m_allowedParents = allowedParents; }
    QList<UaNodeId> allowedParents() const { return m_allowedParents; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Whether the candidate may become the parent by the rules alone (the
    // namespace limit and the allowed list aside).
    bool acceptsParent(RoDidiNode* candidate) const;

private:
    // Guarded: a picker keeps the model while nodes come and go.
    QPointer<RoDidiNode> m_node;
    UaNodeId m_referenceTypeId;
    quint16 m_namespaceIndex;
    QList<UaNodeId> m_allowedParents;
    // The reference type is HasHistoricalConfiguration or below it; worked
    // out when the type is set, not on every repaint.
    bool m_historicalConfiguration = false;
};
