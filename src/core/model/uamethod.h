#pragma once

#include "core/model/rodidinode.h"

// A node of class Method; its attributes are fields of RoDidiNode.
class UaMethod : public RoDidiNode
{
public:
    // Entered in the node registry under the NodeId.
    explicit UaMethod(const UaNodeId& id);
    ~UaMethod() override;

    NodeClass nodeClass() const override { return Method; }

    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;
};
