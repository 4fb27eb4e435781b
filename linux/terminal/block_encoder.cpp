#include "linux/terminal/block_encoder.h"

#include <stddef.h>

#include "linux/terminal/append_number.h"
#include "screen/dac_levels.h"

namespace {
// A cell split across, its top the background (terminals fill that to the
// cell's edges, where some fonts' upper half block leaves the cell's first
// line unpainted: xterm in DejaVu Sans Mono), its bottom the lower half
// block; or split down, its right the background, its left the left half
// block.
const char LowerHalfBlock[] = "\xE2\x96\x84";
const char LeftHalfBlock[] = "\xE2\x96\x8C";
// A cell as shown: its first colour (top or left) << 32 | its second, with
// SplitDown when split down. Colours take 24 bits at most.
const uint64_t SplitDown = uint64_t{1} << 63;
const uint64_t UnknownCell = ~uint64_t{0};
const uint32_t UnknownColour = ~uint32_t{0};

struct Pen {
    uint32_t foreground = UnknownColour;
    uint32_t background = UnknownColour;
    int row = -1;
    int column = -1;
};

// Sets the pen's colours that differ, in one SGR; a colour left unknown
// stays as it is.
void SetPen(ColourDepth depth, uint32_t foreground, uint32_t background, Pen *pen,
            std::string *out) {
    const bool newForeground = foreground != UnknownColour && foreground != pen->foreground;
    const bool newBackground = background != pen->background;
    if (!newForeground && !newBackground) {
        return;
    }
    *out += "\x1b[";
    if (newForeground && newBackground) {
        AppendSgrColours(depth, foreground, background, out);
    } else if (newForeground) {
        AppendSgrForeground(depth, foreground, out);
    } else {
        AppendSgrBackground(depth, background, out);
    }
    *out += 'm';
    pen->foreground = newForeground ? foreground : pen->foreground;
    pen->background = background;
}

// One colour a cell is a space on it, whatever the foreground is.
void AppendCell(const BlockView &view, uint64_t cell, Pen *pen, std::string *out) {
    const uint32_t first = static_cast<uint32_t>(cell >> 32 & 0xFFFFFF);
    const uint32_t second = static_cast<uint32_t>(cell);
    const bool down = (cell & SplitDown) != 0;
    if (!view.halfBlocks || (first == second && !down)) {
        SetPen(view.colours, UnknownColour, second, pen, out);
        *out += ' ';
        return;
    }
    SetPen(view.colours, down ? first : second, down ? second : first, pen, out);
    *out += down ? LeftHalfBlock : LowerHalfBlock;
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

// The screen pixels each of `count` equal parts of `pixels` covers, each
// with how much of it is covered, in 1/count of a pixel: part n's are from
// first[n] to first[n + 1] in the lists.
struct Spans {
    std::vector<int> first;
    std::vector<int> pixel;
    std::vector<int> weight;
};

Spans SpansOf(int count, int pixels) {
    Spans spans;
    for (int part = 0; part < count; part++) {
        spans.first.push_back(static_cast<int>(spans.pixel.size()));
        const int from = part * pixels, to = (part + 1) * pixels; // in 1/count of a pixel
        for (int pixel = from / count; pixel * count < to; pixel++) {
            const int start = pixel * count > from ? pixel * count : from;
            const int end = (pixel + 1) * count < to ? (pixel + 1) * count : to;
            spans.pixel.push_back(pixel);
            spans.weight.push_back(end - start);
        }
    }
    spans.first.push_back(static_cast<int>(spans.pixel.size()));
    return spans;
}

// Colours already matched to the terminal's table, by their 0xRRGGBB.
struct MatchCache {
    uint32_t key[4096];
    uint32_t colour[4096];
};

MatchCache Matches;

uint32_t Matched(ColourDepth depth, uint32_t rgb) {
    if (depth == ColourDepth::TrueColour) {
        return rgb;
    }
    const uint32_t key = rgb | uint32_t{1} << 31 | static_cast<uint32_t>(depth) << 24;
    const size_t slot = (rgb ^ rgb >> 12) & 4095;
    if (Matches.key[slot] != key) {
        Matches.key[slot] = key;
        Matches.colour[slot] =
            TerminalColour(depth, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                           static_cast<uint8_t>(rgb));
    }
    return Matches.colour[slot];
}

// Each cell in quarters: half its width across, half its height down.
struct CellSpans {
    Spans columns;
    Spans lines;
};

CellSpans SpansOfCells(const BlockView &view) {
    return {SpansOf(2 * view.cells.width, DisplayWidth),
            SpansOf(2 * view.cells.height, DisplayHeight)};
}

// The weighted sums of quarter (`column`, `line`)'s pixels, each channel;
// false when they are not all of one DAC entry, else that entry in `entry`.
bool QuarterSums(const uint8_t *memory, const BlockView &view, const CellSpans &spans, int column,
                 int line, uint32_t sums[3], uint8_t *entry) {
    const Spans &columns = spans.columns, &lines = spans.lines;
    const int left = columns.first[static_cast<size_t>(column)];
    const int right = columns.first[static_cast<size_t>(column) + 1];
    const int top = lines.first[static_cast<size_t>(line)];
    const int bottom = lines.first[static_cast<size_t>(line) + 1];
    *entry = memory[lines.pixel[static_cast<size_t>(top)] * DisplayWidth +
                    columns.pixel[static_cast<size_t>(left)]];
    bool flat = true;
    sums[0] = sums[1] = sums[2] = 0;
    for (int y = top; y < bottom; y++) {
        const uint8_t *row = memory + lines.pixel[static_cast<size_t>(y)] * DisplayWidth;
        const uint32_t lineWeight = static_cast<uint32_t>(lines.weight[static_cast<size_t>(y)]);
        for (int x = left; x < right; x++) {
            const uint8_t pixel = row[columns.pixel[static_cast<size_t>(x)]];
            flat = flat && pixel == *entry;
            const uint32_t weight =
                lineWeight * static_cast<uint32_t>(columns.weight[static_cast<size_t>(x)]);
            for (int channel = 0; channel < 3; channel++) {
                sums[channel] += weight * view.entryRgb[pixel][channel];
            }
        }
    }
    return flat;
}

// A cell's quarters, as bits: top left, top right, bottom left, bottom right.
const int TopHalf = 0b0011, BottomHalf = 0b1100, LeftHalf = 0b0101, RightHalf = 0b1010,
          WholeCell = 0b1111;

// The mean colour of the quarters in `quarters`, from their sums, as the
// terminal takes it.
uint32_t MeanColour(const BlockView &view, const uint32_t sums[4][3], int quarters) {
    uint32_t weights = 0; // each quarter's weights add up to the screen's pixels
    for (int quarter = 0; quarter < 4; quarter++) {
        weights += (quarters >> quarter & 1) * DisplayWidth * DisplayHeight;
    }
    uint32_t rgb = 0;
    for (int channel = 0; channel < 3; channel++) {
        uint32_t sum = 0;
        for (int quarter = 0; quarter < 4; quarter++) {
            sum += (quarters >> quarter & 1) != 0 ? sums[quarter][channel] : 0;
        }
        rgb = rgb << 8 | (sum + weights / 2) / weights;
    }
    return Matched(view.colours, rgb);
}

// A cell's two colours, each the mean of the pixels its half covers, split
// across or down, whichever leaves less squared difference from its pixels;
// without half blocks, both the cell's mean.
uint64_t CellColours(const uint8_t *memory, const BlockView &view, const CellSpans &spans,
                     int column, int row) {
    uint32_t sums[4][3];
    uint8_t entries[4];
    bool flat = true;
    for (int quarter = 0; quarter < 4; quarter++) {
        flat = QuarterSums(memory, view, spans, 2 * column + (quarter & 1), 2 * row + quarter / 2,
                           sums[quarter], &entries[quarter]) &&
               flat && entries[quarter] == entries[0];
    }
    if (flat) {
        const uint32_t colour = view.entryColours[entries[0]];
        return uint64_t{colour} << 32 | colour;
    }
    if (!view.halfBlocks) {
        const uint32_t colour = MeanColour(view, sums, WholeCell);
        return uint64_t{colour} << 32 | colour;
    }
    // The squared difference across less that down is, a channel at a time,
    // 2 (top left - bottom right) (bottom left - top right) over the area.
    long long acrossLessDown = 0;
    for (int channel = 0; channel < 3; channel++) {
        acrossLessDown += (static_cast<long long>(sums[0][channel]) - sums[3][channel]) *
                          (static_cast<long long>(sums[2][channel]) - sums[1][channel]);
    }
    if (acrossLessDown <= 0) {
        return uint64_t{MeanColour(view, sums, TopHalf)} << 32 | MeanColour(view, sums, BottomHalf);
    }
    return SplitDown | uint64_t{MeanColour(view, sums, LeftHalf)} << 32 |
           MeanColour(view, sums, RightHalf);
}
} // namespace

void SetBlockColours(BlockView *view, const uint8_t palette[256][3]) {
    for (int entry = 0; entry < 256; entry++) {
        const uint8_t red = DacLevelTo8Bit(palette[entry][0]);
        const uint8_t green = DacLevelTo8Bit(palette[entry][1]);
        const uint8_t blue = DacLevelTo8Bit(palette[entry][2]);
        view->entryRgb[entry][0] = red;
        view->entryRgb[entry][1] = green;
        view->entryRgb[entry][2] = blue;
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
    const CellSpans spans = SpansOfCells(*view);
    Pen pen;
    for (int row = 0; row < view->cells.height; row++) {
        for (int column = 0; column < view->cells.width; column++) {
            uint64_t &shown = view->shown[static_cast<size_t>(row * view->cells.width + column)];
            const uint64_t cell = CellColours(displayMemory, *view, spans, column, row);
            if (shown == cell) {
                continue;
            }
            shown = cell;
            MoveCursor(view->cells.y + row, view->cells.x + column, &pen, out);
            AppendCell(*view, cell, &pen, out);
            pen.column++;
        }
    }
}

void EncodeBlockLines(const uint8_t *displayMemory, const BlockView &view, std::string *out) {
    const CellSpans spans = SpansOfCells(view);
    for (int row = 0; row < view.cells.height; row++) {
        Pen pen;
        for (int column = 0; column < view.cells.width; column++) {
            const uint64_t cell = CellColours(displayMemory, view, spans, column, row);
            AppendCell(view, cell, &pen, out);
        }
        *out += "\x1b[0m\r\n";
    }
}
