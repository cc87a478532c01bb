/*
 * Brings the model's child nodes in line with the rows of the document. updateChild writes one row
 * into its node, or replaces the node when its class or type definition differs; it leaves
 * deletions to deleteChildTree and the link to the parent to changeParentReferenceType.
 * applyOptionalSelection first adds missing nodes for the chosen browse paths, then lets
 * removeDeselectedOptionals walk down from the document's node. Deletions are noted in
 * m_removedDeclarationNames and m_deletedInstanceNodes, and the optional pass returns the parents
 * whose children changed.
 */
#include "documents/abstractnodedocument.h"

#include "core/model/browsepaths.h"
#include "core/model/checkedreferences.h"
#include "core/model/declarationreplacement.h"
#include "core/model/deletednodes.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/instancedeclarations.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "documents/argumentnode.h"
#include "documents/childoperations.h"
#include "documents/modelnode.h"
#include "project/modellocking.h"

// Accepting a Modify document: the existing children follow their rows,
// deselected optional children go and chosen ones come.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Writes the row's value when it differs; true when it did.
template <class Value, class Write>
bool writeIfDifferent(const Value& current, const Value& wanted, Write write)
{
    // Value is deduced from both arguments, so two getters of different types do not compile here;
    // updateChild casts one side where they differ.
    if (current == wanted)
        return false;
    write(wanted);
    return true;
}

} // namespace

void AbstractNodeDocument::deleteChildTree(RoDidiNode* node)
{
    if (!node)
        return;
    // Name and ids are read first, because the node no longer exists after deleteNodeTree.
    const bool declaration = isInstanceDeclaration(node);
    if (declaration)
        m_removedDeclarationNames.append(node->browseName());
    // A declaration takes the children made from it in every instance along:
    // those are named to the user, the subtree the row stood for is not.
    QSet<UaNodeId> subtree{node->nodeId()};
    for (RoDidiNode* owned : ownedHierarchicalDescendants(node))
        subtree.insert(owned->nodeId());
    // The pointers are guarded and may have become null. A node found by both walks is in the set
    // once.
    for (const QPointer<RoDidiNode>& descendant : node->modelDescendants()) {
        if (descendant)
            subtree.insert(descendant->nodeId());
    }
    DeletedNodesRecorder recorder;
    deleteNodeTree(node);
    // If the subtree holds A and B and the recorder returns A, B and C, just C is appended.
    for (const DeletedNode& gone : recorder.take()) {
        if (!subtree.contains(gone.nodeId))
            m_deletedInstanceNodes.append(gone);
    }
}

