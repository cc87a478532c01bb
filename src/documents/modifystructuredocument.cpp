/*
 * Edits a structure or union DataType together with what depends on it: its encodings, its
 * descriptions in the type dictionaries, the VariableType that mirrors its fields, and the values
 * that use it. loadFromNode fills the form and the field table, then reads the access flags from
 * the VariableType's components. applyChanges validates and calls apply, whose order is fixed:
 * supertype and namespace first, then the steps that still need the old names, then the
 * attributes, and the definition last. m_rebuild carries the decision from apply to
 * buildDefinition whether the fields are written anew.
 */
#include "documents/modifystructuredocument.h"

#include "core/model/datatypeencodings.h"
#include "core/model/datatypehelpers.h"
#include "core/model/datatypevaluechanges.h"
#include "core/model/encodingnodes.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/structurefieldchanges.h"
#include "core/model/subtreedeletion.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/datatypeattributes.h"
#include "documents/structuredtypemodel.h"
#include "project/modellocking.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// HasSubtype and its subtypes, so a supertype link is recognised whichever of these kinds it has.
QList<UaNodeId> subtypeReferenceKinds()
{
    return RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasSubtype), true);
}

} // namespace

ModifyStructureDocument::ModifyStructureDocument(RoDidiNode* dataType, QWidget* parentWidget)
    : AbstractStructuredDataTypeDocument(parentWidget)
{
    m_node = guardOf(dataType);
    loadFromNode();
}

UaNodeId ModifyStructureDocument::editedStructureId() const
{
    // A null id once the DataType is gone.
    return m_node ? m_node->nodeId() : UaNodeId();
}

bool ModifyStructureDocument::hasOwnVariableType() const
{
    return ownVariableType() != nullptr;
}

// Finds the VariableType by the name derived from the stored BrowseName, by the DataType's id and
// by the supertype's VariableType. The name in the form plays no part, so after a rename this has
// to be called before the new BrowseName is written.
RoDidiNode* ModifyStructureDocument::ownVariableType() const
{
    RoDidiNode* dataType = m_node.data();
    if (!dataType)
        return nullptr;
    const UaQualifiedName name(variableTypeNameForDataType(dataType->browseName().name(), false),
                               dataType->browseName().namespaceIndex());
    return findVariableTypeOfDataType(name, dataType->nodeId(), supertypeVariableType(dataType));
}

void ModifyStructureDocument::loadFromNode()
{
    RoDidiNode* dataType = m_node.data();
    if (!dataType)
        return;
    disconnectFieldSignals();
    loadDataTypeAttributes(m_form, dataType);
    setEncodingIds(encodingIdsOfDataType(dataType));

    m_form.reference->setNodeId(ns0(StandardNodeIds::HasSubtype));
    // The reference found below is kept, because changeSupertype later deletes this very object.
    // The first incoming link of a subtype kind wins; without one the parent and the reference
    // stay null and changeSupertype has nothing to replace.
    m_parentReference = nullptr;
    RoDidiNode* parent = nullptr;
    const QList<UaNodeId> kinds = subtypeReferenceKinds();
    for (const QPointer<UaReference>& reference : dataType->references()) {
        if (reference && reference->target().data() == dataType && kinds.contains(reference->referenceTypeId())) {
            parent = reference->source().data();
            m_form.reference->setNodeId(reference->referenceTypeId());
            m_parentReference = reference;
            break;
        }
    }
    setParentNode(parent);
    // The choice starts equal to the stored parent, so apply sees a move only after the Parent
    // field was changed.
    m_chosenParent = guardOf(parent);
    m_form.parent->setNode(dataType);

    auto* definition = dynamic_cast<DaStructure*>(asDataType(dataType) ? asDataType(dataType)->definition() : nullptr);
    // Either sign is enough: a DataType below the Union node counts as a union even without a
    // definition, and one with a union definition even under another parent.
    const bool isUnion = isUnionNode(parent) || (definition && definition->definitionType() == DaAbstractEncoding::Union);
    m_form.isUnion->setChecked(isUnion);
    showWidgetSet(isUnion);
    restrictNamespaceToUsers();
    loadFields(dataType);
    // After the new table: a new model resets the header's sections.
    setFieldColumnWidths(isUnion);
    if (m_referencesModel)
        m_referencesModel->setModified(false);

    ModelLocking* locking = ModelLocking::instance();
    const bool editable = locking->isEditable(dataType);
    setEditable(editable);
    setParentFieldsEnabled(editable);
    setChildrenEditable(editable);
    m_form.ok->setEnabled(editable);
    m_form.cancel->setEnabled(editable);
    // Comes after setEditable, which may have enabled the box: whether an existing DataType is a
    // union cannot be switched here.
    m_form.isUnion->setEnabled(false);
    if (editable && isUnion)
        m_form.isAbstract->setEnabled(false);
    m_form.addSubtype->setEnabled(!locking->allLockedFrom(dataType->nodeId().namespaceIndex()));
    loadVariableType(dataType);

    connectNameCoupling();
    // Filling the table and the access flags can leave it marked as modified. It is cleared once
    // all is loaded, otherwise the next OK would rebuild the definition without an edit.
    if (childModel())
        childModel()->setModified(false);
    m_form.ok->setEnabled(editable);
    setModified(false);
}

