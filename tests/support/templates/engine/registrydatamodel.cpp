/*
 * Answers the queries of templates from the global node registry: a single value by display-name
 * path, named lists of nodes, and browses along references. list and browse both return browse
 * records, each pairing a target node with the reference type, direction and type definition it
 * was found with. A browse turns the references of a node into Relation entries first, so that
 * ordinary references and the internal model-parent ones pass through the same filters. Nothing is
 * cached here; every call reads the registry as it is, and unresolved nodes lead to skipped
 * entries or empty results.
 */
#include "registrydatamodel.h"

#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

#include <QDebug>

#include <functional>

namespace {

const UaNodeId hasTypeDefinition(40u, 0);
const UaNodeId hasModelParent(50u, 0);

// Works for a node class that is a single bit: a bit present in the mask is cleared by the XOR and
// the result gets smaller, an absent one is added and it gets larger. With mask 3, class 1 gives 2
// and passes, class 4 gives 7 and fails. The comparison must stay signed, so that mask -1 lets
// class 1 through (-2 is below -1). Mask 0 lets no such class through.
bool passesMask(RoDidiNode* node, int mask)
{
    return (qint32(node->nodeClass()) ^ qint32(mask)) < qint32(mask);
}

BrowseRecordPointer record(const UaNodeId& start, RoDidiNode* target, const UaNodeId& referenceTypeId,
                           RoDidiNode* referenceType, bool forward, const UaNodeId& typeDefinitionId,
                           RoDidiNode* typeDefinition)
{
    return BrowseRecordPointer::create(start, target, referenceTypeId, referenceType, forward, typeDefinitionId,
                                       typeDefinition);
}

// The first type definition of an Object or Variable; none for other classes.
UaNodeId instanceTypeDefinition(RoDidiNode* node)
{
    const int nodeClass = node->nodeClass();
    if (nodeClass != RoDidiNode::Object && nodeClass != RoDidiNode::Variable)
        return UaNodeId();
    return RegistryDataModel::firstTypeDefinitionId(node);
}

// Adds the instances depth first, each one before its own instances. The contains check drops
// duplicates and also ends the recursion when instances form a cycle.
void collectInstances(RoDidiNode* node, QList<RoDidiNode*>& collected)
{
    for (const QPointer<RoDidiNode>& instance : node->instances()) {
        if (!instance || collected.contains(instance.data()))
            continue;
        collected.append(instance.data());
        collectInstances(instance.data(), collected);
    }
}

// One relation of a browse: the node at its other end, forward when the start
// is its source.
struct Relation
{
    // Null when the node at the other end is not available, so users of a Relation check it before
    // use.
    RoDidiNode* other = nullptr;
    bool forward = false;
    UaNodeId referenceTypeId;
    RoDidiNode* referenceType = nullptr;
};

// Gives the relations in both directions; the caller filters by direction. In model-parent mode
// the types list is ignored and the reference type fields stay empty, so browse fills in the id it
// was asked for. Otherwise a reference type must be in the list exactly, which means subtypes have
// to be expanded beforehand.
QList<Relation> relations(RoDidiNode* node, bool modelParentMode, const QList<UaNodeId>& types)
{
    QList<Relation> result;
    if (modelParentMode) {
        for (const QPointer<InternalReference>& internal : node->internalReferences()) {
            if (!internal || internal->kind() != ModelParent)
                continue;
            const bool forward = internal->sourceId() == node->nodeId();
            RoDidiNode* other = forward ? internal->target().data() : internal->source().data();
            result.append({other, forward, UaNodeId(), nullptr});
        }
        return result;
    }
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || !types.contains(reference->referenceTypeId()))
            continue;
        const bool forward = reference->sourceId() == node->nodeId();
        RoDidiNode* other = forward ? reference->target().data() : reference->source().data();
        result.append({other, forward, reference->referenceTypeId(), findNode(reference->referenceTypeId())});
    }
    return result;
}

} // namespace

UaNodeId RegistryDataModel::firstTypeDefinitionId(RoDidiNode* node)
{
    // The direction is not looked at: for a reference seen from its target side, the id returned
    // is the node's own. instanceTypeDefinition therefore asks only for Objects and Variables.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->referenceTypeId() == hasTypeDefinition)
            return reference->targetId();
    }
    return UaNodeId();
}

