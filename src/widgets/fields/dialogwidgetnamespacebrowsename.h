#pragma once

#include <QComboBox>

// Chooses the namespace index of a browse name among every namespace of the
// table, by number; each entry's tool tip is its URI.
class DialogWidgetNamespaceBrowseName : public QComboBox
{
    Q_OBJECT
public:
    explicit DialogWidgetNamespaceBrowseName(QWidget* parent = nullptr);

    // 0 while no entry is current.
    quint16 namespaceIndex() const;
    // An index that is not listed is appended as the last entry.
    void setNamespaceIndex(quint16 index);
    void setMaximumNamespaceIndex(quint16 end);

private:
    void addEntry(quint16 index);
    // Before the first entry with a greater index.
    void insertEntry(quint16 index);
    void setToolTips();

    quint16 m_maximum = 0;
};
