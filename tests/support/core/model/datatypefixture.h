#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

class DaField;
class RoDidiNode;
class UaDataType;

// The standard DataType hierarchy of namespace 0 that the data-type tests
// classify against, the reference types, and helpers for a test model in
// namespace 1 ("urn:test:types").
namespace DataTypeFixture {

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }
inline UaNodeId ns1(quint32 id) { return UaNodeId(id, 1); }

// Deletes every node, resets the namespace table to the base namespace and
// namespace 1, and empties the dictionary namespaces.
void reset();

// The reference types and the DataTypes BaseDataType 24 with Boolean 1,
// String 12, DateTime 13, ByteString 15 (Image 30 with ImageBMP to ImagePNG
// 2000 to 2003), Number 26 (Integer 27 with SByte, Int16, Int32, Int64 and
// UInteger 28 with Byte, UInt16, UInt32, UInt64; Float 10, Double 11),
// Structure 22 (OptionSet 12755, Union 12756, Argument 296), Enumeration 29.
void buildBaseDataTypes();

// A DataType below the supertype (not linked when the supertype is null).
UaDataType* dataType(const UaNodeId& id, const QString& name, const UaNodeId& supertype);

// A structure DataType below the supertype with plain fields of the given
// types (named f0, f1, ...).
UaDataType* structureType(const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                          const QList<UaNodeId>& fieldTypes);

DaField* newField(const QString& name, const UaNodeId& type, int valueRank = -1, bool optional = false);

// A property with the BrowseName in namespace 0, linked by HasProperty.
RoDidiNode* addProperty(RoDidiNode* parent, const UaNodeId& id, const QString& name);

} // namespace DataTypeFixture
