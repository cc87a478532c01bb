/*
 * Edits the fields of a structure or union, writes them into its definition and can build a
 * VariableType that mirrors the DataType. Edits of the field table and a new parent lead to
 * sltModelChanged, which sets OK from the fields, the supertype and the recursion test.
 * m_chosenParent carries the supertype between these steps. The companion VariableType is found
 * and named by convention: variableTypeNameForDataType serves both the creation and each lookup,
 * so the two must agree.
 */
#include "documents/abstractstructureddatatypedocument.h"

#include "core/model/datatypehelpers.h"
#include "core/model/istantiator.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunionfield.h"
#include "core/values/standardnodeids.h"
#include "core/values/symbolicnamevalidator.h"
#include "core/values/traceoutput.h"
#include "documents/structuredtypemodel.h"
#include "formats/nodeset/nodesetnames.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

// The model is installed and the flags are cleared before the connects, so building the form does
// not run the slots below. The union box is disabled because newParentNode sets it from the chosen
// supertype.
AbstractStructuredDataTypeDocument::AbstractStructuredDataTypeDocument(QWidget* parent)
    : AbstractDataTypeDocument(parent)
{
    auto* model = new StructuredTypeModel(namespaceIndex(), this);
    setChildModel(model);
    model->setModified(false);

    setModified(false);
    m_form.addVariableTypeLabel->show();
    m_form.addVariableType->show();
    setEncodingIdsVisible(true);

    connect(m_form.addVariableType, &QCheckBox::clicked, this,
            &AbstractStructuredDataTypeDocument::sltVariableTypeChanged);
    connect(model, &StructuredTypeModel::sigModified, this, &AbstractStructuredDataTypeDocument::sltModelChanged);
    connect(m_form.isAbstract, &QCheckBox::toggled, this, &AbstractStructuredDataTypeDocument::sltModelChanged);

    m_form.parent->setEnabled(true);
    m_form.nodeId->setIdentifierTypeEnabled(false);
    m_form.isUnion->setEnabled(false);
}

// Null if the child model is missing or of another class, which is why the callers test the
// result.
StructuredTypeModel* AbstractStructuredDataTypeDocument::fieldModel() const
{
    return qobject_cast<StructuredTypeModel*>(m_childModel);
}

bool AbstractStructuredDataTypeDocument::isUnionNode(const RoDidiNode* node)
{
    return node && StandardIds::is(node->nodeId(), StandardNodeIds::Union);
}

bool AbstractStructuredDataTypeDocument::isStructureNode(const RoDidiNode* node)
{
    return node && StandardIds::is(node->nodeId(), StandardNodeIds::Structure);
}

// --- slots -------------------------------------------------------------------------

void AbstractStructuredDataTypeDocument::sltNamespaceChanged(quint16 ns)
{
    AbstractDataTypeDocument::sltNamespaceChanged(ns);
    // AbstractNodeDocument::sltNamespaceChanged returns before the child rows for a DataType, so
    // the field model gets the namespace here.
    if (StructuredTypeModel* model = fieldModel())
        model->setNamespaceIndex(ns);
}

void AbstractStructuredDataTypeDocument::sltModified()
{
    AbstractNodeDocument::sltModified();
    // sltModelChanged sets the button from its own rules alone. It runs only if the base left OK
    // enabled, since it could otherwise enable the button over a refusal of the base.
    if (m_form.ok->isEnabled())
        sltModelChanged();
}

// True if a supertype brings fields along or at least one row has a name. Structure and
// BaseDataType are passed over as supertypes, and rows with an empty name do not count.
bool AbstractStructuredDataTypeDocument::hasContent() const
{
    RoDidiNode* supertype = m_chosenParent.data();
    if (supertype && !isStructureNode(supertype) && !StandardIds::is(supertype->nodeId(), StandardNodeIds::BaseDataType)
        && fieldCountWithSupertypes(supertype) > 0)
        return true;
    if (const StructuredTypeModel* model = fieldModel()) {
        for (const StructuredTypeModelNode* row : model->rows()) {
            if (!row->fieldName().isEmpty())
                return true;
        }
    }
    return false;
}

