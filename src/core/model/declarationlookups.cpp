#include "core/model/declarationlookups.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/traceoutput.h"

#include <QPair>
#include <QSet>

namespace {

void traceSupertypeLoop(const RoDidiNode* node)
{
    tracePrintLine(QStringLiteral("Loop of supertypes found at %1").arg(node->nodeId().toString()), 0);
}

using NameKey = QPair<quint16, QString>;

NameKey nameKey(const UaQualifiedName& name)
{
    return NameKey(name.namespaceIndex(), name.name());
}

// The first target of the supertype's forward references of one of the types
// that carries the BrowseName.
RoDidiNode* declarationIn(RoDidiNode* supertype, const UaQualifiedName& browseName,
                          const QList<UaNodeId>& referenceTypeIds)
{
    for (const QPointer<UaReference>& entry : supertype->references()) {
        const UaReference* r = entry.data();
        if (!r || r->source().data() != supertype || !referenceTypeIds.contains(r->referenceTypeId()))
            continue;
        RoDidiNode* target = r->target().data();
        if (target && target->browseName() == browseName)
            return target;
    }
    return nullptr;
}

// Walks the supertype chain that `next` gives; stops at a loop with an error
// line.
template<typename Next>
RoDidiNode* searchSupertypes(RoDidiNode* type, const UaQualifiedName& browseName,
                             const QList<UaNodeId>& referenceTypeIds, Next next)
{
    if (!type)
        return nullptr;
    VisitedNodes passed{type};
    for (RoDidiNode* super = next(type); super; super = next(super)) {
        if (passed.contains(super)) {
            traceSupertypeLoop(super);
            return nullptr;
        }
        passed.insert(super);
        if (RoDidiNode* found = declarationIn(super, browseName, referenceTypeIds))
            return found;
    }
    return nullptr;
}

// The type, then the sources of the HasSubtype references to it, depth first;
// a type is entered once, and one met again on its own way up is reported as
// a loop.
template <typename Visit>
void visitTypeAndSupertypes(RoDidiNode* type, Visit visit, VisitedNodes& onPath, VisitedNodes& done)
{
    if (done.contains(type))
        return;
    if (onPath.contains(type)) {
        traceSupertypeLoop(type);
        return;
    }
    onPath.insert(type);
    visit(type);
    const UaNodeId hasSubtype = StandardIds::hasSubtype();
    for (const QPointer<UaReference>& entry : type->references()) {
        const UaReference* r = entry.data();
        if (!r || r->target().data() != type || r->referenceTypeId() != hasSubtype)
            continue;
        RoDidiNode* super = r->source().data();
        if (super && super != type)
            visitTypeAndSupertypes(super, visit, onPath, done);
    }
    onPath.remove(type);
    done.insert(type);
}

template <typename Visit>
void visitTypeAndSupertypes(RoDidiNode* type, Visit visit)
{
    VisitedNodes onPath;
    VisitedNodes done;
    visitTypeAndSupertypes(type, visit, onPath, done);
}

void collectDeclarations(RoDidiNode* type, QList<RoDidiNode*>& declarations, QList<UaNodeId>& referenceTypeIds,
                         QSet<NameKey>& names)
{
    visitTypeAndSupertypes(type, [&](RoDidiNode* current) {
        for (const QPointer<RoDidiNode>& childEntry : current->modelChildren()) {
            RoDidiNode* child = childEntry.data();
            if (!child)
                continue;
            const NameKey key = nameKey(child->browseName());
            if (names.contains(key))
                continue;
            bool added = false;
            for (const QPointer<UaReference>& entry : child->references()) {
                const UaReference* r = entry.data();
                if (r && r->target().data() == child && r->source().data() == current && r->isChildReference()) {
                    declarations.append(child);
                    referenceTypeIds.append(r->referenceTypeId());
                    added = true;
                }
            }
            if (added)
                names.insert(key);
        }
    });
}

} // namespace

QPointer<RoDidiNode> inheritedDeclaration(QPointer<RoDidiNode> type, const UaQualifiedName& browseName,
                                          QList<UaNodeId> referenceTypeIds)
{
    if (referenceTypeIds.isEmpty())
        referenceTypeIds = RoDidiNode::subtypeIds(StandardIds::aggregates(), true);
    return searchSupertypes(type.data(), browseName, referenceTypeIds,
                            [](RoDidiNode* node) { return node->supertype(); });
}

RoDidiNode* inheritedAggregate(RoDidiNode* type, const UaQualifiedName& browseName)
{
    return searchSupertypes(type, browseName, RoDidiNode::subtypeIds(StandardIds::aggregates(), true),
                            [](RoDidiNode* node) { return supertypeOf(node); });
}

