#include "linux/terminal/ansi_colours.h"

namespace {
const uint8_t AnsiColours[16][3] = {
    {0, 0, 0},     {170, 0, 0},     {0, 170, 0},    {170, 85, 0},    {0, 0, 170},   {170, 0, 170},
    {0, 170, 170}, {170, 170, 170}, {85, 85, 85},   {255, 85, 85},   {85, 255, 85}, {255, 255, 85},
    {85, 85, 255}, {255, 85, 255},  {85, 255, 255}, {255, 255, 255},
};
} // namespace

uint8_t NearestAnsiColour(uint8_t red, uint8_t green, uint8_t blue, int count) {
    int best = 0;
    int bestDistance = 3 * 256 * 256;
    for (int entry = 0; entry < count && entry < 16; entry++) {
        const int dr = AnsiColours[entry][0] - red;
        const int dg = AnsiColours[entry][1] - green;
        const int db = AnsiColours[entry][2] - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}
