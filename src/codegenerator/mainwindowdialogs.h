#pragma once

#include "codegenerator/windowdialogs.h"

// The dialogs the window's commands open, as the program shows them: the
// start-up registers this set, so that tests that script the answers never
// meet a modal dialog. Each entry the set does not override yet answers as
// a rejected dialog.
class MainWindowDialogs : public WindowDialogs
{
public:
    bool addNode(const QModelIndex& item, MainWindow* window) override;
    bool changeNode(const QModelIndex& item, MainWindow* window) override;
    bool addReference(const QModelIndex& item, MainWindow* window) override;
    void updateNodeInPickers(RoDidiNode* node) override;
    void rebuildPickers() override;

    // --- models and the application ------------------------------------------
    bool publishModel(NamespaceMetadata& metadata, MainWindow* window) override;
    bool renameModel(ProjectModel* project, ProjectModelNodeModel* entry, MainWindow* window) override;
    bool modelExtensions(quint16 ns, MainWindow* window) override;
    bool outputPath(const QString& current, QString& chosen, MainWindow* window) override;
    bool selectNamespaces(bool& all, QList<quint16>& namespaces, MainWindow* window) override;
    bool setNodeIds(MainWindow* window) override;
    bool nodeAccessInfoNames(MainWindow* window) override;
    bool exportMultipleModels(ProjectModel* project, MainWindow* window) override;
    bool exportHtml(const QString& namespaceUri, HtmlExportChoice& choice, MainWindow* window) override;
    bool updateEncodingNodes(quint16 ns, EncodingNodeOptions& options, MainWindow* window) override;
    ProjectModel* newProjectFromDialog(const QString& outputPath, MainWindow* window) override;
    ProjectModel* newProject(MainWindow* window) override;
};
