/*
 * Writes trace lines about changed types and deleted nodes, each function returning early when the
 * level is not shown.
 */
#include "codegenerator/typechangereport.h"

#include "core/model/istantiator.h"
#include "core/model/rodidinode.h"
#include "core/values/traceoutput.h"

void reportTypeModified(const QPointer<RoDidiNode>& node, int level)
{
    // Tested first so that the search for instances is not made for output nobody sees: with trace
    // level 1, a call at level 2 ends here.
    if (level > traceLevel() || node.isNull())
        return;
    tracePrintLine(QStringLiteral("%1 (%2) modified")
                       .arg(node->displayName().text(), node->nodeId().toShortString()),
                   level);
    const RoDidiNode::NodeClass nodeClass = node->nodeClass();
    // Other classes, such as data types, get only the line above.
    if (nodeClass != RoDidiNode::ObjectType && nodeClass != RoDidiNode::VariableType)
        return;
    const QList<RoDidiNode*> instances = instancesOfType(node.data());
    for (RoDidiNode* instance : instances) {
        tracePrintLine(QStringLiteral("    Effect on %1 (%2) by modifying type")
                           .arg(instance->displayName().text(), instance->nodeId().toShortString()),
                       level);
    }
}

void reportNodesDeleted(const QList<DeletedNode>& nodes, int level)
{
    if (level > traceLevel())
        return;
    // An empty list writes nothing, not even a heading.
    for (const DeletedNode& node : nodes) {
        tracePrintLine(QStringLiteral("    %1 (%2) deleted").arg(node.browseName.name(), node.nodeId.toShortString()),
                       level);
    }
}
