/*
 * Presents a tree of value nodes to Qt item views and edits it in place. An index carries its node
 * as internal pointer, and the root node is itself shown as the single top row. Editing bypasses
 * setData(): the delegate builds an editor from the node under the cell, writes the result into
 * that node and has the model announce it, or asks the model to swap a union's member. The value
 * getters read the edited result back by letting the root collect the values of its subtree.
 */
#include "widgets/values/genericvaluemodel.h"

#include "core/model/datatypehelpers.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "widgets/values/dialogwidgetvalue2.h"
#include "widgets/values/genericvaluenodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>

namespace {

const Qt::ItemFlags Editable = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
const Qt::ItemFlags Plain = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
// Without ItemIsEnabled a view does not let the user edit the cell; this marks an array that takes
// no further elements.
const Qt::ItemFlags Disabled = Qt::ItemIsSelectable;

// Matches a union root as well as a nested union, since the root class derives from
// GenericValueUnionNode.
bool isUnionNode(const AbstractGenericValueNode* node)
{
    return dynamic_cast<const GenericValueUnionNode*>(node) != nullptr;
}

} // namespace

// The constructors differ in the root node they create, and the getter has to fit it: unionValue()
// here, unionValues() for a list of unions, genericValue() and genericValues() for structures.
GenericValueModel::GenericValueModel(const UaUnion& value, QObject* parent)
    : QAbstractItemModel(parent), m_root(new GenericValueUnionRootNode(value))
{
}

// The type is passed separately because an empty list has no element to take it from, yet the
// root's name and new elements depend on it.
GenericValueModel::GenericValueModel(const QList<UaUnion>& values, const UaNodeId& dataTypeId, QObject* parent)
    : QAbstractItemModel(parent), m_root(new GenericValueUnionArrayRootNode(dataTypeId, values))
{
}

GenericValueModel::GenericValueModel(const UaGenericValue& value, QObject* parent)
    : QAbstractItemModel(parent), m_root(new GenericValueRootNode(value))
{
}

GenericValueModel::GenericValueModel(const QList<UaGenericValue>& values, const UaNodeId& dataTypeId,
                                     QObject* parent)
    : QAbstractItemModel(parent), m_root(new GenericValueArrayRootNode(dataTypeId, values))
{
}

GenericValueModel::~GenericValueModel()
{
    // Deletes the whole tree, since a node's destructor deletes its children.
    delete m_root;
}

UaGenericValue GenericValueModel::genericValue() const
{
    return m_root->value().toExtensionObject().toGenericValue();
}

UaUnion GenericValueModel::unionValue() const
{
    return m_root->value().toExtensionObject().toUnion();
}

QList<UaGenericValue> GenericValueModel::genericValues() const
{
    QList<UaGenericValue> result;
    // Kept for the loop, because value() walks the subtree and builds a new array on each call.
    const UaValue value = m_root->value();
    for (const UaExtensionObject& object : value.extensionObjects())
        result.append(object.toGenericValue());
    return result;
}

QList<UaUnion> GenericValueModel::unionValues() const
{
    QList<UaUnion> result;
    const UaValue value = m_root->value();
    for (const UaExtensionObject& object : value.extensionObjects())
        result.append(object.toUnion());
    return result;
}

// Gives null for an invalid index instead of standing in the root. The cast from the void pointer
// is exact because createIndex() is handed AbstractGenericValueNode pointers.
AbstractGenericValueNode* GenericValueModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<AbstractGenericValueNode*>(index.internalPointer()) : nullptr;
}

QModelIndex GenericValueModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    // The row can only be 0 here: hasIndex() has checked it against rowCount(), which reports one
    // top-level row.
    if (!parent.isValid())
        return createIndex(row, column, m_root);
    AbstractGenericValueNode* node = nodeOf(parent);
    if (row >= node->childCount())
        return QModelIndex();
    return createIndex(row, column, node->child(row));
}

QModelIndex GenericValueModel::parent(const QModelIndex& index) const
{
    AbstractGenericValueNode* node = nodeOf(index);
    if (!node || node == m_root || !node->parent())
        return QModelIndex();
    AbstractGenericValueNode* parentNode = node->parent();
    // The root has no parent to ask for its position, so its row is fixed at 0. Another node takes
    // its row from its own parent: for a field inside the structure at row 2 below the root, the
    // result is row 2, column 0.
    if (parentNode == m_root || !parentNode->parent())
        return createIndex(0, 0, parentNode);
    return createIndex(parentNode->parent()->indexOf(parentNode), 0, parentNode);
}

int GenericValueModel::rowCount(const QModelIndex& parent) const
{
    // Children hang under column 0, so the other cells of a row report none.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return 1;
    return nodeOf(parent)->childCount();
}

int GenericValueModel::columnCount(const QModelIndex&) const
{
    return 4;
}

