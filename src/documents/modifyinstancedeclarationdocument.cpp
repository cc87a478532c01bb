/*
 * Loads a child declared inside a type into the form and writes the edit back to the node. Loading
 * runs the base class's pass and then a declaration pass, which locks fields, narrows the
 * ModellingRule list and finally clears the modified state. Choosing another TypeDefinition
 * replaces the child table at once, but the node itself changes only in accept. There the
 * TypeDefinition, ModellingRule, parent link and optional children are written before the change
 * is propagated, and the base class finishes the rest.
 */
#include "documents/modifyinstancedeclarationdocument.h"

#include "core/model/declarationreferences.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/uareference.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/childoperations.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QPushButton>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool isRule(const UaNodeId& rule, quint32 id)
{
    return rule == ns0(id);
}

} // namespace

ModifyInstanceDeclarationDocument::ModifyInstanceDeclarationDocument(RoDidiNode* node, QWidget* parent)
    : ModifyNodeDocument(node, parent)
{
    // From here on a reload through loadFromNode also runs the declaration pass; the constructor
    // runs that pass itself as its last step.
    m_constructed = true;
    m_form.addSubtype->hide();
    m_form.overrideButton->hide();
    setTypePageTitle(tr("Object"));
    m_form.selectOptional->hide();
    loadDeclarationState();
}

void ModifyInstanceDeclarationDocument::loadFromNode()
{
    ModifyNodeDocument::loadFromNode();
    // The constructor runs the declaration part after the base's loading.
    if (m_constructed)
        loadDeclarationState();
}

