#include "core/model/noderegistry.h"

#include "core/model/rodidinode.h"

#include <QDebug>
#include <QHash>

namespace {

NodeRegistry& registry()
{
    static NodeRegistry map;
    return map;
}

NodeIdStartHook& startHook()
{
    static NodeIdStartHook hook;
    return hook;
}

ClearProgressFactory& progressFactory()
{
    static ClearProgressFactory factory;
    return factory;
}

// Next-free hints of uniqueNodeId, per namespace and start: every number from
// the start up to the hint is known to be used, so the search begins at the
// hint. Removing a node below a hint lowers it, so gaps are still reused.
struct HintKey
{
    quint16 ns;
    quint32 start;
    bool operator==(const HintKey& o) const { return ns == o.ns && start == o.start; }
};

size_t qHash(const HintKey& key, size_t seed = 0)
{
    return ::qHash((quint64(key.ns) << 32) | key.start, seed);
}

QHash<HintKey, quint32>& hints()
{
    static QHash<HintKey, quint32> map;
    return map;
}

void lowerHints(const UaNodeId& id)
{
    if (id.identifierType() != UaNodeId::Numeric || hints().isEmpty())
        return;
    const quint32 number = id.numericIdentifier();
    for (auto it = hints().begin(); it != hints().end(); ++it) {
        if (it.key().ns == id.namespaceIndex() && it.key().start <= number && number < it.value())
            it.value() = number;
    }
}

} // namespace

const NodeRegistry& nodeRegistry()
{
    return registry();
}

RoDidiNode* findNode(const UaNodeId& id)
{
    const auto it = registry().constFind(id);
    if (it == registry().constEnd())
        return nullptr;
    return it.value().data();
}

void removeNodeFromRegistry(const UaNodeId& id)
{
    if (registry().remove(id) > 0)
        lowerHints(id);
}

int builtInNodeIdStart(int nodeClass)
{
    switch (nodeClass) {
    case RoDidiNode::ObjectType:
        return 1001;
    case RoDidiNode::VariableType:
        return 2001;
    case RoDidiNode::DataType:
        return 3001;
    case RoDidiNode::ReferenceType:
        return 4001;
    case RoDidiNode::Object:
        return 5001;
    case RoDidiNode::Variable:
        return 6001;
    case RoDidiNode::Method:
        return 7001;
    case RoDidiNode::View:
        return 8001;
    default:
        return 1;
    }
}

void setDefaultNodeIdStartHook(NodeIdStartHook hook)
{
    startHook() = std::move(hook);
}

int defaultNodeIdStart(int nodeClass)
{
    if (startHook())
        return startHook()(nodeClass);
    return builtInNodeIdStart(nodeClass);
}

UaNodeId uniqueNodeId(int nodeClass, quint16 namespaceIndex)
{
    const quint32 start = quint32(defaultNodeIdStart(nodeClass));
    const HintKey key{namespaceIndex, start};
    quint32 number = start;
    const auto hint = hints().constFind(key);
    if (hint != hints().constEnd() && hint.value() > start)
        number = hint.value();
    UaNodeId candidate(number, namespaceIndex);
    while (findNode(candidate)) {
        if (number == 0xFFFFFFFFu)
            break; // the namespace is full; answer the last number
        candidate.setNumericIdentifier(++number);
    }
    hints().insert(key, number);
    return candidate;
}

void setClearProgressFactory(ClearProgressFactory factory)
{
    progressFactory() = std::move(factory);
}

void clearInformationModel()
{
    int count = int(registry().size());
    std::unique_ptr<ClearProgress> progress;
    if (progressFactory())
        progress = progressFactory()(count);
    qDebug() << QStringLiteral("No of nodes %1").arg(count);
    const QList<UaNodeId> keys = registry().keys();
    for (const UaNodeId& key : keys) {
        if (RoDidiNode* node = findNode(key))
            delete node;
        if (progress)
            progress->setValue(count);
        --count;
        if (count % 100 == 0)
            qDebug() << QStringLiteral("Current %1").arg(count);
    }
    registry().clear();
    hints().clear();
    progress.reset();
}

namespace NodeRegistryAccess {

bool isTakenByOther(const UaNodeId& id, const RoDidiNode* node)
{
    const RoDidiNode* holder = findNode(id);
    return holder && holder != node;
}

bool enter(const UaNodeId& id, RoDidiNode* node)
{
    if (isTakenByOther(id, node))
        return false;
    registry().insert(id, QPointer<RoDidiNode>(node));
    return true;
}

void leave(const UaNodeId& id, const RoDidiNode* node)
{
    const auto it = registry().find(id);
    if (it == registry().end())
        return;
    // Only the entry of this node; a dead entry goes too.
    if (it.value().isNull() || it.value().data() == node) {
        registry().erase(it);
        lowerHints(id);
    }
}

} // namespace NodeRegistryAccess