void AbstractStructuredDataTypeDocument::sltModelChanged()
{
    const bool content = hasContent();
    limitNamespaceToFieldTypes();
    // An abstract type may be empty, a concrete one needs content.
    bool enable = content || m_form.isAbstract->isChecked();
    // A structure that contains itself has no finite encoding. Without an id for the edited
    // structure there is nothing a field could refer back to, so the test is skipped.
    const UaNodeId self = editedStructureId();
    if (enable && !self.isNull()) {
        if (const StructuredTypeModel* model = fieldModel())
            enable = !model->hasRecursiveField(self);
    }
    m_form.ok->setEnabled(enable);
}

void AbstractStructuredDataTypeDocument::sltVariableTypeChanged()
{
    if (StructuredTypeModel* model = fieldModel())
        model->setReadWriteColumns(m_form.addVariableType->isChecked());
}

// Ignores an index of another model and disabled cells. A click outside the four action columns
// returns before the model is marked as modified.
void AbstractStructuredDataTypeDocument::sltClicked(const QModelIndex& index)
{
    StructuredTypeModel* model = fieldModel();
    if (!index.isValid() || !model || index.model() != model || !model->flags(index).testFlag(Qt::ItemIsEnabled))
        return;
    switch (index.column()) {
    case 10: model->moveRowUp(index); break;
    case 11: model->moveRowDown(index); break;
    case 12: duplicateChildRow(index); break;
    case 13: removeChildRow(index); break;
    default: return;
    }
    model->setModified(true);
}

void AbstractStructuredDataTypeDocument::newParentNode(RoDidiNode* oldParent, RoDidiNode* newParent)
{
    // Stored first because sltModelChanged at the end reads it through hasContent to count the
    // inherited fields.
    m_chosenParent = guardOf(newParent);
    // The old parent is handled before the new one, so a change from Union to Union ends with the
    // union form.
    if (isUnionNode(oldParent)) {
        showWidgetSet(false);
        m_form.isUnion->setChecked(false);
        setFieldColumnWidths(false);
    }
    if (isUnionNode(newParent)) {
        showWidgetSet(true);
        m_form.isUnion->setChecked(true);
        setFieldColumnWidths(true);
    }
    // The model gets the names of the fields that the new supertype brings along; without a parent
    // the list is emptied, so no names of the old one remain.
    if (StructuredTypeModel* model = fieldModel())
        model->setSupertypeFieldNames(newParent ? structureFieldNames(newParent) : QStringList());
    // The box follows the new supertype, not only the one the document
    // opened with.
    judgeVariableTypeBox(newParent);
    sltModelChanged();
}

// newParentNode passes true for a Union, and the box for the VariableType is hidden then.
void AbstractStructuredDataTypeDocument::showWidgetSet(bool structureSet)
{
    AbstractNodeDocument::showWidgetSet(structureSet);
    m_form.addVariableTypeLabel->setVisible(!structureSet);
    m_form.addVariableType->setVisible(!structureSet);
}

void AbstractStructuredDataTypeDocument::setFieldColumnWidths(bool isUnion)
{
    QTreeView* view = m_form.childrenView;
    view->setColumnWidth(3, 60);
    // The header keeps a minimum width; hidden is the width 0 a union asks.
    for (int column : {5, 8, 9}) {
        view->setColumnHidden(column, isUnion);
        if (!isUnion)
            view->setColumnWidth(column, 60);
    }
}

// Enables the box only if the new VariableType would find a supertype: supertypeVariableType gives
// the place to search and findVariableTypeOfDataType looks there for the supertype's own
// VariableType. A document that already has a VariableType is left alone.
void AbstractStructuredDataTypeDocument::judgeVariableTypeBox(RoDidiNode* supertype)
{
    QCheckBox* box = m_form.addVariableType;
    if (hasOwnVariableType())
        return;
    // Below Structure the VariableType goes below BaseDataVariableType.
    const bool hasSupertypeVariableType = !supertype || isStructureNode(supertype) || isUnionNode(supertype)
                                          || findVariableTypeOfDataType(
                                                 UaQualifiedName(variableTypeNameForDataType(
                                                                     supertype->browseName().name(), false),
                                                                 supertype->nodeId().namespaceIndex()),
                                                 supertype->nodeId(), supertypeVariableType(supertype));
    if (hasSupertypeVariableType) {
        // A read-only document keeps every field disabled.
        if (!m_form.name->isEnabled())
            return;
        box->setEnabled(true);
        box->setToolTip(QString());
        return;
    }
    if (box->isChecked()) {
        // setChecked does not emit clicked, the signal the slot is connected to, so the read and
        // write columns are updated by a direct call.
        box->setChecked(false);
        sltVariableTypeChanged();
    }
    box->setEnabled(false);
    box->setToolTip(tr("Adding VariableType for DataType is disabled because there is no VariableType for the super "
                       "type."));
}

