// The window's commands on single nodes and references, and its one
// reaction to every edit of the model (nodeChanged).

#include "codegenerator/mainwindow.h"

#include "codegenerator/abstractmodelview.h"
#include "codegenerator/findnodehelper.h"
#include "codegenerator/treeview.h"
#include "codegenerator/treeviewproject.h"
#include "codegenerator/typechangereport.h"
#include "codegenerator/windowdialogs.h"
#include "core/model/argumentmaintenance.h"
#include "core/model/childnodeids.h"
#include "core/model/datatypeencodings.h"
#include "core/model/datatypevaluechanges.h"
#include "core/model/encodingnodes.h"
#include "core/model/instancedeclarations.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/structurefieldchanges.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"

#include <QAction>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QSet>

#include <optional>

namespace {

const UaNodeId BaseDataTypeId(24u, 0);
const UaNodeId OptionSetId(12755u, 0);

bool isInBaseNamespace(const RoDidiNode* node)
{
    return node->nodeId().namespaceIndex() == 0;
}

// Organizes, Aggregates and their subtypes: the references that keep a child
// when its parent goes.
QSet<UaNodeId> keepingReferenceTypes()
{
    QSet<UaNodeId> types;
    for (const UaNodeId& base : {StandardIds::organizes(), StandardIds::aggregates()}) {
        for (const UaNodeId& id : RoDidiNode::subtypeIds(base, true))
            types.insert(id);
    }
    return types;
}

int keepingParentCount(RoDidiNode* child, const QSet<UaNodeId>& keeping)
{
    int count = 0;
    for (const QPointer<UaReference>& reference : child->references()) {
        if (reference && reference->targetId() == child->nodeId() && keeping.contains(reference->referenceTypeId()))
            ++count;
    }
    return count;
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

void MainWindow::logReferenceInserted(const UaNodeId& source, const UaNodeId& target)
{
    QString text = tr("Reference");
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
    if (isInBaseNamespace(node)) {
        warningBox(tr("Node with namespace index 0 selected"), tr("You must not modify a node with namepace index 0"));
        return;
    }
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
    const QPointer<RoDidiNode> method = guardOf(currentNode());
    if (!method)
        return;
    const bool expanded = tree->isExpanded(index);
    if (expanded)
        tree->collapse(index);
    QList<RoDidiNode*> changed;
    if (windowDialogs().addArguments(method, this, changed) && method) {
        QList<UaQualifiedName> names;
        for (RoDidiNode* argument : std::as_const(changed)) {
            if (argument)
                names.append(argument->browseName());
        }
        Istantiator istantiator;
        for (RoDidiNode* instance : istantiator.updateInstancesOfOwningType(method, names))
            nodeChanged(instance, instance, false);
    }
    if (expanded && index.isValid())
        tree->expand(index);
}

void MainWindow::sltCheckChildren()
{
    const QPointer<RoDidiNode> node = guardOf(currentNode());
    if (!m_projectOpen || !node)
        return;
    if (windowDialogs().checkChildren(node, this) && node)
        nodeChanged(node, node, true);
}

void MainWindow::sltSelectAggregates()
{
    const QPointer<RoDidiNode> node = guardOf(currentNode());
    if (!m_projectOpen || !node)
        return;
    if (windowDialogs().selectAggregates(node, this) && node)
        nodeChanged(node, node, true);
}

void MainWindow::sltSelectAdditionalReferences()
{
    if (!m_projectOpen || !currentNode())
        return;
    if (!maybeSaveNodeDocument(false))
        return;
    const QPointer<RoDidiNode> node = guardOf(currentNode());
    if (!node || !windowDialogs().additionalReferences(node, this) || !node)
        return;
    nodeChanged(node, node, true);
    if (m_nodeDocument)
        m_nodeDocument->discard();
    if (!node)
        return;
    if (isInstanceDeclaration(node) && node->nodeClass() != RoDidiNode::ObjectType
        && node->nodeClass() != RoDidiNode::VariableType && node->nodeClass() != RoDidiNode::DataType)
        sltInstanceDeclarationModified(node);
    else if (node->nodeClass() == RoDidiNode::ObjectType || node->nodeClass() == RoDidiNode::VariableType)
        sltTypeModified(node);
}

void MainWindow::sltRecalculateNodeIds()
{
    RoDidiNode* node = currentNode();
    if (!m_projectOpen || !node)
        return;
    recalculateNodeIds(node);
}

void MainWindow::sltUpdateInstances()
{
    QElapsedTimer timer;
    timer.start();
    Istantiator istantiator;
    istantiator.updateAllInstances();
    tracePrintInfo(tr("Applying types in %1 milliseconds\n").arg(timer.elapsed()));
}

void MainWindow::cleanUpDataType(RoDidiNode* dataType, bool refreshDictionaries)
{
    UaDataType* type = asDataType(dataType);
    if (!type)
        return;
    const UaNodeId id = dataType->nodeId();
    RoDidiNode* supertype = dataType->supertype();
    const bool ownOptionSet = type->isOptionSet() && supertype && supertype->nodeId() == OptionSetId;
    if (type->isStructure() || ownOptionSet) {
        deleteEncodingNodes(dataType);
        if (refreshDictionaries) {
            RoDidiNode* binary = nullptr;
            RoDidiNode* xml = nullptr;
            findDictionaryNodes(id.namespaceIndex(), binary, xml);
            updateNodeInTree(binary);
            updateNodeInTree(xml);
        }
    }
    changeDataTypeOfNodes(id, BaseDataTypeId);
    changeDataTypeOfArguments(id, BaseDataTypeId);
    changeDataTypeOfStructureFields(id, BaseDataTypeId);
}

void MainWindow::sltDeleteNode()
{
    const QPointer<RoDidiNode> node = guardOf(currentNode());
    if (!node)
        return;
    if (m_nodeDocument && m_nodeDocument->node() == node.data())
        m_nodeDocument->discard();
    if (isInBaseNamespace(node)) {
        warningBox(tr("Node with namespace index 0 selected"), tr("You must not delete a node with namepace index 0"));
        return;
    }
    const UaNodeId nodeId = node->nodeId();
    QList<quint16> namespaces;
    std::optional<BulkNodeDeletion> bulk;
    if (node->hasHierarchicalChildren()) {
        if (!windowDialogs().deleteReferencedNodes(this) || !node)
            return;
        appendNamespaceIndex(namespaces, nodeId.namespaceIndex());
        const QSet<UaNodeId> keeping = keepingReferenceTypes();
        // The children's parents are refreshed once, when all are gone.
        QList<UaNodeId> parents;
        m_pendingParents = &parents;
        const QList<UaNodeId> children = node->childNodes();
        // A folder may hold thousands of nodes: their memory is merged as it
        // is freed, not all at once when the list of them goes.
        bulk.emplace();
        for (qsizetype at = 0; at < children.size(); ++at) {
            const UaNodeId& childId = children.at(at);
            // A node that organizes itself is its own child: it goes last.
            if (childId == nodeId)
                continue;
            RoDidiNode* child = findNode(childId);
            if (!child)
                continue;
            m_modelView->removeGraphicsItem(childId);
            appendNamespaceIndex(namespaces, childId.namespaceIndex());
            if (child->nodeClass() == RoDidiNode::DataType)
                cleanUpDataType(child, false);
            if (!child->hasModelParent() && childId.namespaceIndex() != 0
                && keepingParentCount(child, keeping) < 2)
                deleteNode(child);
            if (!node)
                break;
        }
        m_pendingParents = nullptr;
        sltUpdateInformationModelTreeViews(parents);
    } else {
        appendNamespaceIndex(namespaces, nodeId.namespaceIndex());
    }
    if (node) {
        if (node->nodeClass() == RoDidiNode::DataType)
            cleanUpDataType(node, true);
        m_modelView->removeGraphicsItem(nodeId);
        m_modelView->clearHierarchy();
    }
    if (node)
        deleteNode(node);
    ModifiedNamespaces::instance()->setModified(namespaces);
}

void MainWindow::collectParents(RoDidiNode* node, QList<UaNodeId>& parents) const
{
    auto addSourcesOf = [&parents](RoDidiNode* target) {
        for (const QPointer<UaReference>& reference : target->references()) {
            if (!reference || reference->targetId() != target->nodeId() || !reference->isHierarchical())
                continue;
            const UaNodeId source = reference->sourceId();
            if (!source.isNull() && !parents.contains(source))
                parents.append(source);
        }
    };
    addSourcesOf(node);
    if (isInstanceDeclaration(node)) {
        for (const QPointer<RoDidiNode>& instance : node->instances()) {
            if (instance)
                addSourcesOf(instance);
        }
    }
}

void MainWindow::deleteNode(RoDidiNode* node)
{
    if (!node)
        return;
    const QPointer<RoDidiNode> guard = node->selfGuard();
    // Taken before the instances are brought in line, which may detach the
    // node's references.
    QList<UaNodeId> parents;
    collectParents(node, parents);

    QList<RoDidiNode*> changed;
    switch (node->nodeClass()) {
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType: {
        Istantiator istantiator;
        changed = istantiator.retypeInstancesToSupertype(node);
        break;
    }
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
    case RoDidiNode::Method:
        if (isInstanceDeclaration(node)) {
            Istantiator istantiator;
            changed = istantiator.updateInstancesOfDeclaration(node);
        }
        break;
    default:
        break;
    }
    QList<QPointer<RoDidiNode>> instances;
    for (RoDidiNode* instance : std::as_const(changed))
        instances.append(guardOf(instance));
    for (const QPointer<RoDidiNode>& instance : std::as_const(instances)) {
        if (instance && instance != guard)
            nodeChanged(instance, instance, false);
    }
    if (!guard)
        return;

    const bool shownInDocument = m_nodeDocument && m_nodeDocument->node() == node;
    nodeChanged(node, nullptr, true);
    if (!guard)
        return;
    const UaNodeId id = node->nodeId();
    removeNodeFromRegistry(id);
    delete node;

    if (m_pendingParents) {
        for (const UaNodeId& parent : std::as_const(parents)) {
            if (!m_pendingParents->contains(parent))
                m_pendingParents->append(parent);
        }
    } else {
        sltUpdateInformationModelTreeViews(parents);
    }

    if (shownInDocument) {
        removeNodeDocument();
        m_modelView->show();
        m_form.actForward->setEnabled(true);
        m_form.actBack->setEnabled(true);
        m_form.actViewTypes->setChecked(false);
        m_form.actViewModel->setChecked(true);
    }
}

void MainWindow::sltDeleteVariableType(RoDidiNode* node)
{
    if (!node)
        return;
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
        if (RoDidiNode* node = findNode(id))
            updateNodeInPickers(node);
        if (model)
            model->updateNode(id);
    }
}

void MainWindow::nodeChanged(RoDidiNode* node, RoDidiNode* related, bool select)
{
    const QPointer<RoDidiNode> guard = guardOf(node);
    if (m_form.tvProject->model() && node) {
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
                    const QModelIndex parent = model->indexFromItem(parentItems.first());
                    tree->expand(parent);
                    if (model->canFetchMore(parent))
                        model->fetchMore(parent);
                }
                const QList<UaInformationModelNode*> items = model->findItems(related->nodeId());
                if (!items.isEmpty() && tree->selectionModel()) {
                    const QModelIndex index = model->indexFromItem(items.first());
                    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
                    m_lastIndex = index;
                }
            }
        }
    }
    autoSave();
    setSaveActionsEnabled(true);
    connectViews(true);
    if (guard && guard->nodeId() == UaNodeId(84u, 0))
        m_form.tvInformationModel->reset();
}

