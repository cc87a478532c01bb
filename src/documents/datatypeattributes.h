#pragma once

#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

class EnumeratedDataTypeModelNode;
class RoDidiNode;
class UaValue;
struct NodeDocumentForm;

// The attributes of a DataType that its documents edit: NodeId, names,
// Description and IsAbstract. The DataType documents have no other
// attribute fields.
void loadDataTypeAttributes(NodeDocumentForm& form, const RoDidiNode* dataType);
// Only what differs is written, so that an unchanged field leaves the node
// as it was read (a SymbolicName equal to the BrowseName stays unset).
void applyDataTypeAttributes(const NodeDocumentForm& form, RoDidiNode* dataType, const UaNodeId& nodeId);

// The namespace's type dictionaries when it keeps dictionaries but has no
// OPC Binary dictionary yet; false (both null) when none were made.
bool createMissingTypeDictionaries(quint16 namespaceIndex, RoDidiNode*& binary, RoDidiNode*& xml);

// A property Variable of the DataType ("EnumStrings", "EnumValues",
// "OptionSetValues"): an array of `count` entries, PropertyType, Mandatory,
// the DataType as model parent.
RoDidiNode* createDataTypeProperty(RoDidiNode* dataType, const QString& name, const UaNodeId& valueDataType,
                                   const UaValue& value, int count, quint16 namespaceIndex);

// A base from which option sets are OptionSet structures: OptionSet itself
// or a subtype of it.
bool isStructureOptionSetBase(const RoDidiNode* node);

// One text per bit up to the highest named one: the row's name, or for a bit
// that no row names the stored text (empty when none).
QList<UaLocalizedText> optionSetTexts(const QList<EnumeratedDataTypeModelNode*>& rows,
                                      const QList<UaLocalizedText>& stored);

// The namespace's binary and XML type dictionaries that exist, when it keeps
// dictionaries; they are announced after a DataType leaves or joins it.
QList<RoDidiNode*> keptTypeDictionaries(quint16 namespaceIndex);
