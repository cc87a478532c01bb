/*
 * Backs the children table of a node document: a tree whose top rows stand for child nodes, with
 * attribute and argument rows beneath. data() finds out the kind of row by cast and hands child
 * and argument rows to their own functions, which agree on the column numbers. The table grows
 * through a blank row at the end: rowActivated adds the next one once the last is in use, and
 * initialiseRowFromPrevious can fill a row from the one above. The instance variant uses rows of
 * its own type and passes a mandatory placeholder rule on when the row holding it is removed.
 */
#include "documents/nodedocumentmodel.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "documents/argumentnode.h"
#include "documents/modelnode.h"
#include "documents/modelnodeinstance.h"
#include "documents/propertynode.h"
#include "project/projectmodel.h"

#include <QBrush>
#include <QIcon>

namespace {

// Decides whether a constructor adds the first blank row. For other classes, such as Method or
// DataType, the model starts with an empty root.
bool takesChildren(int parentNodeClass)
{
    return parentNodeClass == RoDidiNode::Object || parentNodeClass == RoDidiNode::Variable
           || parentNodeClass == RoDidiNode::ObjectType || parentNodeClass == RoDidiNode::VariableType;
}

// Compares by address within the row's own parent, so an argument row is measured against its
// sibling arguments and not against the whole table. A row without a parent does not count as
// last. The last row is the blank one for new entries, which is why copy and delete icons are
// withheld from it.
bool isLastRow(const AbstractModelNode* row)
{
    const AbstractModelNode* parent = row->parentNode();
    return parent && parent->child(parent->childCount() - 1) == row;
}

// Kinds without a text give an empty string, which data() turns into an invalid QVariant so that
// no empty help is offered. The texts go through NodeDocumentModel::tr to get that class's
// translation context, as a free function has none.
QString attributeHelp(PropertyNodeKind kind)
{
    using K = PropertyNodeKind;
    switch (kind) {
    case K::NamespaceIndex: return NodeDocumentModel::tr("Specifies the model for the child.");
    case K::DisplayName:
        return NodeDocumentModel::tr("DisplayName of the child. Is set automatically when the Name field is edited.");
    case K::BrowseName:
        return NodeDocumentModel::tr("BrowseName of the child. Is set automatically when the Name field is edited.");
    case K::Description:
        return NodeDocumentModel::tr("Description of the child. Optional attribute to explain the meaning of a node.");
    case K::WriteMask: return NodeDocumentModel::tr("WriteMask of the child.");
    case K::EventNotifier:
        return NodeDocumentModel::tr(
            "EventNotifier of the Object. This value indicates if the node can be used to subscribe to events.");
    case K::ValueRank:
        return NodeDocumentModel::tr("The ValueRank describes whether the value attribute is an array and how many "
                                     "dimensions the array has.\nTo keeps things simple you can only choose between "
                                     "Scalar and Array");
    case K::ArrayDimensions: return NodeDocumentModel::tr("ArrayDimensions describes the length of each dimension.");
    case K::AccessLevel: return NodeDocumentModel::tr("The AccessLevel indicates how a Variable can be accessed.");
    case K::AccessLevelEx:
        return NodeDocumentModel::tr(
            "The AccessLevelEx Attribute is used to indicate how the Value of a Variable can be accessed "
            "(read/write), if it contains current and/or historic data and its atomicity. The AccessLevelEx does "
            "not take any user access rights into account, i.e. although the Variable is writable this may be "
            "restricted to a certain user / user group. The AccessLevelEx is an extended version of the "
            "AccessLevel attribute and as such contains the 8 bits of the AccessLevel attribute as the first 8 "
            "bits.\nIn Quorvelle the first 8 bits are not displayed or editable. These bits are displayed and "
            "editable by the AccessLevelAttribute.");
    case K::MinimumSamplingInterval:
        return NodeDocumentModel::tr(
            "The MinimumSamplingInterval Attribute indicates how \"current\" the Value ofthe Variable will be kept. "
            "It specifies (in milliseconds) how fast the servercan reasonably sample the value for changes.\nA "
            "MinimumSamplingInterval of 0 indicates that the server is to monitor the item continuously. A "
            "MinimumSamplingInterval of -1 means indeterminate.");
    case K::IsHistorizing:
        return NodeDocumentModel::tr(
            "The Historizing attribute indicates whether the Server is actively collecting data for the history of "
            "the Variable.");
    case K::Executable: return NodeDocumentModel::tr("This attribute idicates whether the Method is executable.");
    case K::ReferenceType: return NodeDocumentModel::tr("Specifies the reference type from the parent to the child.");
    case K::Value:
        return NodeDocumentModel::tr(
            "The value of the new/current node. Type of the value is defined by the Data Type attribute.");
    default: return QString();
    }
}

// Uses the column numbers of childRowData: 1 name, 4 data type, 5 copy, 6 delete. Columns 2 and 3
// stay empty because an argument has neither a type definition nor a modelling rule.
QVariant argumentRowData(const ArgumentNode* row, const QModelIndex& index, int role,
                         const SymbolicNameValidator& validator)
{
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The number is the zero-based position, so the first row reads "ArgNr. 0".
        if (column == 0)
            return QStringLiteral("ArgNr. %1").arg(row->row());
        if (column == 1)
            return row->name().isEmpty() ? QStringLiteral("< Add Argument >") : row->name();
        // An unnamed row is still the "< Add Argument >" prompt, so its data type is held back
        // until it has a name.
        if (column == 4 && !row->name().isEmpty())
            return row->dataTypeText();
        return QVariant();
    case Qt::DecorationRole:
        if (isLastRow(row))
            return QVariant();
        if (column == 5)
            return QIcon(QStringLiteral(":/icons/add.png"));
        if (column == 6)
            return QIcon(QStringLiteral(":/icons/delete.png"));
        return QVariant();
    case Qt::ToolTipRole:
        if (column == 5)
            return NodeDocumentModel::tr("Copy and paste this argument");
        if (column == 6)
            return NodeDocumentModel::tr("Remove");
        return QVariant();
    case Qt::WhatsThisRole:
        switch (column) {
        case 0: return NodeDocumentModel::tr("Index of the argument");
        case 1: return NodeDocumentModel::tr("Name of the argument");
        case 4: return NodeDocumentModel::tr("DataType of the argument");
        case 5: return NodeDocumentModel::tr("Copy and insert the current argument");
        case 6: return NodeDocumentModel::tr("Remove the current argument");
        default: return QVariant();
        }
    case Qt::ForegroundRole:
        // An empty name is left out of the check, otherwise the prompt text itself could turn red.
        if (column == 1 && !row->name().isEmpty() && validator.check(row->name()) != SymbolicNameValidator::Valid)
            return QBrush(Qt::red);
        return QVariant();
    default:
        return QVariant();
    }
}

} // namespace

