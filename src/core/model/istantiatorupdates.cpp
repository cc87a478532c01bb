// Keeping existing instances in line with their types.

#include "core/model/istantiator.h"

#include "core/model/checkedreferences.h"
#include "core/model/declarationlookups.h"
#include "core/model/declarationreplacement.h"
#include "core/model/instancedeclarations.h"
#include "core/model/istantiatorcaches.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/debuglog.h"
#include "core/values/traceoutput.h"

#include <algorithm>

using namespace IstantiatorDetail;

namespace {

// The attributes that copyNodeAttributes and the refresh may change, to tell
// whether a refresh changed anything.
struct AttributeSnapshot
{
    UaQualifiedName browseName;
    UaLocalizedText displayName;
    UaLocalizedText description;
    quint32 writeMask = 0;
    UaValue value;
    UaNodeId dataType;
    qint32 valueRank = 0;
    QList<quint32> arrayDimensions;
    quint8 accessLevel = 0;
    double minimumSamplingInterval = 0.0;
    bool historizing = false;
    bool isAbstract = false;
    quint8 eventNotifier = 0;
    bool executable = false;

    explicit AttributeSnapshot(const RoDidiNode* node)
        : browseName(node->browseName())
        , displayName(node->displayName())
        , description(node->description())
        , writeMask(node->writeMask())
        , value(node->value())
        , dataType(node->dataType())
        , valueRank(node->valueRank())
        , arrayDimensions(node->arrayDimensions())
        , accessLevel(node->accessLevel())
        , minimumSamplingInterval(node->minimumSamplingInterval())
        , historizing(node->historizing())
        , isAbstract(node->isAbstract())
        , eventNotifier(node->eventNotifier())
        , executable(node->executable())
    {
    }

    bool operator==(const AttributeSnapshot& o) const
    {
        return browseName == o.browseName && displayName == o.displayName && description == o.description
               && writeMask == o.writeMask && value == o.value && dataType == o.dataType
               && valueRank == o.valueRank && arrayDimensions == o.arrayDimensions
               && accessLevel == o.accessLevel && minimumSamplingInterval == o.minimumSamplingInterval
               && historizing == o.historizing && isAbstract == o.isAbstract && eventNotifier == o.eventNotifier
               && executable == o.executable;
    }
    bool operator!=(const AttributeSnapshot& o) const { return !(*this == o); }
};

bool isObjectOrVariable(const RoDidiNode* node)
{
    return node->nodeClass() == RoDidiNode::Object || node->nodeClass() == RoDidiNode::Variable;
}

bool isTypeClass(int nodeClass)
{
    return nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
           || nodeClass == RoDidiNode::ReferenceType || nodeClass == RoDidiNode::DataType;
}

void debugInstancesNotAvailable()
{
    qCDebug(lcDebugLog).noquote() << QStringLiteral("Istantiator::setTypeDefinition: Instances not available");
}

// The aggregated children of an instance by BrowseName and NodeClass, the
// first in reference-list order winning, with the positions of references
// whose target is not loaded (each search that passes one writes a line).
struct MatchIndex
{
    struct Entry
    {
        QPointer<UaReference> reference;
        QPointer<RoDidiNode> child;
        qsizetype position;
    };
    QHash<NameKey, QList<Entry>> entries; // per BrowseName, by NodeClass in list order
    QList<qsizetype> unloaded;
};

} // namespace

// The child's TypeDefinition is the declaration's or one of its subtypes.
bool Istantiator::fits(const RoDidiNode* child, const RoDidiNode* declaration)
{
    const UaNodeId childType = child->typeDefinitionId();
    const UaNodeId declaredType = declaration->typeDefinitionId();
    if (childType == declaredType)
        return true;
    // Hub types list every instance among their references: their subtypes
    // are collected once per operation.
    auto it = m_caches->subtypes.find(IdKey{declaredType});
    if (it == m_caches->subtypes.end()) {
        QSet<IdKey> ids;
        const QList<UaNodeId> list = RoDidiNode::subtypeIds(declaredType, true);
        for (const UaNodeId& id : list)
            ids.insert(IdKey{id});
        it = m_caches->subtypes.insert(IdKey{declaredType}, ids);
    }
    return it->contains(IdKey{childType});
}

