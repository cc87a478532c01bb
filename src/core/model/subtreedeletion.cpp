/*
 * Deletes a subtree or a list of nodes in two stages. A planner first works out, without changing
 * anything, what goes and which models would change, and the whole deletion is refused if one of
 * them is locked. Then references of doomed types are deleted, users of a doomed DataType are
 * switched to BaseDataType, and the nodes go one by one while an optional observer is told.
 * Instance updates and observer calls may delete further nodes, so pointers that must outlive them
 * are guarded. The planned namespaces are marked as modified at the end, so planner and deletion
 * have to follow the same rules.
 */
#include "core/model/subtreedeletion.h"

#include "core/model/argumentmaintenance.h"
#include "core/model/datatypeencodings.h"
#include "core/model/datatypevaluechanges.h"
#include "core/model/encodingnodes.h"
#include "core/model/instancedeclarations.h"
#include "core/model/internalreference.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/structurefieldchanges.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <QCoreApplication>
#include <QSet>

namespace {

const UaNodeId BaseDataTypeId(StandardNodeIds::BaseDataType, 0);
const UaNodeId OptionSetId(StandardNodeIds::OptionSet, 0);

// Namespace 0 is refused here whatever canEditNamespace says about it.
bool mayChangeNamespace(quint16 ns)
{
    return ns != 0 && canEditNamespace(ns);
}

// Organizes, Aggregates and their subtypes: the references that keep a child
// when its parent goes.
QSet<UaNodeId> keepingReferenceTypes()
{
    QSet<UaNodeId> types;
    for (const UaNodeId& base : {StandardIds::organizes(), StandardIds::aggregates()}) {
        for (const UaNodeId& id : RoDidiNode::subtypeIds(base, true))
            types.insert(id);
    }
    return types;
}

// Counts references that point at the child, including the one from the parent being deleted. That
// is why callers compare with 2: a child held by one HasComponent and one Organizes reference
// gives 2 and stays, while with only one of them it gives 1 and goes.
int keepingParentCount(RoDidiNode* child, const QSet<UaNodeId>& keeping)
{
    int count = 0;
    for (const QPointer<UaReference>& reference : child->references()) {
        if (reference && reference->targetId() == child->nodeId() && keeping.contains(reference->referenceTypeId()))
            ++count;
    }
    return count;
}

// The list of parents with a set beside it: a folder of thousands of children
// names the same few parents thousands of times.
class ParentList
{
public:
    // The set starts with what the list already holds, so entries from an earlier call are not
    // repeated. The list is held by reference and must outlive this object.
    explicit ParentList(QList<UaNodeId>& list) : m_list(list), m_known(list.begin(), list.end()) {}

