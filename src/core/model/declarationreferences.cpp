/*
 * Rebuilds on an instance the references that hold between a type's declarations, finding for each
 * end the node that plays the same part there. copy() works out two roots, the top of the instance
 * structure and the origin on the declaration side, gets the origin's sets from typeSide(), then
 * walks the instance's nodes and translates targets by BrowseName path through findByPath(). What
 * is learnt about an origin stays in typeSides between calls, while modelChildIndex serves one run
 * only. propagate() picks the arguments for copy().
 */
#include "core/model/declarationreferences.h"

#include "core/model/checkedreferences.h"
#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/placeholderqueries.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/model/visitednodes.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

#include <QHash>
#include <QPointer>

namespace {

const UaNodeId HasModellingRuleId(StandardNodeIds::HasModellingRule, 0);
const UaNodeId HasTypeDefinitionId(StandardNodeIds::HasTypeDefinition, 0);
const UaNodeId HasSubtypeId(StandardNodeIds::HasSubtype, 0);
const UaNodeId MandatoryId(StandardNodeIds::ModellingRule_Mandatory, 0);
const UaNodeId OptionalId(StandardNodeIds::ModellingRule_Optional, 0);

struct NameKey
{
    QString name;
    quint16 ns;
    bool operator==(const NameKey& other) const { return ns == other.ns && name == other.name; }
};

size_t qHash(const NameKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.ns);
}

NameKey keyOf(const UaQualifiedName& name)
{
    return NameKey{name.name(), name.namespaceIndex()};
}

// False for every other rule, the placeholder ones included, which is what ends the climbs to the
// parents in copy().
bool isMandatoryOrOptional(const UaNodeId& rule)
{
    return rule == MandatoryId || rule == OptionalId;
}

void traceModelParentLoop(const RoDidiNode* node)
{
    tracePrintLine(QStringLiteral("Loop of model parents found at %1").arg(node->nodeId().toString()), 0);
}

// A reference of a type to one of its own declarations or to a type of its
// hierarchy, resolved once per type.
struct TypeReference
{
    UaNodeId referenceTypeId;
    QPointer<RoDidiNode> target;
    bool toType = false;                // the instance references itself
    QList<UaQualifiedName> path;        // else the path below the instance
};

// What copy() needs to know about the type side of one instance.
struct TypeSide
{
    // Becomes null when the node is deleted, so an entry is not taken for a new node that happens
    // to get the same address.
    QPointer<RoDidiNode> origin;        // the node the sets were built from
    VisitedNodes declarations;
    VisitedNodes types;
    QList<QPointer<RoDidiNode>> guards; // every node in the sets
    QList<TypeReference> typeReferences;

    // A single deleted node makes the whole entry unusable, so that typeSide() builds it anew.
    // Only deletions show here; declarations or references added since do not.
    bool isIntact() const
    {
        if (!origin)
            return false;
        for (const QPointer<RoDidiNode>& node : guards) {
            if (!node)
                return false;
        }
        return true;
    }
};

} // namespace

struct DeclarationReferenceCopier::Private
{
    std::function<void(RoDidiNode*, RoDidiNode*)> referenceAdded;
    QHash<const RoDidiNode*, TypeSide> typeSides;
    // First model child by BrowseName of each node asked, for one copy() run.
    QHash<const RoDidiNode*, QHash<NameKey, RoDidiNode*>> modelChildIndex;

    const TypeSide& typeSide(RoDidiNode* origin, bool originIsType);
    RoDidiNode* modelChild(RoDidiNode* parent, const UaQualifiedName& name);
    RoDidiNode* findByPath(RoDidiNode* start, const QList<UaQualifiedName>& path);
    void addIfMissing(RoDidiNode* source, RoDidiNode* target, const UaNodeId& referenceTypeId);
};