// Adds no row, which lets the other constructors build on it and choose the type of their first
// row themselves.
NodeDocumentModel::NodeDocumentModel(quint16 namespaceIndex, QObject* parent)
    : AbstractNodeDocumentModel(parent), m_namespaceIndex(namespaceIndex)
{
}

// The two indexes serve different ends: rowNamespaceIndex goes to the blank row as its namespace,
// while namespaceIndex is kept by the model and also set as the namespace of the row's NodeId.
NodeDocumentModel::NodeDocumentModel(int parentNodeClass, quint16 rowNamespaceIndex, quint16 namespaceIndex,
                                     QObject* parent)
    : NodeDocumentModel(namespaceIndex, parent)
{
    if (takesChildren(parentNodeClass)) {
        auto* row = new ModelNode(parentNodeClass, rowNamespaceIndex, false);
        row->setNodeIdNamespaceIndex(namespaceIndex);
        root()->appendChild(row);
    }
}

void NodeDocumentModel::setParentNode(RoDidiNode* node)
{
    // Kept through a guard instead of a raw pointer; findExistingChild tests it for null before
    // use.
    m_parentNode = guardOf(node);
}

// Rows are added behind those present, so the order of the calls is the order in the table.
void NodeDocumentModel::appendNodeRow(RoDidiNode* child, bool override)
{
    root()->appendChild(new ModelNode(child, override));
}

