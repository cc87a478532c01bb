#pragma once

#include "core/values/uanodeid.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QComboBox;
class RoDidiNode;

// The Target editor of a references-table row: the targets used most with
// the row's reference type (the counts kept per reference type in the user's
// settings, group "Target"), then an entry that opens the target picker.
class DialogWidgetTarget : public QWidget
{
    Q_OBJECT
public:
    // The reference type names the recent list; without one only the
    // browse entry is offered and nothing is stored.
    DialogWidgetTarget(quint16 namespaceIndex, RoDidiNode* referenceType, QWidget* parent = nullptr);
    ~DialogWidgetTarget() override;

    RoDidiNode* target() const { return m_target.data(); }
    UaNodeId targetNodeId() const;
    void setTarget(RoDidiNode* node);

    QComboBox* comboBox() const { return m_combo; }
    // The item data of the browse entry.
    static const QString browseNodeEntry;

public slots:
    void sltComboIndexChanges(int index);

private:
    void loadList();
    void countUse(const UaNodeId& id);
    void insertOnTop(RoDidiNode* node);
    void selectQuietly(int row);
    int rowOf(const UaNodeId& id) const;
    QString settingsKey() const;

    quint16 m_namespaceIndex;
    QPointer<RoDidiNode> m_keyNode;
    QPointer<RoDidiNode> m_target;
    QComboBox* m_combo;
    bool m_browsing = false;
    QMap<UaNodeId, int> m_useCounts;
    // Set while the editor changes its own entries.
    bool m_filling = false;
    // The entry chosen before the browse entry was.
    int m_lastRow = -1;
};
