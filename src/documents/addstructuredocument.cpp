/*
 * Drives the form that adds a structured DataType, either a structure or a union, below a
 * supertype. createAndAnnounce() is the shared path of both slots: it validates, lets createNode()
 * build the DataType with encodings and definition, adds a VariableType if asked, and announces
 * what was made. The supertype is held in the guarded m_chosenParent, since it can vanish while
 * the form is open. Whether a union results is settled in the constructor by the supertype.
 */
#include "documents/addstructuredocument.h"

#include "core/model/datatypehelpers.h"
#include "core/model/encodingnodes.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uadatatype.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/standardnodeids.h"
#include "documents/datatypeattributes.h"
#include "documents/structuredtypemodel.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QCheckBox>
#include <QPushButton>

AddStructureDocument::AddStructureDocument(RoDidiNode* supertype, QWidget* parentWidget)
    : AbstractStructuredDataTypeDocument(parentWidget)
{
    setParentNode(supertype);
    // createNode() reads this guard and refuses when it has become null.
    m_chosenParent = guardOf(supertype);
    m_form.reference->setNodeId(UaNodeId(StandardNodeIds::HasSubtype, 0));
    const bool isUnion = isUnionNode(supertype);
    if (supertype) {
        // Below a union the new type is a union as well. The box is locked further down in both
        // cases, so the user cannot change the kind.
        if (isUnion) {
            m_form.isUnion->setChecked(true);
            showWidgetSet(true);
        } else {
            judgeVariableTypeBox(supertype);
        }
        // The field table is told the names used by the supertype's structure, so that it can take
        // inherited fields into account.
        fieldModel()->setSupertypeFieldNames(structureFieldNames(supertype));
    }
    m_form.isUnion->setEnabled(false);
    selectDefaultNamespace();
    fieldModel()->setNamespaceIndex(namespaceIndex());
    // OK starts out disabled, as a new structure has no fields yet.
    m_form.ok->setEnabled(false);
    setFieldColumnWidths(isUnion);
    setModified(false);
}

bool AddStructureDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    // The chain stops at the first failing check. The ids of the encoding nodes are checked along
    // with that of the DataType, because createNode() makes them all.
    return checkNames() && checkTypeNameUnique()
           && checkNodeIdUnused(nodeIdFromFields(RoDidiNode::DataType, namespaceIndex())) && validateNewEncodingIds()
           && checkOptionalFieldCount() && checkFieldNamesAreXmlNames();
}

RoDidiNode* AddStructureDocument::createNode()
{
    RoDidiNode* supertype = m_chosenParent.data();
    if (!supertype)
        return nullptr;
    const quint16 ns = namespaceIndex();
    // The id that validation checked, not a second free one.
    const UaNodeId id = nodeIdFromFields(RoDidiNode::DataType, ns);
    if (!checkNodeIdUnused(id))
        return nullptr;
    RoDidiNode* node = ::createNode(RoDidiNode::DataType, id);
    if (!node)
        return nullptr;
    applyDataTypeAttributes(m_form, node, id);
    UaNodeId referenceType = m_form.reference->nodeId();
    if (referenceType.isNull())
        referenceType = UaNodeId(StandardNodeIds::HasSubtype, 0);
    // The link to the supertype is in place before dictionaries, encodings and definition are
    // built.
    addReferenceChecked(supertype, node, referenceType);

    addMissingTypeDictionaries(ns);
    createEncodingNodes(node, encodingIds());
    // Follows applyDataTypeAttributes(), because the definition takes its name from the node's
    // browse name.
    buildDefinition(node);
    finishNewDataType(ns, supertype);
    return node;
}

void AddStructureDocument::buildDefinition(RoDidiNode* dataType)
{
    UaDataType* type = asDataType(dataType);
    if (!type)
        return;
    // DaUnion is used through the DaStructure pointer, so name and fields are filled the same way
    // for both kinds.
    DaStructure* definition = m_form.isUnion->isChecked() ? new DaUnion : new DaStructure;
    definition->setName(type->browseName());
    fillDefinitionFields(definition);
    // The node's previous definition is freed before the new one takes its place. Deleting null
    // does nothing, so a node without a definition needs no test.
    delete type->definition();
    type->setDefinition(definition);
}

RoDidiNode* AddStructureDocument::createAndAnnounce()
{
    if (!validate())
        return nullptr;
    const QPointer<RoDidiNode> supertype = m_chosenParent;
    RoDidiNode* node = createNode();
    if (!node)
        return nullptr;
    // Slots connected to the signals below may delete the new node. The guard then turns null,
    // which prevents its announcement and makes this method return null.
    const QPointer<RoDidiNode> guard(node);
    // A ticked box counts only while it is enabled; a disabled one may still be checked.
    if (m_form.addVariableType->isEnabled() && m_form.addVariableType->isChecked()) {
        // Announced below its own supertype, where the tree shows it.
        if (RoDidiNode* variableType = createVariableType(node))
            emit dataTypeAdded(variableType->supertype(), variableType);
    }
    if (guard)
        emit dataTypeAdded(supertype.data(), node);
    return guard.data();
}

void AddStructureDocument::accept()
{
    // Skipped also when the node was made but deleted by a listener during the announcement.
    if (createAndAnnounce())
        emit ok();
}

void AddStructureDocument::sltAddSubtype()
{
    // No ok(): the window drops the document on it and would open nothing.
    if (RoDidiNode* node = createAndAnnounce())
        emit sigAddSubtype(node);
}

