// The window's commands on single nodes and references, and its one
// reaction to every edit of the model (nodeChanged).

#include "codegenerator/mainwindow.h"

#include "codegenerator/abstractmodelview.h"
#include "codegenerator/findnodehelper.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"
#include "codegenerator/typechangereport.h"
#include "codegenerator/windowdialogs.h"
#include "codegenerator/windowprogress.h"
#include "core/model/childnodeids.h"
#include "core/model/instancedeclarations.h"
#include "core/model/istantiator.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/subtreedeletion.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogfindgraphicsnode.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QSet>

namespace {

// Namespace 0 holds the nodes of the OPC UA standard itself; the change and delete commands refuse
// them. The node must not be null.
bool isInBaseNamespace(const RoDidiNode* node)
{
    return node->nodeId().namespaceIndex() == 0;
}

// A QPointer turns null when its object is deleted. The lists from Istantiator are wrapped at
// once, because reporting one instance may delete another that is still waiting in the list.
QList<QPointer<RoDidiNode>> guarded(const QList<RoDidiNode*>& nodes)
{
    QList<QPointer<RoDidiNode>> result;
    result.reserve(nodes.size());
    for (RoDidiNode* node : nodes)
        result.append(guardOf(node));
    return result;
}

// The instances an update changed, reported one by one under the window's
// progress, which lets the window paint while thousands are reported; an
// instance that a report deletes is skipped.
template <class Report>
void reportEach(const QList<QPointer<RoDidiNode>>& instances, WindowProgress::Work& progress, Report report)
{
    // The callers start the progress with a maximum of 0, as the number of instances is not known
    // until the update has run. It is set here.
    progress.setMaximum(int(instances.size()));
    int done = 0;
    for (const QPointer<RoDidiNode>& instance : std::as_const(instances)) {
        if (instance)
            report(instance.data());
        // Skipped instances are counted too, so the progress reaches its maximum. With three
        // instances of which one has gone, report runs twice and the value still ends at 3.
        progress.setValue(++done);
    }
}

QString updatingInstances()
{
    // A free function has no tr(), so the context is named by hand; it is the window's, which
    // keeps the text among the window's translations.
    return QCoreApplication::translate("MainWindow", "Updating instances");
}

} // namespace

void MainWindow::warningBox(const QString& text, const QString& informativeText)
{
    UserQuestion question;
    question.kind = QuestionKind::Warning;
    question.title = tr("Warning");
    question.text = text;
    question.informativeText = informativeText;
    question.buttons = AskButton::Ok;
    question.defaultButton = AskButton::Ok;
    askUser(question);
}

// Shows the reason itself, so callers simply return on false. The project is tested first, because
// asking for a node makes no sense without one.
bool MainWindow::checkNodeSelected()
{
    if (!m_projectOpen) {
        warningBox(tr("UA Information Model not loaded"), tr("Please load or create a UA Information Model."));
        return false;
    }
    if (!m_form.tvInformationModel->currentIndex().isValid()) {
        warningBox(tr("No node selected"), tr("Please select a node"));
        return false;
    }
    return true;
}

void MainWindow::updateNodeInPickers(RoDidiNode* node)
{
    if (node)
        windowDialogs().updateNodeInPickers(node);
}

bool MainWindow::refuseLockedNode(const RoDidiNode* node)
{
    // A null node is not refused and returns false without a message, so callers test for null on
    // their own. True means the user has been told and the command must stop.
    const int locked = node ? lockedModelOf(node) : -1;
    if (locked < 0)
        return false;
    warningBox(tr("Node of a locked model selected"),
               tr("The model %1 is locked: its nodes cannot be changed.").arg(namespaceUri(quint16(locked))));
    return true;
}

bool MainWindow::refuseLockedModel(quint16 ns)
{
    // Same contract as refuseLockedNode(), but for a whole namespace: true means refused and
    // already reported.
    if (canEditNamespace(ns))
        return false;
    warningBox(tr("Model is locked"), tr("The model %1 is locked: its nodes cannot be changed.").arg(namespaceUri(ns)));
    return true;
}

