#pragma once

#include <QStyledItemDelegate>

#include <functional>

class RoDidiNode;

// The node an index of the information model stands for; the views layer
// registers how to find it. Null while nothing is registered.
using ItemNodeFunction = std::function<RoDidiNode*(const QModelIndex& index)>;
void setItemNodeFunction(ItemNodeFunction function);
RoDidiNode* itemNode(const QModelIndex& index);

// Draws the rows of the node pickers: abstract types and every instance in
// italics, the nodes of the user's own models in bold.
class DelegateItalicAbstract : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegateItalicAbstract(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
