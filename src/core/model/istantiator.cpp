// Construction, instance creation and the instance queries of Istantiator;
// the alignment of existing instances is in istantiatorupdates.cpp.

#include "core/model/istantiator.h"

#include "core/model/checkedreferences.h"
#include "core/model/childnodeids.h"
#include "core/model/datatypehelpers.h"
#include "core/model/declarationlookups.h"
#include "core/model/istantiatorcaches.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/namespaceediting.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <optional>

using namespace IstantiatorDetail;

// Builds the node tree of an instance from its type: the type's aggregating forward references are
// walked first, then its supertypes, and each accepted declaration becomes a child whose own
// declared children are created by recursion. The creating methods open an Operation, so nested
// calls share one set of caches, and the outermost one clears them and gathers the deleted nodes.
// Lookups and collections use those caches only while m_depth is above zero and otherwise read the
// model directly. New nodes and references are reported to noteChanged and noteReferenceChanged,
// which gather the touched namespaces. The static queries at the end work on the node registry or
// on their arguments alone and need no operation.
Istantiator::Istantiator()
    : m_aggregatingReferenceTypes(RoDidiNode::subtypeIds(UaNodeId(StandardNodeIds::Aggregates, 0), true))
    , m_caches(new Caches)
{
    // The same ids as the list, keyed for isAggregating, which is asked for nearly every reference
    // walked. The free functions behind childrenOf and isChildMissing take the list instead, so
    // the two must hold the same ids.
    for (const UaNodeId& id : std::as_const(m_aggregatingReferenceTypes))
        m_caches->aggregating.insert(IdKey{id});
    // References the copier adds by itself would otherwise miss the change bookkeeping. Capturing
    // this works because the copier lives in m_caches and an Istantiator cannot be copied.
    m_caches->copier.setReferenceAddedHandler(
        [this](RoDidiNode* source, RoDidiNode* target) { noteReferenceChanged(source, target); });
}

// Defined here because Caches is only declared in the header, and unique_ptr needs the complete
// type to delete it.
Istantiator::~Istantiator() = default;

// --- creation ------------------------------------------------------------------

RoDidiNode* Istantiator::createInstance(RoDidiNode* parent, const UaNodeId& typeId, quint16 ns,
                                        bool includeOptional, const UaNodeId& referenceTypeId)
{
    // Held for the whole creation, so that the operation opened by instantiateChildren is a nested
    // one and leaves the caches and the recorder in place when it ends.
    Operation operation(this);
    RoDidiNode* type = findNode(typeId);
    if (!type)
        return nullptr;

    // An instance of an ObjectType is an Object and one of a VariableType a Variable; any other
    // class is passed on to createNode unchanged.
    int nodeClass = type->nodeClass();
    if (nodeClass == RoDidiNode::ObjectType)
        nodeClass = RoDidiNode::Object;
    else if (nodeClass == RoDidiNode::VariableType)
        nodeClass = RoDidiNode::Variable;

    RoDidiNode* node = createNode(nodeClass, uniqueNodeId(nodeClass, ns));
    if (!node)
        return nullptr;
    noteChanged(node);
    addReferenceChecked(node, type, HasTypeDefinitionId);

    if (typeId == PropertyTypeId) {
        // A property gets no children and is always linked as a property.
        if (parent)
            addReferenceChecked(parent, node, HasPropertyId);
    } else {
        // Without a parent the instance is still created and gets its children; only the link from
        // above is left out.
        if (parent)
            addReferenceChecked(parent, node, referenceTypeId.isNull() ? OrganizesId : referenceTypeId);
        // With insideType false the children get no modelling rule, and nested
        // MandatoryPlaceholder declarations are created too.
        instantiateChildren(node, typeId, false, includeOptional);
    }

    // Last, so that the children's NodeIds do not depend on the name.
    copyNodeAttributes(type, node, ValueCopyMode::Always, DimensionsCopyMode::Always);
    return node;
}

