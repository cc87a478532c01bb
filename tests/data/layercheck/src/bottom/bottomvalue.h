/*
 * Holds a single number that starts at zero.
 */
#pragma once

struct BottomValue
{
    int number = 0;
};