void MainWindow::logReferenceInserted(const UaNodeId& source, const UaNodeId& target)
{
    QString text = tr("Reference");
    // Either end may be missing from the registry, in which case its part of the line is left out.
    // With only the source found, the text reads "Reference from Pump inserted."
    if (RoDidiNode* from = findNode(source))
        text += tr(" from ") + from->displayName().text();
    if (RoDidiNode* to = findNode(target))
        text += tr(" to ") + to->displayName().text();
    tracePrintInfo(text + tr(" inserted.\n"));
}

void MainWindow::sltAddNode()
{
    if (!checkNodeSelected())
        return;
    TreeView* tree = m_form.tvInformationModel;
    const QModelIndex index = tree->currentIndex();
    const bool expanded = tree->isExpanded(index);
    // The branch is collapsed while the dialog may change the rows below it, and it is expanded
    // again afterwards only if it was open before.
    if (expanded)
        tree->collapse(index);
    windowDialogs().addNode(index, this);
    if (expanded && index.isValid())
        tree->expand(index);
}

void MainWindow::sltChangeNode()
{
    if (!checkNodeSelected())
        return;
    TreeView* tree = m_form.tvInformationModel;
    const QModelIndex index = tree->currentIndex();
    RoDidiNode* node = currentNode();
    if (!node)
        return;
    // Nodes of namespace 0 are refused before the lock is looked at, so for them the message names
    // the namespace and not a lock.
    if (isInBaseNamespace(node)) {
        warningBox(tr("Node with namespace index 0 selected"), tr("You must not modify a node with namepace index 0"));
        return;
    }
    if (refuseLockedNode(node))
        return;
    const bool expanded = tree->isExpanded(index);
    if (expanded)
        tree->collapse(index);
    windowDialogs().changeNode(index, this);
    if (expanded && index.isValid())
        tree->expand(index);
}

void MainWindow::sltAddReference()
{
    windowDialogs().addReference(m_form.tvInformationModel->currentIndex(), this);
}

void MainWindow::sltAddArguments()
{
    if (!checkNodeSelected())
        return;
    TreeView* tree = m_form.tvInformationModel;
    const QModelIndex index = tree->currentIndex();
    // The dialog can run for long and change the model, so the method is held through a guard and
    // tested once more after the dialog returns.
    const QPointer<RoDidiNode> method = guardOf(currentNode());
    if (!method || refuseLockedNode(method))
        return;
    const bool expanded = tree->isExpanded(index);
    if (expanded)
        tree->collapse(index);
    QList<UaQualifiedName> removed;
    if (windowDialogs().addArguments(method, this, removed) && method) {
        WindowProgress::Work progress(updatingInstances(), 0);
        Istantiator istantiator;
        // The dialog has filled in the names of what was removed, and the update needs them to
        // treat the matching children in the instances. The list of deleted nodes is read after
        // this call because the update is what fills it.
        const QList<QPointer<RoDidiNode>> instances = guarded(istantiator.updateInstancesOfOwningType(method, removed));
        reportDeletedInstanceNodes(istantiator.deletedNodes());
        // The last argument is false so that the graphical view is not updated for each instance;
        // their rows in the trees are refreshed all the same.
        reportEach(instances, progress, [this](RoDidiNode* instance) { nodeChanged(instance, instance, false); });
    }
    if (expanded && index.isValid())
        tree->expand(index);
}

void MainWindow::sltCheckChildren()
{
    const QPointer<RoDidiNode> node = guardOf(currentNode());
    if (!m_projectOpen || !node || refuseLockedNode(node))
        return;
    // The node is tested again after the dialog, since it may have been deleted while the dialog
    // was open.
    if (windowDialogs().checkChildren(node, this) && node)
        nodeChanged(node, node, true);
}

void MainWindow::sltSelectAggregates()
{
    const QPointer<RoDidiNode> node = guardOf(currentNode());
    if (!m_projectOpen || !node || refuseLockedNode(node))
        return;
    if (windowDialogs().selectAggregates(node, this) && node)
        nodeChanged(node, node, true);
}