void Istantiator::instantiateChildren(RoDidiNode* instance, const UaNodeId& typeId, bool insideType,
                                      bool includeOptional)
{
    Operation operation(this);
    RoDidiNode* type = findNode(typeId);
    if (!instance || !type)
        return;
    // The path holds the types being walked right now and reveals a loop; typesDone holds every
    // type walked so far and stops a second visit by another route.
    QList<const RoDidiNode*> typePath;
    VisitedNodes typesDone;
    instantiateChildrenOnPath(instance, type, insideType, includeOptional, typePath, typesDone);
}

// Depth first: for C derived from B derived from A, the declarations of C are created first, then
// those of B, then those of A. Because createChildOnPath leaves an existing child of the same
// BrowseName in place, a declaration in C hides one of that name in B or A.
void Istantiator::instantiateChildrenOnPath(RoDidiNode* instance, RoDidiNode* type, bool insideType,
                                            bool includeOptional, QList<const RoDidiNode*>& typePath,
                                            VisitedNodes& typesDone)
{
    // Tested before typesDone, which also contains every type on the path: the other way round a
    // loop would end without its trace line.
    if (typePath.contains(type)) {
        tracePrintLine(QStringLiteral("Loop of supertypes found at %1").arg(type->nodeId().toString()), 0);
        return;
    }
    // A type reached twice through two supertype references adds nothing new.
    if (typesDone.contains(type))
        return;
    typesDone.insert(type);
    typePath.append(type);

    // Hub types (BaseObjectType, PropertyType) hold an inverse reference from
    // every instance of the address space: only the type's own forward
    // references and its inverse HasSubtype references are walked.
    QList<RoDidiNode*> supertypes;
    for (const QPointer<UaReference>& entry : type->inverseSubtypeReferences()) {
        if (UaReference* reference = entry.data()) {
            if (RoDidiNode* supertype = reference->source().data())
                supertypes.append(supertype);
        }
    }
    for (const QPointer<UaReference>& entry : type->forwardReferences()) {
        UaReference* reference = entry.data();
        if (!reference)
            continue;
        const UaNodeId referenceType = reference->referenceTypeId();
        // A forward HasSubtype reference leads down to a more special type, whose declarations do
        // not belong to an instance of this one.
        if (referenceType == HasSubtypeId)
            continue;
        if (reference->storedSource() != type || !isAggregating(referenceType) || !reference->isHierarchical())
            continue;
        RoDidiNode* declaration = reference->target().data();
        if (!declaration)
            continue;
        // Wider than the test for nested declarations in createChildOnPath: with includeOptional
        // every aggregated declaration directly below the type is taken, whatever its rule, so an
        // OptionalPlaceholder is created here but not one level further down.
        if (includeOptional || declaration->modellingRuleId() == MandatoryId) {
            // A fresh path for each declaration, since only a repeat within one chain of descent
            // is a loop.
            QList<const RoDidiNode*> path;
            createChildOnPath(instance, declaration, referenceType, insideType, includeOptional, path);
        }
    }

    // The supertypes' declarations after the type's own, nearest first.
    for (RoDidiNode* supertype : std::as_const(supertypes))
        instantiateChildrenOnPath(instance, supertype, insideType, includeOptional, typePath, typesDone);
    // Taken off again so that another branch reaching this type ends quietly at typesDone and is
    // not reported as a loop.
    typePath.removeLast();
}

void Istantiator::createChild(RoDidiNode* parent, RoDidiNode* declaration, const UaNodeId& referenceTypeId,
                              bool insideType, bool includeOptional)
{
    Operation operation(this);
    QList<const RoDidiNode*> path;
    createChildOnPath(parent, declaration, referenceTypeId, insideType, includeOptional, path);
}