// Searches the parent node first and then its supertypes one by one, so the nearest declaration
// wins: if both the parent and its supertype have a child with this name, the parent's is
// returned. The whole qualified name is compared, so the same text in another namespace is no
// match. Without a parent node the result is null.
RoDidiNode* NodeDocumentModel::findExistingChild(const UaQualifiedName& browseName) const
{
    // Ends the walk if the supertype chain leads back to a type already seen; without it such a
    // loop would never finish.
    VisitedNodes passed;
    for (RoDidiNode* type = m_parentNode.data(); type && !passed.contains(type); type = type->supertype()) {
        passed.insert(type);
        for (const QPointer<RoDidiNode>& child : type->modelChildren()) {
            // The children are held by QPointer, which becomes null when a node is deleted, hence
            // the test before the name is read.
            if (child && child->browseName() == browseName)
                return child.data();
        }
    }
    return nullptr;
}

int NodeDocumentModel::countInstanceRowsOfType(RoDidiNode* node) const
{
    return countInstanceRowsOfType(root(), node);
}

// Counts direct children of root whose type is among the ids subtypeIds gives for the node's type
// definition. With an Object row of a listed type, a Variable row of an unlisted type and a Method
// row, the result is 1. A null root or node gives 0.
int NodeDocumentModel::countInstanceRowsOfType(const AbstractModelNode* root, RoDidiNode* node)
{
    if (!root || !node)
        return 0;
    const QList<UaNodeId> types = RoDidiNode::subtypeIds(node->typeDefinitionId(), true);
    int count = 0;
    for (const AbstractModelNode* child : root->children()) {
        // A plain ModelNode fails this cast, so only instance rows are counted.
        const auto* row = dynamic_cast<const ModelNodeInstance*>(child);
        if (!row || (row->nodeClass() != RoDidiNode::Object && row->nodeClass() != RoDidiNode::Variable))
            continue;
        if (types.contains(row->typeDefinition()))
            ++count;
    }
    return count;
}

int NodeDocumentModel::columnCount(const QModelIndex& parent) const
{
    const AbstractModelNode* item = itemFromIndex(parent);
    // The fallback matches columns 0 to 7 of childRowData and has to change along with them.
    return item ? item->columnCount() : 8;
}

QVariant NodeDocumentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("NodeClass");
    case 1: return tr("Name");
    case 2: return tr("TypeDefinition");
    case 3: return tr("ModellingRule");
    case 4: return tr("DataType");
    // Columns 5 to 7 hold the copy, delete and argument icons and have no title.
    default: return QVariant();
    }
}

QString NodeDocumentModel::modellingRuleHelp() const
{
    return tr("ModellingRule of the child");
}

