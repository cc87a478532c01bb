/*
 * Wraps a BottomValue, adding one level of nesting around its number.
 */
#pragma once

#include "bottom/bottomvalue.h"

struct MiddleThing
{
    BottomValue value;
};