void ModifyInstanceDeclarationDocument::loadDeclarationState()
{
    RoDidiNode* node = m_node.data();
    if (!node)
        return;
    NodeDocumentForm& f = m_form;
    ModelLocking* locking = ModelLocking::instance();
    // May be null, so each test on the model parent below checks it first.
    RoDidiNode* modelParent = node->modelParent().data();
    // A declaration of a locked model, or one whose type is of a locked
    // model, is read-only (its tables follow ModelLocking::isEditable).
    if (!locking->isModelEditable(node->nodeId().namespaceIndex())
        || (modelParent && !locking->isModelEditable(modelParent->nodeId().namespaceIndex()))) {
        setEditable(false);
    } else if (modelParent
               && (modelParent->nodeClass() == RoDidiNode::DataType || modelParent->nodeClass() == RoDidiNode::Method)) {
        // The general lock comes first and the NodeId field is opened again after it. In the other
        // order the lock would close the NodeId as well. The kind of identifier stays fixed.
        setEditable(false);
        f.value->setEnabled(false);
        f.nodeId->setEnabled(nodeIdEditable());
        f.nodeId->setIdentifierTypeEnabled(false);
    } else if (RoDidiNode* declaration = node->instanceDeclaration().data();
               declaration && node->nodeClass() == RoDidiNode::Variable) {
        // The declaration's ValueRank limits this Variable. With -1 (scalar) neither rank nor
        // dimensions can be chosen; with 2 the rank is fixed but the two lengths stay editable; 0
        // and the other negative ranks leave both fields open.
        const int rank = declaration->valueRank();
        if (rank == -1) {
            f.valueRank->setEnabled(false);
            f.arrayDimensions->setEnabled(false);
        } else if (rank > 0) {
            f.valueRank->setEnabled(false);
        }
    }
    updateDeclarationButtons(node->typeDefinitionId());
    m_childModel->setModified(false);

    const UaNodeId ownRule = node->modellingRuleId();
    // An inherited child counts here only if its rule is null or lies in namespace 0. With a rule
    // from another namespace the whole block is skipped, including the lock on the names.
    if (RoDidiNode* inherited = inheritedChild(m_parentNode.data(), node);
        inherited && (inherited->modellingRuleId().isNull() || inherited->modellingRuleId().namespaceIndex() == 0)) {
        setNameFieldsEnabled(false);
        const UaNodeId rule = inherited->modellingRuleId();
        if (isRule(rule, StandardNodeIds::ModellingRule_Mandatory)
            || isRule(rule, StandardNodeIds::ModellingRule_MandatoryPlaceholder)) {
            // A mandatory rule of the supertype cannot be relaxed further down, so there is
            // nothing to choose.
            f.modellingRule->setEnabled(false);
        } else if (isRule(rule, StandardNodeIds::ModellingRule_Optional)
                   || (isRule(rule, StandardNodeIds::ModellingRule_OptionalPlaceholder)
                       && inherited->nodeClass() == RoDidiNode::Method)) {
            // The list is narrowed before the value is set. A node whose own rule is Optional
            // keeps it; any other own rule, a null one included, is shown as Mandatory.
            f.modellingRule->fillMandatoryOptional();
            f.modellingRule->setModellingRule(isRule(ownRule, StandardNodeIds::ModellingRule_Optional)
                                                  ? ownRule
                                                  : ns0(StandardNodeIds::ModellingRule_Mandatory));
        } else if (isRule(rule, StandardNodeIds::ModellingRule_OptionalPlaceholder)) {
            f.modellingRule->setEnabled(false);
        }
    }
    // Comes after the inherited-child block, so where both exist an Optional, Mandatory or
    // OptionalPlaceholder rule of the declaration decides which list is shown. With any other rule
    // the earlier list stays.
    if (RoDidiNode* declaration = node->instanceDeclaration().data()) {
        setNameFieldsEnabled(false);
        const UaNodeId rule = declaration->modellingRuleId();
        if (isRule(rule, StandardNodeIds::ModellingRule_Optional)) {
            f.modellingRule->fillMandatoryOptional();
            f.modellingRule->setModellingRule(isRule(ownRule, StandardNodeIds::ModellingRule_Optional)
                                                  ? ownRule
                                                  : ns0(StandardNodeIds::ModellingRule_Mandatory));
            f.modellingRule->setEnabled(true);
        } else if (isRule(rule, StandardNodeIds::ModellingRule_Mandatory)) {
            // The full list is put back first, because the block above may have left only two
            // entries and ownRule has to be selectable even in a locked chooser.
            f.modellingRule->fillModellingRules();
            f.modellingRule->setModellingRule(ownRule);
            f.modellingRule->setEnabled(false);
        } else if (isRule(rule, StandardNodeIds::ModellingRule_OptionalPlaceholder)) {
            f.modellingRule->fillModellingRules();
            f.modellingRule->setModellingRule(ownRule);
        }
    }
    // Has to follow the field changes above. If loading left the document modified, accept would
    // write back a node that nobody edited.
    setModified(false);
    m_optionalChanged = false;
    m_optionalSelection.clear();
    loadOptionalSelection(node, {});
}

void ModifyInstanceDeclarationDocument::updateDeclarationButtons(const UaNodeId& typeDefinition)
{
    // The qualified call avoids virtual dispatch. Unqualified, it would reach this class's own
    // slot, which calls this method again, without end.
    AbstractNodeDocument::sltTypeDefinitionChanged(typeDefinition);
    RoDidiNode* type = findNode(typeDefinition);
    RoDidiNode* node = m_node.data();
    const bool editable = node && ModelLocking::instance()->isEditable(node);
    // Both buttons need a type that is found and an editable node. A null or unknown
    // TypeDefinition therefore hides them.
    m_form.selectOptional->setVisible(type && editable && typeHasOptionalDeclarations(type));
    m_form.selectPlaceholder->setVisible(type && editable && checkInstanceChildren(type));
}

