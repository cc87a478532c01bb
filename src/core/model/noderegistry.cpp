#include "core/model/noderegistry.h"

#include <vector>

#include "core/model/nodelookuptable.h"
#include "core/model/rodidinode.h"
#include "core/model/typenameindex.h"
#include "core/values/debuglog.h"

#include <QDebug>
#include <QHash>
#include <QLoggingCategory>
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

void eraseEntry(const UaNodeId& id)
{
    NodeRegistry& map = registry();
    LastEntry& last = lastEntry();
    const bool hinted = last.afterErasedValid && map.isDetached() && last.afterErased != map.end()
                        && last.afterErased.key() == id;
    const NodeRegistry::iterator it = hinted ? last.afterErased : map.find(id);
    forgetLastEntry();
    if (it == map.end())
        return;
    last.afterErased = map.erase(it);
    last.afterErasedValid = map.isDetached();
}

// The same entries by hash, beside the ordered map: look-ups (most of them
// for NodeIds of nodes already gone while a model is deleted) cost no tree
// walk. The ordered map stays the one that is walked.
NodeLookupTable& lookup()
{
    static NodeLookupTable table;
    return table;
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

// Entries of deleted nodes leave the ordered map lazily: the destructor only
// notes them (their guarded value reads null once the node is gone) and the
// map drops them before anyone walks it. Deleting a model thus costs no tree
// walk per node; the map's content as seen through nodeRegistry() is exact.
QList<UaNodeId>& pendingErase()
{
    static QList<UaNodeId> ids;
    return ids;
}

void reserveErasures(qsizetype nodes)
{
    QList<UaNodeId>& pending = pendingErase();
    if (nodes > 0)
        pending.reserve(pending.size() + qMin(nodes, qsizetype(registry().size())));
}

void purge()
{
    QList<UaNodeId>& pending = pendingErase();
    if (pending.isEmpty() || clearWalk().active)
        return;
    NodeRegistry& map = registry();
    QList<UaNodeId> still; // nodes whose destructor is still running
    if (pending.size() * 2 > map.size()) {
        // Most entries are dead (a model was removed): copying the live ones
        // into a new map in key order is cheaper than erasing the dead ones.
        NodeRegistry live;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            RoDidiNode* node = it.value().data();
            if (!node)
                continue;
            if (node->isBeingDeleted())
                still.append(it.key());
            live.insert(live.cend(), it.key(), it.value());
        }
        forgetLastEntry();
        map.swap(live);
    } else if (pending.size() * 8 > map.size()) {
        forgetLastEntry();
        for (auto it = map.begin(); it != map.end();) {
            RoDidiNode* node = it.value().data();
            if (!node) {
                it = map.erase(it);
                continue;
            }
            if (node->isBeingDeleted())
                still.append(it.key());
            ++it;
        }
    } else {
        for (const UaNodeId& id : std::as_const(pending)) {
            const auto it = map.find(id);
            if (it == map.end())
                continue;
            RoDidiNode* node = it.value().data();
            if (!node) {
                forgetLastEntry();
                map.erase(it);
            }
            else if (node->isBeingDeleted())
                still.append(id);
        }
    }
    pending = still;
}

} // namespace

const NodeRegistry& nodeRegistry()
{
    purge();
    return registry();
}

RoDidiNode* findNode(const UaNodeId& id)
{
    const QPointer<RoDidiNode>* entry = lookup().find(id);
    return entry ? entry->data() : nullptr;
}

void prefetchNodeLookup(const UaNodeId& id)
{
    lookup().prefetch(id);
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
    if (lookup().remove(id)) {
        noteEntriesChanged();
        noteWalkDisturbed();
        eraseEntry(id);
        lowerHints(id);
    }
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

void reserveNodeRegistry(qsizetype more)
{
    if (more > 0)
        lookup().reserve(lookup().size() + more);
}

#ifdef __GLIBC__
namespace {

int& bulkDeletionDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

BulkNodeDeletion::BulkNodeDeletion(qsizetype nodes)
{
    reserveErasures(nodes);
    if (bulkDeletionDepth()++ == 0)
        mallopt(M_MXFAST, 0);
}

BulkNodeDeletion::~BulkNodeDeletion()
{
    // glibc's default: 64 * sizeof(size_t) / 4.
    if (--bulkDeletionDepth() == 0)
        mallopt(M_MXFAST, int(16 * sizeof(size_t)));
}
#else
BulkNodeDeletion::BulkNodeDeletion(qsizetype nodes)
{
    reserveErasures(nodes);
}
BulkNodeDeletion::~BulkNodeDeletion() = default;
#endif

namespace {

// The progress lines of a clear. Their text is built in room taken once: a
// request for memory in the middle of freeing a large model makes glibc sort
// every block freed since its last request, missing the cache at each, and
// the usual debug stream asks for some on every line.
class ClearCountLine
{
public:
    ClearCountLine() { m_text.reserve(32); }

    void write(int count, const char* prefix = "Current ")
    {
        if (!lcDebugLog().isDebugEnabled())
            return;
        m_text.resize(0);
        m_text.append(QLatin1StringView(prefix));
        char digits[16];
        int n = 0;
        unsigned value = unsigned(qMax(0, count));
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        while (n > 0)
            m_text.append(QLatin1Char(digits[--n]));
        const QMessageLogContext context(__FILE__, __LINE__, Q_FUNC_INFO, lcDebugLog().categoryName());
        qt_message_output(QtDebugMsg, context, m_text);
    }

private:
    QString m_text;
};

} // namespace

void clearInformationModel()
{
    // Everything goes: the type names are not followed node by node.
    TypeNameIndex::reset();
    int count = int(nodeRegistry().size());
    // No erase list to size: the walk below erases the entries itself.
    const BulkNodeDeletion bulk;
    std::unique_ptr<ClearProgress> progress;
    if (progressFactory())
        progress = progressFactory()(count);
    ClearCountLine countLine;
    countLine.write(count, "No of nodes ");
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
                    countLine.write(count);
            }
        }
    }
    walk = ClearWalk();
    forgetLastEntry();
    noteEntriesChanged();
    lookup().clear();
    // Released, not only emptied: a large model's list would stay behind.
    pendingErase() = QList<UaNodeId>();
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
    lookup().insert(id, entry);
    noteRegistered(id);
    TypeNameIndex::noteNodeChanged(node);
    return true;
}

void leave(const UaNodeId& id, const RoDidiNode* node, bool nodeDying)
{
    const QPointer<RoDidiNode>* entry = lookup().find(id);
    if (!entry)
        return;
    // Only the entry of this node; a dead entry goes too.
    if (entry->isNull() || entry->data() == node) {
        noteEntriesChanged();
        TypeNameIndex::noteNodeChanged(node);
        lookup().remove(id);
        if (nodeDying) {
            // A clear's walk erases the entry when it gets there.
            if (!clearWalk().active)
                pendingErase().append(id);
        } else {
            noteWalkDisturbed();
            eraseEntry(id);
        }
        lowerHints(id);
    }
}

} // namespace NodeRegistryAccess
