// The 256-colour mode with the fixed 3-3-2 palette, and plotting one pixel.
#pragma once

#include <stdint.h>

#include "display/display_machine.h"

// rrrgggbb: 3 bits of red, 3 of green, 2 of blue.
typedef uint8_t ColourIndex;

// Mode 13h (display memory cleared to entry 0), then the whole palette.
void InitGraphics();
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// Keeps the top bits of each channel.
inline ColourIndex ToColourIndex(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<ColourIndex>((red & 0xE0) | ((green >> 5) << 2) | (blue >> 6));
}

// No bounds test: x is 0 to 319, y 0 to 199.
void PlotPixel(uint16_t x, uint16_t y, uint8_t red, uint8_t green, uint8_t blue);