void MainWindow::sltSelectAdditionalReferences()
{
    if (!m_projectOpen || !currentNode() || refuseLockedNode(currentNode()))
        return;
    // Settling the open document can change the model, so the current node is fetched anew below
    // and not carried over from before the question.
    if (!maybeSaveNodeDocument(false))
        return;
    const QPointer<RoDidiNode> node = guardOf(currentNode());
    // The guard is tested on both sides of the dialog: first that there is a node to show, then
    // that it outlived the dialog.
    if (!node || !windowDialogs().additionalReferences(node, this) || !node)
        return;
    nodeChanged(node, node, true);
    // The document was built before the references changed, so its contents are dropped and cannot
    // be written over the new state later.
    if (m_nodeDocument)
        m_nodeDocument->discard();
    if (!node)
        return;
    // A type is passed on to the update of its own instances, any other instance declaration to
    // the instances of the type that owns it. A DataType gets neither, and for a plain instance
    // the nodeChanged() call above is enough.
    if (isInstanceDeclaration(node) && node->nodeClass() != RoDidiNode::ObjectType
        && node->nodeClass() != RoDidiNode::VariableType && node->nodeClass() != RoDidiNode::DataType)
        sltInstanceDeclarationModified(node);
    else if (node->nodeClass() == RoDidiNode::ObjectType || node->nodeClass() == RoDidiNode::VariableType)
        sltTypeModified(node);
}

void MainWindow::sltRecalculateNodeIds()
{
    RoDidiNode* node = currentNode();
    if (!m_projectOpen || !node || refuseLockedNode(node))
        return;
    recalculateNodeIds(node);
}

void MainWindow::sltUpdateInstances()
{
    QElapsedTimer timer;
    timer.start();
    WindowProgress::Work progress(updatingInstances(), 0);
    Istantiator istantiator;
    const QList<QPointer<RoDidiNode>> changed = guarded(istantiator.updateAllInstances());
    // Traced before the reporting starts, so the time covers the update itself and not the
    // repainting of the trees.
    tracePrintInfo(tr("Applying types in %1 milliseconds\n").arg(timer.elapsed()));
    // Deletions are reported before the early return, because an update may delete nodes without
    // listing any instance as changed.
    reportDeletedInstanceNodes(istantiator.deletedNodes());
    if (changed.isEmpty())
        return;
    // The rows of the instances show what they hold now; the models that
    // changed were marked modified, which enables saving them.
    reportEach(changed, progress, [this](RoDidiNode* instance) {
        sltUpdateInformationModelTreeViews({instance->nodeId()});
    });
    autoSave();
}

void MainWindow::reportDeletedInstanceNodes(const QList<DeletedNode>& nodes)
{
    if (nodes.isEmpty())
        return;
    // The log lines come first, then the rows. If A and B under the parent P have both gone and P
    // still exists, the rows to update are A and P: one missing NodeId stands for both, and P is
    // listed once.
    reportNodesDeleted(nodes, 1);
    QList<UaNodeId> rows;
    QSet<UaNodeId> listed;
    bool goneListed = false;
    for (const DeletedNode& node : nodes) {
        if (findNode(node.nodeId)) {
            // Its NodeId was taken again: the parent's row shows the new one.
        } else if (!goneListed) {
            // One NodeId that names nothing drops the rows of every node that
            // went, wherever the tree shows them.
            rows.append(node.nodeId);
            goneListed = true;
        }
        // A parent can be unknown or may have been deleted in the same run; then it has no row to
        // refresh. The set keeps a parent with many deleted children from being refreshed once per
        // child.
        if (!node.parentId.isNull() && findNode(node.parentId) && !listed.contains(node.parentId)) {
            listed.insert(node.parentId);
            rows.append(node.parentId);
        }
    }
    sltUpdateInformationModelTreeViews(rows);
}

// The window's side of a deletion: the graphical view, the trees and the
// change-log lines follow the model layer's deletion as it runs.
class MainWindow::DeletionView : public NodeDeletionObserver
{
public:
    // `root`: the node of the Delete command, whose item and hierarchy bar go
    // just before it; null for a single node.
    DeletionView(MainWindow* window, RoDidiNode* root) : m_window(window), m_root(root) {}