void MainWindow::sltTypeAdded(RoDidiNode* parent, RoDidiNode* added)
{
    nodeChanged(parent, added, true);
}

void MainWindow::sltTypeModified(RoDidiNode* node)
{
    const QPointer<RoDidiNode> guard = guardOf(node);
    if (!guard)
        return;
    m_modelView->sltReceivedBaseNode(node);
    if (!guard)
        return;
    nodeChanged(node, node, true);
    if (!guard || node->nodeClass() == RoDidiNode::ReferenceType || node->nodeClass() == RoDidiNode::DataType)
        return;
    const QList<UaQualifiedName> names = m_nodeDocument ? m_nodeDocument->removedDeclarationNames()
                                                        : QList<UaQualifiedName>();
    Istantiator istantiator;
    QList<QPointer<RoDidiNode>> instances;
    for (RoDidiNode* instance : istantiator.updateInstancesOfType(node, names))
        instances.append(guardOf(instance));
    for (const QPointer<RoDidiNode>& instance : std::as_const(instances)) {
        if (instance)
            nodeChanged(instance, instance, false);
    }
}

void MainWindow::sltInstanceDeclarationModified(RoDidiNode* node)
{
    const QPointer<RoDidiNode> guard = guardOf(node);
    if (!guard)
        return;
    nodeChanged(node, node, true);
    if (!guard)
        return;
    const QList<UaQualifiedName> names = m_nodeDocument ? m_nodeDocument->removedDeclarationNames()
                                                        : QList<UaQualifiedName>();
    Istantiator istantiator;
    QList<QPointer<RoDidiNode>> instances;
    for (RoDidiNode* instance : istantiator.updateInstancesOfOwningType(node, names))
        instances.append(guardOf(instance));
    for (const QPointer<RoDidiNode>& instance : std::as_const(instances)) {
        if (instance)
            nodeChanged(instance, instance, false);
    }
    if (guard)
        m_modelView->sltReceivedBaseNode(guard);
}

void MainWindow::sltInstanceModified(RoDidiNode* node)
{
    const QPointer<RoDidiNode> guard = guardOf(node);
    if (!guard)
        return;
    nodeChanged(node, node, true);
    if (guard)
        m_modelView->sltReceivedBaseNode(guard);
}

// --- node search --------------------------------------------------------------

void MainWindow::sltFind()
{
    if (m_findDialog) {
        m_findDialog->show();
        m_findDialog->activateWindow();
        m_findDialog->setFocus();
    } else if (FindNodeDialog* dialog = windowDialogs().createFindDialog(this)) {
        m_findDialog = dialog;
        connect(dialog, &FindNodeDialog::sigResult, this, &MainWindow::sltFindNode);
        dialog->show();
    }
    m_modelView->setZoomMode(false);
}

void MainWindow::sltFindNode(const QString& text)
{
    m_findHelper->find(text, m_modelView);
}
