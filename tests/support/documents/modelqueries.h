#pragma once

#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

class RoDidiNode;

// Short questions the document tests ask of the model after an accept.
namespace ModelQueries {

// The target of the node's first forward reference whose target has the
// BrowseName text; null when there is none.
RoDidiNode* child(RoDidiNode* node, const QString& name);
// Follows child() along a "/"-separated path.
RoDidiNode* path(RoDidiNode* node, const QString& names);
// The types of the references from source to target.
QList<UaNodeId> referenceTypes(RoDidiNode* source, RoDidiNode* target);
// The targets of the node's forward references of exactly the type.
QList<RoDidiNode*> targets(RoDidiNode* node, const UaNodeId& referenceType);
// The BrowseName texts of the node's forward references' targets of an
// aggregating or organizing type, sorted.
QStringList childNames(RoDidiNode* node);
// The sources of the HasSubtype references that end at the node.
QList<RoDidiNode*> supertypes(RoDidiNode* node);

} // namespace ModelQueries
