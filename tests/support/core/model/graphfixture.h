#pragma once

#include "core/values/uanodeid.h"

#include <QString>

class RoDidiNode;

// Nodes and the standard reference types for the address-space tests of
// nodes, references and the registry.
namespace GraphFixture {

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }

// Deletes every node of the registry.
void reset();

// The standard reference types of namespace 0 with their HasSubtype tree:
// References 31 with NonHierarchicalReferences 32 (HasModellingRule 37,
// HasEncoding 38, HasTypeDefinition 40, HasModelParent 50) and
// HierarchicalReferences 33 (HasChild 34 with Aggregates 44 (HasProperty 46,
// HasComponent 47 with HasOrderedComponent 49) and HasSubtype 45; Organizes
// 35; HasEventSource 36 with HasNotifier 48).
void buildReferenceTypes();

// A node of the class (a plain node for Unspecified) with BrowseName and
// DisplayName set from the name.
RoDidiNode* node(const UaNodeId& id, const QString& name, int nodeClass = 1);

// HasSubtype from the supertype to the subtype (both loaded).
void addSubtype(const UaNodeId& supertype, const UaNodeId& subtype);

// The display names of the other ends of the node's references, in list
// order; "-" for an end that is not loaded, "<" prefixed for inverse ones.
QString referenceOrder(const RoDidiNode* node);

} // namespace GraphFixture
