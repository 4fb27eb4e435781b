// Any decoded picture as the 320 x 200 TGA the program reads, as it is seen
// on the 4:3 screen (each of the mode's pixels 1.2 times as tall as wide):
// the picture, of square pixels, scaled keeping its shape to cover 320 x 240
// and cut from its middle (or to fit inside it, with black bars), then that
// 320 x 240 squeezed to 320 x 200; a picture of 320 x 200 or 640 x 400 is
// the mode's own, taken as it is or averaged 2 x 2. Each new pixel the
// average of the part of the picture it covers (fractional edges weighed by
// how much they cover), rounded to nearest; transparency over black. The
// host decodes and hands over rows in any order, each pixel once, so memory
// stays the same whatever the picture's size.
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

// Cover: the screen filled, the picture's edges cut; contain: the whole
// picture, bars of black (palette entry 0) beside or above and below it.
enum class PictureFit : uint8_t { Cover, Contain };

// Past the limits above: for a decoder to refuse before it decodes.
bool PictureTooLarge(uint32_t width, uint32_t height);

// The smallest n of n / denominator at which a picture of width x height,
// turned as EXIF's orientation says, is still no smaller than what it is
// scaled to (denominator when even whole it is, and for the mode's own
// sizes): how far a decoder that shrinks as it decodes, rounding its sizes
// up as libjpeg does in eighths, may go and the converter still not enlarge
// it. Never to 320 x 200 or 640 x 400, which would be taken as the mode's.
uint32_t SmallestCoveringScale(uint32_t width, uint32_t height, uint8_t orientation, PictureFit fit,
                               uint32_t denominator);

// Starts a picture of width x height stored pixels, shown turned as EXIF's
// orientation 1 to 8 says (any other value is 1). False when it is empty or
// past the limits above.
bool StartPictureConversion(uint32_t width, uint32_t height, uint8_t orientation, PictureFit fit);

// Pixels of stored row `row`: `count` of them, 8 bits a channel, `channels`
// 3 (RGB) or 4 (RGBA, not premultiplied), at stored columns first,
// first + step, first + 2 * step, ... (an interlaced pass gives step > 1).
void AddPictureRow(uint32_t row, const uint8_t *pixels, uint32_t channels, uint32_t first,
                   uint32_t step, uint32_t count);

// Writes the TGA, TgaFileBytes long: 320 x 200, 24-bit, uncompressed,
// bottom row first, as ImageMagick writes it.
void FinishPictureConversion(uint8_t *tga);

// The size, as shown, that the started picture is scaled to in the 320 x 240
// frame before the cut from its middle or the bars: one side the frame's,
// the other at least it (cover) or at most it (contain); 320 x 200 and
// 640 x 400 as the mode's own, at 320 x 200.
struct ScaledSize {
    uint32_t width, height;
};
ScaledSize ConversionScaledSize();
