/*
 * Finds the closest palette entry by squared distance in RGB, reading each ANSI entry's colour
 * from the VGA text table through a reordering of the low three bits.
 */
#include "linux/terminal/ansi_colours.h"

#include "screen/text_colours.h"

namespace {
// ANSI's order (red before blue) to the VGA's attribute nibbles.
const uint8_t TextColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const uint8_t *AnsiColour(int entry) {
    // Bit 3, the bright bit, is the same in both orders: entry 9 (bright red) gives 4 | 8 = 12.
    return TextColours[TextColourOfAnsi[entry & 7] | (entry & 8)];
}
} // namespace

uint8_t NearestAnsiColour(uint8_t red, uint8_t green, uint8_t blue, int count) {
    int best = 0;
    // Above the largest possible distance, 3 * 255 * 255, so entry 0 is taken first; on a tie the
    // lower entry stays.
    int bestDistance = 3 * 256 * 256;
    for (int entry = 0; entry < count && entry < 16; entry++) {
        const uint8_t *colour = AnsiColour(entry);
        const int dr = colour[0] - red;
        const int dg = colour[1] - green;
        const int db = colour[2] - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}
