/*
 * Chooses NodeIds for children after the pattern of the parent's identifier type, and renumbers a
 * subtree by similar rules. childNodeId serves a node that is still to be created and looks for a
 * free id; recalculateNodeIds walks down from a node and gives existing children the id their
 * parent calls for. On that walk a child is renumbered only if it belongs to the parent it was
 * reached from, which is decided by its model parent or by looking up through its other parents.
 */
#include "core/model/childnodeids.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/traceoutput.h"

#include <QUuid>

namespace {

// Has to run before setNodeId, because it reads the old id from the node.
void logNodeIdChange(const UaNodeId& newNodeId, RoDidiNode* node)
{
    tracePrintLine(QStringLiteral("Updated NodeId of %1 (%2) to %3")
                       .arg(node->browseName().name(), node->nodeId().toString(), newNodeId.toString()),
                   1);
}

UaNodeId stringChildId(const QString& parentText, quint16 ns, const QString& name)
{
    const QString base = QStringLiteral("%1.%2").arg(parentText, name);
    UaNodeId candidate(base, ns);
    // If "Pump.Speed" is taken, "Pump.Speed1" and then "Pump.Speed2" are tried. The number is
    // always put on the base, not on the last candidate.
    for (quint64 counter = 1; findNode(candidate); ++counter)
        candidate = UaNodeId(QStringLiteral("%1%2").arg(base).arg(counter), ns);
    return candidate;
}

// Extends the parent's bytes by one byte holding its number of child references modulo 256, so a
// parent with 3 gets byte 3. A parent that is not registered cannot be counted, and the name's
// Latin-1 bytes are used instead.
UaNodeId opaqueChildId(const UaNodeId& parentId, quint16 ns, const QString& name)
{
    QByteArray base = parentId.opaqueIdentifier();
    if (RoDidiNode* parent = findNode(parentId)) {
        int count = 0;
        for (const QPointer<UaReference>& entry : parent->references()) {
            const UaReference* r = entry.data();
            if (r && r->source().data() == parent && r->isChildReference())
                ++count;
        }
        base.append(char(count % 256));
    } else {
        base.append(name.toLatin1());
    }
    UaNodeId candidate(base, ns);
    if (!findNode(candidate))
        return candidate;
    // Tries all 256 final bytes, then lengthens the base by a zero byte and starts again. The
    // registry is finite, so a free id turns up.
    for (;;) {
        for (int counter = 0; counter < 256; ++counter) {
            candidate = UaNodeId(base + char(counter), ns);
            if (!findNode(candidate))
                return candidate;
        }
        base.append('\0');
    }
}

// Climbs from the node through its parents in the same namespace and stops at visited ones. With
// parents A (visited) and B, the answer is true if B itself hangs below A, and false if B has no
// such parent. The seen set ends the climb in a reference loop.
bool ownedBySubtree(RoDidiNode* node, const VisitedNodes& visited)
{
    bool owned = true;
    VisitedNodes seen{node};
    QList<RoDidiNode*> pending{node};
    while (!pending.isEmpty()) {
        RoDidiNode* current = pending.takeLast();
        const quint16 ns = current->nodeId().namespaceIndex();
        bool hasParent = false;
        for (const QPointer<UaReference>& entry : current->references()) {
            const UaReference* r = entry.data();
            if (!r || r->target().data() != current)
                continue;
            RoDidiNode* source = r->source().data();
            if (!source || !r->isChildReference() || r->sourceId().namespaceIndex() != ns)
                continue;
            hasParent = true;
            if (!visited.contains(source) && !seen.contains(source)) {
                seen.insert(source);
                pending.append(source);
            }
        }
        if (!hasParent)
            owned = false;
    }
    return owned;
}

// Step of the renumbering for one child: its new NodeId by the rule of the
// parent's identifier type, or its own NodeId when it keeps it.
UaNodeId wantedChildId(RoDidiNode* parent, RoDidiNode* child)
{
    const UaNodeId parentId = parent->nodeId();
    const UaNodeId childId = child->nodeId();
    const quint16 ns = parentId.namespaceIndex();
    switch (parentId.identifierType()) {
    case UaNodeId::Numeric:
        if (childId.identifierType() != UaNodeId::Numeric)
            return uniqueNodeId(child->nodeClass(), ns);
        return childId;
    case UaNodeId::String: {
        const UaNodeId wanted(QStringLiteral("%1.%2").arg(parentId.stringIdentifier(), child->browseName().name()),
                              ns);
        // Must come before the lookup: a child that already has the wanted id would be found there
        // and reported as a clash with itself.
        if (wanted == childId)
            return childId;
        // A taken id is not numbered on as in stringChildId; the child keeps its old id and the
        // trace says so.
        if (findNode(wanted)) {
            tracePrintLine(QStringLiteral("Cannot set NodeId of %1 to %2. NodeId already exists")
                               .arg(childId.toString(), wanted.toString()),
                           0);
            return childId;
        }
        return wanted;
    }
    case UaNodeId::Guid:
        if (childId.identifierType() != UaNodeId::Guid)
            return UaNodeId(QUuid::createUuid(), ns);
        return childId;
    // Children of a parent with an opaque id keep theirs, since the rule for new ones depends on a
    // count that changes as children are added.
    default:
        return childId;
    }
}

} // namespace

