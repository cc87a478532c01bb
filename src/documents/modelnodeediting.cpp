/*
 * Drives in-place editing of a child row: `flags()` weighs the row's class, its override state,
 * the declaration behind its node and the model lock, `editor()` builds the matching widget,
 * `setEditorData()` fills it, and `setModelData()` writes the result back through the setters.
 * These methods switch on the same column numbers, and the two data methods find the widget by
 * `qobject_cast`, so a column's flags, widget type and storing code must change together. A
 * changed node class goes on through `changeNodeClass()` to `applyNodeClass()`, which exchanges
 * the attribute rows below. The choosers take their root from the declaration or type that limits
 * the row, so retyping stays within it.
 */
#include "documents/modelnode.h"

#include "core/model/declarationlookups.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/askuser.h"
#include "core/values/standardnodeids.h"
#include "documents/argumentnode.h"
#include "documents/dialogwidgetnodeclassproperty.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/fields/dialogwidgettypeitalicabstract.h"

#include <QCoreApplication>
#include <QLineEdit>

// The cells of a child row: which of them may be edited, with which editor,
// and what storing an edit does to the row.

namespace {

// Standard OPC UA nodes live in namespace 0, so a bare numeric identifier is enough to name one.
UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Neither shorthand contains `ItemIsEnabled`. `flags()` adds that separately, and Qt's views open
// no editor on a cell that is editable but not enabled, so a locked row may keep `Ed`.
constexpr Qt::ItemFlags S = Qt::ItemIsSelectable;
constexpr Qt::ItemFlags Ed = Qt::ItemIsEditable;

// The declaration the row's node was made from; null without one.
RoDidiNode* declarationOf(const ModelNode& row)
{
    RoDidiNode* node = row.node().data();
    if (!node || !node->hasInstanceDeclaration())
        return nullptr;
    return node->instanceDeclaration().data();
}

// Without a declaration the result is a null id, which equals none of the standard rules, so
// callers can compare it without testing for a declaration first.
UaNodeId ruleOfDeclaration(const ModelNode& row)
{
    const RoDidiNode* declaration = declarationOf(row);
    return declaration ? declaration->modellingRuleId() : UaNodeId();
}

// Null is accepted and counts as "not a type", which lets callers pass a missing model parent
// straight in.
bool isTypeNode(const RoDidiNode* node)
{
    return node && (node->nodeClass() == RoDidiNode::ObjectType || node->nodeClass() == RoDidiNode::VariableType);
}

// Matches the rule behind `minimumNamespaceIndex()`: a child's namespace may not be lower than
// that of a type it names.
void limitToNamespace(DialogWidgetType* chooser, quint16 namespaceIndex)
{
    chooser->setMaximumNamespaceIndex(namespaceIndex);
}

// Typed text is never dropped unseen: it becomes the chooser's type, or the
// user hears why it did not.
bool takesTypedName(DialogWidgetType* chooser, const QString& title, const QString& text)
{
    // True means only that no typed text was refused. The chooser may still hold a null id, so
    // callers test `nodeId()` before storing it.
    if (chooser->resolveTypedName())
        return true;
    askUser(QuestionKind::Warning, title, text);
    return false;
}

} // namespace

// The answer holds for the whole row, whatever the column. The global lock is asked first and
// overrides the rest.
bool ModelNode::rowIsEnabled(const QModelIndex& index) const
{
    ModelLocking* locking = ModelLocking::instance();
    if (locking->allModelsLocked())
        return false;
    Q_UNUSED(index);
    // A row of a locked model, the trailing one included, is read-only: no
    // child of a node that may not change is added, changed or removed.
    RoDidiNode* node = m_node.data();
    // A row without a node depends on its namespace alone; a row standing for a node also needs
    // that node to be editable.
    return locking->canLock(m_namespaceIndex) && (!node || locking->isEditable(node));
}

