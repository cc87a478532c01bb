/*
 * Turns the DataType form into an editor for an enumeration and converts the rows of its value
 * table into what gets written. The checks and converters read those rows afresh on each call and
 * skip rows without a name, so they agree on which values exist. A caller uses needsEnumValues to
 * choose between the two property writers and passes the matching list from enumStrings or
 * enumValues. The definition is built separately from these properties.
 */
#include "documents/abstractenumerateddatatypedocument.h"

#include "documents/datatypeattributes.h"

#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/askuser.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "documents/enumerateddatatypemodel.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/lumotoolbox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

AbstractEnumeratedDataTypeDocument::AbstractEnumeratedDataTypeDocument(QWidget* parent)
    : AbstractDataTypeDocument(parent)
{
    NodeDocumentForm& f = m_form;
    setModified(false);
    f.parent->setEnabled(false);
    f.isAbstractLabel->hide();
    f.isAbstract->hide();
    // Items are addressed by position, so 3 means the fourth page and depends on the page order of
    // the form.
    f.toolBox->setItemText(3, tr("EnumValues"));
    m_ascending = new QRadioButton(tr("Ascending"), f.childrenPage);
    m_mask = new QRadioButton(tr("Mask"), f.childrenPage);
    m_gaps = new QRadioButton(tr("Gaps"), f.childrenPage);
    auto* row = new QHBoxLayout;
    row->addWidget(m_ascending);
    row->addWidget(m_mask);
    row->addWidget(m_gaps);
    row->addStretch();
    // Position 0 puts the buttons above everything the page already holds.
    if (auto* layout = qobject_cast<QVBoxLayout*>(f.childrenPage->layout()))
        layout->insertLayout(0, row);
    f.nodeId->setIdentifierTypeEnabled(false);
}

bool AbstractEnumeratedDataTypeDocument::isModified() const
{
    // AbstractNodeDocument::isModified also counts a value problem; here neither that nor the
    // references table makes the document modified.
    return modifiedFlag() || (m_childModel && m_childModel->isModified());
}

void AbstractEnumeratedDataTypeDocument::sltClicked(const QModelIndex& index)
{
    // Replaces the column handling of AbstractNodeDocument::sltClicked, whose column numbers
    // belong to the child table of ordinary nodes.
    clickValueRow(index);
}

bool AbstractEnumeratedDataTypeDocument::hasEnumValues() const
{
    const EnumeratedDataTypeModel* model = valueModel();
    if (!model)
        return false;
    // One named row is enough, so a table with only blank rows, or no table at all, counts as
    // having no values.
    for (const EnumeratedDataTypeModelNode* row : model->rows()) {
        if (!row->name().isEmpty())
            return true;
    }
    return false;
}

void AbstractEnumeratedDataTypeDocument::warnNoEnumValues()
{
    askUser(QuestionKind::Critical, tr("Enumeration without enum values"),
            tr("No enum values are defined. Enumerations without enum values are not supported"), AskButton::Ok);
}

bool AbstractEnumeratedDataTypeDocument::needsEnumValues() const
{
    const EnumeratedDataTypeModel* model = valueModel();
    if (!model)
        return false;
    // Only the rows that are written count: EnumStrings give the i-th
    // written name the value i.
    qint64 expected = 0;
    // Rows A=0, unnamed, B=1 give false, since the unnamed row does not raise the expected number.
    // Rows A=0, B=2 give true at B, where 1 was expected, and a single row A=1 gives true at once.
    for (const EnumeratedDataTypeModelNode* row : model->rows()) {
        if (row->name().isEmpty())
            continue;
        if (row->value() != expected || !row->description().isNull())
            return true;
        ++expected;
    }
    return false;
}

QList<UaLocalizedText> AbstractEnumeratedDataTypeDocument::enumStrings() const
{
    // The position in this list is the only carrier of the number, so it represents the rows
    // correctly just when needsEnumValues is false.
    return valueNames();
}

QList<UaEnumValueType> AbstractEnumeratedDataTypeDocument::enumValues() const
{
    QList<UaEnumValueType> values;
    if (const EnumeratedDataTypeModel* model = valueModel()) {
        for (const EnumeratedDataTypeModelNode* row : model->rows()) {
            if (!row->name().isEmpty())
                values.append(UaEnumValueType(row->value(), UaLocalizedText(row->name(), QString()),
                                              row->description()));
        }
    }
    return values;
}

void AbstractEnumeratedDataTypeDocument::createValuesProperty(RoDidiNode* dataType, const QString& name,
                                                              const UaNodeId& valueDataType, const UaValue& value,
                                                              int count)
{
    // The property goes into the namespace chosen in the form, not into namespace 0 where its
    // value type lives.
    createDataTypeProperty(dataType, name, valueDataType, value, count, namespaceIndex());
}

void AbstractEnumeratedDataTypeDocument::createEnumStringsProperty(RoDidiNode* dataType,
                                                                   const QList<UaLocalizedText>& strings)
{
    // Value and count come from the same list, so the stated array length matches the array
    // written.
    createValuesProperty(dataType, QStringLiteral("EnumStrings"), ns0(StandardNodeIds::LocalizedText),
                         UaValue(strings), int(strings.size()));
}

void AbstractEnumeratedDataTypeDocument::createEnumValuesProperty(RoDidiNode* dataType,
                                                                  const QList<UaEnumValueType>& values)
{
    createValuesProperty(dataType, QStringLiteral("EnumValues"), ns0(StandardNodeIds::EnumValueType),
                         UaValue(values), int(values.size()));
}

void AbstractEnumeratedDataTypeDocument::buildEnumDefinition(UaDataType* dataType) const
{
    buildValueDefinition(dataType);
}
