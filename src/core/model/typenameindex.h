#pragma once

#include <QList>
#include <QString>

class RoDidiNode;

// The type nodes of the address space (ObjectTypes, VariableTypes,
// ReferenceTypes and DataTypes) by the name of their BrowseName and by their
// SymbolicName, so that a check for a type name already in use costs a look-up
// instead of a walk over every node. Built on the first question from the
// registry; from then on the registry and the name setters note each node
// they change, and the next question takes those in. Answers are live nodes.
namespace TypeNameIndex {

// The types whose BrowseName's name is the text (any namespace).
QList<RoDidiNode*> typesWithName(const QString& name);
// The types whose SymbolicName (the BrowseName's name when none is set) is
// the text.
QList<RoDidiNode*> typesWithSymbolicName(const QString& symbolicName);
// Every type node, in no particular order.
QList<RoDidiNode*> typeNodes();

// Used by the registry and RoDidiNode: a node entered, renamed or leaving.
// Nothing is noted before the first question.
void noteNodeChanged(const RoDidiNode* node);
// Everything is forgotten; the next question builds the index again.
void reset();

} // namespace TypeNameIndex
