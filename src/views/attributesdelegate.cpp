/*
 * Measures and paints the cells of the attribute tree, wrapping column 1 for the kinds that can
 * hold long texts and leaving the other cells to QStyledItemDelegate. sizeHint and paint both ask
 * isWrapped, so a cell measured as wrapped is painted wrapped too. The view comes from the
 * delegate's parent and supplies the column width and the selection.
 */
#include "views/attributesdelegate.h"

#include "views/attributeitem.h"
#include "views/attributesmodel.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QTextOption>
#include <QTreeView>

namespace {

QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

} // namespace

AttributesDelegate::AttributesDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_view(qobject_cast<QTreeView*>(parent))
{
}

bool AttributesDelegate::isWrapped(const QModelIndex& index)
{
    // An index of another model, such as a proxy, fails this cast and is drawn the default way.
    const auto* model = qobject_cast<const AttributesModel*>(index.model());
    if (!model || index.column() != 1)
        return false;
    switch (model->itemOf(index)->kind()) {
    case AttributeItem::TextKind:
    case AttributeItem::ValueKind:
    case AttributeItem::AccessLevelKind:
    case AttributeItem::AccessLevelExKind:
    case AttributeItem::ProjectNameKind:
    case AttributeItem::ProjectFileNameKind:
    case AttributeItem::OutputPathKind:
    case AttributeItem::ModelFileNameKind:
    case AttributeItem::NamespaceUriKind:
    case AttributeItem::TemplateSetDescriptionKind:
    case AttributeItem::TemplateVariableKind:
        return true;
    default:
        return false;
    }
}

QRect AttributesDelegate::textArea(QPainter* painter, const QStyleOptionViewItem& option, const QString& text)
{
    // Five row heights give the text room to wrap; the result is the rectangle of the laid-out
    // text, not this room.
    const QRect room(option.rect.left() + 3, option.rect.top(), option.rect.width(), option.rect.height() * 5);
    return painter->boundingRect(QRectF(room), text, wrapping()).toAlignedRect();
}

QSize AttributesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // Without a tree view as parent there is no column width to wrap to.
    if (!isWrapped(index) || !m_view)
        return base;
    const QRect room(0, 0, m_view->columnWidth(1), base.height());
    return option.fontMetrics.boundingRect(room, Qt::TextWordWrap, index.data().toString()).size();
}

void AttributesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!isWrapped(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = index.data().toString();
    const bool selected = m_view && m_view->selectionModel() && m_view->selectionModel()->isSelected(index);
    // An empty text has no area to fill, so the default painting shows the selection.
    if (selected && text.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    // Set before textArea, which measures with the painter's font.
    painter->setFont(option.font);
    const QRect area = textArea(painter, option, text);
    if (selected) {
        painter->setBrush(QBrush(Qt::darkBlue, Qt::SolidPattern));
        // The 3 pixels reach back over the left margin that textArea leaves.
        painter->drawRect(area.adjusted(-3, 0, 0, -1));
        painter->setPen(Qt::white);
    }
    painter->drawText(QRectF(area), text, wrapping());
    painter->restore();
}