    void add(const UaNodeId& id)
    {
        if (!id.isNull() && !m_known.contains(id)) {
            m_known.insert(id);
            m_list.append(id);
        }
    }

private:
    QList<UaNodeId>& m_list;
    QSet<UaNodeId> m_known;
};

// Gathers NodeIds rather than pointers, so the result stays usable after a parent is deleted as
// well. For a declaration the parents of its instances are included, because those instances may
// disappear with it.
void collectParents(RoDidiNode* node, ParentList& parents)
{
    auto addSourcesOf = [&parents](RoDidiNode* target) {
        for (const QPointer<UaReference>& reference : target->references()) {
            if (reference && reference->targetId() == target->nodeId() && reference->isHierarchical())
                parents.add(reference->sourceId());
        }
    };
    addSourcesOf(node);
    if (isInstanceDeclaration(node)) {
        for (const QPointer<RoDidiNode>& instance : node->instances()) {
            if (instance)
                addSourcesOf(instance);
        }
    }
}

// Runs in a fixed order: parents are collected, instances are brought in line, the observer is
// told, and only then is the node deleted. The caller's node pointer must not be used afterwards
// without a guard.
void deleteOne(RoDidiNode* node, ParentList& parents, NodeDeletionObserver* observer)
{
    const QPointer<RoDidiNode> guard = node->selfGuard();
    // Taken before the instances are brought in line, which may detach the
    // node's references.
    collectParents(node, parents);

    QList<RoDidiNode*> changed;
    QList<DeletedNode> deleted;
    switch (node->nodeClass()) {
    case RoDidiNode::ObjectType:
    // Instances of a deleted type are kept and moved to its supertype; the nodes this costs them
    // are reported as deleted.
    case RoDidiNode::VariableType: {
        Istantiator istantiator;
        changed = istantiator.retypeInstancesToSupertype(node);
        deleted = istantiator.deletedNodes();
        break;
    }
    case RoDidiNode::Object:
    case RoDidiNode::Variable:
    case RoDidiNode::Method:
        if (isInstanceDeclaration(node)) {
            Istantiator istantiator;
            changed = istantiator.updateInstancesOfDeclaration(node);
            deleted = istantiator.deletedNodes();
        }
        break;
    default:
        break;
    }
    // Guarded before the first observer call, since that call may delete nodes that are still to
    // be reported as changed.
    QList<QPointer<RoDidiNode>> instances;
    for (RoDidiNode* instance : std::as_const(changed))
        instances.append(guardOf(instance));
    if (observer && !deleted.isEmpty())
        observer->instanceNodesDeleted(deleted);
    for (const QPointer<RoDidiNode>& instance : std::as_const(instances)) {
        if (instance && instance != guard && observer)
            observer->instanceChanged(instance);
    }
    // The instance update or an observer may already have deleted the node; then nothing is left
    // to do.
    if (!guard)
        return;
    if (observer)
        observer->nodeGoing(node);
    if (!guard)
        return;
    // What a declaration made in the instances goes with it: named as the
    // instance update's deletions are.
    QSet<UaNodeId> own{node->nodeId()};
    for (const QPointer<RoDidiNode>& descendant : node->modelDescendants()) {
        if (descendant)
            own.insert(descendant->nodeId());
    }
    // Has to exist before the delete, so that it records the nodes that the destructor takes
    // along.
    DeletedNodesRecorder recorder;
    // Leaves the registry first, so that code run by the destructor can't find the half-destroyed
    // node there.
    removeNodeFromRegistry(node->nodeId());
    delete node;
    QList<DeletedNode> alongside;
    for (const DeletedNode& gone : recorder.take()) {
        // The node and its model descendants are left out; what remains was deleted elsewhere,
        // such as copies in instances.
        if (!own.contains(gone.nodeId))
            alongside.append(gone);
    }
    if (observer && !alongside.isEmpty())
        observer->instanceNodesDeleted(alongside);
}

// The clean-up before a DataType goes: a structure's encodings, or those of an
// option set whose supertype is OptionSet, are deleted (and the namespace's
// dictionary nodes reported when `dictionaries` is set); every node, method
// argument and structure field that uses the type gets BaseDataType.
void cleanUpDeletedDataType(RoDidiNode* dataType, bool dictionaries, NodeDeletionObserver* observer)
{
    UaDataType* type = asDataType(dataType);
    if (!type)
        return;
    // Copied up front, because the id is needed again after the encodings are deleted and the
    // observer has been called.
    const UaNodeId id = dataType->nodeId();
    RoDidiNode* supertype = dataType->supertype();
    const bool ownOptionSet = type->isOptionSet() && supertype && supertype->nodeId() == OptionSetId;
    if (type->isStructure() || ownOptionSet) {
        deleteEncodingNodes(dataType);
        if (dictionaries && observer) {
            RoDidiNode* binary = nullptr;
            RoDidiNode* xml = nullptr;
            findDictionaryNodes(id.namespaceIndex(), binary, xml);
            if (binary)
                observer->dictionaryChanged(binary);
            if (xml)
                observer->dictionaryChanged(xml);
        }
    }
    changeDataTypeOfNodes(id, BaseDataTypeId);
    changeDataTypeOfArguments(id, BaseDataTypeId);
    changeDataTypeOfStructureFields(id, BaseDataTypeId);
}

QString tr(const char* text)
{
    return QCoreApplication::translate("SubtreeDeletion", text);
}

QString nodeLabel(const RoDidiNode* node)
{
    return QStringLiteral("%1 (%2)").arg(node->browseName().name(), node->nodeId().toShortString());
}

bool holdsValues(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::Variable || node->nodeClass() == RoDidiNode::VariableType;
}

// The direct hierarchical children that go with the node: no model parent,
// a model that may be changed and no second parent that organizes or
// aggregates them. A node that organizes itself is not its own child here.
QList<RoDidiNode*> goingChildrenOf(RoDidiNode* node, const QSet<UaNodeId>& keeping)
{
    QList<RoDidiNode*> going;
    QSet<const RoDidiNode*> known;
    for (const UaNodeId& childId : node->childNodes()) {
        if (childId == node->nodeId() || !mayChangeNamespace(childId.namespaceIndex()))
            continue;
        RoDidiNode* child = findNode(childId);
        if (!child || child->hasModelParent() || keepingParentCount(child, keeping) >= 2)
            continue;
        // A parent may list a child more than once, for instance through two references, but it
        // goes only once.
        if (!known.contains(child)) {
            known.insert(child);
            going.append(child);
        }
    }
    return going;
}

// Works out a deletion before anything changes: every node that goes (the
// deleted ones with their model descendants, then the instance copies of all
// of them), and every other node or reference whose model file changes.
class DeletionPlanner
{
public:
    DeletionPlan plan;
    // The ReferenceTypes that go; the references of their types go first.
    QSet<UaNodeId> referenceTypes;

