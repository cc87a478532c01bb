#pragma once

#include "core/values/abstractdecoder.h"
#include "core/values/rodidistructure.h"
#include "core/values/uanodeid.h"

#include <QDomElement>
#include <QList>
#include <QStringList>

class UaDataType;

// DataType nodes and stand-ins of the structure value classes for the tests
// of structures, option sets and extension objects.
namespace StructureFixture {

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }

// Empties the registry and the namespace table, then adds the base namespace
// and one model namespace (index 1), the standard reference types and the
// DataTypes BaseDataType, Structure, Enumeration, OptionSet, Byte and UInt32.
// Registers the model's answers for the value types and the stand-in codec.
void reset();

// A DataType below the supertype with an enumeration definition naming the
// bits (or values).
UaDataType* enumerationType(const UaNodeId& id, const UaNodeId& supertype, const QStringList& names);
// A DataType below the supertype with a structure (or union) definition of
// Int32 fields, and "Default Binary" / "Default XML" encoding objects with
// the given NodeIds (null: none).
UaDataType* structureType(const UaNodeId& id, const UaNodeId& supertype, const QStringList& fields,
                          bool isUnion, const UaNodeId& binaryEncoding, const UaNodeId& xmlEncoding);
// An encoding object "Default XML" (or another name) linked by HasEncoding.
void addEncoding(const UaNodeId& dataType, const UaNodeId& encoding, const QString& name);

// Stand-in of a structure value: the Int32 fields of its definition, in
// order; for a union the switch value followed by the one field.
class FakeStructurePrivate : public RoDidiStructurePrivate
{
public:
    QString property(const QString& name) const override;
    UaNodeId dataTypeId;
    QList<qint32> fields;
};
RoDidiStructure fakeStructure(const UaNodeId& dataTypeId, const QList<qint32>& fields);
const FakeStructurePrivate* fakeRecord(const RoDidiStructure& body);

// A reader of XML bodies as NodeSet files hold them, enough for the
// standard structures: a field is the first child element of that name in
// the namespace on top of the stack.
std::unique_ptr<AbstractDecoder> createTestXmlDecoder(const QDomElement& element);

} // namespace StructureFixture
