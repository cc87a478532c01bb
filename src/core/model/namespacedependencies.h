#pragma once

#include "core/values/uanodeid.h"

#include <QList>

class RoDidiNode;

// Which models build on which. Dependencies point downwards only: for a
// namespace, only the nodes of higher namespaces are examined. Nothing is
// cached; every question walks the current address space.

// The node this one hangs below or derives from: its model parent, else its
// supertype, else the source of its first hierarchical inverse reference,
// else the null NodeId (which lies in namespace 0).
UaNodeId baseNodeId(RoDidiNode* node);

// Whether the node's base, type definition, DataType, Argument values,
// structure fields or references (those whose other end is not above the
// node's own namespace) lie in ns.
bool nodeDependsOnNamespace(quint16 ns, RoDidiNode* node);

// Every namespace above ns that depends on it, directly or through another
// dependent one, depth first: a directly dependent namespace is followed by
// those depending on it before the next directly dependent one.
QList<quint16> dependentNamespaces(quint16 ns);

// Stops at the first dependent node; false for the last namespace.
bool hasDependentNamespaces(quint16 ns);

// The namespaces below ns whose dependent namespaces include ns, ascending.
QList<quint16> requiredNamespaces(quint16 ns);

// "Nodes base on nodes in namespace <ns> (<uri>):" and one "- <name> (<id>)"
// line per dependent node, at level 1; nothing for the last namespace.
void printNamespaceDependencies(quint16 ns);
