#pragma once

#include "core/model/rodidinode.h"

#include <QStringList>

class DaAbstractEncoding;

// A node of class DataType. Besides IsAbstract it owns the data type's
// definition: a structure, union or enumeration.
class UaDataType : public RoDidiNode
{
public:
    // Answer of dataTypeKind.
    enum DataTypeKind { Structure = 0, Enumeration = 1, OptionSet = 2, Other = 3 };

    // Not entered in the node registry (a placeholder).
    UaDataType();
    // Entered in the node registry under the NodeId.
    explicit UaDataType(const UaNodeId& id);
    // Deletes the definition.
    ~UaDataType() override;

    NodeClass nodeClass() const override { return DataType; }

    // May be null; owned by the node.
    DaAbstractEncoding* definition() const { return m_definition; }
    // The node owns the new definition. The one held before is not deleted:
    // its disposal is the caller's.
    void setDefinition(DaAbstractEncoding* definition) { m_definition = definition; }

    // Whether a chain of subtype references (any of referenceTypes; HasSubtype
    // and its loaded subtypes when empty) leads up from this node to typeId.
    // The node itself is not compared; a loop in the chain ends the walk.
    bool derivesFrom(const UaNodeId& typeId, QList<UaNodeId> referenceTypes = {}) const;
    bool isEnumeration() const;
    // Structure itself, or below it but not directly below OptionSet.
    bool isStructure() const;
    bool isOptionSet() const;
    // The first of OptionSet, Structure, Enumeration that holds, else Other.
    DataTypeKind dataTypeKind() const;
    // The DataTypes held by value (non-optional scalar fields), directly or
    // through structured fields and supertypes, each once: the node's own
    // fields first.
    QList<UaNodeId> embeddedStructureTypes() const;

    // Carries the new NodeId into the DataType of variables and variable
    // types, Argument values and the fields of structures (its own included),
    // then announces it. A NodeId held by another live node is refused before
    // anything changes. While a DataTypeIdChangeBatch lives, the carrying and
    // the announcement wait for the batch's end.
    void setNodeId(const UaNodeId& id) override;

    // The common part, "IsAbstract", "DefinitionSet", and with a definition
    // "DefinitionType" and "Definition". A record with an unknown definition
    // type fails the decoder: nothing could read "Definition".
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    void collectEmbeddedTypes(QList<UaNodeId>& result, QSet<const UaDataType*>& visited) const;

    DaAbstractEncoding* m_definition = nullptr;
};

// Renumbering many DataTypes at once: while the outermost batch lives, a
// DataType given a new NodeId re-keys itself and notes the change; when the
// batch ends, all noted changes are carried in one walk over the registry
// and then announced, one signal per change, in the order they were made.
// A walk per DataType would make renumbering a model grow with nodes times
// DataTypes.
class DataTypeIdChangeBatch
{
public:
    DataTypeIdChangeBatch();
    ~DataTypeIdChangeBatch();
    DataTypeIdChangeBatch(const DataTypeIdChangeBatch&) = delete;
    DataTypeIdChangeBatch& operator=(const DataTypeIdChangeBatch&) = delete;
};

// URIs of the namespaces that have, or are about to get, an OPC Binary type
// dictionary. Seeded with the base namespace by the first DataType; closing
// a project empties it.
QStringList& dictionaryNamespaces();

bool hasBinaryDictionaryNode(quint16 namespaceIndex);

// The node as a DataType node, or null. The node class is asked first: a walk
// over a whole model asks this of every node, and the type system's answer
// costs far more.
inline UaDataType* asDataType(RoDidiNode* node)
{
    return node && node->nodeClass() == RoDidiNode::DataType ? dynamic_cast<UaDataType*>(node) : nullptr;
}

inline const UaDataType* asDataType(const RoDidiNode* node)
{
    return node && node->nodeClass() == RoDidiNode::DataType ? dynamic_cast<const UaDataType*>(node) : nullptr;
}
