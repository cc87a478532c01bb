#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QList>

class RoDidiNode;

// Queries over the references of the address space. The walks keep visited
// sets, so a loop that a loaded model already holds ends them (with an error
// line) instead of running for ever.

// Whether a reference of the type from source to target would close a cycle
// of subtype references alone or of aggregating references alone. False for
// non-hierarchical types.
bool wouldCreateLoop(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);

// Whether goal can be reached from start along forward references whose types
// are in the list (depth first, reference-list order).
bool isReachableThrough(RoDidiNode* goal, RoDidiNode* start, const QList<UaNodeId>& referenceTypeIds);

// Whether an upward chain of child references leads to the Root folder (i=84).
bool isConnectedToRoot(RoDidiNode* node);

// The descendants (through child references) that the node owns and that go
// with it when it is deleted; never the node itself.
QList<RoDidiNode*> ownedHierarchicalDescendants(RoDidiNode* node);

// Follows model children by BrowseName; start itself for an empty path, null
// when a step finds no match.
RoDidiNode* findModelChildByPath(RoDidiNode* start, const QList<UaQualifiedName>& path);

// addReferenceChecked unless the source already holds a reference from source
// to target of exactly that type.
void addReferenceIfMissing(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);

// Removes the front of the path up to and including the first element equal
// to the node's BrowseName; types and paths without a match stay as they are.
void trimBrowsePath(RoDidiNode* node, QList<UaQualifiedName>& path);

// The first reference of the child whose source is the parent decides: true
// when it is a child reference; false when there is none.
bool isChildOf(RoDidiNode* parent, RoDidiNode* child);
inline bool isChildReferenceFrom(RoDidiNode* parent, RoDidiNode* child) { return isChildOf(parent, child); }

// Whether the type or one of its subtypes, at any depth, lies in the namespace.
bool hasSubtypeInNamespace(RoDidiNode* type, quint16 namespaceIndex);
// Structure (i=22) or Enumeration (i=29) has a subtype in the namespace.
bool namespaceDefinesDataTypes(quint16 namespaceIndex);