    // `roots` are deleted, the first `asked` of them because they were asked
    // for; `cleaned` are the DataTypes among them whose users are switched to
    // BaseDataType.
    void run(const QList<RoDidiNode*>& roots, qsizetype asked, const QList<RoDidiNode*>& cleaned)
    {
        // Only roots past `asked` count as deleted along with the others. A node with two going
        // children is run with three roots and `asked` 1, which gives ownNodes 2; for a list of
        // nodes `asked` is the full size, which gives 0.
        for (qsizetype i = 0; i < roots.size(); ++i)
            addOwn(roots.at(i), i < asked);
        // The roots were all added before this, so a node that is both asked for and a descendant
        // of another root isn't counted as an extra deletion.
        for (RoDidiNode* root : roots) {
            for (const QPointer<RoDidiNode>& descendant : root->modelDescendants()) {
                if (descendant)
                    addOwn(descendant.data(), false);
            }
        }
        // Instance copies, and the copies of copies, with their children.
        for (qsizetype i = 0; i < m_going.size(); ++i)
            addInstancesOf(m_going.at(i));

        // Needs the finished list: an instance that goes itself must not be counted as one that
        // gets the supertype.
        for (RoDidiNode* node : std::as_const(m_going)) {
            require(node->nodeId().namespaceIndex());
            if (node->nodeClass() == RoDidiNode::ObjectType || node->nodeClass() == RoDidiNode::VariableType)
                addRetypedInstances(node);
            else if (node->nodeClass() == RoDidiNode::ReferenceType)
                referenceTypes.insert(node->nodeId());
        }
        for (RoDidiNode* dataType : cleaned)
            addDataTypeUsers(dataType);
        if (!referenceTypes.isEmpty())
            addReferencesOfTypes();
        // Comes last, because it reads the retyped instances and the doomed ReferenceTypes
        // gathered above.
        for (RoDidiNode* node : std::as_const(m_going))
            addReferencesOf(node);
    }

    bool isGoing(const RoDidiNode* node) const { return node && m_goingSet.contains(node); }
    // The first model that would change but may not; -1 when none.
    int refusedNamespace() const { return m_refusedNamespace; }

private:
    QList<RoDidiNode*> m_going;
    QSet<const RoDidiNode*> m_goingSet;
    QSet<const RoDidiNode*> m_retyped;
    // With m_retypedData this keeps the counts at one per node, even when several deleted
    // DataTypes reach the same variable.
    QSet<const RoDidiNode*> m_cleared;
    QSet<const RoDidiNode*> m_retypedData;

