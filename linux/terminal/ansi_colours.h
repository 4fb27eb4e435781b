// The 8 and 16 colours of ANSI terminals, taken as the VGA's text colours,
// which is what the Linux console shows them as: black, red, green, brown,
// blue, magenta, cyan and light grey, then their bright forms.
#pragma once

#include <stdint.h>

// The entry (0 to count - 1, count 8 or 16) nearest to the colour.
uint8_t NearestAnsiColour(uint8_t red, uint8_t green, uint8_t blue, int count);
