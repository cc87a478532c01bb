/*
 * Copies an existing node into the form, the child table and the references table, and writes back
 * the parts that were changed. loadFromNode fills all three and resets their modified flags, which
 * later decide in applyChanges what is written. OK and Add Subtype take the same path: open edits
 * are committed, validate may refuse, applyChanges writes. There the parent reference comes first,
 * then the attributes, the child rows and the additional references. The namespaces touched by the
 * two tables are gathered and marked together, and the signals go out last, when the model is
 * consistent again.
 */
#include "documents/modifynodedocument.h"

#include "core/model/declarationreferences.h"
#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documents/modelnode.h"
#include "documents/nodedocumentmodel.h"
#include "project/modellocking.h"
#include "views/abstractnodedocumentmodel.h"
#include "widgets/fields/dialogwidgetmodellingrule.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetarraydimensions.h"
#include "widgets/values/dialogwidgetvaluerank.h"

#include <QPushButton>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

RoDidiNode* standard(quint32 id)
{
    return findNode(ns0(id));
}

// An exact match: Optional, the placeholder rules and a node without a rule all give false.
bool isMandatory(const UaNodeId& rule)
{
    return rule == ns0(StandardNodeIds::ModellingRule_Mandatory);
}

} // namespace

ModifyNodeDocument::ModifyNodeDocument(RoDidiNode* node, QWidget* parent) : AbstractNodeDocument(parent)
{
    m_node = guardOf(node);
    // In a constructor the virtual call runs this class's version. A derived document's override
    // is not reached from here, so that class has to load its own part in its own constructor.
    loadFromNode();
    setModified(false);
}

bool ModifyNodeDocument::hasInheritedChild(RoDidiNode* type, RoDidiNode* child) const
{
    return inheritedChild(type, child) != nullptr;
}

// Climbs the supertype chain and returns the first target whose BrowseName equals the child's. The
// type's own children are not searched, since the walk starts one level above it. Null when either
// argument is null or no supertype declares the name.
RoDidiNode* ModifyNodeDocument::inheritedChild(RoDidiNode* type, RoDidiNode* child) const
{
    if (!type || !child)
        return nullptr;
    // Seeding the set with the type itself also ends a loop that leads back to it: with A below B
    // and B below A, the walk from A looks at B once and stops.
    VisitedNodes visited{type};
    // A supertype loop in an imported model ends the walk.
    for (RoDidiNode* super = type->supertype(); super && !visited.contains(super); super = super->supertype()) {
        visited.insert(super);
        for (const QPointer<UaReference>& reference : super->forwardReferences()) {
            // An entry turns null when its reference is deleted. A node of the same name that is
            // linked by another kind of reference is no declaration and is passed over.
            if (!reference || reference->source().data() != super
                || !m_aggregatingReferenceTypes.contains(reference->referenceTypeId()))
                continue;
            RoDidiNode* target = reference->target().data();
            if (target && target->browseName() == child->browseName())
                return target;
        }
    }
    return nullptr;
}

