/*
 * Loads an instance into the form and writes an accepted edit back to it. Loading also keeps the
 * node's TypeDefinition and optional children as a baseline, so that choosing another type and
 * returning can be undone. A chosen type touches the node only in accept, and validate first asks
 * for consent if children would be deleted. Writing goes from the parent link and attributes
 * through the tables to the type change and the optional children, and ends with propagation and
 * the signals.
 */
#include "documents/modifyinstancedocument.h"

#include "core/model/declarationlookups.h"
#include "core/model/deletednodes.h"
#include "core/model/declarationreferences.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/standardfolders.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/standardnodeids.h"
#include "documents/childoperations.h"
#include "documents/instanceretype.h"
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
    // Set before the calls below, because loadFromNode takes the node from this guard.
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
    // Stays true until the last line, so signals raised while filling neither set m_otherEdit nor
    // start the restore in sltTypeDefinitionChanged. An early return in between would leave it
    // set.
    m_loading = true;
    disconnectFieldSignals();
    fillFormFromNode(node);
    m_loadedTypeDefinition = node->typeDefinitionId();
    m_confirmedTypeDefinition = UaNodeId();
    const bool editable = ModelLocking::instance()->isEditable(node);
    setEditable(editable);
    // A node with a model parent cannot be moved here, even in an editable model. This and the
    // next lock follow setEditable so that its general switch does not undo them.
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
    // A standard folder keeps its tables locked even if its model is editable.
    const bool tables = editable && !isStandardFolder(node->nodeId());
    setChildrenEditable(tables);
    f.referencesView->setEnabled(tables);
    // Children from a Mandatory or Optional declaration are found by their BrowseName, so the
    // names are fixed. One made from a placeholder is meant to get a name of its own and keeps the
    // fields open.
    if (RoDidiNode* declaration = node->instanceDeclaration().data()) {
        const UaNodeId rule = declaration->modellingRuleId();
        if (rule == ns0(StandardNodeIds::ModellingRule_Mandatory) || rule == ns0(StandardNodeIds::ModellingRule_Optional))
            setNameFieldsEnabled(false);
    }
    m_optionalSelection.clear();
    m_optionalChanged = false;
    loadOptionalSelection(node, {});
    // The state to return to when the user comes back to the loaded type.
    m_loadedOptionals = m_optionalSelection;
    // Connected again only after the fields are filled, so that loading one name does not alter
    // another.
    connectNameCoupling();
    setModified(false);
    m_otherEdit = false;
    m_loading = false;
}

void ModifyInstanceDocument::sltTypeDefinitionChanged(const UaNodeId& typeDefinition)
{
    AbstractInstanceDocument::sltTypeDefinitionChanged(typeDefinition);
    RoDidiNode* node = m_node.data();
    // A new choice voids the earlier consent: after agreeing to B, going to C and back to B asks
    // again.
    m_confirmedTypeDefinition = UaNodeId();
    // Only a return to the loaded type goes on. For example, type A is loaded, B is chosen and an
    // optional child is ticked; choosing A again reloads the rows and references and restores the
    // snapshot.
    if (m_loading || !node || typeDefinition != m_loadedTypeDefinition)
        return;
    if (m_optionalChanged) {
        // Rows and choice made for another type's optional children go.
        loadInstanceChildRows(node);
        buildReferencesTable();
        m_optionalSelection = m_loadedOptionals;
        m_optionalChanged = false;
    }
    // With no other edit pending, the round trip leaves the document unmodified, and OK then
    // writes nothing.
    if (!m_otherEdit)
        setModified(false);
}

void ModifyInstanceDocument::sltModified()
{
    AbstractInstanceDocument::sltModified();
    // sender() is the object whose signal is being handled, so the chooser sets the modified state
    // but not m_otherEdit.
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
    // The question comes last in the chain, so the user is asked only when all other checks have
    // passed.
    return checkValues() && checkNames() && checkNodeId() && checkAbstractTypes() && confirmRetype();
}

