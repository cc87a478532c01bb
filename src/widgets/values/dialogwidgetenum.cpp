/*
 * Fills a combo box with the names of an enumeration, each entry carrying its number as item data.
 * The names come from a property of the DataType node, found through its references. Reading and
 * setting go by the item data and not by the position, and setEnumValue() manages one additional
 * entry for a number without a name.
 */
#include "widgets/values/dialogwidgetenum.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uavalue.h"

#include <QComboBox>
#include <QVBoxLayout>

DialogWidgetEnum::DialogWidgetEnum(const UaNodeId& dataTypeId, QWidget* parent)
    : QWidget(parent), m_dataTypeId(dataTypeId), m_combo(new QComboBox(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo);
    setFocusProxy(m_combo);

    RoDidiNode* node = findNode(dataTypeId);
    // For an unknown DataType the list starts empty, and setEnumValue() can still add its number.
    if (!node)
        return;
    const UaQualifiedName stringsName(QStringLiteral("EnumStrings"), 0);
    const UaQualifiedName valuesName(QStringLiteral("EnumValues"), 0);
    RoDidiNode* strings = nullptr;
    RoDidiNode* values = nullptr;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || reference->referenceTypeId() != UaNodeId(StandardNodeIds::HasProperty, 0)
            || reference->source() != node)
            continue;
        RoDidiNode* target = reference->target();
        if (!target)
            continue;
        // The first of the two properties found ends the search, so at most one of the pointers is
        // set.
        if (target->browseName() == stringsName) {
            strings = target;
            break;
        }
        if (target->browseName() == valuesName) {
            values = target;
            break;
        }
    }
    if (strings) {
        const UaValue texts = strings->value();
        const QList<UaLocalizedText>& list = texts.localizedTexts();
        // These texts carry no numbers: the position is the value, so "Off", "On" become 0 and 1.
        // EnumValues bring their own numbers, which may have gaps.
        for (int j = 0; j < list.size(); ++j)
            m_combo->addItem(list.at(j).text(), j);
    } else if (values) {
        const QList<UaEnumValueType> list = values->value().toEnumValueTypeArray();
        for (const UaEnumValueType& entry : list)
            m_combo->addItem(entry.displayName().text(), entry.value());
    }
    // Connected after filling, because the first entry added becomes current and would emit
    // enumChanged().
    connect(m_combo, &QComboBox::currentIndexChanged, this, &DialogWidgetEnum::sltCurrentIndexChanged);
}

int DialogWidgetEnum::enumValue() const
{
    const QVariant data = m_combo->currentData();
    return m_combo->currentIndex() < 0 || !data.isValid() ? -1 : int(data.toLongLong());
}

void DialogWidgetEnum::setEnumValue(int value)
{
    if (m_extraEntry >= 0 && m_combo->itemData(m_extraEntry).toLongLong() != value) {
        const int extra = m_extraEntry;
        // Cleared before the removal, since removeItem() can change the current index and run
        // listeners at once.
        m_extraEntry = -1;
        m_combo->removeItem(extra);
    }
    for (int i = 0; i < m_combo->count(); ++i) {
        if (m_combo->itemData(i).toLongLong() == value) {
            m_combo->setCurrentIndex(i);
            return;
        }
    }
    // With entries 0 and 1, setting 7 appends "7" at position 2. Setting 1 afterwards removes it
    // again, so such numbers do not pile up.
    m_combo->addItem(QString::number(value), value);
    m_extraEntry = m_combo->count() - 1;
    m_combo->setCurrentIndex(m_extraEntry);
}

void DialogWidgetEnum::sltCurrentIndexChanged()
{
    emit enumChanged();
}
