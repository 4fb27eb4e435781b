// GIFs written with giflib and lossless WebPs written with libwebp whose
// converted TGA is known exactly: a palette with a transparent index, flat
// blocks, interlaced rows, a first frame smaller than its screen with a
// second frame after it, of a GIF and of an animated WebP; the PNG cases'
// 8-bit RGB and RGBA pictures again.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct OtherFormatCase {
    std::string name;          // a file name, ending in .gif or .webp
    std::vector<uint8_t> file; // its bytes
    std::vector<uint8_t> rgb;  // the 320 x 200 result, top row first
};
std::vector<OtherFormatCase> GifAndWebpCases();

// A GIF of one frame of width x height on a screen of the same size.
std::vector<uint8_t> PlainGif(uint32_t width, uint32_t height);
// A lossless WebP of the pattern.
std::vector<uint8_t> PatternWebp(uint32_t width, uint32_t height);
