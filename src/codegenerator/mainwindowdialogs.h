/*
 * Declares the overrides through which the window's commands put their questions to the user; the
 * bodies are defined elsewhere. A command calls through the WindowDialogs interface, so another
 * set can take this one's place with no change to the command. Answers come back as a bool, with
 * details in non-const reference parameters such as a path, a list or an options object. The HTML
 * export and the encoding update read those details only after true and stop on false.
 */
#pragma once

#include "codegenerator/windowdialogs.h"

// The dialogs the window's commands open, as the program shows them: the
// start-up registers this set, so that tests that script the answers never
// meet a modal dialog. The colour dialog and the model-file choice are the
// base class's own.
class MainWindowDialogs : public WindowDialogs
{
public:
    bool addNode(const QModelIndex& item, MainWindow* window) override;
    bool changeNode(const QModelIndex& item, MainWindow* window) override;
    bool addReference(const QModelIndex& item, MainWindow* window) override;
    // The bool is not the whole answer: removedProperties is a non-const reference, so names can
    // travel back to the caller in it.
    bool addArguments(RoDidiNode* method, MainWindow* window, QList<UaQualifiedName>& removedProperties) override;
    bool checkChildren(RoDidiNode* node, MainWindow* window) override;
    bool selectAggregates(RoDidiNode* node, MainWindow* window) override;
    bool additionalReferences(RoDidiNode* node, MainWindow* window) override;
    void updateNodeInPickers(RoDidiNode* node) override;
    void rebuildPickers() override;
    bool deleteReferencedNodes(MainWindow* window, bool hasChildren, const QStringList& changes) override;
    DialogFindGraphicsNode* createFindDialog(MainWindow* window) override;

    // --- models and the application ------------------------------------------
    bool addModel(ProjectModel* project, MainWindow* window) override;
    bool addExistingModel(ProjectModel* project, bool projectHasNoModel, const QString& startFolder,
                          const QString& information, MainWindow* window) override;
    bool compress(quint16 ns, quint32& firstIdentifier, bool& startAtOne, MainWindow* window) override;
    bool copyTempFiles(const QString& outputPath, MainWindow* window) override;
    bool consistencyCheck(quint16 ns, MainWindow* window) override;
    bool editSettings(MainWindow* window) override;
    bool addDocumentation(QString& file, QMap<QString, quint16>& prefixes, MainWindow* window) override;
    void about(MainWindow* window) override;
    bool publishModel(NamespaceMetadata& metadata, MainWindow* window) override;
    bool renameModel(ProjectModel* project, ProjectModelNodeModel* entry, MainWindow* window) override;
    bool modelExtensions(quint16 ns, MainWindow* window) override;
    bool outputPath(const QString& current, QString& chosen, MainWindow* window) override;
    bool selectNamespaces(bool& all, QList<quint16>& namespaces, MainWindow* window) override;
    bool setNodeIds(MainWindow* window) override;
    bool nodeAccessInfoNames(MainWindow* window) override;
    bool exportMultipleModels(ProjectModel* project, MainWindow* window) override;
    // On true the caller takes the export settings and the Doxygen file from choice; on false it
    // writes nothing.
    bool exportHtml(const QString& namespaceUri, HtmlExportChoice& choice, MainWindow* window) override;
    // The options arrive holding the caller's starting values, and the caller passes the same
    // object on to the update itself.
    bool updateEncodingNodes(quint16 ns, EncodingNodeOptions& options, MainWindow* window) override;
    ProjectModel* newProjectFromDialog(const QString& outputPath, MainWindow* window) override;
    ProjectModel* newProject(MainWindow* window) override;
};
