#include "widgets/fields/typecompletermodel.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/textprefetch.h"

#include <QFont>
#include <QHashFunctions>
#include <QSet>

#include <vector>

TypeCompleterItem::TypeCompleterItem(RoDidiNode* node)
    : m_node(guardOf(node))
{
    const QString name = node->browseName().name();
    m_text = QString(name.constData(), name.size());
    m_namespaceIndex = node->nodeId().namespaceIndex();
}

TypeCompleterModel::TypeCompleterModel(QObject* parent)
    : QAbstractItemModel(parent), m_maximumNamespaceIndex(quint16(qMax(0, namespaceCount() - 1)))
{
}

void TypeCompleterModel::setRootNodes(RoDidiNode* root, RoDidiNode* secondRoot)
{
    beginResetModel();
    if (root)
        addTree(root);
    if (secondRoot)
        addTree(secondRoot);
    endResetModel();
}

namespace {

// The position of each node in a list of nodes, looked up by address: one
// open table of addresses and one of positions, so that a look-up reads one
// place in memory where a QHash reads two.
class NodePositions
{
public:
    NodePositions() : m_nodes(InitialSize, nullptr), m_positions(InitialSize), m_mask(InitialSize - 1) {}

    // The position of the node, or -1 after entering it at `position`.
    qsizetype findOrInsert(const RoDidiNode* node, qsizetype position)
    {
        if (2 * (m_count + 1) > m_nodes.size())
            grow();
        for (size_t slot = slotOf(node);; slot = (slot + 1) & m_mask) {
            if (m_nodes[slot] == node)
                return m_positions[slot];
            if (!m_nodes[slot]) {
                m_nodes[slot] = node;
                m_positions[slot] = position;
                ++m_count;
                return -1;
            }
        }
    }

private:
    static constexpr size_t InitialSize = 1024;

    size_t slotOf(const RoDidiNode* node) const
    {
        // Fibonacci hashing: the high bits of the product spread addresses
        // that differ in their low bits only.
        return size_t((quintptr(node) >> 3) * quint64(0x9E3779B97F4A7C15) >> 20) & m_mask;
    }

    void grow()
    {
        std::vector<const RoDidiNode*> nodes(2 * m_nodes.size(), nullptr);
        std::vector<qsizetype> positions(2 * m_nodes.size());
        nodes.swap(m_nodes);
        positions.swap(m_positions);
        m_mask = m_nodes.size() - 1;
        m_count = 0;
        for (size_t slot = 0; slot < nodes.size(); ++slot) {
            if (nodes[slot])
                findOrInsert(nodes[slot], positions[slot]);
        }
    }

    std::vector<const RoDidiNode*> m_nodes;
    std::vector<qsizetype> m_positions;
    size_t m_mask;
    size_t m_count = 0;
};

} // namespace

