#include "screen_expectations.h"

#include <stdio.h>

#include <gtest/gtest.h>

#include <algorithm>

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

uint8_t ExpectedIndex(const uint8_t *bgr, int screenRow) {
    int blue = bgr[0], green = bgr[1], red = bgr[2];
    if (screenRow < 99) {
        blue = std::min(blue + 64, 255);
        green = std::min(green + 64, 255);
        red = std::min(red + 64, 255);
    }
    return static_cast<uint8_t>((red / 32) * 32 + (green / 32) * 4 + blue / 64);
}

void ExpectRowsDrawn(const uint8_t *screen, const std::vector<uint8_t> &picture, int rowsDrawn) {
    int wrong = 0;
    for (int y = 0; y < DisplayHeight; y++) {
        const int fileRow = DisplayHeight - 1 - y;
        for (int x = 0; x < DisplayWidth; x++) {
            const uint8_t expected =
                fileRow < rowsDrawn ? ExpectedIndex(PictureRowPixel(picture, fileRow, x), y) : 0;
            if (screen[y * DisplayWidth + x] != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                              << int(screen[y * DisplayWidth + x]) << ", expected "
                              << int(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}
