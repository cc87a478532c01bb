/*
 * Keeps one model node and its relatives consistent while the node is created, re-keyed, edited
 * and destroyed. Creation and re-keying go through the node registry, where a NodeId already in
 * use is reported and not entered. A new BrowseName or DisplayName walks down instances and
 * overriding nodes, and a new DataType walks overriding nodes alone. Destruction detaches the
 * references, hands instances on or queues them along with the model children, and lets the
 * outermost destructor drain the queue. That queue and its depth counter are process-wide statics
 * without a lock, so nodes have to be deleted from one thread at a time.
 */
#include "core/model/rodidinode.h"

#include "core/model/category.h"
#include "core/model/categoryfactory.h"
#include "core/model/deletednodes.h"
#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/referencewalk.h"
#include "core/model/typenameindex.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/symbolicnamevalidator.h"
#include "core/values/traceoutput.h"
#include "documentation/nodedocumentation.h"

#include <algorithm>

namespace {

// Nodes that a destructor deletes (instances, model children) are queued and
// deleted by the outermost destructor one after the other, so that deep model
// trees do not nest destructors and a loop deletes each node once.
QList<QPointer<RoDidiNode>>& deletionQueue()
{
    static QList<QPointer<RoDidiNode>> queue;
    return queue;
}

// Number of node destructors now on the call stack: 1 inside the outermost, 2 or more inside those
// it sets off.
int& deletionDepth()
{
    static int depth = 0;
    return depth;
}

// Null and nodes already inside their destructor are dropped. The queue holds guards because a
// node may be deleted by other means before its turn. A node may be queued twice, as an instance
// and as a model child; its second guard is null by the time it is reached.
void scheduleDeletion(RoDidiNode* node)
{
    if (node && !node->isBeingDeleted())
        deletionQueue().append(QPointer<RoDidiNode>(node));
}

// Deletes what the outermost destructor queued, round by round: the nodes
// queued in one round go in NodeId order, not in the order of the lists that
// named them. A declaration's instances lie far apart; deleting them as they
// come would visit every instance of a type once per declaration.
void deleteQueuedNodes()
{
    QList<QPointer<RoDidiNode>>& queue = deletionQueue();
    while (!queue.isEmpty()) {
        // Deletions below append behind this mark, so the first `end` entries stay the current
        // round while the list grows. If 3 queued nodes queue 5 more, the loop deletes the 3,
        // removes their entries, and the next round sorts the 5.
        const qsizetype end = queue.size();
        std::sort(queue.begin(), queue.begin() + end,
                  [](const QPointer<RoDidiNode>& a, const QPointer<RoDidiNode>& b) {
                      const RoDidiNode* x = a.data();
                      const RoDidiNode* y = b.data();
                      // Null guards sort to the front and count as equal to each other. This keeps
                      // the strict weak order that std::sort requires and keeps a null from being
                      // dereferenced below.
                      if (!x || !y)
                          return !x && y;
                      return x->nodeId() < y->nodeId();
                  });
        for (qsizetype i = 0; i < end; ++i) {
            // A copy: deleting queues more and may move the list.
            const QPointer<RoDidiNode> next = queue.at(i);
            // A guard turns null only in the QObject destructor, which runs after ours. A node
            // still inside its own destructor is therefore recognised by its flag, not by its
            // guard.
            if (next && !next->isBeingDeleted())
                delete next.data();
        }
        // What this round queued is the next round.
        queue.remove(0, end);
    }
}

} // namespace

RoDidiNode::RoDidiNode()
    : Encodeable(nullptr)
    , m_self(this)
{
}

RoDidiNode::RoDidiNode(const UaNodeId& id)
    : Encodeable(nullptr)
    , m_self(this)
    , m_nodeId(id)
{
    // A refused node keeps the NodeId in m_nodeId all the same, so nodeId() returns it although
    // the registry does not lead here.
    if (!NodeRegistryAccess::enter(id, this)) {
        tracePrintLine(QStringLiteral("NodeId %1 is already in use; the new node is not registered")
                           .arg(id.toShortString()),
                       0);
    }
}

