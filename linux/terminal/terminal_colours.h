// What colours the terminal can show, and a colour written for it: 24-bit
// where COLORTERM says so, else as many as terminfo gives the terminal
// (ncurses' libtinfo, loaded only then): xterm's 256, or the 16 or 8 ANSI
// colours, so that TERM=linux gets the colours the console has.
//
// Short of 24-bit, a colour is the nearest entry of the terminal's table.
// The ANSI colours are taken as the VGA's text colours, which is what the
// Linux console shows them as: black, red, green, brown, blue, magenta, cyan
// and light grey, then their bright forms. xterm's 256 (and the terminals
// that copy it) are those 16 system colours (each terminal has its own, so
// never chosen for xterm's), a 6 x 6 x 6 cube with the levels 0, 95, 135,
// 175, 215, 255, and 24 greys from 8 to 238.
#pragma once

#include <stdint.h>

#include <string>

enum class ColourDepth { TrueColour, Xterm256, Ansi16, Ansi8 };

// From COLORTERM's and TERM's values (either may be null). A terminal that
// terminfo does not know is taken as xterm's 256; false, with the cause,
// for one that terminfo says shows no colour, or when terminfo cannot be
// loaded.
bool ChooseColourDepth(const char *colorterm, const char *term, ColourDepth *depth,
                       std::string *cause);

// The colour as the terminal takes it: 0xRRGGBB for 24-bit, else the index
// of the nearest entry it has: 16 to 255 for xterm's, 0 to 15 or 0 to 7 for ANSI.
uint32_t TerminalColour(ColourDepth depth, uint8_t red, uint8_t green, uint8_t blue);

// Appends the SGR parameters (no ESC [ or m) that set both colours.
void AppendSgrColours(ColourDepth depth, uint32_t foreground, uint32_t background,
                      std::string *out);
// Appends the SGR parameters that set the background alone, or the foreground.
void AppendSgrBackground(ColourDepth depth, uint32_t background, std::string *out);
void AppendSgrForeground(ColourDepth depth, uint32_t foreground, std::string *out);

// The depth raised to what the terminal said it shows (terminal_replies.h):
// direct colour, or `colours` of 256 and more; never lowered.
ColourDepth AnsweredColourDepth(ColourDepth depth, int colours, bool directColour);
