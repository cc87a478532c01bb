#pragma once

#include <QComboBox>

// Chooses the namespace of a new node among the models that may be edited,
// following model locking while it is open; bounded by a minimum and a
// maximum index. Only the user's choice is announced.
class DialogWidgetNamespace : public QComboBox
{
    Q_OBJECT
public:
    explicit DialogWidgetNamespace(QWidget* parent = nullptr);

    // 0 while the list is empty.
    quint16 namespaceIndex() const;
    quint16 minimumNamespaceIndex() const { return m_minimum; }
    // Also shows a namespace that may not be edited; an index outside the
    // table changes nothing.
    void setNamespaceIndex(quint16 index);
    void setMinimumNamespaceIndex(quint16 start);
    // 65535: no maximum.
    void setMaximumNamespaceIndex(quint16 end);
    quint16 maximumNamespaceIndex() const { return m_maximum; }

signals:
    void sigNamespaceChanged(quint16 namespaceIndex);

public slots:
    void sltNamespaceChanged(int row);
    void sltModelLockingChanged(quint16 namespaceIndex);

private:
    static bool isEditable(quint16 index);
    int rowOf(quint16 index) const;
    // At its place in ascending order; answers the row.
    int insertEntry(quint16 index);
    void removeEntry(quint16 index);

    quint16 m_minimum = 0;
    quint16 m_maximum = 0xffff;
    // Set while the chooser changes its own entries.
    bool m_quiet = false;
};
