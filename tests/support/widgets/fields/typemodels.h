#pragma once

#include "core/values/uanodeid.h"

#include <QString>

class RoDidiNode;

// Address spaces for the field tests: the shipped base model with the DI and
// Machinery companions, and small made-up types on top of any model.
namespace TypeModels {

// Imports the base model, DI and Machinery; false when one fails.
[[nodiscard]] bool loadStandardModels();
quint16 diIndex();
quint16 machineryIndex();

// A namespace of the test's own, appended to the table.
quint16 addNamespace(const QString& uri);

// A type node with BrowseName and DisplayName `name`, a subtype of the
// supertype (none when it is null).
RoDidiNode* addType(int nodeClass, const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                    bool isAbstract = false);

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }

} // namespace TypeModels
