// Any decoded picture as the 320 x 200 TGA the program reads: scaled,
// keeping its shape, to cover 320 x 200 and cut from its middle; each new
// pixel the average of the part of the picture it covers (fractional edges
// weighed by how much they cover), rounded to nearest; transparency over
// black. The host decodes and hands over rows in any order, each pixel
// once, so memory stays the same whatever the picture's size.
#pragma once

#include <stdint.h>

#include "pc/hardware/vga_memory.h"

const uint32_t TgaHeaderBytes = 18;
const uint32_t TgaPixelBytes = 3; // blue, green, red
const uint32_t TgaFileBytes = TgaHeaderBytes + DisplayWidth * DisplayHeight * TgaPixelBytes;

// Pictures past these are refused: enough for any camera, while the sums
// below stay exact in 64 bits.
const uint32_t LargestPictureSide = 65535;
const uint32_t LargestPicturePixels = 1u << 28; // 268,435,456, such as 16384 x 16384

// Past the limits above: for a decoder to refuse before it decodes.
bool PictureTooLarge(uint32_t width, uint32_t height);

// The smallest n of n / denominator at which a picture of width x height,
// turned as EXIF's orientation says, still covers 320 x 200 (denominator
// when even whole it does not): how far a decoder that shrinks as it
// decodes, rounding its sizes up as libjpeg does in eighths, may go and the
// converter still not enlarge it.
uint32_t SmallestCoveringScale(uint32_t width, uint32_t height, uint8_t orientation,
                               uint32_t denominator);

// Starts a picture of width x height stored pixels, shown turned as EXIF's
// orientation 1 to 8 says (any other value is 1). False when it is empty or
// past the limits above.
bool StartPictureConversion(uint32_t width, uint32_t height, uint8_t orientation);

// Pixels of stored row `row`: `count` of them, 8 bits a channel, `channels`
// 3 (RGB) or 4 (RGBA, not premultiplied), at stored columns first,
// first + step, first + 2 * step, ... (an interlaced pass gives step > 1).
void AddPictureRow(uint32_t row, const uint8_t *pixels, uint32_t channels, uint32_t first,
                   uint32_t step, uint32_t count);

// Writes the TGA, TgaFileBytes long: 320 x 200, 24-bit, uncompressed,
// bottom row first, as ImageMagick writes it.
void FinishPictureConversion(uint8_t *tga);

// The size, as shown, that the started picture is scaled to before the cut
// from its middle: one side the display's, the other at least the display's.
struct ScaledSize {
    uint32_t width, height;
};
ScaledSize ConversionScaledSize();