// Returns the cached sets or builds them. For an instance origin only its descendants are
// collected, leaving types and typeReferences empty; for a type the supertypes' declarations are
// added too. The result refers into the hash and holds only until the next insertion or
// forgetTypes().
const TypeSide& DeclarationReferenceCopier::Private::typeSide(RoDidiNode* origin, bool originIsType)
{
    auto it = typeSides.find(origin);
    if (it != typeSides.end() && it->origin.data() == origin && it->isIntact())
        return it.value();

    TypeSide side;
    side.origin = origin;
    auto addDeclarations = [&side](RoDidiNode* node) {
        const QList<QPointer<RoDidiNode>> descendants = node->modelDescendants();
        for (const QPointer<RoDidiNode>& descendant : descendants) {
            if (descendant && !side.declarations.contains(descendant.data())) {
                side.declarations.insert(descendant.data());
                side.guards.append(descendant);
            }
        }
    };
    if (!originIsType) {
        addDeclarations(origin);
    } else {
        QList<RoDidiNode*> chain;
        for (RoDidiNode* type = origin; type; type = type->supertype()) {
            if (side.types.contains(type)) {
                tracePrintLine(QStringLiteral("Loop of supertypes found at %1").arg(type->nodeId().toString()), 0);
                break;
            }
            side.types.insert(type);
            side.guards.append(QPointer<RoDidiNode>(type));
            chain.append(type);
            addDeclarations(type);
        }
        // A second pass, because a subtype may refer to a declaration of a supertype, which is in
        // the set only after the whole chain has been walked.
        for (RoDidiNode* type : std::as_const(chain)) {
            const QList<QPointer<UaReference>> references = type->references();
            for (const QPointer<UaReference>& reference : references) {
                if (!reference || reference->source().data() != type)
                    continue;
                const UaNodeId referenceType = reference->referenceTypeId();
                // These describe the type itself, such as its place in the hierarchy, and would be
                // wrong on an instance.
                if (referenceType == HasSubtypeId || referenceType == HasTypeDefinitionId
                    || referenceType == HasModellingRuleId)
                    continue;
                RoDidiNode* target = reference->target().data();
                if (!target)
                    continue;
                if (side.declarations.contains(target)) {
                    side.typeReferences.append(
                        TypeReference{referenceType, QPointer<RoDidiNode>(target), false, modelParentNamePath(target)});
                } else if (side.types.contains(target)) {
                    side.typeReferences.append(TypeReference{referenceType, QPointer<RoDidiNode>(target), true, {}});
                }
                // References of a type to other nodes are not carried over.
            }
        }
    }
    return typeSides.insert(origin, side).value();
}

// Builds the index of a parent's children on the first question, so that later look-ups below the
// same parent need no walk. With two children of one BrowseName the first in the list wins; null
// when no child has the name.
RoDidiNode* DeclarationReferenceCopier::Private::modelChild(RoDidiNode* parent, const UaQualifiedName& name)
{
    auto it = modelChildIndex.find(parent);
    if (it == modelChildIndex.end()) {
        QHash<NameKey, RoDidiNode*> children;
        const QList<QPointer<RoDidiNode>> list = parent->modelChildren();
        for (const QPointer<RoDidiNode>& child : list) {
            if (child && !children.contains(keyOf(child->browseName())))
                children.insert(keyOf(child->browseName()), child.data());
        }
        it = modelChildIndex.insert(parent, children);
    }
    return it->value(keyOf(name), nullptr);
}

// Descends one BrowseName at a time; an empty path returns the start node. A step without a child
// gives null, as with an optional declaration that the instance does not have.
RoDidiNode* DeclarationReferenceCopier::Private::findByPath(RoDidiNode* start, const QList<UaQualifiedName>& path)
{
    RoDidiNode* current = start;
    for (const UaQualifiedName& name : path) {
        if (!current)
            return nullptr;
        current = modelChild(current, name);
    }
    return current;
}