void ModifyStructureDocument::loadFields(RoDidiNode* dataType)
{
    auto* model = new StructuredTypeModel(dataType->nodeId().namespaceIndex(), this);
    const UaDataType* type = asDataType(dataType);
    if (const auto* definition = dynamic_cast<const DaStructure*>(type ? type->definition() : nullptr)) {
        for (int i = 0; i < definition->childCount(); ++i) {
            const DaField* field = definition->child(i);
            auto* row = new StructuredTypeModelNode(model->namespaceIndex());
            row->setFieldName(field->name());
            row->setSymbolicName(field->symbolicName());
            // The table knows only array or not: rank 1 ticks the box, -1 (scalar) and 0 do not.
            row->setArray(field->valueRank() > 0);
            row->setOptional(field->isOptional());
            row->setDataType(field->dataTypeId());
            row->setArrayDimensions(field->arrayDimensions());
            row->setMaxStringLength(field->maxStringLength());
            row->setDescription(field->description().text());
            // The definition says nothing about access. The row starts as not readable, and
            // loadVariableType sets the flags when there is a VariableType.
            row->setReadable(false);
            model->insertRootChild(row, -1);
        }
    }
    // The names of the parent's fields are handed to the model along with the DataType's own rows.
    if (RoDidiNode* parent = parentNode())
        model->setSupertypeFieldNames(structureFieldNames(parent));
    setChildModel(model);
    // Connected after the rows were inserted, so loading them does not reach sltModelChanged.
    connect(model, &StructuredTypeModel::sigModified, this, &ModifyStructureDocument::sltModelChanged);
    model->setModified(false);
}