// --- checks ------------------------------------------------------------------------

bool AbstractStructuredDataTypeDocument::checkOptionalFieldCount()
{
    RoDidiNode* supertype = m_chosenParent.data();
    int count = 0;
    if (supertype && !isStructureNode(supertype) && !isUnionNode(supertype))
        count = optionalFieldCountWithSupertypes(supertype);
    if (const StructuredTypeModel* model = fieldModel()) {
        for (const StructuredTypeModelNode* row : model->rows()) {
            if (row->isOptional())
                ++count;
        }
    }
    if (count <= 32)
        return true;
    tracePrintLine(tr("%1 optional fields are specified for structure %2. 32 optional fields are supported at most.")
                       .arg(count)
                       .arg(m_form.name->text()),
                   1);
    return false;
}

// Stops at the first bad name, selects its row and tells the user. Empty names pass, because such
// rows are not written to the definition.
bool AbstractStructuredDataTypeDocument::checkFieldNamesAreXmlNames()
{
    const StructuredTypeModel* model = fieldModel();
    if (!model)
        return true;
    const QList<StructuredTypeModelNode*> rows = model->rows();
    for (int i = 0; i < rows.size(); ++i) {
        const QString name = rows.at(i)->fieldName();
        if (name.isEmpty() || isXmlName(name))
            continue;
        QTreeView* view = m_form.childrenView;
        // The position in rows() serves as the row in the view, so both must keep the same order.
        view->setCurrentIndex(view->model()->index(i, 0, view->rootIndex()));
        view->setFocus(Qt::OtherFocusReason);
        askUser(QuestionKind::Warning, tr("Invalid field name"),
                tr("The field name \"%1\" cannot be the name of an XML element, which the XML encoding and the "
                   "XML schema of the structure need. A field name starts with a letter or \"_\" and holds "
                   "letters, digits, \"_\", \"-\" and \".\" only.")
                    .arg(name),
                AskButton::Ok);
        return false;
    }
    return true;
}

// A DataType must not lie in a lower namespace than the types of its fields: fields from 0 and 3
// set the minimum to 3, and no named field sets it to 0.
void AbstractStructuredDataTypeDocument::limitNamespaceToFieldTypes()
{
    const StructuredTypeModel* model = fieldModel();
    if (!model)
        return;
    quint16 highest = 0;
    for (const StructuredTypeModelNode* row : model->rows()) {
        if (!row->fieldName().isEmpty())
            highest = qMax(highest, row->dataType().namespaceIndex());
    }
    DialogWidgetNamespace* field = m_form.namespaceField;
    // A removed field lowers the bound again.
    if (field->minimumNamespaceIndex() != highest)
        field->setMinimumNamespaceIndex(highest);
}

// --- the definition ------------------------------------------------------------------

void AbstractStructuredDataTypeDocument::fillDefinitionFields(DaAbstractEncoding* definition) const
{
    auto* structure = dynamic_cast<DaStructure*>(definition);
    const StructuredTypeModel* model = fieldModel();
    if (!structure || !model)
        return;
    // Each definition type other than Structure gets union fields.
    const bool isUnion = structure->definitionType() != DaAbstractEncoding::Structure;
    const SymbolicNameValidator& validator = SymbolicNameValidator::instance();
    for (const StructuredTypeModelNode* row : model->rows()) {
        if (row->fieldName().isEmpty())
            continue;
        DaField* field = isUnion ? new DaUnionField(row->fieldName()) : new DaField(row->fieldName());
        QString symbolic = row->symbolicName();
        // An unusable symbolic name is repaired, not refused. The comparison below sees the
        // repaired form, so a field name that is no valid symbol gets its repaired one stored.
        if (validator.check(symbolic) != SymbolicNameValidator::Valid)
            symbolic = validator.makeValid(symbolic);
        // Stored only where it differs, as a loaded definition holds it.
        if (symbolic != row->fieldName())
            field->setSymbolicName(symbolic);
        field->setDataTypeId(row->dataType());
        // The table knows only scalar and array, so the rank is -1 or 1.
        field->setValueRank(row->isArray() ? 1 : -1);
        field->setOptional(row->isOptional());
        field->setDescription(UaLocalizedText(row->description(), QString()));
        field->setArrayDimensions(row->arrayDimensions());
        field->setMaxStringLength(row->maxStringLength());
        structure->addChild(field);
    }
}

