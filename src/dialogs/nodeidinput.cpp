/*
 * Judges a NodeId by its identifier alone: numeric 0 in namespace 2 is missing, numeric 5 there is
 * not.
 */
#include "dialogs/nodeidinput.h"

#include "core/values/uanodeid.h"

bool isNodeIdMissing(const UaNodeId& id)
{
    switch (id.identifierType()) {
    case UaNodeId::Numeric:
        return id.numericIdentifier() == 0;
    case UaNodeId::String:
        return id.stringIdentifier().isEmpty();
    case UaNodeId::Guid:
        return id.guidIdentifier().isNull();
    case UaNodeId::Opaque:
        return id.opaqueIdentifier().isEmpty();
    // An identifier type outside the four above counts as missing.
    default:
        return true;
    }
}