// With the node gone only the list of removed names is cleared and the form stays as it is.
// Otherwise the fields are filled before they are enabled or limited, because several limits
// depend on the loaded values.
void ModifyNodeDocument::loadFromNode()
{
    RoDidiNode* node = m_node.data();
    clearRemovedDeclarationNames();
    if (!node)
        return;
    NodeDocumentForm& f = m_form;
    // Filling the fields must not pass for typing by the user. connectNameCoupling links the name
    // fields again once everything is loaded.
    disconnectFieldSignals();
    f.nodeId->setIdentifierTypeEnabled(false);
    const RoDidiNode::NodeClass nodeClass = node->nodeClass();
    switch (nodeClass) {
    case RoDidiNode::Object:
        f.reference->setRootNodes(standard(StandardNodeIds::HasComponent), standard(StandardNodeIds::Organizes));
        break;
    case RoDidiNode::Variable:
        // A Variable can be a property as well as a component, so its root is Aggregates, which
        // covers HasProperty and HasComponent. An Object cannot be a property and starts at
        // HasComponent.
        f.reference->setRootNodes(standard(StandardNodeIds::Aggregates), standard(StandardNodeIds::Organizes));
        break;
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
        f.reference->setRootNodes(standard(StandardNodeIds::HasSubtype), nullptr);
        break;
    default:
        f.reference->setRootNodes(standard(StandardNodeIds::HierarchicalReferences), nullptr);
        break;
    }
    f.reference->setEnabled(false);
    m_overrideRows.clear();
    sltNodeClassChanged(nodeClass);

    if (nodeClass == RoDidiNode::VariableType) {
        RoDidiNode* supertype = node->supertype();
        // A VariableType can only narrow what its supertype allows, so the choice starts at the
        // supertype's DataType. Without a supertype BaseDataType leaves it open.
        f.dataType->setRootNode(supertype ? findNode(supertype->dataType()) : standard(StandardNodeIds::BaseDataType));
        const int rank = supertype ? supertype->valueRank() : -2;
        // The rank can be chosen only while the supertype leaves it open: -2 (any, also assumed
        // without a supertype), -3 and 0 enable the field, while -1 (scalar) and a fixed rank such
        // as 2 disable it. Dimensions are ruled out by a scalar supertype alone, so rank 2 still
        // lets the lengths be entered.
        f.valueRank->setEnabled(rank <= 0 && rank != -1);
        f.arrayDimensions->setEnabled(rank != -1);
    }
    fillFormFromNode(node);

    ModelLocking* locking = ModelLocking::instance();
    const bool editable = locking->isEditable(node);
    setEditable(editable);
    setParentFieldsEnabled(editable);
    // Disabled once more, because the calls just above may have enabled it together with the other
    // fields of an editable node.
    f.reference->setEnabled(false);
    if (nodeClass == RoDidiNode::VariableType)
        restrictValueRank();
    updateNamespaceBounds();
    if (nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::VariableType)
        f.dataType->setMaximumNamespaceIndex(namespaceIndex());

    setModified(false);
    loadChildRows(node);
    buildReferencesTable();
    m_referencesModel->setModified(false);

    bool ruleEnabled = true;
    // A child that its parent's type declares as Mandatory has to exist, so its rule is not open
    // to change. This needs a parent that is an Object or Variable with a model parent and a known
    // type definition, and a declaration behind the child; in every other case the field simply
    // follows editable.
    if (RoDidiNode* modelParent = node->modelParent().data()) {
        const int parentClass = modelParent->nodeClass();
        RoDidiNode* declaration = node->instanceDeclaration().data();
        if ((parentClass == RoDidiNode::Object || parentClass == RoDidiNode::Variable) && modelParent->hasModelParent()
            && findNode(modelParent->typeDefinitionId()) && declaration && isMandatory(declaration->modellingRuleId()))
            ruleEnabled = false;
    }
    f.modellingRule->setEnabled(ruleEnabled && editable);

    const bool locked = locking->allLockedFrom(namespaceIndex());
    const bool noSubtypes = node->nodeId() == ns0(StandardNodeIds::PropertyType)
                            || node->nodeId() == ns0(StandardNodeIds::BaseVariableType);
    // A subtype leaves this node as it is, so the button depends on the locks from this namespace
    // upwards and not on editable: a read-only type can still be derived from. The two types
    // tested above never offer it.
    f.addSubtype->setEnabled(!noSubtypes && !locked);
    f.selectPlaceholder->setEnabled(!locked && editable);
    f.selectOptional->setEnabled(editable);

    m_optionalSelection.clear();
    m_optionalChanged = false;
    loadOptionalSelection(node, {});
    connectNameCoupling();
    // Every part of a locked model's node is read-only, its children too.
    setChildrenEditable(editable);
    f.referencesView->setEnabled(editable);
}

// Builds a new table model with a row for each Object, Variable or Method that referenceFilter
// lets through with 0, and a trailing row for a new child. Rows that override a supertype's
// declaration are also kept in m_overrideRows.
void ModifyNodeDocument::loadChildRows(RoDidiNode* node)
{
    const quint16 ns = namespaceIndex();
    auto* model = new NodeDocumentModel(ns, this);
    model->setParentNode(m_parentNode.data());
    setChildModel(model);
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || referenceFilter(node, reference.data()) != 0)
            continue;
        RoDidiNode* target = reference->target().data();
        // A lost target gets class 0, which is none of the three classes below, so it is skipped
        // like a target of a foreign class.
        const int targetClass = target ? target->nodeClass() : 0;
        if (targetClass != RoDidiNode::Object && targetClass != RoDidiNode::Variable && targetClass != RoDidiNode::Method)
            continue;
        // Only a child whose model parent is this node can be an override. A node that belongs
        // elsewhere and is merely referenced gets an ordinary row.
        RoDidiNode* inherited = target->modelParent().data() == node ? inheritedChild(node, target) : nullptr;
        model->appendNodeRow(target, inherited != nullptr);
        // The row just appended is the root's last child, so it has to be fetched before another
        // one is added.
        auto* row = dynamic_cast<ModelNode*>(model->root()->child(model->root()->childCount() - 1));
        if (!row)
            continue;
        row->setReferenceType(reference->referenceTypeId());
        if (inherited) {
            m_overrideRows.append(row);
            row->setTypeDefinitionOfNode(inherited->typeDefinitionId());
        }
    }
    // The trailing row is of the node's own model: a node that may not change
    // takes no child in another one either.
    model->root()->appendChild(new ModelNode(node->nodeClass(), node->nodeId().namespaceIndex(), false));
    model->setModified(false);
}

