/*
 * Adds references under the rules that hold for them and answers questions about reference
 * targets, value ranks and argument properties. Type checks ask RoDidiNode for the ids of a type
 * and its subtypes, so subtypes defined in a model count too. Only addReferenceChecked changes
 * nodes; the others just read.
 */
#include "core/model/checkedreferences.h"

#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Joined to the present value by OR, so other bits survive: 0x04 becomes 0x05.
const quint8 SubscribeToEvents = 0x01;

} // namespace

QPointer<UaReference> addReferenceChecked(RoDidiNode* source, RoDidiNode* target,
                                          const UaNodeId& referenceTypeId)
{
    if (!source || !target)
        return {};
    if (source == target
        && RoDidiNode::subtypeIds(StandardIds::hierarchicalReferences(), true).contains(referenceTypeId)) {
        tracePrintLine(QStringLiteral("Ignored hierarchical reference from %1 to itself")
                           .arg(source->browseName().name()),
                       1);
        return {};
    }

    auto* reference = new UaReference(source, target, referenceTypeId);
    const bool heldBySource = source->addReference(reference);
    const bool heldByTarget = target->addReference(reference);
    QPointer<UaReference> result(reference);
    // The new object may be deleted only when both ends declined it; if one end took it, that end
    // still refers to it.
    if (!heldBySource && !heldByTarget) {
        // An equal reference is there already: keep that one, not a second
        // object that neither end holds.
        delete reference;
        result = source->findReference(target->nodeId(), referenceTypeId, false);
    }

    // Only the standard types: a model's own reference type may reuse the
    // numbers in its namespace.
    if (StandardIds::is(referenceTypeId, StandardNodeIds::HasEventSource)
        || StandardIds::is(referenceTypeId, StandardNodeIds::HasNotifier))
        source->setEventNotifier(source->eventNotifier() | SubscribeToEvents);
    return result;
}

bool isHistoricalConfigurationReference(RoDidiNode* target, const UaNodeId& referenceTypeId)
{
    if (!RoDidiNode::subtypeIds(ns0(StandardNodeIds::HasHistoricalConfiguration), true).contains(referenceTypeId))
        return false;
    if (!target || target->nodeClass() != RoDidiNode::Object)
        return false;
    return RoDidiNode::subtypeIds(ns0(StandardNodeIds::HistoricalDataConfigurationType), true)
        .contains(target->typeDefinitionId());
}

bool valueRankFits(int valueRank, int allowedValueRank)
{
    if (valueRank == allowedValueRank)
        return true;
    // The declared rank picks the case. Declared 0 accepts 1, 2 or 3 but not -1; declared -3
    // accepts a scalar (-1) or one dimension (1). A declared 1 or -1 accepts only itself, through
    // the equality test above.
    switch (allowedValueRank) {
    case -3:
        return valueRank == -1 || valueRank == 1;
    case -2:
        return true;
    case 0:
        return valueRank > 0;
    default:
        return false;
    }
}

// Goes by type definition, data type and rank; the BrowseName is not compared, so a property with
// another name passes as well.
bool isArgumentsProperty(RoDidiNode* node)
{
    if (!node)
        return false;
    if (node->typeDefinitionId() != ns0(StandardNodeIds::PropertyType))
        return false;
    if (node->dataType() != ns0(StandardNodeIds::Argument))
        return false;
    return node->valueRank() == 1;
}
