#pragma once

#include <QList>
#include <QtGlobal>

// Deletes the references and internal references held by the nodes of the
// namespace whose other end is still not loaded, one information line each.
// Asking a dangling reference for its ends attaches it to a node loaded since,
// so such a reference is kept. True when nothing was incomplete.
//
// Run it once after every model of one load is in: run after each model, the
// references of a model to a model loaded after it would be lost.
bool removeIncompleteReferences(quint16 ns);

// The same for every namespace of one load, after all of them were imported.
// True when none of them held an incomplete reference.
bool removeIncompleteReferences(const QList<quint16>& namespaces);