// Creates one child, completes it, then recurses into the declaration's own aggregated targets.
// The path must be as long on return as on entry, so each exit after the append removes the last
// entry.
void Istantiator::createChildOnPath(RoDidiNode* parent, RoDidiNode* declaration, const UaNodeId& referenceTypeId,
                                    bool insideType, bool includeOptional, QList<const RoDidiNode*>& path)
{
    if (!parent || !declaration)
        return;

    RoDidiNode* existing = nullptr;
    if (!isChildMissing(parent, declaration->browseName(), existing)) {
        // A child that has no model parent yet is adopted; one that has keeps its links as they
        // are. In both cases the method returns without descending, so declared children missing
        // below an existing child are not created here.
        if (!existing->hasModelParent()) {
            existing->setModelParent(parent);
            existing->setInstanceDeclaration(declaration);
            noteChanged(existing);
        }
        return;
    }
    // Declarations that aggregate each other in a loop (a foreign file may
    // hold one) are created once along the path, not for ever.
    if (path.contains(declaration)) {
        tracePrintLine(QStringLiteral("Loop of declarations found at %1").arg(declaration->nodeId().toString()), 0);
        return;
    }
    path.append(declaration);

    // The higher namespace of the two: a parent in 4 with a declaration in 2 asks for a NodeId in
    // 4, a parent in 2 with a declaration in 3 asks for one in 3.
    const quint16 ns = qMax(parent->nodeId().namespaceIndex(), declaration->nodeId().namespaceIndex());
    const int nodeClass = declaration->nodeClass();
    // A node made again in place of one that no longer fitted keeps its
    // NodeId, which generated code and clients know it by.
    std::optional<RemadeNode> remade;
    if (!m_caches->remade.isEmpty()) {
        // Parent, name and node class must all match, so a node that comes back with another class
        // does not take over the old NodeId. The id is also reused only when no loaded node holds
        // it.
        const auto it = m_caches->remade.constFind(
            RemadeKey{parent->nodeId(), NameKey::of(declaration->browseName()), nodeClass});
        if (it != m_caches->remade.constEnd() && !findNode(it->nodeId))
            remade = it.value();
    }
    RoDidiNode* child = createNode(nodeClass, remade ? remade->nodeId
                                                     : childNodeId(parent->nodeId(), ns, nodeClass,
                                                                   declaration->browseName().name()));
    // Left on the path, the declaration would make a later occurrence in a sibling branch look
    // like a loop.
    if (!child) {
        path.removeLast();
        return;
    }
    noteChanged(child);
    // The new child is itself part of a type, so what the copier remembers about types no longer
    // matches the model.
    if (insideType)
        m_caches->copier.forgetTypes();
    // Needed before the steps below: rememberChild files the child under its BrowseName, and a
    // kept value is checked against the data type and rank set here and would be overwritten by a
    // later copy.
    copyNodeAttributes(declaration, child, ValueCopyMode::Always, DimensionsCopyMode::Always);
    if (remade) {
        // The node exists again under its old NodeId and so must not be reported as deleted.
        if (m_caches->recorder)
            m_caches->recorder->forget(remade->nodeId);
        // The value from before the remake wins over the declaration's when it still fits the new
        // data type and rank; otherwise the declaration's value stays.
        if (nodeClass == RoDidiNode::Variable && !remade->value.isNull()
            && valueFitsVariable(remade->value, child->dataType(), child->valueRank()))
            child->setValue(remade->value);
    }
    child->setInstanceDeclaration(declaration);
    // An index of the parent made earlier does not know the new child. Without this entry a
    // supertype's declaration of the same name would be taken as missing and created a second
    // time.
    if (addReferenceChecked(parent, child, referenceTypeId))
        rememberChild(parent, child);
    noteReferenceChanged(parent, child);

    // The list is held for the whole loop while the recursion changes the model; its entries are
    // guarded pointers, so a reference deleted meanwhile reads as null and is skipped.
    const QList<QPointer<UaReference>> references = declaration->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source().data() != declaration)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        RoDidiNode* target = reference->target().data();
        if (!target)
            continue;
        if (isAggregating(type)) {
            const UaNodeId rule = target->modellingRuleId();
            // Mandatory is always followed, Optional only on request, and MandatoryPlaceholder
            // only for real instances. A target without a rule is not created at this level.
            if ((rule == OptionalId && includeOptional) || rule == MandatoryId
                || (rule == MandatoryPlaceholderId && !insideType))
                createChildOnPath(child, target, type, insideType, includeOptional, path);
        } else if (type == HasTypeDefinitionId) {
            addReferenceChecked(child, target, type);
        } else if (type == HasModellingRuleId && insideType) {
            // Only a child inside a type is a declaration and needs a rule. An instance's child
            // goes without, which matters to instancesToUpdate, where nodes with a modelling rule
            // are passed over.
            addReferenceChecked(child, target, type);
        }
        // Other references are carried over by propagateInstanceDeclaration.
    }

    if (declaration->hasModelParent())
        child->setModelParent(parent);
    path.removeLast();
}

