#pragma once

#include "core/values/uaextensionobject.h"

#include <QList>
#include <QString>

class BrowseRecord;
class RoDidiNode;
class UaNodeId;

// The built-in type a DataType is encoded as: the first base-namespace
// NodeId from 1 to 29 on the way up its supertypes (Enumeration is 29,
// Structure 22, an abstract Number 26), or 0 when none is reached.
int builtInTypeId(RoDidiNode* dataType);

// "Numeric", "String", "Guid" or "Opaque".
QString identifierTypeName(const UaNodeId& id);

// The properties of a node that templates read by name (the table is in the
// README); an unknown name or a null node gives an empty text.
QString nodeProperty(RoDidiNode* node, const QString& name);

// A property of a browse record: isForward, userData, instanceDeclaration,
// needsImport, hasExtensionObjects, createsAddressSpace; the prefixes target,
// referenceType, typeDefinition and dataType before a node property read that
// node (alone: its short NodeId); any other name is a property of the target.
QString browseRecordProperty(const BrowseRecord& record, const QString& name);

// The extension objects in the Value of the record's target: every element of
// an array, the one of a scalar, none for another type or no target.
QList<UaExtensionObject> browseRecordExtensionObjects(const BrowseRecord& record);

// The display text of the target's Value, or nothing without a target.
QStringList browseRecordValueTexts(const BrowseRecord& record);

// The node of a short NodeId text; a numeric identifier that names no node
// is tried once more as a string identifier of the same digits.
RoDidiNode* findNodeByShortNodeId(const QString& text);