QVariant GenericValueModel::data(const QModelIndex& index, int role) const
{
    AbstractGenericValueNode* node = nodeOf(index);
    if (!node)
        return QVariant();
    if (role == Qt::DecorationRole && index.column() == 2) {
        if (node->kind() == AbstractGenericValueNode::ArrayKind)
            return QIcon(QStringLiteral(":/icons/add.png"));
        if (node->kind() == AbstractGenericValueNode::ArrayElementKind)
            return QIcon(QStringLiteral(":/icons/delete.png"));
        return QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    if (index.column() == 0)
        return node->displayName();
    // A node with children leaves its value cell blank, as the values appear in the rows below.
    if (index.column() == 1 && node->childCount() == 0) {
        const UaValue value = node->value();
        // Tested before the enumeration case, so an empty enumeration array reads as an empty
        // array and not as the text of a number.
        if (value.arrayType() != UaValue::Scalar && value.arrayLength() == 0)
            return tr("Empty Array");
        if (value.valueType() == UaValue::Enumeration)
            return enumValueText(node->dataTypeId(), value.toInt());
        return value.toDisplayString();
    }
    return QVariant();
}

QVariant GenericValueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return tr("FieldName [DataType]");
    if (section == 1)
        return QStringLiteral("Value");
    return QVariant();
}

Qt::ItemFlags GenericValueModel::flags(const QModelIndex& index) const
{
    AbstractGenericValueNode* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    // A childless value cell can be edited unless it is a non-optional array, which has no Null
    // state to switch.
    if (node->childCount() == 0 && index.column() == 1) {
        if (dynamic_cast<AbstractGenericValueArrayNode*>(node) && !node->isOptional())
            return Plain;
        return Editable;
    }
    if (index.column() == 2 && node->childCount() > 0) {
        if (auto* array = dynamic_cast<GenericValueArrayNode*>(node)) {
            // A maximum of 0 means no limit. With a maximum of 3, two children leave the cell
            // enabled and the third disables it.
            const quint32 maximum = array->maxElements();
            return maximum != 0 && quint32(array->childCount()) >= maximum ? Disabled : Plain;
        }
    }
    AbstractGenericValueNode* parentNode = node->parent();
    // The name cell of a union's member doubles as the member selector, so it is editable although
    // other names are fixed.
    if (index.column() == 0 && parentNode && parentNode->childCount() == 1 && isUnionNode(parentNode))
        return Editable;
    return Plain;
}

void GenericValueModel::addElement(const QModelIndex& index)
{
    auto* array = dynamic_cast<AbstractGenericValueArrayNode*>(nodeOf(index));
    if (!array)
        return;
    // A new element goes to the end: with three children its row is 3. Qt needs the range
    // announced before the nodes change, and under column 0, where rowCount() reports the
    // children.
    const int n = array->childCount();
    beginInsertRows(index.sibling(index.row(), 0), n, n);
    array->addElement();
    endInsertRows();
}

void GenericValueModel::removeElement(const QModelIndex& index)
{
    // Expects the index of the element, not of the array, and does nothing when the node's parent
    // is no array.
    AbstractGenericValueNode* node = nodeOf(index);
    auto* array = node ? dynamic_cast<AbstractGenericValueArrayNode*>(node->parent()) : nullptr;
    if (!array)
        return;
    // Read before the removal, which deletes the node; the passed index must not be used
    // afterwards.
    const int row = array->indexOf(node);
    beginRemoveRows(index.parent(), row, row);
    array->removeElement(row);
    endRemoveRows();
}

// Replaces the member in two announced steps, removal and insertion, so that views can let go of
// the old subtree. The previous member's value is discarded. A null field selects no member, but
// the union still gets one child, a null node, on whose name cell a member can be chosen again.
void GenericValueModel::selectUnionField(const QModelIndex& unionIndex, const DaField* field)
{
    auto* node = dynamic_cast<GenericValueUnionNode*>(nodeOf(unionIndex));
    if (!node)
        return;
    const QModelIndex parentIndex = unionIndex.sibling(unionIndex.row(), 0);
    if (node->childCount() > 0) {
        beginRemoveRows(parentIndex, 0, node->childCount() - 1);
        node->removeChildren();
        endRemoveRows();
    }
    beginInsertRows(parentIndex, 0, 0);
    UaValue value;
    // Gives the value the member's kind. An extension object needs a body too, because the node
    // constructors expand a structure's fields from the body and a nested union takes its type
    // from it.
    value.setValueType(field ? valueTypeOfDataType(field->dataTypeId()) : int(UaValue::Null));
    if (field && value.valueType() == UaValue::ExtensionObject) {
        // A member type without a structure definition (an option set) starts
        // as an extension object without body.
        UaExtensionObject object;
        if (const DaStructure* definition = dataTypeStructure(field->dataTypeId())) {
            if (definition->definitionType() == DaAbstractEncoding::Structure)
                object.setGenericValue(UaGenericValue(field->dataTypeId()));
            else
                object.setUnion(UaUnion(field->dataTypeId()));
        }
        value.setExtensionObject(object);
    }
    // Has to change together with the child, because the union's value() pairs the selected field
    // with the value of its single child.
    node->setSelectedField(field);
    node->addChild(createGenericValueNode(field, value));
    endInsertRows();
    emit valueChanged();
}