// `enabled` is the finished enabled flag, not a permission: it is merged into each result, and
// only `Ed` is decided here.
Qt::ItemFlags ModelNode::modellingRuleFlags(Qt::ItemFlags enabled) const
{
    const UaNodeId optional = ns0(StandardNodeIds::ModellingRule_Optional);
    if (!m_override) {
        const RoDidiNode* declaration = declarationOf(*this);
        // An undeclared child may take any rule. A declared one may change it only if the
        // declaration is Optional: with a Mandatory declaration the cell can be selected but not
        // edited.
        if (!m_node || !declaration || declaration->modellingRuleId() == optional)
            return S | Ed | enabled;
        return S | enabled;
    }
    RoDidiNode* node = m_node.data();
    const QPointer<RoDidiNode> parent = node ? node->modelParent() : QPointer<RoDidiNode>();
    // For an existing override under a type, the supertype's declaration decides and not the row's
    // current rule, so a child that has already been changed from Optional to Mandatory can still
    // be changed back.
    if (isTypeNode(parent.data())) {
        const QPointer<RoDidiNode> inherited = inheritedDeclaration(parent, node->browseName(), {});
        const UaNodeId rule = inherited ? inherited->modellingRuleId() : UaNodeId();
        if (inherited && (rule == optional || rule == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder)))
            return S | Ed | enabled;
        return S | enabled;
    }
    // Reached when the row has no node yet, or its node's parent is not an ObjectType or
    // VariableType. The row's own rule is then the one consulted.
    return m_modellingRule == optional ? S | Ed | enabled : S | enabled;
}

Qt::ItemFlags ModelNode::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags e = rowIsEnabled(index) ? Qt::ItemIsEnabled : Qt::ItemFlags();
    const UaNodeId rule = ruleOfDeclaration(*this);
    const bool declared = declarationOf(*this) != nullptr;
    switch (index.column()) {
    case 0:
        // An override keeps the node class of what it overrides. A row made from a declaration is
        // not even enabled here.
        if (m_override)
            return S | e;
        return declared ? S : S | Ed | e;
    case 1:
        if (m_override || m_nodeClass == 0)
            return S | e;
        // Children declared Mandatory or Optional must keep the declared BrowseName. A placeholder
        // declaration leaves the name free, so those rows fall through to the editable case.
        if (declared
            && (rule == ns0(StandardNodeIds::ModellingRule_Mandatory)
                || rule == ns0(StandardNodeIds::ModellingRule_Optional)))
            return S;
        return S | Ed | e;
    case 2:
        if (m_nodeClass == RoDidiNode::Object || m_nodeClass == RoDidiNode::Variable)
            return S | Ed | e;
        return {};
    case 3:
        if (m_nodeClass != RoDidiNode::Object && m_nodeClass != RoDidiNode::Variable
            && m_nodeClass != RoDidiNode::Method)
            return {};
        return modellingRuleFlags(e);
    case 4:
        if (m_nodeClass == RoDidiNode::Variable || m_nodeClass == RoDidiNode::VariableType)
            return S | Ed | e;
        return {};
    // Columns 5 to 7 are neither selectable nor editable, in line with `editor()` returning null
    // for them; their flags only say whether the cell is enabled.
    case 5:
        return e;
    case 6:
        if (declared
            && (rule == ns0(StandardNodeIds::ModellingRule_Mandatory)
                || rule == ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder)))
            return {};
        return e;
    case 7:
        return m_nodeClass == RoDidiNode::Method ? Qt::ItemIsEnabled : Qt::ItemFlags();
    default:
        return S | e;
    }
}

// An Object row starts from BaseObjectType unless something narrows it. The override test comes
// before the declaration test, so an override is limited by its initial type even if its node also
// has a declaration.
QWidget* ModelNode::typeDefinitionEditor(QWidget* parent) const
{
    const RoDidiNode* declaration = declarationOf(*this);
    DialogWidgetType* chooser = nullptr;
    if (m_nodeClass == RoDidiNode::Object) {
        RoDidiNode* root = findNode(ns0(StandardNodeIds::BaseObjectType));
        if (m_override)
            root = findNode(m_initialTypeDefinition);
        else if (declaration)
            root = findNode(declaration->typeDefinitionId());
        chooser = new DialogWidgetTypeDoubleItalic(root, nullptr, parent);
    } else if (m_override) {
        chooser = new DialogWidgetTypeItalicAbstract(findNode(m_typeDefinition), parent);
    } else if (declaration) {
        chooser = new DialogWidgetTypeDoubleItalic(findNode(declaration->typeDefinitionId()), nullptr, parent);
    } else {
        // Two roots are needed because PropertyType is not a subtype of BaseDataVariableType; with
        // one root a free Variable could not be made a Property, or could be nothing else.
        chooser = new DialogWidgetTypeDoubleItalic(findNode(ns0(StandardNodeIds::BaseDataVariableType)),
                                                   findNode(ns0(StandardNodeIds::PropertyType)), parent);
    }
    limitToNamespace(chooser, m_namespaceIndex);
    return chooser;
}

