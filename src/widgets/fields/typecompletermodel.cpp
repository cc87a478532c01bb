#include "widgets/fields/typecompletermodel.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"

#include <QFont>
#include <QHashFunctions>
#include <QSet>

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

// Depth first in the order of each type's reference list, along HasSubtype
// and its subtypes. A type is listed once, however many references lead to
// it: a HasSubtype loop in a damaged model would otherwise never end, and a
// type that names two supertypes is listed below the first one reached.
void TypeCompleterModel::addTree(RoDidiNode* root)
{
    const QList<UaNodeId> subtypeFamily = RoDidiNode::subtypeIds(UaNodeId(45, 0), true);
    struct Frame
    {
        RoDidiNode* node;
        QList<QPointer<UaReference>> references;
        qsizetype next;
    };
    QSet<const RoDidiNode*> listed;
    for (const TypeCompleterItem& item : std::as_const(m_items))
        listed.insert(item.node());
    if (listed.contains(root))
        return;
    listed.insert(root);
    appendItem(root);
    QList<Frame> stack{Frame{root, root->references(), 0}};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        if (frame.next >= frame.references.size()) {
            stack.removeLast();
            continue;
        }
        UaReference* reference = frame.references.at(frame.next++).data();
        // A reference from this node holds it as its stored source.
        if (!reference || reference->storedSource() != frame.node
            || !subtypeFamily.contains(reference->referenceTypeId())) {
            continue;
        }
        RoDidiNode* target = reference->storedTarget();
        if (!target)
            target = reference->target().data();
        if (!target || listed.contains(target))
            continue;
        listed.insert(target);
        appendItem(target);
        stack.append(Frame{target, target->references(), 0});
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
    if (row < m_items.size()) {
        // The count stands in the header of the text's block; data_ptr()
        // neither detaches nor changes the text.
        auto& text = const_cast<QString&>(m_items.at(row).text());
        if (const QArrayData* header = text.data_ptr().d_ptr())
            __builtin_prefetch(header, 1);
    }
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