void AbstractNodeDocument::updateChild(RoDidiNode* node, ModelNode* row, bool inType)
{
    if (!node || !row)
        return;
    // Collects the namespaces this row touches. setModified gets the list in one call, and is not
    // called for a row that changed nothing.
    QList<quint16> namespaces;
    // For a method the same class is enough. An Object row with another type definition counts as
    // a different kind although the class is equal.
    const bool sameKind = row->nodeClass() == node->nodeClass()
                          && (node->nodeClass() == RoDidiNode::Method || row->typeDefinition() == node->typeDefinitionId());
    if (!sameKind) {
        appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
        RoDidiNode* parent = m_node.data();
        // A declaration of another type replaces this one: what was made
        // from it waits for the new one instead of going with the old.
        const QList<DetachedInstance> detached =
            row->nodeClass() == node->nodeClass() ? detachInstances(node) : QList<DetachedInstance>();
        // Has to follow detachInstances, or the instances would be deleted along with their
        // declaration. When the class changed as well, detached is empty and nothing is kept back.
        deleteChildTree(node);
        RoDidiNode* created = createChild(parent, row, inType);
        if (created)
            appendNamespaceIndex(namespaces, created->nodeId().namespaceIndex());
        // Started after the old tree is gone, this recorder picks up just what reattachInstances
        // deletes. The call is made even if createChild returned null.
        DeletedNodesRecorder recorder;
        reattachInstances(detached, created);
        m_deletedInstanceNodes += recorder.take();
        ModifiedNamespaces::instance()->setModified(namespaces);
        return;
    }

    const quint16 ns = row->namespaceIndex();
    if (ns != node->nodeId().namespaceIndex()) {
        appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
        appendNamespaceIndex(namespaces, ns);
        if (node->hasModelParent())
            moveChildToNamespace(node, row);
        else
            moveInstanceToNamespace(node, row);
        const RoDidiNode* type = findNode(node->typeDefinitionId());
        // The type must not have a higher namespace index than the target: a type in namespace 2
        // qualifies for target 3, a type in namespace 4 does not.
        const bool typedInstance = (node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable)
                                   && type && type->nodeId().namespaceIndex() <= ns;
        ModelLocking* locking = ModelLocking::instance();
        for (RoDidiNode* child : node->aggregatedChildren()) {
            const quint16 childNs = child->nodeId().namespaceIndex();
            // Children already in the target namespace stay where they are, and so do those of a
            // locked one.
            if (childNs == ns || locking->isLocked(childNs))
                continue;
            const quint16 nameNs = child->browseName().namespaceIndex();
            // By this test a name moves along when it lived in the child's own namespace: with
            // childNs 2 and target 3, 2:Speed becomes 3:Speed, while 0:EURange is left alone. It
            // is worked out before the move, which changes the NodeId it compares with.
            bool follow = !child->hasInstanceDeclaration() && nameNs == childNs && nameNs != 0;
            if (child->hasModelParent()) {
                moveChildToNamespace(child, row);
            } else {
                moveInstanceToNamespace(child, row);
                follow = follow || typedInstance;
            }
            if (follow)
                child->setBrowseName(UaQualifiedName(child->browseName().name(), ns));
        }
    }

    // The |= operator evaluates its right side even when changed is already true. With || the
    // first difference would suppress the writes after it.
    bool changed = false;
    changed |= writeIfDifferent(node->displayName(), row->displayName(),
                                [&](const UaLocalizedText& v) { node->setDisplayName(v); });
    changed |= writeIfDifferent(node->browseName(), row->browseName(),
                                [&](const UaQualifiedName& v) { node->setBrowseName(v); });
    changed |= writeIfDifferent(node->description(), row->description(),
                                [&](const UaLocalizedText& v) { node->setDescription(v); });
    changed |= writeIfDifferent(node->writeMask(), row->writeMask(), [&](quint32 v) { node->setWriteMask(v); });
    // A SymbolicName that reads as the BrowseName stays as it is stored:
    // clearing it would change the export of an unedited child.
    if (node->symbolicName() != row->browseName().name())
        node->setSymbolicName(row->symbolicName());

    switch (node->nodeClass()) {
    case RoDidiNode::Variable:
        changed |= writeIfDifferent(node->dataType(), row->dataType(), [&](const UaNodeId& v) { node->setDataType(v); });
        changed |= writeIfDifferent(node->valueRank(), qint32(row->valueRank()), [&](qint32 v) { node->setValueRank(v); });
        changed |= writeIfDifferent(node->arrayDimensions(), row->arrayDimensions(),
                                    [&](const QList<quint32>& v) { node->setArrayDimensions(v); });
        changed |= writeIfDifferent(node->accessLevel(), row->accessLevel(), [&](quint8 v) { node->setAccessLevel(v); });
        changed |= writeIfDifferent(node->accessLevelEx(), row->accessLevelEx(),
                                    [&](quint32 v) { node->setAccessLevelEx(v); });
        changed |= writeIfDifferent(node->minimumSamplingInterval(), row->minimumSamplingInterval(),
                                    [&](double v) { node->setMinimumSamplingInterval(v); });
        changed |= writeIfDifferent(node->historizing(), row->isHistorizing(), [&](bool v) { node->setHistorizing(v); });
        changed |= writeIfDifferent(node->value(), row->value(), [&](const UaValue& v) { node->setValue(v); });
        break;
    case RoDidiNode::Object:
        // Compared as 32 bits, the width of the row's value, and narrowed to 8 bits for the
        // setter.
        changed |= writeIfDifferent(quint32(node->eventNotifier()), row->eventNotifier(),
                                    [&](quint32 v) { node->setEventNotifier(quint8(v)); });
        break;
    case RoDidiNode::Method:
        changed |= writeIfDifferent(node->executable(), row->executable(), [&](bool v) { node->setExecutable(v); });
        break;
    // Takes the classes not named above. Attributes that are equal on both sides are left
    // untouched, so one list can serve several classes.
    default:
        changed |= writeIfDifferent(node->isAbstract(), row->isAbstract(), [&](bool v) { node->setIsAbstract(v); });
        changed |= writeIfDifferent(node->symmetric(), row->symmetric(), [&](bool v) { node->setSymmetric(v); });
        changed |= writeIfDifferent(node->inverseName(), row->inverseName(),
                                    [&](const UaLocalizedText& v) { node->setInverseName(v); });
        changed |= writeIfDifferent(node->containsNoLoops(), row->containsNoLoops(),
                                    [&](bool v) { node->setContainsNoLoops(v); });
        break;
    }
    // Outside a type the row's modelling rule is not written.
    if (inType && row->modellingRule() != node->modellingRuleId()) {
        node->setModellingRule(row->modellingRule());
        changed = true;
    }
    if (!row->referenceType().isNull())
        changed |= changeParentReferenceType(node, row->referenceType());

    if (row->nodeClass() == RoDidiNode::Method) {
        for (AbstractModelNode* child : row->children()) {
            auto* group = dynamic_cast<ArgumentsNode*>(child);
            if (!group)
                continue;
            const QList<UaExtensionObject> arguments = namedArguments(group);
            // The property is looked up in namespace 0, whatever namespace the method itself is
            // in.
            const UaQualifiedName name(group->name(), 0);
            RoDidiNode* property = node->property(name).data();
            // No named arguments means no property: an existing one is deleted, and a missing one
            // is not created.
            if (arguments.isEmpty()) {
                if (property) {
                    deleteChildTree(property);
                    changed = true;
                }
                continue;
            }
            const UaValue value(arguments);
            if (!property) {
                createArgumentVariable(node, name, value, inType);
                changed = true;
                continue;
            }
            if (property->value() != value) {
                // Value and array length come from the same list and have to change together: two
                // arguments give length 2.
                property->setValue(value);
                property->setArrayLength(quint32(arguments.size()));
                changed = true;
            }
            const QPointer<RoDidiNode> methodParent = node->modelParent();
            if (property->nodeId().namespaceIndex() != node->nodeId().namespaceIndex() && methodParent)
                property->setNodeId(childNodeId(methodParent->nodeId(), node->nodeId().namespaceIndex(),
                                                property->nodeClass(), property->browseName().name()));
        }
    }
    // The id is read after a possible move, so it names the namespace the node is in now. A text
    // edit in namespace 2 marks 2; a move from 2 to 3 has noted both above.
    if (changed)
        appendNamespaceIndex(namespaces, node->nodeId().namespaceIndex());
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}

