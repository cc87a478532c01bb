#include "codegenerator/treeviewproject.h"

#include "core/values/featureswitches.h"
#include "core/values/settingsaccessors.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

const QString baseNamespaceUri = QStringLiteral("http://opcfoundation.org/UA/");

} // namespace

TreeViewProject::TreeViewProject(QWidget* parent) : QTreeView(parent)
{
    setExpandsOnDoubleClick(true);
    connect(this, &QTreeView::expanded, this, &TreeViewProject::sltResizeColumnToContents);
    connect(this, &QTreeView::collapsed, this, &TreeViewProject::sltResizeColumnToContents);
}

void TreeViewProject::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    sltResizeColumnToContents();
}

void TreeViewProject::sltResizeColumnToContents()
{
    resizeColumnToContents(0);
}

void TreeViewProject::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    emit sigCurrentChanged(current);
    QTreeView::currentChanged(current, previous);
}

ProjectModel* TreeViewProject::projectModel() const
{
    return qobject_cast<ProjectModel*>(model());
}

ProjectModelNode* TreeViewProject::currentNode() const
{
    ProjectModel* project = projectModel();
    QItemSelectionModel* selection = selectionModel();
    if (!project || !selection || !selection->hasSelection())
        return nullptr;
    QList<QModelIndex> stack;
    const QModelIndex root = rootIndex();
    for (int row = project->rowCount(root) - 1; row >= 0; --row)
        stack.append(project->index(row, 0, root));
    while (!stack.isEmpty()) {
        const QModelIndex index = stack.takeLast();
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
    ProjectModelNode* node = project ? currentNode() : nullptr;
    if (!node)
        return nullptr;

    if (node == project->modelsNode() && m_modelsMenu) {
        const QList<QAction*> entries = m_modelsMenu->actions();
        if (entries.size() <= EditAccessNames)
            return nullptr;
        entries.at(ExportModels)->setVisible(multipleNamespacesExportEnabled());
        const bool accessInfo = nodeAccessInfoEnabled();
        if (accessInfo) {
            entries.at(EditAccessNames)
                ->setText(nodeAccessInfoMode() != 0 ? tr("Edit Users and Groups for NodeAccessInfo...")
                                                    : tr("Edit Roles for NodeAccessInfo..."));
        }
        entries.at(EditAccessNames)->setVisible(accessInfo);
        return m_modelsMenu;
    }

    if (!node->isModelEntry() || !m_modelMenu)
        return nullptr;
    const QList<QAction*> entries = m_modelMenu->actions();
    if (entries.size() < ModelMenuEntryCount)
        return nullptr;
    auto* entry = static_cast<ProjectModelNodeModel*>(node);
    QMap<QString, QString> options;
    const bool standard = project->templateSetModelOptions(entry->fileName(), options);
    const bool baseUri = entry->namespaceUri() == baseNamespaceUri;
    // The rows of the Models folder stand in namespace order.
    const quint16 ns = quint16(entry->row());
    ModelLocking* locking = ModelLocking::instance();
    const bool lockable = locking->canLock(ns);

    if (standard) {
        entries.at(GenerateNamespace)->setVisible(false);
        entries.at(DontGenerateNamespace)->setVisible(false);
        entries.at(UpdateFromFile)->setVisible(false);
        entries.at(ExportXml)->setVisible(false);
        entries.at(CheckConsistency)->setVisible(false);
    } else {
        if (!baseUri)
            entries.at(GenerateNamespace)->setVisible(!entry->generate());
        entries.at(DontGenerateNamespace)->setVisible(!baseUri && entry->generate());
        entries.at(UpdateFromFile)->setVisible(true);
        entries.at(ExportXml)->setVisible(true);
        entries.at(CheckConsistency)->setVisible(true);
    }
    entries.at(ModelSettings)->setVisible(!baseUri);
    entries.at(CompressNodeIds)->setVisible(lockable);
    entries.at(PublishModel)->setVisible(lockable);
    entries.at(ExportNodeIds)->setVisible(true);
    entries.at(ExportHtml)->setVisible(false);
    entries.at(LockModel)->setVisible(lockable);
    entries.at(UnlockModel)->setVisible(locking->canUnlock(ns));
    entries.at(SetModelExtensions)
        ->setVisible(lockable && (nodeAccessInfoEnabled() || simpleExtensionsViewEnabled()));
    return m_modelMenu;
}

void TreeViewProject::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = prepareContextMenu())
        menu->exec(event->globalPos());
}