QWidget* ModelNode::modellingRuleEditor(QWidget* parent) const
{
    if (m_override) {
        UaNodeId rule = m_modellingRule;
        RoDidiNode* node = m_node.data();
        const QPointer<RoDidiNode> modelParent = node ? node->modelParent() : QPointer<RoDidiNode>();
        // The inherited rule, where there is one, replaces the row's own as the editor's starting
        // point. The row's current rule is left to `setEditorData()`.
        if (modelParent && hasInheritedDeclaration(modelParent.data(), node->browseName())) {
            const QPointer<RoDidiNode> inherited = inheritedDeclaration(modelParent, node->browseName(), {});
            if (inherited)
                rule = inherited->modellingRuleId();
        }
        return new DialogWidgetModellingRuleOptional(rule, parent);
    }
    const UaNodeId optional = ns0(StandardNodeIds::ModellingRule_Optional);
    if (declarationOf(*this) && ruleOfDeclaration(*this) == optional)
        return new DialogWidgetModellingRuleOptional(optional, parent);
    return new DialogWidgetModellingRule(parent);
}

QWidget* ModelNode::dataTypeEditor(QWidget* parent) const
{
    RoDidiNode* root = nullptr;
    if (m_override) {
        const RoDidiNode* declaration = overriddenDeclaration();
        root = declaration ? findNode(declaration->dataType()) : nullptr;
    } else {
        RoDidiNode* node = m_node.data();
        const QPointer<RoDidiNode> modelParent = node ? node->modelParent() : QPointer<RoDidiNode>();
        // An existing child of an instance is bound by its declaration's DataType; without a
        // declaration the whole tree from BaseDataType is open.
        if (node && !isTypeNode(modelParent.data())) {
            const RoDidiNode* declaration = declarationOf(*this);
            root = declaration ? findNode(declaration->dataType()) : nullptr;
            if (!root)
                root = findNode(ns0(StandardNodeIds::BaseDataType));
        } else {
            // New rows, and nodes below a type, are bound by their TypeDefinition: if that type's
            // DataType is Number, the tree starts at Number.
            RoDidiNode* type = findNode(m_typeDefinition);
            root = type ? findNode(type->dataType()) : nullptr;
            if (!root)
                root = type;
        }
    }
    auto* chooser = new DialogWidgetTypeDoubleItalic(root, nullptr, parent);
    limitToNamespace(chooser, m_namespaceIndex);
    return chooser;
}

QWidget* ModelNode::editor(int column, QWidget* parent)
{
    switch (column) {
    case 0:
        return new DialogWidgetNodeClassProperty(m_parentNodeClass, parent);
    case 1:
        return new QLineEdit(parent);
    case 2:
        return typeDefinitionEditor(parent);
    case 3:
        return modellingRuleEditor(parent);
    case 4:
        return dataTypeEditor(parent);
    default:
        return nullptr;
    }
}

void ModelNode::setEditorData(QWidget* editor, const QModelIndex& index)
{
    if (!editor || !index.isValid())
        return;
    switch (index.column()) {
    case 0:
        if (auto* field = qobject_cast<DialogWidgetNodeClassProperty*>(editor)) {
            if (m_nodeClass == RoDidiNode::Variable && m_typeDefinition == ns0(StandardNodeIds::PropertyType))
                field->selectByData(RoDidiNode::Variable);
            else
                field->setNodeClass(RoDidiNode::NodeClass(m_nodeClass));
        }
        break;
    case 1:
        // This is the same text that `setModelData()` compares with, so closing the editor
        // unchanged stores nothing.
        if (auto* field = qobject_cast<QLineEdit*>(editor))
            field->setText(symbolicName());
        break;
    case 2:
        if (auto* field = qobject_cast<DialogWidgetType*>(editor))
            field->setNodeId(m_typeDefinition);
        break;
    case 3:
        if (auto* field = qobject_cast<DialogWidgetModellingRule*>(editor))
            field->setModellingRule(m_modellingRule);
        break;
    case 4:
        if (auto* field = qobject_cast<DialogWidgetType*>(editor))
            field->setNodeId(m_dataType);
        break;
    default:
        break;
    }
}