// The last part of the path is the property, the parts before it are display names. The first may
// name the root itself or one of its children, and among equal names the first child wins.
// "Objects.Server.wholeName" walks to Server and gives "Objects.Server". A name that is not found,
// or an unknown property, gives an empty string.
QString RegistryDataModel::value(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    const QString& property = parts.last();
    RoDidiNode* root = findNode(UaNodeId(84u, 0));
    if (!root)
        return QString();
    auto children = [](RoDidiNode* node) {
        QList<RoDidiNode*> result;
        for (const UaNodeId& id : node->childNodes()) {
            if (RoDidiNode* child = findNode(id))
                result.append(child);
        }
        return result;
    };
    // Holds the nodes walked through without the root, so "Root.Objects.path" gives just "Objects"
    // when the root is called "Root". Only a path that stops at the root has an empty chain, and
    // then the root's own name is used.
    QList<RoDidiNode*> chain;
    RoDidiNode* current = nullptr;
    if (root->displayName().text() == parts.first()) {
        current = root;
    } else {
        for (RoDidiNode* child : children(root)) {
            if (child->displayName().text() == parts.first()) {
                current = child;
                break;
            }
        }
        if (!current)
            return QString();
        chain.append(current);
    }
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        RoDidiNode* next = nullptr;
        for (RoDidiNode* child : children(current)) {
            if (child->displayName().text() == parts.at(i)) {
                next = child;
                break;
            }
        }
        if (!next)
            return QString();
        current = next;
        chain.append(current);
    }
    if (property.isEmpty())
        return QString();
    if (property == QLatin1String("name"))
        return current->displayName().text();
    if (property.startsWith(QLatin1String("numReferences")))
        return QString::number(current->references().size());
    // "path" has to match in full, while any property that starts with p or w and ends in
    // "wholeName" is accepted and gives the same text.
    if ((property.startsWith(QLatin1Char('p')) || property.startsWith(QLatin1Char('w')))
        && (property.endsWith(QLatin1String("wholeName")) || property == QLatin1String("path"))) {
        if (chain.isEmpty())
            return current->displayName().text();
        QStringList names;
        for (RoDidiNode* node : chain)
            names.append(node->displayName().text());
        return names.join(QLatin1Char('.'));
    }
    return QString();
}

QStringList RegistryDataModel::list(const QString&)
{
    return {};
}

BrowseRecordList RegistryDataModel::list(const UaNodeId& nodeId, const QString& listName)
{
    BrowseRecordList result;
    RoDidiNode* node = findNode(nodeId);
    // Only this list and "SimilarNodes" use the node id; the lists of all nodes, methods or
    // objects ignore it. A list name that is not known falls through to an empty result.
    if (listName == QLatin1String("allReferences")) {
        if (!node) {
            qDebug("Error in browse");
            return result;
        }
        for (const QPointer<UaReference>& reference : node->references()) {
            if (!reference)
                continue;
            const bool fromNode = reference->sourceId() == node->nodeId();
            RoDidiNode* other = fromNode ? reference->target().data() : reference->source().data();
            RoDidiNode* type = findNode(reference->referenceTypeId());
            if (!other || !type) {
                qDebug("Error in findModeNode - allReferences");
                continue;
            }
            const UaNodeId typeDefinition = firstTypeDefinitionId(other);
            // The flag of these records is set the other way round.
            result.append(record(nodeId, other, reference->referenceTypeId(), type, !fromNode, typeDefinition,
                                 findNode(typeDefinition)));
        }
        return result;
    }
    const bool all = listName == QLatin1String("allNodes");
    const bool methods = listName == QLatin1String("allMethods");
    const bool objects = listName == QLatin1String("allObjects");
    if (all || methods || objects) {
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
            RoDidiNode* listed = it.value().data();
            if (!listed)
                continue;
            if (all) {
                UaNodeId typeDefinition;
                RoDidiNode* typeNode = nullptr;
                // Takes the first type definition whose target node is present, so the id and the
                // node pointer are either both set or both left empty.
                for (const QPointer<UaReference>& reference : listed->forwardReferences()) {
                    if (reference && reference->referenceTypeId() == hasTypeDefinition
                        && reference->sourceId() == listed->nodeId() && reference->target()) {
                        typeDefinition = reference->targetId();
                        typeNode = reference->target().data();
                        break;
                    }
                }
                result.append(record(UaNodeId(), listed, UaNodeId(), nullptr, true, typeDefinition, typeNode));
            } else if ((methods && listed->nodeClass() == RoDidiNode::Method)
                       || (objects && listed->nodeClass() == RoDidiNode::Object)) {
                // The listed node also fills the places of the reference type and the type
                // definition node, so those pointers are not null here although both ids are
                // empty.
                result.append(record(UaNodeId(), listed, UaNodeId(), listed, true, UaNodeId(), listed));
            }
        }
        return result;
    }
    if (listName == QLatin1String("SimilarNodes")) {
        if (!node)
            return result;
        const int nodeClass = node->nodeClass();
        if (nodeClass != RoDidiNode::Object && nodeClass != RoDidiNode::Variable && nodeClass != RoDidiNode::Method)
            return result;
        QList<RoDidiNode*> collected;
        collectInstances(node, collected);
        for (RoDidiNode* instance : std::as_const(collected)) {
            const UaNodeId typeDefinition = instance->typeDefinitionId();
            result.append(record(nodeId, instance, UaNodeId(), nullptr, true, typeDefinition,
                                 findNode(typeDefinition)));
        }
    }
    return result;
}

