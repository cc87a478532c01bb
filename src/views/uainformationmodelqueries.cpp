/*
 * Answers text queries on the tree and record queries on the address space. value() walks rows by
 * display name and fills them as it goes, while list() and browse() leave the rows alone and start
 * from the node registry or from a node's own references. Both return browse records, each pairing
 * a target with its reference type, direction and type definition; an unknown list name or mode
 * adds none. browse() handles the direct neighbours itself and hands the flat modes to
 * browseFlatRec(), which relies on the checked start node and the prepared type set.
 */
#include "views/uainformationmodel.h"

#include "core/model/guardedlist.h"
#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/debuglog.h"
#include "core/values/retirednodeids.h"
#include "core/values/standardnodeids.h"
#include "views/uainformationmodelnode.h"

#include <QHash>
#include <QPair>

namespace {

// Built on the first call and then shared, so the comparisons inside the reference loops don't
// construct a new id each time.
const UaNodeId& hasTypeDefinitionId()
{
    static const UaNodeId id(StandardNodeIds::HasTypeDefinition, 0);
    return id;
}

const UaNodeId& hasModelParentId()
{
    static const UaNodeId id(RetiredNodeIds::HasModelParent, 0);
    return id;
}

// (node class XOR mask) < mask: for a positive mask, the class's bit is set.
bool passesMask(const RoDidiNode* node, int mask)
{
    // A class is a single bit. With mask 5, class 4 gives 1, which is below 5 and passes; class 2
    // gives 7 and fails. A mask of 0 lets no class through, so it doesn't mean "all classes".
    return (qint32(node->nodeClass()) ^ qint32(mask)) < qint32(mask);
}

bool sameName(const UaInformationModelNode* item, const QString& name)
{
    // Field rows have no node and match no element.
    const RoDidiNode* node = item->node().data();
    return node && node->displayName().text() == name;
}

QString nameOf(const UaInformationModelNode* item)
{
    const RoDidiNode* node = item->node().data();
    return node ? node->displayName().text() : QString();
}

void writeBrowseError(const UaNodeId& start, const QString& mode, const UaNodeId& referenceTypeId)
{
    qCDebug(lcDebugLog).noquote() << QStringLiteral("Error in browse");
    qCDebug(lcDebugLog).noquote() << QStringLiteral("Node: ns: %1, id: %2").arg(start.namespaceIndex()).arg(start.numericIdentifier());
    qCDebug(lcDebugLog).noquote() << QStringLiteral("Direction: %1").arg(mode);
    qCDebug(lcDebugLog).noquote() << QStringLiteral("ReferencyType: ns: %1, id: %2")
                              .arg(referenceTypeId.namespaceIndex())
                              .arg(referenceTypeId.numericIdentifier());
}

// Reference types and type definitions by NodeId for the length of one
// query: a few of them stand in every record, and the registry's ordered map
// costs a walk of its tree per look-up.
class NodeLookup
{
public:
    RoDidiNode* find(const UaNodeId& id)
    {
        // A failed look-up is kept as null too, so an unknown id costs only one registry search.
        // The pointers are unguarded, which is why a NodeLookup must not outlive the query that
        // made it.
        auto it = m_nodes.constFind(id);
        if (it == m_nodes.cend())
            it = m_nodes.insert(id, findNode(id));
        return it.value();
    }

private:
    QHash<UaNodeId, RoDidiNode*> m_nodes;
};

// The type definition the browse records carry: only Objects and Variables
// have one.
QPair<UaNodeId, RoDidiNode*> instanceTypeDefinition(const RoDidiNode* node, NodeLookup& lookup)
{
    const int nodeClass = node->nodeClass();
    // Testing the class first spares the other nodes a walk of their references.
    if (nodeClass != RoDidiNode::Object && nodeClass != RoDidiNode::Variable)
        return {UaNodeId(), nullptr};
    const UaNodeId id = UaInformationModel::firstTypeDefinitionId(node);
    return {id, lookup.find(id)};
}

BrowseRecordPointer record(const UaNodeId& start, RoDidiNode* target, const UaNodeId& referenceTypeId,
                           RoDidiNode* referenceTypeNode, bool isForward, const UaNodeId& typeDefinitionId,
                           RoDidiNode* typeDefinitionNode)
{
    return BrowseRecordPointer::create(start, target, referenceTypeId, referenceTypeNode, isForward,
                                       typeDefinitionId, typeDefinitionNode);
}

} // namespace

