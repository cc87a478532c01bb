/*
 * Offers the data types below BaseDataType plus one extra entry that stands for the null NodeId.
 * That entry is backed by a private node used as the second root, and the overrides here catch the
 * null id before the base classes see it; other ids go straight to the base. The private node is a
 * member, so it is gone before the base destructors run, which is why the destructor saves and
 * clears the roots itself.
 */
#include "widgets/fields/dialogwidgettypenulldatatype.h"

#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/standardnodeids.h"

#include <QComboBox>

// The base gets no second root at first, because m_nullType is created only after the base is
// built; replaceRoots() then supplies it.
DialogWidgetTypeNullDataType::DialogWidgetTypeNullDataType(QWidget* parent)
    : DialogWidgetTypeDoubleItalic(findNode(UaNodeId(StandardNodeIds::BaseDataType, 0)), nullptr, parent),
      m_nullType(new UaDataType)
{
    m_nullType->setDisplayName(UaLocalizedText(QStringLiteral("NULL"), QString()));
    m_nullType->setIsAbstract(false);
    replaceRoots(findNode(UaNodeId(StandardNodeIds::BaseDataType, 0)), m_nullType.get());
    // A NodeId of no node, so that a first setNodeId() with the null NodeId
    // counts as a change.
    setStoredNodeId(UaNodeId(987789987, 0));
}

DialogWidgetTypeNullDataType::~DialogWidgetTypeNullDataType()
{
    // Stored once, under the group its fill reads; the stores of the kinds
    // below find no root.
    saveRecentTypes();
    setRoot(nullptr);
}

QString DialogWidgetTypeNullDataType::entryText(const UaNodeId& id) const
{
    return id.isNull() ? m_nullType->displayName().text() : DialogWidgetTypeDoubleItalic::entryText(id);
}

bool DialogWidgetTypeNullDataType::canRestore(const UaNodeId& id) const
{
    return id.isNull() || DialogWidgetTypeDoubleItalic::canRestore(id);
}

void DialogWidgetTypeNullDataType::setNodeId(const UaNodeId& id)
{
    if (!id.isNull()) {
        DialogWidgetTypeDoubleItalic::setNodeId(id);
        return;
    }
    // Compared before the next line overwrites the stored id.
    const bool changed = id != storedNodeId();
    setStoredNodeId(id);
    const int current = comboBox()->currentIndex();
    // The add-entry row can be current too, but it stands for no type.
    const bool shown = current >= 0 && current != addEntryRow() && rowNodeId(current) == id;
    if (!shown) {
        const int row = rowOf(id);
        if (row >= 0) {
            selectRow(row);
        } else {
            insertRecentType(id);
            if (changed)
                emit sigNodeIdChanged(id);
        }
    }
    clearTypedText();
}

void DialogWidgetTypeNullDataType::insertRecentType(const UaNodeId& id)
{
    if (id.isNull())
        placeRecentType(id);
    else
        DialogWidgetTypeDoubleItalic::insertRecentType(id);
}