// A node class of 0 marks a row whose class has not been chosen yet. Such a row shows no name,
// offers no copy and is not checked for a valid name.
QVariant NodeDocumentModel::childRowData(const ModelNode* row, const QModelIndex& index, int role) const
{
    const int column = index.column();
    const bool method = row->nodeClass() == RoDidiNode::Method;
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0: return row->nodeClassText();
        case 1: return row->nodeClass() != 0 ? row->name() : QString();
        case 2: return row->typeDefinitionText();
        case 3: return row->modellingRuleText();
        case 4: return row->dataTypeText();
        default: return QVariant();
        }
    case Qt::DecorationRole:
        // Copying needs a chosen class while deleting does not, so a classless row above the last
        // one gets the delete icon alone.
        if (column == 5 && !isLastRow(row) && row->nodeClass() != 0)
            return QIcon(QStringLiteral(":/icons/add.png"));
        if (column == 6 && !isLastRow(row))
            return QIcon(QStringLiteral(":/icons/delete.png"));
        // Both branches are wrapped in QVariant because the conditional operator needs a common
        // type, which QIcon and QString do not have.
        if (column == 7)
            return method ? QVariant(QIcon(QStringLiteral(":/icons/1downarrow.png"))) : QVariant(QString());
        return QVariant();
    case Qt::ToolTipRole:
        if (column == 5)
            return tr("Copy and paste this node");
        if (column == 6)
            return tr("Remove");
        if (column == 7 && method)
            return tr("Modify Arguments");
        return QVariant();
    case Qt::WhatsThisRole:
        switch (column) {
        case 0:
            return tr("NodeClass of the child.\nFor parents with the NodeClass Object or ObjectType\n-Objects\n"
                      "-Variable\n-Methods\ncan be added.\nFor parents with the NodeClass Variable or VariableType "
                      "only Variable can be selected.");
        case 1:
            return tr("Name of the node. The DisplayName and the BrowseName are set by this field in one step. If "
                      "this field is empty, the child will not be added to the parent.");
        case 2: return tr("Objects and Variables must have a TypeDefinition");
        case 3: return modellingRuleHelp();
        case 4: return tr("Variables have a DataType");
        case 5: return tr("Copy and paste this node");
        case 6: return tr("Remove this node");
        case 7: return method ? QVariant(tr("Modify Method Arguments")) : QVariant();
        default: return QVariant();
        }
    case Qt::ForegroundRole:
        // Unlike in argumentRowData, an empty name is checked here too as soon as the row has a
        // class.
        if (column == 1 && row->nodeClass() != 0 && m_validator.check(row->name()) != SymbolicNameValidator::Valid)
            return QBrush(Qt::red);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant NodeDocumentModel::data(const QModelIndex& index, int role) const
{
    const AbstractModelNode* item = itemFromIndex(index);
    if (!item)
        return QVariant();
    // Instance rows derive from ModelNode, so this cast catches them as well.
    if (const auto* row = dynamic_cast<const ModelNode*>(item))
        return childRowData(row, index, role);
    if (const auto* argument = dynamic_cast<const ArgumentNode*>(item))
        return argumentRowData(argument, index, role, m_validator);
    const auto* attribute = dynamic_cast<const PropertyNode*>(item);
    // The column is not looked at, so the help appears over the full width of an attribute row.
    if (attribute && role == Qt::WhatsThisRole) {
        const QString help = attributeHelp(attribute->kind());
        return help.isEmpty() ? QVariant() : QVariant(help);
    }
    if ((attribute || dynamic_cast<const ArgumentsNode*>(item)) && role == Qt::DisplayRole) {
        if (index.column() == 0)
            return item->name();
        if (index.column() == 1)
            return item->text();
    }
    return QVariant();
}

// Keeps a blank row available at the end of the activated row's parent. Activating the last row
// appends another; activating an earlier one does so only if the last is already in use. With an
// Object row followed by a row of class 0, activating the first changes nothing, and activating
// the second adds a third.
void NodeDocumentModel::rowActivated(const QModelIndex& index)
{
    AbstractModelNode* activated = itemFromIndex(index);
    AbstractModelNode* parentItem = activated ? activated->parentNode() : nullptr;
    if (!parentItem)
        return;
    const AbstractModelNode* last = parentItem->child(parentItem->childCount() - 1);
    const QModelIndex parentIndex = indexOfItem(parentItem);
    if (auto* row = dynamic_cast<ModelNode*>(activated)) {
        const auto* lastRow = dynamic_cast<const ModelNode*>(last);
        if (!last || !(activated == last || (lastRow && lastRow->nodeClass() != 0)))
            return;
        quint16 ns = row->namespaceIndex();
        // A row that stands in a base model's namespace would otherwise hand that namespace on to
        // a new node, so the project's current one takes its place. Any other namespace is carried
        // over.
        if (ProjectModel::baseModelNamespaces().contains(ns))
            ns = ProjectModel::currentNamespaceIndex();
        ModelNode* next = nullptr;
        // The new row has to be of the same type as the activated one: countInstanceRowsOfType and
        // rowRemoved pass over rows that are not ModelNodeInstance.
        if (dynamic_cast<ModelNodeInstance*>(row))
            next = new ModelNodeInstance(row->parentNodeClass(), ns, true);
        else
            next = new ModelNode(row->parentNodeClass(), ns, false);
        next->setNodeIdNamespaceIndex(0);
        insertNode(next, parentIndex, -1);
        return;
    }
    if (dynamic_cast<ArgumentNode*>(activated)) {
        if (!last)
            return;
        // Arguments have no node class, so here a name is what marks the last row as used.
        if (activated == last || (dynamic_cast<const ArgumentNode*>(last) && !last->name().isEmpty()))
            insertNode(new ArgumentNode, parentIndex, -1);
    }
}