bool AbstractNodeDocument::changeParentReferenceType(RoDidiNode* node, const UaNodeId& referenceType)
{
    if (!node)
        return false;
    // The reference from the model parent is the one the row was loaded
    // from; without a model parent the first child reference.
    const QPointer<RoDidiNode> modelParent = node->modelParent();
    QPointer<UaReference> found;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || reference->target().data() != node || !isChildReference(reference))
            continue;
        // A child reference from another parent is remembered as a fallback while the search goes
        // on; one from the model parent ends it. If the model parent has none, the first fallback
        // is used.
        if (modelParent && reference->source().data() != modelParent.data()) {
            if (!found)
                found = reference;
            continue;
        }
        found = reference;
        break;
    }
    if (!found || found->referenceTypeId() == referenceType)
        return false;
    // The source is read before the reference is deleted, and the delete waits until the loop over
    // the references is over. The type is not edited in place: a new reference between the same
    // two nodes takes over.
    RoDidiNode* source = found->source().data();
    delete found.data();
    if (!source)
        return false;
    addReferenceChecked(source, node, referenceType);
    return true;
}

QList<RoDidiNode*> AbstractNodeDocument::applyOptionalSelection()
{
    QList<RoDidiNode*> result;
    RoDidiNode* node = m_node.data();
    if (!node)
        return result;
    for (auto it = m_optionalSelection.cbegin(); it != m_optionalSelection.cend(); ++it) {
        const QList<UaQualifiedName>& path = it.key();
        RoDidiNode* existing = nullptr;
        RoDidiNode* parent = nullptr;
        // A path of one name is a direct child, as the walk below builds it, and is not added
        // here. For {Motor, Speed}, Speed is added when Motor resolves and Speed does not yet.
        if (path.size() < 2 || resolveBrowsePath(path, node, existing)
            || !resolveBrowsePathParent(path, node, parent) || !parent)
            continue;
        addDeclarationInstance(guardOf(parent), it.value());
        if (!result.contains(parent))
            result.append(parent);
    }
    // Counting the document's node as visited keeps a reference loop from treating it as one of
    // its own descendants.
    VisitedNodes visited{node};
    for (const ChildLink& link : childLinks(node, m_aggregatingReferenceTypes))
        removeDeselectedOptionals(link.child, {link.child->browseName()}, result, visited);
    return result;
}

