#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QList>

class RoDidiNode;

// Questions about model parents and instance declarations. Every walk up a
// model-parent or supertype chain stops at a loop (which a foreign file can
// hold) with an error line.

// The node itself when it is an ObjectType, VariableType or DataType, else the
// nearest model-parent ancestor that is one; null otherwise.
RoDidiNode* owningType(RoDidiNode* node);
// owningType is not null (true for the type nodes themselves).
bool isInstanceDeclaration(RoDidiNode* node);
// The declaration the node was created from; null when none or not loaded.
RoDidiNode* instanceDeclarationOf(RoDidiNode* node);
bool hasModelParent(RoDidiNode* node);
// The outermost model-parent ancestor; the node itself without model parent.
RoDidiNode* topModelParent(RoDidiNode* node);
// Puts the BrowseNames from just below the outermost ancestor down to the node
// in front of the path and returns that ancestor.
RoDidiNode* modelParentBrowsePath(RoDidiNode* node, QList<UaQualifiedName>& path);
// The same names as a new list.
QList<UaQualifiedName> modelParentNamePath(RoDidiNode* node);
// The BrowseNames from just below the ancestor down to the node; up to just
// below the outermost ancestor when the ancestor is not on the chain.
QList<UaQualifiedName> namePathBelow(RoDidiNode* node, RoDidiNode* ancestor);
// Whether the ancestor is a proper supertype of the type.
bool isSubtypeNode(RoDidiNode* type, RoDidiNode* ancestor);

// A declaration's own modelling rule; for an instance the rule of the
// declaration it was made from; null NodeId when neither has one.
UaNodeId modellingRuleOf(RoDidiNode* node);
// The same rule under the other name that the instance code uses.
inline UaNodeId effectiveModellingRuleId(RoDidiNode* node) { return modellingRuleOf(node); }
// modellingRuleOf, with the placeholder rules of a Method read as the plain
// Mandatory and Optional.
UaNodeId effectiveModellingRule(RoDidiNode* node);
// The rule an instance of the declaration made inside a type gets: a Method
// placeholder becomes plain Mandatory or Optional, as effectiveModellingRule
// reads it.
inline UaNodeId instanceModellingRule(RoDidiNode* declaration) { return effectiveModellingRule(declaration); }
bool modellingRuleIs(RoDidiNode* node, const UaNodeId& rule);
// Mandatory (i=78) only: a Method with MandatoryPlaceholder is not.
bool isMandatory(RoDidiNode* node);
// Optional (i=80), or OptionalPlaceholder (i=11508) on a Method.
bool isOptional(RoDidiNode* node);
