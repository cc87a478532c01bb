#pragma once

// The sines of whole degrees that the graphical view's geometry reads instead
// of the maths library: entry i is sin(i degrees), i = 0 to 359.

// Builds the table once; later calls change nothing.
void buildSineTable();

// Any whole number of degrees, of either sign.
double tableSin(int degrees);
double tableCos(int degrees);
