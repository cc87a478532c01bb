#pragma once

#include "core/values/uanodeid.h"

// The NodeIds of a DataType's three encoding objects as the data-type editors
// hold them: "Default Binary", "Default XML", "Default JSON". A null NodeId
// stands for "none" when read from a DataType and for "allocate one" when
// handed to createEncodingNodes.
class EncodingIds
{
public:
    EncodingIds() = default;
    EncodingIds(const UaNodeId& binary, const UaNodeId& xml, const UaNodeId& json)
        : m_binary(binary), m_xml(xml), m_json(json)
    {
    }

    UaNodeId binary() const { return m_binary; }
    UaNodeId xml() const { return m_xml; }
    UaNodeId json() const { return m_json; }

    void setBinary(const UaNodeId& id) { m_binary = id; }
    void setXml(const UaNodeId& id) { m_xml = id; }
    void setJson(const UaNodeId& id) { m_json = id; }

private:
    UaNodeId m_binary;
    UaNodeId m_xml;
    UaNodeId m_json;
};
