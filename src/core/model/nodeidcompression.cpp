#include "core/model/nodeidcompression.h"

#include "core/model/internalreference.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespacedependencies.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/extensionobjectvalues.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <limits>

namespace {

struct Move
{
    QPointer<RoDidiNode> node;
    UaNodeId from;
    UaNodeId to;
};

// The numeric nodes of ns from start on, ascending.
QList<RoDidiNode*> numericNodesFrom(quint16 ns, quint32 start)
{
    QList<RoDidiNode*> nodes;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(start, ns)); it != registry.cend(); ++it) {
        const UaNodeId& id = it.key();
        if (id.namespaceIndex() != ns || id.identifierType() != UaNodeId::Numeric)
            break;
        if (RoDidiNode* node = it.value().data())
            nodes.append(node);
    }
    return nodes;
}

// Raw and decoded ExtensionObject bodies keep the NodeId of their encoding
// object or DataType as stored text; a node that moved must take them along,
// or the body would later be read as another node's type.
bool carryTypeIds(UaValue& value, const QMap<UaNodeId, UaNodeId>& moved)
{
    if (value.valueType() != UaValue::ExtensionObject)
        return false;
    QList<UaExtensionObject> objects = extensionObjectsOf(value);
    bool changed = false;
    for (UaExtensionObject& object : objects) {
        auto it = moved.constFind(object.typeId());
        if (it == moved.constEnd())
            continue;
        object.setTypeId(it.value());
        changed = true;
    }
    if (!changed)
        return false;
    if (value.arrayType() == UaValue::Array)
        value = extensionObjectArrayValue(objects);
    else
        value = extensionObjectValue(objects.value(0));
    return true;
}

QList<quint16> carryTypeIdsEverywhere(const QMap<UaNodeId, UaNodeId>& moved)
{
    QList<quint16> touched;
    const QList<QPointer<RoDidiNode>> nodes = nodeRegistry().values();
    for (const QPointer<RoDidiNode>& entry : nodes) {
        RoDidiNode* node = entry.data();
        if (!node)
            continue;
        const int nodeClass = node->nodeClass();
        if (nodeClass != RoDidiNode::Variable && nodeClass != RoDidiNode::VariableType)
            continue;
        UaValue value = node->value();
        if (!carryTypeIds(value, moved))
            continue;
        node->setValue(value);
        appendNamespaceIndex(touched, node->nodeId().namespaceIndex());
    }
    return touched;
}

// A reference or internal reference whose far end arrived after it was made
// knows that end by NodeId until someone asks for it. Asking now lets the
// end be held as a node, so that it follows the node's new NodeId instead of
// naming whatever comes to hold the old one.
void resolveLoadedEnds()
{
    const QList<QPointer<RoDidiNode>> nodes = nodeRegistry().values();
    for (const QPointer<RoDidiNode>& entry : nodes) {
        RoDidiNode* node = entry.data();
        if (!node)
            continue;
        for (const QPointer<UaReference>& reference : node->references()) {
            if (reference) {
                reference->source();
                reference->target();
            }
        }
        for (const QPointer<InternalReference>& reference : node->internalReferences()) {
            if (reference) {
                reference->source();
                reference->target();
            }
        }
    }
}

} // namespace

quint32 nextFreeNumericIdentifier(quint16 ns, quint32 from)
{
    quint32 n = from;
    while (findNode(UaNodeId(n, ns)) && n < std::numeric_limits<quint32>::max())
        ++n;
    return n;
}

quint32 firstFreeNumericIdentifier(quint16 ns, quint32 start, bool startAtOne)
{
    return nextFreeNumericIdentifier(ns, startAtOne ? 1 : start);
}

void compressNumericNodeIds(quint16 ns, quint32 start, bool startAtOne)
{
    const quint32 first = startAtOne ? 1 : start;
    const QList<RoDidiNode*> nodes = numericNodesFrom(ns, start);

    // Each node's place in the compacted order: the identifiers from first
    // on, skipping those held by the nodes below start, which never move.
    // Counting the kept identifiers matters: a plain counter would move a
    // node onto itself and push the next one past a free identifier.
    QList<Move> moves;
    quint32 next = first;
    for (RoDidiNode* node : nodes) {
        while (next < start && findNode(UaNodeId(next, ns)))
            ++next;
        const UaNodeId from = node->nodeId();
        if (from.numericIdentifier() != next)
            moves.append({QPointer<RoDidiNode>(node), from, UaNodeId(next, ns)});
        ++next;
    }
    if (moves.isEmpty())
        return;

    resolveLoadedEnds();

    // In ascending order every new identifier is free when its turn comes:
    // it lies below the node's own and above every identifier handed out.
    // The DataTypes among the nodes carry their new NodeIds into their users
    // in one walk when the batch ends.
    QMap<UaNodeId, UaNodeId> moved;
    {
        DataTypeIdChangeBatch dataTypeIds;
        for (const Move& move : std::as_const(moves)) {
            RoDidiNode* node = move.node.data();
            if (!node)
                continue;
            node->setNodeId(move.to);
            if (node->nodeId() == move.to)
                moved.insert(move.from, move.to);
        }
    }

    QList<quint16> modified{ns};
    for (quint16 dependent : dependentNamespaces(ns))
        appendNamespaceIndex(modified, dependent);
    for (quint16 touched : carryTypeIdsEverywhere(moved))
        appendNamespaceIndex(modified, touched);
    ModifiedNamespaces::instance()->setModified(modified);
}
