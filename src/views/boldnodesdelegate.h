#pragma once

#include <QStyledItemDelegate>

// The delegate of the information-model tree and of the dialogs' node trees:
// the nodes of the project's own models are drawn in bold, so that they stand
// out from the nodes of the base models.
class BoldNodesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BoldNodesDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the row is drawn bold (paint) and sized for bold (sizeHint).
    static bool paintsBold(const QModelIndex& index);
    static bool sizesBold(const QModelIndex& index);
};
