#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

// The model consistency tests that every import runs on the namespace it read
// (9 References, 10 VariableDataTypes, 11 values of suitable types, 12
// structure loops). Each appends one line per finding to the report and
// answers true when it found nothing.

// The numbers of those tests.
namespace ConsistencyTestNumber {
constexpr int References = 9;
constexpr int VariableDataTypes = 10;
constexpr int VariableValues = 11;
constexpr int StructureLoops = 12;
} // namespace ConsistencyTestNumber

// Calls the test of that number; numbers without a test answer false and
// leave the report as it is.
bool runConsistencyTest(quint16 namespaceIndex, int test, QString& report);
// The nodes that test 11 reports, in its order, each once.
QList<UaNodeId> findNodesWithInvalidValues(quint16 namespaceIndex);

// Test 9: removes the references whose reference type is missing from a
// loaded model; a type of a model that is not loaded yet is not judged.
bool checkReferences(quint16 namespaceIndex, QString& report);
// Test 10.
bool checkVariableDataTypes(quint16 namespaceIndex, QString& report);
// Test 11; the NodeId of every reported node is appended to the list.
bool collectInvalidValues(quint16 namespaceIndex, QString& report, QList<UaNodeId>& nodes);
bool checkVariableValues(quint16 namespaceIndex, QString& report);
// Test 12.
bool checkStructureLoops(quint16 namespaceIndex, QString& report);

// Whether the built-in kind that values of the DataType take can be told: the
// DataType and its supertypes are loaded up to a decisive type. A value of a
// DataType that cannot be told (its model may load later) is not judged.
bool isValueTypeKnown(const UaNodeId& dataTypeId);
