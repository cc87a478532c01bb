#include "documents/modifyinstancedocument.h"

#include "core/model/declarationlookups.h"
#include "core/model/declarationreferences.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/standardfolders.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "documents/modelnodeinstance.h"
#include "documents/nodedocumentmodel.h"
#include "documents/referencesmodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

ModifyInstanceDocument::ModifyInstanceDocument(RoDidiNode* node, QWidget* parentWidget)
    : AbstractInstanceDocument(parentWidget)
{
    m_node = guardOf(node);
    if (node)
        setupForm(node);
    loadFromNode();
    if (node && node->hasModelParent())
        setNameFieldsEnabled(false);
}

void ModifyInstanceDocument::setupForm(RoDidiNode* node)
{
    NodeDocumentForm& f = m_form;
    f.reference->setEnabled(false);
    setTypePageTitle(tr("Instance"));
    sltNodeClassChanged(node->nodeClass());
    for (QWidget* widget :
         std::initializer_list<QWidget*>{f.isAbstractLabel, f.isAbstract, f.overrideButton, f.addSubtype})
        widget->hide();
}

void ModifyInstanceDocument::loadFromNode()
{
    if (RoDidiNode* node = m_node.data())
        loadInstance(node);
}

void ModifyInstanceDocument::loadInstance(RoDidiNode* node)
{
    NodeDocumentForm& f = m_form;
    m_loading = true;
    disconnectFieldSignals();
    fillFormFromNode(node);
    m_loadedTypeDefinition = node->typeDefinitionId();
    const bool editable = ModelLocking::instance()->isEditable(node);
    setEditable(editable);
    setParentFieldsEnabled(editable && !node->hasModelParent());
    f.reference->setEnabled(false);
    f.modellingRuleLabel->setVisible(node->hasModelParent());
    f.modellingRule->setVisible(node->hasModelParent());
    f.modellingRule->setEnabled(false);
    if (node->nodeClass() == RoDidiNode::Variable)
        restrictValueRank();
    updateNamespaceBounds();
    loadInstanceChildRows(node);
    buildReferencesTable();
    const bool tables = editable && !isStandardFolder(node->nodeId());
    setChildrenEditable(tables);
    f.referencesView->setEnabled(tables);
    if (RoDidiNode* declaration = node->instanceDeclaration().data()) {
        const UaNodeId rule = declaration->modellingRuleId();
        if (rule == ns0(StandardNodeIds::ModellingRule_Mandatory) || rule == ns0(StandardNodeIds::ModellingRule_Optional))
            setNameFieldsEnabled(false);
    }
    m_optionalSelection.clear();
    m_optionalChanged = false;
    loadOptionalSelection(node, {});
    m_loadedOptionals = m_optionalSelection;
    connectNameCoupling();
    setModified(false);
    m_otherEdit = false;
    m_loading = false;
}

void ModifyInstanceDocument::sltTypeDefinitionChanged(const UaNodeId& typeDefinition)
{
    AbstractInstanceDocument::sltTypeDefinitionChanged(typeDefinition);
    RoDidiNode* node = m_node.data();
    if (m_loading || !node)
        return;
    if (typeDefinition == m_loadedTypeDefinition) {
        // The node's own rows, optional children and choice again.
        loadInstanceChildRows(node);
        buildReferencesTable();
        m_optionalSelection = m_loadedOptionals;
        m_optionalChanged = false;
        if (!m_otherEdit)
            setModified(false);
        return;
    }
    // Another type: the base has made that type's rows and references.
}

void ModifyInstanceDocument::sltModified()
{
    AbstractInstanceDocument::sltModified();
    if (!m_loading && sender() != m_form.typeDefinition)
        m_otherEdit = true;
}

bool ModifyInstanceDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!isModified())
        return true;
    return checkValues() && checkNames() && checkNodeId() && checkAbstractTypes();
}

void ModifyInstanceDocument::applyParentLink(RoDidiNode* node)
{
    RoDidiNode* parent = m_parentNode.data();
    RoDidiNode* chosen = m_form.parent->parentNode();
    const UaNodeId referenceType = m_form.reference->nodeId();
    UaReference* old = m_parentReference.data();
    if (chosen == parent) {
        if (!parent || !old || old->referenceTypeId() == referenceType)
            return;
    } else if (!chosen) {
        return;
    }
    delete old;
    auto* reference = new UaReference(chosen, node, referenceType);
    chosen->addReference(reference);
    node->addReference(reference);
    m_parentReference = reference;
    m_parentNode = guardOf(chosen);
}

void ModifyInstanceDocument::accept()
{
    commitPendingEdits();
    RoDidiNode* node = m_node.data();
    if (!node || !isModified()) {
        emit ok();
        return;
    }
    if (!validate())
        return;
    markModifiedNamespaces();
    applyParentLink(node);
    if (modifiedFlag())
        applyAttributes(node);
    const UaNodeId typeDefinition = m_form.typeDefinition->nodeId();
    if (!typeDefinition.isNull() && typeDefinition != node->typeDefinitionId())
        replaceTypeDefinition(node, typeDefinition);

    QList<quint16> touched;
    QList<RoDidiNode*> propagate;
    if (m_childModel->isModified())
        applyInstanceChildRows(node, touched, propagate, true,
                               [this](RoDidiNode* holder) { emit instanceModified(holder); });
    if (m_referencesModel->isModified())
        applyReferencesTable(touched);
    setModified(false);
    if (m_optionalChanged) {
        for (RoDidiNode* changed : applyOptionalSelection())
            emit instanceModified(changed);
        m_optionalChanged = false;
    }
    if (!touched.isEmpty())
        ModifiedNamespaces::instance()->setModified(touched);
    for (RoDidiNode* child : std::as_const(propagate))
        propagateInstanceDeclaration(child);
    propagateInstanceDeclaration(node);
    m_loadedTypeDefinition = node->typeDefinitionId();
    emit instanceModified(node);
    emit ok();
}
