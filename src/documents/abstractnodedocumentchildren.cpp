/*
 * Accepted rows become nodes here: createChild makes the node, linkChild attaches it to its
 * parent, and the declared children follow through createDeclaredChildren or copyMethodChildren,
 * which both end in instantiateDeclaration. That method calls itself for the children of each
 * declaration. createChildAsCopy takes another way and duplicates the subtree of an existing node.
 * The sets of visited nodes and the map of copies end the recursion on loops. The order matters: a
 * node must be linked before its children are made, since paths and names are looked up from its
 * parents.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/checkedreferences.h"
#include "core/model/declarationlookups.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/instancedeclarations.h"
#include "core/model/internalreference.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "documents/argumentnode.h"
#include "documents/childoperations.h"
#include "documents/modelnode.h"

// Accepting creates the children of new rows: each node with the references
// that link it, the instances of what its declaration or type prescribes,
// and the argument properties of methods. Imported models may hold loops of
// Organizes or subtype references; every walk here ends at them.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

bool isPlaceholderName(const QString& name)
{
    // The length test keeps a single character from counting as both brackets. "<Pump>" is a
    // placeholder name, and so is "<>", while "<Pump" is not.
    return name.size() >= 2 && name.startsWith(QLatin1Char('<')) && name.endsWith(QLatin1Char('>'));
}

// A reference to a node of the registry; none when it is not loaded.
void linkTo(RoDidiNode* source, const UaNodeId& targetId, const UaNodeId& referenceType)
{
    if (RoDidiNode* target = findNode(targetId))
        addReferenceChecked(source, target, referenceType);
}

bool hasOwnModelParentRecord(RoDidiNode* node)
{
    // The list can also hold records in which the node is the target, so the source is compared as
    // well. Only a record that starts at the node says that it has a model parent.
    for (const QPointer<InternalReference>& internal : node->internalReferences()) {
        if (internal && internal->kind() == ModelParent && internal->source().data() == node)
            return true;
    }
    return false;
}

RoDidiNode* recordedDeclaration(RoDidiNode* node)
{
    // Gives the declaration from the node's own record, and null when there is none or its target
    // is gone.
    for (const QPointer<InternalReference>& internal : node->internalReferences()) {
        if (internal && internal->kind() == InstanceDeclaration && internal->source().data() == node)
            return internal->target().data();
    }
    return nullptr;
}

// The type of the child reference by which the declaration hangs from its
// model parent; null when there is none.
UaNodeId parentReferenceType(RoDidiNode* declaration)
{
    const QPointer<RoDidiNode> parent = declaration->modelParent();
    if (!parent)
        return {};
    // A declaration can be the target of several child references. Only the one that starts at its
    // model parent is meant, so the source is compared too.
    for (const QPointer<UaReference>& reference : declaration->references()) {
        if (reference && reference->target().data() == declaration && reference->source().data() == parent.data()
            && isChildReference(reference))
            return reference->referenceTypeId();
    }
    return {};
}

// A declaration that belongs elsewhere in the type is linked where the
// instance holds its copy; an empty path links nothing.
void linkAlongModelPath(RoDidiNode* from, RoDidiNode* top, RoDidiNode* declaration, const UaNodeId& referenceType)
{
    const QList<UaQualifiedName> path = modelParentNamePath(declaration);
    if (path.isEmpty())
        return;
    // The search begins at the topmost model parent of the instance and follows the browse names
    // downwards. It finds only what exists at that moment: if the copy has not been created yet,
    // no link is made.
    if (RoDidiNode* found = findModelChildByPath(topModelParent(top), path))
        addReferenceChecked(from, found, referenceType);
}

} // namespace

// Returns the new node, or null when the parent or the row is missing or the node could not be
// created; in these cases nothing has been linked.
RoDidiNode* AbstractNodeDocument::createChild(RoDidiNode* parent, ModelNode* row, bool inType)
{
    if (!parent || !row)
        return nullptr;
    RoDidiNode* node = createNodeFromRow(parent->nodeId(), row);
    if (!node)
        return nullptr;
    // Has to come before the test of overriddenNode below, because linkChild is what sets the
    // overridden node.
    linkChild(parent, node, row, inType);
    const UaNodeId creationSource = row->creationSource();
    RoDidiNode* source = findNode(creationSource);
    // The children normally come from the creation source, which may be a declaration or a type.
    // Only a declaration, so an Object, Variable or Method, is recorded as the instance
    // declaration further down.
    UaNodeId instantiateFrom = creationSource;
    const int nodeClass = node->nodeClass();
    // A node that overrides another keeps that relation alone and gets no instance declaration
    // here.
    if (!node->overriddenNode() && source
        && (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable || nodeClass == RoDidiNode::Method)) {
        const int sourceClass = source->nodeClass();
        if (sourceClass == RoDidiNode::Object || sourceClass == RoDidiNode::Variable) {
            node->setInstanceDeclaration(source);
            // Another type than the declaration's: its children come from it.
            if (row->typeDefinition() != source->typeDefinitionId())
                instantiateFrom = row->typeDefinition();
        } else if (sourceClass == RoDidiNode::Method) {
            node->setInstanceDeclaration(source);
        }
    }
    // Objects and Variables get the children their source prescribes, while a method gets those of
    // the row's instance node, as its arguments were already created by linkChild.
    if (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable)
        createDeclaredChildren(node, instantiateFrom, inType);
    else if (nodeClass == RoDidiNode::Method)
        copyMethodChildren(node, row->instanceNode().data(), inType);
    // Ties the row to its node. createChildAsCopy reads this from the source row to decide whether
    // there is something to copy.
    row->setNode(node);
    return node;
}

void AbstractNodeDocument::linkChild(RoDidiNode* parent, RoDidiNode* node, ModelNode* row, bool inType)
{
    if (!parent || !node || !row)
        return;
    const UaNodeId typeDefinition = row->typeDefinition();
    const UaNodeId rule = row->modellingRule();
    // Under an Object or Variable a child gets a model parent only if its row has a modelling
    // rule. Under a type every child gets one, and under any other class none.
    switch (parent->nodeClass()) {
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
        if (!rule.isNull())
            node->setModelParent(parent);
        break;
    case RoDidiNode::ObjectType:
    case RoDidiNode::VariableType:
        node->setModelParent(parent);
        break;
    default:
        break;
    }
    // Modelling rules are written only inside a type; in a plain instance the rule of the row is
    // left out even if it is set.
    if (inType && !rule.isNull())
        linkTo(node, rule, ns0(StandardNodeIds::HasModellingRule));
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        linkTo(node, typeDefinition, ns0(StandardNodeIds::HasTypeDefinition));
        addReferenceChecked(parent, node, row->referenceType());
        break;
    case RoDidiNode::Variable:
        linkTo(node, typeDefinition, ns0(StandardNodeIds::HasTypeDefinition));
        // A Variable of type PropertyType hangs by HasProperty, whatever reference the row names.
        // Other Variables use the reference of the row.
        addReferenceChecked(parent, node,
                            typeDefinition == ns0(StandardNodeIds::PropertyType) ? ns0(StandardNodeIds::HasProperty)
                                                                                  : row->referenceType());
        break;
    case RoDidiNode::Method:
        addReferenceChecked(parent, node, row->referenceType());
        // The arguments are created after the method is linked to its parent, so they are added to
        // a method that already has its place.
        createArgumentVariables(node, row, inType);
        break;
    default:
        break;
    }
    if (RoDidiNode* overridden = row->overriddenDeclaration())
        node->setOverriddenNode(overridden);
}

void AbstractNodeDocument::createDeclaredChildren(RoDidiNode* node, const UaNodeId& sourceId, bool inType)
{
    // Each call from outside starts with an empty set, so children made for one node do not block
    // those of the next.
    VisitedNodes visited;
    createDeclaredChildren(node, sourceId, inType, visited);
}

void AbstractNodeDocument::createDeclaredChildren(RoDidiNode* node, const UaNodeId& sourceId, bool inType,
                                                  VisitedNodes& visited)
{
    RoDidiNode* source = findNode(sourceId);
    // Entries stay in this set until the outermost call ends. A supertype reached by two ways is
    // therefore handled once, and a loop of subtype references ends here.
    if (!node || !source || visited.contains(source))
        return;
    visited.insert(source);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    const UaNodeId placeholder = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    for (const ChildLink& link : childLinks(source, m_aggregatingReferenceTypes)) {
        RoDidiNode* declaration = link.child;
        const UaNodeId rule = declaration->modellingRuleId();
        const bool method = declaration->nodeClass() == RoDidiNode::Method;
        // Mandatory children are always taken. MandatoryPlaceholder children are taken only if the
        // matching helper asks for an instance, with separate helpers for methods and other
        // classes. Everything else, such as Optional, is left to the user's choice.
        const bool taken = rule == mandatory
                           || (rule == placeholder && !method && placeholderNeedsInstance(node, source, declaration))
                           || (rule == placeholder && method
                               && methodPlaceholderNeedsInstance(node, source, declaration));
        if (!taken)
            continue;
        // A child the source itself owns is instantiated below the node. One that belongs
        // elsewhere in the type already has its place there, so only a reference to its copy is
        // added.
        if (declaration->modelParent().data() == source)
            instantiateDeclaration(node, declaration, link.referenceType, inType);
        else
            linkAlongModelPath(node, node, declaration, link.referenceType);
    }
    if (!inType)
        instantiatePlaceholdersOf(node, source, inType);
    const UaNodeId hasSubtype = ns0(StandardNodeIds::HasSubtype);
    // The supertypes come after the source's own children, and this order decides overrides:
    // instantiateDeclaration refuses a name that is already taken. If a subtype and its supertype
    // both declare "Status", the subtype's version is created and the inherited one is skipped.
    for (const QPointer<UaReference>& reference : source->inverseSubtypeReferences()) {
        if (reference && reference->target().data() == source && reference->referenceTypeId() == hasSubtype)
            createDeclaredChildren(node, reference->sourceId(), inType, visited);
    }
}

// The MandatoryPlaceholders that the TypeDefinition of the declaration (and
// its supertypes) declare, instantiated under the parent.
void AbstractNodeDocument::instantiatePlaceholdersOf(RoDidiNode* parent, RoDidiNode* declaration, bool inType)
{
    RoDidiNode* type = findNode(declaration->typeDefinitionId());
    if (!type)
        return;
    const UaNodeId placeholder = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    // The map is keyed by browse name, so each name occurs once. The filter below picks the
    // MandatoryPlaceholder entries out of it.
    const QMap<UaQualifiedName, RoDidiNode*> declarations = collectAggregatedChildren(type);
    for (RoDidiNode* child : declarations) {
        if (child && child->modellingRuleId() == placeholder)
            instantiateDeclaration(parent, child, parentReferenceType(child), inType);
    }
}

// Compares the full BrowseName with the children reached by the aggregating references, so the
// namespace index counts as well as the text. A missing node gives false, and the caller then
// creates nothing.
bool AbstractNodeDocument::isChildNameFree(RoDidiNode* node, const UaQualifiedName& name) const
{
    if (!node)
        return false;
    for (const ChildLink& link : childLinks(node, m_aggregatingReferenceTypes)) {
        if (link.child->browseName() == name)
            return false;
    }
    return true;
}

RoDidiNode* AbstractNodeDocument::instantiateDeclaration(RoDidiNode* parent, RoDidiNode* declaration,
                                                         const UaNodeId& referenceType, bool inType)
{
    // An empty set means that the loop protection covers this one call and what it starts below
    // itself.
    VisitedNodes visited;
    return instantiateDeclaration(parent, declaration, referenceType, inType, visited);
}

RoDidiNode* AbstractNodeDocument::instantiateDeclaration(RoDidiNode* parent, RoDidiNode* declaration,
                                                         const UaNodeId& referenceType, bool inType,
                                                         VisitedNodes& visited)
{
    // A declaration reached again below itself (a loop of the type) is not
    // instantiated twice on one path.
    if (!parent || !declaration || visited.contains(declaration))
        return nullptr;
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    const UaNodeId placeholder = ns0(StandardNodeIds::ModellingRule_MandatoryPlaceholder);
    UaQualifiedName name = declaration->browseName();
    // The brackets of a placeholder are dropped for the instance: "<Pump>" has 6 characters, and
    // mid(1, 4) gives "Pump". Under any other rule a name in brackets is kept as it is.
    if (declaration->modellingRuleId() == placeholder && isPlaceholderName(name.name()))
        name = UaQualifiedName(name.name().mid(1, name.name().size() - 2), name.namespaceIndex());
    // The name without brackets is tested, as this is the one the node will have. An existing
    // child with that name is left alone and null is returned, which also keeps a second run from
    // creating duplicates.
    if (!isChildNameFree(parent, name))
        return nullptr;
    const int nodeClass = declaration->nodeClass();
    // The id is formed in the namespace of the parent, so the whole subtree stays in the namespace
    // of its topmost node.
    RoDidiNode* node = createNode(
        nodeClass, childNodeId(parent->nodeId(), parent->nodeId().namespaceIndex(), nodeClass, name.name()));
    if (!node)
        return nullptr;
    node->setInstanceDeclaration(declaration);
    copyNodeAttributes(declaration, node, ValueCopyMode::Always, DimensionsCopyMode::Always);
    bool ruleSet = false;
    // Only a parent that is itself an instance declaration gives its children a modelling rule
    // this way. ruleSet remembers it for the reference loop below.
    if (isInstanceDeclaration(parent)) {
        const UaNodeId rule = instanceModellingRule(declaration);
        if (!rule.isNull()) {
            node->setModellingRule(rule);
            ruleSet = true;
        }
    }
    // The copied attributes bring the declaration's names along. When the brackets were dropped,
    // BrowseName and DisplayName are both set to the shorter name, and the locale of the
    // DisplayName is kept.
    if (node->browseName() != name) {
        node->setBrowseName(name);
        node->setDisplayName(UaLocalizedText(name.name(), node->displayName().locale()));
    }
    if (!referenceType.isNull())
        addReferenceChecked(parent, node, referenceType);
    if (hasOwnModelParentRecord(declaration))
        node->setModelParent(parent);

    // The declaration is in the set only while its own children are made and is taken out again
    // below. It can thus appear in two separate branches of the type, but not below itself.
    visited.insert(declaration);
    const UaNodeId hasTypeDefinition = ns0(StandardNodeIds::HasTypeDefinition);
    const UaNodeId hasModellingRule = ns0(StandardNodeIds::HasModellingRule);
    for (const QPointer<UaReference>& reference : declaration->forwardReferences()) {
        if (!reference || reference->source().data() != declaration)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        RoDidiNode* target = reference->target().data();
        if (m_aggregatingReferenceTypes.contains(type)) {
            if (!target)
                continue;
            // Only mandatory children are followed to the next level, with or without placeholder.
            // An optional grandchild is not created just because its parent is.
            const UaNodeId rule = target->modellingRuleId();
            if (rule != mandatory && rule != placeholder)
                continue;
            // The same choice as in createDeclaredChildren, except that the search for an existing
            // copy starts from the parent of the new node.
            if (target->modelParent().data() == declaration)
                instantiateDeclaration(node, target, type, inType, visited);
            else
                linkAlongModelPath(node, parent, target, type);
        } else if (type == hasTypeDefinition) {
            addReferenceChecked(node, target, type);
        } else if (type == hasModellingRule && inType && !ruleSet) {
            // A rule set above stands; repeating the declaration's own would
            // give the node two.
            addReferenceChecked(node, target, type);
        }
    }
    visited.remove(declaration);
    // Outside a type the placeholders of the declaration's type definition are filled in as well.
    // The name check prevents doubles for those that were created in the loop.
    if (!inType)
        instantiatePlaceholdersOf(node, declaration, inType);
    return node;
}

void AbstractNodeDocument::addDeclarationInstance(QPointer<RoDidiNode> parentGuard,
                                                  QPointer<RoDidiNode> declarationGuard)
{
    // The guards become null when a node was deleted in the meantime, and the call then does
    // nothing.
    RoDidiNode* parent = parentGuard.data();
    RoDidiNode* declaration = declarationGuard.data();
    if (!parent || !declaration)
        return;
    const QPointer<RoDidiNode> declarationParent = declaration->modelParent();
    // The declaration is created only under the counterpart of its own model parent, recognised by
    // the browse name. If a declaration belongs to "Motor" and the parent is called "Drive", only
    // a reference to the copy at the declaration's own path is added.
    if (!declarationParent || declarationParent->browseName() != parent->browseName()) {
        linkAlongModelPath(parent, parent, declaration, parentReferenceType(declaration));
        return;
    }
    const int nodeClass = declaration->nodeClass();
    // The id takes the namespace of the document here, whereas instantiateDeclaration takes that
    // of the parent.
    RoDidiNode* node = createNode(
        nodeClass, childNodeId(parent->nodeId(), namespaceIndex(), nodeClass, declaration->browseName().name()));
    if (!node)
        return;
    copyNodeAttributes(declaration, node, ValueCopyMode::Always, DimensionsCopyMode::Always);
    node->setInstanceDeclaration(declaration);
    if (isInstanceDeclaration(parent) && !declaration->modellingRuleId().isNull())
        node->setModellingRule(declaration->modellingRuleId());
    if (hasOwnModelParentRecord(declaration))
        node->setModelParent(parent);
    const UaNodeId hasTypeDefinition = ns0(StandardNodeIds::HasTypeDefinition);
    bool linked = false;
    // References of both directions are examined, so the source or the target has to be compared
    // with the declaration to know what each one means: its type, its link to a parent, or one of
    // its children.
    for (const QPointer<UaReference>& reference : declaration->references()) {
        if (!reference)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        if (reference->source().data() == declaration && type == hasTypeDefinition) {
            addReferenceChecked(node, reference->target().data(), type);
        } else if (isChildReference(reference)) {
            if (reference->target().data() == declaration) {
                // Several child references can point at the declaration, but the new node is tied
                // to the parent by the first one only.
                if (!linked)
                    addReferenceChecked(parent, node, type);
                linked = true;
            } else if (reference->source().data() == declaration) {
                instantiateDeclaration(node, reference->target().data(), type, false);
            }
        }
    }
}

RoDidiNode* AbstractNodeDocument::createChildAsCopy(RoDidiNode* parent, ModelNode* row, ModelNode* sourceRow,
                                                    bool inType)
{
    RoDidiNode* source = sourceRow ? sourceRow->node().data() : nullptr;
    // A source row without a node has nothing to copy, so the row is treated like an ordinary new
    // one.
    if (!source)
        return createChild(parent, row, inType);
    if (!parent || !row)
        return nullptr;
    RoDidiNode* node = createNodeFromRow(parent->nodeId(), row);
    if (!node)
        return nullptr;
    linkChild(parent, node, row, inType);
    // The children come from the existing node and not from its type, so what was added to or left
    // out of the source by hand shows in the copy too.
    copyNodeChildren(node, source, inType);
    node->setNodeAccessInfo(source->nodeAccessInfo());
    return node;
}

void AbstractNodeDocument::copyNodeChildren(RoDidiNode* node, RoDidiNode* source, bool inType)
{
    if (!node || !source)
        return;
    // The owned descendants mark the border of the copy: nodes inside it are duplicated, nodes
    // outside it are only referenced.
    const QList<RoDidiNode*> descendants = ownedHierarchicalDescendants(source);
    const QSet<RoDidiNode*> owned(descendants.cbegin(), descendants.cend());
    // A reference back to the source reaches the copy.
    QHash<RoDidiNode*, RoDidiNode*> copies{{source, node}};
    copyNodeChildren(node, source, inType, owned, copies);
}

void AbstractNodeDocument::copyNodeChildren(RoDidiNode* node, RoDidiNode* source, bool inType,
                                            const QSet<RoDidiNode*>& owned, QHash<RoDidiNode*, RoDidiNode*>& copies)
{
    const UaNodeId hasTypeDefinition = ns0(StandardNodeIds::HasTypeDefinition);
    const UaNodeId hasModellingRule = ns0(StandardNodeIds::HasModellingRule);
    for (const QPointer<UaReference>& reference : source->forwardReferences()) {
        if (!reference || reference->source().data() != source)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        RoDidiNode* target = reference->target().data();
        if (!target)
            continue;
        if (isOrganizesOrChildReference(type)) {
            // A target that already has a copy is linked and not copied again. If A and B below
            // the source both refer to C, the first visit creates the copy of C and the second
            // only adds the reference.
            if (RoDidiNode* copy = copies.value(target)) {
                addReferenceChecked(node, copy, type);
                continue;
            }
            // The target belongs to another part of the model, for example a node that is merely
            // organized here. The copy refers to the same node as the source does.
            if (!owned.contains(target)) {
                addReferenceChecked(node, target, type);
                continue;
            }
            const int nodeClass = target->nodeClass();
            RoDidiNode* copy = createNode(
                nodeClass,
                childNodeId(node->nodeId(), node->nodeId().namespaceIndex(), nodeClass, target->browseName().name()));
            if (!copy)
                continue;
            // The copy is entered before its children are followed, so a reference that leads back
            // to this target finds it and the recursion ends.
            copies.insert(target, copy);
            copyNodeAttributes(target, copy, ValueCopyMode::Always, DimensionsCopyMode::Always);
            addReferenceChecked(node, copy, type);
            // The copy gets a model parent only if the original recorded one, and it is the copied
            // node from which it hangs.
            if (hasOwnModelParentRecord(target))
                copy->setModelParent(node);
            // The copy is recorded as an instance of the same declaration as the original, not as
            // an instance of the original.
            if (RoDidiNode* declaration = recordedDeclaration(target))
                copy->setInstanceDeclaration(declaration);
            copyNodeChildren(copy, target, inType, owned, copies);
        } else if (type == hasTypeDefinition || (type == hasModellingRule && inType)) {
            addReferenceChecked(node, target, type);
        }
    }
}

void AbstractNodeDocument::createArgumentVariables(RoDidiNode* method, ModelNode* row, bool inType)
{
    if (!method || !row)
        return;
    for (AbstractModelNode* child : row->children()) {
        auto* group = dynamic_cast<ArgumentsNode*>(child);
        if (!group)
            continue;
        const QString name = group->name();
        // Only groups with one of these two exact names become properties; other children of the
        // row are passed over.
        if (name != QLatin1String("InputArguments") && name != QLatin1String("OutputArguments"))
            continue;
        const QList<UaExtensionObject> arguments = namedArguments(group);
        // A method without named arguments in a group gets no property for it, rather than one
        // with an empty list.
        if (arguments.isEmpty())
            continue;
        // The BrowseName is put in namespace 0, where the standard argument properties belong,
        // independent of the document's namespace.
        RoDidiNode* variable = createArgumentVariable(method, UaQualifiedName(name, 0), UaValue(arguments), inType);
        RoDidiNode* source = findNode(row->creationSource());
        if (!variable || !source)
            continue;
        const UaNodeId hasProperty = ns0(StandardNodeIds::HasProperty);
        // The matching property of the source method is found by its plain name and recorded as
        // the declaration of the new variable. Without a source method the variable exists but has
        // no declaration.
        for (const QPointer<UaReference>& reference : source->forwardReferences()) {
            if (!reference || reference->source().data() != source || reference->referenceTypeId() != hasProperty)
                continue;
            RoDidiNode* target = reference->target().data();
            if (target && target->browseName().name() == name) {
                variable->setInstanceDeclaration(target);
                break;
            }
        }
    }
}

void AbstractNodeDocument::copyMethodChildren(RoDidiNode* method, RoDidiNode* source, bool inType)
{
    if (!method || !source)
        return;
    const UaQualifiedName input(QStringLiteral("InputArguments"), 0);
    const UaQualifiedName output(QStringLiteral("OutputArguments"), 0);
    for (const QPointer<UaReference>& reference : source->forwardReferences()) {
        if (!reference || reference->source().data() != source || !isOrganizesOrChildReference(reference->referenceTypeId()))
            continue;
        RoDidiNode* target = reference->target().data();
        // The argument properties are left out, since createArgumentVariables made them from the
        // row and they may differ from the source. They are recognised by the full name in
        // namespace 0.
        if (!target || target->browseName() == input || target->browseName() == output)
            continue;
        // Each child starts with its own empty set of visited declarations, and a child whose name
        // the method already has is skipped by the name check.
        instantiateDeclaration(method, target, reference->referenceTypeId(), inType);
    }
}
