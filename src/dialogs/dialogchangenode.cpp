/*
 * Turns the form for adding a node into an editor of an existing one, where parentNode() is the
 * node being edited. loadNode() fills the fields from the node. sltAdd() first runs its tests,
 * then writes the attributes, the NodeId and finally the type definition and modelling rule, which
 * are references and are replaced as a whole. At the end it marks the touched namespaces as
 * modified and tells the window.
 */
#include "dialogs/dialogchangenode.h"

#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "dialogs/dialogcheck.h"
#include "dialogs/nodeidinput.h"
#include "dialogs/windowinterface.h"
#include "widgets/fields/dialogwidgetmask.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "widgets/values/dialogwidgetvalue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A node of the class that no one sees (not in the registry, without
// references), standing in for the node while its new references are
// tested: the rules of type definitions and modelling rules read the
// source's class alone, and the node's old references of those types,
// which the apply removes, must not count against the new ones.
class StandInNode : public RoDidiNode
{
public:
    explicit StandInNode(NodeClass nodeClass) : m_class(nodeClass) {}
    NodeClass nodeClass() const override { return m_class; }

private:
    NodeClass m_class;
};

// The test of DialogCheck::addReference, without making the reference.
QString testReference(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    // An empty result means the reference is allowed; any other text is the refusal to show.
    RoDidiNode* type = findNode(referenceTypeId);
    if (!type)
        return DialogChangeNode::tr("Failed: Reference type not found.");
    if (type->isAbstract())
        return DialogChangeNode::tr("Failed: Reference type is abstract.");
    QString reasons;
    if (!DialogCheck().isReferenceAllowed(source, target, referenceTypeId, reasons))
        return DialogChangeNode::tr("Failed: Reference type not allowed. ") + reasons;
    return QString();
}

bool isInstanceClass(int nodeClass)
{
    return nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable;
}

} // namespace

DialogChangeNode::DialogChangeNode(UaInformationModelNode* item, WindowInterface* window, QWidget* parent,
                                   Qt::WindowFlags flags)
    : DialogNodeManagement(item, window, parent, flags)
{
    // The form is adapted before it is filled, since loadNode() relies on the fixed class and on
    // the automatic NodeId being off.
    adaptForm();
    loadNode();
    setWindowTitle(tr("Modify Node"));
}

void DialogChangeNode::adaptForm()
{
    // The node already has its place, its class and its NodeId, so the rows for a parent reference
    // are hidden, the class is locked and no NodeId is generated.
    setRowShown(m_referenceTypeLabel, m_referenceType, false);
    setRowShown(m_modelParentLabel, m_modelParent, false);
    m_addButton->setText(tr("Apply"));
    m_nodeClass->setEnabled(false);
    m_autoNodeId->setChecked(false);
    m_autoNodeId->setEnabled(false);
}

