#pragma once

#include "core/model/noderegistry.h"
#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"

#include <QStringList>

// Empties the address space between runs: nodes, namespaces, users and groups.
inline void resetAddressSpace()
{
    clearInformationModel();
    clearNamespaces();
    for (UserManagerment* manager : {UserManagerment::users(), UserManagerment::groups()}) {
        const QStringList names = manager->names();
        for (const QString& name : names)
            manager->remove(name);
    }
}