void DeclarationReferenceCopier::Private::addIfMissing(RoDidiNode* source, RoDidiNode* target,
                                                       const UaNodeId& referenceTypeId)
{
    if (!source || !target)
        return;
    // The key index of the reference list answers in one look-up; a walk of
    // the list would make large instances quadratic.
    if (source->findReference(target->nodeId(), referenceTypeId, false))
        return;
    if (addReferenceChecked(source, target, referenceTypeId) && referenceAdded)
        referenceAdded(source, target);
}

DeclarationReferenceCopier::DeclarationReferenceCopier()
    : d(new Private)
{
}

DeclarationReferenceCopier::~DeclarationReferenceCopier() = default;

void DeclarationReferenceCopier::setReferenceAddedHandler(std::function<void(RoDidiNode*, RoDidiNode*)> handler)
{
    d->referenceAdded = std::move(handler);
}

void DeclarationReferenceCopier::forgetTypes()
{
    // isIntact() sees only deleted nodes, so a new declaration, a changed BrowseName or a new
    // reference of a type shows up only after this.
    d->typeSides.clear();
}

void DeclarationReferenceCopier::propagate(RoDidiNode* node)
{
    if (!node || (node->nodeClass() != RoDidiNode::Object && node->nodeClass() != RoDidiNode::Variable))
        return;
    RoDidiNode* type = findNode(node->typeDefinitionId());
    if (!type)
        return;
    // The declaration is the closer source, since its siblings can then be reached, but only while
    // the node has the declaration's type. A node given a subtype, say, is copied from that
    // subtype itself.
    RoDidiNode* source = type;
    if (QPointer<RoDidiNode> declaration = node->instanceDeclaration()) {
        if (declaration->typeDefinitionId() == node->typeDefinitionId())
            source = declaration.data();
    }
    copy(type, source, node);
}

