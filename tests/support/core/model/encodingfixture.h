#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

class RoDidiNode;
class UaDataType;

// The base model that encoding objects, description variables and type
// dictionaries are built from: the reference types (with HasDescription), the
// standard DataTypes, DataTypeEncodingType, DataTypeDescriptionType,
// DataTypeDictionaryType with its Optional declarations, the OPC Binary and
// XML Schema type systems and the modelling rules. Test models go into
// namespace 1, whose URI ends with "/".
namespace EncodingFixture {

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }
inline UaNodeId ns1(quint32 id) { return UaNodeId(id, 1); }

const char* const ModelUri = "http://example.com/Pump/";

// Deletes every node and the per-namespace state; the namespace table holds
// the base namespace and ModelUri.
void reset();
void buildBaseModel();

// A structure DataType in namespace 1 below Structure, with plain fields of
// the given types.
UaDataType* structure(quint32 id, const QString& name, const QList<UaNodeId>& fieldTypes = {});
// A Variable in namespace 1 of the DataType (BaseDataVariableType).
RoDidiNode* variable(quint32 id, const QString& name, const UaNodeId& dataType);

// The BrowseName texts of the node's loaded forward targets of exactly this
// reference type, in list order.
QStringList targetNames(RoDidiNode* node, const UaNodeId& referenceTypeId);
// Number of registered nodes in the namespace.
int nodeCount(quint16 ns);

} // namespace EncodingFixture
