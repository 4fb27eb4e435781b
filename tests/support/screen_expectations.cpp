/*
 * Builds the 320 x 200 screen a run should leave and compares it with the captured one pixel by
 * pixel. ExpectedScreen lays the drawn rows first and the report's characters over them; both
 * public checks go through it, the one for a plain picture with an empty report. Report and the
 * location strings supply the text that a failed file call should print.
 */
#include "screen_expectations.h"

#include <stdio.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "pc/bios/bios_font.h"
#include "pc/dos/console_device.h"
#include "pc/hardware/vga_memory.h"
#include "picture_fixtures.h"

const std::string OpenFailed = "0001:0040";
const std::string HeaderFailed = "0001:0058";
const std::string LowerRowFailed = "0001:0083";
const std::string UpperRowFailed = "0001:00B6";
const std::string CloseFailed = "0001:00D2";

std::string Report(int code, const std::string &location) {
    char line[64];
    snprintf(line, sizeof line, "Runtime error %03d at %s.\r\n", code, location.c_str());
    return line;
}

// Rows 0 to 98 are brightened by 64 a channel, held at 255, before the colour is cut to 3 bits of
// red, 3 of green and 2 of blue. Blue 200, green 100, red 50 gives 32 + 12 + 3 = 47 on row 150; on
// row 10 it becomes 255, 164, 114 and gives 96 + 20 + 3 = 119.
uint8_t ExpectedIndex(const uint8_t *bgr, int screenRow) {
    int blue = bgr[0], green = bgr[1], red = bgr[2];
    if (screenRow < 99) {
        blue = std::min(blue + 64, 255);
        green = std::min(green + 64, 255);
        red = std::min(red + 64, 255);
    }
    return static_cast<uint8_t>((red / 32) * 32 + (green / 32) * 4 + blue / 64);
}

namespace {
const int Glyph = 8;

// The picture's rows, with each report cell's glyph over them.
std::vector<uint8_t> ExpectedScreen(const std::vector<uint8_t> &picture, int rowsDrawn,
                                    const std::string &report) {
    std::vector<uint8_t> screen(VisibleDisplayBytes);
    for (int y = 0; y < DisplayHeight; y++) {
        // The file's first row is the bottom one, so with rowsDrawn 1 only screen row 199 holds
        // picture.
        const int fileRow = DisplayHeight - 1 - y;
        for (int x = 0; x < DisplayWidth; x++) {
            screen[static_cast<size_t>(y * DisplayWidth + x)] =
                fileRow < rowsDrawn ? ExpectedIndex(PictureRowPixel(picture, fileRow, x), y) : 0;
        }
    }
    for (const ReportCell &cell : ReportCells(report)) {
        // The cast keeps a character above 127 from becoming a negative index.
        const uint8_t *glyph = BiosFont8x8[static_cast<uint8_t>(cell.character)];
        for (int y = 0; y < Glyph; y++) {
            for (int x = 0; x < Glyph; x++) {
                screen[static_cast<size_t>((cell.row * Glyph + y) * DisplayWidth +
                                           cell.column * Glyph + x)] =
                    (glyph[y] & (0x80 >> x)) != 0 ? ConsoleColour : 0;
            }
        }
    }
    return screen;
}

void ExpectScreen(const uint8_t *screen, const std::vector<uint8_t> &expected) {
    int wrong = 0;
    for (int y = 0; y < DisplayHeight; y++) {
        for (int x = 0; x < DisplayWidth; x++) {
            const size_t at = static_cast<size_t>(y * DisplayWidth + x);
            // Every wrong pixel is counted, but only the first five are printed, so a wholly wrong
            // screen does not flood the log.
            if (screen[at] != expected[at] && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(screen[at])
                              << ", expected " << int(expected[at]);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}
} // namespace

void ExpectRowsDrawn(const uint8_t *screen, const std::vector<uint8_t> &picture, int rowsDrawn) {
    ExpectScreen(screen, ExpectedScreen(picture, rowsDrawn, ""));
}

// Lines do not wrap at column 40, so each must fit; a Report line with a three-digit code takes 31
// cells.
std::vector<ReportCell> ReportCells(const std::string &text) {
    std::vector<ReportCell> cells;
    int column = 0, row = 0;
    for (const char c : text) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            row++;
        } else {
            cells.push_back({column++, row, c});
        }
    }
    return cells;
}

void ExpectFailureScreen(const uint8_t *screen, const std::vector<uint8_t> &picture, int rowsDrawn,
                         const std::string &report) {
    ExpectScreen(screen, ExpectedScreen(picture, rowsDrawn, report));
}