// --- lookups ---------------------------------------------------------------

bool Istantiator::isAggregating(const UaNodeId& referenceTypeId) const
{
    return m_caches->aggregating.contains(IdKey{referenceTypeId});
}

// A null parent counts as having no such child. When the answer is true, existing is not set, so
// callers may use it only after false.
bool Istantiator::isChildMissing(RoDidiNode* parent, const UaQualifiedName& browseName, RoDidiNode*& existing)
{
    if (!parent)
        return true;
    if (m_depth == 0)
        return ::isChildMissing(parent, browseName, existing, m_aggregatingReferenceTypes);

    // Within one operation the children of a parent are indexed once: a type
    // with many declarations would otherwise make every creation walk the
    // parent's growing reference list.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = m_caches->childIndexes.find(parent);
        // The index is keyed by address, and a new node can get the address of a deleted one; the
        // guarded owner is then null and differs from parent, which forces a new index. The second
        // attempt always rebuilds, so a stale entry costs one extra pass and cannot loop.
        if (attempt == 1 || it == m_caches->childIndexes.end() || it->owner.data() != parent) {
            ChildIndex index;
            index.owner = parent;
            const QList<QPointer<UaReference>> references = parent->references();
            for (const QPointer<UaReference>& reference : references) {
                if (!reference || reference->source().data() != parent || !isAggregating(reference->referenceTypeId()))
                    continue;
                RoDidiNode* target = reference->target().data();
                // Of several children with the same name the first in list order is kept;
                // rememberChild follows the same rule.
                if (target && !index.children.contains(NameKey::of(target->browseName())))
                    index.children.insert(NameKey::of(target->browseName()), QPointer<RoDidiNode>(target));
            }
            it = m_caches->childIndexes.insert(parent, index);
        }
        const auto found = it->children.constFind(NameKey::of(browseName));
        // A missing name is answered from the index without a rebuild, so code that adds a child
        // during an operation has to report it through rememberChild.
        if (found == it->children.constEnd())
            return true;
        RoDidiNode* child = found.value().data();
        if (child && child->browseName() == browseName) {
            existing = child;
            return false;
        }
        // Deleted or renamed since the index was made: index the parent again.
    }
    return true;
}

void Istantiator::rememberChild(RoDidiNode* parent, RoDidiNode* child)
{
    auto it = m_caches->childIndexes.find(parent);
    // Nothing to update without a valid index: the next lookup builds one from the reference list,
    // which already includes the child.
    if (it == m_caches->childIndexes.end() || it->owner.data() != parent)
        return;
    const NameKey key = NameKey::of(child->browseName());
    const auto found = it->children.constFind(key);
    if (found == it->children.constEnd() || !found.value())
        it->children.insert(key, QPointer<RoDidiNode>(child));
}

QList<QPointer<RoDidiNode>> Istantiator::childrenOf(RoDidiNode* node) const
{
    return ::childrenOf(node, m_aggregatingReferenceTypes);
}