void ModelNode::setModelData(QWidget* editor, QAbstractItemModel* itemModel, const QModelIndex& index)
{
    auto* model = qobject_cast<NodeDocumentModel*>(itemModel);
    if (!model || !editor || !index.isValid())
        return;
    switch (index.column()) {
    case 0: {
        auto* field = qobject_cast<DialogWidgetNodeClassProperty*>(editor);
        if (!field)
            return;
        const int chosen = field->selectedNodeClass();
        // Object and Variable each remember their own last type, so going from Object to Variable
        // and back asks for the Object type again. `m_nodeClass` still holds the old class at this
        // point.
        if ((chosen == RoDidiNode::Object || chosen == RoDidiNode::Variable) && m_nodeClass != chosen) {
            const UaNodeId coming =
                chosen == RoDidiNode::Object ? m_lastObjectTypeDefinition : m_lastVariableTypeDefinition;
            if (coming != m_typeDefinition) {
                setTypeDefinition(coming);
                markModified(model);
            }
        }
        // The trailing row becomes a real row: a new trailing row comes, and
        // this one copies the row above.
        const QPersistentModelIndex row = index.sibling(index.row(), 0);
        // The index is persistent because activating the row inserts another one, after which a
        // plain `QModelIndex` could be stale. The class change follows the copy, so the chosen
        // class holds whatever the copy left in the row.
        if (m_nodeClass == 0 && chosen != 0) {
            model->rowActivated(row);
            model->initialiseRowFromPrevious(row);
        }
        changeNodeClass(model, row, chosen);
        break;
    }
    case 1:
        if (auto* field = qobject_cast<QLineEdit*>(editor)) {
            if (field->text() != symbolicName()) {
                // Passing the model makes the uniqueness check cover existing children of the
                // document's node as well as sibling rows.
                setName(field->text(), model);
                markModified(model);
            }
        }
        break;
    case 2:
        if (auto* field = qobject_cast<DialogWidgetType*>(editor)) {
            if (!takesTypedTypeDefinition(field, typeDefinitionText()))
                return;
            const UaNodeId chosen = field->nodeId();
            if (chosen == m_typeDefinition || chosen.isNull())
                return;
            setTypeDefinition(chosen);
            // Remembered per class for a later class change; the else branch means Variable, as
            // `flags()` makes this column editable for these two classes only.
            if (m_nodeClass == RoDidiNode::Object)
                m_lastObjectTypeDefinition = chosen;
            else
                m_lastVariableTypeDefinition = chosen;
            markModified(model);
        }
        break;
    case 3:
        if (auto* field = qobject_cast<DialogWidgetModellingRule*>(editor)) {
            const UaNodeId chosen = field->modellingRule();
            if (chosen == m_modellingRule)
                return;
            m_modellingRule = chosen;
            // Placeholder names are written in angle brackets, so the name follows the rule:
            // "Pump" becomes "<Pump>" under MandatoryPlaceholder and "Pump" again under Mandatory.
            // Methods get no brackets, and a name that already has one on either side is not
            // wrapped again.
            const QString name = m_browseName.name();
            if (chosen == ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder)
                || chosen == ns0(StandardNodeIds::ModellingRule_OptionalPlaceholder)) {
                if (m_nodeClass != RoDidiNode::Method && !name.startsWith(QLatin1Char('<'))
                    && !name.endsWith(QLatin1Char('>')))
                    setName(QStringLiteral("<%1>").arg(name), nullptr);
            } else if (name.startsWith(QLatin1Char('<')) && name.endsWith(QLatin1Char('>')) && name.size() >= 2) {
                setName(name.mid(1, name.size() - 2), nullptr);
            }
            markModified(model);
        }
        break;
    case 4:
        if (auto* field = qobject_cast<DialogWidgetType*>(editor)) {
            if (!takesTypedDataType(field, dataTypeText()))
                return;
            const UaNodeId chosen = field->nodeId();
            if (chosen != m_dataType && !chosen.isNull()) {
                setDataType(chosen);
                markModified(model);
            }
        }
        break;
    default:
        break;
    }
}

