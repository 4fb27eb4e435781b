// The screen as a VGA monitor shows it on a host's display: 4:3, fitted and
// centred between bars, first scaled up sharp (nearest neighbour, a whole
// factor each way), then once smoothly (linear) down to the area, so pixels
// stay crisp at any size. Written straight into the host's pixels, a band
// of rows at a time, with no picture in between.
#pragma once

#include <stdint.h>

// The widest display drawn; a wider one gets bars beyond it.
const int LargestScaledWidth = 8192;

// Rows firstRow to firstRow + rowCount - 1 of a width x height display into
// rows, pitch pixels from one row to the next. The source is sourceWidth x
// sourceHeight 32-bit pixels; channels are blended byte by byte, so any byte
// order serves, the source's and the bar's alike.
void ScaleFourByThreeRows(const uint32_t *source, int sourceWidth, int sourceHeight, uint32_t bar,
                          int width, int height, int firstRow, int rowCount, uint32_t *rows,
                          int pitch);