UaNodeId UaInformationModel::firstTypeDefinitionId(const RoDidiNode* node)
{
    if (!node)
        return UaNodeId();
    // The first matching reference wins. Its target id is returned without resolving the target,
    // so the id can be set although no node is found for it; callers look the node up separately
    // and may get null.
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& entry : references) {
        const UaReference* reference = entry.data();
        if (reference && reference->referenceTypeId() == hasTypeDefinitionId())
            return reference->targetId();
    }
    return UaNodeId();
}

QString UaInformationModel::value(const QString& path)
{
    // The last element names the property and the ones before it name rows. "Plant.Line.Pump.name"
    // starts at Plant, steps through Line and Pump and reads the property "name".
    const QStringList elements = path.split(QLatin1Char('.'));
    const QString& property = elements.last();
    const QString& first = elements.first();

    UaInformationModelNode* current = nullptr;
    // The root is tried before its children, so a path may begin with the root's name or leave it
    // out. If a top row bears the same name as the root, the root is taken.
    if (sameName(m_rootItem, first)) {
        current = m_rootItem;
    } else {
        for (UaInformationModelNode* top : m_rootItem->children()) {
            if (sameName(top, first)) {
                current = top;
                break;
            }
        }
    }
    if (!current)
        return QString();
    // Rows are filled without announcing them: a view has not shown them.
    if (!current->isFetched())
        current->fetchChildren();
    // Runs over the middle elements only: the first has been matched above and the last is the
    // property. Among rows of equal name the first one wins, and an unmatched element ends the
    // query with an empty string.
    for (qsizetype i = 1; i + 1 < elements.size(); ++i) {
        UaInformationModelNode* match = nullptr;
        for (UaInformationModelNode* candidate : current->children()) {
            if (sameName(candidate, elements.at(i))) {
                match = candidate;
                break;
            }
        }
        if (!match)
            return QString();
        // The children have to be there before the next pass searches them, so each matched row is
        // filled as soon as it is reached.
        current = match;
        if (!current->isFetched())
            current->fetchChildren();
    }

    const RoDidiNode* node = current->node().data();
    // Also keeps at(0) below from being called on an empty property, as with a path that ends in a
    // dot.
    if (property.isEmpty() || !node)
        return QString();
    if (property == QLatin1String("name"))
        return node->displayName().text();
    // Only the beginning is compared; whatever follows the prefix, the answer is the size of the
    // whole reference list.
    if (property.startsWith(QLatin1String("numReferences")))
        return QString::number(node->references().size());
    const QChar lead = property.at(0);
    if ((lead == QLatin1Char('p') || lead == QLatin1Char('w'))
        && (property.endsWith(QLatin1String("wholeName")) || property == QLatin1String("path"))) {
        if (current == m_rootItem)
            return nameOf(current);
        QStringList names;
        // Climbs from the row to the root and puts each name in front, so the result reads from
        // the top down. The root's own name is left out: for Pump below Line below the root the
        // result is "Line.Pump". When the row is the root itself, the branch above has already
        // returned its name.
        for (const UaInformationModelNode* item = current; item && item != m_rootItem; item = item->parentItem())
            names.prepend(nameOf(item));
        return names.join(QLatin1Char('.'));
    }
    return QString();
}

QStringList UaInformationModel::list(const QString&)
{
    return QStringList();
}