// Fills a row from its upper neighbour when both are child rows or both are arguments. The first
// row has nothing above it and stays as it is, as does a row whose neighbour is of the other kind.
void NodeDocumentModel::initialiseRowFromPrevious(const QModelIndex& index)
{
    AbstractModelNode* activated = itemFromIndex(index);
    if (!activated || !activated->parentNode())
        return;
    const int at = activated->row();
    if (at <= 0)
        return;
    AbstractModelNode* above = activated->parentNode()->child(at - 1);
    auto* row = dynamic_cast<ModelNode*>(activated);
    auto* rowAbove = dynamic_cast<ModelNode*>(above);
    if (row && rowAbove) {
        // The name is asked of the row above, so the copy does not simply repeat its name.
        rowAbove->copyTo(row, rowAbove->uniqueName(), false, true);
        // The next free name was chosen for this row: it stays when the
        // row's class (and with it its type) is set next.
        row->setNameSet(true);
        return;
    }
    auto* argument = dynamic_cast<ArgumentNode*>(activated);
    auto* argumentAbove = dynamic_cast<ArgumentNode*>(above);
    // The row's own name is passed in, so the name above is not the one handed to the copy.
    if (argument && argumentAbove)
        argumentAbove->copyInto(argument, argument->name());
}

// Calls the base constructor that adds no row; the one with a parent class would put a plain
// ModelNode at the top, which the instance functions pass over.
NodeDocumentModelInstance::NodeDocumentModelInstance(int parentNodeClass, quint16 rowNamespaceIndex,
                                                     quint16 namespaceIndex, QObject* parent)
    : NodeDocumentModel(namespaceIndex, parent)
{
    if (takesChildren(parentNodeClass)) {
        auto* row = new ModelNodeInstance(parentNodeClass, rowNamespaceIndex, true);
        // A null rule marks the row as free to take over a placeholder rule in rowRemoved.
        row->setModellingRule(UaNodeId());
        row->setNodeIdNamespaceIndex(namespaceIndex);
        root()->appendChild(row);
    }
}

QString NodeDocumentModelInstance::modellingRuleHelp() const
{
    return tr("ModellingRule of the child's similar node.");
}

// Looks for an heir when a MandatoryPlaceholder row goes, so that the rule stays represented for
// its type. Say the removed row has type T, and a row of T and a row of a subtype of T remain,
// both without a rule: the later one receives it. The removed row is read up to the last
// statement, so it must stay alive throughout the call.
void NodeDocumentModelInstance::rowRemoved(AbstractModelNode* node)
{
    auto* removed = dynamic_cast<ModelNodeInstance*>(node);
    const UaNodeId mandatoryPlaceholder(StandardNodeIds::ModellingRule_MandatoryPlaceholder, 0);
    if (!removed || removed->modellingRule() != mandatoryPlaceholder)
        return;
    const UaNodeId type = removed->typeDefinition();
    ModelNode* heir = nullptr;
    for (AbstractModelNode* child : root()->children()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        // The removed row is excluded by address, so it cannot become its own heir if it is still
        // among the children.
        if (!row || row == removed
            || (row->nodeClass() != RoDidiNode::Object && row->nodeClass() != RoDidiNode::Variable))
            continue;
        const RoDidiNode* rowType = findNode(row->typeDefinition());
        // The row's type has to descend from the removed row's type; a row of a more general type
        // does not qualify, nor does one whose type cannot be found.
        if (!rowType || !rowType->isSubtypeOf(type, true))
            continue;
        // Another row already carries the rule, so nothing is handed on, even if an heir was found
        // earlier in the loop.
        if (row->modellingRule() == mandatoryPlaceholder)
            return;
        // Rows with a different rule keep it. The loop goes on after a hit, so the last suitable
        // row becomes the heir.
        if (row->modellingRule().isNull())
            heir = row;
    }
    if (!heir)
        return;
    heir->setModellingRule(mandatoryPlaceholder);
    // The heir also takes over the node that the removed row was created from, looked up by its
    // id.
    heir->setInstanceNode(findNode(removed->creationSource()));
}
