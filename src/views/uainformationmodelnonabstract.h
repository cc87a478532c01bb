#pragma once

#include "views/uainformationmodelbrowse.h"

// The tree of the picker that refuses abstract types: only type nodes whose
// IsAbstract is false can be chosen; the other rows are shown to walk through.
class UaInformationModelNonAbstract : public UaInformationModelBrowse
{
public:
    UaInformationModelNonAbstract(RoDidiNode* root, QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
};
