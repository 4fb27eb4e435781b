/*
 * Fits a picture into the cells the terminal has, with one fallback for failed and zero answers.
 */
#include "linux/terminal/terminal_size.h"

#include "linux/terminal/terminal_session.h"

winsize TerminalSize() {
    winsize size = {};
    if (ioctl(TerminalDescriptor(), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 ||
        size.ws_row == 0) {
        size.ws_col = 80;
        size.ws_row = 24;
        size.ws_xpixel = size.ws_ypixel = 0;
    }
    return size;
}

ScreenArea BlockCells(int reservedRows) {
    const winsize size = TerminalSize();
    // At 24 rows with 30 reserved this gives 1, not -6.
    const int rows = size.ws_row > reservedRows ? size.ws_row - reservedRows : 1;
    return TerminalPictureCells(size.ws_col, rows);
}
