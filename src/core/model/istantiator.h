#pragma once

#include "core/model/deletednodes.h"
#include "core/model/placeholderqueries.h"
#include "core/model/visitednodes.h"
#include "core/values/uanodeid.h"
#include "core/values/uaqualifiedname.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>

class RoDidiNode;

// Turns types into instances and keeps instances in line with their types.
// Short-lived: construct it after the base namespace is loaded (it collects
// the aggregating reference types once), use it for one operation, destroy it.
// Caches built during an operation live only until the outermost call returns.
class Istantiator
{
public:
    Istantiator();
    ~Istantiator();
    Istantiator(const Istantiator&) = delete;
    Istantiator& operator=(const Istantiator&) = delete;

    // Aggregates (i=44) and its subtypes, as the address space held them when
    // this object was made.
    const QList<UaNodeId>& aggregatingReferenceTypes() const { return m_aggregatingReferenceTypes; }

    // Optional and placeholder declarations collected for a type, each with
    // the node of its TypeDefinition; filled by the callers that offer them.
    DeclarationMap& collectedDeclarations() { return m_collectedDeclarations; }

    // --- creation -------------------------------------------------------------

    // A new Object (for an ObjectType) or Variable (for a VariableType) with a
    // free numeric NodeId of namespace ns, linked to its type and below the
    // parent: HasProperty for PropertyType (which gets no children), else the
    // given reference type, Organizes when it is null. The declarations of the
    // type and of its supertypes are created below it, then the type's names
    // and attributes are copied. Null when the type is not loaded.
    RoDidiNode* createInstance(RoDidiNode* parent, const UaNodeId& typeId, quint16 ns,
                               bool includeOptional, const UaNodeId& referenceTypeId);
    // The declarations of the type, then of its supertypes (nearest first):
    // with includeOptional every aggregated one, else the Mandatory ones.
    void instantiateChildren(RoDidiNode* instance, const UaNodeId& typeId, bool insideType,
                             bool includeOptional);
    // The child for one declaration below the parent, with its declared
    // children. When the parent already has a child of that BrowseName, only a
    // missing model parent and instance declaration are completed.
    void createChild(RoDidiNode* parent, RoDidiNode* declaration, const UaNodeId& referenceTypeId,
                     bool insideType, bool includeOptional);

    // --- lookups -------------------------------------------------------------

    // False, with existing set, when the parent has an aggregated child with
    // the BrowseName; true otherwise.
    bool isChildMissing(RoDidiNode* parent, const UaQualifiedName& browseName, RoDidiNode*& existing);
    // Targets of the node's forward aggregating references, in list order
    // (null entries for targets not loaded).
    QList<QPointer<RoDidiNode>> childrenOf(RoDidiNode* node) const;
    // The declarations of the type and its supertypes with the types of the
    // references that lead to them; a nearer declaration hides a farther one
    // of the same BrowseName.
    void collectDeclarationsFrom(RoDidiNode* type, QList<RoDidiNode*>& declarations,
                                 QList<UaNodeId>& referenceTypeIds) const;
    void collectDeclarationsOf(RoDidiNode* type, QList<RoDidiNode*>& declarations,
                               QList<UaNodeId>& referenceTypeIds) const
    {
        collectDeclarationsFrom(type, declarations, referenceTypeIds);
    }
    // As collectDeclarationsFrom for the type of that NodeId; a missing type
    // leaves both lists empty.
    void collectDeclarations(const UaNodeId& typeId, QList<RoDidiNode*>& declarations,
                             QList<UaNodeId>& referenceTypeIds);

    // --- instance queries ----------------------------------------------------

    // The Objects of an ObjectType or the Variables of a VariableType whose
    // TypeDefinition is the type or a subtype, in registry order; empty for
    // other node classes.
    static QList<RoDidiNode*> instancesOfType(RoDidiNode* type);
    // Tops of instance trees whose type comes from a model loaded before their
    // own, outside types, dictionary variables left out; in registry order.
    static QList<RoDidiNode*> instancesToUpdate();
    // A Variable takes over ValueRank, DataType and Value from its variable
    // type where it does not fit it.
    static void adaptVariableToType(RoDidiNode* variable, const UaNodeId& variableTypeId);
    // Marks the namespaces of the nodes modified, leaving out models that
    // cannot be edited.
    static void markNamespacesModified(const QList<RoDidiNode*>& nodes);
    // Whether a declaration among the map's keys has the BrowseName.
    static bool containsDeclarationName(const DeclarationMap& map, const UaQualifiedName& browseName);

    // --- keeping instances in line --------------------------------------------

