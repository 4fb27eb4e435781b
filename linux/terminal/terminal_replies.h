// What a terminal answers to the questions asked at start
// (terminal_asking.h), read from the bytes it sent: DA1 (the fence, and
// sixel as its parameter 4), the kitty graphics query's OK, XTSMGRAPHICS
// (colour registers, largest sixel), CSI 16 t (a cell in pixels), XTGETTCAP
// "colors" and "RGB", OSC 4 for colour 255, and DECRQSS for a direct-colour
// SGR. Pure: no terminal here.
#pragma once

#include <string>

struct TerminalReplies {
    int fences = 0;             // DA1 replies read
    bool sixel = false;         // DA1 has parameter 4
    bool kittyGraphics = false; // the kitty query got "OK"
    int colourRegisters = 0;    // XTSMGRAPHICS, 0 when not said
    int sixelWidth = 0;         // the largest sixel image, 0 when not said
    int sixelHeight = 0;
    int cellWidth = 0; // CSI 16 t's reply, 0 when not said
    int cellHeight = 0;
    int colours = 0;           // what the terminal says it shows, 0 when not said
    bool directColour = false; // 24-bit colour by SGR 38/48;2
};

// Takes the replies at the front of `pending` into `replies`; any other bytes
// (keys typed meanwhile) are appended to `keys`, in order. A sequence not yet
// complete stays in `pending`, unless `final`: then it is taken as keys.
void TakeTerminalReplies(std::string *pending, bool final, TerminalReplies *replies,
                         std::string *keys);