RoDidiNode::~RoDidiNode()
{
    DeletedNodesRecorder::noteDeleted(this);
    ++deletionDepth();
    // Set before the relations are taken apart: from here on scheduleDeletion passes this node
    // over, so a loop leading back to it cannot delete it a second time.
    m_beingDeleted = true;
    // Cached answers and known orders may name this node.
    noteTopologyChange();
    noteDisplayNameStored();
    invalidateReferenceIndex();
    invalidateInternalIndex();

    // References: each takes itself out of the other end's list.
    {
        // Works on a copy, since deleting a reference may change m_references during the loop. The
        // guards cover an entry that goes away before its turn.
        const QList<QPointer<UaReference>> references = m_references.rawItems();
        for (const QPointer<UaReference>& reference : references) {
            if (UaReference* r = reference.data()) {
                r->m_heldByDeletedNode = true;
                delete r;
            }
        }
    }
    m_references.clear();

    NodeRegistryAccess::leave(m_nodeId, this, true);

    // Instances go to the declaration this one overrides, or go with it. That
    // declaration is looked for at the first instance: most nodes have none.
    QPointer<RoDidiNode> overridden;
    bool overriddenKnown = false;
    // Has to run before the internal references are deleted further down, because the instances
    // and the overridden node are found through them.
    visitInternalSources(InstanceDeclaration, [this, &overridden, &overriddenKnown](RoDidiNode* instance) {
        if (instance == this || instance->isBeingDeleted())
            return;
        if (!overriddenKnown) {
            overriddenKnown = true;
            overridden = overriddenNode();
            if (overridden && overridden->isBeingDeleted())
                overridden = nullptr;
        }
        // If D2 overrides D1 and D2 is deleted, an instance of D2 becomes an instance of D1. With
        // no D1, or with D1 itself being deleted, the instance is queued for deletion.
        if (overridden)
            instance->setInstanceDeclaration(overridden.data());
        else
            scheduleDeletion(instance);
    });
    // Unlike instances, model children have no substitute to move to and go with their parent in
    // every case.
    visitInternalSources(ModelParent, [this](RoDidiNode* child) {
        if (child != this)
            scheduleDeletion(child);
    });

    {
        const QList<QPointer<InternalReference>> internals = m_internalReferences.rawItems();
        for (const QPointer<InternalReference>& internal : internals)
            delete internal.data();
    }
    m_internalReferences.clear();

    delete m_documentation;
    m_documentation = nullptr;

    // The depth is lowered only after the drain. Destructors started by the drain therefore see a
    // depth of at least 2 and just add to the queue, which keeps the nesting flat.
    if (deletionDepth() == 1)
        deleteQueuedNodes();
    releaseSortKey();
    --deletionDepth();
}

bool RoDidiNode::canTakeNodeId(const UaNodeId& id) const
{
    // The NodeId this node holds itself does not count as taken, so setting the same NodeId again
    // passes.
    if (!NodeRegistryAccess::isTakenByOther(id, this))
        return true;
    tracePrintLine(QStringLiteral("Cannot change the NodeId of %1 to %2: the NodeId is already in use")
                       .arg(m_nodeId.toShortString(), id.toShortString()),
                   0);
    return false;
}

void RoDidiNode::setNodeId(const UaNodeId& id)
{
    if (!canTakeNodeId(id))
        return;
    // The order matters: the node leaves the registry under its old NodeId, the indexes built on
    // that NodeId are dropped, and only then does the field change and the node enter again.
    // Changing m_nodeId first would leave the old key behind in the registry.
    NodeRegistryAccess::leave(m_nodeId, this);
    // The references of this node and of its neighbours are indexed by the
    // NodeIds of their ends.
    invalidateNeighbourIndexes();
    m_nodeId = id;
    NodeRegistryAccess::enter(id, this);
}

RoDidiNode::NodeClass RoDidiNode::nodeClass() const
{
    return Unspecified;
}

