// PNG files for tests, written with libpng: any colour type, depth and
// interlacing, so each of the converter's paths has a small picture.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct PngFixture {
    uint32_t width = 0, height = 0;
    int colourType = 2; // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t>
        samples; // rows top first, packed as the PNG stores them (16-bit big-endian)
    std::vector<uint8_t> palette;      // for type 3: red, green, blue for each entry
    std::vector<uint8_t> paletteAlpha; // for type 3: tRNS, one alpha an entry
};

void WritePngFixture(const std::string &path, const PngFixture &picture);

// A TGA in the program's layout from rows of red, green, blue, top first,
// 320 x 200: the bytes the converter must give for a picture it only cuts.
std::vector<uint8_t> TgaFromRgbRows(const std::vector<uint8_t> &rgb);
