#pragma once

#include "core/values/datatypenodeaccess.h"

// Answers the value types' questions about DataType nodes from the node
// registry.
class ModelDataTypeNodeAccess : public DataTypeNodeAccess
{
public:
    QObject* findDataTypeNode(const UaNodeId& id) const override;
    UaNodeId nodeIdOf(const QObject* node) const override;
    bool isOptionSet(const QObject* dataType) const override;
    const DaAbstractEncoding* definitionOf(const QObject* dataType) const override;
    QObject* dataTypeOfEncoding(const UaNodeId& encodingId) const override;
    UaNodeId defaultXmlEncodingId(const QObject* dataType) const override;
    DataTypeNodeInfo nodeInfo(const UaNodeId& id) const override;
};

// Registers the model's answers with the value types; calling it again does
// nothing. Every program that loads nodes calls it once at start-up.
void installModelDataTypeNodeAccess();