// --- deleting ----------------------------------------------------------------

// The misfit goes and the declaration's child is made in its place. The new
// nodes keep the NodeIds of the old ones they stand for (matched by parent,
// BrowseName and NodeClass) and a Value that still fits; the old one's
// children that no declaration made move over to the new one.
void Istantiator::recreateChild(RoDidiNode* parent, RoDidiNode* misfit, RoDidiNode* declaration,
                                const UaNodeId& referenceTypeId, bool insideType, bool includeOptional,
                                bool withAggregatedChildren)
{
    if (!parent || !misfit || !declaration)
        return;
    const QPointer<RoDidiNode> parentGuard(parent);
    const UaQualifiedName name = declaration->browseName();

    QHash<RemadeKey, RemadeNode> remade;
    auto remember = [&remade](const UaNodeId& parentId, const RoDidiNode* node) {
        remade.insert(RemadeKey{parentId, NameKey::of(node->browseName()), node->nodeClass()},
                      RemadeNode{node->nodeId(), node->value()});
    };
    remember(parent->nodeId(), misfit);
    for (const QPointer<RoDidiNode>& descendant : misfit->modelDescendants()) {
        if (!descendant)
            continue;
        const QPointer<RoDidiNode> above = descendant->modelParent();
        if (above)
            remember(above->nodeId(), descendant.data());
    }

    // The user's own children of the misfit, taken off it before it goes.
    struct OwnChild
    {
        QPointer<RoDidiNode> node;
        UaNodeId referenceTypeId;
        bool modelChild;
    };
    QList<OwnChild> own;
    const QList<QPointer<UaReference>> references = misfit->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source().data() != misfit || !isAggregating(reference->referenceTypeId()))
            continue;
        RoDidiNode* target = reference->target().data();
        if (!target || target == misfit || target->instanceDeclaration())
            continue;
        const QPointer<RoDidiNode> above = target->modelParent();
        if (above && above.data() != misfit)
            continue;
        own.append(OwnChild{QPointer<RoDidiNode>(target), reference->referenceTypeId(), !above.isNull()});
        noteReferenceChanged(misfit, target);
        delete reference.data();
        if (above)
            target->setModelParent(nullptr);
    }

    // The references that the new nodes do not get from their declarations:
    // to and from nodes outside, by NodeId, since the NodeIds stay.
    struct Link
    {
        UaNodeId source;
        UaNodeId target;
        UaNodeId type;
    };
    QList<Link> links;
    {
        QSet<IdKey> inSubtree{IdKey{misfit->nodeId()}};
        QList<RoDidiNode*> subtree{misfit};
        for (const QPointer<RoDidiNode>& descendant : misfit->modelDescendants()) {
            if (descendant) {
                subtree.append(descendant.data());
                inSubtree.insert(IdKey{descendant->nodeId()});
            }
        }
        QSet<IdKey> inside = inSubtree;
        inside.insert(IdKey{parent->nodeId()});
        for (RoDidiNode* node : std::as_const(subtree)) {
            for (const QPointer<UaReference>& reference : node->references()) {
                if (!reference || !reference->source() || !reference->target())
                    continue;
                const UaNodeId type = reference->referenceTypeId();
                RoDidiNode* source = reference->source().data();
                if (source == node && (type == HasTypeDefinitionId || type == HasModellingRuleId))
                    continue;
                const UaNodeId sourceId = source->nodeId();
                const UaNodeId targetId = reference->target()->nodeId();
                if (reference->isHierarchical() && inside.contains(IdKey{sourceId}) && inside.contains(IdKey{targetId}))
                    continue;
                // A reference between two nodes of the subtree is listed at both.
                if (source != node && inSubtree.contains(IdKey{sourceId}))
                    continue;
                links.append(Link{sourceId, targetId, type});
            }
        }
    }

    // A misfit inside a type: what other instances made from it is given to
    // the new one, which they are brought in line with in their turn.
    const QList<DetachedInstance> detached = detachInstances(misfit);

    if (withAggregatedChildren)
        deleteWithAggregatedChildren(misfit);
    else
        deleteWithModelChildren(misfit);
    if (!parentGuard) {
        reattachInstances(detached, nullptr);
        return;
    }
    m_caches->remade = remade;
    createChild(parent, declaration, referenceTypeId, insideType, includeOptional);
    m_caches->remade.clear();
    for (const Link& link : std::as_const(links)) {
        RoDidiNode* source = findNode(link.source);
        RoDidiNode* target = findNode(link.target);
        if (source && target && addReferenceChecked(source, target, link.type))
            noteReferenceChanged(source, target);
    }

    RoDidiNode* made = nullptr;
    for (const QPointer<RoDidiNode>& candidate : childrenOf(parent)) {
        if (candidate && candidate->browseName() == name && candidate->nodeClass() == declaration->nodeClass()) {
            made = candidate.data();
            break;
        }
    }
    if (!detached.isEmpty()) {
        forgetTypeCaches();
        for (const DetachedInstance& instance : detached)
            noteChanged(instance.node.data());
        reattachInstances(detached, made);
    }
    for (const OwnChild& child : std::as_const(own)) {
        if (!child.node)
            continue;
        RoDidiNode* clash = nullptr;
        if (made) {
            for (const QPointer<RoDidiNode>& sibling : childrenOf(made)) {
                if (sibling && sibling != child.node && sibling->browseName() == child.node->browseName()) {
                    clash = sibling.data();
                    break;
                }
            }
        }
        // Two children of one BrowseName cannot stand side by side; without
        // a new node there is nothing to hang it on.
        if (!made || clash) {
            deleteWithAggregatedChildren(child.node.data());
            continue;
        }
        if (addReferenceChecked(made, child.node.data(), child.referenceTypeId))
            noteReferenceChanged(made, child.node.data());
        if (child.modelChild)
            child.node->setModelParent(made);
    }
}

