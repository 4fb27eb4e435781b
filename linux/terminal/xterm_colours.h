// The 256 colours of xterm and the terminals that copy it: 16 system colours
// (each terminal has its own, so never chosen here), a 6 x 6 x 6 cube with
// the levels 0, 95, 135, 175, 215, 255, and 24 greys from 8 to 238.
#pragma once

#include <stdint.h>

// The cube or grey entry (16 to 255) nearest to the colour.
uint8_t NearestXtermColour(uint8_t red, uint8_t green, uint8_t blue);
