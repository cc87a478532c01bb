/*
 * Models the arguments of a method as rows in a document's child table. An ArgumentsNode is the
 * group row below a method, and its ArgumentNode children each hold one argument, with a
 * PropertyNode row for every attribute. An argument without a name is the blank trailing row: it
 * has no attribute rows and gives an empty UaArgument. The setters change the stored value and,
 * where the rows exist, the rows that show it, while setModelData() wraps row changes in the
 * model's insert and remove calls.
 */
#include "documents/argumentnode.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "documents/propertynode.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include <QLineEdit>

namespace {

// Number of attribute rows made by buildRows(). A child count equal to this tells the setters that
// the rows exist.
constexpr int RowCount = 5;

// Gives null when the child is not a PropertyNode. The positions follow buildRows(): 0 name, 1
// description, 2 data type, 3 value rank, 4 array dimensions.
PropertyNode* attributeAt(const AbstractModelNode* row, int position)
{
    return dynamic_cast<PropertyNode*>(row->child(position));
}

} // namespace

ArgumentsNode::ArgumentsNode(const QString& groupName)
{
    setItemName(groupName);
    setText(QString());
}

ModelNode* ArgumentsNode::methodRow() const
{
    return dynamic_cast<ModelNode*>(parentNode());
}

Qt::ItemFlags ArgumentsNode::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags all = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    const ModelNode* method = methodRow();
    // A group that is not below a method row has nothing to inherit from and stays editable.
    if (!method)
        return all;
    if (method->nodeClass() == RoDidiNode::Method) {
        // The method instantiates a placeholder: its arguments stay open even
        // where the row itself is not.
        if (const RoDidiNode* instance = method->instanceNode().data()) {
            const UaNodeId rule = instance->modellingRuleId();
            if (rule == UaNodeId(StandardNodeIds::ModellingRule_MandatoryPlaceholder, 0)
                || rule == UaNodeId(StandardNodeIds::ModellingRule_OptionalPlaceholder, 0))
                return all;
        }
    }
    // The parent of the group's index is the method row, so the group is open exactly when that
    // row is enabled.
    const Qt::ItemFlags owner = method->flags(index.parent());
    return owner.testFlag(Qt::ItemIsEnabled) ? all : Qt::ItemFlags();
}

// Makes the blank row: no name, hence no attribute rows, with UInt32 as the data type it starts
// from.
ArgumentNode::ArgumentNode() : m_dataType(StandardNodeIds::UInt32, 0) {}

ArgumentNode::ArgumentNode(const QString& name, const UaLocalizedText& description, const UaNodeId& dataType,
                           int valueRank, const QList<quint32>& arrayDimensions)
    : m_description(description), m_dataType(dataType), m_valueRank(valueRank), m_arrayDimensions(arrayDimensions)
{
    setItemName(name);
    if (!name.isEmpty())
        buildRows();
}

// The order is fixed, since the setters address these rows by position. Adding or moving one means
// changing RowCount and the positions used with attributeAt().
void ArgumentNode::buildRows()
{
    appendChild(new PropertyNode(PropertyNodeKind::Name, name()));
    appendChild(new PropertyNode(PropertyNodeKind::Description, m_description));
    appendChild(new PropertyNode(PropertyNodeKind::DataType, m_dataType));
    appendChild(new PropertyNode(PropertyNodeKind::ValueRank, m_valueRank));
    appendChild(new PropertyNode(PropertyNodeKind::ArrayDimensions, m_arrayDimensions));
}

UaArgument ArgumentNode::argument() const
{
    if (name().isEmpty())
        return UaArgument();
    return UaArgument(name(), m_description, m_dataType, m_valueRank, m_arrayDimensions);
}

QString ArgumentNode::dataTypeText() const
{
    return displayNameOf(m_dataType);
}

ArgumentsNode* ArgumentNode::group() const
{
    return dynamic_cast<ArgumentsNode*>(parentNode());
}