BrowseRecordList UaInformationModel::list(const UaNodeId& nodeId, const QString& listName)
{
    BrowseRecordList result;
    RoDidiNode* node = findNode(nodeId);
    if (listName == QLatin1String("allReferences")) {
        if (!node) {
            qCDebug(lcDebugLog).noquote() << QStringLiteral("Error in browse");
            return result;
        }
        NodeLookup lookup;
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& entry : references) {
            const UaReference* reference = entry.data();
            if (!reference)
                continue;
            // The list holds references of both directions, so the end that isn't this node is the
            // one to report. A reference from the node to itself counts as leaving it.
            const bool fromNode = reference->source().data() == node;
            RoDidiNode* other = fromNode ? reference->target().data() : reference->source().data();
            RoDidiNode* typeNode = lookup.find(reference->referenceTypeId());
            if (!other || !typeNode) {
                qCDebug(lcDebugLog).noquote() << QStringLiteral("Error in findModeNode - allReferences");
                continue;
            }
            const UaNodeId typeDefinition = firstTypeDefinitionId(other);
            // Template sets read this flag the other way round than in
            // browse records: false for a reference that leaves the node.
            result.append(record(nodeId, other, reference->referenceTypeId(), typeNode, !fromNode, typeDefinition,
                                 lookup.find(typeDefinition)));
        }
        return result;
    }
    if (listName == QLatin1String("allNodes")) {
        const NodeRegistry& registry = nodeRegistry();
        result.reserve(registry.size());
        // The nodes lie all over the heap: each is fetched some steps ahead.
        auto ahead = registry.cbegin();
        // Puts the second iterator eight entries in front of the main one. In a registry of eight
        // nodes or fewer it is at the end from the start, and the loop below then prefetches
        // nothing.
        for (int i = 0; i < 8 && ahead != registry.cend(); ++i)
            ++ahead;
        for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
            if (ahead != registry.cend()) {
                prefetchGuarded(ahead.value());
                ++ahead;
            }
            RoDidiNode* listed = it.value().data();
            if (!listed)
                continue;
            UaNodeId typeDefinition;
            RoDidiNode* typeNode = nullptr;
            const QList<QPointer<UaReference>> references = UaInformationModelNode::forwardCandidates(listed);
            for (const QPointer<UaReference>& entry : references) {
                const UaReference* reference = entry.data();
                // The source test drops candidates that don't start at this node, such as those by
                // which other nodes point to it as their type.
                if (!reference || reference->storedSource() != listed
                    || reference->referenceTypeId() != hasTypeDefinitionId())
                    continue;
                // Id and node are set together, only from a target that resolves. If none does,
                // the record carries a null id and a null node, unlike firstTypeDefinitionId(),
                // which can return an id without a node.
                if (RoDidiNode* target = reference->target().data()) {
                    typeDefinition = target->nodeId();
                    typeNode = target;
                    break;
                }
            }
            result.append(record(UaNodeId(), listed, UaNodeId(), nullptr, true, typeDefinition, typeNode));
        }
        return result;
    }
    const bool methods = listName == QLatin1String("allMethods");
    if (methods || listName == QLatin1String("allObjects")) {
        const int wanted = methods ? RoDidiNode::Method : RoDidiNode::Object;
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
            RoDidiNode* listed = it.value().data();
            // As template sets know them: the node stands in both node slots.
            if (listed && listed->nodeClass() == wanted)
                result.append(record(UaNodeId(), listed, UaNodeId(), listed, true, UaNodeId(), listed));
        }
        return result;
    }
    if (listName == QLatin1String("SimilarNodes")) {
        if (!node)
            return result;
        const int nodeClass = node->nodeClass();
        if (nodeClass != RoDidiNode::Object && nodeClass != RoDidiNode::Variable && nodeClass != RoDidiNode::Method)
            return result;
        // Depth first, each instance followed at once by its own instances,
        // with a stack of its own: a declaration chain can be long or loop.
        struct Frame
        {
            QList<QPointer<RoDidiNode>> instances;
            qsizetype next;
        };
        NodeLookup lookup;
        // Holds the start node from the outset, so a chain that loops back neither lists it nor
        // walks it again.
        VisitedNodes collected{node};
        QList<Frame> stack{Frame{node->instances(), 0}};
        while (!stack.isEmpty()) {
            Frame& frame = stack.last();
            if (frame.next >= frame.instances.size()) {
                stack.removeLast();
                continue;
            }
            // The index moves on before anything is pushed, so this frame resumes at its next
            // instance. If the node has instances A and B, and A has A1, the records come as A,
            // A1, B.
            RoDidiNode* instance = frame.instances.at(frame.next++).data();
            if (!instance || collected.contains(instance))
                continue;
            collected.insert(instance);
            const UaNodeId typeDefinition = instance->typeDefinitionId();
            result.append(record(nodeId, instance, UaNodeId(), nullptr, true, typeDefinition,
                                 lookup.find(typeDefinition)));
            // Must stay the last use of the stack in this pass: appending can move the frames in
            // memory and leave the reference "frame" dangling.
            stack.append(Frame{instance->instances(), 0});
        }
        return result;
    }
    return result;
}

