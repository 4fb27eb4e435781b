// PNGs and JPEGs whose converted TGA is known exactly, for the tests of
// the built vgaview and of the web page: the mode's own 320 x 200, flat
// blocks it averages back (2 x 2 of a doubled screenshot, 5 x 6 of square
// pixels, cut from the middle), each colour type and depth of PNG.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "png_fixtures.h"

// A colour for every place, each channel different, so a shift, a flip or
// a swap of channels shows.
void Pattern(uint32_t x, uint32_t y, uint8_t *rgb);

// An 8-bit RGB PNG of the pattern.
PngFixture PatternPng(uint32_t width, uint32_t height);

struct ExactCase {
    const char *name; // a file name, ending in .png
    PngFixture picture;
    std::vector<uint8_t> rgb; // the 320 x 200 result, top row first
};
std::vector<ExactCase> ExactPictureCases();

// A smooth picture of width x height as a JPEG of quality 100, every
// channel at full resolution, in RGB or as Adobe's inverted CMYK (255 no
// ink, K the brightest channel), stored as CMYK or YCCK: each the same
// picture to within a level or two.
enum class JpegColours { Rgb, Cmyk, Ycck };
// The same smooth picture without loss.
PngFixture SmoothPng(uint32_t width, uint32_t height);
void WriteSmoothJpeg(const std::string &path, uint32_t width, uint32_t height, JpegColours colours);

// A JPEG of the pattern, baseline or progressive, with an EXIF block
// giving orientation unless it is 0.
void WritePatternJpeg(const std::string &path, uint32_t width, uint32_t height,
                      uint16_t orientation, bool progressive = false);
