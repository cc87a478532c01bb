/*
 * Collects the nodes made from a declaration subtree together with their BrowseName paths, and
 * later hands each to the declaration at the same path of another subtree. Between the two calls
 * the caller holds the list, whose guarded pointers tell which nodes have gone.
 */
#include "core/model/declarationreplacement.h"

#include "core/model/hierarchyqueries.h"
#include "core/model/rodidinode.h"
#include "core/model/visitednodes.h"

#include <QPair>

QList<DetachedInstance> detachInstances(RoDidiNode* declaration)
{
    QList<DetachedInstance> detached;
    if (!declaration)
        return detached;
    QList<QPair<RoDidiNode*, QList<UaQualifiedName>>> subtree{{declaration, {}}};
    VisitedNodes passed{declaration};
    for (qsizetype i = 0; i < subtree.size(); ++i) {
        RoDidiNode* node = subtree.at(i).first;
        // Copied, since the append below may move the list's storage while this entry is in use.
        const QList<UaQualifiedName> path = subtree.at(i).second;
        for (const QPointer<RoDidiNode>& child : node->modelChildren()) {
            if (child && !passed.contains(child.data())) {
                passed.insert(child.data());
                subtree.append({child.data(), path + QList<UaQualifiedName>{child->browseName()}});
            }
        }
        for (const QPointer<RoDidiNode>& instance : node->instances()) {
            if (instance && instance != node)
                detached.append(DetachedInstance{instance, path});
        }
    }
    for (const DetachedInstance& instance : std::as_const(detached))
        instance.node->setInstanceDeclaration(nullptr);
    return detached;
}

void reattachInstances(const QList<DetachedInstance>& instances, RoDidiNode* replacement)
{
    for (const DetachedInstance& instance : instances) {
        // Deleting an earlier entry can take this one along as its model descendant, leaving the
        // pointer null.
        if (!instance.node)
            continue;
        // A null replacement deletes every node that is left.
        RoDidiNode* declaration = replacement ? findModelChildByPath(replacement, instance.path) : nullptr;
        if (declaration && declaration->nodeClass() == instance.node->nodeClass())
            instance.node->setInstanceDeclaration(declaration);
        else
            delete instance.node.data();
    }
}
