#include "widgets/fields/dialogwidgetnamespacebrowsename.h"

#include "core/values/namespacetable.h"

namespace {

// The table may have shrunk since the entry was made.
QString uriOf(int index)
{
    return index >= 0 && index < namespaceCount() ? namespaceUri(quint16(index)) : QString();
}

} // namespace

DialogWidgetNamespaceBrowseName::DialogWidgetNamespaceBrowseName(QWidget* parent)
    : QComboBox(parent)
{
    const int count = namespaceCount();
    for (int i = 0; i < count; ++i)
        addEntry(quint16(i));
    m_maximum = quint16(qMax(0, count - 1));
    setCurrentIndex(this->count() - 1);
    setToolTips();
    setContentsMargins(0, 0, 0, 0);
}

quint16 DialogWidgetNamespaceBrowseName::namespaceIndex() const
{
    return currentIndex() < 0 ? 0 : quint16(currentData().toUInt());
}

void DialogWidgetNamespaceBrowseName::addEntry(quint16 index)
{
    addItem(QString::number(index), QVariant::fromValue(index));
}

void DialogWidgetNamespaceBrowseName::insertEntry(quint16 index)
{
    int row = 0;
    while (row < count() && itemData(row).toUInt() < index)
        ++row;
    insertItem(row, QString::number(index), QVariant::fromValue(index));
}

void DialogWidgetNamespaceBrowseName::setNamespaceIndex(quint16 index)
{
    const int row = findData(QVariant::fromValue(index));
    if (row >= 0) {
        setCurrentIndex(row);
        return;
    }
    addEntry(index);
    setToolTips();
    setCurrentIndex(count() - 1);
}

void DialogWidgetNamespaceBrowseName::setMaximumNamespaceIndex(quint16 end)
{
    if (end == m_maximum)
        return;
    if (end < m_maximum) {
        // By index, not by row: an appended entry may stand out of order.
        for (int row = count() - 1; row >= 0; --row) {
            if (itemData(row).toUInt() > end)
                removeItem(row);
        }
    } else {
        for (uint index = uint(m_maximum) + 1; index <= end; ++index) {
            if (findData(QVariant::fromValue(quint16(index))) < 0)
                insertEntry(quint16(index));
        }
    }
    m_maximum = end;
    setToolTips();
}

void DialogWidgetNamespaceBrowseName::setToolTips()
{
    QString all;
    for (int row = 0; row < count(); ++row) {
        const int index = int(itemData(row).toUInt());
        const QString uri = uriOf(index);
        setItemData(row, uri, Qt::ToolTipRole);
        all += QStringLiteral("%1. %2\n").arg(index).arg(uri);
    }
    setToolTip(all);
}
