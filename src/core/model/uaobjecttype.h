#pragma once

#include "core/model/rodidinode.h"

// A node of class ObjectType; its attributes are fields of RoDidiNode.
class UaObjectType : public RoDidiNode
{
public:
    // Entered in the node registry under the NodeId.
    explicit UaObjectType(const UaNodeId& id);
    ~UaObjectType() override;

    NodeClass nodeClass() const override { return ObjectType; }

    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;
};
