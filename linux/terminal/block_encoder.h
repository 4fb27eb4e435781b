// Mode 13h drawn with Unicode half blocks, each cell split in two halves,
// across (the lower half block) or down (the left one), whichever shows its
// pixels better, 4:3 and centred, in the colours the terminal has
// (terminal_colours.h); or, without UTF-8, each cell a space in its
// background colour. Each half (or cell) is the mean of the screen pixels it
// covers, a pixel in part by the part covered, so that a line thinner than a
// cell still shows; a cell of one colour is a space. Only the cells that
// changed since the frame before are written.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "linux/terminal/terminal_colours.h"
#include "screen/screen_geometry.h"

struct BlockView {
    ColourDepth colours;
    bool halfBlocks;
    ScreenArea cells;            // where the picture is, in cells
    uint8_t entryRgb[256][3];    // each DAC entry in 8-bit levels
    uint32_t entryColours[256];  // each DAC entry as the terminal takes it
    std::vector<uint64_t> shown; // each cell as last drawn: its colours and split
};

// Sets entryRgb and entryColours from the DAC (6-bit levels).
void SetBlockColours(BlockView *view, const uint8_t palette[256][3]);
// Marks every cell as unknown, so that the next frame draws them all.
void ForgetBlocks(BlockView *view);
// Appends the cells that differ from `shown`, placed by cursor position, and
// notes them as shown.
void EncodeBlocks(const uint8_t *displayMemory, BlockView *view, std::string *out);
// Appends the whole picture as lines from the cursor, each ended by CR LF.
void EncodeBlockLines(const uint8_t *displayMemory, const BlockView &view, std::string *out);
