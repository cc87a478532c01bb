#include "core/model/istantiator.h"

#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

namespace {

const UaNodeId PropertyTypeId(68, 0);
const UaNodeId MandatoryId(78, 0);
const UaNodeId OptionalId(80, 0);
const UaNodeId MandatoryPlaceholderId(11510, 0);

} // namespace

Istantiator::Istantiator()
    : m_aggregatingReferenceTypes(RoDidiNode::subtypeIds(StandardIds::aggregates(), true))
{
}

Istantiator::~Istantiator() = default;

RoDidiNode* Istantiator::createInstance(RoDidiNode* parent, const UaNodeId& typeId, quint16 ns,
                                        bool allDeclarations, const UaNodeId& referenceTypeId)
{
    RoDidiNode* type = findNode(typeId);
    if (!type)
        return nullptr;

    int nodeClass = type->nodeClass();
    if (nodeClass == RoDidiNode::ObjectType)
        nodeClass = RoDidiNode::Object;
    else if (nodeClass == RoDidiNode::VariableType)
        nodeClass = RoDidiNode::Variable;

    RoDidiNode* node = createNode(nodeClass, uniqueNodeId(nodeClass, ns));
    if (!node)
        return nullptr;
    node->addForwardReference(typeId, StandardIds::hasTypeDefinition());

    if (typeId == PropertyTypeId) {
        // A property gets no children and is always linked as a property.
        if (parent)
            parent->addForwardReference(node->nodeId(), StandardIds::hasProperty());
    } else {
        if (parent)
            parent->addForwardReference(node->nodeId(), referenceTypeId.isNull()
                                                            ? StandardIds::organizes()
                                                            : referenceTypeId);
        QSet<const RoDidiNode*> typesVisited;
        instantiateChildren(node, typeId, false, allDeclarations, typesVisited);
    }

    // Last, so that the children's NodeIds do not depend on the name.
    copyNodeAttributes(type, node, 0, 0);
    return node;
}

void Istantiator::instantiateChildren(RoDidiNode* instance, const UaNodeId& typeId, bool insideType,
                                      bool includeOptional, QSet<const RoDidiNode*>& typesVisited)
{
    RoDidiNode* type = findNode(typeId);
    if (!instance || !type || typesVisited.contains(type))
        return;
    // A subtype loop in a model file must not recurse for ever.
    typesVisited.insert(type);

    const QList<QPointer<UaReference>> references = type->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || !reference->isHierarchical())
            continue;
        if (reference->source() != type
            || !m_aggregatingReferenceTypes.contains(reference->referenceTypeId()))
            continue;
        RoDidiNode* declaration = reference->target();
        if (!declaration)
            continue;
        if (includeOptional || declaration->modellingRuleId() == MandatoryId) {
            QSet<const RoDidiNode*> path;
            createChild(instance, declaration, reference->referenceTypeId(), insideType,
                        includeOptional, path);
        }
    }

    for (const QPointer<UaReference>& reference : references) {
        if (!reference || !reference->isHierarchical())
            continue;
        if (reference->target() != type || reference->referenceTypeId() != StandardIds::hasSubtype())
            continue;
        if (RoDidiNode* supertype = reference->source())
            instantiateChildren(instance, supertype->nodeId(), insideType, includeOptional,
                                typesVisited);
    }
}

void Istantiator::createChild(RoDidiNode* parent, RoDidiNode* declaration,
                              const UaNodeId& referenceTypeId, bool insideType, bool includeOptional,
                              QSet<const RoDidiNode*>& path)
{
    if (!parent || !declaration)
        return;

    RoDidiNode* existing = nullptr;
    if (!isChildMissing(parent, declaration->browseName(), existing)) {
        if (!existing->hasModelParent()) {
            existing->setModelParent(parent);
            existing->setInstanceDeclaration(declaration);
        }
        return;
    }
    // Declarations that aggregate each other in a loop are created once per
    // path, not for ever.
    if (path.contains(declaration))
        return;
    path.insert(declaration);

    const quint16 ns = qMax(parent->nodeId().namespaceIndex(), declaration->nodeId().namespaceIndex());
    const int nodeClass = declaration->nodeClass();
    RoDidiNode* child = createNode(nodeClass, uniqueNodeId(nodeClass, ns));
    if (!child) {
        path.remove(declaration);
        return;
    }
    copyNodeAttributes(declaration, child, 0, 0);
    child->setInstanceDeclaration(declaration);
    parent->addForwardReference(child->nodeId(), referenceTypeId);

    const QList<QPointer<UaReference>> references = declaration->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source() != declaration)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        if (m_aggregatingReferenceTypes.contains(type)) {
            RoDidiNode* target = reference->target();
            if (!target)
                continue;
            const UaNodeId rule = target->modellingRuleId();
            if ((rule == OptionalId && includeOptional) || rule == MandatoryId
                || (rule == MandatoryPlaceholderId && !insideType))
                createChild(child, target, type, insideType, includeOptional, path);
        } else if (type == StandardIds::hasTypeDefinition()) {
            if (reference->target())
                child->addForwardReference(reference->targetId(), type);
        } else if (type == StandardIds::hasModellingRule() && insideType) {
            if (reference->target())
                child->addForwardReference(reference->targetId(), type);
        }
    }

    if (declaration->hasModelParent())
        child->setModelParent(parent);
    path.remove(declaration);
}

bool Istantiator::isChildMissing(RoDidiNode* parent, const UaQualifiedName& browseName,
                                 RoDidiNode*& existing) const
{
    const QList<QPointer<UaReference>> references = parent->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference || reference->source() != parent
            || !m_aggregatingReferenceTypes.contains(reference->referenceTypeId()))
            continue;
        RoDidiNode* target = reference->target();
        if (target && target->browseName() == browseName) {
            existing = target;
            return false;
        }
    }
    return true;
}
