/*
 * Finds out which nodes a generated model depends on and remembers the answers in one process-wide
 * cache. The first needsImport call after a reset starts a walk from each live node of the
 * generated namespace, and the node's class decides which references, supertypes and DataTypes are
 * followed. The walks call one another and share the cache, which both collects the result and
 * ends repeated visits. resetUsedNodeCache has to run before another model is asked about, or the
 * answers of the previous one remain.
 */
#include "core/model/usednodecache.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/debuglog.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <QPointer>

namespace {

struct UsedNodeState
{
    UsedNodeCache cache;
    quint16 generatedNamespace = 0;
    bool filled = false;
};

UsedNodeState& state()
{
    static UsedNodeState s;
    return s;
}

bool isInstanceClass(int nodeClass)
{
    return nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable
        || nodeClass == RoDidiNode::Method;
}

bool isTypeClass(int nodeClass)
{
    return nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType;
}

void fillCache(UsedNodeCache& cache, quint16 ns)
{
    // A copy of the namespace's nodes: the walks resolve dangling references
    // but must not depend on the registry staying as it is.
    QList<QPointer<RoDidiNode>> nodes;
    const NodeRegistry& registry = nodeRegistry();
    // Numeric id 0 serves as the lower end of the namespace's run of keys, and the first key of
    // another namespace ends it.
    for (auto it = registry.lowerBound(UaNodeId(quint32(0), ns)); it != registry.cend(); ++it) {
        if (it.key().namespaceIndex() != ns)
            break;
        nodes.append(it.value());
    }
    for (const QPointer<RoDidiNode>& entry : std::as_const(nodes)) {
        RoDidiNode* node = entry.data();
        if (!node)
            continue;
        // Instances and types bring in children and types, a ReferenceType just its supertypes, a
        // DataType also what it is built from. A node of another class, such as a View, is entered
        // alone.
        const int nodeClass = node->nodeClass();
        if (isInstanceClass(nodeClass))
            markUsedByInstance(node, cache);
        else if (isTypeClass(nodeClass))
            markUsedByType(node, cache);
        else if (nodeClass == RoDidiNode::ReferenceType)
            markUsedSupertypes(node, cache);
        else if (nodeClass == RoDidiNode::DataType)
            markUsedDataType(node, cache);
        else
            cache.insert(node, true);
    }
}

} // namespace

UsedNodeCache& usedNodeCache()
{
    return state().cache;
}

quint16 generatedNamespace()
{
    return state().generatedNamespace;
}

void setGeneratedNamespace(quint16 ns)
{
    state().generatedNamespace = ns;
}

bool isUsedNodeCacheFilled()
{
    return state().filled;
}

void setUsedNodeCacheFilled(bool filled)
{
    state().filled = filled;
}

void resetUsedNodeCache(quint16 ns)
{
    state().cache.clear();
    state().generatedNamespace = ns;
    state().filled = false;
}

// Looks in the cache, fills it if that has not been done, and looks again. Later calls for the
// same node end at the first look-up.
bool needsImport(RoDidiNode* node)
{
    UsedNodeCache& cache = state().cache;
    auto it = cache.constFind(node);
    if (it != cache.constEnd())
        return it.value();
    if (!state().filled) {
        // Set before the walk, so a question asked while it runs would not start a second one.
        state().filled = true;
        fillCache(cache, state().generatedNamespace);
        it = cache.constFind(node);
        if (it != cache.constEnd())
            return it.value();
    }
    // The walks test for presence, not for true, so a node entered here as unused also stops any
    // walk run later without a reset.
    cache.insert(node, false);
    return false;
}

namespace {

void traceSupertypeLoop(const RoDidiNode* node)
{
    tracePrintLine(QStringLiteral("Loop of supertypes found at %1").arg(node->nodeId().toString()), 0);
}

// path: the instances whose walk is under way, to tell a loop of model
// parents from a node reached twice.
void markChildren(RoDidiNode* node, UsedNodeCache& cache, VisitedNodes& path)
{
    path.insert(node);
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        // Passes over deleted references and those whose stored source is another node.
        if (!reference || reference->storedSource() != node)
            continue;
        RoDidiNode* target = reference->target().data();
        if (!target) {
            qCDebug(lcDebugLog).noquote() << QStringLiteral("Incomplete Reference from %1 to %2")
                                      .arg(reference->sourceId().toShortString(),
                                           reference->targetId().toShortString());
            continue;
        }
        // Comes before the class checks: whatever is in the cache has been dealt with, whichever
        // walk entered it.
        if (cache.contains(target))
            continue;
        const int targetClass = target->nodeClass();
        if (isInstanceClass(targetClass)) {
            // A child counts only from its own model parent, so an instance that several nodes
            // refer to is not pulled in by the others.
            if (!reference->isHierarchical() || target->modelParent().data() != node)
                continue;
            cache.insert(target, true);
            if (targetClass == RoDidiNode::Variable)
                markUsedDataType(findNode(target->dataType()), cache);
            // Just the node the walk began at can get here, as the others on the path were entered
            // in the cache before their own walk. Example: A has child B and B has child A;
            // starting at A, B is entered and walked, then A is entered, found on the path and not
            // walked again.
            if (path.contains(target)) {
                // Its walk is under way further up.
                tracePrintLine(QStringLiteral("Loop of model parents found at %1").arg(target->nodeId().toString()), 0);
                continue;
            }
            markChildren(target, cache, path);
        } else if (isTypeClass(targetClass)) {
            // Of the references to types, only the type definition makes the type used.
            if (reference->referenceTypeId() == StandardIds::hasTypeDefinition())
                markUsedByType(target, cache);
        }
    }
    path.remove(node);
}

} // namespace

