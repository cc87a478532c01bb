/*
 * Gives each probe document its value table after the base constructor has set up the form. The
 * model is made as a child of the document, installed, and marked unmodified last, so that setting
 * up does not count as an edit.
 */
#include "probedatatypedocuments.h"

#include <QRadioButton>

ProbeEnumerationDocument::ProbeEnumerationDocument(Mode mode, RoDidiNode* node, QWidget* parent)
    : ProbeDataTypeDocumentOf<AbstractEnumeratedDataTypeDocument>(mode, node, parent)
{
    auto* model = new EnumeratedDataTypeModel(this);
    setChildModel(model);
    // QRadioButton emits clicked() for a user's click but not for setChecked(), so this initial
    // choice does not run a numbering slot.
    ascendingButton()->setChecked(true);
    connect(ascendingButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltAscending);
    connect(maskButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltMask);
    connect(gapsButton(), &QRadioButton::clicked, model, &EnumeratedDataTypeModel::sltGaps);
    model->setModified(false);
}

EnumeratedDataTypeModel* ProbeEnumerationDocument::values() const
{
    return qobject_cast<EnumeratedDataTypeModel*>(childModel());
}

ProbeBitfieldDocument::ProbeBitfieldDocument(Mode mode, RoDidiNode* node, QWidget* parent)
    : ProbeDataTypeDocumentOf<AbstractBitfieldDocument>(mode, node, parent)
{
    // For Add the node is itself the supertype; for Modify it is the DataType, so the width comes
    // from one level up. Without a supertype the model gets -1 as its width.
    RoDidiNode* supertype = mode == Add ? node : (node ? node->supertype() : nullptr);
    auto* model = new OptionSetModel(supertype ? bitWidthOfDataType(supertype->nodeId()) : -1, this);
    setChildModel(model);
    numberOptionsAscending();
    model->setModified(false);
}

OptionSetModel* ProbeBitfieldDocument::options() const
{
    return qobject_cast<OptionSetModel*>(childModel());
}