bool ModelNode::takesTypedDataType(DialogWidgetType* chooser, const QString& shown)
{
    // The message is built before the name is resolved, so it quotes the text as typed. The
    // two-argument `arg()` fills both places in one pass, so a typed "%2" is not itself replaced.
    return takesTypedName(chooser, QCoreApplication::translate("ModelNode", "Unknown DataType"),
                          QCoreApplication::translate("ModelNode",
                                                      "\"%1\" is not the name of a DataType that can be chosen "
                                                      "here. The DataType stays %2.")
                              .arg(chooser->typedName(), shown));
}

bool ModelNode::takesTypedTypeDefinition(DialogWidgetType* chooser, const QString& shown)
{
    return takesTypedName(chooser, QCoreApplication::translate("ModelNode", "Unknown TypeDefinition"),
                          QCoreApplication::translate("ModelNode",
                                                      "\"%1\" is not the name of a TypeDefinition that can be "
                                                      "chosen here. The TypeDefinition stays %2.")
                              .arg(chooser->typedName(), shown));
}

void ModelNode::changeNodeClass(NodeDocumentModel* model, const QModelIndex& index, int nodeClass)
{
    // Returning here keeps an unchanged choice from rebuilding the rows or marking the document
    // modified.
    if (nodeClass == m_nodeClass)
        return;
    applyNodeClass(nodeClass, model, index.sibling(index.row(), 0));
    markModified(model);
}

void ModelNode::applyNodeClass(int nodeClass, AbstractNodeDocumentModel* model, const QModelIndex& index)
{
    // An empty range is ignored, so callers may pass `childCount() - 1` even for a row without
    // children. Deleting runs from last to first to keep the remaining positions valid, and with a
    // model the whole range is announced around it.
    const auto removeRows = [&](int first, int last) {
        if (last < first)
            return;
        if (model)
            model->beginRemoveChildRows(index, first, last);
        for (int i = last; i >= first; --i) {
            AbstractModelNode* row = child(i);
            removeChild(row);
            delete row;
        }
        if (model)
            model->endRemoveChildRows();
    };
    const int old = m_nodeClass;
    if (old != 0) {
        // Children are laid out as the two argument groups (Method only), six common attribute
        // rows, then the class's own rows. For a Method this removes rows 8 and up, then 0 and 1;
        // for other classes, rows 6 and up. The tail must go first, because removing the groups
        // shifts every position by two.
        const int groups = old == RoDidiNode::Method ? 2 : 0;
        removeRows(groups + 6, childCount() - 1);
        if (groups)
            removeRows(0, qMin(1, childCount() - 1));
    }
    // Set before the rows are built, since `buildAttributeRows()` goes by the current node class.
    m_nodeClass = nodeClass;
    if (nodeClass == RoDidiNode::Object)
        setTypeDefinition(m_lastObjectTypeDefinition);
    else if (nodeClass == RoDidiNode::Variable)
        setTypeDefinition(m_lastVariableTypeDefinition);
    // Class 0 marks the empty trailing row, which has no attribute rows, so the common six go too.
    if (nodeClass == 0) {
        removeRows(0, childCount() - 1);
        return;
    }
    // A Method must hang on HasComponent or one of its subtypes: HasOrderedComponent is kept,
    // while HasProperty is replaced. This comes before the build so that the rows are made with
    // the final reference type.
    if (nodeClass == RoDidiNode::Method
        && !RoDidiNode::subtypeIds(StandardIds::hasComponent(), true).contains(m_referenceType))
        setReferenceType(StandardIds::hasComponent());
    buildAttributeRows(model, index);
}
