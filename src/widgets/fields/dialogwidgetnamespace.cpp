#include "widgets/fields/dialogwidgetnamespace.h"

#include "core/values/namespacetable.h"
#include "project/modellocking.h"

namespace {

QString entryText(quint16 index)
{
    const QString uri = index < namespaceCount() ? namespaceUri(index) : QString();
    return QStringLiteral("%1: %2").arg(index).arg(uri);
}

// Changes of the chooser's own making are not the user's.
class Quiet
{
public:
    explicit Quiet(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~Quiet() { m_flag = m_before; }

private:
    bool& m_flag;
    bool m_before;
};

} // namespace

DialogWidgetNamespace::DialogWidgetNamespace(QWidget* parent)
    : QComboBox(parent)
{
    const int count = namespaceCount();
    QString tip;
    for (int i = 0; i < count; ++i) {
        if (isEditable(quint16(i)))
            addItem(entryText(quint16(i)), QVariant::fromValue(quint16(i)));
        tip += QStringLiteral("%1. %2\n").arg(i).arg(namespaceUri(quint16(i)));
    }
    if (this->count() > 0)
        setCurrentIndex(this->count() - 1);
    setToolTip(tip);
    setContentsMargins(0, 0, 0, 0);
    connect(this, &QComboBox::currentIndexChanged, this, &DialogWidgetNamespace::sltNamespaceChanged);
    connect(ModelLocking::instance(), &ModelLocking::lockingChanged, this,
            &DialogWidgetNamespace::sltModelLockingChanged);
}

bool DialogWidgetNamespace::isEditable(quint16 index)
{
    return ModelLocking::instance()->isModelEditable(index);
}

quint16 DialogWidgetNamespace::namespaceIndex() const
{
    return currentIndex() < 0 ? 0 : quint16(currentData().toUInt());
}

int DialogWidgetNamespace::rowOf(quint16 index) const
{
    return findData(QVariant::fromValue(index));
}

int DialogWidgetNamespace::insertEntry(quint16 index)
{
    int row = 0;
    while (row < count() && itemData(row).toUInt() < index)
        ++row;
    insertItem(row, entryText(index), QVariant::fromValue(index));
    return row;
}

void DialogWidgetNamespace::removeEntry(quint16 index)
{
    const int row = rowOf(index);
    if (row >= 0)
        removeItem(row);
}

void DialogWidgetNamespace::setNamespaceIndex(quint16 index)
{
    if (index >= namespaceCount())
        return;
    Quiet quiet(m_quiet);
    // An entry shown only because it was asked for goes again.
    if (currentIndex() >= 0 && !isEditable(namespaceIndex()))
        removeItem(currentIndex());
    const int row = rowOf(index);
    setCurrentIndex(row >= 0 ? row : insertEntry(index));
}

void DialogWidgetNamespace::setMinimumNamespaceIndex(quint16 start)
{
    if (start == m_minimum)
        return;
    Quiet quiet(m_quiet);
    if (start > m_minimum) {
        for (int row = count() - 1; row >= 0; --row) {
            if (itemData(row).toUInt() < start)
                removeItem(row);
        }
    } else {
        for (uint index = start; index < m_minimum && int(index) < namespaceCount(); ++index) {
            if (isEditable(quint16(index)) && rowOf(quint16(index)) < 0)
                insertEntry(quint16(index));
        }
    }
    m_minimum = start;
}

void DialogWidgetNamespace::setMaximumNamespaceIndex(quint16 end)
{
    if (end == m_maximum)
        return;
    if (m_maximum == 0xffff && int(end) == namespaceCount() - 1) {
        m_maximum = end;
        return;
    }
    Quiet quiet(m_quiet);
    if (end < m_maximum) {
        for (int row = count() - 1; row >= 0; --row) {
            if (itemData(row).toUInt() > end)
                removeItem(row);
        }
    } else {
        // Only namespaces of the table get an entry.
        for (uint index = uint(m_maximum) + 1; index <= end && int(index) < namespaceCount(); ++index) {
            if (isEditable(quint16(index)) && rowOf(quint16(index)) < 0 && index >= m_minimum)
                insertEntry(quint16(index));
        }
    }
    m_maximum = end;
}

void DialogWidgetNamespace::sltModelLockingChanged(quint16 index)
{
    Quiet quiet(m_quiet);
    if (isEditable(index)) {
        if (index >= m_minimum && index <= m_maximum && index < namespaceCount() && rowOf(index) < 0)
            setCurrentIndex(insertEntry(index));
    } else if (rowOf(index) >= 0 && rowOf(index) != currentIndex()) {
        removeEntry(index);
    }
}

void DialogWidgetNamespace::sltNamespaceChanged(int row)
{
    if (m_quiet || row < 0)
        return;
    emit sigNamespaceChanged(namespaceIndex());
}
