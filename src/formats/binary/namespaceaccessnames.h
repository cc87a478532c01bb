#pragma once

#include <QStringList>
#include <QtGlobal>

// The user (group) names that the access information of a namespace uses:
// first those named by its nodes, then those named only by the namespace's
// default access information. Names without a user behind them (an id beyond
// the list) are left out: a file would otherwise store an empty user name and
// a reader would create it.
//
// withNodes false: the caller knows that no node of the namespace has access
// information, and the nodes are not walked.
QStringList usersOfNamespace(quint16 ns, bool withNodes = true);
QStringList groupsOfNamespace(quint16 ns, bool withNodes = true);

// Appends each string of `more` that `list` does not hold yet (case-sensitive),
// in the order of `more`.
void appendMissing(QStringList& list, const QStringList& more);
