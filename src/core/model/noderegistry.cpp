#include "core/model/noderegistry.h"

#include <vector>

#include "core/model/rodidinode.h"
#include "core/model/typenameindex.h"
#include "core/values/debuglog.h"

#include <QDebug>
#include <QHash>
#include <QtAlgorithms>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

NodeRegistry& registry()
{
    static NodeRegistry map;
    return map;
}

// The entry entered last. New nodes mostly get the next NodeId of their
// namespace, so their entry goes right behind it: the insert is then given
// the place and costs no walk down the tree. Any removal forgets it.
struct LastEntry
{
    NodeRegistry::iterator it;
    bool valid = false;
    // The entry behind the one erased last: the children of a folder mostly
    // hold NodeIds in a row and go in that order, so each next erase finds
    // its entry here. Any insert forgets it.
    NodeRegistry::iterator afterErased;
    bool afterErasedValid = false;
};

LastEntry& lastEntry()
{
    static LastEntry last;
    return last;
}

void forgetLastEntry()
{
    lastEntry().valid = false;
    lastEntry().afterErasedValid = false;
}

// The last namespace walk, valid until an entry is added or removed.
struct NamespaceWalk
{
    quint64 generation = 0;
    int ns = -1;
    QList<QPointer<RoDidiNode>> guarded;
    QList<RoDidiNode*> plain;
};

quint64& entriesGeneration()
{
    static quint64 generation = 1;
    return generation;
}

NamespaceWalk& cachedWalk()
{
    static NamespaceWalk walk;
    return walk;
}

quint64& contentGeneration()
{
    static quint64 generation = 1;
    return generation;
}

void noteEntriesChanged()
{
    ++entriesGeneration();
    ++contentGeneration();
    // A stale walk goes at once: its guards would outlive the deleted nodes,
    // scattered over the memory they leave free.
    NamespaceWalk& walk = cachedWalk();
    if (walk.ns >= 0)
        walk = NamespaceWalk();
}

// While clearInformationModel walks the ordered map itself, the entries of
// dying nodes stay for the walk to erase, and any other insert or erase marks
// the walk disturbed: its place may be gone (or the map copied), so it finds
// its place again.
struct ClearWalk
{
    bool active = false;
    bool disturbed = false;
};

ClearWalk& clearWalk()
{
    static ClearWalk walk;
    return walk;
}

void noteWalkDisturbed()
{
    ClearWalk& walk = clearWalk();
    if (walk.active)
        walk.disturbed = true;
}

void insertEntry(const UaNodeId& id, const QPointer<RoDidiNode>& entry)
{
    noteEntriesChanged();
    noteWalkDisturbed();
    NodeRegistry& map = registry();
    LastEntry& last = lastEntry();
    last.afterErasedValid = false;
    if (last.valid && map.isDetached() && last.it.key() < id) {
        const NodeRegistry::iterator next = std::next(last.it);
        if (next == map.end() || id < next.key()) {
            last.it = map.insert(next, id, entry);
            return;
        }
    }
    last.it = map.insert(id, entry);
    last.valid = true;
}

// The entry stored under the NodeId, trying the one behind the entry erased
// last first: removals mostly come in NodeId order.
NodeRegistry::iterator entryOf(const UaNodeId& id)
{
    NodeRegistry& map = registry();
    LastEntry& last = lastEntry();
    if (last.afterErasedValid && map.isDetached() && last.afterErased != map.end() && last.afterErased.key() == id)
        return last.afterErased;
    // A shared map is copied by the find: a clear's place in it is gone.
    if (!map.isDetached())
        noteWalkDisturbed();
    return map.find(id);
}

void eraseEntry(NodeRegistry::iterator it)
{
    NodeRegistry& map = registry();
    LastEntry& last = lastEntry();
    forgetLastEntry();
    last.afterErased = map.erase(it);
    last.afterErasedValid = map.isDetached();
}

// Per namespace, the highest numeric identifier registered since the last
// clear (never lowered on removal): a number above it is free without a
// look-up, which in a large model misses the cache every time.
std::vector<quint32>& numericBounds()
{
    static std::vector<quint32> bounds;
    return bounds;
}

void noteRegistered(const UaNodeId& id)
{
    if (id.identifierType() != UaNodeId::Numeric)
        return;
    std::vector<quint32>& bounds = numericBounds();
    const size_t ns = id.namespaceIndex();
    if (ns >= bounds.size())
        bounds.resize(ns + 1, 0);
    bounds[ns] = qMax(bounds[ns], id.numericIdentifier());
}

