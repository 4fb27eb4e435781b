// Where the 320 x 200 screen goes on a host display. A VGA monitor shows it
// 4:3, each of the 200 lines 1.2 times as tall as a pixel is wide.
#pragma once

#include "pc/hardware/vga_memory.h"

// The screen at its 4:3 shape, one pixel a column: 320 x 240.
const int ShownWidth = DisplayWidth;
const int ShownHeight = DisplayWidth * 3 / 4;

struct ScreenArea {
    int x;
    int y;
    int width;
    int height;
};

// The largest 4:3 area that fits, centred; bars fill the rest.
ScreenArea FitFourByThree(int width, int height);
// The whole multiple of 320 x 240 for a new window: 3 (960 x 720) where it
// fits the desktop, else the largest that does, at least 1.
int DefaultWindowScale(int desktopWidth, int desktopHeight);
// The whole factor that scales `pixels` up to at least `target`, so the one
// smooth scale after it only shrinks, by less than one pixel's worth.
int WholePrescale(int pixels, int target);
// The picture's cells in a terminal of columns x rows cells, each cell two
// screen lines of a half block, cells taken twice as tall as wide.
ScreenArea TerminalPictureCells(int columns, int rows);
