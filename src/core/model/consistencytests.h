#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

class RoDidiNode;

// The model consistency tests: what the consistency check offers a modeller,
// and the four that every import runs on the namespace it read (9 References,
// 10 VariableDataTypes, 11 values of suitable types, 12 structure loops).
// Each appends one line per finding to the report and answers true when it
// found nothing. Every walk ends at a loop that a model file may hold.

// The numbers of the tests; 4 and 5 have none.
namespace ConsistencyTestNumber {
constexpr int Congruency = 0;
constexpr int UniqueTypeNames = 1;
constexpr int StronglyTyped = 2;
constexpr int NoEmptyNames = 3;
constexpr int VariablesHaveValues = 6;
constexpr int SimilarNodesOrFolders = 7;
constexpr int TypesAreInherited = 8;
constexpr int References = 9;
constexpr int VariableDataTypes = 10;
constexpr int VariableValues = 11;
constexpr int StructureLoops = 12;
constexpr int IncompleteReferences = 13;
constexpr int EncodingNodes = 14;
constexpr int DescriptionNodes = 15;
} // namespace ConsistencyTestNumber

// Calls the test of that number (13 examines every namespace); 4, 5 and
// numbers above 15 answer false and leave the report as it is.
bool runConsistencyTest(quint16 namespaceIndex, int test, QString& report);
// The nodes that test 11 reports, in its order, each once.
QList<UaNodeId> findNodesWithInvalidValues(quint16 namespaceIndex);

// Test 0: Objects and Variables against their type or instance declaration.
bool checkCongruency(quint16 namespaceIndex, QString& report);
// Every Mandatory declaration of the template (for a type also those of its
// supertypes) has a model child of the node with its BrowseName.
bool checkMandatoryChildren(RoDidiNode* node, RoDidiNode* templateNode, QString& report);
// BrowseName, type definition and Mandatory children of the node against the
// declaration it was made from.
bool compareWithInstanceDeclaration(RoDidiNode* node, RoDidiNode* declaration, QString& report);
// Test 1: names and SymbolicNames of the types, each used once.
bool checkUniqueTypeNames(quint16 namespaceIndex, QString& report);
// Test 2: the children below the declarations of ObjectTypes and
// VariableTypes are declared by their type definitions.
bool checkStronglyTyped(quint16 namespaceIndex, QString& report);
// The children of the node, and below them, against their types' declared
// children. A node whose type definition is not loaded is passed over with
// what lies below it.
bool checkChildrenDeclaredByType(RoDidiNode* node, QString& report);
// Test 3.
bool checkNoEmptyNames(quint16 namespaceIndex, QString& report);
// Test 6: Variables whose Value is Null, but for the namespace's two
// dictionary variables, whose value saving and exporting write.
bool checkVariablesHaveValues(quint16 namespaceIndex, QString& report);
// Test 7: Objects and Variables below the Objects folder without model
// parent that no folder references.
bool checkSimilarNodesOrFolders(quint16 namespaceIndex, QString& report);
// An upward chain of child references leads to the Objects folder.
bool isBelowObjectsFolder(RoDidiNode* node);
// Test 8: every type's supertype chain ends at its node class's root.
bool checkTypesAreInherited(quint16 namespaceIndex, QString& report);
// Test 13: references with a missing end, in every namespace.
bool checkIncompleteReferences(QString& report);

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