    void childReached(const UaNodeId& child) override { m_window->m_modelView->removeGraphicsItem(child); }
    void dictionaryChanged(RoDidiNode* dictionary) override { m_window->updateNodeInTree(dictionary); }
    void instanceChanged(RoDidiNode* instance) override { m_window->nodeChanged(instance, instance, false); }
    void instanceNodesDeleted(const QList<DeletedNode>& nodes) override
    {
        for (const DeletedNode& node : nodes)
            m_window->m_modelView->removeGraphicsItem(node.nodeId);
        m_window->reportDeletedInstanceNodes(nodes);
    }
    void nodeGoing(RoDidiNode* node) override
    {
        // Only the Delete command passes a root. With a null root this test fails for every node,
        // so the hierarchy bar stays.
        if (node == m_root) {
            m_window->m_modelView->removeGraphicsItem(node->nodeId());
            m_window->m_modelView->clearHierarchy();
        }
        // Only noted here, because the deletion is still running; the document is closed
        // afterwards by closeDocumentOfDeletedNode().
        if (m_window->m_nodeDocument && m_window->m_nodeDocument->node() == node)
            m_documentNodeGone = true;
        // Called while the node still exists, since nodeChanged() reads its NodeId and display
        // name for the log. The null second argument marks the change as a deletion.
        m_window->nodeChanged(node, nullptr, true);
    }

    // The graphical view comes back when the open document's node went, and
    // the window is in it: a types view left showing the graph would put
    // the next document under it.
    void closeDocumentOfDeletedNode()
    {
        // To be called after the deletion has finished. Without a hit in nodeGoing() the document
        // and the current view stay as they are.
        if (!m_documentNodeGone)
            return;
        m_window->removeNodeDocument();
        m_window->sltViewModel();
    }

private:
    // Neither pointer is owned. m_root serves only for comparison with the node that is going and
    // is not dereferenced here.
    MainWindow* m_window;
    RoDidiNode* m_root;
    bool m_documentNodeGone = false;
};

void MainWindow::sltDeleteNode()
{
    const QPointer<RoDidiNode> node = guardOf(currentNode());
    if (!node)
        return;
    // Edits to a node that is about to go are not worth keeping, so its document is discarded
    // before the deletion starts.
    if (m_nodeDocument && m_nodeDocument->node() == node.data())
        m_nodeDocument->discard();
    if (isInBaseNamespace(node)) {
        warningBox(tr("Node with namespace index 0 selected"), tr("You must not delete a node with namepace index 0"));
        return;
    }
    DeletionView view(this, node);
    // The lambda puts the deletion plan before the user and hands the answer back to
    // deleteSubtree(). While it deletes, the observer keeps the graphics, trees and log in step.
    const SubtreeDeletion deletion = deleteSubtree(node, &view, [this](const DeletionPlan& plan) {
        return windowDialogs().deleteReferencedNodes(this, plan.hasChildren, plan.changes());
    });
    // A refusal with a text is shown to the user. Any other outcome that is not Deleted, such as a
    // refusal without a text, ends without a message.
    if (deletion.outcome == SubtreeDeletion::Refused && !deletion.refusal.isEmpty())
        warningBox(tr("Node not deleted"), deletion.refusal);
    if (deletion.outcome != SubtreeDeletion::Deleted)
        return;
    sltUpdateInformationModelTreeViews(deletion.parents);
    view.closeDocumentOfDeletedNode();
}

void MainWindow::deleteNode(RoDidiNode* node)
{
    if (!node)
        return;
    // No root is given, so the hierarchy bar is kept, and in contrast to sltDeleteNode() no
    // question is asked here.
    DeletionView view(this, nullptr);
    QList<UaNodeId> parents;
    deleteNodeKeepingInstances(node, parents, &view);
    sltUpdateInformationModelTreeViews(parents);
    view.closeDocumentOfDeletedNode();
}

void MainWindow::sltDeleteVariableType(RoDidiNode* node)
{
    if (!node)
        return;
    // The children's graphics items are removed first, while the node can still be asked for its
    // children. Ids that no longer name a node are passed over.
    for (const UaNodeId& childId : node->childNodes()) {
        if (findNode(childId))
            m_modelView->removeGraphicsItem(childId);
    }
    deleteNode(node);
}

