#include "linux/terminal/terminal_colours.h"

#include <string.h>

#include "linux/terminal/ansi_colours.h"
#include "linux/terminal/append_number.h"
#include "linux/terminal/terminfo_colours.h"
#include "linux/terminal/xterm_colours.h"

namespace {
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
        AppendNumber((colour < 8 ? 30 + colour : 90 + colour - 8) + (background ? 10 : 0), out);
        return;
    }
}
} // namespace

bool ChooseColourDepth(const char *colorterm, const char *term, ColourDepth *depth,
                       std::string *cause) {
    if (colorterm != nullptr &&
        (strcmp(colorterm, "truecolor") == 0 || strcmp(colorterm, "24bit") == 0)) {
        *depth = ColourDepth::TrueColour;
        return true;
    }
    int colours = 0;
    if (!TerminfoColours(term, &colours, cause)) {
        return false;
    }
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
        return NearestXtermColour(red, green, blue);
    case ColourDepth::Ansi16:
        return NearestAnsiColour(red, green, blue, 16);
    case ColourDepth::Ansi8:
        return NearestAnsiColour(red, green, blue, 8);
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

ColourDepth AnsweredColourDepth(ColourDepth depth, int colours, bool directColour) {
    if (directColour) {
        return ColourDepth::TrueColour;
    }
    if (colours >= 256 && depth != ColourDepth::TrueColour) {
        return ColourDepth::Xterm256;
    }
    return depth;
}