ModelNode* ArgumentNode::methodRow() const
{
    const ArgumentsNode* owner = group();
    return owner ? owner->methodRow() : nullptr;
}

// The name decides whether the attribute rows exist. Going from empty to a name builds them, going
// back to empty deletes them, and a plain rename updates only the name row. No model signals are
// sent here, so a caller working on a displayed row must announce the change itself, as
// setModelData() does.
void ArgumentNode::setName(const QString& text)
{
    const QString old = name();
    if (old.isEmpty() && text.isEmpty())
        return;
    setItemName(text);
    if (old.isEmpty()) {
        buildRows();
    } else if (text.isEmpty()) {
        deleteChildren();
    } else if (PropertyNode* row = attributeAt(this, 0)) {
        row->setPlainText(text);
    }
}

void ArgumentNode::setDataType(const UaNodeId& dataType)
{
    m_dataType = dataType;
    if (childCount() == RowCount)
        attributeAt(this, 2)->setNodeId(dataType, false);
}

void ArgumentNode::setValueRank(int valueRank)
{
    m_valueRank = valueRank;
    // Keeps one dimension per rank. With rank 2, the list 3, 4, 5 is cut to 3, 4; with rank 3, a
    // list holding only 3 grows to 3, 0, 0. A rank of 0 or below has no dimensions.
    if (valueRank > 0) {
        while (m_arrayDimensions.size() > valueRank)
            m_arrayDimensions.removeLast();
        while (m_arrayDimensions.size() < valueRank)
            m_arrayDimensions.append(0);
    } else {
        m_arrayDimensions.clear();
    }
    // Only the dimensions row is refreshed; the value rank row is left to the caller.
    if (childCount() == RowCount)
        attributeAt(this, 4)->setArrayDimensions(m_arrayDimensions, false);
}

void ArgumentNode::setArrayDimensions(const QList<quint32>& dimensions)
{
    m_arrayDimensions = dimensions;
    // An empty list says nothing about the rank, which is kept. Otherwise the rank follows the
    // length, so 3, 4 gives rank 2.
    if (dimensions.isEmpty())
        return;
    m_valueRank = int(dimensions.size());
    if (childCount() == RowCount)
        attributeAt(this, 3)->setValueRank(m_valueRank);
}

void ArgumentNode::copyInto(ArgumentNode* target, const QString& name) const
{
    if (!target)
        return;
    // The name goes first: on a blank target it builds the attribute rows that the following
    // setters refresh.
    target->setName(name);
    target->setDescription(m_description);
    target->setDataType(m_dataType);
    target->setValueRank(m_valueRank);
    // Rows 2 and 4 were refreshed by setDataType() and setValueRank(), so description and rank are
    // written here. An empty name leaves the target without rows and skips this.
    if (target->childCount() == RowCount) {
        attributeAt(target, 1)->setLocalizedText(m_description, false);
        attributeAt(target, 3)->setValueRank(m_valueRank);
    }
}

// Only the name in column 1 and the data type in column 4 can be edited on the argument's own row;
// other columns get no editor.
QWidget* ArgumentNode::editor(int column, QWidget* parent)
{
    if (column == 1)
        return new QLineEdit(parent);
    if (column == 4)
        return new DialogWidgetTypeDoubleItalic(findNode(UaNodeId(StandardNodeIds::BaseDataType, 0)), nullptr, parent);
    return nullptr;
}

