/*
 * Settles a cell's pixel size and then the drawing mode by plain rules over the replies, keeping
 * no state of its own.
 */
#include "linux/terminal/terminal_mode.h"

bool CellPixels(const TerminalReplies &replies, int columns, int rows, int xPixels, int yPixels,
                int *width, int *height) {
    if (replies.cellWidth > 0 && replies.cellHeight > 0) {
        *width = replies.cellWidth;
        *height = replies.cellHeight;
        return true;
    }
    if (columns <= 0 || rows <= 0) {
        return false;
    }
    *width = xPixels / columns;
    *height = yPixels / rows;
    // Whole division drops the remainder: 804 pixels over 80 columns give 10. A pixel size of 0
    // comes out as 0, and so as not known.
    return *width > 0 && *height > 0;
}

TerminalMode ChooseTerminalMode(TerminalMode asked, const TerminalReplies &replies,
                                bool cellPixelsKnown, bool utf8) {
    if (asked != TerminalMode::Automatic) {
        return asked;
    }
    if (replies.kittyGraphics && cellPixelsKnown) {
        return TerminalMode::Kitty;
    }
    // A count of 0 means none was given, which does not rule sixel out; 16 does.
    if (replies.sixel && cellPixelsKnown &&
        (replies.colourRegisters == 0 || replies.colourRegisters >= 256)) {
        return TerminalMode::Sixel;
    }
    return utf8 ? TerminalMode::Blocks : TerminalMode::Spaces;
}