void Istantiator::collectDeclarationsFrom(RoDidiNode* type, QList<RoDidiNode*>& declarations,
                                          QList<UaNodeId>& referenceTypeIds) const
{
    ::collectDeclarationsFrom(type, declarations, referenceTypeIds);
}

void Istantiator::collectDeclarations(const UaNodeId& typeId, QList<RoDidiNode*>& declarations,
                                      QList<UaNodeId>& referenceTypeIds)
{
    RoDidiNode* type = findNode(typeId);
    if (!type)
        return;
    // Outside an operation nothing would clear the cache at the end, and an entry could outlive
    // changes to the type.
    if (m_depth == 0) {
        collectDeclarationsFrom(type, declarations, referenceTypeIds);
        return;
    }
    // Many instances of one type share one collection per operation.
    auto it = m_caches->declarations.find(IdKey{typeId});
    if (it != m_caches->declarations.end() && it->isIntact(type)) {
        for (const QPointer<RoDidiNode>& declaration : std::as_const(it->declarations))
            declarations.append(declaration.data());
        referenceTypeIds += it->referenceTypeIds;
        return;
    }
    // Collected into lists of its own, because the caller's lists may already hold entries, which
    // must not end up in the cache for this type.
    QList<RoDidiNode*> collected;
    QList<UaNodeId> types;
    collectDeclarationsFrom(type, collected, types);
    CollectedDeclarations entry;
    entry.type = type;
    for (RoDidiNode* declaration : std::as_const(collected))
        entry.declarations.append(QPointer<RoDidiNode>(declaration));
    entry.referenceTypeIds = types;
    m_caches->declarations.insert(IdKey{typeId}, entry);
    declarations += collected;
    referenceTypeIds += types;
}

// --- instance queries ------------------------------------------------------------

QList<RoDidiNode*> Istantiator::instancesOfType(RoDidiNode* type)
{
    QList<RoDidiNode*> result;
    if (!type)
        return result;
    int wanted = 0;
    if (type->nodeClass() == RoDidiNode::ObjectType)
        wanted = RoDidiNode::Object;
    else if (type->nodeClass() == RoDidiNode::VariableType)
        wanted = RoDidiNode::Variable;
    else
        return result;
    // The subtypes are resolved once into a set, so the pass over the whole registry needs a
    // single lookup per node.
    QSet<IdKey> typeIds;
    const QList<UaNodeId> ids = RoDidiNode::subtypeIds(type->nodeId(), true);
    for (const UaNodeId& id : ids)
        typeIds.insert(IdKey{id});
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        if (node && node->nodeClass() == wanted && typeIds.contains(IdKey{node->typeDefinitionId()}))
            result.append(node);
    }
    return result;
}

QList<RoDidiNode*> Istantiator::instancesToUpdate()
{
    QList<RoDidiNode*> result;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        if (!node)
            continue;
        if (node->nodeClass() != RoDidiNode::Object && node->nodeClass() != RoDidiNode::Variable)
            continue;
        if (node->hasModellingRule())
            continue;
        const UaNodeId typeId = node->typeDefinitionId();
        // Only a type from a lower namespace passes: a type in 0 with a node in 2 is kept, while a
        // type in 2 or 3 with a node in 2 is skipped.
        if (typeId.namespaceIndex() >= node->nodeId().namespaceIndex())
            continue;
        // A node with a model parent is a part of a larger instance and is reached from the top of
        // that tree.
        if (node->modelParent())
            continue;
        if (typeId == DataTypeDictionaryTypeId)
            continue;
        result.append(node);
    }
    return result;
}