    // Brings the instance's children in line with the declarations of the type
    // (the HasTypeDefinition reference itself is left to the caller). An
    // instance whose type is not loaded is left alone.
    void setTypeDefinition(RoDidiNode* instance, const UaNodeId& typeId, bool includeOptional,
                           const QList<UaQualifiedName>& names);
    void reapplyTypeDefinition(RoDidiNode* instance, const QList<UaQualifiedName>& names);
    void updateChildFromDeclaration(RoDidiNode* child, RoDidiNode* declaration, bool insideType,
                                    bool includeOptional, const QList<UaQualifiedName>& names);
    // The same for a declaration inside a type: every declared child is made,
    // and children without a declaration stay.
    void updateInstanceDeclaration(RoDidiNode* declaration, const QList<UaQualifiedName>& names);
    // The affected nodes that still exist afterwards.
    QList<RoDidiNode*> updateInstancesOfType(RoDidiNode* type, const QList<UaQualifiedName>& names);
    QList<RoDidiNode*> updateInstancesOfOwningType(RoDidiNode* node, const QList<UaQualifiedName>& names);
    // Before the declaration is deleted: its references are detached and the
    // instances of its owning type lose the children made from it.
    QList<RoDidiNode*> updateInstancesOfDeclaration(RoDidiNode* declaration);
    // Before the type is deleted: its instances are retyped to its supertype.
    QList<RoDidiNode*> retypeInstancesToSupertype(RoDidiNode* type);
    // Reapplies the type of every instance of a type from another model, in
    // editable models only, and marks the namespaces it changed modified.
    // The instances it changed that still exist.
    QList<RoDidiNode*> updateAllInstances();

    // Every node that this object's operations deleted, in the order they
    // went, model descendants and instances of deleted declarations included.
    // A child made again under its NodeId because it no longer fitted its
    // declaration is not among them.
    const QList<DeletedNode>& deletedNodes() const { return m_deletedNodes; }

private:
    struct Caches;
    // Keeps the caches for the outermost public call and drops them after it.
    class Operation
    {
    public:
        explicit Operation(Istantiator* owner);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        Istantiator* m_owner;
    };
    friend class Operation;

    bool isAggregating(const UaNodeId& referenceTypeId) const;
    bool fits(const RoDidiNode* child, const RoDidiNode* declaration);

    void createChildOnPath(RoDidiNode* parent, RoDidiNode* declaration, const UaNodeId& referenceTypeId,
                           bool insideType, bool includeOptional, QList<const RoDidiNode*>& path);
    void instantiateChildrenOnPath(RoDidiNode* instance, RoDidiNode* type, bool insideType,
                                   bool includeOptional, QList<const RoDidiNode*>& typePath,
                                   VisitedNodes& typesDone);
    void alignInstance(RoDidiNode* instance, const UaNodeId& typeId, bool includeOptional,
                       const QList<UaQualifiedName>& names, bool declarationMode);
    void updateChild(RoDidiNode* child, RoDidiNode* declaration, bool insideType, bool includeOptional,
                     const QList<UaQualifiedName>& names, QList<const RoDidiNode*>& path);
    void recreateChild(RoDidiNode* parent, RoDidiNode* misfit, RoDidiNode* declaration,
                       const UaNodeId& referenceTypeId, bool insideType, bool includeOptional,
                       bool withAggregatedChildren);
    void deleteWithAggregatedChildren(RoDidiNode* node);
    void deleteWithModelChildren(RoDidiNode* node);
    void noteChanged(const RoDidiNode* node);
    void noteReferenceChanged(const RoDidiNode* a, const RoDidiNode* b);
    void rememberChild(RoDidiNode* parent, RoDidiNode* child);
    void propagate(RoDidiNode* instance);
    void forgetTypeCaches();

    QList<UaNodeId> m_aggregatingReferenceTypes;
    DeclarationMap m_collectedDeclarations;
    QList<DeletedNode> m_deletedNodes;

    std::unique_ptr<Caches> m_caches;
    int m_depth = 0;
};

// The instance queries under the names the model-editing operations use.
inline QList<RoDidiNode*> instancesOfType(RoDidiNode* type)
{
    return Istantiator::instancesOfType(type);
}
inline QList<RoDidiNode*> instancesOfForeignTypes()
{
    return Istantiator::instancesToUpdate();
}
inline void adaptVariableToType(RoDidiNode* variable, const UaNodeId& variableTypeId)
{
    Istantiator::adaptVariableToType(variable, variableTypeId);
}
inline void markNamespacesModified(const QList<RoDidiNode*>& nodes)
{
    Istantiator::markNamespacesModified(nodes);
}
