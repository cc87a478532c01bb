#pragma once

#include "core/values/uanodeid.h"

#include <QString>

#include <memory>

class DaAbstractEncoding;
class QObject;

// What the node registry holds under a NodeId, as the template properties of
// arguments need it.
struct DataTypeNodeInfo
{
    bool found = false;       // some node is held under the NodeId
    bool isDataType = false;  // and it is of node class DataType
    QString displayName;      // the text of its DisplayName
    QString symbolicName;     // its SymbolicName (the BrowseName's name when unset)
    bool hasSupertype = false;
    UaNodeId supertypeId;
    bool isStructure = false; // DataType nodes only
    bool isOptionSet = false; // DataType nodes only
    bool isAbstract = false;
};

// The value types sit below the address space, but some of them must look at
// DataType nodes (their definitions, encodings, kinds). The model layer
// registers an implementation; until then every question answers "no node".
// Nodes are handed out as QObjects so that values can hold them guarded
// (QPointer) without knowing the node classes.
class DataTypeNodeAccess
{
public:
    virtual ~DataTypeNodeAccess();

    // The DataType node held under the NodeId; null when there is no node or
    // it is of another node class.
    virtual QObject* findDataTypeNode(const UaNodeId& id) const = 0;
    virtual UaNodeId nodeIdOf(const QObject* node) const = 0;
    virtual bool isOptionSet(const QObject* dataType) const = 0;
    // The definition the node owns; null when none.
    virtual const DaAbstractEncoding* definitionOf(const QObject* dataType) const = 0;
    // The DataType that holds the encoding node; null when missing.
    virtual QObject* dataTypeOfEncoding(const UaNodeId& encodingId) const = 0;
    // The NodeId of its "Default XML" encoding node; null when none.
    virtual UaNodeId defaultXmlEncodingId(const QObject* dataType) const = 0;
    virtual DataTypeNodeInfo nodeInfo(const UaNodeId& id) const = 0;
};

// Takes ownership; null removes the implementation.
void setDataTypeNodeAccess(std::unique_ptr<DataTypeNodeAccess> access);
// Null while none is registered.
const DataTypeNodeAccess* dataTypeNodeAccess();

// Shorthands that answer null, false or empty while nothing is registered.
QObject* findDataTypeNodeObject(const UaNodeId& id);
UaNodeId dataTypeNodeIdOf(const QObject* node);
const DaAbstractEncoding* dataTypeDefinitionOf(const QObject* dataType);