    bool add(RoDidiNode* node)
    {
        // Null and already known nodes both give false, so callers can raise a count only for a
        // node that is new.
        if (!node || m_goingSet.contains(node))
            return false;
        m_goingSet.insert(node);
        m_going.append(node);
        return true;
    }

    void addOwn(RoDidiNode* node, bool root)
    {
        if (add(node) && !root)
            ++plan.effects.ownNodes;
    }

    void addInstancesOf(RoDidiNode* node)
    {
        const QList<QPointer<RoDidiNode>> instances = node->instances();
        if (instances.isEmpty())
            return;
        // As the node's destructor does: the instances of a declaration that
        // overrides another are handed to that one, and change.
        const QPointer<RoDidiNode> overridden = node->overriddenNode();
        // If the overridden declaration goes as well, there is nothing to hand the instances to,
        // and they are planned as deleted.
        const bool handedOver = overridden && !isGoing(overridden);
        for (const QPointer<RoDidiNode>& instance : instances) {
            if (!instance || instance == node || isGoing(instance))
                continue;
            if (handedOver) {
                // The instance stays but changes, so its model must be open to changes.
                require(instance->nodeId().namespaceIndex());
                continue;
            }
            if (add(instance))
                ++plan.effects.instanceNodes;
            // The descendants are added even if the instance was already known; `add` keeps the
            // count right.
            for (const QPointer<RoDidiNode>& descendant : instance->modelDescendants()) {
                if (descendant && add(descendant.data()))
                    ++plan.effects.instanceNodes;
            }
        }
    }

    void addRetypedInstances(RoDidiNode* type)
    {
        for (RoDidiNode* instance : instancesOfType(type)) {
            if (isGoing(instance) || m_retyped.contains(instance))
                continue;
            m_retyped.insert(instance);
            ++plan.effects.retypedInstances;
            require(instance->nodeId().namespaceIndex());
        }
    }

    // Predicts what cleanUpDeletedDataType will do for one DataType, leaving out variables and
    // structures that are deleted themselves.
    void addDataTypeUsers(RoDidiNode* dataType)
    {
        const UaNodeId id = dataType->nodeId();
        const StructureFieldUse fields = structureFieldUse(id);
        QSet<UaNodeId> clearedTypes(fields.clearedDataTypes.cbegin(), fields.clearedDataTypes.cend());
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
            RoDidiNode* node = it.value().data();
            if (!node || isGoing(node) || !holdsValues(node))
                continue;
            const UaNodeId type = node->dataType();
            // A variable of the deleted type counts as a changed DataType and, if it has a value,
            // also as a cleared one. A variable of a structure that merely nests the type counts
            // only for its value.
            const bool own = type == id;
            if (!own && !clearedTypes.contains(type))
                continue;
            require(node->nodeId().namespaceIndex());
            if (own && !m_retypedData.contains(node)) {
                m_retypedData.insert(node);
                ++plan.effects.changedDataTypes;
            }
            if (!node->value().isNull() && !m_cleared.contains(node)) {
                m_cleared.insert(node);
                ++plan.effects.clearedValues;
            }
        }
        int arguments = 0;
        // The call returns the nodes that hold argument lists and writes the number of matching
        // arguments into `arguments`.
        for (RoDidiNode* list : argumentListsOfDataType(id, arguments)) {
            if (!isGoing(list))
                require(list->nodeId().namespaceIndex());
        }
        plan.effects.changedArguments += arguments;
        // The fields are counted again because fields.fields includes structures that go. With
        // three fields in structures that stay and four in one that is deleted, the plan must say
        // 3, not 7.
        for (UaDataType* structure : fields.structures) {
            if (isGoing(structure))
                continue;
            require(structure->nodeId().namespaceIndex());
            const DaAbstractEncoding* definition = structure->definition();
            for (int i = 0; definition && i < definition->childCount(); ++i) {
                auto* field = dynamic_cast<DaField*>(definition->child(i));
                if (field && field->dataTypeId() == id)
                    ++plan.effects.changedFields;
            }
        }
    }

