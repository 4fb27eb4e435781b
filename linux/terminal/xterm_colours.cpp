/*
 * Finds the nearest entry by trying each of the 240 fixed ones and comparing squared RGB
 * distances.
 */
#include "linux/terminal/xterm_colours.h"

namespace {
const uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

void XtermColour(int entry, int rgb[3]) {
    if (entry >= 232) {
        rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (entry - 232);
        return;
    }
    // Red counts in 36s, green in 6s: entry 110 gives 94, so levels 2, 3, 4, or 135, 175, 215.
    const int cube = entry - 16;
    rgb[0] = CubeLevels[cube / 36];
    rgb[1] = CubeLevels[cube / 6 % 6];
    rgb[2] = CubeLevels[cube % 6];
}
} // namespace

uint8_t NearestXtermColour(uint8_t red, uint8_t green, uint8_t blue) {
    int best = 16;
    // Above the largest possible distance, 3 * 255 * 255.
    int bestDistance = 3 * 256 * 256;
    for (int entry = 16; entry < 256; entry++) {
        int rgb[3];
        XtermColour(entry, rgb);
        const int dr = rgb[0] - red;
        const int dg = rgb[1] - green;
        const int db = rgb[2] - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}
