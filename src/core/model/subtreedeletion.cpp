#include "core/model/subtreedeletion.h"

#include "core/model/argumentmaintenance.h"
#include "core/model/datatypeencodings.h"
#include "core/model/datatypevaluechanges.h"
#include "core/model/encodingnodes.h"
#include "core/model/instancedeclarations.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/structurefieldchanges.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <QCoreApplication>
#include <QSet>

namespace {

const UaNodeId BaseDataTypeId(StandardNodeIds::BaseDataType, 0);
const UaNodeId OptionSetId(StandardNodeIds::OptionSet, 0);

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
    QList<QPointer<RoDidiNode>> instances;
    for (RoDidiNode* instance : std::as_const(changed))
        instances.append(guardOf(instance));
    if (observer && !deleted.isEmpty())
        observer->instanceNodesDeleted(deleted);
    for (const QPointer<RoDidiNode>& instance : std::as_const(instances)) {
        if (instance && instance != guard && observer)
            observer->instanceChanged(instance);
    }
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
    DeletedNodesRecorder recorder;
    removeNodeFromRegistry(node->nodeId());
    delete node;
    QList<DeletedNode> alongside;
    for (const DeletedNode& gone : recorder.take()) {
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

} // namespace

void NodeDeletionObserver::childReached(const UaNodeId&) {}
void NodeDeletionObserver::dictionaryChanged(RoDidiNode*) {}
void NodeDeletionObserver::instanceChanged(RoDidiNode*) {}
void NodeDeletionObserver::instanceNodesDeleted(const QList<DeletedNode>&) {}
void NodeDeletionObserver::nodeGoing(RoDidiNode*) {}

bool canDeleteNode(const RoDidiNode* node)
{
    return node && mayChangeNamespace(node->nodeId().namespaceIndex());
}

void deleteNodeKeepingInstances(RoDidiNode* node, QList<UaNodeId>& parents, NodeDeletionObserver* observer)
{
    if (!node)
        return;
    ParentList list(parents);
    deleteOne(node, list, observer);
}

SubtreeDeletion deleteSubtree(RoDidiNode* root, NodeDeletionObserver* observer, const std::function<bool()>& confirm)
{
    SubtreeDeletion deletion;
    const QPointer<RoDidiNode> node = guardOf(root);
    if (!node)
        return deletion;
    const UaNodeId nodeId = node->nodeId();
    if (!canDeleteNode(node)) {
        tracePrintLine(QCoreApplication::translate("SubtreeDeletion", "Node %1 is not deleted: its model cannot be "
                                                                      "changed.")
                           .arg(nodeId.toShortString()),
                       0);
        return deletion;
    }
    const bool hasChildren = node->hasHierarchicalChildren();
    if (hasChildren && confirm && (!confirm() || !node)) {
        deletion.outcome = SubtreeDeletion::Cancelled;
        return deletion;
    }
    deletion.outcome = SubtreeDeletion::Deleted;
    appendNamespaceIndex(deletion.namespaces, nodeId.namespaceIndex());
    ParentList parents(deletion.parents);
    if (hasChildren) {
        const QSet<UaNodeId> keeping = keepingReferenceTypes();
        const QList<UaNodeId> children = node->childNodes();
        for (const UaNodeId& childId : children) {
            // A node that organizes itself is its own child: it goes last.
            if (childId == nodeId)
                continue;
            RoDidiNode* child = findNode(childId);
            if (!child)
                continue;
            if (observer)
                observer->childReached(childId);
            // A child in a model that may not be changed stays as it is.
            if (!mayChangeNamespace(childId.namespaceIndex()))
                continue;
            appendNamespaceIndex(deletion.namespaces, childId.namespaceIndex());
            if (child->hasModelParent() || keepingParentCount(child, keeping) >= 2)
                continue;
            if (child->nodeClass() == RoDidiNode::DataType)
                cleanUpDeletedDataType(child, false, observer);
            deleteOne(child, parents, observer);
            if (!node)
                break;
        }
    }
    if (node) {
        if (node->nodeClass() == RoDidiNode::DataType)
            cleanUpDeletedDataType(node, true, observer);
        deleteOne(node, parents, observer);
    }
    ModifiedNamespaces::instance()->setModified(deletion.namespaces);
    return deletion;
}