void Istantiator::deleteWithAggregatedChildren(RoDidiNode* node)
{
    if (!node)
        return;
    QList<QPointer<RoDidiNode>> doomed{QPointer<RoDidiNode>(node)};
    // The direct targets that belong to the node; deleting a node takes its
    // model descendants with it.
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source().data() != node)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        if (!isAggregating(type) && type != OrganizesId)
            continue;
        RoDidiNode* target = reference->target().data();
        if (!target || target == node)
            continue;
        const QPointer<RoDidiNode> parent = target->modelParent();
        if (parent.data() == node || !parent)
            doomed.append(QPointer<RoDidiNode>(target));
    }
    for (const QPointer<RoDidiNode>& victim : std::as_const(doomed)) {
        if (!victim)
            continue;
        if (isInstanceDeclaration(victim.data()))
            forgetTypeCaches();
        noteChanged(victim.data());
        const QList<QPointer<RoDidiNode>> descendants = victim->modelDescendants();
        for (const QPointer<RoDidiNode>& descendant : descendants)
            noteChanged(descendant.data());
    }
    for (const QPointer<RoDidiNode>& victim : std::as_const(doomed)) {
        if (victim)
            delete victim.data();
    }
}

void Istantiator::deleteWithModelChildren(RoDidiNode* node)
{
    if (!node)
        return;
    if (isInstanceDeclaration(node))
        forgetTypeCaches();
    noteChanged(node);
    const QList<QPointer<RoDidiNode>> descendants = node->modelDescendants();
    for (const QPointer<RoDidiNode>& descendant : descendants)
        noteChanged(descendant.data());
    // The node's destructor takes its model descendants with it.
    delete node;
}

// --- alignment -----------------------------------------------------------------

void Istantiator::setTypeDefinition(RoDidiNode* instance, const UaNodeId& typeId, bool includeOptional,
                                    const QList<UaQualifiedName>& names)
{
    Operation operation(this);
    alignInstance(instance, typeId, includeOptional, names, false);
}

void Istantiator::reapplyTypeDefinition(RoDidiNode* instance, const QList<UaQualifiedName>& names)
{
    if (!instance)
        return;
    Operation operation(this);
    alignInstance(instance, instance->typeDefinitionId(), false, names, false);
}