BrowseRecordList RegistryDataModel::browse(const UaNodeId& start, const QString& givenMode,
                                           const UaNodeId& referenceTypeId, bool includeSubtypes, int nodeClassMask)
{
    BrowseRecordList result;
    RoDidiNode* startNode = findNode(start);
    // Model parents are kept as internal references, so in this mode the reference type need not
    // exist as a node, and referenceType may be null from here on.
    const bool modelParentMode = referenceTypeId == hasModelParent;
    RoDidiNode* referenceType = findNode(referenceTypeId);
    if (!startNode || (!modelParentMode && (!referenceType || referenceType->nodeClass() != RoDidiNode::ReferenceType))) {
        qDebug("Error in browse");
        qDebug("Node: ns: %i, id: %i", int(start.namespaceIndex()), int(start.numericIdentifier()));
        qDebug("Direction: %s", qPrintable(givenMode));
        qDebug("ReferencyType: ns: %i, id: %i", int(referenceTypeId.namespaceIndex()),
               int(referenceTypeId.numericIdentifier()));
        return result;
    }
    const QList<UaNodeId> types = modelParentMode ? QList<UaNodeId>()
                                  : includeSubtypes ? RoDidiNode::subtypeIds(referenceTypeId, true)
                                                    : QList<UaNodeId>{referenceTypeId};
    QString mode = givenMode;
    auto startRecord = [&](RoDidiNode* typeNode) {
        const UaNodeId typeDefinition = firstTypeDefinitionId(startNode);
        result.append(record(start, startNode, referenceTypeId, typeNode, true, typeDefinition,
                             findNode(typeDefinition)));
    };

    if (mode == QLatin1String("flat") || mode == QLatin1String("flatInclude")) {
        if (mode == QLatin1String("flatInclude"))
            startRecord(referenceType);
        // Walks forward relations depth first, listing a node before what lies below it. It has to
        // be a std::function because the lambda calls itself.
        std::function<void(RoDidiNode*)> walk = [&](RoDidiNode* current) {
            for (const Relation& relation : relations(current, modelParentMode, types)) {
                if (!relation.forward)
                    continue;
                if (!relation.other) {
                    qDebug("UaInformationModel::browseFlatRec: TargetNodeId not found.");
                    continue;
                }
                // A node is listed once per reference type, or just once in model-parent mode.
                // This check also ends cycles: with A to B and back to A by one type, "flat" from
                // A lists B, then A, and stops at B. With "flatInclude" and that same type
                // requested, A is already there as the start record and is not added again.
                bool listed = false;
                for (const BrowseRecordPointer& entry : std::as_const(result)) {
                    if (entry->targetNode() == relation.other
                        && (modelParentMode || entry->referenceTypeNode() == relation.referenceType)) {
                        listed = true;
                        break;
                    }
                }
                // A node the mask rejects is not walked either, so matching nodes reachable only
                // through it are left out.
                if (listed || !passesMask(relation.other, nodeClassMask))
                    continue;
                const UaNodeId typeDefinition = instanceTypeDefinition(relation.other);
                // The record's start is the node the reference leaves from, not the start of the
                // browse, so the levels of the tree can be rebuilt from the flat list.
                result.append(record(current->nodeId(), relation.other,
                                     modelParentMode ? referenceTypeId : relation.referenceTypeId,
                                     relation.referenceType, true, typeDefinition, findNode(typeDefinition)));
                walk(relation.other);
            }
        };
        walk(startNode);
        return result;
    }

    // The start node goes in first, without a mask check. Chopping the 7 characters of "Include"
    // turns "forwardInclude" into "forward"; "flatInclude" has already returned above.
    if (mode.endsWith(QLatin1String("Include"))) {
        startRecord(modelParentMode ? nullptr : referenceType);
        mode.chop(7);
    }
    const bool both = mode == QLatin1String("both");
    const bool forwardMode = mode == QLatin1String("forward") || mode == QLatin1String("down");
    const bool inverseMode = mode == QLatin1String("inverse") || mode == QLatin1String("up");
    // A single level only. An unknown mode matches no direction and adds nothing. Unlike the flat
    // walk, this loop also skips ordinary references whose type has no node in the registry.
    for (const Relation& relation : relations(startNode, modelParentMode, types)) {
        if (!(both || (forwardMode && relation.forward) || (inverseMode && !relation.forward)))
            continue;
        if (!relation.other || (!modelParentMode && !relation.referenceType))
            continue;
        if (!passesMask(relation.other, nodeClassMask))
            continue;
        const UaNodeId typeDefinition = instanceTypeDefinition(relation.other);
        result.append(record(start, relation.other, modelParentMode ? referenceTypeId : relation.referenceTypeId,
                             relation.referenceType, relation.forward, typeDefinition, findNode(typeDefinition)));
    }
    return result;
}
