/*
 * Stores a pixel as one palette index, row after row.
 */
#include "display/display_machine.h"
#include "display/graphics.h"

void PlotPixel(uint16_t x, uint16_t y, uint8_t red, uint8_t green, uint8_t blue) {
    // The last pixel, 319 across and 199 down, is at 63999, within 16 bits.
    StoreDisplayByte(static_cast<uint16_t>(y * DisplayWidth + x), ToColourIndex(red, green, blue));
}
