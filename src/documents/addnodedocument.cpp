/*
 * Drives the form that adds an ObjectType or VariableType below a supertype. The constructor fixes
 * the node class to that of the supertype and narrows the value fields to what the supertype
 * permits. validate() checks the form without creating anything, and createNode() then builds the
 * type, its link to the parent, its child declarations and the extra references in one pass.
 * accept() and sltAddSubtype() both run these two steps and announce the result, but finish with
 * different signals.
 */
#include "documents/addnodedocument.h"

#include "core/model/declarationreferences.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "documents/referencesmodel.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QPushButton>

AddNodeDocument::AddNodeDocument(RoDidiNode* supertype, QWidget* parent) : AbstractNodeDocument(parent)
{
    NodeDocumentForm& f = m_form;
    setParentNode(supertype);
    // The reference field offers HasSubtype and what lies below it, with HasSubtype itself
    // preselected.
    f.reference->setRootNodes(findNode(UaNodeId(StandardNodeIds::HasSubtype, 0)), nullptr);
    f.reference->setNodeId(UaNodeId(StandardNodeIds::HasSubtype, 0));
    // Without a supertype the document makes an ObjectType.
    const RoDidiNode::NodeClass nodeClass = supertype ? supertype->nodeClass() : RoDidiNode::ObjectType;
    initNodeClass(nodeClass);
    if (supertype && nodeClass == RoDidiNode::VariableType) {
        // The data type tree starts at the supertype's data type, so the choice can only narrow
        // it.
        f.dataType->setRootNode(findNode(supertype->dataType()));
        f.dataType->setNodeId(supertype->dataType());
        f.valueRank->setValueRank(supertype->valueRank());
        // A supertype rank of -1 locks both rank and dimensions. A positive rank such as 2 locks
        // the rank but leaves the dimensions open, and any other value, such as 0 or -2, locks
        // neither.
        if (supertype->valueRank() == -1) {
            f.valueRank->setEnabled(false);
            f.arrayDimensions->setEnabled(false);
        } else if (supertype->valueRank() > 0) {
            f.valueRank->setEnabled(false);
        }
    }
    setModified(false);
    selectDefaultNamespace();
    const quint16 ns = namespaceIndex();
    auto* children = new NodeDocumentModel(nodeClass, ns, ns, this);
    children->setParentNode(supertype);
    setChildModel(children);
    updateNamespaceBounds();
    if (nodeClass == RoDidiNode::VariableType)
        f.dataType->setMaximumNamespaceIndex(namespaceIndex());
    setReferencesModel(new ReferencesModel(namespaceIndex(), this));
    children->setModified(false);
}

// Applies the class through the slot, as if it had been picked, then locks the class field and the
// identifier type.
void AddNodeDocument::initNodeClass(RoDidiNode::NodeClass nodeClass)
{
    sltNodeClassChanged(nodeClass);
    m_form.nodeClass->setEnabled(false);
    m_form.nodeId->setIdentifierTypeEnabled(false);
}

bool AddNodeDocument::validate()
{
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    if (!checkValues() || !checkNames() || !checkTypeNameUnique())
        return false;
    return checkNodeIdUnused(nodeIdFromFields(m_form.nodeClass->nodeClass(), namespaceIndex()));
}

RoDidiNode* AddNodeDocument::createNode()
{
    // Committed here as well, because this method is public and may run without validate() before
    // it.
    commitPendingEdits();
    const int nodeClass = m_form.nodeClass->nodeClass();
    const UaNodeId id = nodeIdFromFields(nodeClass, namespaceIndex());
    if (!checkNodeIdUnused(id))
        return nullptr;
    // The leading colons are needed: the member createNode() hides the free factory function of
    // the same name.
    RoDidiNode* node = ::createNode(nodeClass, id);
    if (!node)
        return nullptr;
    applyAttributes(node);
    QList<quint16> touched{node->nodeId().namespaceIndex()};

    // The parent is taken from the Parent field, which may be empty; the type is then made without
    // a link upwards.
    RoDidiNode* parent = m_form.parent->parentNode();
    UaNodeId referenceType = m_form.reference->nodeId();
    // An empty reference field falls back to HasSubtype.
    if (referenceType.isNull())
        referenceType = UaNodeId(StandardNodeIds::HasSubtype, 0);
    if (parent) {
        auto* reference = new UaReference(parent, node, referenceType);
        parent->addReference(reference);
        node->addReference(reference);
        // With the type in namespace 2, a parent in 4 gets its namespace marked as well, while one
        // in 0 does not.
        if (parent->nodeId().namespaceIndex() > node->nodeId().namespaceIndex())
            appendNamespaceIndex(touched, parent->nodeId().namespaceIndex());
    }

    for (AbstractModelNode* child : m_childModel->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        if (!row || row->nodeClass() == 0 || row->displayName().text().isEmpty())
            continue;
        RoDidiNode* created = createChild(node, row, true);
        if (!created)
            continue;
        appendNamespaceIndex(touched, created->nodeId().namespaceIndex());
        // Only Object and Variable children are propagated; a child of another class, such as a
        // Method, is created and left at that.
        if (created->nodeClass() == RoDidiNode::Object || created->nodeClass() == RoDidiNode::Variable)
            propagateInstanceDeclaration(created);
    }

    applyReferencesTableTo(node, touched);
    ModifiedNamespaces::instance()->setModified(touched);
    clearModified();
    return node;
}

void AddNodeDocument::accept()
{
    if (!validate())
        return;
    // Read before createNode(), so the signal carries the parent that the field showed when OK was
    // pressed.
    RoDidiNode* parent = m_form.parent->parentNode();
    RoDidiNode* node = createNode();
    if (!node)
        return;
    emit typeAdded(parent, node);
    emit ok();
}

void AddNodeDocument::sltAddSubtype()
{
    if (!validate())
        return;
    RoDidiNode* node = createNode();
    if (!node)
        return;
    // The type is announced before the request for a subtype below it, so listeners know the node
    // by then. ok() is not emitted on this path.
    emit typeAdded(parentNode(), node);
    emit sigAddSubtype(node);
}
