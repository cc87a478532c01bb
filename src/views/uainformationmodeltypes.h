#pragma once

#include "views/uainformationmodelbrowse.h"

// The tree of the type pickers: only ObjectTypes, VariableTypes,
// ReferenceTypes and DataTypes can be chosen; the other rows are shown to
// walk through.
class UaInformationModelTypes : public UaInformationModelBrowse
{
public:
    UaInformationModelTypes(RoDidiNode* root, QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static bool isTypeNode(const RoDidiNode* node);
};
