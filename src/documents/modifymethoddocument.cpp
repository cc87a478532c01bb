/*
 * Fills the form for a Method and writes its attributes, parent, ModellingRule and references
 * back. setupForm makes the settings needed once, while loadMethod sets names, rule list and
 * parent anew on each load, depending on whether the Method stems from a declaration, overrides
 * another Method or stands alone. The arguments cannot be edited here, but they follow the Method
 * into another namespace. For that, accept has to move them before it writes the attributes.
 */
#include "documents/modifymethoddocument.h"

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
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QPushButton>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool isOptionalRule(const UaNodeId& rule)
{
    // Both rules leave an instance free to omit the Method, so they are treated alike when the
    // choices are narrowed.
    return rule == ns0(StandardNodeIds::ModellingRule_Optional)
           || rule == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder);
}

} // namespace

ModifyMethodDocument::ModifyMethodDocument(RoDidiNode* method, QWidget* parent) : AbstractNodeDocument(parent)
{
    m_node = guardOf(method);
    if (method) {
        setupForm(method);
        loadMethod(method);
    }
    setModified(false);
}

void ModifyMethodDocument::setupForm(RoDidiNode* method)
{
    NodeDocumentForm& f = m_form;
    f.overrideButton->hide();
    // A Method has no subtypes.
    f.addSubtype->hide();
    f.childrenView->setEnabled(false);
    f.childrenView->setToolTip(tr("To modify the method's arguments you have to edit the parent"));
    sltNodeClassChanged(RoDidiNode::Method);
    const bool declaration = isInstanceDeclaration(method);
    // A Method that belongs to an instance through its model parent stays there; a declaration or
    // a Method without a model parent can be moved.
    if (!declaration && method->hasModelParent())
        f.parent->setEnabled(false);
    f.modellingRule->setEnabled(declaration);
}

void ModifyMethodDocument::loadFromNode()
{
    if (RoDidiNode* method = m_node.data())
        loadMethod(method);
    setModified(false);
}

void ModifyMethodDocument::loadMethod(RoDidiNode* method)
{
    NodeDocumentForm& f = m_form;
    disconnectFieldSignals();
    const bool editable = ModelLocking::instance()->isEditable(method);
    const bool declaration = isInstanceDeclaration(method);
    setEditable(editable);
    f.nodeId->setEnabled(editable && nodeIdEditable());
    f.nodeId->setIdentifierTypeEnabled(editable && nodeIdEditable() && !declaration);

    // A Method made from a declaration takes names and rule from it, so both are locked. The list
    // is still narrowed for an optional source, although the chooser is disabled.
    if (RoDidiNode* source = method->instanceDeclaration().data()) {
        setNameFieldsEnabled(false);
        if (isOptionalRule(source->modellingRuleId()))
            f.modellingRule->fillMandatoryOptional();
        f.modellingRule->setEnabled(false);
    } else if (RoDidiNode* overridden = method->overriddenNode().data()) {
        setNameFieldsEnabled(false);
        // An override may keep an optional rule or tighten it to Mandatory. If the overridden
        // Method is mandatory, there is no choice and the chooser stays locked.
        const bool optional = isOptionalRule(overridden->modellingRuleId());
        if (optional)
            f.modellingRule->fillMandatoryOptional();
        f.modellingRule->setEnabled(optional && editable);
    } else {
        f.modellingRule->fillModellingRules();
        setNameFieldsEnabled(editable);
    }

    RoDidiNode* parent = method->modelParent().data();
    // Without a model parent, the source of a child reference pointing at the Method stands in.
    // The loop does not stop at a hit, so with two such sources the later one in the list is
    // shown.
    if (!parent) {
        for (const QPointer<UaReference>& reference : method->references()) {
            if (reference && reference->target().data() == method && isChildReference(reference))
                parent = reference->source().data();
        }
    }
    setParentNode(parent);
    f.parent->setNode(method);
    // Roots the chooser at HasComponent, the reference type that links a Method to its owner;
    // there is no second root.
    f.reference->setRootNodes(findNode(ns0(StandardNodeIds::HasComponent)), nullptr);
    fillFormFromNode(method);
    buildReferencesTable();
    f.referencesView->setEnabled(editable);
    setModified(false);
    connectNameCoupling();
}

