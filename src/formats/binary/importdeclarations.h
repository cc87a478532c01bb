#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QList>

class RoDidiNode;

// Walks over model children and declarations with which the importers rebuild
// model parents and instance declarations that a file did not carry.

// The first model child of the parent with the BrowseName; supertypes are not
// searched.
RoDidiNode* findChildByBrowseName(RoDidiNode* parent, const UaQualifiedName& browseName);
// The type's own declaration of the BrowseName, else a placeholder declaration
// whose TypeDefinition is the given one or one of its supertypes, else the
// same in the type's supertypes.
RoDidiNode* findDeclaration(RoDidiNode* type, const UaQualifiedName& browseName, const UaNodeId& typeDefinitionId);
// Appends the BrowseName and TypeDefinition of each model-parent ancestor up
// to the first one that is no instance (or has no model parent) and answers
// that one; the node itself when it has no model parent.
RoDidiNode* collectAncestorPath(RoDidiNode* node, QList<UaQualifiedName>& names, QList<UaNodeId>& typeDefinitions);
// Declarations with a modelling rule below the node, found through the
// reference types of the set, get the node as model parent when they have none.
void adoptAggregatedChildren(RoDidiNode* node, const QList<UaNodeId>& aggregates);
// The aggregated children of the instance get it as model parent where the
// type (or a supertype) declares their BrowseName; their children follow the
// declaration. The visited list stops loops.
void adoptChildrenLikeType(RoDidiNode* type, RoDidiNode* instance, const QList<UaNodeId>& aggregates,
                           QList<RoDidiNode*>& visited);
// "EnumStrings", "EnumValues" or "OptionSetValues" of the DataType, the first
// that exists.
RoDidiNode* enumerationProperty(RoDidiNode* dataType);
// Sets the model parent and writes "Set ModelParent of ..."; nothing when the
// parent is already that node.
void assignModelParent(RoDidiNode* child, RoDidiNode* parent);
