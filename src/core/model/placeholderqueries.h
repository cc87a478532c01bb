#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QMap>
#include <QPointer>

class RoDidiNode;

// Key of a map of collected declarations: the declaration and its modelling
// rule. Ordered by where the declaration lay in memory when it was entered,
// then by the rule; the address is kept so that a declaration deleted while
// the map lives does not disturb its order.
struct PlaceholderDeclaration
{
    PlaceholderDeclaration() = default;
    PlaceholderDeclaration(RoDidiNode* node, const UaNodeId& rule);

    QPointer<RoDidiNode> declaration;
    UaNodeId modellingRule;
    quintptr address = 0;

    bool operator<(const PlaceholderDeclaration& other) const;
};

// Collected declarations, each with the node of its TypeDefinition (null when
// that type is not loaded).
using DeclarationMap = QMap<PlaceholderDeclaration, QPointer<RoDidiNode>>;

// Whether the node stands for a declaration with that modelling rule: its own
// rule for a declaration, its declaration's rule for an instance; an Object or
// Variable that lost its declaration link is matched against the placeholders
// that its model parent's type declares.
bool placeholderRuleIs(RoDidiNode* node, const UaNodeId& rule);
bool isMandatoryPlaceholder(RoDidiNode* node); // i=11510
bool isOptionalPlaceholder(RoDidiNode* node);  // i=11508

// Whether a supertype of the type declares the BrowseName (Aggregates family).
bool hasInheritedDeclaration(RoDidiNode* type, const UaQualifiedName& browseName);

// Whether the node, its declarations at any depth or its supertypes declare
// something optional.
bool typeHasOptionalDeclarations(RoDidiNode* node);
// The same, but the supertypes are not asked when the direct supertype is the
// stop type.
bool typeAddsOptionalDeclarations(RoDidiNode* type, RoDidiNode* stopType);

// Whether the type or a supertype declares a placeholder Object or Variable
// directly below it.
bool checkInstanceChildren(RoDidiNode* type);
// The same for the type alone, without its supertypes.
bool declaresPlaceholderChild(RoDidiNode* type);

// The placeholder declarations of the type and its supertypes, one per
// BrowseName, the nearest first.
DeclarationMap collectDeclarationChildren(RoDidiNode* type);