void RoDidiNode::setBrowseName(const UaQualifiedName& name)
{
    // The name travels down instances and overriding nodes, depth first; a
    // loop among them visits each node once.
    QList<RoDidiNode*> stack{this};
    VisitedNodes passed{this};
    const SymbolicNameValidator& validator = SymbolicNameValidator::instance();
    // A check result of 0 means the name can serve as a symbolic name as it stands. The repaired
    // form then stays empty, and symbolicName() falls back to the BrowseName. Both are worked out
    // once, as every node reached gets the same name.
    const bool valid = validator.check(name.name()) == 0;
    const QString repaired = valid ? QString() : validator.makeValid(name.name());
    while (!stack.isEmpty()) {
        RoDidiNode* node = stack.takeLast();
        // This is a notice only, and the name is stored regardless. A BrowseName in namespace 3 on
        // a node whose NodeId is in namespace 2 writes the line; equal indexes do not.
        if (name.namespaceIndex() > node->m_nodeId.namespaceIndex()) {
            tracePrintLine(QStringLiteral("NamespaceIndex of the BrowseName %1 (%2) is higher than the "
                                          "NamespaceIndex of the NodeId (%3)")
                               .arg(name.name())
                               .arg(name.namespaceIndex())
                               .arg(node->m_nodeId.toShortString()),
                           1);
        }
        node->m_browseName = name;
        // Replaces a SymbolicName set earlier through setSymbolicName, on this node and on every
        // node reached. A caller that wants its own SymbolicName has to set it after the
        // BrowseName.
        node->m_symbolicName = repaired;
        TypeNameIndex::noteNodeChanged(node);
        QList<QPointer<RoDidiNode>> next = node->instances();
        next += node->overridingNodes();
        // Pushed from last to first, so that the stack hands out the first instance first. Nodes
        // are marked when pushed, not when popped, so a node with two paths to it is on the stack
        // once.
        for (qsizetype i = next.size() - 1; i >= 0; --i) {
            RoDidiNode* n = next.at(i).data();
            if (n && !passed.contains(n)) {
                passed.insert(n);
                stack.append(n);
            }
        }
    }
}

void RoDidiNode::setDisplayName(const UaLocalizedText& text)
{
    // Every instance and overriding node that still shows the old name
    // follows; the names are compared before any of them is changed.
    QList<RoDidiNode*> reached;
    QList<RoDidiNode*> stack{this};
    VisitedNodes passed{this};
    while (!stack.isEmpty()) {
        RoDidiNode* node = stack.takeLast();
        reached.append(node);
        QList<QPointer<RoDidiNode>> next = node->instances();
        next += node->overridingNodes();
        for (qsizetype i = next.size() - 1; i >= 0; --i) {
            RoDidiNode* n = next.at(i).data();
            // A node with a name of its own stops the walk. If this node and instance B show
            // "Speed" and instance C shows "Pace", a new name reaches B, while C and whatever
            // hangs below C alone keep theirs.
            if (n && !passed.contains(n) && n->m_displayName == node->m_displayName) {
                passed.insert(n);
                stack.append(n);
            }
        }
    }
    // Second pass: renaming during the walk would make the comparison above set a new name against
    // old ones and stop at the first level.
    for (qsizetype i = reached.size() - 1; i >= 0; --i) {
        RoDidiNode* node = reached.at(i);
        node->m_displayName = text;
        node->noteDisplayNameStored();
    }
}

QString RoDidiNode::symbolicName() const
{
    if (m_symbolicName.isEmpty())
        return m_browseName.name();
    return m_symbolicName;
}

void RoDidiNode::setSymbolicName(const QString& text)
{
    const SymbolicNameValidator& validator = SymbolicNameValidator::instance();
    // An unacceptable text is repaired and stored without a report, so symbolicName() may return
    // something other than what was passed in.
    m_symbolicName = validator.check(text) != 0 ? validator.makeValid(text) : text;
    TypeNameIndex::noteNodeChanged(this);
}

