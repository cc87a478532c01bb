/*
 * Collects type nodes from up to two trees into a flat list and serves it as a one-column model.
 * setRootNodes() fills it through addTree() and appendItem(), which extends the items and their
 * hashes together, so a row number means the same type in both lists. data() applies the namespace
 * limit when a row is read, while nodeByName() searches without it.
 */
#include "widgets/fields/typecompletermodel.h"

#include "core/model/referencewalk.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"

#include <QFont>

TypeCompleterItem::TypeCompleterItem(RoDidiNode* node)
    : m_node(guardOf(node))
{
    const QString name = node->browseName().name();
    // This constructor copies the characters; plain assignment would share the buffer of the
    // node's name.
    m_text = QString(name.constData(), name.size());
    m_namespaceIndex = node->nodeId().namespaceIndex();
}

// The limit starts at the highest index in use: 3 namespaces give 2. Without qMax() an empty table
// would give -1, which becomes 65535 as a quint16.
TypeCompleterModel::TypeCompleterModel(QObject* parent)
    : QAbstractItemModel(parent), m_maximumNamespaceIndex(quint16(qMax(0, namespaceCount() - 1)))
{
}

void TypeCompleterModel::setRootNodes(RoDidiNode* root, RoDidiNode* secondRoot)
{
    // appendItem() announces no inserted rows, so this reset, held open around both trees, is what
    // tells attached views about them.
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
    ReferenceWalk walk(WalkedReferences::ofTypes({StandardIds::hasSubtype()}, WalkedReferences::WithSubtypes));
    // Types listed from the first tree count as reached, so the second walk does not list them
    // again. If the new root is itself listed, the earlier walk has already entered its subtypes
    // and nothing is left to add.
    for (const TypeCompleterItem& item : std::as_const(m_items)) {
        if (item.node() == root)
            return;
        walk.markReached(item.node());
    }
    appendItem(root);
    walk.run(root, [this](const WalkStep& step) {
        appendItem(step.node);
        return WalkAnswer::Enter;
    });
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
            // A row whose node is gone does not end the search, so a later type of the same name
            // can still be found.
            if (RoDidiNode* node = item.node())
                return node;
        }
    }
    return nullptr;
}

QModelIndex TypeCompleterModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_items.size())
        return QModelIndex();
    // The stored pointer addresses an element of m_items and is good only until the list grows and
    // moves; data() therefore goes by the row.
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
