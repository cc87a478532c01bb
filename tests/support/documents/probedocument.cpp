/*
 * Takes a node document through a whole add or modify cycle on the base's helpers. Construction
 * fills the form and the tables; accept() validates, applies the node and its children, then the
 * references table, and reports with ok(). installChildTable() notes which children and rows it
 * loaded, and applyModify() compares the table with those notes to decide what to update, delete
 * or create, so the notes must always be renewed together with the table.
 */
#include "probedocument.h"

#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "documents/referencesmodel.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QCheckBox>
#include <QLineEdit>

ProbeDocument::ProbeDocument(Mode mode, int nodeClass, RoDidiNode* node, QWidget* parent)
    : AbstractNodeDocument(parent), m_mode(mode), m_nodeClass(nodeClass)
{
    if (mode == Modify) {
        m_node = guardOf(node);
        // Called from the constructor, this runs ProbeDocument's own override even when a class
        // derives from it. It installs both tables itself, hence the early return.
        loadFromNode();
        return;
    }
    setParentNode(node);
    // The namespace has to be chosen before the tables are made, because both the child table and
    // the ReferencesModel take namespaceIndex() at construction.
    selectDefaultNamespace();
    sltNodeClassChanged(RoDidiNode::NodeClass(nodeClass));
    installChildTable();
    setReferencesModel(new ReferencesModel(namespaceIndex(), this));
    updateNamespaceBounds();
    setModified(false);
}

NodeDocumentModel* ProbeDocument::children() const
{
    return qobject_cast<NodeDocumentModel*>(childModel());
}

void ProbeDocument::installChildTable()
{
    const quint16 ns = namespaceIndex();
    NodeDocumentModel* model = nullptr;
    // Rows are later recognised by their address, so entries of a replaced table must not survive
    // here.
    m_loadedChildren.clear();
    m_loadedRows.clear();
    if (m_mode == Modify && m_node) {
        // The existing children, then the trailing row.
        model = new NodeDocumentModel(ns, this);
        for (const QPointer<UaReference>& reference : m_node->references()) {
            // A filter result of 0 means that the reference's target gets a row in the child
            // table.
            if (reference && referenceFilter(m_node.data(), reference.data()) == 0) {
                model->appendNodeRow(reference->target().data(), false);
                m_loadedChildren.append(reference->target());
                // appendNodeRow() puts its row at the end, so the last child is the row just made
                // for this target.
                m_loadedRows.append(static_cast<const ModelNode*>(model->root()->children().last()));
            }
        }
        // The blank row for a new child is given to an Object or ObjectType; a Method gets none
        // here.
        if (m_nodeClass == RoDidiNode::Object || m_nodeClass == RoDidiNode::ObjectType)
            model->root()->appendChild(new ModelNode(m_nodeClass, ns, false));
        model->setParentNode(m_node.data());
    } else {
        model = new NodeDocumentModel(m_nodeClass, ns, ns, this);
        model->setParentNode(m_parentNode.data());
    }
    setChildModel(model);
    model->setModified(false);
}

void ProbeDocument::loadFromNode()
{
    ++m_loads;
    RoDidiNode* node = m_node.data();
    if (m_mode != Modify || !node)
        return;
    // The fields are filled while their signals are disconnected, and the name coupling is
    // connected once form and tables stand. Clearing the modified flag comes last, so loading
    // leaves the document unedited.
    disconnectFieldSignals();
    fillFormFromNode(node);
    updateNamespaceBounds();
    installChildTable();
    buildReferencesTable();
    connectNameCoupling();
    setModified(false);
}

bool ProbeDocument::validate()
{
    // Closes open editors first, so the checks below see what was typed last.
    commitPendingEdits();
    if (!checkNames())
        return false;
    if (m_nodeClass == RoDidiNode::ObjectType && !checkTypeNameUnique())
        return false;
    // A new node needs an id nobody uses yet, whereas an existing node may keep its own and goes
    // through checkNodeId() instead.
    if (m_mode == Add)
        return checkNodeIdUnused(nodeIdFromFields(m_form.nodeClass->nodeClass(), namespaceIndex()));
    return checkNodeId();
}