void AbstractNodeDocument::removeDeselectedOptionals(RoDidiNode* node, const QList<UaQualifiedName>& path,
                                                     QList<RoDidiNode*>& result)
{
    VisitedNodes visited;
    removeDeselectedOptionals(node, path, result, visited);
}

void AbstractNodeDocument::removeDeselectedOptionals(RoDidiNode* node, const QList<UaQualifiedName>& path,
                                                     QList<RoDidiNode*>& result, VisitedNodes& visited)
{
    // Ends reference loops, and also the second visit to a node that hangs below two parents: the
    // path that reaches it first decides.
    if (!node || visited.contains(node))
        return;
    const int nodeClass = node->nodeClass();
    if (nodeClass != RoDidiNode::Object && nodeClass != RoDidiNode::Variable && nodeClass != RoDidiNode::Method)
        return;
    visited.insert(node);
    // The whole path has to match: {Motor, Speed} in the selection does not keep an optional Motor
    // unless {Motor} is selected too.
    if (isOptional(node) && !m_optionalSelection.contains(path)) {
        QList<RoDidiNode*> parents;
        // The parents are collected before the deletion, as the node's references cannot be asked
        // afterwards.
        for (const QPointer<UaReference>& reference : node->references()) {
            if (reference && reference->target().data() == node && isChildReference(reference)
                && reference->source())
                parents.append(reference->source().data());
        }
        // Guards: a parent may go with the subtree (a loop below the node).
        QList<QPointer<RoDidiNode>> guarded;
        for (RoDidiNode* parent : parents)
            guarded.append(guardOf(parent));
        deleteChildTree(node);
        for (const QPointer<RoDidiNode>& parent : guarded) {
            if (parent && !result.contains(parent.data()))
                result.append(parent.data());
        }
        return;
    }
    const UaNodeId optional = ns0(StandardNodeIds::ModellingRule_Optional);
    const UaNodeId mandatory = ns0(StandardNodeIds::ModellingRule_Mandatory);
    // Mandatory children are walked too, since optional ones may lie below them. A child with
    // another rule, or none, ends the walk on its branch.
    for (const ChildLink& link : childLinks(node, m_aggregatingReferenceTypes)) {
        RoDidiNode* child = link.child;
        // An instance's children carry their declaration's rule.
        const UaNodeId rule = modellingRuleOf(child);
        if (rule != optional && rule != mandatory)
            continue;
        QList<UaQualifiedName> childPath = path;
        childPath.append(child->browseName());
        removeDeselectedOptionals(child, childPath, result, visited);
    }
}