void Istantiator::updateInstanceDeclaration(RoDidiNode* declaration, const QList<UaQualifiedName>& names)
{
    if (!declaration)
        return;
    Operation operation(this);
    // The declarations below it are about to change.
    forgetTypeCaches();
    alignInstance(declaration, declaration->typeDefinitionId(), true, names, true);
    forgetTypeCaches();
}

void Istantiator::alignInstance(RoDidiNode* instance, const UaNodeId& typeId, bool includeOptional,
                                const QList<UaQualifiedName>& names, bool declarationMode)
{
    if (!instance)
        return;
    const QPointer<RoDidiNode> guard(instance);
    // Without its type nothing could match, and the orphan step would delete
    // every child: leave such an instance as it is.
    if (!findNode(typeId)) {
        if (typeId.isNull())
            tracePrintLine(QStringLiteral("%1 (%2) has no TypeDefinition; its children are left as they are")
                               .arg(instance->browseName().name(), instance->nodeId().toString()),
                           0);
        else
            tracePrintLine(QStringLiteral("TypeDefinition %1 of %2 (%3) is not loaded; its children are left as they are")
                               .arg(typeId.toString(), instance->browseName().name(), instance->nodeId().toString()),
                           0);
        return;
    }

    {
        const AttributeSnapshot before(instance);
        adaptVariableToType(instance, typeId);
        if (AttributeSnapshot(instance) != before)
            noteChanged(instance);
    }

    QList<RoDidiNode*> declarations;
    QList<UaNodeId> referenceTypes;
    collectDeclarations(typeId, declarations, referenceTypes);

    // The instance's aggregated children, indexed once.
    MatchIndex index;
    {
        const QList<QPointer<UaReference>> references = instance->references();
        for (qsizetype i = 0; i < references.size(); ++i) {
            UaReference* reference = references.at(i).data();
            if (!reference || reference->source().data() != instance || !isAggregating(reference->referenceTypeId()))
                continue;
            RoDidiNode* target = reference->target().data();
            if (!target) {
                index.unloaded.append(i);
                if (!declarationMode)
                    debugInstancesNotAvailable();
                continue;
            }
            index.entries[NameKey::of(target->browseName())].append(
                MatchIndex::Entry{QPointer<UaReference>(reference), QPointer<RoDidiNode>(target), i});
        }
    }
    auto findMatch = [&](RoDidiNode* declaration, QPointer<UaReference>& link) -> RoDidiNode* {
        qsizetype position = -1;
        RoDidiNode* match = nullptr;
        const auto it = index.entries.constFind(NameKey::of(declaration->browseName()));
        if (it != index.entries.constEnd()) {
            for (const MatchIndex::Entry& entry : it.value()) {
                if (entry.child && entry.reference && entry.child->nodeClass() == declaration->nodeClass()
                    && entry.child->browseName() == declaration->browseName()) {
                    match = entry.child.data();
                    link = entry.reference;
                    position = entry.position;
                    break;
                }
            }
        }
        if (!declarationMode) {
            for (qsizetype unloaded : std::as_const(index.unloaded)) {
                if (position < 0 || unloaded < position)
                    debugInstancesNotAvailable();
            }
        }
        return match;
    };

    const bool insideType = declarationMode || isInstanceDeclaration(instance);
    const bool childOptional = declarationMode || includeOptional;

    for (qsizetype i = 0; i < declarations.size() && guard; ++i) {
        RoDidiNode* declaration = declarations.at(i);
        if (!declaration)
            continue;
        const UaNodeId referenceType = referenceTypes.at(i);
        const bool mandatory = declaration->modellingRuleId() == MandatoryId;
        const bool optional = declarationMode ? isOptional(declaration) : declaration->modellingRuleId() == OptionalId;
        if (!mandatory && !optional)
            continue;

        QPointer<UaReference> link;
        QPointer<RoDidiNode> child = findMatch(declaration, link);
        if (!child) {
            if (!mandatory)
                continue;
            const QList<QPointer<UaReference>> links = declaration->references();
            for (const QPointer<UaReference>& reference : links) {
                if (reference && reference->target().data() == declaration && isAggregating(reference->referenceTypeId()))
                    createChild(instance, declaration, reference->referenceTypeId(), insideType, childOptional);
            }
            continue;
        }

        if (link && link->referenceTypeId() != referenceType) {
            noteReferenceChanged(instance, child.data());
            delete link.data();
            addReferenceChecked(instance, child.data(), referenceType);
        }
        if (!fits(child.data(), declaration)) {
            recreateChild(instance, child.data(), declaration, referenceType, insideType, childOptional,
                          mandatory || declarationMode);
            continue;
        }
        QList<const RoDidiNode*> path;
        updateChild(child.data(), declaration, insideType, childOptional, names, path);
        if (!declarationMode && child && !child->hasModelParent()) {
            child->setModelParent(instance);
            child->setInstanceDeclaration(declaration);
            noteChanged(child.data());
        } else if (!declarationMode && child && child->modelParent().data() == instance
                   && child->instanceDeclaration().data() != declaration) {
            // Made from a declaration of another type (the instance was
            // retyped, or the declaration overrode this one): this one
            // accounts for it now, and the child does not go with the other.
            child->setInstanceDeclaration(declaration);
            noteChanged(child.data());
        }
    }
    if (!guard)
        return;

    // Orphans: model children made from a declaration that the type no
    // longer has. A child that the user added without a declaration is the
    // user's own and stays, whatever the type does.
    QSet<NameKey> declaredNames;
    for (RoDidiNode* declaration : std::as_const(declarations)) {
        if (declaration)
            declaredNames.insert(NameKey::of(declaration->browseName()));
    }
    const QList<QPointer<RoDidiNode>> modelChildren = instance->modelChildren();
    for (const QPointer<RoDidiNode>& child : modelChildren) {
        if (!child || !guard)
            continue;
        const QPointer<RoDidiNode> declaration = child->instanceDeclaration();
        if (declaration && !declaredNames.contains(NameKey::of(declaration->browseName())))
            deleteWithModelChildren(child.data());
    }
    if (guard)
        propagate(instance);
}

