/*
 * Presents a tree of nodes as a Qt item model with one top row, the root, whose children are the
 * array's rows. The nodes give order and ownership, while values go by row number through the
 * subclass's elementValue and setElementValue. A click runs from sltClicked through flags to the
 * slot of its column, which changes the children between the begin and end calls and then emits
 * valueChanged. The last child counts as the empty row, and flags keeps it from being moved or
 * deleted.
 */
#include "widgets/fields/arraymodel.h"

#include <QIcon>

// ArrayModelNode

ArrayModelNode::ArrayModelNode() = default;

ArrayModelNode::~ArrayModelNode()
{
    // Deletes the whole subtree, as each child does the same. A node does not leave its parent's
    // list when it dies, so delete children only through removeChild or deleteChildren.
    qDeleteAll(m_children);
}

ArrayModelNode* ArrayModelNode::child(int i) const
{
    // Gives null for a position out of range.
    return m_children.value(i);
}

ArrayModelNode* ArrayModelNode::parentNode() const
{
    return m_parent;
}

void ArrayModelNode::appendChild(ArrayModelNode* node)
{
    node->m_parent = this;
    m_children.append(node);
}

int ArrayModelNode::rowInParent() const
{
    if (!m_parent)
        return 0;
    const qsizetype row = m_parent->m_children.indexOf(const_cast<ArrayModelNode*>(this));
    // Falls back to 0 if the parent does not list this node, so callers never get -1.
    return row < 0 ? 0 : int(row);
}

void ArrayModelNode::moveChild(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_children.size() || to >= m_children.size())
        return;
    // The second number is the final position: moving 0 to 2 in A, B, C gives B, C, A.
    m_children.move(from, to);
}

void ArrayModelNode::removeChild(int position)
{
    if (position < 0 || position >= m_children.size())
        return;
    delete m_children.takeAt(position);
}

void ArrayModelNode::deleteChildren()
{
    qDeleteAll(m_children);
    m_children.clear();
}

// ArrayModel

ArrayModel::ArrayModel(QObject* parent) : QAbstractItemModel(parent), m_rootNode(new ArrayModelNode) {}

ArrayModel::~ArrayModel()
{
    delete m_rootNode;
}

ArrayModelNode* ArrayModel::nodeOf(const QModelIndex& index) const
{
    // The pointer was stored by createIndex, so the cast holds only for indexes of this model.
    return index.isValid() ? static_cast<ArrayModelNode*>(index.internalPointer()) : nullptr;
}

void ArrayModel::appendNode(ArrayModelNode* node)
{
    m_rootNode->appendChild(node);
    // Lets a node ask for a new empty row; a node added by appendChild alone has no such
    // connection.
    connect(node, &ArrayModelNode::addEmptyNode, this, &ArrayModel::addEmptyNode);
}

void ArrayModel::clear()
{
    m_rootNode->deleteChildren();
}

QModelIndex ArrayModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    // hasIndex has already limited the top level to row 0, which is the root.
    if (!parent.isValid())
        return createIndex(0, column, m_rootNode);
    ArrayModelNode* node = nodeOf(parent)->child(row);
    return node ? createIndex(row, column, node) : QModelIndex();
}

QModelIndex ArrayModel::parent(const QModelIndex& index) const
{
    ArrayModelNode* node = nodeOf(index);
    if (!node || node == m_rootNode)
        return QModelIndex();
    ArrayModelNode* parentNode = node->parentNode();
    if (!parentNode)
        return QModelIndex();
    // Parents are reported in column 0, the only column that rowCount gives children.
    return createIndex(parentNode->parentNode() ? parentNode->rowInParent() : 0, 0, parentNode);
}

int ArrayModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return 1;
    return nodeOf(parent)->childCount();
}

int ArrayModel::columnCount(const QModelIndex&) const
{
    // The value, three icon columns, and a last column that shows neither text nor icon.
    return 5;
}