UaNodeId childNodeId(const UaNodeId& parentId, quint16 namespaceIndex, int nodeClass, const QString& name)
{
    switch (parentId.identifierType()) {
    case UaNodeId::String:
        return stringChildId(parentId.stringIdentifier(), namespaceIndex, name);
    case UaNodeId::Guid:
        return UaNodeId(QUuid::createUuid(), namespaceIndex);
    case UaNodeId::Opaque:
        return opaqueChildId(parentId, namespaceIndex, name);
    default:
        return uniqueNodeId(nodeClass, namespaceIndex);
    }
}

void recalculateNodeIds(RoDidiNode* node)
{
    if (!node)
        return;
    // Each node is examined once in the whole run, through the first
    // reference that reaches it; one that does not belong is not entered.
    VisitedNodes visited{node};
    ReferenceWalk walk(WalkedReferences::accepted([](const UaReference&) { return true; }));
    walk.run(node, [&](const WalkStep& step) {
        RoDidiNode* parent = step.from;
        RoDidiNode* child = step.node;
        // A child in another namespace is neither renumbered nor entered, so nodes below it are
        // not reached through it.
        if (child->nodeId().namespaceIndex() != parent->nodeId().namespaceIndex())
            return WalkAnswer::Prune;
        visited.insert(child);

        // The model parent decides when it is this parent. Otherwise the child must have no model
        // parent and be reached by a hierarchical reference, with this as its single parent or
        // with all its parents leading back into the visited part.
        bool belongs = child->modelParent().data() == parent;
        if (!belongs && step.reference->isHierarchical() && !child->hasModelParent())
            belongs = hierarchicalParentCount(child) == 1 || ownedBySubtree(child, visited);
        if (!belongs) {
            walk.markReached(child);
            return WalkAnswer::Prune;
        }

        const UaNodeId newId = wantedChildId(parent, child);
        if (newId != child->nodeId()) {
            logNodeIdChange(newId, child);
            // Happens before the walk enters the child, so grandchildren build on the new id:
            // under "Line", a child becomes "Line.Pump" and its own child "Line.Pump.Speed". The
            // start node keeps its id.
            child->setNodeId(newId);
            // The namespace counts as modified only if the node really took the new id.
            if (child->nodeId() == newId)
                ModifiedNamespaces::instance()->setModified(newId.namespaceIndex());
        }
        return WalkAnswer::Enter;
    });
}

// Counts references, not distinct parents: two hierarchical references from one parent give 2.
// Those whose source cannot be resolved are left out.
int hierarchicalParentCount(RoDidiNode* node)
{
    if (!node)
        return 0;
    int count = 0;
    for (const QPointer<UaReference>& entry : node->references()) {
        const UaReference* r = entry.data();
        if (r && r->target().data() == node && r->source() && r->isHierarchical())
            ++count;
    }
    return count;
}

bool isOwnedBySubtree(RoDidiNode* node, const QList<RoDidiNode*>& visited)
{
    if (!node)
        return false;
    VisitedNodes visitedSet;
    for (const RoDidiNode* entry : visited)
        visitedSet.insert(entry);
    return ownedBySubtree(node, visitedSet);
}
