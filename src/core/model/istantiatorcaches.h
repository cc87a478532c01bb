#pragma once

// Internals of Istantiator shared by its two source files.

#include "core/model/declarationreferences.h"
#include "core/model/istantiator.h"
#include "core/values/standardnodeids.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uavalue.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <memory>

class RoDidiNode;

namespace IstantiatorDetail {

inline const UaNodeId OrganizesId{StandardNodeIds::Organizes, 0};
inline const UaNodeId HasModellingRuleId{StandardNodeIds::HasModellingRule, 0};
inline const UaNodeId HasTypeDefinitionId{StandardNodeIds::HasTypeDefinition, 0};
inline const UaNodeId HasSubtypeId{StandardNodeIds::HasSubtype, 0};
inline const UaNodeId HasPropertyId{StandardNodeIds::HasProperty, 0};
inline const UaNodeId HasComponentId{StandardNodeIds::HasComponent, 0};
inline const UaNodeId PropertyTypeId{StandardNodeIds::PropertyType, 0};
inline const UaNodeId DataTypeDictionaryTypeId{StandardNodeIds::DataTypeDictionaryType, 0};
inline const UaNodeId MandatoryId{StandardNodeIds::ModellingRule_Mandatory, 0};
inline const UaNodeId OptionalId{StandardNodeIds::ModellingRule_Optional, 0};
inline const UaNodeId MandatoryPlaceholderId{StandardNodeIds::ModellingRule_MandatoryPlaceholder, 0};

// A NodeId as a hash key.
struct IdKey
{
    UaNodeId id;
    bool operator==(const IdKey& other) const { return id == other.id; }
};

inline size_t qHash(const IdKey& key, size_t seed = 0)
{
    const UaNodeId& id = key.id;
    switch (id.identifierType()) {
    case UaNodeId::Numeric:
        return qHashMulti(seed, id.namespaceIndex(), id.numericIdentifier());
    case 1:
        return qHashMulti(seed, id.namespaceIndex(), id.stringIdentifier());
    case 2:
        return qHashMulti(seed, id.namespaceIndex(), id.guidIdentifier());
    default:
        return qHashMulti(seed, id.namespaceIndex(), id.opaqueIdentifier());
    }
}

// A BrowseName as a hash key.
struct NameKey
{
    QString name;
    quint16 ns = 0;
    static NameKey of(const UaQualifiedName& name) { return NameKey{name.name(), name.namespaceIndex()}; }
    bool operator==(const NameKey& other) const { return ns == other.ns && name == other.name; }
};

inline size_t qHash(const NameKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.ns);
}

// The first aggregated child of each BrowseName of one parent.
struct ChildIndex
{
    QPointer<RoDidiNode> owner;
    QHash<NameKey, QPointer<RoDidiNode>> children;
};

// collectDeclarations of one type, kept for one operation.
struct CollectedDeclarations
{
    QPointer<RoDidiNode> type;
    QList<QPointer<RoDidiNode>> declarations;
    QList<UaNodeId> referenceTypeIds;

    bool isIntact(const RoDidiNode* node) const
    {
        if (type.data() != node)
            return false;
        for (const QPointer<RoDidiNode>& declaration : declarations) {
            if (!declaration)
                return false;
        }
        return true;
    }
};

// A node deleted because it no longer fitted its declaration, as the one
// made in its place takes it over: found by its parent's NodeId, BrowseName
// and NodeClass.
struct RemadeKey
{
    UaNodeId parentId;
    NameKey name;
    int nodeClass = 0;
    bool operator==(const RemadeKey& other) const
    {
        return nodeClass == other.nodeClass && name == other.name && parentId == other.parentId;
    }
};

inline size_t qHash(const RemadeKey& key, size_t seed = 0)
{
    return qHashMulti(seed, qHash(IdKey{key.parentId}), qHash(key.name), key.nodeClass);
}

struct RemadeNode
{
    UaNodeId nodeId;
    UaValue value;
};

} // namespace IstantiatorDetail

struct Istantiator::Caches
{
    QSet<IstantiatorDetail::IdKey> aggregating;
    QHash<const RoDidiNode*, IstantiatorDetail::ChildIndex> childIndexes;
    QHash<IstantiatorDetail::IdKey, IstantiatorDetail::CollectedDeclarations> declarations;
    QHash<IstantiatorDetail::IdKey, QSet<IstantiatorDetail::IdKey>> subtypes;
    DeclarationReferenceCopier copier;
    // Namespaces whose nodes or references the operations changed.
    QSet<quint16> changedNamespaces;
    // Counts every change noted, to tell whether one step changed anything.
    quint64 changes = 0;
    // Records what the outermost operation deletes.
    std::unique_ptr<DeletedNodesRecorder> recorder;
    // While a misfit is made anew: what the new nodes take over.
    QHash<IstantiatorDetail::RemadeKey, IstantiatorDetail::RemadeNode> remade;

    void clearOperation()
    {
        childIndexes.clear();
        declarations.clear();
        subtypes.clear();
        copier.forgetTypes();
    }
};