void DialogChangeNode::loadNode()
{
    RoDidiNode* node = parentNode();
    if (!node)
        return;
    // Set after the null check and cleared on the last line. A return in between would leave the
    // form marked as being filled.
    m_filling = true;
    selectNodeClass(node->nodeClass());
    m_autoNodeId->setChecked(false);
    m_autoNodeId->setEnabled(false);
    m_nodeId->setNodeId(node->nodeId());
    m_browseName->setQualifiedName(node->browseName());
    m_displayName->setLocalizedText(node->displayName());
    m_description->setLocalizedText(node->description());
    // Compares the texts alone; the locale of the display name plays no part.
    m_sameName->setChecked(node->displayName().text() == node->browseName().name());
    m_writeMask->setMask(node->writeMask());
    // The user variants of write mask, access level and executable start from the node's general
    // values; no separate user value is read from the node.
    m_userWriteMask->sltSetMask(node->writeMask());

    // Shared by Variable and VariableType, the two classes here that carry a value.
    auto loadValueAttributes = [this, node] {
        m_value->setValue(node->value());
        m_dataType->setNodeId(node->dataType());
        m_valueRank->setText(QString::number(node->valueRank()));
        m_arrayDimensions->setArrayDimensions(node->arrayDimensions());
    };
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        selectModellingRule(node);
        m_typeDefinition->setNodeId(node->typeDefinitionId());
        m_eventNotifier->setMask(node->eventNotifier());
        break;
    case RoDidiNode::Variable:
        m_typeDefinition->setNodeId(node->typeDefinitionId());
        selectModellingRule(node);
        loadValueAttributes();
        m_accessLevel->setMask(node->accessLevel());
        m_userAccessLevel->sltReceivedAccessLevel(node->accessLevel());
        m_userAccessLevel->setMask(node->accessLevel());
        m_minimumSamplingInterval->setText(samplingIntervalText(node->minimumSamplingInterval()));
        m_historizing->setChecked(node->historizing());
        break;
    case RoDidiNode::Method:
        selectModellingRule(node);
        m_executable->setChecked(node->executable());
        m_userExecutable->setChecked(node->executable());
        break;
    case RoDidiNode::ObjectType:
    case RoDidiNode::DataType:
        m_isAbstract->setChecked(node->isAbstract());
        break;
    case RoDidiNode::VariableType:
        m_isAbstract->setChecked(node->isAbstract());
        loadValueAttributes();
        break;
    case RoDidiNode::ReferenceType:
        m_isAbstract->setChecked(node->isAbstract());
        m_symmetric->setChecked(node->symmetric());
        m_inverseName->setLocalizedText(node->inverseName());
        break;
    case RoDidiNode::View:
        m_containsNoLoops->setChecked(node->containsNoLoops());
        m_eventNotifier->setMask(node->eventNotifier());
        break;
    default:
        break;
    }
    // Hidden once more after the fields were filled, so the row stays hidden whatever filling did
    // to it.
    setRowShown(m_modelParentLabel, m_modelParent, false);
    // Read back after the NodeId field was filled, so it starts as the node's own namespace.
    m_lastNodeIdNamespace = m_nodeId->namespaceIndex();
    m_filling = false;
}

// Entries are matched by the NodeId in their item data, not by their text, so the wording of the
// list does not matter. Only the entry for no rule is found by its text.
void DialogChangeNode::selectModellingRule(RoDidiNode* node)
{
    if (!node->hasModellingRule()) {
        m_modellingRule->setCurrentIndex(m_modellingRule->findText(QStringLiteral("NoModellingRule")));
        return;
    }
    const UaNodeId ruleId = node->modellingRuleId();
    for (int i = 0; i < m_modellingRule->count(); ++i) {
        if (UaNodeId::fromShortString(m_modellingRule->itemData(i).toString()) == ruleId) {
            m_modellingRule->setCurrentIndex(i);
            return;
        }
    }
    // A rule the list does not offer still stands until another is chosen.
    RoDidiNode* rule = findNode(ruleId);
    // Stored as a short string like the other entries, so it can be read back the same way. If the
    // rule's node is not registered, its id serves as the text.
    m_modellingRule->addItem(rule ? rule->displayName().text() : ruleId.toString(), ruleId.toShortString());
    m_modellingRule->setCurrentIndex(m_modellingRule->count() - 1);
}

// Tries the chosen type definition and modelling rule without changing the node; an empty result
// means both may be set. Only objects, variables and methods have anything to test, and methods
// have no type definition to try.
QString DialogChangeNode::testNewReferences(RoDidiNode* node) const
{
    const int nodeClass = node->nodeClass();
    if (!isInstanceClass(nodeClass) && nodeClass != RoDidiNode::Method)
        return QString();
    const QString missing = checkTypeDefinition();
    if (!missing.isEmpty())
        return missing;
    // Lives on the stack, so nothing may keep a pointer to it beyond this call.
    StandInNode standIn(node->nodeClass());
    if (isInstanceClass(nodeClass)) {
        const QString refused =
            testReference(&standIn, findNode(m_typeDefinition->nodeId()), StandardIds::hasTypeDefinition());
        if (!refused.isEmpty())
            return refused;
    }
    const UaNodeId rule = chosenModellingRule();
    // A null rule means that none was chosen, which needs no reference.
    if (!rule.isNull())
        return testReference(&standIn, findNode(rule), StandardIds::hasModellingRule());
    return QString();
}

