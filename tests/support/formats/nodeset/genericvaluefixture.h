#pragma once

#include "core/values/uanodeid.h"

#include <QByteArray>
#include <QList>
#include <QString>

class DaField;
class UaDataType;

// DataTypes for the tests of structure and union values and their field
// encoding: the base DataTypes of namespace 0 (the built-in types, Structure
// with OptionSet, Union and the standard structures, Enumeration) and
// helpers for structure, union, enumeration and option-set DataTypes of
// the test model in namespace 1.
namespace GenericValueFixture {

inline UaNodeId ns0(quint32 id) { return UaNodeId(id, 0); }
inline UaNodeId ns1(quint32 id) { return UaNodeId(id, 1); }

// Empties the registry, resets the namespace table to the base namespace
// and the model namespace (index 1, the URI given), installs the model's,
// binary and XML answers for the value layer and builds the base DataTypes.
void reset(const QString& modelUri = QStringLiteral("urn:test:types"));

// Whether values hold extension objects in this build (they join with the
// extension object's kind of the variant).
bool valuesHoldExtensionObjects();

// A field definition; the caller hands it to a structure.
DaField* field(const QString& name, const UaNodeId& type, int valueRank = -1, bool optional = false);

// A DataType below the supertype with a structure (or union) definition of
// the given fields (taken over), and encoding objects "Default Binary" and
// "Default XML" with the NodeIds (none for null ones).
UaDataType* structure(const UaNodeId& id, const QString& name, const UaNodeId& supertype,
                      const QList<DaField*>& fields, const UaNodeId& binaryEncoding = UaNodeId(),
                      const UaNodeId& xmlEncoding = UaNodeId());
UaDataType* unionType(const UaNodeId& id, const QString& name, const QList<DaField*>& fields,
                      const UaNodeId& binaryEncoding = UaNodeId(), const UaNodeId& xmlEncoding = UaNodeId());
// An enumeration below Enumeration with entries valued 0, 1, ... (first
// gives the first value).
UaDataType* enumeration(const UaNodeId& id, const QString& name, const QStringList& entries, int first = 0);
// An option set below OptionSet (i=12755) naming its bits.
UaDataType* optionSet(const UaNodeId& id, const QString& name, const QStringList& bits);

// Hex text of bytes, grouped as written ("00 00 00 05"), for comparisons.
QString hex(const QByteArray& bytes);
QByteArray fromHex(const QString& text);

} // namespace GenericValueFixture
