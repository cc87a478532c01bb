/*
 * Finds the references and internal references of a namespace's nodes that lack a source or
 * target, then deletes them. The walk only gathers QPointers and writes the trace lines; deletion
 * follows once the nodes are done. The overload for several namespaces runs this for one after the
 * other and joins the results.
 */
#include "formats/binary/referencecompleteness.h"

#include "core/model/internalreference.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/traceoutput.h"

#include <QPointer>

bool removeIncompleteReferences(quint16 ns)
{
    QList<QPointer<UaReference>> incomplete;
    QList<QPointer<InternalReference>> incompleteInternal;

    // Nothing is deleted during the walk.
    const QList<QPointer<RoDidiNode>> nodes = namespaceNodes(ns);
    for (const QPointer<RoDidiNode>& node : nodes) {
        if (!node)
            continue;
        const QList<QPointer<UaReference>> references = node->references();
        for (const QPointer<UaReference>& reference : references) {
            if (!reference)
                continue;
            if (reference->source() && reference->target())
                continue;
            tracePrintLine(QStringLiteral("Incomplete reference detected: %1 (%2)")
                               .arg(node->browseName().name(), node->nodeId().toShortString()),
                           1);
            incomplete.append(reference);
        }
        const QList<QPointer<InternalReference>> internals = node->internalReferences();
        for (const QPointer<InternalReference>& internal : internals) {
            if (!internal)
                continue;
            if (internal->source() && internal->target())
                continue;
            tracePrintLine(QStringLiteral("Incomplete internal reference detected: %1 (%2)")
                               .arg(node->browseName().name(), node->nodeId().toShortString()),
                           1);
            incompleteInternal.append(internal);
        }
    }

    // A QPointer becomes null when its object is deleted, so an entry listed twice, or removed
    // along with an earlier one, is not deleted again.
    for (const QPointer<UaReference>& reference : std::as_const(incomplete)) {
        if (reference)
            delete reference.data();
    }
    for (const QPointer<InternalReference>& internal : std::as_const(incompleteInternal)) {
        if (internal)
            delete internal.data();
    }
    // The lists keep their entries, now null, after the deletion, so being empty still means that
    // nothing was found.
    return incomplete.isEmpty() && incompleteInternal.isEmpty();
}

bool removeIncompleteReferences(const QList<quint16>& namespaces)
{
    bool complete = true;
    for (quint16 ns : namespaces) {
        // A false result does not end the loop; the remaining namespaces are still processed.
        if (!removeIncompleteReferences(ns))
            complete = false;
    }
    return complete;
}
