#pragma once

#include "core/values/uanodeid.h"

// The folders of the address space's frame (Root, Types, Views and the type
// folders): their place and content come with the base model, never from a
// user's edit. Objects is not one of them.
bool isStandardFolder(const UaNodeId& id);
