#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QPointer>

class RoDidiNode;
class UaArgument;

// The argument lists of methods: the Values (one-dimensional arrays of
// Argument ExtensionObjects) of their InputArguments and OutputArguments.

// Every argument of oldId in every argument list gets newId; the namespaces
// changed are marked modified.
void changeDataTypeOfArguments(const UaNodeId& oldId, const UaNodeId& newId);

// The argument lists that changeDataTypeOfArguments(oldId, ...) changes, in
// registry order; `arguments` receives the number of their arguments of oldId.
QList<RoDidiNode*> argumentListsOfDataType(const UaNodeId& oldId, int& arguments);

// Brings an instance's argument list in line with its declaration's, keeping
// a more specific DataType and a fitting ValueRank (with its dimensions).
// True when the list differed otherwise and was replaced; the instance's
// namespace is then marked modified.
bool updateArgumentsFromDeclaration(QPointer<RoDidiNode> instanceProperty,
                                    QPointer<RoDidiNode> declarationProperty);

// Adds to an instance's argument list the arguments its declaration lists
// beyond it, when the ones both list have the same names; the instance's own
// arguments stay as they are. True when arguments were added; the
// instance's namespace is then marked modified.
bool appendArgumentsFromDeclaration(QPointer<RoDidiNode> instanceProperty,
                                    QPointer<RoDidiNode> declarationProperty);

// "Updated argument <name> of Method <method> (<id>)", when the property
// hangs from a method by HasProperty.
void traceArgumentUpdate(const UaArgument& argument, QPointer<RoDidiNode> property);
