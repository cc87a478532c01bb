#include "documents/abstractnodedocument.h"

#include "core/model/noderegistry.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetvalue2.h"

// The namespace range a node may move in: a node never sits below what it
// depends on (a model may only use the models before it), nor above what
// depends on it.

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

void raiseTo(quint16& low, quint16 ns)
{
    low = qMax(low, ns);
}

// The lowest namespace below `high` holding a node that uses the reference
// type; `high` when there is none. Namespaces are scanned from 0 up, so the
// scan stops at the first user.
quint16 lowestUserOf(const UaNodeId& referenceType, quint16 high)
{
    for (quint16 ns = 0; ns < high; ++ns) {
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            for (const QPointer<UaReference>& reference : node->forwardReferences()) {
                if (reference && reference->referenceTypeId() == referenceType
                    && reference->storedSource() == node)
                    return ns;
            }
        }
    }
    return high;
}

} // namespace

void AbstractNodeDocument::updateNamespaceBounds()
{
    NodeDocumentForm& f = m_form;
    const int count = int(namespaceCount());
    quint16 high = quint16(qMax(0, count - 1));
    const RoDidiNode* parent = m_form.parent->parentNode();
    if (!parent)
        parent = m_parentNode.data();
    quint16 low = parent ? parent->nodeId().namespaceIndex() : 0;
    raiseTo(low, f.reference->nodeId().namespaceIndex());

    RoDidiNode* node = m_node.data();
    const int nodeClass = node ? int(node->nodeClass()) : 0;
    const quint16 own = node ? node->nodeId().namespaceIndex() : 0;
    const bool type = nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType
                      || nodeClass == RoDidiNode::ReferenceType || nodeClass == RoDidiNode::DataType;
    if (node && type && own != high) {
        const UaNodeId hasSubtype = ns0(StandardNodeIds::HasSubtype);
        for (const QPointer<UaReference>& reference : node->forwardReferences()) {
            if (reference && reference->source().data() == node && reference->referenceTypeId() == hasSubtype)
                high = qMin(high, reference->targetId().namespaceIndex());
        }
        if (own != high && (nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType)) {
            const UaNodeId hasTypeDefinition = ns0(StandardNodeIds::HasTypeDefinition);
            for (const QPointer<UaReference>& reference : node->references()) {
                if (reference && reference->referenceTypeId() == hasTypeDefinition
                    && reference->target().data() == node)
                    high = qMin(high, reference->sourceId().namespaceIndex());
            }
        }
    }
    if (node && own != low
        && (nodeClass == RoDidiNode::Object || nodeClass == RoDidiNode::Variable
            || nodeClass == RoDidiNode::ObjectType || nodeClass == RoDidiNode::VariableType)) {
        // modelDescendants lists each node once, so a loop ends the walk.
        for (const QPointer<RoDidiNode>& descendant : node->modelDescendants()) {
            const RoDidiNode* d = descendant.data();
            if (!d)
                continue;
            if (d->nodeClass() == RoDidiNode::Object || d->nodeClass() == RoDidiNode::Variable)
                raiseTo(low, d->typeDefinitionId().namespaceIndex());
            if (d->nodeClass() != RoDidiNode::Variable)
                continue;
            raiseTo(low, d->dataType().namespaceIndex());
            const UaValue value = d->value();
            if (d->dataType() == ns0(StandardNodeIds::Argument) && d->valueRank() == 1 && !value.isNull()
                && value.valueType() == UaValue::ExtensionObject) {
                for (const UaExtensionObject& element : value.extensionObjects())
                    raiseTo(low, element.toArgument().dataTypeId().namespaceIndex());
            }
        }
    }
    const int shown = f.nodeClass->nodeClass();
    if (shown == RoDidiNode::Variable || shown == RoDidiNode::VariableType)
        raiseTo(low, f.dataType->nodeId().namespaceIndex());
    if (shown == RoDidiNode::Object || shown == RoDidiNode::Variable)
        raiseTo(low, f.typeDefinition->nodeId().namespaceIndex());
    if (shown == RoDidiNode::ReferenceType && node)
        high = lowestUserOf(node->nodeId(), high);
    if (node && own < low)
        low = own;
    f.namespaceField->setMinimumNamespaceIndex(low);
    f.namespaceField->setMaximumNamespaceIndex(high);
    const quint16 chosen = namespaceIndex();
    f.browseName->setMaximumNamespaceIndex(chosen);
    f.reference->setMaximumNamespaceIndex(chosen);
    f.value->setMaximumNamespaceIndex(chosen);
}
