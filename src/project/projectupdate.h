#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class AbstractImporter;

// Progress of deleting a model's nodes. The window registers a factory that
// shows a "Deleting nodes" dialog; without one no progress is shown.
class NodeDeletionProgress
{
public:
    virtual ~NodeDeletionProgress() = default;
    virtual void setValue(int value) = 0;
};
using NodeDeletionProgressFactory = std::function<std::unique_ptr<NodeDeletionProgress>(int maximum)>;
void setNodeDeletionProgressFactory(NodeDeletionProgressFactory factory);

// Keeps the numbering of the models consistent: a model's namespace inserted
// between others or removed moves the NodeIds and browse names of every
// namespace above it, and the per-namespace tables follow the announcements.
// Reloading replaces a model's nodes (and those of its dependent models) by
// the content of their files. Answers list the nodes of other namespaces that
// had child references into the model ("parents"), sorted, each once.
class ProjectUpdate : public QObject
{
    Q_OBJECT
public:
    static ProjectUpdate* instance();
    static void deleteInstance();

    // Room for a new model's namespace at the index (1 up to the number of
    // namespaces). False, changing nothing, when the namespace table refuses
    // the URI (already there, or the index past the end).
    [[nodiscard]] bool insertModel(quint16 index, const QString& uri);
    QList<UaNodeId> removeModel(quint16 index);
    QList<UaNodeId> updateModel(quint16 index, const QString& filePath);
    QList<UaNodeId> updateModels(quint16 index, const QString& filePath, const QList<quint16>& dependents);

    QList<UaNodeId> deleteModelNodes(quint16 index);
    QSet<UaNodeId> externalParents(quint16 index) const;
    // The importer of a file that defines exactly the namespace at the index
    // and needs only loaded namespaces; otherwise null after saying why.
    std::unique_ptr<AbstractImporter> importModel(quint16 index, const QString& filePath);
    [[nodiscard]] bool loadModel(quint16 index, AbstractImporter* importer, const QString& filePath,
                                 QList<UaNodeId>& parents);

signals:
    // After the namespace table holds the URI, before any node moves.
    void modelInserted(quint16 index);
    // After the model's nodes are gone and every higher namespace moved down.
    void modelRemoved(quint16 index);

private:
    ProjectUpdate();
    ~ProjectUpdate() override;

    // Moves the nodes of the namespaces above the inserted (delta +1) or
    // removed (delta -1) index, and every browse name, definition name and
    // value that names a moved namespace.
    void renumberNamespaces(quint16 changed, int delta, int oldCount);
    // Deletes the model's nodes and forgets its model-level records; answers
    // the parents.
    QList<UaNodeId> emptyModel(quint16 index);
};
