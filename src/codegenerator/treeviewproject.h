#pragma once

#include <QTreeView>

class MainWindow;
class ProjectModel;
class ProjectModelNode;
class QMenu;

// The project tree of the Project dock. It reports the current row, finds
// the selected project node for the window's model commands and opens the
// window's models-folder or model menu, showing the entries that fit.
class TreeViewProject : public QTreeView
{
    Q_OBJECT
public:
    // The commands of the models-folder menu and of the model menu. The
    // window tags each entry with its id (MenuEntryId) and the view finds the
    // entries by these, wherever they stand in the menu.
    enum class ModelsMenuEntry { AddStandardModel, AddExistingModel, AddNewModel, ExportModels, EditAccessNames };
    Q_ENUM(ModelsMenuEntry)
    enum class ModelMenuEntry {
        GenerateNamespace,
        DontGenerateNamespace,
        ModelSettings,
        RemoveModel,
        UpdateFromFile,
        CompressNodeIds,
        SetModelColor,
        PublishModel,
        ExportXml,
        ExportNodeIds,
        ExportHtml,
        LockModel,
        UnlockModel,
        SetModelExtensions,
        UpdateEncodingNodes,
        CheckConsistency
    };
    Q_ENUM(ModelMenuEntry)

    explicit TreeViewProject(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // Set by the window; the view neither fills nor owns them.
    void setModelsMenu(QMenu* menu) { m_modelsMenu = menu; }
    void setModelMenu(QMenu* menu) { m_modelMenu = menu; }
    QMenu* modelsMenu() const { return m_modelsMenu; }
    QMenu* modelMenu() const { return m_modelMenu; }
    void setMainWindow(MainWindow* window) { m_mainWindow = window; }

    // The node of the first selected row, parents before children, collapsed
    // branches included; null when nothing is selected.
    ProjectModelNode* currentNode() const;

    // Sets the visibility of the entries for the selected row and answers the
    // menu that opens for it, or null.
    QMenu* prepareContextMenu();

signals:
    void sigCurrentChanged(const QModelIndex& index);

public slots:
    virtual void sltResizeColumnToContents();

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ProjectModel* projectModel() const;

    QMenu* m_modelsMenu = nullptr;
    QMenu* m_modelMenu = nullptr;
    MainWindow* m_mainWindow = nullptr;
};