// Sets the VariableType box and the access flags of the rows. Needs the field table, so loadFields
// has to run first.
void ModifyStructureDocument::loadVariableType(RoDidiNode* dataType)
{
    QCheckBox* box = m_form.addVariableType;
    box->setToolTip(QString());
    RoDidiNode* variableType = ownVariableType();
    box->setChecked(variableType != nullptr);
    if (variableType) {
        sltVariableTypeChanged();
        for (const QPointer<UaReference>& reference : variableType->forwardReferences()) {
            RoDidiNode* target = reference ? reference->target().data() : nullptr;
            if (!target || reference->source().data() != variableType
                || reference->referenceTypeId() != ns0(StandardNodeIds::HasComponent))
                continue;
            if (StructuredTypeModelNode* row = findFieldRow(target)) {
                // Bit 1 of the access level is reading and bit 2 writing: a level of 3 ticks both,
                // a level of 1 only Readable.
                row->setReadable(target->accessLevel() & 1);
                row->setWriteable(target->accessLevel() & 2);
            }
        }
        // A field without a component in the VariableType is not exposed, so both its flags are
        // cleared. applyVariableType reads the flags the same way round and creates no variable
        // for such a row.
        for (StructuredTypeModelNode* row : fieldModel()->rows()) {
            if (!findComponentOfField(variableType, row)) {
                row->setReadable(false);
                row->setWriteable(false);
            }
        }
        // The VariableType of a direct subtype derives from this one, so this one may not be
        // removed while such a VariableType exists. One hit is enough to lock the box.
        const QList<UaNodeId> kinds = subtypeReferenceKinds();
        for (const QPointer<UaReference>& reference : dataType->forwardReferences()) {
            RoDidiNode* subtype = reference ? reference->target().data() : nullptr;
            if (!subtype || reference->source().data() != dataType || subtype->nodeClass() != RoDidiNode::DataType
                || !kinds.contains(reference->referenceTypeId()))
                continue;
            const UaQualifiedName name(variableTypeNameForDataType(subtype->browseName().name(), false),
                                       subtype->browseName().namespaceIndex());
            if (findVariableTypeOfDataType(name, subtype->nodeId(), variableType)) {
                box->setEnabled(false);
                box->setToolTip(tr("Removing VariableType for DataType is disabled because there exist children of "
                                   "the VariableType."));
                break;
            }
        }
    }
    // The VariableType needs the supertype's one to derive from. This test comes last, so its
    // tooltip replaces the one set above.
    if (!supertypeVariableType(dataType)) {
        box->setEnabled(false);
        box->setToolTip(tr("Adding VariableType for DataType is disabled because there is no VariableType for the "
                           "super type."));
    }
}

StructuredTypeModelNode* ModifyStructureDocument::findFieldRow(const RoDidiNode* node) const
{
    const StructuredTypeModel* model = fieldModel();
    if (!node || !model)
        return nullptr;
    // Only the text of the BrowseName is compared, not its namespace, because a field name has
    // none. With equal names the first row wins.
    const QString name = node->browseName().name();
    for (StructuredTypeModelNode* row : model->rows()) {
        if (row->fieldName() == name)
            return row;
    }
    return nullptr;
}

RoDidiNode* ModifyStructureDocument::findComponentOfField(RoDidiNode* variableType, const StructuredTypeModelNode* row)
{
    if (!variableType || !row)
        return nullptr;
    // The counterpart of findFieldRow, from a row to its variable. Only a plain HasComponent
    // counts, so a property with the name of a field is not taken for it.
    for (const QPointer<UaReference>& reference : variableType->forwardReferences()) {
        RoDidiNode* target = reference ? reference->target().data() : nullptr;
        if (target && reference->source().data() == variableType
            && reference->referenceTypeId() == ns0(StandardNodeIds::HasComponent)
            && target->browseName().name() == row->fieldName())
            return target;
    }
    return nullptr;
}

// --- validation ----------------------------------------------------------------------

bool ModifyStructureDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    RoDidiNode* dataType = m_node.data();
    // Without an edit there is nothing to check, so an unchanged DataType can be confirmed even if
    // it would fail the rules below.
    if (!dataType || !isModified())
        return true;
    if (m_form.name->text().isEmpty()) {
        m_form.name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // An empty name or a clashing encoding id would be written as it stands.
    if (!checkNames() || !checkTypeNameUnique() || !checkNodeId() || !validateChangedEncodingIds())
        return false;
    // A structure that contains itself could not be laid out, so a recursive field is refused
    // before anything is written.
    return !fieldModel()->hasRecursiveField(dataType->nodeId()) && checkOptionalFieldCount()
           && checkFieldNamesAreXmlNames();
}

// --- applying ------------------------------------------------------------------------