bool ModifyInstanceDocument::confirmRetype()
{
    RoDidiNode* node = m_node.data();
    const UaNodeId typeDefinition = m_form.typeDefinition->nodeId();
    // No question for an empty or unchanged type, nor for one already agreed to.
    if (!node || typeDefinition.isNull() || typeDefinition == node->typeDefinitionId()
        || typeDefinition == m_confirmedTypeDefinition)
        return true;
    const QList<RoDidiNode*> leaving = childrenLeavingOnRetype(node, typeDefinition);
    if (leaving.isEmpty())
        return true;
    const RoDidiNode* type = findNode(typeDefinition);
    QString names;
    for (RoDidiNode* child : leaving) {
        names += QStringLiteral("\n- %1 (%2)").arg(child->browseName().name(), child->nodeId().toShortString());
        // Tells the user that the deletion reaches below the child; a child with nothing below it
        // gets no suffix.
        const qsizetype below = child->modelDescendants().size();
        if (below > 0)
            names += tr(" with %n node(s) below it", nullptr, int(below));
    }
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = tr("Change TypeDefinition");
    // The three texts go into one arg call, which replaces them in a single pass. Chained calls
    // would also replace a "%2" that happens to be part of a name.
    question.text = tr("%1 does not declare these children of %2, which are deleted:%3")
                        .arg(type ? type->displayName().text() : typeDefinition.toShortString(),
                             node->displayName().text(), names);
    question.informativeText = tr("Do you want to change the TypeDefinition?");
    question.buttons = AskButton::Ok | AskButton::Cancel;
    question.defaultButton = AskButton::Cancel;
    question.plainText = true;
    if (askUser(question).button != AskButton::Ok) {
        m_form.typeDefinition->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Remembered because accept runs validate itself, which would otherwise repeat the question
    // for the same choice.
    m_confirmedTypeDefinition = typeDefinition;
    return true;
}

void ModifyInstanceDocument::applyParentLink(RoDidiNode* node)
{
    RoDidiNode* parent = m_parentNode.data();
    RoDidiNode* chosen = m_form.parent->parentNode();
    const UaNodeId referenceType = m_form.reference->nodeId();
    UaReference* old = m_parentReference.data();
    // With the same parent, only a different reference type leads to a new link. An emptied parent
    // field keeps the present one.
    if (chosen == parent) {
        if (!parent || !old || old->referenceTypeId() == referenceType)
            return;
    } else if (!chosen) {
        return;
    }
    // May be null when the node gets its first parent; delete then does nothing.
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
    clearRemovedDeclarationNames();
    markModifiedNamespaces();
    applyParentLink(node);
    // The tables have their own modified state, tested further down, so an edit made only there
    // skips the attributes.
    if (modifiedFlag())
        applyAttributes(node);
    const UaNodeId typeDefinition = m_form.typeDefinition->nodeId();
    // Decided once, while the node still has its old type. An empty field never counts as a
    // change.
    const bool retype = !typeDefinition.isNull() && typeDefinition != node->typeDefinitionId();
    // A type that is not loaded is refused with a line; the node keeps its own.
    if (retype && !findNode(typeDefinition))
        replaceTypeDefinition(node, typeDefinition);

    QList<quint16> touched;
    QList<RoDidiNode*> propagate;
    if (m_childModel->isModified())
        applyInstanceChildRows(node, touched, propagate, true,
                               [this](RoDidiNode* holder) { emit instanceModified(holder); });
    if (m_referencesModel->isModified())
        applyReferencesTable(touched);
    setModified(false);
    // After the rows, so that children typed in are matched like the others;
    // before the optional choice, whose deeper children may sit below
    // children that the new type brings.
    QList<QPointer<RoDidiNode>> created;
    // Guarded pointers, because the type change below can delete nodes from this list; the loop
    // near the end skips those that have become null.
    for (RoDidiNode* child : std::as_const(propagate))
        created.append(guardOf(child));
    if (retype && findNode(typeDefinition)) {
        // Has to exist before retypeInstance so that it records the nodes deleted there; take()
        // then hands them on.
        DeletedNodesRecorder recorder;
        retypeInstance(node, typeDefinition);
        noteDeletedInstanceNodes(recorder.take());
    }
    if (m_optionalChanged) {
        for (RoDidiNode* changed : applyOptionalSelection())
            emit instanceModified(changed);
        m_optionalChanged = false;
    }
    if (!touched.isEmpty())
        ModifiedNamespaces::instance()->setModified(touched);
    for (const QPointer<RoDidiNode>& child : std::as_const(created)) {
        if (child)
            propagateInstanceDeclaration(child.data());
    }
    propagateInstanceDeclaration(node);
    // The type now held becomes the new baseline. If the chosen one was not loaded, this is still
    // the old type.
    m_loadedTypeDefinition = node->typeDefinitionId();
    emit instanceModified(node);
    emit ok();
}
