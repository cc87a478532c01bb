#pragma once

#include "widgets/fields/cachedrowdelegate.h"

// The delegate of the information-model tree and of the dialogs' node trees:
// the nodes of the project's own models are drawn in bold, so that they stand
// out from the nodes of the base models.
class BoldNodesDelegate : public CachedRowDelegate
{
    Q_OBJECT
public:
    explicit BoldNodesDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the row is drawn bold (paint) and sized for bold (sizeHint).
    static bool paintsBold(const QModelIndex& index);
    static bool sizesBold(const QModelIndex& index);

protected:
    int fontChange(const QModelIndex& index) const override;
};