bool ModifyStructureDocument::applyChanges()
{
    commitPendingEdits();
    RoDidiNode* dataType = m_node.data();
    // A lost node or an unmodified document counts as success, so OK can still be confirmed. Only
    // a refused validate gives false.
    if (!dataType || !isModified())
        return true;
    if (!validate())
        return false;
    // apply emits signals whose handlers may delete the DataType; the guard keeps typeModified
    // from being sent for a dead node.
    const QPointer<RoDidiNode> guard(dataType);
    apply(dataType);
    if (guard)
        emit typeModified(dataType);
    return true;
}

void ModifyStructureDocument::accept()
{
    if (applyChanges())
        emit ok();
}

void ModifyStructureDocument::sltAddSubtype()
{
    if (applyChanges() && m_node)
        emit sigAddSubtype(m_node.data());
}

// Writes the whole edit and relies on a validate that passed. The steps depend on each other: some
// look up nodes by the stored name or id and have to run before these are overwritten, others need
// the new id.
void ModifyStructureDocument::apply(RoDidiNode* dataType)
{
    const quint16 oldNs = dataType->nodeId().namespaceIndex();
    const quint16 ns = namespaceIndex();
    // Read once at the start, so all the steps below act on the same answer whatever happens to
    // the table meanwhile.
    const bool tableModified = childModel() && childModel()->isModified();
    QList<quint16> touched{oldNs, ns};
    // A parent it leaves or joins is marked when its namespace is the higher.
    if (chosenParent() != parentNode()) {
        for (RoDidiNode* parent : {parentNode(), chosenParent()}) {
            if (parent && parent->nodeId().namespaceIndex() > ns)
                touched.append(parent->nodeId().namespaceIndex());
        }
    }
    ModifiedNamespaces::instance()->setModified(touched);

    // Without a changed table or supertype the fields are left as they are, and the stored values
    // with them.
    m_rebuild = tableModified;
    if (changeSupertype(dataType)) {
        // The inherited fields come first in every encoded body: none of the
        // old bodies fits the new supertype.
        changeDataTypeOfNodes(dataType->nodeId(), dataType->nodeId());
        changeDataTypeOfStructureFields(dataType->nodeId(), dataType->nodeId());
        m_rebuild = true;
    }
    const bool moved = oldNs != ns;
    if (moved)
        moveToNamespace(dataType, oldNs, ns, tableModified);
    // After a move the encoding nodes have just been created anew, so the ids are applied to the
    // new nodes and not to those they replace.
    applyEncodingIds(dataType, encodingIds());
    // This and the next step compare the form with the stored names, so both have to run before
    // applyDataTypeAttributes overwrites them.
    renameDescriptions(dataType, moved);
    applyVariableType(dataType, tableModified);
    // Bodies written for the old fields do not fit the new ones. The DataType itself stays the
    // same, so its id is passed both as the old and as the new one.
    if (tableModified) {
        changeDataTypeOfNodes(dataType->nodeId(), dataType->nodeId());
        changeDataTypeOfStructureFields(dataType->nodeId(), dataType->nodeId());
    }
    // moveToNamespace has already given a moved DataType a free NodeId, and encodings were built
    // for it, so that id is kept. Without a move the id comes from the fields.
    applyDataTypeAttributes(m_form, dataType, moved ? dataType->nodeId() : nodeIdFromFields(RoDidiNode::DataType, ns));
    // Comes after the attributes, because the definition takes its name from the DataType's new
    // BrowseName.
    buildDefinition(dataType);

    clearModified();
    if (moved)
        emit typeMoved(oldNs, dataType);
}

// Replaces the supertype link when the parent or the kind of reference was changed. Does nothing
// when no link was found on loading or no parent is chosen, so the DataType cannot lose its
// supertype here.
bool ModifyStructureDocument::changeSupertype(RoDidiNode* dataType)
{
    UaReference* kept = m_parentReference.data();
    RoDidiNode* newParent = chosenParent();
    if (!kept || !newParent)
        return false;
    const bool parentChanged = newParent != kept->source().data();
    const UaNodeId chosenKind = m_form.reference->nodeId();
    const bool kindChanged = !chosenKind.isNull() && chosenKind != kept->referenceTypeId();
    if (!parentChanged && !kindChanged)
        return false;
    delete kept;
    m_parentReference = addReferenceChecked(newParent, dataType, ns0(StandardNodeIds::HasSubtype));
    setParentNode(newParent);
    // True only for another parent. A changed kind alone leaves the inherited fields as they were,
    // so the stored bodies still fit.
    return parentChanged;
}

