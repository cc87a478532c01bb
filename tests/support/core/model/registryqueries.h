#pragma once

#include <QString>
#include <QStringList>

class RoDidiNode;

// Questions a test asks of the whole address space, whichever model built it.
namespace RegistryQueries {

// The node of the namespace with that BrowseName name; null when none.
RoDidiNode* nodeNamed(quint16 ns, const QString& name);

// Every reference that names a node or reference type that is not loaded,
// and every DataType attribute that names no loaded node, as
// "3:5001->4:5002" or "3:6001 DataType 3:3001".
QStringList danglingReferences();

} // namespace RegistryQueries