bool ModifyNodeDocument::validate()
{
    // Open editors are committed first, or the checks would judge the old values. The checks then
    // run in order and the first that fails keeps the later ones from running.
    commitPendingEdits();
    if (!checkTypedReference())
        return false;
    return checkValues() && checkNames() && checkTypeNameUnique() && checkNodeId();
}

void ModifyNodeDocument::accept()
{
    acceptChecked();
}

void ModifyNodeDocument::acceptChecked()
{
    // Has to come before isModified: a value still held by an open editor may not have set the
    // flag yet. A refused validate returns without ok, so the edit stays pending.
    commitPendingEdits();
    if (isModified()) {
        if (!validate())
            return;
        applyChanges();
    }
    emit ok();
}

void ModifyNodeDocument::sltAddSubtype()
{
    RoDidiNode* node = m_node.data();
    commitPendingEdits();
    if (isModified()) {
        if (!validate())
            return;
        applyChanges();
        emit typeModified(node);
    }
    emit sigAddSubtype(node);
}

// Covers two cases that exclude each other: the same parent with another reference type, and
// another parent. Either way the old reference object is deleted and a new one is entered in the
// lists of both ends. The members are updated with it, so a second call with the same fields
// changes nothing.
void ModifyNodeDocument::applyParentChange(RoDidiNode* node)
{
    NodeDocumentForm& f = m_form;
    RoDidiNode* parent = m_parentNode.data();
    RoDidiNode* chosenParent = f.parent->parentNode();
    const UaNodeId referenceType = f.reference->nodeId();
    UaReference* parentReference = m_parentReference.data();
    if (parentReference && chosenParent == parent && parent && referenceType != parentReference->referenceTypeId()) {
        delete parentReference;
        auto* reference = new UaReference(parent, node, referenceType);
        parent->addReference(reference);
        node->addReference(reference);
        m_parentReference = reference;
    }
    // An empty Parent field gives null and keeps the old parent, so a node cannot lose its place
    // by clearing the field.
    if (chosenParent && chosenParent != parent) {
        delete m_parentReference.data();
        auto* reference = new UaReference(chosenParent, node, referenceType);
        chosenParent->addReference(reference);
        node->addReference(reference);
        m_parentReference = reference;
        m_parentNode = guardOf(chosenParent);
    }
}

void ModifyNodeDocument::applyChanges()
{
    RoDidiNode* node = m_node.data();
    if (!node)
        return;
    clearRemovedDeclarationNames();
    // Read before applyAttributes, after which the node may carry the form's NodeId. typeMoved has
    // to name the namespace the node has left.
    const quint16 oldNamespace = node->nodeId().namespaceIndex();
    markModifiedNamespaces();
    applyParentChange(node);
    const bool moved = namespaceIndex() != oldNamespace;
    if (modifiedFlag())
        applyAttributes(node);

    QList<quint16> touched;
    QList<QPointer<RoDidiNode>> types;
    if (m_childModel->isModified())
        applyChildRows(node, touched, types);

    if (m_referencesModel->isModified())
        applyReferencesTable(touched);
    if (!touched.isEmpty())
        ModifiedNamespaces::instance()->setModified(touched);

    types.append(guardOf(node));
    // Reset before the signals, so that a handler that looks at this document finds the edit
    // already stored.
    setModified(false);
    const QPointer<RoDidiNode> guard(node);
    // The window's handlers run inside these; a node they delete is skipped.
    for (const QPointer<RoDidiNode>& type : std::as_const(types)) {
        if (type)
            emit typeModified(type.data());
    }
    if (moved && guard)
        emit typeMoved(oldNamespace, node);
}