BrowseRecordList UaInformationModel::browse(const UaNodeId& start, const QString& modeText,
                                            const UaNodeId& referenceTypeId, bool includeSubtypes, int nodeClassMask)
{
    BrowseRecordList result;
    RoDidiNode* startNode = findNode(start);
    // The model parent relation is kept as internal references, so this mode needs no reference
    // type node and works even when the id resolves to none. For any other id a missing node, or
    // one that isn't a ReferenceType, ends the browse.
    const bool modelParentMode = referenceTypeId == hasModelParentId();
    RoDidiNode* referenceTypeNode = findNode(referenceTypeId);
    if (!startNode
        || (!modelParentMode && (!referenceTypeNode || referenceTypeNode->nodeClass() != RoDidiNode::ReferenceType))) {
        writeBrowseError(start, modeText, referenceTypeId);
        return result;
    }
    QSet<UaNodeId> typeSet;
    // Turned into a set because each reference is tested against it. In model parent mode it stays
    // empty and is not consulted.
    if (!modelParentMode) {
        const QList<UaNodeId> types =
            includeSubtypes ? RoDidiNode::subtypeIds(referenceTypeId, true) : QList<UaNodeId>{referenceTypeId};
        typeSet = QSet<UaNodeId>(types.cbegin(), types.cend());
    }

    QString mode = modeText;
    // Handled before the general suffix below, since "flat" isn't among the directions known
    // there. The start record has to be in the result before the walk begins, because the walk
    // takes the records already present as listed.
    if (mode == QLatin1String("flat") || mode == QLatin1String("flatInclude")) {
        if (mode == QLatin1String("flatInclude")) {
            const UaNodeId typeDefinition = firstTypeDefinitionId(startNode);
            result.append(record(start, startNode, referenceTypeId, referenceTypeNode, true, typeDefinition,
                                 findNode(typeDefinition)));
        }
        browseFlatRec(startNode, referenceTypeId, modelParentMode, typeSet, nodeClassMask, result);
        return result;
    }

    static const QString include = QStringLiteral("Include");
    // The suffix adds the start node as the first record, whatever the class mask, and is then cut
    // off: "inverseInclude" lists the start and goes on as "inverse". With an unknown rest the
    // start record is all that is returned.
    if (mode.endsWith(include)) {
        const UaNodeId typeDefinition = firstTypeDefinitionId(startNode);
        result.append(record(start, startNode, referenceTypeId, modelParentMode ? nullptr : referenceTypeNode, true,
                             typeDefinition, findNode(typeDefinition)));
        mode.chop(include.size());
    }
    const bool both = mode == QLatin1String("both");
    const bool down = mode == QLatin1String("forward") || mode == QLatin1String("down");
    const bool up = mode == QLatin1String("inverse") || mode == QLatin1String("up");
    if (!both && !down && !up)
        return result;

    NodeLookup lookup;
    // Applies the same direction, mask and null checks to both kinds of relation. The direction is
    // read from the ids: a relation whose source is the start node is forward, and its target is
    // reported; otherwise its source is. A relation from the node to itself is therefore forward
    // and doesn't appear in the inverse modes.
    auto take = [&](const UaNodeId& sourceId, const UaNodeId& targetId, RoDidiNode* source, RoDidiNode* target,
                    const UaNodeId& typeId, RoDidiNode* typeNode) {
        const bool forward = sourceId == start;
        if (!(both || (down && forward) || (up && !forward)))
            return;
        Q_UNUSED(targetId);
        RoDidiNode* other = forward ? target : source;
        // An end that doesn't resolve is skipped silently. A missing type node matters only
        // outside model parent mode, where null is passed on purpose.
        if (!other || (!modelParentMode && !typeNode))
            return;
        if (!passesMask(other, nodeClassMask))
            return;
        const QPair<UaNodeId, RoDidiNode*> typeDefinition = instanceTypeDefinition(other, lookup);
        result.append(record(start, other, typeId, typeNode, forward, typeDefinition.first, typeDefinition.second));
    };
    if (modelParentMode) {
        const QList<QPointer<InternalReference>> relations = startNode->internalReferences();
        for (const QPointer<InternalReference>& entry : relations) {
            const InternalReference* relation = entry.data();
            if (!relation || relation->kind() != ModelParent)
                continue;
            take(relation->sourceId(), relation->targetId(), relation->source().data(), relation->target().data(),
                 referenceTypeId, nullptr);
        }
        return result;
    }
    const QList<QPointer<UaReference>> references = startNode->references();
    for (const QPointer<UaReference>& entry : references) {
        const UaReference* reference = entry.data();
        if (!reference || !typeSet.contains(reference->referenceTypeId()))
            continue;
        take(reference->sourceId(), reference->targetId(), reference->source().data(), reference->target().data(),
             reference->referenceTypeId(), lookup.find(reference->referenceTypeId()));
    }
    return result;
}

