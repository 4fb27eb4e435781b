/*
 * Turns a rectangle of DAC entries into one sixel string in two passes over the pixels: the first
 * finds the entries in use, whose registers are then defined, and the second writes bands of six
 * lines, one colour after another. The area must lie within the image, as its pixels are addressed
 * without a check.
 */
#include "linux/terminal/sixel_encoder.h"

#include <algorithm>
#include <vector>

#include "linux/terminal/append_number.h"

namespace {
// One sixel `count` times, as !n where that is shorter.
void AppendRun(char sixel, int count, std::string *out) {
    // !3x is as long as xxx; from 4 on the counted form is shorter.
    if (count > 3) {
        *out += '!';
        AppendNumber(count, out);
        *out += sixel;
    } else {
        out->append(static_cast<size_t>(count), sixel);
    }
}
} // namespace

int SixelPercent(uint8_t level) {
    // Adding half the divisor rounds level * 100 / 63 to the nearest: 32 gives 6463 / 126, so 51,
    // and 63 gives 100.
    return (level * 200 + 63) / 126;
}

void EncodeSixel(const uint8_t *image, int imageWidth, const ScreenArea &area,
                 const uint8_t palette[256][3], std::string *out) {
    const int width = area.width;
    *out += "\x1bP9;1;0q\"1;1;";
    AppendNumber(width, out);
    *out += ';';
    AppendNumber(area.height, out);
    bool used[256] = {};
    for (int y = 0; y < area.height; y++) {
        const uint8_t *line = image + (area.y + y) * imageWidth + area.x;
        for (int x = 0; x < width; x++) {
            used[line[x]] = true;
        }
    }
    for (int entry = 0; entry < 256; entry++) {
        if (used[entry]) {
            *out += '#';
            AppendNumber(entry, out);
            *out += ";2;";
            AppendNumber(SixelPercent(palette[entry][0]), out);
            *out += ';';
            AppendNumber(SixelPercent(palette[entry][1]), out);
            *out += ';';
            AppendNumber(SixelPercent(palette[entry][2]), out);
        }
    }
    // Per band of six lines, each colour in it: its bits along the band.
    std::vector<uint8_t> masks(static_cast<size_t>(256 * width));
    for (int top = 0; top < area.height; top += 6) {
        const int lines = area.height - top < 6 ? area.height - top : 6;
        bool inBand[256] = {};
        for (int line = 0; line < lines; line++) {
            const uint8_t *pixels = image + (area.y + top + line) * imageWidth + area.x;
            for (int x = 0; x < width; x++) {
                const uint8_t entry = pixels[x];
                uint8_t *mask = &masks[static_cast<size_t>(entry * width + x)];
                // Each entry has its own `width` bytes in `masks`, which may still hold an earlier
                // band's bits: they are cleared at the entry's first pixel in this band, and
                // entries not in the band cost nothing.
                if (!inBand[entry]) {
                    inBand[entry] = true;
                    std::fill(masks.begin() + entry * width, masks.begin() + (entry + 1) * width,
                              0);
                }
                *mask = static_cast<uint8_t>(*mask | 1 << line);
            }
        }
        bool first = true;
        for (int entry = 0; entry < 256; entry++) {
            if (!inBand[entry]) {
                continue;
            }
            // $ goes back to the band's left edge for the next colour. Each pixel has one entry,
            // so the colours fill each other's gaps and their order does not matter.
            if (!first) {
                *out += '$';
            }
            first = false;
            *out += '#';
            AppendNumber(entry, out);
            const uint8_t *mask = &masks[static_cast<size_t>(entry * width)];
            int end = width;
            while (end > 0 && mask[end - 1] == 0) {
                end--; // nothing to draw after the last: left out
            }
            for (int x = 0; x < end;) {
                int run = 1;
                while (x + run < end && mask[x + run] == mask[x]) {
                    run++;
                }
                AppendRun(static_cast<char>(63 + mask[x]), run, out);
                x += run;
            }
        }
        // A height of 14 makes bands of 6, 6 and 2 lines, with - between them but not after the
        // last.
        if (top + 6 < area.height) {
            *out += '-';
        }
    }
    *out += "\x1b\\";
}
