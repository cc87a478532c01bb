/*
 * Edits the attributes and the supertype of an existing ReferenceType. loadFromNode copies the
 * node into the form and looks up its supertype. OK and Add Subtype commit open edits, then run
 * validate and apply, which an unmodified document skips. apply marks the namespaces, writes the
 * attributes, replaces the supertype link when the Parent field names another node, and emits its
 * signals last.
 */
#include "documents/modifyreferencetypedocument.h"

#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QPushButton>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The supertype: the last incoming HasSubtype, else an incoming Organizes.
RoDidiNode* supertypeOf(RoDidiNode* node)
{
    RoDidiNode* parent = nullptr;
    RoDidiNode* organizer = nullptr;
    for (const QPointer<UaReference>& reference : node->references()) {
        // The list holds references of both directions; only one that ends at this node can name
        // its supertype.
        if (!reference || reference->target().data() != node)
            continue;
        if (reference->referenceTypeId() == ns0(StandardNodeIds::HasSubtype))
            parent = reference->source().data();
        else if (!organizer && reference->referenceTypeId() == ns0(StandardNodeIds::Organizes))
            organizer = reference->source().data();
    }
    return parent ? parent : organizer;
}

} // namespace

ModifyReferenceTypeDocument::ModifyReferenceTypeDocument(RoDidiNode* referenceType, QWidget* parent)
    : AbstractReferenceDocument(parent)
{
    // The form has to be set up before loadFromNode writes to its fields.
    setupForm();
    m_node = guardOf(referenceType);
    loadFromNode();
    setModified(false);
}

void ModifyReferenceTypeDocument::loadFromNode()
{
    RoDidiNode* node = m_node.data();
    if (!node)
        return;
    NodeDocumentForm& f = m_form;
    disconnectFieldSignals();
    fillFormFromNode(node);
    const bool editable = ModelLocking::instance()->isEditable(node);
    setEditable(editable);
    setParentFieldsEnabled(editable);
    f.nodeId->setIdentifierTypeEnabled(false);
    // The supertype set here is what apply later compares with the Parent field.
    setParentNode(supertypeOf(node));
    f.parent->setNode(node);
    f.reference->setRootNodes(findNode(ns0(StandardNodeIds::HasSubtype)), nullptr);
    f.reference->setNodeId(ns0(StandardNodeIds::HasSubtype));
    updateNamespaceBounds();
    setModified(false);
    connectNameCoupling();
    // Follows the locks from this namespace upwards and not editable, since a subtype does not
    // change this node.
    f.addSubtype->setEnabled(!ModelLocking::instance()->allLockedFrom(namespaceIndex()));
}

bool ModifyReferenceTypeDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    return checkNames() && checkTypeNameUnique() && checkNodeId() && checkSymmetry();
}

void ModifyReferenceTypeDocument::apply()
{
    RoDidiNode* node = m_node.data();
    if (!node)
        return;
    markModifiedNamespaces();
    // Has to be read before applyAttributes, which may give the node its new NodeId.
    const quint16 oldNamespace = node->nodeId().namespaceIndex();
    const bool moved = namespaceIndex() != oldNamespace;
    applyAttributes(node);

    RoDidiNode* oldParent = m_parentNode.data();
    RoDidiNode* newParent = m_form.parent->parentNode();
    // An empty Parent field counts as no change and keeps the old supertype.
    if (newParent && newParent != oldParent) {
        if (oldParent) {
            // Only the supertype link goes; other references between the two stay.
            const QList<UaNodeId> subtypeLinks = RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasSubtype), true);
            // The links are collected first and deleted after the walk, so the loop does not run
            // over a list that a deletion may change.
            QList<QPointer<UaReference>> doomed;
            for (const QPointer<UaReference>& reference : node->references()) {
                if (reference && reference->source().data() == oldParent && reference->target().data() == node
                    && subtypeLinks.contains(reference->referenceTypeId()))
                    doomed.append(reference);
            }
            for (const QPointer<UaReference>& reference : std::as_const(doomed))
                delete reference.data();
        }
        UaNodeId referenceType = m_form.reference->nodeId();
        // Without a chosen type the link becomes a plain HasSubtype, which is the type supertypeOf
        // looks for on the next load.
        if (referenceType.isNull())
            referenceType = ns0(StandardNodeIds::HasSubtype);
        auto* reference = new UaReference(newParent, node, referenceType);
        newParent->addReference(reference);
        node->addReference(reference);
        setParentNode(newParent);
    }
    setModified(false);
    // A handler of typeModified may delete the node. The guard is null then, and typeMoved is not
    // sent. For a move from namespace 2 to 3, typeMoved carries 2, while the node already has the
    // new index.
    const QPointer<RoDidiNode> guard(node);
    emit typeModified(node);
    if (moved && guard)
        emit typeMoved(oldNamespace, node);
}

void ModifyReferenceTypeDocument::accept()
{
    commitPendingEdits();
    if (isModified()) {
        if (!validate())
            return;
        apply();
    }
    emit ok();
}

void ModifyReferenceTypeDocument::sltAddSubtype()
{
    RoDidiNode* node = m_node.data();
    commitPendingEdits();
    if (isModified()) {
        if (!validate())
            return;
        apply();
    }
    emit sigAddSubtype(node);
}
