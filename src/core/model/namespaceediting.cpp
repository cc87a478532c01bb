/*
 * Answers whether a model may be changed by asking one replaceable callback, and applies that
 * answer first to a node's own namespace and then to its model parent's.
 */
#include "core/model/namespaceediting.h"

#include "core/model/rodidinode.h"

namespace {

CanEditNamespaceHook& editHook()
{
    // Built on first use, so a hook can be registered even during static initialization.
    static CanEditNamespaceHook hook;
    return hook;
}

} // namespace

void setCanEditNamespaceHook(CanEditNamespaceHook hook)
{
    editHook() = std::move(hook);
}

bool canEditNamespace(quint16 namespaceIndex)
{
    if (!editHook())
        return true;
    return editHook()(namespaceIndex);
}

int lockedModelOf(const RoDidiNode* node, bool (*mayChange)(quint16 namespaceIndex))
{
    const quint16 ns = node->nodeId().namespaceIndex();
    if (!mayChange(ns))
        return ns;
    const QPointer<RoDidiNode> parent = node->modelParent();
    if (parent && !mayChange(parent->nodeId().namespaceIndex()))
        return parent->nodeId().namespaceIndex();
    return -1;
}
