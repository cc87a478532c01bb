#pragma once

#include "core/model/rodidinode.h"

// A node of class ReferenceType; its attributes are fields of RoDidiNode.
class UaReferenceType : public RoDidiNode
{
public:
    // Entered in the node registry under the NodeId.
    explicit UaReferenceType(const UaNodeId& id);
    ~UaReferenceType() override;

    // Renames the type in every reference, then re-keys. A NodeId held by
    // another live node is refused before anything changes.
    void setNodeId(const UaNodeId& id) override;

    NodeClass nodeClass() const override { return ReferenceType; }

    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;
};
