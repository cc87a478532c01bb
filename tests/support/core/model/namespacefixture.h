#pragma once

#include "core/values/uanodeid.h"

#include <QString>

class RoDidiNode;

// A small standard address space for the per-namespace state: the reference
// type hierarchy, BaseObjectType, PropertyType, the modelling rules, the
// Server's Namespaces object, NamespaceMetadataType with its Mandatory
// properties (and one Optional one), BaseDataType and Structure.
namespace NamespaceFixture {

// Deletes every node, empties the namespace table and the per-namespace state.
void reset();

// Namespace 0 with the standard nodes above; further namespaces are added by
// the tests.
void buildBaseModel();

// A node of the class with BrowseName and DisplayName set from the name (the
// BrowseName in the NodeId's namespace).
RoDidiNode* makeNode(int nodeClass, const UaNodeId& id, const QString& name);

// HasSubtype from the supertype to the subtype.
void addSubtype(const UaNodeId& supertype, const UaNodeId& subtype);

// A declaration of the parent: linked by the reference type, typed, with a
// modelling rule (null for none) and the parent as its model parent.
RoDidiNode* addDeclaration(RoDidiNode* parent, int nodeClass, const UaNodeId& id, const QString& name,
                           const UaNodeId& referenceTypeId, const UaNodeId& typeDefinitionId,
                           const UaNodeId& modellingRuleId);

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }

const quint32 Mandatory = 78;
const quint32 Optional = 80;
const quint32 MandatoryPlaceholder = 11510;
const quint32 PropertyType = 68;
const quint32 BaseObjectType = 58;
const quint32 BaseDataVariableType = 63;
const quint32 NamespaceMetadataType = 11616;
const quint32 NamespacesObject = 11715;

} // namespace NamespaceFixture
