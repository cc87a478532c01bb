#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QPointer>

class ArgumentsNode;
class RoDidiNode;
class UaExtensionObject;
class UaReference;

// The model operations of the documents' accept that need no document.

// A child reached from a node: the target of one of its forward references.
struct ChildLink
{
    RoDidiNode* child = nullptr;
    UaNodeId referenceType;
};
// The node's forward references of the listed types whose targets are
// loaded, in list order.
QList<ChildLink> childLinks(RoDidiNode* node, const QList<UaNodeId>& referenceTypes);

// The arguments of the group's named rows, in row order, as the Value of
// an argument property holds them.
QList<UaExtensionObject> namedArguments(const ArgumentsNode* group);

// A HasChild-family reference, or an Organizes-family one to a node that no
// HasChild-family reference reaches.
bool isChildReference(const QPointer<UaReference>& reference);

// Whether a MandatoryPlaceholder Object or Variable declaration of the source
// still needs an instance under the new node: neither the node's model
// children nor the Mandatory declarations of the source and its supertypes
// have its TypeDefinition (or a subtype).
bool placeholderNeedsInstance(RoDidiNode* node, RoDidiNode* source, RoDidiNode* declaration);
// The same for a Method placeholder, by BrowseName.
bool methodPlaceholderNeedsInstance(RoDidiNode* node, RoDidiNode* source, RoDidiNode* declaration);

// Gives the node another TypeDefinition; a type that is not loaded leaves the
// old one in place (with an error line), so the node never loses its type.
void replaceTypeDefinition(RoDidiNode* node, const UaNodeId& typeId);

// Deletes the node with what it owns below it, each node once.
void deleteNodeTree(RoDidiNode* node);