void ProbeDocument::accept()
{
    // Counted before validation, so accepts() includes refused attempts; these change nothing in
    // the model and emit no ok().
    ++m_accepts;
    if (!validate())
        return;
    clearRemovedDeclarationNames();
    if (m_mode == Add)
        applyAdd();
    else
        applyModify();
    QList<quint16> namespaces;
    applyReferencesTable(namespaces);
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
    setModified(false);
    if (childModel())
        childModel()->setModified(false);
    emit ok();
}

void ProbeDocument::reject()
{
    ++m_rejects;
    AbstractNodeDocument::reject();
}

bool ProbeDocument::childrenInType(RoDidiNode* node)
{
    return isInstanceDeclaration(node);
}

RoDidiNode* ProbeDocument::applyAdd()
{
    const int nodeClass = m_form.nodeClass->nodeClass();
    const quint16 ns = namespaceIndex();
    RoDidiNode* node = createNode(nodeClass, nodeIdFromFields(nodeClass, ns));
    if (!node)
        return nullptr;
    applyAttributes(node);
    RoDidiNode* parent = parentNode();
    // An ObjectType hangs below its parent by HasSubtype whatever the reference field holds; an
    // Object or Method uses the reference type chosen in the form.
    if (nodeClass == RoDidiNode::ObjectType) {
        addReferenceWithLoopCheck(parent, node, UaNodeId(StandardNodeIds::HasSubtype, 0));
    } else {
        addReferenceWithLoopCheck(parent, node, m_form.reference->nodeId());
        if (parent && isInstanceDeclaration(parent))
            node->setModelParent(parent);
        if (nodeClass == RoDidiNode::Object) {
            // A type definition id that resolves to no node adds no reference.
            if (RoDidiNode* type = findNode(m_form.typeDefinition->nodeId()))
                addReferenceChecked(node, type, UaNodeId(StandardNodeIds::HasTypeDefinition, 0));
        }
    }
    ModifiedNamespaces::instance()->setModified(ns);
    if (NodeDocumentModel* table = children()) {
        const bool inType = childrenInType(node);
        for (AbstractModelNode* child : table->childNodes()) {
            auto* row = dynamic_cast<ModelNode*>(child);
            // Rows without a node class or a BrowseName are unfilled, such as the blank one at the
            // end, and create nothing.
            if (row && row->nodeClass() != 0 && !row->browseName().name().isEmpty())
                createChild(node, row, inType);
        }
    }
    // From here on m_node is the new node, set before accept() goes on to the references table.
    m_node = guardOf(node);
    return node;
}

void ProbeDocument::applyModify()
{
    RoDidiNode* node = m_node.data();
    if (!node)
        return;
    markModifiedNamespaces();
    if (modifiedFlag())
        applyAttributes(node);
    NodeDocumentModel* table = children();
    if (table && table->isModified()) {
        const bool inType = childrenInType(node);
        // Existing children that still have a filled row. For example, with A, B and C loaded, B's
        // row emptied and D typed into a new row, A and C are claimed and updated, B is deleted
        // and D is created.
        QList<RoDidiNode*> claimed;
        QList<ModelNode*> newRows;
        for (AbstractModelNode* child : table->childNodes()) {
            auto* row = dynamic_cast<ModelNode*>(child);
            if (!row)
                continue;
            const bool empty = row->nodeClass() == 0 || row->browseName().name().isEmpty();
            if (RoDidiNode* existing = row->node().data()) {
                if (empty)
                    continue;
                claimed.append(existing);
                updateChild(existing, row, inType);
            } else if (!empty && !m_loadedRows.contains(row)) {
                // A loaded row whose node is gone also has a null node(); the check against the
                // loaded rows keeps it from being taken for a new one.
                newRows.append(row);
            }
        }
        for (const QPointer<RoDidiNode>& loaded : m_loadedChildren) {
            // Deleting one tree may destroy another loaded child with it; the guarded pointer is
            // then null and is skipped.
            if (loaded && !claimed.contains(loaded.data()))
                deleteChildTree(loaded.data());
        }
        // New children wait until the deletions are done, so a row reusing a removed child's name
        // does not meet the old node.
        for (ModelNode* row : newRows)
            createChild(node, row, inType);
    }
    if (m_optionalChanged) {
        applyOptionalSelection();
        // Reset once applied, so a second accept() does not apply the same selection again.
        m_optionalChanged = false;
    }
}
