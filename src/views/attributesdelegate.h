#pragma once

#include <QStyledItemDelegate>

class QTreeView;

// Draws the long values of the attribute panel (texts, values, access
// levels, paths, descriptions) word-wrapped at the width of the value column,
// with rows as tall as the text; a selected one is highlighted around its
// text only. Every other cell is the base delegate's.
class AttributesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The parent is the view served.
    explicit AttributesDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the cell is drawn wrapped: column 1 of a row of one of the
    // wrapped kinds.
    static bool isWrapped(const QModelIndex& index);
    // Where paint() puts the cell's text.
    static QRect textArea(QPainter* painter, const QStyleOptionViewItem& option, const QString& text);

private:
    QTreeView* m_view;
};