void MainWindow::sltUpdateInformationModelTreeViews(const QList<UaNodeId>& nodeIds)
{
    auto* model = dynamic_cast<UaInformationModel*>(m_informationModel);
    for (const UaNodeId& id : nodeIds) {
        // The pickers need a live node, but the tree model is given the id even if it names
        // nothing: that is how the rows of deleted nodes disappear.
        if (RoDidiNode* node = findNode(id))
            updateNodeInPickers(node);
        if (model)
            model->updateNode(id);
    }
}

// The second argument selects the case: null means node is being deleted, the same node means it
// was modified, and another node means related was added below node. All three end in the same
// automatic save and enabling of the save actions.
void MainWindow::nodeChanged(RoDidiNode* node, RoDidiNode* related, bool select)
{
    // Taken before the first update, so that the check at the end can tell whether the node still
    // exists.
    const QPointer<RoDidiNode> guard = guardOf(node);
    if (m_form.tvProject->model() && node) {
        // The views' connections are cut while the trees and the selection are updated, so that
        // these changes do not come back as user actions. They are restored near the end for every
        // path, also when this block is skipped.
        connectViews(false);
        updateNodeInPickers(node);
        if (!related) {
            tracePrintInfo(QStringLiteral("NodeId ") + node->nodeId().toShortString() + QStringLiteral(", ")
                           + node->displayName().text() + tr(" deleted.\n"));
            updateNodeInTree(node);
        } else if (related == node) {
            updateNodeInTree(node);
            if (select)
                m_modelView->updateNode(node);
            reportTypeModified(guard, 1);
        } else {
            updateNodeInTree(node);
            updateNodeInTree(related);
            // Entries whose reference has been deleted are null and do not count: five entries
            // with one null are logged as 4 references.
            qsizetype references = 0;
            for (const QPointer<UaReference>& reference : related->references()) {
                if (reference)
                    ++references;
            }
            tracePrintInfo(QStringLiteral("NodeId ") + related->nodeId().toShortString() + QStringLiteral(", ")
                           + related->displayName().text() + tr(" with ") + QString::number(references)
                           + tr(" references added.\n"));
            auto* model = dynamic_cast<UaInformationModel*>(m_informationModel);
            if (!m_selectionSuppressed && model) {
                TreeView* tree = m_form.tvInformationModel;
                const QList<UaInformationModelNode*> parentItems = model->findItems(node->nodeId());
                if (!parentItems.isEmpty()) {
                    // A node can appear at several places in the tree; the first one found is
                    // used. Its rows are fetched after expanding, since otherwise the new child
                    // might have no item yet and the search below would miss it.
                    const QModelIndex parent = model->indexFromItem(parentItems.first());
                    tree->expand(parent);
                    if (model->canFetchMore(parent))
                        model->fetchMore(parent);
                }
                const QList<UaInformationModelNode*> items = model->findItems(related->nodeId());
                if (!items.isEmpty() && tree->selectionModel()) {
                    const QModelIndex index = model->indexFromItem(items.first());
                    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
                    // Kept in step with the selection that was just made in code.
                    m_lastIndex = index;
                }
            }
        }
    }
    autoSave();
    setSaveActionsEnabled(true);
    connectViews(true);
    // A change to the root node itself affects the whole tree, so the view is reset. The guard is
    // used because the node may be null or gone by now.
    if (guard && guard->nodeId() == UaNodeId(StandardNodeIds::RootFolder, 0))
        m_form.tvInformationModel->reset();
}

void MainWindow::sltTypeAdded(RoDidiNode* parent, RoDidiNode* added)
{
    // The parent goes first and the new node second, which leads nodeChanged() to its branch for
    // added nodes: it logs the references and selects the new row.
    nodeChanged(parent, added, true);
}