bool certainlyFree(quint32 number, quint16 ns)
{
    const std::vector<quint32>& bounds = numericBounds();
    return ns >= bounds.size() || number > bounds[ns];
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

// Beside the hint, the numbers below it that were freed since: the smallest of
// them that is still free is the answer. Lowering the hint instead would make
// the next search count up over every used number again.
// The freed numbers are bits above the start (one word per 64 numbers), so
// that deleting a whole model costs no allocation per node.
struct FreedNumbers
{
    std::vector<quint64> words;
    size_t lowestWord = 0; // no bit is set below this word
    size_t count = 0;

    bool empty() const { return count == 0; }
    void insert(quint32 offset)
    {
        const size_t word = offset / 64;
        if (word >= words.size())
            words.resize(word + 1, 0);
        const quint64 bit = quint64(1) << (offset % 64);
        if (words[word] & bit)
            return;
        words[word] |= bit;
        ++count;
        if (word < lowestWord)
            lowestWord = word;
    }
    // The smallest freed offset; only when not empty.
    quint32 first()
    {
        while (words[lowestWord] == 0)
            ++lowestWord;
        return quint32(lowestWord * 64 + size_t(qCountTrailingZeroBits(words[lowestWord])));
    }
    void erase(quint32 offset)
    {
        quint64& word = words[offset / 64];
        const quint64 bit = quint64(1) << (offset % 64);
        if (word & bit) {
            word &= ~bit;
            --count;
        }
        if (count == 0) {
            words.clear();
            lowestWord = 0;
        }
    }
};

struct HintState
{
    quint32 next = 0;
    FreedNumbers freed; // offsets from the start
};

QHash<HintKey, HintState>& hints()
{
    static QHash<HintKey, HintState> map;
    return map;
}

void lowerHints(const UaNodeId& id)
{
    if (id.identifierType() != UaNodeId::Numeric || hints().isEmpty())
        return;
    const quint32 number = id.numericIdentifier();
    for (auto it = hints().begin(); it != hints().end(); ++it) {
        if (it.key().ns == id.namespaceIndex() && it.key().start <= number && number < it.value().next)
            it.value().freed.insert(number - it.key().start);
    }
}

} // namespace

const NodeRegistry& nodeRegistry()
{
    return registry();
}

RoDidiNode* findNode(const UaNodeId& id)
{
    const NodeRegistry& map = registry();
    const auto it = map.constFind(id);
    return it == map.cend() ? nullptr : it.value().data();
}

namespace {

NamespaceWalk& namespaceWalk(quint16 ns)
{
    NamespaceWalk& walk = cachedWalk();
    if (walk.generation == entriesGeneration() && walk.ns == ns)
        return walk;
    walk = NamespaceWalk();
    const NodeRegistry& map = nodeRegistry();
    for (auto it = map.lowerBound(UaNodeId(0u, ns)); it != map.constEnd(); ++it) {
        if (it.key().namespaceIndex() != ns)
            break;
        // Both lists at once: each guard is read once, while it is in the
        // cache.
        if (RoDidiNode* node = it.value().data()) {
            walk.guarded.append(it.value());
            walk.plain.append(node);
        }
    }
    walk.generation = entriesGeneration();
    walk.ns = ns;
    return walk;
}

} // namespace

QList<QPointer<RoDidiNode>> namespaceNodes(quint16 ns)
{
    // Every removal moves the generation on: no entry here names a node gone.
    return namespaceWalk(ns).guarded;
}

QList<RoDidiNode*> plainNamespaceNodes(quint16 ns)
{
    return namespaceWalk(ns).plain;
}

void removeNodeFromRegistry(const UaNodeId& id)
{
    const NodeRegistry::iterator it = entryOf(id);
    if (it == registry().end())
        return;
    noteEntriesChanged();
    noteWalkDisturbed();
    eraseEntry(it);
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
    HintState& state = hints()[key];
    // A freed number is handed out until a node takes it; then it leaves the set.
    while (!state.freed.empty()) {
        const quint32 offset = state.freed.first();
        const UaNodeId freed(start + offset, namespaceIndex);
        if (!findNode(freed))
            return freed;
        state.freed.erase(offset);
    }
    quint32 number = state.next > start ? state.next : start;
    UaNodeId candidate(number, namespaceIndex);
    while (!certainlyFree(number, namespaceIndex) && findNode(candidate)) {
        if (number == 0xFFFFFFFFu)
            break; // the namespace is full; answer the last number
        candidate.setNumericIdentifier(++number);
    }
    state.next = number;
    return candidate;
}