// Depth first in the order of each type's reference list, along HasSubtype
// and its subtypes. A type is listed once, however many references lead to
// it: a HasSubtype loop in a damaged model would otherwise never end, and a
// type that names two supertypes is listed below the first one reached.
//
// The lists are read breadth first, with the nodes some places ahead being
// fetched meanwhile, and the depth-first order is then made from what they
// held; the rows, too, are made with the nodes ahead being fetched. Read one
// node at a time, a large model waits for memory at every node.
void TypeCompleterModel::addTree(RoDidiNode* root)
{
    QSet<const RoDidiNode*> listedBefore;
    for (const TypeCompleterItem& item : std::as_const(m_items))
        listedBefore.insert(item.node());
    if (listedBefore.contains(root))
        return;
    const QList<UaNodeId> subtypeFamily = RoDidiNode::subtypeIds(UaNodeId(StandardNodeIds::HasSubtype, 0), true);

    // Every type reached, each once, and for each the positions of the
    // subtypes its list names, in list order.
    QList<RoDidiNode*> reached{root};
    // The reference each was first reached by: a subtype's list holds it as
    // an inverse entry, which need not be read again.
    QList<const UaReference*> reachedBy{nullptr};
    NodePositions positions;
    positions.findOrInsert(root, 0);
    QList<qsizetype> subtypes;
    QList<qsizetype> firstSubtype;
    for (qsizetype i = 0; i < reached.size(); ++i) {
        for (int step = 0; step < 4; ++step) {
            const qsizetype ahead = i + (4 - step) * PrefetchStep;
            if (ahead < reached.size())
                reached.at(ahead)->prefetchReferences(step, reachedBy.at(ahead));
        }
        RoDidiNode* node = reached.at(i);
        firstSubtype.append(subtypes.size());
        const UaReference* known = reachedBy.at(i);
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& entry : references) {
            if (guardedAddress(entry) == known)
                continue;
            UaReference* reference = entry.data();
            // A reference from this node holds it as its stored source.
            if (!reference || reference->storedSource() != node
                || !subtypeFamily.contains(reference->referenceTypeId())) {
                continue;
            }
            RoDidiNode* target = reference->storedTarget();
            if (!target)
                target = reference->target().data();
            if (!target || listedBefore.contains(target))
                continue;
            qsizetype position = positions.findOrInsert(target, reached.size());
            if (position < 0) {
                position = reached.size();
                reached.append(target);
                reachedBy.append(reference);
            }
            subtypes.append(position);
        }
    }
    firstSubtype.append(subtypes.size());

    QList<RoDidiNode*> order;
    order.reserve(reached.size());
    QList<bool> listed(reached.size(), false);
    struct Frame
    {
        qsizetype position;
        qsizetype next;
    };
    listed[0] = true;
    order.append(root);
    QList<Frame> stack{Frame{0, firstSubtype.at(0)}};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        if (frame.next >= firstSubtype.at(frame.position + 1)) {
            stack.removeLast();
            continue;
        }
        const qsizetype position = subtypes.at(frame.next++);
        if (listed.at(position))
            continue;
        listed[position] = true;
        order.append(reached.at(position));
        stack.append(Frame{position, firstSubtype.at(position)});
    }

    m_items.reserve(m_items.size() + order.size());
    m_textHashes.reserve(m_textHashes.size() + order.size());
    const qsizetype count = order.size();
    for (qsizetype i = 0; i < count; ++i) {
        for (int step = 0; step < 3; ++step) {
            const qsizetype ahead = i + (3 - step) * PrefetchStep;
            if (ahead < count)
                order.at(ahead)->prefetchIdentity(step);
        }
        appendItem(order.at(i));
    }
}

void TypeCompleterModel::appendItem(RoDidiNode* node)
{
    m_items.append(TypeCompleterItem(node));
    m_textHashes.append(qHash(m_items.last().text()));
}

void TypeCompleterModel::setMaximumNamespaceIndex(quint16 limit)
{
    m_maximumNamespaceIndex = limit;
}

RoDidiNode* TypeCompleterModel::nodeByName(const QString& text) const
{
    const size_t hash = qHash(text);
    for (qsizetype row = 0; row < m_textHashes.size(); ++row) {
        if (m_textHashes.at(row) != hash)
            continue;
        const TypeCompleterItem& item = m_items.at(row);
        if (item.text() == text) {
            if (RoDidiNode* node = item.node())
                return node;
        }
    }
    return nullptr;
}

// The completer reads the rows in order, sharing each row's text: the shared
// count of a text not yet in the cache stalls every row (an atomic increment
// waits for its line), so the text some rows ahead is fetched beforehand.
void TypeCompleterModel::prefetchText(qsizetype row) const
{
    if (row < m_items.size())
        prefetchTextHeader(m_items.at(row).text());
}

QModelIndex TypeCompleterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_items.size())
        return QModelIndex();
    return createIndex(row, column, const_cast<TypeCompleterItem*>(&m_items.at(row)));
}

QModelIndex TypeCompleterModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int TypeCompleterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int TypeCompleterModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TypeCompleterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0 || index.row() >= m_items.size())
        return QVariant();
    const TypeCompleterItem& item = m_items.at(index.row());
    if (item.namespaceIndex() > m_maximumNamespaceIndex)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        prefetchText(index.row() + TextPrefetchDistance);
        return item.text();
    case Qt::FontRole: {
        RoDidiNode* node = item.node();
        if (node && node->isAbstract()) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return QVariant();
    }
    default:
        return QVariant();
    }
}