void ArgumentNode::setEditorData(QWidget* editor, const QModelIndex& index)
{
    if (!editor)
        return;
    if (index.column() == 1) {
        auto* field = qobject_cast<QLineEdit*>(editor);
        if (!field)
            return;
        if (!name().isEmpty()) {
            field->setText(name());
        } else if (const AbstractModelNode* owner = parentNode()) {
            // The trailing row starts with the next free name after the row
            // above.
            const int at = row();
            // The first argument has no row above it, so its editor opens empty.
            if (at > 0) {
                if (auto* above = dynamic_cast<ArgumentNode*>(owner->child(at - 1)))
                    field->setText(above->uniqueName());
            }
        }
    } else if (index.column() == 4) {
        if (auto* field = qobject_cast<DialogWidgetType*>(editor)) {
            field->setNodeId(m_dataType);
            // Caps the offered types at the method's namespace index.
            if (const ModelNode* method = methodRow())
                field->setMaximumNamespaceIndex(method->namespaceIndex());
        }
    }
}

void ArgumentNode::setModelData(QWidget* editor, QAbstractItemModel* itemModel, const QModelIndex& index)
{
    auto* model = qobject_cast<AbstractNodeDocumentModel*>(itemModel);
    if (!editor || !model)
        return;
    const QModelIndex row = index.sibling(index.row(), 0);
    if (index.column() == 1) {
        auto* field = qobject_cast<QLineEdit*>(editor);
        if (!field)
            return;
        const QString text = field->text();
        // Covers the blank row left blank too, so the branches below always deal with a real
        // change.
        if (text == name())
            return;
        if (!name().isEmpty() && !text.isEmpty()) {
            setName(text);
        } else if (name().isEmpty()) {
            // setName() adds the attribute rows, 0 to 4, so the view has to be told before and
            // after. Activation and taking over values from the previous row come after the
            // insertion is closed, when the new rows are valid.
            model->beginInsertChildRows(row, 0, RowCount - 1);
            setName(text);
            model->endInsertChildRows();
            model->rowActivated(row);
            model->initialiseRowFromPrevious(row);
        } else {
            // Clearing the name deletes the attribute rows inside the matching remove calls. The
            // argument row itself stays as a blank one.
            model->beginRemoveChildRows(row, 0, RowCount - 1);
            setName(QString());
            model->endRemoveChildRows();
        }
        model->setModified(true);
    } else if (index.column() == 4) {
        auto* field = qobject_cast<DialogWidgetType*>(editor);
        if (!field || !ModelNode::takesTypedDataType(field, dataTypeText()))
            return;
        const UaNodeId chosen = field->nodeId();
        // An empty choice or the current type changes nothing and does not mark the document as
        // modified.
        if (chosen != m_dataType && !chosen.isNull()) {
            setDataType(chosen);
            model->setModified(true);
        }
    }
}

Qt::ItemFlags ArgumentNode::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (const ArgumentsNode* owner = group()) {
        // The parent of this index is the group row, whose own flags depend on the method. A
        // disabled method thereby disables its arguments as well, while a row outside a group is
        // always enabled.
        if (owner->flags(index.parent()).testFlag(Qt::ItemIsEnabled))
            result |= Qt::ItemIsEnabled;
    } else {
        result |= Qt::ItemIsEnabled;
    }
    return result;
}

// The copy takes the given name and all attributes, but an empty name yields a copy without
// attribute rows.
AbstractModelNode* ArgumentNode::clone(const QString& name)
{
    return new ArgumentNode(name, m_description, m_dataType, m_valueRank, m_arrayDimensions);
}

QString ArgumentNode::uniqueName()
{
    if (name().isEmpty())
        return QString();
    QString candidate = nextName(name());
    const AbstractModelNode* owner = parentNode();
    // Only argument rows count as taken names. Without a parent nothing is taken, so the first
    // candidate is returned.
    const auto taken = [owner](const QString& text) {
        if (!owner)
            return false;
        for (const AbstractModelNode* sibling : owner->children()) {
            if (dynamic_cast<const ArgumentNode*>(sibling) && sibling->name() == text)
                return true;
        }
        return false;
    };
    // Steps on from each taken candidate, so gaps and names further down the list are respected as
    // well.
    while (taken(candidate))
        candidate = nextName(candidate);
    return candidate;
}
