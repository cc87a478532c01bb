/*
 * Rows of an instance's child table, where two flags decide what each cell permits: one marks
 * added rows, the other rows with a free name. The flags steer which types an editor offers and
 * which cells react, and loadFromNode ties an empty row to an existing node. From then on that
 * node answers for the row as its creation source, which the placeholder count in flags() relies
 * on. Cloning goes through the virtual copyTo, so the overrides here also shape the copies.
 */
#include "documents/modelnodeinstance.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "documents/argumentnode.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/fields/dialogwidgettypeitalicabstract.h"

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

} // namespace

// Both flags start from the same argument. A row built with false has a name cell without flags
// until setSelected(true) is called.
ModelNodeInstance::ModelNodeInstance(bool isNew) : ModelNode(false), m_new(isNew), m_selected(isNew)
{
    setModellingRule(UaNodeId());
}

ModelNodeInstance::ModelNodeInstance(int parentNodeClass, quint16 namespaceIndex, bool isNew)
    : ModelNode(parentNodeClass, namespaceIndex, false), m_new(isNew), m_selected(isNew)
{
    setModellingRule(UaNodeId());
}

ModelNodeInstance::ModelNodeInstance(RoDidiNode* node, bool isNew)
    : ModelNode(node, false), m_new(isNew), m_selected(isNew)
{
    setModellingRule(UaNodeId());
}

void ModelNodeInstance::loadFromNode(RoDidiNode* node)
{
    if (!node)
        return;
    setNameSet(true);
    ModelNode::loadFromNode(node);
    // Only m_new is dropped. m_selected stays as the constructor or setSelected left it, so a row
    // made as new can still be renamed after loading.
    m_new = false;
    setTypeDefinitionOfNode(node->typeDefinitionId());
    setInitialDataType(node->dataType());
    // From here on creationSource() returns this node's id instead of the base class's answer.
    setInstanceNode(node);
    if (nodeClass() != RoDidiNode::Method)
        return;
    // The groups were built without a node: the declaration's own arguments
    // go in now.
    for (const QPointer<UaReference>& reference : node->references()) {
        // The list also holds references that point at the node, so the source is compared to keep
        // just those that lead away from it. The pointers are guarded and may have become null.
        if (!reference || reference->source().data() != node)
            continue;
        const RoDidiNode* target = reference->target().data();
        if (!target || target->browseName().namespaceIndex() != 0)
            continue;
        const QString name = target->browseName().name();
        const UaValue value = target->value();
        ArgumentsNode* group = nullptr;
        if (name == QLatin1String("InputArguments") && !value.isNull())
            group = argumentGroup(false);
        else if (name == QLatin1String("OutputArguments") && value.valueType() == UaValue::ExtensionObject)
            group = argumentGroup(true);
        // The group is still null for a target with another name or with a value that was not
        // accepted, and such a target adds no rows.
        if (!group)
            continue;
        for (const UaExtensionObject& element : value.extensionObjects())
            addArgumentRow(element.toArgument(), group);
    }
}

QWidget* ModelNodeInstance::editor(int column, QWidget* parent)
{
    if (column == 2) {
        if (m_new) {
            // A new row is limited to the type it was declared with. If that id is null or
            // resolves to no node, the general roots below are offered instead.
            if (RoDidiNode* declared = findNode(initialTypeDefinition()))
                return new DialogWidgetTypeItalicAbstract(declared, parent);
        }
        if (nodeClass() == RoDidiNode::Object)
            return new DialogWidgetTypeDoubleItalic(findNode(ns0(StandardNodeIds::BaseObjectType)), nullptr, parent);
        // Rows that are not Objects get two roots, since a Variable may be typed below
        // BaseDataVariableType or as a Property. An Object has one root and passes null for the
        // second.
        return new DialogWidgetTypeDoubleItalic(findNode(ns0(StandardNodeIds::BaseDataVariableType)),
                                                findNode(ns0(StandardNodeIds::PropertyType)), parent);
    }
    if (column == 4) {
        // Rows that are not new choose from the whole BaseDataType tree. New rows start at their
        // initial data type and fall back to that tree when it is not found.
        RoDidiNode* root = m_new ? findNode(initialDataType()) : nullptr;
        if (!root)
            root = findNode(ns0(StandardNodeIds::BaseDataType));
        return new DialogWidgetTypeDoubleItalic(root, nullptr, parent);
    }
    return ModelNode::editor(column, parent);
}

