#pragma once

#include <QtGlobal>

#include <functional>

class RoDidiNode;

// Whether a model may be changed. Locks belong to the project layer, which
// registers its answer here (not locked and lock state not fixed); until it
// does, every namespace is editable.
using CanEditNamespaceHook = std::function<bool(quint16 namespaceIndex)>;

// An empty hook makes every namespace editable again.
void setCanEditNamespaceHook(CanEditNamespaceHook hook);
bool canEditNamespace(quint16 namespaceIndex);

// The model that keeps the node from being changed: its own, or that of the
// node it is part of (its model parent), the first that `mayChange` refuses;
// -1 when both may change.
int lockedModelOf(const RoDidiNode* node, bool (*mayChange)(quint16 namespaceIndex) = canEditNamespace);
