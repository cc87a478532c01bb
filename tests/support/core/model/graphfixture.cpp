/*
 * Creates nodes in the global registry, links them into the standard reference type tree and
 * renders a node's reference list as text that tests can compare. buildReferenceTypes creates its
 * nodes through node and links them through addSubtype, which finds the supertype by NodeId.
 * Nothing here clears old nodes except reset, so call it before building again.
 */
#include "graphfixture.h"

#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"

#include <QStringList>

namespace GraphFixture {

void reset()
{
    clearInformationModel();
}

RoDidiNode* node(const UaNodeId& id, const QString& name, int nodeClass)
{
    // Unspecified bypasses the factory. A class for which createNode answers null falls back to a
    // plain node, so callers get a node either way.
    RoDidiNode* n = nodeClass == RoDidiNode::Unspecified ? new RoDidiNode(id) : createNode(nodeClass, id);
    if (!n)
        n = new RoDidiNode(id);
    n->setBrowseName(UaQualifiedName(name, id.namespaceIndex()));
    n->setDisplayName(UaLocalizedText(name, QString()));
    return n;
}

void addSubtype(const UaNodeId& supertype, const UaNodeId& subtype)
{
    // A supertype that is not registered is skipped silently, and no link is made.
    if (RoDidiNode* super = findNode(supertype))
        super->addForwardReference(subtype, StandardIds::hasSubtype());
}

void buildReferenceTypes()
{
    struct Type
    {
        quint32 id;
        const char* name;
        quint32 supertype;
    };
    static const Type types[] = {
        {31, "References", 0},          {32, "NonHierarchicalReferences", 31},
        {33, "HierarchicalReferences", 31}, {34, "HasChild", 33},
        {35, "Organizes", 33},          {36, "HasEventSource", 33},
        {37, "HasModellingRule", 32},   {38, "HasEncoding", 32},
        {40, "HasTypeDefinition", 32},  {44, "Aggregates", 34},
        {45, "HasSubtype", 34},         {46, "HasProperty", 44},
        {47, "HasComponent", 44},       {48, "HasNotifier", 36},
        {49, "HasOrderedComponent", 47}, {50, "HasModelParent", 32},
    };
    for (const Type& type : types)
        node(ns0(type.id), QString::fromLatin1(type.name), RoDidiNode::ReferenceType);
    // Links are made in a second pass, when all the nodes exist, so the table order does not
    // matter. A supertype of 0 marks the root, References 31.
    for (const Type& type : types) {
        if (type.supertype)
            addSubtype(ns0(type.supertype), ns0(type.id));
    }
}

QString referenceOrder(const RoDidiNode* n)
{
    QStringList names;
    // Forward to B, inverse from A and forward to an unloaded node gives "B,<A,-". An inverse
    // reference whose source is not loaded gives "<-".
    for (const QPointer<UaReference>& r : n->references()) {
        if (!r)
            continue;
        const bool forward = r->source().data() == n;
        RoDidiNode* other = forward ? r->target().data() : r->source().data();
        const QString name = other ? other->displayName().text() : QStringLiteral("-");
        names.append(forward ? name : QStringLiteral("<") + name);
    }
    return names.join(QLatin1Char(','));
}

} // namespace GraphFixture
