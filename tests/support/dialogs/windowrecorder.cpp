/*
 * Appends one line of text to a public list for each report, in the order of the calls, so that a
 * test can compare the whole sequence at once.
 */
#include "windowrecorder.h"

#include "core/model/rodidinode.h"

namespace {

QString idOf(const RoDidiNode* node)
{
    return node ? node->nodeId().toShortString() : QStringLiteral("-");
}

} // namespace

void WindowRecorder::nodeChanged(RoDidiNode* node, RoDidiNode* related, bool select)
{
    // The bool is written as 1 or 0, so a selected node without a related one ends in "- 1".
    calls.append(QStringLiteral("nodeChanged %1 %2 %3").arg(idOf(node), idOf(related)).arg(select));
}

void WindowRecorder::updateNodeInTree(RoDidiNode* node)
{
    calls.append(QStringLiteral("updateNodeInTree ") + idOf(node));
}

void WindowRecorder::logReferenceInserted(const UaNodeId& source, const UaNodeId& target)
{
    calls.append(QStringLiteral("logReferenceInserted %1 %2").arg(source.toShortString(), target.toShortString()));
}