void Istantiator::updateChildFromDeclaration(RoDidiNode* child, RoDidiNode* declaration, bool insideType,
                                             bool includeOptional, const QList<UaQualifiedName>& names)
{
    Operation operation(this);
    QList<const RoDidiNode*> path;
    updateChild(child, declaration, insideType, includeOptional, names, path);
}

void Istantiator::updateChild(RoDidiNode* child, RoDidiNode* declaration, bool insideType, bool includeOptional,
                              const QList<UaQualifiedName>& names, QList<const RoDidiNode*>& path)
{
    if (!child || !declaration)
        return;
    if (path.contains(declaration)) {
        tracePrintLine(QStringLiteral("Loop of declarations found at %1").arg(declaration->nodeId().toString()), 0);
        return;
    }
    const QPointer<RoDidiNode> guard(child);

    {
        // Argument lists are always taken over; other values only into an
        // empty one.
        const bool arguments = isArgumentsProperty(declaration);
        const AttributeSnapshot before(child);
        copyNodeAttributes(declaration, child, arguments ? ValueCopyMode::Always : ValueCopyMode::IntoNullValue,
                           arguments ? DimensionsCopyMode::Always : DimensionsCopyMode::WhenDifferent);
        if (AttributeSnapshot(child) != before)
            noteChanged(child);
    }
    if (isTypeClass(declaration->nodeClass()))
        return;
    path.append(declaration);

    QList<QPointer<RoDidiNode>> declared = childrenOf(declaration);
    if (isObjectOrVariable(declaration) && child->typeDefinitionId() != declaration->typeDefinitionId()) {
        // What the child's own type declares beyond the declaration counts too.
        QSet<NameKey> known;
        for (const QPointer<RoDidiNode>& node : std::as_const(declared)) {
            if (node)
                known.insert(NameKey::of(node->browseName()));
        }
        if (RoDidiNode* ownType = findNode(child->typeDefinitionId())) {
            const QList<QPointer<RoDidiNode>> extra = childrenOf(ownType);
            for (const QPointer<RoDidiNode>& node : extra) {
                if (node && !known.contains(NameKey::of(node->browseName()))) {
                    known.insert(NameKey::of(node->browseName()));
                    declared.append(node);
                }
            }
        }
    }

    if (!names.isEmpty()) {
        const QList<QPointer<RoDidiNode>> children = childrenOf(child);
        for (const QPointer<RoDidiNode>& x : children) {
            // Only what a declaration made goes: a child the user added
            // under a name that a declaration had is the user's own.
            if (!x || !guard || !names.contains(x->browseName()) || !x->instanceDeclaration())
                continue;
            bool stillDeclared = false;
            for (const QPointer<RoDidiNode>& k : std::as_const(declared)) {
                if (k && k->browseName() == x->browseName() && k->nodeClass() == x->nodeClass()) {
                    stillDeclared = true;
                    break;
                }
            }
            if (!stillDeclared)
                deleteWithAggregatedChildren(x.data());
        }
    }
    if (!guard) {
        path.removeLast();
        return;
    }

    if (insideType && (isObjectOrVariable(child) || child->nodeClass() == RoDidiNode::Method)
        && declaration->modellingRuleId() != child->modellingRuleId()) {
        const QList<QPointer<UaReference>> references = child->references();
        for (const QPointer<UaReference>& reference : references) {
            if (reference && reference->source().data() == child && reference->referenceTypeId() == HasModellingRuleId) {
                noteReferenceChanged(child, reference->target().data());
                delete reference.data();
                break;
            }
        }
        if (RoDidiNode* rule = findNode(declaration->modellingRuleId())) {
            if (addReferenceChecked(child, rule, HasModellingRuleId))
                noteReferenceChanged(child, rule);
        }
    }

    if (child->nodeClass() == RoDidiNode::Variable && declaration->nodeClass() == RoDidiNode::Variable) {
        const AttributeSnapshot before(child);
        child->setDataType(declaration->dataType());
        child->setMinimumSamplingInterval(declaration->minimumSamplingInterval());
        if (child->value().isNull())
            child->setValue(declaration->value());
        if (AttributeSnapshot(child) != before)
            noteChanged(child);
    }

    // The child's aggregated children, first of each BrowseName.
    QHash<NameKey, QPointer<RoDidiNode>> existing;
    {
        const QList<QPointer<RoDidiNode>> children = childrenOf(child);
        for (const QPointer<RoDidiNode>& x : children) {
            if (x && !existing.contains(NameKey::of(x->browseName())))
                existing.insert(NameKey::of(x->browseName()), x);
        }
    }
    const bool childIsDeclaration = isInstanceDeclaration(child);
    for (const QPointer<RoDidiNode>& k : std::as_const(declared)) {
        if (!k || !guard)
            continue;
        UaNodeId referenceType = HasComponentId;
        const QList<QPointer<UaReference>> links = k->references();
        for (const QPointer<UaReference>& reference : links) {
            if (reference && reference->target().data() == k.data() && reference->isChildReference()) {
                referenceType = reference->referenceTypeId();
                break;
            }
        }
        const QPointer<RoDidiNode> x = existing.value(NameKey::of(k->browseName()));
        if (x) {
            if (x->nodeClass() == k->nodeClass() && fits(x.data(), k.data())) {
                updateChild(x.data(), k.data(), insideType, includeOptional, names, path);
                if (x && !x->hasModelParent()) {
                    x->setModelParent(child);
                    noteChanged(x.data());
                }
                if (x && !x->instanceDeclaration()) {
                    x->setInstanceDeclaration(k.data());
                    noteChanged(x.data());
                }
            } else {
                recreateChild(child, x.data(), k.data(), referenceType, insideType, includeOptional, true);
            }
        } else if (childIsDeclaration || k->modellingRuleId() == MandatoryId) {
            createChild(child, k.data(), referenceType, insideType, includeOptional);
        }
    }
    path.removeLast();
}

