#pragma once

#include "core/model/encodingids.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QPointer>
#include <QString>

class RoDidiNode;

// The encoding objects of one DataType as the data-type editors change them.
// Encoding objects are the loaded targets of HasEncoding (i=38, exactly)
// references from the DataType, told apart by BrowseName.

// Null where the DataType has no such encoding; the last of equal names wins.
EncodingIds encodingIdsOfDataType(RoDidiNode* dataType);
// Each encoding object takes the record's NodeId when that is not null and
// differs from its own.
void applyEncodingIds(RoDidiNode* dataType, const EncodingIds& ids);
// The encoding objects and their description variables, each once.
void deleteEncodingNodes(RoDidiNode* dataType);
// Deletes and re-creates the encoding objects with the record's NodeIds; with
// updateValues the ExtensionObjects in the values of the variables of
// valuesDataTypeId are pointed at the new encodings.
void recreateEncodingNodes(RoDidiNode* dataType, const UaNodeId& valuesDataTypeId, const EncodingIds& ids,
                           bool updateValues);
void refreshValuesOfDataType(const UaNodeId& dataTypeId);
// Called while the DataType still has its old BrowseName. The out-arguments
// receive the description variables found, unchanged when none is.
void renameDataTypeDescriptions(RoDidiNode* dataType, const UaQualifiedName& newName,
                                const QString& dictionaryName, QPointer<RoDidiNode>& binaryDescription,
                                QPointer<RoDidiNode>& xmlDescription);
