#pragma once

#include "core/model/rodidinode.h"

// A node of class VariableType; its attributes are fields of RoDidiNode.
class UaVariableType : public RoDidiNode
{
public:
    // Entered in the node registry under the NodeId.
    explicit UaVariableType(const UaNodeId& id);
    ~UaVariableType() override;

    NodeClass nodeClass() const override { return VariableType; }

    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;
};