// Enters what the node uses, not the node itself; a caller that wants it in the cache inserts it,
// as markUsedByType does.
void markUsedByInstance(RoDidiNode* node, UsedNodeCache& cache)
{
    if (!node)
        return;
    VisitedNodes path;
    markChildren(node, cache, path);
}

void markUsedByType(RoDidiNode* type, UsedNodeCache& cache)
{
    // Up the supertype chain; the cache ends the walk where another walk
    // went before, the chain tells a loop from that.
    VisitedNodes chain;
    while (type && !cache.contains(type)) {
        cache.insert(type, true);
        chain.insert(type);
        // The type is already in the cache here, so a child that leads back to it ends there. Its
        // children are walked like those of an instance.
        markUsedByInstance(type, cache);
        if (type->nodeClass() == RoDidiNode::VariableType)
            markUsedDataType(findNode(type->dataType()), cache);
        RoDidiNode* supertype = type->supertype();
        if (supertype && chain.contains(supertype))
            traceSupertypeLoop(supertype);
        // After a loop was traced, this supertype is in the cache, so the loop condition ends the
        // walk.
        type = supertype;
    }
}

namespace {

// chain: the subtypes whose walk up is under way, to tell a loop of
// supertypes from a DataType reached twice.
void markDataType(RoDidiNode* dataType, UsedNodeCache& cache, VisitedNodes& chain)
{
    if (!dataType)
        return;
    if (cache.contains(dataType)) {
        if (chain.contains(dataType))
            traceSupertypeLoop(dataType);
        return;
    }
    // Entered before the recursion, which is what makes it end. Example: A has supertype B and B
    // has supertype A; the third call finds A in both cache and chain, traces the loop and
    // returns.
    cache.insert(dataType, true);
    chain.insert(dataType);
    markDataType(dataType->supertype(), cache, chain);
    // Taken out before the fields are looked at, since the chain covers supertypes only.
    chain.remove(dataType);

    auto* type = dynamic_cast<UaDataType*>(dataType);
    if (!type)
        return;
    // A structure holding itself meets itself in the cache: no loop.
    if (type->isStructure()) {
        // Each field's DataType is walked in full with a chain of its own, so nested structures
        // are followed to any depth.
        if (auto* structure = dynamic_cast<DaStructure*>(type->definition())) {
            for (int i = 0; i < structure->childCount(); ++i) {
                if (DaField* field = structure->child(i))
                    markUsedDataType(findNode(field->dataTypeId()), cache);
            }
        }
    }
    if (type->isEnumeration()) {
        // An enumeration described by an EnumValues property also needs the DataType of that
        // property's entries, which lives in namespace 0.
        const UaQualifiedName enumValues(QStringLiteral("EnumValues"), 0);
        const QList<QPointer<UaReference>> references = type->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference || reference->storedSource() != type
                || reference->referenceTypeId() != StandardIds::hasProperty())
                continue;
            RoDidiNode* property = reference->target().data();
            if (property && property->browseName() == enumValues)
                markUsedDataType(findNode(UaNodeId(StandardNodeIds::EnumValueType, 0)), cache);
        }
    }
}

} // namespace

void markUsedDataType(RoDidiNode* dataType, UsedNodeCache& cache)
{
    VisitedNodes chain;
    markDataType(dataType, cache, chain);
}

// Follows supertypes only; children and other references of the node are left alone.
void markUsedSupertypes(RoDidiNode* node, UsedNodeCache& cache)
{
    VisitedNodes chain;
    while (node && !cache.contains(node)) {
        cache.insert(node, true);
        chain.insert(node);
        RoDidiNode* supertype = node->supertype();
        if (supertype && chain.contains(supertype))
            traceSupertypeLoop(supertype);
        node = supertype;
    }
}
