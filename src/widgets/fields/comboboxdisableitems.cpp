/*
 * Entries are greyed through the flags and text colour of their items in a QStandardItemModel;
 * with a model of another type the calls change nothing.
 */
#include "widgets/fields/comboboxdisableitems.h"

#include <QStandardItemModel>

ComboBoxDisableItems::ComboBoxDisableItems(QWidget* parent)
    : QComboBox(parent)
{
}

void ComboBoxDisableItems::setItemEnabled(int index, bool enabled)
{
    if (index < 0 || index >= count())
        return;
    auto* items = qobject_cast<QStandardItemModel*>(model());
    QStandardItem* item = items ? items->item(index, 0) : nullptr;
    if (!item)
        return;
    const Qt::ItemFlags both = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    item->setFlags(enabled ? item->flags() | both : item->flags() & ~both);
    // An invalid QVariant removes the entry's own colour, so it is drawn in the normal text colour
    // again.
    if (enabled)
        item->setData(QVariant(), Qt::ForegroundRole);
    else
        item->setData(palette().color(QPalette::Disabled, QPalette::Text), Qt::ForegroundRole);
}

void ComboBoxDisableItems::setAllItemsEnabled(bool enabled)
{
    for (int i = 0; i < count(); ++i)
        setItemEnabled(i, enabled);
}