void Istantiator::propagate(RoDidiNode* instance)
{
    m_caches->copier.propagate(instance);
}

// --- drivers ---------------------------------------------------------------------

QList<RoDidiNode*> Istantiator::updateInstancesOfType(RoDidiNode* type, const QList<UaQualifiedName>& names)
{
    QList<RoDidiNode*> result;
    if (!type)
        return result;
    Operation operation(this);
    const QList<RoDidiNode*> instances = instancesOfType(type);
    markNamespacesModified(instances);
    QList<UaNodeId> ids;
    ids.reserve(instances.size());
    for (RoDidiNode* node : instances)
        ids.append(node->nodeId());

    for (const UaNodeId& id : std::as_const(ids)) {
        RoDidiNode* node = findNode(id);
        if (!node)
            continue;
        if (!node->hasModelParent())
            reapplyTypeDefinition(node, names);
        else if (isInstanceDeclaration(node))
            updateInstanceDeclaration(node, names);
    }
    // Nested instances are brought in line through the top of their tree; a
    // top shared by many of them is reapplied once.
    VisitedNodes reappliedTops;
    for (const UaNodeId& id : std::as_const(ids)) {
        RoDidiNode* node = findNode(id);
        if (!node || isInstanceDeclaration(node) || !node->hasModelParent())
            continue;
        RoDidiNode* top = topModelParent(node);
        if (!top || reappliedTops.contains(top))
            continue;
        reappliedTops.insert(top);
        reapplyTypeDefinition(top, names);
    }
    for (const UaNodeId& id : std::as_const(ids)) {
        if (RoDidiNode* node = findNode(id))
            result.append(node);
    }
    return result;
}