void ModifyStructureDocument::moveToNamespace(RoDidiNode* dataType, quint16 oldNs, quint16 ns, bool tableModified)
{
    // The new id comes first, since the encodings created below are built for it.
    dataType->setNodeId(uniqueNodeId(RoDidiNode::DataType, ns));
    RoDidiNode* binary = nullptr;
    RoDidiNode* xml = nullptr;
    // New dictionaries hang under the two type systems, so these nodes are reported as changed as
    // well.
    if (createMissingTypeDictionaries(ns, binary, xml)) {
        for (quint32 system : {StandardNodeIds::OPCBinarySchema_TypeSystem, StandardNodeIds::XmlSchema_TypeSystem}) {
            if (RoDidiNode* node = findNode(ns0(system)))
                emit typeModified(node);
        }
    }
    // The values follow the DataType's new NodeId already; their type ids
    // must name the new encodings, not the deleted ones.
    recreateEncodingNodes(dataType, dataType->nodeId(), encodingIds(), !tableModified);
    // The description leaves a dictionary in the old namespace and enters one in the new, so both
    // sides are reported.
    for (quint16 touched : {oldNs, ns}) {
        for (RoDidiNode* dictionary : keptTypeDictionaries(touched))
            emit typeModified(dictionary);
    }
    // Has to follow the recreation of the encodings, whose ids the values take up.
    refreshValuesOfDataType(dataType->nodeId());
}

void ModifyStructureDocument::renameDescriptions(RoDidiNode* dataType, bool moved)
{
    const QString name = m_form.name->text();
    // The stored symbolic name is still the old one here. Nothing is done when it equals the
    // form's name or when the namespace has no dictionary to hold descriptions.
    if (name == dataType->symbolicName() || !ModelContentInformation::instance()->hasDictionary(namespaceIndex()))
        return;
    QPointer<RoDidiNode> binary;
    QPointer<RoDidiNode> xml;
    renameDataTypeDescriptions(dataType, m_form.browseName->qualifiedName(), name, binary, xml);
    const QString missing = tr("DataTypeDescription node not found when renaming structure");
    if (binary)
        emit typeModified(binary.data());
    else if (!moved)
        tracePrintLine(missing, 0);
    if (xml)
        emit typeModified(xml.data());
    else
        tracePrintLine(missing, 0);
}

