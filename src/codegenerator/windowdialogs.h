#pragma once

#include "core/model/encodingnodes.h"
#include "core/model/namespacemetadata.h"
#include "core/values/uaqualifiedname.h"
#include "documentation/io/htmlexportsettings.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <memory>

class DialogFindGraphicsNode;
class MainWindow;
class ProjectModel;
class ProjectModelNodeModel;
class RoDidiNode;

// What the export dialog of the HTML documentation hands back.
struct HtmlExportChoice
{
    HtmlExportSettings settings;
    // The user's own Doxyfile; empty: Doxygen is not started.
    QString doxyfile;
};

// The dialogs and wizards that the window's commands open, reduced to what
// the commands read from them. The program's start-up registers the set that
// shows them (MainWindowDialogs); this base set answers each of them as a
// dialog the user rejected, so that a command reached through it changes
// nothing, and shows only the colour dialog and the model-file choice.
class WindowDialogs
{
public:
    virtual ~WindowDialogs();

    // --- nodes and references (they apply and report their changes) ---------
    virtual bool addNode(const QModelIndex& item, MainWindow* window);
    virtual bool changeNode(const QModelIndex& item, MainWindow* window);
    virtual bool addReference(const QModelIndex& item, MainWindow* window);
    // Accepted: `removedProperties` holds the BrowseNames of the argument
    // properties the dialog removed (the nodes are gone).
    virtual bool addArguments(RoDidiNode* method, MainWindow* window, QList<UaQualifiedName>& removedProperties);
    virtual bool checkChildren(RoDidiNode* node, MainWindow* window);
    virtual bool selectAggregates(RoDidiNode* node, MainWindow* window);
    virtual bool additionalReferences(RoDidiNode* node, MainWindow* window);
    // Whether the node goes with its hierarchically referenced nodes
    // (`hasChildren`) and with the other changes, one line each.
    virtual bool deleteReferencedNodes(MainWindow* window, bool hasChildren, const QStringList& changes);
    // The find dialog, parented to the window; null when none is built.
    virtual DialogFindGraphicsNode* createFindDialog(MainWindow* window);
    // The node pickers' cached trees.
    virtual void updateNodeInPickers(RoDidiNode* node);
    virtual void rebuildPickers();

    // --- models and the application ------------------------------------------
    virtual bool addModel(ProjectModel* project, MainWindow* window);
    virtual bool addExistingModel(ProjectModel* project, bool projectHasNoModel, const QString& startFolder,
                                  const QString& information, MainWindow* window);
    virtual bool compress(quint16 ns, quint32& firstIdentifier, bool& startAtOne, MainWindow* window);
    virtual bool publishModel(NamespaceMetadata& metadata, MainWindow* window);
    virtual bool renameModel(ProjectModel* project, ProjectModelNodeModel* entry, MainWindow* window);
    virtual bool modelExtensions(quint16 ns, MainWindow* window);
    // The real colour dialog.
    virtual bool chooseModelColor(const QColor& current, QColor& chosen, MainWindow* window);
    virtual bool outputPath(const QString& current, QString& chosen, MainWindow* window);
    virtual bool copyTempFiles(const QString& outputPath, MainWindow* window);
    virtual bool selectNamespaces(bool& all, QList<quint16>& namespaces, MainWindow* window);
    virtual bool setNodeIds(MainWindow* window);
    virtual bool editSettings(MainWindow* window);
    virtual bool nodeAccessInfoNames(MainWindow* window);
    virtual bool exportMultipleModels(ProjectModel* project, MainWindow* window);
    virtual bool exportHtml(const QString& namespaceUri, HtmlExportChoice& choice, MainWindow* window);
    virtual bool consistencyCheck(quint16 ns, MainWindow* window);
    // Accepted: the documentation file and the namespace index each of its
    // prefixes stands for.
    virtual bool addDocumentation(QString& file, QMap<QString, quint16>& prefixes, MainWindow* window);
    // The about box; it has no result.
    virtual void about(MainWindow* window);
    virtual bool updateEncodingNodes(quint16 ns, EncodingNodeOptions& options, MainWindow* window);
    // The open-file dialog "Select model"; empty when nothing was chosen.
    virtual QString selectModelFile(const QString& title, const QString& start, const QString& filter,
                                    MainWindow* window);
    // The new-project wizard; the project it made, or null.
    virtual ProjectModel* newProject(MainWindow* window);
    // The plain "New Project" dialog, starting with the output path; the
    // project it made (the caller's), or null.
    virtual ProjectModel* newProjectFromDialog(const QString& outputPath, MainWindow* window);
};

// The registered set; the base class until one is set.
WindowDialogs& windowDialogs();
// Null puts the base class back.
void setWindowDialogs(std::unique_ptr<WindowDialogs> dialogs);