void RoDidiNode::setBrowseNameNamespaceIndex(quint16 ns)
{
    // The name's text does not change, so the stored SymbolicName stays valid and is left alone.
    m_browseName.setNamespaceIndex(ns);
    TypeNameIndex::noteNodeChanged(this);
}

void RoDidiNode::setValueRank(qint32 rank)
{
    if (rank != m_valueRank) {
        const bool isArray = m_value.arrayType() == UaValue::Array;
        // A Value is dropped when its shape cannot fit the new rank: an array under -1, a
        // non-array under 1, and any Value under 2 or more. Other ranks, such as 0 or -2, keep it.
        // Setting the rank the node already has keeps it as well.
        if ((rank == -1 && isArray) || (rank == 1 && !isArray) || rank > 1)
            m_value.clear();
    }
    m_valueRank = rank;
}

void RoDidiNode::setArrayDimensions(const QList<quint32>& dimensions)
{
    m_arrayDimensions = dimensions;
    // Dimensions {3, 4} give rank 2. The rank is written directly, without the Value check of
    // setValueRank. An empty list leaves the rank as it was.
    if (!dimensions.isEmpty())
        m_valueRank = qint32(dimensions.size());
}

void RoDidiNode::setArrayLength(quint32 length)
{
    m_arrayDimensions = QList<quint32>{length};
    m_valueRank = 1;
}

void RoDidiNode::setDataType(const UaNodeId& id)
{
    // Announced even when the DataType stays the same, as the old and new ids are not compared.
    NodeRegistryAccess::noteContentChanged();
    // Overriding nodes whose DataType does not fit any more follow, each
    // with its own overriding nodes before its line is written; a loop of
    // overrides visits each node once.
    QList<UaNodeId> allowed;
    bool allowedKnown = false;
    m_dataType = id;
    ReferenceWalk walk(WalkedReferences::internal(Override, WalkedReferences::Inverse));
    walk.setLeaveHandler([this, &id](RoDidiNode* node) {
        // Overriding nodes lost their Value when the walk entered them, so this matters for the
        // start node: it drops its Value for these four general types of namespace 0 and keeps it
        // for any other DataType.
        if (id.namespaceIndex() == 0) {
            const quint32 number = id.numericIdentifier();
            if (number == StandardNodeIds::Structure || number == StandardNodeIds::BaseDataType
                || number == StandardNodeIds::Enumeration || number == StandardNodeIds::Union)
                node->m_value.clear();
        }
        if (node != this) {
            const RoDidiNode* type = findNode(id);
            tracePrintLine(QStringLiteral("Updated DataType of %1 (%2) to %3. Value cleared.")
                               .arg(node->m_browseName.name(), node->m_nodeId.toShortString(),
                                    type ? type->m_browseName.name() : QString()),
                           1);
        }
    });
    walk.run(this, [&](const WalkStep& step) {
        RoDidiNode* overriding = step.node;
        // The subtypes are collected at the first overriding node, so a node that nothing
        // overrides does not pay for the search.
        if (!allowedKnown) {
            allowed = subtypeIds(id, true);
            allowedKnown = true;
        }
        // An override that already has the new type or a subtype of it is a valid narrowing and
        // stays, along with everything below it. With the standard types loaded and Number set
        // here, an Int32 override is kept, while a String override becomes Number and loses its
        // Value.
        if (allowed.contains(overriding->m_dataType))
            return WalkAnswer::Prune;
        overriding->m_value.clear();
        overriding->m_dataType = id;
        return WalkAnswer::Enter;
    });
}

void RoDidiNode::setDocumentation(NodeDocumentation* documentation)
{
    // Null is accepted and just empties the field. A category added for an earlier documentation
    // stays in the list.
    m_documentation = documentation;
    if (documentation && !documentation->name().name().isEmpty())
        addCategory(documentation->name());
}

QList<UaQualifiedName> RoDidiNode::categories() const
{
    QList<UaQualifiedName> names;
    names.reserve(m_categories.size());
    for (const Category* category : m_categories)
        names.append(category->name());
    return names;
}