void DeclarationReferenceCopier::copy(RoDidiNode* type, RoDidiNode* source, RoDidiNode* instance)
{
    if (!type || !source || !instance)
        return;
    // Raw child pointers from an earlier run may be stale, and the return for a vanished instance
    // below leaves the index filled, so it is emptied at the start as well as at the end.
    d->modelChildIndex.clear();
    const QPointer<RoDidiNode> instanceGuard(instance);

    QList<QPointer<RoDidiNode>> targets = instance->modelDescendants();
    targets.append(instanceGuard);

    // The top of the instance structure that the instance belongs to.
    RoDidiNode* top = instance;
    {
        VisitedNodes passed{top};
        // Climbs while the node is a Mandatory or Optional part of its parent. For Boiler1.Pipe
        // this gives Boiler1, from where siblings of Pipe can be found; a node without such a rule
        // is its own top.
        while (top->hasModelParent() && isMandatoryOrOptional(modellingRuleOf(top))) {
            RoDidiNode* parent = top->modelParent().data();
            if (parent && passed.contains(parent))
                traceModelParentLoop(parent);
            if (!parent || passed.contains(parent))
                break;
            passed.insert(parent);
            top = parent;
        }
    }

    RoDidiNode* origin = source;
    bool originIsType = true;
    // A type is its own origin. A declaration is followed up to the node that contains it, so for
    // a mandatory Pipe below BoilerType the origin is BoilerType and the sets cover Pipe's
    // siblings as well. When the climb ends at an Object or Variable, only that node's descendants
    // count.
    if (source->nodeClass() == RoDidiNode::Object || source->nodeClass() == RoDidiNode::Variable) {
        RoDidiNode* reached = source;
        VisitedNodes passed{reached};
        while (reached->hasModelParent() && isMandatoryOrOptional(reached->modellingRuleId())) {
            RoDidiNode* parent = reached->modelParent().data();
            if (parent && passed.contains(parent))
                traceModelParentLoop(parent);
            if (!parent || passed.contains(parent))
                break;
            passed.insert(parent);
            reached = parent;
        }
        origin = reached;
        originIsType = reached->nodeClass() == RoDidiNode::ObjectType
                       || reached->nodeClass() == RoDidiNode::VariableType;
    }
    // Taken by value, so that a handler calling forgetTypes() or copy() cannot pull the sets away
    // during the loops.
    const TypeSide side = d->typeSide(origin, originIsType);

    // References of the declarations the targets were made from.
    for (const QPointer<RoDidiNode>& target : std::as_const(targets)) {
        RoDidiNode* x = target.data();
        if (!x)
            continue;
        // Nodes made from declarations outside the sets, or from none, are passed over. An
        // instance made straight from a type gets its own references from typeReferences further
        // down.
        const QPointer<RoDidiNode> declaration = x->instanceDeclaration();
        if (!declaration || !side.declarations.contains(declaration.data()))
            continue;
        const QList<QPointer<UaReference>> references = declaration->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference || reference->source().data() != declaration.data())
                continue;
            const UaNodeId referenceType = reference->referenceTypeId();
            if (referenceType == HasTypeDefinitionId || referenceType == HasModellingRuleId)
                continue;
            RoDidiNode* y = reference->target().data();
            if (!y)
                continue;
            if (side.declarations.contains(y)) {
                QList<UaQualifiedName> path;
                RoDidiNode* node = nullptr;
                // With Drum below BoilerType the path is [Drum], and from the top Boiler1 it leads
                // to Boiler1.Drum.
                if (declarationBrowsePath(y, type, path)) {
                    node = d->findByPath(top, path);
                } else if (path.size() == 1) {
                    // Y's parent hangs directly below a placeholder: the
                    // instance stands for that parent's parent.
                    if (RoDidiNode* parent = y->modelParent().data()) {
                        // The path holds only Y's name here, so with a parent Motor and Y named
                        // Speed it becomes [Motor, Speed], looked up from the instance rather than
                        // from the top.
                        path.prepend(parent->browseName());
                        node = d->findByPath(instance, path);
                    }
                }
                if (node)
                    d->addIfMissing(x, node, referenceType);
            } else if (side.types.contains(y)) {
                d->addIfMissing(x, instance, referenceType);
            } else {
                d->addIfMissing(x, y, referenceType);
            }
        }
    }

    // The types' own references to their declarations.
    if (!instanceGuard)
        return;
    for (const TypeReference& reference : side.typeReferences) {
        if (!reference.target)
            continue;
        if (reference.toType) {
            d->addIfMissing(instance, instance, reference.referenceTypeId);
        } else if (RoDidiNode* node = d->findByPath(instance, reference.path)) {
            d->addIfMissing(instance, node, reference.referenceTypeId);
        }
    }
    d->modelChildIndex.clear();
}

void propagateInstanceDeclaration(RoDidiNode* node)
{
    DeclarationReferenceCopier copier;
    copier.propagate(node);
}

void copyDeclarationReferences(RoDidiNode* type, RoDidiNode* source, RoDidiNode* instance)
{
    DeclarationReferenceCopier copier;
    copier.copy(type, source, instance);
}

// Climbs the model parents and prepends each name before moving on, so the path comes out
// top-down; the name of the node where it stops with true is not included. With false the path
// keeps the names found so far: [Y] when Y's parent sits directly below a placeholder, nothing new
// when Y itself does. A loop also gives false, a null declaration true.
bool declarationBrowsePath(RoDidiNode* declaration, RoDidiNode* stopType, QList<UaQualifiedName>& path)
{
    RoDidiNode* current = declaration;
    VisitedNodes passed;
    while (current) {
        if (current == stopType || !current->hasModelParent())
            return true;
        if (passed.contains(current)) {
            traceModelParentLoop(current);
            return false;
        }
        passed.insert(current);
        RoDidiNode* parent = current->modelParent().data();
        if (!parent)
            return true;
        if (isOptionalPlaceholder(parent) || isMandatoryPlaceholder(parent))
            return false;
        path.prepend(current->browseName());
        current = parent;
    }
    return true;
}