RoDidiNode* supertypeOf(RoDidiNode* node)
{
    if (!node)
        return nullptr;
    const QList<UaNodeId> subtypeTypes = RoDidiNode::subtypeIds(StandardIds::hasSubtype(), true);
    for (const QPointer<UaReference>& entry : node->references()) {
        const UaReference* r = entry.data();
        if (!r || r->target().data() != node || !subtypeTypes.contains(r->referenceTypeId()))
            continue;
        RoDidiNode* source = r->source().data();
        if (source && source != node)
            return source;
    }
    return nullptr;
}

void collectAggregatedChildren(QMap<UaQualifiedName, RoDidiNode*>& map, RoDidiNode* type)
{
    const QList<UaNodeId> aggregating = RoDidiNode::subtypeIds(StandardIds::aggregates(), true);
    VisitedNodes passed;
    for (RoDidiNode* current = type; current; current = supertypeOf(current)) {
        if (passed.contains(current)) {
            traceSupertypeLoop(current);
            return;
        }
        passed.insert(current);
        collectOwnAggregatedChildren(map, current, aggregating);
    }
}

void collectOwnAggregatedChildren(QMap<UaQualifiedName, RoDidiNode*>& map, RoDidiNode* type,
                                  const QList<UaNodeId>& aggregating)
{
    for (const QPointer<UaReference>& entry : type->references()) {
        const UaReference* r = entry.data();
        if (!r || r->source().data() != type || !aggregating.contains(r->referenceTypeId()))
            continue;
        RoDidiNode* target = r->target().data();
        if (target && !map.contains(target->browseName()))
            map.insert(target->browseName(), target);
    }
}

QMap<UaQualifiedName, RoDidiNode*> collectAggregatedChildren(RoDidiNode* node)
{
    QMap<UaQualifiedName, RoDidiNode*> map;
    collectAggregatedChildren(map, node);
    return map;
}

QPointer<RoDidiNode> typeDefinitionNode(RoDidiNode* node)
{
    if (!node)
        return {};
    const UaNodeId hasTypeDefinition = StandardIds::hasTypeDefinition();
    for (const QPointer<UaReference>& entry : node->references()) {
        const UaReference* r = entry.data();
        if (r && r->referenceTypeId() == hasTypeDefinition)
            return r->target();
    }
    return {};
}

void collectDeclarationsFrom(RoDidiNode* type, QList<RoDidiNode*>& declarations,
                             QList<UaNodeId>& referenceTypeIds)
{
    if (!type)
        return;
    QSet<NameKey> names;
    for (const RoDidiNode* declaration : std::as_const(declarations)) {
        if (declaration)
            names.insert(nameKey(declaration->browseName()));
    }
    collectDeclarations(type, declarations, referenceTypeIds, names);
}

void collectAggregatedDeclarations(RoDidiNode* node, const QList<UaNodeId>& aggregating,
                                   QList<RoDidiNode*>& declarations, QList<UaNodeId>& referenceTypeIds)
{
    if (!node)
        return;
    QSet<NameKey> names;
    for (const RoDidiNode* declaration : std::as_const(declarations)) {
        if (declaration)
            names.insert(nameKey(declaration->browseName()));
    }
    visitTypeAndSupertypes(node, [&](RoDidiNode* current) {
        for (const QPointer<UaReference>& entry : current->references()) {
            const UaReference* r = entry.data();
            if (!r || r->source().data() != current || !aggregating.contains(r->referenceTypeId()))
                continue;
            RoDidiNode* target = r->target().data();
            if (!target || names.contains(nameKey(target->browseName())))
                continue;
            names.insert(nameKey(target->browseName()));
            declarations.append(target);
            referenceTypeIds.append(r->referenceTypeId());
        }
    });
}

QList<QPointer<RoDidiNode>> childrenOf(RoDidiNode* node, const QList<UaNodeId>& aggregatingReferenceTypes)
{
    QList<QPointer<RoDidiNode>> result;
    if (!node)
        return result;
    for (const QPointer<UaReference>& entry : node->references()) {
        const UaReference* r = entry.data();
        if (r && r->source().data() == node && aggregatingReferenceTypes.contains(r->referenceTypeId()))
            result.append(r->target());
    }
    return result;
}

bool isChildMissing(RoDidiNode* parent, const UaQualifiedName& browseName, RoDidiNode*& existing,
                    const QList<UaNodeId>& aggregatingReferenceTypes)
{
    if (!parent)
        return true;
    for (const QPointer<UaReference>& entry : parent->references()) {
        const UaReference* r = entry.data();
        if (!r || r->source().data() != parent || !aggregatingReferenceTypes.contains(r->referenceTypeId()))
            continue;
        RoDidiNode* target = r->target().data();
        if (target && target->browseName() == browseName) {
            existing = target;
            return false;
        }
    }
    return true;
}
