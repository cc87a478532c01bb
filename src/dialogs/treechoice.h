#pragma once

#include <functional>

class QAbstractItemView;
class QObject;
class RoDidiNode;

// What the dialogs' trees over the address space let a user choose: the
// current row, while it is selected, its node still exists and the model's
// flags make it selectable and enabled. A kept tree brings back its current
// row from an earlier dialog, so the test is made anew on every change and
// before a choice is taken.

// Null when the current row may not be chosen (or the view shows no tree of
// the address space).
RoDidiNode* choosableCurrentNode(const QAbstractItemView* view);

// Runs `update` after each change of the view's current row or selection,
// for as long as the receiver lives. The view's model must be set first.
void watchCurrentRow(QAbstractItemView* view, QObject* receiver, const std::function<void()>& update);
