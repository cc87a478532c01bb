/*
 * Wraps a MiddleThing, so the number sits two members down.
 */
#pragma once

#include "middle/middlething.h"

struct TopView
{
    MiddleThing thing;
};