bool ModifyMethodDocument::isModified() const
{
    // The child table is disabled here, so only field edits and the references table count. The
    // model pointer may be null.
    return modifiedFlag() || (m_referencesModel && m_referencesModel->isModified());
}

bool ModifyMethodDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    return checkNames() && checkNodeId();
}

void ModifyMethodDocument::moveArguments(RoDidiNode* method, quint16 namespaceIndex)
{
    for (const QString& name : {QStringLiteral("InputArguments"), QStringLiteral("OutputArguments")}) {
        // The argument Properties are recognised by their standard BrowseNames in namespace 0,
        // whatever namespace the Method is in.
        const UaQualifiedName browseName(name, 0);
        for (const QPointer<UaReference>& reference : method->forwardReferences()) {
            RoDidiNode* property = reference ? reference->target().data() : nullptr;
            if (!property || reference->source().data() != method || property->browseName() != browseName)
                continue;
            // For a Method going from namespace 2 to 3, each argument gets an id built for
            // namespace 3 from the Method's present NodeId. A Method without arguments passes
            // through unchanged.
            property->setNodeId(childNodeId(method->nodeId(), namespaceIndex, RoDidiNode::Variable, name));
            break;
        }
    }
}

void ModifyMethodDocument::applyParentChange(RoDidiNode* method)
{
    RoDidiNode* oldParent = m_parentNode.data();
    RoDidiNode* newParent = m_form.parent->parentNode();
    // An empty parent field keeps the present link.
    if (!newParent || newParent == oldParent)
        return;
    if (oldParent) {
        // Only the component links go; other references from the old parent stay.
        const QList<UaNodeId> components = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasComponent), true);
        // Collected first and deleted afterwards, since deleting a reference can change the list
        // being walked. The guards also cover an entry that vanishes along with another.
        QList<QPointer<UaReference>> doomed;
        for (const QPointer<UaReference>& reference : method->references()) {
            if (reference && reference->source().data() == oldParent && reference->target().data() == method
                && components.contains(reference->referenceTypeId()))
                doomed.append(reference);
        }
        for (const QPointer<UaReference>& reference : std::as_const(doomed))
            delete reference.data();
    }
    UaNodeId referenceType = m_form.reference->nodeId();
    // An empty reference field falls back to HasComponent, so the new link always has a type.
    if (referenceType.isNull())
        referenceType = ns0(StandardNodeIds::HasComponent);
    auto* reference = new UaReference(newParent, method, referenceType);
    newParent->addReference(reference);
    method->addReference(reference);
    setParentNode(newParent);
    // Only a Method that already had a model parent gets the new one; otherwise the reference
    // alone makes the link.
    if (method->hasModelParent())
        method->setModelParent(newParent);
}

void ModifyMethodDocument::accept()
{
    commitPendingEdits();
    RoDidiNode* method = m_node.data();
    if (!method || !isModified()) {
        emit ok();
        return;
    }
    if (!validate())
        return;
    markModifiedNamespaces();
    // Must precede applyAttributes: once the new NodeId is written, the namespaces would be equal
    // and the arguments would stay behind.
    if (namespaceIndex() != method->nodeId().namespaceIndex())
        moveArguments(method, namespaceIndex());
    applyAttributes(method);
    applyParentChange(method);
    const UaNodeId rule = m_form.modellingRule->modellingRule();
    // Tested after the parent change, so the Method is judged in its new place. Outside a
    // declaration the rule is not written.
    if (isInstanceDeclaration(method) && rule != method->modellingRuleId())
        setModellingRule(method, rule);
    // Collects the namespaces changed through the references table, which can differ from the
    // Method's own.
    QList<quint16> touched;
    applyReferencesTable(touched);
    if (!touched.isEmpty())
        ModifiedNamespaces::instance()->setModified(touched);
    setModified(false);
    emit typeModified(method);
    emit ok();
}
