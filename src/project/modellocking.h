#pragma once

#include "core/values/uanodeid.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QtGlobal>

class RoDidiNode;

// The process-wide registry of locked models, by namespace index. A locked
// model's nodes cannot be added or changed; a fixed lock state cannot be
// changed by the user at all. Base models of the project count as locked.
// The indices follow the models that ProjectUpdate inserts and removes.
class ModelLocking : public QObject
{
    Q_OBJECT
public:
    // Created on first use, without a parent, connected to ProjectUpdate.
    static ModelLocking* instance();
    // The next instance() starts empty (closing a project).
    static void deleteInstance();

    QList<quint16> lockedModels() const { return m_locked; }
    QList<quint16> fixedModels() const { return m_fixed; }

    // Neither locked nor fixed.
    bool canLock(quint16 ns) const;
    // The same test: the model may be edited.
    bool isModelEditable(quint16 ns) const { return canLock(ns); }
    // Locked and not fixed.
    bool canUnlock(quint16 ns) const;
    // Locked, or a base model of the project.
    bool isLocked(quint16 ns) const;
    // Every namespace above 0 is locked or a base model.
    bool allModelsLocked() const;
    // Every namespace from the index to the last one is locked (isLocked);
    // true when the index is past the table.
    bool allLockedFrom(quint16 first) const;

    // No signal, no lock; fixed marks last until the registry is deleted.
    void setLockFixed(quint16 ns);
    bool lock(quint16 ns);
    bool unlock(quint16 ns);

    // Whether nodes of locked models depend on the node (instances,
    // references of its type, variables of its data type) in a namespace
    // above its own.
    bool touchesLockedModel(RoDidiNode* node);
    // The node's model and that of its model parent may be edited, and it
    // touches no locked model.
    bool isEditable(RoDidiNode* node);

signals:
    void modelLocked(quint16 ns);
    void modelUnlocked(quint16 ns);
    void lockingChanged(quint16 ns);

private slots:
    void sltModelRemoved(quint16 ns);
    void sltModelAdded(quint16 ns);

private:
    ModelLocking();
    ~ModelLocking() override;

    // What locked models use, collected in one walk over their nodes and
    // kept until the locks or the address space change.
    struct UseIndex
    {
        bool valid = false;
        quint64 generation = 0;
        // Reference type: the lowest namespace of the end that the lookup
        // takes (see touchesLockedModel) over the references of that type
        // held by nodes of locked models.
        QHash<UaNodeId, int> lowestReferenceEnd;
        // Data type: the highest locked namespace whose variables or
        // variable types have it as DataType.
        QHash<UaNodeId, int> highestDataTypeUser;
        // Type definitions of the objects and of the variables of locked
        // models.
        QSet<UaNodeId> objectTypeDefinitions;
        QSet<UaNodeId> variableTypeDefinitions;
    };

    void invalidateIndex() { m_index.valid = false; }
    const UseIndex& useIndex();
    bool isLockedIndex(quint16 ns) const { return m_locked.contains(ns); }

    QList<quint16> m_locked;
    QList<quint16> m_fixed;
    UseIndex m_index;
};
