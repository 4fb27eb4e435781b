#include "linux/terminal/block_encoder.h"

#include <stddef.h>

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

// The screen pixels an interval of `count` equal parts of `pixels` covers,
// each with how much of it is covered, in 1/count of a pixel: part n's are
// from first[n] to first[n + 1] in the lists.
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

uint32_t Matched(ColourDepth depth, uint32_t rgb, MatchCache *cache) {
    if (depth == ColourDepth::TrueColour) {
        return rgb;
    }
    const uint32_t key = rgb | uint32_t{1} << 31 | static_cast<uint32_t>(depth) << 24;
    const size_t slot = (rgb ^ rgb >> 12) & 4095;
    if (cache->key[slot] != key) {
        cache->key[slot] = key;
        cache->colour[slot] =
            TerminalColour(depth, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                           static_cast<uint8_t>(rgb));
    }
    return cache->colour[slot];
}

MatchCache Matches;

// The mean colour of column `column` of `columns` and line `line` of `lines`.
uint32_t MeanColour(const uint8_t *memory, const BlockView &view, const Spans &columns,
                    const Spans &lines, int column, int line) {
    const int left = columns.first[static_cast<size_t>(column)];
    const int right = columns.first[static_cast<size_t>(column) + 1];
    const int top = lines.first[static_cast<size_t>(line)];
    const int bottom = lines.first[static_cast<size_t>(line) + 1];
    const uint8_t first = memory[lines.pixel[static_cast<size_t>(top)] * DisplayWidth +
                                 columns.pixel[static_cast<size_t>(left)]];
    bool flat = true;
    uint32_t sums[3] = {};
    for (int y = top; y < bottom; y++) {
        const uint8_t *row = memory + lines.pixel[static_cast<size_t>(y)] * DisplayWidth;
        const uint32_t lineWeight = static_cast<uint32_t>(lines.weight[static_cast<size_t>(y)]);
        for (int x = left; x < right; x++) {
            const uint8_t entry = row[columns.pixel[static_cast<size_t>(x)]];
            flat = flat && entry == first;
            const uint32_t weight =
                lineWeight * static_cast<uint32_t>(columns.weight[static_cast<size_t>(x)]);
            for (int channel = 0; channel < 3; channel++) {
                sums[channel] += weight * view.entryRgb[entry][channel];
            }
        }
    }
    if (flat) {
        return view.entryColours[first];
    }
    const uint32_t whole = DisplayWidth * DisplayHeight;
    uint32_t rgb = 0;
    for (int channel = 0; channel < 3; channel++) {
        rgb = rgb << 8 | (sums[channel] + whole / 2) / whole;
    }
    return Matched(view.colours, rgb, &Matches);
}

// The cells' spans across and down: half cells, or whole ones without half blocks.
struct CellSpans {
    Spans columns;
    Spans lines;
};

CellSpans SpansOfCells(const BlockView &view) {
    return {SpansOf(view.cells.width, DisplayWidth),
            SpansOf(view.cells.height * (view.halfBlocks ? 2 : 1), DisplayHeight)};
}

// A cell's top and bottom colours; without half blocks, both the cell's mean.
uint64_t CellColours(const uint8_t *memory, const BlockView &view, const CellSpans &spans,
                     int column, int row) {
    if (!view.halfBlocks) {
        const uint32_t colour = MeanColour(memory, view, spans.columns, spans.lines, column, row);
        return uint64_t{colour} << 32 | colour;
    }
    return uint64_t{MeanColour(memory, view, spans.columns, spans.lines, column, 2 * row)} << 32 |
           MeanColour(memory, view, spans.columns, spans.lines, column, 2 * row + 1);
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
            AppendCell(*view, static_cast<uint32_t>(cell >> 32), static_cast<uint32_t>(cell), &pen,
                       out);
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
            AppendCell(view, static_cast<uint32_t>(cell >> 32), static_cast<uint32_t>(cell), &pen,
                       out);
        }
        *out += "\x1b[0m\r\n";
    }
}