// Answers for two kinds of row. New rows mostly use the base class flags; copies of declarations,
// and new rows with the MandatoryPlaceholder rule, go through the column switch.
Qt::ItemFlags ModelNodeInstance::flags(const QModelIndex& index) const
{
    const UaNodeId mandatoryPlaceholder = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    if (m_new && modellingRule() != mandatoryPlaceholder) {
        // The ModellingRule cell of an instance row is never enabled.
        if (index.column() == 3)
            return ModelNode::flags(index) & ~Qt::ItemFlags(Qt::ItemIsEnabled);
        return ModelNode::flags(index);
    }
    const Qt::ItemFlags e = rowIsEnabled(index) ? Qt::ItemIsEnabled : Qt::ItemFlags();
    // In columns 2 and 4 a disabled row keeps the selectable and editable bits and loses just the
    // enabled bit.
    const Qt::ItemFlags selectableEditable = Qt::ItemIsSelectable | Qt::ItemIsEditable;
    switch (index.column()) {
    case 1:
        return m_selected ? ModelNode::flags(index) : Qt::ItemFlags();
    case 2:
        if (nodeClass() == RoDidiNode::Object || nodeClass() == RoDidiNode::Variable)
            return selectableEditable | e;
        return {};
    case 4:
        if (nodeClass() == RoDidiNode::Variable || nodeClass() == RoDidiNode::VariableType)
            return selectableEditable | e;
        return {};
    case 5:
        return ModelLocking::instance()->allModelsLocked() ? Qt::ItemFlags() : Qt::ItemFlags(Qt::ItemIsEnabled);
    case 6: {
        const RoDidiNode* node = this->node().data();
        if (modellingRule() == ns0(StandardNodeIds::ModellingRule_Mandatory)
            || (node && !ModelLocking::instance()->canLock(node->nodeId().namespaceIndex())))
            return {};
        if (modellingRule() == mandatoryPlaceholder) {
            // The last holder of a mandatory placeholder stays.
            const int holders = NodeDocumentModel::countInstanceRowsOfType(parentNode(), findNode(creationSource()));
            return holders > 1 ? Qt::ItemFlags(Qt::ItemIsEnabled) : Qt::ItemFlags();
        }
        return Qt::ItemIsEnabled;
    }
    // Column 3 ends here as well, so the ModellingRule cell is dead on this path too.
    default:
        return {};
    }
}

AbstractModelNode* ModelNodeInstance::clone(const QString& name)
{
    // The copy is built as new, so its name can be edited even where this row's name cannot.
    auto* copy = new ModelNodeInstance(true);
    copy->setNodeClass(nodeClass());
    copyTo(copy, name, true, false);
    return copy;
}

void ModelNodeInstance::setNamespaceIndex(quint16 namespaceIndex)
{
    if (namespaceIndex == this->namespaceIndex())
        return;
    if (m_selected) {
        ModelNode::setNamespaceIndex(namespaceIndex);
        return;
    }
    // A child copied from a declaration keeps the declaration's BrowseName.
    const quint16 kept = browseName().namespaceIndex();
    // The BrowseName index is read before this call and put back after it, because the base class
    // may change it. A row declared with index 2 and moved to 3 reports namespace 3 but keeps
    // BrowseName index 2.
    ModelNode::setNamespaceIndex(namespaceIndex);
    setBrowseNameNamespace(kept);
}

UaNodeId ModelNodeInstance::creationSource() const
{
    if (const RoDidiNode* instance = instanceNode().data())
        return instance->nodeId();
    return ModelNode::creationSource();
}

void ModelNodeInstance::copyTo(ModelNode* target, const QString& name, bool keepSource, bool identityOnly)
{
    ModelNode::copyTo(target, name, keepSource, identityOnly);
    // This has to follow the base copy; done earlier, a rule written by that copy would survive.
    if (target)
        target->setModellingRule(UaNodeId());
}
