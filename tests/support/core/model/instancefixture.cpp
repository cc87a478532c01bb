/*
 * Extends NamespaceFixture's address space with the types and namespaces that instance tests need,
 * and reads instances back for comparison. The queries walk a node's own reference list, which
 * mixes both directions, and keep entries whose source is that node. childNames and child share
 * the isAggregating test, and childAt repeats child for each part of a path. Passing a null node
 * gives an empty list, a null pointer or a null NodeId instead of failing.
 */
#include "instancefixture.h"

#include "namespacefixture.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"

namespace InstanceFixture {

using NamespaceFixture::makeNode;
using NamespaceFixture::ns0;

void buildBaseModel()
{
    NamespaceFixture::buildBaseModel();
    RoDidiNode* rule = makeNode(RoDidiNode::Object, ns0(OptionalPlaceholder), QStringLiteral("OptionalPlaceholder"));
    rule->addForwardReference(ns0(77), StandardIds::hasTypeDefinition());

    // Each DataType is created before addSubtype names it, from the top down. Int32 ends up with
    // the chain 6, 27, 26, 24, and Double with 11, 26, 24.
    makeNode(RoDidiNode::DataType, ns0(Number), QStringLiteral("Number"));
    NamespaceFixture::addSubtype(ns0(24), ns0(Number));
    makeNode(RoDidiNode::DataType, ns0(27), QStringLiteral("Integer"));
    NamespaceFixture::addSubtype(ns0(Number), ns0(27));
    makeNode(RoDidiNode::DataType, ns0(Int32), QStringLiteral("Int32"));
    NamespaceFixture::addSubtype(ns0(27), ns0(Int32));
    makeNode(RoDidiNode::DataType, ns0(Double), QStringLiteral("Double"));
    NamespaceFixture::addSubtype(ns0(Number), ns0(Double));
    makeNode(RoDidiNode::DataType, ns0(String), QStringLiteral("String"));
    NamespaceFixture::addSubtype(ns0(24), ns0(String));
    makeNode(RoDidiNode::DataType, ns0(Argument), QStringLiteral("Argument"));
    NamespaceFixture::addSubtype(ns0(22), ns0(Argument));

    makeNode(RoDidiNode::ObjectType, ns0(FolderType), QStringLiteral("FolderType"));
    NamespaceFixture::addSubtype(ns0(NamespaceFixture::BaseObjectType), ns0(FolderType));

    // The order of these calls sets the indexes 1, 2 and 3 that tests use in their NodeIds.
    addNamespace(QStringLiteral("urn:types"));
    addNamespace(QStringLiteral("urn:model"));
    addNamespace(QStringLiteral("urn:extra"));
}

static bool isAggregating(const UaNodeId& type)
{
    // A fixed list of ids, with no look at the subtype tree: a child linked only by
    // HasOrderedComponent 49 does not count as aggregated.
    static const QList<quint32> family{44, 46, 47, 14936};
    // The namespace and the identifier kind are tested first, so a number from another namespace
    // or a string id cannot match.
    return type.namespaceIndex() == 0 && type.identifierType() == UaNodeId::Numeric
           && family.contains(type.numericIdentifier());
}

QStringList childNames(const RoDidiNode* node)
{
    QStringList names;
    if (!node)
        return names;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source().data() == node && reference->target()
            && isAggregating(reference->referenceTypeId()))
            names.append(reference->target()->browseName().name());
    }
    return names;
}

RoDidiNode* child(const RoDidiNode* node, const QString& name)
{
    if (!node)
        return nullptr;
    // With several children of the same name, the one earliest in the reference list wins. The
    // BrowseName's namespace is not compared.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source().data() == node && reference->target()
            && isAggregating(reference->referenceTypeId()) && reference->target()->browseName().name() == name)
            return reference->target();
    }
    return nullptr;
}

RoDidiNode* childAt(const RoDidiNode* node, const QString& path)
{
    const RoDidiNode* current = node;
    // "Motor/Speed" looks for Motor below the node, then Speed below Motor, and stops at the first
    // missing part. An empty path still yields one empty name, so it looks for a child with an
    // empty name and does not answer the node itself.
    for (const QString& name : path.split(QLatin1Char('/'))) {
        current = child(current, name);
        if (!current)
            return nullptr;
    }
    // The walk starts from a const node, so the pointer is const until the caller gets it back as
    // a mutable one.
    return const_cast<RoDidiNode*>(current);
}

UaNodeId linkType(const RoDidiNode* parent, const RoDidiNode* child)
{
    if (!parent || !child)
        return UaNodeId();
    // Reference types of every kind count here, not just the aggregating ones, so the list order
    // decides when two references join the same pair.
    for (const QPointer<UaReference>& reference : parent->references()) {
        if (reference && reference->source().data() == parent && reference->target().data() == child)
            return reference->referenceTypeId();
    }
    return UaNodeId();
}

QStringList forwardReferences(const RoDidiNode* node)
{
    QStringList list;
    if (!node)
        return list;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (!reference || reference->source().data() != node)
            continue;
        const UaNodeId type = reference->referenceTypeId();
        if (type == StandardIds::hasTypeDefinition() || type == StandardIds::hasModellingRule())
            continue;
        const RoDidiNode* target = reference->target().data();
        // A HasComponent reference to Speed becomes "47->Speed", and a target that is not loaded
        // becomes "?". The type's namespace is not part of the text.
        list.append(QStringLiteral("%1->%2")
                        .arg(type.numericIdentifier())
                        .arg(target ? target->browseName().name() : QStringLiteral("?")));
    }
    // Sorting compares text, so "46->Z" comes before "47->A". Duplicates stay, so a doubled
    // reference still shows up in a comparison.
    list.sort();
    return list;
}

int nodeCount()
{
    int count = 0;
    // Registry entries are guarded pointers that turn null when their node is deleted; those are
    // not counted.
    for (const QPointer<RoDidiNode>& node : nodeRegistry())
        count += node ? 1 : 0;
    return count;
}

} // namespace InstanceFixture
