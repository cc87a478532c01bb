/*
 * Turns a node class number known only at run time into a heap object of the matching Ua type,
 * returned as RoDidiNode.
 */
#include "core/model/nodefactory.h"

#include "core/model/uadatatype.h"
#include "core/model/uamethod.h"
#include "core/model/uaobject.h"
#include "core/model/uaobjecttype.h"
#include "core/model/uareferencetype.h"
#include "core/model/uavariable.h"
#include "core/model/uavariabletype.h"
#include "core/model/uaview.h"

RoDidiNode* createNode(int nodeClass, const UaNodeId& id)
{
    switch (nodeClass) {
    // Allocation with new matters here: clearInformationModel calls delete on the nodes it finds
    // in the registry.
    case RoDidiNode::Object: return new UaObject(id);
    case RoDidiNode::Variable: return new UaVariable(id);
    case RoDidiNode::Method: return new UaMethod(id);
    case RoDidiNode::ObjectType: return new UaObjectType(id);
    case RoDidiNode::VariableType: return new UaVariableType(id);
    case RoDidiNode::ReferenceType: return new UaReferenceType(id);
    case RoDidiNode::DataType: return new UaDataType(id);
    case RoDidiNode::View: return new UaView(id);
    // The parameter is a plain int, so unlisted numbers can arrive; nothing is allocated for them.
    default: return nullptr;
    }
}
