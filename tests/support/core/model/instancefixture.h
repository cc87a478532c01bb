#pragma once

#include "core/values/uanodeid.h"

#include <QString>
#include <QStringList>

class RoDidiNode;

// Helpers for the tests of instance creation and instance updates, on top of
// NamespaceFixture's standard address space.
namespace InstanceFixture {

// NamespaceFixture::buildBaseModel plus what instances need beyond it: the
// OptionalPlaceholder rule, a few built-in DataTypes (Int32, Double, String,
// Number, Argument), a second property-like VariableType and namespaces 1
// ("urn:types"), 2 ("urn:model") and 3 ("urn:extra").
void buildBaseModel();

const quint32 OptionalPlaceholder = 11508;
const quint32 Int32 = 6;
const quint32 Double = 11;
const quint32 String = 12;
const quint32 Number = 26;
const quint32 Argument = 296;
const quint32 FolderType = 61;

// BrowseName names of the aggregated children (Aggregates family, source the
// node), in reference-list order.
QStringList childNames(const RoDidiNode* node);

// The first aggregated child with that BrowseName name; null when none.
RoDidiNode* child(const RoDidiNode* node, const QString& name);

// The node reached by following aggregated children by name, e.g. "Motor/Speed".
RoDidiNode* childAt(const RoDidiNode* node, const QString& path);

// The reference type of the first forward reference from parent to child;
// the null NodeId when there is none.
UaNodeId linkType(const RoDidiNode* parent, const RoDidiNode* child);

// Forward references of the node, "<type number>-><target name>", leaving out
// HasTypeDefinition and HasModellingRule; sorted, for comparing sets.
QStringList forwardReferences(const RoDidiNode* node);

// Number of live nodes in the registry.
int nodeCount();

} // namespace InstanceFixture
