/*
 * Fits the 4:3 picture into the terminal's cells, scales display memory into it and finds which
 * cells changed since an earlier image. LayOutPixels settles the sizes and the other two rely on
 * them: ChangedCells indexes both images by one layout, so both must have been drawn with it.
 * Pixels stay DAC entries throughout, so a palette change has to be compared separately.
 */
#include "linux/terminal/pixel_layout.h"

#include <stddef.h>
#include <string.h>

PixelLayout LayOutPixels(int columns, int rows, int cellWidth, int cellHeight, int maxWidth,
                         int maxHeight) {
    PixelLayout layout = {};
    // Both sizes are divisors below and in ChangedCells, so zero or less becomes 1.
    layout.cellWidth = cellWidth > 0 ? cellWidth : 1;
    layout.cellHeight = cellHeight > 0 ? cellHeight : 1;
    layout.imageWidth = columns * layout.cellWidth;
    layout.imageHeight = (rows > 1 ? rows - 1 : 1) * layout.cellHeight;
    if (maxWidth > 0 && layout.imageWidth > maxWidth) {
        layout.imageWidth = maxWidth / layout.cellWidth * layout.cellWidth;
    }
    if (maxHeight > 0 && layout.imageHeight > maxHeight) {
        layout.imageHeight = maxHeight / layout.cellHeight * layout.cellHeight;
    }
    int width = layout.imageWidth;
    // Cross-multiplied to compare with 4:3 in integers. For 80 x 25 cells of 10 x 20 the image is
    // 800 x 480: 2400 exceeds 1920, so the height decides and the width becomes 640.
    if (width * 3 > layout.imageHeight * 4) {
        width = layout.imageHeight * 4 / 3;
    }
    // Sharp, each pixel as wide as the next, where that loses little; else
    // the largest, the pixels one wider here and there, spread evenly.
    const int whole = width - width % ShownWidth;
    // Squares of widths stand for areas, as the height follows the width. With a ShownWidth of
    // 320, 1000 drops to 960 (9216000 against 9000000), but 900 stays, since 640 would lose too
    // much.
    if (whole > 0 && whole * whole * 10 >= width * width * 9) {
        width = whole;
    }
    width = width < 4 ? 4 : width;
    layout.picture.width = width;
    layout.picture.height = width * 3 / 4;
    layout.picture.x =
        (layout.imageWidth - layout.picture.width) / 2 / layout.cellWidth * layout.cellWidth;
    layout.picture.y =
        (layout.imageHeight - layout.picture.height) / 2 / layout.cellHeight * layout.cellHeight;
    return layout;
}

void DrawPixelImage(const uint8_t *displayMemory, const PixelLayout &layout,
                    std::vector<uint8_t> *image) {
    image->assign(static_cast<size_t>(layout.imageWidth) * static_cast<size_t>(layout.imageHeight),
                  0);
    const ScreenArea &picture = layout.picture;
    std::vector<int> columns(static_cast<size_t>(picture.width));
    for (int x = 0; x < picture.width; x++) { // each pixel's centre
        // Worked out once and reused for each line. Doubling both sides keeps the half pixel in
        // integers, and 2 * x + 1 is below 2 * picture.width, so the result stays below
        // DisplayWidth.
        columns[static_cast<size_t>(x)] = (2 * x + 1) * DisplayWidth / (2 * picture.width);
    }
    for (int y = 0; y < picture.height; y++) {
        const int imageY = picture.y + y;
        if (imageY >= layout.imageHeight) {
            break;
        }
        // The division must cut down to a whole source line before DisplayWidth turns it into an
        // offset.
        const uint8_t *line =
            displayMemory + (2 * y + 1) * DisplayHeight / (2 * picture.height) * DisplayWidth;
        uint8_t *out = image->data() +
                       static_cast<size_t>(imageY) * static_cast<size_t>(layout.imageWidth) +
                       picture.x;
        const int count = picture.x + picture.width <= layout.imageWidth
                              ? picture.width
                              : layout.imageWidth - picture.x;
        for (int x = 0; x < count; x++) {
            out[x] = line[columns[static_cast<size_t>(x)]];
        }
    }
}

bool ChangedCells(const std::vector<uint8_t> &before, const uint8_t paletteBefore[256][3],
                  const std::vector<uint8_t> &now, const uint8_t palette[256][3],
                  const PixelLayout &layout, ScreenArea *area) {
    bool entryChanged[256];
    for (int entry = 0; entry < 256; entry++) {
        entryChanged[entry] = memcmp(paletteBefore[entry], palette[entry], 3) != 0;
    }
    int left = layout.imageWidth, right = -1, top = layout.imageHeight, bottom = -1;
    for (int y = 0; y < layout.imageHeight; y++) {
        const size_t line = static_cast<size_t>(y) * static_cast<size_t>(layout.imageWidth);
        for (int x = 0; x < layout.imageWidth; x++) {
            const uint8_t pixel = now[line + static_cast<size_t>(x)];
            // Testing the new pixel's entry is enough: where the old pixel had another, the first
            // condition already holds.
            if (pixel != before[line + static_cast<size_t>(x)] || entryChanged[pixel]) {
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y;
            }
        }
    }
    if (right < 0) {
        return false;
    }
    const int cellWidth = layout.cellWidth, cellHeight = layout.cellHeight;
    area->x = left / cellWidth * cellWidth;
    area->y = top / cellHeight * cellHeight;
    // `right` and `bottom` are inclusive, the ends exclusive: with cells 10 wide, changes from 13
    // to 27 give x 10, end 30 and width 20.
    const int endX = (right / cellWidth + 1) * cellWidth;
    const int endY = (bottom / cellHeight + 1) * cellHeight;
    area->width = (endX < layout.imageWidth ? endX : layout.imageWidth) - area->x;
    area->height = (endY < layout.imageHeight ? endY : layout.imageHeight) - area->y;
    return true;
}
