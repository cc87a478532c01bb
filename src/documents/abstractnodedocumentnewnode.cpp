/*
 * Applies the reference rows to a node just created, and loads and applies the child rows of an
 * instance. loadInstanceChildRows makes rows from the references for which referenceFilter gives
 * 0. applyInstanceChildRows reads the rows back and compares them with the node's references by
 * target pointer: a child without a row is deleted, one with a row is updated, and a row without a
 * node becomes a new child. Both use the same filter value, so a reference that could never show
 * as a row is not deleted either.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/declarationlookups.h"
#include "core/model/declarationreferences.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/modelnodeinstance.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"
#include "views/abstractnodedocumentmodel.h"

namespace {

// The whole NodeId is compared, so the same number in a namespace other than 0 does not count as a
// placeholder.
bool isPlaceholderRule(const UaNodeId& rule)
{
    return rule == UaNodeId(StandardNodeIds::ModellingRule_MandatoryPlaceholder, 0)
           || rule == UaNodeId(StandardNodeIds::ModellingRule_OptionalPlaceholder, 0);
}

} // namespace

// Runs applyReferencesTable for a node other than m_node by swapping the pointer for one call. The
// modified flag is forced because applyReferencesTable returns at once on an unmodified model.
// With the loaded list emptied, each row counts as new and nothing is deleted.
void AbstractNodeDocument::applyReferencesTableTo(RoDidiNode* node, QList<quint16>& modifiedNamespaces)
{
    if (!node || !m_referencesModel)
        return;
    // An Add document edits no node: the new one is the document's node for
    // this step only, and no reference was loaded.
    const QPointer<RoDidiNode> edited = m_node;
    m_node = guardOf(node);
    m_loadedReferences.clear();
    m_referencesModel->setModified(true);
    applyReferencesTable(modifiedNamespaces);
    m_node = edited;
}

// Adds the selected optional children that lie two or more levels below the node. For the path
// A/B/C the parent is looked up with A/B, and the entry is passed over if no such node exists. A
// path of one name is a direct child and is left out here.
void AbstractNodeDocument::createDeeperOptionalChildren(RoDidiNode* node)
{
    for (auto it = m_optionalSelection.cbegin(); it != m_optionalSelection.cend(); ++it) {
        const QList<UaQualifiedName>& path = it.key();
        if (path.size() < 2 || !it.value())
            continue;
        if (RoDidiNode* below = findModelChildByPath(node, path.mid(0, path.size() - 1)))
            addDeclarationInstance(guardOf(below), it.value());
    }
}

void AbstractNodeDocument::loadInstanceChildRows(RoDidiNode* node)
{
    const quint16 ns = namespaceIndex();
    // A node in an editable model passes its own namespace to the rows; for a locked one the
    // default namespace stands in.
    const quint16 rowNamespace = ModelLocking::instance()->isEditable(node) ? node->nodeId().namespaceIndex()
                                                                            : defaultNamespaceIndex();
    auto* model = new NodeDocumentModelInstance(node->nodeClass(), rowNamespace, ns, this);
    model->setParentNode(node);
    const QMap<UaQualifiedName, RoDidiNode*> declarations =
        collectAggregatedChildren(findNode(node->typeDefinitionId()));
    int row = 0;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || referenceFilter(node, reference.data()) != 0)
            continue;
        RoDidiNode* child = reference->target().data();
        if (!child)
            continue;
        auto* line = new ModelNodeInstance(child, false);
        line->setReferenceType(reference->referenceTypeId());
        RoDidiNode* declaration = child->instanceDeclaration().data();
        // A child without a declaration link falls back on the type's child of the same
        // BrowseName, but only if it has a model parent.
        if (!declaration && child->hasModelParent())
            declaration = declarations.value(child->browseName());
        if (declaration && !declaration->modellingRuleId().isNull()) {
            line->setModellingRule(declaration->modellingRuleId());
            line->setSelected(isPlaceholderRule(declaration->modellingRuleId()));
        }
        model->root()->insertChild(row++, line);
    }
    setChildModel(model);
    model->setModified(false);
}

// Deletes, then updates, then creates; m_childModel must be set. touched receives the namespaces
// of deleted and created children, propagate the new children that the caller has to carry on, and
// changed, which may be empty, is told of other parents that lost a child.
void AbstractNodeDocument::applyInstanceChildRows(RoDidiNode* node, QList<quint16>& touched,
                                                  QList<RoDidiNode*>& propagate, bool propagateKept,
                                                  const std::function<void(RoDidiNode*)>& changed)
{
    QHash<RoDidiNode*, ModelNode*> kept;
    QList<ModelNode*> created;
    for (AbstractModelNode* child : m_childModel->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        if (!row)
            continue;
        if (RoDidiNode* existing = row->node().data()) {
            // An existing child whose row has an empty DisplayName is not kept, so clearing the
            // name deletes the child below. A new row without a name creates nothing.
            if (!row->displayName().text().isEmpty())
                kept.insert(existing, row);
        } else if (row->nodeClass() != 0 && !row->displayName().text().isEmpty()) {
            created.append(row);
        }
    }
    // Collected first and deleted in a second pass, so the walk over the references is over before
    // a node goes away. The guarded pointers matter when one deletion takes a later entry with it
    // or two references share a target.
    QList<QPointer<RoDidiNode>> doomed;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && referenceFilter(node, reference.data()) == 0 && reference->target()
            && !kept.contains(reference->target().data()))
            doomed.append(reference->target());
    }
    for (const QPointer<RoDidiNode>& child : std::as_const(doomed)) {
        if (!child)
            continue;
        // The other hierarchical parents are noted while the child's references still exist, and
        // told only after the deletion.
        QList<QPointer<RoDidiNode>> noted;
        for (const QPointer<UaReference>& reference : child->references()) {
            RoDidiNode* source = reference ? reference->source().data() : nullptr;
            if (source && source != node && reference->target() == child && reference->isHierarchical())
                noted.append(guardOf(source));
        }
        appendNamespaceIndex(touched, child->nodeId().namespaceIndex());
        deleteChildTree(child.data());
        for (const QPointer<RoDidiNode>& source : std::as_const(noted)) {
            if (source && changed)
                changed(source.data());
        }
    }
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        const QPointer<RoDidiNode> child = guardOf(it.key());
        updateChild(it.key(), it.value(), false);
        if (propagateKept && child && !child->hasModelParent())
            propagateInstanceDeclaration(child.data());
    }
    for (ModelNode* row : std::as_const(created)) {
        ModelNode* source = row->sourceRow().data();
        RoDidiNode* sourceNode = source ? source->node().data() : nullptr;
        RoDidiNode* child = nullptr;
        // A row made from another row is created as a copy only while that row's node exists and
        // has the type definition the new row asks for. Methods and all other rows go through
        // createChild.
        if (sourceNode && row->nodeClass() != RoDidiNode::Method
            && sourceNode->typeDefinitionId() == row->typeDefinition())
            child = createChildAsCopy(node, row, source, false);
        else
            child = createChild(node, row, false);
        if (!child)
            continue;
        appendNamespaceIndex(touched, child->nodeId().namespaceIndex());
        if (child->nodeClass() != RoDidiNode::Method
            && (!child->hasModelParent() || isPlaceholderRule(row->modellingRule())))
            propagate.append(child);
    }
    m_childModel->setModified(false);
}