void UaInformationModel::browseFlatRec(RoDidiNode* start, const UaNodeId& referenceTypeId, bool modelParentMode,
                                       const QSet<UaNodeId>& typeSet, int nodeClassMask,
                                       BrowseRecordList& result) const
{
    // The records listed so far by (target, reference type node); in
    // model-parent mode by target alone.
    QSet<QPair<const RoDidiNode*, const RoDidiNode*>> listed;
    // With "flatInclude" the start record is already here, so a loop back to the start by the
    // requested type isn't listed again. With plain "flat" nothing is, and such a loop lists the
    // start once.
    for (const BrowseRecordPointer& entry : std::as_const(result))
        listed.insert({entry->targetNode(), modelParentMode ? nullptr : entry->referenceTypeNode()});

    // Depth first with a stack of its own: each target is followed before
    // the next reference of its source, however deep the chain.
    struct Frame
    {
        RoDidiNode* node;
        // Only one of the two lists is filled, depending on the mode; "next" is the position in
        // that one.
        QList<QPointer<UaReference>> references;
        QList<QPointer<InternalReference>> relations;
        qsizetype next;
    };
    auto frameOf = [modelParentMode](RoDidiNode* node) {
        Frame frame{node, {}, {}, 0};
        if (modelParentMode)
            frame.relations = node->internalReferences();
        else
            frame.references = UaInformationModelNode::forwardCandidates(node);
        return frame;
    };
    NodeLookup lookup;
    QList<Frame> stack{frameOf(start)};
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        // Copied out of the frame, since the node is still needed for the record after the frame's
        // entry has been taken.
        RoDidiNode* node = frame.node;
        RoDidiNode* target = nullptr;
        UaNodeId typeId = referenceTypeId;
        RoDidiNode* typeNode = nullptr;
        if (modelParentMode) {
            if (frame.next >= frame.relations.size()) {
                stack.removeLast();
                continue;
            }
            const InternalReference* relation = frame.relations.at(frame.next++).data();
            // Keeps the walk going from source to target; relations that merely arrive at this
            // node are passed over.
            if (!relation || relation->kind() != ModelParent || relation->storedSource() != node)
                continue;
            target = relation->storedTarget();
            if (!target)
                target = relation->target().data();
            if (!target)
                continue;
        } else {
            if (frame.next >= frame.references.size()) {
                stack.removeLast();
                continue;
            }
            // A folder's references lie all over the heap.
            GuardedList<UaReference>::prefetchAhead(frame.references, frame.next);
            const UaReference* reference = frame.references.at(frame.next++).data();
            if (!reference || reference->storedSource() != node || !typeSet.contains(reference->referenceTypeId()))
                continue;
            // The stored end first: asking for it copies a guard.
            target = reference->storedTarget();
            if (!target)
                target = reference->target().data();
            if (!target) {
                qCDebug(lcDebugLog).noquote() << QStringLiteral("UaInformationModel::browseFlatRec: TargetNodeId not found.");
                qCDebug(lcDebugLog).noquote() << reference->targetId().toString();
                continue;
            }
            // The reference's own type, which can be a subtype of the requested one. It is part of
            // the key below, so a target reached by two types gets two records.
            typeId = reference->referenceTypeId();
            typeNode = lookup.find(typeId);
        }
        const QPair<const RoDidiNode*, const RoDidiNode*> key{target, typeNode};
        // A target that fails the mask is neither listed nor followed, so everything reachable
        // only through it is left out as well. As each key is entered once and only new keys are
        // followed, the walk ends even when references form a loop.
        if (listed.contains(key) || !passesMask(target, nodeClassMask))
            continue;
        listed.insert(key);
        const QPair<UaNodeId, RoDidiNode*> typeDefinition = instanceTypeDefinition(target, lookup);
        // The record starts at the direct source, not at the node the browse began with, so the
        // caller can rebuild the levels from the flat list.
        result.append(record(node->nodeId(), target, typeId, typeNode, true, typeDefinition.first,
                             typeDefinition.second));
        // Last in the pass, as growing the stack can invalidate "frame". The new frame is worked
        // off before the source continues with its next reference.
        stack.append(frameOf(target));
    }
}
