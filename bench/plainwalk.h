#pragma once

// The floor the model walks are judged against: every node's reference list
// read once, with nothing else done. A figure that grows no more than this
// between two sizes grows with the model, not with the work.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

#include <QList>
#include <QPointer>

// Each reference of the node read once: its type and its other end.
inline qint64 readReferences(const RoDidiNode* node)
{
    qint64 sum = 0;
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& entry : references) {
        const UaReference* reference = entry.data();
        if (!reference)
            continue;
        sum += reference->referenceTypeId().numericIdentifier();
        sum += reference->target().data() == node ? 1 : 2;
    }
    return sum;
}

// Every node of the namespace with its reference list read once.
inline qint64 plainWalk(quint16 ns)
{
    qint64 sum = 0;
    const QList<RoDidiNode*> nodes = plainNamespaceNodes(ns);
    for (const RoDidiNode* node : nodes)
        sum += readReferences(node);
    return sum;
}

// The same over every node of the registry.
inline qint64 plainWalkOfAll()
{
    qint64 sum = 0;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
        if (const RoDidiNode* node = it.value().data())
            sum += readReferences(node);
    }
    return sum;
}