// Compares the node's present children with the rows in three passes: renames are passed on and
// children without a row collected, the collected ones are deleted, then the rows are updated or
// created. Deleting first lets a new row reuse the BrowseName of a child whose row was removed.
void ModifyNodeDocument::applyChildRows(RoDidiNode* node, QList<quint16>& touched,
                                        QList<QPointer<RoDidiNode>>& types)
{
    // The rows that stand for an existing child, by that child.
    QHash<RoDidiNode*, ModelNode*> rowOf;
    for (AbstractModelNode* child : m_childModel->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        if (row && row->node())
            rowOf.insert(row->node().data(), row);
    }
    QList<RoDidiNode*> doomed;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || referenceFilter(node, reference.data()) != 0)
            continue;
        RoDidiNode* target = reference->target().data();
        // A child reached by two references is listed once, and so is deleted once.
        if (!target || doomed.contains(target))
            continue;
        if (ModelNode* row = rowOf.value(target)) {
            // The target still holds its old BrowseName here, which is what makes a rename
            // visible. If Speed became Velocity in the row, the live instances of Speed take the
            // new name now, before the row itself is handled below.
            if (row->browseName() != target->browseName()) {
                for (const QPointer<RoDidiNode>& instance : target->instances()) {
                    if (instance)
                        instance->setBrowseName(row->browseName());
                }
                appendNamespaceIndex(touched, row->namespaceIndex());
            }
            continue;
        }
        const UaNodeId id = target->nodeId();
        const RoDidiNode* referenceType = findNode(reference->referenceTypeId());
        tracePrintLine(QStringLiteral("Deleting node %1 (%2:%3) referenced with %4")
                           .arg(target->browseName().name())
                           .arg(id.namespaceIndex())
                           .arg(id.identifierType() == UaNodeId::Numeric ? id.numericIdentifier() : 0u)
                           .arg(referenceType ? referenceType->browseName().name() : id.toString()),
                       1);
        doomed.append(target);
    }
    for (RoDidiNode* target : std::as_const(doomed)) {
        const QPointer<RoDidiNode> guard(target);
        // The child may hang under other nodes too, and these lose it as well. They are collected
        // while the references still exist, to be reported with typeModified; the edited node is
        // left out because applyChanges adds it.
        for (const QPointer<UaReference>& reference : target->references()) {
            RoDidiNode* source = reference ? reference->source().data() : nullptr;
            if (source && source != node && reference->target().data() == target && reference->isHierarchical()
                && !types.contains(source))
                types.append(guardOf(source));
        }
        appendNamespaceIndex(touched, target->nodeId().namespaceIndex());
        if (guard)
            deleteChildTree(target);
    }

    QList<UaNodeId> ownTypes;
    const bool isType = node->nodeClass() == RoDidiNode::ObjectType || node->nodeClass() == RoDidiNode::VariableType;
    if (isType)
        ownTypes = RoDidiNode::subtypeIds(node->nodeId(), true);
    const bool inType = isType || isInstanceDeclaration(node);
    for (AbstractModelNode* child : m_childModel->childNodes()) {
        auto* row = dynamic_cast<ModelNode*>(child);
        if (!row)
            continue;
        RoDidiNode* existing = row->node().data();
        // An emptied display name asks for deletion: an existing child goes with its subtree, a
        // new row is just dropped.
        if (row->displayName().text().isEmpty()) {
            if (existing) {
                appendNamespaceIndex(touched, existing->nodeId().namespaceIndex());
                deleteChildTree(existing);
            }
            continue;
        }
        if (row->nodeClass() == 0)
            continue;
        // A Mandatory child of the type itself or of a subtype would demand itself without end:
        // each PumpType instance would need a PumpType child, which needs another. For a node that
        // is no type the list is empty and the test is false.
        const bool ownType = isMandatory(row->modellingRule()) && ownTypes.contains(row->typeDefinition());
        if (existing) {
            if (ownType)
                tracePrintLine(QStringLiteral("Ignoring updating %1. Mandatory children with the same type than "
                                              "the Type node are not allowed.")
                                   .arg(row->browseName().name()),
                               1);
            else
                updateChild(existing, row, inType);
            continue;
        }
        if (ownType) {
            tracePrintLine(QStringLiteral("Ignoring creating %1. Mandatory children with the same type than the "
                                          "Type node are not allowed.")
                               .arg(row->browseName().name()),
                           1);
            continue;
        }
        RoDidiNode* created = createChild(node, row, inType);
        if (!created)
            continue;
        appendNamespaceIndex(touched, created->nodeId().namespaceIndex());
        // On an instance, a row with fixed attributes and a declaration node behind it links the
        // created child to that declaration.
        if ((node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable)
            && !row->attributesEditable() && row->instanceNode())
            created->setInstanceDeclaration(row->instanceNode().data());
        propagateInstanceDeclaration(created);
    }
    m_childModel->setModified(false);
}
