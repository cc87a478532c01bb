/*
 * Supplies a BottomValue with number 1, distinct from the default zero.
 */
#pragma once

#include "bottom/bottomvalue.h"

inline BottomValue bottomFixture()
{
    return BottomValue {1};
}
