// Where the screen goes in a terminal that shows pixels: one image over the
// cells above the last text row (an image reaching it scrolls the screen),
// the picture in it 4:3 at the largest size that fits (a whole multiple of
// 320 x 240 where that fills 90 % of it), its corner on a cell's; the bars
// around it in DAC entry 0, as the window has them. Scaled by nearest
// neighbour, by pixel centres: every colour exact, and where the factor is
// not whole, the pixels one line wider are spread evenly.
#pragma once

#include <stdint.h>

#include <vector>

#include "screen/screen_geometry.h"

struct PixelLayout {
    int cellWidth;
    int cellHeight;
    int imageWidth; // from the terminal's top left corner
    int imageHeight;
    ScreenArea picture; // within the image
};

// For a terminal of columns x rows cells; maxWidth, maxHeight the largest
// image it takes, 0 for no limit.
PixelLayout LayOutPixels(int columns, int rows, int cellWidth, int cellHeight, int maxWidth,
                         int maxHeight);
// The image as DAC entries, a byte a pixel: display memory scaled to the
// picture by nearest neighbour, entry 0 around it.
void DrawPixelImage(const uint8_t *displayMemory, const PixelLayout &layout,
                    std::vector<uint8_t> *image);
// The smallest rectangle of whole cells holding every pixel that differs
// between the images, or whose DAC entry does (a colour redefined does not
// recolour what was drawn in it); false when none does.
bool ChangedCells(const std::vector<uint8_t> &before, const uint8_t paletteBefore[256][3],
                  const std::vector<uint8_t> &now, const uint8_t palette[256][3],
                  const PixelLayout &layout, ScreenArea *area);
