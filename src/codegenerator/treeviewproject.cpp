/*
 * Chooses between two menus of the project tree and fits their entries to the selected row. A
 * context-menu event runs prepareContextMenu, which takes the row from currentNode and answers the
 * menu for the models folder, the menu for a single model, or null when nothing opens. The menus
 * are reused from one opening to the next, so an entry that is not set for a row keeps its earlier
 * visibility. The view also refits its first column and reports the current index.
 */
#include "codegenerator/treeviewproject.h"

#include "codegenerator/menuentryid.h"
#include "core/values/featureswitches.h"
#include "core/values/settingsaccessors.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

// Marks the model of the OPC UA base namespace, for which the settings and the switch that turns
// generation off are hidden.
const QString baseNamespaceUri = QStringLiteral("http://opcfoundation.org/UA/");

} // namespace

TreeViewProject::TreeViewProject(QWidget* parent) : QTreeView(parent)
{
    setExpandsOnDoubleClick(true);
    // After the expansion is laid out: measured from inside expandAll, the
    // view lays its rows out again halfway and keeps them drawn as collapsed
    // while their children show, so that the next click expands them twice.
    connect(this, &QTreeView::expanded, this, &TreeViewProject::sltResizeColumnToContents, Qt::QueuedConnection);
    connect(this, &QTreeView::collapsed, this, &TreeViewProject::sltResizeColumnToContents, Qt::QueuedConnection);
}

void TreeViewProject::setModel(QAbstractItemModel* model)
{
    // The model has to be in place before the column is measured against it.
    QTreeView::setModel(model);
    sltResizeColumnToContents();
}

void TreeViewProject::sltResizeColumnToContents()
{
    resizeColumnToContents(0);
}

void TreeViewProject::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Sent ahead of the base class handling, so directly connected slots run first.
    emit sigCurrentChanged(current);
    QTreeView::currentChanged(current, previous);
}

ProjectModel* TreeViewProject::projectModel() const
{
    // Null without a model and also for a model of another class; callers test for both at once.
    return qobject_cast<ProjectModel*>(model());
}

ProjectModelNode* TreeViewProject::currentNode() const
{
    ProjectModel* project = projectModel();
    QItemSelectionModel* selection = selectionModel();
    if (!project || !selection || !selection->hasSelection())
        return nullptr;
    // Walks the model depth first with a stack instead of asking the view, which is why collapsed
    // branches are reached. Rows are pushed last to first, so the first is taken next: with A
    // (children A1, A2) and B, the order is A, A1, A2, B.
    QList<QModelIndex> stack;
    const QModelIndex root = rootIndex();
    for (int row = project->rowCount(root) - 1; row >= 0; --row)
        stack.append(project->index(row, 0, root));
    while (!stack.isEmpty()) {
        const QModelIndex index = stack.takeLast();
        // The cast relies on the project model storing its node in each index. Only column 0 is
        // tested.
        if (selection->isSelected(index))
            return static_cast<ProjectModelNode*>(index.internalPointer());
        for (int row = project->rowCount(index) - 1; row >= 0; --row)
            stack.append(project->index(row, 0, index));
    }
    return nullptr;
}

QMenu* TreeViewProject::prepareContextMenu()
{
    ProjectModel* project = projectModel();
    // The selection decides, not the position of the pointer.
    ProjectModelNode* node = project ? currentNode() : nullptr;
    if (!node)
        return nullptr;

    if (node == project->modelsNode() && m_modelsMenu) {
        auto setVisible = [this](ModelsMenuEntry id, bool visible) {
            if (QAction* entry = MenuEntryId::find(m_modelsMenu, id))
                entry->setVisible(visible);
        };
        setVisible(ModelsMenuEntry::ExportModels, multipleNamespacesExportEnabled());
        const bool accessInfo = nodeAccessInfoEnabled();
        QAction* accessNames = MenuEntryId::find(m_modelsMenu, ModelsMenuEntry::EditAccessNames);
        if (accessInfo && accessNames) {
            // The text is set anew at each opening, so a changed mode takes effect at once: 0
            // names roles, other values name users and groups.
            accessNames->setText(nodeAccessInfoMode() != 0 ? tr("Edit Users and Groups for NodeAccessInfo...")
                                                           : tr("Edit Roles for NodeAccessInfo..."));
        }
        setVisible(ModelsMenuEntry::EditAccessNames, accessInfo);
        return m_modelsMenu;
    }

    if (!node->isModelEntry() || !m_modelMenu)
        return nullptr;
    auto setVisible = [this](ModelMenuEntry id, bool visible) {
        if (QAction* entry = MenuEntryId::find(m_modelMenu, id))
            entry->setVisible(visible);
    };
    // The cast is valid because isModelEntry was tested above.
    auto* entry = static_cast<ProjectModelNodeModel*>(node);
    QMap<QString, QString> options;
    // Only the answer is used here; the options that the call takes are not read afterwards.
    const bool standard = project->templateSetModelOptions(entry->fileName(), options);
    const bool baseUri = entry->namespaceUri() == baseNamespaceUri;
    // The rows of the Models folder stand in namespace order.
    const quint16 ns = quint16(entry->row());
    ModelLocking* locking = ModelLocking::instance();
    const bool lockable = locking->canLock(ns);

    if (standard) {
        // Hidden explicitly, since the same menu may have shown these entries for another model
        // just before.
        setVisible(ModelMenuEntry::GenerateNamespace, false);
        setVisible(ModelMenuEntry::DontGenerateNamespace, false);
        setVisible(ModelMenuEntry::UpdateFromFile, false);
        setVisible(ModelMenuEntry::ExportXml, false);
        setVisible(ModelMenuEntry::CheckConsistency, false);
    } else {
        if (!baseUri)
            setVisible(ModelMenuEntry::GenerateNamespace, !entry->generate());
        // For a model outside the base namespace exactly one of the two entries shows: with
        // generate() true it is this one, with false it is GenerateNamespace.
        setVisible(ModelMenuEntry::DontGenerateNamespace, !baseUri && entry->generate());
        setVisible(ModelMenuEntry::UpdateFromFile, true);
        setVisible(ModelMenuEntry::ExportXml, true);
        setVisible(ModelMenuEntry::CheckConsistency, true);
    }
    setVisible(ModelMenuEntry::ModelSettings, !baseUri);
    // Commands that change the model require that it can be locked. Unlocking asks its own
    // question, because a model that is already locked is a different case.
    setVisible(ModelMenuEntry::CompressNodeIds, lockable);
    setVisible(ModelMenuEntry::PublishModel, lockable);
    setVisible(ModelMenuEntry::ExportNodeIds, true);
    setVisible(ModelMenuEntry::ExportHtml, false);
    setVisible(ModelMenuEntry::LockModel, lockable);
    setVisible(ModelMenuEntry::UnlockModel, locking->canUnlock(ns));
    // Needs a lockable model and at least one of the two feature switches.
    setVisible(ModelMenuEntry::SetModelExtensions,
               lockable && (nodeAccessInfoEnabled() || simpleExtensionsViewEnabled()));
    return m_modelMenu;
}

void TreeViewProject::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = prepareContextMenu())
        menu->exec(event->globalPos());
}
