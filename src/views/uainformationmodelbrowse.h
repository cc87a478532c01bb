#pragma once

#include "views/uainformationmodel.h"

// The tree of the node pickers: rows of namespaces above a limit cannot be
// chosen; every other row is as in the plain tree.
class UaInformationModelBrowse : public UaInformationModel
{
public:
    UaInformationModelBrowse(RoDidiNode* root, QObject* parent = nullptr);

    // 0xFFFF (no limit) until set; pickers set it again on every reuse.
    void setMaxNamespaceIndex(quint16 maximum) { m_maxNamespaceIndex = maximum; }
    quint16 maxNamespaceIndex() const { return m_maxNamespaceIndex; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    quint16 m_maxNamespaceIndex = 0xFFFF;
};