    // The references of a ReferenceType that goes, held by nodes that stay:
    // each once, from its source (or its loaded end).
    void addReferencesOfTypes()
    {
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
            RoDidiNode* node = it.value().data();
            if (!node || isGoing(node))
                continue;
            for (const QPointer<UaReference>& reference : node->references()) {
                if (!reference || !referenceTypes.contains(reference->referenceTypeId()))
                    continue;
                RoDidiNode* source = reference->storedSource();
                RoDidiNode* target = reference->storedTarget();
                // A reference can be listed by both of its ends. It is counted at its source, or
                // at the target when no source is loaded, so a reference between two loaded nodes
                // adds 1 and not 2.
                if (source != node && (source || target != node))
                    continue;
                // These disappear with the node at their end and are dealt with in
                // addReferencesOf.
                if (isGoing(source) || isGoing(target))
                    continue;
                ++plan.effects.referencesOfType;
                require(qMax(reference->sourceId().namespaceIndex(), reference->targetId().namespaceIndex()));
            }
        }
    }

    // A reference between a node that goes and one that stays is kept in the
    // file of the higher of the two models.
    void addReferenceTo(RoDidiNode* node, RoDidiNode* other, const UaNodeId& otherId, bool counted)
    {
        if (isGoing(other))
            return;
        const quint16 own = node->nodeId().namespaceIndex();
        const quint16 storing = qMax(own, otherId.namespaceIndex());
        if (storing == own)
            return;
        require(storing);
        if (counted)
            ++plan.effects.otherModelReferences[storing];
    }

    void addReferencesOf(RoDidiNode* node)
    {
        for (const QPointer<UaReference>& reference : node->references()) {
            if (!reference)
                continue;
            // If the source isn't loaded, the reference is taken as incoming only when this node
            // is its target.
            const bool outgoing = reference->storedSource() == node
                                  || (!reference->storedSource() && reference->storedTarget() != node);
            RoDidiNode* other = outgoing ? reference->storedTarget() : reference->storedSource();
            const UaNodeId otherId = outgoing ? reference->targetId() : reference->sourceId();
            // The type definition of an instance given the supertype is
            // counted as that.
            const bool retyped = !outgoing && other && m_retyped.contains(other)
                                 && reference->referenceTypeId() == StandardIds::hasTypeDefinition();
            // Counted as references of their type already.
            const bool ofType = referenceTypes.contains(reference->referenceTypeId());
            // Leaving out the count doesn't leave out the check: the model that stores the
            // reference must still be changeable.
            addReferenceTo(node, other, otherId, !retyped && !ofType);
        }
        for (const QPointer<InternalReference>& internal : node->internalReferences()) {
            if (!internal)
                continue;
            const bool outgoing = internal->storedSource() == node;
            RoDidiNode* other = outgoing ? internal->storedTarget() : internal->storedSource();
            addReferenceTo(node, other, outgoing ? internal->targetId() : internal->sourceId(), true);
        }
    }

    // Notes the first refused namespace and carries on, so callers need not check after each step;
    // planFor reads the result once at the end.
    void require(quint16 ns)
    {
        if (!mayChangeNamespace(ns)) {
            if (m_refusedNamespace < 0)
                m_refusedNamespace = ns;
            return;
        }
        appendNamespaceIndex(plan.namespaces, ns);
    }

    int m_refusedNamespace = -1;
};

