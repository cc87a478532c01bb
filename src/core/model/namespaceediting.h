#pragma once

#include <QtGlobal>

#include <functional>

// Whether a model may be changed. Locks belong to the project layer, which
// registers its answer here (not locked and lock state not fixed); until it
// does, every namespace is editable.
using CanEditNamespaceHook = std::function<bool(quint16 namespaceIndex)>;

// An empty hook makes every namespace editable again.
void setCanEditNamespaceHook(CanEditNamespaceHook hook);
bool canEditNamespace(quint16 namespaceIndex);