// --- the companion VariableType ------------------------------------------------------

QString AbstractStructuredDataTypeDocument::variableTypeNameForDataType(const QString& name, bool isArray)
{
    QString result = name;
    if (name.contains(QLatin1String("DataType")))
        return result.replace(QLatin1String("DataType"), isArray ? QLatin1String("ArrayType") : QLatin1String("Type"));
    if (name.contains(QLatin1String("Type")))
        return result.replace(QLatin1String("Type"),
                              isArray ? QLatin1String("ArrayType") : QLatin1String("VariableType"));
    return result + (isArray ? QLatin1String("Arraytype") : QLatin1String("Type"));
}

// Looks only at direct subtypes of parentType, or of BaseDataVariableType if that is null. Both
// the DataType and the full BrowseName must agree, so a type that merely shares the name is not
// taken.
RoDidiNode* AbstractStructuredDataTypeDocument::findVariableTypeOfDataType(const UaQualifiedName& name,
                                                                            const UaNodeId& dataType,
                                                                            RoDidiNode* parentType)
{
    if (!parentType)
        parentType = findNode(ns0(StandardNodeIds::BaseDataVariableType));
    if (!parentType)
        return nullptr;
    const QList<UaNodeId> subtypeKinds = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasSubtype), true);
    for (const QPointer<UaReference>& reference : parentType->forwardReferences()) {
        if (!reference || reference->source().data() != parentType
            || !subtypeKinds.contains(reference->referenceTypeId()))
            continue;
        RoDidiNode* target = reference->target().data();
        if (target && target->dataType() == dataType && target->browseName() == name)
            return target;
    }
    return nullptr;
}

// Lists the supertypes with the outermost first and without dataType itself: for Structure, A, B,
// C from top to bottom, C gives A and B. Each is paired with the name its VariableType would have.
// The visited set ends a supertype loop, and a null dataType gives an empty list.
QList<QPair<UaQualifiedName, UaNodeId>> AbstractStructuredDataTypeDocument::collectSupertypeChain(RoDidiNode* dataType)
{
    QList<QPair<UaQualifiedName, UaNodeId>> chain;
    QSet<const RoDidiNode*> visited{dataType};
    for (RoDidiNode* type = dataType ? dataType->supertype() : nullptr;
         type && type->nodeClass() == RoDidiNode::DataType && !isStructureNode(type) && !visited.contains(type);
         type = type->supertype()) {
        visited.insert(type);
        chain.prepend({UaQualifiedName(variableTypeNameForDataType(type->browseName().name(), false),
                                       type->nodeId().namespaceIndex()),
                       type->nodeId()});
    }
    return chain;
}

// Descends the VariableTypes in step with the DataTypes. A level without a VariableType restarts
// the search below BaseDataVariableType, so a gap higher up does no harm, but a gap at the nearest
// supertype gives null. An empty chain gives BaseDataVariableType.
RoDidiNode* AbstractStructuredDataTypeDocument::supertypeVariableType(RoDidiNode* dataType)
{
    RoDidiNode* base = findNode(ns0(StandardNodeIds::BaseDataVariableType));
    RoDidiNode* current = base;
    for (const auto& level : collectSupertypeChain(dataType))
        current = findVariableTypeOfDataType(level.first, level.second, current ? current : base);
    return current;
}

