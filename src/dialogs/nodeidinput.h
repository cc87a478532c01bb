#pragma once

class UaNodeId;

// Whether a NodeId field names no node: its identifier is empty (a numeric 0,
// an empty text, the null GUID, no bytes), in whichever namespace. A field
// keeps its namespace when its identifier is cleared, so "null" alone would
// let such a NodeId through as a new node's.
bool isNodeIdMissing(const UaNodeId& id);
