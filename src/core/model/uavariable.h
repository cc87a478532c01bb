#pragma once

#include "core/model/rodidinode.h"

// A node of class Variable; its attributes are fields of RoDidiNode.
class UaVariable : public RoDidiNode
{
public:
    // Entered in the node registry under the NodeId.
    explicit UaVariable(const UaNodeId& id);
    ~UaVariable() override;

    NodeClass nodeClass() const override { return Variable; }

    // Carried by NodeSet XML only ("ValueHandling"); the binary form drops it.
    int valueHandling() const { return m_valueHandling; }
    void setValueHandling(int valueHandling) { m_valueHandling = valueHandling; }

    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    int m_valueHandling = 0;
};
