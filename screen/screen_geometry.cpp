/*
 * Integer arithmetic that places a 4:3 picture in a window or a terminal; the terminal case reuses
 * FitFourByThree on half-cells.
 */
#include "screen/screen_geometry.h"

ScreenArea FitFourByThree(int width, int height) {
    ScreenArea area;
    // Cross-multiplied to compare shapes without division: for 1920 x 1080, 5760 exceeds 4320, so
    // the height limits and the width becomes 1440.
    if (width * 3 <= height * 4) {
        area.width = width;
        area.height = (width * 3 + 2) / 4;
    } else {
        area.height = height;
        area.width = (height * 4 + 1) / 3;
    }
    area.x = (width - area.width) / 2;
    area.y = (height - area.height) / 2;
    return area;
}

int DefaultWindowScale(int desktopWidth, int desktopHeight) {
    int scale = 3;
    while (scale > 1 &&
           (ShownWidth * scale > desktopWidth || ShownHeight * scale > desktopHeight)) {
        scale--;
    }
    return scale;
}

int WholePrescale(int pixels, int target) {
    // Division rounded up: 320 pixels to 960 gives 3, to 961 gives 4.
    const int factor = (target + pixels - 1) / pixels;
    return factor < 1 ? 1 : factor;
}

ScreenArea TerminalPictureCells(int columns, int rows) {
    // In half-cells the terminal is columns x 2 rows, each about square.
    const ScreenArea halves = FitFourByThree(columns, rows * 2);
    ScreenArea cells;
    cells.width = halves.width;
    // An odd half-cell row still takes a whole cell.
    cells.height = (halves.height + 1) / 2;
    if (cells.height > rows) {
        cells.height = rows;
    }
    cells.x = (columns - cells.width) / 2;
    cells.y = (rows - cells.height) / 2;
    return cells;
}