void Istantiator::adaptVariableToType(RoDidiNode* variable, const UaNodeId& variableTypeId)
{
    if (!variable || variable->nodeClass() != RoDidiNode::Variable)
        return;
    RoDidiNode* type = findNode(variableTypeId);
    if (!type)
        return;
    const qint32 rank = type->valueRank();
    // Only a rank that fixes the shape is imposed, scalar (-1) or a set number of dimensions.
    // Ranks such as -2 (any) leave a choice, so a variable of rank 1 keeps it.
    if (rank == -1 || rank > 0)
        variable->setValueRank(rank);
    const QList<UaNodeId> dataTypes = RoDidiNode::subtypeIds(type->dataType(), true);
    // The same data type or a subtype fits: a Double below a type declaring Number stays Double
    // and takes the type's value only if it has none. A String does not fit, so data type and
    // value are both replaced, the value even by a null one, since the old one belonged to the old
    // data type.
    if (dataTypes.contains(variable->dataType())) {
        if (!type->value().isNull() && variable->value().isNull())
            variable->setValue(type->value());
    } else {
        variable->setDataType(type->dataType());
        variable->setValue(type->value());
    }
}

void Istantiator::markNamespacesModified(const QList<RoDidiNode*>& nodes)
{
    QList<quint16> namespaces;
    for (RoDidiNode* node : nodes) {
        if (!node)
            continue;
        const quint16 ns = node->nodeId().namespaceIndex();
        // Each namespace is gathered once however many nodes lie in it, and with none left
        // setModified is not called.
        if (!namespaces.contains(ns) && canEditNamespace(ns))
            namespaces.append(ns);
    }
    if (!namespaces.isEmpty())
        ModifiedNamespaces::instance()->setModified(namespaces);
}

bool Istantiator::containsDeclarationName(const DeclarationMap& map, const UaQualifiedName& browseName)
{
    // The name is not the map's key, so every key is looked at; declarations deleted since they
    // were collected are skipped.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const RoDidiNode* declaration = it.key().declaration.data();
        if (declaration && declaration->browseName() == browseName)
            return true;
    }
    return false;
}

// --- change bookkeeping ------------------------------------------------------

void Istantiator::noteChanged(const RoDidiNode* node)
{
    if (!node)
        return;
    // The set tells where something changed; the counter also rises when the namespace is already
    // in the set.
    m_caches->changedNamespaces.insert(node->nodeId().namespaceIndex());
    ++m_caches->changes;
}

void Istantiator::noteReferenceChanged(const RoDidiNode* a, const RoDidiNode* b)
{
    // A reference is stored with the model of the higher namespace of its ends.
    if (a && b) {
        // A reference between nodes of namespaces 1 and 3 therefore marks 3 only. With one end
        // null the other node's namespace counts, and with both null nothing is noted.
        m_caches->changedNamespaces.insert(qMax(a->nodeId().namespaceIndex(), b->nodeId().namespaceIndex()));
        ++m_caches->changes;
    } else {
        noteChanged(a ? a : b);
    }
}

void Istantiator::forgetTypeCaches()
{
    // Both hold results derived from types, so they have to be dropped together once a type
    // changes.
    m_caches->declarations.clear();
    m_caches->copier.forgetTypes();
}

Istantiator::Operation::Operation(Istantiator* owner)
    : m_owner(owner)
{
    // The depth is compared before it is raised, so only the outermost operation starts a recorder
    // and nested ones go on using it.
    if (m_owner->m_depth++ == 0)
        m_owner->m_caches->recorder = std::make_unique<DeletedNodesRecorder>();
}

Istantiator::Operation::~Operation()
{
    // A nested operation, say going from 2 to 1, stops here and leaves caches and recorder to its
    // caller.
    if (--m_owner->m_depth > 0)
        return;
    Caches& caches = *m_owner->m_caches;
    // The recorder has to survive this call, because its nodes are read next and it is released
    // last. They are appended, so deletedNodes grows over successive operations of one object.
    caches.clearOperation();
    // Kept in the recorder as well, which hands them on to one outside.
    m_owner->m_deletedNodes += caches.recorder->nodes();
    caches.recorder.reset();
}
