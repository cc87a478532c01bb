/*
 * Loads a historical configuration node into a form with its child and reference tables and
 * applies the edits on accept. Besides its own attributes it maintains the link from the Variable
 * that owns it, and that Variable's HistoryRead bit when the configuration changes owner. Steps
 * that alter other nodes collect their namespaces in one list, which is marked as modified near
 * the end. Changes are then passed on and announced, with ok as the last signal.
 */
#include "documents/modifyhistorydocument.h"

#include "core/model/checkedreferences.h"
#include "core/model/declarationreferences.h"
#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "project/modellocking.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QLabel>
#include <QPushButton>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Used to test, set and clear the bit on its own: clearing it from 0x05 leaves 0x01, so the other
// access rights stay.
constexpr quint8 historyReadBit = 0x04;

} // namespace

ModifyHistoryDocument::ModifyHistoryDocument(RoDidiNode* configuration, QWidget* parentWidget)
    : AbstractHistoryDocument(parentWidget)
{
    m_node = guardOf(configuration);
    // A configuration has no subtypes.
    m_form.addSubtype->hide();
    loadFromNode();
}

void ModifyHistoryDocument::loadFromNode()
{
    if (RoDidiNode* node = m_node.data())
        loadConfiguration(node);
}

void ModifyHistoryDocument::loadConfiguration(RoDidiNode* node)
{
    NodeDocumentForm& f = m_form;
    // Field signals stay off until connectNameCoupling() at the end, so filling the form does not
    // set off the reactions meant for user input.
    disconnectFieldSignals();
    fillFormFromNode(node);
    setupHistoryForm();
    f.typeDefinition->setNodeId(node->typeDefinitionId());
    const bool editable = ModelLocking::instance()->isEditable(node);
    setEditable(editable);
    setParentFieldsEnabled(editable);
    f.nodeId->setEnabled(editable && nodeIdEditable());
    // The ModellingRule is shown only for a configuration that is declared inside a type.
    const bool inType = isInstanceDeclaration(node);
    f.modellingRuleLabel->setVisible(inType);
    f.modellingRule->setVisible(inType);
    // The standard name is fixed. This comes after setEditable(), which could otherwise enable the
    // field again.
    if (node->browseName() == UaQualifiedName(QStringLiteral("HA Configuration"), 0))
        f.browseName->setEnabled(false);

    // Stays null if no matching reference is found below. applyParentLink() then leaves the link
    // alone as long as the parent is the same.
    m_parentReference.clear();
    if (RoDidiNode* variable = node->modelParent().data()) {
        setParentNode(variable);
        f.parent->setNode(node);
        const QList<UaNodeId> links = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasHistoricalConfiguration), true);
        for (const QPointer<UaReference>& reference : variable->forwardReferences()) {
            if (reference && reference->target().data() == node && links.contains(reference->referenceTypeId())) {
                m_parentReference = reference;
                f.reference->setNodeId(reference->referenceTypeId());
                break;
            }
        }
    }
    loadInstanceChildRows(node);
    buildReferencesTable();
    setModified(false);
    m_optionalChanged = false;
    // Choices from an earlier load are dropped before the selection is read anew from the node.
    m_optionalSelection.clear();
    loadOptionalSelection(node, {});
    connectNameCoupling();
}

bool ModifyHistoryDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    return checkValues() && checkNames() && checkNodeId();
}

// Handles three cases: the same parent with another reference type, no parent chosen, and a new
// parent. Namespaces are added to touched only where an access level really changes.
void ModifyHistoryDocument::applyParentLink(RoDidiNode* node, QList<quint16>& touched)
{
    RoDidiNode* parent = m_parentNode.data();
    RoDidiNode* chosen = m_form.parent->parentNode();
    const UaNodeId referenceType = m_form.reference->nodeId();
    UaReference* old = m_parentReference.data();
    if (chosen == parent) {
        // Without a changed reference type there is nothing to rebuild, so the existing reference
        // object survives.
        if (!parent || !old || old->referenceTypeId() == referenceType)
            return;
        delete old;
        m_parentReference = addReferenceChecked(parent, node, referenceType);
        node->setModelParent(parent);
        return;
    }
    // An emptied parent field keeps the old link instead of leaving the configuration without an
    // owner.
    if (!chosen)
        return;
    // The old Variable keeps its HistoryRead bit while another configuration
    // stays with it.
    if (parent && historicalConfigurationCount() == 1 && (parent->accessLevel() & historyReadBit)) {
        parent->setAccessLevel(parent->accessLevel() & ~historyReadBit);
        appendNamespaceIndex(touched, parent->nodeId().namespaceIndex());
    }
    // May be null when loading found no link; deleting null has no effect.
    delete old;
    setParentNode(chosen);
    m_parentReference = addReferenceChecked(chosen, node, referenceType);
    node->setModelParent(chosen);
    // The bit is set only on Variables that lack it, so a second configuration on the same
    // Variable changes nothing.
    if (chosen->nodeClass() == RoDidiNode::Variable && !(chosen->accessLevel() & historyReadBit)) {
        chosen->setAccessLevel(chosen->accessLevel() | historyReadBit);
        appendNamespaceIndex(touched, chosen->nodeId().namespaceIndex());
    }
}

void ModifyHistoryDocument::accept()
{
    commitPendingEdits();
    RoDidiNode* node = m_node.data();
    // With nothing to save the document still reports ok, so it can be closed.
    if (!node || !isModified()) {
        emit ok();
        return;
    }
    if (!validate())
        return;
    markModifiedNamespaces();
    QList<quint16> touched;
    // touched is filled by this step, the child rows and the references table, and is evaluated
    // only after all three.
    applyParentLink(node, touched);
    if (modifiedFlag())
        applyAttributes(node);
    const UaNodeId typeDefinition = m_form.typeDefinition->nodeId();
    // An empty type field or an unchanged type leaves the present type definition in place.
    if (!typeDefinition.isNull() && typeDefinition != node->typeDefinitionId())
        replaceTypeDefinition(node, typeDefinition);

    QList<RoDidiNode*> propagate;
    if (m_childModel->isModified())
        applyInstanceChildRows(node, touched, propagate, false,
                               [this](RoDidiNode* holder) { emit instanceModified(holder); });
    // These children were collected while the rows were applied and are passed on only once that
    // step is complete.
    for (RoDidiNode* child : std::as_const(propagate))
        propagateInstanceDeclaration(child);
    // With the loop check, as the other documents apply their tables.
    if (m_referencesModel->isModified())
        applyReferencesTable(touched);
    setModified(false);
    if (!touched.isEmpty())
        ModifiedNamespaces::instance()->setModified(touched);
    // The optional children chosen deeper than one level are applied too.
    QList<RoDidiNode*> changed;
    if (m_optionalChanged) {
        changed = applyOptionalSelection();
        m_optionalChanged = false;
    }
    propagateInstanceDeclaration(node);
    // Nodes changed deeper down are announced first, then the configuration itself.
    for (RoDidiNode* below : std::as_const(changed))
        emit instanceModified(below);
    emit instanceModified(node);
    emit ok();
}
