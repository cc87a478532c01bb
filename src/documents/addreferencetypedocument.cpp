/*
 * Drives the form that adds a ReferenceType below the supertype it was opened for. validate()
 * commits open edits and runs the checks, create() makes the node, links it and marks the
 * namespaces, and the two slots announce the result. create() commits nothing itself, so both
 * slots call validate() first.
 */
#include "documents/addreferencetypedocument.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

AddReferenceTypeDocument::AddReferenceTypeDocument(RoDidiNode* supertype, QWidget* parent)
    : AbstractReferenceDocument(parent)
{
    setParentNode(supertype);
    // Limits the choice to HasSubtype and the types below it, and preselects HasSubtype.
    m_form.reference->setRootNodes(findNode(UaNodeId(StandardNodeIds::HasSubtype, 0)), nullptr);
    m_form.reference->setNodeId(UaNodeId(StandardNodeIds::HasSubtype, 0));
    setupForm();
    // Cleared at the end, so the prefilled values do not make a fresh document look edited.
    setModified(false);
}

bool AddReferenceTypeDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!checkNames() || !checkTypeNameUnique())
        return false;
    if (!checkNodeIdUnused(nodeIdFromFields(RoDidiNode::ReferenceType, namespaceIndex())))
        return false;
    // Reached only when names and NodeId have passed, so the user deals with one refusal at a
    // time.
    return checkSymmetry();
}

RoDidiNode* AddReferenceTypeDocument::create()
{
    const UaNodeId id = nodeIdFromFields(RoDidiNode::ReferenceType, namespaceIndex());
    // The id is computed anew from the form and checked again, so a NodeId that was taken since
    // validation yields null instead of a second node.
    if (!checkNodeIdUnused(id))
        return nullptr;
    RoDidiNode* node = createNode(RoDidiNode::ReferenceType, id);
    if (!node)
        return nullptr;
    applyAttributes(node);
    QList<quint16> touched{node->nodeId().namespaceIndex()};
    RoDidiNode* supertype = parentNode();
    UaNodeId referenceType = m_form.reference->nodeId();
    if (referenceType.isNull())
        referenceType = UaNodeId(StandardNodeIds::HasSubtype, 0);
    // Without a supertype the node is still made, but it gets no link upwards.
    if (supertype) {
        addReferenceChecked(supertype, node, referenceType);
        // A new type in namespace 2 below a supertype in 3 marks both namespaces; below one in 0
        // it marks only 2.
        if (supertype->nodeId().namespaceIndex() > node->nodeId().namespaceIndex())
            appendNamespaceIndex(touched, supertype->nodeId().namespaceIndex());
    }
    ModifiedNamespaces::instance()->setModified(touched);
    setModified(false);
    return node;
}

void AddReferenceTypeDocument::accept()
{
    if (!validate())
        return;
    if (RoDidiNode* node = create()) {
        emit referenceTypeAdded(parentNode(), node);
        emit ok();
    }
}

void AddReferenceTypeDocument::sltAddSubtype()
{
    if (!validate())
        return;
    if (RoDidiNode* node = create()) {
        emit referenceTypeAdded(parentNode(), node);
        emit sigAddSubtype(node);
    }
}