// The plan, or the refusal that names the model which may not change.
DeletionPlan planFor(const QList<RoDidiNode*>& roots, qsizetype asked, const QList<RoDidiNode*>& cleaned,
                     const RoDidiNode* named, QSet<UaNodeId>* referenceTypes)
{
    DeletionPlanner planner;
    // Tested before the planner runs, so that the message can name the root that is locked rather
    // than a model changed as a side effect.
    for (const RoDidiNode* root : roots) {
        const int locked = lockedModelOf(root, mayChangeNamespace);
        if (locked >= 0) {
            DeletionPlan refused;
            refused.refusal = tr("Node %1 is not deleted: its model %2 cannot be changed.")
                                  .arg(nodeLabel(root), namespaceUri(quint16(locked)));
            return refused;
        }
    }
    planner.run(roots, asked, cleaned);
    if (planner.refusedNamespace() >= 0) {
        // A fresh plan is returned, so a refusal carries no counts or namespaces from the
        // unfinished work.
        DeletionPlan refused;
        refused.refusal = tr("Node %1 is not deleted: the deletion would change the model %2, which cannot be "
                             "changed.")
                              .arg(nodeLabel(named), namespaceUri(quint16(planner.refusedNamespace())));
        return refused;
    }
    // The functions that only plan pass null; those that delete need the set for
    // deleteReferencesOfTypes.
    if (referenceTypes)
        *referenceTypes = planner.referenceTypes;
    return planner.plan;
}

DeletionPlan planSubtree(RoDidiNode* node, QSet<UaNodeId>* referenceTypes)
{
    // Only direct children are looked up here; deeper nodes enter the plan as model descendants of
    // a root.
    const QList<RoDidiNode*> children = goingChildrenOf(node, keepingReferenceTypes());
    QList<RoDidiNode*> roots{node};
    QList<RoDidiNode*> cleaned;
    if (node->nodeClass() == RoDidiNode::DataType)
        cleaned.append(node);
    for (RoDidiNode* child : children) {
        roots.append(child);
        if (child->nodeClass() == RoDidiNode::DataType)
            cleaned.append(child);
    }
    DeletionPlan plan = planFor(roots, 1, cleaned, node, referenceTypes);
    // Tells whether there are children at all, including those that stay because another parent
    // keeps them.
    plan.hasChildren = node->hasHierarchicalChildren();
    return plan;
}

// The references of the types, held by nodes that stay: they would name a
// type that is no more.
void deleteReferencesOfTypes(const QSet<UaNodeId>& types)
{
    if (types.isEmpty())
        return;
    // Collected first and deleted afterwards, because deleting a reference during the loop could
    // change the list being read. The set is needed as both ends may list the same reference.
    QList<QPointer<UaReference>> doomed;
    QSet<const UaReference*> known;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        if (!node)
            continue;
        for (const QPointer<UaReference>& reference : node->references()) {
            if (reference && types.contains(reference->referenceTypeId()) && !known.contains(reference.data())) {
                known.insert(reference.data());
                doomed.append(reference);
            }
        }
    }
    for (const QPointer<UaReference>& reference : std::as_const(doomed)) {
        // Guarded, since deleting one reference may take another one with it.
        if (!reference)
            continue;
        tracePrintLine(tr("Reference from %1 to %2 of the deleted ReferenceType %3 deleted")
                           .arg(reference->sourceId().toShortString(), reference->targetId().toShortString(),
                                reference->referenceTypeId().toShortString()),
                       1);
        delete reference.data();
    }
}

} // namespace

// Leaves ownNodes out on purpose: a deletion that only takes further nodes of its own gives false.
bool DeletionEffects::reachesBeyond() const
{
    return instanceNodes > 0 || retypedInstances > 0 || clearedValues > 0 || changedDataTypes > 0
           || changedArguments > 0 || changedFields > 0 || referencesOfType > 0 || !otherModelReferences.isEmpty();
}