void MainWindow::sltTypeModified(RoDidiNode* node)
{
    const QPointer<RoDidiNode> guard = guardOf(node);
    if (!guard)
        return;
    // The view receives the type before the instances are updated. The guard is tested after this
    // call and after nodeChanged(), because either may end with the type deleted.
    m_modelView->sltReceivedBaseNode(node);
    if (!guard)
        return;
    // Reference types and data types are not instantiated as nodes, so for them the work ends
    // after nodeChanged().
    const bool typeWithInstances =
        node->nodeClass() != RoDidiNode::ReferenceType && node->nodeClass() != RoDidiNode::DataType;
    // From the start: the change line of a type lists every instance too.
    WindowProgress::Work progress(updatingInstances(), 0);
    nodeChanged(node, node, true);
    if (!guard || !typeWithInstances)
        return;
    // Without an open document there are no removed declarations, and the update runs with an
    // empty list.
    const QList<UaQualifiedName> names = m_nodeDocument ? m_nodeDocument->removedDeclarationNames()
                                                        : QList<UaQualifiedName>();
    // The document's own deletions took the instances' children of removed
    // declarations with them.
    QList<DeletedNode> deleted = m_nodeDocument ? m_nodeDocument->deletedInstanceNodes() : QList<DeletedNode>();
    Istantiator istantiator;
    const QList<QPointer<RoDidiNode>> instances = guarded(istantiator.updateInstancesOfType(node, names));
    // Deletions by the document and by the update are joined and reported in one go, before the
    // instances. A parent that lost children in both is then refreshed once.
    deleted += istantiator.deletedNodes();
    reportDeletedInstanceNodes(deleted);
    reportEach(instances, progress, [this](RoDidiNode* instance) { nodeChanged(instance, instance, false); });
}

void MainWindow::sltInstanceDeclarationModified(RoDidiNode* node)
{
    const QPointer<RoDidiNode> guard = guardOf(node);
    if (!guard)
        return;
    // Works like sltTypeModified(), with two differences: the instances belong to the type that
    // owns this declaration, and the view receives the node at the end and not at the start.
    nodeChanged(node, node, true);
    if (!guard)
        return;
    const QList<UaQualifiedName> names = m_nodeDocument ? m_nodeDocument->removedDeclarationNames()
                                                        : QList<UaQualifiedName>();
    QList<DeletedNode> deleted = m_nodeDocument ? m_nodeDocument->deletedInstanceNodes() : QList<DeletedNode>();
    {
        // The inner block ends the progress before the view is given the node again.
        WindowProgress::Work progress(updatingInstances(), 0);
        Istantiator istantiator;
        const QList<QPointer<RoDidiNode>> instances = guarded(istantiator.updateInstancesOfOwningType(node, names));
        deleted += istantiator.deletedNodes();
        reportDeletedInstanceNodes(deleted);
        reportEach(instances, progress, [this](RoDidiNode* instance) { nodeChanged(instance, instance, false); });
    }
    // Updating the instances can delete nodes, so the guard is tested once more and is also what
    // gets passed on.
    if (guard)
        m_modelView->sltReceivedBaseNode(guard);
}

void MainWindow::sltInstanceModified(RoDidiNode* node)
{
    const QPointer<RoDidiNode> guard = guardOf(node);
    if (!guard)
        return;
    nodeChanged(node, node, true);
    // A new TypeDefinition may have taken children made from the old one.
    if (guard && m_nodeDocument && m_nodeDocument->node() == node)
        reportDeletedInstanceNodes(m_nodeDocument->deletedInstanceNodes());
    if (guard)
        m_modelView->sltReceivedBaseNode(guard);
}

// --- node search --------------------------------------------------------------

void MainWindow::sltFind()
{
    // An existing dialog is brought back and not created again. The signal is connected only on
    // creation, so repeated use of the command does not make one search run several times.
    if (m_findDialog) {
        m_findDialog->show();
        m_findDialog->activateWindow();
        m_findDialog->setFocus();
    } else if (DialogFindGraphicsNode* dialog = windowDialogs().createFindDialog(this)) {
        m_findDialog = dialog;
        connect(dialog, &DialogFindGraphicsNode::sigResult, this, &MainWindow::sltFindNode);
        dialog->show();
    }
    m_modelView->setZoomMode(false);
}

void MainWindow::sltFindNode(const QString& text)
{
    // The helper searches in the graphical view and returns true on a match. Only a failed search
    // goes back to the dialog, and if that has been closed and destroyed in the meantime, the cast
    // gives null and nothing is shown.
    if (m_findHelper->find(text, m_modelView))
        return;
    if (auto* dialog = qobject_cast<DialogFindGraphicsNode*>(m_findDialog.data()))
        dialog->showNoMatch(text);
}
