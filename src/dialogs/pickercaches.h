#pragma once

class RoDidiNode;

// The trees the node, parent and target pickers keep between calls, kept in
// line by the main window: the node pickers' caches first, before the
// window's own tree, so that a tree never shows a node the other one lost.

// Before a project is loaded and when it is closed.
void clearPickerCaches();
// After every edit that reaches the node.
void updateNodeInPickers(RoDidiNode* node);
// After models were added.
void rebuildPickers();
