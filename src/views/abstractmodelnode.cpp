/*
 * Keeps a tree of table rows and supplies default behaviour that derived rows can override. A row
 * holds its children as plain pointers and deletes them in its destructor. Changes to the child
 * list also update the position stored in the affected children, so row() can usually answer
 * without a search. Counting names up is separate from the tree: nextName works on the text alone
 * and does not look at siblings.
 */
#include "views/abstractmodelnode.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "views/abstractnodedocumentmodel.h"

#include <QAbstractItemModel>
#include <QWidget>

#include <utility>

namespace {

// The child table's model, told apart by its class name: it lives in the
// documents layer above.
AbstractNodeDocumentModel* childTableModel(QAbstractItemModel* model)
{
    if (!model || !model->inherits("NodeDocumentModel"))
        return nullptr;
    return qobject_cast<AbstractNodeDocumentModel*>(model);
}

// The trailing run of digits counted up, or "2" appended without one. The
// run is counted as a decimal text, so that no run is too long; leading
// zeros of the run are not kept.
QString countedUp(const QString& name)
{
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1) >= QLatin1Char('0') && name.at(digits - 1) <= QLatin1Char('9'))
        --digits;
    if (digits == name.size())
        return name + QLatin1Char('2');
    QString number = name.mid(digits);
    qsizetype i = number.size() - 1;
    // Nines at the end turn to zeros and carry to the left, as in 199 to 200. When i runs below 0
    // all digits were nines, so 99 has become 00 and needs a leading 1 to make 100.
    while (i >= 0 && number.at(i) == QLatin1Char('9')) {
        number[i] = QLatin1Char('0');
        --i;
    }
    if (i < 0)
        number.prepend(QLatin1Char('1'));
    else
        number[i] = QChar(number.at(i).unicode() + 1);
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return name.left(digits) + number;
}

} // namespace

AbstractModelNode::AbstractModelNode() = default;

AbstractModelNode::~AbstractModelNode()
{
    // This row is not taken out of its parent's list here. A child deleted on its own has to go
    // through removeChild first, or the parent would delete it a second time.
    deleteChildren();
}

QString AbstractModelNode::name() const
{
    return m_name;
}

int AbstractModelNode::childCount() const
{
    return int(m_children.size());
}

int AbstractModelNode::columnCount() const
{
    return 8;
}

QWidget* AbstractModelNode::editor(int, QWidget* parent)
{
    return new QWidget(parent);
}

void AbstractModelNode::setEditorData(QWidget*, const QModelIndex&) {}

void AbstractModelNode::setModelData(QWidget*, QAbstractItemModel* model, const QModelIndex&)
{
    if (AbstractNodeDocumentModel* table = childTableModel(model))
        table->setModified(true);
}

Qt::ItemFlags AbstractModelNode::flags(const QModelIndex&) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

AbstractModelNode* AbstractModelNode::clone(const QString&)
{
    return new AbstractModelNode;
}

QString AbstractModelNode::uniqueName()
{
    return QString();
}

int AbstractModelNode::nameColumn() const
{
    return 1;
}

AbstractModelNode::EditorSpace AbstractModelNode::editorSpace() const
{
    return {};
}

void AbstractModelNode::appendChild(AbstractModelNode* node)
{
    if (!node)
        return;
    node->m_parent = this;
    // Read before the append, the size is the index the node is about to get.
    node->m_row = int(m_children.size());
    m_children.append(node);
}

void AbstractModelNode::insertChild(int row, AbstractModelNode* node)
{
    if (!node)
        return;
    row = qBound(0, row, int(m_children.size()));
    node->m_parent = this;
    m_children.insert(row, node);
    renumberFrom(row);
}

bool AbstractModelNode::removeChild(AbstractModelNode* node)
{
    const int at = int(m_children.indexOf(node));
    if (at < 0)
        return false;
    m_children.removeAt(at);
    // Rows behind the gap move up by one; the removed node keeps its old number, which row() has
    // to allow for.
    renumberFrom(at);
    return true;
}

AbstractModelNode* AbstractModelNode::child(int row) const
{
    if (row < 0 || row >= m_children.size())
        return nullptr;
    return m_children.at(row);
}

int AbstractModelNode::row() const
{
    if (!m_parent)
        return 0;
    // The kept position, checked: a row that left its parent's list keeps
    // its parent field (its caller deletes it next).
    if (m_row < m_parent->m_children.size() && m_parent->m_children.at(m_row) == this)
        return m_row;
    // Reached when the stored number no longer fits; a row that has been removed is not found and
    // gives -1.
    return int(m_parent->m_children.indexOf(const_cast<AbstractModelNode*>(this)));
}

void AbstractModelNode::swapChildren(int i, int j)
{
    if (i < 0 || j < 0 || i >= m_children.size() || j >= m_children.size() || i == j)
        return;
    m_children.swapItemsAt(i, j);
    m_children.at(i)->m_row = i;
    m_children.at(j)->m_row = j;
}

QString AbstractModelNode::nextName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("1");
    // <Item9> becomes <Item10>. Empty brackets pass an empty text to countedUp, which finds no
    // digits, so <> becomes <2>, unlike the empty name above.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('<')) && name.endsWith(QLatin1Char('>')))
        return QLatin1Char('<') + countedUp(name.mid(1, name.size() - 2)) + QLatin1Char('>');
    return countedUp(name);
}

QString AbstractModelNode::displayNameOf(const UaNodeId& id)
{
    const RoDidiNode* node = findNode(id);
    return node ? node->displayName().text() : QString();
}

void AbstractModelNode::deleteChildren()
{
    deleteChildrenFrom(0);
}

void AbstractModelNode::deleteChildrenFrom(int from)
{
    from = qMax(0, from);
    while (m_children.size() > from) {
        // Taking the last row off before deleting it keeps the list free of dangling pointers
        // while the child's destructor runs, and the rows left need no renumbering.
        AbstractModelNode* node = m_children.takeLast();
        delete node;
    }
}

void AbstractModelNode::renumberFrom(int first)
{
    for (int i = qMax(0, first); i < m_children.size(); ++i)
        m_children.at(i)->m_row = i;
}
