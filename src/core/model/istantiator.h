#pragma once

#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QList>
#include <QSet>

class RoDidiNode;

// Turns a type into an instance: the instance node, its links to its type and
// its parent, and the children that the type and its supertypes declare.
// Short-lived: construct it after the base namespace is loaded (it collects
// the aggregating reference types once), use it for one operation, destroy it.
class Istantiator
{
public:
    Istantiator();
    ~Istantiator();

    // A new Object (for an ObjectType) or Variable (for a VariableType) with a
    // free numeric NodeId of namespace ns, linked to its type and below the
    // parent: HasProperty for PropertyType, else the given reference type
    // (Organizes when it is null). The declarations of the type and of its
    // supertypes are created below it (only the Mandatory ones unless
    // allDeclarations), then the type's names and attributes are copied.
    // Null when the type is not loaded.
    RoDidiNode* createInstance(RoDidiNode* parent, const UaNodeId& typeId, quint16 ns,
                               bool allDeclarations, const UaNodeId& referenceTypeId);

private:
    void instantiateChildren(RoDidiNode* instance, const UaNodeId& typeId, bool insideType,
                             bool includeOptional, QSet<const RoDidiNode*>& typesVisited);
    void createChild(RoDidiNode* parent, RoDidiNode* declaration, const UaNodeId& referenceTypeId,
                     bool insideType, bool includeOptional, QSet<const RoDidiNode*>& path);
    bool isChildMissing(RoDidiNode* parent, const UaQualifiedName& browseName,
                        RoDidiNode*& existing) const;

    QList<UaNodeId> m_aggregatingReferenceTypes;
};
