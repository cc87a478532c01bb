#pragma once

#include "core/model/rodidinode.h"

// A node of class View; its attributes are fields of RoDidiNode.
class UaView : public RoDidiNode
{
public:
    // Entered in the node registry under the NodeId.
    explicit UaView(const UaNodeId& id);
    ~UaView() override;

    NodeClass nodeClass() const override { return View; }

    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;
};