// A count of zero gives no line. With ownNodes 2, clearedValues 1 and nothing else, the list has
// two lines, in the order below.
QStringList DeletionPlan::changes() const
{
    QStringList lines;
    auto line = [&lines](int count, const char* text) {
        if (count > 0)
            lines.append(tr(text).arg(count));
    };
    line(effects.ownNodes, "Nodes deleted with it: %1");
    line(effects.instanceNodes, "Instance nodes made from it deleted: %1");
    line(effects.retypedInstances, "Instances given the supertype: %1");
    line(effects.clearedValues, "Values cleared: %1");
    line(effects.changedDataTypes, "Variables given BaseDataType: %1");
    line(effects.changedArguments, "Method arguments given BaseDataType: %1");
    line(effects.changedFields, "Structure fields given BaseDataType: %1");
    line(effects.referencesOfType, "References of its ReferenceType deleted: %1");
    for (auto it = effects.otherModelReferences.cbegin(); it != effects.otherModelReferences.cend(); ++it)
        lines.append(tr("References held by the model %1 deleted: %2").arg(namespaceUri(it.key())).arg(it.value()));
    return lines;
}

// Doing nothing, these let an observer handle just the events it needs.
void NodeDeletionObserver::childReached(const UaNodeId&) {}
void NodeDeletionObserver::dictionaryChanged(RoDidiNode*) {}
void NodeDeletionObserver::instanceChanged(RoDidiNode*) {}
void NodeDeletionObserver::instanceNodesDeleted(const QList<DeletedNode>&) {}
void NodeDeletionObserver::nodeGoing(RoDidiNode*) {}

// Looks only at the models of the node itself. The plan can still refuse when the deletion would
// change another model.
bool canDeleteNode(const RoDidiNode* node)
{
    return node && lockedModelOf(node, mayChangeNamespace) < 0;
}

DeletionPlan planSubtreeDeletion(RoDidiNode* node)
{
    if (!node)
        return DeletionPlan();
    return planSubtree(node, nullptr);
}

// Takes the nodes as given, without searching for children that other references organize; null
// and repeated entries are dropped.
DeletionPlan planNodesDeletion(const QList<QPointer<RoDidiNode>>& nodes)
{
    QList<RoDidiNode*> roots;
    QList<RoDidiNode*> cleaned;
    QSet<const RoDidiNode*> known;
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node || known.contains(node.data()))
            continue;
        known.insert(node.data());
        roots.append(node.data());
        if (node->nodeClass() == RoDidiNode::DataType)
            cleaned.append(node.data());
    }
    // Must come before roots.first(), which requires a list that isn't empty.
    if (roots.isEmpty())
        return DeletionPlan();
    return planFor(roots, roots.size(), cleaned, roots.first(), nullptr);
}

// Makes no plan, cleans up no DataType users and marks no model as modified; a caller that needs
// these must do them itself. New parents are added to what `parents` already holds.
void deleteNodeKeepingInstances(RoDidiNode* node, QList<UaNodeId>& parents, NodeDeletionObserver* observer)
{
    if (!node)
        return;
    ParentList list(parents);
    deleteOne(node, list, observer);
}

