// What colours the terminal can show, and a colour written for it: 24-bit
// where COLORTERM says so, else as many as terminfo gives the terminal
// (ncurses' libtinfo, loaded only then): xterm's 256, or the 16 or 8 ANSI
// colours, so that TERM=linux gets the colours the console has.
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

// The colour as the terminal takes it: 0xRRGGBB for 24-bit, else an index.
uint32_t TerminalColour(ColourDepth depth, uint8_t red, uint8_t green, uint8_t blue);

// Appends the SGR parameters (no ESC [ or m) that set both colours.
void AppendSgrColours(ColourDepth depth, uint32_t foreground, uint32_t background,
                      std::string *out);
// Appends the SGR parameters that set the background alone.
void AppendSgrBackground(ColourDepth depth, uint32_t background, std::string *out);

// The depth raised to what the terminal said it shows (terminal_replies.h):
// direct colour, or `colours` of 256 and more; never lowered.
ColourDepth AnsweredColourDepth(ColourDepth depth, int colours, bool directColour);
