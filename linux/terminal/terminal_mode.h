// How the terminal view draws, best first: the kitty graphics protocol, sixel,
// half blocks (two screen lines a cell), coloured spaces (no UTF-8).
#pragma once

#include "linux/terminal/terminal_replies.h"

enum class TerminalMode { Automatic, Kitty, Sixel, Blocks, Spaces };

// A cell in pixels: as the terminal answered, else from the pixel size the
// kernel holds for the terminal (xterm's includes its borders, less than a
// cell); false when neither says.
bool CellPixels(const TerminalReplies &replies, int columns, int rows, int xPixels, int yPixels,
                int *width, int *height);

// The mode asked for, or else the best the terminal said it has. Pixels need
// the size of a cell in pixels (`cellPixelsKnown`), sixel 256 colour
// registers where the terminal says how many it has.
TerminalMode ChooseTerminalMode(TerminalMode asked, const TerminalReplies &replies,
                                bool cellPixelsKnown, bool utf8);