SubtreeDeletion deleteSubtree(RoDidiNode* root, NodeDeletionObserver* observer,
                              const std::function<bool(const DeletionPlan&)>& confirm)
{
    SubtreeDeletion deletion;
    const QPointer<RoDidiNode> node = guardOf(root);
    if (!node)
        return deletion;
    // Copied because the node may be gone while the loop below still compares with its id.
    const UaNodeId nodeId = node->nodeId();
    QSet<UaNodeId> referenceTypes;
    const DeletionPlan plan = planSubtree(node, &referenceTypes);
    if (!plan.refusal.isEmpty()) {
        deletion.refusal = plan.refusal;
        tracePrintLine(plan.refusal, 0);
        return deletion;
    }
    // Without a `confirm` function the deletion goes ahead. The node is tested again after the
    // question, as it may have been deleted while the answer was awaited; that also counts as
    // cancelled.
    if (plan.needsConfirmation() && confirm && (!confirm(plan) || !node)) {
        deletion.outcome = SubtreeDeletion::Cancelled;
        return deletion;
    }
    deletion.outcome = SubtreeDeletion::Deleted;
    deletion.namespaces = plan.namespaces;
    deleteReferencesOfTypes(referenceTypes);
    ParentList parents(deletion.parents);
    if (node && node->hasHierarchicalChildren()) {
        const QSet<UaNodeId> keeping = keepingReferenceTypes();
        // The ids are read once, and each is looked up again on its turn, because deleting one
        // child may have removed another.
        const QList<UaNodeId> children = node->childNodes();
        for (const UaNodeId& childId : children) {
            // A node that organizes itself is its own child: it goes last.
            if (childId == nodeId)
                continue;
            RoDidiNode* child = findNode(childId);
            if (!child)
                continue;
            // Reported before the tests below, so the observer also hears of children that stay.
            if (observer)
                observer->childReached(childId);
            // A child in a model that may not be changed stays as it is.
            if (!mayChangeNamespace(childId.namespaceIndex()))
                continue;
            if (child->hasModelParent() || keepingParentCount(child, keeping) >= 2)
                continue;
            // No dictionary is reported for a child; only the node itself passes true further
            // down.
            if (child->nodeClass() == RoDidiNode::DataType)
                cleanUpDeletedDataType(child, false, observer);
            deleteOne(child, parents, observer);
            // Deleting a child can take the node with it, and then its remaining children are left
            // alone.
            if (!node)
                break;
        }
    }
    // The node goes after its children: the test for a second parent counts its own reference,
    // which would be missing if it went first.
    if (node) {
        if (node->nodeClass() == RoDidiNode::DataType)
            cleanUpDeletedDataType(node, true, observer);
        deleteOne(node, parents, observer);
    }
    // Uses the planned namespaces, since the deleted nodes can no longer be asked for theirs.
    ModifiedNamespaces::instance()->setModified(deletion.namespaces);
    return deletion;
}

SubtreeDeletion deleteNodes(const QList<QPointer<RoDidiNode>>& nodes, NodeDeletionObserver* observer)
{
    SubtreeDeletion deletion;
    // `roots` is guarded for the deletion loop; `plain` holds the same nodes for planning and must
    // not be read once deleting has begun.
    QList<QPointer<RoDidiNode>> roots;
    QList<RoDidiNode*> plain;
    QSet<const RoDidiNode*> known;
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (node && !known.contains(node.data())) {
            known.insert(node.data());
            roots.append(node);
            plain.append(node.data());
        }
    }
    if (roots.isEmpty()) {
        // Nothing to delete counts as done, not as a refusal.
        deletion.outcome = SubtreeDeletion::Deleted;
        return deletion;
    }
    QList<RoDidiNode*> cleaned;
    for (RoDidiNode* node : std::as_const(plain)) {
        if (node->nodeClass() == RoDidiNode::DataType)
            cleaned.append(node);
    }
    QSet<UaNodeId> referenceTypes;
    const DeletionPlan plan = planFor(plain, plain.size(), cleaned, plain.first(), &referenceTypes);
    if (!plan.refusal.isEmpty()) {
        deletion.refusal = plan.refusal;
        tracePrintLine(plan.refusal, 0);
        return deletion;
    }
    deletion.outcome = SubtreeDeletion::Deleted;
    deletion.namespaces = plan.namespaces;
    deleteReferencesOfTypes(referenceTypes);
    ParentList parents(deletion.parents);
    // Lives until the function returns, so it spans the deletions of the whole loop.
    const BulkNodeDeletion bulk;
    for (const QPointer<RoDidiNode>& node : std::as_const(roots)) {
        // An entry may have gone with an earlier one, for example a child listed after its parent.
        if (!node)
            continue;
        if (node->nodeClass() == RoDidiNode::DataType)
            cleanUpDeletedDataType(node, true, observer);
        // Tested again, because the clean-up calls the observer, which may delete the node.
        if (node)
            deleteOne(node, parents, observer);
    }
    ModifiedNamespaces::instance()->setModified(deletion.namespaces);
    return deletion;
}
