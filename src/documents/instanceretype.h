#pragma once

#include "core/values/uanodeid.h"

#include <QList>

class RoDidiNode;

// What choosing another TypeDefinition for an existing instance does to it on
// OK: the instance is brought in line with the new type as deleting a type
// brings its instances in line with the supertype. Children that match a
// declaration of the new type keep their NodeIds, values and own children,
// children that no declaration made stay, and only the children made from a
// declaration the new type does not have go.

// Those children of the instance that retyping it to the type deletes, in the
// instance's reference order; empty when the type is not loaded.
QList<RoDidiNode*> childrenLeavingOnRetype(RoDidiNode* instance, const UaNodeId& typeId);

// The HasTypeDefinition reference replaced, the children brought in line and
// linked to the new type's declarations. Nothing when the type is not loaded.
void retypeInstance(RoDidiNode* instance, const UaNodeId& typeId);
