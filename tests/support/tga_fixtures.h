// TGAs of every layout the format has, written here byte by byte, with the
// same picture as a PNG, for the tests that each converts to the same screen.
#pragma once

#include <stdint.h>

#include <vector>

#include "png_fixtures.h"

struct TgaLayoutCase {
    const char *name;
    uint8_t type;       // 1 colour-mapped, 2 true colour, 3 grey; + 8 run-length coded
    uint8_t depth;      // bits a pixel: an index, a colour or a grey
    uint8_t mapDepth;   // bits a colour-map entry; 0 for no map
    uint16_t mapFirst;  // the first entry's index
    uint8_t descriptor; // 0x20 top row first, 0x10 right column first, low bits alpha
    uint8_t idLength;   // bytes of image id before the map
};

// Each bit depth, colour map, run-length coding, origin and an image id.
std::vector<TgaLayoutCase> TgaLayoutCases();

// The test picture of width x height in the layout, and the same picture as
// the PNG to hold it against: grey for a grey TGA, with alpha where a 32-bit
// TGA's header says it has alpha.
std::vector<uint8_t> TgaOfLayout(const TgaLayoutCase &layout, uint32_t width, uint32_t height);
PngFixture PngOfLayout(const TgaLayoutCase &layout, uint32_t width, uint32_t height);

// An 18-byte TGA header.
std::vector<uint8_t> TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                               uint8_t descriptor, uint16_t mapFirst = 0, uint16_t mapLength = 0,
                               uint8_t mapDepth = 0);
