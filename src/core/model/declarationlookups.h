#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QList>
#include <QMap>
#include <QPointer>

class RoDidiNode;

// Look-ups of declarations by BrowseName along the type hierarchy. Supertype
// walks stop at a loop with an error line.

// The nearest declaration with the BrowseName among the supertypes of the type
// (the type itself is not searched), following `supertype`. An empty list of
// reference types means Aggregates and its subtypes.
QPointer<RoDidiNode> inheritedDeclaration(QPointer<RoDidiNode> type, const UaQualifiedName& browseName,
                                          QList<UaNodeId> referenceTypeIds);
// As inheritedDeclaration with the Aggregates family, following supertypeOf.
RoDidiNode* inheritedAggregate(RoDidiNode* type, const UaQualifiedName& browseName);

// The source of the node's first supertype reference (HasSubtype or below it,
// the node being its target); null when there is none.
RoDidiNode* supertypeOf(RoDidiNode* node);

// Adds the aggregated children of the type and of its supertypes by BrowseName,
// nearest first; entries already in the map stay.
void collectAggregatedChildren(QMap<UaQualifiedName, RoDidiNode*>& map, RoDidiNode* type);
// The same into a new map: an instance gives only its own children.
QMap<UaQualifiedName, RoDidiNode*> collectAggregatedChildren(RoDidiNode* node);
// The type's own part of that walk: the targets of its forward references of
// the aggregating types (Aggregates and its subtypes), entries already in the
// map staying.
void collectOwnAggregatedChildren(QMap<UaQualifiedName, RoDidiNode*>& map, RoDidiNode* type,
                                  const QList<UaNodeId>& aggregating);

// The target of the first reference of exactly HasTypeDefinition (i=40) in the
// node's list, whatever its direction; null when there is none.
QPointer<RoDidiNode> typeDefinitionNode(RoDidiNode* node);

// The walks behind Istantiator::collectDeclarationsFrom, childrenOf and
// isChildMissing, given the aggregating reference types the Istantiator
// collected at construction.

// The declarations of the type and its supertypes, each with the type of the
// child reference that leads to it (two parallel lists); a declaration hides
// a supertype's one with the same BrowseName.
void collectDeclarationsFrom(RoDidiNode* type, QList<RoDidiNode*>& declarations,
                             QList<UaNodeId>& referenceTypeIds);
// The declarations a node offers as rows: the targets of its forward
// references of the aggregating types in list order, then those of its
// supertypes (the sources of HasSubtype references to it, depth first); a
// declaration hides a later one with the same BrowseName. Each type is
// entered once, so a supertype loop ends the walk.
void collectAggregatedDeclarations(RoDidiNode* node, const QList<UaNodeId>& aggregating,
                                   QList<RoDidiNode*>& declarations, QList<UaNodeId>& referenceTypeIds);
// Targets of the node's forward references of an aggregating type, in list
// order (null entries for targets not loaded).
QList<QPointer<RoDidiNode>> childrenOf(RoDidiNode* node, const QList<UaNodeId>& aggregatingReferenceTypes);
// False, with existing set, when the parent has an aggregated child with the
// BrowseName; true otherwise (existing unchanged).
bool isChildMissing(RoDidiNode* parent, const UaQualifiedName& browseName, RoDidiNode*& existing,
                    const QList<UaNodeId>& aggregatingReferenceTypes);