QVariant ArrayModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? elementDisplay(index) : QVariant();
    case Qt::DecorationRole:
        switch (index.column()) {
        case 1: return QIcon(QStringLiteral(":/icons/up.png"));
        case 2: return QIcon(QStringLiteral(":/icons/down.png"));
        case 3: return QIcon(QStringLiteral(":/icons/delete.png"));
        default: return QVariant();
        }
    case Qt::UserRole:
        return dataTypeId().toShortString();
    case Qt::UserRole + 1:
        // The root row stands for no element.
        if (nodeOf(index) == m_rootNode)
            return QVariant();
        return QVariant::fromValue(elementValue(index.row()));
    default:
        return QVariant();
    }
}

bool ArrayModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Qt's default EditRole is refused; an editor has to write with Qt::UserRole + 1, the role
    // under which data hands out the value.
    if (!index.isValid() || role != Qt::UserRole + 1 || nodeOf(index) == m_rootNode)
        return false;
    // A variant of another type is a Null value.
    setElementValue(index.row(), value.metaType() == QMetaType::fromType<UaValue>() ? value.value<UaValue>() : UaValue());
    emit valueChanged();
    return true;
}

QVariant ArrayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return tr("Value");
    return QVariant();
}

Qt::ItemFlags ArrayModel::flags(const QModelIndex& index) const
{
    ArrayModelNode* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    const Qt::ItemFlags enabled = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Counts the empty row too. With three elements n is 4: up works in rows 1 and 2, down in rows
    // 0 and 1, and delete in rows 0 to 2.
    const int n = m_rootNode->childCount();
    const int r = node->rowInParent();
    const bool hasParent = node->parentNode() != nullptr;
    switch (index.column()) {
    case 0: return enabled | Qt::ItemIsEditable;
    case 1: return hasParent && r > 0 && r <= n - 2 ? enabled : Qt::NoItemFlags;
    case 2: return hasParent && r < n - 2 ? enabled : Qt::NoItemFlags;
    case 3: return hasParent && r < n - 1 ? enabled : Qt::NoItemFlags;
    default: return enabled;
    }
}

void ArrayModel::sltUp(const QModelIndex& index)
{
    const QModelIndex parent = index.parent();
    const int r = index.row();
    // Rows are inserted before the destination, so r - 1 puts the row above its neighbour.
    // beginMoveRows must come before the nodes change, so that views and persistent indexes can
    // follow.
    if (r <= 0 || !beginMoveRows(parent, r, r, parent, r - 1))
        return;
    m_rootNode->moveChild(r, r - 1);
    endMoveRows();
    emit valueChanged();
}

void ArrayModel::sltDown(const QModelIndex& index)
{
    const QModelIndex parent = index.parent();
    const int r = index.row();
    // Announced as the lower row moving up, because Qt refuses r + 1 as the destination of row r.
    // For r = 1, row 2 goes before row 1, the same order that moveChild(1, 2) makes.
    if (r + 1 >= m_rootNode->childCount() || !beginMoveRows(parent, r + 1, r + 1, parent, r))
        return;
    m_rootNode->moveChild(r, r + 1);
    endMoveRows();
    emit valueChanged();
}

void ArrayModel::sltRemoveChild(const QModelIndex& index)
{
    const QModelIndex parent = index.parent();
    const int r = index.row();
    if (r < 0 || r >= m_rootNode->childCount())
        return;
    beginRemoveRows(parent, r, r);
    m_rootNode->removeChild(r);
    endRemoveRows();
    emit valueChanged();
}

void ArrayModel::sltClicked(const QModelIndex& index)
{
    // The move slots check only the ends of the list; this test is what keeps clicks from moving
    // the empty last row.
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEnabled))
        return;
    switch (index.column()) {
    case 1: sltUp(index); break;
    case 2: sltDown(index); break;
    case 3: sltRemoveChild(index); break;
    default: break;
    }
}
