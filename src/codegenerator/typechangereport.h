#pragma once

#include "core/model/deletednodes.h"

#include <QList>
#include <QPointer>

class RoDidiNode;

// Writes "<name> (<id>) modified" and, for an object or variable type, one
// indented line per instance that the change may carry along, to the trace
// output at the given level. Nothing when the level is not shown or the node
// is gone.
void reportTypeModified(const QPointer<RoDidiNode>& node, int level);

// Writes "<BrowseName> (<id>) deleted", indented as the lines above, for each
// node, at the given level.
void reportNodesDeleted(const QList<DeletedNode>& nodes, int level);