// Refreshing one cell is enough: its ancestors have children and so show no value of their own.
void GenericValueModel::announceValueChanged(const QModelIndex& index)
{
    emit dataChanged(index, index);
    emit valueChanged();
}

// GenericValueDelegate

GenericValueDelegate::GenericValueDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_maximumNamespaceIndex(namespaceCount() - 1)
{
}

// Column 1 gets the value editor or the Null check box. Other columns fall through to the member
// combo box, which relies on flags() to make that cell editable for a union's member alone.
QWidget* GenericValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GenericValueModel*>(index.model());
    AbstractGenericValueNode* node = model ? model->nodeOf(index) : nullptr;
    if (!node)
        return nullptr;
    if (index.column() == 1) {
        if (auto* leaf = dynamic_cast<GenericValueNode*>(node)) {
            const UaValue value = leaf->value();
            auto* editor = new DialogWidgetValue2(leaf->dataTypeId(), value.arrayType() == UaValue::Array ? 1 : -1,
                                                  parent);
            editor->setNullable(leaf->isOptional());
            editor->setMaximumNamespaceIndex(quint16(m_maximumNamespaceIndex));
            editor->setMaxStringLength(leaf->maxStringLength());
            editor->setValue(value);
            // Without a filled background the cell's own text would show through the editor.
            editor->setAutoFillBackground(true);
            return editor;
        }
        if (auto* array = dynamic_cast<GenericValueArrayNode*>(node); array && array->isOptional()) {
            auto* box = new QCheckBox(QStringLiteral("Null"), parent);
            box->setChecked(array->value().isNull());
            box->setAutoFillBackground(true);
            return box;
        }
        return nullptr;
    }
    const QModelIndex parentIndex = index.parent();
    if (!parentIndex.isValid())
        return nullptr;
    AbstractGenericValueNode* parentNode = model->nodeOf(parentIndex);
    auto* unionNode = dynamic_cast<GenericValueUnionNode*>(parentNode);
    auto* combo = new QComboBox(parent);
    combo->addItem(QStringLiteral("Null"));
    // Entry 0 is Null, so the member at i is entry i + 1: the third member, i = 2, becomes entry
    // 3, and setModelData() subtracts the 1 again. The current member is recognised by pointer,
    // not by name.
    int current = 0;
    if (const DaStructure* definition = dataTypeStructure(parentNode->dataTypeId())) {
        for (int i = 0; i < definition->childCount(); ++i) {
            combo->addItem(definition->child(i)->name());
            if (unionNode && definition->child(i) == unionNode->selectedField())
                current = i + 1;
        }
    }
    combo->setCurrentIndex(current);
    combo->setAutoFillBackground(true);
    return combo;
}

// Refreshes the check box alone. The other editors are filled in createEditor(); as views call
// this again when the cell's data changes, they keep what the user has entered so far.
void GenericValueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GenericValueModel*>(index.model());
    AbstractGenericValueNode* node = model ? model->nodeOf(index) : nullptr;
    if (index.column() != 1)
        return;
    auto* array = dynamic_cast<GenericValueArrayNode*>(node);
    auto* box = qobject_cast<QCheckBox*>(editor);
    if (array && array->isOptional() && box)
        box->setChecked(array->value().isNull());
}

// Writes to the node according to its type. An equal value, an unchanged Null state or the same
// union member returns without a signal.
void GenericValueDelegate::setModelData(QWidget* editor, QAbstractItemModel* itemModel,
                                        const QModelIndex& index) const
{
    auto* model = qobject_cast<GenericValueModel*>(itemModel);
    AbstractGenericValueNode* node = model ? model->nodeOf(index) : nullptr;
    if (!node)
        return;
    if (index.column() == 1) {
        auto* leaf = dynamic_cast<GenericValueNode*>(node);
        auto* valueEditor = qobject_cast<DialogWidgetValue2*>(editor);
        if (leaf && valueEditor) {
            const UaValue value = valueEditor->value();
            // An editor opened and closed without an edit changes nothing.
            if (value == leaf->value())
                return;
            leaf->setValue(value);
            model->announceValueChanged(index);
            return;
        }
        auto* array = dynamic_cast<GenericValueArrayNode*>(node);
        auto* box = qobject_cast<QCheckBox*>(editor);
        if (array && box) {
            if (box->isChecked() == array->isNullSet())
                return;
            array->setNull(box->isChecked());
            model->announceValueChanged(index);
        }
        return;
    }
    const QModelIndex parentIndex = index.parent();
    auto* combo = qobject_cast<QComboBox*>(editor);
    auto* unionNode = dynamic_cast<GenericValueUnionNode*>(model->nodeOf(parentIndex));
    if (!parentIndex.isValid() || !combo || !unionNode)
        return;
    const int position = combo->currentIndex();
    if (position < 0)
        return;
    const DaStructure* definition = dataTypeStructure(unionNode->dataTypeId());
    const DaField* member = position == 0 || !definition ? nullptr : definition->child(position - 1);
    // Selecting a member deletes the node behind index, so the call gets the union's index and
    // nothing uses index afterwards.
    if (member != unionNode->selectedField())
        model->selectUnionField(parentIndex, member);
}
