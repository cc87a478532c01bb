/*
 * Builds a MiddleThing around bottomFixture(), so its number is 1.
 */
#pragma once

#include "bottomfixture.h"
#include "middle/middlething.h"

inline MiddleThing middleFixture()
{
    return MiddleThing {bottomFixture()};
}