// Removes the old type definition and modelling rule references and adds those chosen in the form.
// Returns an empty text on success; otherwise the old ones are made again and the reason is
// returned.
QString DialogChangeNode::replaceReferences(RoDidiNode* node)
{
    const int nodeClass = node->nodeClass();
    if (!isInstanceClass(nodeClass) && nodeClass != RoDidiNode::Method)
        return QString();
    // Holds what is needed to make a reference again. The type is copied because the reference it
    // came from is deleted, and the target is guarded because it may disappear.
    struct Old
    {
        QPointer<RoDidiNode> target;
        UaNodeId type;
    };
    QList<Old> old;
    QList<UaReference*> replaced;
    for (const QPointer<UaReference>& entry : node->references()) {
        UaReference* reference = entry.data();
        // Only references starting at this node are its own to replace; those pointing at it
        // belong to other nodes.
        if (!reference || reference->source().data() != node)
            continue;
        const UaNodeId& type = reference->referenceTypeId();
        if (type == StandardIds::hasTypeDefinition() || type == StandardIds::hasModellingRule()) {
            old.append(Old{reference->target(), type});
            replaced.append(reference);
        }
    }
    // The old ones go before the new ones come, so the node does not hold two type definitions at
    // once.
    for (UaReference* reference : std::as_const(replaced))
        delete reference;

    QString message;
    if (isInstanceClass(nodeClass))
        message = addTypeDefinition(node);
    // Skipped after a failed type definition, whose message would otherwise be overwritten.
    if (message.isEmpty())
        message = addModellingRule(node);
    if (message.isEmpty())
        return message;
    // The tests passed, so this is not expected; the node keeps what it had.
    for (const QPointer<UaReference>& entry : node->references()) {
        // Clears whatever the failed attempt did add. If the new type definition went in and the
        // modelling rule failed, the new type definition is deleted here and both old references
        // are made again below.
        UaReference* reference = entry.data();
        if (reference && reference->source().data() == node
            && (reference->referenceTypeId() == StandardIds::hasTypeDefinition()
                || reference->referenceTypeId() == StandardIds::hasModellingRule()))
            delete reference;
    }
    for (const Old& entry : std::as_const(old)) {
        if (RoDidiNode* target = entry.target.data()) {
            // A reference is entered at both ends, since each node finds its links in its own
            // list.
            auto* reference = new UaReference(node, target, entry.type);
            node->addReference(reference);
            target->addReference(reference);
        }
    }
    return message;
}

void DialogChangeNode::sltAdd()
{
    RoDidiNode* node = parentNode();
    if (!node) {
        showResult(tr("Failed: Node not found."));
        return;
    }
    // Every test before the first change: a refusal leaves the node as it was.
    QString message;
    const UaNodeId newId = m_nodeId->nodeId();
    if (isNodeIdMissing(newId))
        message = tr("Failed: Missing parameter NodeId.");
    // A later complaint replaces an earlier one: bad numbers hide a missing NodeId, and a locked
    // namespace hides both. The tests further down run only while there is no message.
    const QString numbers = checkNumbers();
    if (!numbers.isEmpty())
        message = numbers;
    // Moving a node from namespace 2 to 3 takes it out of one model and puts it into the other, so
    // both must be editable.
    for (const UaNodeId& id : {node->nodeId(), newId}) {
        const QString locked = checkNamespaceEditable(id);
        if (!locked.isEmpty())
            message = locked;
    }
    // An unchanged NodeId would find the node itself and be refused.
    if (message.isEmpty() && newId != node->nodeId() && findNode(newId))
        message = tr("New NodeId allready exists. ");
    if (message.isEmpty())
        message = testNewReferences(node);
    if (!message.isEmpty()) {
        showResult(message);
        return;
    }

    // The node may disappear during any of the following steps, so the guard is asked before the
    // plain pointer is used again.
    const QPointer<RoDidiNode> guard = guardOf(node);
    // Remembered now, because setNodeId() replaces the id it is read from.
    const quint16 oldNamespace = node->nodeId().namespaceIndex();
    applyAttributes(node);
    if (guard && newId != node->nodeId())
        node->setNodeId(newId);
    if (guard)
        message = replaceReferences(node);
    if (!guard) {
        showResult(tr("Failed: Node not found."));
        return;
    }
    // Done even when replacing the references failed, since the attributes and the NodeId have
    // changed by then. The window is told only when everything went through.
    ModifiedNamespaces::instance()->setModified(QList<quint16>{oldNamespace, newId.namespaceIndex()});
    if (message.isEmpty() && window())
        window()->nodeChanged(node, node, true);
    showResult(message);
}
