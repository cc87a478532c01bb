#include "core/model/namespacedependencies.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "core/values/uaargument.h"

#include <QPointer>

#include <set>
#include <vector>

namespace {

bool inNamespace(const UaNodeId& id, quint16 ns)
{
    return id.namespaceIndex() == ns;
}

bool isLastNamespace(quint16 ns)
{
    return int(ns) >= namespaceCount() - 1;
}

// Argument values name DataTypes of their own.
bool argumentsUseNamespace(const UaValue& value, quint16 ns)
{
    const QList<UaExtensionObject> objects = extensionObjectsOf(value);
    for (const UaExtensionObject& object : objects) {
        if (inNamespace(object.toArgument().dataTypeId(), ns))
            return true;
    }
    return false;
}

bool fieldsUseNamespace(RoDidiNode* node, quint16 ns)
{
    auto* type = dynamic_cast<UaDataType*>(node);
    if (!type || !type->definition())
        return false;
    const int kind = type->definition()->definitionType();
    if (kind != DaAbstractEncoding::Structure && kind != DaAbstractEncoding::Union)
        return false;
    auto* structure = dynamic_cast<DaStructure*>(type->definition());
    if (!structure)
        return false;
    for (int i = 0; i < structure->childCount(); ++i) {
        DaField* field = structure->child(i);
        if (field && inNamespace(field->dataTypeId(), ns))
            return true;
    }
    return false;
}

bool attributesUseNamespace(quint16 ns, RoDidiNode* node)
{
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        return inNamespace(node->typeDefinitionId(), ns);
    case RoDidiNode::Variable:
        if (inNamespace(node->dataType(), ns) || inNamespace(node->typeDefinitionId(), ns))
            return true;
        // Any value rank: a scalar Argument names its DataType as well as
        // the elements of an argument list do.
        return node->dataType() == UaNodeId(StandardNodeIds::Argument, 0) && argumentsUseNamespace(node->value(), ns);
    case RoDidiNode::VariableType:
        return inNamespace(node->dataType(), ns);
    case RoDidiNode::DataType:
        return fieldsUseNamespace(node, ns);
    default:
        return false;
    }
}

bool referencesUseNamespace(quint16 ns, RoDidiNode* node)
{
    const quint16 own = node->nodeId().namespaceIndex();
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        if (!reference)
            continue;
        // The stored end: a dangling end counts by its NodeId.
        const UaNodeId other = reference->storedSource() == node ? reference->targetId() : reference->sourceId();
        if (other.namespaceIndex() > own)
            continue;
        if (inNamespace(reference->referenceTypeId(), ns) || inNamespace(other, ns))
            return true;
    }
    return false;
}

// The namespaces above ns, up to last, with at least one node depending on
// ns. A found namespace is not looked at again: the walk jumps to the next
// one.
std::set<quint16> directlyDependentNamespaces(quint16 ns, quint16 last = 0xFFFF)
{
    std::set<quint16> found;
    const NodeRegistry& registry = nodeRegistry();
    if (ns >= last)
        return found;
    auto it = registry.lowerBound(UaNodeId(quint32(0), quint16(ns + 1)));
    while (it != registry.cend()) {
        const quint16 n = it.key().namespaceIndex();
        if (n > last)
            break;
        RoDidiNode* node = it.value().data();
        if (node && nodeDependsOnNamespace(ns, node)) {
            found.insert(n);
            if (n == 0xFFFF)
                break;
            it = registry.lowerBound(UaNodeId(quint32(0), quint16(n + 1)));
            continue;
        }
        ++it;
    }
    return found;
}

void collectDependentNamespaces(quint16 ns, QList<quint16>& result)
{
    // Every namespace found lies above ns, so the recursion ends.
    const std::set<quint16> direct = directlyDependentNamespaces(ns);
    for (quint16 n : direct) {
        if (result.contains(n))
            continue;
        result.append(n);
        collectDependentNamespaces(n, result);
    }
}

} // namespace

UaNodeId baseNodeId(RoDidiNode* node)
{
    if (!node)
        return UaNodeId();
    if (RoDidiNode* parent = node->modelParent().data())
        return parent->nodeId();
    if (RoDidiNode* supertype = node->supertype())
        return supertype->nodeId();
    const QList<QPointer<UaReference>> references = node->references();
    for (const QPointer<UaReference>& reference : references) {
        if (reference && reference->storedTarget() == node && reference->isHierarchical())
            return reference->sourceId();
    }
    return UaNodeId();
}

bool nodeDependsOnNamespace(quint16 ns, RoDidiNode* node)
{
    if (!node)
        return false;
    if (inNamespace(baseNodeId(node), ns))
        return true;
    if (attributesUseNamespace(ns, node))
        return true;
    return referencesUseNamespace(ns, node);
}

QList<quint16> dependentNamespaces(quint16 ns)
{
    QList<quint16> result;
    collectDependentNamespaces(ns, result);
    return result;
}

bool hasDependentNamespaces(quint16 ns)
{
    if (isLastNamespace(ns))
        return false;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(quint32(0), quint16(ns + 1))); it != registry.cend(); ++it) {
        if (nodeDependsOnNamespace(ns, it.value().data()))
            return true;
    }
    return false;
}

QList<quint16> requiredNamespaces(quint16 ns)
{
    // A chain of dependence climbs the table, so only the namespaces up to ns
    // can lead to it, and each one's direct dependents are looked up once.
    std::vector<bool> leadsToNs(ns, false);
    for (int i = int(ns) - 1; i >= 0; --i) {
        for (quint16 n : directlyDependentNamespaces(quint16(i), ns)) {
            if (n == ns || leadsToNs[n]) {
                leadsToNs[size_t(i)] = true;
                break;
            }
        }
    }
    QList<quint16> result;
    for (quint16 i = 0; i < ns; ++i) {
        if (leadsToNs[i])
            result.append(i);
    }
    return result;
}

void printNamespaceDependencies(quint16 ns)
{
    if (isLastNamespace(ns))
        return;
    tracePrintLine(QStringLiteral("Nodes base on nodes in namespace %1 (%2):").arg(ns).arg(namespaceUri(ns)), 1);
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.lowerBound(UaNodeId(quint32(0), quint16(ns + 1))); it != registry.cend(); ++it) {
        RoDidiNode* node = it.value().data();
        if (!nodeDependsOnNamespace(ns, node))
            continue;
        tracePrintLine(QStringLiteral("- %1 (%2)").arg(node->browseName().name(), node->nodeId().toShortString()), 1);
    }
}
