#include "documents/dialogwidgettarget.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/settingsaccessors.h"
#include "dialogs/dialogbrowsetarget.h"
#include "project/modellocking.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSettings>

#include <algorithm>

const QString DialogWidgetTarget::browseNodeEntry = QStringLiteral("browseNodeEntry");

DialogWidgetTarget::DialogWidgetTarget(quint16 namespaceIndex, RoDidiNode* referenceType, QWidget* parent)
    : QWidget(parent), m_namespaceIndex(namespaceIndex), m_keyNode(guardOf(referenceType)), m_combo(new QComboBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_combo);
    setFocusProxy(m_combo);
    loadList();
    connect(m_combo, &QComboBox::currentIndexChanged, this, &DialogWidgetTarget::sltComboIndexChanges);
}

DialogWidgetTarget::~DialogWidgetTarget()
{
    if (!m_keyNode)
        return;
    QVariantMap counts;
    for (auto it = m_useCounts.cbegin(); it != m_useCounts.cend(); ++it)
        counts.insert(it.key().toString(), it.value());
    std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(QStringLiteral("Target"));
    settings->setValue(settingsKey(), counts);
    settings->setValue(settingsKey() + QStringLiteral("Index"), targetNodeId().toString());
    settings->endGroup();
}

QString DialogWidgetTarget::settingsKey() const
{
    return m_keyNode ? m_keyNode->displayName().text() : QString();
}

UaNodeId DialogWidgetTarget::targetNodeId() const
{
    return m_target ? m_target->nodeId() : UaNodeId();
}

int DialogWidgetTarget::rowOf(const UaNodeId& id) const
{
    const QString text = id.toString();
    for (int row = 0; row < m_combo->count(); ++row) {
        if (m_combo->itemData(row).toString() == text)
            return row;
    }
    return -1;
}

void DialogWidgetTarget::loadList()
{
    m_filling = true;
    m_combo->clear();
    if (m_keyNode) {
        std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(QStringLiteral("Target"));
        const QVariantMap stored = settings->value(settingsKey()).toMap();
        const QString last = settings->value(settingsKey() + QStringLiteral("Index")).toString();
        settings->endGroup();
        m_useCounts.clear();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            m_useCounts.insert(UaNodeId::fromString(it.key()), it.value().toInt());

        // Most used last; equal counts in descending NodeId order.
        QList<UaNodeId> order = m_useCounts.keys();
        std::stable_sort(order.begin(), order.end(), [this](const UaNodeId& a, const UaNodeId& b) {
            const int ca = m_useCounts.value(a);
            const int cb = m_useCounts.value(b);
            if (ca != cb)
                return ca < cb;
            return b < a;
        });
        ModelLocking* locking = ModelLocking::instance();
        for (const UaNodeId& id : order) {
            const RoDidiNode* node = findNode(id);
            if (!node || id.namespaceIndex() >= m_namespaceIndex)
                continue;
            if (!locking->isModelEditable(m_namespaceIndex) && !locking->isModelEditable(id.namespaceIndex()))
                continue;
            m_combo->addItem(node->displayName().text(), id.toString());
        }
        const UaNodeId lastId = UaNodeId::fromString(last);
        const RoDidiNode* lastNode = findNode(lastId);
        if (lastNode && rowOf(lastId) < 0 && lastId.namespaceIndex() <= m_namespaceIndex)
            m_combo->addItem(lastNode->displayName().text(), lastId.toString());
    }
    m_combo->addItem(tr("< Add another target >"), browseNodeEntry);
    m_combo->setCurrentIndex(-1);
    m_lastRow = -1;
    m_filling = false;
}

void DialogWidgetTarget::countUse(const UaNodeId& id)
{
    m_useCounts[id] += 1;
}

void DialogWidgetTarget::insertOnTop(RoDidiNode* node)
{
    m_filling = true;
    m_combo->insertItem(0, node->displayName().text(), node->nodeId().toString());
    if (m_lastRow >= 0)
        ++m_lastRow;
    m_filling = false;
}

void DialogWidgetTarget::setTarget(RoDidiNode* node)
{
    m_target = guardOf(node);
    if (!node)
        return;
    const int row = rowOf(node->nodeId());
    if (row >= 0) {
        selectQuietly(row);
        return;
    }
    countUse(node->nodeId());
    insertOnTop(node);
}

void DialogWidgetTarget::selectQuietly(int row)
{
    m_filling = true;
    m_combo->setCurrentIndex(row);
    m_lastRow = row;
    m_filling = false;
}

void DialogWidgetTarget::sltComboIndexChanges(int index)
{
    if (m_filling || index < 0)
        return;
    const QString data = m_combo->itemData(index).toString();
    if (data != browseNodeEntry) {
        const UaNodeId id = UaNodeId::fromString(data);
        countUse(id);
        m_target = guardOf(findNode(id));
        m_lastRow = index;
        return;
    }
    if (m_browsing)
        return;
    m_browsing = true;
    const QPointer<DialogWidgetTarget> self(this);
    DialogBrowseTarget dialog(m_namespaceIndex, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The editor may have been closed while the picker ran.
    if (!self)
        return;
    m_browsing = false;
    if (!accepted) {
        // The entry the user had stays chosen.
        selectQuietly(m_lastRow);
        return;
    }
    const UaNodeId id = DialogBrowseTarget::selectedNodeId();
    countUse(id);
    RoDidiNode* node = findNode(id);
    m_target = guardOf(node);
    if (node) {
        insertOnTop(node);
        selectQuietly(0);
    } else {
        selectQuietly(m_lastRow);
    }
}
