/*
 * Passes each change of the namespace table on to the stores that are indexed by namespace, so
 * that their records stay with the right model. A single observer function does this, and it is
 * registered at most once. The modified flags are handled apart from the keyed records, which are
 * shifted or cleared together.
 */
#include "core/model/namespacestate.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/publishedmodel.h"
#include "core/values/namespacetable.h"

namespace {

void namespaceTableChanged(NamespaceTableChange change, quint16 index)
{
    switch (change) {
    case NamespaceTableChange::Appended:
        // Appending changes no existing index, so only the flag lists grow and the keyed records
        // need no shift.
        ModifiedNamespaces::instance()->appendNamespace();
        break;
    case NamespaceTableChange::Inserted:
        ModifiedNamespaces::instance()->insertNamespace(index);
        shiftModelExtensionsAndDefaultAccessInfo(index, +1);
        shiftModelInformation(index, +1);
        shiftPublishedModels(index, +1);
        break;
    case NamespaceTableChange::Removed:
        // Without an existing flag object there is nothing to remove, and none is created for it.
        if (ModifiedNamespaces* modified = ModifiedNamespaces::existingInstance())
            modified->removeNamespace(index);
        // Dropping the key and moving the ones above it down.
        shiftModelExtensionsAndDefaultAccessInfo(index, -1);
        shiftModelInformation(index, -1);
        shiftPublishedModels(index, -1);
        break;
    case NamespaceTableChange::Cleared:
        // The flag lists stay: closing a project deletes ModifiedNamespaces.
        clearModelExtensionsAndDefaultAccessInfo();
        clearModelInformation();
        clearPublishedModels();
        break;
    }
}

} // namespace

void registerNamespaceStateObservers()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    addNamespaceTableObserver(&namespaceTableChanged);
}
