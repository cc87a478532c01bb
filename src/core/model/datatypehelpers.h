#pragma once

#include "core/values/uanodeid.h"

#include <QString>
#include <QStringList>

class DaAbstractEncoding;
class DaStructure;
class RoDidiNode;
class UaValue;

// Questions about DataType nodes and their definitions, answered through the
// node registry so that values, editors, readers and writers need not walk
// the address space themselves. A NodeId that names no loaded node gives
// null, 0, an empty text or the Null value kind. Walks up the supertypes end
// at a node met before (a corrupt model) with an error line.

// The node is a DataType and an enumeration.
bool isEnumerationDataType(const UaNodeId& dataTypeId);
// The first value of an enumeration definition; 0 without one.
int firstEnumValue(const UaNodeId& dataTypeId);
// The node keeps ownership; null without a DataType or definition.
DaAbstractEncoding* dataTypeDefinition(const UaNodeId& dataTypeId);
// The definition when it is a structure or a union.
DaStructure* dataTypeStructure(const UaNodeId& dataTypeId);

// A new, empty structure named by the node's BrowseName; the caller owns it.
DaStructure* createStructureDefinition(const UaNodeId& dataTypeId);
// Appends to the destination a new plain field per source field carrying its
// name, data type, description, symbolic name and value rank; the optional
// flag, dimensions, maximum length and sub-structure keep their defaults.
// Answers the source's field count.
int copyStructureFields(DaStructure* source, DaStructure* destination);
// New definitions (the caller owns them) with the source's name, symbolic
// name and copied fields.
DaStructure* toStructureDefinition(DaStructure* source);
DaStructure* toUnionDefinition(DaStructure* source);

// A UaValue::ValueType: built-in DataTypes of namespace 0 by number, other
// DataTypes by kind or from their supertype; Null for anything else.
int valueTypeOfDataType(const UaNodeId& dataTypeId);
// The same; `traced` becomes true when the answer printed a line.
int valueTypeOfDataType(const UaNodeId& dataTypeId, bool& traced);

// Whether a Value may stand in a Variable of the DataType and ValueRank: its
// kind is the one of the DataType (an enumeration also takes Int32, a
// structure value one of its subtypes, Number, Integer and UInteger their
// kinds of numbers, BaseDataType any), and a scalar ValueRank takes a scalar,
// one of one or more dimensions an array. A Null value or a DataType whose
// kind is unknown never fits.
bool valueFitsVariable(const UaValue& value, const UaNodeId& dataTypeId, qint32 valueRank);

// Fields of the structure definitions from the node up to Structure (i=22);
// unions count none.
int fieldCountWithSupertypes(RoDidiNode* dataType);
int optionalFieldCountWithSupertypes(RoDidiNode* dataType);
// Symbolic names: the node's own fields first, then its supertype's.
QStringList structureFieldNames(RoDidiNode* dataType);

RoDidiNode* enumStringsProperty(const UaNodeId& dataTypeId);
RoDidiNode* enumValuesProperty(const UaNodeId& dataTypeId);
// The text of an enumeration value from "EnumStrings" (by position) or else
// "EnumValues" (by value); empty when neither has it.
QString enumValueText(const UaNodeId& dataTypeId, int value);

// The encoding objects "Default XML" and "Default Binary" of a DataType,
// reached by HasEncoding (i=38) exactly; null NodeId when there is none.
UaNodeId defaultXmlEncodingId(RoDidiNode* dataType);
UaNodeId defaultBinaryEncodingId(RoDidiNode* dataType);
// The DataType that holds the encoding object.
RoDidiNode* dataTypeOfEncoding(const UaNodeId& encodingId);

// The dictionary variable of the namespace below the type system; null when
// none, and always null while the namespace has no OPC Binary dictionary.
RoDidiNode* typeDictionaryNode(const UaNodeId& typeSystemId, quint16 namespaceIndex);
RoDidiNode* binaryTypeDictionaryNode(quint16 namespaceIndex);
RoDidiNode* xmlTypeDictionaryNode(quint16 namespaceIndex);
// The node's "NamespaceUri" property gets the URI as a String value.
void setNamespaceUriProperty(RoDidiNode* node, const QString& uri);
// A namespace's URI changes: its dictionaries, its metadata object and the
// namespace table follow.
void updateDictionaryNamespaceUri(quint16 namespaceIndex, const QString& newUri);
