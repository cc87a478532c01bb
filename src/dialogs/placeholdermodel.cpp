/*
 * Implements the editable table in which a user names the children of a placeholder declaration
 * and picks their types. The last line is the empty one for a new name: naming it through
 * setModelData appends the next empty line. Deleting goes through clearName, which empties a name
 * but keeps the line, so row numbers stay stable. A line therefore counts only while it has a
 * name, and the name decides what data shows and which icons flags enables.
 */
#include "dialogs/placeholdermodel.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/values/standardnodeids.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QIcon>
#include <QLineEdit>

namespace {

// Column 4, after the delete icon, has no name here: it shows nothing and gets PlainCell flags.
enum Column { NameColumn = 0, TypeColumn = 1, AddColumn = 2, DeleteColumn = 3, ColumnCount = 5 };

const Qt::ItemFlags EditableCell = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
const Qt::ItemFlags PlainCell = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

} // namespace

// Both nodes are held through guarded pointers, which turn null when a node is deleted; readers
// must expect that.
PlaceHolderModelNode::PlaceHolderModelNode(const QString& name, RoDidiNode* typeDefinition, RoDidiNode* rootType)
    : m_name(name), m_typeDefinition(guardOf(typeDefinition)), m_rootType(guardOf(rootType))
{
}

// The name editor is filled on creation, which is why setEditorData has nothing to do. Other
// columns have no editor.
QWidget* PlaceHolderModelNode::editor(int column, QWidget* parent)
{
    if (column == NameColumn)
        return new QLineEdit(m_name, parent);
    if (column == TypeColumn)
        return new DialogWidgetTypeDoubleRoot(m_rootType.data(), nullptr, parent);
    return nullptr;
}

void PlaceHolderModelNode::setEditorData(QWidget*, const QModelIndex&) {}

// Stores the edit in the line according to the column. An editor of an unexpected class changes
// nothing.
void PlaceHolderModelNode::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index)
{
    if (index.column() == TypeColumn) {
        auto* chooser = qobject_cast<DialogWidgetType*>(editor);
        RoDidiNode* chosen = chooser ? findNode(chooser->nodeId()) : nullptr;
        // A line with a name always has a type of its declaration's tree.
        RoDidiNode* root = m_rootType.data();
        // The root type itself is allowed as well as its subtypes. Any other choice is dropped
        // without a message.
        if (chosen && root && (chosen == root || isSubtypeNode(chosen, root)))
            m_typeDefinition = guardOf(chosen);
        return;
    }
    if (index.column() != NameColumn)
        return;
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    m_name = edit->text();
    auto* table = qobject_cast<PlaceHolderModel*>(model);
    // With three lines, naming row 2 appends row 3, while renaming row 0 appends nothing. An empty
    // text on the last line adds no line either. The new line starts with the root type, not with
    // the type chosen here.
    if (table && !m_name.isEmpty() && row() == table->childCount() - 1)
        table->addRow(QString(), m_rootType.data());
}

// Depends on the column only; what depends on the line's place or the other names is decided in
// PlaceHolderModel::flags.
Qt::ItemFlags PlaceHolderModelNode::flags(const QModelIndex& index) const
{
    return index.column() == NameColumn || index.column() == TypeColumn ? EditableCell : PlainCell;
}

// The copy takes both types and the given name, but is not yet in any table.
AbstractModelNode* PlaceHolderModelNode::clone(const QString& name)
{
    return new PlaceHolderModelNode(name, m_typeDefinition.data(), m_rootType.data());
}

QString PlaceHolderModelNode::uniqueName()
{
    // The line itself is among the siblings compared. Deleted lines have lost their names, so
    // those can be given out again. A line without a parent has no rivals, and the first candidate
    // wins.
    auto taken = [this](const QString& candidate) {
        if (!parentNode())
            return false;
        for (const AbstractModelNode* sibling : parentNode()->children()) {
            const auto* line = dynamic_cast<const PlaceHolderModelNode*>(sibling);
            if (line && line->m_name == candidate)
                return true;
        }
        return false;
    };
    // Every step gives a name not tried before and the lines are few.
    QString candidate = nextName(m_name);
    while (taken(candidate))
        candidate = nextName(candidate);
    return candidate;
}

// The one type serves twice: as the default type of new lines and as the root that limits the
// types a user can choose.
PlaceHolderModel::PlaceHolderModel(RoDidiNode* typeDefinition, const UaNodeId& modellingRule, QObject* parent)
    : AbstractNodeDocumentModel(parent), m_typeDefinition(guardOf(typeDefinition)), m_modellingRule(modellingRule)
{
}

int PlaceHolderModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

PlaceHolderModelNode* PlaceHolderModel::line(int row) const
{
    return dynamic_cast<PlaceHolderModelNode*>(root()->child(row));
}

PlaceHolderModelNode* PlaceHolderModel::lineOf(const QModelIndex& index) const
{
    return dynamic_cast<PlaceHolderModelNode*>(itemFromIndex(index));
}

// Holds as long as new lines are only added at the end, as addRow does.
bool PlaceHolderModel::isLastLine(const QModelIndex& index) const
{
    return index.row() == childCount() - 1;
}

QVariant PlaceHolderModel::data(const QModelIndex& index, int role) const
{
    const PlaceHolderModelNode* item = lineOf(index);
    if (!item)
        return QVariant();
    // Icons are returned for the display role as well as the decoration role.
    const bool shown = role == Qt::DisplayRole || role == Qt::DecorationRole;
    switch (index.column()) {
    case NameColumn:
        if (role == Qt::DisplayRole)
            return item->name().isEmpty() ? tr("< Add Name >") : item->name();
        return QVariant();
    case TypeColumn:
        // An unnamed line has a type too, but it stays hidden until there is a name. The type node
        // may also have been deleted.
        if (role == Qt::DisplayRole && !item->name().isEmpty() && item->typeDefinition())
            return item->typeDefinition()->displayName().text();
        return QVariant();
    case AddColumn:
        if (shown && !isLastLine(index))
            return QIcon(QStringLiteral(":/icons/add.png"));
        return QVariant();
    case DeleteColumn:
        if (shown && !isLastLine(index))
            return QIcon(QStringLiteral(":/icons/delete.png"));
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant PlaceHolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == NameColumn)
        return tr("BrowseName");
    if (section == TypeColumn)
        return tr("TypeDefinition");
    return QVariant();
}

Qt::ItemFlags PlaceHolderModel::flags(const QModelIndex& index) const
{
    const PlaceHolderModelNode* item = lineOf(index);
    if (!item)
        return AbstractNodeDocumentModel::flags(index);
    switch (index.column()) {
    case NameColumn:
    case TypeColumn:
        return EditableCell;
    case AddColumn:
        // Adding starts from a line's name, so an unnamed line offers nothing to add from.
        if (isLastLine(index) || item->name().isEmpty())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled;
    case DeleteColumn: {
        if (isLastLine(index))
            return Qt::NoItemFlags;
        // A MandatoryPlaceholder keeps one named line.
        const int named = namedRowCount();
        const bool mandatory = m_modellingRule == UaNodeId(StandardNodeIds::ModellingRule_MandatoryPlaceholder, 0);
        // Two named lines: either may go. One named line: it may go unless the rule is
        // MandatoryPlaceholder.
        return named > 1 || (named == 1 && !mandatory) ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    default:
        return PlainCell;
    }
}

QList<int> PlaceHolderModel::iconColumns() const
{
    return {AddColumn, DeleteColumn};
}

// The root type passed to the line is the declaration's, even when the line starts with a narrower
// type.
void PlaceHolderModel::addRow(const QString& name, RoDidiNode* typeDefinition)
{
    insertRootChild(new PlaceHolderModelNode(name, typeDefinition ? typeDefinition : m_typeDefinition.data(),
                                             m_typeDefinition.data()),
                    childCount());
}

// The type can be null for an existing line too, once its node is deleted.
void PlaceHolderModel::rowInfo(int row, QString& name, RoDidiNode*& typeDefinition) const
{
    const PlaceHolderModelNode* item = line(row);
    name = item ? item->name() : QString();
    typeDefinition = item ? item->typeDefinition() : nullptr;
}

void PlaceHolderModel::clearName(int row)
{
    PlaceHolderModelNode* item = line(row);
    if (!item)
        return;
    item->setName(QString());
    const QModelIndex at = index(row, NameColumn, rootIndex());
    // The whole row is announced, because the type text and the add icon's flags depend on the
    // name as well.
    emit dataChanged(at, index(row, ColumnCount - 1, rootIndex()));
}

// Leaves out the trailing line and the deleted ones: "A", a deleted line and the trailing line
// count as 1.
int PlaceHolderModel::namedRowCount() const
{
    int count = 0;
    for (int row = 0; row < childCount(); ++row) {
        const PlaceHolderModelNode* item = line(row);
        if (item && !item->name().isEmpty())
            ++count;
    }
    return count;
}
