/*
 * Keeps two lists in step: the table rows and m_loadedReferences, the references the rows were
 * made from. buildReferencesTable fills both from the references for which referenceFilter gives
 * 1. applyReferencesTable pairs them by reference type and target, deletes loaded references
 * without a row, adds a reference for each row left over and stores the outcome as the new loaded
 * list, so that a second apply starts from the current state.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/uareference.h"
#include "core/values/traceoutput.h"
#include "documents/referencesmodel.h"
#include "project/modellocking.h"

#include <QTreeView>

#include <utility>

// The References page: the node's additional references shown as rows and,
// on accept, the difference between the loaded references and the rows left
// applied to the model.

void AbstractNodeDocument::setReferencesModel(AbstractNodeDocumentModel* model)
{
    // Setting the current model again must not delete it. A null model clears the view and ends
    // before the root index is asked for.
    if (m_referencesModel != model)
        delete m_referencesModel;
    m_referencesModel = model;
    QTreeView* view = m_form.referencesView;
    view->setModel(model);
    if (!model)
        return;
    if (model->QObject::parent() != this)
        model->setParent(this);
    model->setModified(false);
    const QModelIndex root = model->rootIndex();
    view->setRootIndex(root);
    view->expand(root);
}

void AbstractNodeDocument::buildReferencesTable()
{
    m_loadedReferences.clear();
    auto* model = new ReferencesModel(namespaceIndex(), this);
    if (RoDidiNode* node = m_node.data()) {
        for (const QPointer<UaReference>& reference : node->references()) {
            if (reference && referenceFilter(node, reference.data()) == 1) {
                model->appendReference(reference->referenceTypeId(), reference->target().data());
                m_loadedReferences.append(reference);
            }
        }
    }
    setReferencesModel(model);
}

// Does nothing without a node or while the model is unmodified, so a caller that wants the rows
// applied regardless has to set the flag first.
void AbstractNodeDocument::applyReferencesTable(QList<quint16>& modifiedNamespaces)
{
    auto* model = qobject_cast<ReferencesModel*>(m_referencesModel);
    RoDidiNode* node = m_node.data();
    if (!model || !model->isModified() || !node)
        return;
    // Browse-path rows find their targets below the node from now on.
    for (AbstractModelNode* child : model->root()->children()) {
        if (auto* row = dynamic_cast<ReferenceNode*>(child))
            row->setSourceNode(node);
    }
    // Each match takes one row out, and the rows left at the end are the new ones. Two loaded
    // references with equal type and target therefore need two rows: with one row, the first is
    // kept and the second deleted.
    QList<ReferenceNode*> rows = model->references();
    QList<QPointer<UaReference>> kept;
    QList<QPointer<UaReference>> doomed;
    bool refused = false;
    ModelLocking* locking = ModelLocking::instance();
    for (const QPointer<UaReference>& reference : std::as_const(m_loadedReferences)) {
        if (!reference)
            continue;
        RoDidiNode* target = reference->target().data();
        ReferenceNode* match = nullptr;
        for (ReferenceNode* row : std::as_const(rows)) {
            if (row->referenceType()->nodeId() == reference->referenceTypeId() && row->target() == target) {
                match = row;
                break;
            }
        }
        if (match) {
            rows.removeOne(match);
            kept.append(reference);
            continue;
        }
        RoDidiNode* source = reference->source().data();
        const quint16 sourceNs = reference->sourceId().namespaceIndex();
        const quint16 targetNs = reference->targetId().namespaceIndex();
        // One lockable end is enough to delete. Only when neither namespace can be locked does the
        // reference stay, and it is then kept in the loaded list.
        if (!locking->canLock(sourceNs) && !locking->canLock(targetNs)) {
            tracePrintLine(QStringLiteral("Warning: Could not delete reference from %1 to %2 because models are locked")
                               .arg(source ? source->displayName().text() : reference->sourceId().toString(),
                                    target ? target->displayName().text() : reference->targetId().toString()),
                           1);
            kept.append(reference);
            refused = true;
            continue;
        }
        doomed.append(reference);
    }
    for (const QPointer<UaReference>& reference : std::as_const(doomed)) {
        if (!reference)
            continue;
        // The change is booked to the higher of the two namespaces: source in 2 and target in 4
        // notes 4. The ids are read before the delete because they belong to the reference.
        appendNamespaceIndex(modifiedNamespaces,
                             qMax(reference->sourceId().namespaceIndex(), reference->targetId().namespaceIndex()));
        delete reference.data();
    }
    for (ReferenceNode* row : std::as_const(rows)) {
        const QPointer<UaReference> made =
            addReferenceWithLoopCheck(node, row->target(), row->referenceType()->nodeId());
        // A row for which no reference was made marks no namespace and does not enter the loaded
        // list.
        if (!made)
            continue;
        kept.append(made);
        appendNamespaceIndex(modifiedNamespaces,
                             qMax(node->nodeId().namespaceIndex(), row->target()->nodeId().namespaceIndex()));
    }
    // Flag and list are brought up to date before a possible rebuild. The rebuild replaces the
    // model and deletes this one, so neither model nor its rows may be used after it.
    model->setModified(false);
    m_loadedReferences = kept;
    // A reference that stayed shows again, so the table tells what the model holds.
    if (refused)
        buildReferencesTable();
}
