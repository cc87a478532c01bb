/*
 * Exits with 0 if the fixture's 1 arrives through the nested structs, otherwise 1.
 */
#include "middlefixture.h"
#include "top/topview.h"

int main()
{
    const TopView view {middleFixture()};
    return view.thing.value.number == 1 ? 0 : 1;
}
