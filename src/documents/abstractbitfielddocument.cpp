/*
 * Adapts the DataType form to option sets and keeps the bit table in step with the chosen
 * supertype. The Parent field's parentChanged signal leads to sltParentChanged, which turns the
 * supertype into a bit count and hands it to the OptionSetModel in m_childModel. Clicks, option
 * names and the definition are passed on to the value table code of the base class.
 */
#include "documents/abstractbitfielddocument.h"

#include "core/values/standardnodeids.h"
#include "documents/enumerateddatatypemodel.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/lumotoolbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

AbstractBitfieldDocument::AbstractBitfieldDocument(QWidget* parent) : AbstractDataTypeDocument(parent)
{
    NodeDocumentForm& f = m_form;
    setModified(false);
    f.parent->setEnabled(true);
    connect(f.parent, qOverload<RoDidiNode*, RoDidiNode*>(&DialogWidgetParent::parentChanged), this,
            &AbstractBitfieldDocument::sltParentChanged);
    f.isAbstractLabel->hide();
    f.isAbstract->hide();
    f.addSubtype->hide();
    f.toolBox->setItemText(3, tr("OptionSetValues"));
    f.nodeId->setIdentifierTypeEnabled(false);
}

bool AbstractBitfieldDocument::isModified() const
{
    // Without a child model the document's own flag alone decides.
    return modifiedFlag() || (m_childModel && m_childModel->isModified());
}

void AbstractBitfieldDocument::sltClicked(const QModelIndex& index)
{
    clickValueRow(index);
}

int AbstractBitfieldDocument::bitWidthOfDataType(const UaNodeId& dataType)
{
    // The numbers below stand for the integer types in namespace 0 alone; the same number in
    // another namespace is a different type. UInt16 gives 16, while Float falls through to -1.
    if (dataType.namespaceIndex() != 0 || dataType.identifierType() != UaNodeId::Numeric)
        return -1;
    switch (dataType.numericIdentifier()) {
    case StandardNodeIds::SByte:
    case StandardNodeIds::Byte: return 8;
    case StandardNodeIds::Int16:
    case StandardNodeIds::UInt16: return 16;
    case StandardNodeIds::Int32:
    case StandardNodeIds::UInt32: return 32;
    case StandardNodeIds::Int64:
    case StandardNodeIds::UInt64: return 64;
    default: return -1;
    }
}

void AbstractBitfieldDocument::sltParentChanged(RoDidiNode* oldParent, RoDidiNode* newParent)
{
    if (oldParent == newParent)
        return;
    // The cast gives null for a missing model as well as for one of another kind, so the option
    // table must be in place before a parent change can reach it.
    auto* model = qobject_cast<OptionSetModel*>(m_childModel);
    if (!model)
        return;
    model->setBitCount(newParent ? bitWidthOfDataType(newParent->nodeId()) : -1);
}

void AbstractBitfieldDocument::numberOptionsAscending()
{
    if (auto* model = qobject_cast<OptionSetModel*>(m_childModel))
        model->sltAscending();
}

QList<UaLocalizedText> AbstractBitfieldDocument::optionNames() const
{
    return valueNames();
}

void AbstractBitfieldDocument::buildOptionSetDefinition(UaDataType* dataType) const
{
    buildValueDefinition(dataType);
}
