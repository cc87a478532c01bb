#pragma once

#include "core/values/uanodeid.h"

#include <QPointer>

class RoDidiNode;
class UaReference;

// The one way in which editors, importers and the instance creator add a
// reference: a new UaReference handed to both ends. A hierarchical reference
// from a node to itself is refused (null, with an information line); a
// HasEventSource (i=36) or HasNotifier (i=48) reference sets bit 0
// (SubscribeToEvents) of the source's EventNotifier. When the source already
// holds an equal reference, that one is answered and nothing is added.
QPointer<UaReference> addReferenceChecked(RoDidiNode* source, RoDidiNode* target,
                                          const UaNodeId& referenceTypeId);

// The reference type is HasHistoricalConfiguration or below it, and the
// target is an Object of HistoricalDataConfigurationType or a subtype.
bool isHistoricalConfigurationReference(RoDidiNode* target, const UaNodeId& referenceTypeId);

// Whether a ValueRank is allowed where allowedValueRank is declared.
bool valueRankFits(int valueRank, int allowedValueRank);

// A one-dimensional Argument property (InputArguments, OutputArguments).
bool isArgumentsProperty(RoDidiNode* node);