// The DataType must already hang below its supertype, because the place of the VariableType is
// derived from that chain. Returns null, before any node is created, if there is no supertype to
// attach to.
RoDidiNode* AbstractStructuredDataTypeDocument::createVariableType(RoDidiNode* dataType)
{
    if (!dataType)
        return nullptr;
    const QString name = variableTypeNameForDataType(dataType->browseName().name(), false);
    RoDidiNode* supertype = supertypeVariableType(dataType);
    // A HasSubtype reference needs both ends.
    if (!supertype) {
        tracePrintLine(tr("No VariableType %1 is created: the supertype of %2 has no VariableType.")
                           .arg(name, dataType->browseName().name()),
                       1);
        return nullptr;
    }
    RoDidiNode* variableType =
        createNode(RoDidiNode::VariableType, uniqueNodeId(RoDidiNode::VariableType, namespaceIndex()));
    if (!variableType)
        return nullptr;
    variableType->setDisplayName(UaLocalizedText(name, QString()));
    variableType->setBrowseName(UaQualifiedName(name, m_form.browseName->qualifiedName().namespaceIndex()));
    variableType->setDataType(dataType->nodeId());
    variableType->setIsAbstract(m_form.isAbstract->isChecked());
    // A structure value is a single value, so the VariableType is a scalar.
    variableType->setValueRank(-1);
    if (const StructuredTypeModel* model = fieldModel()) {
        for (const StructuredTypeModelNode* row : model->rows()) {
            // A field with neither the read nor the write mark stays part of the DataType but gets
            // no Variable of its own.
            if (!row->fieldName().isEmpty() && (row->isReadable() || row->isWriteable()))
                createFieldVariable(variableType, row);
        }
    }
    addReferenceChecked(supertype, variableType, ns0(StandardNodeIds::HasSubtype));
    return variableType;
}

// Makes the component for one field. Its NodeId lies in the namespace of the VariableType, its
// BrowseName in that of the document. An optional field becomes an Optional component, any other a
// Mandatory one.
RoDidiNode* AbstractStructuredDataTypeDocument::createFieldVariable(RoDidiNode* variableType,
                                                                    const StructuredTypeModelNode* row)
{
    if (!variableType || !row)
        return nullptr;
    RoDidiNode* variable = createNode(RoDidiNode::Variable,
                                      uniqueNodeId(RoDidiNode::Variable, variableType->nodeId().namespaceIndex()));
    if (!variable)
        return nullptr;
    variable->setBrowseName(UaQualifiedName(row->fieldName(), namespaceIndex()));
    variable->setDisplayName(UaLocalizedText(row->fieldName(), QString()));
    // Stored only if the row has a symbolic name of its own.
    if (row->hasOwnSymbolicName())
        variable->setSymbolicName(row->symbolicName());
    variable->setDataType(row->dataType());
    variable->setMinimumSamplingInterval(0.0);
    variable->setHistorizing(false);
    variable->setValueRank(row->isArray() ? 1 : -1);
    // Bit 1 is CurrentRead and bit 2 CurrentWrite: a field marked for both gets 3, one only for
    // reading 1.
    variable->setAccessLevel(quint8((row->isReadable() ? 1 : 0) | (row->isWriteable() ? 2 : 0)));
    variable->setModellingRule(row->isOptional() ? ns0(StandardNodeIds::ModellingRule_Optional)
                                                 : ns0(StandardNodeIds::ModellingRule_Mandatory));
    variable->setModelParent(variableType);
    addReferenceChecked(variableType, variable, ns0(StandardNodeIds::HasComponent));
    typeFieldVariable(variable, row);
    return variable;
}

// Gives the Variable the VariableType that belongs to the field's DataType: a scalar of
// "MotorDataType" looks for "MotorType", an array for "MotorArrayType". The null parent limits the
// search to direct subtypes of BaseDataVariableType. If none is found, or the DataType is unknown,
// the Variable is a plain BaseDataVariableType without further children.
void AbstractStructuredDataTypeDocument::typeFieldVariable(RoDidiNode* variable, const StructuredTypeModelNode* row)
{
    RoDidiNode* fieldType = findNode(row->dataType());
    RoDidiNode* type = nullptr;
    if (fieldType) {
        const UaQualifiedName name(variableTypeNameForDataType(fieldType->browseName().name(), row->isArray()),
                                   fieldType->browseName().namespaceIndex());
        type = findVariableTypeOfDataType(name, fieldType->nodeId(), nullptr);
    }
    if (type) {
        Istantiator istantiator;
        istantiator.instantiateChildren(variable, type->nodeId(), true, false);
        variable->setTypeDefinitionId(type->nodeId());
    } else {
        variable->setTypeDefinitionId(ns0(StandardNodeIds::BaseDataVariableType));
    }
}