QList<RoDidiNode*> Istantiator::updateInstancesOfOwningType(RoDidiNode* node, const QList<UaQualifiedName>& names)
{
    RoDidiNode* type = owningType(node);
    if (!type)
        return {};
    return updateInstancesOfType(type, names);
}

QList<RoDidiNode*> Istantiator::updateInstancesOfDeclaration(RoDidiNode* declaration)
{
    if (!declaration)
        return {};
    RoDidiNode* type = owningType(declaration);
    const UaQualifiedName name = declaration->browseName();
    declaration->detachReferences();
    if (!type)
        return {};
    return updateInstancesOfType(type, QList<UaQualifiedName>{name});
}

QList<RoDidiNode*> Istantiator::retypeInstancesToSupertype(RoDidiNode* type)
{
    QList<RoDidiNode*> result;
    if (!type)
        return result;
    Operation operation(this);
    const QList<RoDidiNode*> instances = instancesOfType(type);
    markNamespacesModified(instances);
    RoDidiNode* supertype = supertypeOf(type);
    if (!supertype)
        return result;
    QList<UaNodeId> ids;
    for (RoDidiNode* node : instances)
        ids.append(node->nodeId());
    for (const UaNodeId& id : std::as_const(ids)) {
        RoDidiNode* node = findNode(id);
        if (!node)
            continue;
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            if (reference && reference->source().data() == node && reference->referenceTypeId() == HasTypeDefinitionId) {
                delete reference.data();
                break;
            }
        }
        addReferenceChecked(node, supertype, HasTypeDefinitionId);
        setTypeDefinition(node, supertype->nodeId(), false, {});
        if (RoDidiNode* still = findNode(id))
            result.append(still);
    }
    return result;
}

QList<RoDidiNode*> Istantiator::updateAllInstances()
{
    Operation operation(this);
    m_caches->changedNamespaces.clear();
    QList<UaNodeId> changed;
    QList<UaNodeId> ids;
    const QList<RoDidiNode*> instances = instancesToUpdate();
    ids.reserve(instances.size());
    for (RoDidiNode* node : instances)
        ids.append(node->nodeId());
    for (const UaNodeId& id : std::as_const(ids)) {
        RoDidiNode* node = findNode(id);
        // Locked and fixed models are not changed.
        if (!node || !canEditNamespace(node->nodeId().namespaceIndex()))
            continue;
        const quint64 before = m_caches->changes;
        reapplyTypeDefinition(node, {});
        if (m_caches->changes != before)
            changed.append(id);
    }
    QList<quint16> namespaces;
    for (quint16 ns : std::as_const(m_caches->changedNamespaces)) {
        if (canEditNamespace(ns))
            namespaces.append(ns);
    }
    std::sort(namespaces.begin(), namespaces.end());
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
    QList<RoDidiNode*> result;
    for (const UaNodeId& id : std::as_const(changed)) {
        if (RoDidiNode* node = findNode(id))
            result.append(node);
    }
    return result;
}