// Brings the VariableType in line with the box: wanted and present, it is renamed and its
// components are matched to the rows; wanted and missing, it is created; present but unwanted, it
// is handed over for deletion; otherwise nothing happens.
void ModifyStructureDocument::applyVariableType(RoDidiNode* dataType, bool tableModified)
{
    RoDidiNode* variableType = ownVariableType();
    const bool wanted = m_form.addVariableType->isChecked();
    if (wanted && variableType) {
        // The found VariableType still has its name from the old BrowseName; the new one is
        // derived from the form, and its namespace and locale are kept.
        const QString newName = variableTypeNameForDataType(m_form.browseName->qualifiedName().name(), false);
        if (newName != variableType->browseName().name()) {
            variableType->setBrowseName(UaQualifiedName(newName, variableType->browseName().namespaceIndex()));
            variableType->setDisplayName(UaLocalizedText(newName, variableType->displayName().locale()));
        }
        if (tableModified) {
            // Variables whose field has gone are removed before the rows are walked. Names are the
            // only link, so a field renamed from a to b loses variable a here and, if it is
            // readable or writeable, gets a new variable b below.
            for (const QPointer<UaReference>& reference : variableType->forwardReferences()) {
                RoDidiNode* component = reference ? reference->target().data() : nullptr;
                if (component && reference->source().data() == variableType
                    && reference->referenceTypeId() == ns0(StandardNodeIds::HasComponent) && !findFieldRow(component))
                    deleteSubtree(component);
            }
            // A field has a variable only while it is readable or writeable. Clearing both flags
            // deletes it, setting one creates it, and a row without a name is passed over because
            // nothing could be matched to it.
            for (const StructuredTypeModelNode* row : fieldModel()->rows()) {
                if (row->fieldName().isEmpty())
                    continue;
                RoDidiNode* component = findComponentOfField(variableType, row);
                if (row->isReadable() || row->isWriteable()) {
                    if (component)
                        updateFieldVariable(component, row);
                    else
                        createFieldVariable(variableType, row);
                } else if (component) {
                    deleteSubtree(component);
                }
            }
        }
        emit typeModified(variableType);
    } else if (wanted) {
        if (RoDidiNode* created = createVariableType(dataType))
            emit typeAdded(created->supertype(), created);
    } else if (variableType) {
        // Only asks for the deletion; the node still exists when this line emits the signal.
        emit nodeToBeDeleted(variableType);
    }
}

void ModifyStructureDocument::updateFieldVariable(RoDidiNode* variable, const StructuredTypeModelNode* row)
{
    // Compared before setDataType below, which would hide the difference. The children belong to
    // the old DataType, so they are deleted before the variable is typed anew.
    if (row->dataType() != variable->dataType()) {
        for (const QPointer<UaReference>& reference : variable->forwardReferences()) {
            RoDidiNode* child = reference ? reference->target().data() : nullptr;
            if (child && reference->source().data() == variable && reference->isChildReference())
                deleteSubtree(child);
        }
        typeFieldVariable(variable, row);
    }
    variable->setDataType(row->dataType());
    // An array field becomes a one-dimensional variable (1), any other a scalar (-1).
    variable->setValueRank(row->isArray() ? 1 : -1);
    // The inverse of the reading in loadVariableType: readable alone gives 1, writeable alone 2,
    // both 3.
    variable->setAccessLevel(quint8((row->isReadable() ? 1 : 0) | (row->isWriteable() ? 2 : 0)));
    // An optional field may be absent from a value, so its variable is Optional too.
    variable->setModellingRule(row->isOptional() ? ns0(StandardNodeIds::ModellingRule_Optional)
                                                 : ns0(StandardNodeIds::ModellingRule_Mandatory));
}

// Makes the stored definition match the form and the table. Fields are written only when the
// table, the supertype or the kind of definition changed; a mere rename stops after setName and
// keeps the values.
void ModifyStructureDocument::buildDefinition(RoDidiNode* dataType)
{
    UaDataType* type = asDataType(dataType);
    if (!type)
        return;
    bool rebuild = m_rebuild;
    const bool isUnion = m_form.isUnion->isChecked();
    auto* definition = dynamic_cast<DaStructure*>(type->definition());
    // A structure and a union are different classes, so a definition of the wrong kind cannot be
    // converted and is replaced.
    if (definition && (definition->definitionType() == DaAbstractEncoding::Union) != isUnion) {
        delete definition;
        definition = nullptr;
        // The type has to drop the pointer here: the next block deletes whatever definition the
        // type still holds, and the same object would be freed twice.
        type->setDefinition(nullptr);
        rebuild = true;
    }
    if (!definition) {
        // Another kind of definition (or none) gives way to the structure.
        delete type->definition();
        definition = isUnion ? new DaUnion : new DaStructure;
        type->setDefinition(definition);
        rebuild = true;
    }
    definition->setName(type->browseName());
    if (!rebuild)
        return;
    // The old fields go first, or the rows would be added behind them.
    definition->clearChildren();
    fillDefinitionFields(definition);
    // Runs last, since the values have to be reset against the finished list of fields.
    resetStructureValues(dataType);
}
