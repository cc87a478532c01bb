/*
 * Answers sines and cosines of whole degrees from a table of 360 entries filled on first use.
 */
#include "views/sinetable.h"

#include <QtMath>

#include <array>

namespace {

const std::array<double, 360>& sineTable()
{
    static const std::array<double, 360> table = [] {
        std::array<double, 360> t{};
        for (int i = 0; i < 360; ++i)
            t[std::size_t(i)] = qSin(i / 180.0 * M_PI);
        return t;
    }();
    return table;
}

// The remainder of a negative number is negative or zero, hence the added turn: -90 gives 270,
// while 30 becomes 390 and then 30 again.
int tableIndex(qint64 degrees)
{
    return int(((degrees % 360) + 360) % 360);
}

} // namespace

void buildSineTable()
{
    sineTable();
}

double tableSin(int degrees)
{
    return sineTable()[std::size_t(tableIndex(degrees))];
}

double tableCos(int degrees)
{
    // Widened so that the quarter turn cannot overflow.
    return sineTable()[std::size_t(tableIndex(qint64(degrees) + 90))];
}
