#pragma once

#include "views/uainformationmodel.h"

// The tree of the reference-target dialog: a reference between namespaces is
// stored in the model of the higher one, so a target can be chosen only when
// that model may be edited.
class UaInformationModelTarget : public UaInformationModel
{
public:
    // namespaceIndex: that of the node whose reference gets the target.
    UaInformationModelTarget(quint16 namespaceIndex, RoDidiNode* root, QObject* parent = nullptr);

    void setNamespaceIndex(quint16 namespaceIndex) { m_namespaceIndex = namespaceIndex; }
    quint16 namespaceIndex() const { return m_namespaceIndex; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    quint16 m_namespaceIndex;
};
