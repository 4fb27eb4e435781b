// Which of the modes the terminal view draws in (desktop/terminal_modes.h),
// from what the terminal answered.
#pragma once

#include "desktop/terminal_modes.h"
#include "linux/terminal/terminal_replies.h"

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