void ModifyInstanceDeclarationDocument::sltTypeDefinitionChanged(const UaNodeId& typeDefinition)
{
    // Each change of type starts with a fresh child model, so rows entered for the previous type
    // do not carry over. The document is its QObject parent and deletes it at the latest with
    // itself.
    auto* model = new NodeDocumentModel(m_form.nodeClass->nodeClass(), namespaceIndex(), namespaceIndex(), this);
    model->setParentNode(m_node.data());
    setChildModel(model);
    updateDeclarationButtons(typeDefinition);
    if (RoDidiNode* type = findNode(typeDefinition))
        loadDeclarationRows(type);
}

bool ModifyInstanceDeclarationDocument::validate()
{
    // Text still in an open editor is committed first, since isModified below must already see it.
    commitPendingEdits();
    // Checked even without an edit; the value, name and NodeId checks run only on a modified
    // document.
    if (!checkTypedReference())
        return false;
    if (!isModified())
        return true;
    return checkValues() && checkNames() && checkNodeId();
}

void ModifyInstanceDeclarationDocument::accept()
{
    commitPendingEdits();
    RoDidiNode* node = m_node.data();
    if (!node || !isModified()) {
        emit ok();
        return;
    }
    if (!validate())
        return;
    NodeDocumentForm& f = m_form;
    const int nodeClass = node->nodeClass();
    const UaNodeId rule = f.modellingRule->modellingRule();
    const bool mandatory = isRule(rule, StandardNodeIds::ModellingRule_Mandatory);
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable) {
        const UaNodeId typeDefinition = f.typeDefinition->nodeId();
        // A Mandatory declaration enters even with an unchanged type, because switching only the
        // rule from Optional to Mandatory can create the combination refused below.
        if (typeDefinition != node->typeDefinitionId() || mandatory) {
            RoDidiNode* parent = m_parentNode.data();
            const bool typeParent = parent && (parent->nodeClass() == RoDidiNode::ObjectType
                                               || parent->nodeClass() == RoDidiNode::VariableType);
            // If a type T had a mandatory child of type T, each instance of T would need another T
            // inside it, and creating one would never end.
            if (mandatory && typeParent && RoDidiNode::subtypeIds(parent->nodeId(), true).contains(typeDefinition)) {
                tracePrintLine(QStringLiteral("Invalid TypeDefinition or ModellingRule. The TypeDefinition of a "
                                              "mandatory instance declaration must not be the declaring Type node. "
                                              "Document reseted."),
                               1);
                // Nothing has been written to the node yet, so the edit can still be dropped as a
                // whole.
                reject();
                return;
            }
            replaceTypeDefinition(node, typeDefinition);
        }
    }
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::Method)
        setModellingRule(node, rule);

    RoDidiNode* oldParent = m_parentNode.data();
    RoDidiNode* newParent = f.parent->parentNode();
    UaReference* parentReference = m_parentReference.data();
    // A new parent or a new reference type each lead to a new link, so going from HasComponent to
    // HasProperty under the same parent counts too. An empty parent field leaves the old link
    // alone.
    if (parentReference && newParent
        && (newParent != oldParent || f.reference->nodeId() != parentReference->referenceTypeId())) {
        delete parentReference;
        // Both ends hold the reference, so it is added to source and target. The model parent and
        // the document's own guards have to move along with it.
        auto* reference = new UaReference(newParent, node, f.reference->nodeId());
        newParent->addReference(reference);
        node->addReference(reference);
        m_parentReference = reference;
        node->setModelParent(newParent);
        m_parentNode = guardOf(newParent);
        // The old parent lost a declaration: its instances follow first.
        if (oldParent)
            emit typeModified(oldParent);
    }
    if (m_optionalChanged) {
        for (RoDidiNode* changed : applyOptionalSelection())
            emit typeModified(changed);
        // Cleared so that a second accept does not apply the same choice again.
        m_optionalChanged = false;
    }
    // Runs once type, rule, parent and optional children are settled, so that what it passes on is
    // their final state. This path emits no ok itself; finishing is left to acceptChecked.
    propagateInstanceDeclaration(node);
    acceptChecked();
}
