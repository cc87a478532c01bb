#pragma once

#include "core/model/rodidinode.h"

// A node of class Object; its attributes are fields of RoDidiNode.
class UaObject : public RoDidiNode
{
public:
    // Entered in the node registry under the NodeId.
    explicit UaObject(const UaNodeId& id);
    ~UaObject() override;

    NodeClass nodeClass() const override { return Object; }

    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;
};
