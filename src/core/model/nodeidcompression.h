#pragma once

#include <QtGlobal>

// Renumbering a model's numeric NodeIds so that they become contiguous.

// Gives the numeric NodeIds of ns with an identifier of at least start new
// identifiers from start (or from 1), keeping their order; identifiers below
// start stay and are skipped. Every node moves through its own NodeId setter,
// so references and DataType uses follow; ExtensionObject type ids naming a
// moved node are carried over too. When anything moved, ns and the
// namespaces depending on it are marked modified.
void compressNumericNodeIds(quint16 ns, quint32 start, bool startAtOne);

// The lowest identifier n >= from such that no node holds the numeric NodeId
// (n, ns).
quint32 nextFreeNumericIdentifier(quint16 ns, quint32 from);

// nextFreeNumericIdentifier(ns, startAtOne ? 1 : start).
quint32 firstFreeNumericIdentifier(quint16 ns, quint32 start, bool startAtOne);
