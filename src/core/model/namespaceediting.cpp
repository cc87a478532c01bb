#include "core/model/namespaceediting.h"

namespace {

CanEditNamespaceHook& editHook()
{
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