void RoDidiNode::addCategory(const UaQualifiedName& name)
{
    CategoryFactory* factory = CategoryFactory::instance();
    Category* category = factory->findCategory(name);
    // Categories are shared objects from the factory, so comparing pointers is enough to keep one
    // from being listed twice. An unknown name creates its category with an empty second argument;
    // if the factory returns null, the node stays as it was.
    if (category && m_categories.contains(category))
        return;
    if (!category)
        category = factory->createCategory(name, QString());
    if (category)
        m_categories.append(category);
}

bool RoDidiNode::hasCategory(const UaQualifiedName& name) const
{
    for (const Category* category : m_categories) {
        if (category->name() == name)
            return true;
    }
    return false;
}

void copyNodeAttributes(RoDidiNode* source, RoDidiNode* destination, int valueMode, int arrayDimensionsMode)
{
    if (!source || !destination)
        return;
    // Goes through the setters, so the new names also reach the destination's instances and
    // overriding nodes. Setting the BrowseName derives the SymbolicName anew; the source's own
    // SymbolicName is not carried over.
    destination->setDisplayName(source->displayName());
    destination->setBrowseName(source->browseName());
    destination->setDescription(source->description());
    destination->setWriteMask(source->writeMask());

    auto copyValue = [&]() {
        if (valueMode == ValueCopyMode::Always
            || (valueMode == ValueCopyMode::IntoNullValue && destination->value().isNull()))
            destination->setValue(source->value());
    };
    // The source's class alone decides what is copied. The destination's class is not checked,
    // which works because every attribute is a field of the base class. A source of class
    // Unspecified passes on just the common attributes above.
    switch (source->nodeClass()) {
    case RoDidiNode::Object:
        destination->setEventNotifier(source->eventNotifier());
        break;
    case RoDidiNode::Variable:
        // Copied before DataType and ValueRank, whose setters may clear the Value they find. When
        // the rank goes from -1 to 1, a copied array survives; a scalar the value mode left in the
        // destination is dropped.
        copyValue();
        destination->setDataType(source->dataType());
        destination->setValueRank(source->valueRank());
        // Comes after the rank, because non-empty dimensions set the rank to their count. With a
        // mode that skips them, the rank copied above stands.
        if (arrayDimensionsMode == DimensionsCopyMode::Always
            || (arrayDimensionsMode == DimensionsCopyMode::WhenDifferent
                && destination->arrayDimensions() != source->arrayDimensions()))
            destination->setArrayDimensions(source->arrayDimensions());
        destination->setAccessLevel(source->accessLevel());
        destination->setMinimumSamplingInterval(source->minimumSamplingInterval());
        destination->setHistorizing(source->historizing());
        break;
    case RoDidiNode::Method:
        destination->setExecutable(source->executable());
        break;
    case RoDidiNode::ObjectType:
        destination->setIsAbstract(source->isAbstract());
        destination->setEventNotifier(source->eventNotifier());
        break;
    case RoDidiNode::VariableType:
        destination->setIsAbstract(source->isAbstract());
        copyValue();
        destination->setDataType(source->dataType());
        destination->setValueRank(source->valueRank());
        // For a VariableType the dimensions are copied whatever arrayDimensionsMode says; the mode
        // applies to Variables.
        destination->setArrayDimensions(source->arrayDimensions());
        destination->setAccessLevel(source->accessLevel());
        destination->setMinimumSamplingInterval(source->minimumSamplingInterval());
        destination->setHistorizing(source->historizing());
        break;
    case RoDidiNode::ReferenceType:
        destination->setIsAbstract(source->isAbstract());
        destination->setSymmetric(source->symmetric());
        destination->setInverseName(source->inverseName());
        break;
    case RoDidiNode::DataType:
        destination->setIsAbstract(source->isAbstract());
        break;
    case RoDidiNode::View:
        destination->setContainsNoLoops(source->containsNoLoops());
        destination->setEventNotifier(source->eventNotifier());
        break;
    default:
        break;
    }
}
