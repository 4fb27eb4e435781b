#include "linux/terminal/block_encoder.h"

#include "linux/terminal/append_number.h"
#include "screen/dac_levels.h"

namespace {
const char HalfBlock[] = "\xE2\x96\x80";
const uint64_t UnknownCell = ~uint64_t{0};
const uint32_t UnknownColour = ~uint32_t{0};

struct Pen {
    uint32_t foreground = UnknownColour;
    uint32_t background = UnknownColour;
    int row = -1;
    int column = -1;
};

void AppendCell(const BlockView &view, uint32_t top, uint32_t bottom, Pen *pen, std::string *out) {
    if (!view.halfBlocks) { // one colour a cell: a space on it
        if (bottom != pen->background) {
            *out += "\x1b[";
            AppendSgrBackground(view.colours, bottom, out);
            *out += 'm';
            pen->background = bottom;
        }
        *out += ' ';
        return;
    }
    if (top != pen->foreground || bottom != pen->background) {
        *out += "\x1b[";
        AppendSgrColours(view.colours, top, bottom, out);
        *out += 'm';
        pen->foreground = top;
        pen->background = bottom;
    }
    *out += HalfBlock;
}

void MoveCursor(int row, int column, Pen *pen, std::string *out) {
    if (row == pen->row && column == pen->column) {
        return;
    }
    *out += "\x1b[";
    AppendNumber(static_cast<unsigned>(row + 1), out);
    *out += ';';
    AppendNumber(static_cast<unsigned>(column + 1), out);
    *out += 'H';
    pen->row = row;
    pen->column = column;
}

// The screen pixel at the middle of half-cell (column, line) of the picture.
uint32_t HalfCellColour(const uint8_t *memory, const BlockView &view, int column, int line) {
    const int x = (2 * column + 1) * DisplayWidth / (2 * view.cells.width);
    const int y = (2 * line + 1) * DisplayHeight / (4 * view.cells.height);
    return view.entryColours[memory[y * DisplayWidth + x]];
}

// A cell's top and bottom colours; without half blocks, both the pixel at
// the cell's middle.
uint64_t CellColours(const uint8_t *memory, const BlockView &view, int column, int row) {
    if (!view.halfBlocks) {
        const int x = (2 * column + 1) * DisplayWidth / (2 * view.cells.width);
        const int y = (2 * row + 1) * DisplayHeight / (2 * view.cells.height);
        const uint32_t colour = view.entryColours[memory[y * DisplayWidth + x]];
        return uint64_t{colour} << 32 | colour;
    }
    return uint64_t{HalfCellColour(memory, view, column, 2 * row)} << 32 |
           HalfCellColour(memory, view, column, 2 * row + 1);
}
} // namespace

void SetBlockColours(BlockView *view, const uint8_t palette[256][3]) {
    for (int entry = 0; entry < 256; entry++) {
        const uint8_t red = DacLevelTo8Bit(palette[entry][0]);
        const uint8_t green = DacLevelTo8Bit(palette[entry][1]);
        const uint8_t blue = DacLevelTo8Bit(palette[entry][2]);
        view->entryColours[entry] = TerminalColour(view->colours, red, green, blue);
    }
}

void ForgetBlocks(BlockView *view) {
    view->shown.assign(static_cast<size_t>(view->cells.width) *
                           static_cast<size_t>(view->cells.height),
                       UnknownCell);
}

void EncodeBlocks(const uint8_t *displayMemory, BlockView *view, std::string *out) {
    if (view->shown.size() !=
        static_cast<size_t>(view->cells.width) * static_cast<size_t>(view->cells.height)) {
        ForgetBlocks(view);
    }
    Pen pen;
    for (int row = 0; row < view->cells.height; row++) {
        for (int column = 0; column < view->cells.width; column++) {
            uint64_t &shown = view->shown[static_cast<size_t>(row * view->cells.width + column)];
            const uint64_t cell = CellColours(displayMemory, *view, column, row);
            if (shown == cell) {
                continue;
            }
            shown = cell;
            MoveCursor(view->cells.y + row, view->cells.x + column, &pen, out);
            AppendCell(*view, static_cast<uint32_t>(cell >> 32), static_cast<uint32_t>(cell), &pen,
                       out);
            pen.column++;
        }
    }
}

void EncodeBlockLines(const uint8_t *displayMemory, const BlockView &view, std::string *out) {
    for (int row = 0; row < view.cells.height; row++) {
        Pen pen;
        for (int column = 0; column < view.cells.width; column++) {
            const uint64_t cell = CellColours(displayMemory, view, column, row);
            AppendCell(view, static_cast<uint32_t>(cell >> 32), static_cast<uint32_t>(cell), &pen,
                       out);
        }
        *out += "\x1b[0m\r\n";
    }
}