void setClearProgressFactory(ClearProgressFactory factory)
{
    progressFactory() = std::move(factory);
}

#ifdef __GLIBC__
namespace {

int& bulkDeletionDepth()
{
    static int depth = 0;
    return depth;
}

// Kept for its A/B at 50 000 nodes (bench_addressspace): removing a model or
// clearing takes about half the time. QUORVELLE_NO_MALLOPT=1 turns it off.
bool tunesFastBins()
{
    static const bool tunes = qEnvironmentVariableIsEmpty("QUORVELLE_NO_MALLOPT");
    return tunes;
}

} // namespace

BulkNodeDeletion::BulkNodeDeletion()
{
    if (bulkDeletionDepth()++ == 0 && tunesFastBins())
        mallopt(M_MXFAST, 0);
}

BulkNodeDeletion::~BulkNodeDeletion()
{
    // glibc's default: 64 * sizeof(size_t) / 4.
    if (--bulkDeletionDepth() == 0 && tunesFastBins())
        mallopt(M_MXFAST, int(16 * sizeof(size_t)));
}
#else
BulkNodeDeletion::BulkNodeDeletion() = default;
BulkNodeDeletion::~BulkNodeDeletion() = default;
#endif

void clearInformationModel()
{
    // Everything goes: the type names are not followed node by node.
    TypeNameIndex::reset();
    int count = int(nodeRegistry().size());
    const BulkNodeDeletion bulk;
    std::unique_ptr<ClearProgress> progress;
    if (progressFactory())
        progress = progressFactory()(count);
    qCDebug(lcDebugLog).noquote() << QStringLiteral("No of nodes %1").arg(count);
    // Everything goes: no deleted number needs to be remembered as free.
    hints().clear();
    // The map is walked in key order in place, each entry erased once its
    // node is gone: a list of the keys and a look-up per key would each be
    // one more walk over memory that a large model has long left in the
    // cache. Entries of nodes that others delete stay until the walk reaches
    // them.
    NodeRegistry& map = registry();
    ClearWalk& walk = clearWalk();
    walk.active = true;
    forgetLastEntry();
    // A destructor that enters a node behind the walk makes it start again.
    while (!map.isEmpty()) {
        for (auto it = map.begin(); it != map.end();) {
            const UaNodeId key = it.key();
            walk.disturbed = false;
            if (RoDidiNode* node = it.value().data())
                delete node;
            if (walk.disturbed) {
                forgetLastEntry();
                it = map.find(key);
                if (it == map.end()) {
                    it = map.upperBound(key);
                    continue;
                }
            }
            it = map.erase(it);
            // The entry a removal remembered may be the one just erased.
            forgetLastEntry();
            if (count > 0) {
                if (progress)
                    progress->setValue(count);
                --count;
                if (count % 100 == 0)
                    qCDebug(lcDebugLog).noquote() << QStringLiteral("Current %1").arg(count);
            }
        }
    }
    walk = ClearWalk();
    forgetLastEntry();
    noteEntriesChanged();
    numericBounds().clear();
    hints().clear();
    progress.reset();
}

quint64 addressSpaceGeneration()
{
    return contentGeneration();
}

namespace NodeRegistryAccess {

void noteContentChanged()
{
    ++contentGeneration();
}

bool isTakenByOther(const UaNodeId& id, const RoDidiNode* node)
{
    const RoDidiNode* holder = findNode(id);
    return holder && holder != node;
}

bool enter(const UaNodeId& id, RoDidiNode* node)
{
    if (isTakenByOther(id, node))
        return false;
    const QPointer<RoDidiNode> entry = guardOf(node);
    insertEntry(id, entry);
    noteRegistered(id);
    TypeNameIndex::noteNodeChanged(node);
    return true;
}

void leave(const UaNodeId& id, const RoDidiNode* node, bool nodeDying)
{
    const NodeRegistry::iterator it = entryOf(id);
    if (it == registry().end())
        return;
    // Only the entry of this node; a dead entry goes too.
    if (!it.value().isNull() && it.value().data() != node)
        return;
    noteEntriesChanged();
    TypeNameIndex::noteNodeChanged(node);
    if (nodeDying && clearWalk().active) {
        // The clear's walk erases the entry when it gets there; until then
        // it names no node.
        it.value() = QPointer<RoDidiNode>();
    } else {
        noteWalkDisturbed();
        eraseEntry(it);
    }
    lowerHints(id);
}

} // namespace NodeRegistryAccess
