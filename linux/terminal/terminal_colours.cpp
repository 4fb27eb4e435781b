/*
 * Picks how many colours to use and turns RGB into the SGR parameters for that choice. The depth
 * comes first, from ChooseColourDepth and perhaps raised by AnsweredColourDepth. TerminalColour
 * then gives a number that has its meaning at that depth, and the Append functions must get the
 * same depth with it. Short of 24-bit, the number is found by searching the table that EntryColour
 * computes.
 */
#include "linux/terminal/terminal_colours.h"

#include <string.h>

#include "linux/terminal/append_number.h"
#include "linux/terminal/terminfo_colours.h"
#include "screen/text_colours.h"

namespace {
// ANSI's order (red before blue) to the VGA's attribute nibbles.
const uint8_t TextColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
const uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Entry 0 to 255 of the terminal's table.
void EntryColour(int entry, int rgb[3]) {
    if (entry < 16) {
        // The low three bits pick the hue and are reordered, while bit 3 means bright in both
        // orders: entry 9 becomes 4 | 8, text colour 12.
        const uint8_t *colour = TextColours[TextColourOfAnsi[entry & 7] | (entry & 8)];
        rgb[0] = colour[0];
        rgb[1] = colour[1];
        rgb[2] = colour[2];
        return;
    }
    if (entry >= 232) {
        rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (entry - 232);
        return;
    }
    // The offset's base-6 digits, red first: entry 110 gives 94, digits 2, 3 and 4, so 135, 175,
    // 215.
    const int cube = entry - 16;
    rgb[0] = CubeLevels[cube / 36];
    rgb[1] = CubeLevels[cube / 6 % 6];
    rgb[2] = CubeLevels[cube % 6];
}

// The entry from `first` to `end` - 1 nearest to the colour, the first of
// any that are as near.
uint8_t NearestEntry(int first, int end, uint8_t red, uint8_t green, uint8_t blue) {
    int best = first;
    // Above the greatest distance there can be, 3 * 255 * 255, so the first entry always replaces
    // it.
    int bestDistance = 3 * 256 * 256;
    for (int entry = first; entry < end; entry++) {
        int rgb[3];
        EntryColour(entry, rgb);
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

// One colour's parameters; background adds 10 to the ANSI codes.
void AppendOne(ColourDepth depth, uint32_t colour, bool background, std::string *out) {
    switch (depth) {
    case ColourDepth::TrueColour:
        *out += background ? "48;2;" : "38;2;";
        AppendNumber(colour >> 16, out);
        *out += ';';
        AppendNumber(colour >> 8 & 0xFF, out);
        *out += ';';
        AppendNumber(colour & 0xFF, out);
        return;
    case ColourDepth::Xterm256:
        *out += background ? "48;5;" : "38;5;";
        AppendNumber(colour, out);
        return;
    case ColourDepth::Ansi16:
    case ColourDepth::Ansi8:
        // Colours from 8 on have codes from 90 on: 12 as a background gives 90 + 12 - 8 + 10,
        // which is 104.
        AppendNumber((colour < 8 ? 30 + colour : 90 + colour - 8) + (background ? 10 : 0), out);
        return;
    }
}
} // namespace

bool ChooseColourDepth(const char *colorterm, const char *term, ColourDepth *depth,
                       std::string *cause) {
    // An exact match, case included, settles it before terminfo is asked.
    if (colorterm != nullptr &&
        (strcmp(colorterm, "truecolor") == 0 || strcmp(colorterm, "24bit") == 0)) {
        *depth = ColourDepth::TrueColour;
        return true;
    }
    int colours = 0;
    if (!TerminfoColours(term, &colours, cause)) {
        return false;
    }
    // Rounded down to a depth the terminal can fill: 88 colours give Ansi16. On failure `depth` is
    // left as it was.
    if (colours >= 256) {
        *depth = ColourDepth::Xterm256;
    } else if (colours >= 16) {
        *depth = ColourDepth::Ansi16;
    } else if (colours >= 8) {
        *depth = ColourDepth::Ansi8;
    } else {
        *cause = std::string("TERM=") + (term != nullptr ? term : "") + " shows no colours";
        return false;
    }
    return true;
}

uint32_t TerminalColour(ColourDepth depth, uint8_t red, uint8_t green, uint8_t blue) {
    switch (depth) {
    case ColourDepth::TrueColour:
        return uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
    case ColourDepth::Xterm256:
        // Grey 128, 128, 128 finds entry 244 exactly, where the cube's nearest grey is 135.
        return NearestEntry(16, 256, red, green, blue);
    case ColourDepth::Ansi16:
        return NearestEntry(0, 16, red, green, blue);
    case ColourDepth::Ansi8:
        return NearestEntry(0, 8, red, green, blue);
    }
    return 0;
}

void AppendSgrColours(ColourDepth depth, uint32_t foreground, uint32_t background,
                      std::string *out) {
    AppendOne(depth, foreground, false, out);
    *out += ';';
    AppendOne(depth, background, true, out);
}

void AppendSgrBackground(ColourDepth depth, uint32_t background, std::string *out) {
    AppendOne(depth, background, true, out);
}

void AppendSgrForeground(ColourDepth depth, uint32_t foreground, std::string *out) {
    AppendOne(depth, foreground, false, out);
}

// A colour number made before the depth is raised has to be made again: the ANSI index 9 would be
// written as 0;0;9 in 24-bit.
ColourDepth AnsweredColourDepth(ColourDepth depth, int colours, bool directColour) {
    if (directColour) {
        return ColourDepth::TrueColour;
    }
    if (colours >= 256 && depth != ColourDepth::TrueColour) {
        return ColourDepth::Xterm256;
    }
    return depth;
}
