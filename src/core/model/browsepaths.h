#pragma once

#include "core/values/uaqualifiedname.h"

#include <QList>

class RoDidiNode;

// A browse path names a node below a start node by the BrowseNames on the
// way down, the first name being a child of the start node.

// The key order of maps keyed by browse paths: shorter paths first, then the
// first differing name decides (by text, then by namespace index).
bool browsePathLessThan(const QList<UaQualifiedName>& a, const QList<UaQualifiedName>& b);

// Follows Aggregates and its subtypes from the start node, taking at each
// step the first matching reference in list order. result is null unless
// the whole path was found; an empty path names the start node.
bool resolveBrowsePath(const QList<UaQualifiedName>& path, RoDidiNode* start, RoDidiNode*& result);

// The parent of the node the path names: the path without its last name.
// A path of one name (or none) gives the start node. On failure result is
// left as it was.
bool resolveBrowsePathParent(const QList<UaQualifiedName>& path, RoDidiNode* start, RoDidiNode*& result);
